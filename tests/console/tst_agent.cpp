// The main window against the test agent over TCP, offscreen, on a seeded
// SQLite central database: pick a store, connect and log in, run a SELECT
// typed into the command box, the script batch, the table and field lists,
// the agent stopping, the operator closing, and a connection lost while a
// command waits.
#include "ActingUi.h"
#include "GridClicks.h"
#include "WindowFixture.h"
#include "WindowSystemKeys.h"
#include "WorkTimer.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/Twips.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "core/Ui.h"
#include "remote/CommandLogPage.h"
#include "remote/Updater.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/DataPage.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/TableListWidget.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/fmUpdateDB.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {
const QChar kSep(30);
QString u(const char* s) { return QString::fromUtf8(s); }
}

class TestAgentWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectEndToEnd();
    void resultBeforeConsolePage();
    void scriptBatch_data();
    void scriptBatch();
    void batchKeepsExecuteButtonsHidden();
    void batchSendsNothingAfterTheLastGo_data();
    void batchSendsNothingAfterTheLastGo();
    void lineCommentEndsAtItsLine_data();
    void lineCommentEndsAtItsLine();
    void macroCommentEndsWithItsText_data();
    void macroCommentEndsWithItsText();
    void requestKeepsItsText();
    void tableAndFieldLists();
    void consolePageByKeys_data();
    void consolePageByKeys();
    void typedPort();
    void agentStopsAndOperatorCloses();
    void connectionLostDuringWait();
    void pageSwitchWhileTheReplyIsShown();
    void replyWhileABoxIsOpen();
    void operatorSeesTheConnection_data();
    void operatorSeesTheConnection();
    void connectRefused();
    void commandLogBoxes();
    void longRefusalShowsHeld();
    void resultWidths();
    void buttonPlaces();
    void agentUpdate();
    void dataFileRoundTrip();
    void savedTextOverLinesGoesBackWhole();
    void echoWithTheReplyKeepsTheTable();
    void lostStoreLeavesNothing_data();
    void lostStoreLeavesNothing();
    void recordFormWhileTheStoreGoes();
    void recordFormKeepsALongValue();
    void longCommandsLeaveTheWindowFree();
    void heldMnemonicSendsOnce_data();
    void heldMnemonicSendsOnce();

private:
    // pages: the SQL console's and the batch's pages made at once.
    void makeWindow(bool pages = true);
    bool pickStoreAndConnect();
    QString logFileText() const;
    QList<TestAgent::Request> requestsAfterLogin() const;

    std::unique_ptr<WindowFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    fmTOV* m_w = nullptr;
};

void TestAgentWindow::init()
{
    m_f = std::make_unique<WindowFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;

    // The store's own database, which the test agent answers from.
    QVERIFY2(!m_f->seedStore("store.db",
                             {"create table Cust (name text, amt integer)",
                              u("insert into Cust values ('測試店', 1), ('台北總店', 2)")})
                  .isEmpty(),
             qPrintable(m_f->error()));
    m_agent->scriptAlways("LTable", TestAgent::reply(TestAgent::frame("LTABLE", "00", 2, "Cust" + QString(kSep) + u("訂單"))));

    // The central database: the system code's port is the agent's.
    QVERIFY2(m_f->openCentral(), qPrintable(m_f->error()));
    QVERIFY(gConn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('APID', 'AB', 'x', '1')")));
    QVERIFY(m_f->addStore());
}

void TestAgentWindow::cleanup()
{
    m_w = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
}

void TestAgentWindow::makeWindow(bool pages)
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    // The SQL console's and the batch's pages, which most cases work on,
    // laid out before the case looks at anything.
    if (pages) {
        m_w->page1();
        m_w->page3();
        QCoreApplication::processEvents();
    }
}

bool TestAgentWindow::pickStoreAndConnect()
{
    return m_f->pickStoreAndConnect();
}

QString TestAgentWindow::logFileText() const
{
    QFile f(gLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return Cp950::decode(f.readAll());
}

QList<TestAgent::Request> TestAgentWindow::requestsAfterLogin() const
{
    QList<TestAgent::Request> out;
    for (const TestAgent::Request& r : m_agent->requests)
        if (r.word != QLatin1String("TCPCNT") && r.word != QLatin1String("LTable"))
            out << r;
    return out;
}

// A record set that came before the console page was made is in the result
// grid when the page is made, its columns sized to their contents.
void TestAgentWindow::resultBeforeConsolePage()
{
    makeWindow(false);
    QVERIFY(pickStoreAndConnect());
    QString sql = QStringLiteral("select name, amt from Cust order by amt");
    QVERIFY(m_w->session->ExecSQL(sql));
    QCOMPARE(m_w->mfgResult->rows(), 3);
    QVERIFY(!m_w->fgSQL);
    m_w->page1();
    QCOMPARE(m_w->fgSQL->rows(), 3);
    QCOMPARE(m_w->fgSQL->textMatrix(1, 0), u("測試店"));
    const QFontMetrics fm(m_w->fgSQL->font());
    QVERIFY(m_w->fgSQL->columnWidth(0) >= fm.horizontalAdvance(u("台北總店")));
    // The login's word on the main-menu box holds for the box made now.
    QVERIFY(m_w->chkUseMenu->isEnabled());
    QVERIFY(!m_w->chkUseMenu->isChecked());
}

void TestAgentWindow::selectEndToEnd()
{
    makeWindow(false);
    QVERIFY(m_w->page0->shpGo->isHidden() && m_w->page0->shpWait->isHidden() && m_w->page0->shpError->isHidden());
    QCOMPARE(m_w->page0->cboAPID->currentText(), QString("QJ62"));
    QVERIFY(pickStoreAndConnect());
    QCOMPARE(m_agent->requests.first().raw, QByteArray("QJ62TCPCNT007249\x03"));
    QVERIFY(m_w->page0->shpWait->isHidden());
    QVERIFY(m_w->page0->shpError->isHidden());
    QCOMPARE(m_w->windowTitle(), u("測試公司-台北店"));
    QCOMPARE(m_w->lblStatus->text(), QString("QJ62(SQL_IDMENU)"));
    QCOMPARE(m_w->LoginTag(), QString("SQL5.2"));
    QCOMPARE(m_w->lblMode->text(), QString("5.2"));
    QCOMPARE(m_w->mvMenuDB, QString("IDMENU"));

    // The console page is made when it first opens, and asks for the table list.
    QVERIFY(!m_w->fgSQL && !m_w->chkUseMenu);
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QVERIFY(m_w->console->txtSQL()->isVisible());
    QVERIFY(m_w->chkUseMenu->isEnabled());
    QVERIFY(!m_w->chkUseMenu->isChecked());
    QTRY_COMPARE(m_w->console->fgTableName()->tables(), (QStringList{"Cust", u("訂單")}));
    QCOMPARE(m_agent->requests.at(1).raw, QByteArray("QJ62LTable00\x03"));

    // The operator records commands, types a SELECT and executes it.
    m_w->console->chkAutoSaveSQL()->click();
    m_w->console->txtSQL()->setFocus();
    QTest::keyClicks(m_w->console->txtSQL(), "select name, amt");
    QTest::keyClick(m_w->console->txtSQL(), Qt::Key_Return);
    QTest::keyClicks(m_w->console->txtSQL(), "from Cust order by amt");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);

    const QString sent = "select name, amt from Cust order by amt ";
    const QList<TestAgent::Request> reqs = requestsAfterLogin();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].raw, QByteArray("QJ62Select01") + sent.toLatin1() + "\x03");

    GridModel& g = *m_w->fgSQL->grid();
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.cols(), 2);
    QCOMPARE(g.textMatrix(0, 0), QString("name"));
    QCOMPARE(g.textMatrix(1, 0), u("測試店"));
    QCOMPARE(g.textMatrix(2, 0), u("台北總店"));
    QCOMPARE(g.textMatrix(2, 1), QString("2"));
    QCOMPARE(g.tag(), QString("_Cust"));
    QCOMPARE(m_w->elaMsg->caption(), u("資料筆數：2"));
    QVERIFY(m_w->console->cmdQryDB()->isVisible());
    QVERIFY(m_w->console->cmdBatchExec()->isVisible());

    // The command log has the row, completed.
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.rows(), 2);
    QCOMPARE(log.textMatrix(1, CommandLog::ColStore), u("測試公司-台北店"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColWord), QString("Select"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColMessage), u("資料筆數：2"));
    QVERIFY(!log.textMatrix(1, CommandLog::ColReplyTime).isEmpty());
    QCOMPARE(log.textMatrix(1, CommandLog::ColSQL), sent);

    // The daily command file got the statement, in code page 950 with CR LF.
    QFile day(QDir(gAppPath).filePath(QDate::currentDate().toString("yyyyMMdd") + ".txt"));
    QVERIFY(day.open(QIODevice::ReadOnly));
    QCOMPARE(day.readAll(), QByteArray("\r\n\r\n") + sent.toLatin1() + "\r\n");

    // The main-menu box sends the next command to "04".
    m_w->chkUseMenu->click();
    m_w->console->txtSQL()->setText("select 1 as n");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(requestsAfterLogin().last().dbCode, QString("04"));
}

