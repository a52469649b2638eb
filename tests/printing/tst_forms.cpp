// The preview forms: reset and mirror grid, toolbar, printer checks, text
// printing and the logo.
#include "ScriptedUi.h"
#include "app/Globals.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"
#include "printing/frmVSPTOV.h"

#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the preview forms through their buttons and public methods, and checks the resulting
// state of the form, its vsp document and its mirror grid. ScriptedUi stands in for the dialogs:
// it returns queued answers, treats an unanswered print dialog as cancelled and records the
// requests that the tests count. Before each test init sets the globals and a fixed printer list,
// which forms built afterwards work with, and cleanup drops that list again. Tests that need pages
// build them with the pages helper before clicking.
class TstForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadSettings();
    void resetPageMirror();
    void addFGLine_data();
    void addFGLine();
    void mirrorFollowsSeparatorsSetAfterReset();
    void blankResetSettings();
    void paging();
    void setupPrinterOnEmptyDocumentDoesNothing();
    void setupPrinterConfirmedPrintsAll();
    void printFailureIsReported();
    void printFailureSaysWhy_data();
    void printFailureSaysWhy();
    void checkSysPrinter_data();
    void checkSysPrinter();
    void isPrinterInstalledIsExact();
    void printTxtLandscapeAndStamped();
    void logoFromSettings();
    void stripClickSwitchesDisplay();
    void exitHides();

private:
    QTemporaryDir m_dir;
};

// Runs before each test and data row. The logo name is cleared because logoFromSettings changes
// it, and a form built later would pick it up.
void TstForms::init()
{
    gCustName = QStringLiteral("測試公司");
    gLogoFile.clear();
    gAppPath = m_dir.path();
    gAppName = QStringLiteral("TOV");
    ReportPrinter::setInstalledPrinters(QStringList{"P7", "PL1", "HP LaserJet"});
}

void TstForms::cleanup()
{
    // Passing no list takes back the fixed one from init.
    ReportPrinter::setInstalledPrinters(std::nullopt);
}

// These values must be in place straight after construction, before any ResetPage. Lengths are in
// twips, 1440 to the inch, so the top margin of 1200 is five sixths of an inch.
void TstForms::loadSettings()
{
    ScriptedUi ui;
    frmPrint f;
    QCOMPARE(f.windowTitle(), QStringLiteral("報表預覽畫面"));
    QCOMPARE(f.vsp->TableSep(), QStringLiteral("#;"));
    QCOMPARE(f.vsp->MarginTop(), 1200.0);
    QCOMPARE(f.vsp->MarginBottom(), 1000.0);
    QCOMPARE(f.vsp->FontName(), QStringLiteral("標楷體"));
    QCOMPARE(f.vsp->FontSize(), 10.0);
    QCOMPARE(f.vsp->Zoom(), 80);
    QCOMPARE(f.vsp->TableBorder(), 7);
    QVERIFY(f.cmdSaveDoc->isHidden());
    QCOMPARE(f.cmdSaveDoc->text(), QStringLiteral("存檔"));
    QCOMPARE(f.cmdPrint->text(), QStringLiteral("&P 列印"));
    QCOMPARE(f.cmdFirst->toolTip(), QStringLiteral("第一頁"));
    frmVSPTOV t;
    QCOMPARE(t.vsp->MarginTop(), 750.0);
    // This form has neither a mirror grid nor a CSV button. Code that handles the forms alike must
    // check both pointers before use.
    QVERIFY(!t.fgList);
    QVERIFY(!t.cmdSaveDoc);
}

