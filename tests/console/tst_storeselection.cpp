// The store grid's current row and the store that TCP連線 reaches, on
// SQLite and PostgreSQL: a right press opens the current store's notes and
// leaves the current row alone; a row made current with the arrow keys is
// the store connected and the store the caption and the command log name;
// a click on another store while one is connected leaves the connection's
// names to the store that gets the commands.
// Each store's agent listens on its own loopback address, one port for all,
// so the agent that gets the connection tells which address was reached.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "WindowFixture.h"
#include "GridClicks.h"

#include "app/Cp950.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/StoreRegister.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlConsole.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace StoreList;

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The store grid's rows, by list order: 台北一店 at the first agent, the
// other two at the second.
const char* const kStores[] = {
    "('ALPHA', '台北一店', 3, '127.0.0.1', '7249', '', '2024/01/01 00:00:00')",
    "('ALPHA', '高雄店', 2, '127.0.0.2', '7249', '', '2024/01/01 00:00:00')",
    "('ALPHA', '屏東店', 1, '127.0.0.2', '7249', '已閉店', '2024/01/01 00:00:00')",
    "('BETA', '台中店', 1, '127.0.0.1', '7249', '', '2024/01/01 00:00:00')",
};

// Presses and lets go of the right button on a cell, in the view that shows
// it (the frozen columns' or the grid's), as the clerk does.
void rightClickCell(FlexGrid* g, QTableView* view, int row, int col)
{
    const QModelIndex i = g->model()->index(g->grid()->qtRow(row), col);
    const QRect cell = view->visualRect(i);
    QVERIFY(cell.isValid());
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, cell.center());
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, cell.center());
}
}

class TestStoreSelection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rightPressKeepsTheCurrentStore_data();
    void rightPressKeepsTheCurrentStore();
    void arrowKeysMoveTheStoreConnected_data();
    void arrowKeysMoveTheStoreConnected();
    void clickWhileConnectedKeepsTheNames_data();
    void clickWhileConnectedKeepsTheNames();
    void severalStoresChosen_data();
    void severalStoresChosen();

private:
    // The central database of that kind with the stores, the system code on
    // the agents' port, and the window with ALPHA's stores listed.
    void open(int kind);
    // TCP連線 pressed; true once logged in.
    bool connectButton();
    // A command sent to the connected store; the command log's store name for
    // it (the newest row, on top).
    QString loggedStoreName();
    FlexGrid* stores() const { return m_w->page0->fgIP; }

    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TestAgent> m_second; // the agent at 127.0.0.2
    fmTOV* m_w = nullptr;
};

void TestStoreSelection::init()
{
    m_f = std::make_unique<WindowFixture>(QLatin1Char(';'));
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_second = std::make_unique<TestAgent>();
    QVERIFY(m_second->start(QHostAddress(QStringLiteral("127.0.0.2")), m_f->agent.port()));
}

void TestStoreSelection::cleanup()
{
    m_w = nullptr;
    m_f.reset();
    m_second.reset();
}

void TestStoreSelection::open(int kind)
{
    QVERIFY2(m_f->env.openCentral(ScratchDb::Kind(kind)), qPrintable(m_f->env.error()));
    DbConnection& c = m_f->central();
    QVERIFY(c.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('APID', 'QJ62', "
                                     "'POS', '%1')")
                          .arg(m_f->agent.port())));
    for (const char* s : kStores)
        QVERIFY(c.execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, Remark, FileDate) VALUES ")
            + QString::fromUtf8(s)));
    m_w = m_f->makeWindow();
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    ClickGridCell(m_w->page0->fgCorp, 1, 0);
    QCOMPARE(stores()->grid()->tag(), QStringLiteral("ALPHA"));
    QCOMPARE(stores()->rows(), 4);
    QCOMPARE(stores()->textMatrix(1, ColCustName), u("台北一店"));
    QCOMPARE(stores()->textMatrix(2, ColCustName), u("高雄店"));
}

bool TestStoreSelection::connectButton()
{
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    return AgentFixture::waitFor([this] { return m_w->loggedIn(); });
}

QString TestStoreSelection::loggedStoreName()
{
    QString sql = QStringLiteral("select 1");
    m_w->session->ExecSQL(sql);
    const GridModel& log = *m_w->logModel();
    return log.rows() > 1 ? log.textMatrix(1, CommandLog::ColStore) : QString();
}

void TestStoreSelection::rightPressKeepsTheCurrentStore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("col"); // the column pressed
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        QTest::addRow("%s: on the grid's cells", db) << kind << int(ColIPAddr);
        QTest::addRow("%s: on the frozen columns", db) << kind << int(ColCustName);
    }
}

