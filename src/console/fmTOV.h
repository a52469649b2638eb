#pragma once
// The main window, the hub of the console. Created once by the start
// procedure after the central connection is open, kept in gMainForm and
// shown; the program ends through its exit.
//
// It is a shell: the head band, the page control with its nine pages, the
// feature strip and the status band. Each page's logic lives elsewhere: the
// register on page 0 (CustomerPage, StoreRegister), the SQL console
// (SqlConsole), the settings page (SettingsPage); the window's own rules
// (page guards, exit, start-up texts) in MainWindowRules.
//
// The store agent's session (AgentSession) belongs to the window: one
// connection at a time. fmTOV_Agent.cpp wires it to the controls (lamps,
// lblMode, lblStatus, the result grid's model; the command log is page 6's) and
// to the SQL console, whose sender it is.
#include "console/FeatureButtons.h"
#include "sqlconsole/SqlConsole.h"
#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "remote/IdMenuPage.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class AgentSession;
class CommandLogPage;
class DataFilesPage;
class ElasticPanel;
class FlexGrid;
class GridModel;
class PageTabs;
class ProgramOutputWindow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class ResultGridMenu;
class SettingsPage;
class SqlConsole;
class StoreBatchRun;
class StoreToolRunner;
class StoreRegister;

class fmTOV : public QMainWindow, public SqlConsoleHost, public CustomerPageHost, public IdMenuHost {
    Q_OBJECT
public:
    explicit fmTOV(QWidget* parent = nullptr);
    ~fmTOV() override;

    // ---- public operations --------------------------------------------------
    Q_INVOKABLE void JumpToCust(const QString& company, const QString& store);
    bool LoadText(const QString& fileName, QString& text);
    bool SaveText(const QString& fileName, const QString& text);

    // ---- SqlConsoleHost / CustomerPageHost -------------------------------------
    void DispElaMsg(const QString& text) override;
    void SetPanelText(const QString& text) override;
    bool UpdateQJTCPSrv() override;
    void ApplyFont() override;
    void ShowNotice(const QString& text) override;
    // The connection's names (the saved commands carry them).
    QString CorpName() const override;
    QString CustName() const override;
    void SetCurrentStore(const CurrentStore& store) override;
    QString GavoConnText() const override { return mvGAVODB; }
    void FitBatchList() override;
    void NotAvailable() override;

    // ---- procedures -----------------------------------------------------------
    void Form_Load();
    void tabPage_Switch(int oldPage, int newPage, bool& cancel);
    void cmdExit_Click();
    void cmdConnect_Click();
    void cmdClose_Click();
    void cmdClearMark_Click();
    void cmdRemoveCust_Click();
    void cmdExecBatch_Click();
    // The store tools below the store grid; ping and the FTP test return
    // their output window (nullptr when nothing was started).
    ProgramOutputWindow* cmdECHO_Click();
    ProgramOutputWindow* cmdTestFTP_Click();
    void cmdVNC_Click();
    bool txtPortNo_Validate();
    // The remote-desktop viewer of the settings is installed.
    bool ViewerFound() const;
    void cmdFrozenCols_Click();
    void cmdFrozenRows_Click();
    // The program update from the office's share at exit (office computers only).
    void UpdateTOV();
    // The store-side operators of page 7, reloaded.
    void QueryUser();
    // What ends the program (tests replace it).
    void setProgramEnder(std::function<void()> ender) { m_endProgram = std::move(ender); }

    // ---- parts ------------------------------------------------------------------
    PageTabs* tabPage;
    CustomerPage* page0;
    // The page at index made, if it is one made on first use.
    void makePage(int index);
    // The command log; made the first time it is asked for. The session
    // writes its log into logModel() from the start.
    CommandLogPage* page6();
    GridModel* logModel() const { return m_log; }
    // The store's operators and their rights; made the first time it is asked for.
    IdMenuPage* page7();
    // The settings; made the first time it is asked for, with the macros
    // the console read at start-up.
    SettingsPage* page8();
    SqlConsole* console;
    // The connection to the store's agent.
    AgentSession* session;
    StoreRegister& storeRegister() { return page0->storeRegister(); }

