// The service-log window's history list by category over 50,000 logs of
// many stores and years on SQLite: the list loaded and coloured from the
// model, with the rows per second printed.
#include "TestDb.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "service/ServLogExtras.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

class BenchServLogHistory : public QObject {
    Q_OBJECT
private slots:
    void categoryList()
    {
        // A fresh environment and scratch database hold the data; a failed QVERIFY ends the slot,
        // so no timing is printed for a partial setup.
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)), qPrintable(env.error()));
        const int n = 50000;
        QVERIFY(gConn->execute(
            QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '799', 'x')")));
        // The 400 stores the logs belong to, store k of company k % 50.
        QVERIFY(gConn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName) WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL "
                           "SELECT i + 1 FROM k WHERE i < 399) SELECT 'C' || (i % 50), 'S' || i FROM k")));
        // Because 400 is a multiple of 50, each log's company and store match a CustData row: log
        // 473 gets C23 and S73, and store 73 belongs to company 23. Days stop at 28 so that every
        // month is valid, and every third log has no CloseDate. The types alternate between 799
        // and 791.
        QVERIFY(gConn->execute(
            QStringLiteral(
                "INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, UserID, ServiceUser, RecDate, "
                "CloseDate) WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                "SELECT 'N' || i, 'C' || (i % 50), 'S' || (i % 400), CASE i % 2 WHEN 0 THEN '799' ELSE "
                "'791' END, 'Bob', 'Amy', printf('%04d/%02d/%02d', 2010 + i % 15, 1 + i % 12, 1 + i % 28), "
                "CASE WHEN i % 3 = 0 THEN NULL ELSE '2024/01/02 00:00:00' END FROM k")
                .arg(n)));

        GridModel list;
        list.setCols(6);
        list.setRows(1);
        // The single fixed row is the header, which is why the count below subtracts one.
        list.setFixedRows(1);
        QElapsedTimer t;
        // Started after the inserts and grid setup, so only the typeFor() and queryLog() calls are
        // timed.
        t.start();
        QVERIFY(
            ServLogHistory::queryLog(list, ServLogHistory::typeFor(0, QStringLiteral("799")), QString(), QString()));
        // At least 1 ms, so the rate never divides by zero.
        const qint64 ms = qMax<qint64>(1, t.elapsed());
        // Expects one row for every inserted log, of both types.
        QCOMPARE(list.rows() - 1, n);
        // For example, 250 ms gives 200,000 rows/s.
        std::printf("history list by category: %d logs in %lld ms, %.0f rows/s\n", n, static_cast<long long>(ms),
                    n * 1000.0 / double(ms));
    }
};

QTEST_MAIN(BenchServLogHistory)
#include "bench_servloghistory.moc"
