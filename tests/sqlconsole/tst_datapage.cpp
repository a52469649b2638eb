// The data page offscreen over a stand-in agent: saving and loading data
// files, the reader's choice, the quoting cycle, the upload and the keyed
// fix with their marks, stops and refusals, and the ticket check and fix.
#include "GridClicks.h"
#include "ScriptedUi.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/FlexGrid.h"
#include "remote/DataFile.h"
#include "sqlconsole/DataPage.h"
#include "sqlconsole/DataRows.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Each test builds a DataPage on bare widgets, hands it a FakeAgent in place of a connection, and
// calls the page's click handlers directly. Input goes through real files in a temporary
// directory, so the loaders run too, and dialogs are answered by replies queued in ScriptedUi
// before the click. FakeAgent records what the page sends and logs, and its answer function
// decides the outcome of a statement and can also act in the middle of a run. The checks then
// compare those records with the data grid, the row texts and colours, and the status lines.
// init() and cleanup() rebuild the shared members around every test, so no test relies on another.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

using Reply = AgentStatus;

// The reply counts as sent whatever the code, so an empty code stands for a statement that went
// out and got no answer, as noReplyEndsTheRun() uses it.
Reply answered(const QString& code, const QString& message = QString())
{
    Reply r;
    r.sent = true;
    r.code = code;
    r.message = message;
    return r;
}

// Records what the page sends; answers from a function ("00" by default).
class FakeAgent : public AgentSender {
public:
    // exec tells the two routes apart: false for sendAndWait(), true for ExecSQL() and
    // execWithStatus(), which leave word empty.
    struct Sent {
        QString word, text, dbCode;
        bool exec = false;
    };
    // A log row added (isNew) or the completion of row `row`.
    struct Log {
        // A completion is appended as an entry of its own instead of changing the first one, so a
        // statement logged at start and end makes log grow by two. row then holds the index of the
        // entry being completed.
        QString word, status;
        bool isNew;
        QString sql, msg;
        int row = -1;
    };
    bool logged = true;
    QString tag = QStringLiteral("SQL5.2");
    QList<Sent> sent;
    QList<Log> log;
    // Not owned. It is the grid the page last named for query results; the answer function of
    // answerTickets() writes its rows there.
    GridModel* target = nullptr;
    // While unset, every recorded statement succeeds with "00". It is called inside the page's
    // wait, so a function here can change cells or press buttons in mid-run.
    std::function<Reply(const Sent&)> answer;

    bool loggedIn() const override { return logged; }
    QString loginTag() const override { return tag; }
    // A call without the count returns before take(), so it leaves no entry in sent and the tests
    // that compare the sent statements fail.
    AgentStatus sendAndWait(const QString& word, const QString& dbCode, const QString& text, Count count) override
    {
        // The page sends every statement with the changed-row count on.
        if (count != Count::On)
            return Reply();
        return take({word, text, dbCode, false});
    }
    AgentStatus sendNoWait(const QString&, const QString&, const QString&) override { return Reply(); }
    bool ExecSQL(QString& text, const QString& dbCode) override { return take({"", text, dbCode, true}).ok(); }
    AgentStatus execWithStatus(const QString& text, const QString& dbCode) override
    {
        return take({"", text, dbCode, true});
    }
    void setBatchMode(bool) override { }
    // Dropping the target makes the page name its grid again before a query; answerTickets()
    // replies "01" when there is none.
    void prepareResultGrid() override { target = nullptr; }
    void setRecordSetTarget(GridModel* grid) override { target = grid; }
    // Returns the index of the new entry, the same number stored in its row field: the first call
    // gives 0, which deleteFirst() expects back in the completion.
    int addLogRow(const QString& word, const QString& statement, const QString& status = QStringLiteral("Send"),
                  const QString& message = QString()) override
    {
        log.append({word, status, true, statement, message, int(log.size())});
        return int(log.size()) - 1;
    }
    void completeLogRow(int row, const QString& status, const QString& message, const QString& = QString()) override
    {
        // The word is looked up from the entry being completed; a row outside the list gives an
        // empty word instead of an out-of-range access.
        const QString word = row >= 0 && row < log.size() ? log.at(row).word : QString();
        log.append({word, status, false, QString(), message, row});
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Sent& s : sent)
            out << s.text;
        return out;
    }

private:
    // The statement is recorded before the answer function runs, so one that fails or triggers
    // further clicks is still in sent, in the order of sending. s is the caller's object and not
    // the list's element, so nested sends that grow the list leave it valid.
    Reply take(const Sent& s)
    {
        sent << s;
        return answer ? answer(s) : answered("00", u("執行完成"));
    }
};

} // namespace

