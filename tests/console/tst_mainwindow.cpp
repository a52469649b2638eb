// The main window offscreen on a seeded SQLite database: start-up, picking
// a company, its stores with their columns, marking stores for the batch,
// the page guards, the settings page and the exit.
#include "ActingUi.h"
#include "GridClicks.h"
#include "OpenedLinks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/PageTabs.h"
#include "console/SettingsPage.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "console/MainWindowRules.h"
#include "console/FeatureButtons.h"
#include "console/MqUsers.h"
#include "console/fmTOV.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/CommandLogPage.h"
#include "remote/IdMenuPage.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/TableListWidget.h"
#include "app/Cp950.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/Twips.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FontPicker.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/frmFgDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QHeaderView>
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QDesktopServices>
#include <QUrl>

using namespace StoreList;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUp();
    void startUpFrozenColumns();
    void colouredControls();
    void noSystemCodes();
    void pickCompanyAndMarkStores();
    void storeClick();
    void formButtons_data();
    void formButtons();
    void formShownOrNot();
    void formButtonExtras();
    void bulletin();
    void mqUsers();
    void pageGuards();
    void pageKeys_data();
    void pageKeys();
    void doubleClicksByKeys_data();
    void doubleClicksByKeys();
    void operatorsPageOnFirstUse();
    void commandLogOnFirstUse();
    void pagesOnFirstUse_data();
    void pagesOnFirstUse();
    void settingsPage();
    void fontKeepsTheCalendarWhole();
    void fontSizeAsTyped_data();
    void fontSizeAsTyped();
    void exitAndClose();
    void backOfficeLinkStatus();
    void resultGridFreeze();
    void resultGridMenu();
    void dataPageLayout();

private:
    void makeWindow();
    std::unique_ptr<TestEnv> m_env;
    ScriptedUi* m_ui = nullptr;
    fmTOV* m_w = nullptr;
};

void TestMainWindow::init()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    m_ui = &m_env->ui();
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql"),
                                                    QStringLiteral("db/sqlite/seed.sql")}),
             qPrintable(m_env->error()));
    const char* rows[] = {
        "('全家', '台北店', 2, '10.1.1.2', 'pw2', '02-222', '張三', '2020/01/01', '[B]500', 'C1', '', 'note', 'AP2', '2024/01/01 00:00:00', '保固到2025')",
        "('全家', '新竹店', 1, '10.1.1.1', 'pw1', '03-111', '李四', '', '', '', '', '', 'AP1', '2015/01/01 00:00:00', '')",
        "('全家', '桃園店(閉)', 0, '10.1.1.0', 'pw0', '', '', '', '', '', '', '', '', '2024/01/01 00:00:00', '')",
        "('萊爾富', '高雄店', 1, '10.2.2.2', 'pw', '07-1', '', '', '', '', '', '', '', '2024/01/01 00:00:00', '')",
    };
    for (const char* r : rows)
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, TEL1, "
                                              "Contact, MCDateE, MCAmt, CustNo, EMail, Remark, AP7CID, FileDate, "
                                              "warrantyrmk) VALUES ")
                               + QString::fromUtf8(r)));
}

void TestMainWindow::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_ui = nullptr;
    m_env.reset();
}

void TestMainWindow::makeWindow()
{
    m_w = new fmTOV;
    m_w->setProgramEnder([] {});
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

void TestMainWindow::startUp()
{
    QFile help(m_env->filePath("TOVHelp.txt"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write("line one\r\nline two\r\n");
    help.close();
    makeWindow();
    QCOMPARE(m_w->tabPage->count(), 9);
    QCOMPARE(m_w->tabPage->caption(7), QStringLiteral("連線IDMENU"));
    QCOMPARE(m_w->tabPage->currentPage(), 0);
    QCOMPARE(m_w->windowTitle(), QString());
    QCOMPARE(m_w->lblMode->text(), QString());
    QCOMPARE(m_w->lblHead[2]->text(), QDate::currentDate().toString("yyyy/MM/dd"));
    // Companies, then the pseudo company.
    GridModel& corp = *m_w->page0->fgCorp->grid();
    QCOMPARE(corp.rows(), 4);
    QCOMPARE(corp.textMatrix(3, 0), RecentCorp());
    // System codes with QJ62 chosen, the default port, the grids laid out.
    QCOMPARE(m_w->page0->cboAPID->currentText(), QStringLiteral("QJ62"));
    QCOMPARE(m_w->page0->cboAPID->currentData().toInt(), 3501);
    QCOMPARE(m_w->page0->txtPortNo->text(), QStringLiteral("5901"));
    QCOMPARE(m_w->page0->fgIP->cols(), 19);
    QVERIFY(m_w->page0->fgIP->grid()->colHidden(ColRNo));
    // The store grid's given widths stay; a heading wider than its column
    // ("VNC密碼") widens it.
    QCOMPARE(m_w->page0->fgIP->grid()->colWidth(ColCorpName), 1365);
    QVERIFY(WidestTextTwips(m_w->page0->fgIP, ColVNCPWD) > 500);
    QVERIFY(m_w->page0->fgIP->colWidth(ColVNCPWD) >= WidestTextTwips(m_w->page0->fgIP, ColVNCPWD));
    QCOMPARE(m_w->page0->fgIP->frozenCols(), 3);
    QCOMPARE(m_w->page6()->fgLog->grid()->formatString(),
             QStringLiteral("客戶名稱|類型|狀態|傳送時間|回應時間|訊息|SQL"));
    QVERIFY(m_w->page6()->fgLog->grid()->colHidden(6));
    QVERIFY(m_w->batchList()->colHidden(0));
    // The help text is read when its page is first made.
    QVERIFY(!m_w->txtHelp);
    m_w->page5();
    QCOMPARE(m_w->txtHelp->toPlainText(), QStringLiteral("line one\nline two\n"));
    QVERIFY(m_w->page0->cmdVNC->isHidden());
    QCOMPARE(m_w->mvDBCode, QStringLiteral("01"));
    // The SQL console's and the batch's pages are made when first needed,
    // over the result grid and the batch list start-up made.
    QVERIFY(!m_w->fgSQL && !m_w->fgCustList);
    QVERIFY(!m_w->findChild<SqlCommandBox*>());
    QVERIFY(!m_w->findChild<QPushButton*>(QStringLiteral("cmdQryDB")));
    m_w->page1();
    QCOMPARE(m_w->fgSQL->grid(), m_w->mfgResult);
    QVERIFY(m_w->page1()->isAncestorOf(m_w->findChild<QPushButton*>(QStringLiteral("cmdQryDB"))));
    m_w->page3();
    QCOMPARE(m_w->fgCustList->grid(), m_w->batchList());
    QVERIFY(m_w->fgCustList->isColumnHidden(0));
    // The console's folders default to the program folder.
    QCOMPARE(QDir(m_w->console->txtSQLPath()->text()), QDir(gAppPath));
    QCOMPARE(m_ui->count("warning"), 0);
    QCOMPARE(m_ui->count("critical"), 0);
}

namespace {
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}
}

// The window's coloured controls show their colours as drawn: the head's
// and the mode's labels filled edge to edge (inside the title's box), the
// version in blue, the system combo box and the band's buttons on their
// faces (the style shades a face a little, hence the tolerance).
void TestMainWindow::colouredControls()
{
    makeWindow();
    struct Filled {
        QWidget* w;
        quint32 vb;
        int tolerance;
    };
    const QList<Filled> cases = {
        {m_w->lblHead[0], kEditBackColor, 0},      {m_w->lblHead[1], 0x0080FFFF, 0},
        {m_w->lblHead[2], 0x0080FFFF, 0},          {m_w->lblMode, 0x00FFC0C0, 0},
        {m_w->page0->cboAPID, kEditBackColor, 24}, {m_w->cmdWarranty, 0x00C0C0C0, 24},
        {m_w->cmdTestKDU, 0x00C0C0C0, 24},         {m_w->cmdExit, 0x00C0C0C0, 24},
    };
    for (const Filled& c : cases) {
        const QImage image = c.w->grab().toImage();
        // A label's corner inside its box; a face low in its middle, below
        // the caption and away from the frame.
        const QPoint at = qobject_cast<QLabel*>(c.w) ? QPoint(2, 2) : QPoint(image.width() / 2, image.height() - 3);
        const QColor seen = image.pixelColor(at);
        QVERIFY2(near(seen, VbColor(c.vb), c.tolerance),
                 qPrintable(c.w->objectName() + QLatin1String(": ") + seen.name()));
    }
    const QImage version = m_w->lblHead[0]->grab().toImage();
    bool blue = false;
    for (int y = 0; y < version.height() && !blue; ++y)
        for (int x = 0; x < version.width() && !blue; ++x) {
            const QColor c = version.pixelColor(x, y);
            blue = c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    QVERIFY(blue);
}

// The first company's stores, loaded at start-up before the window shows:
// the store grid's frozen columns show the same rows as the grid, and
// scrolled to the end from there they stop where the grid stops.
void TestMainWindow::startUpFrozenColumns()
{
    for (int i = 0; i < 40; ++i)
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, FileDate) "
                                              "VALUES ('AAA', 'S%1', %1, '1.1.1.%1', '2024/01/01 00:00:00')")
                                   .arg(i)));
    makeWindow();
    FlexGrid* ip = m_w->page0->fgIP;
    QCOMPARE(ip->rows(), 41);
    QTableView* frozen = ip->frozenView();
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->verticalHeader()->count(), ip->grid()->rowCount());
    QCOMPARE(frozen->verticalHeader()->length(), ip->verticalHeader()->length());
    QCOMPARE(frozen->verticalScrollBar()->maximum(), ip->verticalScrollBar()->maximum());
    frozen->verticalScrollBar()->setValue(frozen->verticalScrollBar()->maximum());
    frozen->verticalScrollBar()->setValue(frozen->verticalScrollBar()->value() + 1);
    QCOMPARE(frozen->verticalScrollBar()->value(), ip->verticalScrollBar()->value());
}

