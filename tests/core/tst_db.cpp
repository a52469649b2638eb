/*
 * Checks the database client from opening a connection to reporting a failure, and the splitter
 * that cuts a script into statements. roundTrip runs once for each database row: it builds a
 * scratch database, fills a table by script, changes and reads it, then provokes an error that
 * must show up in Err().
 */
#include "core/Db.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "TestDb.h"

#include <QTest>

// The database client on both databases the tests use.
class TestDbClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() { TestDb::addDatabaseRows(); }
    void roundTrip()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->isOpen());
        QVERIFY(RunSqlScript(*c, QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20));\n"
                                                "INSERT INTO t VALUES (1, '中文');\nINSERT INTO t VALUES (2, NULL);\n")));
        // Starts at -1 so that the 2 below proves execute wrote the count.
        int n = -1;
        QVERIFY(c->execute(QStringLiteral("UPDATE t SET a = a + 10"), &n));
        QCOMPARE(n, 2);
        RecordSet rs = c->query(QStringLiteral("SELECT a, b FROM t ORDER BY a"));
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.fieldCount(), 2);
        QCOMPARE(rs.fieldName(1).toLower(), QStringLiteral("b"));
        QCOMPARE(rs.text(QStringLiteral("B")), QStringLiteral("中文"));
        rs.moveNext();
        QVERIFY(rs.isNull(1));
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY(!c->execute(QStringLiteral("SELECT * FROM no_such_table")));
        QVERIFY(Err().number != 0);
        QVERIFY(!Err().description.isEmpty());
    }
    void splitKeepsTriggerBodies()
    {
        // The semicolon after the UPDATE lies between BEGIN and END, so it ends no statement;
        // three statements remain, the last without its semicolon.
        const QStringList s = SplitSqlScript(QStringLiteral(
            "-- c\nCREATE TABLE a (x int);\nCREATE TRIGGER t AFTER INSERT ON a BEGIN\n UPDATE a SET x = 1;\nEND;\nSELECT 1;\n"));
        QCOMPARE(s.size(), 3);
        QVERIFY(s[1].endsWith(QLatin1String("END;")));
        QCOMPARE(s[2], QStringLiteral("SELECT 1"));
    }
};

QTEST_GUILESS_MAIN(TestDbClient)
#include "tst_db.moc"
