// The order query over 20,000 orders with its totals, and the detail order
// report of 2,000 orders of 5 lines laid out and written to PDF, on
// PostgreSQL. Prints orders per second for each; asserts no times.
#include "core/Db.h"
#include "core/GridModel.h"
#include "orders/QryPMData.h"
#include "printing/ReportPrinter.h"
#include "TestEnv.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Rows put into PM_H and the count the query has to return. The number is padded to six digits,
// and lpad cuts longer text to that length, so from 1,000,000 on order numbers would repeat.
const int kOrders = 20000;
// Only the first 2,000 orders get lines; the headers above them are deleted before the report is
// timed. Keep it at or below kOrders, or lines would stand without a header.
const int kReportOrders = 2000;
const int kLines = 5;

// A run shorter than one millisecond gives 0 instead of a division by zero. 20,000 orders in 500
// ms give 40,000 per second.
double perSecond(int n, qint64 ms)
{
    return ms > 0 ? n * 1000.0 / double(ms) : 0;
}
} // namespace

class BenchQryPM : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queryAndReport()
    {
        TOV_REQUIRE_PG();
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::PostgreSQL), qPrintable(env.error()));
        DbConnection& c = *env.central();
        // The 1,000 stores the orders are spread over, in the register.
        QVERIFY(c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) SELECT 'Corp' || (g % 200), "
                                         "'Store' || g FROM generate_series(0, 999) g")));
        // 200 divides 1,000, so the two remainders name a pair that is in the register: order 1234
        // goes to Corp34 and Store234, the row inserted above for g = 234. The zero padding makes
        // text order the same as number order, which the delete before the report relies on.
        QVERIFY(
            c.execute(QStringLiteral("INSERT INTO PM_H (OrderNo, CorpName, CustName, RecDate, OrderDate, SendDate, "
                                     "TotalAmt, Remark, UserID) SELECT 'N' || lpad(g::text, 6, '0'), 'Corp' || (g % "
                                     "200), 'Store' || (g % 1000), timestamp '2024-01-01' + (g % 300) * interval '1 "
                                     "day', timestamp '2024-02-01', CASE WHEN g % 2 = 0 THEN timestamp '2024-03-01' "
                                     "END, 1000 + g % 500, 'r', 'amy' FROM generate_series(1, %1) g")
                          .arg(kOrders)));
        QVERIFY(
            c.execute(QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, Price, "
                                     "Qty, Amt) SELECT 'N' || lpad(g::text, 6, '0'), 'Corp' || (g % 200), 'Store' || "
                                     "(g % 1000), l, 'P' || l, 'Product ' || l, 10 * l, l, 10 * l * l FROM "
                                     "generate_series(1, %1) g, generate_series(1, %2) l")
                          .arg(kReportOrders)
                          .arg(kLines)));
        // Fresh statistics after the bulk inserts, so the planner does not choose its plans from
        // an empty table's figures.
        QVERIFY(c.execute(QStringLiteral("ANALYZE")));

        GridModel g;
        QryPMData::layoutOrders(g);
        QElapsedTimer t;
        t.start();
        const QryPMData::Totals totals = QryPMData::runQuery(c, g, QryPMRules::Criteria());
        const qint64 queryMs = t.elapsed();
        QCOMPARE(totals.rows, kOrders);

        // The report covers the orders that have lines.
        QVERIFY(c.execute(
            QStringLiteral("DELETE FROM PM_H WHERE OrderNo > 'N%1'").arg(kReportOrders, 6, 10, QLatin1Char('0'))));
        // Restarted after the delete, so the report's time covers reading, layout and the PDF
        // alone.
        t.restart();
        const QryPMData::Report r = QryPMData::detailReport(c, QryPMRules::Criteria());
        QCOMPARE(int(r.outcome), int(QryPMData::Outcome::Ok));
        ReportPrinter vsp;
        vsp.StartDoc();
        vsp.setFontSize(12);
        r.script.play(vsp);
        vsp.EndDoc();
        QTemporaryDir dir;
        QVERIFY(vsp.writePdf(dir.filePath(QStringLiteral("detail.pdf"))));
        const qint64 reportMs = t.elapsed();
        qInfo("order query of %d orders with totals: %lld ms, %.0f orders/s", kOrders, queryMs,
              perSecond(kOrders, queryMs));
        qInfo("detail order report of %d orders of %d lines to PDF (%d pages): %lld ms, %.0f orders/s", kReportOrders,
              kLines, vsp.PageCount(), reportMs, perSecond(kReportOrders, reportMs));
    }
};

QTEST_MAIN(BenchQryPM)
#include "bench_qrypm.moc"
