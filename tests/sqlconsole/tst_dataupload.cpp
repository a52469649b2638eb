// The data page against the test agent over TCP through the agent session:
// the upload's statements as the store gets them and the rows they leave,
// a store that refuses, a silent store and a dropped connection, and the
// ticket check with its fix written into the store's ticket table.
#include "AgentFixture.h"
#include "ScriptedUi.h"

#include "app/Cp950.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "sqlconsole/DataFilesPage.h"
#include "sqlconsole/DataPage.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

namespace {
// Works the data page the way a user does: load a file, set the controls, click, then look at the
// results. These are read in several places: the requests the agent recorded, the rows in the
// SQLite store, the colours and texts of the grid, the command log and the status line. Replies
// scripted on the agent and answers given to ScriptedUi must be in place before the click that
// uses them. init() builds a new fixture, store and page for each run, and cleanup() removes them.
// The fixture and the scripted record sets must share the separator kSep, or the columns would not
// be told apart.
const QChar kSep(30);
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
}

// Qt Test calls init() and cleanup() around each test and also around each row of its table, so no
// run sees rows, requests or log entries of another.
class TestDataUpload : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void uploadIntoTheStore_data();
    void uploadIntoTheStore();
    void refusedDeleteSendsNothingMore();
    void silentStoreEndsTheRun();
    void dropMidRun();
    void ticketCheckAndFix();
    void valuesStayInTheirColumns();
    void misshapenLinesAreRefused();
    void noLineLostInsideAText_data();
    void noLineLostInsideAText();
    void savedFileGoesBackWhole_data();
    void savedFileGoesBackWhole();

private:
    void loadData(const QStringList& lines);
    bool storeExec(const QStringList& statements) const;
    QList<TestAgent::Request> storeRequests() const;
    QStringList storeRows(const QString& sql) const;

    // Owns the agent, the session, the grids and the scripted dialogs. The raw pointers below it
    // only borrow from it and are void once it is reset.
    std::unique_ptr<SessionFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    AgentSession* m_s = nullptr;
    GridModel* m_sql = nullptr;
    GridModel* m_log = nullptr;
    // Parent of the page and of its controls, which are deleted with it; m_page must not be used
    // after that.
    std::unique_ptr<QWidget> m_owner;
    DataPage* m_page = nullptr;
    // Every text the page has put on its status line, in order, so tests can check the last one as
    // well as those before it.
    QStringList m_status;
    // Path of the SQLite file behind the agent. The helpers open it on connections of their own,
    // past the agent, so their statements are not among the recorded requests.
    QString m_storeDb;
};

void TestDataUpload::init()
{
    m_f = std::make_unique<SessionFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;
    m_s = &m_f->session;
    m_sql = &m_f->sql;
    m_log = &m_f->log;
    // The primary key on A lets a repeated number be refused by the store itself. In the ticket
    // table T1 has no date of use and T2 has one, which separates the ticket that needs a fix from
    // the one that does not.
    m_storeDb = m_f->seedStore("store.db",
                               {"create table T (A integer primary key, B text, C text)",
                                "create table TK_I (TKNo text, TKDateU text, UpdDate text)",
                                "insert into TK_I values ('T1', '', null), ('T2', '2024/01/02', null)"});
    QVERIFY2(!m_storeDb.isEmpty(), qPrintable(m_f->error()));

    m_owner = std::make_unique<QWidget>();
    DataPage::Controls c;
    // This grid shows the fixture's own model, the one the session fills, whereas fgData and fgTK
    // are made without a model being passed in.
    c.fgSQL = new FlexGrid(m_sql, m_owner.get());
    c.txtDataFile = new QLineEdit(m_owner.get());
    c.txtTblName = new QLineEdit(QStringLiteral("T"), m_owner.get());
    c.chkCancelUPD = new QCheckBox(m_owner.get());
    c.chkClearData = new QCheckBox(m_owner.get());
    c.cmdFixBCX = new QPushButton(m_owner.get());
    c.fgData = new FlexGrid(m_owner.get());
    c.fgTK = new FlexGrid(m_owner.get());
    c.fgTK->hide();
    m_page = new DataPage(c, m_owner.get());
    m_page->setAgent(m_s);
    m_status.clear();
    m_page->setStatusLine([this](const QString& t) { m_status << t; });
    // A check that fails in init() keeps the test from running, so no test has to ask again
    // whether the session is connected.
    QVERIFY(m_f->connect());
}

