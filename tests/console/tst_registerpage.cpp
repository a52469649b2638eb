// The register maintenance on the main window and the add-store dialog,
// offscreen on a seeded SQLite database: search, in-place edits through
// the grid model, add, delete and the warranty remark, by the requests the
// scripted UI receives.
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmAddCust.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreList;

// Drives the register grids, their buttons and the add-store dialog against a seeded SQLite
// database, then checks the widgets, the rows in CustData and the requests that reached
// ScriptedUi. QTest runs init and cleanup around each test, so every test starts with the same
// three stores. Tests on the main window call makeWindow, click a company to load its stores,
// queue the dialog answers on m_ui and only then trigger the handler. The two dialog tests build
// fmAddCust on the stack and open no main window. Test queries and gConn share one connection, so
// count sees what the code under test has written through it.
class TestRegisterPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchButtons();
    void gridEditsThroughTheModel();
    void addStoreDialog();
    void addStoreDialogKeys();
    void addStoreButton();
    void deleteStore();
    void warrantyRemark();

private:
    void makeWindow();
    int count(const QString& sql);
    // Holds the INI, log, error and settings paths. Deleting it removes the folder, so it goes
    // last in cleanup.
    QTemporaryDir* m_dir = nullptr;
    ScratchDb* m_db = nullptr;
    // Owns the connection; gConn is only a plain pointer to the same object.
    std::unique_ptr<DbConnection> m_conn;
    ScriptedUi* m_ui = nullptr;
    // Stays null in tests that open no window; deleting null does nothing, so cleanup need not
    // ask.
    fmTOV* m_w = nullptr;
};

void TestRegisterPage::init()
{
    m_dir = new QTemporaryDir;
    // The global paths are pointed into the temporary folder before any window or connection
    // exists, so code that reads them finds the test's own places.
    gAppPath = m_dir->path();
    gAppName = QStringLiteral("TOV");
    gIniFile = m_dir->filePath("TOV.INI");
    gLogFile = m_dir->filePath("TOV.LOG");
    gErrFile = m_dir->filePath("TOV.ERR");
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-9");
    UserSettings::setBaseFolder(m_dir->filePath("settings"));
    m_ui = new ScriptedUi;
    m_db = new ScratchDb(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql"), QStringLiteral("db/sqlite/seed.sql")});
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    m_conn = m_db->connect();
    // Must be set before the inserts below, which run through gConn.
    gConn = m_conn.get();
    SetDBType(nullptr);
    // RNo is left out, so tests read the key from the grid. 台北店 shows in grid row 1 and 新竹店 in row
    // 2, although ListNo and IPAddr run the other way; deleteStore and warrantyRemark count on
    // that order.
    const char* rows[] = {
        "('全家', '台北店', 2, '10.1.1.2', '保固到2025')",
        "('全家', '新竹店', 1, '10.1.1.1', '')",
        "('萊爾富', '高雄店', 1, '10.2.2.2', '')",
    };
    for (const char* r : rows)
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, warrantyrmk) "
                                              "VALUES ")
                               + QString::fromUtf8(r)));
}

void TestRegisterPage::cleanup()
{
    // The order matters: the window goes while its connection still lives, gConn is cleared before
    // m_conn frees the object it points to, and the connection closes before its database is
    // dropped. m_w is reset because the same test object serves the next test, which may not
    // create a window and would otherwise delete the old one again.
    delete m_w;
    m_w = nullptr;
    gConn = nullptr;
    m_conn.reset();
    delete m_db;
    delete m_ui;
    UserSettings::setBaseFolder(QString());
    delete m_dir;
}

