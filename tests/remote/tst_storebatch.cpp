// The batch over stores against test agents on loopback addresses: the
// statuses in the batch list, the frames each agent receives, the result
// files and the command log's completion, and the names those files get.
#include "AgentFixture.h"
#include "ActingUi.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/StoreBatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace StoreBatch;

namespace {
// The same character goes to the fixture and into the record sets the agent sends, so the two must
// agree on it.
const QChar kSep(30);
QString u(const char* s) { return QString::fromUtf8(s); }

// A file that can't be opened reads as "<missing>", so a comparison with the expected content
// tells it apart from a file that exists but is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Each test fills m_list with stores, scripts the agent's replies, lets a StoreBatchRun work
// through the list, and then reads the outcome from four places: the list's status cells, the
// agent's recorded requests, the files in the data folder and the log grid. QtTest calls init and
// cleanup around every test function and every data row, so no connection, log row or scripted
// reply carries over.
class TestStoreBatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableName_data();
    void tableName();
    void fileName_data();
    void fileName();
    void fileNameStaysInFolder();

    void threeStores();
    void failureEndsStoreScript_data();
    void failureEndsStoreScript();
    void removedRowIsSkipped();
    void systemCodeTooLong();
    void echoInTheReplysWrite_data();
    void echoInTheReplysWrite();
    void savedNoteOnItsOwnRow();

private:
    void addStore(const QString& key, const QString& corp, const QString& cust, const QString& host);
    // Row 0 holds the headings, so the first store added is row 1.
    QString status(int row, int col = ColStatus) const { return m_list->textMatrix(row, col); }

    // Owns the session, the agent, the UI and the log that the raw pointers below refer to; they
    // are valid only between init and cleanup.
    std::unique_ptr<SessionFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    AgentSession* m_s = nullptr;
    GridModel* m_log = nullptr;
    std::unique_ptr<GridModel> m_list;
};

void TestStoreBatch::init()
{
    m_f = std::make_unique<SessionFixture>(kSep);
    // On failure the macro returns from init with the raw pointers still null, and QtTest then
    // doesn't run the test function.
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    // Lets the save go ahead whenever it asks its question; a test that needs something to happen
    // during the question supplies its own UI.
    m_ui->setDefault("frmSure", true);
    m_agent = &m_f->agent;
    m_s = &m_f->session;
    m_log = &m_f->log;
    m_list = std::make_unique<GridModel>();
    // Six headings, in the order in which addStore gives its cells.
    m_list->setFormatString(u("key|客戶|分店|IP|密碼|狀態"));
}

// The raw pointers are cleared before the fixture that holds their targets goes.
void TestStoreBatch::cleanup()
{
    m_s = nullptr;
    m_log = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
    m_list.reset();
}

void TestStoreBatch::addStore(const QString& key, const QString& corp, const QString& cust, const QString& host)
{
    // The status cell starts empty, so a test can tell a store whose status was never written from
    // one that was handled.
    m_list->addRow({key, corp, cust, host, "7249", QString()});
}

void TestStoreBatch::tableName_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("table");
    QTest::newRow("where") << "select * from Sale where x" << "Sale";
    QTest::newRow("no from") << "SELECT 1" << "";
    // Two spaces after FROM and one after the name: neither ends up in the result.
    QTest::newRow("last word") << "select a FROM  dbo.T " << "dbo.T";
    // A "from" that opens the statement doesn't count, so T is not taken as the table.
    QTest::newRow("at the start") << "from T select" << "";
    // The keyword is found in any case, while the table keeps the spelling of the statement.
    QTest::newRow("own case") << "SELECT * FROM sAlE s" << "sAlE";
    QTest::newRow("file list") << "LSFILE c:\\data\\*.txt" << "";
}

void TestStoreBatch::tableName()
{
    QFETCH(QString, statement);
    QFETCH(QString, table);
    QCOMPARE(TableNameOf(statement), table);
}