    // ---- head band ---------------------------------------------------------------
    ElasticPanel* elaHead;
    QLabel* lblHead[3];
    // ---- feature strip -------------------------------------------------------
    ElasticPanel* elaCustLog;
    QPushButton* cmdServInput;
    QPushButton* cmdQryServLog;
    QPushButton* cmdPrintCust;
    QPushButton* cmdUpdOrder;
    QPushButton* cmdOrder;
    QPushButton* cmdClearMark;
    QPushButton* cmdMC;
    QPushButton* cmdPrintBill;
    QPushButton* cmdReprintBilll;
    // ---- status band ---------------------------------------------------------
    ElasticPanel* elaSBar;
    QLabel* lblMode;        // the connection's mode text
    ElasticPanel* elaMsg;
    QLabel* lblStatus;      // the connected store's system code and databases; its tag the login tag
    QPushButton* cmdWarranty;
    QPushButton* cmdTestKDU;
    QPushButton* cmdExit;
    // ---- page 1 --------------------------------------------------------------
    // The SQL console's page, made the first time it is shown or asked for;
    // its controls below are null until then. The result grid's rows live in
    // mfgResult from start-up.
    QWidget* page1();
    QCheckBox* chkUseMenu = nullptr;
    FlexGrid* fgSQL = nullptr; // shows mfgResult, the record sets' grid
    QPushButton* cmdFrozenRows = nullptr;
    QPushButton* cmdFrozenCols = nullptr;
    QPushButton* cmdSaveData = nullptr;
    QMenu* pupData = nullptr; // gridMenu's
    ResultGridMenu* gridMenu = nullptr;
    // ---- page 2 --------------------------------------------------------------
    // The data files, made the first time it is asked for; its handlers also
    // serve cmdSaveData.
    DataFilesPage* page2();
    // ---- page 3 --------------------------------------------------------------
    // The batch over stores, made the first time it is shown or asked for;
    // its controls below are null until then. The register's batch list
    // lives in batchList() from start-up.
    QWidget* page3();
    GridModel* batchList() const { return m_batchList; }
    FlexGrid* fgCustList = nullptr;
    QCheckBox* chkExecFailure = nullptr;
    QPushButton* cmdRemoveCust = nullptr;
    QPushButton* cmdExecBatch = nullptr;
    // ---- page 4 --------------------------------------------------------------
    // The feature buttons' page, made the first time it is asked for; its
    // controls below are null until then.
    QWidget* page4();
    QPushButton* cmdCQuery = nullptr;
    QPushButton* cmdQryBulletin = nullptr;
    QPushButton* cmdQryPM = nullptr;
    QPushButton* cmdOutPM = nullptr;
    QPushButton* cmdProdQry = nullptr;
    QPushButton* cmdSetPrice = nullptr;
    QLineEdit* txtExportDir = nullptr;
    QLineEdit* txtCorpName = nullptr;
    QPushButton* cmdExportIP = nullptr;
    QPushButton* cmdPrintEICust = nullptr;
    QCheckBox* chkStopUse = nullptr;
    QPushButton* cmdPrintEICheck = nullptr;
    FlexGrid* fgTemp = nullptr;
    FlexGrid* fgSales = nullptr;
    // ---- page 5 --------------------------------------------------------------
    // The help text (TOVHelp.txt beside the program), made and read the first
    // time it is asked for; txtHelp is null until then.
    QWidget* page5();
    QPlainTextEdit* txtHelp = nullptr;

    // ---- window fields ---------------------------------------------------------
    QString mvGAVODB;
    QString mvDBCode = QStringLiteral("01");
    GridModel* mfgResult = nullptr;
    // The current store (the last store row clicked), for the feature forms.
    // While a store is connected its names stay the connection's: the
    // caption, the command log and the saved commands name that store.
    const CurrentStore& currentStore() const { return m_store; }
    // The agent's main-menu database, set at login.
    QString mvMenuDB;

    // True when the green lamp shows: logged in to a store's agent.
    bool loggedIn() const;
    // lblStatus's tag: the store's database type and the agent's version.
    QString LoginTag() const;
    // What the message panel shows when it is emptied: "執行中...." while a
    // command waits for its reply, else nothing.
    QString BusyCaption() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitForm();
    // The window's own font (the operator's font may take its place).
    static QFont windowFont();
    // The head band's labels, 0 to 2.
    static QFont headFont(int label);
    static QString headCaption(int label);
    void buildHead();
    void buildStrip();
    void buildStatusBand();
    QWidget* buildPage1();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    // Puts a page made on first use in its tab's place, as start-up treats
    // its own controls (the operator's font, the buttons' places, the form
    // buttons' openers).
    void placePage(int index, QWidget* page);
    // page itself, made by build and placed at index the first time.
    QWidget* pageOnce(QWidget*& page, int index, QWidget* (fmTOV::*build)());
    void wireAgent();
    void wireStoreTools();
    void showLamp(int lamp);
    void onAgentMessage(int kind, const QString& text);
    void onAgentClosed();
    void onResultFilled(GridModel* grid);
    void loadSystemCodes();
    void testBackOfficeLink();
    // The buttons of FormButtons(): each asks for its form with the selected store.
    void connectFormButtons(QWidget* root);
    void openFormOf(const MainWindow::FormButton& b);

public:
    // The daily bulletin: index 1 edits a day's note, index 2 lists from today.
    void lblHead_DblClick(int index);
    void cmdQryBulletin_Click();
    void cmdSetMQ_Click();

private:
    void cmdPic_Click();
    QList<FeatureButtons::StoreName> selectedStores() const;
    void listBulletin(const QDate& from, const char* tag);

    GridModel* m_log = nullptr;
    GridModel* m_batchList = nullptr;
    QWidget* m_page1 = nullptr;
    // The SQL page is being turned to with no place of the clerk's on it:
    // the keys go to its command box.
    bool m_consoleKeysToBox = false;
    QWidget* m_page3 = nullptr;
    // What the login said of the main-menu box before the SQL page was made.
    bool m_useMenuEnabled = true;
    CommandLogPage* m_page6 = nullptr;
    IdMenuPage* m_page7 = nullptr;
    SettingsPage* m_page8 = nullptr;
    DataFilesPage* m_page2 = nullptr;
    QWidget* m_page4 = nullptr;
    QWidget* m_page5 = nullptr;
    // Holds the console's controls until the page that shows them is made.
    QWidget* m_shelf = nullptr;
    bool m_exiting = false;
    std::function<void()> m_endProgram;
    CurrentStore m_store;
    bool m_qryServShown = false; // the held service-log query form exists
    std::unique_ptr<StoreBatchRun> m_batchRun;
    std::unique_ptr<StoreToolRunner> m_tools;
    // The port box's filter calls back into the window: it goes before the
    // window's own parts, whose closing moves the focus out of the box.
    QObject* m_portBoxFilter = nullptr;
};
