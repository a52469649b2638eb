/*
 * Moves rows between text files, the grid fgData and the store. A load fills fgData and, in step
 * with it, m_rowText and, for data files, m_misshapen; index 0 of these is the header, so index r
 * belongs to grid row r. sendRows then turns grid rows into insert or update statements built by
 * DataRows and sends them one by one, while the ticket check looks up each row's ticket and offers
 * to fill in missing use dates. Both runs share m_running, because the event loop still turns
 * while a reply is awaited. The agent and the status line have to be set before a run can send or
 * report anything.
 */
#include "sqlconsole/DataPage.h"

#include "app/Cp950.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/GridModel.h"
#include "core/GridRows.h"
#include "core/Ui.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmFgDate.h"
#include "remote/AgentSession.h"
#include "remote/DataFile.h"
#include "remote/StoreUsers.h"
#include "sqlconsole/DataRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace DataRows;

const QColor DataPage::kRefused = QColor(0xFF, 0x00, 0x00);
const QColor DataPage::kInserted = QColor(0x00, 0x00, 0xFF);

namespace {

// Message text of a lookup that was answered with code "00" but found no row. checkTickets
// compares the whole message with it, so the two must match exactly.
const QString kNoData = QStringLiteral("無資料");

// Raises the error but does not show it: the caller follows with ErrMsg under its own name. On
// failure bytes is left as it was.
bool readFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Err().raise(53, QStringLiteral("無法開啟檔案 ") + path + QStringLiteral(": ") + f.errorString());
        return false;
    }
    *bytes = f.readAll();
    return true;
}

// Looks the name up in header row 0, ignoring case. The fallback is the position the column has in
// the Select list, used when the header text is not found.
int columnNamed(const GridModel& g, const QString& name, int fallback)
{
    for (int c = 0; c < g.cols(); ++c) {
        if (g.textMatrix(0, c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return fallback;
}

} // namespace

// Copies the control pointers; the controls stay the window's. QLineEdit has no double-click
// signal, so the path box is watched through an event filter.
DataPage::DataPage(const Controls& controls, QObject* parent) : QObject(parent), m_c(controls)
{
    if (m_c.txtDataFile)
        m_c.txtDataFile->installEventFilter(this);
}

bool DataPage::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_c.txtDataFile && e->type() == QEvent::MouseButtonDblClick) {
        txtDataFile_DblClick();
        // Swallows the double-click, so the line edit does not also select a word under the
        // pointer.
        return true;
    }
    return QObject::eventFilter(o, e);
}

DataPage::~DataPage() = default;

void DataPage::status(const QString& text) const
{
    if (m_status)
        m_status(text);
}

// Returns when the reply has come or the wait has ended. There is no null check here, so callers
// test m_agent first.
AgentStatus DataPage::send(const QString& word, const QString& text) const
{
    // Database code "00", the changed-row count on.
    return m_agent->sendAndWait(word, QStringLiteral("00"), text, AgentSender::Count::On);
}

GridModel& DataPage::data() const
{
    return *m_c.fgData->grid();
}

// ---- saving and loading -------------------------------------------------------

void DataPage::cmdSaveData_Click()
{
    const GridModel& result = *m_c.fgSQL->grid();
    if (result.rows() <= 0)
        return;
    const QString dir = m_c.txtCSVPath ? m_c.txtCSVPath->text() : QString();
    const QString file = AskSaveFileName(QString(), dir, QStringLiteral("資料檔|*.txt"));
    if (file.isEmpty())
        return;
    SaveDataToFile(result, file);
}

// Puts the chosen path in the box. A ticket file is loaded at once, while a data file waits for
// the load button.
void DataPage::txtDataFile_DblClick()
{
    const QString dir = m_c.txtCSVPath ? m_c.txtCSVPath->text() : QString();
    const QString file
        = AskOpenFileName(QStringLiteral("開啟資料檔案"), dir, QStringLiteral("資料檔|*.txt|北辰星票號檔|*.csv|"));
    if (file.isEmpty())
        return;
    m_c.txtDataFile->setText(file);
    if (IsTicketFileName(file))
        LoadBCXCSVFile(file);
}