void TestRegisterPage::makeWindow()
{
    m_w = new fmTOV;
    // An empty function takes the place of the program ender, so a call to it from the window
    // cannot stop the test run.
    m_w->setProgramEnder([] {});
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

// Gives the first column of the first row as a number. A failed query or an empty result gives -1,
// so neither can pass for a count of 0.
int TestRegisterPage::count(const QString& sql)
{
    RecordSet rs = m_conn->query(sql);
    return rs.isOpen() && !rs.eof() ? rs.text(0).toInt() : -1;
}

void TestRegisterPage::searchButtons()
{
    makeWindow();
    CustomerPage* p = m_w->page0;
    // Grid row 0 is the heading, so row 1 is the first company. The click loads its stores and
    // leaves the company name in the tag of fgIP.
    ClickGridCell(p->fgCorp, 1, 0);
    p->txtQryCust->setText(QStringLiteral("  "));
    QTest::mouseClick(p->cmdQryCust, Qt::LeftButton);
    QCOMPARE(p->fgIP->grid()->tag(), QStringLiteral("全家")); // a blank box does nothing
    p->txtQryCust->setText(QStringLiteral("10.2|高雄"));
    QTest::keyClick(p->txtQryCust, Qt::Key_Return);
    QCOMPARE(p->fgIP->rows(), 2);
    QCOMPARE(p->fgIP->textMatrix(1, ColCustName), QStringLiteral("高雄店"));
    // A search result belongs to no single company, so the tag is empty afterwards.
    QCOMPARE(p->fgIP->grid()->tag(), QString());
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("資料筆數: 1"));
    QTest::mouseDClick(p->txtQryCust, Qt::LeftButton);
    QCOMPARE(p->txtQryCust->text(), QString());
    // Without a back office the lookup says so in the OK-only box.
    p->txtQryCust->setText(QStringLiteral("12345678"));
    p->cmdFindByBNo_Click();
    QCOMPARE(m_ui->requests.last().dialog, QStringLiteral("frmSure"));
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("無法連上GAVO資料庫"));
    QCOMPARE(m_ui->requests.last().args.value("return").toString(), QStringLiteral("N"));
    // The delete button: out of sight, not hidden, and just before the add button in the focus order.
    QVERIFY(!p->cmdDelStore->isHidden());
    // A negative bottom edge puts the whole button above its parent's visible area. Hiding it
    // instead would take it out of the focus order, as Qt gives no focus to hidden widgets.
    QVERIFY(p->cmdDelStore->geometry().bottom() < 0);
    QCOMPARE(p->cmdDelStore->nextInFocusChain(), static_cast<QWidget*>(p->cmdAddStore));
}

void TestRegisterPage::gridEditsThroughTheModel()
{
    makeWindow();
    CustomerPage* p = m_w->page0;
    ClickGridCell(p->fgCorp, 1, 0);
    GridModel& ip = *p->fgIP->grid();
    const QString key = ip.textMatrix(1, ColRNo);
    // textMatrix takes grid rows with the heading as 0; an index needs the model's own row, which
    // qtRow supplies.
    const QModelIndex listNo = ip.index(ip.qtRow(1), ColListNo);
    const int listNoBefore = count("SELECT ListNo FROM CustData WHERE RNo = " + key);
    QVERIFY(!ip.setData(listNo, QStringLiteral(" 12abc "))); // no number
    QCOMPARE(count("SELECT ListNo FROM CustData WHERE RNo = " + key), listNoBefore);
    // Blanks are trimmed and the fraction is cut, so 12.5 is stored as 12. The text 12abc above is
    // refused as a whole, not cut down to its leading 12.
    QVERIFY(ip.setData(listNo, QStringLiteral(" 12.5 ")));
    QCOMPARE(ip.textMatrix(1, ColListNo), QStringLiteral("12")); // as the table holds it
    QCOMPARE(count("SELECT ListNo FROM CustData WHERE RNo = " + key), 12);
    const QModelIndex date = ip.index(ip.qtRow(1), ColMCDateE);
    QVERIFY(!ip.setData(date, QStringLiteral("2024/13/01")));
    QCOMPARE(ip.textMatrix(1, ColMCDateE), QString());
    // The company rename refused by the operator leaves the cell.
    m_ui->answer("frmSure", false);
    QVERIFY(!ip.setData(ip.index(ip.qtRow(1), ColCorpName), QStringLiteral("新公司")));
    QCOMPARE(ip.textMatrix(1, ColCorpName), QStringLiteral("全家"));
    // The company grid: a duplicate name shows on the panel and is refused.
    m_ui->setDefault("frmSure", true);
    GridModel& corp = *p->fgCorp->grid();
    QVERIFY(!corp.setData(corp.index(corp.qtRow(1), 0), QStringLiteral("萊爾富")));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("客戶名稱重復"));
    // A rename: both grids show the company under its new name, as stored.
    QVERIFY(corp.setData(corp.index(corp.qtRow(1), 0), QStringLiteral("family")));
    QCOMPARE(corp.textMatrix(1, 0), QStringLiteral("FAMILY"));
    QCOMPARE(p->fgIP->grid()->tag(), QStringLiteral("FAMILY"));
    QCOMPARE(p->fgIP->rows(), 3);
    QCOMPARE(count("SELECT COUNT(*) FROM CustData WHERE CorpName = 'FAMILY'"), 2);
}