class TestDataPage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, once per data row where
    // a matching _data() slot exists. These names are therefore fixed, and helpers must stay out
    // of the slots section or they would run as tests.
    void init();
    void cleanup();

    void saveThenLoad();
    void cancelledSaveWritesNothing();
    void loaderByName();
    void emptyDataFileIsReported();
    void quotingCycleOnColumn();

    void nothingSentWithoutPreconditions_data();
    void nothingSentWithoutPreconditions();
    void uploadMarksRows();
    void stopBox();
    void deleteFirst_data();
    void deleteFirst();
    void noReplyEndsTheRun();
    void nonLiteralCellIsRefusedUnsent();
    void nonLiteralCellStopsDeleteBeforeAnything();
    void cellChangedDuringRunIsChecked();
    void secondPressDuringRunIsRefused();
    void badHeaderSendsNothing();
    void keyedFix();
    void manyRows();

    void ticketCheck();
    void ticketFixUnderCalendar_data();
    void ticketFixUnderCalendar();
    void ticketCancelSendsNothing_data();
    void ticketCancelSendsNothing();
    void ticketCheckWithoutErrors();
    void ticketCheckLostConnection();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    void loadData(const QStringList& lines);
    QStringList rowCells(int row) const { return m_page->controls().fgData->grid()->rowTexts(row); }
    // A stand-in store's ticket table: number -> use date ("" = none).
    void answerTickets(const QHash<QString, QString>& held);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<QWidget> m_owner;
    // A plain member whose contents init() replaces, so the pointer given to the page keeps
    // pointing at the same object.
    FakeAgent m_agent;
    // Created anew by init() on the controls that m_owner holds; use it only between init() and
    // cleanup().
    DataPage* m_page = nullptr;
    // Status lines in the order the page posted them, so a test can compare the whole run or just
    // the last line.
    QStringList m_status;
    // The global date format as it was before the test, put back by cleanup().
    QString m_calendar;
};

void TestDataPage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Pointing the global error and log files into the temporary directory lets
    // emptyDataFileIsReported() read what was written, and lets cancelledSaveWritesNothing() prove
    // that nothing was.
    gErrFile = m_dir->filePath("TOV.ERR");
    gLogFile = m_dir->filePath("TOV.LOG");
    m_calendar = gCalendar;
    // A fixed format keeps the dates shown in the grid the same whatever the global held before;
    // ticketFixUnderCalendar() overrides it after this point.
    gCalendar = QStringLiteral("YYYY/MM/DD");
    m_ui = std::make_unique<ScriptedUi>();
    m_owner = std::make_unique<QWidget>();
    DataPage::Controls c;
    c.fgSQL = new FlexGrid(m_owner.get());
    // The save dialog is expected to open in this directory, which saveThenLoad() checks through
    // the dialog's "dir" argument.
    c.txtCSVPath = new QLineEdit(m_dir->path(), m_owner.get());
    c.txtDataFile = new QLineEdit(m_owner.get());
    c.txtTblName = new QLineEdit(m_owner.get());
    c.chkCancelUPD = new QCheckBox(m_owner.get());
    c.chkClearData = new QCheckBox(m_owner.get());
    c.cmdFixBCX = new QPushButton(m_owner.get());
    // The ticket button and the ticket grid start hidden, so a test that later finds the button
    // shown knows the page did it.
    c.cmdFixBCX->hide();
    c.fgData = new FlexGrid(m_owner.get());
    c.fgTK = new FlexGrid(m_owner.get());
    c.fgTK->hide();
    m_page = new DataPage(c, m_owner.get());
    // Assigning a fresh agent clears the records, the target and the answer function of the
    // previous test, and sets the login tag back to "SQL5.2".
    m_agent = FakeAgent();
    m_page->setAgent(&m_agent);
    m_status.clear();
    m_page->setStatusLine([this](const QString& t) { m_status << t; });
    m_owner->show();
}

void TestDataPage::cleanup()
{
    // The widgets go first, while the ScriptedUi they may use still exists.
    m_owner.reset();
    m_ui.reset();
    gCalendar = m_calendar;
}

// Opened without the text flag, so "\r\n" reaches the disk unchanged on any platform. The file is
// closed when f goes out of scope, before the caller can load it. An existing file of that name is
// replaced, and a failed open gives an empty path.
QString TestDataPage::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// The first line is the header and the rest are data rows, so lines.at(n) ends up in grid row n.
// The text is encoded in code page 950, like the Chinese cells the tests read back. QVERIFY
// returns from this helper alone: after a failed load the test is marked failed but its body runs
// on.
void TestDataPage::loadData(const QStringList& lines)
{
    const QString path = writeFile("data.txt", Cp950::encode(lines.join("\r\n") + "\r\n"));
    QVERIFY(m_page->LoadDataFile(path));
}

