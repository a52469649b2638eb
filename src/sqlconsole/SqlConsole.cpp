/*
 * The console makes its widgets on first request, and until then fields hold the state they will
 * start with, so the code works with or without a given widget. A query press takes the selection
 * or the whole text, expands macros, cleans the SQL and hands it to the sender; a batch press
 * leaves all of that to RunScriptBatch. While a batch runs, m_batchRunning turns away new presses
 * and requests to show the buttons. Without a sender nothing goes to a store. InitConsole loads
 * the folders and macros that the other methods use.
 */
#include "sqlconsole/SqlConsole.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "remote/AgentSender.h"
#include "sqlconsole/CommandFile.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/ScriptBatch.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/TableListWidget.h"
#include "sqlconsole/TextFiles.h"
#include "sqlconsole/fmSetMacro.h"
#include "dialogs/FormConventions.h"
#include "dialogs/NamedWidgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kScriptFilter = QStringLiteral("指令檔|*.SQL");

} // namespace

SqlConsoleHost::~SqlConsoleHost() = default;

// Reader and writer must name the same two levels, or a saved folder is not found again. They are
// the reverse of the font settings, where the program's section comes first.
QString ConsoleFolderSetting(const QString& key)
{
    return UserSettings::text(QStringLiteral("DUnMere"), ProgramSection(), key);
}

bool SetConsoleFolderSetting(const QString& key, const QString& value)
{
    return UserSettings::setValue(QStringLiteral("DUnMere"), ProgramSection(), key, value);
}

// The owner serves twice: as the QObject parent, which deletes the console with it, and as the
// parent of the widgets made below.
SqlConsole::SqlConsole(SqlConsoleHost& host, QWidget* owner) : QObject(owner), m_host(host), m_owner(owner) { }

// The pointer comes in by reference, so the caller's field is filled on the first call and later
// calls return the same button, connected once. The shown flag counts only at that first call;
// afterwards setButtonsVisible changes the button itself.
QPushButton* SqlConsole::buttonOnce(QPushButton*& button, const QString& name, const QString& caption,
                                    const std::function<void()>& click, bool shown)
{
    if (!button) {
        button = NamedButton(m_owner, qPrintable(name), caption);
        if (!shown)
            button->hide();
        connect(button, &QPushButton::clicked, this, click);
    }
    return button;
}

QPushButton* SqlConsole::cmdQryDB()
{
    // m_queryShown is passed along so that a button first asked for while the buttons are hidden
    // also starts hidden.
    return buttonOnce(
        m_cmdQryDB, QStringLiteral("cmdQryDB"), QStringLiteral("&E 執行"), [this] { cmdQryDB_Click(); }, m_queryShown);
}

QPushButton* SqlConsole::cmdBatchExec()
{
    return buttonOnce(
        m_cmdBatchExec, QStringLiteral("cmdBatchExec"), QStringLiteral("&B 批次執行"), [this] { cmdBatchExec_Click(); },
        m_batchShown);
}

QPushButton* SqlConsole::cmdLoadSQL(int index)
{
    // Index 0 has a slot of its own and every other index shares slot 1; the first call for a slot
    // fixes the button's name and the index its click passes on. boxOf divides the indexes the
    // same way.
    return buttonOnce(m_cmdLoadSQL[index == 0 ? 0 : 1], QStringLiteral("cmdLoadSQL%1").arg(index),
                      QStringLiteral("開啟指令檔"), [this, index] { cmdLoadSQL_Click(index); });
}

QPushButton* SqlConsole::cmdSaveSQL(int index)
{
    return buttonOnce(m_cmdSaveSQL[index == 0 ? 0 : 1], QStringLiteral("cmdSaveSQL%1").arg(index),
                      QStringLiteral("指令存檔"), [this, index] { cmdSaveSQL_Click(index); });
}

