-- Brings an existing central database (PostgreSQL) up to central.sql. Run it
-- with psql while no console uses the database:
--
--     psql -d DATABASE -f db/postgresql/upgrade.sql
--
-- It may run again on a database it has upgraded. It is all or nothing: it
-- runs in one transaction, and psql stops at the first error (the script
-- sets ON_ERROR_STOP itself) with a non-zero exit, so nothing is changed.
--
-- The names need the citext extension. A database that has it needs nothing
-- more; otherwise the server must have the extension's files (Debian's
-- postgresql-NN package brings them) and the user running the upgrade must be
-- allowed to create it: the CREATE privilege on the database is enough, as
-- citext is a trusted extension. The domains over it and the store-names
-- function (made again on every run) need the CREATE privilege on the schema
-- they go in (PostgreSQL 15 gives nobody that on schema public by default),
-- and the changed columns need the owner of their tables. A superuser needs
-- none of these.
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
-- - the user running it lacks a right it needs: each one is named;
-- - views use a column the upgrade changes: PostgreSQL does not change a
--   column's type under a view, and a view dropped and made again by a
--   script might not come back as the site made it (its owner, grants and
--   the views built on it), so they are listed with their text, written so
--   that the names compare as the tables will, and their grants.
--
-- It makes what central.sql makes of a store's names besides their type:
-- the unique index UQ_CustData_Name over the register's names, and the
-- store-names function and triggers, made again on every run (which wants
-- the owner of the tables and of the function).
\set ON_ERROR_STOP on
BEGIN;
-- A console still working keeps its tables; the upgrade does not wait long
-- for them.
SET LOCAL lock_timeout = '5s';
LOCK TABLE CustData, xxCODE, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill, MQRight IN ACCESS EXCLUSIVE MODE;

-- The columns that are not yet as central.sql makes them: the names, and
-- PM_I.Price, which holds the unit price with its decimals (12.5 stayed 13
-- in the whole-number column). A column of the right type is left alone, so
-- a view made over it after an earlier run does not stop a later one; a name
-- column whose default is not central.sql's '' of its type (an earlier run
-- kept the old one) gets that default.
CREATE TEMP TABLE upgrade_columns ON COMMIT DROP AS
    SELECT a.attrelid, a.attnum, c.relname, a.attname, w.target,
           format_type(a.atttypid, a.atttypmod) <> w.target AS retype,
           w.col <> 'price' AND pg_get_expr(d.adbin, d.adrelid) IS DISTINCT FROM '''''::citext' AS redefault
        FROM (VALUES ('pm_i', 'price', 'numeric(12,2)'),
                     ('xxcode', 'codetype', 'ci_name'), ('xxcode', 'remark', 'ci_remark'),
                     ('custdata', 'corpname', 'ci_name'), ('custdata', 'custname', 'ci_name'),
                     ('servicelog', 'corpname', 'ci_name'), ('servicelog', 'custname', 'ci_name'),
                     ('custnote', 'corpname', 'ci_name'), ('custnote', 'custname', 'ci_name'),
                     ('wsinfo', 'corpname', 'ci_name'), ('wsinfo', 'custname', 'ci_name'),
                     ('pm_h', 'corpname', 'ci_name'), ('pm_h', 'custname', 'ci_name'),
                     ('pm_i', 'corpname', 'ci_name'), ('pm_i', 'custname', 'ci_name'),
                     ('bill', 'corpname', 'ci_name'), ('bill', 'custname', 'ci_name'),
                     ('mqright', 'corpname', 'ci_name'), ('mqright', 'custname', 'ci_name'))
             AS w (tbl, col, target)
        JOIN pg_class c ON c.oid = to_regclass(w.tbl)
        JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = w.col
        LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
        WHERE format_type(a.atttypid, a.atttypmod) <> w.target
           OR w.col <> 'price' AND pg_get_expr(d.adbin, d.adrelid) IS DISTINCT FROM '''''::citext';

