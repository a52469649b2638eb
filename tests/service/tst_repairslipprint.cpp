// The repair slip printed as the clerk prints it, on the test spooler's
// queues: 送修單 on the service-log window, then 列印 (or 指定印表機) on its
// preview; what reached the queue is the slip on that printer's own paper,
// every line of every value on a sheet inside the margins.
#include "ActingUi.h"
#include "PrintDialogDriver.h"
#include "PrintJobs.h"
#include "TestDb.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/UserSettings.h"
#include "dialogs/MainForm.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "service/RepairSlip.h"
#include "service/fmServLog.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A long value whose every part can be found again: numbered pieces.
QString numbered(const QString& word, int pieces)
{
    QString text;
    for (int i = 1; i <= pieces; ++i)
        text += word + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("段");
    return text;
}

} // namespace

class TestRepairSlipPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void slipOnItsPrinterPaper_data();
    void slipOnItsPrinterPaper();
    void fileOnceThenSlipPrinter();
    void pagesTheSlipLacksAreNotPrinted_data();
    void pagesTheSlipLacksAreNotPrinted();

private:
    fmServLog* window();
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<ActingUi> m_ui;
    QWidget* m_mainBefore = nullptr;
    std::unique_ptr<QWidget> m_main;
};

void TestRepairSlipPrint::init()
{
    PRINTJOBS_OR_SKIP();
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    gAppName = QStringLiteral("TOV");
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite), qPrintable(m_env->error()));
    QVERIFY(TestDb::addStores(*gConn, {{u("全家"), u("台北店")}}));
    m_ui = std::make_unique<ActingUi>();
    // The main window's printer box, empty unless a row fills it.
    m_main = std::make_unique<QWidget>();
    auto* box = new QLineEdit(m_main.get());
    box->setObjectName(u("txtPrinter"));
    m_mainBefore = gMainForm;
    gMainForm = m_main.get();
}

void TestRepairSlipPrint::cleanup()
{
    delete fmServLog::current();
    delete frmVSPBlank::instance();
    gMainForm = m_mainBefore;
    m_main.reset();
    m_ui.reset();
    m_env.reset();
}

fmServLog* TestRepairSlipPrint::window()
{
    fmServLog* w = fmServLog::instance();
    w->loadNew(u("全家"), u("台北店"), u("QJ62"));
    w->show();
    return w;
}

// On the slip printer (stored for slips, or the main window's choice) and
// on an A4 printer: the slip on that paper, its title, every label and
// every line of every value, a description longer than a page too, on sheets,
// inside the margins.
void TestRepairSlipPrint::slipOnItsPrinterPaper_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mainPrinter");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QSizeF>("paper");
    QTest::newRow("stored slip printer") << u("SLIP80") << QString() << u("SLIP80") << QSizeF(227, 567);
    QTest::newRow("main window's A4 printer") << u("SLIP80") << u("A4辦公室") << u("A4辦公室") << QSizeF(595, 842);
    QTest::newRow("main window's slip printer") << QString() << u("SLIP80") << u("SLIP80") << QSizeF(227, 567);
}

void TestRepairSlipPrint::slipOnItsPrinterPaper()
{
    QFETCH(QString, stored);
    QFETCH(QString, mainPrinter);
    QFETCH(QString, queue);
    QFETCH(QSizeF, paper);
    QVERIFY(UserSettings::setText(RepairSlip::kSlipPrinter, stored));
    gMainForm->findChild<QLineEdit*>(u("txtPrinter"))->setText(mainPrinter);
    PrintJobs jobs;
    fmServLog* w = window();
    // 1350 characters: well over a page in the value's column.
    const QString description = numbered(u("問題描述第"), 150);
    const QString process = numbered(u("過程"), 20) + u("\r\n") + numbered(u("第二行"), 5);
    w->txtProcessRmk->setPlainText(description);
    w->txtFollowRmk->setPlainText(process);
    w->txtContact->setText(u("王小明"));
    double bottomMargin = 0;
    m_ui->actions[u("frmVSPBlank")] = [&](const UiRequest& r) {
        auto* form = qobject_cast<frmVSPBlank*>(r.args.value(u("form")).value<QObject*>());
        if (form) {
            bottomMargin = form->vsp->MarginBottom() / 20.0;
            QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        }
        return UiAnswer{form != nullptr, {}};
    };
    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    QCOMPARE(m_ui->count(u("frmVSPBlank")), 1);
    QCOMPARE(m_ui->count(u("warning")), 0);
    // Laid out on the printer's paper: nothing to make smaller.
    QCOMPARE(m_ui->count(u("frmSure")), 0);

    const std::optional<PrintJob> job = jobs.next(queue);
    QVERIFY(job);
    QCOMPARE(jobs.sent().size(), 1);
    for (int p = 1; p <= job->pages(); ++p) {
        const QSizeF size = job->pageSize(p);
        QVERIFY2(qAbs(size.width() - paper.width()) < 2 && qAbs(size.height() - paper.height()) < 2,
                 qPrintable(QStringLiteral("page %1: %2 x %3").arg(p).arg(size.width()).arg(size.height())));
        for (const PrintJob::Word& word : job->words(p))
            QVERIFY2(word.box.left() >= 0 && word.box.right() <= size.width() + 0.5 && word.box.top() >= 0
                         && word.box.bottom() <= size.height() - bottomMargin + 0.5,
                     qPrintable(QStringLiteral("page %1: %2 at %3,%4 - %5,%6")
                                    .arg(p)
                                    .arg(word.text)
                                    .arg(word.box.left())
                                    .arg(word.box.top())
                                    .arg(word.box.right())
                                    .arg(word.box.bottom())));
    }
    const QString text = job->flatText();
    for (const QString& part : {u("澄岳系統_送修單"), u("客戶全家"), u("分店台北店"), u("聯絡人王小明"), u("處理日")})
        QVERIFY2(text.contains(part), qPrintable(part + u(" in ") + text.left(400)));
    // Every line of the long values, in order.
    QVERIFY2(text.contains(u("描述") + description), qPrintable(text));
    QVERIFY2(text.contains(u("過程") + QString(process).remove(QStringLiteral("\r\n"))), qPrintable(text));
}