// The column count decides whether the report can be saved: without one the mirror gets 100
// columns and the save button is hidden, with one the button appears. Each reset also empties the
// grid.
void TstForms::resetPageMirror()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage();
    QCOMPARE(f.mirror()->cols(), 100);
    QVERIFY(f.cmdSaveDoc->isHidden());
    f.ResetPage(7);
    QCOMPARE(f.mirror()->cols(), 7);
    QVERIFY(!f.cmdSaveDoc->isHidden());
    f.AddFGLine(QStringLiteral("a#b;"));
    f.AddFGLine(QStringLiteral("c#d;"));
    QCOMPARE(f.mirror()->rows(), 2);
    f.ResetPage(7);
    QCOMPARE(f.mirror()->rows(), 0);
    QCOMPARE(f.mirror()->fixedRows(), 0);
    // A report's changed settings go back at reset.
    f.vsp->setFontBold(true);
    f.vsp->setFontSize(16);
    f.vsp->setTableSep(QStringLiteral("|;"));
    f.vsp->setTextAlign(7);
    f.ResetPage();
    QVERIFY(!f.vsp->FontBold());
    QCOMPARE(f.vsp->FontSize(), 10.0);
    QCOMPARE(f.vsp->TableSep(), QStringLiteral("#;"));
    QCOMPARE(f.vsp->TextAlign(), 6);
}

// The row-end mark is dropped, and a separator at the end of the line opens no extra value.
// Missing cells are filled with empty text up to the four columns, and an empty line still takes a
// row.
void TstForms::addFGLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("two cells with row end") << "甲|乙;" << QStringList{"甲", "乙", "", ""};
    QTest::newRow("two cells without") << "甲|乙" << QStringList{"甲", "乙", "", ""};
    QTest::newRow("ends with separator") << "甲|乙|" << QStringList{"甲", "乙", "", ""};
    QTest::newRow("empty value") << "" << QStringList{"", "", "", ""};
    QTest::newRow("title") << "客服記錄表" << QStringList{"客服記錄表", "", "", ""};
}

void TstForms::addFGLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(4);
    f.AddFGLine(line);
    QCOMPARE(f.mirror()->rows(), 1);
    QCOMPARE(f.mirror()->rowTexts(0), cells);
}

// The separators are looked up when a line is added, not when the page is reset. With "|;" set,
// "a|b#c;" therefore splits into "a" and "b#c", and the default mark # is ordinary text.
void TstForms::mirrorFollowsSeparatorsSetAfterReset()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage(3);
    f.vsp->setTableSep(QStringLiteral("|;"));
    f.AddFGLine(QStringLiteral("a|b#c;"));
    QCOMPARE(f.mirror()->rowTexts(0), (QStringList{"a", "b#c", ""}));
    QCOMPARE(f.mirror()->colSeparator(), QStringLiteral("|"));
    // Cells handed as a list stay whole.
    f.AddFGLine(QStringList{"x|y", "z;"});
    QCOMPARE(f.mirror()->rowTexts(1), (QStringList{"x|y", "z;", ""}));
}

// Both save buttons follow the column count: they are hidden at first, shown after ResetPage(10)
// and hidden again by a reset without a count.
void TstForms::blankResetSettings()
{
    ScriptedUi ui;
    frmVSPBlank f;
    QVERIFY(!f.FOOTER_PAGENO);
    QVERIFY(f.cmdSaveXLS->isHidden());
    QCOMPARE(f.cmdSaveXLS->text(), QStringLiteral("存檔XLS"));
    QCOMPARE(f.cmdSaveDoc->text(), QStringLiteral("存檔CSV"));
    f.ResetPage(10);
    QCOMPARE(f.vsp->TableSep(), QStringLiteral("|;"));
    QCOMPARE(f.vsp->FontName(), QStringLiteral("細明體"));
    QCOMPARE(f.vsp->MarginTop(), 1200.0);
    QCOMPARE(f.vsp->MarginBottom(), 1000.0);
    QVERIFY(!f.cmdSaveXLS->isHidden());
    QVERIFY(!f.cmdSaveDoc->isHidden());
    f.ResetPage();
    QVERIFY(f.cmdSaveXLS->isHidden());
    QVERIFY(f.cmdSaveDoc->isHidden());
}