void TestDataUpload::cleanup()
{
    // The widgets go first: the page holds the session and fgSQL shows a grid of the fixture, so
    // both must outlive them. The fixture is reset last.
    m_owner.reset();
    m_page = nullptr;
    m_s = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
}

// Gives each row as its cells joined with a bar; a null reads as an empty cell, as in 2|A#1|. A
// store that cannot be opened and a query that fails both give an empty list, so expecting no rows
// proves little by itself.
QStringList TestDataUpload::storeRows(const QString& sql) const
{
    QStringList out;
    {
        // The inner block ends the life of the handle and the query before removeDatabase(), which
        // Qt requires; otherwise it warns that the connection is still in use.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(m_storeDb);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                out << cells.join('|');
            }
        }
    }
    QSqlDatabase::removeDatabase("peek");
    return out;
}

// Writes the lines as UTF-8 with CR LF after each and hands the file straight to the page. A
// failed check leaves only this helper, and the calling test goes on after it.
void TestDataUpload::loadData(const QStringList& lines)
{
    const QString path = m_f->env.filePath("data.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    f.close();
    QVERIFY(m_page->LoadDataFile(path));
}

bool TestDataUpload::storeExec(const QStringList& statements) const
{
    bool ok = true;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "poke");
        db.setDatabaseName(m_storeDb);
        ok = db.open();
        QSqlQuery q(db);
        // After the first failure the && keeps the remaining statements from being executed, so a
        // later one cannot hide an earlier error.
        for (const QString& s : statements)
            ok = ok && q.exec(s);
    }
    QSqlDatabase::removeDatabase("poke");
    return ok;
}

// Leaves out the TCPCNT requests, in whatever case they are written, so that counts and positions
// in the tests refer to the remaining requests only.
QList<TestAgent::Request> TestDataUpload::storeRequests() const
{
    QList<TestAgent::Request> out;
    for (const TestAgent::Request& r : m_agent->requests)
        if (r.word.trimmed().toUpper() != QLatin1String("TCPCNT"))
            out << r;
    return out;
}

void TestDataUpload::uploadIntoTheStore_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("inserts") << false;
    QTest::newRow("delete first") << true;
}

void TestDataUpload::uploadIntoTheStore()
{
    QFETCH(bool, clear);
    {
        // The old row has key 9, which no line of the file uses, so whether it is still there
        // afterwards shows whether the delete was carried out.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "old-row");
        db.setDatabaseName(m_storeDb);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("insert into T values (9, 'old', null)"));
    }
    QSqlDatabase::removeDatabase("old-row");
    // The third line repeats key 1. It passes the page's own checks and is refused only by the
    // store, so it has to be sent.
    loadData({"A,B,C", "1,'x',#2023/05/30#", "2,'A#1',Null", "1,'dup',Null"});
    m_page->controls().chkClearData->setChecked(clear);
    m_page->cmdUpLoadData_Click();

    QStringList texts;
    for (const TestAgent::Request& r : storeRequests()) {
        QCOMPARE(r.word, QString("SERVER"));
        QCOMPARE(r.dbCode, QString("00"));
        texts << r.text;
    }
    // The date has lost its hashes and become a text, while the hash within 'A#1' is still there.
    // The order matters as well: lines go in file order, after the delete if there is one.
    QStringList expected{"insert into T (A,B,C ) values ( 1 ,'x' ,'2023/05/30'  )",
                         "insert into T (A,B,C ) values ( 2 ,'A#1' ,Null  )",
                         "insert into T (A,B,C ) values ( 1 ,'dup' ,Null  )"};
    if (clear)
        expected.prepend("Delete From T");
    QCOMPARE(texts, expected);
    // Key 1 still has the value x, so the refused line changed nothing. The Null of the second
    // line reads as an empty last cell.
    QStringList rows{"1|x|2023/05/30", "2|A#1|"};
    if (!clear)
        rows.append("9|old|");
    QCOMPARE(storeRows("select A, B, C from T order by A"), rows);

    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.rowForeColor(1), DataPage::kInserted);
    QCOMPARE(d.rowForeColor(2), DataPage::kInserted);
    QCOMPARE(d.rowForeColor(3), DataPage::kRefused);
    // The row's text carries the store's own message; SQLite names the UNIQUE constraint when a
    // key is repeated.
    QVERIFY(m_page->rowText(3).contains("UNIQUE", Qt::CaseInsensitive));
    // The command log: the refused row on top.
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColWord), QString("UPLOAD"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Error"));
    // One refused line neither stops the run nor hides in it: the run counts as completed, with
    // the number of failures added.
    QCOMPARE(m_status.last(), u("資料上傳完成(失敗 1 筆)"));
}

