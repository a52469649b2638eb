#include "core/Db.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <csignal>

// db/<kind>/upgrade.sql run as a person runs it, with the database's own
// tool (sqlite3, psql), over a database made from the schema before company
// and store names ignored letter case: all or nothing, every row kept, and it
// stops before changing anything where it cannot go on.
class TestUpgrade : public QObject {
    Q_OBJECT

    // A row in every table the upgrade makes anew, and one given and deleted
    // in CustData, so its key series runs ahead of its highest key; Bill
    // holds enough rows that a nearly full disk fills while they are copied.
    static QString fill()
    {
        return QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo, IPAddr) VALUES ('ALPHA', '總店', 'C001', '10.0.0.1');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo, IPAddr) VALUES ('Beta', 'Shop A', 'C002', '10.0.0.2');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('gone', 'x', 'C003');\n"
            "DELETE FROM CustData WHERE CorpName = 'gone';\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('APID', 'QJ62', 'QJ', '7000');\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ALPHA', 'P1', '35', '總店');\n"
            "INSERT INTO ServiceLog (ServNo, CorpName, CustName) VALUES ('240101-001', 'ALPHA', '總店');\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Beta', 'Shop A', 'note');\n"
            "INSERT INTO WSINFO (CorpName, CustName, ComputerName) VALUES ('Beta', 'Shop A', 'POS1');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O240101-001', 'ALPHA', '總店', 70);\n"
            "INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, Qty, Price, Amt) "
            "VALUES ('O240101-001', 'ALPHA', '總店', 'P1', 2, 35, 70);\n"
            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web', 'Beta', 'Shop A');\n"
            "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3001)\n"
            "INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt, Remark)\n"
            "    SELECT 'B' || i, 'ALPHA', '總店', i, 'a bill of the store, long enough to take room ' || i FROM n;\n");
    }
    static QString upgradePath(int kind)
    {
        return QDir(TestDb::sourceDir())
            .filePath(kind == ScratchDb::SQLite ? QStringLiteral("db/sqlite/upgrade.sql")
                                                : QStringLiteral("db/postgresql/upgrade.sql"));
    }
    // A script of the test's own: the tool stops at its first error.
    static ToolRun runStrict(const ScratchDb& db, const QString& sql, const QString& user = {})
    {
        return db.runToolText(
            (db.kind() == ScratchDb::SQLite ? QStringLiteral(".bail on\n") : QStringLiteral("\\set ON_ERROR_STOP on\n"))
                + sql,
            user);
    }
    // The database as the earlier schema made it, with the rows above
    // (created by user, when given).
    static bool makeOld(const ScratchDb& db, const QString& user = {})
    {
        QFile schema(QDir(TestDb::sourceDir())
                         .filePath(db.kind() == ScratchDb::SQLite
                                       ? QStringLiteral("tests/core/old_central_sqlite.sql")
                                       : QStringLiteral("tests/core/old_central_postgresql.sql")));
        if (!schema.open(QIODevice::ReadOnly))
            return false;
        const ToolRun made = runStrict(db, QString::fromUtf8(schema.readAll()) + fill(), user);
        if (made.exitCode != 0)
            qWarning("%s", qPrintable(made.output));
        return made.exitCode == 0;
    }
    // The rows of a dump and the key series, whatever the tables' order and
    // definitions: SQLite's INSERT lines, sorted; PostgreSQL's COPY blocks
    // and sequence values.
    static QStringList rowsOf(const ScratchDb& db)
    {
        const QString dump = db.dump();
        QStringList rows;
        bool copying = false;
        static const QRegularExpression quotedTable(QStringLiteral("^INSERT INTO \"(\\w+)\""));
        for (QString line : dump.split(QLatin1Char('\n'))) {
            if (copying) {
                copying = line != QLatin1String("\\.");
                rows << line;
            } else if (line.startsWith(QLatin1String("INSERT INTO "))) {
                rows << line.replace(quotedTable, QStringLiteral("INSERT INTO \\1"));
            } else if (line.startsWith(QLatin1String("COPY "))) {
                copying = true;
                rows << line;
            } else if (line.startsWith(QLatin1String("SELECT pg_catalog.setval("))) {
                rows << line;
            }
        }
        if (db.kind() == ScratchDb::SQLite)
            rows.sort();
        return rows;
    }
    static int pageCount(const ScratchDb& db)
    {
        return db.runToolText(QStringLiteral("PRAGMA page_count;")).output.toInt();
    }

    // A role of the test cluster, dropped when done (after the databases it
    // made objects in).
    struct PgRole {
        QString name;
        explicit PgRole(bool wanted)
        {
            if (!wanted)
                return;
            name = QStringLiteral("tovclerk_%1").arg(QRandomGenerator::global()->bounded(1 << 30));
            DbConnection admin;
            admin.setConnectionString(TestDb::pgConnText(QStringLiteral("postgres")));
            if (!admin.open() || !admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name)))
                name.clear();
        }
        ~PgRole()
        {
            if (name.isEmpty())
                return;
            DbConnection admin;
            admin.setConnectionString(TestDb::pgConnText(QStringLiteral("postgres")));
            if (admin.open())
                admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
        }
    };