void TestRegisterPage::addStoreDialog()
{
    fmAddCust form;
    form.prepare(QStringLiteral("全家"));
    QCOMPARE(form.txtCorpName->text(), QStringLiteral("全家"));
    QCOMPARE(form.txtPWD->text(), QStringLiteral("7249"));
    QCOMPARE(form.txtCustName->text(), QString());
    // Blanks are no name.
    form.txtCorpName->setText(QStringLiteral("   "));
    form.txtCustName->setText(QStringLiteral("店"));
    form.cmdOK_Click();
    QCOMPARE(form.elaMsg->caption(), QStringLiteral("客戶名稱必需輸入"));
    form.txtCorpName->setText(QStringLiteral("全家"));
    form.txtCustName->setText(QStringLiteral(" "));
    form.cmdOK_Click();
    QCOMPARE(form.elaMsg->caption(), QStringLiteral("分店名稱必需輸入"));
    QCOMPARE(count("SELECT COUNT(*) FROM CustData"), 3);
    // A store that is already there: the notice, and the dialog keeps its texts.
    form.txtCustName->setText(QStringLiteral("台北店"));
    form.cmdOK_Click();
    QCOMPARE(m_ui->requests.last().dialog, QStringLiteral("frmMsg"));
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("此客戶已建檔"));
    QCOMPARE(form.txtCustName->text(), QStringLiteral("台北店"));
    QCOMPARE(count("SELECT COUNT(*) FROM CustData"), 3);
    // Saved as typed, handed back upper-cased, with the grid line.
    form.txtCorpName->setText(QStringLiteral("newco"));
    form.txtCustName->setText(QStringLiteral("east"));
    form.txtListNo->setText(QStringLiteral("5"));
    form.txtHUB->setPlainText(QStringLiteral("rack"));
    form.cmdOK_Click();
    QVERIFY(!form.cancelled());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.company(), QStringLiteral("NEWCO"));
    QCOMPARE(form.store(), QStringLiteral("EAST"));
    QCOMPARE(count("SELECT COUNT(*) FROM CustData WHERE CorpName = 'newco' AND CustName = 'east' AND ListNo = 5 "
                   "AND PWD = '7249' AND HubLocation = 'rack'"),
             1);
    // The line is tab-separated with 15 fields: the company is at index 2 and the key of the new
    // row comes last, at index 14.
    const QStringList line = form.line().split('\t');
    QCOMPARE(line.size(), 15);
    QCOMPARE(line[2], QStringLiteral("newco"));
    QCOMPARE(line[14], QString::number(form.record().RNo));
    // 取消 empties the boxes and cancels.
    form.prepare(QString());
    form.txtCustName->setText(QStringLiteral("x"));
    form.cmdCancel_Click();
    QVERIFY(form.cancelled());
    QCOMPARE(form.txtCustName->text(), QString());
}