void TestDataUpload::refusedDeleteSendsNothingMore()
{
    loadData({"A,B,C", "1,'x',Null"});
    // The table does not exist in the store, so the delete that comes first is bound to fail.
    m_page->controls().txtTblName->setText("Missing");
    m_page->controls().chkClearData->setChecked(true);
    m_page->cmdUpLoadData_Click();
    // Only the delete was sent. Had the run gone on, rows would be added to a table that was not
    // emptied.
    QCOMPARE(storeRequests().size(), 1);
    QCOMPARE(storeRequests().first().text, QString("Delete From Missing"));
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColWord), QString("UPLOAD"));
    // A failed delete is logged as Failure, unlike a refused row, which is logged as Error.
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Failure"));
    QVERIFY(m_log->textMatrix(1, CommandLog::ColMessage).contains("Missing"));
}

void TestDataUpload::silentStoreEndsTheRun()
{
    // Shortens the wait for a reply to 300 milliseconds, so the test does not sit through the
    // usual limit.
    m_s->setReplyTimeLimitMs(300);
    loadData({"A,B,C", "1,'x',Null", "2,'y',Null"});
    m_agent->script("SERVER", TestAgent::silent());
    m_page->cmdUpLoadData_Click();
    // Two lines were loaded but only one was sent: a missing reply ends the run, where a refusal
    // by the store lets it go on.
    QCOMPARE(storeRequests().size(), 1);
    QCOMPARE(m_page->controls().fgData->grid()->rowForeColor(1), DataPage::kRefused);
    QVERIFY(m_page->rowText(1).contains(u("逾時")));
    QVERIFY(!m_status.contains(u("資料上傳完成")));
}

void TestDataUpload::dropMidRun()
{
    loadData({"A,B,C", "1,'x',Null", "2,'y',Null", "3,'z',Null"});
    // The replies are used in the order they are queued: the first statement is answered as one
    // row done, and the connection closes on the second.
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1)));
    m_agent->script("SERVER", TestAgent::close());
    m_page->Command1_Click();
    QCOMPARE(storeRequests().size(), 2);
    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.rowForeColor(2), DataPage::kRefused);
    QVERIFY(!m_page->rowText(2).isEmpty());
    // The third line was never sent, so it must not look refused. Only the line in flight at the
    // break, whose outcome is unknown, is marked with a reason.
    QVERIFY(d.rowForeColor(3) != DataPage::kRefused);
    QVERIFY(!m_s->loggedIn());
}