void TestMainWindow::noSystemCodes()
{
    QVERIFY(gConn->execute(QStringLiteral("DELETE FROM xxCODE WHERE CodeType = 'APID'")));
    makeWindow();
    // A critical box, and start-up goes on.
    QCOMPARE(m_ui->count("critical"), 1);
    QCOMPARE(m_ui->requestsOf("critical").first().args.value("text").toString(), QStringLiteral("系統代號載入失敗"));
    QCOMPARE(m_ui->count("warning"), 0);
    QCOMPARE(m_w->page0->cboAPID->count(), 0);
    QCOMPARE(m_w->page0->txtPortNo->text(), QStringLiteral("5901"));
}

void TestMainWindow::pickCompanyAndMarkStores()
{
    makeWindow();
    FlexGrid* corp = m_w->page0->fgCorp;
    FlexGrid* ip = m_w->page0->fgIP;
    QCOMPARE(corp->textMatrix(1, 0), QStringLiteral("全家"));
    ClickGridCell(corp, 1, 0);
    QCOMPARE(ip->grid()->tag(), QStringLiteral("全家"));
    QCOMPARE(ip->rows(), 4);
    QCOMPARE(ip->textMatrix(1, ColCustName), QStringLiteral("台北店"));
    QCOMPARE(ip->textMatrix(1, ColIPAddr), QStringLiteral("10.1.1.2"));
    QCOMPARE(ip->textMatrix(1, ColMCAmt), QStringLiteral("[B]500"));
    QCOMPARE(ip->textMatrix(1, ColPWD), QStringLiteral("pw2"));
    QCOMPARE(ip->textMatrix(2, ColCustName), QStringLiteral("新竹店"));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("資料筆數: 3"));
    QCOMPARE(VbColorValue(ip->grid()->cellBackColor(1, 4)), 0x00C000C0u);
    QCOMPARE(VbColorValue(ip->grid()->cellForeColor(2, 4)), 0x00FF0000u);

    // Two stores marked by a click on their first column.
    ClickGridCell(ip, 1, 0);
    QCOMPARE(m_ui->count("frmSure"), 1); // the warranty remark
    ClickGridCell(ip, 2, 0);
    GridModel& list = *m_w->batchList();
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.textMatrix(1, 2), QStringLiteral("台北店"));
    QCOMPARE(list.textMatrix(2, 2), QStringLiteral("新竹店"));
    QCOMPARE(list.textMatrix(2, 3), QStringLiteral("10.1.1.1"));
    QCOMPARE(VbColorValue(ip->grid()->cellBackColor(1, 0)), 0x00FF0000u);
    QCOMPARE(VbColorValue(ip->grid()->cellBackColor(2, 0)), 0x00FF0000u);
    // A closed store is ignored: no mark, the current store stays.
    ClickGridCell(ip, 3, 0);
    QCOMPARE(list.rows(), 3);
    QCOMPARE(m_w->currentStore().custName, QStringLiteral("新竹店"));

    // Another company and back: the marks are still there.
    ClickGridCell(corp, 2, 0);
    QCOMPARE(ip->textMatrix(1, ColCustName), QStringLiteral("高雄店"));
    ClickGridCell(corp, 1, 0);
    QVERIFY(m_w->storeRegister().isMarked(1));
    QVERIFY(m_w->storeRegister().isMarked(2));
    QCOMPARE(VbColorValue(ip->grid()->cellBackColor(2, 0)), 0x00FF0000u);

    // Page 3 empties the status column only; the strip's button clears the marks.
    list.setTextMatrix(1, 5, QStringLiteral("OK"));
    QVERIFY(m_w->tabPage->switchTo(3));
    QCOMPARE(list.textMatrix(1, 5), QString());
    QCOMPARE(list.rows(), 3);
    QTest::mouseClick(m_w->cmdClearMark, Qt::LeftButton);
    QCOMPARE(list.rows(), 1);
    QVERIFY(!m_w->storeRegister().isMarked(1));

    // JumpToCust: company and store become current; the kept service-log
    // query window is hidden, not closed.
    m_w->tabPage->switchTo(0);
    QPointer<QWidget> query = new QWidget(m_w, Qt::Window);
    query->setObjectName(QStringLiteral("fmQryServ"));
    query->show();
    m_w->JumpToCust(QStringLiteral("萊爾富"), QStringLiteral("高雄店"));
    QVERIFY(query && !query->isVisible());
    delete query;
    QCOMPARE(corp->row(), 2);
    QCOMPARE(ip->grid()->tag(), QStringLiteral("萊爾富"));
    QCOMPARE(ip->row(), 1);
    m_w->JumpToCust(QStringLiteral("無此公司"), QStringLiteral("x"));
    QCOMPARE(corp->row(), 2);
    // The pseudo company cannot be edited.
    bool cancel = false;
    m_w->page0->fgCorp_BeforeEdit(3, cancel);
    QVERIFY(cancel);
    cancel = false;
    m_w->page0->fgCorp_BeforeEdit(1, cancel);
    QVERIFY(!cancel);
}

