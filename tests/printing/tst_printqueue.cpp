// Printing as the clerk does, on the test spooler's queues: the preview's
// buttons and Qt's own print dialog on screen, then what reached the queue
// (pages, their paper and text, copies, orientation) and what the clerk was
// told.
#include "ActingUi.h"
#include "PrintDialogDriver.h"
#include "PrintJobs.h"

#include "app/Globals.h"
#include "core/UserSettings.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The mark each page carries.
QString mark(int page)
{
    return u("第%1頁").arg(page);
}

// A report of `pages` pages, each with its mark and a few table rows.
void report(frmPrint& f, int pages)
{
    f.ResetPage();
    f.fvHeader = u("測試報表");
    ReportPrinter& vsp = *f.vsp;
    vsp.setOrientation(0);
    vsp.StartDoc();
    vsp.setTableSep(u("|;"));
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            vsp.NewPage();
        vsp.setFontSize(14);
        vsp.Paragraph(mark(p));
        vsp.setFontSize(10);
        vsp.AddTable(u("<1500|<3000;"), u("編號|內容"), u("%1-1|甲;%1-2|乙;").arg(p), 0x00FFFF, 0, false);
    }
    vsp.EndDoc();
}

// The marks of a job's pages, in the order printed.
QStringList marksOf(const PrintJob& job)
{
    QStringList marks;
    for (int p = 1; p <= job.pages(); ++p)
        for (const QString& line : job.lines(p))
            if (line.startsWith(u("第")) && line.endsWith(u("頁")))
                marks.append(line);
    return marks;
}

const QSizeF kA4(595, 842), kSlip(227, 567), kLetter(612, 792);

bool samePaper(const QSizeF& a, const QSizeF& b)
{
    return qAbs(a.width() - b.width()) < 2 && qAbs(a.height() - b.height()) < 2;
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogChoicesReachTheJob_data();
    void dialogChoicesReachTheJob();
    void pagesTheReportLacksAreNotPrinted_data();
    void pagesTheReportLacksAreNotPrinted();
    void chosenPrinterLeavesLaterReportsWhole();
    void reportOnOtherPaperIsToldFirst_data();
    void reportOnOtherPaperIsToldFirst();
    void fileOnceCapturesNothingLater();
    void printThatDoesNotHappenIsTold_data();
    void printThatDoesNotHappenIsTold();

private:
    QString errorFile() const;
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    std::unique_ptr<ActingUi> m_ui;
};

