-- Brings an existing central database (PostgreSQL) up to central.sql; each
-- statement may run again on a database that already has it.
--
-- PM_I.Price holds the unit price with its decimals (12.5 stayed 13 in the
-- whole-number column).
ALTER TABLE PM_I ALTER COLUMN Price TYPE numeric(12,2);
-- The shipment reports read PM_I one product at a time.
CREATE INDEX IF NOT EXISTS IX_PM_I_STKNo ON PM_I (STKNo);
