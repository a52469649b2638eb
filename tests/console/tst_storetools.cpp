// The main window's batch over stores and store tools, offscreen, on a
// seeded SQLite central database: the batch page against the test agent
// (the script cut at its GO lines, statuses, result files), and ping, the
// FTP test and the remote-desktop viewer through a stand-in program that
// records its arguments, its standard input and its password file.
#include "GridClicks.h"
#include "WindowFixture.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/StoreBatch.h"
#include "remote/StoreTools.h"
#include "core/VncPassword.h"
#include "sqlconsole/SqlCommandBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// The window fixture, the second agent and the record sets of the replies all use this one
// separator. A reply built with another character would not split into its columns as the window
// expects.
const QChar kSep(30);
QString u(const char* s) { return QString::fromUtf8(s); }
}

class TestStoreTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void batchSplitsScript_data();
    void batchSplitsScript();
    void batchButtonAndFiles();
    void batchStoresNeverShareAFile_data();
    void batchStoresNeverShareAFile();
    void removedStoreGetsNothing_data();
    void removedStoreGetsNothing();
    void clearMarks();
    void removeTakesOutOnlyTheLineSeenSelected();

    void pingAndFtp();
    void refusedRows_data();
    void refusedRows();
    void viewer();
    void viewerShownWhenFound();
    void missingProgram_data();
    void missingProgram();
    void portBox();

private:
    void makeWindow();
    void addStore(const QString& corp, const QString& cust, const QString& ip, const QString& vncPwd = QString());
    void showStores();
    QJsonObject record() const;
    bool waitFor(const std::function<bool()>& done, int ms = 5000);
    QString standin() const { return TestDb::binaryDir() + QStringLiteral("/tests/support/support_helper_standin"); }

    // Owns what the raw pointers below refer to. init() fills them from it and cleanup() clears
    // them before it goes.
    std::unique_ptr<WindowFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    fmTOV* m_w = nullptr;
};

// A failure here makes Qt Test skip the test functions, so a helper that was not built gives one
// clear message instead of a timeout in each tool test.
void TestStoreTools::initTestCase()
{
    QVERIFY2(QFile::exists(standin()), "build support_helper_standin first");
}

void TestStoreTools::init()
{
    m_f = std::make_unique<WindowFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;
    QVERIFY(UserSettings::setText(StoreTools::kPingCommand, standin() + " -c 4 -W 3 {host}"));
    QVERIFY(UserSettings::setText(StoreTools::kFtpCommand, standin() + " -n {host}"));
    QVERIFY(UserSettings::setText(StoreTools::kViewerCommand, standin() + " -passwd {passwordfile} {host}::{port}"));
    qputenv("TOV_STANDIN_RECORD", m_f->env.filePath("standin.json").toLocal8Bit());
    // viewer() sets this variable and leaves it set. Clearing it here keeps the delay out of the
    // tests that run after it.
    qunsetenv("TOV_STANDIN_SLEEP_MS");
    // The confirmations asked through this form are answered yes, so a batch run or a removal goes
    // on without each test scripting the answer.
    m_ui->setDefault("frmSure", true);
    QVERIFY2(m_f->openCentral(), qPrintable(m_f->error()));
}

// Qt Test calls this after a failed test as well. The borrowed pointers are cleared first, because
// the objects they point to go with the fixture.
void TestStoreTools::cleanup()
{
    m_w = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
    qunsetenv("TOV_STANDIN_RECORD");
}

// Needs the central database that init() opens. The address and passwords are stored just as
// given, blanks included, so that tests can check how the window trims or refuses them.
void TestStoreTools::addStore(const QString& corp, const QString& cust, const QString& ip, const QString& vncPwd)
{
    // Counts on through the whole test program, so no two stores get the same list number. Tests
    // that need a certain store's row look it up with findRow() instead of relying on the order of
    // adding.
    static int listNo = 0;
    // A line without a store name is one an earlier version wrote: the
    // register refuses such a store today, so it goes in past the trigger.
    QString trigger;
    if (cust.isEmpty()) {
        // The trigger's own CREATE statement is read before the drop, because SQLite forgets the
        // text with the trigger. The same text then puts it back after the insert.
        trigger
            = gConn->query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TOV_StoreNames_CustData_Ins'"))
                  .text(0);
        QVERIFY(!trigger.isEmpty());
        QVERIFY(gConn->execute(QStringLiteral("DROP TRIGGER TOV_StoreNames_CustData_Ins")));
    }
    // One arg() call with all five values fills the places in a single pass, so text like %2
    // inside a name would stay as it is. Chained calls would replace it.
    QVERIFY(gConn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, VNCPWD, FileDate) "
                                          "VALUES ('%1', '%2', %3, '%4', '7249', '%5', '2024/01/01 00:00:00')")
                               .arg(corp, cust, QString::number(++listNo), ip, vncPwd)));
    // Put back at once, so the window and later calls in the same test work under the register's
    // normal rule for store names.
    if (!trigger.isEmpty())
        QVERIFY(gConn->execute(trigger));
}