void TestAgentWindow::scriptBatch_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("updateFails");
    const QString body = u("select name from Cust\r\nGO\r\n-- the next one changes rows\r\nupdate Cust set amt = amt + 1\r\n"
                           "go\r\ninsert into Cust values ('新竹店', 3)");
    QTest::newRow("final GO") << body + "\r\nGO\r\n" << false;
    QTest::newRow("store refuses the second") << body + "\r\nGO" << true;
}

void TestAgentWindow::scriptBatch()
{
    QFETCH(QString, script);
    QFETCH(bool, updateFails);
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->chkUseMenu->click(); // plays no part in the batch
    if (updateFails)
        m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("資料表已鎖定"))));
    m_w->console->txtSQL()->setText(script);
    const int boxes = m_ui->count("critical");
    QTest::mouseClick(m_w->console->cmdBatchExec(), Qt::LeftButton);

    const QList<TestAgent::Request> reqs = requestsAfterLogin();
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs[0].raw, QByteArray("QJ62Select01select name from Cust \x03"));
    QCOMPARE(reqs[1].raw, QByteArray("QJ62SERVER00update Cust set amt = amt + 1 \x03"));
    QCOMPARE(reqs[2].word, QString("SERVER"));
    QCOMPARE(reqs[2].dbCode, QString("00"));
    QCOMPARE(reqs[2].text, u("insert into Cust values ('新竹店', 3) "));
    QCOMPARE(reqs[2].raw, QByteArray("QJ62SERVER00") + Cp950::encode(u("insert into Cust values ('新竹店', 3) ")) + "\x03");

    // One log row per statement, the newest on top.
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.rows(), 4);
    QCOMPARE(log.textMatrix(3, CommandLog::ColWord), QString("Select"));
    QCOMPARE(log.textMatrix(3, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(log.textMatrix(3, CommandLog::ColMessage), u("資料筆數：2"));
    QCOMPARE(log.textMatrix(2, CommandLog::ColWord), QString("SERVER"));
    QCOMPARE(log.textMatrix(2, CommandLog::ColSQL), QString("update Cust set amt = amt + 1 "));
    if (updateFails) {
        QCOMPARE(log.textMatrix(2, CommandLog::ColStatus), QString("Failure"));
        QCOMPARE(log.textMatrix(2, CommandLog::ColMessage), u("資料表已鎖定"));
        QCOMPARE(m_ui->count("critical"), boxes); // batch mode: the panel, not a box
    } else {
        QCOMPARE(log.textMatrix(2, CommandLog::ColStatus), QString("Success"));
        QCOMPARE(log.textMatrix(2, CommandLog::ColMessage), u("執行完成，共有2筆記錄被變更"));
    }
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColMessage), u("執行完成，共有1筆記錄被變更"));

    QCOMPARE(m_w->elaMsg->caption(), u("執行完成"));
    QVERIFY(!m_w->session->batch());
    QVERIFY(m_w->console->cmdQryDB()->isVisible());
    QVERIFY(m_w->console->cmdBatchExec()->isVisible());
}

// A script file opened into the command box (F4) and run by 批次執行: only
// a GO line ends a statement, so what stands under the last one (kept
// there unfinished, or a last line without its GO) never reaches the store,
// and a script without any GO line sends nothing; the run ends with
// "執行完成" all the same. The store's rows are read back.
void TestAgentWindow::batchSendsNothingAfterTheLastGo_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("rows");
    const QString update = QStringLiteral("UPDATE Product SET Price=99 WHERE ProdNo='A001'");
    const QStringList updated{"A001=99", "A002=10", "A003=10", "A004=10"};
    QTest::newRow("unfinished statement under the last GO")
        << update + u("\r\nGO\r\nDELETE FROM PRODUCT WHERE PRODNO='A003' -- 還沒寫完,先不送\r\n")
        << QStringList{update + " "} << updated;
    QTest::newRow("last line without GO")
        << update + "\r\nGO\r\nDELETE FROM PRODUCT" << QStringList{update + " "} << updated;
    QTest::newRow("no GO at all") << "DELETE FROM PRODUCT\r\n"
                                  << QStringList{} << QStringList{"A001=10", "A002=10", "A003=10", "A004=10"};
}

void TestAgentWindow::batchSendsNothingAfterTheLastGo()
{
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, rows);
    const QString store = m_f->seedStore("product.db",
                                         {"create table Product (ProdNo text, Price integer)",
                                          "insert into Product values ('A001', 10), ('A002', 10), "
                                          "('A003', 10), ('A004', 10)"});
    QVERIFY2(!store.isEmpty(), qPrintable(m_f->error()));
    const QString file = QDir(gAppPath).filePath("product.SQL");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Cp950::encode(script));
    }
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_ui->answer("openFile", true, {{"path", file}});
    QTest::keyClick(m_w->console->txtSQL(), Qt::Key_F4);
    QCOMPARE(m_w->console->txtSQL()->text().trimmed(), script.trimmed()); // loading ends the last line
    QTest::mouseClick(m_w->console->cmdBatchExec(), Qt::LeftButton);

    QStringList texts;
    for (const TestAgent::Request& r : requestsAfterLogin())
        texts << r.text;
    QCOMPARE(texts, sent);
    QCOMPARE(m_w->elaMsg->caption(), u("執行完成"));
    QVERIFY(!m_w->session->batch());
    QVERIFY(m_w->console->cmdBatchExec()->isVisible());

    QStringList prices;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("product-check"));
        db.setDatabaseName(store);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("select ProdNo, Price from Product order by ProdNo"));
        while (q.next())
            prices << q.value(0).toString() + "=" + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("product-check"));
    QCOMPARE(prices, rows);
}

// A comment typed after a statement's first line ends at that line: the
// WHERE on the next line still goes to the store, by E 執行 and by the
// batch, and only the one product changes.
void TestAgentWindow::lineCommentEndsAtItsLine_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("E 執行") << false;
    QTest::newRow("B 批次執行") << true;
}

void TestAgentWindow::lineCommentEndsAtItsLine()
{
    QFETCH(bool, batch);
    const QString store = m_f->seedStore("product.db",
                                         {"create table Product (ProdNo text, Price integer)",
                                          "insert into Product values ('A001', 10), ('A002', 10), "
                                          "('A003', 10), ('A004', 10)"});
    QVERIFY2(!store.isEmpty(), qPrintable(m_f->error()));
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));

    // Typed as the clerk types it, the Chinese through the input method.
    SqlCommandBox* box = m_w->console->txtSQL();
    box->setFocus();
    QTest::keyClicks(box, "UPDATE Product SET Price=99 -- ");
    QInputMethodEvent chinese;
    chinese.setCommitString(u("只改一筆"));
    QApplication::sendEvent(box, &chinese);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "WHERE ProdNo='A001'");
    if (batch) {
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "GO");
    }
    QCOMPARE(box->text().count(u("只改一筆")), 1);
    QTest::mouseClick(batch ? m_w->console->cmdBatchExec() : m_w->console->cmdQryDB(), Qt::LeftButton);

    const QList<TestAgent::Request> reqs = requestsAfterLogin();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].word, QString("SERVER"));
    QCOMPARE(reqs[0].text, QString("UPDATE Product SET Price=99 WHERE ProdNo='A001' "));
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.textMatrix(1, CommandLog::ColMessage), u("執行完成，共有1筆記錄被變更"));
    QCOMPARE(m_w->elaMsg->caption(), batch ? u("執行完成") : u("執行完成，共有1筆記錄被變更"));

    // The store's rows, read back from its database.
    QStringList prices;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("product-check"));
        db.setDatabaseName(store);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("select ProdNo, Price from Product order by ProdNo"));
        while (q.next())
            prices << q.value(0).toString() + "=" + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("product-check"));
    QCOMPARE(prices, (QStringList{"A001=99", "A002=10", "A003=10", "A004=10"}));
}

