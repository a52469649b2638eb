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
-- citext is a trusted extension. The domains over it need the CREATE
-- privilege on the schema they go in (PostgreSQL 15 gives nobody that on
-- schema public by default), and the changed columns need the owner of their
-- tables. A superuser needs none of these.
--
-- Before it changes anything it stops, listing them, when:
-- - stores of the register have company and store names that differ only in
--   letter case (ALPHA/總店 and alpha/總店): the upgrade would make them one
--   store, so that renaming one renamed both and a slip made for one could
--   carry the other's number; one of each group is renamed first;
-- - rows of the other tables would belong to a store they do not belong to
--   today: their names equal a store's only without regard to letter case,
--   as the rows of a store renamed in CustData alone do;
-- - the user running it lacks a right it needs: each one is named;
-- - views use a column the upgrade changes: PostgreSQL does not change a
--   column's type under a view, and a view dropped and made again by a
--   script might not come back as the site made it (its owner, grants and
--   the views built on it), so they are listed with their text, written so
--   that the names compare as the tables will.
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

-- Stores whose names become one: equal as citext compares them (lower()),
-- not written alike.
DO $$
DECLARE
    stores text;
BEGIN
    SELECT string_agg(format('%s / %s (RNo %s, CustNo %s)', a.CorpName, a.CustName, a.RNo, coalesce(a.CustNo, '')),
                      E'\n' ORDER BY lower(a.CorpName::text), lower(a.CustName::text), a.RNo)
        INTO stores
        FROM CustData a
        WHERE EXISTS (SELECT 1 FROM CustData b
                      WHERE lower(b.CorpName::text) = lower(a.CorpName::text)
                        AND lower(b.CustName::text) = lower(a.CustName::text)
                        AND (b.CorpName::text <> a.CorpName::text OR b.CustName::text <> a.CustName::text));
    IF stores IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these stores have company and store names that differ only in letter case, and after the upgrade each such group would be one store'
            USING DETAIL = stores,
                  HINT = 'Rename one store of each group, then run the upgrade again. Rename it in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE.';
    END IF;
END
$$;

-- Rows of the other tables that would belong to a store they do not belong
-- to today: their names equal a store's as citext compares them, not as
-- written. A row whose names no store has, in any letters, stays as it is
-- (the rows of a deleted store); so does a row written as its store is.
-- xxCODE's CodeType and Remark are a special price's company and store, an
-- empty Remark standing for every store of the company. Names the upgrade
-- does not change (an earlier run changed them) compare so already.
DO $$
DECLARE
    taken text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM upgrade_columns WHERE retype AND attname <> 'price') THEN
        RETURN;
    END IF;
    WITH named (tbl, corp, cust, whole) AS (
             SELECT 'xxCODE', CodeType::text, coalesce(Remark::text, ''), coalesce(Remark::text, '') = '' FROM xxCODE
             UNION ALL SELECT 'ServiceLog', CorpName::text, CustName::text, false FROM ServiceLog
             UNION ALL SELECT 'CustNote', CorpName::text, CustName::text, false FROM CustNote
             UNION ALL SELECT 'WSINFO', CorpName::text, CustName::text, false FROM WSINFO
             UNION ALL SELECT 'PM_H', CorpName::text, CustName::text, false FROM PM_H
             UNION ALL SELECT 'PM_I', CorpName::text, CustName::text, false FROM PM_I
             UNION ALL SELECT 'Bill', CorpName::text, CustName::text, false FROM Bill
             UNION ALL SELECT 'MQRight', CorpName::text, CustName::text, false FROM MQRight),
         grouped AS (SELECT tbl, corp, cust, whole, count(*) AS n FROM named GROUP BY tbl, corp, cust, whole),
         moved AS (
             SELECT DISTINCT g.tbl, g.corp, g.cust, g.whole, g.n, s.CorpName::text AS to_corp,
                             CASE WHEN g.whole THEN NULL ELSE s.CustName::text END AS to_cust,
                             CASE WHEN g.whole THEN NULL ELSE s.RNo END AS to_rno
                 FROM grouped g
                 JOIN CustData s ON lower(s.CorpName::text) = lower(g.corp)
                                AND (g.whole OR lower(s.CustName::text) = lower(g.cust))
                 WHERE NOT (s.CorpName::text = g.corp AND (g.whole OR s.CustName::text = g.cust)))
    SELECT string_agg(format('%s: %s, %s %s, would belong to %s', tbl,
                             CASE WHEN whole THEN corp || ' (every store)' ELSE corp || ' / ' || cust END,
                             n, CASE WHEN n = 1 THEN 'row' ELSE 'rows' END,
                             CASE WHEN whole THEN to_corp || ' (every store)'
                                  ELSE format('%s / %s (RNo %s)', to_corp, to_cust, to_rno) END),
                      E'\n' ORDER BY tbl, lower(corp), lower(cust), corp, cust, lower(to_corp), to_rno)
        INTO taken
        FROM moved;
    IF taken IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: these rows name a store of CustData only in other letters, and after the upgrade they would belong to it'
            USING DETAIL = taken,
                  HINT = 'Where they are the rows of a store renamed in CustData alone, rename them as it was renamed; where they are that store''s own rows, write its names in them as CustData has them. Rename a store in the console''s store grid (it renames every table that holds the store''s names) or, with another tool, in every table the upgrade changes: CorpName and CustName of CustData, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill and MQRight, and CodeType (the company) and Remark (the store) of the special prices in xxCODE. Then run the upgrade again.';
    END IF;