void DataPage::cmdLoadDataFile_Click()
{
    const QString file = m_c.txtDataFile->text();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (IsTicketFileName(file))
        LoadBCXCSVFile(file);
    else
        LoadDataFile(file);
}

void DataPage::cmdViewFile_Click()
{
    const QString file = m_c.txtDataFile->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // As with ShellExecute, a result of 32 or less means that the file could not be opened.
    if (ShellOpen(file, vbNormalFocus) <= 32) {
        Err().raise(53, QStringLiteral("無法開啟檔案 ") + file);
        ErrMsg(QStringLiteral("fmTOV_cmdViewFile_Click"));
    }
}

// Empties the grid and its row lists before reading, so a failed load leaves no rows of an earlier
// file that could be uploaded under the new path.
bool DataPage::LoadDataFile(const QString& path)
{
    GridModel& g = data();
    g.setFixedRows(0);
    g.setRows(0);
    m_rowText.clear();
    m_misshapen.clear();
    // A data file is no ticket file: the ticket check must not read it.
    m_c.cmdFixBCX->hide();
    QByteArray bytes;
    DataFileRows file;
    if (!readFile(path, &bytes)) {
        ErrMsg(QStringLiteral("fmTOV_LoadDataFile"));
        return false;
    }
    if (!ParseDataFile(Cp950::decodeFile(bytes), &file)) {
        Err().raise(62, QStringLiteral("輸入超出檔案結尾 ") + path);
        ErrMsg(QStringLiteral("fmTOV_LoadDataFile"));
        return false;
    }
    GridRows rows(int(file.header.size()));
    rows.reserve(file.rows.size() + 1);
    rows.append(file.header);
    for (const QStringList& cells : std::as_const(file.rows))
        rows.append(cells);
    g.loadRows(rows);
    g.setFixedRows(1);
    // The header line goes in first, which keeps m_rowText in step with the grid; sendRows later
    // takes entry 0 as the column list of its inserts.
    m_rowText.reserve(file.lines.size() + 1);
    m_rowText << file.headerLine;
    m_rowText << file.lines;
    m_misshapen.clear();
    m_misshapen.reserve(file.problems.size() + 1);
    // Blank entry for the header row, so that m_misshapen.at(r) speaks of grid row r.
    m_misshapen << QString();
    m_misshapen << file.problems;
    // A row whose cells do not match the names, or that the reader could
    // not take whole, is shown as refused from the start, with its line and
    // why, and is never sent.
    int refused = 0;
    QString first;
    for (int r = 1; r < m_misshapen.size(); ++r) {
        const QString& why = m_misshapen.at(r);
        if (why.isEmpty())
            continue;
        g.setRowForeColor(r, kRefused);
        // The reason replaces the line as read, so rowText(r) now explains the red row. The reason
        // itself names the line in the file.
        m_rowText[r] = why;
        if (refused++ == 0)
            first = why;
    }
    if (refused > 0)
        status(QStringLiteral("有 %1 筆資料無法完整讀取，不會上傳: ").arg(refused) + first);
    m_c.fgData->autoSize(0, g.cols() - 1);
    return true;
}

// Reads the file before touching the grid, so an unreadable file leaves the earlier rows in place,
// while a file without lines clears them. m_misshapen stays empty here, which means rowProblem
// judges such rows by their cells alone.
bool DataPage::LoadBCXCSVFile(const QString& path)
{
    QByteArray bytes;
    if (!readFile(path, &bytes)) {
        ErrMsg(QStringLiteral("fmTOV_LoadBCXCSVFile"));
        return false;
    }
    GridModel& g = data();
    g.setFixedRows(0);
    g.setRows(0);
    g.setCols(5);
    m_rowText.clear();
    m_misshapen.clear();
    const QStringList lines = ReadLines(bytes);
    if (lines.isEmpty()) {
        Err().raise(62, QStringLiteral("輸入超出檔案結尾 ") + path);
        ErrMsg(QStringLiteral("fmTOV_LoadBCXCSVFile"));
        return false;
    }
    m_c.fgData->setColWidth(3, 1000);
    m_c.fgData->setColWidth(4, 800);
    GridRows rows(5);
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows.append(SplitTicketLine(line));
    g.loadRows(rows);
    m_rowText = lines;
    // Columns 3 and 4 hold the results of the ticket check: the ticket number found and its use
    // date. Their header cells are overwritten whatever the file had there.
    g.setTextMatrix(0, 3, QStringLiteral("符合票號"));
    g.setTextMatrix(0, 4, QStringLiteral("使用日期(店內)"));
    g.setFixedRows(1);
    m_c.fgData->autoSize(0, 4);
    status(QStringLiteral("載入票號資料筆數: ") + QString::number(g.rows() - 1));
    m_c.cmdFixBCX->show();
    return true;
}

