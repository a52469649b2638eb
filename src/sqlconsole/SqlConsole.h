#pragma once
// The SQL console's controls and handlers (console page, batch-page script
// box buttons, settings page): the execute path, the script batch, script
// files, the daily command file, the console font and folders, the table
// list and its requests, and the macros. The main window places the
// controls, implements SqlConsoleHost, and hands over its agent session,
// the console's AgentSender.
#include "sqlconsole/SqlText.h"

#include <QObject>
#include <QString>
#include <functional>

class AgentSender;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class SqlCommandBox;
class TableListWidget;

// What the console needs of the main window.
class SqlConsoleHost {
public:
    virtual ~SqlConsoleHost();
    virtual void DispElaMsg(const QString& text) = 0; // the status line elaMsg
    virtual bool UpdateQJTCPSrv() = 0;
    virtual void ApplyFont() = 0;                      // the operator's font on the main window
    virtual void ShowNotice(const QString& text) = 0;  // the timed notice frmMsg.SHOWMSG
    virtual QString CorpName() const = 0;              // mvCorpName
    virtual QString CustName() const = 0;              // mvCustName
};

class SqlConsole : public QObject {
    Q_OBJECT
public:
    // The controls are created as children of owner; the main window puts
    // them in its pages' layouts.
    SqlConsole(SqlConsoleHost& host, QWidget* owner);
    ~SqlConsole() override;

    void setSender(AgentSender* sender) { m_sender = sender; }

    // Start-up: folders from the per-user settings (the program's folder
    // when empty), the macro list from Macro.csv, switches off.
    void InitConsole();

    // ---- controls -------------------------------------------------------
    // Every control is made the first time it is asked for (the pages that
    // show them are made on first use). The folders and switches set before
    // their controls exist are kept and put in them as they are made.
    SqlCommandBox* txtSQL();
    SqlCommandBox* txtSQLBatch();
    TableListWidget* fgTableName();
    QPushButton* cmdQryDB();
    QPushButton* cmdBatchExec();
    // index 0 serves txtSQL, 1 txtSQLBatch
    QPushButton* cmdLoadSQL(int index);
    QPushButton* cmdSaveSQL(int index);
    QCheckBox* chkAutoSaveSQL();
    QCheckBox* chkSaveCustName();
    QLineEdit* txtSQLPath();
    QLineEdit* txtCSVPath();
    QPushButton* cmdFont();
    QPushButton* cmdSetting();
    QPushButton* cmdSetMacro();
    // The two folders as they stand, without making their boxes.
    QString SQLPath() const;
    QString CSVPath() const;

    // The schema request's database code (the store's data database).
    static constexpr const char* mvDBCode = "01";

    // ---- macros ---------------------------------------------------------
    const SqlMacros& macros() const { return m_macros; }
    void setMacros(const SqlMacros& macros) { m_macros = macros; }
    // Reads Macro.csv again (no macros when it is missing). Lines of the
    // file that give no macro are named in a box unless quiet (the editor
    // that was just closed named them as it opened).
    void ReloadMacros(bool quiet = false);
    // Expansion with the console's macros; a failure gives an empty text
    // and its message on the status line.
    QString CheckMacro(const QString& text);

    // ---- daily command file ---------------------------------------------
    bool SaveSQLFile(const QString& statement);
    // For the reply processing: records the statement when chkAutoSaveSQL
    // is ticked. True when recorded.
    bool AutoSaveSQL(const QString& statement);

    // ---- text files (public methods of the main window) -----------------
    bool LoadText(const QString& fileName, QString& text);
    bool SaveText(const QString& fileName, const QString& text);

    // ---- replies and page switch, for the agent session -----------------
    // Opening the console page: the table-list request (no wait, no log).
    void RequestTableList();
    // LTABLE reply: the list gets one row per table name.
    void ShowTableList(const QStringList& names);
    // LFIELD reply: the ready SELECT on the clipboard and in front of txtSQL.
    void ShowFieldList(const QString& statement);
    // mvTableName
    QString TableName() const;
    // Both execute buttons shown again (every reply ends with this), or the
    // query button alone (a reply arriving); neither while a script batch runs.
    void ShowConsoleButtons();
    void ShowQueryButton();

public slots:
    void cmdQryDB_Click();
    void cmdBatchExec_Click();
    void cmdLoadSQL_Click(int index);
    void cmdSaveSQL_Click(int index);
    void cmdFont_Click();
    void cmdSetting_Click();
    void cmdSetMacro_Click();
    void chkAutoSaveSQL_Click();
    void txtSQL_OLEDragDrop();
    void fgTableName_MouseDown(const QString& tableName);

private:
    void setButtonsVisible(bool on);
    QString scriptFolder() const;
    SqlCommandBox* boxOf(int index);
    QPushButton* buttonOnce(QPushButton*& button, const QString& name, const QString& caption,
                            const std::function<void()>& click, bool shown = true);
    QLineEdit* folderBoxOnce(QLineEdit*& box, const char* name, const QString& folder);
    bool autoSaveOn() const;
    bool saveCustNameOn() const;

    SqlConsoleHost& m_host;
    QWidget* m_owner;
    SqlCommandBox* m_txtSQL = nullptr;
    SqlCommandBox* m_txtSQLBatch = nullptr;
    TableListWidget* m_fgTableName = nullptr;
    QPushButton* m_cmdQryDB = nullptr;
    QPushButton* m_cmdBatchExec = nullptr;
    QPushButton* m_cmdLoadSQL[2] = {nullptr, nullptr};
    QPushButton* m_cmdSaveSQL[2] = {nullptr, nullptr};
    QCheckBox* m_chkAutoSaveSQL = nullptr;
    QCheckBox* m_chkSaveCustName = nullptr;
    QLineEdit* m_txtSQLPath = nullptr;
    QLineEdit* m_txtCSVPath = nullptr;
    QPushButton* m_cmdFont = nullptr;
    QPushButton* m_cmdSetting = nullptr;
    QPushButton* m_cmdSetMacro = nullptr;
    // What the controls not made yet hold.
    QString m_sqlPath;
    QString m_csvPath;
    bool m_queryShown = true;
    bool m_batchShown = true;
    AgentSender* m_sender = nullptr;
    SqlMacros m_macros;
    // The script batch is running: the replies of its statements must not
    // bring the buttons back, nor may a press start a second run inside it.
    bool m_batchRunning = false;
};

// Per-user settings of the console: application "DUnMere", section the
// program's name, keys "SQLPath" and "CSVPath"; application the program's
// name, section "txtSQL", keys "FontName" and "FontSize".
QString ConsoleFolderSetting(const QString& key);
bool SetConsoleFolderSetting(const QString& key, const QString& value);