void TestDataUpload::ticketCheckAndFix()
{
    const QString path = m_f->env.filePath("tickets.csv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The tickets are out of order on purpose of the checks below: T3, T1, T2 and T9 become
        // grid rows 1 to 4, and the lookups follow that order, so the second request is the one
        // for T1.
        f.write("No,TKNo,Name\r\n3,T3,c\r\n1,T1,a\r\n2,T2,b\r\n9,T9,d\r\n");
    }
    QVERIFY(m_page->LoadBCXCSVFile(path));
    // The store's agent answers a lookup without rows either with an empty
    // record set ("無資料") or with the names alone.
    m_agent->script("SELECT", TestAgent::reply(TestAgent::frame("SELECT", "00", 0, QString())));
    // Both answers wait for the click: the yes lets the fix go ahead, and the picked day is the
    // date written into tickets without one.
    m_ui->answer("frmSure", true);
    m_ui->answer("frmFgDate", true, {{"date", QDate(2024, 5, 1)}});
    m_page->cmdFixBCX_Click();

    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.textMatrix(1, 3), QString("X"));
    QCOMPARE(d.textMatrix(2, 3), QString("T1"));
    QCOMPARE(d.textMatrix(2, 4), QString("2024/05/01"));
    // The new date is set in the refused colour, which sets it apart in the grid from a date the
    // store already held.
    QCOMPARE(d.cellForeColor(2, 4), DataPage::kRefused);
    QCOMPARE(d.textMatrix(3, 3), QString("T2"));
    QCOMPARE(d.textMatrix(3, 4), QString("2024/01/02"));
    QCOMPARE(d.textMatrix(4, 3), QString("??"));

    const QList<TestAgent::Request> reqs = storeRequests();
    // Four lookups and a single update. T2 has its date, and T3 and T9 are not held by the store,
    // so only T1 is written.
    QCOMPARE(reqs.size(), 5);
    QCOMPARE(reqs.at(1).word, QString("SELECT"));
    QCOMPARE(reqs.at(1).dbCode, QString("00"));
    QCOMPARE(reqs.at(1).text, QString("Select TKNo, TKDateU   From TK_I  Where TKNo = 'T1'"));
    QCOMPARE(reqs.at(4).text,
             QString("Update TK_I set   TKDateU = '2024/05/01' , UpdDate =  getDate() Where TKNo = 'T1'"));
    QCOMPARE(reqs.at(4).word, QString("SERVER"));
    // The lookup goes out under database code 00 and the update under 01.
    QCOMPARE(reqs.at(4).dbCode, QString("01"));
    // Both seeded rows had no UpdDate, so this query finds just the rows the fix has written.
    QCOMPARE(storeRows("select TKNo, TKDateU from TK_I where UpdDate is not null"), QStringList{"T1|2024/05/01"});
    // The record sets go back to the console's grid.
    QCOMPARE(m_s->resultGrid(), m_sql);
    // The grid used for the lookups must not be left on the screen.
    QVERIFY(m_page->controls().fgTK->isHidden());
    QCOMPARE(m_status.last(), u("資料更新筆數: 1"));
}

// The clerk's road with a store whose reply carries no type letters: the
// query's rows saved as a data file (存檔), loaded (載入) and sent into
// another table (更新客戶端資料). A memo with a comma, a number written with
// grouping, a line end and an unclosed quote come back in their own
// columns, byte for byte.
void TestDataUpload::valuesStayInTheirColumns()
{
    // The call char(13, 10) is SQLite's way to write CR LF, which its string literals have no
    // escape for.
    QVERIFY(storeExec({"create table Src (Memo text, Qty text, FileDate text)",
                       "create table Dst (Memo text, Qty text, FileDate text)",
                       "insert into Src values ('1,5', '1,234', '2024/05/01 10:00:00')",
                       "insert into Src values ('line1' || char(13, 10) || 'line2', '3', '2024/05/02 11:00:00')",
                       "insert into Src values ('42', '7', '2024/05/03 12:00:00')",
                       "insert into Src values ('''open', '0', '2024/05/04 13:00:00')"}));
    QWidget owner;
    // Shows the model the session fills, so the rows ExecSQL() fetches are those the save button
    // writes.
    auto* fgSQL = new FlexGrid(m_sql, &owner);
    auto* txtCSVPath = new QLineEdit(m_f->env.filePath(QString()), &owner);
    auto* page = new DataFilesPage(fgSQL, txtCSVPath, &owner);
    page->dataPage->setAgent(m_s);
    QStringList shown;
    page->dataPage->setStatusLine([&shown](const QString& t) { shown << t; });
    QString query = QStringLiteral("select Memo, Qty, FileDate from Src order by rowid");
    QVERIFY(m_s->ExecSQL(query));
    // Four rows and the header.
    QCOMPARE(m_sql->rows(), 5);

    const QString path = m_f->env.filePath("src.txt");
    m_ui->answer("saveFile", true, {{"path", path}});
    m_ui->answer("frmSure", true); // "#" as the date quote
    page->dataPage->cmdSaveData_Click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Quotes appear only where a bare value would not come back: around the commas, the line end
    // and the opening quote, which is doubled to give '''open'. The plain 42 and 7 stay bare, and
    // the dates take the hashes chosen in the dialog.
    QCOMPARE(file.readAll(),
             QByteArray("TABLECSV_;QUOTED\r\n"
                        "Memo,Qty,FileDate\r\n"
                        "'1,5','1,234',#2024/05/01 10:00:00#\r\n"
                        "'line1\r\nline2',3,#2024/05/02 11:00:00#\r\n"
                        "42,7,#2024/05/03 12:00:00#\r\n"
                        "'''open',0,#2024/05/04 13:00:00#\r\n"));

    page->txtDataFile->setText(path);
    QTest::mouseClick(page->cmdLoadDataFile, Qt::LeftButton);
    // The file has five lines after its header, but the text over two of them is one row, which
    // makes four rows and the header.
    QCOMPARE(page->fgData->grid()->rows(), 5);
    QCOMPARE(page->fgData->grid()->textMatrix(2, 0), QString("'line1\r\nline2'"));
    page->txtTblName->setText("Dst");
    QTest::mouseClick(page->cmdUpLoadData, Qt::LeftButton);
    const QStringList sent = storeRows("select Memo, Qty, FileDate from Src order by rowid");
    // Makes sure the source was really read. Without it, two failed queries would give two empty
    // lists, and the comparison below would hold.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(storeRows("select Memo, Qty, FileDate from Dst order by rowid"), sent);
    QCOMPARE(shown.last(), u("資料上傳完成"));
}

