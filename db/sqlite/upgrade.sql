-- Brings an existing central database (SQLite) up to central.sql. Run it
-- with the sqlite3 shell while no console uses the database:
--
--     sqlite3 FILE < db/sqlite/upgrade.sql
--
-- It may run again, on a database it has upgraded and on one that an
-- earlier upgrade left half way. It is all or nothing: the first statement
-- that fails ends the shell with a non-zero exit, and the transaction the
-- upgrade runs in goes with it, so a full disk or another connection's lock
-- leaves every table and row as they were.
--
-- PM_I.Price needs no change here: a whole-number column of SQLite keeps a
-- price with decimals as it was written.
--
-- Company and store names compare without regard to letter case (COLLATE
-- NOCASE in central.sql). SQLite cannot change a column's collation in
-- place, so each table that holds the names is made anew under a second
-- name, its rows (keys included) copied across with its key series, the old
-- table dropped and the new one renamed, and its indexes made again. A view
-- of the site's own over these tables names them, so it keeps working over
-- the new tables: the rename leaves views as they are written (legacy
-- rename), where a rename that rewrote them would refuse a view over the
-- dropped table. A trigger or an index of the site's own on these tables
-- would go with the old table, so the upgrade stops before it changes
-- anything and lists them with their text. The unique index over the
-- register's names (UQ_CustData_Name) and the store-names triggers of
-- central.sql are made with the tables, on every run.
--
-- Before it changes anything it also stops, listing them, when:
-- - stores of the register have company and store names that are the same
--   or differ only in letter case (ALPHA/總店 and alpha/總店): the register
--   takes one store of a name, and as one store renaming one would rename
--   both and a slip made for one could carry the other's number; one of
--   each group is renamed first. The rows whose store among them the names
--   do not tell go with the group's list, a bill with its customer number;
-- - rows of the other tables would belong to a store they do not belong to
--   today: their names equal a store's only without regard to letter case,
--   as the rows of a store renamed in CustData alone do (a special price is
--   an xxCODE row of a code type that is no system code type, xxCODETYPE);
--   a row with no store name is its company's and would belong to a company
--   written so in other letters; the rows of a deleted store (its bills
--   carry a customer number no store has) are said to be a deleted store's,
--   so that they are kept apart rather than given to the store;
-- - the blanks at either end of the names (below) would, once trimmed,
--   make two stores one, leave a store a name of blanks only, or give rows
--   to a store they do not belong to today (a deleted store's, said so; a
--   row whose store name is blanks only would be its company's);
-- - a table that an earlier upgrade left under its second name (<table>_ci,
--   from a script that went on after a failed statement) holds rows its
--   table does not: which rows are right needs a person. Where the table
--   itself is gone, its rows are taken from that copy.
.bail on
.timeout 5000
.headers off
.mode list
PRAGMA legacy_alter_table = ON;
BEGIN IMMEDIATE;

CREATE TEMP TABLE upgrade_stop (reason TEXT);
CREATE TEMP TRIGGER upgrade_stop_says_why BEFORE INSERT ON upgrade_stop
BEGIN
    SELECT RAISE(ABORT, 'Stopped before changing anything: triggers or indexes of the site''s own (listed above with their text) are on tables the upgrade makes anew and would be lost with the old tables. Drop them, run the upgrade, then make them again from the text above.')
        WHERE NEW.reason = 'own triggers or indexes';
    SELECT RAISE(ABORT, 'Stopped before changing anything: a table that an earlier upgrade left under a second name (listed above) holds rows its table does not. Compare the two, keep the rows that belong in the table, drop the copy and run the upgrade again.')
        WHERE NEW.reason = 'copies';
    SELECT RAISE(ABORT, 'Stopped before changing anything: the stores listed above have company and store names that are the same or differ only in letter case, and after the upgrade each such group would be one store. The rows listed under a group hold its names, but the names do not tell which of its stores they belong to (a bill''s CustNo may): first write in each the names of its own store exactly as CustData has them, as a row left so would go to whichever store keeps the names. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Rename one store of each group, then run the upgrade again. Rename it in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Two stores written exactly alike are one store to the console''s rename as well: rename one of them in CustData alone, by its RNo, and give its own rows its new names, or delete it where it was entered twice.')
        WHERE NEW.reason = 'one store';
    SELECT RAISE(ABORT, 'Stopped before changing anything: the rows listed above name a store of CustData only in other letters, or a company that CustData writes in more than one way but for letter case, and after the upgrade they would belong to it. Where they are the rows of a store renamed in CustData alone, rename them as it was renamed; where they are that store''s own rows, write its names in them as CustData has them. A bill listed as not carrying that store''s CustNo is the bill of the store of its own CustNo: write that store''s names in it. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). A row listed with (every store) holds no store name and is its company''s as a whole; one listed as belonging to two ways of writing a company as one company is the row of a company that CustData writes in those ways, differing only in letter case, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them so that their names differ in more than letter case; where they are one, write its name one way in CustData and in every table. Rename a store in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Then run the upgrade again.')
        WHERE NEW.reason = 'rows of another store';
END;
CREATE TEMP TABLE upgrade_tables AS
    SELECT column1 AS name FROM (VALUES ('CustData'), ('xxCODE'), ('ServiceLog'), ('CustNote'), ('WSINFO'),
                                        ('PM_H'), ('PM_I'), ('Bill'), ('MQRight'));

-- Tables an earlier upgrade dropped after copying their rows to <table>_ci.
CREATE TEMP TABLE upgrade_gone AS
    SELECT name FROM upgrade_tables
    WHERE name COLLATE NOCASE NOT IN (SELECT name FROM main.sqlite_master WHERE type = 'table');
-- Each table and its copy are there from here on (empty where they were
-- not), so that the statements below may name both.
CREATE TABLE IF NOT EXISTS CustData_ci AS SELECT * FROM CustData WHERE 0;
CREATE TABLE IF NOT EXISTS xxCODE_ci AS SELECT * FROM xxCODE WHERE 0;
CREATE TABLE IF NOT EXISTS ServiceLog_ci AS SELECT * FROM ServiceLog WHERE 0;
CREATE TABLE IF NOT EXISTS CustNote_ci AS SELECT * FROM CustNote WHERE 0;
CREATE TABLE IF NOT EXISTS WSINFO_ci AS SELECT * FROM WSINFO WHERE 0;
CREATE TABLE IF NOT EXISTS PM_H_ci AS SELECT * FROM PM_H WHERE 0;
CREATE TABLE IF NOT EXISTS PM_I_ci AS SELECT * FROM PM_I WHERE 0;
CREATE TABLE IF NOT EXISTS Bill_ci AS SELECT * FROM Bill WHERE 0;
CREATE TABLE IF NOT EXISTS MQRight_ci AS SELECT * FROM MQRight WHERE 0;
CREATE TABLE IF NOT EXISTS CustData AS SELECT * FROM CustData_ci WHERE 0;
CREATE TABLE IF NOT EXISTS xxCODE AS SELECT * FROM xxCODE_ci WHERE 0;
CREATE TABLE IF NOT EXISTS ServiceLog AS SELECT * FROM ServiceLog_ci WHERE 0;
CREATE TABLE IF NOT EXISTS CustNote AS SELECT * FROM CustNote_ci WHERE 0;
CREATE TABLE IF NOT EXISTS WSINFO AS SELECT * FROM WSINFO_ci WHERE 0;
CREATE TABLE IF NOT EXISTS PM_H AS SELECT * FROM PM_H_ci WHERE 0;
CREATE TABLE IF NOT EXISTS PM_I AS SELECT * FROM PM_I_ci WHERE 0;
CREATE TABLE IF NOT EXISTS Bill AS SELECT * FROM Bill_ci WHERE 0;
CREATE TABLE IF NOT EXISTS MQRight AS SELECT * FROM MQRight_ci WHERE 0;

-- Triggers and indexes that central.sql does not make (its own are made
-- again below).
CREATE TEMP TABLE upgrade_own AS
    SELECT type, name, tbl_name, sql FROM main.sqlite_master
    WHERE type IN ('trigger', 'index') AND sql IS NOT NULL
      AND tbl_name COLLATE NOCASE IN (SELECT name FROM upgrade_tables)
      AND name COLLATE NOCASE NOT IN ('IX_CustData_Name', 'UQ_CustData_Name', 'IX_xxCODE', 'IX_ServiceLog_Store',
                                      'IX_ServiceLog_No', 'IX_CustNote_Store', 'IX_PM_H_No', 'IX_PM_I_No',
                                      'IX_PM_I_STKNo', 'IX_Bill_No')
      AND NOT (type = 'trigger'
               AND tbl_name COLLATE NOCASE IN ('CustData', 'WSINFO', 'PM_H', 'PM_I', 'ServiceLog', 'CustNote', 'Bill', 'MQRight')
               AND name COLLATE NOCASE IN ('TOV_StoreNames_' || tbl_name || '_Ins', 'TOV_StoreNames_' || tbl_name || '_Upd'));
SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || sql || ';' FROM upgrade_own ORDER BY tbl_name, type, name;

-- Copies holding rows (by key) that their table, still there, does not.
CREATE TEMP TABLE upgrade_copies (copy TEXT, tbl TEXT, rows INTEGER);
INSERT INTO upgrade_copies SELECT 'CustData_ci', 'CustData', count(*) FROM CustData_ci WHERE RNo NOT IN (SELECT RNo FROM CustData);
INSERT INTO upgrade_copies SELECT 'xxCODE_ci', 'xxCODE', count(*) FROM xxCODE_ci WHERE RNo NOT IN (SELECT RNo FROM xxCODE);
INSERT INTO upgrade_copies SELECT 'ServiceLog_ci', 'ServiceLog', count(*) FROM ServiceLog_ci WHERE RNo NOT IN (SELECT RNo FROM ServiceLog);
INSERT INTO upgrade_copies SELECT 'CustNote_ci', 'CustNote', count(*) FROM CustNote_ci WHERE RNo NOT IN (SELECT RNo FROM CustNote);
INSERT INTO upgrade_copies SELECT 'WSINFO_ci', 'WSINFO', count(*) FROM WSINFO_ci WHERE RNo NOT IN (SELECT RNo FROM WSINFO);
INSERT INTO upgrade_copies SELECT 'PM_H_ci', 'PM_H', count(*) FROM PM_H_ci WHERE RNo NOT IN (SELECT RNo FROM PM_H);
INSERT INTO upgrade_copies SELECT 'PM_I_ci', 'PM_I', count(*) FROM PM_I_ci WHERE RNo NOT IN (SELECT RNo FROM PM_I);
INSERT INTO upgrade_copies SELECT 'Bill_ci', 'Bill', count(*) FROM Bill_ci WHERE RNo NOT IN (SELECT RNo FROM Bill);
INSERT INTO upgrade_copies SELECT 'MQRight_ci', 'MQRight', count(*) FROM MQRight_ci WHERE RNo NOT IN (SELECT RNo FROM MQRight);
DELETE FROM upgrade_copies WHERE rows = 0 OR tbl IN (SELECT name FROM upgrade_gone);
SELECT copy || ' (left by an earlier upgrade) holds rows that ' || tbl || ' does not: ' || rows FROM upgrade_copies;

-- Stores whose names become one: equal without regard to letter case (as
-- NOCASE folds A-Z), written alike or not. The register takes one store of
-- a company and store name (UQ_CustData_Name), in any letters. grp is the
-- first store of each such group.
CREATE TEMP TABLE upgrade_register AS
    SELECT RNo, CorpName, CustName, CustNo FROM CustData
    UNION ALL
    SELECT RNo, CorpName, CustName, CustNo FROM CustData_ci WHERE RNo NOT IN (SELECT RNo FROM CustData);
CREATE TEMP TABLE upgrade_one_store AS
    SELECT a.RNo, a.CorpName, a.CustName, a.CustNo,
           (SELECT min(b.RNo) FROM upgrade_register b
            WHERE b.CorpName = a.CorpName COLLATE NOCASE AND b.CustName = a.CustName COLLATE NOCASE) AS grp
    FROM upgrade_register a
    WHERE EXISTS (SELECT 1 FROM upgrade_register b
                  WHERE b.CorpName = a.CorpName COLLATE NOCASE AND b.CustName = a.CustName COLLATE NOCASE
                    AND b.RNo <> a.RNo);

-- The names the rows of the other tables hold, as written, with the number
-- of rows and a bill's customer number. xxCODE's CodeType and Remark are a
-- special price's company and store, an empty Remark standing for every
-- store of the company; a row of a system code type (xxCODETYPE, in any
-- letters) is no special price, as the console's rename has it. A row of
-- another table with no store name is its company's as a whole, as the
-- store-names triggers have it. ci: the
-- table compares its names without case already (an earlier run made it
-- anew), so its rows belong to no other store afterwards; they may still be
-- rows of stores that become one.
CREATE TEMP TABLE upgrade_names (tbl TEXT, corp TEXT, cust TEXT, whole INTEGER, custno TEXT, ci INTEGER);
INSERT INTO upgrade_names
    SELECT 'xxCODE', CodeType, ifnull(Remark, ''), ifnull(Remark, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'xxCODE' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CodeType, Remark FROM xxCODE
          UNION ALL SELECT CodeType, Remark FROM xxCODE_ci WHERE RNo NOT IN (SELECT RNo FROM xxCODE)) p
    WHERE NOT EXISTS (SELECT 1 FROM xxCODETYPE t WHERE upper(t.CodeType) = upper(p.CodeType));
INSERT INTO upgrade_names
    SELECT 'ServiceLog', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'ServiceLog' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM ServiceLog
          UNION ALL SELECT CorpName, CustName FROM ServiceLog_ci WHERE RNo NOT IN (SELECT RNo FROM ServiceLog));