void TestMainWindow::storeClick()
{
    makeWindow();
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    FlexGrid* ip = m_w->page0->fgIP;
    // A click outside column 0 sets the current store, shows the remark, and marks nothing.
    ClickGridCell(ip, 1, 3);
    // The store's register key goes with it, for the forms it opens.
    const qint64 key
        = TestDb::firstText(*gConn,
                            QStringLiteral("SELECT RNo FROM CustData WHERE CorpName = '全家' AND CustName = '台北店'"))
              .toLongLong();
    QVERIFY(key > 0);
    QCOMPARE(m_w->currentStore(),
             (CurrentStore{QStringLiteral("全家"), QStringLiteral("台北店"), QStringLiteral("QJ62"),
                           QStringLiteral("10.1.1.2"), QStringLiteral("pw2"), key}));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("保固到2025"));
    const auto boxes = m_ui->requestsOf("frmSure");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].args.value("msg").toString(), QStringLiteral("保固到2025"));
    QCOMPARE(boxes[0].args.value("return").toString(), QStringLiteral("N"));
    QCOMPARE(m_w->batchList()->rows(), 1);
    // No remark: the panel is emptied.
    ClickGridCell(ip, 2, 3);
    QCOMPARE(m_w->elaMsg->caption(), QString());
    // The contract column: only the office computers of the setting.
    bool cancel = false;
    m_w->page0->fgIP_BeforeEdit(1, ColMCAmt, cancel);
    QVERIFY(cancel);
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("合約備註欄不能編輯.."));
    UserSettings::setText(MainWindow::kContractEditors, QStringLiteral("pc-1, pc-9"));
    cancel = false;
    m_w->page0->fgIP_BeforeEdit(1, ColMCAmt, cancel);
    QVERIFY(!cancel);
    cancel = false;
    m_w->page0->fgIP_BeforeEdit(1, ColTel1, cancel);
    QVERIFY(!cancel);
    QCOMPARE(m_w->elaMsg->caption(), QString());
    // F5 asks for a form this program does not have yet.
    ip->setFocus();
    QTest::keyClick(ip, Qt::Key_F5);
    QCOMPARE(m_w->elaMsg->caption(), MainWindow::NotAvailableText());
}

void TestMainWindow::formButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("storeRow");
    QTest::addColumn<QString>("opener");     // "" when the press asks for nothing
    QTest::addColumn<QString>("corpName");
    QTest::addColumn<QString>("custName");
    const QString corp = QStringLiteral("全家"), store = QStringLiteral("台北店");
    QTest::newRow("service log, store row") << "cmdServInput" << true << "fmServLog.ShowForm" << corp << store;
    QTest::newRow("service log, no store row") << "cmdServInput" << false << "fmServLog.ShowForm" << "" << "";
    QTest::newRow("service query") << "cmdQryServLog" << true << "fmQryServ.ShowForm" << corp << store;
    QTest::newRow("order query, store row") << "cmdUpdOrder" << true << "fmQryPM.ShowQryCust" << corp << store;
    QTest::newRow("order query, company only") << "cmdUpdOrder" << false << "fmQryPM.ShowQryCust" << corp << "";
    QTest::newRow("new order, company only") << "cmdOrder" << false << "fmOrder.ShowForm_ADD" << corp << "";
    QTest::newRow("payment slip, store row") << "cmdPrintBill" << true << "fmPrintBill.ShowByCust" << corp << store;
    QTest::newRow("payment slip needs a store row") << "cmdPrintBill" << false << "" << "" << "";
    QTest::newRow("bill query") << "cmdReprintBilll" << true << "fmQueryBill.ShowByCust" << corp << store;
    QTest::newRow("customer notes") << "cmdCustNote" << true << "fmCustNote.ShowForm" << corp << store;
    QTest::newRow("customer notes need a store row") << "cmdCustNote" << false << "" << "" << "";
    QTest::newRow("notify needs a store row") << "cmdSMS2" << false << "" << "" << "";
    QTest::newRow("contracts") << "cmdMC" << false << "fmMCset.ShowForm" << "" << "";
    QTest::newRow("shipment posting") << "cmdOutPM" << true << "fmPMOut.ShowForm" << corp << store;
    QTest::newRow("contract query") << "cmdCQuery" << false << "fmQryC.ShowForm" << "" << "";
    QTest::newRow("partner-app test") << "cmdTestKDU" << false << "fmKDUTest.ShowForm" << "" << "";
    QTest::newRow("code table") << "cmdSystemCode" << false << "fmID0103.Show" << "" << "";
    QTest::newRow("parameter table") << "cmdParam" << false << "fmID0101.Show" << "" << "";
    QTest::newRow("e-invoice check") << "cmdPrintEICheck" << true << "fmTOV.cmdPrintEICheck_Click" << corp << store;
    QTest::newRow("e-invoice customers") << "cmdPrintEICust" << true << "fmTOV.cmdPrintEICust_Click" << corp << store;
    const QString none;
    QTest::newRow("customer list") << "cmdPrintCust" << false << "fmTOV.cmdPrintCust" << none << none;
    QTest::newRow("address export") << "cmdExportIP" << false << "fmTOV.cmdExportIP" << none << none;
}

void TestMainWindow::formButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, storeRow);
    QFETCH(QString, opener);
    QFETCH(QString, corpName);
    QFETCH(QString, custName);
    makeWindow();
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    if (storeRow)
        ClickGridCell(m_w->page0->fgIP, 1, 3);
    else
        m_w->page0->fgIP->setRow(0);
    m_ui->clear();
    // The feature buttons' and the settings pages are made with their buttons
    // wired; every page made, each button still asks once.
    for (int page = MainWindow::PageSQL; page < MainWindow::PageCount; ++page)
        m_w->makePage(page);
    auto* b = m_w->findChild<QPushButton*>(button);
    QVERIFY(b);
    b->click();
    const auto asked = m_ui->requestsOf("openForm");
    if (opener.isEmpty()) {
        QCOMPARE(asked.size(), 0);
        return;
    }
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].args.value("form").toString(), opener);
    const CurrentStore s = CurrentStore::fromArgs(asked[0].args);
    QCOMPARE(s.corpName, corpName);
    QCOMPARE(s.custName, custName);
    QCOMPARE(s.systemCode, QStringLiteral("QJ62"));
    QCOMPARE(s.host, storeRow ? QStringLiteral("10.1.1.2") : QString());
    if (button.startsWith(QLatin1String("cmdPrintEI")))
        QCOMPARE(asked[0].args.value("stopUse").toBool(), false);
}

void TestMainWindow::formShownOrNot()
{
    makeWindow();
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    FlexGrid* ip = m_w->page0->fgIP;
    ClickGridCell(ip, 1, 3);
    m_w->SetPanelText(QString());
    // A form that was shown: nothing on the status line.
    m_ui->answer("openForm", true);
    m_w->cmdServInput->click();
    QCOMPARE(m_w->elaMsg->caption(), QString());
    // No opener served it: not available yet.
    m_w->cmdServInput->click();
    QCOMPARE(m_w->elaMsg->caption(), MainWindow::NotAvailableText());
    // The store grid's keys and right button ask for their forms with the current row.
    m_ui->clear();
    ip->setFocus();
    QTest::keyClick(ip, Qt::Key_F4);
    QTest::keyClick(ip, Qt::Key_F5);
    m_w->page0->fgIP_MouseDown(2);
    const auto asked = m_ui->requestsOf("openForm");
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[0].args.value("form").toString(), QStringLiteral("fmGAVOInput.ShowForm"));
    QCOMPARE(asked[1].args.value("form").toString(), QStringLiteral("fmPrintBill.ShowByCust"));
    QCOMPARE(asked[2].args.value("form").toString(), QStringLiteral("fmCustNote.ShowForm"));
    for (const UiRequest& r : asked)
        QCOMPARE(CurrentStore::fromArgs(r.args).custName, QStringLiteral("台北店"));
    // F4 names the row and its customer-number cell, which the link's save refreshes.
    QCOMPARE(asked[0].args.value("fgIP").value<QObject*>(), static_cast<QObject*>(ip->grid()));
    QCOMPARE(asked[0].args.value("row").toInt(), ip->row());
    QCOMPARE(asked[0].args.value("custNoCol").toInt(), int(StoreList::ColCustNo));
    // The address export's two boxes ask for their pickers on a double click.
    m_w->page4();
    m_ui->clear();
    QTest::mouseDClick(m_w->txtExportDir, Qt::LeftButton);
    QTest::mouseDClick(m_w->txtCorpName, Qt::LeftButton);
    const auto pickers = m_ui->requestsOf("openForm");
    QCOMPARE(pickers.size(), 2);
    QCOMPARE(pickers[0].args.value("form").toString(), QStringLiteral("fmTOV.txtExportDir_DblClick"));
    QCOMPARE(pickers[1].args.value("form").toString(), QStringLiteral("fmTOV.txtCorpName_DblClick"));
}

