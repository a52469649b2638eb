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
-- citext is a trusted extension. The upgrade names whichever is missing.
--
-- Before it changes anything it stops, listing them, when:
-- - stores of the register have company and store names that differ only in
--   letter case (ALPHA/總店 and alpha/總店): the upgrade would make them one
--   store, so that renaming one renamed both and a slip made for one could
--   carry the other's number; one of each group is renamed first;
-- - views use a column the upgrade changes: PostgreSQL does not change a
--   column's type under a view, and a view dropped and made again by a
--   script might not come back as the site made it (its owner, grants and
--   the views built on it), so they are listed with their text.
\set ON_ERROR_STOP on
BEGIN;
-- A console still working keeps its tables; the upgrade does not wait long
-- for them.
SET LOCAL lock_timeout = '5s';
LOCK TABLE CustData, xxCODE, ServiceLog, CustNote, WSINFO, PM_H, PM_I, Bill, MQRight IN ACCESS EXCLUSIVE MODE;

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
            USING DETAIL = stores, HINT = 'Rename one store of each group, then run the upgrade again.';
    END IF;
END
$$;

-- Company and store names compare, group and sort without regard to letter
-- case (the domains ci_name and ci_remark of central.sql, over citext).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'citext') THEN
        IF NOT EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'citext') THEN
            RAISE EXCEPTION 'stopped before changing anything: the citext extension is not installed on the database server'
                USING HINT = 'Install the server''s extension files (on Debian they come with the postgresql-NN package, elsewhere often with postgresql-contrib), then run the upgrade again.';
        END IF;
        BEGIN
            CREATE EXTENSION citext;
        EXCEPTION WHEN insufficient_privilege THEN
            RAISE EXCEPTION 'stopped before changing anything: user % may not create the citext extension in database %',
                current_user, current_database()
                USING DETAIL = SQLERRM,
                      HINT = format('It needs the CREATE privilege on the database (GRANT CREATE ON DATABASE %I TO %I), or a superuser runs CREATE EXTENSION citext in the database first; then run the upgrade again.',
                                    current_database(), current_user);
        END;
    END IF;
    IF to_regtype('ci_name') IS NULL THEN
        CREATE DOMAIN ci_name AS citext CHECK (char_length(VALUE) <= 50);
    END IF;
    IF to_regtype('ci_remark') IS NULL THEN
        CREATE DOMAIN ci_remark AS citext CHECK (char_length(VALUE) <= 255);
    END IF;
END
$$;

-- The columns that are not yet as central.sql makes them: the names, and
-- PM_I.Price, which holds the unit price with its decimals (12.5 stayed 13
-- in the whole-number column). A column already right is left alone, so a
-- view made over it after an earlier run does not stop a later one.
DO $$
DECLARE
    views text;
    t record;
BEGIN
    CREATE TEMP TABLE upgrade_columns ON COMMIT DROP AS
        SELECT a.attrelid, a.attnum, c.relname, a.attname, w.target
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
            WHERE format_type(a.atttypid, a.atttypmod) <> w.target;

    SELECT string_agg(format('CREATE %sVIEW %s AS%s', v.kind, v.name, v.text), E'\n' ORDER BY v.name)
        INTO views
        FROM (SELECT DISTINCT r.ev_class::regclass::text AS name,
                              CASE WHEN k.relkind = 'm' THEN 'MATERIALIZED ' ELSE '' END AS kind,
                              pg_get_viewdef(r.ev_class) AS text
                  FROM upgrade_columns u
                  JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = u.attrelid
                                  AND d.refobjsubid = u.attnum AND d.classid = 'pg_rewrite'::regclass
                  JOIN pg_rewrite r ON r.oid = d.objid
                  JOIN pg_class k ON k.oid = r.ev_class
                  WHERE r.ev_class <> u.attrelid) v;
    IF views IS NOT NULL THEN
        RAISE EXCEPTION 'stopped before changing anything: views use columns the upgrade changes'
            USING DETAIL = views,
                  HINT = 'Keep their text (above), drop them (and the views built on them), run the upgrade, then make them again.';
    END IF;

    FOR t IN SELECT relname, string_agg(format('ALTER COLUMN %I TYPE %s', attname, target), ', ' ORDER BY attnum) AS alters
                 FROM upgrade_columns GROUP BY relname LOOP
        EXECUTE format('ALTER TABLE %I %s', t.relname, t.alters);
    END LOOP;
END
$$;

-- The shipment reports read PM_I one product at a time.
CREATE INDEX IF NOT EXISTS IX_PM_I_STKNo ON PM_I (STKNo);
COMMIT;