void TestStoreSelection::rightPressKeepsTheCurrentStore()
{
    QFETCH(int, kind);
    QFETCH(int, col);
    TOV_SKIP_WITHOUT_PG(kind);
    open(kind);
    FlexGrid* g = stores();
    ClickGridCell(g, 1, ColIPAddr);
    ScriptedUi& ui = m_f->ui();
    ui.clear();
    QTableView* view = col < g->frozenCols() ? g->frozenView() : static_cast<QTableView*>(g);
    QVERIFY(view->isVisible());
    rightClickCell(g, view, 2, col);
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), int(ColIPAddr));
    // The notes are the current store's.
    const QList<UiRequest> asked = ui.requestsOf(QStringLiteral("openForm"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].args.value("form").toString(), QStringLiteral("fmCustNote.ShowForm"));
    QCOMPARE(CurrentStore::fromArgs(asked[0].args).custName, u("台北一店"));
    // The store reached is the one the caption and the command log name.
    QVERIFY(connectButton());
    QCOMPARE(m_f->agent.connections, 1);
    QCOMPARE(m_second->connections, 0);
    QCOMPARE(m_w->windowTitle(), u("ALPHA-台北一店"));
    QCOMPARE(loggedStoreName(), u("ALPHA-台北一店"));
}

void TestStoreSelection::arrowKeysMoveTheStoreConnected_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("downs"); // Down keys from the store clicked
    QTest::addColumn<QString>("store"); // the store connected and named
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        QTest::addRow("%s: the next store", db) << kind << 1 << u("高雄店");
        // A closed store is ignored by the click, not by the connection.
        QTest::addRow("%s: a closed store", db) << kind << 2 << u("屏東店");
    }
}

void TestStoreSelection::arrowKeysMoveTheStoreConnected()
{
    QFETCH(int, kind);
    QFETCH(int, downs);
    QFETCH(QString, store);
    TOV_SKIP_WITHOUT_PG(kind);
    open(kind);
    FlexGrid* g = stores();
    ClickGridCell(g, 1, ColIPAddr);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->row(), 1 + downs);
    QVERIFY(connectButton());
    QCOMPARE(m_f->agent.connections, 0);
    QCOMPARE(m_second->connections, 1);
    const QString named = QStringLiteral("ALPHA-") + store;
    QCOMPARE(m_w->windowTitle(), named);
    QCOMPARE(loggedStoreName(), named);
    // The commands saved by the console carry the same names.
    QCOMPARE(m_w->CorpName(), QStringLiteral("ALPHA"));
    QCOMPARE(m_w->CustName(), store);

    // Back up to the first store: a connection that does not start (one is
    // open) leaves the names with the store still connected.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(g->row(), 1);
    QTest::mouseClick(m_w->page0->cmdConnect, Qt::LeftButton);
    QCOMPARE(m_f->agent.connections, 0);
    QVERIFY(m_w->loggedIn());
    QCOMPARE(m_w->windowTitle(), named);
    QCOMPARE(loggedStoreName(), named);
    QCOMPARE(m_w->CustName(), store);
}

void TestStoreSelection::clickWhileConnectedKeepsTheNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sqlite") << int(ScratchDb::SQLite);
    QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL);
}

