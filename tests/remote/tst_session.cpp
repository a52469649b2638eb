// The agent session over TCP against the test agent: login, commands and
// their replies, the command log, and the ways a connection misbehaves.
#include "AgentFixture.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <memory>

using Kind = AgentSession::MessageKind;
using Lamp = AgentSession::Lamp;
Q_DECLARE_METATYPE(AgentSession::MessageKind)
Q_DECLARE_METATYPE(AgentSession::Lamp)

namespace {
const QChar kSep(30);
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
}

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginAndSelect();
    void serverCountAndFailure();
    void splitFrames_data();
    void splitFrames();
    void twoFramesInOneWrite();
    void mergedFramesKeepTheReply_data();
    void mergedFramesKeepTheReply();
    void replyDuringABox_data();
    void replyDuringABox();
    void disconnectDuringWait();
    void writeToADroppedConnection();
    void timeLimit();
    void quitDuringWait();
    void agentStops();
    void shortFrame();
    void oneRequestInFlight();
    void senderRefusalsShowNothing();
    void commandWhileAFrameIsHandled();
    void refusalsSendNothing();
    void updNextDayByVersion_data();
    void updNextDayByVersion();
    void refusedConnection();
    void closedConnectionIsNotRead_data();
    void closedConnectionIsNotRead();
    void freshBufferPerConnection();
    void amplifyingRecordSetIsRefused_data();
    void amplifyingRecordSetIsRefused();
    void oversizedReplyClosesTheConnection();
    void unsolicitedFloodClosesTheConnection();
    void fileListRules();
    void replyLimitsFromSettings();
    void tableAndFieldLists();
    void unknownReplyWord();
    void connectButton();
    void loadSystemCodes_data();
    void loadSystemCodes();

private:
    bool connectSession();
    QList<QPair<Kind, QString>> messages() const;
    QString logFileText() const;

    std::unique_ptr<SessionFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    AgentSession* m_s = nullptr;
    GridModel* m_sql = nullptr;
    GridModel* m_log = nullptr;
    std::unique_ptr<QSignalSpy> m_msgSpy;
};

void TestSession::initTestCase()
{
    qRegisterMetaType<AgentSession::MessageKind>();
    qRegisterMetaType<AgentSession::Lamp>();
}

void TestSession::init()
{
    m_f = std::make_unique<SessionFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;
    m_s = &m_f->session;
    m_sql = &m_f->sql;
    m_log = &m_f->log;
    QVERIFY2(!m_f->seedStore("store.db",
                             {"create table Cust (name text, amt integer)",
                              u("insert into Cust values ('測試店', 1), ('台北總店', 2)")})
                  .isEmpty(),
             qPrintable(m_f->error()));
    m_msgSpy = std::make_unique<QSignalSpy>(m_s, &AgentSession::message);
}

void TestSession::cleanup()
{
    m_msgSpy.reset();
    m_s = nullptr;
    m_sql = m_log = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
}

bool TestSession::connectSession()
{
    return m_f->connect();
}

QList<QPair<Kind, QString>> TestSession::messages() const
{
    QList<QPair<Kind, QString>> out;
    for (const QList<QVariant>& args : *m_msgSpy)
        out.append({args.at(0).value<Kind>(), args.at(1).toString()});
    return out;
}

QString TestSession::logFileText() const
{
    QFile f(gLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return Cp950::decode(f.readAll());
}

void TestSession::loginAndSelect()
{
    QSignalSpy status(m_s, &AgentSession::statusLabelChanged);
    QSignalSpy menu(m_s, &AgentSession::useMenuReset);
    QSignalSpy save(m_s, &AgentSession::autoSaveRequested);
    QVERIFY(connectSession());
    QCOMPARE(m_agent->requests.first().raw, QByteArray("QJ62TCPCNT007249\x03"));
    QCOMPARE(m_s->agentVersion(), QString("5.2"));
    QCOMPARE(m_s->menuDB(), QString("IDMENU"));
    QCOMPARE(m_s->storeDB(), QString("SQL"));
    QCOMPARE(m_s->recordSeparator(), kSep); // Record_End read at login
    QCOMPARE(status.last().at(0).toString(), QString("QJ62(SQL_IDMENU)"));
    QCOMPARE(status.last().at(1).toString(), QString("SQL5.2"));
    QCOMPARE(menu.last().at(0).toBool(), true);

    QString sql = "select name, amt from Cust order by amt";
    QVERIFY(m_s->ExecSQL(sql));
    const TestAgent::Request& req = m_agent->requests.last();
    QCOMPARE(req.word, QString("Select"));
    QCOMPARE(req.dbCode, QString("01"));
    QCOMPARE(m_sql->rows(), 3);
    QCOMPARE(m_sql->textMatrix(0, 0), QString("name"));
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
    QCOMPARE(m_sql->textMatrix(2, 0), u("台北總店"));
    QCOMPARE(m_sql->tag(), QString("_Cust"));
    QCOMPARE(m_s->retMsg(), u("資料筆數：2"));
    QCOMPARE(m_s->lastSQL(), sql);
    QCOMPARE(save.size(), 1);
    QCOMPARE(save.first().at(0).toString(), sql);
    QCOMPARE(m_log->rows(), 2);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStore), u("測試公司-測試店"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColWord), QString("Select"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), u("資料筆數：2"));

    // The main-menu box sends to "04".
    m_s->setUseMenu(true);
    sql = "select 1 ";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_agent->requests.last().dbCode, QString("04"));
}