void TestRegisterPage::addStoreDialogKeys()
{
    fmAddCust form;
    form.prepare(QStringLiteral("A"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Qt gives keyboard focus only within an active window, so the dialog is shown and activated
    // first. Focus changes arrive through the event loop, hence the QTRY checks that poll for
    // them.
    form.activateWindow();
    // Enter in the HUB box moves on instead of breaking the line.
    form.txtHUB->setFocus();
    QTRY_VERIFY(form.txtHUB->hasFocus());
    QTest::keyClicks(form.txtHUB, QStringLiteral("a"));
    QTest::keyClick(form.txtHUB, Qt::Key_Return);
    QCOMPARE(form.txtHUB->toPlainText(), QStringLiteral("a"));
    QTRY_VERIFY(form.txtRemark->hasFocus());
    // A 序號 that is no number keeps the focus.
    form.txtListNo->setFocus();
    QTRY_VERIFY(form.txtListNo->hasFocus());
    form.txtListNo->setText(QStringLiteral("abc"));
    // Leaving the box is what sets off the number check, which then pulls the focus back from
    // txtIPAddr.
    form.txtIPAddr->setFocus();
    QTRY_COMPARE(form.elaMsg->caption(), QStringLiteral("序號只能為數字"));
    QTRY_VERIFY(form.txtListNo->hasFocus());
    // Esc cancels and keeps the texts.
    QTest::keyClick(form.txtListNo, Qt::Key_Escape);
    QVERIFY(form.cancelled());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.txtListNo->text(), QStringLiteral("abc"));
}

void TestRegisterPage::addStoreButton()
{
    makeWindow();
    CustomerPage* p = m_w->page0;
    ClickGridCell(p->fgCorp, 1, 0);
    // Cancelled: nothing moves.
    m_ui->answer("fmAddCust", false);
    QTest::mouseClick(p->cmdAddStore, Qt::LeftButton);
    QCOMPARE(m_ui->requestsOf("fmAddCust").last().args.value("company").toString(), QStringLiteral("全家"));
    QCOMPARE(p->fgIP->grid()->tag(), QStringLiteral("全家"));
    // A store of a new company typed in lower case shows in both grids.
    QVERIFY(m_conn->execute("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('newco', 'east', 0)"));
    m_ui->answer("fmAddCust", true,
                 {{"company", "NEWCO"}, {"store", "EAST"}, {"line", ""}, {"storedCompany", "newco"}});
    QTest::mouseClick(p->cmdAddStore, Qt::LeftButton);
    // The row is asked for instead of assumed, as the place of newco among the companies is not
    // part of this check.
    const int row = p->fgCorp->row();
    QCOMPARE(p->fgCorp->textMatrix(row, 0), QStringLiteral("newco"));
    QCOMPARE(p->fgIP->grid()->tag(), QStringLiteral("newco"));
    QCOMPARE(p->fgIP->rows(), 2);
    QCOMPARE(p->fgIP->textMatrix(1, ColCustName), QStringLiteral("east"));
}

void TestRegisterPage::deleteStore()
{
    makeWindow();
    CustomerPage* p = m_w->page0;
    ClickGridCell(p->fgCorp, 1, 0);
    p->fgIP->setRow(2); // 新竹店
    const auto logs = [this] { return count("SELECT COUNT(*) FROM xxAPLOG"); };
    // The question declined, the keypad closed, a wrong code: nothing happens.
    m_ui->answer("frmSure", false);
    p->cmdDelStore_Click();
    // A declined question must end the delete before the keypad is ever requested.
    QCOMPARE(m_ui->count("frmANumKey"), 0);
    // From here the question is always accepted, so the next two tries stop at the keypad: one
    // closed, one with a wrong code.
    m_ui->setDefault("frmSure", true);
    m_ui->answer("frmANumKey", false);
    p->cmdDelStore_Click();
    m_ui->answer("frmANumKey", true, {{"text", "1234"}});
    p->cmdDelStore_Click();
    QCOMPARE(count("SELECT COUNT(*) FROM CustData"), 3);
    QCOMPARE(logs(), 0);
    const UiRequest ask = m_ui->requestsOf("frmSure").last();
    QCOMPARE(ask.args.value("msg").toString(), QStringLiteral("你確定要刪除客戶(全家-新竹店)嗎？"));
    QCOMPARE(ask.args.value("title").toString(), QStringLiteral("刪除客戶"));
    QCOMPARE(m_ui->requestsOf("frmANumKey").last().args.value("header").toString(), QStringLiteral("請輸入刪除密碼"));
    // The right code: the row goes, the list is reloaded.
    m_ui->answer("frmANumKey", true, {{"text", "7249"}});
    p->cmdDelStore_Click();
    QCOMPARE(count("SELECT COUNT(*) FROM CustData WHERE CustName = '新竹店'"), 0);
    QCOMPARE(logs(), 1);
    QCOMPARE(p->fgIP->rows(), 2);
    QCOMPARE(p->fgIP->grid()->tag(), QStringLiteral("全家"));
    // A row without a key: the failure notice, no log row.
    p->fgIP->setRow(1);
    // Only the grid cell changes; the table keeps its row. Key 0 matches no store, so the count
    // stays at 2 (台北店 and 高雄店) and the log at 1.
    p->fgIP->grid()->setTextMatrix(1, ColRNo, QStringLiteral("0"));
    m_ui->answer("frmANumKey", true, {{"text", "7249"}});
    p->cmdDelStore_Click();
    QCOMPARE(m_ui->requests.last().dialog, QStringLiteral("frmMsg"));
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("刪除客戶失敗"));
    QCOMPARE(logs(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM CustData"), 2);
}

void TestRegisterPage::warrantyRemark()
{
    makeWindow();
    CustomerPage* p = m_w->page0;
    ClickGridCell(p->fgCorp, 1, 0);
    p->fgIP->setRow(1);
    const QString key = p->fgIP->textMatrix(1, ColRNo);
    // Reads the table directly, past the grid. The marker text tells a missing row from an empty
    // remark. key was taken earlier, so changing the grid cell later does not affect it.
    const auto remark = [&] {
        RecordSet rs = m_conn->query("SELECT warrantyrmk FROM CustData WHERE RNo = " + key);
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    };
    // Blank input, even when confirmed, leaves the old remark in place; the old remark is also
    // offered as the default text.
    m_ui->answer("frmInput", true, {{"text", "   "}});
    QTest::mouseClick(m_w->cmdWarranty, Qt::LeftButton);
    QCOMPARE(m_ui->requestsOf("frmInput").last().args.value("prompt").toString(), QStringLiteral("請輸入此客戶的注意事項"));
    QCOMPARE(m_ui->requestsOf("frmInput").last().args.value("default").toString(), QStringLiteral("保固到2025"));
    QCOMPARE(remark(), QStringLiteral("保固到2025"));
    m_ui->answer("frmInput", true, {{"text", "xxx"}});
    QTest::mouseClick(m_w->cmdWarranty, Qt::LeftButton);
    QCOMPARE(remark(), QStringLiteral("xxx"));
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("xxx"));
    // Upper-case XXX clears the remark, while lower-case xxx above is stored as ordinary text, so
    // the comparison must stay case-sensitive.
    m_ui->answer("frmInput", true, {{"text", "XXX"}});
    QTest::mouseClick(m_w->cmdWarranty, Qt::LeftButton);
    QCOMPARE(remark(), QString());
    QCOMPARE(m_w->elaMsg->caption(), QString());
    // A key cell that is no whole number runs nothing, and says why.
    p->fgIP->grid()->setTextMatrix(1, ColRNo, QStringLiteral("1 or 1=1"));
    QTest::mouseClick(m_w->cmdWarranty, Qt::LeftButton);
    QCOMPARE(m_ui->count("frmInput"), 3);
    QCOMPARE(m_ui->count("warning"), 0);
    QCOMPARE(m_w->elaMsg->caption(), QStringLiteral("此分店的序號(RNo)不是數字，無法讀寫注意事項"));
}

// Supplies main with a QApplication and runs the private slots. The moc file has to be included
// here because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRegisterPage)
#include "tst_registerpage.moc"
