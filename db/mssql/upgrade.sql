-- Brings an existing central database (SQL Server) up to central.sql. Run it
-- with sqlcmd while no console uses the database:
--
--     sqlcmd -b -S SERVER -d DATABASE -i db/mssql/upgrade.sql
--
-- It needs SQL Server 2017 or later (TRIM with the characters to take off).
--
-- It may run again on a database it has upgraded. It is all or nothing: one
-- batch in one transaction, XACT_ABORT on, so any error rolls everything
-- back, and the error is raised again so that sqlcmd ends with a non-zero
-- exit (":on error exit" below does what -b does, should -b be left out).
--
-- A console still working keeps its tables: the upgrade takes them all
-- first and waits at most 5 s for each lock (LOCK_TIMEOUT). A lock it does
-- not get in time is error 1222, which by itself cancels only the statement
-- and leaves the transaction open; here XACT_ABORT and the CATCH below roll
-- the whole transaction back and raise it again, so nothing is changed and
-- sqlcmd ends with a non-zero exit.
--
-- Before it changes anything it stops, listing them, when:
-- - stores of the register have company and store names that are the same
--   or differ only in letter case (ALPHA/總店 and alpha/總店): the register
--   takes one store of a name, and as one store renaming one would rename
--   both and a slip made for one could carry the other's number; one of
--   each group is renamed first. The rows whose store among them the names
--   do not tell go with the group's list, a bill with its customer number;
-- - rows of the other tables would belong to a store they do not belong to
--   today: their names equal a store's only without regard to letter case,
--   as the rows of a store renamed in CustData alone do. A database whose
--   names already ignore case is not checked: nothing changes there.
-- Nor does it go on where the blanks at either end of the names (below)
-- would, once trimmed, make two stores one, leave a store a name of blanks
-- only, or give rows to a store they do not belong to today (a deleted
-- store's, said so; a row whose store name is blanks only would be its
-- company's).
-- A special price is an xxCODE row of a code type that is no system code
-- type (xxCODETYPE), as the console's rename has it.
-- A row with no store name is its company's and would belong to a company
-- written so in other letters; the rows of a deleted store (its bills carry a
-- customer number no store has) are said to be a deleted store's, so that
-- they are kept apart rather than given to the store.
--
-- It makes what central.sql makes of a store's names besides their
-- collation: the unique index UQ_CustData_Name over the register's names,
-- and the store-names triggers, made again on every run.
:on error exit
SET XACT_ABORT ON;
SET NOCOUNT ON;
SET LOCK_TIMEOUT 5000;
BEGIN TRY
    BEGIN TRANSACTION;

    DECLARE @locked int;
    SELECT @locked = COUNT(*) FROM CustData WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM xxCODE WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM ServiceLog WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM CustNote WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM WSINFO WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM PM_H WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM PM_I WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM Bill WITH (TABLOCKX, HOLDLOCK);
    SELECT @locked = COUNT(*) FROM MQRight WITH (TABLOCKX, HOLDLOCK);

    -- A blank at either end of a name: any of the white space the console
    -- trims (tab to carriage return, space, U+0085, U+00A0, U+1680, U+2000
    -- to U+200A, U+2028, U+2029, U+202F, U+205F and the full-width space
    -- U+3000), taken off by TRIM(@blanks FROM ...) (SQL Server 2017 and
    -- later).
    DECLARE @blanks nvarchar(25) = NCHAR(9) + NCHAR(10) + NCHAR(11) + NCHAR(12) + NCHAR(13) + NCHAR(32) + NCHAR(133) + NCHAR(160)
        + NCHAR(5760) + NCHAR(8192) + NCHAR(8193) + NCHAR(8194) + NCHAR(8195) + NCHAR(8196) + NCHAR(8197)
        + NCHAR(8198) + NCHAR(8199) + NCHAR(8200) + NCHAR(8201) + NCHAR(8202) + NCHAR(8232) + NCHAR(8233)
        + NCHAR(8239) + NCHAR(8287) + NCHAR(12288);

    -- Whether the names change: a database whose names already ignore case
    -- (central.sql's collation, or one of the server's) is left as it is.
    DECLARE @namesChange bit = 0;
    IF EXISTS (SELECT 1 FROM sys.columns c
               WHERE (c.object_id = OBJECT_ID('xxCODE') AND c.name IN ('CodeType', 'Remark')
                      OR c.object_id IN (OBJECT_ID('CustData'), OBJECT_ID('ServiceLog'), OBJECT_ID('CustNote'), OBJECT_ID('WSINFO'), OBJECT_ID('PM_H'), OBJECT_ID('PM_I'), OBJECT_ID('Bill'), OBJECT_ID('MQRight'))
                         AND c.name IN ('CorpName', 'CustName'))
                 AND COLLATIONPROPERTY(c.collation_name, 'ComparisonStyle') & 1 = 0)
        SET @namesChange = 1;

    -- With each table, whether it compares its names without regard to case
    -- already (an earlier run, or a collation of the server's that ignores
    -- case): its rows belong today to a store as it compares.
    DECLARE @ci TABLE (tbl sysname, ci bit);
    INSERT INTO @ci (tbl, ci)
        SELECT w.tbl, CASE WHEN COLLATIONPROPERTY(c.collation_name, 'ComparisonStyle') & 1 = 1 THEN 1 ELSE 0 END
            FROM (VALUES (N'xxCODE', N'CodeType'), (N'ServiceLog', N'CorpName'), (N'CustNote', N'CorpName'),
                         (N'WSINFO', N'CorpName'), (N'PM_H', N'CorpName'), (N'PM_I', N'CorpName'),
                         (N'Bill', N'CorpName'), (N'MQRight', N'CorpName')) AS w (tbl, col)
            JOIN sys.columns c ON c.object_id = OBJECT_ID(w.tbl) AND c.name = w.col;
    -- The names the rows of the other tables hold, as written, with the
    -- number of rows and a bill's customer number.
    -- xxCODE's CodeType and Remark are a special price's company and store,
    -- an empty Remark standing for every store of the company; a row of a
    -- system code type (xxCODETYPE, in any letters) is no special price, as
    -- the console's rename has it. The two code types are compared under one
    -- collation named here, as columns of two collations do not compare. A
    -- row of another table with no store name is its company's as a whole,
    -- as the store-names triggers have it.
    DECLARE @named TABLE (nid int IDENTITY(1, 1), tbl sysname, corp nvarchar(50) COLLATE Latin1_General_BIN2,
                          cust nvarchar(255) COLLATE Latin1_General_BIN2, whole bit,
                          custNo nvarchar(20) COLLATE Latin1_General_BIN2, n int,
                          gone nvarchar(20) COLLATE Latin1_General_BIN2, ci bit);
    INSERT INTO @named (tbl, corp, cust, whole, custNo, n, ci)
        SELECT r.tbl, r.corp, r.cust, r.whole, r.custNo, COUNT(*), ISNULL(MAX(CAST(k.ci AS int)), 0)
            FROM (SELECT N'xxCODE' AS tbl, CodeType COLLATE Latin1_General_BIN2 AS corp,
                         ISNULL(Remark, N'') COLLATE Latin1_General_BIN2 AS cust,
                         CASE WHEN ISNULL(Remark, N'') = N'' THEN 1 ELSE 0 END AS whole, N'' AS custNo
                      FROM xxCODE x
                      WHERE NOT EXISTS (SELECT 1 FROM xxCODETYPE t
                                        WHERE UPPER(t.CodeType) COLLATE Chinese_Taiwan_Stroke_CI_AS
                                              = UPPER(x.CodeType) COLLATE Chinese_Taiwan_Stroke_CI_AS)
                  UNION ALL SELECT N'ServiceLog', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM ServiceLog
                  UNION ALL SELECT N'CustNote', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM CustNote
                  UNION ALL SELECT N'WSINFO', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM WSINFO
                  UNION ALL SELECT N'PM_H', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM PM_H
                  UNION ALL SELECT N'PM_I', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM PM_I
                  UNION ALL SELECT N'Bill', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END,
                                   ISNULL(CustNo, N'') COLLATE Latin1_General_BIN2 FROM Bill
                  UNION ALL SELECT N'MQRight', CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, N'') COLLATE Latin1_General_BIN2,
                                   CASE WHEN ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, N'' FROM MQRight) r
            LEFT JOIN @ci k ON k.tbl COLLATE Latin1_General_BIN2 = r.tbl COLLATE Latin1_General_BIN2
            GROUP BY r.tbl, r.corp, r.cust, r.whole, r.custNo;
    -- The names of a deleted store: its CustData row is gone, its rows stay,
    -- and its bills carry a customer number that no store of the register
    -- has. Its rows are no living store's, whatever their names match in
    -- other letters.
    UPDATE n
        SET gone = (SELECT MIN(b.custNo) FROM @named b
                        WHERE b.tbl = N'Bill' AND b.corp = n.corp AND b.cust = n.cust AND b.custNo <> N''
                          AND NOT EXISTS (SELECT 1 FROM CustData c
                                              WHERE c.CustNo COLLATE Latin1_General_BIN2 = b.custNo))
        FROM @named n;

    -- Stores whose names become one: equal under the collation the names
    -- get, written alike or not. The register takes one store of a company
    -- and store name (UQ_CustData_Name), in any letters, and its unique
    -- index takes two NULLs for alike. Listed by group (the first store's
    -- RNo), and with each group the rows whose store among them the names
    -- do not tell: rows that hold the group's names in other letters than
    -- any of its stores (or than any of its companies, for a whole
    -- company's special price), and rows written as two of its stores are.
    -- They are said with the group, so that no later stop gives such a row
    -- to the store that keeps the names after the others are renamed.
    IF EXISTS (SELECT 1 FROM CustData a JOIN CustData b
                   ON (b.CorpName = a.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CorpName IS NULL AND a.CorpName IS NULL)
                  AND (b.CustName = a.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CustName IS NULL AND a.CustName IS NULL)
                  AND b.RNo <> a.RNo)
    BEGIN
        DECLARE @oneStore TABLE (RNo int, corp nvarchar(50) COLLATE Latin1_General_BIN2,
                                 cust nvarchar(50) COLLATE Latin1_General_BIN2, CustNo nvarchar(20), grp int);
        INSERT INTO @oneStore (RNo, corp, cust, CustNo, grp)
            SELECT a.RNo, a.CorpName, a.CustName, a.CustNo,
                   (SELECT MIN(b.RNo) FROM CustData b
                        WHERE (b.CorpName = a.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CorpName IS NULL AND a.CorpName IS NULL)
                          AND (b.CustName = a.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CustName IS NULL AND a.CustName IS NULL))
                FROM CustData a
                WHERE EXISTS (SELECT 1 FROM CustData b
                              WHERE (b.CorpName = a.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CorpName IS NULL AND a.CorpName IS NULL)
                                AND (b.CustName = a.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CustName IS NULL AND a.CustName IS NULL)
                                AND b.RNo <> a.RNo);
        SELECT s.grp AS [group], s.corp AS CorpName, s.cust AS CustName, s.RNo, s.CustNo
            FROM @oneStore s JOIN @oneStore g ON g.RNo = s.grp
            ORDER BY g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS, g.cust COLLATE Chinese_Taiwan_Stroke_CI_AS, s.grp, s.RNo;
        SELECT g.grp AS [group], n.tbl AS [table], n.corp AS CorpName,
               CASE WHEN n.whole = 1 THEN N'(every store)' ELSE n.cust END AS CustName, n.custNo AS CustNo, n.n AS [rows],
               n.gone AS [a deleted store: its bills carry this CustNo, no store has]
            FROM @named n
            JOIN @oneStore g
              ON g.RNo = g.grp
             AND g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS = n.corp COLLATE Chinese_Taiwan_Stroke_CI_AS
             AND (n.whole = 1 OR g.cust COLLATE Chinese_Taiwan_Stroke_CI_AS = n.cust COLLATE Chinese_Taiwan_Stroke_CI_AS)
            WHERE (SELECT CASE WHEN n.whole = 1 THEN COUNT(DISTINCT s.corp) ELSE COUNT(*) END
                       FROM @oneStore s
                       WHERE s.grp = g.grp AND s.corp = n.corp AND (n.whole = 1 OR s.cust = n.cust)) <> 1
            ORDER BY g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS, g.cust COLLATE Chinese_Taiwan_Stroke_CI_AS, g.grp,
                     n.tbl, n.corp, n.cust, n.custNo;
        THROW 50001, N'Stopped before changing anything: the stores listed above (by group) have company and store names that are the same or differ only in letter case, and after the upgrade each such group would be one store. The rows listed with a group hold its names, but the names do not tell which of its stores they belong to (a bill''s CustNo may): first write in each the names of its own store exactly as CustData has them, as a row left so would go to whichever store keeps the names. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Rename one store of each group, then run the upgrade again. Rename it in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Two stores written exactly alike are one store to the console''s rename as well: rename one of them in CustData alone, by its RNo, and give its own rows its new names, or delete it where it was entered twice.', 1;
    END

    -- Rows of the other tables that would belong to a store they do not
    -- belong to today: equal to a store's names under the collation the
    -- names get, not written alike. A row whose names no store has, in any
    -- letters, stays as it is (the rows of a deleted store); so does a row
    -- written as its store is. A bill that carries a customer number other
    -- than that store's is listed with that store's number. Where the names
    -- compare without case already, no row goes to another store.
    IF @namesChange = 1 AND EXISTS (SELECT 1 FROM @named)
    BEGIN
        DECLARE @taken TABLE (tbl sysname, corp nvarchar(50), cust nvarchar(255), whole bit, custNo nvarchar(20), n int,
                              gone nvarchar(20), toCorp nvarchar(max), toCust nvarchar(50), toRNo int, otherNo nvarchar(20),
                              oneCompany bit DEFAULT 0);
        INSERT INTO @taken (tbl, corp, cust, whole, custNo, n, gone, toCorp, toCust, toRNo, otherNo)
            SELECT DISTINCT g.tbl, g.corp, g.cust, g.whole, g.custNo, g.n, g.gone, s.CorpName,
                            CASE WHEN g.whole = 1 THEN NULL ELSE s.CustName END,
                            CASE WHEN g.whole = 1 THEN NULL ELSE s.RNo END,
                            CASE WHEN g.gone IS NULL AND g.custNo <> N'' AND ISNULL(s.CustNo, N'') <> N''
                                      AND s.CustNo COLLATE Latin1_General_BIN2 <> g.custNo
                                 THEN s.CustNo END
                FROM @named g
                JOIN CustData s
                  ON s.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS = g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS
                 AND (g.whole = 1 OR s.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS = g.cust COLLATE Chinese_Taiwan_Stroke_CI_AS)
                WHERE NOT (s.CorpName COLLATE Latin1_General_BIN2 = g.corp
                           AND (g.whole = 1 OR s.CustName COLLATE Latin1_General_BIN2 = g.cust))
                  AND NOT (g.whole = 1
                           AND (SELECT COUNT(DISTINCT c.CorpName COLLATE Latin1_General_BIN2) FROM CustData c
                                    WHERE c.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS
                                          = g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS) > 1);
        -- A row with no store name whose company CustData writes in more
        -- than one way but for letter case, each with stores of its own,
        -- would be the row of them all as one company: listed once, with
        -- every way.
        INSERT INTO @taken (tbl, corp, cust, whole, custNo, n, gone, toCorp, oneCompany)
            SELECT g.tbl, g.corp, g.cust, g.whole, g.custNo, g.n, g.gone,
                   (SELECT STRING_AGG(w.CorpName, N' and ') WITHIN GROUP (ORDER BY w.CorpName)
                        FROM (SELECT DISTINCT c.CorpName COLLATE Latin1_General_BIN2 AS CorpName FROM CustData c
                                  WHERE c.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS
                                        = g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS) w), 1
                FROM @named g
                WHERE g.whole = 1
                  AND (SELECT COUNT(DISTINCT c.CorpName COLLATE Latin1_General_BIN2) FROM CustData c
                           WHERE c.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS
                                 = g.corp COLLATE Chinese_Taiwan_Stroke_CI_AS) > 1;
        IF EXISTS (SELECT 1 FROM @taken)
        BEGIN
            SELECT tbl AS [table], corp AS CorpName, CASE WHEN whole = 1 THEN N'(every store)' ELSE cust END AS CustName,
                   custNo AS CustNo, n AS [rows], gone AS [a deleted store: its bills carry this CustNo, no store has],
                   toCorp AS [would belong to CorpName],
                   CASE WHEN oneCompany = 1 THEN N'(every store, as one company)'
                        WHEN whole = 1 THEN N'(every store)' ELSE toCust END AS [would belong to CustName],
                   toRNo AS [would belong to RNo], otherNo AS [CustNo of that store, not theirs]
                FROM @taken
                ORDER BY tbl, corp COLLATE Chinese_Taiwan_Stroke_CI_AS, cust COLLATE Chinese_Taiwan_Stroke_CI_AS, corp, cust,
                         custNo, toRNo;
            THROW 50002, N'Stopped before changing anything: the rows listed above name a store of CustData only in other letters, or a company that CustData writes in more than one way but for letter case, and after the upgrade they would belong to it. Where they are the rows of a store renamed in CustData alone, rename them as it was renamed; where they are that store''s own rows, write its names in them as CustData has them. A bill listed with that store''s other CustNo is the bill of the store of its own CustNo: write that store''s names in it. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). A row listed with (every store) holds no store name and is its company''s as a whole; one listed with (every store, as one company) is the row of a company that CustData writes in the ways listed with it, differing only in letter case, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them so that their names differ in more than letter case; where they are one, write its name one way in CustData and in every table. Rename a store in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Then run the upgrade again.', 1;
        END
    END

    -- PM_I.Price holds the unit price with its decimals (12.5 stayed 13 in
    -- the whole-number column). The column's default is bound to it under a
    -- name the server chose, so it is dropped by that name and put back
    -- after. EXEC() takes only literals and variables, so the statement is
    -- built in a variable first.
    IF EXISTS (SELECT 1 FROM sys.columns c JOIN sys.types t ON t.user_type_id = c.user_type_id
               WHERE c.object_id = OBJECT_ID('PM_I') AND c.name = 'Price' AND t.name = 'int')
    BEGIN
        DECLARE @df sysname;
        SELECT @df = dc.name FROM sys.default_constraints dc
            JOIN sys.columns c ON c.object_id = dc.parent_object_id AND c.column_id = dc.parent_column_id
            WHERE dc.parent_object_id = OBJECT_ID('PM_I') AND c.name = 'Price';
        IF @df IS NOT NULL
        BEGIN
            DECLARE @dropDefault nvarchar(max) = N'ALTER TABLE PM_I DROP CONSTRAINT ' + QUOTENAME(@df);
            EXEC sp_executesql @dropDefault;
        END
        ALTER TABLE PM_I ALTER COLUMN Price decimal(12,2);
        ALTER TABLE PM_I ADD DEFAULT 0 FOR Price;
    END

    -- Company and store names compare, group and sort without regard to
    -- letter case, whatever the server's collation (central.sql gives them
    -- Chinese_Taiwan_Stroke_CI_AS). A database made on a server whose
    -- collation counts case (or is binary) has its name columns changed. A
    -- column's collation does not change under an index or under
    -- distribution statistics, the server's own (_WA_Sys_...) as well as
    -- those made by CREATE STATISTICS: the four indexes over the names are
    -- dropped first and made again after; the statistics over the names are
    -- dropped, those a person made are made again as they were (columns,
    -- filter, NORECOMPUTE), and the server makes its own again when a query
    -- needs them. A database whose names already ignore case is left as it
    -- is.
    IF @namesChange = 1
    BEGIN
        DECLARE @stats TABLE (n int IDENTITY(1, 1), tbl sysname, name sysname, cols nvarchar(max), filter nvarchar(max),
                              norecompute bit, userMade bit);
        INSERT INTO @stats (tbl, name, cols, filter, norecompute, userMade)
            SELECT OBJECT_NAME(s.object_id), s.name,
                   STUFF((SELECT N', ' + QUOTENAME(col.name) FROM sys.stats_columns k
                              JOIN sys.columns col ON col.object_id = k.object_id AND col.column_id = k.column_id
                              WHERE k.object_id = s.object_id AND k.stats_id = s.stats_id
                              ORDER BY k.stats_column_id
                              FOR XML PATH(''), TYPE).value('.', 'nvarchar(max)'), 1, 2, N''),
                   s.filter_definition, s.no_recompute, s.user_created
                FROM sys.stats s
                WHERE (s.auto_created = 1 OR s.user_created = 1)
                  AND EXISTS (SELECT 1 FROM sys.stats_columns k
                                  JOIN sys.columns c ON c.object_id = k.object_id AND c.column_id = k.column_id
                                  WHERE k.object_id = s.object_id AND k.stats_id = s.stats_id
                                    AND (c.object_id = OBJECT_ID('xxCODE') AND c.name IN ('CodeType', 'Remark')
                                         OR c.object_id IN (OBJECT_ID('CustData'), OBJECT_ID('ServiceLog'), OBJECT_ID('CustNote'), OBJECT_ID('WSINFO'), OBJECT_ID('PM_H'), OBJECT_ID('PM_I'), OBJECT_ID('Bill'), OBJECT_ID('MQRight'))
                                            AND c.name IN ('CorpName', 'CustName')));
        DECLARE @statsCount int = (SELECT COUNT(*) FROM @stats);
        DECLARE @statsRow int = 1;
        DECLARE @statsSql nvarchar(max);
        WHILE @statsRow <= @statsCount
        BEGIN
            SET @statsSql = (SELECT N'DROP STATISTICS ' + QUOTENAME(tbl) + N'.' + QUOTENAME(name) FROM @stats
                                 WHERE n = @statsRow);
            EXEC sp_executesql @statsSql;
            SET @statsRow += 1;
        END
        IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('xxCODE') AND name = 'IX_xxCODE')
            DROP INDEX IX_xxCODE ON xxCODE;
        IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'IX_CustData_Name')
            DROP INDEX IX_CustData_Name ON CustData;
        IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'UQ_CustData_Name')
            DROP INDEX UQ_CustData_Name ON CustData;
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
        IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('ServiceLog') AND name = 'IX_ServiceLog_Store')
            CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
        IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustNote') AND name = 'IX_CustNote_Store')
            CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);
        SET @statsRow = 1;
        WHILE @statsRow <= @statsCount
        BEGIN
            SET @statsSql = (SELECT N'CREATE STATISTICS ' + QUOTENAME(name) + N' ON ' + QUOTENAME(tbl) + N' (' + cols + N')'
                                    + ISNULL(N' WHERE ' + filter, N'')
                                    + CASE WHEN norecompute = 1 THEN N' WITH NORECOMPUTE' ELSE N'' END
                                 FROM @stats WHERE n = @statsRow AND userMade = 1);
            IF @statsSql IS NOT NULL
                EXEC sp_executesql @statsSql;
            SET @statsRow += 1;
        END
    END

    -- The shipment reports read PM_I one product at a time.
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('PM_I') AND name = 'IX_PM_I_STKNo')
        CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);

    -- One store of a company and store name, in any letters (the stop above
    -- lists the stores that are not): a unique index over the names, in
    -- place of the plain one of earlier versions.
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'IX_CustData_Name')
        DROP INDEX IX_CustData_Name ON CustData;
    IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('CustData') AND name = 'UQ_CustData_Name')
        CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);

    -- Company and store names are written without blanks at either end: the
    -- console trims what it writes and looks a store's rows up by its names
    -- so trimmed, and the store-names triggers below hold every writer to it
    -- (this server ignores spaces after a name when it compares, not those
    -- before it nor other blanks). The names in every table that holds them
    -- are trimmed here (@blanks above). A row belongs today to the store
    -- whose names it holds as this server compared them (with letter case
    -- where the row's table did, byte for byte then), or whose names
    -- trimmed it holds, as the console wrote it; a deleted store's rows (its
    -- bills carry a customer number no store has) are no living store's.
    -- Afterwards a row belongs to the store whose names trimmed it holds
    -- trimmed, and a row whose store name is blanks only to its company as a
    -- whole. Where a row would so change hands, or two stores would become
    -- one, or a store would lose a name, it stops and lists them. DATALENGTH
    -- counts the blanks that comparing leaves out; a name is listed between
    -- brackets, its blanks inside them.
    IF EXISTS (SELECT 1 FROM CustData a
               WHERE EXISTS (SELECT 1 FROM CustData b
                             WHERE TRIM(@blanks FROM b.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM a.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS
                               AND TRIM(@blanks FROM b.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM a.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS
                               AND b.RNo <> a.RNo)
                  OR DATALENGTH(a.CorpName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CorpName)) = 0
                  OR DATALENGTH(a.CustName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CustName)) = 0)
    BEGIN
        SELECT N'[' + a.CorpName + N']' AS CorpName, N'[' + a.CustName + N']' AS CustName, a.RNo, a.CustNo,
               CASE WHEN DATALENGTH(a.CorpName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CorpName)) = 0
                         OR DATALENGTH(a.CustName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CustName)) = 0
                    THEN N'a name of blanks only' ELSE N'one store once the blanks go' END AS [why]
            FROM CustData a
            WHERE EXISTS (SELECT 1 FROM CustData b
                          WHERE TRIM(@blanks FROM b.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM a.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS
                            AND TRIM(@blanks FROM b.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM a.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS
                            AND b.RNo <> a.RNo)
               OR DATALENGTH(a.CorpName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CorpName)) = 0
               OR DATALENGTH(a.CustName) > 0 AND DATALENGTH(TRIM(@blanks FROM a.CustName)) = 0
            ORDER BY TRIM(@blanks FROM a.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS, TRIM(@blanks FROM a.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS, a.RNo;
        THROW 50003, N'Stopped before changing anything: the stores listed above have company and store names that become the same once the blanks at either end of them go (in any letters), and the register takes one store of a name, or a name of blanks only, which would be no name once they go. Rename one store of each group, and give a name to a store whose name is blanks only (in the console''s store grid, or with another tool in every table that holds its names, CustData first), then run the upgrade again.', 1;
    END
    -- The rows as listed above (@named: the names as written, a bill's
    -- customer number, whether a deleted store's), each judged in one
    -- comparison by whose it is today and would be afterwards. Today is as
    -- this server compared (with letter case where the row's table did, so
    -- a row that differs from a store both in letters and in a blank is not
    -- that store's today). A row with no store name is its company's as a
    -- whole, as is a special price with an empty Remark: its company today
    -- is every store written so or so once trimmed. A row whose company
    -- afterwards would be written in more than one way but for letter case
    -- and blanks, each with stores of its own, would be the row of them all
    -- as one company: listed once, with every way.
    DECLARE @blankPairs TABLE (nid int, tbl sysname, corp nvarchar(50) COLLATE Latin1_General_BIN2,
                               cust nvarchar(255) COLLATE Latin1_General_BIN2, whole bit, custNo nvarchar(20),
                               n int, gone nvarchar(20), wholeAfter bit, toRNo int,
                               toCorp nvarchar(50) COLLATE Latin1_General_BIN2,
                               toCust nvarchar(50) COLLATE Latin1_General_BIN2,
                               toTrimmed nvarchar(50) COLLATE Latin1_General_BIN2, was bit);
    INSERT INTO @blankPairs (nid, tbl, corp, cust, whole, custNo, n, gone, wholeAfter, toRNo, toCorp, toCust, toTrimmed, was)
        SELECT n.nid, n.tbl, n.corp, n.cust, n.whole, n.custNo, n.n, n.gone,
               CASE WHEN DATALENGTH(TRIM(@blanks FROM n.cust)) = 0 THEN 1 ELSE 0 END,
               s.RNo, s.CorpName, s.CustName, TRIM(@blanks FROM s.CorpName),
               CASE WHEN NOT (n.whole = 0 AND DATALENGTH(TRIM(@blanks FROM n.cust)) = 0)
                         AND ((n.ci = 1 AND s.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS = n.corp COLLATE Chinese_Taiwan_Stroke_CI_AS
                               OR n.ci = 0 AND s.CorpName COLLATE Latin1_General_BIN2 = n.corp)
                              AND (n.whole = 1
                                   OR n.ci = 1 AND s.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS = n.cust COLLATE Chinese_Taiwan_Stroke_CI_AS
                                   OR n.ci = 0 AND s.CustName COLLATE Latin1_General_BIN2 = n.cust)
                              OR (n.whole = 1 OR n.gone IS NULL)
                                 AND (n.ci = 1 AND TRIM(@blanks FROM s.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS = n.corp COLLATE Chinese_Taiwan_Stroke_CI_AS
                                      OR n.ci = 0 AND TRIM(@blanks FROM s.CorpName) COLLATE Latin1_General_BIN2 = n.corp)
                                 AND (n.whole = 1
                                      OR n.ci = 1 AND TRIM(@blanks FROM s.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS = n.cust COLLATE Chinese_Taiwan_Stroke_CI_AS
                                      OR n.ci = 0 AND TRIM(@blanks FROM s.CustName) COLLATE Latin1_General_BIN2 = n.cust))
                    THEN 1 ELSE 0 END
            FROM @named n
            JOIN CustData s
              ON TRIM(@blanks FROM s.CorpName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM n.corp) COLLATE Chinese_Taiwan_Stroke_CI_AS
             AND (DATALENGTH(TRIM(@blanks FROM n.cust)) = 0
                  OR TRIM(@blanks FROM s.CustName) COLLATE Chinese_Taiwan_Stroke_CI_AS = TRIM(@blanks FROM n.cust) COLLATE Chinese_Taiwan_Stroke_CI_AS);
    DECLARE @blankTaken TABLE (tbl sysname, corp nvarchar(50), cust nvarchar(255), whole bit, custNo nvarchar(20), n int,
                               gone nvarchar(20), toCorp nvarchar(max), toCust nvarchar(50), toRNo int,
                               oneCompany bit);
    INSERT INTO @blankTaken (tbl, corp, cust, whole, custNo, n, gone, toCorp, toCust, toRNo, oneCompany)
        SELECT DISTINCT p.tbl, p.corp, p.cust, p.whole, p.custNo, p.n, p.gone,
               CASE WHEN p.wholeAfter = 1 AND w.ways > 1 THEN w.said ELSE N'[' + p.toCorp + N']' END,
               CASE WHEN p.wholeAfter = 1 THEN NULL ELSE p.toCust END,
               CASE WHEN p.wholeAfter = 1 THEN NULL ELSE p.toRNo END,
               CASE WHEN p.wholeAfter = 1 AND w.ways > 1 THEN 1 ELSE 0 END
            FROM @blankPairs p
            JOIN (SELECT q.nid, COUNT(DISTINCT q.toTrimmed) AS ways,
                         (SELECT STRING_AGG(v.w, N' and ') WITHIN GROUP (ORDER BY v.w)
                              FROM (SELECT DISTINCT N'[' + r.toCorp + N']' AS w FROM @blankPairs r
                                        WHERE r.nid = q.nid) v) AS said
                      FROM @blankPairs q
                      GROUP BY q.nid) w
              ON w.nid = p.nid
            WHERE p.was = 0;
    IF EXISTS (SELECT 1 FROM @blankTaken)
    BEGIN
        SELECT tbl AS [table], N'[' + corp + N']' AS CorpName,
               CASE WHEN whole = 1 THEN N'(every store)' ELSE N'[' + cust + N']' END AS CustName, custNo AS CustNo,
               n AS [rows], gone AS [a deleted store: its bills carry this CustNo, no store has],
               toCorp AS [would belong to CorpName],
               CASE WHEN oneCompany = 1 THEN N'(every store, as one company)'
                    WHEN toCust IS NULL THEN N'(every store)' ELSE N'[' + toCust + N']' END AS [would belong to CustName],
               toRNo AS [would belong to RNo]
            FROM @blankTaken
            ORDER BY tbl, corp COLLATE Chinese_Taiwan_Stroke_CI_AS, cust COLLATE Chinese_Taiwan_Stroke_CI_AS, corp, cust, custNo, toCorp COLLATE Chinese_Taiwan_Stroke_CI_AS, toRNo;
        THROW 50004, N'Stopped before changing anything: the rows listed above would belong to the store named with them once the blanks at either end of the names go, and they are not its rows today: their names are that store''s only once both are trimmed (and compared without regard to letter case), or they are a deleted store''s. A row listed as belonging to (every store) is its company''s as a whole, or has a store name of blanks only and would be. One listed with (every store, as one company) is the row of a company that CustData writes in the ways listed with it, differing in letter case and in blanks at either end, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them (in every table) so that their names differ in more than letter case and blanks; where they are one, write its name one way in CustData and in every table. Where they are that store''s rows, write its names in them as CustData has them; where they are the company''s as a whole, write no store name in them (''''). Where they are not (the rows of a store deleted earlier, listed as a deleted store''s where its bills carry a CustNo that no store has), keep them apart: write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows; add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Then run the upgrade again.', 1;
    END
    -- The store-names triggers an earlier run made would judge the trimming
    -- as a writer's change (a deleted store's row, say); they are made again
    -- below.
    IF OBJECT_ID(N'TR_CustData_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_CustData_StoreNames;
    IF OBJECT_ID(N'TR_WSINFO_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_WSINFO_StoreNames;
    IF OBJECT_ID(N'TR_PM_H_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_PM_H_StoreNames;
    IF OBJECT_ID(N'TR_PM_I_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_PM_I_StoreNames;
    IF OBJECT_ID(N'TR_ServiceLog_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_ServiceLog_StoreNames;
    IF OBJECT_ID(N'TR_CustNote_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_CustNote_StoreNames;
    IF OBJECT_ID(N'TR_Bill_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_Bill_StoreNames;
    IF OBJECT_ID(N'TR_MQRight_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_MQRight_StoreNames;
    UPDATE CustData SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE ServiceLog SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE CustNote SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE WSINFO SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE PM_H SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE PM_I SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE Bill SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE MQRight SET CorpName = TRIM(@blanks FROM CorpName), CustName = TRIM(@blanks FROM CustName)
        WHERE DATALENGTH(CorpName) <> DATALENGTH(TRIM(@blanks FROM CorpName))
           OR DATALENGTH(CustName) <> DATALENGTH(TRIM(@blanks FROM CustName));
    UPDATE x SET CodeType = TRIM(@blanks FROM x.CodeType), Remark = TRIM(@blanks FROM x.Remark)
        FROM xxCODE x
        WHERE (DATALENGTH(x.CodeType) <> DATALENGTH(TRIM(@blanks FROM x.CodeType))
               OR DATALENGTH(x.Remark) <> DATALENGTH(TRIM(@blanks FROM x.Remark)))
          AND NOT EXISTS (SELECT 1 FROM xxCODETYPE t
                          WHERE UPPER(t.CodeType) COLLATE Chinese_Taiwan_Stroke_CI_AS
                                = UPPER(x.CodeType) COLLATE Chinese_Taiwan_Stroke_CI_AS);

    -- A row that belongs to a store is written, or given other names, only
    -- under the names of a store of CustData, and a store of CustData is
    -- written with both names: the triggers as central.sql makes them, made
    -- again on every run. Rows already written stay as they are, those of
    -- stores deleted earlier included, and a store written with an empty
    -- name keeps it until it is given one. CREATE TRIGGER must be
    -- the only statement of its batch, so each runs by sp_executesql, as a
    -- batch of its own inside this transaction; its text is central.sql's,
    -- each quote doubled in the literal.
    IF OBJECT_ID(N'TR_CustData_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_CustData_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_CustData_StoreNames ON CustData AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE DATALENGTH(ISNULL(i.CorpName, N'''')) = 0 AND (d.RNo IS NULL OR DATALENGTH(ISNULL(d.CorpName, N'''')) > 0)
                  OR DATALENGTH(ISNULL(i.CustName, N'''')) = 0 AND (d.RNo IS NULL OR DATALENGTH(ISNULL(d.CustName, N'''')) > 0))
        THROW 50013, N''STORE_NAME_EMPTY: a store of CustData has a company name and a store name'', 1;
END';
    IF OBJECT_ID(N'TR_WSINFO_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_WSINFO_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_WSINFO_StoreNames ON WSINFO AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_PM_H_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_PM_H_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_PM_H_StoreNames ON PM_H AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_PM_I_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_PM_I_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_PM_I_StoreNames ON PM_I AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_ServiceLog_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_ServiceLog_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_ServiceLog_StoreNames ON ServiceLog AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_CustNote_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_CustNote_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_CustNote_StoreNames ON CustNote AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_Bill_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_Bill_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_Bill_StoreNames ON Bill AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';
    IF OBJECT_ID(N'TR_MQRight_StoreNames', N'TR') IS NOT NULL
        DROP TRIGGER TR_MQRight_StoreNames;
    EXEC sp_executesql N'CREATE TRIGGER TR_MQRight_StoreNames ON MQRight AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N''STORE_NAME_BLANKS: company and store names are written without blanks at either end'', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'''') <> ISNULL(d.CorpName, N'''')
                      OR ISNULL(i.CustName, N'''') <> ISNULL(d.CustName, N''''))
                 AND ISNULL(i.CorpName, N'''') <> N''''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'''') = N''''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'''') <> N'''' AND ISNULL(d.CustName, N'''') <> N''''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N''STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'', 1;
END';

    COMMIT TRANSACTION;
END TRY
BEGIN CATCH
    IF @@TRANCOUNT > 0
        ROLLBACK TRANSACTION;
    THROW;
END CATCH
GO
