// The payment slip printed as the clerk prints it, on the test spooler's
// queues: laid out on the default printer's own paper (its W and H), then
// 列印 on the preview; what reached the queue has both parts whole on that
// paper.
#include "ActingUi.h"
#include "ExampleBill.h"
#include "PrintDialogDriver.h"
#include "PrintJobs.h"

#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

class TestBillSlipPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void slipOnTheDefaultPaper_data();
    void slipOnTheDefaultPaper();
    void pagesTheSlipsLackAreNotPrinted_data();
    void pagesTheSlipsLackAreNotPrinted();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    std::unique_ptr<ActingUi> m_ui;
};

void TestBillSlipPrint::initTestCase()
{
    // The default printer is the user's own choice (lpoptions -d), kept in
    // this program's own home folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TestBillSlipPrint::init()
{
    PRINTJOBS_OR_SKIP();
    gAppPath = m_dir.path();
    gAppName = QStringLiteral("TOV");
    gCalendar = QStringLiteral("YYYY/MM/DD");
    gLogFile = m_dir.filePath(QStringLiteral("TOV.LOG"));
    gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
    m_ui = std::make_unique<ActingUi>();
}

void TestBillSlipPrint::cleanup()
{
    m_ui.reset();
    if (!PrintJobs::folder().isEmpty())
        PrintJobs::run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), u("A4辦公室")});
}

void TestBillSlipPrint::slipOnTheDefaultPaper_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("told");
    QTest::newRow("Letter") << u("LETTER") << QSizeF(612, 792) << false;
    QTest::newRow("A4") << u("A4辦公室") << QSizeF(595, 842) << false;
    // A slip printer's roll has no room for the slip's places: laid out on
    // A4, and the clerk is told it comes out smaller.
    QTest::newRow("slip printer") << u("SLIP80") << QSizeF(227, 567) << true;
}

void TestBillSlipPrint::slipOnTheDefaultPaper()
{
    QFETCH(QString, queue);
    QFETCH(QSizeF, paper);
    QFETCH(bool, told);
    QVERIFY(PrintJobs::run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), queue}));
    PrintJobs jobs;
    // The caller's frame of every slip: a new preview, the slip, its end.
    frmVSPBlank form;
    QCOMPARE(form.vsp->Device(), queue);
    BillSlip::StartSlipDoc(*form.vsp);
    BillRec bill = ExampleBill();
    bill.BillType = QStringLiteral("EV");
    BillSlip::GetBarCode(bill);
    QVERIFY(!bill.BarCode2.isEmpty());
    BillSlip::PrintBill(*form.vsp, bill);
    form.vsp->EndDoc();
    m_ui->actions[u("frmSure")] = [](const UiRequest&) { return UiAnswer{true, {}}; };
    QTest::mouseClick(form.cmdPrint, Qt::LeftButton);
    QCOMPARE(m_ui->count(u("frmSure")), told ? 1 : 0);
    QCOMPARE(m_ui->count(u("warning")), 0);

    const std::optional<PrintJob> job = jobs.next(queue);
    QVERIFY(job);
    QCOMPARE(job->pages(), 1);
    const QSizeF size = job->pageSize();
    QVERIFY2(qAbs(size.width() - paper.width()) < 2 && qAbs(size.height() - paper.height()) < 2,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    for (const PrintJob::Word& w : job->words(1))
        // The cut line's rule of dashes is drawn cut at the margins.
        QVERIFY2(w.text.count(QLatin1Char('-')) == w.text.size()
                     || QRectF(QPointF(0, 0), size).adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box),
                 qPrintable(QStringLiteral("%1 at %2,%3 - %4,%5")
                                .arg(w.text)
                                .arg(w.box.left())
                                .arg(w.box.top())
                                .arg(w.box.right())
                                .arg(w.box.bottom())));
    const QString text = job->flatText();
    for (const QString& part : {u("繳費單"), u("澄岳系統股份有限公司"), u("本期應繳金額：1,200"),
                                u("第一聯：繳款人收執聯"), u("EV繳費單-超商收執聯"), u("應繳金額:1,200元整"),
                                u("(條碼一)"), u("(條碼二)"), u("(條碼三)"), u("第二聯：超商收執聯")})
        QVERIFY2(text.contains(part), qPrintable(part + u(" in ") + text));
}

// 指定印表機 with a page range on one slip or a run of slips: the slips the
// range names are printed; a range naming none prints nothing (not every
// slip) and the clerk is told.
void TestBillSlipPrint::pagesTheSlipsLackAreNotPrinted_data()
{
    QTest::addColumn<int>("slips");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("printed"); // 0: no job
    QTest::newRow("page 2 of one slip") << 1 << "2" << 0;
    QTest::newRow("page 3 of a run of two") << 2 << "3" << 0;
    QTest::newRow("page 0 of a run of two") << 2 << "0" << 0;
    QTest::newRow("page 2 of a run of two") << 2 << "2" << 1;
    QTest::newRow("pages 1-5 of a run of two") << 2 << "1-5" << 2;
}

void TestBillSlipPrint::pagesTheSlipsLackAreNotPrinted()
{
    QFETCH(int, slips);
    QFETCH(QString, range);
    QFETCH(int, printed);
    PrintJobs jobs;
    frmVSPBlank form;
    BillSlip::StartSlipDoc(*form.vsp);
    BillRec bill = ExampleBill();
    BillSlip::GetBarCode(bill);
    for (int i = 0; i < slips; ++i) {
        if (i > 0)
            form.vsp->NewPage();
        BillSlip::PrintBill(*form.vsp, bill);
    }
    form.vsp->EndDoc();
    QCOMPARE(form.vsp->PageCount(), slips);
    PrintDialogDriver dialog;
    dialog.pages(range).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    QTest::mouseClick(form.cmdSetupPrinter, Qt::LeftButton);
    QVERIFY(dialog.done());
    if (printed == 0) {
        const QString why = NothingPrintedButTold(jobs, m_ui->requests, u("沒有可列印的頁面"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        return;
    }
    const std::optional<PrintJob> job = jobs.next(u("A4辦公室"));
    QVERIFY(job);
    QCOMPARE(job->pages(), printed);
    QVERIFY(job->flatText().contains(u("繳費單")));
    QCOMPARE(jobs.sent().size(), 1);
    QCOMPARE(m_ui->count(u("warning")), 0);
}

QTEST_MAIN(TestBillSlipPrint)
#include "tst_billslipprint.moc"