// The macro [J] of Macro.csv ends in a comment; the clerk types a WHERE
// after its name. Only that row goes, by 執行 and by 批次執行 alike (the
// comment used to take the WHERE with it, and the store lost every row).
void TestAgentWindow::macroCommentEndsWithItsText_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("E 執行") << false;
    QTest::newRow("B 批次執行") << true;
}

void TestAgentWindow::macroCommentEndsWithItsText()
{
    QFETCH(bool, batch);
    const QString store = m_f->seedStore("product.db",
                                         {"create table Product (ProdNo text, Price integer)",
                                          "insert into Product values ('A001', 10), ('A002', 10), "
                                          "('A003', 10), ('A004', 10)"});
    QVERIFY2(!store.isEmpty(), qPrintable(m_f->error()));
    {
        QFile f(MacroFilePath(gAppPath));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[J],DELETE FROM PRODUCT -- CAREFUL\r\n");
    }
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));

    SqlCommandBox* box = m_w->console->txtSQL();
    box->setFocus();
    QTest::keyClicks(box, "[J] WHERE PRODNO='A001'");
    if (batch) {
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "GO");
    }
    QTest::mouseClick(batch ? m_w->console->cmdBatchExec() : m_w->console->cmdQryDB(), Qt::LeftButton);

    const QList<TestAgent::Request> reqs = requestsAfterLogin();
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs[0].word, QString("SERVER"));
    QCOMPARE(reqs[0].text, QString("DELETE FROM PRODUCT WHERE PRODNO='A001' "));

    QStringList left;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("product-check"));
        db.setDatabaseName(store);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("select ProdNo from Product order by ProdNo"));
        while (q.next())
            left << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("product-check"));
    QCOMPARE(left, (QStringList{"A002", "A003", "A004"}));
}

void TestAgentWindow::batchKeepsExecuteButtonsHidden()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->console->txtSQL()->setText(u("select name from Cust\r\nGO\r\nselect amt from Cust\r\nGO\r\n"));
    // The replies arrive while the batch runs; neither button may come back
    // before it ends.
    int shownDuringBatch = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (m_w->session->batch()
            && (m_w->console->cmdQryDB()->isVisible() || m_w->console->cmdBatchExec()->isVisible()))
            ++shownDuringBatch;
    });
    poll.start(1);
    QTest::mouseClick(m_w->console->cmdBatchExec(), Qt::LeftButton);
    poll.stop();
    QCOMPARE(requestsAfterLogin().size(), 2);
    QCOMPARE(shownDuringBatch, 0);
    QVERIFY(m_w->console->cmdQryDB()->isVisible());
    QVERIFY(m_w->console->cmdBatchExec()->isVisible());
}

void TestAgentWindow::requestKeepsItsText()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    // The reply comes late; meanwhile the operator clicks the store row,
    // which reads the store's warranty remark from the central database.
    const QString rows = TestAgent::recordSet({"name"}, {{u("測試店")}}, kSep, QString(), 1);
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("Select", "00", 1, rows), 300));
    m_w->console->txtSQL()->setText("select name from Cust");
    QTimer::singleShot(100, m_w, [this] { m_w->page0->fgIP_Click(); });
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(requestsAfterLogin().size(), 1);
    QCOMPARE(m_w->session->lastSQL(), QString("select name from Cust "));
    QCOMPARE(m_w->fgSQL->grid()->tag(), QString("_Cust"));
    QCOMPARE(m_w->page6()->fgLog->grid()->textMatrix(1, CommandLog::ColSQL), QString("select name from Cust "));
}

void TestAgentWindow::tableAndFieldLists()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    TableListWidget* list = m_w->console->fgTableName();
    QTRY_COMPARE(list->tables().size(), 2);
    QCOMPARE(m_w->elaMsg->caption(), u("此資料庫共有2個TABLE"));

    // A right press asks for the columns of the pressed table (data database).
    m_w->chkUseMenu->click();
    const QString schema = TestAgent::recordSet({"TableName", "ColName", "Type", "Size"},
                                                {{u("訂單"), "OrdNo", "varchar", "10"}, {u("訂單"), "Qty", "int", "4"}}, kSep);
    m_agent->script("SCHEMA", TestAgent::reply(TestAgent::frame("SCHEMA", "00", 2, schema)));
    const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, row1);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, row1);
    QCOMPARE(requestsAfterLogin().last().raw, QByteArray("QJ62SCHEMA01") + Cp950::encode(u("訂單")) + "\x03");
    GridModel& g = *m_w->fgSQL->grid();
    QCOMPARE(g.tag(), QString("SCHEMA"));
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.textMatrix(2, 1), QString("Qty"));
    QCOMPARE(m_w->page6()->fgLog->rows(), 1); // no command-log row

    // A drop on the command box asks for the pressed table's field list; the
    // reply puts the ready SELECT in front of the box and on the clipboard.
    m_agent->script("LField", TestAgent::reply(TestAgent::frame("LFIELD", "00", 0, "OrdNo , Qty")));
    m_w->console->txtSQL()->setText("Q");
    emit m_w->console->txtSQL()->tableDropped();
    QTRY_COMPARE(requestsAfterLogin().last().raw, QByteArray("QJ62LField00") + Cp950::encode(u("訂單")) + "\x03");
    const QString statement = u("Select OrdNo , Qty From 訂單");
    QTRY_COMPARE(m_w->console->txtSQL()->text(), statement + "\r\n\r\nQ");
    QCOMPARE(m_w->console->txtSQL()->selectedText(), statement);
    QCOMPARE(QGuiApplication::clipboard()->text(), statement);
}

// 資料庫維護 worked by the keys alone. The keys that come to the page where
// the clerk left no place on it go to the command box, whatever the road,
// and afterwards come back where the clerk left them, so what is typed after
// a page turn goes on in the box; Tab, and Shift+Tab from the box, reach
// every control of the page (the table list passed row by row and left at
// its ends, its row drawn chosen); the result grid's menu opens with the
// menu key and its items act by the keys.
void TestAgentWindow::consolePageByKeys_data()
{
    QTest::addColumn<bool>("firstFromTheBar");
    QTest::newRow("from the connect button") << false;
    QTest::newRow("first from the page bar, then back from 資料檔案上傳") << true;
}