// Saves a typed result grid, loads the file back and compares cell by cell. Column 0, the row
// number, is not saved, so six columns become five.
void TestDataPage::saveThenLoad()
{
    GridModel& g = *m_page->controls().fgSQL->grid();
    g.setCols(6);
    g.setRows(3);
    g.setFixedRows(1);
    const QStringList caps{"RNo", "Name", "Qty", "Since", "FileDate", "Note"};
    for (int c = 0; c < caps.size(); ++c)
        g.setTextMatrix(0, c, caps.at(c));
    // Columns 1 to 3 get a type, 4 and 5 none. Text is quoted with inner quotes doubled, so it's
    // becomes 'it''s'. An empty number is written as 0 and an empty typed date as Null. The
    // untyped FileDate still gets date marks, even around nothing (##), while the untyped Note
    // stays bare.
    g.setColDataType(1, adVarChar);
    g.setColDataType(2, adNumeric);
    g.setColDataType(3, adDate);
    const QList<QStringList> rows{{"1", "a,b", "12", "2023/05/30", "2023/05/30 14:05:09", "free"},
                                  {"2", u("它's"), "", "", "", ""}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c)
            g.setTextMatrix(r + 1, c, rows.at(r).at(c));

    const QString path = m_dir->filePath("saved.txt");
    // The answers must be queued before the click, because the handler asks for them while it
    // runs.
    m_ui->answer("saveFile", true, {{"path", path}});
    m_ui->answer("frmSure", true); // "#" as the date quote
    m_page->cmdSaveData_Click();
    QCOMPARE(m_ui->requestsOf("saveFile").first().args.value("dir").toString(), m_dir->path());

    m_page->controls().txtDataFile->setText(path);
    m_page->cmdLoadDataFile_Click();
    const GridModel& d = *m_page->controls().fgData->grid();
    // Lines() gives the expected file content. Its first line is the table marker, which does not
    // become a grid row, so rowText(n) matches lines.at(n + 1), and three grid rows mean the
    // header plus two data rows.
    const QStringList lines = DataFile::Lines(g, "#");
    QCOMPARE(d.rows(), 3);
    QCOMPARE(d.fixedRows(), 1);
    QCOMPARE(lines.at(0), QString("TABLECSV_;QUOTED"));
    QCOMPARE(m_page->rowText(0), lines.at(1));
    QCOMPARE(rowCells(0), (QStringList{"Name", "Qty", "Since", "FileDate", "Note"}));
    // Cell for cell as written, quotes included; the comma stays in its text.
    QCOMPARE(rowCells(1), (QStringList{"'a,b'", "12", "#2023/05/30#", "#2023/05/30 14:05:09#", "free"}));
    QCOMPARE(rowCells(2), (QStringList{u("'它''s'"), "0", "Null", "##", ""}));
    QCOMPARE(m_page->rowText(1), lines.at(2));
}

void TestDataPage::cancelledSaveWritesNothing()
{
    GridModel& g = *m_page->controls().fgSQL->grid();
    g.setCols(1);
    g.setRows(2);
    g.setTextMatrix(0, 0, "A");
    m_ui->answer("saveFile", false);
    m_page->cmdSaveData_Click();
    // Cancelling the file dialog ends the save before the date quote question is put.
    QCOMPARE(m_ui->count("frmSure"), 0);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    // A grid without rows asks for nothing.
    g.setRows(0);
    m_page->cmdSaveData_Click();
    // Still 1 from the first click, so the second one opened no dialog.
    QCOMPARE(m_ui->count("saveFile"), 1);
}

void TestDataPage::loaderByName()
{
    // The rows are uneven on purpose. The three captions are extended by two result columns,
    // giving five. Row 1 has six fields: x and y land in the added columns, and z gets no cell but
    // stays in the row text. Row 2 has two fields and is filled up with empty cells.
    const QByteArray tickets = Cp950::encode(u("序,票號,名稱\r\n1,T1,甲,x,y,z\r\n2,T2\r\n"));
    // The upper-case .CSV in the middle of the name is enough to choose the ticket loader, so the
    // match ignores case and is not tied to the end of the name.
    const QString ticketPath = writeFile("report.CSV.txt", tickets);
    m_page->controls().txtDataFile->setText(ticketPath);
    m_page->cmdLoadDataFile_Click();
    // This reference stays in use through the later loads, which refill the same model.
    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.cols(), 5);
    QCOMPARE(rowCells(0), (QStringList{u("序"), u("票號"), u("名稱"), u("符合票號"), u("使用日期(店內)")}));
    QCOMPARE(rowCells(1), (QStringList{"1", "T1", u("甲"), "x", "y"}));
    QCOMPARE(rowCells(2), (QStringList{"2", "T2", "", "", ""}));
    QCOMPARE(m_page->rowText(1), u("1,T1,甲,x,y,z"));
    QVERIFY(!m_page->controls().cmdFixBCX->isHidden());
    QCOMPARE(m_status.last(), u("載入票號資料筆數: 2"));

    // A name with ".csv" only at its start is a data file; loading one hides
    // the ticket button and clears the marks of the earlier rows.
    m_page->controls().fgData->grid()->setRowForeColor(1, DataPage::kRefused);
    writeFile(".csvdata.txt", "TABLECSV_T\r\nA,B\r\n1,'x'\r\n");
    // The box's text is what counts: a full path never starts with ".csv".
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    m_page->controls().txtDataFile->setText(".csvdata.txt");
    m_page->cmdLoadDataFile_Click();
    // Restored before the checks, because a failing QCOMPARE leaves the function at once and the
    // later tests would run in the wrong directory.
    QDir::setCurrent(cwd);
    QCOMPARE(d.cols(), 2);
    QCOMPARE(rowCells(1), (QStringList{"1", "'x'"}));
    QVERIFY(d.rowForeColor(1) != DataPage::kRefused);
    QVERIFY(m_page->controls().cmdFixBCX->isHidden());

    // The open dialog loads a ticket file at once and only names a data file.
    m_ui->answer("openFile", true, {{"path", ticketPath}});
    m_page->txtDataFile_DblClick();
    QCOMPARE(d.cols(), 5);
    QCOMPARE(m_ui->requestsOf("openFile").first().args.value("filter").toString(),
             u("資料檔|*.txt|北辰星票號檔|*.csv|"));
    const QString plainPath = writeFile("plain.txt", "A,B\r\n1,2\r\n");
    m_ui->answer("openFile", true, {{"path", plainPath}});
    m_page->txtDataFile_DblClick();
    QCOMPARE(m_page->controls().txtDataFile->text(), plainPath);
    // Still the five columns of the ticket file: the dialog put the data file's path in the box
    // without loading it.
    QCOMPARE(d.cols(), 5);

    // A missing file does nothing.
    m_page->controls().txtDataFile->setText(m_dir->filePath("gone.txt"));
    m_page->cmdLoadDataFile_Click();
    QCOMPARE(d.cols(), 5);
}