INSERT INTO upgrade_names
    SELECT 'CustNote', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'CustNote' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM CustNote
          UNION ALL SELECT CorpName, CustName FROM CustNote_ci WHERE RNo NOT IN (SELECT RNo FROM CustNote));
INSERT INTO upgrade_names
    SELECT 'WSINFO', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'WSINFO' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM WSINFO
          UNION ALL SELECT CorpName, CustName FROM WSINFO_ci WHERE RNo NOT IN (SELECT RNo FROM WSINFO));
INSERT INTO upgrade_names
    SELECT 'PM_H', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'PM_H' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM PM_H
          UNION ALL SELECT CorpName, CustName FROM PM_H_ci WHERE RNo NOT IN (SELECT RNo FROM PM_H));
INSERT INTO upgrade_names
    SELECT 'PM_I', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'PM_I' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM PM_I
          UNION ALL SELECT CorpName, CustName FROM PM_I_ci WHERE RNo NOT IN (SELECT RNo FROM PM_I));
INSERT INTO upgrade_names
    SELECT 'Bill', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', ifnull(CustNo, ''),
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'Bill' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName, CustNo FROM Bill
          UNION ALL SELECT CorpName, CustName, CustNo FROM Bill_ci WHERE RNo NOT IN (SELECT RNo FROM Bill));