void TestSession::serverCountAndFailure()
{
    QVERIFY(connectSession());
    QString sql = "update Cust set amt = amt + 1";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_agent->requests.last().word, QString("SERVER"));
    QCOMPARE(m_s->retMsg(), u("執行完成，共有2筆記錄被變更"));

    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("資料表不存在"))));
    sql = "delete from Nope";
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(messages().last(), qMakePair(Kind::CriticalBox, u("資料表不存在")));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), u("資料表不存在"));
    QVERIFY(!m_log->textMatrix(1, CommandLog::ColReplyTime).isEmpty());
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColStatus), QString("Success"));

    // In batch mode the store's error goes to the message panel.
    m_s->setBatchMode(true);
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("鎖定逾時"))));
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(messages().last(), qMakePair(Kind::Panel, u("鎖定逾時")));

    // The same with its outcome: the store's refusal is an answer, the
    // connection stays, and the message is the store's.
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("鎖定逾時"))));
    const AgentStatus refused = m_s->execWithStatus("delete from Nope", "01");
    QVERIFY(refused.answered());
    QVERIFY(!refused.ok());
    QCOMPARE(refused.message, u("鎖定逾時"));
    QVERIFY(m_s->loggedIn());
    const AgentStatus done = m_s->execWithStatus("update Cust set amt = amt + 1", "01");
    QVERIFY(done.ok());
    QCOMPARE(done.message, u("執行完成，共有2筆記錄被變更"));
}

void TestSession::splitFrames_data()
{
    QTest::addColumn<int>("how"); // 0 three pieces, 1 inside a double-byte character, 2 byte by byte at the end
    QTest::newRow("three pieces") << 0;
    QTest::newRow("inside a character") << 1;
    QTest::newRow("end-of-frame alone") << 2;
}

void TestSession::splitFrames()
{
    QFETCH(int, how);
    QVERIFY(connectSession());
    const QString payload = TestAgent::recordSet({u("名稱")}, {{u("中文資料")}, {u("許功蓋")}}, kSep, "C", 2);
    const QByteArray bytes = TestAgent::frame("Select", "00", 2, payload);
    TestAgent::Action a;
    if (how == 0)
        a = TestAgent::split(bytes, {3, 15});
    else if (how == 1)
        a = TestAgent::splitInsideCharacter(bytes);
    else
        a = TestAgent::split(bytes, {int(bytes.size()) - 1});
    QVERIFY(a.writes.size() >= 2);
    m_agent->script("Select", a);
    QString sql = "select x from t";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->textMatrix(1, 0), u("中文資料"));
    QCOMPARE(m_sql->textMatrix(2, 0), u("許功蓋")); // trail bytes that look like "\" and "|"
    QCOMPARE(m_sql->tag(), QString("HAVETYPE_t"));
}

void TestSession::twoFramesInOneWrite()
{
    QVERIFY(connectSession());
    QSignalSpy lamp(m_s, &AgentSession::lampChanged);
    const QByteArray both
        = TestAgent::frame("SERVER", "00", 3) + TestAgent::frame("ECHOSV") + TestAgent::frame("TCPCLS");
    m_agent->script("SERVER", TestAgent::reply(both));
    QString sql = "delete from Cust";
    QVERIFY(m_s->ExecSQL(sql));
    // The later frames were read too (the agent stopped), and the command
    // keeps its own reply's outcome.
    QCOMPARE(m_s->retMsg(), u("執行完成，共有3筆記錄被變更"));
    QCOMPARE(messages().last(), qMakePair(Kind::WarningBox, u("遠端TCP通訊服務程式已關閉")));
    QCOMPARE(m_s->lamp(), Lamp::Wait);
}

// Frames that come in the same write as a command's reply are read after
// it; the command, its log row and the status line keep the reply's outcome.
void TestSession::mergedFramesKeepTheReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("logged");
    const QString rows = TestAgent::recordSet({"name"}, {{"a"}, {"b"}, {"c"}, {"d"}}, kSep);
    const QByteArray select = TestAgent::frame("Select", "00", 4, rows);
    const QByteArray refused = TestAgent::frame("Select", "01", 0, u("無效的資料表名稱"));
    QTest::newRow("rows, then an echo") << select << TestAgent::frame("ECHOSV") << true << u("資料筆數：4");
    QTest::newRow("a refusal, then an echo") << refused << TestAgent::frame("ECHOSV") << false << u("無效的資料表名稱");
    QTest::newRow("rows, then the agent stops") << select << TestAgent::frame("TCPCLS") << true << u("資料筆數：4");
}

void TestSession::mergedFramesKeepTheReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, after);
    QFETCH(bool, succeeds);
    QFETCH(QString, logged);
    QVERIFY(connectSession());
    m_agent->script("Select", TestAgent::reply(reply + after));
    const int shown = int(messages().size());
    QString sql = "select name from T";
    QCOMPARE(m_s->ExecSQL(sql), succeeds);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString(succeeds ? "Success" : "Failure"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), logged);
    // The reply's word stays the command's: the grid names the query's table.
    QCOMPARE(m_s->cmd().toUpper(), QString("SELECT"));
    QCOMPARE(m_sql->tag(), QString(succeeds ? "_T" : ""));
    // The status line: the reply's outcome, not the echo's "連線正常".
    QString statusLine;
    for (qsizetype i = shown; i < messages().size(); ++i)
        if (messages().at(i).first == Kind::Panel)
            statusLine = messages().at(i).second;
    if (succeeds)
        QCOMPARE(statusLine, logged);
    else
        QVERIFY(statusLine.isEmpty());
    QTRY_COMPARE(m_s->pendingBytes(), qsizetype(0)); // every frame was read
    if (after.contains("TCPCLS"))
        QCOMPARE(m_s->lamp(), Lamp::Wait);
}