-- The names the rows of the other tables hold, as written, with the number
-- of rows and a bill's customer number.
-- xxCODE's CodeType and Remark are a special price's company and store, an
-- empty Remark standing for every store of the company; a row of a system
-- code type (xxCODETYPE, in any letters) is no special price, as the
-- console's rename has it. A row of another table with no store name is its
-- company's as a whole, as the store-names triggers have it.
CREATE TEMP TABLE upgrade_names ON COMMIT DROP AS
  SELECT r.*,
         -- The table compares its names without case already (an earlier run).
         NOT EXISTS (SELECT 1 FROM upgrade_columns u
                     WHERE u.retype AND u.relname = lower(r.tbl) AND u.attname <> 'price') AS ci
  FROM (
    SELECT 'xxCODE' AS tbl, CodeType::text AS corp, coalesce(Remark::text, '') AS cust,
           coalesce(Remark::text, '') = '' AS whole, '' AS custno
        FROM xxCODE x
        WHERE NOT EXISTS (SELECT 1 FROM xxCODETYPE t WHERE upper(t.CodeType::text) = upper(x.CodeType::text))
    UNION ALL SELECT 'ServiceLog', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', '' FROM ServiceLog
    UNION ALL SELECT 'CustNote', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', '' FROM CustNote
    UNION ALL SELECT 'WSINFO', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', '' FROM WSINFO
    UNION ALL SELECT 'PM_H', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', '' FROM PM_H
    UNION ALL SELECT 'PM_I', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', '' FROM PM_I
    UNION ALL SELECT 'Bill', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '',
                     coalesce(CustNo::text, '') FROM Bill
    UNION ALL SELECT 'MQRight', CorpName::text, coalesce(CustName::text, ''), coalesce(CustName::text, '') = '', ''
                  FROM MQRight) r;
-- The names of a deleted store: its CustData row is gone, its rows stay, and
-- its bills carry a customer number that no store of the register has. Its
-- rows are no living store's, whatever their names match in other letters.
CREATE TEMP TABLE upgrade_named ON COMMIT DROP AS
    SELECT row_number() OVER () AS nid, n.tbl, n.corp, n.cust, n.whole, n.custno, n.ci, count(*) AS n,
           d.custno AS gone,
           format('%s: %s%s, %s %s%s', n.tbl,
                  CASE WHEN n.whole THEN n.corp || ' (every store)' ELSE n.corp || ' / ' || n.cust END,
                  CASE WHEN n.custno <> '' THEN ', CustNo ' || n.custno ELSE '' END,
                  count(*), CASE WHEN count(*) = 1 THEN 'row' ELSE 'rows' END,
                  CASE WHEN d.custno IS NOT NULL
                       THEN format(', a deleted store''s (its bills carry CustNo %s, which no store of CustData has)',
                                   d.custno)
                       ELSE '' END) AS said
        FROM upgrade_names n
        LEFT JOIN (SELECT corp, cust, min(custno) AS custno
                       FROM upgrade_names b
                       WHERE tbl = 'Bill' AND custno <> ''
                         AND NOT EXISTS (SELECT 1 FROM CustData c WHERE c.CustNo::text = b.custno)
                       GROUP BY corp, cust) d
          ON d.corp = n.corp AND d.cust = n.cust
        GROUP BY n.tbl, n.corp, n.cust, n.whole, n.custno, n.ci, d.custno;