void TestMainWindow::formButtonExtras()
{
    UserSettings::setText(FeatureButtons::kNotifyHost, QStringLiteral("n.example"));
    makeWindow();
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    ClickGridCell(m_w->page0->fgIP, 1, 3);
    m_ui->clear();
    auto press = [&](const char* name) {
        auto* b = m_w->findChild<QPushButton*>(QLatin1String(name));
        b->click();
        return m_ui->requestsOf("openForm").last().args;
    };
    // The SMS buttons: no numbers, the signature or the store's link as the text.
    QVariantMap a = press("cmdSMS");
    QCOMPARE(a.value("numbers").toString(), QString());
    QCOMPARE(a.value("text").toString(), QStringLiteral("<傳>"));
    a = press("cmdSMS2");
    // The store names go into the link as they are.
    QCOMPARE(a.value("text").toString(), QStringLiteral("https://n.example?s=全家台北店"));
    // A new order: the store's back-office number, and "N/A" without a back office.
    a = press("cmdOrder");
    QCOMPARE(a.value("custNo").toString(), QStringLiteral("C1"));
    QCOMPARE(a.value("mark").toString(), QStringLiteral("N/A"));
    // The service-log query: first time only on the press that shows it.
    m_ui->answer("openForm", false);
    QVERIFY(press("cmdQryServLog").value("firstTime").toBool());
    m_ui->answer("openForm", true);
    QVERIFY(press("cmdQryServLog").value("firstTime").toBool());
    m_ui->answer("openForm", true);
    QVERIFY(!press("cmdQryServLog").value("firstTime").toBool());
    UserSettings::setText(FeatureButtons::kNotifyHost, QString());
    // Without the notify host the link is not made and the SMS dialog not
    // opened; without the picture host no page is opened. Both say which
    // setting is missing.
    const int forms = m_ui->count("openForm");
    m_w->findChild<QPushButton*>(QStringLiteral("cmdSMS2"))->click();
    QCOMPARE(m_ui->count("openForm"), forms);
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("通知主機未設定(設定值 NotifyHost)，無法加入通知連結"));
    UserSettings::setText(FeatureButtons::kPictureHost, QString());
    OpenedLinks links;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &links, "open");
    m_w->page0->cmdPic->click();
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("圖片主機未設定(設定值 PictureHost)，無法開啟圖片"));
    QVERIFY(links.opened.isEmpty());
    UserSettings::setText(FeatureButtons::kPictureHost, QStringLiteral("pics"));
    m_w->page0->cmdPic->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    UserSettings::setText(FeatureButtons::kPictureHost, QString());
    QCOMPARE(links.opened.size(), 1);
    QVERIFY(links.opened.first().toString().startsWith(QStringLiteral("http://pics:3000/images/")));
}

void TestMainWindow::bulletin()
{
    makeWindow();
    const QDate today = QDate::currentDate();
    // Editing today's note puts it in the title; the calendar's date value is used.
    m_ui->answer("frmFgDate", true, {{"date", today}, {"text", today.toString("yyyy/MM/dd")}});
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("值班: 王")}});
    m_w->lblHead_DblClick(1);
    QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("值班: 王"));
    QCOMPARE(m_ui->requestsOf("frmInput").last().args.value("prompt").toString(), QStringLiteral("輸入公告事項"));
    // Another day leaves the title.
    m_ui->answer("frmFgDate", true, {{"date", today.addDays(1)}, {"text", today.addDays(1).toString("yyyy/MM/dd")}});
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("明天")}});
    m_w->lblHead_DblClick(1);
    QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("值班: 王"));
    // The two lists go to the selection list in single-button mode.
    m_ui->clear();
    m_w->lblHead_DblClick(2);
    m_w->page4();
    m_w->cmdQryBulletin->click();
    QCOMPARE(m_ui->count("frmSelect"), 2);
    // A new window finds today's note at start-up.
    delete m_w;
    m_w = nullptr;
    makeWindow();
    QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("值班: 王"));

    // Past midnight the date label still shows the day the console was
    // started, and the title that day's note (here: a console started
    // yesterday). An edit of the day the label shows puts the note in the
    // title; an edit of the new day, whose date the label does not show,
    // leaves it.
    const QDate started = today.addDays(-1);
    m_w->lblHead[2]->setText(DBDateDisp(started));
    m_ui->answer("frmFgDate", true, {{"date", started}, {"text", DBDateDisp(started)}});
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("昨日值班: 李")}});
    QTest::mouseDClick(m_w->lblHead[1], Qt::LeftButton);
    QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("昨日值班: 李"));
    m_ui->answer("frmFgDate", true, {{"date", today}, {"text", DBDateDisp(today)}});
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("今日值班: 陳")}});
    QTest::mouseDClick(m_w->lblHead[1], Qt::LeftButton);
    QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("昨日值班: 李"));
    QCOMPARE(m_ui->count("frmInput"), 2);
}

void TestMainWindow::mqUsers()
{
    UserSettings::setText(MqUsers::kMqHost, QStringLiteral("mq.example"));
    makeWindow();
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    ClickGridCell(m_w->page0->fgIP, 1, 3);
    m_ui->clear();
    // Account, new password, "send the SMS?" confirmed: the SMS dialog gets the link.
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("a&b")}});
    m_ui->answer("frmInput", true, {{"text", QStringLiteral("p#1")}});
    m_ui->answer("frmSure", true);
    m_w->page0->cmdSetMQ->click();
    QVERIFY(m_w->isEnabled());
    const QString msg = m_ui->requestsOf("frmSure").last().args.value("msg").toString();
    QVERIFY2(msg.startsWith(QStringLiteral("更新MQ資料完成!!\r\n帳號:a&b\r\n密碼:p#1")), qPrintable(msg));
    const auto asked = m_ui->requestsOf("openForm");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].args.value("form").toString(), QStringLiteral("fmSMS.ShowSMS"));
    QCOMPARE(asked[0].args.value("text").toString(),
             QStringLiteral("查詢網址: http://mq.example:3580/MQ/MQLogin.php?u=a%26b&p=p%231\r\n<傳>"));
    // A cancel at the account prompt does nothing and leaves the window enabled.
    m_ui->clear();
    m_ui->answer("frmInput", false);
    m_w->page0->cmdSetMQ->click();
    QCOMPARE(m_ui->count("openForm"), 0);
    QVERIFY(m_w->isEnabled());
    UserSettings::setText(MqUsers::kMqHost, QString());
}