// Call it after the stores are added. A second call in one test points m_w at the newer window, as
// viewerShownWhenFound() relies on.
void TestStoreTools::makeWindow()
{
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_w->page3(); // the batch over stores
}

// The stores of the first company in the store grid.
void TestStoreTools::showStores()
{
    // Row 0 is the heading, so row 1 is the first company. Tests with stores in two companies have
    // to click each company themselves.
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
}

// Gives an empty object when nothing was recorded, which tests read as "no program ran". A line
// only half written does not parse and gives an empty object too, so waiting for a non-empty
// record waits for a complete one. To see a new run by itself, a test deletes the file first.
QJsonObject TestStoreTools::record() const
{
    QFile f(m_f->env.filePath("standin.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The stand-in adds a line a run: the last run's.
    return QJsonDocument::fromJson(f.readAll().trimmed().split('\n').last()).object();
}

bool TestStoreTools::waitFor(const std::function<bool()>& done, int ms)
{
    return AgentFixture::waitFor(done, ms);
}

// ---- the batch page ---------------------------------------------------------------

void TestStoreTools::batchSplitsScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    // The text expected in the status column, except that "Connect" is a token: the test swaps it
    // for the connect text built from the window's mode label.
    QTest::addColumn<QString>("status");
    // The second line starts with GO but is not a GO line: the word must stand alone on its line.
    // The two lines reach the agent joined by one blank.
    QTest::newRow("GOODS is a statement line")
        << "update T set\r\nGOODS = 1\r\nGO\r\n" << QStringList{"update T set GOODS = 1"} << "OK....";
    // Lines that hold only a comment drop out and a comment after a statement is cut off. The last
    // line also shows that a lower-case go counts, and that it needs no line end after it.
    QTest::newRow("comment lines") << "-- first\r\nupdate T\r\n  -- inside\r\nset a = 1 -- ends here\r\ngo"
                                   << QStringList{"update T set a = 1"} << "OK....";
    // The two dashes inside the quotes are data and stay, while the ones after the 1 start a
    // comment. If that comment ran past its own line, the where clause would be lost and the
    // update would hit every row.
    QTest::newRow("comment ends at its line") << "update T set a = 1 -- one row\r\nwhere k = 'x--y'\r\nGO"
                                              << QStringList{"update T set a = 1 where k = 'x--y'"} << "OK....";
    // Only a GO line ends a statement: a script without any connects the
    // store and sends nothing; what stands under the last one never goes.
    QTest::newRow("no GO") << "update T set a = 1" << QStringList{} << "Connect";
    // The second GO has no statement above it. Nothing more is sent, but the store's status turns
    // to the failure text even though the first statement was answered well.
    QTest::newRow("two GO lines") << "update T set a = 1\r\nGO\r\nGO\r\n" << QStringList{"update T set a = 1"}
                                  << "Command Failure..";
    // Blanks around GO do not matter. The delete below it has no GO of its own, so it must not
    // reach the store.
    QTest::newRow("statement under the last GO") << "update T set a = 1\r\n GO \r\ndelete from T\r\n"
                                                 << QStringList{"update T set a = 1"} << "OK....";
    QTest::newRow("unfinished statement under the last GO")
        << QString::fromUtf8("update T set a = 1\r\nGO\r\nDELETE FROM PRODUCT WHERE PRODNO='A003' -- 還沒寫完,先不送")
        << QStringList{"update T set a = 1"} << "OK....";
}

// Runs one script against one marked store and compares what the agent received, how often it was
// connected and which status the list shows.
void TestStoreTools::batchSplitsScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    QFETCH(QString, status);
    addStore("ABC", "North", "127.0.0.1");
    m_agent->scriptAlways("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    makeWindow();
    showStores();
    // Marks the only store, which puts it on the batch list as row 1, where the status is read at
    // the end.
    m_w->storeRegister().ToggleMarks(1, 1);
    m_w->console->txtSQLBatch()->setText(script);
    QTest::mouseClick(m_w->cmdExecBatch, Qt::LeftButton);

    QStringList texts;
    // The agent also gets requests that do not come from the script. They are left out here, so
    // that the texts compare with the script's statements alone.
    for (const TestAgent::Request& r : m_agent->requests)
        if (r.word != "TCPCNT" && r.word != "LTable")
            texts << r.text;
    QCOMPARE(texts, sent);
    // Holds for the script without a GO line too: the store is connected once even when no
    // statement follows.
    QCOMPARE(m_agent->connections, 1);
    const QString expected
        = status == QLatin1String("Connect") ? StoreBatch::ConnectText(m_w->lblMode->text()) : status;
    QCOMPARE(m_w->fgCustList->textMatrix(1, StoreBatch::ColStatus), expected);
}

// A run over one store that answers and one without an address. The second must get its own note
// without stopping the run or spoiling the first one's result.
void TestStoreTools::batchButtonAndFiles()
{
    addStore("ABC", "North", "127.0.0.1");
    addStore("ABC", "NoIp", "");
    m_agent->scriptAlways("Select", TestAgent::reply(TestAgent::frame(
        "SELECT", "00", 1, TestAgent::recordSet({"Name"}, {{"x"}}, kSep, "C", 1))));
    makeWindow();
    showStores();
    m_w->storeRegister().ToggleMarks(1, 2);
    QCOMPARE(m_w->fgCustList->rows(), 3);
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    m_w->console->txtCSVPath()->setText(folder);
    m_w->console->txtSQLBatch()->setText("select Name from Sale\r\nGO\r\n");
    // The start button is hidden while the run waits.
    bool hiddenDuringRun = false;
    // Declared after the flag, so it is destroyed before it. The connection ends with this object,
    // and the lambda can't write to a local that is gone.
    QObject ctx;
    // Lamp changes during the run give the test a look at the button while the click below has not
    // yet returned. The flag stays set once the button was seen hidden.
    connect(m_w->session, &AgentSession::lampChanged, &ctx,
            [&](AgentSession::Lamp) { hiddenDuringRun = hiddenDuringRun || m_w->cmdExecBatch->isHidden(); });
    // The click returns only when the run is over, so the checks below need no waiting.
    QTest::mouseClick(m_w->cmdExecBatch, Qt::LeftButton);
    QVERIFY(hiddenDuringRun);
    QVERIFY(!m_w->cmdExecBatch->isHidden());
    QVERIFY(!m_w->session->batch());

    GridModel& list = *m_w->fgCustList->grid();
    // The search starts at row 1 to pass over the heading. Rows are found by name because the
    // list's order need not be the order of adding.
    const int north = list.findRow("North", StoreBatch::ColCust, 1);
    const int noIp = list.findRow("NoIp", StoreBatch::ColCust, 1);
    QCOMPARE(list.textMatrix(north, StoreBatch::ColStatus), QString("OK...."));
    // A store without an address is reported in the address column, not in the status column.
    QCOMPARE(list.textMatrix(noIp, StoreBatch::ColIP), QString("NO IP.."));
    // The statuses are shown whole.
    for (int c : {int(StoreBatch::ColStatus), int(StoreBatch::ColIP)})
        QVERIFY2(m_w->fgCustList->colWidth(c) >= WidestTextTwips(m_w->fgCustList, c), qPrintable(QString::number(c)));
    // The name joins company, store and the table named in the statement: ABC, North and Sale give
    // ABCNorth_Sale.txt. The size adds up from 18 bytes for the first line, 6 for the column name
    // and 5 for the quoted value, 29 in all.
    QCOMPARE(QFile(folder + "/ABCNorth_Sale.txt").size(),
             qint64(QByteArray("TABLECSV_;QUOTED\r\nName\r\n'x'\r\n").size()));
    // The window's fields follow the last store reached.
    QCOMPARE(m_w->currentStore().custName, list.textMatrix(list.rows() - 1, StoreBatch::ColCust));
}

void TestStoreTools::batchStoresNeverShareAFile_data()
{
    QTest::addColumn<QList<QStringList>>("stores"); // company, store, in the order they are marked
    QTest::addColumn<QString>("script");
    // Each result file and the one value the agent answered into it; "{2}"
    // stands for the second store's key.
    QTest::addColumn<QStringList>("files");
    // Both pairs run together into 測試公司A, so both stores would write 測試公司A_Sale.txt. The one
    // marked first keeps the plain name.
    QTest::newRow("company and store cut apart")
        << QList<QStringList>{{u("測試"), u("公司A")}, {u("測試公司"), u("A")}} << "select Name from Sale\r\nGO\r\n"
        << QStringList{u("測試公司A_Sale.txt=1"), u("測試公司A_Sale({2}).txt=2")};
    // The first store gives the prefix ABC_X. The second has the same company and store name,
    // which is written once, giving ABC. Its table X_Sale then makes ABC_X_Sale.txt, the name the
    // first store already used for Sale, so only that file gets the key. ABC_Sale.txt clashes with
    // nothing and stays plain.
    QTest::newRow("store and table cut apart")
        << QList<QStringList>{{"AB", "C_X"}, {"ABC", "ABC"}}
        << "select Name from Sale\r\nGO\r\nselect Name from X_Sale\r\nGO\r\n"
        << QStringList{"ABC_X_Sale.txt=1", "ABC_X_X_Sale.txt=2", "ABC_Sale.txt=3", "ABC_X_Sale({2}).txt=4"};
    // One file to a file system that ignores letter case.
    QTest::newRow("letter case") << QList<QStringList>{{"Ab", "cd"}, {"ABC", "D"}} << "select Name from Sale\r\nGO\r\n"
                                 << QStringList{"Abcd_Sale.txt=1", "ABCD_Sale({2}).txt=2"};
}

// Two stores of one run whose names run together into one file name each
// keep their own result: the first store gets the name, a later one the
// name with its key, and the log names each store's own file.
void TestStoreTools::batchStoresNeverShareAFile()
{
    QFETCH(QList<QStringList>, stores);
    QFETCH(QString, script);
    QFETCH(QStringList, files);
    for (const QStringList& s : stores)
        addStore(s.at(0), s.at(1), "127.0.0.1");
    // One reply for each expected file, used up in turn, with its number as the value. The number
    // found in a file therefore tells which query wrote it.
    for (int i = 1; i <= files.size(); ++i)
        m_agent->script("Select",
                        TestAgent::reply(TestAgent::frame(
                            "SELECT", "00", 1, TestAgent::recordSet({"Name"}, {{QString::number(i)}}, kSep, "C", 1))));
    makeWindow();
    // The store grid shows one company at a time, so each company is clicked before its store is
    // marked. Marks made under the company before must survive that, as the row count after the
    // loop proves.
    for (const QStringList& s : stores) {
        GridModel& corps = *m_w->page0->fgCorp->grid();
        const int row = corps.findRow(s.at(0), 0, 1);
        QVERIFY2(row >= 1, qPrintable(s.at(0)));
        ClickGridCell(m_w->page0->fgCorp, row, 0);
        const int store = m_w->page0->fgIP->grid()->findRow(s.at(1), StoreList::ColCustName, 1);
        QVERIFY2(store >= 1, qPrintable(s.at(1)));
        m_w->storeRegister().ToggleMarks(store, 1);
    }
    QCOMPARE(m_w->fgCustList->rows(), int(stores.size()) + 1);
    // The database gives out this key on insert, so the expected file name can only be completed
    // after reading it back.
    RecordSet rs = gConn->query(QStringLiteral("SELECT RNo FROM CustData WHERE CorpName = %1 AND CustName = %2")
                                    .arg(Quot(stores.at(1).at(0)), Quot(stores.at(1).at(1))));
    QVERIFY(rs.isOpen() && !rs.eof());
    const QString secondKey = rs.text(0);
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    m_w->console->txtCSVPath()->setText(folder);
    m_w->console->txtSQLBatch()->setText(script);
    QTest::mouseClick(m_w->cmdExecBatch, Qt::LeftButton);

    QStringList names;
    QStringList logged;
    for (const QString& f : files) {
        // An entry such as "Abcd_Sale.txt=1" splits at the equals sign: the name before it, the
        // value expected in the file after it.
        const QString name = f.section('=', 0, 0).replace("{2}", secondKey);
        names << name;
        logged << u("查詢完成(") + folder + "/" + name + ")";
        QFile file(folder + "/" + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(file.readAll(), QByteArray("TABLECSV_;QUOTED\r\nName\r\n'") + f.section('=', 1).toUtf8() + "'\r\n");
    }
    names.sort();
    // Comparing the whole folder also catches an extra file, such as a key added where no names
    // clashed.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), names);
    QStringList messages;
    const GridModel& log = *m_w->logModel();
    // The log has its newest row on top. Putting each message in front turns the list back into
    // the order of the run, which is the order of the expected files.
    for (int r = 1; r < log.rows(); ++r)
        if (log.textMatrix(r, CommandLog::ColMessage).startsWith(u("查詢完成(")))
            messages.prepend(log.textMatrix(r, CommandLog::ColMessage));
    QCOMPARE(messages, logged);
}

void TestStoreTools::removedStoreGetsNothing_data()
{
    // The test acts on this text: after "remove " comes the store's name, which is cut out and
    // looked up in the list.
    QTest::addColumn<QString>("how"); // what the clerk does while North's first statement waits
    QTest::addColumn<QStringList>("northGets"); // the statements North's agent receives
    QTest::addColumn<QStringList>("southGets");
    QTest::addColumn<QStringList>("files"); // the result files written
    const QString update = QStringLiteral("update T set a = 1");
    const QString select = QStringLiteral("select Name from Sale");
    QTest::newRow("South removed from the list")
        << "remove South" << QStringList{update, select} << QStringList{} << QStringList{"ABCNorth_Sale.txt"};
    QTest::newRow("South unmarked in the store grid")
        << "unmark South" << QStringList{update, select} << QStringList{} << QStringList{"ABCNorth_Sale.txt"};
    // Clearing the marks empties the list. The update North is already working on can't be called
    // back, but its select is no longer sent and no file is written.
    QTest::newRow("清除標記") << "clear" << QStringList{update} << QStringList{} << QStringList{};
    // Losing the store that is running must not end the run: South still gets both statements and
    // its file.
    QTest::newRow("North removed while its statement runs")
        << "remove North" << QStringList{update} << QStringList{update, select} << QStringList{"ABCSouth_Sale.txt"};
}

// Two stores in the batch, each at its own agent: while North's first
// statement waits for its reply, the clerk takes a store out of the list.
// No frame reaches a store once its row is gone; the run goes on with the
// stores still listed.
void TestStoreTools::removedStoreGetsNothing()
{
    QFETCH(QString, how);
    QFETCH(QStringList, northGets);
    QFETCH(QStringList, southGets);
    QFETCH(QStringList, files);
    TestAgent south;
    // The same port on another loopback address, so the address alone decides which agent a store
    // reaches.
    QVERIFY(south.start(QHostAddress(QStringLiteral("127.0.0.2")), m_agent->port()));
    south.setSeparator(kSep);
    addStore("ABC", "North", "127.0.0.1");
    addStore("ABC", "South", "127.0.0.2");
    const QByteArray rows = TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"Name"}, {{"x"}}, kSep, "C", 1));
    for (TestAgent* a : {m_agent, &south}) {
        a->scriptAlways("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
        a->scriptAlways("Select", TestAgent::reply(rows));
    }
    // A single reply that is used before the standing one set above. North's first statement gets
    // no answer, which holds the run open until the clerk has acted.
    m_agent->script("SERVER", TestAgent::silent());
    makeWindow();
    const QString folder = m_f->env.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    m_w->console->txtCSVPath()->setText(folder);
    showStores();
    FlexGrid* ip = m_w->page0->fgIP;
    const int northRow = ip->grid()->findRow("North", StoreList::ColCustName);
    const int southRow = ip->grid()->findRow("South", StoreList::ColCustName);
    QVERIFY(northRow > 0 && southRow > 0);
    // A click in the first column marks the store for the batch; the "unmark South" case clicks
    // there once more to take the mark off.
    ClickGridCell(ip, northRow, 0);
    ClickGridCell(ip, southRow, 0);
    FlexGrid* list = m_w->fgCustList;
    QCOMPARE(list->rows(), 3);
    QVERIFY(m_f->clickTab(MainWindow::PageBatch));
    m_w->console->txtSQLBatch()->setText("update T set a = 1\r\nGO\r\nselect Name from Sale\r\nGO\r\n");

    bool done = false;
    QObject ctx;
    // Only the first statement sets off the clerk's action. Without the flag, South's update in
    // the "remove North" case could not be told from a second start.
    connect(m_agent, &TestAgent::requestReceived, &ctx, [&](const TestAgent::Request& r) {
        if (done || r.word != QLatin1String("SERVER"))
            return;
        done = true;
        // Waits for the event loop, so the clicks happen after the agent has finished handling the
        // request and not in the middle of it.
        QTimer::singleShot(0, &ctx, [&] {
            if (how == QLatin1String("remove South") || how == QLatin1String("remove North")) {
                // The first seven characters are "remove ", so "remove South" leaves "South".
                const int row = list->grid()->findRow(how.mid(7), StoreBatch::ColCust, 1);
                QVERIFY(row > 0);
                ClickGridCell(list, row, StoreBatch::ColCust);
                QTest::mouseClick(m_w->cmdRemoveCust, Qt::LeftButton);
            } else if (how == QLatin1String("unmark South")) {
                QVERIFY(m_f->clickTab(MainWindow::PageConnect));
                ClickGridCell(ip, southRow, 0);
            } else {
                QTest::mouseClick(m_w->cmdClearMark, Qt::LeftButton);
            }
            // The reply held back above, sent by hand. It has to come after the clerk's action, so
            // that the run finds the store's row gone when it goes on.
            m_agent->sendRaw(TestAgent::frame("SERVER", "00", 1));
        });
    });
    QTest::mouseClick(m_w->cmdExecBatch, Qt::LeftButton);
    // Shows that the action took place. If it had not, the comparisons below would test an
    // undisturbed run.
    QVERIFY(done);
    QVERIFY(!m_w->session->batch());

    auto statements = [](const TestAgent& a) {
        QStringList texts;
        for (const TestAgent::Request& r : a.requests)
            if (r.word != QLatin1String("TCPCNT"))
                texts << r.text;
        return texts;
    };
    QCOMPARE(statements(*m_agent), northGets);
    QCOMPARE(statements(south), southGets);
    // A store taken out before its turn is not even connected, which is stricter than receiving no
    // statement.
    if (southGets.isEmpty())
        QCOMPARE(south.connections, 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files), files);
}