-- Stores whose names become one: equal as citext compares them (lower()),
-- written alike or not. The register takes one store of a company and store
-- name (UQ_CustData_Name), in any letters. With each such group go the rows
-- whose store among them the names do not tell: rows that hold the group's
-- names in other letters than any of its stores (or than any of its
-- companies, for a whole company's special price), and rows written as two
-- of its stores are. They are said with the group, so that no later stop
-- gives such a row to the store that keeps the names after the others are
-- renamed.
DO $$
DECLARE
    stores text;
BEGIN
    WITH register AS (
             SELECT RNo, CorpName::text AS corp, CustName::text AS cust, CustNo,
                    min(RNo) OVER (PARTITION BY lower(CorpName::text), lower(CustName::text)) AS grp,
                    count(*) OVER (PARTITION BY lower(CorpName::text), lower(CustName::text)) AS members
                 FROM CustData
                 WHERE CorpName IS NOT NULL AND CustName IS NOT NULL),
         one_store AS (SELECT * FROM register WHERE members > 1),
         lines AS (
             SELECT g.corp AS gcorp, g.cust AS gcust, s.grp, 0 AS kind, s.RNo AS rno, NULL AS said,
                    format('%s / %s (RNo %s, CustNo %s)', s.corp, s.cust, s.RNo, coalesce(s.CustNo, '')) AS line
                 FROM one_store s JOIN one_store g ON g.RNo = s.grp
             UNION ALL
             SELECT g.corp, g.cust, g.grp, 1, NULL, n.said, '    rows of one of these stores, not known which: ' || n.said
                 FROM upgrade_named n
                 JOIN one_store g ON g.RNo = g.grp AND lower(g.corp) = lower(n.corp)
                                 AND (n.whole OR lower(g.cust) = lower(n.cust))
                 WHERE (SELECT CASE WHEN n.whole THEN count(DISTINCT s.corp) ELSE count(*) END
                            FROM one_store s
                            WHERE s.grp = g.grp AND s.corp = n.corp AND (n.whole OR s.cust = n.cust)) <> 1)
    SELECT string_agg(line, E'\n' ORDER BY lower(gcorp), lower(gcust), grp, kind, rno, said)
        INTO stores
        FROM lines;
    IF stores IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these stores have company and store names that are the same or differ only in letter case, and after the upgrade each such group would be one store'
            USING DETAIL = stores,
                  HINT = 'The rows listed under a group hold its names, but the names do not tell which of its stores they belong to (a bill''s CustNo may): first write in each the names of its own store exactly as CustData has them, as a row left so would go to whichever store keeps the names. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Rename one store of each group, then run the upgrade again. Rename it in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Two stores written exactly alike are one store to the console''s rename as well: rename one of them in CustData alone, by its RNo, and give its own rows its new names, or delete it where it was entered twice.';
    END IF;
END
$$;

-- Rows of the other tables that would belong to a store they do not belong
-- to today: their names equal a store's as citext compares them, not as
-- written. A row whose names no store has, in any letters, stays as it is
-- (the rows of a deleted store); so does a row written as its store is. A
-- bill that carries a customer number other than that store's is said so,
-- not given to it. A row with no store name whose company CustData writes
-- in more than one way but for letter case, each with stores of its own,
-- would be the row of them all as one company: said once, with every way.
-- Where an earlier run changed the names, they compare without case
-- already, and no row goes to another store.
DO $$
DECLARE
    taken text;
BEGIN
    WITH companies AS (
             SELECT lower(CorpName::text) AS folded,
                    string_agg(DISTINCT CorpName::text COLLATE "C", ' and ' ORDER BY CorpName::text COLLATE "C") AS ways, count(DISTINCT CorpName::text) AS n
                 FROM CustData GROUP BY lower(CorpName::text)),
         moved AS (
             SELECT DISTINCT g.tbl, g.corp, g.cust, g.said, s.CorpName::text AS to_corp,
                             CASE WHEN g.whole THEN NULL ELSE s.CustName::text END AS to_cust,
                             CASE WHEN g.whole THEN NULL ELSE s.RNo END AS to_rno,
                             CASE WHEN g.gone IS NULL AND g.custno <> '' AND coalesce(s.CustNo, '') <> ''
                                       AND s.CustNo::text <> g.custno
                                  THEN s.CustNo::text END AS other_no,
                             false AS one_company
                 FROM upgrade_named g
                 JOIN CustData s ON lower(s.CorpName::text) = lower(g.corp)
                                AND (g.whole OR lower(s.CustName::text) = lower(g.cust))
                 WHERE NOT (s.CorpName::text = g.corp AND (g.whole OR s.CustName::text = g.cust))
                   AND NOT (g.whole AND EXISTS (SELECT 1 FROM companies c WHERE c.folded = lower(g.corp) AND c.n > 1))
             UNION
             SELECT g.tbl, g.corp, g.cust, g.said, c.ways, NULL, NULL, NULL, true
                 FROM upgrade_named g
                 JOIN companies c ON c.folded = lower(g.corp) AND c.n > 1
                 WHERE g.whole)
    SELECT string_agg(said || CASE WHEN other_no IS NOT NULL
                                   THEN format(', the names of %s / %s (RNo %s) in other letters, but not its CustNo (%s)',
                                               to_corp, to_cust, to_rno, other_no)
                                   WHEN one_company THEN format(', would belong to %s as one company (every store)', to_corp)
                                   WHEN to_cust IS NULL THEN format(', would belong to %s (every store)', to_corp)
                                   ELSE format(', would belong to %s / %s (RNo %s)', to_corp, to_cust, to_rno) END,
                      E'\n' ORDER BY tbl, lower(corp), lower(cust), corp, cust, said, lower(to_corp), to_rno)
        INTO taken
        FROM moved
        WHERE EXISTS (SELECT 1 FROM upgrade_columns WHERE retype AND attname <> 'price');
    IF taken IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these rows name a store of CustData only in other letters, or a company that CustData writes in more than one way but for letter case, and after the upgrade they would belong to it'
            USING DETAIL = taken,
                  HINT = 'Where they are the rows of a store renamed in CustData alone, rename them as it was renamed; where they are that store''s own rows, write its names in them as CustData has them. A bill listed as not carrying that store''s CustNo is the bill of the store of its own CustNo: write that store''s names in it. Rows listed as a deleted store''s are the rows of a store whose CustData row is gone (their bills carry a CustNo that no store has): the names of a living store would give them to it, so to keep them apart write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows: add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). A row listed with (every store) holds no store name and is its company''s as a whole; one listed as belonging to two ways of writing a company as one company is the row of a company that CustData writes in those ways, differing only in letter case, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them so that their names differ in more than letter case; where they are one, write its name one way in CustData and in every table. Rename a store in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Then run the upgrade again.';
    END IF;
END
$$;

-- The rights it needs, each one named where it is missing: the statement
-- that gives it, or who else may do that step.
DO $$
DECLARE
    missing text[] := '{}';
    owners text;
    schema_objects text;
    function_owner text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'citext')
       AND NOT EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'citext') THEN
        RAISE EXCEPTION 'stopped before changing anything: the citext extension is not installed on the database server'
            USING HINT = 'Install the server''s extension files (on Debian they come with the postgresql-NN package, elsewhere often with postgresql-contrib), then run the upgrade again.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) THEN
        IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'citext')
           AND NOT has_database_privilege(current_database(), 'CREATE') THEN
            missing := missing || format('to create the citext extension, the CREATE privilege on the database: GRANT CREATE ON DATABASE %I TO %I; (or a superuser runs CREATE EXTENSION citext; in the database)',
                                         current_database(), current_user);
        END IF;
        -- CREATE OR REPLACE FUNCTION wants the schema's CREATE privilege even
        -- where the function is there and the user owns it, so every run
        -- needs that right, not only the first.
        schema_objects := concat_ws(' and ',
                                    CASE WHEN to_regtype('ci_name') IS NULL OR to_regtype('ci_remark') IS NULL
                                         THEN 'the domains ci_name and ci_remark' END,
                                    CASE WHEN to_regprocedure('tov_store_names_held()') IS NULL
                                         THEN 'the function tov_store_names_held()'
                                         ELSE 'the function tov_store_names_held() again (on every run)' END);
        IF NOT coalesce(has_schema_privilege(current_schema(), 'CREATE'), false) THEN
            missing := missing || format('to make %s, the CREATE privilege on schema %s: GRANT CREATE ON SCHEMA %I TO %I;',
                                         schema_objects,
                                         coalesce(quote_ident(current_schema()), '(none: search_path names no schema)'),
                                         coalesce(current_schema(), 'public'), current_user);
        END IF;
        SELECT pg_get_userbyid(p.proowner)
            INTO function_owner
            FROM pg_proc p
            WHERE p.oid = to_regprocedure('tov_store_names_held()')
              AND NOT pg_has_role(current_user, p.proowner, 'USAGE');
        IF function_owner IS NOT NULL THEN
            missing := missing || format('to make the function tov_store_names_held() again, its owner %I: run the upgrade as that owner (or a member of it)',
                                         function_owner);
        END IF;
        SELECT string_agg(format('%I (owner %I)', t.relname, pg_get_userbyid(t.relowner)), ', ' ORDER BY t.relname)
            INTO owners
            FROM pg_class t
            WHERE (t.oid IN (SELECT attrelid FROM upgrade_columns)
                   OR t.oid IN (to_regclass('custdata'), to_regclass('wsinfo'), to_regclass('pm_h'), to_regclass('pm_i'),
                                to_regclass('servicelog'), to_regclass('custnote'), to_regclass('bill'), to_regclass('mqright'))
                   OR t.oid = to_regclass('pm_i') AND to_regclass('ix_pm_i_stkno') IS NULL)
              AND NOT pg_has_role(current_user, t.relowner, 'USAGE');
        IF owners IS NOT NULL THEN
            missing := missing || format('to change the columns, indexes and triggers of tables %s, their owner: run the upgrade as that owner (or a member of it)',
                                         owners);
        END IF;
    END IF;
    IF cardinality(missing) > 0 THEN
        RAISE EXCEPTION 'stopped before changing anything: user % lacks rights the upgrade needs in database %',
            current_user, current_database()
            USING DETAIL = array_to_string(missing, E'\n'),
                  HINT = 'The owner of the database or a superuser gives them (the statements above); or a superuser runs the upgrade. Then run the upgrade again.';
    END IF;