// A new page is started before each page but the first, so n gives exactly n pages with no blank
// one at the front. Each page holds its own number as text.
static void pages(PreviewForm& f, int n)
{
    f.vsp->StartDoc();
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            f.vsp->NewPage();
        f.vsp->Paragraph(QString::number(i));
    }
    f.vsp->EndDoc();
}

// The buttons stop at both ends: Previous on page 1 and Next on page 12 change nothing. The footer
// names the total as well, as in 3/12.
void TstForms::paging()
{
    ScriptedUi ui;
    frmPrint f;
    pages(f, 12);
    QCOMPARE(f.vsp->PreviewPage(), 1);
    f.cmdPrevious->click();
    QCOMPARE(f.vsp->PreviewPage(), 1);
    f.cmdNext->click();
    f.cmdNext->click();
    QCOMPARE(f.vsp->PreviewPage(), 3);
    QVERIFY(f.vsp->findText(3, QStringLiteral("頁次:3/12")));
    f.cmdLast->click();
    QCOMPARE(f.vsp->PreviewPage(), 12);
    f.cmdNext->click();
    QCOMPARE(f.vsp->PreviewPage(), 12);
    f.cmdFirst->click();
    QCOMPARE(f.vsp->PreviewPage(), 1);
}

void TstForms::setupPrinterOnEmptyDocumentDoesNothing()
{
    ScriptedUi ui;
    frmPrint f;
    f.cmdSetupPrinter->click();
    // Not even the print dialog is opened when there are no pages.
    QCOMPARE(ui.requests.size(), 0);
}

// The steps depend on each other: a print to a file, a cancelled dialog, then a print to a chosen
// printer. The last one shows that the file name of the first does not stick.
void TstForms::setupPrinterConfirmedPrintsAll()
{
    ScriptedUi ui;
    frmPrint f;
    pages(f, 2);
    const QString pdf = m_dir.filePath(QStringLiteral("setup.pdf"));
    // Remembered before the dialog, because its answer names both a printer and a file, and the
    // file must win without changing the printer.
    const QString device = f.vsp->Device();
    ui.answer(QStringLiteral("printDialog"), true,
              {{QStringLiteral("printer"), QStringLiteral("PL1")}, {QStringLiteral("outputFile"), pdf}});
    f.cmdSetupPrinter->click();
    QCOMPARE(ui.count(QStringLiteral("printDialog")), 1);
    // A file is for this print: the printer stays as it was.
    QCOMPARE(f.vsp->Device(), device);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Cancelled: nothing printed.
    QFile::remove(pdf);
    // No answer is queued for this click, so the dialog counts as cancelled. The PDF was removed
    // first, so its return would show an unwanted print.
    f.cmdSetupPrinter->click();
    QVERIFY(!QFile::exists(pdf));
    // A printer chosen after the file: later prints no longer go to the file.
    ui.answer(QStringLiteral("printDialog"), true, {{QStringLiteral("printer"), QStringLiteral("PL1")}});
    f.cmdSetupPrinter->click();
    QCOMPARE(f.vsp->Device(), QStringLiteral("PL1"));
    QVERIFY(f.vsp->OutputFileName().isEmpty());
    QVERIFY(!QFile::exists(pdf));
    // The page set-up dialog is kind 1.
    ui.answer(QStringLiteral("pageSetup"), true, {{QStringLiteral("orientation"), 1}});
    f.cmdSetupPage_Click();
    QCOMPARE(f.vsp->Orientation(), 1);
}