// 移除所選擇的客戶 takes out the line the clerk sees selected. A list just
// filled has its first line current in the hidden column, where no line
// shows as selected: then nothing goes.
void TestStoreTools::removeTakesOutOnlyTheLineSeenSelected()
{
    addStore("ABC", "North", "127.0.0.1");
    addStore("ABC", "South", "127.0.0.2");
    makeWindow();
    showStores();
    m_w->storeRegister().ToggleMarks(1, 2);
    FlexGrid* list = m_w->fgCustList;
    QCOMPARE(list->rows(), 3);
    QVERIFY(m_f->clickTab(MainWindow::PageBatch));
    // The first press comes before any line was clicked, and the row count must stay the same.
    QTest::mouseClick(m_w->cmdRemoveCust, Qt::LeftButton);
    QCOMPARE(list->rows(), 3);
    const int south = list->grid()->findRow("South", StoreBatch::ColCust, 1);
    QVERIFY(south > 0);
    ClickGridCell(list, south, StoreBatch::ColCust);
    QTest::mouseClick(m_w->cmdRemoveCust, Qt::LeftButton);
    QCOMPARE(list->rows(), 2);
    // findRow() gives -1 when no row matches. Checking North as well shows that the right line
    // went, not just one line.
    QCOMPARE(list->grid()->findRow("South", StoreBatch::ColCust, 1), -1);
    QVERIFY(list->grid()->findRow("North", StoreBatch::ColCust, 1) > 0);
}