END
$$;

-- Company and store names compare, group and sort without regard to letter
-- case (the domains ci_name and ci_remark of central.sql, over citext).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'citext') THEN
        CREATE EXTENSION citext;
    END IF;
    IF to_regtype('ci_name') IS NULL THEN
        CREATE DOMAIN ci_name AS citext CHECK (char_length(VALUE) <= 50);
    END IF;
    IF to_regtype('ci_remark') IS NULL THEN
        CREATE DOMAIN ci_remark AS citext CHECK (char_length(VALUE) <= 255);
    END IF;
END
$$;

-- The store-names triggers are made again on every run, below, after the
-- columns: PostgreSQL does not change the type of a column a trigger names.
-- (Their absence on a first run is no news: only warnings are shown.)
SET LOCAL client_min_messages = warning;
DROP TRIGGER IF EXISTS tov_store_names ON CustData;
DROP TRIGGER IF EXISTS tov_store_names ON WSINFO;
DROP TRIGGER IF EXISTS tov_store_names ON PM_H;
DROP TRIGGER IF EXISTS tov_store_names ON PM_I;
DROP TRIGGER IF EXISTS tov_store_names ON ServiceLog;
DROP TRIGGER IF EXISTS tov_store_names ON CustNote;
DROP TRIGGER IF EXISTS tov_store_names ON Bill;
DROP TRIGGER IF EXISTS tov_store_names ON MQRight;

