// Page 7 of the main window against the test agent over TCP, offscreen:
// the store's operators and their rights kept in an SQLite main-menu
// database, changed the way the operator does it and seen after each reload;
// and the page entered while another command waits, after a change of store.
#include "ActingUi.h"
#include "GridClicks.h"
#include "WindowFixture.h"

#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlConsole.h"

#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/IdMenuPage.h"
#include "remote/StoreUsers.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/fmUpdateDB.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
const QChar kSep(30);
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
}

class TestIdMenuWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void operatorsAndRights();
    void operatorsByKeys();
    void emptyGridsShowHeadings();
    void enteredWhileAnotherStoreAnswers();
    void followsTheBatchFromStoreToStore();
    void batchQuestionStaysAnswerable();
    void consoleKeepsItsTable();

private:
    bool pickStoreAndConnect();
    // A second store 四店 at 127.0.0.2, answered by second from its own
    // main-menu database (operators K4 and W4); its database's path.
    QString addFourthStore(TestAgent& second);
    // 台北店's and 四店's rows of the store grid, the company picked.
    bool storeRows(int* taipei, int* fourth);
    int findUser(const QString& userID) const;
    int findProgram(const QString& progID) const;

    std::unique_ptr<WindowFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    fmTOV* m_w = nullptr;
};

void TestIdMenuWindow::init()
{
    m_f = std::make_unique<WindowFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;

    // The store's main-menu database.
    QStringList statements;
    for (const char* s :
         {"create table ID_User (RNo integer primary key autoincrement, GrpID text, UserID text, "
          "UserName text, UserPwd text, PwdUpdDate text, UpdDate text, FileDate text)",
          "create table ID_Grp (GrpID text, GrpName text, Remark text, FileDate text)",
          "create table ID_Prog (APID text, ProgID text, ProgName text)",
          "create table ID_Right (RNo integer primary key autoincrement, GrpID text, APID text, ProgID text, "
          "RFlag text, AFlag text, DFlag text, UFlag text, QFlag text, PFlag text, CFlag text)",
          "insert into ID_Grp values ('A', 'Managers', '', '2024/01/01 00:00:00')",
          "insert into ID_User (GrpID, UserID, UserName, UserPwd) values ('A', 'boss', 'Boss', "
          "'650070006B007500')",
          "insert into ID_Prog values ('QJ', 'P01', 'Sales'), ('QJ', 'P02', 'Stock')",
          "create table Product (ProdNo text, ProdName text)", "insert into Product values ('S201', 'Pen')"})
        statements << QString::fromUtf8(s);
    QVERIFY2(!m_f->seedStore("idmenu.db", statements).isEmpty(), qPrintable(m_f->error()));
    m_agent->scriptAlways("LTable", TestAgent::reply(TestAgent::frame("LTABLE", "00", 0, QString())));

    // A central SQLite database: its own time expression is not the store's.
    QVERIFY2(m_f->openCentral(), qPrintable(m_f->error()));
    QVERIFY(m_f->addStore());
}

void TestIdMenuWindow::cleanup()
{
    m_w = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
}

bool TestIdMenuWindow::pickStoreAndConnect()
{
    return m_f->pickStoreAndConnect();
}

// Entering the page, the operators' grid and the still empty rights' grid
// show their texts and headings whole, in the operator's font.
void TestIdMenuWindow::emptyGridsShowHeadings()
{
    UserSettings::setValue("TOV", "txtSQL", "FontSize", "13");
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageIDMenu));
    IdMenuPage* p = m_w->page7();
    QCOMPARE(p->fgRight->rows(), 1);
    for (FlexGrid* g : {p->fgUser, p->fgRight}) {
        QCOMPARE(g->font().pointSizeF(), 13.0);
        for (int c = 0; c < g->cols(); ++c)
            if (!g->grid()->colHidden(c))
                QVERIFY2(g->colWidth(c) >= WidestTextTwips(g, c), qPrintable(g->textMatrix(0, c)));
    }
}

int TestIdMenuWindow::findUser(const QString& userID) const
{
    return m_w->page7()->fgUser->grid()->findRow(userID, StoreUsers::UserColUserID);
}