void TestStoreTools::clearMarks()
{
    addStore("ABC", "North", "127.0.0.1");
    makeWindow();
    showStores();
    m_w->storeRegister().ToggleMarks(1, 1);
    QCOMPARE(m_w->fgCustList->rows(), 2);
    QTest::mouseClick(m_w->cmdClearMark, Qt::LeftButton);
    // Only the heading row is left.
    QCOMPARE(m_w->fgCustList->rows(), 1);
    // The store grid shows a mark by the colour of the first cell. It must turn white again, or
    // the store would look marked while missing from the batch list.
    QCOMPARE(m_w->page0->fgIP->grid()->cellBackColor(1, 0), QColor(Qt::white));
}

// ---- ping, ftp and the viewer ---------------------------------------------------------

void TestStoreTools::pingAndFtp()
{
    // The blanks around the address are on purpose: the recorded argument must come out without
    // them.
    addStore("ABC", "North", " 127.0.0.9 ");
    makeWindow();
    showStores();
    // Makes the store current without a click, so no mark is changed on the way.
    m_w->page0->fgIP->grid()->setRow(1);

    // Gives the output window, or null when nothing was started; the refusal tests rely on the
    // null.
    ProgramOutputWindow* out = m_w->cmdECHO_Click();
    QVERIFY(out);
    QVERIFY(waitFor([out] { return out->finished(); }));
    QCOMPARE(record().value("args").toArray().toVariantList(),
             QVariantList({"-c", "4", "-W", "3", "127.0.0.9"}));
    QVERIFY(out->text().contains("standin ran with 5 arguments"));
    out->close();

    // Without the script file nothing runs.
    QFile::remove(m_f->env.filePath("standin.json"));
    QVERIFY(!m_w->cmdTestFTP_Click());
    const QString script = QDir(gAppPath).filePath("QJSendWNE.txt");
    QCOMPARE(m_w->elaMsg->caption(), u("測試指令檔找不到:") + script);
    QVERIFY(record().isEmpty());

    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("user plumb plumb\r\nbye\r\n");
    }
    out = m_w->cmdTestFTP_Click();
    QVERIFY(out);
    QVERIFY(waitFor([out] { return out->finished(); }));
    QCOMPARE(record().value("args").toArray().toVariantList(), QVariantList({"-n", "127.0.0.9"}));
    QCOMPARE(record().value("stdin").toString(), QString("user plumb plumb\r\nbye\r\n"));
    QFile log(gLogFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log file is in code page 950, so it is decoded before the search. The logged line shows
    // the whole command, with the script as its input.
    QVERIFY(Cp950::decode(log.readAll()).contains(u("FTP測試: ") + standin() + " -n 127.0.0.9 < " + script));
    out->close();
}