// A file an earlier version wrote, where a bare comma split a line: a line
// with more cells than the header has names, and one with fewer, are shown
// refused with their line from the start and never sent, as are the lines
// of what may be a text over two lines; the other rows go.
void TestDataUpload::misshapenLinesAreRefused()
{
    QVERIFY(storeExec({"create table Dst (Memo text, FileDate text)"}));
    QWidget owner;
    auto* page = new DataFilesPage(new FlexGrid(m_sql, &owner), new QLineEdit(&owner), &owner);
    page->dataPage->setAgent(m_s);
    QStringList shown;
    page->dataPage->setStatusLine([&shown](const QString& t) { shown << t; });
    const QString path = m_f->env.filePath("old.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // By file line: 2 has three cells for two columns, 3 is well formed, 4 has one cell, and 5
        // and 6 are the halves of a text. There is no mark on top, so the halves are not joined.
        f.write("Memo,FileDate\r\n"
                "1,5,'2024/05/01'\r\n"
                "'ok','2024/05/02'\r\n"
                "'2024/05/03'\r\n"
                "'two\r\nlines','2024/05/04'\r\n");
    }
    page->txtDataFile->setText(path);
    QTest::mouseClick(page->cmdLoadDataFile, Qt::LeftButton);
    const GridModel& d = *page->fgData->grid();
    QCOMPARE(d.rows(), 6);
    QStringList red;
    for (int r = 1; r < d.rows(); ++r) {
        // Takes the first three characters of the reason, such as 第2行, which is enough while the
        // line numbers have one digit.
        if (d.rowForeColor(r) == DataPage::kRefused)
            red << page->dataPage->rowText(r).left(3);
    }
    QCOMPARE(red, (QStringList{u("第2行"), u("第4行"), u("第5行"), u("第6行")}));
    QCOMPARE(d.textMatrix(5, 0), QString("lines'"));
    // The count is already on the status line after loading, before anything is sent.
    QVERIFY2(!shown.isEmpty() && shown.last().contains(u("4 筆")), qPrintable(shown.join('\n')));

    page->txtTblName->setText("Dst");
    QTest::mouseClick(page->cmdUpLoadData, Qt::LeftButton);
    QCOMPARE(storeRows("select Memo, FileDate from Dst order by rowid"), (QStringList{"ok|2024/05/02"}));
    // A single request for five lines: the refused ones are held back by the page and not left for
    // the store to reject.
    QCOMPARE(storeRequests().size(), 1);
    QCOMPARE(shown.last(), u("資料上傳完成(失敗 4 筆)"));
    // Each refused row has its log row, with its line.
    QCOMPARE(m_log->textMatrix(1, CommandLog::ColStatus), QString("Error"));
    QVERIFY(m_log->textMatrix(1, CommandLog::ColMessage).contains(u("第6行")));
    QCOMPARE(m_log->textMatrix(4, CommandLog::ColStatus), QString("Error"));
    QVERIFY(m_log->textMatrix(4, CommandLog::ColMessage).contains(u("第2行")));
}