void TestStoreBatch::fileName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("corp");
    QTest::addColumn<QString>("cust");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::newRow("example") << "/d/DATA" << "ABC" << "North" << "Sale" << "/d/DATA/ABCNorth_Sale.txt";
    // When company and store are the same, the name appears once. The folder's closing slash isn't
    // doubled either.
    QTest::newRow("store omitted") << "/d/DATA/" << "ABC" << "ABC" << "Sale" << "/d/DATA/ABC_Sale.txt";
    // The comparison ignores case, and the company's spelling is the one kept.
    QTest::newRow("store omitted, in other letters") << "/d"
                                                     << "ABC"
                                                     << "Abc"
                                                     << "Sale"
                                                     << "/d/ABC_Sale.txt";
    // Without a table the underscore before it goes too.
    QTest::newRow("no table") << "/d/DATA" << "ABC" << "North" << "" << "/d/DATA/ABCNorth.txt";
    // No folder gives a bare relative name, not one that starts with a slash.
    QTest::newRow("empty folder") << "" << "ABC" << "North" << "Sale" << "ABCNorth_Sale.txt";
    // The "../" becomes two underscores, so the company can't lead out of the folder.
    QTest::newRow("parent company") << "/d/DATA" << "../x" << "North" << "Sale" << "/d/DATA/__xNorth_Sale.txt";
    // Backslash, slash and tab each turn into an underscore: a_b and c_d are joined directly, then
    // comes the underscore before the table, then e_f.
    QTest::newRow("separators") << "/d" << "a\\b" << "c/d" << "e\tf" << "/d/a_bc_d_e_f.txt";
    QTest::newRow("chinese") << "/d" << u("測試公司") << u("台北店") << "Cust" << u("/d/測試公司台北店_Cust.txt");
}

void TestStoreBatch::fileName()
{
    QFETCH(QString, folder);
    QFETCH(QString, corp);
    QFETCH(QString, cust);
    QFETCH(QString, table);
    QFETCH(QString, file);
    QCOMPARE(ResultFileName(folder, corp, cust, table), file);
}

void TestStoreBatch::fileNameStaysInFolder()
{
    const QString folder = m_f->env.filePath("data");
    for (const QString& evil : {QStringLiteral(".."), QStringLiteral("../../etc/x"), QStringLiteral("/abs"),
                                QStringLiteral("..\\..\\y"), QStringLiteral("a\nb")}) {
        // The same text serves as company, store and table. Since company and store match, the
        // name is made of the company and the table. A separator left in either would change the
        // directory compared below; the file itself need not exist.
        const QFileInfo f(ResultFileName(folder, evil, evil, evil));
        QCOMPARE(f.absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
}

// A store without an address, one whose agent refuses connections, and a
// good one; a SELECT and an UPDATE.
void TestStoreBatch::threeStores()
{
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    // An address of blanks counts as none: the note goes into the address cell and the status cell
    // stays empty.
    addStore("11", "ABC", "NoIp", "  ");
    addStore("12", "ABC", "Refuses", "127.0.0.3"); // nothing listens there on the agent's port
    // The blanks around the address are dropped before connecting, as the host check at the end
    // shows.
    addStore("13", u("測試公司"), u("台北店"), " 127.0.0.1 ");
    m_agent->setLoginPayload("SQL5.2_IDMENU");
    // The types decide how each value is written: the text a'b is quoted with its quote doubled,
    // the number 12 stays bare and the date is put between # signs. The RNo column doesn't reach
    // the file.
    m_agent->script("Select", TestAgent::reply(TestAgent::frame(
        "SELECT", "00", 1,
        TestAgent::recordSet({"RNo", "Name", "Qty", "Since"}, {{"1", "a'b", "12", "2023/05/30"}}, kSep, "N\tC\tN\tD", 1))));
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 3)));

    StoreBatchRun run(*m_s, *m_list);
    // The login wait's limit is far above the bound below, which is far
    // above any stall of the test: only the refusal ends the wait in time.
    run.setLoginWaitMs(120000);
    StoreBatchRun::Script script;
    // The closing blank of each statement is not sent; the frames checked below end right after
    // the text.
    script.statements = {"select * from Sale where x > 0 ", "update Sale set x = 1 "};
    script.dataFolder = folder;
    script.systemCode = "QJ62";
    script.port = m_agent->port();
    QElapsedTimer t;
    t.start();
    QVERIFY(run.run(script));
    QVERIFY2(t.elapsed() < 60000, "a refused connection ends the login wait at once");

    QCOMPARE(status(1, ColIP), QString("NO IP.."));
    QCOMPARE(status(1), QString());
    QCOMPARE(status(2), QString("Disconnect.."));
    QCOMPARE(status(3), QString("OK...."));
    QVERIFY(!m_s->batch());

    // The login, the SELECT and the UPDATE of the third store; the other two stores never reach
    // the agent.
    QCOMPARE(m_agent->requests.size(), 3);
    // A frame is the system code, the command word, two digits and the text, closed by the byte 3.
    QCOMPARE(m_agent->requests[0].raw, QByteArray("QJ62TCPCNT007249\x03"));
    QCOMPARE(m_agent->requests[1].raw, QByteArray("QJ62Select01select * from Sale where x > 0\x03"));
    QCOMPARE(m_agent->requests[2].raw, QByteArray("QJ62SERVER01update Sale set x = 1\x03"));

    const QString file = folder + u("/測試公司台北店_Sale.txt");
    QCOMPARE(readFile(file), QByteArray("TABLECSV_;QUOTED\r\nName,Qty,Since\r\n'a''b',12,#2023/05/30#\r\n"));
    // Only the SELECT has a result to save, so the question comes once and the folder holds one
    // file.
    QCOMPARE(m_ui->count("frmSure"), 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

    // The log (newest on top): the SELECT's row completed with the file,
    // the UPDATE's with its own message.
    QCOMPARE(m_log->rows(), 3);
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColWord), QString("Select"));
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColStatus), QString("Success"));
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColMessage), u("查詢完成(") + file + ")");
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColWord), QString("SERVER"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Success"));

    // The last store stays connected, its fields kept.
    QVERIFY(m_s->loggedIn());
    QCOMPARE(m_s->custName(), u("台北店"));
    QCOMPARE(m_s->host(), QString("127.0.0.1"));
}

