#pragma once
// "客服記錄查詢": the service staff's search of the service logs. Filters on
// company, store, system, problem type, processing kind, staff, remark,
// free text, processing and completion dates and a few flags; the result
// list; a listed log opens in the service-log window.
//
// One window serves the whole run: ShowForm makes it on first use and shows
// it modeless with the main window's store preset; "離開" hides it (filters
// and list kept), its close box ends it and the next ShowForm makes it anew.
//
// The filter fields, their pickers and leave checks, the presets and the
// list's layout live in fmQryServ.cpp; the buttons "查詢", "清除", "列印",
// "客服次數統計表", "離開" and the check boxes' keys in fmQryServ_Query.cpp.
#include <QDialog>
#include <QString>

namespace ServQuery {
struct Filter;
}
class ElasticPanel;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fmQryServ : public QDialog {
    Q_OBJECT
public:
    explicit fmQryServ(QWidget* parent = nullptr);
    ~fmQryServ() override;

    // The kept window, made (and loaded) when there is none; *made tells
    // whether this call made it.
    static fmQryServ* instance(bool* made = nullptr);
    // The kept window, or null when there is none.
    static fmQryServ* existing();

    // Opens the window modeless with the store preset. pbInit: the main
    // window's first call (applies the operator's font). No query runs.
    static void ShowForm(const QString& pvCorpName, const QString& pvCustName, const QString& pvAPID, bool pbInit);
    // ShowForm's steps on this window, before it is shown.
    void applyPresets(const QString& corpName, const QString& custName, const QString& apid, bool init);

    // Reads the back-office connection text and lays out the list.
    void Form_Load();
    // The list cut back to its heading row.
    void clearList();

    // Double click on the list: the current data row's log opens in the
    // service-log window.
    void fgList_DblClick();

    // The back-office connection text (DUNMERE / TOV / GAVODB), read at load.
    QString mvGAVOConnStr;

    // Head bar.
    ElasticPanel* elaHead;
    QLabel* lblHead1; // lblHead(1)
    QPushButton* cmdRpt;
    // Filter panel.
    ElasticPanel* vsElastic2;
    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QCheckBox* chkFollowFlag;
    QCheckBox* chkNotClosed;
    QLineEdit* txtAPID;
    QLineEdit* txtAPName;
    QLineEdit* txtRecDateB;
    QLineEdit* txtRecDateE;
    QLineEdit* txtServType;
    QLineEdit* txtServTypeD;
    QLineEdit* txtCloseDateB;
    QLineEdit* txtCloseDateE;
    QLineEdit* txtProcessTypeD;
    QLineEdit* txtProcessType; // never visible
    QLineEdit* txtRemark;
    QLineEdit* txtUser;
    QLineEdit* txtText;
    QCheckBox* chkOrder;
    QCheckBox* chkToday;
    QCheckBox* chkCaseFlag;
    QCheckBox* chkNoQry1; // never visible
    QPushButton* cmdQry;
    QPushButton* cmdClear;
    QPushButton* cmdPrint;
    // Result list and bottom bar.
    FlexGrid* fgList;
    ElasticPanel* elaSBar;
    ElasticPanel* elaMsg;
    QPushButton* cmdCancel;

public Q_SLOTS:
    // Defined in fmQryServ_Query.cpp.
    void cmdQry_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdRpt_Click();
    void cmdCancel_Click();

public:
    // The filter boxes and check boxes as the query reads them.
    ServQuery::Filter filter() const;

    // Key-down of chkFollowFlag, chkNotClosed and chkNoQry1 (fmQryServ_Query.cpp);
    // true when the key is used up.
    bool chk_KeyDown(QCheckBox* box, int keyCode);

    // The pickers (double click, F8 where the field has it).
    void txtCorpName_DblClick();
    void txtCustName_DblClick();
    void txtAPID_DblClick();
    void txtServType_DblClick();
    void txtProcessTypeD_DblClick();
    void txtUser_DblClick();
    void txtRemark_DblClick();
    void dateBox_DblClick(QLineEdit* box);

    // The checks made when a field is left; false keeps the focus there.
    bool txtAPID_Validate();
    bool txtServType_Validate();
    bool txtProcessTypeD_Validate();
    bool txtRemark_Validate();
    bool dateBox_Validate(QLineEdit* box);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Activate();
    // The field's picker; F8 true when asked for by the key.
    bool openPicker(QLineEdit* box, bool byF8);
    // The name of a typed code into its name box ("" for an unknown code).
    void showCodeName(const QString& codeType, const QString& code, QLineEdit* nameBox);
    // The keystroke after a picker: the focus moves on, so the leave check
    // runs on the new text.
    void tabOn();

    bool m_shownOnce = false;
};