// A box or dialog runs an event loop of its own (a modal box's exec) while
// a command waits: the reply is read in that loop as soon as it comes, and
// the time limit, which runs out while the box is still open, does not undo
// it. The limit is the fixture's, above any stall of the test, and the box
// stays open until the limit has run out, however late that is.
void TestSession::replyDuringABox_data()
{
    QTest::addColumn<QString>("box"); // what opens it
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<bool>("ownRequest"); // the console's own request (script batch, upload), not ExecSQL
    QTest::newRow("a dialog opened by a timer") << "timer" << true << false;
    QTest::newRow("the store's error box of the failing statement") << "error" << false << false;
    QTest::newRow("the box of a frame before the reply") << "earlier" << true << false;
    QTest::newRow("the box of a frame that came with the reply") << "merged" << true << false;
    QTest::newRow("a dialog during the console's own request") << "timer" << true << true;
    QTest::newRow("the store's error box, the console's own request") << "error" << false << true;
}

void TestSession::replyDuringABox()
{
    QFETCH(QString, box);
    QFETCH(bool, succeeds);
    QFETCH(bool, ownRequest);
    QVERIFY(connectSession());
    const int limitMs = m_s->replyTimeLimitMs();
    const QByteArray reply = succeeds
        ? TestAgent::frame("Select", "00", 2, TestAgent::recordSet({"name"}, {{u("甲")}, {u("乙")}}, kSep))
        : TestAgent::frame("Select", "01", 0, u("語法錯誤"));
    TestAgent::Action action;
    if (box == "earlier") {
        // A failing table list ahead of the reply opens its box first.
        action.writes = {TestAgent::frame("LTABLE", "01", 0, u("無法取得表格")), reply};
        action.delayMs = 50;
        action.gapMs = 200;
    } else if (box == "merged") {
        // Both in one piece, as a console that was busy finds them.
        action.writes = {TestAgent::frame("LTABLE", "01", 0, u("無法取得表格")) + reply};
        action.delayMs = 50;
    } else {
        action.writes = {reply};
        action.delayMs = 200;
    }
    m_agent->script("Select", action);

    // The box: its own loop, open until the reply has been read and the
    // time limit has run out, and for more than a second after the reply (so
    // its closing falls in a later second than the reply); it notes when the
    // reply had been read and what the session showed then.
    QElapsedTimer sinceSent, sinceRead;
    bool opened = false;
    bool repliedInBox = false, connectedAtClose = false;
    int rowsAtClose = -1;
    QString readAt;
    auto openBox = [&] {
        if (opened)
            return;
        opened = true;
        QEventLoop loop;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!repliedInBox && !m_s->awaitingReply()) {
                repliedInBox = true;
                readAt = CommandLog::TimeText();
                sinceRead.start();
            }
            if (repliedInBox && sinceRead.elapsed() > 1100 && sinceSent.elapsed() > limitMs + 250)
                loop.quit();
        });
        watch.start(10);
        // Only against a test that would hang; far above any stall.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        rowsAtClose = m_sql->rows();
        connectedAtClose = m_s->connected();
    };
    if (box == "timer") {
        QTimer::singleShot(50, this, openBox);
    } else {
        const QString text = box == "error" ? u("語法錯誤") : u("無法取得表格");
        connect(m_s, &AgentSession::message, this, [&, text](AgentSession::MessageKind kind, const QString& shown) {
            if (kind == Kind::CriticalBox && shown == text)
                openBox();
        });
    }
    QString sql = "select name from T";
    AgentStatus own;
    sinceSent.start();
    if (ownRequest) {
        own = m_s->sendAndWait("Select", "01", sql);
        QCOMPARE(own.ok(), succeeds);
        QCOMPARE(own.code, QString(succeeds ? "00" : "01"));
    } else {
        QCOMPARE(m_s->ExecSQL(sql), succeeds);
    }
    QVERIFY(opened);
    QVERIFY(repliedInBox);
    QVERIFY(connectedAtClose);
    if (succeeds)
        QCOMPARE(rowsAtClose, 3); // the rows were shown while the box was open
    QVERIFY(m_s->connected());
    QCOMPARE(m_s->lamp(), Lamp::Go);
    const QString message = succeeds ? u("資料筆數：2") : u("語法錯誤");
    QString replyTime;
    if (ownRequest) {
        QCOMPARE(own.message, message);
        replyTime = own.replyTime; // what the console's log row is completed with
    } else {
        QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString(succeeds ? "Success" : "Failure"));
        QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), message);
        replyTime = m_log->textMatrix(1, CommandLog::ColReplyTime);
    }
    QVERIFY(!logFileText().contains(u("逾時")));
    // The reply time is when the reply came, not when the box closed: no
    // later than the box saw the reply read, a second or more before it closed.
    const QTime replied = QTime::fromString(replyTime, "HH:mm:ss");
    const QTime seen = QTime::fromString(readAt, "HH:mm:ss");
    QVERIFY2(replied.isValid() && seen.isValid(), qPrintable(replyTime));
    QVERIFY2(replied <= seen, qPrintable(replyTime + " > " + readAt));
    // The connection serves the next command.
    QVERIFY(m_s->execWithStatus("select name from Cust order by amt", "01").ok());
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
}