int TestIdMenuWindow::findProgram(const QString& progID) const
{
    return m_w->page7()->fgRight->grid()->findRow(progID, StoreUsers::RightColProgID);
}

void TestIdMenuWindow::operatorsAndRights()
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    QVERIFY(pickStoreAndConnect());
    IdMenuPage* p = m_w->page7();

    // Entering the page lists the operators, passwords in plain text.
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageIDMenu));
    GridModel& users = *p->fgUser->grid();
    QCOMPARE(users.rows(), 2);
    QCOMPARE(users.rowTexts(1), (QStringList{"1", "A", "Managers", "boss", "Boss", "7249"}));
    QVERIFY(m_w->isEnabled());

    // A new operator in a new group.
    QTest::keyClicks(p->txtGrpID, "CASH");
    QTest::keyClicks(p->txtUserID, "amy");
    QTest::keyClicks(p->txtUserName, "Amy");
    QTest::keyClicks(p->txtPassword, "1234");
    m_ui->answer("frmInput", true, {{"text", u("收銀")}});
    QTest::mouseClick(p->cmdUPDID_User, Qt::LeftButton);
    const int amy = findUser("amy");
    QVERIFY(amy > 0);
    QCOMPARE(users.rowTexts(amy), (QStringList{"2", "CASH", u("收銀"), "amy", "Amy", "1234"}));
    for (const TestAgent::Request& r : m_agent->requests)
        if (r.word == QLatin1String("SERVER"))
            QVERIFY2(r.text.contains("getDate()") && !r.text.contains("strftime"), qPrintable(r.text));

    // Her row: the panel and her group's rights.
    ClickGridCell(p->fgUser, amy, StoreUsers::UserColUserName);
    QCOMPARE(p->txtGrpID->text(), QString("CASH"));
    QCOMPARE(p->txtRNo->text(), QString("2"));
    GridModel& rights = *p->fgRight->grid();
    QCOMPARE(rights.tag(), QString("CASH"));
    QCOMPARE(rights.rows(), 3);

    // The run preset on the sales program.
    const int sales = findProgram("P01");
    ClickGridCell(p->fgRight, sales, StoreUsers::RightColProgName);
    QTest::mouseClick(p->cmdRunAuthority, Qt::LeftButton);
    QCOMPARE(rights.rowTexts(sales).mid(4), (QStringList{"Y", "Y", "", "", "", "Y", ""}));
    QCOMPARE(rights.row(), sales);

    // The dialog on the stock program.
    const int stock = findProgram("P02");
    ClickGridCell(p->fgRight, stock, StoreUsers::RightColProgName);
    m_ui->answer("fmSetAuthority", true,
                 {{"fvRFlag", "Y"},
                  {"fvAFlag", ""},
                  {"fvDFlag", ""},
                  {"fvUFlag", ""},
                  {"fvQFlag", "Y"},
                  {"fvPFlag", ""},
                  {"fvCFlag", "Y"}});
    QTest::mouseClick(p->cmdSetAuthority, Qt::LeftButton);
    QCOMPARE(m_ui->count("fmSetAuthority"), 1);
    QCOMPARE(rights.rowTexts(stock).mid(4), (QStringList{"Y", "", "", "", "Y", "", "Y"}));

    // A new password for her.
    ClickGridCell(p->fgUser, amy, StoreUsers::UserColUserName);
    p->txtPassword->setText("5678");
    QTest::mouseClick(p->cmdUpdateUser, Qt::LeftButton);
    QCOMPARE(users.textMatrix(findUser("amy"), StoreUsers::UserColPassword), QString("5678"));
    QVERIFY(p->txtRNo->text().isEmpty());

    // A slow store: during the wait the window is disabled and a second
    // command from elsewhere is refused.
    // The update ended the selection: the rights buttons need her group again.
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1), 400));
    ClickGridCell(p->fgUser, findUser("amy"), StoreUsers::UserColUserName);
    ClickGridCell(p->fgRight, sales, StoreUsers::RightColProgName);
    const int before = int(m_agent->requests.size());
    bool disabled = false;
    bool refused = false;
    QTimer::singleShot(150, this, [&] {
        disabled = !m_w->isEnabled() && !p->cmdEditAuthority->isEnabled();
        QString other = "select 1";
        refused = !m_w->session->ExecSQL(other);
    });
    QTest::mouseClick(p->cmdEditAuthority, Qt::LeftButton);
    QVERIFY(disabled);
    QVERIFY(refused);
    QCOMPARE(int(m_agent->requests.size()), before + 2); // the update and the reload, nothing else
    QVERIFY(m_w->isEnabled());
}

