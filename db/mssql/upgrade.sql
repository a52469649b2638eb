-- Brings an existing central database (SQL Server) up to central.sql; run
-- with sqlcmd. Each batch may run again on a database that already has it.
--
-- PM_I.Price holds the unit price with its decimals (12.5 stayed 13 in the
-- whole-number column). The column's default is bound to it under a name
-- the server chose, so it is dropped by that name and put back after. EXEC()
-- takes only literals and variables, so the statement is built in a variable
-- first.
IF EXISTS (SELECT 1 FROM sys.columns c JOIN sys.types t ON t.user_type_id = c.user_type_id
           WHERE c.object_id = OBJECT_ID('PM_I') AND c.name = 'Price' AND t.name = 'int')
BEGIN
    DECLARE @df sysname;
    SELECT @df = dc.name FROM sys.default_constraints dc
        JOIN sys.columns c ON c.object_id = dc.parent_object_id AND c.column_id = dc.parent_column_id
        WHERE dc.parent_object_id = OBJECT_ID('PM_I') AND c.name = 'Price';
    IF @df IS NOT NULL
    BEGIN
        DECLARE @sql nvarchar(max) = N'ALTER TABLE PM_I DROP CONSTRAINT ' + QUOTENAME(@df);
        EXEC sp_executesql @sql;
    END
    ALTER TABLE PM_I ALTER COLUMN Price decimal(12,2);
    ALTER TABLE PM_I ADD DEFAULT 0 FOR Price;
END
GO
-- The shipment reports read PM_I one product at a time.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('PM_I') AND name = 'IX_PM_I_STKNo')
    CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);
GO
-- Company and store names compare, group and sort without regard to letter
-- case, whatever the server's collation (central.sql gives them
-- Chinese_Taiwan_Stroke_CI_AS). A database made on a server whose collation
-- counts case (or is binary) has its name columns changed; the indexes over
-- them are dropped first, as a column's collation cannot change under an
-- index, and made again after. A database whose names already ignore case
-- is left as it is.
IF EXISTS (SELECT 1 FROM sys.columns c
           WHERE (c.object_id = OBJECT_ID('xxCODE') AND c.name IN ('CodeType', 'Remark')
                  OR c.object_id IN (OBJECT_ID('CustData'), OBJECT_ID('ServiceLog'), OBJECT_ID('CustNote'), OBJECT_ID('WSINFO'), OBJECT_ID('PM_H'), OBJECT_ID('PM_I'), OBJECT_ID('Bill'), OBJECT_ID('MQRight'))
                     AND c.name IN ('CorpName', 'CustName'))
             AND COLLATIONPROPERTY(c.collation_name, 'ComparisonStyle') & 1 = 0)
BEGIN
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('xxCODE') AND name = 'IX_xxCODE')
        DROP INDEX IX_xxCODE ON xxCODE;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'IX_CustData_Name')
        DROP INDEX IX_CustData_Name ON CustData;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('ServiceLog') AND name = 'IX_ServiceLog_Store')
        DROP INDEX IX_ServiceLog_Store ON ServiceLog;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustNote') AND name = 'IX_CustNote_Store')
        DROP INDEX IX_CustNote_Store ON CustNote;
    ALTER TABLE xxCODE ALTER COLUMN CodeType nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE xxCODE ALTER COLUMN Remark nvarchar(255) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE CustData ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE CustData ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE ServiceLog ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE ServiceLog ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE CustNote ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE CustNote ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE WSINFO ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE WSINFO ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE PM_H ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE PM_H ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE PM_I ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE PM_I ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE Bill ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE Bill ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE MQRight ALTER COLUMN CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    ALTER TABLE MQRight ALTER COLUMN CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS NULL;
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('xxCODE') AND name = 'IX_xxCODE')
        CREATE INDEX IX_xxCODE ON xxCODE (CodeType, Code);
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'IX_CustData_Name')
        CREATE INDEX IX_CustData_Name ON CustData (CorpName, CustName);
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('ServiceLog') AND name = 'IX_ServiceLog_Store')
        CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustNote') AND name = 'IX_CustNote_Store')
        CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);
END
GO