// Moves the whole current column one step through the quoting cycle, leaving the header alone.
// Each cell steps from its own state, so a column of mixed cells stays mixed.
void DataPage::fgData_DblClick()
{
    GridModel& g = data();
    const int col = g.col();
    if (col < 0 || col >= g.cols())
        return;
    for (int r = 1; r < g.rows(); ++r)
        g.setTextMatrix(r, col, CycleQuote(g.textMatrix(r, col)));
    m_c.fgData->autoSize(col);
}

// ---- the upload and the keyed fix -------------------------------------------------

bool DataPage::refuseWhileRunning() const
{
    if (!m_running)
        return false;
    status(AgentSession::BusyText());
    return true;
}

void DataPage::cmdUpLoadData_Click()
{
    sendRows(false);
}

void DataPage::Command1_Click()
{
    sendRows(true);
}

// Marks the row in the grid and logs the statement with its reason. The size test matters because
// m_rowText can be shorter than the grid.
void DataPage::refuseRow(int row, const QString& statement, const QString& why)
{
    GridModel& g = data();
    g.setRowForeColor(row, kRefused);
    if (row < m_rowText.size())
        m_rowText[row] = why;
    if (m_agent)
        m_agent->addLogRow(QStringLiteral("UPLOAD"), statement, QStringLiteral("Error"), why);
}

// The shape must be asked first: a line of 5 cells under 3 names was cut to 3 when loaded, and
// those 3 may all be good literals. A row past the end of m_misshapen counts as well shaped.
QString DataPage::rowProblem(int row) const
{
    const QString shape = m_misshapen.value(row);
    return shape.isEmpty() ? RowProblem(data().rowTexts(row)) : shape;
}