// A keyboard clerk's page: Enter on an operator's row loads the operator
// and the group's rights, as a click does; the rights buttons act on the
// row the arrow keys moved to, and 刪除人員 on the operator's.
void TestIdMenuWindow::operatorsByKeys()
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    QVERIFY(pickStoreAndConnect());
    IdMenuPage* p = m_w->page7();
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageIDMenu));
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    GridModel& users = *p->fgUser->grid();
    QCOMPARE(users.rows(), 2);
    p->fgUser->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->fgUser));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(users.row(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(p->txtUserID->text(), QString("boss"));
    QCOMPARE(p->txtGrpID->text(), QString("A"));
    QCOMPARE(p->txtRNo->text(), QString("1"));
    GridModel& rights = *p->fgRight->grid();
    QTRY_COMPARE(rights.tag(), QString("A"));
    QVERIFY(rights.rows() > 1);

    // The rights: to the sales program with the arrow keys, 執行設定 with Enter.
    for (int i = 0; i < 20 && QApplication::focusWidget() != p->fgRight; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->fgRight));
    const int sales = findProgram("P01");
    for (int i = 0; i < rights.rows() && rights.row() != sales; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(rights.row(), sales);
    for (int i = 0; i < 20 && QApplication::focusWidget() != p->cmdRunAuthority; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->cmdRunAuthority));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(rights.rowTexts(sales).mid(4), (QStringList{"Y", "Y", "", "", "", "Y", ""}));
}

namespace {
// The operators a store database holds, by code, in order.
QStringList storeOperators(const QString& path)
{
    QStringList ids;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek-operators"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select UserID from ID_User order by RNo"), db);
            while (q.next())
                ids << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek-operators"));
    return ids;
}
}

// Connected to 台北店, the page lists its operator; then 斷線, 四店 connected,
// a select in 資料庫維護 and, while its reply is awaited, 連線IDMENU: the
// page shows no operator of 台北店 meanwhile, says what it waits for, and
// lists 四店's own operators once the reply is in; a row picked there and
// 刪除人員 delete that operator and no other.
QString TestIdMenuWindow::addFourthStore(TestAgent& second)
{
    QStringList four;
    for (const char* s : {"create table ID_User (RNo integer primary key autoincrement, GrpID text, UserID text, "
                          "UserName text, UserPwd text, PwdUpdDate text, UpdDate text, FileDate text)",
                          "create table ID_Grp (GrpID text, GrpName text, Remark text, FileDate text)",
                          "insert into ID_Grp values ('B', 'Clerks', '', '2024/01/01 00:00:00')",
                          "insert into ID_User (GrpID, UserID, UserName, UserPwd) values ('B', 'K4', 'Kay', '')",
                          "insert into ID_User (GrpID, UserID, UserName, UserPwd) values ('B', 'W4', 'Wes', '')"})
        four << QString::fromUtf8(s);
    // The seeding points the first agent at the new file: it goes back.
    const QString one = m_f->env.filePath("idmenu.db");
    const QString fourDb = m_f->seedStore("four.db", four);
    if (fourDb.isEmpty() || !m_agent->setStoreDatabase(one)
        || !second.start(QHostAddress(QStringLiteral("127.0.0.2")), m_agent->port()))
        return QString();
    second.setSeparator(kSep);
    if (!second.setStoreDatabase(fourDb))
        return QString();
    second.scriptAlways("LTable", TestAgent::reply(TestAgent::frame("LTABLE", "00", 0, QString())));
    if (!m_f->central().execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, FileDate) VALUES "
                           "('測試公司', '四店', 0, '127.0.0.2', '7249', '2024/01/01 00:00:00')")))
        return QString();
    return fourDb;
}