void TestMainWindow::pageGuards()
{
    makeWindow();
    PageTabs* tabs = m_w->tabPage;
    QVERIFY(!tabs->switchTo(1));
    QCOMPARE(tabs->currentPage(), 0);
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("請先與分店連線.."));
    QCOMPARE(gMsg, QStringLiteral("請先與分店連線.."));
    QVERIFY(!tabs->switchTo(7));
    QCOMPARE(tabs->currentPage(), 0);
    // A click on the tab goes through the same guard.
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs->currentPage(), 0);
    QCOMPARE(bar->currentIndex(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    QCOMPARE(tabs->currentPage(), 5);
    QCOMPARE(m_w->elaMsg->caption(), QString());

    // Logged in (the green lamp) but the agent has no main-menu database.
    m_w->page0->shpGo->show();
    QVERIFY(!tabs->switchTo(7));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("客戶端的TCPSRV無法連到MENU資料庫"));
    m_w->mvMenuDB = QStringLiteral("IDMENU");
    m_w->page7()->fgRight->grid()->setTag(QStringLiteral("G1"));
    QVERIFY(tabs->switchTo(7));
    QCOMPARE(m_w->page7()->fgRight->grid()->formatString(),
             QStringLiteral("序號|系統別|程式代號|程式名稱|執行|新增|刪除|修改|查詢|列印|審核"));
    QCOMPARE(m_w->page7()->fgRight->rows(), 1);
    QCOMPARE(m_w->page7()->fgRight->grid()->tag(), QString());
    QVERIFY(tabs->switchTo(1));
    QCOMPARE(tabs->currentPage(), 1);
    // A click on the message panel empties it.
    m_w->elaMsg->setCaption(QStringLiteral("x"));
    QTest::mouseClick(m_w->elaMsg, Qt::LeftButton);
    QCOMPARE(m_w->elaMsg->caption(), QString());
    // A lamp lit by hand is no connection: the command is reported, not sent or logged.
    const int warnings = m_ui->count("warning");
    QString sql = QStringLiteral("select 1");
    QVERIFY(!m_w->session->ExecSQL(sql));
    QCOMPARE(m_ui->count("warning"), warnings + 1);
    QCOMPARE(m_w->page6()->fgLog->rows(), 1);
}

// The page bar's keys, pressed where the focus is, go on over a page the
// guard refuses: with no store connected 資料庫維護 and 連線IDMENU are passed
// over, and every other page is reached.
void TestMainWindow::pageKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("onBar"); // the focus on the tab bar, else in the store grid
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Right over 資料庫維護") << 0 << true << int(Qt::Key_Right) << 0 << 2;
    QTest::newRow("Left over 資料庫維護") << 2 << true << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("Right over 連線IDMENU") << 6 << true << int(Qt::Key_Right) << 0 << 8;
    QTest::newRow("Left over 連線IDMENU") << 8 << true << int(Qt::Key_Left) << 0 << 6;
    QTest::newRow("Right at the last page") << 8 << true << int(Qt::Key_Right) << 0 << 8;
    QTest::newRow("Home") << 5 << true << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("End") << 0 << true << int(Qt::Key_End) << 0 << 8;
    QTest::newRow("Ctrl+Tab over 資料庫維護") << 0 << false << int(Qt::Key_Tab) << ctrl << 2;
    QTest::newRow("Ctrl+Tab from the bar") << 3 << true << int(Qt::Key_Tab) << ctrl << 4;
    QTest::newRow("Ctrl+Tab round") << 8 << false << int(Qt::Key_Tab) << ctrl << 0;
    QTest::newRow("Ctrl+Shift+Tab over 資料庫維護") << 2 << false << int(Qt::Key_Tab) << ctrlShift << 0;
    QTest::newRow("Ctrl+Shift+Tab round") << 0 << false << int(Qt::Key_Tab) << ctrlShift << 8;
    QTest::newRow("Ctrl+PageDown over 連線IDMENU") << 6 << false << int(Qt::Key_PageDown) << ctrl << 8;
    QTest::newRow("Ctrl+PageUp over 連線IDMENU") << 8 << false << int(Qt::Key_PageUp) << ctrl << 6;
    QTest::newRow("Ctrl+PageUp over 資料庫維護") << 2 << false << int(Qt::Key_PageUp) << ctrl << 0;
}

void TestMainWindow::pageKeys()
{
    QFETCH(int, from);
    QFETCH(bool, onBar);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    PageTabs* tabs = m_w->tabPage;
    tabs->setCurrentPageDirect(from);
    QWidget* focus = onBar ? static_cast<QWidget*>(tabs->findChild<QTabBar*>()) : m_w->page0->fgIP;
    if (!onBar)
        tabs->setCurrentPageDirect(0);
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    if (!onBar)
        tabs->setCurrentPageDirect(from);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_w, Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabs->currentPage(), to);
    QCOMPARE(tabs->findChild<QTabBar*>()->currentIndex(), to);
    QVERIFY(tabs->page(to)->isVisible());
}

// What a double click opens in the main window, the keys open where the
// clerk reaches it with Tab: F8 in the address export's folder and company
// boxes and in the settings' printer box, Enter on the title and the date.
void TestMainWindow::doubleClicksByKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog"); // the request it makes
    QTest::addColumn<QString>("form"); // an openForm request's form
    QTest::newRow("轉出檔案目錄") << int(MainWindow::PageOther) << "txtExportDir" << int(Qt::Key_F8) << "openForm"
                                  << "fmTOV.txtExportDir_DblClick";
    QTest::newRow("選擇一個客戶") << int(MainWindow::PageOther) << "txtCorpName" << int(Qt::Key_F8) << "openForm"
                                  << "fmTOV.txtCorpName_DblClick";
    QTest::newRow("指定印表機") << int(MainWindow::PageSettings) << "txtPrinter" << int(Qt::Key_F8) << "frmPickF2"
                                << "";
    QTest::newRow("the title: a day's note")
        << int(MainWindow::PageConnect) << "lblHead1" << int(Qt::Key_Return) << "frmFgDate"
        << "";
    QTest::newRow("the date: the notes") << int(MainWindow::PageConnect) << "lblHead2" << int(Qt::Key_F8) << "frmSelect"
                                         << "";
}

void TestMainWindow::doubleClicksByKeys()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, dialog);
    QFETCH(QString, form);
    QVERIFY(m_env->central()->execute(QStringLiteral("INSERT INTO Bulletin (DateB, BNote) VALUES (%1, 'n')")
                                          .arg(QuotDate(QDate::currentDate().toString("yyyy/MM/dd")))));
    makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    m_w->makePage(page);
    m_w->tabPage->setCurrentPageDirect(page);
    QWidget* target = m_w->findChild<QWidget*>(control);
    QVERIFY(target);
    m_ui->clear();
    m_ui->setDefault("frmFgDate", false);
    QTest::keyClick(m_w, Qt::Key_Tab);
    for (int i = 0; i < 300 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_COMPARE(m_ui->count(dialog), 1);
    if (!form.isEmpty())
        QCOMPARE(m_ui->requestsOf(dialog).first().args.value("form").toString(), form);
}