void TstForms::printFailureIsReported()
{
    ScriptedUi ui;
    frmPrint f;
    pages(f, 1);
    // Printing to a file in a folder that does not exist fails without needing a printer. The
    // button must be enabled again afterwards, so the operator can retry.
    f.vsp->setOutputFileName(m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    f.cmdPrint->click();
    QVERIFY(f.cmdPrint->isEnabled());
    QCOMPARE(ui.count(QStringLiteral("warning")), 1);
}

// A print that fails says why, on each button that prints; without a
// printer it points to the PDF file the printer choice offers.
void TstForms::printFailureSaysWhy_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("file"); // "" prints to the printer
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("pointsToPdf");
    const QString missing = QStringLiteral("不存在的印表機");
    QTest::newRow("列印, no printer at all")
        << "cmdPrint" << QString() << QString() << QStringLiteral("本機沒有安裝印表機") << true;
    QTest::newRow("列印本頁, no printer at all")
        << "cmdPrintPage" << QString() << QString() << QStringLiteral("本機沒有安裝印表機") << true;
    QTest::newRow("列印, a printer that is not there")
        << "cmdPrint" << missing << QString() << QStringLiteral("找不到印表機「不存在的印表機」") << true;
    QTest::newRow("指定印表機, a printer that is not there")
        << "cmdSetupPrinter" << missing << QString() << QStringLiteral("找不到印表機「不存在的印表機」") << true;
    QTest::newRow("列印, a file in a missing folder")
        << "cmdPrint" << QString() << "no/such/folder/x.pdf" << QStringLiteral("無法寫入檔案「") << false;
}

void TstForms::printFailureSaysWhy()
{
    QFETCH(QString, button);
    QFETCH(QString, device);
    QFETCH(QString, file);
    QFETCH(QString, why);
    QFETCH(bool, pointsToPdf);
    // Asks for the machine's real printers, not the list from init. With an empty device name a
    // real printer could take the job, and the expected failure would not come.
    if (file.isEmpty() && device.isEmpty() && !QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has printers");
    ScriptedUi ui;
    frmPrint f;
    pages(f, 2);
    f.vsp->setDevice(device);
    f.vsp->setOutputFileName(file.isEmpty() ? QString() : m_dir.filePath(file));
    // This button prints to the printer picked in its dialog, so the missing name has to be in the
    // answer as well.
    if (button == "cmdSetupPrinter")
        ui.answer(QStringLiteral("printDialog"), true, {{QStringLiteral("printer"), device}});
    // Looks the button up by object name, so the names in the data rows must match the ones the
    // form sets.
    f.findChild<QPushButton*>(button)->click();
    const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes.first().args.value(QStringLiteral("text")).toString();
    QVERIFY2(text.contains(QStringLiteral("列印失敗: ") + why), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("指定印表機")) && text.contains(QStringLiteral("列印到檔案（PDF）")),
             pointsToPdf);
}

// Names are compared with their case, so P7 passes and p7 warns. CPrinter passes although it is
// not in the list from init, so a name need not be in that list to be accepted.
void TstForms::checkSysPrinter_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("warns");
    QTest::newRow("P7") << "P7" << false;
    QTest::newRow("PL1") << "PL1" << false;
    QTest::newRow("CPrinter") << "CPrinter" << false;
    QTest::newRow("p7") << "p7" << true;
    QTest::newRow("P8") << "P8" << true;
    QTest::newRow("PL8") << "PL8" << true;
}

void TstForms::checkSysPrinter()
{
    QFETCH(QString, device);
    QFETCH(bool, warns);
    ScriptedUi ui;
    frmPrint f;
    f.vsp->setDevice(device);
    f.CheckSysPrinter();
    QCOMPARE(ui.count(QStringLiteral("frmSure")), warns ? 1 : 0);
    if (warns) {
        const UiRequest r = ui.requestsOf(QStringLiteral("frmSure")).first();
        QCOMPARE(r.args.value("msg").toString(),
                 QStringLiteral("系統預設印表機好像設錯了\n") + device + QStringLiteral(":不是A4印表機"));
        QCOMPARE(r.args.value("title").toString(), QStringLiteral("訊息視窗"));
        QCOMPARE(r.args.value("return").toString(), QStringLiteral("N"));
    }
}