QCheckBox* SqlConsole::chkAutoSaveSQL()
{
    if (!m_chkAutoSaveSQL) {
        m_chkAutoSaveSQL = NamedCheck(m_owner, "chkAutoSaveSQL", QStringLiteral("自動記錄指令"));
        // clicked comes from the user alone, not from setChecked, so code that changes the switch
        // must also set chkSaveCustName's enabled state, as InitConsole does.
        connect(m_chkAutoSaveSQL, &QCheckBox::clicked, this, &SqlConsole::chkAutoSaveSQL_Click);
    }
    return m_chkAutoSaveSQL;
}

QCheckBox* SqlConsole::chkSaveCustName()
{
    if (!m_chkSaveCustName) {
        m_chkSaveCustName = NamedCheck(m_owner, "chkSaveCustName", QStringLiteral("自動記錄指令時，存入客戶名稱"));
        // A box made late takes the state the auto-save switch has by then, not the one at the
        // start.
        m_chkSaveCustName->setEnabled(autoSaveOn());
    }
    return m_chkSaveCustName;
}

bool SqlConsole::autoSaveOn() const
{
    // A switch not made yet is off, as the console starts.
    return m_chkAutoSaveSQL && m_chkAutoSaveSQL->isChecked();
}

// Only the tick counts, not whether the box is enabled: greyed out, it keeps its tick and still
// answers true.
bool SqlConsole::saveCustNameOn() const
{
    return m_chkSaveCustName && m_chkSaveCustName->isChecked();
}

// The folder is only the starting text. A box that exists is returned as it is, with whatever has
// been typed in it.
QLineEdit* SqlConsole::folderBoxOnce(QLineEdit*& box, const char* name, const QString& folder)
{
    if (!box) {
        box = NamedBox(m_owner, name);
        box->setText(folder);
    }
    return box;
}

QLineEdit* SqlConsole::txtSQLPath()
{
    return folderBoxOnce(m_txtSQLPath, "txtSQLPath", m_sqlPath);
}

QLineEdit* SqlConsole::txtCSVPath()
{
    return folderBoxOnce(m_txtCSVPath, "txtCSVPath", m_csvPath);
}

// Once the box exists its text is the folder in force, typed changes included; m_sqlPath is then
// no longer read here.
QString SqlConsole::SQLPath() const
{
    return m_txtSQLPath ? m_txtSQLPath->text() : m_sqlPath;
}

QString SqlConsole::CSVPath() const
{
    return m_txtCSVPath ? m_txtCSVPath->text() : m_csvPath;
}

QPushButton* SqlConsole::cmdFont()
{
    return buttonOnce(m_cmdFont, QStringLiteral("cmdFont"), QStringLiteral("字型"), [this] { cmdFont_Click(); });
}

QPushButton* SqlConsole::cmdSetting()
{
    return buttonOnce(m_cmdSetting, QStringLiteral("cmdSetting"), QStringLiteral("設定"),
                      [this] { cmdSetting_Click(); });
}

QPushButton* SqlConsole::cmdSetMacro()
{
    return buttonOnce(m_cmdSetMacro, QStringLiteral("cmdSetMacro"), QStringLiteral("設定巨集指令"),
                      [this] { cmdSetMacro_Click(); });
}

// Made on first use, so the click handlers can call this without asking whether the box exists.
// Only this box takes table drops; the batch box keeps them off.
SqlCommandBox* SqlConsole::txtSQL()
{
    if (!m_txtSQL) {
        m_txtSQL = new SqlCommandBox(m_owner);
        m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
        m_txtSQL->setTableDropEnabled(true);
        // F3 and F4 belong to the command box alone; the batch box has none.
        connect(m_txtSQL, &SqlCommandBox::saveRequested, this, [this] { cmdSaveSQL_Click(0); });
        connect(m_txtSQL, &SqlCommandBox::loadRequested, this, [this] { cmdLoadSQL_Click(0); });
        connect(m_txtSQL, &SqlCommandBox::tableDropped, this, &SqlConsole::txtSQL_OLEDragDrop);
    }
    return m_txtSQL;
}

