// The bill query over 20,000 bills on PostgreSQL (a fifth paid, a tenth
// void): the query into the bill grid with its colours and hidden rows, as
// the "查詢" button runs it, then the two view switches. Prints rows per
// second; asserts no times.
#include "TestEnv.h"
#include "app/Globals.h"
#include "billing/QueryBillData.h"
#include "billing/fmQueryBill.h"
#include "core/Db.h"
#include "dialogs/FlexGrid.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>

namespace {
// Keep this a multiple of 10, or the hidden count checked below no longer equals kBills / 5 +
// kBills / 10: 20001 would add a void bill that the division drops. Keep it under 100000 too,
// since lpad cuts longer numbers to five characters and bill numbers would repeat.
const int kBills = 20000;
const int kRuns = 3;
} // namespace

class BenchQueryBill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void query()
    {
        TOV_REQUIRE_PG();
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::PostgreSQL), qPrintable(env.error()));
        DbConnection& c = *env.central();
        // Each bill's store in the register.
        QVERIFY(c.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) SELECT 'Corp' || (g % 50), "
                                         "'Store' || g FROM generate_series(1, %1) g")
                              .arg(kBills)));
        // Paid and void never fall on the same bill, because a number ending in 1 is not divisible
        // by 5. Of 20000 bills, 4000 are paid, 2000 void and 14000 open. CorpName and CustName are
        // formed as in CustData above, so each bill matches one store.
        QVERIFY(c.execute(
            QStringLiteral(
                "INSERT INTO Bill (BillNo, CorpName, CustName, UserID, BillMonthB, BillMonthE, PayAmt, DueDate, "
                "BillDate, BillType, BillFlag, WSID, Remark, PayDate, BarCode1, BarCode2, BarCode3) "
                "SELECT '20240105A' || lpad(g::text, 5, '0'), 'Corp' || (g % 50), 'Store' || g, 'amy', '202401', "
                "CASE WHEN g % 3 = 0 THEN '202403' ELSE '' END, 1000 + g, timestamp '2024-02-15', "
                "timestamp '2024-01-05', CASE WHEN g % 4 = 0 THEN 'EV' ELSE '' END, "
                "CASE WHEN g % 5 = 0 THEN 'OK' WHEN g % 10 = 1 THEN '作廢' ELSE '未收' END, 'PC-1', 'note ' || g, "
                "CASE WHEN g % 5 = 0 THEN timestamp '2024-02-01' END, '1302153KR', 'T382240105A00001', "
                "'1302BX000001000' FROM generate_series(1, %1) g")
                .arg(kBills)));
        fmQueryBill f(c);
        // The form lives on the stack, so closing it must not delete it.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.resize(1200, 800);
        f.show();
        qint64 best = -1;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            f.cmdQuery_Click();
            // Pending events, repaints among them, run inside the timed span, so the figure
            // includes what the view does after the query returns.
            QCoreApplication::processEvents();
            const qint64 ms = t.elapsed();
            best = best < 0 ? ms : qMin(best, ms);
        }
        // One row more than the bills, for the caption row; the count below therefore starts at
        // row 1.
        QCOMPARE(f.list().rows(), kBills + 1);
        int hidden = 0;
        for (int r = 1; r < f.list().rows(); ++r)
            hidden += f.fgList->gridRowHidden(r) ? 1 : 0;
        // Checked before the view switches are touched, while the paid and void bills are still
        // hidden: 4000 + 2000 = 6000.
        QCOMPARE(hidden, kBills / 5 + kBills / 10);
        // The data part alone: the rows, colours and hidden flags, no view.
        GridModel model;
        // The columns are laid out once, outside the timing; the runs then refill the same model.
        QueryBillData::layoutGrid(model);
        qint64 dataBest = -1;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer d;
            d.start();
            QVERIFY(QueryBillData::query(c, model, f.filters(), false, false));
            dataBest = dataBest < 0 ? d.elapsed() : qMin(dataBest, d.elapsed());
        }
        QElapsedTimer t;
        t.start();
        // setChecked does not emit clicked, so each handler is called directly after its box is
        // set. Both switches share one time.
        f.chkPaid->setChecked(true);
        f.chkPaid_Click();
        f.chkVoid->setChecked(true);
        f.chkVoid_Click();
        QCoreApplication::processEvents();
        const qint64 switches = t.elapsed();
        // A best time of 0 ms prints 0 rows/s instead of dividing by zero; 500 ms would print
        // 40000.
        qInfo().noquote() << QStringLiteral("bill query: %1 bills into the grid, best of %2 runs %3 ms (%4 rows/s); "
                                            "both view switches %5 ms; the rows alone without the view %6 ms")
                                 .arg(kBills)
                                 .arg(kRuns)
                                 .arg(best)
                                 .arg(best > 0 ? qint64(kBills) * 1000 / best : 0)
                                 .arg(switches)
                                 .arg(dataBest);
    }
};

QTEST_MAIN(BenchQueryBill)
#include "bench_querybill.moc"