-- The columns change: the names and PM_I.Price. A view over one stops it,
-- listed with its text as it is to be made again afterwards: pg_get_viewdef
-- writes a name compared as text (b.corpname::text = c.corpname::text,
-- corpname::text = 'x'::text, an IN list as = ANY (ARRAY[...]::text[])),
-- which would keep comparing with letter case, so those casts of the names
-- and of quoted texts are left out. A view made again has only its
-- owner's rights, so each view's grants (on the view and on its columns)
-- are listed with its text as the statements that give them again. A name
-- column keeps the default '' of central.sql, of its new type.
DO $$
DECLARE
    views text;
    t record;
BEGIN
    SELECT string_agg(format('CREATE %sVIEW %s AS%s', v.kind, v.name, v.text) || coalesce(E'\n' || v.grants, ''),
                      E'\n' ORDER BY v.name)
        INTO views
        FROM (SELECT k.oid::regclass::text AS name,
                     CASE WHEN k.relkind = 'm' THEN 'MATERIALIZED ' ELSE '' END AS kind,
                     regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace(
                         pg_get_viewdef(k.oid),
                         '\((\w+\.)?(corpname|custname|codetype|remark)\)::(text|character varying)(\(\d+\))?(?![\w\[(])',
                         '\1\2', 'g'),
                         '\m(\w+\.)?(corpname|custname|codetype|remark)::(text|character varying)(\(\d+\))?(?![\w\[(])',
                         '\1\2', 'g'),
                         '(''(?:[^'']|'''')*'')::(text|character varying)(\(\d+\))?(?![\w\[(])', '\1', 'g'),
                         '= ANY \(\(?ARRAY\[([^]]*)\]\)?::(text|character varying)(\(\d+\))?\[\]\)', 'IN (\1)', 'g'),
                         '<> ALL \(\(?ARRAY\[([^]]*)\]\)?::(text|character varying)(\(\d+\))?\[\]\)', 'NOT IN (\1)', 'g')
                         AS text,
                     (SELECT string_agg(format('GRANT %s%s ON %s TO %s%s;', a.privilege_type,
                                               coalesce(' (' || quote_ident(c.attname) || ')', ''), k.oid::regclass,
                                               CASE WHEN a.grantee = 0 THEN 'PUBLIC'
                                                    ELSE quote_ident(pg_get_userbyid(a.grantee)) END,
                                               CASE WHEN a.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END),
                                        E'\n' ORDER BY c.attname NULLS FIRST, a.grantee, a.privilege_type)
                          FROM (SELECT NULL::name AS attname, k.relacl AS acl
                                UNION ALL
                                SELECT attname, attacl FROM pg_attribute
                                    WHERE attrelid = k.oid AND attacl IS NOT NULL AND NOT attisdropped) c
                          CROSS JOIN LATERAL aclexplode(c.acl) a
                          WHERE a.grantee <> k.relowner) AS grants
                  FROM pg_class k
                  WHERE k.oid IN (SELECT r.ev_class
                                      FROM upgrade_columns u
                                      JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = u.attrelid
                                                      AND d.refobjsubid = u.attnum AND d.classid = 'pg_rewrite'::regclass
                                      JOIN pg_rewrite r ON r.oid = d.objid
                                      WHERE u.retype AND r.ev_class <> u.attrelid)) v;
    IF views IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: views use columns the upgrade changes'
            USING DETAIL = views,
                  HINT = 'Keep their text and the statements that give their grants (above), drop them (and the views built on them), run the upgrade, then make them again from that text and give the grants again: it compares the company and store names as the tables will, without regard to letter case (the casts to text that pg_get_viewdef writes, which would compare them with letter case, are left out of it).';
    END IF;

    FOR t IN SELECT relname,
                    string_agg(concat_ws(', ', CASE WHEN retype THEN format('ALTER COLUMN %I TYPE %s', attname, target) END,
                                         CASE WHEN redefault THEN format('ALTER COLUMN %I SET DEFAULT ''''', attname) END),
                               ', ' ORDER BY attnum) AS alters
                 FROM upgrade_columns GROUP BY relname LOOP
        EXECUTE format('ALTER TABLE %I %s', t.relname, t.alters);
    END LOOP;