SqlCommandBox* SqlConsole::txtSQLBatch()
{
    if (!m_txtSQLBatch) {
        m_txtSQLBatch = new SqlCommandBox(m_owner);
        m_txtSQLBatch->setObjectName(QStringLiteral("txtSQLBatch"));
    }
    return m_txtSQLBatch;
}

TableListWidget* SqlConsole::fgTableName()
{
    if (!m_fgTableName) {
        m_fgTableName = new TableListWidget(m_owner);
        m_fgTableName->setObjectName(QStringLiteral("fgTableName"));
        // A press on the list asks for the table's schema; a field list request takes the same
        // path as a drop on the command box.
        connect(m_fgTableName, &TableListWidget::schemaRequested, this, &SqlConsole::fgTableName_MouseDown);
        connect(m_fgTableName, &TableListWidget::fieldListRequested, this, &SqlConsole::txtSQL_OLEDragDrop);
    }
    return m_fgTableName;
}

SqlConsole::~SqlConsole() = default;

void SqlConsole::InitConsole()
{
    QString sqlPath = ConsoleFolderSetting(QStringLiteral("SQLPath"));
    QString csvPath = ConsoleFolderSetting(QStringLiteral("CSVPath"));
    // A folder that was never set, or was saved empty, falls back to the program folder.
    m_sqlPath = sqlPath.isEmpty() ? gAppPath : sqlPath;
    m_csvPath = csvPath.isEmpty() ? gAppPath : csvPath;
    // Widgets already made are brought in line here; those made later start from the fields above
    // or from an unticked switch.
    if (m_txtSQLPath)
        m_txtSQLPath->setText(m_sqlPath);
    if (m_txtCSVPath)
        m_txtCSVPath->setText(m_csvPath);
    if (m_chkAutoSaveSQL)
        m_chkAutoSaveSQL->setChecked(false);
    if (m_chkSaveCustName) {
        m_chkSaveCustName->setChecked(false);
        m_chkSaveCustName->setEnabled(false);
    }
    // Not quiet, so refused lines of the macro file are told to the clerk at this point.
    ReloadMacros();
}

// ---- execute path ---------------------------------------------------------

void SqlConsole::setButtonsVisible(bool on)
{
    // The fields are set even when no button exists, so that one made later starts in the right
    // state.
    m_queryShown = m_batchShown = on;
    if (m_cmdQryDB)
        m_cmdQryDB->setVisible(on);
    if (m_cmdBatchExec)
        m_cmdBatchExec->setVisible(on);
}

// Dropped while a batch runs; cmdBatchExec_Click shows the buttons itself when the run is over.
void SqlConsole::ShowConsoleButtons()
{
    if (!m_batchRunning)
        setButtonsVisible(true);
}

// Brings back the query button alone; the batch button stays as it was.
void SqlConsole::ShowQueryButton()
{
    if (m_batchRunning)
        return;
    m_queryShown = true;
    if (m_cmdQryDB)
        m_cmdQryDB->show();
}

QString SqlConsole::CheckMacro(const QString& text)
{
    QString error;
    // The leading :: is needed, as this method hides the free function of the same name. An error
    // is only shown and the text returned all the same; cmdQryDB_Click calls the free function
    // directly because it has to stop on an error.
    const QString out = ::CheckMacro(text, m_macros, &error);
    if (!error.isEmpty())
        m_host.DispElaMsg(error);
    return out;
}

