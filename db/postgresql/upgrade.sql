-- Brings an existing central database (PostgreSQL) up to central.sql; each
-- statement may run again on a database that already has it.
--
-- PM_I.Price holds the unit price with its decimals (12.5 stayed 13 in the
-- whole-number column).
ALTER TABLE PM_I ALTER COLUMN Price TYPE numeric(12,2);
-- The shipment reports read PM_I one product at a time.
CREATE INDEX IF NOT EXISTS IX_PM_I_STKNo ON PM_I (STKNo);
-- Company and store names compare, group and sort without regard to letter
-- case (the domains ci_name and ci_remark of central.sql, over citext).
CREATE EXTENSION IF NOT EXISTS citext;
DO $$
BEGIN
    IF to_regtype('ci_name') IS NULL THEN
        CREATE DOMAIN ci_name AS citext CHECK (char_length(VALUE) <= 50);
    END IF;
    IF to_regtype('ci_remark') IS NULL THEN
        CREATE DOMAIN ci_remark AS citext CHECK (char_length(VALUE) <= 255);
    END IF;
END
$$;
ALTER TABLE xxCODE ALTER COLUMN CodeType TYPE ci_name, ALTER COLUMN Remark TYPE ci_remark;
ALTER TABLE CustData ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE ServiceLog ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE CustNote ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE WSINFO ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE PM_H ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE PM_I ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE Bill ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
ALTER TABLE MQRight ALTER COLUMN CorpName TYPE ci_name, ALTER COLUMN CustName TYPE ci_name;