void TestDataUpload::noLineLostInsideAText_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each row of the grid as loaded: "cell|cell", then " red" and its
    // line when it is refused from the start.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("stored"); // Dst after 更新客戶端資料
    const QStringList ab{"A", "B"};
    QTest::addColumn<QStringList>("columns"); // Dst's
    QTest::newRow("an earlier file: bare quotes around a row")
        << QByteArray("A,B\r\n'x,1\r\n7,8\r\ny',2\r\n9,10\r\n")
        << QStringList{"'x,1| red 2", "7|8 red 3", "y'|2 red 4", "9|10"} << QStringList{"9|10"} << ab;
    QTest::newRow("an earlier file: bare quotes on two rows")
        << QByteArray("A,B\r\n5,6\r\n'x,1\r\ny',2\r\n") << QStringList{"5|6", "'x,1| red 3", "y'|2 red 4"}
        << QStringList{"5|6"} << ab;
    // Lines that could not be rows of their own (too few cells), and an
    // empty line: no more a text than the others.
    const QStringList idNoteQty{"ID", "Note", "Qty"};
    QTest::newRow("an earlier file: bare quotes around short lines")
        << QByteArray("ID,Note,Qty\r\n1,'x,5\r\n2,m\r\nn,6\r\n3,y',7\r\n4,5,8\r\n")
        << QStringList{"1|'x,5| red 2", "2|m| red 3", "n|6| red 4", "3|y'|7 red 5", "4|5|8"} << QStringList{"4|5|8"}
        << idNoteQty;
    // The empty line is shown as a row of three empty cells and refused like its neighbours, so
    // the rows of the grid still match the lines of the file.
    QTest::newRow("an earlier file: an empty line between the quotes")
        << QByteArray("ID,Note,Qty\r\n1,'x,5\r\n\r\n3,y',7\r\n4,5,8\r\n")
        << QStringList{"1|'x,5| red 2", "|| red 3", "3|y'|7 red 4", "4|5|8"} << QStringList{"4|5|8"} << idNoteQty;
    // The same kind of text under the mark is joined: the grid keeps its quotes and line end, and
    // the store gets it without the quotes. The 3 after the comma stays in the text.
    QTest::newRow("this version's file: a text over lines")
        << QByteArray("TABLECSV_;QUOTED\r\nA,B\r\n'two\r\nlines,3',5\r\n6,'x'\r\n")
        << QStringList{"'two\r\nlines,3'|5", "6|'x'"} << QStringList{"two\r\nlines,3|5", "6|x"} << ab;
}

// The clerk loads a data file (載入) and sends it (更新客戶端資料): every
// line of the file is in the grid, those the reader cannot take whole in
// red with their line from the start and never sent, and the status line
// counts them; a text over lines in a file this version wrote is one row,
// and goes.
void TestDataUpload::noLineLostInsideAText()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, columns);
    // The join puts the type after every name but the last, which gets it from the closing part: A
    // and B give (A text, B text).
    QVERIFY(storeExec({"create table Dst (" + columns.join(" text, ") + " text)"}));
    QWidget owner;
    auto* page = new DataFilesPage(new FlexGrid(m_sql, &owner), new QLineEdit(&owner), &owner);
    page->dataPage->setAgent(m_s);
    QStringList status;
    page->dataPage->setStatusLine([&status](const QString& t) { status << t; });
    const QString path = m_f->env.filePath("file.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as raw bytes, since the line ends and the missing mark are what is being tested.
        f.write(file);
    }
    page->txtDataFile->setText(path);
    QTest::mouseClick(page->cmdLoadDataFile, Qt::LeftButton);
    const GridModel& d = *page->fgData->grid();
    QStringList got;
    int red = 0;
    for (int r = 1; r < d.rows(); ++r) {
        got << d.rowTexts(r).join('|');
        if (d.rowForeColor(r) == DataPage::kRefused) {
            const QString why = page->dataPage->rowText(r);
            // Cuts the number out of the reason: for 第3行 the sign 行 is at 2, so mid(1, 1) gives 3,
            // and the row is noted as " red 3".
            got.last() += u(" red ") + why.mid(1, why.indexOf(u("行")) - 1);
            ++red;
        }
    }
    QCOMPARE(got, shown);

    page->txtTblName->setText("Dst");
    QTest::mouseClick(page->cmdUpLoadData, Qt::LeftButton);
    QCOMPARE(storeRows("select " + columns.join(", ") + " from Dst order by rowid"), stored);
    // As many requests as stored rows means that no refused line reached the agent, not even to be
    // turned down there.
    QCOMPARE(storeRequests().size(), stored.size());
    QCOMPARE(status.last(), red == 0 ? u("資料上傳完成") : u("資料上傳完成(失敗 %1 筆)").arg(red));
}