// The dropped connection ends the wait, not its time limit (a minute, far
// above any stall of the test, so only the drop can end it in time).
void TestSession::disconnectDuringWait()
{
    QVERIFY(connectSession());
    m_s->setReplyTimeLimitMs(60000);
    m_agent->script("Select", TestAgent::close(50));
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(!m_s->retMsg().contains(u("逾時")), qPrintable(m_s->retMsg()));
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QVERIFY(!m_log->textMatrix(1, CommandLog::ColMessage).isEmpty());
    QVERIFY(!m_log->textMatrix(1, CommandLog::ColMessage).contains(u("逾時")));
    QVERIFY(logFileText().contains("WinsockERROR"));
    QVERIFY(!m_s->busy());
}

void TestSession::writeToADroppedConnection()
{
    // The store has dropped the connection and the session has not read
    // that yet: the first request written draws a reset, the next one
    // fails in the write. It is not sent, and the connection goes as a
    // dropped one goes.
    QVERIFY(connectSession());
    m_agent->closeClient();
    m_s->sendNoWait("LTable", "00", QString());
    QThread::msleep(100);
    const AgentStatus second = m_s->sendNoWait("LTable", "00", QString());
    QVERIFY(!second.sent);
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QVERIFY(!m_s->connected());
    QVERIFY(logFileText().contains("WinsockERROR"));
}

// The limit set ends the wait: not before it, and it is the one the
// message names (the fixture's own is 5 s).
void TestSession::timeLimit()
{
    QVERIFY(connectSession());
    m_s->setReplyTimeLimitMs(300);
    m_agent->script("Select", TestAgent::silent());
    QElapsedTimer t;
    t.start();
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY(t.elapsed() >= 250);
    QVERIFY2(m_s->retMsg().contains(u("逾時(1秒)")), qPrintable(m_s->retMsg()));
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QVERIFY(!m_s->connected()); // a late reply cannot be taken for the next command's
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));

    // The setting gives the limit; 300 s when unset.
    m_s->setReplyTimeLimitMs(0);
    QCOMPARE(m_s->replyTimeLimitMs(), 300000);
    QVERIFY(UserSettings::setText(AgentSession::kReplyTimeLimit, "12"));
    QCOMPARE(m_s->replyTimeLimitMs(), 12000);
}

namespace {
// Keeps the application's quit request from ending the test program: what
// is tested is that a waiting sender saw it.
struct SwallowQuit : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Quit; }
};
}

void TestSession::quitDuringWait()
{
    // The operator closes the window while a store keeps silent: the wait
    // ends then, not at its time limit, and so does every wait after it.
    QVERIFY(connectSession());
    m_s->setReplyTimeLimitMs(20000);
    m_agent->script("Select", TestAgent::silent());
    SwallowQuit swallow;
    QCoreApplication::instance()->installEventFilter(&swallow);
    const auto restore = qScopeGuard([&swallow] {
        QCoreApplication::instance()->removeEventFilter(&swallow);
        AgentSession::setQuitRequested(false);
    });
    QTimer::singleShot(50, QCoreApplication::instance(),
                       [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(!m_s->retMsg().contains(u("逾時")), qPrintable(m_s->retMsg()));
    QVERIFY(AgentSession::quitRequested());
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QVERIFY(!m_log->textMatrix(1, CommandLog::ColMessage).contains(u("逾時")));
    const AgentStatus next = m_s->execWithStatus("Select * from Cust", "00");
    QVERIFY(!next.ok());
    QVERIFY2(!next.message.contains(u("逾時")), qPrintable(next.message));
}

void TestSession::agentStops()
{
    QVERIFY(connectSession());
    // Unsolicited, while idle: yellow lamp and a warning box.
    m_agent->sendRaw(TestAgent::frame("TCPCLS"));
    QTRY_COMPARE(m_s->lamp(), Lamp::Wait);
    QCOMPARE(messages().last(), qMakePair(Kind::WarningBox, u("遠端TCP通訊服務程式已關閉")));

    // While a command waits: the command fails, it is not a success.
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("TCPCLS")));
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
}

// A frame too short to be a reply ends the wait, not the time limit (a
// minute, far above any stall of the test).
void TestSession::shortFrame()
{
    QVERIFY(connectSession());
    m_s->setReplyTimeLimitMs(60000);
    m_agent->script("Select", TestAgent::reply(QByteArray("    Sel\x03")));
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(!m_s->retMsg().contains(u("逾時")), qPrintable(m_s->retMsg()));
    QCOMPARE(messages().last().first, Kind::CriticalBox);
    QVERIFY(messages().last().second.contains(u("不完整")));
}

void TestSession::oneRequestInFlight()
{
    QVERIFY(connectSession());
    const int before = m_agent->requests.size();
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("Select", "00", 1, "a" + QString(kSep) + "1"), 300));
    bool secondResult = true;
    bool tableList = true;
    QTimer::singleShot(50, this, [&] {
        QString second = "delete from Cust";
        secondResult = m_s->ExecSQL(second);
        tableList = m_s->sendNoWait("LTable", "00", QString()).sent;
    });
    QString sql = "select a from t";
    QVERIFY(m_s->ExecSQL(sql));
    QVERIFY(!secondResult);
    QVERIFY(!tableList);
    QCOMPARE(m_agent->requests.size(), before + 1);
    bool refused = false;
    for (const auto& m : messages())
        refused = refused || m.second == AgentSession::BusyText();
    QVERIFY(refused);
    QCOMPARE(m_log->rows(), 2); // only the command that went out
}