void TestDataPage::emptyDataFileIsReported()
{
    // A good file is loaded first, so zero rows afterwards show that the failed load emptied the
    // grid and not that it was empty all along.
    loadData({"A", "1"});
    const QString path = writeFile("empty.txt", QByteArray());
    QVERIFY(!m_page->LoadDataFile(path));
    QCOMPARE(m_page->controls().fgData->grid()->rows(), 0);
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    QVERIFY(Cp950::decode(err.readAll()).contains("fmTOV_LoadDataFile"));
}

void TestDataPage::quotingCycleOnColumn()
{
    // The widest text of column 0 is its header and that of column 1 is a cell, so the width check
    // covers both cases.
    loadData({"ProdName,B", "1,'特級咖啡豆禮盒組合'", "2,", "3,#x"});
    FlexGrid* grid = m_page->controls().fgData;
    // Loaded, every column shows its texts whole, the header included.
    for (int c = 0; c < 2; ++c)
        QVERIFY2(grid->colWidth(c) >= WidestTextTwips(grid, c), qPrintable(QString::number(c)));
    loadData({"A,B", "1,2023/05/30", "2,", "3,#x"});
    GridModel& d = *m_page->controls().fgData->grid();
    // The current cell only picks the column: the double click changes all its data rows, while
    // the header and column 0 stay as they are.
    d.setCurrentCell(1, 1);
    m_page->fgData_DblClick();
    QVERIFY(grid->colWidth(1) >= WidestTextTwips(grid, 1)); // the marks added
    QCOMPARE(d.textMatrix(0, 1), QString("B"));
    QCOMPARE(d.textMatrix(1, 1), QString("#2023/05/30#"));
    QCOMPARE(d.textMatrix(2, 1), QString("##"));
    // #x opens with a mark but has no closing one. It is taken as already date-quoted and moves on
    // to the text quote, losing the x: the result is an empty ''.
    QCOMPARE(d.textMatrix(3, 1), QString("''"));
    m_page->fgData_DblClick();
    QCOMPARE(d.textMatrix(1, 1), QString("'2023/05/30'"));
    QCOMPARE(d.textMatrix(2, 1), QString("''"));
    // The third click closes the cycle: bare, then #...#, then '...', then bare again.
    m_page->fgData_DblClick();
    QCOMPARE(d.textMatrix(1, 1), QString("2023/05/30"));
    QCOMPARE(d.textMatrix(2, 1), QString(""));
    QCOMPARE(d.textMatrix(1, 0), QString("1"));
}

// Each row breaks one condition and meets the other two, so a failure points at the check that is
// missing.
void TestDataPage::nothingSentWithoutPreconditions_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("logged");
    QTest::newRow("names only") << QStringList{"A"} << "T" << true;
    QTest::newRow("no table") << QStringList{"A", "1"} << "" << true;
    QTest::newRow("not logged in") << QStringList{"A", "1"} << "T" << false;
}

void TestDataPage::nothingSentWithoutPreconditions()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, table);
    QFETCH(bool, logged);
    loadData(lines);
    m_page->controls().txtTblName->setText(table);
    // With the clear box ticked, a run that started too early would also show up as a Delete in
    // sent.
    m_page->controls().chkClearData->setChecked(true);
    m_agent.logged = logged;
    m_page->cmdUpLoadData_Click();
    m_page->Command1_Click();
    QVERIFY(m_agent.sent.isEmpty());
    // The refusal comes before the line that announces the start of an upload.
    QVERIFY(m_status.isEmpty());
}

// Without the stop box, a refusal marks its row and the run goes on to the next one. The refused
// row's text is replaced by the agent's message, and inserted rows keep their original line.
void TestDataPage::uploadMarksRows()
{
    loadData({"A,B,C", "1,'x',#2023/05/30#", "2,'y',Null", "3,'z',Null"});
    m_page->controls().txtTblName->setText("T");
    m_agent.answer = [](const FakeAgent::Sent& s) {
        // The test relies on the exact spacing of the built statement: "( 2 " appears where the
        // first value is 2, and so in the second row alone.
        return s.text.contains("( 2 ") ? answered("01", u("違反 PRIMARY KEY")) : answered("00");
    };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.texts(),
             (QStringList{"insert into T (A,B,C ) values ( 1 ,'x' ,'2023/05/30'  )",
                          "insert into T (A,B,C ) values ( 2 ,'y' ,Null  )",
                          "insert into T (A,B,C ) values ( 3 ,'z' ,Null  )"}));
    QCOMPARE(m_agent.sent.first().word, QString("SERVER"));
    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.rowForeColor(1), DataPage::kInserted);
    QCOMPARE(d.rowForeColor(2), DataPage::kRefused);
    QCOMPARE(d.rowForeColor(3), DataPage::kInserted);
    QCOMPARE(m_page->rowText(2), u("違反 PRIMARY KEY"));
    QCOMPARE(m_page->rowText(1), QString("1,'x',#2023/05/30#"));
    // Successful inserts leave no log entry; the refused one is logged once, already as "Error",
    // together with its statement.
    QCOMPARE(m_agent.log.size(), 1);
    QCOMPARE(m_agent.log.first().word, QString("UPLOAD"));
    QCOMPARE(m_agent.log.first().status, QString("Error"));
    QVERIFY(m_agent.log.first().isNew);
    QCOMPARE(m_agent.log.first().sql, m_agent.texts().at(1));
    QCOMPARE(m_status, (QStringList{u("開始上傳"), u("資料上傳完成(失敗 1 筆)")}));

    // Another store type: the dates go out as they stand.
    m_agent.sent.clear();
    // Changed after the agent was set and a run was made, so the page has to read the login tag
    // for each run. Under "SQL5.2" the # marks had become quotes.
    m_agent.tag = "ACC5.2";
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.texts().first(), QString("insert into T (A,B,C ) values ( 1 ,'x' ,#2023/05/30#  )"));
}

