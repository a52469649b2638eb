-- Brings an existing central database (SQLite) up to central.sql; each
-- statement may run again on a database that already has it.
--
-- PM_I.Price needs no change here: a whole-number column of SQLite keeps a
-- price with decimals as it was written.
-- The shipment reports read PM_I one product at a time.
CREATE INDEX IF NOT EXISTS IX_PM_I_STKNo ON PM_I (STKNo);