// Connected to 台北一店, the clerk clicks 高雄店's row (a plain column, not
// the batch mark) and runs a command from the SQL console: it goes to
// 台北一店, and the command log, the saved command and the caption name
// 台北一店. 高雄店 is still the store the feature forms open for.
void TestStoreSelection::clickWhileConnectedKeepsTheNames()
{
    QFETCH(int, kind);
    TOV_SKIP_WITHOUT_PG(kind);
    open(kind);
    TestAgent& first = m_f->agent;
    first.scriptAlways("LTable", TestAgent::reply(TestAgent::frame("LTABLE", "00", 0, QString())));
    first.script("Select",
                 TestAgent::reply(
                     TestAgent::frame("SELECT", "00", 1, TestAgent::recordSet({"name"}, {{"x"}}, QLatin1Char(';')))));
    FlexGrid* g = stores();
    ClickGridCell(g, 1, ColIPAddr);
    QVERIFY(connectButton());

    // The saved commands, with the store's names, in a folder of their own.
    SqlConsole* c = m_w->console;
    const QString folder = m_f->env.filePath("sql");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m_f->clickTab(MainWindow::PageSettings));
    c->txtSQLPath()->setText(folder);
    for (QCheckBox* box : {c->chkAutoSaveSQL(), c->chkSaveCustName()}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
    }

    QVERIFY(m_f->clickTab(MainWindow::PageConnect));
    ClickGridCell(g, 2, ColIPAddr);
    QCOMPARE(m_w->currentStore().custName, u("高雄店"));
    QCOMPARE(m_w->windowTitle(), u("ALPHA-台北一店"));

    QVERIFY(m_f->clickTab(MainWindow::PageSQL));
    QTest::keyClicks(c->txtSQL(), "select name from Cust");
    QTest::mouseClick(c->cmdQryDB(), Qt::LeftButton);
    int selects = 0;
    for (const TestAgent::Request& r : first.requests)
        selects += r.word == QLatin1String("Select");
    QCOMPARE(selects, 1);
    QCOMPARE(m_second->connections, 0);
    const GridModel& log = *m_w->logModel();
    QCOMPARE(log.textMatrix(1, CommandLog::ColSQL).trimmed(), QStringLiteral("select name from Cust"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColStatus), QStringLiteral("Success"));
    QCOMPARE(log.textMatrix(1, CommandLog::ColStore), u("ALPHA-台北一店"));
    QCOMPARE(m_w->windowTitle(), u("ALPHA-台北一店"));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile saved(QDir(folder).filePath(files.first()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QStringList entry = Cp950::decode(saved.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(entry.size(), 4);
    QCOMPARE(entry[1], u("--ALPHA台北一店"));
    QCOMPARE(entry[2].trimmed(), QStringLiteral("select name from Cust"));

    // The feature forms open for the store clicked.
    m_f->ui().clear();
    QVERIFY(m_f->clickTab(MainWindow::PageConnect));
    QTest::mouseClick(m_w->cmdServInput, Qt::LeftButton);
    const QList<UiRequest> asked = m_f->ui().requestsOf(QStringLiteral("openForm"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(CurrentStore::fromArgs(asked[0].args).custName, u("高雄店"));
}

void TestStoreSelection::severalStoresChosen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const char* how : {"drag", "shift click", "shift down", "shift up"})
            QTest::addRow("%s: %s", db, how) << kind << QString::fromLatin1(how);
    }
}

// Two stores chosen with the mouse or the keys, drawn chosen: a click in
// the first column marks both for the batch, MQ設定 grants both and
// 合約設定 lists both; a plain click then makes one store the current one
// again.
void TestStoreSelection::severalStoresChosen()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    TOV_SKIP_WITHOUT_PG(kind);
    open(kind);
    FlexGrid* g = stores();
    const bool byMouse = how == QLatin1String("drag") || how == QLatin1String("shift click");
    if (how == QLatin1String("drag")) {
        DragGridCells(g, 1, 2, 0);
    } else if (how == QLatin1String("shift click")) {
        ClickGridCell(g, 1, ColIPAddr); // not the mark's column
        ClickGridCell(g, 2, 0, Qt::ShiftModifier);
    } else {
        const bool down = how == QLatin1String("shift down");
        ClickGridCell(g, down ? 1 : 2, ColIPAddr);
        QTest::keyClick(g, down ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
    }
    QCOMPARE(g->selectedRows(), QList<int>({1, 2}));
    StoreRegister& marks = m_w->storeRegister();
    QCOMPARE(marks.isMarked(1), byMouse);
    QCOMPARE(marks.isMarked(2), byMouse);
    QVERIFY(!marks.isMarked(3));

    ScriptedUi& ui = m_f->ui();
    ui.clear();
    ui.answer("frmInput", true, {{"text", QStringLiteral("mq7")}});
    ui.answer("frmInput", true, {{"text", QStringLiteral("pw7")}});
    ui.answer("frmSure", false);
    QTest::mouseClick(m_w->page0->cmdSetMQ, Qt::LeftButton);
    RecordSet rs
        = m_f->central().query(QStringLiteral("SELECT CustName FROM MQRight WHERE UserID = 'mq7' ORDER BY CustName"));
    QStringList granted;
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        granted << rs.text(0);
    QStringList both{u("台北一店"), u("高雄店")};
    both.sort();
    granted.sort();
    QCOMPARE(granted, both);

    ui.clear();
    QTest::mouseClick(m_w->cmdMC, Qt::LeftButton);
    const QList<UiRequest> asked = ui.requestsOf(QStringLiteral("openForm"));
    QCOMPARE(asked.size(), 1);
    const QStringList lines = asked[0].args.value("lines").toStringList();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(u("台北一店")));
    QVERIFY(lines[1].contains(u("高雄店")));

    // A plain click: one store, the current one.
    ClickGridCell(g, 2, ColIPAddr);
    QCOMPARE(g->selectedRows(), QList<int>{2});
    QCOMPARE(m_w->currentStore().custName, u("高雄店"));
}

QTEST_MAIN(TestStoreSelection)
#include "tst_storeselection.moc"