// With the stop box ticked, the refusal of row 2 ends the run: two statements go out and row 3 is
// neither sent nor marked as inserted.
void TestDataPage::stopBox()
{
    loadData({"A", "1", "2", "3"});
    m_page->controls().txtTblName->setText("T");
    m_page->controls().chkCancelUPD->setChecked(true);
    m_agent.answer
        = [](const FakeAgent::Sent& s) { return s.text.contains("( 2 ") ? answered("01", "refused") : answered("00"); };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.sent.size(), 2);
    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.rowForeColor(2), DataPage::kRefused);
    QVERIFY(d.rowForeColor(3) != DataPage::kInserted);
    QVERIFY(!m_status.contains(u("資料上傳完成")));
}

void TestDataPage::deleteFirst_data()
{
    QTest::addColumn<bool>("deleteOk");
    QTest::newRow("refused") << false;
    QTest::newRow("done") << true;
}

// The Delete must succeed before the first insert, or new rows would be added to the old ones. The
// log gets a "Send" entry first and then a completion that points back to it.
void TestDataPage::deleteFirst()
{
    QFETCH(bool, deleteOk);
    loadData({"A", "1", "2"});
    m_page->controls().txtTblName->setText("T");
    m_page->controls().chkClearData->setChecked(true);
    m_agent.answer = [deleteOk](const FakeAgent::Sent& s) {
        if (s.text.startsWith("Delete") && !deleteOk)
            return answered("01", u("沒有權限"));
        return answered("00");
    };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.texts().first(), QString("Delete From T"));
    QCOMPARE(m_agent.log.size(), 2);
    QCOMPARE(m_agent.log.at(0).status, QString("Send"));
    QVERIFY(m_agent.log.at(0).isNew);
    QCOMPARE(m_agent.log.at(0).sql, QString("Delete From T"));
    QVERIFY(!m_agent.log.at(1).isNew);
    QCOMPARE(m_agent.log.at(1).row, 0);
    if (deleteOk) {
        QCOMPARE(m_agent.log.at(1).status, QString("Success"));
        // The agent's reply carries no message here, so this text is the page's own; on a refusal
        // the agent's message is passed on instead.
        QCOMPARE(m_agent.log.at(1).msg, u("清除資料完成"));
        // One Delete and two inserts; after a refused Delete it is the Delete alone.
        QCOMPARE(m_agent.sent.size(), 3);
    } else {
        QCOMPARE(m_agent.log.at(1).status, QString("Failure"));
        QCOMPARE(m_agent.log.at(1).msg, u("沒有權限"));
        QCOMPARE(m_agent.sent.size(), 1);
        QVERIFY(!m_status.contains(u("資料上傳完成")));
    }
}

// An empty code ends the run even though the stop box is not ticked, unlike the "01" refusal in
// uploadMarksRows(). The reason becomes the text of the row that was waiting.
void TestDataPage::noReplyEndsTheRun()
{
    loadData({"A", "1", "2", "3"});
    m_page->controls().txtTblName->setText("T");
    const QString why = u("等待分店回應逾時(300秒)，連線已關閉");
    m_agent.answer
        = [why](const FakeAgent::Sent& s) { return s.text.contains("( 2 ") ? answered("", why) : answered("00"); };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.sent.size(), 2);
    QCOMPARE(m_page->controls().fgData->grid()->rowForeColor(2), DataPage::kRefused);
    QCOMPARE(m_page->rowText(2), why);
    QVERIFY(!m_status.contains(u("資料上傳完成")));
}

// Cells go into the statement as SQL literals, so a cell that is not one must never reach the
// agent. Row 2 holds bare text that would close the statement and start another, and row 3 has an
// empty cell. Both are marked, logged and counted as failures, but nothing is sent for them.
void TestDataPage::nonLiteralCellIsRefusedUnsent()
{
    loadData({"A,B", "1,'x'", "2,x'); delete from T; --", "3,"});
    m_page->controls().txtTblName->setText("T");
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.texts(), QStringList{"insert into T (A,B ) values ( 1 ,'x'  )"});
    const GridModel& d = *m_page->controls().fgData->grid();
    for (int r : {2, 3}) {
        QCOMPARE(d.rowForeColor(r), DataPage::kRefused);
        QVERIFY(!m_page->rowText(r).isEmpty());
    }
    QCOMPARE(m_agent.log.size(), 2);
    QCOMPARE(m_agent.log.first().status, QString("Error"));
    QCOMPARE(m_status.last(), u("資料上傳完成(失敗 2 筆)"));
}