private Q_SLOTS:
    // The feeding test below writes to an upgrade that may have ended.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }

    // Where the upgrade cannot go on, it stops before anything is changed,
    // says why, and the tool ends with a non-zero exit: a full disk while
    // the rows are copied; a trigger or an index of the site's own, which
    // would go with the old table; stores whose names become one; a copy an
    // earlier upgrade left holding rows its table does not; a view over the
    // names that PostgreSQL does not change a column under; a user who may
    // not create citext.
    void upgradeStopsWithNothingChanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("sparePages"); // SQLite: the file may grow by this many pages (-1: no limit)
        QTest::addColumn<bool>("asClerk"); // PostgreSQL: run by a user without CREATE on the database
        QTest::addColumn<QStringList>("said");
        const int lite = ScratchDb::SQLite, pg = ScratchDb::PostgreSQL;
        const QString oneStore = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) "
                                                "VALUES ('alpha', '總店', 'C009');");
        const QStringList bothStores{QStringLiteral("ALPHA / 總店 (RNo 1, CustNo C001)"),
                                     QStringLiteral("alpha / 總店 (RNo 4, CustNo C009)")};
        QTest::newRow("sqlite: the disk fills while Bill is copied")
            << lite << QString() << 20 << false << QStringList{QStringLiteral("database or disk is full")};
        QTest::newRow("sqlite: a trigger of the site's on Bill")
            << lite
            << QStringLiteral("CREATE TRIGGER bill_paid AFTER UPDATE OF PayDate ON Bill BEGIN "
                              "UPDATE Bill SET BillFlag = 'P' WHERE RNo = NEW.RNo; END;")
            << -1 << false << QStringList{QStringLiteral("trigger bill_paid on Bill: CREATE TRIGGER bill_paid")};
        QTest::newRow("sqlite: an index of the site's on ServiceLog")
            << lite << QStringLiteral("CREATE UNIQUE INDEX UQ_ServNo ON ServiceLog (ServNo);") << -1 << false
            << QStringList{QStringLiteral("index UQ_ServNo on ServiceLog: CREATE UNIQUE INDEX UQ_ServNo")};
        QTest::newRow("sqlite: two stores one in other letters") << lite << oneStore << -1 << false << bothStores;
        QTest::newRow("sqlite: a copy an earlier upgrade left holds a row its table does not")
            << lite
            << QStringLiteral("CREATE TABLE CustNote_ci AS SELECT * FROM CustNote;"
                              "INSERT INTO CustNote_ci (RNo, CorpName, CustName, Note) "
                              "VALUES (9, 'Beta', 'Shop A', 'only in the copy');")
            << -1 << false << QStringList{QStringLiteral("CustNote_ci")};
        QTest::newRow("postgresql: a view of the site's over the names")
            << pg << QStringLiteral("CREATE VIEW store_list AS SELECT CorpName, CustName, IPAddr FROM CustData;") << -1
            << false << QStringList{QStringLiteral("CREATE VIEW store_list AS")};
        QTest::newRow("postgresql: two stores one in other letters") << pg << oneStore << -1 << false << bothStores;
        QTest::newRow("postgresql: a user who may not create citext")
            << pg << QString() << -1 << true
            << QStringList{QStringLiteral("may not create the citext extension"),
                           QStringLiteral("GRANT CREATE ON DATABASE")};
    }
    void upgradeStopsWithNothingChanged()
    {
        QFETCH(int, kind);
        QFETCH(QString, setup);
        QFETCH(int, sparePages);
        QFETCH(bool, asClerk);
        QFETCH(QStringList, said);
        TOV_SKIP_WITHOUT_PG(kind);
        const PgRole clerk(asClerk);
        QVERIFY(clerk.name.isEmpty() == !asClerk);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        if (asClerk) // it makes the tables and owns them, but may not create an extension
            QCOMPARE(runStrict(db, QStringLiteral("GRANT CREATE ON SCHEMA public TO %1;").arg(clerk.name)).exitCode, 0);
        QVERIFY(makeOld(db, clerk.name));
        if (!setup.isEmpty())
            QCOMPARE(runStrict(db, setup).exitCode, 0);
        const QString before = db.dump();
        QVERIFY(!before.isEmpty());
        QStringList options;
        if (sparePages >= 0)
            options << QStringLiteral("-cmd")
                    << QStringLiteral("PRAGMA max_page_count = %1").arg(pageCount(db) + sparePages);

        const ToolRun run = db.runTool(upgradePath(kind), options, clerk.name);
        QVERIFY2(run.exitCode > 0, qPrintable(run.output));
        for (const QString& s : said)
            QVERIFY2(run.output.contains(s), qPrintable(s + QStringLiteral("\n--- not in:\n") + run.output));
        QCOMPARE(db.dump(), before);
    }

    // The upgrade keeps every row, key and key series, names compare without
    // case afterwards, and a second run changes nothing: over the earlier
    // schema; with a view of the site's over the names (it goes on working);
    // over tables an earlier upgrade left under their second names with the
    // originals gone (their rows come back); and on PostgreSQL with a view
    // over the names made after the first run.
    void upgradeKeepsEveryRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("between"); // after the first run
        const QString view = QStringLiteral("CREATE VIEW store_list AS SELECT CorpName, CustName FROM CustData;");
        QString leftHalfWay = QStringLiteral("PRAGMA legacy_alter_table = ON;") + view;
        for (const char* t :
             {"CustData", "xxCODE", "ServiceLog", "CustNote", "WSINFO", "PM_H", "PM_I", "Bill", "MQRight"})
            leftHalfWay += QStringLiteral("ALTER TABLE %1 RENAME TO %1_ci;").arg(QLatin1String(t));
        QTest::newRow("sqlite: the earlier schema") << int(ScratchDb::SQLite) << QString() << QString();
        QTest::newRow("sqlite: a view of the site's over the names") << int(ScratchDb::SQLite) << view << QString();
        QTest::newRow("sqlite: tables left under their second names by an earlier upgrade")
            << int(ScratchDb::SQLite) << leftHalfWay << QString();
        QTest::newRow("postgresql: the earlier schema, a view over the names made after")
            << int(ScratchDb::PostgreSQL) << QString() << view;
    }
    void upgradeKeepsEveryRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, setup);
        QFETCH(QString, between);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        const QStringList rows = rowsOf(db);
        QVERIFY(rows.size() > 3000);
        if (!setup.isEmpty())
            QCOMPARE(runStrict(db, setup).exitCode, 0);

        const ToolRun first = db.runTool(upgradePath(kind));
        QVERIFY2(first.exitCode == 0 && !first.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(first.output));
        QCOMPARE(rowsOf(db), rows);
        auto c = db.connect();
        QCOMPARE(TestDb::firstText(*c,
                                   QStringLiteral("SELECT count(*) FROM CustData WHERE CorpName = 'alpha' "
                                                  "AND CustName = '總店'")),
                 QStringLiteral("1"));
        QCOMPARE(TestDb::firstText(*c,
                                   QStringLiteral("SELECT count(*) FROM Bill WHERE CustName = '總店' "
                                                  "AND CorpName = 'Alpha'")),
                 QStringLiteral("3001"));
        if (setup.contains(QLatin1String("VIEW")))
            QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT count(*) FROM store_list WHERE CorpName = 'alpha'")),
                     QStringLiteral("1"));
        if (kind == ScratchDb::SQLite)
            QCOMPARE(TestDb::firstText(*c,
                                       QStringLiteral("SELECT group_concat(name) FROM sqlite_master "
                                                      "WHERE name LIKE '%\\_ci' ESCAPE '\\' "
                                                      "OR name LIKE '%\\_new' ESCAPE '\\'")),
                     QString());
        // The next key follows the highest ever given, the deleted one's too.
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Delta', 'new')")));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT RNo FROM CustData WHERE CorpName = 'DELTA'")),
                 QStringLiteral("4"));
        c.reset();

        if (!between.isEmpty())
            QCOMPARE(runStrict(db, between).exitCode, 0);
        const QString upgraded = db.dump();
        const ToolRun second = db.runTool(upgradePath(kind));
        QVERIFY2(second.exitCode == 0 && !second.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(second.output));
        QCOMPARE(db.dump(), upgraded);
    }

    // Another console holds the write lock part way through the upgrade and
    // then lets it go: the upgrade stops with nothing changed and a non-zero
    // exit, and does not go on with the statements after the one that met
    // the lock.
    void sqliteUpgradeBesideAnotherConsole()
    {
        ScratchDb db{ScratchDb::SQLite};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        const QString before = db.dump();
        QFile file(upgradePath(ScratchDb::SQLite));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray script = file.readAll();
        // The statements up to the first table dropped: the rows are being
        // copied when the console lets the lock go.
        static const QRegularExpression drop(QStringLiteral("^DROP TABLE \\w+;"), QRegularExpression::MultilineOption);
        const qsizetype cut = drop.match(QString::fromUtf8(script)).capturedStart();
        QVERIFY(cut > 0);
        const QByteArray head = QString::fromUtf8(script).left(cut).toUtf8();

        auto console = db.connect();
        QVERIFY(console->beginTransaction());
        QVERIFY(console->execute(QStringLiteral("INSERT INTO CustNote (CorpName, CustName, Note) "
                                                "VALUES ('Beta', 'Shop A', 'being written')")));
        QProcess upgrade;
        db.prepareTool(upgrade);
        QByteArray said;
        connect(&upgrade, &QProcess::readyReadStandardError, this, [&] { said += upgrade.readAllStandardError(); });
        upgrade.start();
        QVERIFY(upgrade.waitForStarted(30000));
        upgrade.write(head);
        QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() || upgrade.state() == QProcess::NotRunning, 120000);
        QVERIFY(console->rollback());
        if (upgrade.state() == QProcess::Running) {
            upgrade.write(script.mid(head.size()));
            upgrade.closeWriteChannel();
        }
        QVERIFY(upgrade.state() == QProcess::NotRunning || upgrade.waitForFinished(120000));
        said += upgrade.readAllStandardError();
        QVERIFY2(upgrade.exitStatus() == QProcess::NormalExit && upgrade.exitCode() != 0, said.constData());
        QVERIFY2(said.contains("database is locked"), said.constData());
        QCOMPARE(db.dump(), before);
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