void TestPrintQueue::initTestCase()
{
    // The spooler reads a user's own settings (lpoptions) from the home
    // folder: this program's are its own.
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TestPrintQueue::init()
{
    PRINTJOBS_OR_SKIP();
    gAppPath = m_dir.path();
    gAppName = QStringLiteral("TOV");
    gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
    gLogFile = m_dir.filePath(QStringLiteral("TOV.LOG"));
    QFile::remove(gErrFile);
    gCustName = u("測試公司");
    m_ui = std::make_unique<ActingUi>();
}

void TestPrintQueue::cleanup()
{
    m_ui.reset();
    if (!PrintJobs::folder().isEmpty())
        PrintJobs::run(QStringLiteral("lpoptions"), {QStringLiteral("-x"), u("A4辦公室/two")});
}

QString TestPrintQueue::errorFile() const
{
    QFile f(gErrFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void TestPrintQueue::dialogChoicesReachTheJob_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QStringList>("marks");
    const QStringList all{mark(1), mark(2), mark(3)};
    QTest::newRow("3 copies") << "copies 3" << u("A4辦公室") << 3 << false << all;
    QTest::newRow("2 copies on the slip printer") << "slip copies 2" << u("SLIP80") << 2 << false << all;
    QTest::newRow("an instance that prints two") << "instance" << u("A4辦公室") << 2 << false << all;
    QTest::newRow("landscape") << "landscape" << u("A4辦公室") << 1 << true << all;
    QTest::newRow("pages 2-3") << "pages 2-3" << u("A4辦公室") << 1 << false << QStringList{mark(2), mark(3)};
    QTest::newRow("pages 1,3") << "pages 1,3" << u("A4辦公室") << 1 << false << QStringList{mark(1), mark(3)};
    QTest::newRow("the page on screen") << "current" << u("A4辦公室") << 1 << false << QStringList{mark(2)};
    QTest::newRow("last page first") << "reverse" << u("A4辦公室") << 1 << false
                                     << QStringList{mark(3), mark(2), mark(1)};
}

void TestPrintQueue::dialogChoicesReachTheJob()
{
    QFETCH(QString, choice);
    QFETCH(QString, queue);
    QFETCH(int, copies);
    QFETCH(bool, landscape);
    QFETCH(QStringList, marks);
    if (choice == QLatin1String("instance"))
        QVERIFY(PrintJobs::run(
            QStringLiteral("lpoptions"),
            {QStringLiteral("-p"), u("A4辦公室/two"), QStringLiteral("-o"), QStringLiteral("copies=2")}));
    PrintJobs jobs;
    frmPrint f;
    report(f, 3);
    f.vsp->setPreviewPage(2);
    PrintDialogDriver dialog;
    if (choice == QLatin1String("copies 3"))
        dialog.copies(3);
    else if (choice == QLatin1String("slip copies 2"))
        dialog.choosePrinter(u("SLIP80")).copies(2);
    else if (choice == QLatin1String("instance"))
        dialog.choosePrinter(u("A4辦公室/two"));
    else if (choice == QLatin1String("landscape"))
        dialog.landscape();
    else if (choice.startsWith(QLatin1String("pages ")))
        dialog.pages(choice.mid(6));
    else if (choice == QLatin1String("current"))
        dialog.currentPage();
    else if (choice == QLatin1String("reverse"))
        dialog.reverse();
    dialog.finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    // A4 pages on the slip printer: the clerk is told and goes on.
    m_ui->actions[u("frmSure")] = [](const UiRequest&) { return UiAnswer{true, {}}; };
    QTest::mouseClick(f.cmdSetupPrinter, Qt::LeftButton);
    QVERIFY(dialog.done());
    QCOMPARE(m_ui->count(u("warning")), 0);

    const std::optional<PrintJob> job = jobs.next(queue);
    QVERIFY(job);
    QCOMPARE(job->copies, copies);
    QCOMPARE(marksOf(*job), marks);
    QCOMPARE(job->pages(), int(marks.size()));
    QCOMPARE(job->landscape(), landscape);
    QCOMPARE(job->hasOption(u("landscape")), landscape);
    // The pages sent are the ones to print: the spooler picks none among them.
    QVERIFY(!job->hasOption(u("page-ranges")));
    QVERIFY2(samePaper(job->pageSize(),
                       queue == u("SLIP80") ? kSlip
                           : landscape      ? kA4.transposed()
                                            : kA4),
             qPrintable(QStringLiteral("%1 x %2").arg(job->pageSize().width()).arg(job->pageSize().height())));
    QCOMPARE(jobs.sent().size(), 1);
    // The dialog offers the document's pages.
    QCOMPARE(dialog.shownMaxPage(), 3);
}

// A page range in the print dialog prints the pages of it the report has;
// one that gives none (past the end, page 0, backwards, empty) prints
// nothing and the clerk is told, never the whole report.
void TestPrintQueue::pagesTheReportLacksAreNotPrinted_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("marks"); // none: nothing printed
    QTest::newRow("past the end") << "4" << QStringList();
    QTest::newRow("a range past the end") << "4-5" << QStringList();
    QTest::newRow("page 0") << "0" << QStringList();
    QTest::newRow("written backwards") << "3-1" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("partly past the end") << "2-5" << QStringList{mark(2), mark(3)};
}

void TestPrintQueue::pagesTheReportLacksAreNotPrinted()
{
    QFETCH(QString, range);
    QFETCH(QStringList, marks);
    PrintJobs jobs;
    frmPrint f;
    report(f, 3);
    PrintDialogDriver dialog;
    dialog.pages(range).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    QTest::mouseClick(f.cmdSetupPrinter, Qt::LeftButton);
    QVERIFY(dialog.done());
    if (marks.isEmpty()) {
        const QString why = NothingPrintedButTold(jobs, m_ui->requests, u("沒有可列印的頁面"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(errorFile().contains(u("cmdSetupPrinter_Click")), qPrintable(errorFile()));
        return;
    }
    const std::optional<PrintJob> job = jobs.next(u("A4辦公室"));
    QVERIFY(job);
    QCOMPARE(job->pages(), int(marks.size()));
    QCOMPARE(marksOf(*job), marks);
    QCOMPARE(jobs.sent().size(), 1);
    QCOMPARE(m_ui->count(u("warning")), 0);
}

// The printer chosen once (a slip printer) and its paper: the job goes on
// that printer's paper, and every later report on the preview is still laid
// out whole on A4.
void TestPrintQueue::chosenPrinterLeavesLaterReportsWhole()
{
    PrintJobs jobs;
    frmPrint f;
    report(f, 3);
    PrintDialogDriver dialog;
    dialog.choosePrinter(u("SLIP80")).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    m_ui->actions[u("frmSure")] = [](const UiRequest&) { return UiAnswer{true, {}}; };
    QTest::mouseClick(f.cmdSetupPrinter, Qt::LeftButton);
    QVERIFY(dialog.done());
    std::optional<PrintJob> job = jobs.next(u("SLIP80"));
    QVERIFY(job);
    QCOMPARE(marksOf(*job), (QStringList{mark(1), mark(2), mark(3)}));
    QVERIFY(samePaper(job->pageSize(), kSlip));

    // The next report on the same preview.
    report(f, 3);
    QCOMPARE(f.vsp->PageCount(), 3);
    QCOMPARE(f.vsp->page(1).size.toSize(), QSize(11906, 16838));
    QVERIFY(f.vsp->pageTexts(2).contains(mark(2)));
    // 列印 goes to the printer chosen, on its paper, the pages whole.
    QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    job = jobs.next(u("SLIP80"));
    QVERIFY(job);
    QCOMPARE(job->pages(), 3);
    QCOMPARE(marksOf(*job), (QStringList{mark(1), mark(2), mark(3)}));
    // An A4 queue chosen again prints the report on A4 as laid out.
    PrintDialogDriver back;
    back.choosePrinter(u("A4辦公室")).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return back.serve(r); };
    QTest::mouseClick(f.cmdSetupPrinter, Qt::LeftButton);
    job = jobs.next(u("A4辦公室"));
    QVERIFY(job);
    QCOMPARE(job->pages(), 3);
    QVERIFY(samePaper(job->pageSize(), kA4));
    QCOMPARE(m_ui->count(u("warning")), 0);
}

// A report is laid out on A4, as drawn; a printer of other paper is told to
// the clerk before anything prints, and what the clerk lets print comes
// out whole on that paper.
void TestPrintQueue::reportOnOtherPaperIsToldFirst_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("told");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QSizeF>("paper");
    QTest::newRow("A4 printer") << u("A4辦公室") << false << true << kA4;
    QTest::newRow("Letter printer, printed") << u("LETTER") << true << true << kLetter;
    QTest::newRow("Letter printer, not printed") << u("LETTER") << true << false << QSizeF();
    QTest::newRow("slip printer, printed") << u("SLIP80") << true << true << kSlip;
}

void TestPrintQueue::reportOnOtherPaperIsToldFirst()
{
    QFETCH(QString, queue);
    QFETCH(bool, told);
    QFETCH(bool, goOn);
    QFETCH(QSizeF, paper);
    PrintJobs jobs;
    frmPrint f;
    f.vsp->setDevice(queue);
    report(f, 2);
    QCOMPARE(f.vsp->page(1).size.toSize(), QSize(11906, 16838));
    m_ui->actions[u("frmSure")] = [&](const UiRequest&) {
        // Told before anything reached the queue.
        [&] { QCOMPARE(jobs.sent(), QStringList()); }();
        return UiAnswer{goOn, {}};
    };
    QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    QCOMPARE(m_ui->count(u("frmSure")), told ? 1 : 0);
    if (told) {
        const QString text = m_ui->requests.last().args.value(u("msg")).toString();
        QVERIFY2(text.contains(queue + u(":不是A4印表機")), qPrintable(text));
    }
    if (!goOn) {
        QCOMPARE(jobs.sent(), QStringList());
        return;
    }
    const std::optional<PrintJob> job = jobs.next(queue);
    QVERIFY(job);
    QCOMPARE(job->pages(), 2);
    QVERIFY(samePaper(job->pageSize(), paper));
    QCOMPARE(marksOf(*job), (QStringList{mark(1), mark(2)}));
    // The whole page, stamps included, is on the sheet.
    QVERIFY(job->text(1).contains(u("頁次:1/2")));
    QVERIFY(job->text(2).contains(u("2-2")));
    QCOMPARE(m_ui->count(u("warning")), 0);
}

// 列印到檔案 is for that print: the next print goes to the printer again.
void TestPrintQueue::fileOnceCapturesNothingLater()
{
    PrintJobs jobs;
    frmPrint f;
    report(f, 2);
    const QString pdf = m_dir.filePath(QStringLiteral("once.pdf"));
    PrintDialogDriver dialog;
    dialog.toFile(pdf).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    QTest::mouseClick(f.cmdSetupPrinter, Qt::LeftButton);
    QVERIFY(dialog.done());
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(jobs.sent(), QStringList());
    QVERIFY(QFile::remove(pdf));
    QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));
    const std::optional<PrintJob> job = jobs.next(u("A4辦公室"));
    QVERIFY(job);
    QCOMPARE(job->pages(), 2);
    QCOMPARE(m_ui->count(u("warning")), 0);
}