// Runs in this order: names, all rows, the optional delete, then one statement per row. Each step
// that fails before the delete returns with the table untouched.
void DataPage::sendRows(bool fix)
{
    if (refuseWhileRunning())
        return;
    GridModel& g = data();
    const QString table = m_c.txtTblName->text();
    if (g.rows() < 2 || table.isEmpty() || !m_agent || !m_agent->loggedIn())
        return;
    m_running = true;
    // Clears the flag on every way out, including the early returns below; otherwise the page
    // would refuse further runs.
    const auto runOver = qScopeGuard([this] { m_running = false; });
    status(QStringLiteral("開始上傳"));

    // Names first: nothing leaves while a name is no column name.
    const QString headerLine = m_rowText.value(0);
    const QStringList names = g.rowTexts(0);
    // Checks the names in the form that goes into the statement: a fix uses the grid's header
    // cells, an upload the header line as it was read.
    const QString nameWhy = fix ? HeaderProblem(names.join(QLatin1Char(','))) : HeaderProblem(headerLine);
    if (!nameWhy.isEmpty()) {
        status(nameWhy);
        return;
    }
    // Every row checked before anything is sent, so an upload that would
    // refuse rows never empties the table first.
    const int rows = g.rows();
    QStringList why;
    why.reserve(rows);
    why << QString();
    bool anyBad = false;
    for (int r = 1; r < rows; ++r) {
        why << rowProblem(r);
        anyBad = anyBad || !why.last().isEmpty();
    }
    // A fix never empties the table, even with the box ticked. Without clearing, bad rows do not
    // stop the run here; the send loop refuses them one at a time.
    const bool clear = !fix && m_c.chkClearData->isChecked();
    if (clear && anyBad) {
        for (int r = 1; r < rows; ++r) {
            if (!why.at(r).isEmpty()) {
                g.setRowForeColor(r, kRefused);
                if (r < m_rowText.size())
                    m_rowText[r] = why.at(r);
            }
        }
        // Once all bad rows are coloured, the status line names the first of them. With rows 3 and
        // 7 bad it reports row 3.
        for (int r = 1; r < rows; ++r) {
            if (!why.at(r).isEmpty()) {
                status(QStringLiteral("第") + QString::number(r) + QStringLiteral("筆資料有誤，未清除也未上傳: ")
                       + why.at(r));
                break;
            }
        }
        return;
    }
    if (clear) {
        const QString del = DeleteStatement(table);
        const int logRow = m_agent->addLogRow(QStringLiteral("UPLOAD"), del);
        const AgentStatus reply = send(QStringLiteral("SERVER"), del);
        // If the delete did not succeed, no insert follows, so new rows are not mixed with the old
        // ones.
        if (!reply.ok()) {
            m_agent->completeLogRow(logRow, QStringLiteral("Failure"), reply.message, reply.replyTime);
            return;
        }
        m_agent->completeLogRow(logRow, QStringLiteral("Success"), QStringLiteral("清除資料完成"), reply.replyTime);
    }

    int refused = 0;
    // The row count is read afresh each round, since the grid can change while a reply is awaited.
    for (int r = 1; r < g.rows(); ++r) {
        // Checked again as sent: the page stays usable during each wait, so
        // a row's cells may have changed since the check before the run.
        const QStringList raw = g.rowTexts(r);
        const QString problem = rowProblem(r);
        // The statement is built before the problem is tested, because refuseRow logs it even for
        // a row that is not sent.
        const QStringList cells = CellsForStore(raw, QuotesDatesAsText(m_agent->loginTag()), fix);
        const QString statement
            = fix ? UpdateStatement(table, names, cells) : InsertStatement(table, headerLine, cells);
        if (!problem.isEmpty()) {
            refuseRow(r, statement, problem);
            ++refused;
            // With this box ticked the first refused row ends the run, and the closing status text
            // is not shown.
            if (m_c.chkCancelUPD->isChecked())
                return;
            continue;
        }
        if (!m_agent->loggedIn())
            return;
        const AgentStatus reply = send(QStringLiteral("SERVER"), statement);
        if (reply.ok()) {
            // Only inserted rows turn blue; a row updated by a fix keeps the colour it had.
            if (!fix)
                g.setRowForeColor(r, kInserted);
        } else {
            refuseRow(r, statement, reply.message);
            ++refused;
            // No reply at all: the connection is gone or silent.
            if (!reply.answered() || m_c.chkCancelUPD->isChecked())
                return;
        }
        // The wait for each reply keeps the page usable; no further round
        // of the event loop is needed between rows.
    }
    // A run whose rows were refused must not read as a clean one.
    status(refused == 0 ? QStringLiteral("資料上傳完成") : QStringLiteral("資料上傳完成(失敗 %1 筆)").arg(refused));
}

// ---- the ticket check -------------------------------------------------------------------

bool DataPage::checkTickets(int* errors)
{
    // Expects cmdFixBCX_Click to have made fgTK the record set target, as the answers are read
    // from that grid. Each ticket's result goes into columns 3 and 4 of its row.
    GridModel& g = data();
    GridModel& tk = *m_c.fgTK->grid();
    *errors = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const QString ticket = g.textMatrix(r, 1);
        const QString statement = TicketLookup(ticket);
        if (!m_agent->loggedIn())
            return false;
        const AgentStatus reply = send(QStringLiteral("SELECT"), statement);
        // Without an answer the remaining lookups are pointless, so the run ends here. A refusal
        // with a code, handled next, marks just this row and goes on.
        if (!reply.answered()) {
            g.setTextMatrix(r, 3, reply.message);
            g.setRowForeColor(r, kRefused);
            return false;
        }
        if (reply.code != QLatin1String("00")) {
            g.setTextMatrix(r, 3, reply.message);
            g.setRowForeColor(r, kRefused);
        } else if (reply.message == kNoData) {
            g.setTextMatrix(r, 3, QStringLiteral("X"));
        } else if (tk.rows() < 2) {
            g.setTextMatrix(r, 3, QStringLiteral("??"));
        } else {
            g.setTextMatrix(r, 3, tk.textMatrix(1, columnNamed(tk, QStringLiteral("TKNo"), 0)));
            g.setTextMatrix(r, 4, tk.textMatrix(1, columnNamed(tk, QStringLiteral("TKDateU"), 1)).trimmed());
        }
        // Counts tickets that were found but carry no use date. Ticket A1 with A1 in column 3 and
        // a blank column 4 adds one.
        if (IsTicketErrorRow(ticket, g.textMatrix(r, 3), g.textMatrix(r, 4)))
            ++*errors;
        QCoreApplication::processEvents();
    }
    return true;
}