void TestDataUpload::savedFileGoesBackWhole_data()
{
    QTest::addColumn<QStringList>("captions");
    // An empty place between two tabs is a column without a type, as in N, nothing, N.
    QTest::addColumn<QString>("types"); // the reply's type letters, TAB-joined
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("fileText"); // after the mark
    const QString addr = u("台北市,中正區\r\n忠孝東路,1號");
    // The type decides here: 高雄市 needs no quotes to come back whole but gets them as a text, while
    // the numbers stay bare.
    QTest::newRow("a text over lines, a comma on each line")
        << QStringList{"ID", "Addr", "Qty"} << "N\tC\tN"
        << QList<QStringList>{{"1", addr, "5"}, {"2", u("高雄市"), "6"}}
        << u("ID,Addr,Qty\r\n1,'台北市,中正區\r\n忠孝東路,1號',5\r\n2,'高雄市',6\r\n");
    QTest::newRow("one column") << QStringList{"Addr"} << "C" << QList<QStringList>{{addr}, {u("甲\r\n乙")}}
                                << u("Addr\r\n'台北市,中正區\r\n忠孝東路,1號'\r\n'甲\r\n乙'\r\n");
    // A note that reads as rows of bare values, in a column without a type.
    QTest::newRow("rows inside a note") << QStringList{"ID", "Note", "Qty"} << "N\t\tN"
                                        << QList<QStringList>{{"1", "x,5\r\n2,m\r\nn,6\r\n3,y", "7"}, {"4", "5", "8"}}
                                        << u("ID,Note,Qty\r\n1,'x,5\r\n2,m\r\nn,6\r\n3,y',7\r\n4,5,8\r\n");
}

// The clerk's road: a store's rows saved with S存檔, the file loaded (載入)
// and sent (更新客戶端資料) to another table: every row arrives whole, its
// texts over lines with their commas and line ends.
void TestDataUpload::savedFileGoesBackWhole()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, types);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, fileText);
    QVERIFY(storeExec({"create table Dst (" + captions.join(" text, ") + " text)"}));
    // The rows come from this scripted reply. No table Src is created in the store, and the script
    // also sets the type letters the writer goes by.
    m_agent->script("Select",
                    TestAgent::reply(TestAgent::frame("SELECT", "00", int(rows.size()),
                                                      TestAgent::recordSet(captions, rows, kSep, types))));
    QWidget owner;
    auto* fgSQL = new FlexGrid(m_sql, &owner);
    auto* page = new DataFilesPage(fgSQL, new QLineEdit(m_f->env.filePath(QString()), &owner), &owner);
    page->dataPage->setAgent(m_s);
    QStringList status;
    page->dataPage->setStatusLine([&status](const QString& t) { status << t; });
    QString query = "select " + captions.join(", ") + " from Src";
    QVERIFY(m_s->ExecSQL(query));
    QCOMPARE(m_sql->rows(), rows.size() + 1);

    const QString path = m_f->env.filePath("saved.txt");
    m_ui->answer("saveFile", true, {{"path", path}});
    m_ui->answer("frmSure", true);
    page->dataPage->cmdSaveData_Click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared in code page 950, so the mark, the quoting, the line ends and the
    // encoding are all fixed at once.
    QCOMPARE(file.readAll(), "TABLECSV_;QUOTED\r\n" + Cp950::encode(fileText));

    page->txtDataFile->setText(path);
    QTest::mouseClick(page->cmdLoadDataFile, Qt::LeftButton);
    const GridModel& d = *page->fgData->grid();
    QCOMPARE(d.rows(), rows.size() + 1);
    // A refused row would show its reason as the message of the failed check.
    for (int r = 1; r < d.rows(); ++r)
        QVERIFY2(d.rowForeColor(r) != DataPage::kRefused, qPrintable(page->dataPage->rowText(r)));
    page->txtTblName->setText("Dst");
    QTest::mouseClick(page->cmdUpLoadData, Qt::LeftButton);
    // Built from the scripted rows and not from a query, so the stored rows are measured against
    // what the reply carried.
    QStringList expected;
    for (const QStringList& r : rows)
        expected << r.join('|');
    QCOMPARE(storeRows("select " + captions.join(", ") + " from Dst order by rowid"), expected);
    QCOMPARE(status.last(), u("資料上傳完成"));
}

// The pages are made of widgets, so this test needs the full application object.
QTEST_MAIN(TestDataUpload)
#include "tst_dataupload.moc"