END
$$;

-- The shipment reports read PM_I one product at a time. (CREATE INDEX IF
-- NOT EXISTS would still want the table's owner where the index is there.)
DO $$
BEGIN
    IF to_regclass('ix_pm_i_stkno') IS NULL THEN
        CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);
    END IF;
END
$$;

-- One store of a company and store name, in any letters (the stop above
-- lists the stores that are not): a unique index over the names, which
-- compare as citext does from here on.
DO $$
BEGIN
    IF to_regclass('ix_custdata_name') IS NOT NULL THEN
        DROP INDEX ix_custdata_name;
    END IF;
    IF to_regclass('uq_custdata_name') IS NULL THEN
        CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);
    END IF;
END
$$;

-- Company and store names are written without blanks at either end: the
-- console trims what it writes and looks a store's rows up by its names so
-- trimmed, and the store-names triggers below hold every writer to it (a
-- store written Kappa/'Shop ' by another tool would get no row from the
-- console). A blank is any of the white space that the console trims: tab,
-- line feed, vertical tab, form feed, carriage return, space, U+0085,
-- no-break space U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
-- U+205F and the ideographic (full-width) space U+3000; upgrade_trimmed()
-- takes them from both ends. The names in every table that holds them are
-- trimmed here. A row belongs today to the store whose names it holds, as
-- the database compared them (with letter case, unless its table ignored it
-- already), or whose names trimmed it holds, as the console wrote it; a deleted store's rows (its bills carry a
-- customer number no store has) are no living store's. Afterwards a row
-- belongs to the store whose names trimmed it holds trimmed, and a row
-- whose store name is blanks only to its company as a whole. Where a row
-- would so change hands, or two stores would become one, or a store would
-- lose a name, it stops and lists them. A name is shown between brackets,
-- its blanks inside them.
CREATE OR REPLACE FUNCTION pg_temp.upgrade_trimmed(x text) RETURNS text
    LANGUAGE sql IMMUTABLE AS
$$ SELECT btrim(x, E'\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000') $$;
DO $$
DECLARE
    said text;