void TestAgentWindow::consolePageByKeys()
{
    QFETCH(bool, firstFromTheBar);
    makeWindow(false);
    QVERIFY(pickStoreAndConnect());
    SqlCommandBox* box = m_w->console->txtSQL();
    TableListWidget* list = m_w->console->fgTableName();
    auto key = [](int k, Qt::KeyboardModifiers m = {}) {
        QWidget* f = QApplication::focusWidget();
        if (f)
            QTest::keyClick(f, Qt::Key(k), m);
        return f != nullptr;
    };
    auto focused = [] { return QApplication::focusWidget(); };

    if (firstFromTheBar) {
        // The page shown while the keys stay on the bar; then on to the
        // next page, into its controls, and back.
        QTabBar* bar = m_w->tabPage->findChild<QTabBar*>();
        bar->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), static_cast<QWidget*>(bar));
        QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageSQL));
        QCOMPARE(focused(), static_cast<QWidget*>(bar));
        QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageUpload));
        QWidget* upload = m_w->tabPage->page(MainWindow::PageUpload);
        for (int i = 0; i < 100 && !upload->isAncestorOf(focused()); ++i)
            QVERIFY(key(Qt::Key_Tab));
        QVERIFY(upload->isAncestorOf(focused()));
        QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier));
    } else {
        // Ctrl+Tab from the connect button.
        QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier));
    }
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageSQL));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
    QTRY_COMPARE(list->tables(), (QStringList{"Cust", u("訂單")}));
    QTest::keyClicks(focused(), "select name from Cust");
    // A page on and back: the keys are where they were left.
    QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier));
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageUpload));
    QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageSQL));
    QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
    QTest::keyClicks(focused(), " order by amt");
    QCOMPARE(box->text(), QString("select name from Cust order by amt"));

    // Every control of the page that takes the keys.
    QWidget* page = m_w->tabPage->page(MainWindow::PageSQL);
    QSet<QWidget*> controls;
    for (QWidget* c : page->findChildren<QWidget*>()) {
        bool part = false;
        for (QWidget* p = c->parentWidget(); p && p != page; p = p->parentWidget())
            part = part || qobject_cast<QAbstractScrollArea*>(p);
        if (!part && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
            controls.insert(c);
    }
    QVERIFY(controls.contains(m_w->fgSQL) && controls.contains(list) && controls.contains(m_w->cmdSaveData));
    // Round the window with Shift+Tab from the box, and back to it; the
    // result grid first.
    QSet<QWidget*> back;
    QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), static_cast<QWidget*>(m_w->fgSQL));
    for (int i = 0; i < 300 && focused() != box; ++i) {
        back.insert(focused());
        if (focused() == list)
            QCOMPARE(list->selectedRow(), list->row());
        QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
    }
    QCOMPARE(focused(), static_cast<QWidget*>(box));
    back.insert(box);
    QCOMPARE(back & controls, controls);
    // With Tab from the page bar, until the box.
    m_w->tabPage->findChild<QTabBar*>()->setFocus(Qt::OtherFocusReason);
    QSet<QWidget*> on;
    for (int i = 0; i < 300 && focused() != box; ++i) {
        on.insert(focused());
        QVERIFY(key(Qt::Key_Tab));
    }
    QCOMPARE(focused(), static_cast<QWidget*>(box));
    on.insert(box);
    QCOMPARE(on & controls, controls);

    // 執行 by its key; then the result grid's menu by the menu key, and
    // 複製(剪貼簿) chosen with the arrows and Enter.
    QVERIFY(key(Qt::Key_E, Qt::AltModifier));
    QTRY_COMPARE(m_w->fgSQL->rows(), 3);
    QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), static_cast<QWidget*>(m_w->fgSQL));
    QVERIFY(key(Qt::Key_Down));
    QVERIFY(m_w->fgSQL->selectedRow() >= 1);
    const QString cell = m_w->fgSQL->textMatrix(m_w->fgSQL->row(), m_w->fgSQL->col());
    QVERIFY(!cell.isEmpty());
    QVERIFY(key(Qt::Key_Menu));
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(m_w->pupData));
    for (int i = 0; i < 12 && m_w->pupData->activeAction() != m_w->gridMenu->pupCopy; ++i)
        QTest::keyClick(m_w->pupData, Qt::Key_Down);
    QCOMPARE(m_w->pupData->activeAction(), m_w->gridMenu->pupCopy);
    QTest::keyClick(m_w->pupData, Qt::Key_Return);
    QTRY_VERIFY(!m_w->pupData->isVisible());
    QCOMPARE(QApplication::clipboard()->text(), cell);
}

void TestAgentWindow::typedPort()
{
    makeWindow();
    // The system code's own port leads nowhere; the typed one wins.
    m_w->page0->cboAPID->setCurrentIndex(m_w->page0->cboAPID->findText("AB"));
    m_w->page0->chkCustPort->setChecked(true);
    m_ui->answer("frmInput", true, {{"text", QString::number(m_agent->port())}});
    QVERIFY(pickStoreAndConnect());
    QCOMPARE(m_ui->count("frmInput"), 1);
    QCOMPARE(m_agent->requests.first().raw, QByteArray("AB  TCPCNT007249\x03"));
    QCOMPARE(m_w->lblStatus->text(), QString("AB(SQL_IDMENU)"));
}

void TestAgentWindow::agentStopsAndOperatorCloses()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->console->txtSQL()->setText("select name from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 3);

    // The agent says it stops: yellow lamp and a box.
    m_agent->sendRaw(TestAgent::frame("TCPCLS"));
    QTRY_VERIFY(!m_w->page0->shpWait->isHidden());
    QVERIFY(m_w->page0->shpGo->isHidden());
    QCOMPARE(m_ui->requestsOf("warning").last().args.value("text").toString(), u("遠端TCP通訊服務程式已關閉"));
    // Then it closes the connection: red.
    m_agent->closeClient();
    QTRY_VERIFY(!m_w->page0->shpError->isHidden());
    QVERIFY(m_w->page0->shpWait->isHidden());
    // Page 1 is closed to a store that is not logged in.
    m_w->tabPage->switchTo(MainWindow::PageConnect);
    QVERIFY(!m_w->tabPage->switchTo(MainWindow::PageSQL));

    // The store's close left the window as the close button does.
    QCOMPARE(m_w->windowTitle(), QString());
    QCOMPARE(m_w->fgSQL->rows(), 0);

    // Connect again and query, then the operator closes: red lamp, no
    // caption, the result grid emptied.
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 3);
    QTest::mouseClick(m_w->page0->cmdClose, Qt::LeftButton);
    QVERIFY(!m_w->page0->shpError->isHidden());
    QVERIFY(m_w->page0->shpGo->isHidden());
    QCOMPARE(m_w->windowTitle(), QString());
    QCOMPARE(m_w->lblMode->text(), QString("DisConnect."));
    QCOMPARE(m_w->fgSQL->rows(), 0);
    QCOMPARE(m_w->fgSQL->cols(), 0);
    QCOMPARE(m_w->lblStatus->text(), QString("QJ62(SQL_IDMENU)")); // closing leaves it
}

void TestAgentWindow::connectionLostDuringWait()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_agent->script("Select", TestAgent::close(50));
    m_w->console->txtSQL()->setText("select * from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY(!m_w->session->busy());
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.rows(), 2);
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QVERIFY(!log.textMatrix(1, CommandLog::ColMessage).isEmpty());
    // The drop ended the wait, not its time limit.
    QVERIFY2(!log.textMatrix(1, CommandLog::ColMessage).contains(u("逾時")),
             qPrintable(log.textMatrix(1, CommandLog::ColMessage)));
    QVERIFY(!m_w->page0->shpError->isHidden());
    QVERIFY(m_w->page0->shpGo->isHidden());
    QVERIFY(m_w->console->cmdQryDB()->isVisible());
    QVERIFY(logFileText().contains("WinsockERROR"));
}

// The operator turns to another page while the reply's rows are being
// shown: the command has ended, so the page switch empties the status line
// and nothing says "執行中...." afterwards.
void TestAgentWindow::pageSwitchWhileTheReplyIsShown()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTabBar* bar = m_w->tabPage->findChild<QTabBar*>();
    QVERIFY(bar);
    bool clicked = false;
    connect(m_w->session, &AgentSession::message, m_w, [&](AgentSession::MessageKind, const QString& text) {
        if (clicked || !text.startsWith(u("資料筆數")))
            return;
        clicked = true;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::PageLog).center());
    });
    m_w->console->txtSQL()->setText("select name from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY(clicked);
    QCOMPARE(m_w->tabPage->currentPage(), int(MainWindow::PageLog));
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(m_w->elaMsg->caption(), QString());
    QCOMPARE(m_w->fgSQL->rows(), 3);
}

// A box opens while a command waits (another page's message, a file
// dialog: its own event loop, as a modal box's exec runs it) and stays open
// past the time limit: the rows show as soon as the reply comes, the log
// row is completed with the reply, and the connection stays. The limit is
// the fixture's, above any stall of the test, and the box stays open until
// it has run out.
void TestAgentWindow::replyWhileABoxIsOpen()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    const int limitMs = m_w->session->replyTimeLimitMs();
    QElapsedTimer sinceSent;
    m_agent->script(
        "Select",
        TestAgent::reply(
            TestAgent::frame("Select", "00", 2, TestAgent::recordSet({"name"}, {{u("甲")}, {u("乙")}}, kSep)), 200));
    int rowsInBox = -1;
    QString captionInBox;
    // The box opens once the command has gone out.
    connect(m_agent, &TestAgent::requestReceived, m_w, [&](const TestAgent::Request& r) {
        if (r.word != QLatin1String("Select"))
            return;
        QTimer::singleShot(0, m_w, [&] {
            QEventLoop box;
            QTimer watch;
            connect(&watch, &QTimer::timeout, &box, [&] {
                if (m_w->fgSQL->rows() == 3 && sinceSent.elapsed() > limitMs + 250)
                    box.quit();
            });
            watch.start(10);
            // Only against a test that would hang; far above any stall.
            QTimer::singleShot(60000, &box, &QEventLoop::quit);
            box.exec();
            rowsInBox = m_w->fgSQL->rows();
            captionInBox = m_w->elaMsg->caption();
        });
    });
    m_w->console->txtSQL()->setText("select name from T");
    sinceSent.start();
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(rowsInBox, 3);
    QCOMPARE(captionInBox, u("資料筆數：2"));
    GridModel& log = *m_w->page6()->fgLog->grid();
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColMessage), u("資料筆數：2"));
    QVERIFY(!m_w->page0->shpGo->isHidden());
    QVERIFY(m_w->session->connected());
    QVERIFY(m_w->console->cmdQryDB()->isVisible());
}