// The operators' page is made the first time it is needed, in its place
// among the tabs, dressed as start-up dresses the others.
void TestMainWindow::operatorsPageOnFirstUse()
{
    UserSettings::setValue("TOV", "txtSQL", "FontSize", "13.5");
    makeWindow();
    PageTabs* tabs = m_w->tabPage;
    QVERIFY(!m_w->findChild<IdMenuPage*>());
    // Made while a later page is shown: that page stays current.
    tabs->setCurrentPageDirect(MainWindow::PageSettings);
    IdMenuPage* p = m_w->page7();
    QCOMPARE(m_w->page7(), p);
    QCOMPARE(tabs->count(), 9);
    QCOMPARE(tabs->page(MainWindow::PageIDMenu), p);
    QCOMPARE(tabs->page(MainWindow::PageSettings), m_w->page8());
    QCOMPARE(tabs->currentPage(), int(MainWindow::PageSettings));
    QVERIFY(m_w->page8()->isVisible());
    QVERIFY(!p->isVisible());
    QCOMPARE(p->cmdSetAuthority->font().pointSizeF(), 13.5);
    QCOMPARE(p->cmdSetAuthority->font().pointSizeF(), m_w->page0->cmdConnect->font().pointSizeF());
    QVERIFY(p->cmdSetAuthority->sizePolicy().retainSizeWhenHidden());
    // Logged in with a main-menu database: the tab shows it.
    m_w->page0->shpGo->show();
    m_w->mvMenuDB = QStringLiteral("IDMENU");
    QVERIFY(tabs->switchTo(MainWindow::PageIDMenu));
    QCOMPARE(tabs->currentPage(), int(MainWindow::PageIDMenu));
    QVERIFY(p->isVisible());
}

// The command log page is made when its tab is first shown; what the session
// logged before is in its grid and the current row in the boxes under it.
void TestMainWindow::commandLogOnFirstUse()
{
    makeWindow();
    QVERIFY(!m_w->findChild<CommandLogPage*>());
    CommandLog* log = m_w->session->commandLog();
    QVERIFY(log);
    QCOMPARE(&log->grid(), m_w->logModel());
    QCOMPARE(m_w->logModel()->formatString(), QStringLiteral("客戶名稱|類型|狀態|傳送時間|回應時間|訊息|SQL"));
    log->add(QStringLiteral("全家-台北店"), QStringLiteral("Send"), QStringLiteral("Sending"),
             QStringLiteral("select 1"));
    const int second = log->add(QStringLiteral("全家-新竹店"), QStringLiteral("Send"), QStringLiteral("Sending"),
                                QStringLiteral("select 2"));
    QVERIFY(log->complete(second, QStringLiteral("Success"), QStringLiteral("done")));

    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageLog));
    CommandLogPage* page = m_w->findChild<CommandLogPage*>();
    QVERIFY(page);
    QCOMPARE(m_w->page6(), page);
    QCOMPARE(m_w->tabPage->page(MainWindow::PageLog), page);
    QVERIFY(page->isVisible());
    QCOMPARE(page->fgLog->grid(), m_w->logModel());
    QCOMPARE(page->fgLog->rows(), 3);
    QVERIFY(page->fgLog->grid()->colHidden(6));
    QVERIFY(page->fgLog->colWidth(0) > 0);
    CommandLog::Details d;
    QVERIFY(log->details(page->fgLog->row(), &d));
    QCOMPARE(page->txtCommand->toPlainText(), d.command);
    QCOMPARE(page->txtMsg->text(), d.message);
    // Rows logged later reach the page as before; the newest becomes the
    // current row, shown in the boxes and in view, wherever the view was.
    log->add(QStringLiteral("全家-台北店"), QStringLiteral("Send"), QStringLiteral("Sending"),
             QStringLiteral("select 3"));
    QCOMPARE(page->fgLog->rows(), 4);
    QCOMPARE(page->fgLog->row(), 1);
    QCOMPARE(page->txtCommand->toPlainText(), QStringLiteral("select 3"));
    for (int i = 0; i < 60; ++i)
        log->add(QStringLiteral("全家-台北店"), QStringLiteral("Send"), QStringLiteral("Sending"),
                 QStringLiteral("batch %1").arg(i));
    // Logged as a run: the page shows the log as it stands once the run is over.
    QTRY_VERIFY(!page->fgLog->viewHeld());
    QCOMPARE(page->fgLog->model()->rowCount(), 63);
    QCOMPARE(page->fgLog->row(), 1);
    QCOMPARE(page->txtCommand->toPlainText(), QStringLiteral("batch 59"));
    page->fgLog->setTopRow(40);
    QVERIFY(page->fgLog->topRow() > 1);
    log->add(QStringLiteral("全家-台北店"), QStringLiteral("Send"), QStringLiteral("Sending"), QStringLiteral("last"));
    QCOMPARE(page->fgLog->row(), 1);
    QCOMPARE(page->fgLog->topRow(), 1);
    QCOMPARE(page->txtCommand->toPlainText(), QStringLiteral("last"));
}

void TestMainWindow::pagesOnFirstUse_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control"); // one of the page's own controls
    QTest::newRow("batch") << int(MainWindow::PageBatch) << "cmdExecBatch";
    QTest::newRow("data files") << int(MainWindow::PageUpload) << "fgData";
    QTest::newRow("feature buttons") << int(MainWindow::PageOther) << "cmdCQuery";
    QTest::newRow("help") << int(MainWindow::PageHelp) << "txtHelp";
    QTest::newRow("settings") << int(MainWindow::PageSettings) << "txtPrinter";
    // The console's controls on those pages come with them.
    QTest::newRow("batch, script buttons") << int(MainWindow::PageBatch) << "cmdLoadSQL1";
    QTest::newRow("settings, macro button") << int(MainWindow::PageSettings) << "cmdSetMacro";
}

// Pages the operator has not opened are not made at start-up; showing the
// tab makes the page in its place, with the operator's font. The console's
// controls that live on the settings page stay out of sight until then.
void TestMainWindow::pagesOnFirstUse()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    UserSettings::setValue("TOV", "txtSQL", "FontSize", "13.5");
    makeWindow();
    m_w->show();
    QVERIFY(!m_w->findChild<QWidget*>(control));
    QVERIFY(!m_w->console->txtSQLPath()->isVisible());
    QVERIFY(!m_w->console->cmdFont()->isVisible());
    QVERIFY(m_w->tabPage->switchTo(page));
    auto* made = m_w->findChild<QWidget*>(control);
    QVERIFY(made);
    QVERIFY(m_w->tabPage->page(page)->isAncestorOf(made));
    QVERIFY(made->isVisible());
    QCOMPARE(m_w->tabPage->currentPage(), page);
    QCOMPARE(made->font().pointSizeF(), 13.5);
    // Made once.
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageConnect));
    QVERIFY(m_w->tabPage->switchTo(page));
    QCOMPARE(m_w->findChildren<QWidget*>(control).size(), 1);
    if (page == MainWindow::PageSettings) {
        QVERIFY(m_w->console->txtSQLPath()->isVisible());
        QVERIFY(m_w->console->cmdFont()->isVisible());
        QCOMPARE(m_w->page8()->fgMacro->grid()->rows(), 1 + int(m_w->console->macros().size()));
    }
}

// 設定 → 字型 → OK reaches the calendar the window owns: its days still lie
// over the whole calendar, and a click low in it picks the day under it.
void TestMainWindow::fontKeepsTheCalendarWhole()
{
    makeWindow();
    gMainForm = m_w;
    // Used once before the change, on March 2024 (six week rows; the 31st
    // is a Sunday in the sixth), and left with 離開.
    frmFgDate* cal = frmFgDate::instance();
    QCOMPARE(cal->parentWidget(), m_w);
    cal->prepare({{"date", QDate(2024, 3, 15)}});
    cal->show();
    QVERIFY(QTest::qWaitForWindowExposed(cal));
    QTest::mouseClick(cal->cmdExit(), Qt::LeftButton);
    QVERIFY(!cal->isVisible());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSettings));
    m_ui->answer("font", true, {{"name", ""}, {"size", 12}});
    QTest::mouseClick(m_w->console->cmdFont(), Qt::LeftButton);
    QCOMPARE(cal->fgCal()->font().pointSizeF(), 12.0);

    // Opened again as every caller opens it: on the month it showed last.
    cal->prepare({});
    cal->show();
    QVERIFY(QTest::qWaitForWindowExposed(cal));
    QCoreApplication::processEvents();
    FlexGrid* g = cal->fgCal();
    QWidget* days = g->viewport();
    const QRect lastWeek = g->visualRect(g->model()->index(g->grid()->qtRow(6), 0));
    // The week rows end where the grid does, short of a few pixels of rounding.
    QVERIFY2(lastWeek.bottom() >= days->height() - 8 && lastWeek.bottom() < days->height() + 2,
             qPrintable(QStringLiteral("last week ends at %1 of %2").arg(lastWeek.bottom()).arg(days->height())));
    QTest::mouseClick(days, Qt::LeftButton, {}, QPoint(lastWeek.center().x(), days->height() * 9 / 10));
    QVERIFY(!cal->isVisible());
    QCOMPARE(cal->answer().values.value("date").toDate(), QDate(2024, 3, 31));
    gMainForm = nullptr;
}

