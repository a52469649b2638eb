#include "core/Db.h"
#include "core/Err.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    static QString scriptText(int kind)
    {
        QFile f(upgradePath(kind));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) + QLatin1Char('\n') : QString();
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
    // would go with the old table; stores whose names become one, in other
    // letters or written alike (with the rows whose store among them the
    // names do not tell); a copy an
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
        const QStringList renameEverywhere{QStringLiteral("Rename one store of each group"),
                                           QStringLiteral("console's store grid"),
                                           QStringLiteral("CodeType (the company) and Remark (the store)")};
        QTest::newRow("sqlite: two stores one in other letters")
            << lite << oneStore << -1 << false << bothStores + renameEverywhere;
        const QString twice = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) "
                                             "VALUES ('ALPHA', '總店', 'C009');");
        const QStringList bothTwice{
            QStringLiteral("ALPHA / 總店 (RNo 1, CustNo C001)"), QStringLiteral("ALPHA / 總店 (RNo 4, CustNo C009)"),
            QStringLiteral("rows of one of these stores, not known which: Bill: ALPHA / 總店, 3001 rows"),
            QStringLiteral("Two stores written exactly alike"),
            QStringLiteral("rename one of them in CustData alone, by its RNo")};
        QTest::newRow("sqlite: two stores written alike") << lite << twice << -1 << false << bothTwice;
        // A database an earlier run upgraded, whose register took a second
        // store of one name before the names were made unique: its rows
        // compare without case already, and still go with their group.
        const QString againTwice = QStringLiteral("DROP INDEX UQ_CustData_Name;\n"
                                                  "CREATE INDEX IX_CustData_Name ON CustData (CorpName, CustName);\n")
            + twice;
        QTest::newRow("sqlite: two stores written alike after an earlier upgrade")
            << lite << scriptText(lite) + againTwice << -1 << false << bothTwice;
        QTest::newRow("sqlite: a copy an earlier upgrade left holds a row its table does not")
            << lite
            << QStringLiteral("CREATE TABLE CustNote_ci AS SELECT * FROM CustNote;"
                              "INSERT INTO CustNote_ci (RNo, CorpName, CustName, Note) "
                              "VALUES (9, 'Beta', 'Shop A', 'only in the copy');")
            << -1 << false << QStringList{QStringLiteral("CustNote_ci")};
        QTest::newRow("postgresql: a view of the site's over the names")
            << pg << QStringLiteral("CREATE VIEW store_list AS SELECT CorpName, CustName, IPAddr FROM CustData;") << -1
            << false << QStringList{QStringLiteral("CREATE VIEW store_list AS")};
        QTest::newRow("postgresql: two stores one in other letters")
            << pg << oneStore << -1 << false << bothStores + renameEverywhere;
        QTest::newRow("postgresql: two stores written alike") << pg << twice << -1 << false << bothTwice;
        QTest::newRow("postgresql: two stores written alike after an earlier upgrade")
            << pg << scriptText(pg) + againTwice << -1 << false << bothTwice;
        QTest::newRow("postgresql: a user who may not create citext")
            << pg << QString() << -1 << true
            << QStringList{QStringLiteral("lacks rights the upgrade needs"),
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

    // A row belongs to the store whose names it holds. Where a row would
    // belong to another store once the names ignore letter case (the rows of
    // a store renamed in CustData alone, rows typed in other letters, a
    // whole company's special price), the upgrade stops with nothing
    // changed and lists the table, the names, the rows and the store; once
    // the rows are renamed as it says, it goes through and each store keeps
    // its own rows. Rows of a deleted store, in any letters, are not in the
    // way; nor are the rows of a system code type beside a company named
    // like it. Where two stores become one, the rows that name them only in
    // other letters are listed with them, a bill with its customer number,
    // and no store is named as their owner; a bill whose customer number is
    // another store's is not given to the store its names match in other
    // letters.
    void rowsStayWithTheirStore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("said"); // empty: the first run goes through
        QTest::addColumn<QStringList>("unsaid"); // not in what the stop says
        QTest::addColumn<QString>("remedy");
        QTest::addColumn<QStringList>("checks"); // "statement = value", after the upgrade
        // Store 5's bills, note, order, special price and web-query right,
        // then the administrator's rename of store 5 in CustData alone.
        const QString renamedAlone = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Alpha Mart', '總店', 'C024');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('ALPHA MART', '總店', 'C025');\n"
            "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15)\n"
            "INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) SELECT 'M' || i, 'ALPHA MART', '總店', 100 FROM n;\n"
            "INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) VALUES ('A1', 'Alpha Mart', '總店', 100);\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('ALPHA MART', '總店', 'store 25');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O25', 'ALPHA MART', '總店', 60);\n"
            "INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, Qty, Price, Amt) "
            "VALUES ('O25', 'ALPHA MART', '總店', 'P1', 2, 30, 60);\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ALPHA MART', 'P1', '30', '總店');\n"
            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web25', 'ALPHA MART', '總店');\n"
            "UPDATE CustData SET CorpName = 'Alpha Mart 2' WHERE CustNo = 'C025';\n");
        const QString to = QStringLiteral(", would belong to Alpha Mart / 總店 (RNo 4)");
        const QStringList renamedSaid{QStringLiteral("Bill: ALPHA MART / 總店, 15 rows") + to,
                                      QStringLiteral("CustNote: ALPHA MART / 總店, 1 row") + to,
                                      QStringLiteral("MQRight: ALPHA MART / 總店, 1 row") + to,
                                      QStringLiteral("PM_H: ALPHA MART / 總店, 1 row") + to,
                                      QStringLiteral("PM_I: ALPHA MART / 總店, 1 row") + to,
                                      QStringLiteral("xxCODE: ALPHA MART / 總店, 1 row") + to,
                                      QStringLiteral("console's store grid")};
        QString renameRest;
        for (const char* t : {"Bill", "CustNote", "MQRight", "PM_H", "PM_I"})
            renameRest += QStringLiteral("UPDATE %1 SET CorpName = 'Alpha Mart 2' WHERE CorpName = 'ALPHA MART';\n")
                              .arg(QLatin1String(t));
        renameRest += QStringLiteral("UPDATE xxCODE SET CodeType = 'Alpha Mart 2' WHERE CodeType = 'ALPHA MART';\n");
        const QStringList renamedChecks{
            QStringLiteral("SELECT count(*) FROM Bill WHERE CorpName = 'alpha mart 2' AND CustName = '總店' = 15"),
            QStringLiteral("SELECT count(*) FROM Bill WHERE CorpName = 'alpha mart' AND CustName = '總店' = 1"),
            QStringLiteral("SELECT count(*) FROM CustNote WHERE CorpName = 'alpha mart' = 0"),
            QStringLiteral("SELECT count(*) FROM PM_H WHERE CorpName = 'alpha mart' = 0"),
            QStringLiteral("SELECT count(*) FROM MQRight WHERE CorpName = 'alpha mart' = 0"),
            QStringLiteral("SELECT count(*) FROM xxCODE WHERE CodeType = 'alpha mart' = 0"),
            QStringLiteral("SELECT Dscp FROM xxCODE WHERE CodeType = 'alpha mart 2' AND Remark = '總店' = 30")};
        const QString typed
            = QStringLiteral("INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('alpha', '總店', 'typed');");
        const QString wholeCompany
            = QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('alpha', 'P2', '40', '');");
        const QString deleted
            = QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('D1', 'Gone', 'x');\n"
                             "INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('D2', 'GONE', 'x');\n"
                             "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('gone', 'P1', '20', '');\n");
        // The code rows of a system code type, in any letters, beside a
        // company named like that type: no special price of the company.
        const QString systemCodes = QStringLiteral(
            "INSERT INTO xxCODETYPE (CodeType, CodeDscp) VALUES ('ServType', '問題類型');\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ServType', 'S1', '當機', '');\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('SERVTYPE', 'S2', '斷線', 'x');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('servtype', 'x', 'C030');\n");
        // Stores 4 and 5 differ only in letter case; a bill of store 5 and
        // a web-query right were typed in third letters.
        const QString casePair = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Alpha Mart', '總店', 'C0002');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('alpha mart', '總店', 'C0099');\n"
            "INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt) VALUES ('B0099', 'C0099', 'ALPHA MART', "
            "'總店', 99);\n"
            "INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt) VALUES ('B0002', 'C0002', 'Alpha Mart', "
            "'總店', 2);\n"
            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web99', 'ALPHA MART', '總店');\n");
        const QStringList pairSaid{
            QStringLiteral("Alpha Mart / 總店 (RNo 4, CustNo C0002)"),
            QStringLiteral("alpha mart / 總店 (RNo 5, CustNo C0099)"),
            QStringLiteral(
                "rows of one of these stores, not known which: Bill: ALPHA MART / 總店, CustNo C0099, 1 row"),
            QStringLiteral("rows of one of these stores, not known which: MQRight: ALPHA MART / 總店, 1 row"),
            QStringLiteral("first write in each the names of its own store")};
        // As the stop says: each row gets its own store's names (the bill's
        // by its CustNo, the right as the office knows it), then store 5 is
        // renamed as the console's store grid renames it.
        QString pairRemedy = QStringLiteral("UPDATE Bill SET CorpName = 'alpha mart' WHERE CustNo = 'C0099';\n"
                                            "UPDATE MQRight SET CorpName = 'alpha mart' WHERE UserID = 'web99';\n");
        for (const char* t : {"CustData", "WSINFO", "PM_H", "PM_I", "ServiceLog", "CustNote", "Bill", "MQRight"})
            pairRemedy += QStringLiteral("UPDATE %1 SET CorpName = 'Alpha Mart 2' "
                                         "WHERE CorpName = 'alpha mart' AND CustName = '總店';\n")
                              .arg(QLatin1String(t));
        const QStringList pairChecks{
            QStringLiteral("SELECT CorpName FROM Bill WHERE BillNo = 'B0099' = Alpha Mart 2"),
            QStringLiteral("SELECT CorpName FROM Bill WHERE BillNo = 'B0002' = Alpha Mart"),
            QStringLiteral("SELECT CorpName FROM MQRight WHERE UserID = 'web99' = Alpha Mart 2"),
            QStringLiteral("SELECT CustNo FROM CustData WHERE CorpName = 'ALPHA MART 2' = C0099")};
        // Store 4 deleted (its rows kept, its bills with its own customer
        // number), then store 5 filed under its names in other letters: the
        // stop says whose the rows are, and the remedy it names (names no
        // store has, in every table) keeps them apart from store 5.
        const QString deletedAlike = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('ALPHA MART', '總店', 'C0099');\n"
            "INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt) VALUES ('B0099', 'C0099', 'ALPHA MART', "
            "'總店', 99);\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('ALPHA MART', '總店', 'store 4');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O99', 'ALPHA MART', '總店', 60);\n"
            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web99', 'ALPHA MART', '總店');\n"
            "DELETE FROM CustData WHERE CustNo = 'C0099';\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Alpha Mart', '總店', 'C0002');\n");
        const QString deletedMark
            = QStringLiteral(", a deleted store's (its bills carry CustNo C0099, which no store of CustData has), "
                             "would belong to Alpha Mart / 總店 (RNo 5)");
        const QStringList deletedSaid{
            QStringLiteral("Bill: ALPHA MART / 總店, CustNo C0099, 1 row") + deletedMark,
            QStringLiteral("CustNote: ALPHA MART / 總店, 1 row") + deletedMark,
            QStringLiteral("MQRight: ALPHA MART / 總店, 1 row") + deletedMark,
            QStringLiteral("PM_H: ALPHA MART / 總店, 1 row") + deletedMark,
            QStringLiteral("to keep them apart write in each of them, in every table, the same names that no store "
                           "has in any letters")};
        QString deletedApart;
        for (const char* t : {"Bill", "CustNote", "MQRight", "PM_H"})
            deletedApart += QStringLiteral("UPDATE %1 SET CorpName = 'ALPHA MART (deleted)' "
                                           "WHERE CorpName = 'ALPHA MART';\n")
                                .arg(QLatin1String(t));
        const QStringList deletedChecks{
            QStringLiteral("SELECT count(*) FROM Bill WHERE CorpName = 'alpha mart' = 0"),
            QStringLiteral("SELECT count(*) FROM MQRight WHERE CorpName = 'alpha mart' = 0"),
            QStringLiteral("SELECT CorpName FROM Bill WHERE BillNo = 'B0099' = ALPHA MART (deleted)"),
            QStringLiteral("SELECT Note FROM CustNote WHERE CorpName = 'alpha mart (deleted)' = store 4")};
        // Store 5 renamed in CustData alone, as above, with an order and a
        // web-query right of its company as a whole (no store name).
        const QString renamedWithCompanyRows
            = renamedAlone
            + QStringLiteral(
                  "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O26', 'ALPHA MART', "
                  "'', 80);\n"
                  "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web26', 'ALPHA MART', NULL);\n");
        const QString toCompany = QStringLiteral(", would belong to Alpha Mart (every store)");
        const QStringList companyRowsSaid = renamedSaid
            + QStringList{QStringLiteral("MQRight: ALPHA MART (every store), 1 row") + toCompany,
                          QStringLiteral("PM_H: ALPHA MART (every store), 1 row") + toCompany};
        const QStringList companyRowsChecks = renamedChecks
            + QStringList{QStringLiteral("SELECT CorpName FROM MQRight WHERE UserID = 'web26' = Alpha Mart 2"),
                          QStringLiteral("SELECT CorpName FROM PM_H WHERE OrderNo = 'O26' = Alpha Mart 2")};
        // The console renamed store 5 before: its bill typed in third
        // letters stayed, and its names match store 4's in other letters.
        const QString pairRenamedBefore = casePair
            + QStringLiteral("UPDATE CustData SET CorpName = 'Alpha Mart 2' WHERE CorpName = 'alpha mart';\n"
                             "DELETE FROM MQRight WHERE UserID = 'web99';\n");
        // Names are written without blanks at either end. Store 4 was
        // written by another tool with a blank after its name; the console
        // wrote its note and order as it trims them, the tool one note, and
        // its special price, as the name was; a deleted store's bill has
        // blanks too. Once trimmed, every row is the store's, the bill still
        // no store's.
        const QString blankStore = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Kappa', 'Shop ', 'C040');\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Kappa', 'Shop', 'console');\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Kappa', 'Shop ', 'tool');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O40', 'Kappa', 'Shop', 10);\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('Kappa', 'P1', '30', 'Shop ');\n"
            "INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('D9', ' Gone ', 'x');\n");
        const QStringList blankChecks{
            QStringLiteral(
                "SELECT '[' || CorpName || '/' || CustName || ']' FROM CustData WHERE RNo = 4 = [Kappa/Shop]"),
            QStringLiteral("SELECT count(*) FROM CustNote WHERE CorpName = 'kappa' AND CustName = 'shop' = 2"),
            QStringLiteral("SELECT count(*) FROM PM_H WHERE CorpName = 'kappa' AND CustName = 'shop' = 1"),
            QStringLiteral("SELECT '[' || Remark || ']' FROM xxCODE WHERE CodeType = 'Kappa' = [Shop]"),
            QStringLiteral("SELECT '[' || CorpName || ']' FROM Bill WHERE BillNo = 'D9' = [Gone]")};
        // Two stores that differ only in a blank before the company.
        const QString blankPair
            = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES (' Kappa', 'Shop', 'C041');\n"
                             "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('kappa', 'Shop', 'C042');\n");
        // Another tool's order under Beta's names with a blank before them:
        // no store's as written, Beta's once trimmed.
        const QString blankRow = QStringLiteral(
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O41', ' Beta', 'Shop A', 10);\n");
        // Store 4 (Tau / Store, CustNo C0077) deleted with its rows kept in
        // every table, beside store 5, Tau / "Store " (CustNo C0078) with a
        // blank after its name and a note of its own: once trimmed, the
        // names would give store 4's rows to store 5. The stop says so in
        // every table, as a deleted store's; its remedy (a store of names
        // no store has for the while, written in the rows, then deleted)
        // keeps them apart, and each store keeps its own rows.
        auto deletedBesideBlank = [](const QString& blanks) {
            return QStringLiteral(
                       "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Tau', 'Store', 'C0077');\n"
                       "INSERT INTO Bill (BillNo, CustNo, CorpName, CustName, PayAmt) "
                       "VALUES ('T1', 'C0077', 'Tau', 'Store', 10), ('T2', 'C0077', 'Tau', 'Store', 20);\n"
                       "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Tau', 'Store', 'store 4');\n"
                       "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('OT1', 'Tau', 'Store', 60);\n"
                       "INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, Qty, Price, Amt) "
                       "VALUES ('OT1', 'Tau', 'Store', 'P1', 1, 30, 30), ('OT1', 'Tau', 'Store', 'P2', 1, 30, 30);\n"
                       "INSERT INTO ServiceLog (ServNo, CorpName, CustName) VALUES ('T-001', 'Tau', 'Store');\n"
                       "INSERT INTO WSINFO (CorpName, CustName, ComputerName) VALUES ('Tau', 'Store', 'POS4');\n"
                       "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('web4', 'Tau', 'Store');\n"
                       "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('Tau', 'P1', '25', 'Store');\n"
                       "DELETE FROM CustData WHERE CustNo = 'C0077';\n"
                       "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Tau', 'Store%1', 'C0078');\n"
                       "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Tau', 'Store%1', 'store 5');\n")
                .arg(blanks);
        };
        auto deletedBesideBlankSaid = [](const QString& blanks) {
            const QString mark = QStringLiteral(", a deleted store's (its bills carry CustNo C0077, which no store of "
                                                "CustData has), would belong to [Tau] / [Store%1] (RNo 5)")
                                     .arg(blanks);
            return QStringList{QStringLiteral("Bill: [Tau] / [Store], CustNo C0077, 2 rows") + mark,
                               QStringLiteral("CustNote: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("MQRight: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("PM_H: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("PM_I: [Tau] / [Store], 2 rows") + mark,
                               QStringLiteral("ServiceLog: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("WSINFO: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("xxCODE: [Tau] / [Store], 1 row") + mark,
                               QStringLiteral("add a store of those names to CustData, write the names in the rows, "
                                              "then delete that store")};
        };
        QString deletedApartByStore
            = QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Tau (deleted)', 'Store');\n");
        for (const char* t : {"Bill", "CustNote", "PM_H", "PM_I", "ServiceLog", "WSINFO", "MQRight"})
            deletedApartByStore += QStringLiteral("UPDATE %1 SET CorpName = 'Tau (deleted)' "
                                                  "WHERE CorpName = 'Tau' AND CustName = 'Store';\n")
                                       .arg(QLatin1String(t));
        deletedApartByStore += QStringLiteral(
            "UPDATE xxCODE SET CodeType = 'Tau (deleted)' WHERE CodeType = 'Tau' AND Remark = 'Store';\n"
            "DELETE FROM CustData WHERE CorpName = 'Tau (deleted)';\n");
        const QStringList deletedBesideBlankChecks{
            QStringLiteral(
                "SELECT '[' || CorpName || '/' || CustName || ']' FROM CustData WHERE RNo = 5 = [Tau/Store]"),
            QStringLiteral("SELECT Note FROM CustNote WHERE CorpName = 'tau' AND CustName = 'store' = store 5"),
            QStringLiteral("SELECT Note FROM CustNote WHERE CorpName = 'Tau (deleted)' = store 4"),
            QStringLiteral("SELECT count(*) FROM Bill WHERE CorpName = 'Tau (deleted)' AND CustNo = 'C0077' = 2"),
            QStringLiteral("SELECT count(*) FROM PM_I WHERE CorpName = 'Tau (deleted)' = 2"),
            QStringLiteral("SELECT count(*) FROM CustData WHERE CorpName = 'Tau (deleted)' = 0"),
            QStringLiteral(
                "SELECT (SELECT count(*) FROM PM_H WHERE CorpName = 'tau') + (SELECT count(*) FROM ServiceLog "
                "WHERE CorpName = 'tau') + (SELECT count(*) FROM WSINFO WHERE CorpName = 'tau') + (SELECT "
                "count(*) FROM MQRight WHERE CorpName = 'tau') + (SELECT count(*) FROM xxCODE WHERE "
                "CodeType = 'tau') + (SELECT count(*) FROM Bill WHERE CorpName = 'tau') = 0")};
        // Rows whose store name is blanks only (a space, a full-width space)
        // would be their company's as a whole once trimmed; where they are,
        // they are written with no store name.
        const QString blankOnly
            = QStringLiteral("INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Beta', ' ', 'whose');\n"
                             "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('webB', 'Beta', '\u3000');\n");
        // A store whose store name is a full-width space would have none.
        const QString blankOnlyStore
            = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Beta', '\u3000', 'C0060');\n");
        // Another tool wrote store 4 with a full-width space after its
        // company and a tab before its store; the console wrote a note as it
        // trims names, the tool an order with the blanks. Once trimmed every
        // row is the store's. An order under Beta's names with a no-break
        // space before them is no store's as written and Beta's trimmed.
        const QString otherBlanks = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Lambda\u3000', '\tShop', 'C0070');\n"
            "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Lambda', 'Shop', 'console');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('OL1', 'Lambda\u3000', '\tShop', 10);\n");
        const QString otherBlankRow = QStringLiteral(
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('O42', '\u00a0Beta', 'Shop A\t', 10);\n");
        // Two companies written alike but for letter case, each with a store
        // of its own, and rows of the company as a whole under either way
        // and a third: after the upgrade they would be one company.
        const QString twoWays = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Acme', 'A1', 'C0051');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('ACME', 'B1', 'C0052');\n"
            "INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('Acme', 'P1', '30', '');\n"
            "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('webA', 'ACME', '');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('OA', 'acme', '', 60);\n");
        const QString asOne = QStringLiteral(", would belong to ACME and Acme as one company (every store)");
        QString twoWaysApart = QStringLiteral("UPDATE PM_H SET CorpName = 'Acme' WHERE OrderNo = 'OA';\n");
        for (const char* t : {"CustData", "WSINFO", "PM_H", "PM_I", "ServiceLog", "CustNote", "Bill", "MQRight"})
            twoWaysApart
                += QStringLiteral("UPDATE %1 SET CorpName = 'ACME 2' WHERE CorpName = 'ACME';\n").arg(QLatin1String(t));
        // A company written two ways that differ both in letters and in a
        // blank after the name (Acme and "ACME "), each with a store: an
        // order of the company as a whole, written Acme, is Acme's stores'
        // alone today and would be both companies' as one afterwards.
        const QString caseAndBlank = QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Acme', 'A1', 'C0051');\n"
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('ACME ', 'B1', 'C0052');\n"
            "INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt) VALUES ('OA', 'Acme', '', 60);\n");
        QString caseAndBlankApart;
        for (const char* t : {"CustData", "WSINFO", "PM_H", "PM_I", "ServiceLog", "CustNote", "Bill", "MQRight"})
            caseAndBlankApart += QStringLiteral("UPDATE %1 SET CorpName = 'ACME 2' WHERE CorpName = 'ACME ';\n")
                                     .arg(QLatin1String(t));
        // A service log written Acme / S1 beside the store "ACME " / S1: no
        // store's today, that store's once the blank goes and letter case
        // no longer counts.
        const QString logCaseAndBlank
            = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Acme', 'A1', 'C0051');\n"
                             "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('ACME ', 'S1', 'C0053');\n"
                             "INSERT INTO ServiceLog (ServNo, CorpName, CustName) VALUES ('X1', 'Acme', 'S1');\n");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* k = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: a company's order beside the company in other letters and with a blank", k)
                << kind << caseAndBlank
                << QStringList{QStringLiteral("PM_H: [Acme] (every store), 1 row, would belong to [ACME ] and [Acme] "
                                              "as one company (every store)"),
                               QStringLiteral("where they are two companies, rename one of them")}
                << QStringList() << caseAndBlankApart
                << QStringList{QStringLiteral("SELECT CorpName FROM PM_H WHERE OrderNo = 'OA' = Acme"),
                               QStringLiteral("SELECT CustName FROM CustData WHERE CorpName = 'acme 2' = B1")};
            QTest::addRow("%s: a log under a store's names in other letters, the store with a blank", k)
                << kind << logCaseAndBlank
                << QStringList{QStringLiteral(
                       "ServiceLog: [Acme] / [S1], 1 row, would belong to [ACME ] / [S1] (RNo 5)")}
                << QStringList() << QStringLiteral("UPDATE ServiceLog SET CorpName = 'ACME ' WHERE ServNo = 'X1';")
                << QStringList{
                       QStringLiteral("SELECT '[' || CorpName || ']' FROM ServiceLog WHERE ServNo = 'X1' = [ACME]"),
                       QStringLiteral(
                           "SELECT count(*) FROM ServiceLog WHERE CorpName = 'acme' AND CustName = 's1' = 1")};
            QTest::addRow("%s: a store renamed in CustData alone", k)
                << kind << renamedAlone << renamedSaid << QStringList() << renameRest << renamedChecks;
            QTest::addRow("%s: a note typed in other letters than its store", k)
                << kind << typed
                << QStringList{QStringLiteral("CustNote: alpha / 總店, 1 row, would belong to ALPHA / 總店 (RNo 1)")}
                << QStringList() << QStringLiteral("UPDATE CustNote SET CorpName = 'ALPHA' WHERE CorpName = 'alpha';")
                << QStringList{QStringLiteral("SELECT count(*) FROM CustNote WHERE CorpName = 'Alpha' = 1")};
            QTest::addRow("%s: a whole company's special price in other letters", k)
                << kind << wholeCompany
                << QStringList{QStringLiteral(
                       "xxCODE: alpha (every store), 1 row, would belong to ALPHA (every store)")}
                << QStringList() << QStringLiteral("UPDATE xxCODE SET CodeType = 'ALPHA' WHERE CodeType = 'alpha';")
                << QStringList{QStringLiteral("SELECT count(*) FROM xxCODE WHERE CodeType = 'Alpha' = 2")};
            QTest::addRow("%s: rows of a deleted store", k)
                << kind << deleted << QStringList() << QStringList() << QString()
                << QStringList{QStringLiteral("SELECT count(*) FROM Bill WHERE CorpName = 'gone' = 2")};
            QTest::addRow("%s: a system code type's rows beside a company named like it", k)
                << kind << systemCodes << QStringList() << QStringList() << QString()
                << QStringList{QStringLiteral("SELECT count(*) FROM xxCODE WHERE Code IN ('S1', 'S2') = 2"),
                               QStringLiteral("SELECT count(*) FROM xxCODE WHERE CodeType = 'ServType' "
                                              "AND Remark = 'x' = 1")};
            QTest::addRow("%s: two stores in other letters, a bill and a right in third letters", k)
                << kind << casePair << pairSaid << QStringList{QStringLiteral("would belong to Alpha Mart")}
                << pairRemedy << pairChecks;
            QTest::addRow("%s: a store written with a blank after its name", k)
                << kind << blankStore << QStringList() << QStringList() << QString() << blankChecks;
            QTest::addRow("%s: two stores one once the blanks go", k)
                << kind << blankPair
                << QStringList{QStringLiteral("[ Kappa] / [Shop] (RNo 4, CustNo C041)"),
                               QStringLiteral("[kappa] / [Shop] (RNo 5, CustNo C042)"),
                               QStringLiteral("Rename one store of each group")}
                << QStringList() << QStringLiteral("UPDATE CustData SET CorpName = 'Kappa 2' WHERE RNo = 4;")
                << QStringList{QStringLiteral("SELECT count(*) FROM CustData WHERE CorpName = 'kappa' = 1")};
            QTest::addRow("%s: a row given to a store once the blanks go", k)
                << kind << blankRow
                << QStringList{QStringLiteral(
                                   "PM_H: [ Beta] / [Shop A], 1 row, would belong to [Beta] / [Shop A] (RNo 2)"),
                               QStringLiteral("write its names in them as CustData has them")}
                << QStringList() << QStringLiteral("UPDATE PM_H SET CorpName = 'Beta' WHERE OrderNo = 'O41';")
                << QStringList{QStringLiteral("SELECT count(*) FROM PM_H WHERE CorpName = 'beta' = 1")};
            QTest::addRow("%s: a bill typed in other letters than its store, renamed since", k)
                << kind << pairRenamedBefore
                << QStringList{QStringLiteral("Bill: ALPHA MART / 總店, CustNo C0099, 1 row, the names of Alpha Mart / "
                                              "總店 (RNo 4) in other letters, but not its CustNo (C0002)")}
                << QStringList{QStringLiteral("would belong to Alpha Mart")}
                << QStringLiteral("UPDATE Bill SET CorpName = 'Alpha Mart 2' WHERE CustNo = 'C0099';")
                << QStringList{pairChecks.first()};
            QTest::addRow("%s: a deleted store's rows in other letters than a store's", k)
                << kind << deletedAlike << deletedSaid << QStringList{QStringLiteral("but not its CustNo")}
                << deletedApart << deletedChecks;
            QTest::addRow("%s: a deleted store beside a store written with a blank after its name", k)
                << kind << deletedBesideBlank(QStringLiteral(" ")) << deletedBesideBlankSaid(QStringLiteral(" "))
                << QStringList() << deletedApartByStore << deletedBesideBlankChecks;
            // A database an earlier upgrade made, with the store-names
            // triggers, whose register took a store with a full-width space
            // after its name (as those triggers refused spaces only).
            QTest::addRow("%s: a deleted store beside a store with a full-width space, after an earlier upgrade", k)
                << kind
                << scriptText(kind)
                    + (kind == ScratchDb::SQLite ? QStringLiteral("DROP TRIGGER TOV_StoreNames_CustData_Ins;\n"
                                                                  "DROP TRIGGER TOV_StoreNames_CustNote_Ins;\n")
                                                 : QStringLiteral("DROP TRIGGER tov_store_names ON CustData;\n"
                                                                  "DROP TRIGGER tov_store_names ON CustNote;\n"))
                    + deletedBesideBlank(QStringLiteral("\u3000"))
                << deletedBesideBlankSaid(QStringLiteral("\u3000")) << QStringList() << deletedApartByStore
                << deletedBesideBlankChecks;
            QTest::addRow("%s: rows whose store name is blanks only", k)
                << kind << blankOnly
                << QStringList{QStringLiteral("CustNote: [Beta] / [ ], 1 row, would belong to [Beta] (every store)"),
                               QStringLiteral(
                                   "MQRight: [Beta] / [\u3000], 1 row, would belong to [Beta] (every store)"),
                               QStringLiteral("write no store name in them")}
                << QStringList()
                << QStringLiteral("UPDATE CustNote SET CustName = '' WHERE Note = 'whose';\n"
                                  "UPDATE MQRight SET CustName = '' WHERE UserID = 'webB';\n")
                << QStringList{
                       QStringLiteral("SELECT count(*) FROM CustNote WHERE CorpName = 'beta' AND CustName = '' = 1"),
                       QStringLiteral("SELECT count(*) FROM MQRight WHERE CorpName = 'beta' AND CustName = '' = 1")};
            QTest::addRow("%s: a store whose store name is blanks only", k)
                << kind << blankOnlyStore
                << QStringList{QStringLiteral("a name of blanks only: [Beta] / [\u3000] (RNo 4, CustNo C0060)"),
                               QStringLiteral("give a name to a store whose name is blanks only")}
                << QStringList() << QStringLiteral("UPDATE CustData SET CustName = 'Shop B' WHERE RNo = 4;")
                << QStringList{QStringLiteral("SELECT CustNo FROM CustData WHERE CustName = 'shop b' = C0060")};
            QTest::addRow("%s: a store written with a full-width space and a tab", k)
                << kind << otherBlanks << QStringList() << QStringList() << QString()
                << QStringList{
                       QStringLiteral("SELECT '[' || CorpName || '/' || CustName || ']' FROM CustData WHERE RNo = 4 = "
                                      "[Lambda/Shop]"),
                       QStringLiteral(
                           "SELECT count(*) FROM CustNote WHERE CorpName = 'lambda' AND CustName = 'shop' = 1"),
                       QStringLiteral("SELECT count(*) FROM PM_H WHERE CorpName = 'lambda' AND CustName = 'shop' = 1")};
            QTest::addRow("%s: a row given to a store once a no-break space and a tab go", k)
                << kind << otherBlankRow
                << QStringList{QStringLiteral(
                       "PM_H: [\u00a0Beta] / [Shop A\t], 1 row, would belong to [Beta] / [Shop A] (RNo 2)")}
                << QStringList()
                << QStringLiteral("UPDATE PM_H SET CorpName = 'Beta', CustName = 'Shop A' WHERE OrderNo = 'O42';")
                << QStringList{QStringLiteral("SELECT count(*) FROM PM_H WHERE CorpName = 'beta' = 1")};
            QTest::addRow("%s: two companies alike but for letter case, with rows of each as a whole", k)
                << kind << twoWays
                << QStringList{QStringLiteral("MQRight: ACME (every store), 1 row") + asOne,
                               QStringLiteral("PM_H: acme (every store), 1 row") + asOne,
                               QStringLiteral("xxCODE: Acme (every store), 1 row") + asOne,
                               QStringLiteral("where they are two companies, rename one of them")}
                << QStringList{QStringLiteral("would belong to Acme (every store)")} << twoWaysApart
                << QStringList{QStringLiteral("SELECT CorpName FROM MQRight WHERE UserID = 'webA' = ACME 2"),
                               QStringLiteral("SELECT CorpName FROM PM_H WHERE OrderNo = 'OA' = Acme"),
                               QStringLiteral("SELECT CodeType FROM xxCODE WHERE Code = 'P1' AND Remark = '' = Acme"),
                               QStringLiteral("SELECT CustName FROM CustData WHERE CorpName = 'acme 2' = B1")};
            QTest::addRow("%s: a store renamed in CustData alone, with rows of its company as a whole", k)
                << kind << renamedWithCompanyRows << companyRowsSaid << QStringList() << renameRest
                << companyRowsChecks;
        }
    }
    void rowsStayWithTheirStore()
    {
        QFETCH(int, kind);
        QFETCH(QString, setup);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        QFETCH(QString, remedy);
        QFETCH(QStringList, checks);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        QCOMPARE(runStrict(db, setup).exitCode, 0);
        if (!said.isEmpty()) {
            const QString before = db.dump();
            QVERIFY(!before.isEmpty());
            const ToolRun stopped = db.runTool(upgradePath(kind));
            QVERIFY2(stopped.exitCode > 0, qPrintable(stopped.output));
            for (const QString& line : said)
                QVERIFY2(stopped.output.contains(line),
                         qPrintable(line + QStringLiteral("\n--- not in:\n") + stopped.output));
            for (const QString& text : unsaid)
                QVERIFY2(!stopped.output.contains(text),
                         qPrintable(text + QStringLiteral("\n--- said in:\n") + stopped.output));
            QCOMPARE(db.dump(), before);
            QCOMPARE(runStrict(db, remedy).exitCode, 0);
        }
        const ToolRun run = db.runTool(upgradePath(kind));
        QVERIFY2(run.exitCode == 0 && !run.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(run.output));
        auto c = db.connect();
        for (const QString& check : checks) {
            const qsizetype eq = check.lastIndexOf(QLatin1String(" = "));
            QVERIFY2(TestDb::firstText(*c, check.left(eq)) == check.mid(eq + 3), qPrintable(check));
        }
    }

    // PostgreSQL 15's default rights: the database and schema public belong
    // to a superuser, the tables to the office's user, who may not create in
    // public. Run by that user, the upgrade stops with nothing changed and
    // names each right it lacks with the statement that gives it; once those
    // are given, it goes through. So it does after a superuser made citext
    // first, and when a superuser runs it.
    void pgUpgradeWithDefaultRights_data()
    {
        QTest::addColumn<QString>("first"); // run by the superuser before the upgrade
        QTest::addColumn<bool>("bySuperuser");
        QTest::addColumn<bool>("again"); // the rights taken back after, and a second run
        QTest::newRow("the rights it names") << QString() << false << false;
        QTest::newRow("a superuser made citext first") << QStringLiteral("CREATE EXTENSION citext;") << false << false;
        QTest::newRow("a superuser runs it") << QString() << true << false;
        QTest::newRow("the rights taken back after, a second run") << QString() << false << true;
    }
    void pgUpgradeWithDefaultRights()
    {
        QFETCH(QString, first);
        QFETCH(bool, bySuperuser);
        QFETCH(bool, again);
        TOV_REQUIRE_PG();
        const PgRole clerk(true);
        QVERIFY(!clerk.name.isEmpty());
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The office's user made the tables while it might; then the default.
        QCOMPARE(runStrict(db, QStringLiteral("GRANT CREATE ON SCHEMA public TO %1;").arg(clerk.name)).exitCode, 0);
        QVERIFY(makeOld(db, clerk.name));
        QCOMPARE(runStrict(db, QStringLiteral("REVOKE CREATE ON SCHEMA public FROM %1;").arg(clerk.name)).exitCode, 0);
        if (!first.isEmpty())
            QCOMPARE(runStrict(db, first).exitCode, 0);
        const QString runner = bySuperuser ? QString() : clerk.name;

        ToolRun run = db.runTool(upgradePath(ScratchDb::PostgreSQL), {}, runner);
        // Stopped for want of rights: nothing changed, each right named with
        // the statement that gives it; given, the run goes through.
        auto grantAndRunAgain = [&](const ToolRun& stopped, QStringList& grants) {
            QVERIFY2(stopped.exitCode > 0, qPrintable(stopped.output));
            QVERIFY2(!stopped.output.contains(QLatin1String("permission denied")), qPrintable(stopped.output));
            const QString before = db.dump();
            static const QRegularExpression grant(QStringLiteral("GRANT [A-Z ]+ ON [^;)\\n]+"));
            grants.clear();
            for (auto it = grant.globalMatch(stopped.output); it.hasNext();)
                grants << it.next().captured(0).trimmed() + QLatin1Char(';');
            QVERIFY2(!grants.isEmpty(), qPrintable(stopped.output));
            QCOMPARE(db.dump(), before);
            QCOMPARE(runStrict(db, grants.join(QLatin1Char('\n'))).exitCode, 0);
            run = db.runTool(upgradePath(ScratchDb::PostgreSQL), {}, clerk.name);
            QVERIFY2(run.exitCode == 0 && !run.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                     qPrintable(run.output));
        };
        QStringList grants;
        if (!bySuperuser) {
            grantAndRunAgain(ToolRun(run), grants);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(run.exitCode == 0 && !run.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(run.output));
        if (again) {
            // As the README allows: the rights given for it taken back. The
            // next run needs the schema's again, for the store-names
            // function it makes on every run, and says so.
            QStringList revokes;
            static const QRegularExpression given(QStringLiteral("^GRANT (.+) TO (.+);$"));
            for (const QString& g : std::as_const(grants))
                revokes << QString(g).replace(given, QStringLiteral("REVOKE \\1 FROM \\2;"));
            QCOMPARE(runStrict(db, revokes.join(QLatin1Char('\n'))).exitCode, 0);
            const ToolRun second = db.runTool(upgradePath(ScratchDb::PostgreSQL), {}, clerk.name);
            QVERIFY2(second.output.contains(QLatin1String("GRANT CREATE ON SCHEMA public")), qPrintable(second.output));
            grantAndRunAgain(second, grants);
            if (QTest::currentTestFailed())
                return;
        }
        // The office's user works on as before, the names now without case.
        const ToolRun works
            = runStrict(db,
                        QStringLiteral("INSERT INTO CustNote (CorpName, CustName, Note) "
                                       "VALUES ('Beta', 'Shop A', 'after');\n"
                                       "SELECT 'notes:' || count(*) FROM CustNote WHERE CorpName = 'BETA';"),
                        clerk.name);
        QVERIFY2(works.exitCode == 0 && works.output.contains(QLatin1String("notes:2")), qPrintable(works.output));
    }

    // A view over the names, listed by the upgrade and made again from the
    // listed text afterwards, compares the names as the tables then do:
    // the unpaid bills of a store in any letters, as the same join written
    // plainly finds them.
    void pgViewMadeAgainComparesAsTheTables()
    {
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        const QString query
            = QStringLiteral("SELECT b.BillNo, c.CustNo FROM Bill b JOIN CustData c ON b.CorpName = c.CorpName AND "
                             "b.CustName = c.CustName "
                             "WHERE b.PayDate IS NULL AND c.CorpName IN ('alpha', 'gamma') AND b.Remark <> 'x'");
        QCOMPARE(runStrict(db,
                           QStringLiteral("UPDATE Bill SET PayDate = '2024-01-31' WHERE BillNo <> 'B1';\n"
                                          "CREATE VIEW unpaid AS %1;")
                               .arg(query))
                     .exitCode,
                 0);
        const ToolRun stopped = db.runTool(upgradePath(ScratchDb::PostgreSQL));
        QVERIFY2(stopped.exitCode > 0, qPrintable(stopped.output));
        const qsizetype from = stopped.output.indexOf(QLatin1String("CREATE VIEW unpaid AS"));
        QVERIFY2(from >= 0, qPrintable(stopped.output));
        const QString listed = stopped.output.mid(from, stopped.output.indexOf(QLatin1Char(';'), from) - from + 1);

        QCOMPARE(runStrict(db, QStringLiteral("DROP VIEW unpaid;")).exitCode, 0);
        const ToolRun run = db.runTool(upgradePath(ScratchDb::PostgreSQL));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const ToolRun made
            = runStrict(db,
                        listed
                            + QStringLiteral("\nINSERT INTO Bill (BillNo, CorpName, CustName, Remark) VALUES "
                                             "('B9001', 'alpha', '總店', ''), ('B9002', 'Alpha', '總店', '');"));
        QVERIFY2(made.exitCode == 0, qPrintable(listed + QLatin1Char('\n') + made.output));
        auto c = db.connect();
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT count(*) FROM (%1) q").arg(query)), QStringLiteral("3"));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT count(*) FROM unpaid")), QStringLiteral("3"));
    }

    // A view the upgrade stops on, made again from what it lists (its text
    // and the statements that give its grants), is read by the roles it was
    // granted to as before: the site's report role.
    void pgViewMadeAgainKeepsItsGrants()
    {
        TOV_REQUIRE_PG();
        const PgRole report(true);
        QVERIFY(!report.name.isEmpty());
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        QCOMPARE(runStrict(db,
                           QStringLiteral("CREATE VIEW store_list AS SELECT CorpName, CustName, IPAddr FROM CustData;\n"
                                          "GRANT SELECT ON store_list TO %1;")
                               .arg(report.name))
                     .exitCode,
                 0);
        const QString read = QStringLiteral("SELECT 'stores:' || count(*) FROM store_list WHERE CorpName = 'alpha';");
        const ToolRun before = runStrict(db, read, report.name);
        QVERIFY2(before.exitCode == 0 && before.output.contains(QLatin1String("stores:0")), qPrintable(before.output));

        const ToolRun stopped = db.runTool(upgradePath(ScratchDb::PostgreSQL));
        QVERIFY2(stopped.exitCode > 0, qPrintable(stopped.output));
        const qsizetype from = stopped.output.indexOf(QLatin1String("CREATE VIEW store_list AS"));
        const qsizetype to = stopped.output.indexOf(QLatin1String("\nHINT:"), from);
        QVERIFY2(from >= 0 && to > from, qPrintable(stopped.output));
        const QString listed = stopped.output.mid(from, to - from);
        QCOMPARE(runStrict(db, QStringLiteral("DROP VIEW store_list;")).exitCode, 0);
        const ToolRun run = db.runTool(upgradePath(ScratchDb::PostgreSQL));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const ToolRun made = runStrict(db, listed);
        QVERIFY2(made.exitCode == 0, qPrintable(listed + QLatin1Char('\n') + made.output));

        const ToolRun after = runStrict(db, read, report.name);
        QVERIFY2(after.exitCode == 0 && after.output.contains(QLatin1String("stores:1")),
                 qPrintable(listed + QLatin1Char('\n') + after.output));
    }

    // An upgraded database holds the rules a new one holds: its indexes, and
    // the triggers (with their function) by which a store's rows are written
    // only under the names of a store of CustData, are those of central.sql,
    // after a first run and after a second that follows the loss of a
    // trigger. It refuses a row under names no store has and a second store
    // of a name in other letters; the rows of a store deleted earlier stay,
    // and stay editable.
    void upgradedRulesAsCentral_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("between"); // after the first run, before a second
        QTest::newRow("sqlite") << int(ScratchDb::SQLite) << QString();
        QTest::newRow("sqlite: a trigger dropped after the first run")
            << int(ScratchDb::SQLite) << QStringLiteral("DROP TRIGGER TOV_StoreNames_Bill_Ins;");
        QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL) << QString();
        QTest::newRow("postgresql: a trigger dropped after the first run")
            << int(ScratchDb::PostgreSQL) << QStringLiteral("DROP TRIGGER tov_store_names ON Bill;");
    }
    void upgradedRulesAsCentral()
    {
        QFETCH(int, kind);
        QFETCH(QString, between);
        TOV_SKIP_WITHOUT_PG(kind);
        const QString rules = kind == ScratchDb::SQLite
            ? QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT type || ' ' || name || ' on ' || tbl_name "
                             "|| ': ' || sql AS r FROM sqlite_master WHERE type IN ('index', 'trigger') "
                             "AND sql IS NOT NULL ORDER BY type, name)")
            : QStringLiteral("SELECT string_agg(r, E'\\n' ORDER BY r) FROM ("
                             "SELECT indexdef AS r FROM pg_indexes WHERE schemaname = 'public' "
                             "UNION ALL SELECT pg_get_triggerdef(oid) || ' ' || tgenabled::text FROM pg_trigger "
                             "WHERE NOT tgisinternal "
                             "UNION ALL SELECT proname || '(' || pg_get_function_identity_arguments(p.oid) || '): ' "
                             "|| prosrc FROM pg_proc p WHERE pronamespace = 'public'::regnamespace "
                             "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e')) q");
        ScratchDb central{ScratchDb::Kind(kind), TestDb::centralSchema(kind)};
        QVERIFY2(central.ok(), qPrintable(central.error()));
        auto cc = central.connect();
        const QString wanted = TestDb::firstText(*cc, rules);
        QVERIFY2(wanted.count(QLatin1String("TRIGGER")) >= 7, qPrintable(wanted));
        cc.reset();

        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        QCOMPARE(
            runStrict(db, QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('D1', 'Gone', 'x');"))
                .exitCode,
            0);
        ToolRun run = db.runTool(upgradePath(kind));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        auto c = db.connect();
        QCOMPARE(TestDb::firstText(*c, rules), wanted);
        c.reset();
        if (!between.isEmpty())
            QCOMPARE(runStrict(db, between).exitCode, 0);
        run = db.runTool(upgradePath(kind));
        QVERIFY2(run.exitCode == 0 && !run.output.contains(QLatin1String("error"), Qt::CaseInsensitive),
                 qPrintable(run.output));
        c = db.connect();
        QCOMPARE(TestDb::firstText(*c, rules), wanted);

        QVERIFY(
            !c->execute(QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('N1', 'nobody', 'x')")));
        QVERIFY(!c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('beta', 'SHOP A')")));
        QVERIFY(c->execute(
            QStringLiteral("INSERT INTO Bill (BillNo, CorpName, CustName) VALUES ('N2', 'beta', 'shop a')")));
        QVERIFY(c->execute(QStringLiteral("UPDATE Bill SET PayAmt = 5 WHERE BillNo = 'D1'")));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT PayAmt FROM Bill WHERE CorpName = 'GONE'")),
                 QStringLiteral("5"));
        // A store under no company or store name, new or renamed so.
        for (const char* sql : {"INSERT INTO CustData (CorpName, CustName) VALUES ('Zeta', '')",
                                "INSERT INTO CustData (CorpName, CustName) VALUES ('', 'x')",
                                "UPDATE CustData SET CorpName = '' WHERE CorpName = 'Beta'",
                                "UPDATE CustData SET CustName = '' WHERE CorpName = 'Beta'"}) {
            QVERIFY2(!c->execute(QString::fromLatin1(sql)), sql);
            QVERIFY2(Err().description.contains(QLatin1String("STORE_NAME_EMPTY")), qPrintable(Err().description));
        }
    }

    // The store-names triggers the upgrade makes refuse a company or store
    // name with a blank at either end, a blank being any white space the
    // console trims (a tab, a no-break space, a full-width space ...), in
    // the register and in a store's rows alike; a blank inside a name is
    // taken.
    void upgradedTriggersRefuseEveryBlank_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sqlite") << int(ScratchDb::SQLite);
        QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL);
    }
    void upgradedTriggersRefuseEveryBlank()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        const ToolRun run = db.runTool(upgradePath(kind));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QString blanks;
        for (char16_t c = 0x9; c <= 0xD; ++c)
            blanks += QChar(c);
        blanks += QStringLiteral(" \u0085\u00a0\u1680");
        for (char16_t c = 0x2000; c <= 0x200A; ++c)
            blanks += QChar(c);
        blanks += QStringLiteral("\u2028\u2029\u202f\u205f\u3000");
        QCOMPARE(blanks.size(), 25);
        for (const QChar b : std::as_const(blanks)) {
            QVERIFY(b.isSpace());
            const QString code = QString::number(b.unicode(), 16);
            for (const QString& statement :
                 {QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Zeta%1', 'x');"),
                  QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Zeta', '%1x');"),
                  QStringLiteral("INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('Beta', 'Shop A%1', 'n');"),
                  QStringLiteral("UPDATE Bill SET CorpName = '%1ALPHA' WHERE BillNo = 'B1';")}) {
                const ToolRun refused = runStrict(db, statement.arg(b));
                QVERIFY2(refused.exitCode > 0 && refused.output.contains(QLatin1String("STORE_NAME_BLANKS")),
                         qPrintable(code + QLatin1Char(' ') + statement + QLatin1Char('\n') + refused.output));
            }
            const ToolRun inside = runStrict(
                db, QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Ze%1ta', 'x');").arg(b));
            QVERIFY2(inside.exitCode == 0, qPrintable(code + QLatin1Char('\n') + inside.output));
        }
    }

    // An upgraded PostgreSQL database has every column as a fresh
    // central.sql makes it (type, length, default, nullability): also one
    // that an earlier upgrade left with the old defaults of the names.
    void pgUpgradedColumnsAsCentral_data()
    {
        QTest::addColumn<QString>("between"); // after the first run, before a second
        QTest::newRow("the earlier schema") << QString();
        QString oldDefaults;
        for (const char* t : {"CustData", "ServiceLog", "CustNote", "WSINFO", "PM_H", "PM_I", "Bill", "MQRight"})
            oldDefaults += QStringLiteral("ALTER TABLE %1 ALTER COLUMN CorpName SET DEFAULT ''::character varying, "
                                          "ALTER COLUMN CustName SET DEFAULT ''::character varying;\n")
                               .arg(QLatin1String(t));
        oldDefaults += QStringLiteral("ALTER TABLE xxCODE ALTER COLUMN CodeType SET DEFAULT ''::character varying, "
                                      "ALTER COLUMN Remark SET DEFAULT ''::character varying;\n");
        QTest::newRow("the old defaults an earlier upgrade kept") << oldDefaults;
    }
    void pgUpgradedColumnsAsCentral()
    {
        QFETCH(QString, between);
        TOV_REQUIRE_PG();
        const QString columns = QStringLiteral(
            "SELECT string_agg(concat_ws(' ', table_name, column_name, coalesce(domain_name, data_type), "
            "character_maximum_length, numeric_precision, numeric_scale, column_default, is_nullable), "
            "E'\\n' ORDER BY table_name, ordinal_position) "
            "FROM information_schema.columns WHERE table_schema = 'public'");
        ScratchDb central{ScratchDb::PostgreSQL, TestDb::centralSchema(ScratchDb::PostgreSQL)};
        QVERIFY2(central.ok(), qPrintable(central.error()));
        auto cc = central.connect();
        const QStringList wanted = TestDb::firstText(*cc, columns).split(QLatin1Char('\n'));
        QVERIFY(wanted.size() > 100);
        cc.reset();

        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        ToolRun run = db.runTool(upgradePath(ScratchDb::PostgreSQL));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        if (!between.isEmpty()) {
            QCOMPARE(runStrict(db, between).exitCode, 0);
            run = db.runTool(upgradePath(ScratchDb::PostgreSQL));
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        }
        auto c = db.connect();
        QCOMPARE(TestDb::firstText(*c, columns).split(QLatin1Char('\n')), wanted);
    }

    // A full disk part way through the copying, on a disk of its own: where
    // the stop leaves the file changed part way, with the pages it held
    // before in the journal beside it, a copy of the file alone is broken;
    // opened once in place with sqlite3 (as the README says to do before
    // the file is moved or copied), the file holds every table and row as
    // before, and so does a copy of it then. A small cache makes the shell
    // write pages to the file while it copies, as it does with a database
    // larger than its cache. The disk is a file system of the test's own (a
    // mount namespace of its own), one size after another.
    void sqliteFullDiskLeavesTheJournalToApply()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY(!sqlite3.isEmpty());
        const QStringList ownDisk{QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                  QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c")};
        auto inOwnNamespace = [&](const QString& script, const QStringList& args) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(unshare, ownDisk + QStringList{script, QStringLiteral("sh")} + args);
            if (!p.waitForFinished(300000))
                return ToolRun{};
            return ToolRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
        };
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("disk")));
        const ToolRun can = unshare.isEmpty()
            ? ToolRun{}
            : inOwnNamespace(QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\""),
                             {dir.filePath(QStringLiteral("disk"))});
        if (can.exitCode != 0)
            QSKIP(qPrintable(QStringLiteral("no file system of the test's own here: ") + can.output));

        ScratchDb db{ScratchDb::SQLite};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(makeOld(db));
        const QString before = db.dump();
        QVERIFY(!before.isEmpty());
        // For each size: the upgrade's exit, whether a journal was left, a
        // copy of the file alone, the file opened in place, its rows against
        // the rows before, and a copy made after.
        const QString tries = QStringLiteral(
            "d=\"$1\"; lite=\"$2\"; old=\"$3\"; upgrade=\"$4\"\n"
            "\"$lite\" \"$old\" .dump > \"$d/before.sql\" || exit 1\n"
            "size=$(wc -c < \"$old\")\n"
            "for spare in $(seq 32 32 1024); do\n"
            "  mount -t tmpfs -o size=$((size / 1024 + spare))k tmpfs \"$d/disk\" || exit 1\n"
            "  cp \"$old\" \"$d/disk/central.db\"\n"
            "  \"$lite\" -cmd 'PRAGMA cache_size = 20' \"$d/disk/central.db\" < \"$upgrade\" > \"$d/said\" 2>&1\n"
            "  rc=$?\n"
            "  journal=no; [ -e \"$d/disk/central.db-journal\" ] && journal=yes\n"
            "  cp \"$d/disk/central.db\" \"$d/early.db\"\n"
            "  early=$(\"$lite\" \"$d/early.db\" 'PRAGMA integrity_check;' 2>&1 | head -n 1)\n"
            "  inplace=$(\"$lite\" \"$d/disk/central.db\" 'PRAGMA integrity_check;' 2>&1 | head -n 1)\n"
            "  left=no; [ -e \"$d/disk/central.db-journal\" ] && left=yes\n"
            "  \"$lite\" \"$d/disk/central.db\" .dump > \"$d/after.sql\"\n"
            "  same=no; cmp -s \"$d/before.sql\" \"$d/after.sql\" && same=yes\n"
            "  cp \"$d/disk/central.db\" \"$d/late.db\"\n"
            "  late=$(\"$lite\" \"$d/late.db\" 'PRAGMA integrity_check;' 2>&1 | head -n 1)\n"
            "  full=no; grep -q 'database or disk is full' \"$d/said\" && full=yes\n"
            "  echo \"try|$spare|$rc|$full|$journal|$early|$inplace|$left|$same|$late\"\n"
            "  umount \"$d/disk\"; rm -f \"$d/early.db\" \"$d/late.db\"\n"
            "done\n");
        const ToolRun run
            = inOwnNamespace(tries, {dir.path(), sqlite3, db.sqliteFile(), upgradePath(ScratchDb::SQLite)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        int stopped = 0, brokenCopies = 0;
        for (const QString& line : run.output.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() != 10 || f[0] != QLatin1String("try") || f[2] == QLatin1String("0"))
                continue;
            ++stopped;
            QVERIFY2(f[3] == QLatin1String("yes"), qPrintable(line));
            // Opened in place: whole, its journal applied, every row as before.
            QVERIFY2(f[6] == QLatin1String("ok") && f[7] == QLatin1String("no") && f[8] == QLatin1String("yes")
                         && f[9] == QLatin1String("ok"),
                     qPrintable(line));
            if (f[4] == QLatin1String("yes") && f[5] != QLatin1String("ok"))
                ++brokenCopies;
        }
        QVERIFY2(stopped > 0, qPrintable(run.output));
        QVERIFY2(brokenCopies > 0, qPrintable(run.output));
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