// The console's own requests that cannot leave come back with the reason
// and nothing shown: the console reports them once.
void TestSession::senderRefusalsShowNothing()
{
    const AgentStatus notConnected = m_s->sendAndWait("SCHEMA", "01", "Cust");
    QVERIFY(!notConnected.sent);
    QCOMPARE(notConnected.message, AgentSession::NotConnectedText());
    const AgentStatus noList = m_s->sendNoWait("LTable", "00", QString());
    QVERIFY(!noList.sent);
    QCOMPARE(noList.message, AgentSession::NotConnectedText());
    QVERIFY(messages().isEmpty());
    QCOMPARE(m_s->tableName(), QString()); // a refused request names no table

    QVERIFY(connectSession());
    const int before = m_agent->requests.size();
    const int shown = messages().size();
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("Select", "00", 1, "a" + QString(kSep) + "1"), 300));
    AgentStatus schema, fields, exec;
    QTimer::singleShot(50, this, [&] {
        schema = m_s->sendAndWait("SCHEMA", "01", "T");
        fields = m_s->sendNoWait("LField", "00", "T");
        exec = m_s->execWithStatus("select 1", "01");
    });
    QString sql = "select a from t";
    QVERIFY(m_s->ExecSQL(sql));
    QVERIFY(!schema.sent);
    QCOMPARE(schema.message, AgentSession::BusyText());
    QVERIFY(!fields.sent);
    QCOMPARE(fields.message, AgentSession::BusyText());
    QVERIFY(!exec.sent);
    QCOMPARE(exec.message, AgentSession::BusyText());
    QCOMPARE(m_agent->requests.size(), before + 1);
    for (qsizetype i = shown; i < messages().size(); ++i)
        QVERIFY(messages().at(i).second != AgentSession::BusyText());
}

void TestSession::commandWhileAFrameIsHandled()
{
    // The operator may start a command while an earlier frame is still being
    // handled (the message panel turns the event loop): its reply must be
    // read at once, not left until the time limit.
    QVERIFY(connectSession());
    // The time limit is a minute, far above any stall of the test: a
    // reply left until then would fail the command.
    m_s->setReplyTimeLimitMs(60000);
    bool started = false, ran = false, result = false;
    connect(m_s, &AgentSession::message, this, [&](AgentSession::MessageKind, const QString& text) {
        if (started || text != u("連線正常"))
            return;
        started = true;
        QString sql = "select name from Cust order by amt";
        result = m_s->ExecSQL(sql);
        ran = true;
    });
    m_agent->sendRaw(TestAgent::frame("ECHOSV"));
    QTRY_VERIFY_WITH_TIMEOUT(ran, 30000);
    QVERIFY2(result, qPrintable(m_s->retMsg()));
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
    QVERIFY(!m_s->busy());
}

void TestSession::refusalsSendNothing()
{
    QVERIFY(connectSession());
    const int before = m_agent->requests.size();
    QString sql = "EXEC sp_who";
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(messages().last(), qMakePair(Kind::Panel, u("本程式不支援這個SQL指令")));
    sql = "RESTART";
    const int warnings = m_ui->count("warning");
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(m_ui->count("warning"), warnings + 1); // reported through the error reporter
    sql = QString("select '\x03' from t");
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(m_agent->requests.size(), before);
    QCOMPARE(m_log->rows(), 1);

    // Not connected: reported, nothing logged.
    m_s->cmdClose_Click();
    sql = "select 1 ";
    QVERIFY(!m_s->ExecSQL(sql));
    QCOMPARE(m_log->rows(), 1);
}

void TestSession::updNextDayByVersion_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("sent");
    QTest::newRow("5.2") << "SQL5.2" << true;
    QTest::newRow("10.0") << "SQL10.0" << true;
    QTest::newRow("5.0") << "SQL5.0" << false;
    QTest::newRow("no version") << "SQL" << false;
}

void TestSession::updNextDayByVersion()
{
    QFETCH(QString, login);
    QFETCH(bool, sent);
    m_agent->setLoginPayload(login);
    m_agent->scriptAlways("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    QVERIFY(connectSession());
    QString sql = "UPDNEXTDAY 2";
    QCOMPARE(m_s->ExecSQL(sql), sent);
    if (sent) {
        QCOMPARE(m_agent->requests.last().raw,
                 QByteArray("QJ62SERVER01update xxparam set paramvalue = '2' where paramid = 'UPDNextDay' \x03"));
        QCOMPARE(sql, QString("update xxparam set paramvalue = '2' where paramid = 'UPDNextDay' "));
    } else {
        QCOMPARE(m_agent->requests.size(), 1);
        QCOMPARE(messages().last(), qMakePair(Kind::Panel, u("TCPSrv版本不支援此指令 ")));
    }
}

void TestSession::refusedConnection()
{
    m_agent->setRefuseConnections(true);
    m_s->setStore("A", "A", "127.0.0.1", "7249");
    QVERIFY(m_s->setSystemCode("QJ62"));
    m_s->setPort(QString::number(m_agent->port()));
    QSignalSpy mode(m_s, &AgentSession::modeTextChanged);
    QVERIFY(m_s->ConnectTCP());
    QCOMPARE(m_s->lamp(), Lamp::Wait);
    QTRY_VERIFY(logFileText().contains("WinsockERROR"));
    // Not a login that never ends: closed, with the socket's words.
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QCOMPARE(mode.last().at(0).toString(), QString("DisConnect."));
    QCOMPARE(messages().last().first, Kind::Panel);
    QVERIFY(messages().last().second.startsWith("WinsockERROR: "));
    QVERIFY(logFileText().contains(messages().last().second));
}

void TestSession::closedConnectionIsNotRead_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("the store drops the connection during a wait") << 0;
    QTest::newRow("the store drops the connection while idle") << 1;
    QTest::newRow("the store refuses the connection") << 2;
    QTest::newRow("the store refuses the login and drops the connection") << 3;
    QTest::newRow("the wait for the reply ends at its limit") << 4;
    QTest::newRow("the operator closes the connection") << 5;
}