bool TestIdMenuWindow::storeRows(int* taipei, int* fourth)
{
    FlexGrid* ip = m_w->page0->fgIP;
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    *taipei = ip->grid()->findRow(u("台北店"), StoreList::ColCustName);
    *fourth = ip->grid()->findRow(u("四店"), StoreList::ColCustName);
    return *taipei > 0 && *fourth > 0;
}

void TestIdMenuWindow::enteredWhileAnotherStoreAnswers()
{
    const QString one = m_f->env.filePath("idmenu.db");
    TestAgent second;
    const QString fourDb = addFourthStore(second);
    QVERIFY2(!fourDb.isEmpty(), qPrintable(m_f->error()));

    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    FlexGrid* ip = m_w->page0->fgIP;
    int taipei = 0, fourth = 0;
    QVERIFY(storeRows(&taipei, &fourth));
    ClickGridCell(ip, taipei, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QVERIFY(AgentFixture::waitFor([this] { return m_w->loggedIn(); }));
    IdMenuPage* p = m_w->page7();
    QVERIFY(m_f->clickTab(MainWindow::PageIDMenu));
    QVERIFY(AgentFixture::waitFor([p] { return p->fgUser->rows() == 2; }));
    QCOMPARE(p->fgUser->textMatrix(1, StoreUsers::UserColUserID), QString("boss"));
    ClickGridCell(p->fgUser, 1, StoreUsers::UserColUserName);
    QCOMPARE(p->txtRNo->text(), QString("1"));

    QVERIFY(m_f->clickTab(MainWindow::PageConnect));
    QTest::mouseClick(m_w->page0->cmdClose, Qt::LeftButton);
    ClickGridCell(ip, fourth, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QVERIFY(AgentFixture::waitFor([this] { return m_w->loggedIn(); }));
    QCOMPARE(second.connections, 1);
    QCOMPARE(m_w->windowTitle(), u("測試公司-四店"));

    // The console's select waits for its reply while the clerk opens the page.
    QVERIFY(m_f->clickTab(MainWindow::PageSQL));
    second.script("Select", TestAgent::silent());
    auto operatorQueries = [&second] {
        int n = 0;
        for (const TestAgent::Request& r : second.requests)
            n += r.word == QLatin1String("Select") && r.dbCode == QLatin1String("04");
        return n;
    };
    bool entered = false;
    int rowsMeanwhile = -1, rightsMeanwhile = -1, queriesMeanwhile = -1;
    QString keyMeanwhile = QStringLiteral("?"), groupMeanwhile = QStringLiteral("?"), panelMeanwhile;
    QObject ctx;
    connect(&second, &TestAgent::requestReceived, &ctx, [&](const TestAgent::Request& r) {
        if (r.word != QLatin1String("Select") || r.dbCode != QLatin1String("01"))
            return;
        QTimer::singleShot(0, &ctx, [&] {
            entered = m_f->clickTab(MainWindow::PageIDMenu);
            rowsMeanwhile = p->fgUser->rows();
            rightsMeanwhile = p->fgRight->rows();
            keyMeanwhile = p->txtRNo->text();
            groupMeanwhile = p->txtGrpID->text();
            panelMeanwhile = m_w->elaMsg->caption();
            queriesMeanwhile = operatorQueries();
            second.sendRaw(TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"name"}, {{"x"}}, kSep)));
        });
    });
    QTest::keyClicks(m_w->console->txtSQL(), "select name from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY(entered);
    QCOMPARE(rowsMeanwhile, 1);
    QCOMPARE(rightsMeanwhile, 1);
    QCOMPARE(keyMeanwhile, QString());
    QCOMPARE(groupMeanwhile, QString());
    QCOMPARE(panelMeanwhile, u("前一個指令尚未完成，完成後即載入作業人員"));
    QCOMPARE(queriesMeanwhile, 0);

    // Once the store is free, its own operators, asked for once.
    QVERIFY(AgentFixture::waitFor([p] { return p->fgUser->rows() == 3; }));
    QCOMPARE(p->fgUser->textMatrix(1, StoreUsers::UserColUserID), QString("K4"));
    QCOMPARE(p->fgUser->textMatrix(2, StoreUsers::UserColUserID), QString("W4"));
    QCOMPARE(operatorQueries(), 1);
    QVERIFY(m_w->isEnabled());

    ClickGridCell(p->fgUser, 1, StoreUsers::UserColUserName);
    QCOMPARE(p->txtUserID->text(), QString("K4"));
    QTest::mouseClick(p->cmdDeleteUser, Qt::LeftButton);
    QCOMPARE(second.requests.last().text, QString("Delete from  id_user  Where Rno = 1"));
    QCOMPARE(storeOperators(fourDb), QStringList{"W4"});
    QCOMPARE(storeOperators(one), QStringList{"boss"});
}

