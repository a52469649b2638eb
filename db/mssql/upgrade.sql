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