// However a connection ends, nothing is read from the socket once it has
// closed: Qt warns of any such read ("QNativeSocketEngine::bytesAvailable()
// was called in QAbstractSocket::UnconnectedState").
void TestSession::closedConnectionIsNotRead()
{
    QFETCH(int, how);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("SocketEngine|QAbstractSocket")));
    m_s->setReplyTimeLimitMs(how == 4 ? 300 : 60000);
    switch (how) {
    case 0: {
        QVERIFY(connectSession());
        m_agent->script("Select", TestAgent::close(50));
        QString sql = "select * from Cust";
        QVERIFY(!m_s->ExecSQL(sql));
        break;
    }
    case 1:
        QVERIFY(connectSession());
        m_agent->closeClient();
        QTRY_COMPARE(m_s->lamp(), Lamp::Error);
        break;
    case 2:
    case 3: {
        QObject context;
        if (how == 2) {
            m_agent->setRefuseConnections(true);
        } else {
            m_agent->setPassword("other");
            connect(m_agent, &TestAgent::requestReceived, &context, [this](const TestAgent::Request& r) {
                if (r.word == QLatin1String("TCPCNT"))
                    QTimer::singleShot(200, m_agent, [this] { m_agent->closeClient(); });
            });
        }
        m_s->setStore("A", "A", "127.0.0.1", "7249");
        QVERIFY(m_s->setSystemCode("QJ62"));
        m_s->setPort(QString::number(m_agent->port()));
        QVERIFY(m_s->ConnectTCP());
        QTRY_COMPARE(m_s->lamp(), Lamp::Error);
        QVERIFY(!m_s->loggedIn());
        if (how == 3)
            QVERIFY(messages().contains(qMakePair(Kind::CriticalBox, u("密碼錯誤"))));
        break;
    }
    case 4: {
        QVERIFY(connectSession());
        m_agent->script("Select", TestAgent::silent());
        QString sql = "select * from Cust";
        QVERIFY(!m_s->ExecSQL(sql));
        QVERIFY2(m_s->retMsg().contains(u("逾時")), qPrintable(m_s->retMsg()));
        break;
    }
    case 5:
        QVERIFY(connectSession());
        m_s->cmdClose_Click();
        break;
    }
    QTRY_COMPARE(m_s->lamp(), Lamp::Error);
    QVERIFY(!m_s->connected());
    // What comes after the end is not read either.
    QTest::qWait(300);
    QCOMPARE(m_s->lamp(), Lamp::Error);
}

void TestSession::freshBufferPerConnection()
{
    QVERIFY(connectSession());
    m_agent->sendRaw(QByteArray("    Select00000001")); // a frame cut off by the close
    QTRY_VERIFY(m_s->pendingBytes() > 0);
    m_s->cmdClose_Click();
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QVERIFY(connectSession()); // the next login reads cleanly
    QCOMPARE(m_s->agentVersion(), QString("5.2"));
}

void TestSession::amplifyingRecordSetIsRefused_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("limit"); // the cell-limit setting ("" unset)
    // A header of 100,000 TABs and 4,000 empty records: 200 KB asking for
    // 400 million cells.
    QTest::newRow("200 KB header and empty records") << QString(100000, QLatin1Char('\t')) + QString(4000, kSep) << "";
    QTest::newRow("past the cell setting") << "a\tb" + QString(kSep) + "1\t2" + QString(kSep) + "3\t4"
                                           << "5";
    // Two cells a byte pass the cell rules; kept as a grid they would cost
    // some 70 bytes a byte.
    QTest::newRow("2 MB two-column header and empty records") << "a\tb" + QString(2000000, kSep) << "";
}

// A record set whose cells its bytes cannot carry is refused: the command
// fails with the reason on the panel and in the log, the grid keeps what it
// showed, the connection stays and the next command works.
void TestSession::amplifyingRecordSetIsRefused()
{
    QFETCH(QString, payload);
    QFETCH(QString, limit);
    QVERIFY(connectSession());
    QString sql = "select name, amt from Cust order by amt";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->rows(), 3);
    if (!limit.isEmpty())
        QVERIFY(UserSettings::setText(AgentSession::kRecordSetCellLimit, limit));

    QSignalSpy save(m_s, &AgentSession::autoSaveRequested);
    m_agent->script("Select", TestAgent::reply(TestAgent::frame("Select", "00", 4000, payload)));
    sql = "select * from Big";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(m_s->retMsg().contains(u("資料量過大")), qPrintable(m_s->retMsg()));
    QCOMPARE(messages().last(), qMakePair(Kind::Panel, m_s->retMsg()));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), m_s->retMsg());
    QCOMPARE(m_sql->rows(), 3);
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
    QCOMPARE(save.size(), 0);
    QVERIFY(m_s->connected());
    QCOMPARE(m_s->lamp(), Lamp::Go);

    UserSettings::setText(AgentSession::kRecordSetCellLimit, QString());
    sql = "select name from Cust order by amt";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->rows(), 3);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Success"));
}