// Asks for one date and writes it to each row that the check counted. Cancelling the date box
// changes nothing.
void DataPage::fixTickets()
{
    GridModel& g = data();
    QDate picked;
    if (!frmFgDate::PickDate(QVariant(), &picked))
        return;
    // Two forms of the same date: this one is shown in the grid, while the store gets yyyy/MM/dd.
    const QString shown = frmFgDate::DATEPICKED;
    const QString day = picked.toString(QStringLiteral("yyyy/MM/dd"));
    // The login tag begins with the store's database type.
    const QString nowFunc = StoreUsers::StoreNowFunc(m_agent->loginTag().left(3));
    int updated = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const QString ticket = g.textMatrix(r, 1);
        // Tests the cells again with the rule used for counting, so tickets not found or already
        // dated are passed over.
        if (!IsTicketErrorRow(ticket, g.textMatrix(r, 3), g.textMatrix(r, 4)))
            continue;
        if (!m_agent->loggedIn())
            break;
        const AgentStatus reply = m_agent->execWithStatus(TicketFix(day, ticket, nowFunc), QStringLiteral("01"));
        if (reply.ok()) {
            ++updated;
            g.setCellForeColor(r, 4, r, 4, kRefused);
            g.setTextMatrix(r, 4, shown);
        } else {
            // A refused update leaves the row as it was and the loop goes on to the next ticket; a
            // missing reply ends it.
            status(QStringLiteral("修改TKDateU錯誤"));
            if (!reply.answered())
                break;
        }
        QCoreApplication::processEvents();
    }
    status(QStringLiteral("資料更新筆數: ") + QString::number(updated));
}

void DataPage::cmdFixBCX_Click()
{
    // Check first, then ask, then fix. The fix is offered only after a check that ran to its end
    // and found errors.
    if (refuseWhileRunning())
        return;
    m_running = true;
    const auto runOver = qScopeGuard([this] { m_running = false; });
    GridModel& g = data();
    // Called on each way out below. It takes the record set target off fgTK, so that later results
    // no longer go to the hidden lookup grid.
    const auto endSteps = [this] {
        m_c.cmdFixBCX->show();
        m_c.fgTK->hide();
        if (m_agent)
            m_agent->setRecordSetTarget(nullptr);
    };
    if (g.rows() < 2 || !m_agent || !m_agent->loggedIn()) {
        endSteps();
        return;
    }
    status(QStringLiteral("開始檢查"));
    int errors = 0;
    bool done = false;
    {
        // The block ends before the message boxes, so the hourglass object is gone when the user
        // has to answer.
        WaitPointer hourglass;
        m_c.cmdFixBCX->hide();
        m_c.fgTK->show();
        // Empties the lookup grid, so that rows of an earlier check cannot be taken for answers.
        m_c.fgTK->grid()->setFixedRows(0);
        m_c.fgTK->grid()->setRows(0);
        m_agent->setRecordSetTarget(m_c.fgTK->grid());
        done = checkTickets(&errors);
        if (done)
            m_c.fgData->autoSize(0, g.cols() - 1);
    }
    if (!done) {
        endSteps();
        return;
    }
    if (errors == 0) {
        SureMsg(QStringLiteral("票號檢查完成\r\n沒有錯誤資料"), QString(), QStringLiteral("N"));
        endSteps();
        return;
    }
    if (SureMsg(QStringLiteral("票號檢查完成\r\n錯誤筆數:") + QString::number(errors)
                    + QStringLiteral("\r\n是否要進行修正?"),
                QStringLiteral("訊息視窗"), QStringLiteral("Y"))) {
        WaitPointer hourglass;
        fixTickets();
    }
    endSteps();
}