void SqlConsole::cmdQryDB_Click()
{
    if (m_batchRunning)
        return;
    // The grid's tag goes first, even when nothing is sent, so the grid
    // tools never act on a tag from before this press.
    if (m_sender)
        m_sender->prepareResultGrid();
    // From here on every way out has to show the buttons again, or the console is left without
    // them.
    setButtonsVisible(false);
    const QString selected = txtSQL()->selectedText();
    // A selection goes before the whole text, even one of blanks alone: that trims to nothing and
    // brings the request for input, not a run of the whole box.
    QString sql = (selected.isEmpty() ? txtSQL()->text() : selected).trimmed();
    if (sql.isEmpty()) {
        m_host.DispElaMsg(QStringLiteral("請輸入SQL指令"));
        setButtonsVisible(true);
        return;
    }
    m_host.DispElaMsg(QStringLiteral("執行中...."));
    QString macroError;
    // Macros come before the keyword test and CheckSQL, so a macro whose text is the update
    // keyword works, and the SQL inside a macro is cleaned like typed SQL.
    sql = ::CheckMacro(sql, m_macros, &macroError);
    if (!macroError.isEmpty()) {
        m_host.DispElaMsg(macroError);
        setButtonsVisible(true);
        return;
    }
    // Handled by the host and not sent as SQL, so it works without a sender too.
    if (IsUpdateKeyword(sql)) {
        m_host.UpdateQJTCPSrv();
        setButtonsVisible(true);
        return;
    }
    CheckSQL(sql);
    if (sql.isEmpty()) {
        // Only comments, GO lines or empty macros: nothing to send.
        m_host.DispElaMsg(QStringLiteral("請輸入SQL指令"));
        setButtonsVisible(true);
        return;
    }
    if (m_sender)
        m_sender->ExecSQL(sql);
    else
        m_host.DispElaMsg(QStringLiteral("尚未與分店連線"));
    setButtonsVisible(true);
}

void SqlConsole::cmdBatchExec_Click()
{
    if (m_batchRunning)
        return;
    setButtonsVisible(false);
    // Without a sender a blank box passes in silence; only a text that would have been sent brings
    // the error. The error is raised in Err() first, as ErrMsg is given just the place.
    if (!m_sender) {
        if (!txtSQL()->text().trimmed().isEmpty()) {
            Err().raise(10057, QStringLiteral("請先與分店連線.."));
            ErrMsg(QStringLiteral("fmTOV_cmdBatchExec_Click"));
        }
        setButtonsVisible(true);
        return;
    }
    // The flag has to be up for the whole run: it makes both execute handlers and both show
    // requests return at once, so no second run starts inside this one. It comes down before the
    // buttons are shown again.
    m_batchRunning = true;
    // The batch takes the whole command box, without regard to a selection, and its status texts
    // go to the host's message line.
    const ScriptBatchResult r
        = RunScriptBatch(txtSQL()->text(), m_macros, *m_sender, [this](const QString& s) { m_host.DispElaMsg(s); });
    m_batchRunning = false;
    // The run has already put the reason in Err(). Statements the store refused do not stop it;
    // they stand in the log and bring no message here.
    if (r.stopped)
        ErrMsg(QStringLiteral("fmTOV_cmdBatchExec_Click"));
    setButtonsVisible(true);
}

// ---- daily command file ---------------------------------------------------

void SqlConsole::chkAutoSaveSQL_Click()
{
    chkSaveCustName()->setEnabled(autoSaveOn());
}

bool SqlConsole::SaveSQLFile(const QString& statement)
{
    // False has three sources: an empty statement, a failure that has been shown, and a refusal
    // without a failure text, which is passed back silently.
    if (statement.isEmpty())
        return false;
    CommandFileOptions o;
    o.sqlFolder = SQLPath();
    o.saveCustName = saveCustNameOn();
    o.corpName = m_host.CorpName();
    o.custName = m_host.CustName();
    QString failure;
    // The date is taken at the moment of saving, so a console left open past midnight goes on with
    // the new day's date.
    if (::SaveSQLFile(statement, o, QDate::currentDate(), &failure))
        return true;
    if (!failure.isEmpty())
        ErrMsg(QStringLiteral("fmTOV_SaveSQLFile"));
    return false;
}

bool SqlConsole::AutoSaveSQL(const QString& statement)
{
    // The switch is asked first, so with auto-save off nothing is touched and the answer is false,
    // the same as for a failed save.
    return autoSaveOn() && SaveSQLFile(statement);
}

// ---- script files ---------------------------------------------------------

bool SqlConsole::LoadText(const QString& fileName, QString& text)
{
    QString failure;
    if (::LoadText(fileName, text, &failure))
        return true;
    if (!failure.isEmpty())
        ErrMsg(QStringLiteral("fmTOV_LoadText"));
    return false;
}