void TestStoreTools::refusedRows_data()
{
    QTest::addColumn<QString>("corp");
    QTest::addColumn<QString>("cust");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("message");
    // An address starting with a dash would be read by the program as an option, not as a host.
    QTest::newRow("option-like address") << "ABC" << "North" << "-x" << u("客戶的IP格式不正確");
    QTest::newRow("two words") << "ABC" << "North" << "1.2.3.4 -f" << u("客戶的IP格式不正確");
    // Blanks alone count as no address and get that message, not the one about the format.
    QTest::newRow("no address") << "ABC" << "North" << "  " << u("沒有設定客戶的IP");
    // A line without a store name has a valid address here, yet nothing may start. The expected
    // caption is empty: no message is shown.
    QTest::newRow("company line") << "ABC" << "" << "1.2.3.4" << QString();
}

void TestStoreTools::refusedRows()
{
    QFETCH(QString, corp);
    QFETCH(QString, cust);
    QFETCH(QString, ip);
    QFETCH(QString, message);
    addStore(corp, cust, ip);
    makeWindow();
    showStores();
    m_w->elaMsg->setCaption(QString());
    // No current row at all. This is asked for before the address is looked at, so it holds for
    // every data row.
    m_w->page0->fgIP->grid()->setRow(-1);
    QVERIFY(!m_w->cmdECHO_Click());
    QCOMPARE(m_w->elaMsg->caption(), u("請選擇一個客戶"));
    // Emptied so that the message compared below comes from the calls that follow and not from the
    // check above.
    m_w->elaMsg->setCaption(QString());
    m_w->page0->fgIP->grid()->setRow(1);
    QVERIFY(!m_w->cmdECHO_Click());
    QVERIFY(!m_w->cmdTestFTP_Click());
    QCOMPARE(m_w->elaMsg->caption(), message);
    // A program started by mistake would need a moment to write its record. Without the pause the
    // check could pass too early.
    QTest::qWait(50);
    QVERIFY(record().isEmpty());
}