// The bad cell is in the last row, after a good one. All rows therefore have to be checked before
// the Delete goes out, or the table would be emptied for an upload that cannot be completed.
void TestDataPage::nonLiteralCellStopsDeleteBeforeAnything()
{
    loadData({"A", "1", "abc"});
    m_page->controls().txtTblName->setText("T");
    m_page->controls().chkClearData->setChecked(true);
    m_page->cmdUpLoadData_Click();
    QVERIFY(m_agent.sent.isEmpty());
    QCOMPARE(m_page->controls().fgData->grid()->rowForeColor(2), DataPage::kRefused);
}

void TestDataPage::cellChangedDuringRunIsChecked()
{
    // The page stays usable while a row waits for its reply: a double click
    // then unwraps the next row's text into bare SQL.
    loadData({"A,B", "1,'x'", "2,'x); delete from T; --'", "3,'y'"});
    m_page->controls().txtTblName->setText("T");
    GridModel& d = *m_page->controls().fgData->grid();
    // Runs while row 1 waits for its reply, after the run has begun. Taking the quotes off 'x);
    // delete from T; --' leaves bare SQL, so a check made once at the start is not enough: row 2
    // must be checked again when its statement is built.
    m_agent.answer = [&d](const FakeAgent::Sent& s) {
        if (s.text.contains("values ( 1 "))
            d.setTextMatrix(2, 1, DataRows::CycleQuote(d.textMatrix(2, 1)));
        return answered("00");
    };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.texts(),
             (QStringList{"insert into T (A,B ) values ( 1 ,'x'  )", "insert into T (A,B ) values ( 3 ,'y'  )"}));
    QCOMPARE(d.rowForeColor(2), DataPage::kRefused);
}

void TestDataPage::secondPressDuringRunIsRefused()
{
    // Each wait lets events run: a second press of any start button then
    // neither starts a run nor marks a row.
    loadData({"A", "1", "2", "3"});
    m_page->controls().txtTblName->setText("T");
    // Set before the nested clicks, so that if one of them did send something, the answer function
    // would not press the buttons over and over.
    bool pressed = false;
    m_agent.answer = [this, &pressed](const FakeAgent::Sent&) {
        if (!pressed) {
            pressed = true;
            m_page->cmdUpLoadData_Click();
            m_page->Command1_Click();
            m_page->cmdFixBCX_Click();
        }
        return answered("00");
    };
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.sent.size(), 3);
    const GridModel& d = *m_page->controls().fgData->grid();
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(d.rowForeColor(r), DataPage::kInserted);
    // One refusal line for each of the three buttons pressed.
    QCOMPARE(m_status.count(u("前一個指令尚未完成，請稍候再執行")), 3);
    QCOMPARE(m_status.last(), u("資料上傳完成"));
    // The run over, the buttons start runs again.
    m_page->Command1_Click();
    // Three inserts from the first run and three statements from the keyed fix.
    QCOMPARE(m_agent.sent.size(), 6);
}

// The header cells become column names in the statement, where no quoting protects them, so a
// caption that is not a plain name stops both the upload and the keyed fix.
void TestDataPage::badHeaderSendsNothing()
{
    loadData({"A,B) select * from X --", "1,2"});
    m_page->controls().txtTblName->setText("T");
    m_page->cmdUpLoadData_Click();
    m_page->Command1_Click();
    QVERIFY(m_agent.sent.isEmpty());
}

// The first column is the key and goes into the Where part, the others into Set. The # marks
// around a date turn into quotes, while a # inside quoted text, as in 'K#1', stays. Rows that
// succeed get no colour, unlike in an upload.
void TestDataPage::keyedFix()
{
    loadData({"A,B,C", "1,'x',#2023/05/30#", "'K#1','A#1',#2023/05/31#"});
    m_page->controls().txtTblName->setText("T");
    m_page->controls().chkClearData->setChecked(true); // ignored by the fix
    m_page->Command1_Click();
    QCOMPARE(m_agent.texts(),
             (QStringList{"Update T Set B = 'x' ,C = '2023/05/30'  Where A = 1",
                          "Update T Set B = 'A#1' ,C = '2023/05/31'  Where A = 'K#1'"}));
    const GridModel& d = *m_page->controls().fgData->grid();
    QVERIFY(d.rowForeColor(1) != DataPage::kInserted);
    QVERIFY(d.rowForeColor(1) != DataPage::kRefused);
    QCOMPARE(m_status, (QStringList{u("開始上傳"), u("資料上傳完成")}));
}

void TestDataPage::manyRows()
{
    QStringList lines{"A,B,C"};
    // More rows than a signed 16-bit index can count (32767), so the last row checks both the
    // statement and the mark beyond that limit.
    const int n = 40000;
    for (int i = 1; i <= n; ++i)
        lines << QString::number(i) + ",'name " + QString::number(i) + "',#2023/05/30#";
    loadData(lines);
    m_page->controls().txtTblName->setText("T");
    m_page->cmdUpLoadData_Click();
    QCOMPARE(m_agent.sent.size(), n);
    QCOMPARE(m_agent.sent.last().text, QString("insert into T (A,B,C ) values ( 40000 ,'name 40000' ,'2023/05/30'  )"));
    QCOMPARE(m_page->controls().fgData->grid()->rowForeColor(n), DataPage::kInserted);
    QCOMPARE(m_status.last(), u("資料上傳完成"));
}