// What the operator sees when a command does not end with its reply:
// the status line says what the command log says, the lamp is red and the
// mode label closed; nothing says "執行中...." or "DataRCV" any more.
void TestAgentWindow::operatorSeesTheConnection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("statusLine"); // "" = the log row's message
    QTest::newRow("dropped during a command") << "drop" << "";
    QTest::newRow("no reply within the limit") << "silent" << u("等待分店回應逾時(1秒)，連線已關閉");
    QTest::newRow("斷線 during the wait, from another page") << "close" << u("連線已關閉");
    QTest::newRow("執行 after the agent went away") << "gone" << u("尚未與分店連線");
}

void TestAgentWindow::operatorSeesTheConnection()
{
    QFETCH(QString, how);
    QFETCH(QString, statusLine);
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->console->txtSQL()->setText("select name from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton); // a reply: "DataRCV"
    QCOMPARE(m_w->lblMode->text(), QString("DataRCV"));
    const int logRows = m_w->page6()->fgLog->rows();
    const int boxes = m_ui->count("warning");
    QString captionDuringWait;

    if (how == "drop") {
        m_agent->script("Select", TestAgent::close(50));
    } else if (how == "silent") {
        m_w->session->setReplyTimeLimitMs(300);
        m_agent->script("Select", TestAgent::silent());
    } else if (how == "close") {
        m_agent->script("Select", TestAgent::silent());
        // During the wait the operator turns to the customer page (the
        // command stays in sight) and presses 斷線.
        auto* during = new QTimer(m_w);
        connect(during, &QTimer::timeout, m_w, [&, during] {
            if (!m_w->session->busy())
                return;
            during->stop();
            m_w->tabPage->switchTo(MainWindow::PageConnect);
            captionDuringWait = m_w->elaMsg->caption();
            QTest::mouseClick(m_w->page0->cmdClose, Qt::LeftButton);
        });
        during->start(20);
    } else {
        m_agent->closeClient();
        QTRY_VERIFY(!m_w->page0->shpError->isHidden());
    }
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY(!m_w->session->busy());

    // What ended the wait is the one the status line names (only "silent"
    // runs into the time limit).
    GridModel& log = *m_w->page6()->fgLog->grid();
    if (how == "gone") {
        QCOMPARE(log.rows(), logRows); // nothing left, nothing logged
        QCOMPARE(m_ui->count("warning"), boxes + 1);
    } else {
        QCOMPARE(log.rows(), logRows + 1);
        QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QString("Failure"));
        if (statusLine.isEmpty())
            statusLine = log.textMatrix(1, CommandLog::ColMessage);
        QCOMPARE(log.textMatrix(1, CommandLog::ColMessage), statusLine);
        QVERIFY(statusLine.startsWith("WinsockERROR") || how != "drop");
    }
    QCOMPARE(m_w->elaMsg->caption(), statusLine);
    QVERIFY(!m_w->page0->shpError->isHidden());
    QVERIFY(m_w->page0->shpGo->isHidden());
    QVERIFY(m_w->page0->shpWait->isHidden());
    QCOMPARE(m_w->lblMode->text(), QString("DisConnect."));
    if (how == "close")
        QCOMPARE(captionDuringWait, u("執行中...."));
    // A page switch afterwards has nothing in flight to show.
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageLog));
    QCOMPARE(m_w->elaMsg->caption(), QString());
}

// Connecting to a store whose agent does not listen: red lamp, the mode
// label closed, the socket's words on the status line; the log line stays.
void TestAgentWindow::connectRefused()
{
    makeWindow();
    m_agent->setRefuseConnections(true);
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    QCOMPARE(m_w->page0->fgIP->rows(), 2);
    ClickGridCell(m_w->page0->fgIP, 1, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_w->page0->shpError->isHidden(), 10000);
    QVERIFY(m_w->page0->shpWait->isHidden());
    QVERIFY(m_w->page0->shpGo->isHidden());
    QCOMPARE(m_w->lblMode->text(), QString("DisConnect."));
    const QString text = m_w->elaMsg->caption();
    QVERIFY2(text.startsWith("WinsockERROR: ") && text.endsWith(")"), qPrintable(text));
    QVERIFY(logFileText().contains(text));
    QCOMPARE(m_ui->count("warning"), 0);
}

// A store's refusal can run to megabytes (a log, a dump in the message):
// its box shows what a person can read of it, with the mark that the rest
// is left out, at once; the error file and the command log keep it whole.
void TestAgentWindow::longRefusalShowsHeld()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QString refusal;
    for (int i = 0; refusal.size() < 2 * 1024 * 1024; ++i)
        refusal += u("第%1行：資料表 Nope 不存在 (SQLState 42S02)\r\n").arg(i);
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, refusal)));
    QFile::remove(gErrFile);
    m_w->console->txtSQL()->setText("delete from Nope");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_ui->count("critical"), 1, 20000);
    const QString shown = m_ui->requestsOf("critical").last().args.value("text").toString();
    QVERIFY(shown.startsWith(u("第0行：資料表 Nope 不存在 (SQLState 42S02)\r\n第1行")));
    QVERIFY2(shown.endsWith(u("……(以下省略，全文記在錯誤檔 TOV.ERR)")), qPrintable(shown.right(40)));
    QVERIFY(shown.count(QLatin1Char('\n')) < 20);
    QVERIFY(shown.size() <= 640);
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    const QString record = Cp950::decode(err.readAll());
    QCOMPARE(record.count(u("**記錄時間")), 1);
    QVERIFY(record.contains(u("訊息: \r\n     ") + refusal));
    QCOMPARE(m_w->page6()->fgLog->textMatrix(1, CommandLog::ColMessage), refusal);
}

void TestAgentWindow::commandLogBoxes()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("資料表不存在"))));
    // The operator reads the error box for a while: the reply time is when
    // the reply came, not when the box was closed.
    struct SlowBox : Ui {
        Ui* inner = nullptr;
        QString opened;
        UiAnswer serve(const UiRequest& r) override
        {
            if (r.dialog == QLatin1String("critical")) {
                opened = CommandLog::TimeText();
                QThread::msleep(1100);
            }
            return inner->run(r);
        }
    } slow;
    slow.inner = Ui::install(&slow);
    m_w->console->txtSQL()->setText("delete from Nope");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    Ui::install(slow.inner);
    const QString boxOpened = slow.opened;
    QVERIFY(!boxOpened.isEmpty());
    QVERIFY2(m_w->page6()->fgLog->textMatrix(1, CommandLog::ColReplyTime) <= boxOpened,
             qPrintable(m_w->page6()->fgLog->textMatrix(1, CommandLog::ColReplyTime) + " > " + boxOpened));
    // The store's error reply: a box with the critical icon.
    QCOMPARE(m_ui->requestsOf("critical").last().args.value("text").toString(), u("資料表不存在"));
    // One command: the boxes show it without a click, completed.
    QCOMPARE(m_w->page6()->fgLog->rows(), 2);
    QCOMPARE(m_w->page6()->txtCommand->toPlainText(), QString("delete from Nope "));
    QCOMPARE(m_w->page6()->txtMsg->text(), u("資料表不存在"));
    QCOMPARE(m_w->page6()->txtTime1->text(), m_w->page6()->fgLog->textMatrix(1, CommandLog::ColSendTime));
    QCOMPARE(m_w->page6()->txtTime2->text(), m_w->page6()->fgLog->textMatrix(1, CommandLog::ColReplyTime));
    QVERIFY(!m_w->page6()->txtTime2->text().isEmpty());
    m_w->console->txtSQL()->setText("select amt from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);

    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageLog));
    FlexGrid* log = m_w->page6()->fgLog;
    QCOMPARE(log->rows(), 3);
    // The second command is the current row, without a click.
    QCOMPARE(log->row(), 1);
    QCOMPARE(m_w->page6()->txtCommand->toPlainText(), QString("select amt from Cust "));
    ClickGridCell(log, 2, 0);
    QCOMPARE(m_w->page6()->txtCommand->toPlainText(), QString("delete from Nope "));
    QCOMPARE(m_w->page6()->txtMsg->text(), u("資料表不存在"));
    QCOMPARE(m_w->page6()->txtTime1->text(), log->textMatrix(2, CommandLog::ColSendTime));
    QCOMPARE(m_w->page6()->txtTime2->text(), log->textMatrix(2, CommandLog::ColReplyTime));
    QVERIFY(!m_w->page6()->txtTime2->text().isEmpty());
    ClickGridCell(log, 1, 0);
    QCOMPARE(m_w->page6()->txtCommand->toPlainText(), QString("select amt from Cust "));
    QCOMPARE(m_w->page6()->txtMsg->text(), u("資料筆數：2"));
    // The SQL column stays hidden; the others are sized to their contents.
    QVERIFY(log->grid()->colHidden(CommandLog::ColSQL));
}