BEGIN
    WITH register AS (
             SELECT RNo, CorpName::text AS corp, CustName::text AS cust, CustNo,
                    min(RNo) OVER w AS grp, count(*) OVER w AS members,
                    CorpName::text <> '' AND pg_temp.upgrade_trimmed(CorpName::text) = ''
                    OR CustName::text <> '' AND pg_temp.upgrade_trimmed(CustName::text) = '' AS unnamed
                 FROM CustData
                 WINDOW w AS (PARTITION BY lower(pg_temp.upgrade_trimmed(CorpName::text)),
                                           lower(pg_temp.upgrade_trimmed(CustName::text))))
    SELECT string_agg(format('%s[%s] / [%s] (RNo %s, CustNo %s)',
                             CASE WHEN unnamed THEN 'a name of blanks only: ' ELSE '' END,
                             corp, cust, RNo, coalesce(CustNo, '')),
                      E'\n' ORDER BY unnamed, grp, RNo)
        INTO said
        FROM register
        WHERE members > 1 OR unnamed;
    IF said IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these stores have company and store names that become the same once the blanks at either end of them go (in any letters), and the register takes one store of a name, or a name of blanks only, which would be no name once they go'
            USING DETAIL = said,
                  HINT = 'Rename one store of each group, and give a name to a store whose name is blanks only (in the console''s store grid, or with another tool in every table that holds its names, CustData first), then run the upgrade again.';
    END IF;

    -- The rows as listed above (upgrade_named: the names as written, a
    -- bill's customer number, whether a deleted store's), each judged in one
    -- comparison by whose it is today and would be afterwards. Today is as
    -- the database compared: with letter case, unless the row's table
    -- ignored it already (an earlier run), so a row that differs from a
    -- store both in letters and in a blank is not that store's today. A row
    -- with no store name is its company's as a whole, as is a special price
    -- with an empty Remark: its company today is every store written so or
    -- so once trimmed. A row whose company afterwards would be written in
    -- more than one way but for letter case and blanks, each with stores of
    -- its own, would be the row of them all as one company: said once, with
    -- every way.
    WITH register AS (
             SELECT RNo, CorpName::text AS corp, CustName::text AS cust,
                    pg_temp.upgrade_trimmed(CorpName::text) AS tcorp,
                    pg_temp.upgrade_trimmed(CustName::text) AS tcust
                 FROM CustData),
         pairs AS (
             SELECT n.nid, n.tbl, n.corp, n.cust, n.whole, n.custno, n.n, n.gone,
                    pg_temp.upgrade_trimmed(n.cust) = '' AS whole_after,
                    s.RNo AS to_rno, s.corp AS to_corp, s.cust AS to_cust, s.tcorp AS to_trimmed,
                    NOT (NOT n.whole AND pg_temp.upgrade_trimmed(n.cust) = '')
                    AND (CASE WHEN n.ci THEN lower(s.corp) = lower(n.corp) ELSE s.corp = n.corp END
                         AND (n.whole OR CASE WHEN n.ci THEN lower(s.cust) = lower(n.cust) ELSE s.cust = n.cust END)
                         OR (n.whole OR n.gone IS NULL)
                            AND CASE WHEN n.ci THEN lower(s.tcorp) = lower(n.corp) ELSE s.tcorp = n.corp END
                            AND (n.whole OR CASE WHEN n.ci THEN lower(s.tcust) = lower(n.cust)
                                                 ELSE s.tcust = n.cust END)) AS was
                 FROM upgrade_named n
                 JOIN register s
                   ON lower(s.tcorp) = lower(pg_temp.upgrade_trimmed(n.corp))
                  AND (pg_temp.upgrade_trimmed(n.cust) = ''
                       OR lower(s.tcust) = lower(pg_temp.upgrade_trimmed(n.cust)))),
         ways AS (
             SELECT nid, count(DISTINCT to_trimmed COLLATE "C") AS n,
                    string_agg(DISTINCT format('[%s]', to_corp) COLLATE "C", ' and '
                               ORDER BY format('[%s]', to_corp) COLLATE "C") AS said
                 FROM pairs GROUP BY nid),
         taken AS (
             SELECT DISTINCT p.tbl, p.corp, p.cust, p.whole, p.custno, p.n, p.gone,
                             CASE WHEN NOT p.whole_after
                                  THEN format('[%s] / [%s] (RNo %s)', p.to_corp, p.to_cust, p.to_rno)
                                  WHEN w.n > 1 THEN w.said || ' as one company (every store)'
                                  ELSE format('[%s] (every store)', p.to_corp) END AS to_whom,
                             CASE WHEN p.whole_after AND w.n > 1 THEN '' ELSE lower(p.to_corp) END AS to_order,
                             CASE WHEN p.whole_after THEN NULL ELSE p.to_rno END AS to_rno
                 FROM pairs p
                 JOIN ways w ON w.nid = p.nid
                 WHERE NOT p.was)
    SELECT string_agg(format('%s: %s%s, %s %s%s, would belong to %s', tbl,
                             CASE WHEN whole THEN format('[%s] (every store)', corp)
                                  ELSE format('[%s] / [%s]', corp, cust) END,
                             CASE WHEN custno <> '' THEN ', CustNo ' || custno ELSE '' END,
                             n, CASE WHEN n = 1 THEN 'row' ELSE 'rows' END,
                             CASE WHEN gone IS NOT NULL
                                  THEN format(', a deleted store''s (its bills carry CustNo %s, which no store of CustData has)',
                                              gone)
                                  ELSE '' END,
                             to_whom),
                      E'\n' ORDER BY tbl, lower(corp), lower(cust), corp, cust, custno, to_order, to_rno)
        INTO said
        FROM taken;
    IF said IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these rows would belong to the store named with them once the blanks at either end of the names go, and they are not its rows today: their names are that store''s only once both are trimmed (and compared without regard to letter case), or they are a deleted store''s'
            USING DETAIL = said,
                  HINT = 'A row listed with (every store) is its company''s as a whole, or has a store name of blanks only and would be. One listed as belonging to two ways of writing a company as one company is the row of a company that CustData writes in those ways, differing in letter case and in blanks at either end, each with stores of its own, and after the upgrade they are one company, whose rows as a whole are all its stores'': where they are two companies, rename one of them (in every table) so that their names differ in more than letter case and blanks; where they are one, write its name one way in CustData and in every table. Where they are that store''s rows, write its names in them as CustData has them; where they are the company''s as a whole, write no store name in them (''''). Where they are not (the rows of a store deleted earlier, listed as a deleted store''s where its bills carry a CustNo that no store has), keep them apart: write in each of them, in every table, the same names that no store has in any letters, without blanks at either end (the deleted store''s company name with a mark of its own, say), and they stay a deleted store''s rows; add a store of those names to CustData, write the names in the rows, then delete that store (the store-names triggers of an earlier upgrade take only the names of a store of CustData). Then run the upgrade again.';
    END IF;
END
$$;
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['custdata', 'servicelog', 'custnote', 'wsinfo', 'pm_h', 'pm_i', 'bill', 'mqright'] LOOP
        EXECUTE format('UPDATE %I SET CorpName = pg_temp.upgrade_trimmed(CorpName), '
                       'CustName = pg_temp.upgrade_trimmed(CustName) '
                       'WHERE CorpName::text <> pg_temp.upgrade_trimmed(CorpName) '
                       'OR CustName::text <> pg_temp.upgrade_trimmed(CustName)', t);
    END LOOP;
END
$$;
UPDATE xxCODE x SET CodeType = pg_temp.upgrade_trimmed(CodeType), Remark = pg_temp.upgrade_trimmed(Remark)
    WHERE (CodeType::text <> pg_temp.upgrade_trimmed(CodeType) OR Remark::text <> pg_temp.upgrade_trimmed(Remark))
      AND NOT EXISTS (SELECT 1 FROM xxCODETYPE t WHERE upper(t.CodeType::text) = upper(x.CodeType::text));

-- A row that belongs to a store is written, or given other names, only under
-- the names of a store of CustData, and a store of CustData is written with
-- both names: the function and triggers as central.sql makes them. Rows
-- already written stay as they are, those of stores deleted earlier
-- included, and a store written with an empty name keeps it until it is
-- given one.
CREATE OR REPLACE FUNCTION tov_store_names_held() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    blanks CONSTANT text := E'\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004'
        '\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000';
BEGIN
    IF NEW.corpname::text <> btrim(NEW.corpname::text, blanks)
            OR NEW.custname::text <> btrim(NEW.custname::text, blanks) THEN
        RAISE EXCEPTION 'STORE_NAME_BLANKS: company and store names are written without blanks at either end'
            USING ERRCODE = 'check_violation';
    END IF;
    IF TG_TABLE_NAME = 'custdata' THEN
        IF coalesce(NEW.corpname, '') = '' AND (TG_OP = 'INSERT' OR coalesce(OLD.corpname, '') <> '')
                OR coalesce(NEW.custname, '') = '' AND (TG_OP = 'INSERT' OR coalesce(OLD.custname, '') <> '') THEN
            RAISE EXCEPTION 'STORE_NAME_EMPTY: a store of CustData has a company name and a store name'
                USING ERRCODE = 'check_violation';
        END IF;
        RETURN NEW;
    END IF;
    IF coalesce(NEW.corpname, '') = '' THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.corpname IS NOT DISTINCT FROM OLD.corpname
            AND NEW.custname IS NOT DISTINCT FROM OLD.custname THEN
        RETURN NEW;
    END IF;
    IF coalesce(NEW.custname, '') = '' THEN
        -- One store held keeps the company from being renamed meanwhile.
        PERFORM 1 FROM custdata c WHERE c.corpname = NEW.corpname LIMIT 1 FOR SHARE OF c;
    ELSE
        PERFORM 1 FROM custdata c WHERE c.corpname = NEW.corpname AND c.custname = NEW.custname FOR SHARE OF c;
        -- A row of a store deleted earlier goes with its company's rename.
        IF NOT FOUND AND TG_OP = 'UPDATE' AND NEW.custname = OLD.custname
                AND coalesce(OLD.corpname, '') <> '' AND coalesce(OLD.custname, '') <> ''
                AND NOT EXISTS (SELECT 1 FROM custdata c WHERE c.corpname = OLD.corpname AND c.custname = OLD.custname) THEN
            PERFORM 1 FROM custdata c WHERE c.corpname = NEW.corpname LIMIT 1 FOR SHARE OF c;
        END IF;
    END IF;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names'
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON CustData
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON WSINFO
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON PM_H
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON PM_I
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON ServiceLog
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON CustNote
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON Bill
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
CREATE TRIGGER tov_store_names BEFORE INSERT OR UPDATE OF CorpName, CustName ON MQRight
    FOR EACH ROW EXECUTE FUNCTION tov_store_names_held();
COMMIT;