// The function outlives this call, so held is captured by value. The target is read on each query,
// because the page sets and clears it during a run.
void TestDataPage::answerTickets(const QHash<QString, QString>& held)
{
    m_agent.answer = [this, held](const FakeAgent::Sent& s) {
        // Must come first: in an Update the first quoted text is the date, not the ticket number
        // that is cut out below.
        if (s.exec)
            return answered("00");
        GridModel* tk = m_agent.target;
        if (!tk)
            return answered("01", "no grid");
        // Takes what stands between the first two quotes: Where TKNo = 'T1' gives T1.
        const QString t = s.text.section('\'', 1, 1);
        if (t == "BAD")
            return answered("01", u("資料表錯誤"));
        if (t == "EMPTY") {
            // A result with a header row and no data, as distinct from an unknown ticket, where
            // the grid is left untouched.
            tk->setRows(1);
            return answered("00", u("資料筆數：0"));
        }
        if (!held.contains(t))
            return answered("00", u("無資料"));
        tk->setCols(2);
        tk->setRows(2);
        tk->setFixedRows(1);
        tk->setTextMatrix(0, 0, "TKNo");
        tk->setTextMatrix(0, 1, "TKDateU");
        tk->setTextMatrix(1, 0, t);
        // The trailing blanks make the page trim the date: a ticket without one arrives as two
        // spaces and must still count as unused.
        tk->setTextMatrix(1, 1, held.value(t) + "  ");
        return answered("00", u("資料筆數：1"));
    };
}

void TestDataPage::ticketCheck()
{
    const QString path = writeFile("t.csv",
                                   "No,TKNo,Name\r\n1,T1,a\r\n2,T2,b\r\n3,T3,c\r\n4,BAD,d\r\n5,EMPTY,e\r\n"
                                   "6, T1,f\r\n7,T4,g\r\n");
    QVERIFY(m_page->LoadBCXCSVFile(path));
    answerTickets({{"T1", ""}, {"T2", "2024/01/02"}, {"T4", ""}});
    m_ui->answer("frmSure", true);
    m_ui->answer("frmFgDate", true, {{"date", QDate(2024, 5, 1)}});
    m_page->cmdFixBCX_Click();

    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.textMatrix(1, 3), QString("T1"));
    QCOMPARE(d.textMatrix(2, 3), QString("T2"));
    QCOMPARE(d.textMatrix(2, 4), QString("2024/01/02"));
    QCOMPARE(d.textMatrix(3, 3), QString("X"));
    QCOMPARE(d.textMatrix(4, 3), u("資料表錯誤"));
    QCOMPARE(d.rowForeColor(4), DataPage::kRefused);
    QCOMPARE(d.textMatrix(5, 3), QString("??"));
    QCOMPARE(d.textMatrix(6, 3), QString("T1")); // " T1": looked up trimmed, not counted
    QCOMPARE(d.textMatrix(6, 4), QString(""));

    const UiRequest question = m_ui->requestsOf("frmSure").first();
    QCOMPARE(question.args.value("msg").toString(), u("票號檢查完成\r\n錯誤筆數:2\r\n是否要進行修正?"));
    QCOMPARE(question.args.value("return").toString(), QString("Y"));

    QStringList fixes;
    // The check and the fix use different routes: queries go out as SELECT and wait for rows,
    // updates go through the exec calls with database code "01".
    for (const FakeAgent::Sent& s : m_agent.sent) {
        if (s.exec) {
            fixes << s.text;
            QCOMPARE(s.dbCode, QString("01"));
        } else {
            QCOMPARE(s.word, QString("SELECT"));
        }
    }
    QCOMPARE(m_agent.sent.first().text, QString("Select TKNo, TKDateU   From TK_I  Where TKNo = 'T1'"));
    // " T1" in row 6 matches a ticket already in the list, so T1 is updated once and not twice.
    QCOMPARE(fixes,
             (QStringList{"Update TK_I set   TKDateU = '2024/05/01' , UpdDate =  getDate() Where TKNo = 'T1'",
                          "Update TK_I set   TKDateU = '2024/05/01' , UpdDate =  getDate() Where TKNo = 'T4'"}));
    QCOMPARE(d.textMatrix(1, 4), QString("2024/05/01"));
    QCOMPARE(d.cellForeColor(1, 4), DataPage::kRefused);
    QCOMPARE(m_status.last(), u("資料更新筆數: 2"));
    // The end steps.
    QVERIFY(!m_page->controls().cmdFixBCX->isHidden());
    QVERIFY(m_page->controls().fgTK->isHidden());
    // The page must let go of its ticket grid at the end, or rows of a later query would be
    // written into it.
    QCOMPARE(m_agent.target, nullptr);
}

void TestDataPage::ticketFixUnderCalendar_data()
{
    // The stamp is the store's own clock, by the database type of its login.
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("now");
    QTest::newRow("western") << "YYYY/MM/DD"
                             << "SQL5.2"
                             << "getDate()";
    QTest::newRow("Republic of China") << "CC/MM/DD"
                                       << "SQL5.2"
                                       << "getDate()";
    QTest::newRow("Oracle store") << "YYYY/MM/DD"
                                  << "ORA5.2"
                                  << "SYSDATE";
    QTest::newRow("Access store") << "YYYY/MM/DD"
                                  << "ACC5.2"
                                  << "now()";
}