// Each column of the result grid at least as wide as its widest text,
// header included; a later SELECT with other columns has its own widths.
void TestAgentWindow::resultWidths()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    FlexGrid* grid = m_w->fgSQL;
    auto narrowest = [grid](int col) { return WidestTextTwips(grid, col); };
    m_w->console->txtSQL()->setText(u("select '印表機碳粉匣與色帶組合包裝' as item, '2024/01/31 12:34:56' as "
                                      "the_date_of_the_last_delivery_to_the_store, amt from Cust"));
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->cols(), 3);
    for (int c = 0; c < grid->cols(); ++c)
        QVERIFY2(grid->colWidth(c) >= narrowest(c), qPrintable(QString::number(c)));
    QVERIFY(grid->colWidth(0) > 960);
    QVERIFY(grid->colWidth(1) > 960);
    const int wide = grid->colWidth(1);

    // A width dragged by hand, then another SELECT: its own widths.
    grid->horizontalHeader()->resizeSection(0, 600);
    m_w->console->txtSQL()->setText("select amt, name from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(grid->cols(), 2);
    QCOMPARE(grid->textMatrix(0, 0), QString("amt"));
    for (int c = 0; c < grid->cols(); ++c)
        QVERIFY(grid->colWidth(c) >= narrowest(c));
    QVERIFY(grid->colWidth(0) < PxToTwips(600));
    QVERIFY(grid->colWidth(1) < wide);
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), TwipsToPx(grid->colWidth(0)));

    // A file list is sized the same way.
    m_agent->script("LSFILE", TestAgent::reply(TestAgent::frame(
                                  "LSFILE", "00", 0,
                                  u("檔名") + "	" + u("大小") + "	" + u("日期") + "	" + u("屬性") + QString(kSep)
                                      + u("c:\\資料\\每日營業交易明細匯出檔.csv\t1234567\t2024/01/31 12:34:56\tA"))));
    m_w->console->txtSQL()->setText("LSFILE c:\\");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(grid->cols(), 4);
    QCOMPARE(grid->textMatrix(1, 0), u("每日營業交易明細匯出檔.csv"));
    for (int c = 0; c < grid->cols(); ++c)
        QVERIFY(grid->colWidth(c) >= narrowest(c));
}

// Hidden buttons and lamps leave their places empty: the lamp that lights
// at connect moves no button, nor does a run that hides 執行 and 批次執行.
void TestAgentWindow::buttonPlaces()
{
    makeWindow();
    CustomerPage* p0 = m_w->page0;
    const QList<QWidget*> row0 = {p0->cmdConnect, p0->cmdClose, p0->cmdECHO, p0->cmdTestFTP, p0->chkCustPort};
    QList<QRect> before;
    for (QWidget* w : row0)
        before << w->geometry();
    QVERIFY(pickStoreAndConnect());
    QCoreApplication::processEvents();
    for (int i = 0; i < row0.size(); ++i)
        QCOMPARE(row0[i]->geometry(), before[i]);

    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTRY_VERIFY(!m_w->console->fgTableName()->tables().isEmpty()); // its reply shows the buttons
    QCoreApplication::processEvents();
    const QList<QWidget*> row1 = {m_w->cmdFrozenRows, m_w->cmdFrozenCols, m_w->console->cmdLoadSQL(0),
                                  m_w->console->cmdSaveSQL(0), m_w->cmdSaveData};
    before.clear();
    for (QWidget* w : row1)
        before << w->geometry();
    const QRect qryDB = m_w->console->cmdQryDB()->geometry();
    // During a command both execute buttons are hidden.
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("SELECT", "00", 0, "n" + QString(kSep) + "1"), 300));
    QList<QRect> during;
    bool hidden = false;
    auto* probe = new QTimer(m_w);
    connect(probe, &QTimer::timeout, m_w, [&, probe] {
        if (!m_w->session->busy())
            return;
        probe->stop();
        hidden = m_w->console->cmdQryDB()->isHidden() && m_w->console->cmdBatchExec()->isHidden();
        for (QWidget* w : row1)
            during << w->geometry();
    });
    probe->start(20);
    m_w->console->txtSQL()->setText("select 1 as n");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY(hidden);
    QCOMPARE(during, before);
    QCOMPARE(m_w->console->cmdQryDB()->geometry(), qryDB);
}

void TestAgentWindow::agentUpdate()
{
    const QStringList texts = AgentUpdateCommands(QDateTime(QDate(2024, 1, 31), QTime(21, 5, 9)), "10.0.0.9", "plumb", "pw");
    QCOMPARE(texts, (QStringList{"rename  c:\\QJTCPSrv\\QJTCPSrv.exe , c:\\QJTCPSrv\\QJTCPSrv_240131210509.exe",
                                 "FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , pw", "RESTART "}));

    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    // No update server set: reported, nothing sent.
    const int boxes = m_ui->count("warning");
    m_w->console->txtSQL()->setText("  updqjtcpsrv ");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_ui->count("warning"), boxes + 1);
    QVERIFY(requestsAfterLogin().isEmpty());

    // With the server: the three commands, each after the previous one's success.
    QVERIFY(UserSettings::setText(kAgentUpdateServer, "10.0.0.9"));
    m_agent->script("RENAME", TestAgent::reply(TestAgent::frame("RENAME", "00", 0, "QJTCPSrv_x.exe")));
    m_agent->script("FTPGET", TestAgent::reply(TestAgent::frame("FTPGET", "00", 0, "QJTCPSrv.exe;")));
    m_agent->script("RSTART", TestAgent::reply(TestAgent::frame("RSTART", "00")));
    QVERIFY(m_w->UpdateQJTCPSrv());
    QList<TestAgent::Request> reqs = requestsAfterLogin();
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs[0].word, QString("RENAME"));
    QVERIFY(reqs[0].text.startsWith("rename  c:\\QJTCPSrv\\QJTCPSrv.exe , c:\\QJTCPSrv\\QJTCPSrv_"));
    QCOMPARE(reqs[1].raw, QByteArray("QJ62FTPGET01FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , plumb\x03"));
    QCOMPARE(reqs[2].raw, QByteArray("QJ62RSTART01RESTART \x03"));

    // A refused rename stops the update.
    m_agent->script("RENAME", TestAgent::reply(TestAgent::frame("RENAME", "99", 0, u("檔案使用中"))));
    QVERIFY(!m_w->UpdateQJTCPSrv());
    QCOMPARE(requestsAfterLogin().size(), 4);
}