void TestStoreBatch::failureEndsStoreScript_data()
{
    QTest::addColumn<bool>("nextStore");
    QTest::addColumn<QString>("lastStatus");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("boxes");
    // Two requests: the login and the refused DELETE. The rest of the script is dropped, so
    // neither the empty statement nor the UPDATE is tried.
    QTest::newRow("next store") << true << "Command Failure.." << 2 << 0;
    // The empty statement is refused unsent, with its report.
    QTest::newRow("next statement") << false << "OK...." << 3 << 1;
}

void TestStoreBatch::failureEndsStoreScript()
{
    QFETCH(bool, nextStore);
    QFETCH(QString, lastStatus);
    QFETCH(int, requests);
    QFETCH(int, boxes);
    addStore("21", "ABC", "North", "127.0.0.1");
    // Replies for the same word are used in order: the DELETE gets the refusal, the UPDATE the
    // success. When the script stops at the failure, the second reply is left over.
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "99", 0, u("資料表不存在"))));
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    StoreBatchRun run(*m_s, *m_list);
    StoreBatchRun::Script script;
    // The empty statement (two GO lines in a row) fails without being sent.
    script.statements = {"delete from Nope ", "", "update T set a = 1 "};
    script.nextStoreOnFailure = nextStore;
    script.systemCode = "QJ62";
    script.port = m_agent->port();
    QVERIFY(run.run(script));
    QCOMPARE(status(1), lastStatus);
    QCOMPARE(m_agent->requests.size(), requests);
    // The store's refusal went to the message panel, not a box.
    QCOMPARE(m_ui->count("warning"), boxes);
}

void TestStoreBatch::removedRowIsSkipped()
{
    addStore("31", "ABC", "One", "127.0.0.1");
    addStore("32", "ABC", "Two", "127.0.0.1");
    StoreBatchRun run(*m_s, *m_list);
    // While the first store logs in, the operator removes it: it gets no
    // statement, its connection goes, and the run goes on with the next.
    QObject ctx;
    int closedForOne = 0;
    // The lambda holds references to locals, while the session lives on until cleanup. With ctx as
    // context, the connection ends when this function returns, so a later lamp change can't reach
    // them.
    connect(m_s, &AgentSession::lampChanged, &ctx, [&](AgentSession::Lamp l) {
        // Three rows are the headings and both stores, so the removal happens once; the name check
        // keeps it to the first store's login.
        if (l == AgentSession::Lamp::Wait && m_list->rows() == 3 && m_s->custName() == "One")
            m_list->removeItem(1);
        if (l == AgentSession::Lamp::Error && m_s->custName() == "One")
            ++closedForOne;
    });
    m_agent->scriptAlways("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    StoreBatchRun::Script script;
    script.statements = {"update T set a = 1 "};
    script.systemCode = "QJ62";
    script.port = m_agent->port();
    QVERIFY(run.run(script));
    // The headings and the second store, which has moved up to row 1.
    QCOMPARE(m_list->rows(), 2);
    QCOMPARE(m_list->textMatrix(1, ColKey), QString("32"));
    QCOMPARE(status(1), QString("OK...."));
    int servers = 0;
    // Logins are recorded as requests too, so only the statements are counted.
    for (const TestAgent::Request& r : m_agent->requests)
        servers += r.word == "SERVER";
    QCOMPARE(servers, 1); // Two's alone
    QCOMPARE(closedForOne, 1);
    // The headings and the second store's statement; the removed store left no row.
    QCOMPARE(m_log->rows(), 2);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStore), QString("ABC-Two"));
}

void TestStoreBatch::systemCodeTooLong()
{
    addStore("41", "ABC", "One", "127.0.0.1");
    StoreBatchRun run(*m_s, *m_list);
    StoreBatchRun::Script script;
    script.statements = {"update T set a = 1 "};
    // One character more than the code used by the other tests. The run is refused before any
    // connection is made, with one warning, and the store's status stays untouched.
    script.systemCode = "QJ62X";
    script.port = m_agent->port();
    QVERIFY(!run.run(script));
    QCOMPARE(m_ui->count("warning"), 1);
    QCOMPARE(m_agent->connections, 0);
    QVERIFY(!m_s->batch());
    QCOMPARE(status(1), QString());
}