// 300 MB without Chr(3): the connection closes once the reply passes its
// limit, the command fails, nothing of it is kept, and after reconnecting
// the next command works.
void TestSession::oversizedReplyClosesTheConnection()
{
    QVERIFY(UserSettings::setText(AgentSession::kReplySizeLimit, "4"));
    QVERIFY(connectSession());
    const QByteArray megabyte = "    Select00000001" + QByteArray(1024 * 1024 - 18, 'x');
    TestAgent::Action flood;
    flood.gapMs = 1;
    for (int i = 0; i < 300; ++i)
        flood.writes.append(megabyte); // one buffer shared by every write
    m_agent->script("Select", flood);
    m_s->setReplyTimeLimitMs(60000); // far above any stall: the size ends the wait
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(m_s->retMsg().contains(u("4MB")), qPrintable(m_s->retMsg()));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QVERIFY(!m_s->connected());
    QCOMPARE(m_s->pendingBytes(), 0);
    QVERIFY(logFileText().contains(u("上限")));

    QVERIFY(connectSession());
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
}

// Bytes while nothing is in flight get only the small limit.
void TestSession::unsolicitedFloodClosesTheConnection()
{
    QVERIFY(connectSession());
    m_agent->sendRaw(QByteArray(AgentSession::kUnsolicitedLimit / 2, 'x'));
    QTest::qWait(100);
    QVERIFY(m_s->connected()); // under the limit: still open
    m_agent->sendRaw(QByteArray(AgentSession::kUnsolicitedLimit, 'x'));
    QTRY_VERIFY(!m_s->connected());
    QCOMPARE(m_s->lamp(), Lamp::Error);
    QCOMPARE(m_s->pendingBytes(), 0);
    QVERIFY(messages().last().second.contains(u("上限")));
    QVERIFY(connectSession());
    QString sql = "select * from Cust";
    QVERIFY(m_s->ExecSQL(sql));
}

// A file list is held to the record sets' rule; one that comes while no
// command waits is read and dropped, the grid untouched.
void TestSession::fileListRules()
{
    QVERIFY(connectSession());
    QString sql = "select name, amt from Cust order by amt";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->rows(), 3);
    const QString header = u("檔名") + "\t" + u("大小") + "\t" + u("日期") + "\t" + u("屬性");

    // Four cells for every empty record: 2 MB asking for 8 million cells.
    m_agent->script("LSFILE", TestAgent::reply(TestAgent::frame("LSFILE", "00", 0, header + QString(2000000, kSep))));
    sql = "LSFILE c:\\";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY2(m_s->retMsg().contains(u("資料量過大")), qPrintable(m_s->retMsg()));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QCOMPARE(m_sql->rows(), 3);
    QCOMPARE(m_sql->textMatrix(1, 0), u("測試店"));
    QVERIFY(m_s->connected());

    // Unasked, under the unsolicited limit: read, dropped, nothing pending.
    m_agent->sendRaw(TestAgent::frame("LSFILE", "00", 0, header + QString(kSep) + "c:\\a.txt\t1\t2024\tA"));
    m_agent->sendRaw(TestAgent::frame("LSFILE", "00", 0, header + QString(1000000, kSep)));
    QTRY_COMPARE(m_s->pendingBytes(), 0);
    QTest::qWait(50);
    QCOMPARE(m_sql->rows(), 3);
    QCOMPARE(m_sql->cols(), 2);
    QVERIFY(m_s->connected());

    // Asked for, a list that fits goes into the grid.
    m_agent->script(
        "LSFILE",
        TestAgent::reply(TestAgent::frame("LSFILE", "00", 0, header + QString(kSep) + "c:\\a.txt\t1\t2024\tA")));
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_sql->cols(), 4);
    QCOMPARE(m_sql->textMatrix(1, 0), QString("a.txt"));
}

void TestSession::replyLimitsFromSettings()
{
    QCOMPARE(m_s->replySizeLimitBytes(), 256LL * 1024 * 1024);
    QCOMPARE(m_s->recordSetCellLimit(), 20000000LL);
    QVERIFY(UserSettings::setText(AgentSession::kReplySizeLimit, "16"));
    QVERIFY(UserSettings::setText(AgentSession::kRecordSetCellLimit, "1000"));
    QCOMPARE(m_s->replySizeLimitBytes(), 16LL * 1024 * 1024);
    QCOMPARE(m_s->recordSetCellLimit(), 1000LL);
    QVERIFY(UserSettings::setText(AgentSession::kReplySizeLimit, "lots"));
    QCOMPARE(m_s->replySizeLimitBytes(), 256LL * 1024 * 1024);

    // A time-out gives the unfinished reply's memory back.
    QVERIFY(connectSession());
    m_s->setReplyTimeLimitMs(300);
    m_agent->script("Select", TestAgent::reply("    Select00000001" + QByteArray(100000, 'x')));
    QString sql = "select * from Cust";
    QVERIFY(!m_s->ExecSQL(sql));
    QVERIFY(m_s->retMsg().contains(u("逾時")));
    QCOMPARE(m_s->pendingBytes(), 0);
}

void TestSession::tableAndFieldLists()
{
    QVERIFY(connectSession());
    QSignalSpy tables(m_s, &AgentSession::tableListReceived);
    m_agent->script(
        "LTable",
        TestAgent::reply(TestAgent::frame("LTABLE", "00", 2, "Cust" + QString(kSep) + u("訂單") + QString(kSep))));
    QVERIFY(m_s->sendNoWait("LTable", "00", QString()).sent);
    QTRY_COMPARE(m_agent->requests.last().raw, QByteArray("QJ62LTable00\x03"));
    QTRY_COMPARE(tables.size(), 1);
    QCOMPARE(tables.first().at(0).toStringList(), (QStringList{"Cust", u("訂單")}));
    QTRY_VERIFY(!messages().isEmpty() && messages().last().second == u("此資料庫共有2個TABLE"));

    QSignalSpy fields(m_s, &AgentSession::fieldListReceived);
    m_agent->script("LField", TestAgent::reply(TestAgent::frame("LFIELD", "00", 0, "name , amt")));
    QVERIFY(m_s->sendNoWait("LField", "00", "Cust").sent); // the reply's statement names the requested table
    QTRY_COMPARE(m_agent->requests.last().raw, QByteArray("QJ62LField00Cust\x03"));
    QTRY_COMPARE(fields.size(), 1);
    QCOMPARE(fields.first().at(0).toString(), QString("Select name , amt From Cust"));
}