INSERT INTO upgrade_names
    SELECT 'MQRight', CorpName, ifnull(CustName, ''), ifnull(CustName, '') = '', '',
           EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'MQRight' AND sql LIKE '%COLLATE NOCASE%')
    FROM (SELECT CorpName, CustName FROM MQRight
          UNION ALL SELECT CorpName, CustName FROM MQRight_ci WHERE RNo NOT IN (SELECT RNo FROM MQRight));
-- The names of a deleted store: its CustData row is gone, its rows stay, and
-- its bills carry a customer number that no store of the register has. Its
-- rows are no living store's, whatever their names match in other letters.
CREATE TEMP TABLE upgrade_deleted AS
    SELECT corp, cust, min(custno) AS custno FROM upgrade_names
    WHERE tbl = 'Bill' AND custno <> ''
      AND custno NOT IN (SELECT CustNo FROM upgrade_register WHERE CustNo IS NOT NULL)
    GROUP BY corp, cust;
CREATE TEMP TABLE upgrade_named AS
    SELECT n.tbl, n.corp, n.cust, n.whole, n.custno, n.ci, count(*) AS rows, d.custno AS gone,
           n.tbl || ': ' || CASE WHEN n.whole THEN n.corp || ' (every store)' ELSE n.corp || ' / ' || n.cust END
           || CASE WHEN n.custno <> '' THEN ', CustNo ' || n.custno ELSE '' END
           || ', ' || count(*) || CASE WHEN count(*) = 1 THEN ' row' ELSE ' rows' END
           || CASE WHEN d.custno IS NOT NULL
                   THEN ', a deleted store''s (its bills carry CustNo ' || d.custno || ', which no store of CustData has)'
                   ELSE '' END AS said
    FROM upgrade_names n
    LEFT JOIN upgrade_deleted d ON d.corp = n.corp AND d.cust = n.cust
    GROUP BY n.tbl, n.corp, n.cust, n.whole, n.custno, n.ci, d.custno;