bool SqlConsole::SaveText(const QString& fileName, const QString& text)
{
    QString failure;
    if (::SaveText(fileName, text, &failure))
        return true;
    if (!failure.isEmpty())
        ErrMsg(QStringLiteral("fmTOV_SaveText"));
    return false;
}

// A folder that no longer exists is given to the file dialogs as an empty text.
QString SqlConsole::scriptFolder() const
{
    const QString folder = SQLPath();
    return DirExists(folder) ? folder : QString();
}

// Makes the box if it is not there yet, so the result is never null.
SqlCommandBox* SqlConsole::boxOf(int index)
{
    return index == 0 ? txtSQL() : txtSQLBatch();
}

void SqlConsole::cmdLoadSQL_Click(int index)
{
    const QString file = AskOpenFileName(QStringLiteral("開啟SQL指令檔"), scriptFolder(), kScriptFilter);
    if (file.isEmpty()) {
        m_host.DispElaMsg(QStringLiteral("未指定檔名"));
        return;
    }
    // The file is read into a text of its own, and the box is filled only on success; a failed
    // load leaves the clerk's text in place.
    QString text;
    if (LoadText(file, text))
        boxOf(index)->setText(text);
    else
        m_host.DispElaMsg(QStringLiteral("無法開啟SQL指令檔"));
}

void SqlConsole::cmdSaveSQL_Click(int index)
{
    const QString file
        = AskSaveFileName(QStringLiteral("SQL指令存檔"), scriptFolder(), kScriptFilter, SaveName::AsTyped);
    if (file.isEmpty()) {
        m_host.DispElaMsg(QStringLiteral("未指定檔名"));
        return;
    }
    // SaveText has already shown the reason where there is one; the message line adds that the
    // save failed. The text goes out with CR LF line ends, as text() gives it.
    if (!SaveText(file, boxOf(index)->text()))
        m_host.DispElaMsg(QStringLiteral("SQL指令存檔失敗"));
}

// ---- settings page --------------------------------------------------------