// A queue that refuses the job, or is gone, is told to the clerk (box and
// error file) and nothing goes to any other queue.
void TestPrintQueue::printThatDoesNotHappenIsTold_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("queue"); // "" a queue of the test's own, removed before printing
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("tag");
    QTest::newRow("列印 on a refusing queue") << "cmdPrint" << u("REFUSING") << u("不接受列印工作") << "cmdPrint_Click";
    QTest::newRow("列印本頁 on a refusing queue")
        << "cmdPrintPage" << u("REFUSING") << u("不接受列印工作") << "cmdPrintPage_Click";
    QTest::newRow("指定印表機 of a refusing queue")
        << "cmdSetupPrinter" << u("REFUSING") << u("不接受列印工作") << "cmdSetupPrinter_Click";
    QTest::newRow("列印 on a queue removed") << "cmdPrint" << QString() << u("找不到印表機") << "cmdPrint_Click";
    QTest::newRow("列印本頁 on a queue removed")
        << "cmdPrintPage" << QString() << u("找不到印表機") << "cmdPrintPage_Click";
    QTest::newRow("列印 on the default queue, removed")
        << "cmdPrint" << u("default") << u("找不到印表機") << "cmdPrint_Click";
}

void TestPrintQueue::printThatDoesNotHappenIsTold()
{
    QFETCH(QString, button);
    QFETCH(QString, queue);
    QFETCH(QString, told);
    QFETCH(QString, tag);
    const bool removed = queue.isEmpty() || queue == QLatin1String("default");
    const QString own = QStringLiteral("GONE%1").arg(QCoreApplication::applicationPid());
    if (removed) {
        QVERIFY(PrintJobs::addQueue(own));
        // The user's default queue, for this program alone.
        if (queue == QLatin1String("default"))
            QVERIFY(PrintJobs::run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), own}));
    }
    PrintJobs jobs;
    frmPrint f;
    if (queue == QLatin1String("default"))
        QCOMPARE(f.vsp->Device(), own);
    else
        f.vsp->setDevice(removed ? own : queue);
    report(f, 2);
    if (removed) {
        QVERIFY(PrintJobs::removeQueue(own));
        if (queue == QLatin1String("default"))
            QVERIFY(PrintJobs::run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), u("A4辦公室")}));
    }
    PrintDialogDriver dialog;
    dialog.choosePrinter(queue).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    f.findChild<QPushButton*>(button)->click();
    const QList<UiRequest> boxes = [&] {
        QList<UiRequest> list;
        for (const UiRequest& r : m_ui->requests)
            if (r.dialog == u("warning"))
                list.append(r);
        return list;
    }();
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes.first().args.value(u("text")).toString();
    QVERIFY2(text.contains(u("列印失敗")) && text.contains(told), qPrintable(text));
    QVERIFY2(text.contains(removed ? own : queue), qPrintable(text));
    QVERIFY2(errorFile().contains(tag), qPrintable(errorFile()));
    // Nothing went to any queue.
    QCOMPARE(jobs.sent(), QStringList());
}

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