void TestStoreTools::viewer()
{
    addStore("ABC", "North", " 127.0.0.9 ", "");
    addStore("ABC", "South", "127.0.0.8", " secret ");
    makeWindow();
    showStores();
    QVERIFY(m_w->page0->cmdVNC->isVisible());
    GridModel& ip = *m_w->page0->fgIP->grid();
    const int north = ip.findRow("North", StoreList::ColCustName, 1);
    const int south = ip.findRow("South", StoreList::ColCustName, 1);
    ip.setRow(north);
    qputenv("TOV_STANDIN_SLEEP_MS", "300");

    // No password: the port serves as one; it goes in the file, not the arguments.
    m_w->page0->txtPortNo->setText("5901");
    QTest::mouseClick(m_w->page0->cmdVNC, Qt::LeftButton);
    QVERIFY(waitFor([this] { return !record().isEmpty(); }));
    QJsonObject r = record();
    // The file's path differs from run to run, so it is taken from the record and used in the
    // expected arguments. What the comparison proves is the order of the words and the joined host
    // and port.
    const QString passwdFile = r.value("args").toArray().at(1).toString();
    QCOMPARE(r.value("args").toArray().toVariantList(), QVariantList({"-passwd", passwdFile, "127.0.0.9::5901"}));
    // Written out instead of computed with Vnc::PasswordFileBytes(), so a change in that function
    // shows up here. South's password below is compared through the function.
    QCOMPARE(r.value("passwd").toString(), QString("3c3ad3f1a78dac6d"));
    // In Qt's permission flags each hex digit is one class of users: 0x70 is the group and 0x07
    // the others. Both the file and its folder are checked.
    QCOMPARE(r.value("passwdPerms").toInt() & 0x77, 0);      // nothing for group or others
    QCOMPARE(r.value("dirPerms").toInt() & 0x77, 0);
    QCOMPARE(m_w->currentStore().host, QString("127.0.0.9"));
    // The folder goes when the viewer ends.
    QVERIFY(waitFor([&] { return !QFileInfo::exists(r.value("dir").toString()); }));

    // The store's own password, trimmed; never on the command line.
    QFile::remove(m_f->env.filePath("standin.json"));
    // The old record was removed just before, so the wait below ends on South's run and not on
    // North's.
    ip.setRow(south);
    QTest::mouseClick(m_w->page0->cmdVNC, Qt::LeftButton);
    QVERIFY(waitFor([this] { return !record().isEmpty(); }));
    r = record();
    QCOMPARE(r.value("passwd").toString(), QString::fromLatin1(Vnc::PasswordFileBytes("secret").toHex()));
    for (const QJsonValue v : r.value("args").toArray())
        QVERIFY(!v.toString().contains("secret"));

    // A viewer setting without a password file: the password on standard input.
    QVERIFY(UserSettings::setText(StoreTools::kViewerCommand, standin() + " {host}::{port}"));
    QFile::remove(m_f->env.filePath("standin.json"));
    m_w->cmdVNC_Click();
    QVERIFY(waitFor([this] { return !record().isEmpty(); }));
    // The password goes in as one line, trimmed, with a line end after it.
    QCOMPARE(record().value("stdin").toString(), QString("secret\n"));
    QCOMPARE(record().value("args").toArray().toVariantList(), QVariantList({"127.0.0.8::5901"}));

    // An address taken for an option is refused before anything starts.
    ip.setTextMatrix(south, StoreList::ColIPAddr, "-x");
    // Removed once for both refusals that follow, so the last check of this test covers them
    // together.
    QFile::remove(m_f->env.filePath("standin.json"));
    m_w->cmdVNC_Click();
    QCOMPARE(m_w->elaMsg->caption(), u("客戶的IP格式不正確"));
    // An empty port box asks for a port.
    m_w->page0->txtPortNo->setText(" ");
    // South's address is still "-x" here, yet the message asks for the port: the port box is
    // checked before the address.
    m_w->cmdVNC_Click();
    QCOMPARE(m_w->elaMsg->caption(), u("請輸入連接埠號碼"));
    QTest::qWait(50);
    QVERIFY(record().isEmpty());
}