void TestMainWindow::fontSizeAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("10.5") << "10.5" << true;
    QTest::newRow("12") << "12" << true;
    QTest::newRow("the largest taken") << QString::number(kMostFontPoints) << true;
    QTest::newRow("the least taken") << QString::number(kLeastFontPoints) << true;
    QTest::newRow("105") << "105" << false;
    QTest::newRow("just above the largest") << QString::number(kMostFontPoints + 0.5) << false;
    QTest::newRow("below the least") << "5.5" << false;
    QTest::newRow("a point and no fraction") << "10." << false;
}

// 設定 → 字型, the size typed in the dialog and Enter: a size the window can
// be worked at is stored as typed and the window takes it; any other is
// refused in the dialog, which keeps it until Esc, and nothing changes.
void TestMainWindow::fontSizeAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    RegisterFontUi();
    makeWindow();
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSettings));
    const QString app = ProgramSection();
    const QString before = UserSettings::text(app, "txtSQL", "FontSize");
    const double shownBefore = m_w->console->cmdFont()->font().pointSizeF();
    ActingUi ui;
    ui.actions.insert("font", [](const UiRequest& r) { return RealUi().run(r); });
    bool sizeBox = false;
    bool stayed = false;
    QString message, kept;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The keys go to the window in front.
        if (!dialog->isActiveWindow()) {
            dialog->activateWindow();
            return;
        }
        poll.stop();
        auto* box = dialog->findChild<QComboBox*>("cboFontSize");
        sizeBox = box;
        if (!box) { // not the dialog of this window's font
            dialog->reject();
            return;
        }
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QTimer::singleShot(50, dialog, [&, dialog, box] {
            stayed = dialog->isVisible();
            message = dialog->findChild<QLabel*>("lblMsg")->text();
            kept = box->currentText();
            if (stayed)
                QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
        });
    });
    poll.start();
    QTest::mouseClick(m_w->console->cmdFont(), Qt::LeftButton);
    QVERIFY(sizeBox);
    QCOMPARE(stayed, !taken);
    if (!taken) {
        QCOMPARE(message, FontSizeRangeMsg());
        QCOMPARE(kept, typed);
        QCOMPARE(UserSettings::text(app, "txtSQL", "FontSize"), before);
        QCOMPARE(m_w->console->cmdFont()->font().pointSizeF(), shownBefore);
        QCOMPARE(ui.notices(), QStringList());
        return;
    }
    QCOMPARE(UserSettings::text(app, "txtSQL", "FontSize"), typed);
    QCOMPARE(m_w->console->cmdFont()->font().pointSizeF(), typed.toDouble());
    QCOMPARE(m_w->page0->cmdConnect->font().pointSizeF(), typed.toDouble());
    QVERIFY(ui.notices().value(0).endsWith(QStringLiteral("字體大小改為") + typed));
}

void TestMainWindow::settingsPage()
{
    UserSettings::setText(MainWindow::kGavoServer, QStringLiteral("10.0.0.7"));
    makeWindow();
    QVERIFY(m_w->mvGAVODB.isEmpty());
    QTest::mouseClick(m_w->page8()->cmdSetGAVOConnection, Qt::LeftButton);
    const QString expected = QStringLiteral(
        "DRIVER={PostgreSQL Unicode};DATABASE=GAVO;SERVER=10.0.0.7;PORT=5432;UID=gavo;PWD=7249;");
    QCOMPARE(m_w->mvGAVODB, expected);
    QCOMPARE(UserSettings::text(UserSettings::kGAVODB), expected);
    QCOMPARE(m_w->lblStatus->text(), QStringLiteral("未設定GAVO連線")); // until the next start

    // A folder picked by double click shows at once; saved only by "設定".
    const QString folder = m_env->filePath("sql");
    QDir().mkpath(folder);
    m_ui->answer("folder", true, {{"path", folder}});
    QTest::mouseDClick(m_w->console->txtSQLPath(), Qt::LeftButton);
    QCOMPARE(QDir(m_w->console->txtSQLPath()->text()), QDir(folder));
    QVERIFY(UserSettings::text("DUnMere", "TOV", "SQLPath").isEmpty());

    // The printer pick.
    m_ui->answer("frmPickF2", true, {{"code", "0"}, {"dscp", "Office Laser"}});
    QTest::mouseDClick(m_w->page8()->txtPrinter, Qt::LeftButton);
    QCOMPARE(m_ui->count("frmPickF2"), 1);
    QCOMPARE(m_w->page8()->txtPrinter->text(), QStringLiteral("Office Laser"));
    m_ui->answer("frmPickF2", false);
    QTest::mouseDClick(m_w->page8()->txtPrinter, Qt::LeftButton);
    QCOMPARE(m_w->page8()->txtPrinter->text(), QStringLiteral("Office Laser"));

    // The name check box follows the automatic record.
    QVERIFY(!m_w->console->chkSaveCustName()->isEnabled());
}

void TestMainWindow::exitAndClose()
{
    makeWindow();
    int ended = 0;
    m_w->setProgramEnder([&ended] { ++ended; });
    QTest::mouseClick(m_w->cmdExit, Qt::LeftButton);
    QCOMPARE(ended, 1);
    // The close box goes through the exit.
    m_w->close();
    QCOMPARE(ended, 2);
}

