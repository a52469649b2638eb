#pragma once
// "客服記錄": the service-log window. One window serves the whole program:
// a new log for the selected store (ShowForm, modeless) or a stored log
// from the query list (ShowFormUPD, modal, with browsing over the caller's
// list). It is freed when it closes, so each later use starts afresh.
//
// Head bar elaHead, entry panel vsElastic1, history panel vsElastic2 (at
// the same place, one shown at a time) and status bar elaSBar. The
// statement texts, record filling and trail decisions live in ServLogSql,
// the database work in ServLogData; the window only calls them.
//
// Further tools of the window (history list, copy, repair slip, remote
// help) are added in their own source files: every control and the window
// values are public.
#include "service/ServLogData.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

class ElasticPanel;
class ViewerLauncher;
class frmVSPBlank;
class FlexGrid;
class QCheckBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct ServiceLogRec;
namespace ServLogSql {
struct Entry;
}

class fmServLog : public QDialog {
    Q_OBJECT
public:
    explicit fmServLog(QWidget* parent = nullptr);
    ~fmServLog() override;

    // The loaded window, or null when none is open.
    static fmServLog* current();
    // The loaded window, loaded (InitForm run) when none is open.
    static fmServLog* instance();
    // True while a log is being entered in the shown window: a stored log
    // cannot be opened then (ShowFormUPD only brings that window forward).
    static bool entryOpen();

    // A new log of the company, store and system code, shown modeless.
    // storeRNo: the store's register key (0: looked up by the names).
    static bool ShowForm(const QString& pvCorpName, const QString& pvCustName, const QString& pvAPID,
                         qint64 storeRNo = 0);
    // The stored log pvRNo, modal: returns when the window closes. keys
    // are column 0 (RNo) of the caller's list rows 1.. (keys[0] is grid row
    // 1), row the caller's grid row (1-based) of pvRNo.
    static bool ShowFormUPD(const QVariant& pvRNo, const QStringList& keys, int row);

    // ShowForm's and ShowFormUPD's steps before the window is shown
    // (tests call these alone).
    void loadNew(const QString& corpName, const QString& custName, const QString& apid, qint64 storeRNo = 0);
    void loadUPD(const QVariant& rno, const QStringList& keys, int row);

    void InitForm();
    void GetCustData();
    bool MoveData(ServiceLogRec& r);
    // Loads one stored log; false (window unchanged) when there is none.
    bool GetData(const QVariant& pvRNo);

    // Panel labels with an action.
    QLabel* Label10 = nullptr; // "預定處理日"
    QLabel* Label11 = nullptr; // "登錄時間"
    QLabel* Label13 = nullptr; // "完成日期"
    QLabel* lblNote = nullptr; // "備註(車號:)"

    // Head bar.
    ElasticPanel* elaHead = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdSwitchByType[2] = {nullptr, nullptr}; // "依類別檢視", "依類型檢視"
    QPushButton* cmdReturn = nullptr; // "主畫面"
    QPushButton* cmdCopy = nullptr; // "複製"
    QPushButton* cmdSwith = nullptr; // "檢視過往記錄", tag "SERVLOG"/"VIEW"

    // Entry panel.
    ElasticPanel* vsElastic1 = nullptr;
    QLineEdit* txtRno = nullptr; // hidden
    QLineEdit* txtServNo = nullptr; // hidden
    QLineEdit* txtCorpName = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtAPID = nullptr;
    QLineEdit* txtAPName = nullptr;
    QLineEdit* txtRecDate = nullptr;
    QLineEdit* txtRecTime = nullptr;
    QLineEdit* txtServType = nullptr;
    QLineEdit* txtServTypeD = nullptr;
    QCheckBox* chkFollowFlag = nullptr;
    QCheckBox* chkCaseFlag = nullptr;
    QLineEdit* txtProcessType = nullptr; // hidden
    QLineEdit* txtProcessTypeD = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtServiceUser = nullptr;
    QPlainTextEdit* txtProcessRmk = nullptr;
    QPlainTextEdit* txtFollowRmk = nullptr;
    QLineEdit* txtRemark = nullptr;
    QLineEdit* txtContact = nullptr;
    QLineEdit* txtProcessDate = nullptr;
    QLineEdit* txtCloseDate = nullptr;
    QPushButton* cmdServType = nullptr; // "[問題類型]"
    QPushButton* cmdSMS = nullptr; // "傳訊"
    QPushButton* cmdPic = nullptr; // "圖片"
    QPushButton* cmdRemark = nullptr; // "備註"
    QPushButton* cmdOK = nullptr; // "新增"
    QPushButton* cmdUPD = nullptr; // "更新"
    QPushButton* cmdPrint1 = nullptr; // "送修單"
    QPushButton* cmdVNC = nullptr; // "VNC連線"
    FlexGrid* fgNote = nullptr; // the store's notes (head store's in cyan)
    FlexGrid* fgMemo = nullptr; // contact rows: label, value