// Whether the viewer's button shows is settled when the window is made, so the test makes a second
// window after changing the setting.
void TestStoreTools::viewerShownWhenFound()
{
    QVERIFY(UserSettings::setText(StoreTools::kViewerCommand, m_f->env.filePath("no-such-viewer") + " {host}::{port}"));
    makeWindow();
    QVERIFY(!m_w->page0->cmdVNC->isVisible());
    QVERIFY(UserSettings::setText(StoreTools::kViewerCommand, standin() + " -passwd {passwordfile} {host}::{port}"));
    makeWindow();
    QVERIFY(m_w->page0->cmdVNC->isVisible());
}

void TestStoreTools::missingProgram_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");
    QTest::newRow("ping") << int(StoreTools::Tool::Ping) << "no-such-ping -c 4 {host}"
                          << u("找不到程式 no-such-ping，請安裝此程式，或在設定值 PingCommand 指定要執行的程式");
    QTest::newRow("ftp") << int(StoreTools::Tool::Ftp) << "no-such-ftp -n {host}"
                         << u("找不到程式 no-such-ftp，請安裝此程式，或在設定值 FtpCommand 指定要執行的程式");
    QTest::newRow("viewer") << int(StoreTools::Tool::Viewer) << "no-such-viewer {host}::{port}"
                            << u("找不到程式 no-such-viewer，請安裝此程式，或在設定值 ViewerCommand 指定要執行的程式");
    // A setting of blanks names no program, so the message can name only the setting.
    QTest::newRow("blank setting") << int(StoreTools::Tool::Ping) << " "
                                   << u("要執行的程式未設定(設定值 PingCommand)，無法執行");
}