// The data page through the window's buttons: a result saved, loaded again,
// its untyped text column quoted on the page, and uploaded after a delete.
void TestAgentWindow::dataFileRoundTrip()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTRY_VERIFY(!m_w->console->fgTableName()->tables().isEmpty());
    m_w->console->txtSQL()->setFocus();
    QTest::keyClicks(m_w->console->txtSQL(), "select name, amt from Cust order by amt");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->grid()->rows(), 3);

    const QString path = m_f->env.filePath("cust.txt");
    m_ui->answer("saveFile", true, {{"path", path}});
    m_ui->answer("frmSure", false);
    QTest::mouseClick(m_w->cmdSaveData, Qt::LeftButton);
    QVERIFY(QFile::exists(path));

    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageUpload));
    m_w->page2()->txtDataFile->setText(path);
    QTest::mouseClick(m_w->page2()->cmdLoadDataFile, Qt::LeftButton);
    GridModel& d = *m_w->page2()->fgData->grid();
    QCOMPARE(d.rows(), 3);
    QCOMPARE(d.textMatrix(1, 0), u("測試店"));

    m_w->page2()->txtTblName->setText("Cust");
    m_w->page2()->chkClearData->setChecked(true);
    const qsizetype before = m_agent->requests.size();
    // The names are bare: no row leaves, and nothing is deleted.
    QTest::mouseClick(m_w->page2()->cmdUpLoadData, Qt::LeftButton);
    QCOMPARE(m_agent->requests.size(), before);
    QCOMPARE(d.rowForeColor(1), DataPage::kRefused);

    d.setCurrentCell(1, 0);
    m_w->page2()->dataPage->fgData_DblClick();
    m_w->page2()->dataPage->fgData_DblClick();
    QCOMPARE(d.textMatrix(1, 0), u("'測試店'"));
    QTest::mouseClick(m_w->page2()->cmdUpLoadData, Qt::LeftButton);
    QStringList texts;
    for (qsizetype i = before; i < m_agent->requests.size(); ++i)
        texts << m_agent->requests.at(i).text;
    QCOMPARE(texts,
             (QStringList{"Delete From Cust", u("insert into Cust (name,amt ) values ( '測試店' ,1  )"),
                          u("insert into Cust (name,amt ) values ( '台北總店' ,2  )")}));
    QCOMPARE(d.rowForeColor(2), DataPage::kInserted);
    QCOMPARE(m_w->elaMsg->caption(), u("資料上傳完成"));
}

// A store's address over two lines, a comma on each, saved with S存檔,
// loaded again (載入) and sent to another table (更新客戶端資料): the file is
// marked as this version's, and each row reaches the store whole.
void TestAgentWindow::savedTextOverLinesGoesBackWhole()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "addr");
        db.setDatabaseName(m_f->env.filePath("store.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("create table Dst (ID text, Addr text, Qty text)"));
    }
    QSqlDatabase::removeDatabase("addr");
    const QString addr = u("台北市,中正區\r\n忠孝東路,1號");
    m_agent->script("Select",
                    TestAgent::reply(TestAgent::frame("SELECT", "00", 2,
                                                      TestAgent::recordSet({"ID", "Addr", "Qty"},
                                                                           {{"1", addr, "5"}, {"2", u("高雄市"), "6"}},
                                                                           kSep, "N\tC\tN"))));
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTRY_VERIFY(!m_w->console->fgTableName()->tables().isEmpty());
    m_w->console->txtSQL()->setFocus();
    QTest::keyClicks(m_w->console->txtSQL(), "select ID, Addr, Qty from Addr");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->grid()->rows(), 3);

    const QString path = m_f->env.filePath("addr.txt");
    m_ui->answer("saveFile", true, {{"path", path}});
    m_ui->answer("frmSure", true);
    QTest::mouseClick(m_w->cmdSaveData, Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        file.readAll(),
        Cp950::encode(u("TABLECSV_;QUOTED\r\nID,Addr,Qty\r\n1,'台北市,中正區\r\n忠孝東路,1號',5\r\n2,'高雄市',6\r\n")));

    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageUpload));
    m_w->page2()->txtDataFile->setText(path);
    QTest::mouseClick(m_w->page2()->cmdLoadDataFile, Qt::LeftButton);
    const GridModel& d = *m_w->page2()->fgData->grid();
    QCOMPARE(d.rows(), 3);
    QVERIFY(d.rowForeColor(1) != DataPage::kRefused);
    QVERIFY(d.rowForeColor(2) != DataPage::kRefused);
    m_w->page2()->txtTblName->setText("Dst");
    QTest::mouseClick(m_w->page2()->cmdUpLoadData, Qt::LeftButton);
    QCOMPARE(m_w->elaMsg->caption(), u("資料上傳完成"));
    QStringList stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "addr");
        db.setDatabaseName(m_f->env.filePath("store.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("select ID, Addr, Qty from Dst order by rowid"));
        while (q.next())
            stored << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    }
    QSqlDatabase::removeDatabase("addr");
    QCOMPARE(stored, (QStringList{"1|" + addr + "|5", u("2|高雄市|6")}));
}

// The agent's echo comes in the same write as a query's reply: the rows
// are the query's, and 新增/更改記錄 on them names its table.
void TestAgentWindow::echoWithTheReplyKeepsTheTable()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_agent->script(
        "Select",
        TestAgent::reply(
            TestAgent::frame("SELECT", "00", 2, TestAgent::recordSet({"name", "amt"}, {{"a", "1"}, {"b", "2"}}, kSep))
            + TestAgent::frame("ECHOSV")));
    QTest::keyClicks(m_w->console->txtSQL(), "select name, amt from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 3);
    QCOMPARE(m_w->elaMsg->caption(), u("資料筆數：2"));

    QCOMPARE(m_f->newRecordFromFirstRow(), QString("Cust"));
    QVERIFY2(m_w->console->txtSQL()->text().startsWith("Insert into Cust (name ,amt "),
             qPrintable(m_w->console->txtSQL()->text()));
}

// The store goes without the clerk's 斷線: it closes the connection (after
// saying its agent stops, or without a word), or it does not answer within
// the reply time limit. The window is left as 斷線 leaves it, and the next
// store connected with TCP連線 shows none of the first store's rows.
void TestAgentWindow::lostStoreLeavesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the store closes") << "close";
    QTest::newRow("the agent stops, then the store closes") << "stop";
    QTest::newRow("the reply time limit") << "limit";
}

void TestAgentWindow::lostStoreLeavesNothing()
{
    QFETCH(QString, how);
    QVERIFY(m_f->central().execute(
        QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, FileDate) VALUES "
                       "('測試公司', '三店', 2, '127.0.0.1', '7249', '2024/01/01 00:00:00')")));
    makeWindow();
    FlexGrid* ip = m_w->page0->fgIP;
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    const int taipei = ip->grid()->findRow(u("台北店"), StoreList::ColCustName);
    const int third = ip->grid()->findRow(u("三店"), StoreList::ColCustName);
    QVERIFY(taipei > 0 && third > 0);
    ClickGridCell(ip, taipei, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QVERIFY(AgentFixture::waitFor([this] { return m_w->loggedIn(); }, 30000));
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTest::keyClicks(m_w->console->txtSQL(), "select name, amt from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 3);
    m_w->cmdFrozenCols_Click();
    QCOMPARE(m_w->fgSQL->grid()->frozenCols(), 1);

    if (how == "limit") {
        // The limit far below the fixture's; only the store's silence ends it.
        m_w->session->setReplyTimeLimitMs(300);
        m_agent->script("Select", TestAgent::silent());
        m_w->console->txtSQL()->setText("select name from Cust where amt = 1");
        QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
        m_w->session->setReplyTimeLimitMs(0);
    } else {
        if (how == "stop") {
            m_agent->sendRaw(TestAgent::frame("TCPCLS"));
            QTRY_VERIFY(!m_w->page0->shpWait->isHidden());
            QCOMPARE(m_w->fgSQL->rows(), 3); // the agent stopped, the connection is still there
        }
        m_agent->closeClient();
    }
    QTRY_VERIFY(!m_w->page0->shpError->isHidden());
    QCOMPARE(m_w->windowTitle(), QString());
    QCOMPARE(m_w->lblMode->text(), QString("DisConnect."));
    QCOMPARE(m_w->fgSQL->rows(), 0);
    QCOMPARE(m_w->fgSQL->cols(), 0);
    QCOMPARE(m_w->fgSQL->grid()->frozenCols(), 0);

    // TCP連線 on 三店, without 斷線 first.
    QVERIFY(m_f->clickTab(MainWindow::PageConnect));
    ClickGridCell(ip, third, StoreList::ColIPAddr);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QVERIFY(AgentFixture::waitFor([this] { return m_w->loggedIn(); }, 30000));
    QCOMPARE(m_w->windowTitle(), u("測試公司-三店"));
    QVERIFY(m_f->clickTab(MainWindow::PageSQL));
    QCOMPARE(m_w->fgSQL->rows(), 0);
    // Nothing to build a record from.
    ActingUi acting;
    m_w->gridMenu->pupUpdateDB->trigger();
    QCOMPARE(acting.count("fmUpdateDB"), 0);
    QVERIFY(!m_w->console->txtSQL()->text().contains("Insert", Qt::CaseInsensitive));
}

// 新增/更改記錄 is open on the store's rows when the store goes: 新增Record
// builds nothing the console could send to the next store connected.
void TestAgentWindow::recordFormWhileTheStoreGoes()
{
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    QTest::keyClicks(m_w->console->txtSQL(), "select name, amt from Cust");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 3);
    m_w->console->txtSQL()->setText(QString());

    ActingUi acting;
    bool gone = false;
    acting.actions["fmUpdateDB"] = [&](const UiRequest&) {
        m_agent->closeClient();
        gone = AgentFixture::waitFor([this] { return !m_w->page0->shpError->isHidden(); }, 30000);
        fmUpdateDB::instance()->cmdAddNew->click();
        return UiAnswer{true, {}};
    };
    m_w->fgSQL->grid()->setCurrentCell(1, 0);
    m_w->gridMenu->pupUpdateDB->trigger();
    QVERIFY(gone);
    QCOMPARE(m_w->console->txtSQL()->text(), QString());
    QCOMPARE(acting.count("warning"), 1);
    QCOMPARE(acting.requests.last().args.value("text").toString(), ResultGridMenu::ConnectionGoneText());
}