namespace {
// The operator queries (main-menu database "04") an agent was sent.
int operatorQueries(const TestAgent& agent)
{
    int n = 0;
    for (const TestAgent::Request& r : agent.requests)
        n += r.word == QLatin1String("Select") && r.dbCode == QLatin1String("04");
    return n;
}
}

// The page shows 台北店's operators while the connection changes under it:
// the store drops, and a batch run (started on page 3, the clerk back on
// this page meanwhile) connects 台北店 again and then 四店. The page lets
// the operators of a store that has gone go at once, and after the run it
// lists those of the store connected.
void TestIdMenuWindow::followsTheBatchFromStoreToStore()
{
    TestAgent second;
    QVERIFY2(!addFourthStore(second).isEmpty(), qPrintable(m_f->error()));
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    int taipei = 0, fourth = 0;
    QVERIFY(storeRows(&taipei, &fourth));
    m_w->storeRegister().ToggleMarks(std::min(taipei, fourth), 2);
    QCOMPARE(m_w->batchList()->rows(), 3);
    m_w->page3();
    m_w->console->txtSQLBatch()->setText("update ID_Grp set Remark = ''\r\nGO\r\n");
    ClickGridCell(m_w->page0->fgIP, taipei, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QVERIFY(AgentFixture::waitFor([this] { return m_w->loggedIn(); }, 30000));
    IdMenuPage* p = m_w->page7();
    QVERIFY(m_f->clickTab(MainWindow::PageIDMenu));
    QVERIFY(AgentFixture::waitFor([p] { return p->fgUser->rows() == 2; }, 30000));
    QCOMPARE(p->fgUser->textMatrix(1, StoreUsers::UserColUserID), QString("boss"));

    // 台北店 drops.
    m_agent->closeClient();
    QVERIFY(AgentFixture::waitFor([this] { return !m_w->page0->shpError->isHidden(); }, 30000));
    QCOMPARE(p->fgUser->rows(), 1);

    // The run, with this page in front.
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageIDMenu));
    m_w->cmdExecBatch_Click();
    QCOMPARE(m_w->batchList()->textMatrix(1, 5), QString("OK...."));
    QCOMPARE(m_w->batchList()->textMatrix(2, 5), QString("OK...."));
    QCOMPARE(m_w->windowTitle(), u("測試公司-四店"));
    QVERIFY(AgentFixture::waitFor([p] { return p->fgUser->rows() == 3; }, 30000));
    QCOMPARE(p->fgUser->textMatrix(1, StoreUsers::UserColUserID), QString("K4"));
    QCOMPARE(p->fgUser->textMatrix(2, StoreUsers::UserColUserID), QString("W4"));
    QCOMPARE(operatorQueries(second), 1);
    QVERIFY(m_w->isEnabled());
}

