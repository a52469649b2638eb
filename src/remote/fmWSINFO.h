#pragma once
// The workstation register "工作站資訊": the workstations of a company or
// of one of its stores, added, changed and deleted in place; "選擇" hands
// the chosen workstation's connection values back to the caller.
//
// ShowForm is begin() + the modal show + end(); tests drive begin(), the
// controls and end() without waiting on a window.
#include <QDialog>
#include <QString>

#include "remote/WsInfo.h"

class ElasticPanel;
class FlexGrid;
class GridModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fmWSINFO : public QDialog {
    Q_OBJECT
public:
    explicit fmWSINFO(QWidget* parent = nullptr);
    ~fmWSINFO() override;

    // The one dialog of the program (created on first use).
    static fmWSINFO& instance();

    // The arguments are written only when the operator chose a workstation
    // with "選擇"; true whenever the dialog was shown. storeRNo: the store's
    // register key, read with its names from the row that opened the
    // dialog (0: the store of the names when it opens); a store that no
    // longer has the names is refused, the clerk told, and nothing shown.
    bool ShowForm(QString& pvCorpName, QString& pvCustName, QString& pvTCPSrv, QString& pvVNCPort, QString& pvVNCPWD,
                  QString& pvIP, QString& pvPWD, qint64 storeRNo = 0);
    // ShowForm's steps before and after the modal show; begin is false when
    // the store is refused.
    bool begin(const QString& corpName, const QString& custName, qint64 storeRNo = 0);
    void end(QString& pvCorpName, QString& pvCustName, QString& pvTCPSrv, QString& pvVNCPort,
             QString& pvVNCPWD, QString& pvIP, QString& pvPWD) const;

    bool selected() const { return m_selected; }
    GridModel& list() const;
    QString statusText() const;

    QLabel* lblHead;
    FlexGrid* fgList;
    QLineEdit* txtRNo;
    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QLineEdit* txtComputerName;
    QLineEdit* txtPosID;
    QLineEdit* txtWSIP;
    QLineEdit* txtVNCPort;
    QLineEdit* txtVNCPWD;
    QLineEdit* txtTCPSrv[5];
    QLineEdit* txtRemark;
    QCheckBox* chkFTPServer;
    QCheckBox* chkDBServer;
    QLabel* Label1;         // 客戶名稱
    QLabel* Label2;         // 分店名稱
    QLabel* Label7;         // VNC密碼
    QLabel* lblTCPSrv[5];
    QPushButton* cmdSelect;
    QPushButton* cmdUpdate;
    QPushButton* cmdAddNew;
    QPushButton* cmdDelete;
    QPushButton* cmdExit;
    ElasticPanel* elaMsg;

public slots:
    void cmdSelect_Click();
    void cmdUpdate_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void cmdExit_Click();
    void fgList_Click();
    void Label1_Click();
    void Label2_Click();
    void Label7_Click();
    void lblTCPSrv_Click(int index);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // False when the store the dialog was opened for by its key no longer
    // has the names: nothing is listed, and the clerk is told.
    bool QryData();
    void DispData();
    void clearBoxes();
    void refreshData(qint64 key, bool makeCurrent);
    bool isDataRow(int row) const;
    void save(bool isNew);

    QString m_corp;
    QString m_store;
    qint64 m_storeRNo = 0; // the key the dialog was opened with
    WsInfo::StoreKeys m_storeKeys; // the listed stores' keys, read with the list
    QString m_address;
    QString m_vncPort;
    QString m_vncPwd;
    QString m_port;
    QString m_password;
    bool m_selected = false;
};