-- With each group of stores that become one, the rows whose store among
-- them the names do not tell: rows that hold the group's names in other
-- letters than any of its stores (or than any of its companies, for a
-- whole company's special price), and rows written as two of its stores
-- are. Said with the group, so that no later stop gives such a row to the
-- store that keeps the names after the others are renamed.
CREATE TEMP TABLE upgrade_unknown AS
    SELECT g.grp, n.tbl, n.corp, n.cust, n.custno, n.said
    FROM upgrade_named n
    JOIN upgrade_one_store g
      ON g.RNo = g.grp AND g.CorpName = n.corp COLLATE NOCASE AND (n.whole OR g.CustName = n.cust COLLATE NOCASE)
    WHERE (SELECT CASE WHEN n.whole THEN count(DISTINCT s.CorpName COLLATE BINARY) ELSE count(*) END
           FROM upgrade_one_store s
           WHERE s.grp = g.grp AND s.CorpName = n.corp COLLATE BINARY
             AND (n.whole OR s.CustName = n.cust COLLATE BINARY)) <> 1;
SELECT CASE WHEN x.kind = 0
            THEN 'one store after the upgrade: ' || x.corp || ' / ' || x.cust || ' (RNo ' || x.rno || ', CustNo '
                 || ifnull(x.custno, '') || ')'
            ELSE '    rows of one of these stores, not known which: ' || x.said END
    FROM (SELECT grp, 0 AS kind, RNo AS rno, CorpName AS corp, CustName AS cust, CustNo AS custno, NULL AS said
              FROM upgrade_one_store
          UNION ALL
          SELECT grp, 1, NULL, corp, cust, custno, said FROM upgrade_unknown) x
    JOIN upgrade_one_store g ON g.RNo = x.grp
    ORDER BY lower(g.CorpName), lower(g.CustName), x.grp, x.kind, x.rno, x.said;

-- Rows of the other tables that would belong to a store they do not belong
-- to today: their names equal a store's without regard to letter case, not
-- as written. A row whose names no store has, in any letters, stays as it
-- is (the rows of a deleted store); so does a row written as its store is.
-- A bill that carries a customer number other than that store's is said
-- so, not given to it. A row with no store name whose company CustData
-- writes in more than one way but for letter case, each with stores of its
-- own, would be the row of them all as one company: said once, with every
-- way. Where stores of the register become one, that is said first.
CREATE TEMP TABLE upgrade_taken AS
    SELECT DISTINCT n.tbl, n.corp, n.cust, n.said, s.CorpName AS toCorp,
                    CASE WHEN n.whole THEN NULL ELSE s.CustName END AS toCust,
                    CASE WHEN n.whole THEN NULL ELSE s.RNo END AS toRNo,
                    CASE WHEN n.gone IS NULL AND n.custno <> '' AND ifnull(s.CustNo, '') <> ''
                              AND s.CustNo <> n.custno COLLATE BINARY
                         THEN s.CustNo END AS otherNo,
                    0 AS oneCompany
    FROM upgrade_named n
    JOIN upgrade_register s
      ON s.CorpName = n.corp COLLATE NOCASE AND (n.whole OR s.CustName = n.cust COLLATE NOCASE)
    WHERE NOT n.ci
      AND NOT (s.CorpName = n.corp COLLATE BINARY AND (n.whole OR s.CustName = n.cust COLLATE BINARY))
      AND NOT (n.whole AND (SELECT count(DISTINCT c.CorpName COLLATE BINARY) FROM upgrade_register c
                            WHERE c.CorpName = n.corp COLLATE NOCASE) > 1)
      AND NOT EXISTS (SELECT 1 FROM upgrade_one_store)
    UNION
    SELECT n.tbl, n.corp, n.cust, n.said,
           (SELECT group_concat(w, ' and ')
            FROM (SELECT DISTINCT c.CorpName COLLATE BINARY AS w FROM upgrade_register c
                  WHERE c.CorpName = n.corp COLLATE NOCASE ORDER BY w)),
           NULL, NULL, NULL, 1
    FROM upgrade_named n
    WHERE NOT n.ci AND n.whole
      AND (SELECT count(DISTINCT c.CorpName COLLATE BINARY) FROM upgrade_register c
           WHERE c.CorpName = n.corp COLLATE NOCASE) > 1
      AND NOT EXISTS (SELECT 1 FROM upgrade_one_store);
SELECT 'rows of another store after the upgrade: ' || said
       || CASE WHEN otherNo IS NOT NULL
               THEN ', the names of ' || toCorp || ' / ' || toCust || ' (RNo ' || toRNo
                    || ') in other letters, but not its CustNo (' || otherNo || ')'
               WHEN oneCompany THEN ', would belong to ' || toCorp || ' as one company (every store)'
               WHEN toCust IS NULL THEN ', would belong to ' || toCorp || ' (every store)'
               ELSE ', would belong to ' || toCorp || ' / ' || toCust || ' (RNo ' || toRNo || ')' END
    FROM upgrade_taken ORDER BY tbl, lower(corp), lower(cust), corp, cust, said, lower(toCorp), toRNo;

INSERT INTO upgrade_stop SELECT 'own triggers or indexes' WHERE EXISTS (SELECT 1 FROM upgrade_own);
INSERT INTO upgrade_stop SELECT 'copies' WHERE EXISTS (SELECT 1 FROM upgrade_copies);
INSERT INTO upgrade_stop SELECT 'one store' WHERE EXISTS (SELECT 1 FROM upgrade_one_store);
INSERT INTO upgrade_stop SELECT 'rows of another store' WHERE EXISTS (SELECT 1 FROM upgrade_taken);

-- The store-names triggers of central.sql are made again after the tables
-- (below): they name CustData, which is made anew first, and the rows are
-- copied as they are, those of stores deleted earlier included.
DROP TRIGGER IF EXISTS TOV_StoreNames_WSINFO_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_WSINFO_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_PM_H_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_PM_H_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_PM_I_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_PM_I_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_ServiceLog_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_ServiceLog_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_CustNote_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_CustNote_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_Bill_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_Bill_Upd;
DROP TRIGGER IF EXISTS TOV_StoreNames_MQRight_Ins;
DROP TRIGGER IF EXISTS TOV_StoreNames_MQRight_Upd;

-- Each table anew: its key series is the highest the table or its copy
-- reached, so a key once given is not given again.
-- CustData
CREATE TABLE CustData_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ListNo INTEGER DEFAULT 0,
    CustNo VARCHAR(20) DEFAULT '',
    IPAddr VARCHAR(50) DEFAULT '',
    PWD VARCHAR(50) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    TEL1 VARCHAR(30) DEFAULT '',
    TEL2 VARCHAR(30) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    EMail VARCHAR(100) DEFAULT '',
    ADSL VARCHAR(255) DEFAULT '',
    HubLocation VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    AP7CID VARCHAR(50) DEFAULT '',
    warrantyrmk VARCHAR(255) DEFAULT '',
    MCDateE DATETIME,
    MCAmt VARCHAR(20) DEFAULT '',
    M01 VARCHAR(20) DEFAULT '',
    M02 VARCHAR(20) DEFAULT '',
    M03 VARCHAR(20) DEFAULT '',
    M04 VARCHAR(20) DEFAULT '',
    M05 VARCHAR(20) DEFAULT '',
    M06 VARCHAR(20) DEFAULT '',
    M07 VARCHAR(20) DEFAULT '',
    M08 VARCHAR(20) DEFAULT '',
    M09 VARCHAR(20) DEFAULT '',
    M10 VARCHAR(20) DEFAULT '',
    M11 VARCHAR(20) DEFAULT '',
    M12 VARCHAR(20) DEFAULT '',
    EIOpenDate DATETIME,
    EIBillDate DATETIME,
    EIEndDate DATETIME,
    EIPeriod INTEGER DEFAULT 0,
    EIFee INTEGER DEFAULT 0,
    EIFirstFee INTEGER DEFAULT 0,
    EIRemark VARCHAR(255) DEFAULT '',
    MailReceiver VARCHAR(50) DEFAULT '',
    ZIP VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    CustTitle VARCHAR(100) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'CustData_new', max(seq) FROM sqlite_sequence WHERE name IN ('CustData', 'CustData_ci') HAVING count(*) > 0;
INSERT INTO CustData_new (RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate FROM CustData;
INSERT INTO CustData_new (RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ListNo, CustNo, IPAddr, PWD, VNCPWD, TEL1, TEL2, Contact, EMail, ADSL, HubLocation, Remark, AP7CID, warrantyrmk, MCDateE, MCAmt, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, EIOpenDate, EIBillDate, EIEndDate, EIPeriod, EIFee, EIFirstFee, EIRemark, MailReceiver, ZIP, BillAddr1, BillAddr2, CustTitle, FileDate, UpdDate FROM CustData_ci WHERE RNo NOT IN (SELECT RNo FROM CustData);
DROP TABLE CustData_ci;
DROP TABLE CustData;
ALTER TABLE CustData_new RENAME TO CustData;
CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);
-- xxCODE
CREATE TABLE xxCODE_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CodeType VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Code VARCHAR(30) DEFAULT '',
    Dscp VARCHAR(100) DEFAULT '',
    ProgCode VARCHAR(30) DEFAULT '',
    DscpE VARCHAR(100) DEFAULT '',
    Remark VARCHAR(255) COLLATE NOCASE DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'xxCODE_new', max(seq) FROM sqlite_sequence WHERE name IN ('xxCODE', 'xxCODE_ci') HAVING count(*) > 0;
INSERT INTO xxCODE_new (RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate)
    SELECT RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate FROM xxCODE;
INSERT INTO xxCODE_new (RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate)
    SELECT RNo, CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate FROM xxCODE_ci WHERE RNo NOT IN (SELECT RNo FROM xxCODE);
DROP TABLE xxCODE_ci;
DROP TABLE xxCODE;
ALTER TABLE xxCODE_new RENAME TO xxCODE;
CREATE INDEX IX_xxCODE ON xxCODE (CodeType, Code);
-- ServiceLog
CREATE TABLE ServiceLog_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    ServNo VARCHAR(20) DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    CloseDate DATETIME,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    APID VARCHAR(10) DEFAULT '',
    ServType VARCHAR(30) DEFAULT '',
    ProcessType VARCHAR(30) DEFAULT '',
    ProcessRmk TEXT DEFAULT '',
    FollowRmk TEXT DEFAULT '',
    FollowFlag VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    ServiceUser VARCHAR(50) DEFAULT '',
    CaseFlag VARCHAR(1) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'ServiceLog_new', max(seq) FROM sqlite_sequence WHERE name IN ('ServiceLog', 'ServiceLog_ci') HAVING count(*) > 0;
INSERT INTO ServiceLog_new (RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate)
    SELECT RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate FROM ServiceLog;
INSERT INTO ServiceLog_new (RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate)
    SELECT RNo, ServNo, RecDate, RecTime, CloseDate, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, FollowFlag, Remark, Contact, UserID, ServiceUser, CaseFlag, FileDate, UpdDate FROM ServiceLog_ci WHERE RNo NOT IN (SELECT RNo FROM ServiceLog);
DROP TABLE ServiceLog_ci;
DROP TABLE ServiceLog;
ALTER TABLE ServiceLog_new RENAME TO ServiceLog;
CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
CREATE INDEX IX_ServiceLog_No ON ServiceLog (ServNo);
-- CustNote
CREATE TABLE CustNote_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate VARCHAR(20) DEFAULT '',
    Note VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    NoteType VARCHAR(10) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'CustNote_new', max(seq) FROM sqlite_sequence WHERE name IN ('CustNote', 'CustNote_ci') HAVING count(*) > 0;
INSERT INTO CustNote_new (RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate FROM CustNote;
INSERT INTO CustNote_new (RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, RecDate, Note, Remark, UserID, NoteType, FileDate, UpdDate FROM CustNote_ci WHERE RNo NOT IN (SELECT RNo FROM CustNote);
DROP TABLE CustNote_ci;
DROP TABLE CustNote;
ALTER TABLE CustNote_new RENAME TO CustNote;
CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);
-- WSINFO
CREATE TABLE WSINFO_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    ComputerName VARCHAR(50) DEFAULT '',
    POSID VARCHAR(20) DEFAULT '',
    WSIP VARCHAR(50) DEFAULT '',
    VNCPort VARCHAR(10) DEFAULT '',
    VNCPWD VARCHAR(50) DEFAULT '',
    QJTCPSrv VARCHAR(50) DEFAULT '',
    QMATCPSrv VARCHAR(50) DEFAULT '',
    GAVOTCPSrv VARCHAR(50) DEFAULT '',
    WNETCPSrv VARCHAR(50) DEFAULT '',
    RJPTCPSrv VARCHAR(50) DEFAULT '',
    FTPServer VARCHAR(1) DEFAULT '',
    DBServer VARCHAR(1) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'WSINFO_new', max(seq) FROM sqlite_sequence WHERE name IN ('WSINFO', 'WSINFO_ci') HAVING count(*) > 0;
INSERT INTO WSINFO_new (RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate FROM WSINFO;
INSERT INTO WSINFO_new (RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate)
    SELECT RNo, CorpName, CustName, ComputerName, POSID, WSIP, VNCPort, VNCPWD, QJTCPSrv, QMATCPSrv, GAVOTCPSrv, WNETCPSrv, RJPTCPSrv, FTPServer, DBServer, Remark, FileDate, UpdDate FROM WSINFO_ci WHERE RNo NOT IN (SELECT RNo FROM WSINFO);
DROP TABLE WSINFO_ci;
DROP TABLE WSINFO;
ALTER TABLE WSINFO_new RENAME TO WSINFO;
-- PM_H
CREATE TABLE PM_H_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    RecDate DATETIME,
    RecTime VARCHAR(10) DEFAULT '',
    OrderDate DATETIME,
    SendDate DATETIME,
    CloseFlag VARCHAR(1) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    UPDUserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    TotalAmt INTEGER DEFAULT 0,
    GAVONo VARCHAR(20) DEFAULT '',
    GAVOTerm VARCHAR(20) DEFAULT '',
    GAVOMark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'PM_H_new', max(seq) FROM sqlite_sequence WHERE name IN ('PM_H', 'PM_H_ci') HAVING count(*) > 0;
INSERT INTO PM_H_new (RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate FROM PM_H;
INSERT INTO PM_H_new (RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, RecDate, RecTime, OrderDate, SendDate, CloseFlag, UserID, UPDUserID, Remark, TotalAmt, GAVONo, GAVOTerm, GAVOMark, FileDate, UpdDate FROM PM_H_ci WHERE RNo NOT IN (SELECT RNo FROM PM_H);
DROP TABLE PM_H_ci;
DROP TABLE PM_H;
ALTER TABLE PM_H_new RENAME TO PM_H;
CREATE INDEX IX_PM_H_No ON PM_H (OrderNo);
-- PM_I
CREATE TABLE PM_I_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    OrderNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    SendDate DATETIME,
    ListNo INTEGER DEFAULT 0,
    STKNo VARCHAR(30) DEFAULT '',
    STKName VARCHAR(100) DEFAULT '',
    Qty INTEGER DEFAULT 0,
    OrderQty INTEGER DEFAULT 0,
    Price NUMERIC(12,2) DEFAULT 0,
    Amt INTEGER DEFAULT 0,
    Remark VARCHAR(255) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'PM_I_new', max(seq) FROM sqlite_sequence WHERE name IN ('PM_I', 'PM_I_ci') HAVING count(*) > 0;
INSERT INTO PM_I_new (RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate FROM PM_I;
INSERT INTO PM_I_new (RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate)
    SELECT RNo, OrderNo, CorpName, CustName, SendDate, ListNo, STKNo, STKName, Qty, OrderQty, Price, Amt, Remark, FileDate, UpdDate FROM PM_I_ci WHERE RNo NOT IN (SELECT RNo FROM PM_I);
DROP TABLE PM_I_ci;
DROP TABLE PM_I;
ALTER TABLE PM_I_new RENAME TO PM_I;
CREATE INDEX IX_PM_I_No ON PM_I (OrderNo);
CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);
-- Bill
CREATE TABLE Bill_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    BillNo VARCHAR(20) DEFAULT '',
    CustNo VARCHAR(20) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Contact VARCHAR(50) DEFAULT '',
    Zip VARCHAR(10) DEFAULT '',
    BillAddr1 VARCHAR(100) DEFAULT '',
    BillAddr2 VARCHAR(100) DEFAULT '',
    BillDate DATETIME,
    BillMonthB VARCHAR(6) DEFAULT '',
    BillMonthE VARCHAR(6) DEFAULT '',
    DueDate DATETIME,
    PayDate DATETIME,
    Detail1 VARCHAR(100) DEFAULT '',
    Detail2 VARCHAR(100) DEFAULT '',
    Detail3 VARCHAR(100) DEFAULT '',
    Detail4 VARCHAR(100) DEFAULT '',
    Detail5 VARCHAR(100) DEFAULT '',
    custTitle VARCHAR(100) DEFAULT '',
    BillType VARCHAR(20) DEFAULT '',
    PayAmt INTEGER DEFAULT 0,
    BarCode1 VARCHAR(30) DEFAULT '',
    BarCode2 VARCHAR(30) DEFAULT '',
    BarCode3 VARCHAR(30) DEFAULT '',
    DSchain VARCHAR(50) DEFAULT '',
    DSstore VARCHAR(50) DEFAULT '',
    DSdate DATETIME,
    BillFlag VARCHAR(10) DEFAULT '',
    UserID VARCHAR(50) DEFAULT '',
    Remark VARCHAR(255) DEFAULT '',
    WSID VARCHAR(50) DEFAULT '',
    InvFlag VARCHAR(10) DEFAULT '',
    InvNo VARCHAR(20) DEFAULT '',
    InvDate DATETIME,
    SaleNo VARCHAR(20) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Bill_new', max(seq) FROM sqlite_sequence WHERE name IN ('Bill', 'Bill_ci') HAVING count(*) > 0;
INSERT INTO Bill_new (RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate)
    SELECT RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate FROM Bill;
INSERT INTO Bill_new (RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate)
    SELECT RNo, BillNo, CustNo, CorpName, CustName, Contact, Zip, BillAddr1, BillAddr2, BillDate, BillMonthB, BillMonthE, DueDate, PayDate, Detail1, Detail2, Detail3, Detail4, Detail5, custTitle, BillType, PayAmt, BarCode1, BarCode2, BarCode3, DSchain, DSstore, DSdate, BillFlag, UserID, Remark, WSID, InvFlag, InvNo, InvDate, SaleNo, FileDate, UpdDate FROM Bill_ci WHERE RNo NOT IN (SELECT RNo FROM Bill);
DROP TABLE Bill_ci;
DROP TABLE Bill;
ALTER TABLE Bill_new RENAME TO Bill;
CREATE INDEX IX_Bill_No ON Bill (BillNo);
-- MQRight
CREATE TABLE MQRight_new (
    RNo INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID VARCHAR(50) DEFAULT '',
    CorpName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    CustName VARCHAR(50) COLLATE NOCASE DEFAULT '',
    Remark VARCHAR(50) DEFAULT '',
    FileDate DATETIME,
    UpdDate DATETIME
);
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'MQRight_new', max(seq) FROM sqlite_sequence WHERE name IN ('MQRight', 'MQRight_ci') HAVING count(*) > 0;
INSERT INTO MQRight_new (RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate)
    SELECT RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate FROM MQRight;
INSERT INTO MQRight_new (RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate)
    SELECT RNo, UserID, CorpName, CustName, Remark, FileDate, UpdDate FROM MQRight_ci WHERE RNo NOT IN (SELECT RNo FROM MQRight);
DROP TABLE MQRight_ci;
DROP TABLE MQRight;
ALTER TABLE MQRight_new RENAME TO MQRight;

-- Company and store names are written without blanks at either end: the
-- console trims what it writes and looks a store's rows up by its names so
-- trimmed, and the store-names triggers below hold every writer to it (a
-- store written Kappa/'Shop ' by another tool would get no row from the
-- console). A blank is any of the white space that the console trims: tab,
-- line feed, vertical tab, form feed, carriage return, space, U+0085,
-- no-break space U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
-- U+205F and the ideographic (full-width) space U+3000; upgrade_blanks
-- holds them. The names in every table that holds them are trimmed here.
-- A row belongs today to the store whose names it holds, as the database
-- compared them (with letter case, unless its table ignored it already), or
-- whose names trimmed it holds, as the console wrote it; a deleted store's rows (its bills carry a customer
-- number no store has) are no living store's. Afterwards a row belongs to
-- the store whose names trimmed it holds trimmed, and a row whose store
-- name is blanks only to its company as a whole. Where a row would so
-- change hands, or two stores would become one, or a store would lose a
-- name, it stops and lists them. A name is shown between brackets, its
-- blanks inside them.
CREATE TEMP TABLE upgrade_blanks AS
    SELECT char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201,
                8202, 8232, 8233, 8239, 8287, 12288) AS b;
CREATE TEMP TABLE upgrade_blank_stop (reason TEXT);
CREATE TEMP TRIGGER upgrade_blank_stop_says_why BEFORE INSERT ON upgrade_blank_stop
BEGIN
    SELECT RAISE(ABORT, 'Stopped before changing anything: the stores listed above have company and store names that become the same once the blanks at either end of them go (in any letters), and the register takes one store of a name, or a name of blanks only, which would be no name once they go. Rename one store of each group, and give a name to a store whose name is blanks only (in the console''s store grid, or with another tool in every table that holds its names, CustData first), then run the upgrade again.')
        WHERE NEW.reason = 'stores';
    SELECT RAISE(ABORT, 'Stopped before changing anything: the rows listed above would belong to the store named with them once the blanks at either end of the names go, and they are not its rows today: their names are that store''s only once both are trimmed (and compared without regard to letter case), or they are a deleted store''s. A row listed with (every store) is its company''s as a whole, or has a store name of blanks only and would be. One listed as belonging to two ways of writing a company as one company is the row of a company that CustData writes in those ways, differing in letter case and in blanks at either end, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them (in every table) so that their names differ in more than letter case and blanks; where they are one, write its name one way in CustData and in every table. Where they are that store''s rows, write its names in them as CustData has them; where they are the company''s as a whole, write no store name in them (''''). Where they are not (the rows of a store deleted earlier, listed as a deleted store''s where its bills carry a CustNo that no store has), keep them apart: write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows; add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Then run the upgrade again.')
        WHERE NEW.reason = 'rows';
END;
CREATE TEMP TABLE upgrade_blank_stores AS
    SELECT a.RNo, a.CorpName, a.CustName, a.CustNo,
           (SELECT min(b.RNo) FROM CustData b
            WHERE trim(b.CorpName, k.b) = trim(a.CorpName, k.b) COLLATE NOCASE
              AND trim(b.CustName, k.b) = trim(a.CustName, k.b) COLLATE NOCASE) AS grp,
           a.CorpName <> '' AND trim(a.CorpName, k.b) = '' OR a.CustName <> '' AND trim(a.CustName, k.b) = '' AS unnamed
    FROM CustData a, upgrade_blanks k
    WHERE EXISTS (SELECT 1 FROM CustData b
                  WHERE trim(b.CorpName, k.b) = trim(a.CorpName, k.b) COLLATE NOCASE
                    AND trim(b.CustName, k.b) = trim(a.CustName, k.b) COLLATE NOCASE AND b.RNo <> a.RNo)
       OR a.CorpName <> '' AND trim(a.CorpName, k.b) = ''
       OR a.CustName <> '' AND trim(a.CustName, k.b) = '';
SELECT CASE WHEN unnamed THEN 'a name of blanks only: ' ELSE 'one store once the blanks go: ' END
       || '[' || CorpName || '] / [' || CustName || '] (RNo ' || RNo || ', CustNo ' || ifnull(CustNo, '') || ')'
    FROM upgrade_blank_stores ORDER BY unnamed, grp, RNo;
INSERT INTO upgrade_blank_stop SELECT 'stores' WHERE EXISTS (SELECT 1 FROM upgrade_blank_stores);
-- The rows as listed above (upgrade_named: the names as written, a bill's
-- customer number, whether a deleted store's), each judged in one
-- comparison by whose it is today and would be afterwards. Today is as the
-- database compared: with letter case, unless the row's table ignored it
-- already (an earlier run), so a row that differs from a store both in
-- letters and in a blank is not that store's today. A row with no store
-- name is its company's as a whole, as is a special price with an empty
-- Remark: its company today is every store written so or so once trimmed.
-- A row whose company afterwards would be written in more than one way but
-- for letter case and blanks, each with stores of its own, would be the row
-- of them all as one company: said once, with every way.
CREATE TEMP TABLE upgrade_blank_register AS
    SELECT RNo, CorpName, CustName, CustNo,
           trim(CorpName, (SELECT b FROM upgrade_blanks)) AS tcorp,
           trim(CustName, (SELECT b FROM upgrade_blanks)) AS tcust
    FROM CustData;
CREATE TEMP TABLE upgrade_blank_pairs AS
    SELECT n.rowid AS nid, n.tbl, n.corp, n.cust, n.whole, n.custno, n.rows, n.gone,
           trim(n.cust, k.b) = '' AS wholeAfter, s.RNo AS toRNo, s.CorpName AS toCorp, s.CustName AS toCust,
           s.tcorp AS toTrimmed,
           NOT (NOT n.whole AND trim(n.cust, k.b) = '')
           AND (CASE WHEN n.ci THEN s.CorpName = n.corp COLLATE NOCASE ELSE s.CorpName = n.corp COLLATE BINARY END
                AND (n.whole OR CASE WHEN n.ci THEN s.CustName = n.cust COLLATE NOCASE
                                     ELSE s.CustName = n.cust COLLATE BINARY END)
                OR (n.whole OR n.gone IS NULL)
                   AND CASE WHEN n.ci THEN s.tcorp = n.corp COLLATE NOCASE ELSE s.tcorp = n.corp COLLATE BINARY END
                   AND (n.whole OR CASE WHEN n.ci THEN s.tcust = n.cust COLLATE NOCASE
                                        ELSE s.tcust = n.cust COLLATE BINARY END)) AS was
    FROM upgrade_named n
    JOIN upgrade_blanks k
    JOIN upgrade_blank_register s
      ON s.tcorp = trim(n.corp, k.b) COLLATE NOCASE
     AND (trim(n.cust, k.b) = '' OR s.tcust = trim(n.cust, k.b) COLLATE NOCASE);
CREATE TEMP TABLE upgrade_blank_taken AS
    WITH ways AS (
        SELECT p.nid, count(DISTINCT p.toTrimmed) AS n,
               (SELECT group_concat(w, ' and ')
                FROM (SELECT DISTINCT '[' || q.toCorp || ']' AS w FROM upgrade_blank_pairs q
                      WHERE q.nid = p.nid ORDER BY w)) AS said
        FROM upgrade_blank_pairs p
        GROUP BY p.nid)
    SELECT DISTINCT p.tbl, p.corp, p.cust, p.whole, p.custno, p.rows, p.gone,
           CASE WHEN NOT p.wholeAfter
                THEN '[' || p.toCorp || '] / [' || p.toCust || '] (RNo ' || p.toRNo || ')'
                WHEN w.n > 1 THEN w.said || ' as one company (every store)'
                ELSE '[' || p.toCorp || '] (every store)' END AS toWhom,
           CASE WHEN p.wholeAfter AND w.n > 1 THEN '' ELSE lower(p.toCorp) END AS toOrder,
           CASE WHEN p.wholeAfter THEN NULL ELSE p.toRNo END AS toRNo
    FROM upgrade_blank_pairs p
    JOIN ways w ON w.nid = p.nid
    WHERE NOT p.was;
SELECT 'rows of another store once the blanks go: ' || tbl || ': '
       || CASE WHEN whole THEN '[' || corp || '] (every store)' ELSE '[' || corp || '] / [' || cust || ']' END
       || CASE WHEN custno <> '' THEN ', CustNo ' || custno ELSE '' END
       || ', ' || rows || CASE WHEN rows = 1 THEN ' row' ELSE ' rows' END
       || CASE WHEN gone IS NOT NULL
               THEN ', a deleted store''s (its bills carry CustNo ' || gone || ', which no store of CustData has)'
               ELSE '' END
       || ', would belong to ' || toWhom
    FROM upgrade_blank_taken ORDER BY tbl, lower(corp), lower(cust), corp, cust, custno, toOrder, toRNo;
INSERT INTO upgrade_blank_stop SELECT 'rows' WHERE EXISTS (SELECT 1 FROM upgrade_blank_taken);
UPDATE CustData SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                    CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE ServiceLog SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                      CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE CustNote SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                    CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE WSINFO SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                  CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE PM_H SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE PM_I SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE Bill SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE MQRight SET CorpName = trim(CorpName, (SELECT b FROM upgrade_blanks)),
                   CustName = trim(CustName, (SELECT b FROM upgrade_blanks))
    WHERE CorpName <> trim(CorpName, (SELECT b FROM upgrade_blanks))
       OR CustName <> trim(CustName, (SELECT b FROM upgrade_blanks));
UPDATE xxCODE SET CodeType = trim(CodeType, (SELECT b FROM upgrade_blanks)),
                  Remark = trim(Remark, (SELECT b FROM upgrade_blanks))
    WHERE (CodeType <> trim(CodeType, (SELECT b FROM upgrade_blanks))
           OR Remark <> trim(Remark, (SELECT b FROM upgrade_blanks)))
      AND NOT EXISTS (SELECT 1 FROM xxCODETYPE t WHERE upper(t.CodeType) = upper(xxCODE.CodeType));

-- A row that belongs to a store is written, or given other names, only under
-- the names of a store of CustData, and a store of CustData is written with
-- both names: the triggers as central.sql makes them. A store written with
-- an empty name before keeps it until it is given one.
CREATE TRIGGER TOV_StoreNames_CustData_Ins BEFORE INSERT ON CustData
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NAME_EMPTY: a store of CustData has a company name and a store name')
    WHERE IFNULL(NEW.CorpName, '') = '' OR IFNULL(NEW.CustName, '') = '';
END;
CREATE TRIGGER TOV_StoreNames_CustData_Upd BEFORE UPDATE OF CorpName, CustName ON CustData
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NAME_EMPTY: a store of CustData has a company name and a store name')
    WHERE IFNULL(NEW.CorpName, '') = '' AND IFNULL(OLD.CorpName, '') <> ''
       OR IFNULL(NEW.CustName, '') = '' AND IFNULL(OLD.CustName, '') <> '';
END;
CREATE TRIGGER TOV_StoreNames_WSINFO_Ins BEFORE INSERT ON WSINFO
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_WSINFO_Upd BEFORE UPDATE OF CorpName, CustName ON WSINFO
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_H_Ins BEFORE INSERT ON PM_H
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_H_Upd BEFORE UPDATE OF CorpName, CustName ON PM_H
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_I_Ins BEFORE INSERT ON PM_I
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_PM_I_Upd BEFORE UPDATE OF CorpName, CustName ON PM_I
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_ServiceLog_Ins BEFORE INSERT ON ServiceLog
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_ServiceLog_Upd BEFORE UPDATE OF CorpName, CustName ON ServiceLog
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_CustNote_Ins BEFORE INSERT ON CustNote
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_CustNote_Upd BEFORE UPDATE OF CorpName, CustName ON CustNote
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_Bill_Ins BEFORE INSERT ON Bill
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_Bill_Upd BEFORE UPDATE OF CorpName, CustName ON Bill
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_MQRight_Ins BEFORE INSERT ON MQRight
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
CREATE TRIGGER TOV_StoreNames_MQRight_Upd BEFORE UPDATE OF CorpName, CustName ON MQRight
BEGIN
    SELECT RAISE(ABORT, 'STORE_NAME_BLANKS: company and store names are written without blanks at either end')
    WHERE NEW.CorpName <> trim(NEW.CorpName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
       OR NEW.CustName <> trim(NEW.CustName, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288));
    SELECT RAISE(ABORT, 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names')
    WHERE (NEW.CorpName IS NOT OLD.CorpName OR NEW.CustName IS NOT OLD.CustName)
        AND IFNULL(NEW.CorpName, '') <> ''
        AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName AND c.CustName = NEW.CustName)
        AND NOT (IFNULL(NEW.CustName, '') = '' AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName))
        AND NOT (IFNULL(OLD.CorpName, '') <> '' AND IFNULL(OLD.CustName, '') <> '' AND NEW.CustName = OLD.CustName
                 AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = OLD.CorpName AND c.CustName = OLD.CustName)
                 AND EXISTS (SELECT 1 FROM CustData c WHERE c.CorpName = NEW.CorpName));
END;
COMMIT;