// The calendar setting changes only what the grid shows: the statement carries 2024/05/01 in every
// case, while the cell holds the date as DBDateDisp() formats it.
void TestDataPage::ticketFixUnderCalendar()
{
    QFETCH(QString, calendar);
    QFETCH(QString, tag);
    QFETCH(QString, now);
    gCalendar = calendar;
    m_agent.tag = tag;
    const QString path = writeFile("t.csv", "No,TKNo\r\n1,T1\r\n");
    QVERIFY(m_page->LoadBCXCSVFile(path));
    answerTickets({{"T1", ""}});
    m_ui->answer("frmSure", true);
    m_ui->answer("frmFgDate", true, {{"date", QDate(2024, 5, 1)}});
    m_page->cmdFixBCX_Click();
    // The last statement is the Update, since the ticket is looked up first.
    QCOMPARE(m_agent.sent.last().text,
             QString("Update TK_I set   TKDateU = '2024/05/01' , UpdDate =  " + now + " Where TKNo = 'T1'"));
    QCOMPARE(m_page->controls().fgData->grid()->textMatrix(1, 4), DBDateDisp(QDate(2024, 5, 1)));
}

void TestDataPage::ticketCancelSendsNothing_data()
{
    QTest::addColumn<bool>("atQuestion");
    QTest::newRow("question") << true;
    QTest::newRow("calendar") << false;
}

void TestDataPage::ticketCancelSendsNothing()
{
    QFETCH(bool, atQuestion);
    const QString path = writeFile("t.csv", "No,TKNo\r\n1,T1\r\n");
    QVERIFY(m_page->LoadBCXCSVFile(path));
    answerTickets({{"T1", ""}});
    // With atQuestion true the question is declined and the calendar never opens; with false it is
    // accepted and the calendar is cancelled.
    m_ui->answer("frmSure", !atQuestion);
    m_ui->answer("frmFgDate", false);
    m_page->cmdFixBCX_Click();
    // The lookups have already gone out by then, so the test looks for updates and not for an
    // empty list.
    for (const FakeAgent::Sent& s : m_agent.sent)
        QVERIFY(!s.exec);
    QCOMPARE(m_ui->count("frmFgDate"), atQuestion ? 0 : 1);
    QCOMPARE(m_page->controls().fgData->grid()->textMatrix(1, 3), QString("T1"));
    QVERIFY(!m_page->controls().cmdFixBCX->isHidden());
    QVERIFY(m_page->controls().fgTK->isHidden());
}

// A ticket with a use date and one the store does not know are both no error, so a single notice
// appears and no date is asked for.
void TestDataPage::ticketCheckWithoutErrors()
{
    const QString path = writeFile("t.csv", "No,TKNo\r\n1,T2\r\n2,T3\r\n");
    QVERIFY(m_page->LoadBCXCSVFile(path));
    answerTickets({{"T2", "2024/01/02"}});
    m_page->cmdFixBCX_Click();
    QCOMPARE(m_ui->count("frmSure"), 1);
    const UiRequest box = m_ui->requestsOf("frmSure").first();
    QCOMPARE(box.args.value("msg").toString(), u("票號檢查完成\r\n沒有錯誤資料"));
    QCOMPARE(box.args.value("return").toString(), QString("N"));
    QCOMPARE(m_ui->count("frmFgDate"), 0);

    // A caption line only: nothing at all.
    m_agent.sent.clear();
    QVERIFY(m_page->LoadBCXCSVFile(writeFile("c.csv", "No,TKNo\r\n")));
    m_page->cmdFixBCX_Click();
    QVERIFY(m_agent.sent.isEmpty());
}

// An empty code ends the check at T2, so T3 is never looked up. The question is left out although
// T1 was already found in error, and the closing steps still run: the button is shown, the ticket
// grid hidden and the target cleared.
void TestDataPage::ticketCheckLostConnection()
{
    const QString path = writeFile("t.csv", "No,TKNo\r\n1,T1\r\n2,T2\r\n3,T3\r\n");
    QVERIFY(m_page->LoadBCXCSVFile(path));
    answerTickets({{"T1", ""}});
    // A copy taken before the member is replaced; calling m_agent.answer from the new function
    // would make it call itself without end.
    auto inner = m_agent.answer;
    m_agent.answer = [inner](const FakeAgent::Sent& s) {
        return s.text.contains("'T2'") ? answered("", u("連線中斷")) : inner(s);
    };
    m_page->cmdFixBCX_Click();
    QCOMPARE(m_agent.sent.size(), 2);
    const GridModel& d = *m_page->controls().fgData->grid();
    QCOMPARE(d.textMatrix(2, 3), u("連線中斷"));
    QCOMPARE(d.rowForeColor(2), DataPage::kRefused);
    QCOMPARE(m_ui->count("frmSure"), 0);
    QVERIFY(!m_page->controls().cmdFixBCX->isHidden());
    QVERIFY(m_page->controls().fgTK->isHidden());
    QCOMPARE(m_agent.target, nullptr);
}

// Supplies main() with the application object the widgets need and runs the private slots. The
// .moc file has to be included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDataPage)
#include "tst_datapage.moc"