// The agent's echo comes in the same write as a query's reply: the query
// is still a query, so its result is saved (with the date-quote question)
// and its log row names the file.
void TestStoreBatch::echoInTheReplysWrite_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("content");
    // No column types are given here, and the values are written without quotes.
    QTest::newRow("a query") << "select * from Sale "
                             << TestAgent::frame("SELECT", "00", 2,
                                                 TestAgent::recordSet({"Name"}, {{"a"}, {"b"}}, kSep))
                             << QByteArray("TABLECSV_;QUOTED\r\nName\r\na\r\nb\r\n");
    // Tabs part the fields and kSep parts the headings from the entry. In the saved file the path
    // is cut down to the bare file name.
    QTest::newRow("a file list")
        << "LSFILE c:\\pos "
        << TestAgent::frame("LSFILE", "00", 1,
                            QString("Name\tSize\tDate\tTime") + kSep + "c:\\pos\\a.txt\t10\t2024/01/01\t10:00")
        << QByteArray("TABLECSV_;QUOTED\r\nName,Size,Date,Time\r\na.txt,10,2024/01/01,10:00\r\n");
}

void TestStoreBatch::echoInTheReplysWrite()
{
    QFETCH(QString, statement);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, content);
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    addStore("51", "ABC", "North", "127.0.0.1");
    // The first word of the statement picks the reply: the agent knows a query as "Select", while
    // LSFILE is used as it stands.
    const QString word = statement.section(' ', 0, 0);
    // Joining both frames in one reply makes the agent send them together.
    m_agent->script(word == "select" ? "Select" : word, TestAgent::reply(reply + TestAgent::frame("ECHOSV")));
    StoreBatchRun run(*m_s, *m_list);
    StoreBatchRun::Script script;
    script.statements = {statement};
    script.dataFolder = folder;
    script.systemCode = "QJ62";
    script.port = m_agent->port();
    QVERIFY(run.run(script));
    QCOMPARE(status(1), QString("OK...."));
    QCOMPARE(m_ui->count("frmSure"), 1);
    // A file list names no table, so its file carries only company and store.
    const QString file = folder + (word == "select" ? "/ABCNorth_Sale.txt" : "/ABCNorth.txt");
    QCOMPARE(readFile(file), content);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), u("查詢完成(") + file + ")");
}

// Another page's command goes out while the save asks its question (the
// store's operators read for page 7): the note of the saved file goes on
// the query's own row, and the other row keeps its own outcome.
void TestStoreBatch::savedNoteOnItsOwnRow()
{
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    addStore("61", "ABC", "North", "127.0.0.1");
    // A standing reply, because two queries ask for it: the batch's own and the one sent during
    // the question.
    m_agent->scriptAlways(
        "Select", TestAgent::reply(TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"Name"}, {{"a"}}, kSep))));
    ActingUi acting;
    GridModel users;
    // Runs inside run.run, while the batch's result waits to be saved. The second query's rows go
    // to the users grid so that they don't replace that result, and the session's own grid is put
    // back before the answer returns.
    acting.actions["frmSure"] = [&](const UiRequest&) {
        m_s->setResultGrid(&users);
        QString sql = "SELECT UserID From ID_User";
        m_s->ExecSQL(sql, "04");
        m_s->setResultGrid(m_s->sqlGrid());
        UiAnswer a;
        a.ok = true;
        return a;
    };
    StoreBatchRun run(*m_s, *m_list);
    StoreBatchRun::Script script;
    script.statements = {"select * from Sale "};
    script.dataFolder = folder;
    script.systemCode = "QJ62";
    script.port = m_agent->port();
    QVERIFY(run.run(script));
    QCOMPARE(acting.count("frmSure"), 1);
    // The headings and one record: the second query's answer arrived in its own grid.
    QCOMPARE(users.rows(), 2);
    // Newest on top: the operators' query, then the batch's.
    QCOMPARE(m_log->rows(), 3);
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColSQL), QString("SELECT UserID From ID_User"));
    // The record count is this query's own outcome; the file's note must not overwrite it,
    // although this row was the newest when the save finished.
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColMessage), u("資料筆數：1"));
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColSQL), QString("select * from Sale"));
    QCOMPARE(m_log->textMatrix(2, CommandLog::ColMessage), u("查詢完成(") + folder + "/ABCNorth_Sale.txt)");
}

// Supplies main, which runs the private slots as tests. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestStoreBatch)
#include "tst_storebatch.moc"
