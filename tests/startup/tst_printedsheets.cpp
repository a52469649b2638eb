// What reaches a real print queue when the clerk prints through the preview's
// "&P 列印": the service list with a log whose remark runs over several
// pages, and the code table's grid wider than the page. Every line and every
// column must be on the sheets the queue receives, inside the margins.
//
// Needs the private print spooler scripts/test starts (CUPS_SERVER and
// TOV_PRINTQ_JOBS, the folder where each job lands as job-<id>-<queue>.pdf
// beside its .opts); without it the tests skip.
#include "PrintJobs.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/FlexGrid.h"
#include "maintenance/fmID0103.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/fmQryServ.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kQueue = QStringLiteral("A4辦公室");
// A busy machine's spooler may take a while.
constexpr int kCap = 120000;

// The clerk's "&P 列印" on the preview the report opened.
void printFromPreview()
{
    frmPrint* preview = frmPrint::instance();
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QTest::mouseClick(preview->cmdPrint, Qt::LeftButton);
    preview->hide();
}

} // namespace

class TestPrintedSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        PRINTJOBS_OR_SKIP();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }

    // A log whose remark has 120 lines: every line, the follow-up and the
    // contact reach the queue, in order, above each sheet's footer.
    void longLogOnTheQueue()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite));
        DbConnection& db = *env.central();
        QStringList remark;
        for (int i = 1; i <= 120; ++i)
            remark << QStringLiteral("處理第%1行").arg(i);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, TEL1, Contact) "
                                          "VALUES ('全家', '台北店', '02-1', '陳')")));
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, "
                                      "FileDate, ProcessRmk, FollowRmk, Contact, UserID) VALUES ('N1', '全家', "
                                      "'台北店', '101', %1, %2, %3, '再確認一次', '王小明', 'amy')")
                           .arg(QuotDate(QStringLiteral("2024/03/10")), QuotDate(QStringLiteral("2024/03/10 10:00:00")),
                                Quot(remark.join(QStringLiteral("\r\n"))))));
        fmQryServ::ShowForm(QStringLiteral("全家"), QString(), QString(), true);
        fmQryServ* f = fmQryServ::existing();
        QVERIFY(f);
        QTest::mouseClick(f->cmdQry, Qt::LeftButton);
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        QCOMPARE(env.ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        PrintJobs jobs;
        printFromPreview();
        delete f;
        QCOMPARE(env.ui().count(QStringLiteral("warning")), 0);
        const auto job = jobs.next(kQueue, kCap);
        QVERIFY2(job, "no job reached the queue");

        QCOMPARE(job->pages(), vsp.PageCount());
        QVERIFY(job->pages() >= 2);
        QStringList expected = remark;
        expected << QStringLiteral("處理過程:") << QStringLiteral("再確認一次(陳") << QStringLiteral("連絡人：王小明");
        QStringList printed;
        for (int n = 1; n <= job->pages(); ++n) {
            const double height = job->pageSize(n).height();
            const double bottom = height - vsp.MarginBottom() / 20.0;
            for (const PrintJob::Word& w : job->words(n)) {
                if (!expected.contains(w.text))
                    continue;
                printed << w.text;
                QVERIFY2(w.box.bottom() <= bottom + 0.5,
                         qPrintable(QStringLiteral("%1 on sheet %2 ends at %3 of %4")
                                        .arg(w.text)
                                        .arg(n)
                                        .arg(w.box.bottom())
                                        .arg(height)));
            }
        }
        QCOMPARE(printed, expected);
    }

    // The code table with a 30-character 備註: every column the grid shows,
    // its title and its value, is on the sheet, inside the side margins.
    void wideGridOnTheQueue()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite));
        const QString remark = QStringLiteral("印表機卡紙時請先關機再取出紙張並檢查滾輪是否磨損後再重新開機");
        QVERIFY(env.central()->execute(
            QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, ProgCode, DscpE, Remark, FileDate, UpdDate) "
                           "VALUES ('ServType', '601', '印表機故障', 'PRN', 'Printer', %1, %2, %3)")
                .arg(Quot(remark), QuotDate(QStringLiteral("2024/03/10 10:15:30")),
                     QuotDate(QStringLiteral("2024/03/11 08:00:00")))));
        fmID0103 f(*env.central());
        f.Form_Load();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        env.ui().answer(QStringLiteral("question"), false);
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(env.ui().count(QStringLiteral("frmPrint")), 1);
        const ReportPrinter& vsp = *frmPrint::instance()->vsp;
        PrintJobs jobs;
        printFromPreview();
        f.hide();
        QCOMPARE(env.ui().count(QStringLiteral("warning")), 0);
        const auto job = jobs.next(kQueue, kCap);
        QVERIFY2(job, "no job reached the queue");

        QCOMPARE(job->pages(), 1);
        const double width = job->pageSize(1).width();
        QString all;
        for (const PrintJob::Word& w : job->words(1)) {
            all += w.text;
            QVERIFY2(w.box.left() >= vsp.MarginLeft() / 20.0 - 0.5
                         && w.box.right() <= width - vsp.MarginRight() / 20.0 + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(w.text).arg(w.box.left()).arg(w.box.right())));
        }
        const GridModel& g = *f.fgList->grid();
        for (int c = 0; c < g.cols(); ++c) {
            if (g.colHidden(c))
                continue;
            for (int r = 0; r < g.rows(); ++r) {
                const QString cell = QString(g.textMatrix(r, c)).remove(QLatin1Char(' '));
                QVERIFY2(all.contains(cell), qPrintable(cell));
            }
        }
    }
};

QTEST_MAIN(TestPrintedSheets)
#include "tst_printedsheets.moc"