void TestSession::unknownReplyWord()
{
    QVERIFY(connectSession());
    QSignalSpy page(m_s, &AgentSession::customerPageRequested);
    m_agent->script("RSTART", TestAgent::reply(TestAgent::frame("RSTART")));
    QString sql = "RESTART ";
    QVERIFY(m_s->ExecSQL(sql));
    QCOMPARE(m_agent->requests.last().word, QString("RSTART"));
    QCOMPARE(page.size(), 1);
    m_agent->sendRaw(TestAgent::frame("ZZZZZZ"));
    QTRY_COMPARE(page.size(), 2);
}

void TestSession::connectButton()
{
    AgentSession::ConnectRequest r;
    r.gridRows = 1; // header only: nothing happens
    QVERIFY(!m_s->cmdConnect_Click(r));
    QVERIFY(messages().isEmpty());

    r.gridRows = 3;
    r.currentRow = 0;
    QVERIFY(!m_s->cmdConnect_Click(r));
    QCOMPARE(messages().last(), qMakePair(Kind::Panel, u("請先選取要連接的分店..")));

    r.currentRow = 1;
    r.systemCode = "QJ62X";
    r.ipAddr = "127.0.0.1";
    QVERIFY(!m_s->cmdConnect_Click(r));
    QCOMPARE(m_ui->count("warning"), 1);

    r.systemCode = "AB";
    r.ipAddr = "   ";
    QVERIFY(!m_s->cmdConnect_Click(r));
    QCOMPARE(messages().last(), qMakePair(Kind::Panel, u("請設定客戶的IP")));
    QCOMPARE(m_s->apid(), QString("AB  "));

    // A typed port that is no number: reported, no lamp.
    r.ipAddr = " 127.0.0.1 ";
    r.customPort = true;
    m_ui->answer("frmInput", true, {{"text", "abc"}});
    QVERIFY(!m_s->cmdConnect_Click(r));
    QCOMPARE(m_s->lamp(), Lamp::None);
    QCOMPARE(m_ui->count("warning"), 2);

    // The typed port wins over the system code's.
    r.systemPort = 1;
    r.agentPassword = "7249";
    m_ui->answer("frmInput", true, {{"text", QString::number(m_agent->port())}});
    QVERIFY(m_s->cmdConnect_Click(r));
    QCOMPARE(m_s->host(), QString("127.0.0.1"));
    QTRY_VERIFY(m_s->loggedIn());
    QCOMPARE(m_agent->requests.first().raw, QByteArray("AB  TCPCNT007249\x03"));

    // Pressed again for another store and system code while this one is
    // connected: refused, and the connection in use keeps its address,
    // password, port and frame header; the next command goes as before.
    AgentSession::ConnectRequest other;
    other.gridRows = 3;
    other.currentRow = 2;
    other.systemCode = "ZZ";
    other.systemPort = 2;
    other.ipAddr = "127.0.0.2";
    other.agentPassword = "x";
    QVERIFY(!m_s->cmdConnect_Click(other));
    QCOMPARE(m_ui->count("warning"), 3);
    QCOMPARE(m_s->apid(), QString("AB  "));
    QCOMPARE(m_s->host(), QString("127.0.0.1"));
    QCOMPARE(m_s->loginPassword(), QString("7249"));
    QCOMPARE(m_s->port(), QString::number(m_agent->port()));
    QVERIFY(m_s->loggedIn());
    QString sql = QStringLiteral("select name from Cust");
    QVERIFY(m_s->ExecSQL(sql));
    QVERIFY(m_agent->requests.last().raw.startsWith("AB  "));
}

void TestSession::loadSystemCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("SQLite") << int(ScratchDb::SQLite);
    QTest::newRow("PostgreSQL") << int(ScratchDb::PostgreSQL);
}

void TestSession::loadSystemCodes()
{
    QFETCH(int, kind);
    if (kind == ScratchDb::PostgreSQL && !TestDb::pgAvailable())
        QSKIP("no PostgreSQL server");
    ScratchDb db{static_cast<ScratchDb::Kind>(kind)};
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto conn = db.connect();
    QVERIFY(conn);
    QVERIFY(conn->execute(
        "create table xxCODE (CodeType varchar(10), Code varchar(10), Dscp varchar(40), Remark varchar(40))"));
    QList<Agent::SystemCode> codes;
    QVERIFY(!AgentSession::LoadAPID(codes, conn.get()));
    QVERIFY(codes.isEmpty());
    QVERIFY(conn->execute("insert into xxCODE values ('APID', 'QJ62', 'POS', '3690')"));
    QVERIFY(conn->execute("insert into xxCODE values ('APID', 'AB', 'x', 'none')"));
    QVERIFY(conn->execute("insert into xxCODE values ('UserID', 'ZZ', 'x', '1')"));
    QVERIFY(AgentSession::LoadAPID(codes, conn.get()));
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes[0].code, QString("AB"));
    QCOMPARE(codes[0].port, 0);
    QCOMPARE(codes[1].code, QString("QJ62"));
    QCOMPARE(codes[1].port, 3690);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