void SqlConsole::cmdFont_Click()
{
    const QString app = ProgramSection();
    // The dialog starts from the stored name and size, and its answer comes back under the same
    // two keys.
    const UiAnswer a = Ui::instance().run(
        {QStringLiteral("font"),
         {{QStringLiteral("name"), UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontName"))},
          {QStringLiteral("size"), UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontSize"))}}});
    if (!a.ok)
        return; // cancelled: nothing changes
    const QString name = a.values.value(QStringLiteral("name")).toString().trimmed();
    // The size as typed ("10.5"), when it is one the window can be worked at.
    const QString sizeText = a.values.value(QStringLiteral("size")).toString().trimmed();
    // A size that FontPointsOf does not take is left out without a message, and the stored size
    // stays.
    const bool sized = FontPointsOf(sizeText).has_value();
    QString notice;
    // Name and size are independent: a blank name leaves the stored one. With both given, such as
    // "Arial" and "12", the notice has two lines; with one, only that line.
    if (!name.isEmpty()) {
        notice = QStringLiteral("字型設為 ") + name;
        if (!UserSettings::setValue(app, QStringLiteral("txtSQL"), QStringLiteral("FontName"), name)) {
            Err().raise(75, UserSettings::filePath());
            ErrMsg(QStringLiteral("fmTOV_cmdFont_Click"));
            return;
        }
    }
    // The size is stored as the text typed, not as a number worked out from it, so the dialog
    // shows it again in the same form.
    if (sized) {
        if (!notice.isEmpty())
            notice += QStringLiteral("\r\n");
        notice += QStringLiteral("字體大小改為") + sizeText;
        if (!UserSettings::setValue(app, QStringLiteral("txtSQL"), QStringLiteral("FontSize"), sizeText)) {
            Err().raise(75, UserSettings::filePath());
            ErrMsg(QStringLiteral("fmTOV_cmdFont_Click"));
            return;
        }
    }
    // Applied only after the settings are stored; a failed write returns above and the font on
    // screen stays.
    m_host.ApplyFont();
    m_host.ShowNotice(notice);
}

void SqlConsole::cmdSetting_Click()
{
    // The folders in the boxes are stored, typed changes included. If the first write fails the
    // second is not tried, so a failure gives one message.
    if (!SetConsoleFolderSetting(QStringLiteral("SQLPath"), SQLPath())
        || !SetConsoleFolderSetting(QStringLiteral("CSVPath"), CSVPath())) {
        Err().raise(75, UserSettings::filePath());
        ErrMsg(QStringLiteral("fmTOV_cmdSetting_Click"));
    }
}

// ---- macros -----------------------------------------------------------------

void SqlConsole::ReloadMacros(bool quiet)
{
    // Read into a list of its own, so a file that cannot be read does not empty the macros in use.
    // A missing file counts as read and does leave the list empty.
    SqlMacros macros;
    MacroFileLines refused;
    if (!ReadMacroFile(MacroFilePath(gAppPath), macros, nullptr, &refused)) {
        ErrMsg(QStringLiteral("fmTOV_cmdSetMacro_Click"));
        return; // the list in hand stays
    }
    m_macros = macros;
    // Refused lines do not hold back the good ones, which are in use by now; quiet leaves out just
    // this message, not the one for an unreadable file.
    if (!refused.isEmpty() && !quiet)
        SureMsg(RefusedMacroLinesText(refused), QStringLiteral("訊息視窗"), QStringLiteral("N"));
}

void SqlConsole::cmdSetMacro_Click()
{
    fmSetMacro editor(qobject_cast<QWidget*>(parent()));
    // The list is read again however the editor was closed, so the console follows the file and
    // not the form. Quiet, so that closing the editor does not bring the refused lines message.
    editor.ShowForm();
    ReloadMacros(true);
}

// ---- table list -----------------------------------------------------------

QString SqlConsole::TableName() const
{
    // No list made, no table chosen.
    return m_fgTableName ? m_fgTableName->tableName() : QString();
}

void SqlConsole::RequestTableList()
{
    if (!m_sender)
        return;
    // The reply is not waited for; sent says only that the request went out. A failure goes to the
    // message line, not into an error box.
    const AgentStatus r = m_sender->sendNoWait(QStringLiteral("LTable"), QStringLiteral("00"), QString());
    if (!r.sent)
        m_host.DispElaMsg(r.message);
}

void SqlConsole::ShowTableList(const QStringList& names)
{
    fgTableName()->setTables(names);
}

void SqlConsole::ShowFieldList(const QString& statement)
{
    // The statement goes to the clipboard as well as into the command box; where there is no
    // clipboard, the box still gets it.
    if (QClipboard* cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(statement);
    }
    txtSQL()->putInFront(statement);
}

void SqlConsole::fgTableName_MouseDown(const QString& tableName)
{
    // An empty name is dropped before the grid is prepared, so a press beside the tables leaves
    // the reply on display alone.
    if (!m_sender || tableName.isEmpty())
        return;
    m_sender->prepareResultGrid();
    // Waits for the reply, unlike the table list request. Only a request that could not be sent is
    // reported here.
    const AgentStatus r = m_sender->sendAndWait(QStringLiteral("SCHEMA"), QString::fromLatin1(mvDBCode), tableName);
    if (!r.sent) {
        Err().raise(10057, r.message);
        ErrMsg(QStringLiteral("fmTOV_fgTableName_MouseDown"));
    }
}

void SqlConsole::txtSQL_OLEDragDrop()
{
    if (!m_sender)
        return;
    // The slot gets no table name with the drop, so it takes the one chosen in the list at this
    // moment, which is empty when none is chosen.
    const AgentStatus r = m_sender->sendNoWait(QStringLiteral("LField"), QStringLiteral("00"), TableName());
    if (!r.sent) {
        Err().raise(10057, r.message);
        ErrMsg(QStringLiteral("txtSQL_OLEDragDrop"));
    }
}