void TestMainWindow::backOfficeLinkStatus()
{
    UserSettings::setText(UserSettings::kGAVODB,
                          QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=p;"));
    makeWindow();
    QCOMPARE(m_w->lblStatus->text(), QStringLiteral("GAVO未連線"));
    QVERIFY(m_w->page0->cmdFindByBNo->isHidden());
    QVERIFY(!m_w->storeRegister().hasBackOffice());
    QFile log(gLogFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = Cp950::decode(log.readAll());
    QVERIFY(logText.contains(QStringLiteral("=> 無法連GAVO:DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1")));
    QVERIFY(logText.contains(QStringLiteral("UID=u;PWD=****;")));
    QVERIFY(!logText.contains(QStringLiteral("PWD=p;")));
    log.close();
    delete m_w;
    m_w = nullptr;

    UserSettings::setText(UserSettings::kGAVODB, m_env->centralConnText());
    makeWindow();
    QCOMPARE(m_w->lblStatus->text(), QStringLiteral("GAVO連線OK"));
    QVERIFY(!m_w->page0->cmdFindByBNo->isHidden());
    // The link tested at start serves the register's loads.
    QVERIFY(m_w->storeRegister().hasBackOffice());

    delete m_w;
    m_w = nullptr;
    UserSettings::setText(UserSettings::kGAVODB, QString());
    QFile::remove(gLogFile);
    makeWindow();
    QCOMPARE(m_w->lblStatus->text(), QStringLiteral("未設定GAVO連線"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(Cp950::decode(log.readAll()).endsWith(QStringLiteral("=> 沒有設定連GAVO:\r\n")));
}

static void fillResult(GridModel& g, int rows)
{
    g.setFixedRows(1);
    g.setCols(3);
    g.setRows(1);
    g.setTextMatrix(0, 0, QStringLiteral("RNo"));
    g.setTextMatrix(0, 1, QStringLiteral("Name"));
    g.setTextMatrix(0, 2, QStringLiteral("Qty"));
    for (int r = 1; r < rows; ++r)
        g.addRow({QString::number(r), QStringLiteral("N%1").arg(r), QStringLiteral("5")});
}

void TestMainWindow::resultGridFreeze()
{
    makeWindow();
    m_w->page1();
    GridModel& g = *m_w->fgSQL->grid();
    fillResult(g, 6);
    QPushButton* cols = m_w->cmdFrozenCols;
    QPushButton* rows = m_w->cmdFrozenRows;
    // Captions only: nothing to freeze.
    g.setRows(1);
    cols->click();
    rows->click();
    QCOMPARE(g.frozenCols(), 0);
    QCOMPARE(cols->text(), QStringLiteral("凍結欄位"));
    fillResult(g, 6);
    g.setCurrentCell(1, 0);
    cols->click();
    QCOMPARE(g.frozenCols(), 1);
    QCOMPARE(cols->text(), QStringLiteral("解除凍結欄位"));
    QCOMPARE(cols->property("Tag").toString(), QStringLiteral("X"));
    rows->click();
    QCOMPARE(g.frozenRows(), 1);
    QCOMPARE(rows->text(), QStringLiteral("解除凍結記錄"));
    QCOMPARE(rows->property("Tag").toString(), QStringLiteral("X"));
    QVERIFY(!m_w->fgSQL->frozenRowsView()->isHidden());
    rows->click();
    QCOMPARE(g.frozenRows(), 0);
    QCOMPARE(rows->text(), QStringLiteral("凍結記錄"));
    QCOMPARE(rows->property("Tag").toString(), QString());
    // A new record set unfreezes the columns and leaves the mark: the next
    // press only restores the caption.
    g.setFrozenCols(0);
    g.setCurrentCell(2, 2);
    cols->click();
    QCOMPARE(g.frozenCols(), 0);
    QCOMPARE(cols->text(), QStringLiteral("凍結欄位"));
    QCOMPARE(cols->property("Tag").toString(), QString());
    // The disconnect releases both through the handlers and empties the grid.
    g.setCurrentCell(3, 1);
    cols->click();
    rows->click();
    QCOMPARE(g.frozenCols(), 2);
    QCOMPARE(g.frozenRows(), 3);
    emit m_w->session->closed();
    QCOMPARE(g.rows(), 0);
    QCOMPARE(g.cols(), 0);
    QCOMPARE(g.frozenCols(), 0);
    QCOMPARE(g.frozenRows(), 0);
    QCOMPARE(cols->text(), QStringLiteral("凍結欄位"));
    QCOMPARE(rows->text(), QStringLiteral("凍結記錄"));
    QCOMPARE(cols->property("Tag").toString(), QString());
    QCOMPARE(rows->property("Tag").toString(), QString());
    // On the emptied grid the buttons do nothing.
    cols->click();
    QCOMPARE(cols->text(), QStringLiteral("凍結欄位"));
}

void TestMainWindow::resultGridMenu()
{
    makeWindow();
    m_w->page1();
    QCOMPARE(m_w->pupData, m_w->gridMenu->pupData);
    GridModel& g = *m_w->fgSQL->grid();
    fillResult(g, 3);
    g.setColData(1, QStringLiteral("D"));
    g.setTag(QStringLiteral("HAVETYPE_T"));
    // The login tag is the status label's.
    m_w->lblStatus->setProperty("Tag", QStringLiteral("SQL5.2"));
    g.setCurrentCell(1, 1);
    g.setTextMatrix(1, 1, QStringLiteral(" 2024/05/01 "));
    m_w->console->txtSQL()->setText(QString());
    m_w->gridMenu->pupCopyCommandC->trigger();
    QCOMPARE(m_w->console->txtSQL()->text(), QStringLiteral(" Name = '2024/05/01'"));
    m_w->lblStatus->setProperty("Tag", QString());
    m_w->console->txtSQL()->setText(QString());
    m_w->gridMenu->pupCopyCommand->trigger();
    QCOMPARE(m_w->console->txtSQL()->text(), QStringLiteral("# 2024/05/01 #"));
    // The record generator writes dates for the store's database type.
    QCOMPARE(m_w->gridMenu->targetDBType(), m_w->session->storeDB());
    // The schema comparison takes the window's caption, the system code and
    // the table list.
    m_w->console->fgTableName()->setTables({QStringLiteral("T"), QStringLiteral("U")});
    m_w->setWindowTitle(QStringLiteral("Corp-Store"));
    g.setTag(QStringLiteral("SCHEMA_T"));
    m_w->gridMenu->pupCompDB->trigger();
    QCOMPARE(m_ui->count("fmCompDB"), 1);
    QCOMPARE(m_w->gridMenu->tableNames(), QStringList({QStringLiteral("T"), QStringLiteral("U")}));
    QCOMPARE(m_w->gridMenu->formCaption(), QStringLiteral("Corp-Store"));
    QCOMPARE(m_w->gridMenu->systemCode(), m_w->session->apid());
}

void TestMainWindow::dataPageLayout()
{
    makeWindow();
    QVERIFY(m_w->tabPage->switchTo(2));
    m_w->page2()->cmdFixBCX->show();
    m_w->page2()->fgTK->show();
    QApplication::processEvents();
    QWidget* page = m_w->tabPage->page(2);
    const auto at = [page](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    const auto sameRow = [](const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); };
    const QRect file = at(m_w->page2()->txtDataFile), load = at(m_w->page2()->cmdLoadDataFile),
                upload = at(m_w->page2()->cmdUpLoadData);
    const QRect table = at(m_w->page2()->txtTblName), stop = at(m_w->page2()->chkCancelUPD),
                clear = at(m_w->page2()->chkClearData);
    const QRect view = at(m_w->page2()->cmdViewFile), fix = at(m_w->page2()->Command1),
                tickets = at(m_w->page2()->cmdFixBCX);
    // The file row.
    QVERIFY(sameRow(file, load) && sameRow(file, upload));
    QVERIFY(file.right() < load.left() && load.right() < upload.left());
    QVERIFY(file.width() >= TwipsToPx(5760));
    // The table name with the stop box beside it, 檢視 and 修正 at the right.
    QVERIFY(table.top() > file.bottom());
    QVERIFY(sameRow(table, stop) && sameRow(table, view) && sameRow(table, fix));
    QVERIFY(table.right() < stop.left() && stop.right() < view.left() && view.right() < fix.left());
    QVERIFY(upload.left() <= view.left());
    // The clearing box under the stop box, 修正票號檔 after it.
    QCOMPARE(clear.left(), stop.left());
    QVERIFY(clear.top() > stop.bottom());
    QVERIFY(sameRow(clear, tickets) && clear.right() < tickets.left());
    // The lookup grid lies over the right of the data grid, which keeps its place.
    const QRect data = at(m_w->page2()->fgData), lookup = at(m_w->page2()->fgTK);
    QVERIFY(data.top() > clear.bottom());
    QVERIFY(data.contains(lookup.topRight()) || lookup.right() == data.right());
    QCOMPARE(lookup.top(), data.top());
    QVERIFY(lookup.left() > data.center().x());
    const int height = data.height();
    m_w->page2()->fgTK->hide();
    QApplication::processEvents();
    QCOMPARE(at(m_w->page2()->fgData).height(), height);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