// 新增/更改記錄 on a value of 100,000 characters: the clerk opens its cell
// with F2, goes to its end, types "!" and takes it with Enter, presses
// 更新Record and 執行. The store gets the whole value and the "!" (the cell's
// line box used to hold 32,767 characters of it, and the UPDATE cut it).
void TestAgentWindow::recordFormKeepsALongValue()
{
    const QString value = QString(100000, QLatin1Char('x'));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "longvalue");
        db.setDatabaseName(m_f->env.filePath("store.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("create table Note (RNo integer primary key, Body text)"));
        QVERIFY(q.exec("insert into Note values (1, '" + value + "')"));
    }
    QSqlDatabase::removeDatabase("longvalue");
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->console->txtSQL()->setText("select RNo, Body from Note");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->rows(), 2);
    QCOMPARE(m_w->fgSQL->textMatrix(1, 1), value);

    ActingUi acting;
    QString opened;
    acting.actions["fmUpdateDB"] = [&](const UiRequest&) {
        fmUpdateDB* form = fmUpdateDB::instance();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            return UiAnswer{};
        FlexGrid* fields = form->fgList;
        fields->setRow(1);
        fields->setCol(1);
        fields->setFocus();
        QTest::keyClick(fields, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return UiAnswer{};
        opened = editor->text();
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, "!");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(form->cmdUpdate, Qt::LeftButton);
        return UiAnswer{true, {}};
    };
    m_w->fgSQL->grid()->setCurrentCell(1, 0);
    m_w->gridMenu->pupUpdateDB->trigger();
    QCOMPARE(opened.size(), value.size());
    const QString update = "Update Note Set Body = '" + value + "!'  Where RNO =  1";
    QCOMPARE(m_w->console->txtSQL()->selectedText().trimmed(), update);
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    const QList<TestAgent::Request> reqs = requestsAfterLogin();
    QVERIFY(!reqs.isEmpty());
    QCOMPARE(reqs.last().word, QString("SERVER"));
    QCOMPARE(reqs.last().text.trimmed(), update);
    m_w->console->txtSQL()->setText("select Body from Note");
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QCOMPARE(m_w->fgSQL->textMatrix(1, 0), value + "!");
}

// Long commands as the clerk runs them, with 作業記錄 visited before: 執行
// of a script of 2 MB (5,000 INSERTs, each with its GO line; its lines are
// joined into one command) reaches the store at once; a macro at the
// expansion limit (1,000,000 characters) is sent whole, and the window is
// free as soon as the store has answered; a click on its row of 作業記錄
// shows it at once. Each took from half a minute to minutes while the
// Command box laid the whole line out, and the log's columns were measured
// at every cell written. The bounds are generous and count this thread's
// own work (the stand-in store answers from it too).
void TestAgentWindow::longCommandsLeaveTheWindowFree()
{
    QString script;
    for (int i = 0; i < 5000; ++i)
        script
            += QStringLiteral("INSERT INTO SALE (SaleNo, ProdNo, Qty, Remark) VALUES ('S%1', 'P%2', 1, '%3')\r\nGO\r\n")
                   .arg(i, 8, 10, QLatin1Char('0'))
                   .arg(i % 977)
                   .arg(QString(300, QLatin1Char('r')));
    QVERIFY(script.size() > 1900000);
    const QString big = "SELECT '" + QString(1000000 - 9, QLatin1Char('X')) + "'";
    QVERIFY(WriteMacroFile(MacroFilePath(gAppPath), {{"[BIG]", big}}));
    m_agent->scriptAlways("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    m_agent->scriptAlways(
        "Select",
        TestAgent::reply(TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"X"}, {{"1"}}, kSep, "N", 1))));
    makeWindow();
    m_w->page6();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));

    m_w->console->txtSQL()->setText(script);
    WorkTimer t;
    qint64 arrived = -1;
    QObject context;
    connect(m_agent, &TestAgent::requestReceived, &context, [&](const TestAgent::Request&) {
        if (arrived < 0)
            arrived = t.elapsed();
    });
    t.start();
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    QVERIFY2(arrived >= 0 && arrived < 8000, qPrintable(QString::number(arrived)));
    QCOMPARE(requestsAfterLogin().size(), 1);
    QVERIFY(requestsAfterLogin().last().text.startsWith(
        "INSERT INTO SALE (SaleNo, ProdNo, Qty, Remark) VALUES ('S00000000'"));

    m_w->console->ReloadMacros(true);
    m_w->console->txtSQL()->setText("[big]");
    arrived = -1;
    t.restart();
    QTest::mouseClick(m_w->console->cmdQryDB(), Qt::LeftButton);
    m_w->grab();
    QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(requestsAfterLogin().last().text.trimmed(), big);
    QCOMPARE(m_w->fgSQL->textMatrix(1, 0), QString("1"));

    QVERIFY(m_f->clickTab(MainWindow::PageLog));
    FlexGrid* log = m_w->page6()->fgLog;
    QCOMPARE(log->rows(), 3);
    for (const int r : {2, 1, 2}) {
        t.restart();
        ClickGridCell(log, r, 0);
        m_w->grab();
        QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("row %1: %2 ms").arg(r).arg(t.elapsed())));
    }
    QCOMPARE(log->textMatrix(1, CommandLog::ColSQL).trimmed(), big);
}

// Alt+B (批次執行) or Alt+E (執行) held down for two seconds, the keyboard
// repeating it: the update goes to the store once, and the price the store
// keeps goes up by one.
void TestAgentWindow::heldMnemonicSendsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("letter");
    QTest::newRow("Alt+B 批次執行") << int(Qt::Key_B) << "b";
    QTest::newRow("Alt+E 執行") << int(Qt::Key_E) << "e";
}

void TestAgentWindow::heldMnemonicSendsOnce()
{
    QFETCH(int, key);
    QFETCH(QString, letter);
    const QString store = m_f->seedStore(
        "held.db", {"create table Product (ProdNo text, Price integer)", "insert into Product values ('A001', 2)"});
    QVERIFY2(!store.isEmpty(), qPrintable(m_f->error()));
    makeWindow();
    QVERIFY(pickStoreAndConnect());
    QVERIFY(m_w->tabPage->switchTo(MainWindow::PageSQL));
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    m_w->console->txtSQL()->setText(QStringLiteral("update Product set Price=Price+1\r\nGO\r\n"));
    m_w->console->txtSQL()->setFocus();

    HeldKey held(m_w, Qt::Key(key), Qt::AltModifier, letter, 16, 120);
    QTRY_VERIFY_WITH_TIMEOUT(held.done(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_w->console->cmdBatchExec()->isVisible() && !requestsAfterLogin().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_w->console->cmdQryDB()->isVisible(), 10000);
    QCOMPARE(requestsAfterLogin().size(), 1);

    QString price;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held-check"));
        db.setDatabaseName(store);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("select Price from Product"));
        QVERIFY(q.next());
        price = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("held-check"));
    QCOMPARE(price, QStringLiteral("3"));
}

QTEST_MAIN(TestAgentWindow)
#include "tst_agent.moc"