// The page was entered while the batch's query waited for its reply, so it
// reads the operators once the store is free; that is while the batch asks
// whether "#" quotes dates. The question is a box the clerk must answer: it
// stays answerable, and the operators are read once it is answered.
void TestIdMenuWindow::batchQuestionStaysAnswerable()
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    QVERIFY(pickStoreAndConnect());
    m_w->storeRegister().ToggleMarks(1, 1);
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    m_w->console->txtCSVPath()->setText(folder);
    QVERIFY(m_f->clickTab(MainWindow::PageBatch));
    m_w->console->txtSQLBatch()->setText("select UserID from ID_User\r\nGO\r\n");

    // The batch's query: the clerk turns to the page before its reply comes.
    m_agent->script("Select", TestAgent::silent());
    IdMenuPage* p = m_w->page7();
    QObject ctx;
    bool entered = false;
    connect(m_agent, &TestAgent::requestReceived, &ctx, [&](const TestAgent::Request& r) {
        if (r.word != QLatin1String("Select") || r.dbCode != QLatin1String("01"))
            return;
        QTimer::singleShot(0, &ctx, [&] {
            entered = m_f->clickTab(MainWindow::PageIDMenu);
            m_agent->sendRaw(TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"UserID"}, {{"boss"}}, kSep)));
        });
    });

    // The question as the real box asks it, open until the clerk answers.
    ActingUi acting;
    bool enabledThroughout = true;
    int queriesWhileOpen = -1;
    acting.actions["frmSure"] = [&](const UiRequest& r) {
        QMessageBox box(QMessageBox::Question, r.args.value("title").toString(), r.args.value("msg").toString(),
                        QMessageBox::Yes | QMessageBox::No, m_w);
        const int before = operatorQueries(*m_agent);
        QTimer look;
        int looks = 0;
        connect(&look, &QTimer::timeout, &box, [&] {
            if (!box.isVisible())
                return;
            enabledThroughout = enabledThroughout && box.isEnabled() && box.button(QMessageBox::Yes)->isEnabled();
            // Answered once the page has had its chance to load, or has.
            if (operatorQueries(*m_agent) > before || ++looks >= 10) {
                look.stop();
                queriesWhileOpen = operatorQueries(*m_agent) - before;
                box.done(QMessageBox::Yes);
            }
        });
        // The load, if it runs under the box, asks the store while the box shows.
        connect(m_agent, &TestAgent::requestReceived, &box, [&](const TestAgent::Request& q) {
            if (q.dbCode == QLatin1String("04") && box.isVisible())
                enabledThroughout = enabledThroughout && box.isEnabled();
        });
        look.start(50);
        return UiAnswer{box.exec() == QMessageBox::Yes, {}};
    };
    QTest::mouseClick(m_w->cmdExecBatch, Qt::LeftButton);
    QVERIFY(entered);
    QCOMPARE(acting.count("frmSure"), 1);
    QVERIFY(enabledThroughout);
    QCOMPARE(queriesWhileOpen, 0);
    QCOMPARE(m_w->batchList()->textMatrix(1, 5), QString("OK...."));

    // Answered, the page reads the store's operators.
    QVERIFY(AgentFixture::waitFor([p] { return p->fgUser->rows() == 2; }, 30000));
    QCOMPARE(p->fgUser->textMatrix(1, StoreUsers::UserColUserID), QString("boss"));
    QVERIFY(m_w->isEnabled());
}

// A query in 資料庫維護, then 連線IDMENU, then back: 新增/更改記錄 on the
// console's rows names the console's table, not the operators' one.
void TestIdMenuWindow::consoleKeepsItsTable()
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_f->clickTab(MainWindow::PageSQL));
    QTest::keyClicks(m_w->console->txtSQL(), "select ProdNo, ProdName from Product");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 2);
    QVERIFY(m_f->clickTab(MainWindow::PageIDMenu));
    QVERIFY(AgentFixture::waitFor([this] { return m_w->page7()->fgUser->rows() == 2; }, 30000));
    QVERIFY(m_f->clickTab(MainWindow::PageSQL));
    QCOMPARE(m_w->fgSQL->textMatrix(1, 0), QString("S201"));

    QCOMPARE(m_f->newRecordFromFirstRow(), QString("Product"));
    QVERIFY2(m_w->console->txtSQL()->text().startsWith("Insert into Product (ProdNo ,ProdName "),
             qPrintable(m_w->console->txtSQL()->text()));
}

QTEST_MAIN(TestIdMenuWindow)
#include "tst_idmenu.moc"