// 列印到檔案 once, from one slip's preview: the next slip's 列印 goes to the
// slip printer, not to that file.
void TestRepairSlipPrint::fileOnceThenSlipPrinter()
{
    QVERIFY(UserSettings::setText(RepairSlip::kSlipPrinter, u("SLIP80")));
    PrintJobs jobs;
    fmServLog* w = window();
    w->txtProcessRmk->setPlainText(u("印表機沒有反應"));
    const QString pdf = m_env->filePath(QStringLiteral("slip.pdf"));
    PrintDialogDriver dialog;
    dialog.toFile(pdf).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    bool toFile = true;
    m_ui->actions[u("frmVSPBlank")] = [&](const UiRequest& r) {
        auto* form = qobject_cast<frmVSPBlank*>(r.args.value(u("form")).value<QObject*>());
        if (form)
            QTest::mouseClick(toFile ? form->cmdSetupPrinter : form->cmdPrint, Qt::LeftButton);
        return UiAnswer{form != nullptr, {}};
    };
    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    QVERIFY(dialog.done());
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(QFile::remove(pdf));
    QCOMPARE(jobs.sent(), QStringList());

    toFile = false;
    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));
    const std::optional<PrintJob> job = jobs.next(u("SLIP80"));
    QVERIFY(job);
    QVERIFY(job->flatText().contains(u("描述印表機沒有反應")));
    QCOMPARE(m_ui->count(u("warning")), 0);
}

// 指定印表機 on a one-page repair slip's preview with a page range: the
// page the range names is printed; a range naming none prints nothing (not
// the slip) and the clerk is told.
void TestRepairSlipPrint::pagesTheSlipLacksAreNotPrinted_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("printed"); // 0: no job
    QTest::newRow("page 2") << "2" << 0;
    QTest::newRow("written backwards") << "2-1" << 0;
    QTest::newRow("pages 1-3") << "1-3" << 1;
}

void TestRepairSlipPrint::pagesTheSlipLacksAreNotPrinted()
{
    QFETCH(QString, range);
    QFETCH(int, printed);
    QVERIFY(UserSettings::setText(RepairSlip::kSlipPrinter, u("A4辦公室")));
    PrintJobs jobs;
    fmServLog* w = window();
    w->txtProcessRmk->setPlainText(u("印表機沒有反應"));
    PrintDialogDriver dialog;
    dialog.pages(range).finish();
    m_ui->actions[u("printDialog")] = [&](const UiRequest& r) { return dialog.serve(r); };
    int pages = 0;
    m_ui->actions[u("frmVSPBlank")] = [&](const UiRequest& r) {
        auto* form = qobject_cast<frmVSPBlank*>(r.args.value(u("form")).value<QObject*>());
        if (form) {
            pages = form->vsp->PageCount();
            QTest::mouseClick(form->cmdSetupPrinter, Qt::LeftButton);
        }
        return UiAnswer{form != nullptr, {}};
    };
    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    QCOMPARE(pages, 1);
    QVERIFY(dialog.done());
    if (printed == 0) {
        const QString why = NothingPrintedButTold(jobs, m_ui->requests, u("沒有可列印的頁面"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        return;
    }
    const std::optional<PrintJob> job = jobs.next(u("A4辦公室"));
    QVERIFY(job);
    QCOMPARE(job->pages(), printed);
    QVERIFY(job->flatText().contains(u("描述印表機沒有反應")));
    QCOMPARE(jobs.sent().size(), 1);
    QCOMPARE(m_ui->count(u("warning")), 0);
}

QTEST_MAIN(TestRepairSlipPrint)
#include "tst_repairslipprint.moc"