// Part of a name, another case and an empty name all fail. Devices counts from zero, so index 1 is
// the second of the three names from init.
void TstForms::isPrinterInstalledIsExact()
{
    ScriptedUi ui;
    frmVSPBlank f;
    QVERIFY(f.IsPrinterInstalled(QStringLiteral("HP LaserJet")));
    QVERIFY(!f.IsPrinterInstalled(QStringLiteral("hp laserjet")));
    QVERIFY(!f.IsPrinterInstalled(QStringLiteral("HP")));
    QVERIFY(!f.IsPrinterInstalled(QString()));
    QCOMPARE(f.vsp->NDevices(), 3);
    QCOMPARE(f.vsp->Devices(1), QStringLiteral("PL1"));
}

// Orientation 1 is landscape, which the page being wider than high confirms, and 0 is portrait.
// The text comes once from an edit box and once as a plain string.
void TstForms::printTxtLandscapeAndStamped()
{
    ScriptedUi ui;
    frmPrint f;
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("第一行\n第二行"));
    f.PrintTXT(&box, QStringLiteral("Landscape"));
    QVERIFY(f.isVisible());
    QCOMPARE(f.vsp->Orientation(), 1);
    QCOMPARE(f.vsp->Zoom(), 45);
    QCOMPARE(f.vsp->MarginLeft(), 1200.0);
    QVERIFY(f.vsp->PageWidth() > f.vsp->PageHeight());
    QVERIFY(f.vsp->findText(1, QStringLiteral("第二行")));
    QVERIFY(f.vsp->findText(1, QStringLiteral("頁次:1/1")));
    f.hide();
    f.PrintTXT(QStringLiteral("x"), QStringLiteral("landscape")); // only the exact word
    QCOMPARE(f.vsp->Orientation(), 0);
    f.hide();
}

// The logo name is relative and is found under gAppPath, which init points at this folder. The
// name must be set before the form is built.
void TstForms::logoFromSettings()
{
    ScriptedUi ui;
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.setDotsPerMeterX(3780); // 96 dpi
    logo.setDotsPerMeterY(3780);
    QVERIFY(logo.save(m_dir.filePath(QStringLiteral("logo.png"))));
    gLogoFile = QStringLiteral("logo.png");
    frmPrint f;
    pages(f, 1);
    const PrintItem* pic = nullptr;
    // Keeps the last picture on the page; the pointer is checked below before it is used.
    for (const PrintItem& it : f.vsp->page(1).items)
        if (it.kind == PrintItem::Picture)
            pic = &it;
    QVERIFY(pic);
    QCOMPARE(pic->image.width(), 64);
    // 64 pixels at 96 dpi are two thirds of an inch, and at 1440 units to the inch that is 960.
    // The small tolerance absorbs the rounding of 3780 dots per metre.
    QVERIFY(qAbs(pic->rect.width() - 960) < 2); // 64 px at 96 dpi
    // A file that is no picture leaves the built-in icon.
    QFile bad(m_dir.filePath(QStringLiteral("bad.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    gLogoFile = QStringLiteral("bad.png");
    frmPrint g;
    // The built-in icon is 32 pixels wide and the test logo 64, so the width tells which of the
    // two is in use.
    QCOMPARE(g.imgLogo.width(), 32);
}

// Clicks two pixels from the right end of the strip. The first click changes mode 3 to 0 and the
// second brings 3 back.
void TstForms::stripClickSwitchesDisplay()
{
    ScriptedUi ui;
    frmPrint f;
    QCOMPARE(f.vsp->DisplayMode(), 3);
    QTest::mouseClick(f.vsFrame, Qt::LeftButton, {}, QPoint(f.vsFrame->width() - 2, 2));
    QCOMPARE(f.vsp->DisplayMode(), 0);
    QTest::mouseClick(f.vsFrame, Qt::LeftButton, {}, QPoint(f.vsFrame->width() - 2, 2));
    QCOMPARE(f.vsp->DisplayMode(), 3);
}

// The exit button only hides the form, so the same object can be shown again. The Escape key must
// do the same.
void TstForms::exitHides()
{
    ScriptedUi ui;
    frmVSPBlank f;
    f.show();
    QVERIFY(f.isVisible());
    f.cmdExit->click();
    QVERIFY(!f.isVisible());
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(TstForms)
#include "tst_forms.moc"