// A program that is not installed is named in the message panel with the
// setting that names it; nothing is started.
void TestStoreTools::missingProgram()
{
    QFETCH(int, tool);
    QFETCH(QString, setting);
    QFETCH(QString, message);
    const StoreTools::Tool t = StoreTools::Tool(tool);
    const UserSettings::Key& key = t == StoreTools::Tool::Ping ? StoreTools::kPingCommand
        : t == StoreTools::Tool::Ftp                           ? StoreTools::kFtpCommand
                                                               : StoreTools::kViewerCommand;
    QVERIFY(UserSettings::setText(key, setting));
    {
        // Without this file the FTP test would stop at the missing script and not get as far as
        // the missing program.
        QFile f(QDir(gAppPath).filePath("QJSendWNE.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bye\r\n");
    }
    addStore("ABC", "North", "127.0.0.9");
    makeWindow();
    showStores();
    m_w->page0->fgIP->grid()->setRow(1);
    // Filled in so that the viewer's case can't end at the request for a port.
    m_w->page0->txtPortNo->setText("5901");
    switch (t) {
    case StoreTools::Tool::Ping:
        QVERIFY(!m_w->cmdECHO_Click());
        break;
    case StoreTools::Tool::Ftp:
        QVERIFY(!m_w->cmdTestFTP_Click());
        break;
    case StoreTools::Tool::Viewer:
        m_w->cmdVNC_Click();
        break;
    }
    QCOMPARE(m_w->elaMsg->caption(), message);
    // The message panel is enough: no warning box may open that the clerk would have to close.
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreTools::portBox()
{
    addStore("ABC", "North", "127.0.0.9");
    makeWindow();
    showStores();
    m_w->page0->fgIP->grid()->setRow(1);
    // The box already holds a port in a new window, before anything is typed.
    QCOMPARE(m_w->page0->txtPortNo->text(), QString("5901"));
    m_w->page0->txtPortNo->setText("59x1");
    QVERIFY(!m_w->txtPortNo_Validate());
    QCOMPARE(m_w->elaMsg->caption(), u("必需為數字"));
    m_w->page0->txtPortNo->setText("");
    // An empty box passes this check, so the clerk can leave it. Starting the viewer with it is
    // what gets refused, as viewer() shows.
    QVERIFY(m_w->txtPortNo_Validate());

    // Enter in the box starts the viewer.
    m_w->page0->txtPortNo->setText("5902");
    m_w->page0->txtPortNo->setFocus();
    QTest::keyClick(m_w->page0->txtPortNo, Qt::Key_Return);
    QVERIFY(waitFor([this] { return !record().isEmpty(); }));
    // The port comes from the box at the moment Enter is pressed: 5902 and not the 5901 it started
    // with.
    QCOMPARE(record().value("args").toArray().last().toString(), QString("127.0.0.9::5902"));
}

QTEST_MAIN(TestStoreTools)
#include "tst_storetools.moc"