END
$$;

-- The rights it needs, each one named where it is missing: the statement
-- that gives it, or who else may do that step.
DO $$
DECLARE
    missing text[] := '{}';
    owners text;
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
        IF (to_regtype('ci_name') IS NULL OR to_regtype('ci_remark') IS NULL)
           AND NOT coalesce(has_schema_privilege(current_schema(), 'CREATE'), false) THEN
            missing := missing || format('to create the domains ci_name and ci_remark, the CREATE privilege on schema %s: GRANT CREATE ON SCHEMA %I TO %I;',
                                         coalesce(quote_ident(current_schema()), '(none: search_path names no schema)'),
                                         coalesce(current_schema(), 'public'), current_user);
        END IF;
        SELECT string_agg(format('%I (owner %I)', t.relname, pg_get_userbyid(t.relowner)), ', ' ORDER BY t.relname)
            INTO owners
            FROM pg_class t
            WHERE (t.oid IN (SELECT attrelid FROM upgrade_columns)
                   OR t.oid = to_regclass('pm_i') AND to_regclass('ix_pm_i_stkno') IS NULL)
              AND NOT pg_has_role(current_user, t.relowner, 'USAGE');
        IF owners IS NOT NULL THEN
            missing := missing || format('to change the columns and indexes of tables %s, their owner: run the upgrade as that owner (or a member of it)',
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

-- The columns change: the names and PM_I.Price. A view over one stops it,
-- listed with its text as it is to be made again afterwards: pg_get_viewdef
-- writes a name compared as text (b.corpname::text = c.corpname::text,
-- corpname::text = 'x'::text, an IN list as = ANY (ARRAY[...]::text[])),
-- which would keep comparing with letter case, so those casts of the names
-- and of quoted texts are left out. A name column keeps the default '' of
-- central.sql, of its new type.
DO $$
DECLARE
    views text;
    t record;
BEGIN
    SELECT string_agg(format('CREATE %sVIEW %s AS%s', v.kind, v.name, v.text), E'\n' ORDER BY v.name)
        INTO views
        FROM (SELECT DISTINCT r.ev_class::regclass::text AS name,
                              CASE WHEN k.relkind = 'm' THEN 'MATERIALIZED ' ELSE '' END AS kind,
                              regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace(
                                  pg_get_viewdef(r.ev_class),
                                  '\((\w+\.)?(corpname|custname|codetype|remark)\)::(text|character varying)(\(\d+\))?(?![\w\[(])',
                                  '\1\2', 'g'),
                                  '\m(\w+\.)?(corpname|custname|codetype|remark)::(text|character varying)(\(\d+\))?(?![\w\[(])',
                                  '\1\2', 'g'),
                                  '(''(?:[^'']|'''')*'')::(text|character varying)(\(\d+\))?(?![\w\[(])', '\1', 'g'),
                                  '= ANY \(\(?ARRAY\[([^]]*)\]\)?::(text|character varying)(\(\d+\))?\[\]\)', 'IN (\1)', 'g'),
                                  '<> ALL \(\(?ARRAY\[([^]]*)\]\)?::(text|character varying)(\(\d+\))?\[\]\)', 'NOT IN (\1)', 'g')
                                  AS text
                  FROM upgrade_columns u
                  JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = u.attrelid
                                  AND d.refobjsubid = u.attnum AND d.classid = 'pg_rewrite'::regclass
                  JOIN pg_rewrite r ON r.oid = d.objid
                  JOIN pg_class k ON k.oid = r.ev_class
                  WHERE u.retype AND r.ev_class <> u.attrelid) v;
    IF views IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: views use columns the upgrade changes'
            USING DETAIL = views,
                  HINT = 'Keep their text (above), drop them (and the views built on them), run the upgrade, then make them again from that text: it compares the company and store names as the tables will, without regard to letter case (the casts to text that pg_get_viewdef writes, which would compare them with letter case, are left out of it).';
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
COMMIT;