    // History panel.
    ElasticPanel* vsElastic2 = nullptr;
    FlexGrid* fgList = nullptr; // "RNO|問題類型|客服人員|處理人員|處理日|完成日"

    // Status bar.
    ElasticPanel* elaSBar = nullptr;
    ElasticPanel* elaMsg = nullptr;
    QPushButton* cmdCancel = nullptr; // "取消"

    // Window values.
    QString mvIPAddr;
    QString mvVNCPWD;
    QString mvViewMode = QStringLiteral("SERVLOG"); // "SERVLOG" or "VIEW"
    QStringList mvCallerKeys; // the caller's list (keys of rows 1..)
    bool mbHasCaller = false;
    int mvCallerRow = 0;
    bool mbUpdateMode = false;
    // The store the log is written for, as read when the log or the store
    // was taken (opening, loading a stored log, a company or store picked).
    ServLogData::LogStore mvStore;
    // The shown log as GetData read it: its update writes only over that.
    QString mvReadState;

    // The trail baselines (the Tag of txtUser and of txtProcessDate).
    QString userBaseline() const;
    QString processDateBaseline() const;

    // The status line message (DispElaMsg on elaMsg), also kept in gMsg.
    void showMessage(const QString& text);
    // What the boxes hold, as MoveData copies it.
    ServLogSql::Entry entry() const;
    // The trail baselines taken from the boxes as they are now.
    void takeBaselines();
    // Closes (and frees) the window, ending a modal show.
    void closeWindow();
    // The focus to the next tab stop after the field, as a Tab would.
    void moveOn(QWidget* from);

    // Extras (fmServLog_Extras.cpp): the history panel's detail boxes,
    // the history list, copy, repair slip, remote help and staff notice.
    QLineEdit* txtRecDate2 = nullptr; // "處理日期"
    QLineEdit* txtCloseDate2 = nullptr; // "完成日期"
    QLineEdit* txtUserID2 = nullptr; // "登錄人員"
    QPlainTextEdit* txtPMark = nullptr; // problem description
    QPlainTextEdit* txtFMark = nullptr; // processing history
    QLineEdit* txtNote = nullptr; // remark and contact
    // Without a type the store's logs, else every log whose type begins with it.
    void QueryLog(const QString& type = QString());
    void GetRecData(int row);
    void cmdSwitchByType_Click(int index);
    void fgList_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void cmdCopy_Click();
    void cmdPrint1_Click();
    // cmdPrint1_Click's steps before the modal preview; the preview form.
    frmVSPBlank* prepareSlip();
    void cmdVNC_Click();
    void cmdRemark_Click();
    void cmdPic_Click();
    void cmdSMS_Click();
    ViewerLauncher* viewers = nullptr; // the viewers started from this window

public slots:
    void cmdOK_Click();
    void cmdUPD_Click();
    void cmdCancel_Click();
    void cmdReturn_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdServType_Click();
    // Switching the panels (history list filled elsewhere); the base
    // version only swaps the panels and the tag.
    void cmdSwith_Click();

    // Pickers and field actions.
    void txtCorpName_DblClick();
    void txtCustName_DblClick();
    void txtAPID_DblClick();
    void txtAPName_DblClick();
    void txtServType_DblClick();
    void txtServTypeD_DblClick();
    void txtProcessTypeD_DblClick();
    void txtUser_DblClick();
    void txtServiceUser_DblClick();
    void txtRemark_DblClick();
    void txtProcessDate_DblClick();
    void txtCloseDate_DblClick();
    void txtRecDate_DblClick();
    void Label10_Click();
    void Label11_DblClick();
    void Label13_Click();
    // Key-down of a field (key codes as the forms speak them); true when
    // the key was consumed.
    bool fieldKeyDown(QWidget* field, int keyCode);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

protected:
    // The history panel, copy, repair slip and remote-help tools connect
    // their controls here (fmServLog_Extras.cpp); run once by the constructor.
    void wireExtras();

private:
    void buildHead();
    void buildEntry();
    void buildHistory();
    void buildStatus();
    void wireFields();
    void wireFieldEvents();
    void navigate(QWidget* field, int keyCode);
    // Opens the picker of a box that has one (F8 or a double click); false
    // for any other widget.
    bool runPicker(QWidget* box);
    void pickDate(QLineEdit* box);
    void showTrailList(const char* tag);
    void browse(int step);
    bool m_closing = false;
    // Centre and focus at the next activation (not after our own pickers).
    bool m_activatePending = true;
};
