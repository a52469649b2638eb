#pragma once
// "訂購耗材": a consumables order for one store over the whole catalogue,
// at list or special prices, with pack rounding, 5 % tax and the totals.
// A new order opens on a new window (ShowForm_ADD); existing orders are
// opened, changed and deleted on one shared window (ShowForm).
//
// The static operations make or take the window, run the steps before the
// modal show (loadNew / loadOrder, which tests call alone) and show it.
#include "core/Money.h"
#include "dialogs/StatusLine.h"
#include "records/fdPM_H.h"

#include <QDialog>
#include <QString>
#include <memory>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class GridModel;
class OrderData;
class QLineEdit;
class QPushButton;

class fmOrder : public QDialog {
    Q_OBJECT
public:
    // Loading the window loads the catalogue (InitForm).
    explicit fmOrder(DbConnection& conn, QWidget* parent = nullptr);
    ~fmOrder() override;

    // A new order for the store on a new window, shown modally.
    // storeRNo: the store's register key (0: looked up by the names).
    static bool ShowForm_ADD(const QString& pvCorpName, const QString& pvCustName, const QString& pvGAVO_CustMark,
                             const QString& pvGAVONo, qint64 storeRNo = 0);
    // An existing order on the shared window, shown modally.
    static bool ShowForm(const QString& pvOrderNo);

    // ShowForm_ADD's and ShowForm's steps before the show.
    void loadNew(const QString& corpName, const QString& custName, const QString& mark, const QString& gavoNo,
                 qint64 storeRNo = 0);
    void loadOrder(const QString& orderNo);

    bool DispOrder(const QString& orderNo);
    void CalTotalAmt();
    void CheckSpecialPrice(const QString& corpName, const QString& custName);

    Money amountLimit() const { return m_limit; }
    QString keptMark() const { return m_mark; }
    GridModel& grid() const;

    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QLineEdit* txtRecDate;
    QLineEdit* txtRecTime;
    QLineEdit* txtUser;
    QLineEdit* txtRemark;
    QLineEdit* txtOrderDate;
    QLineEdit* txtSendDate;
    QLineEdit* txtTotalAmt;
    QLineEdit* txtTAX;
    QLineEdit* txtSumAmt;
    QLineEdit* txtOrderNo;
    QLineEdit* txtRno;
    QLineEdit* txtCloseFlag;
    FlexGrid* fgList;
    QPushButton* cmdQryCustOrder;
    QPushButton* cmdDelete;
    QPushButton* cmdUPD;
    QPushButton* cmdAddNew;
    QPushButton* cmdCancel;
    ElasticPanel* elaMsg;

public slots:
    void cmdAddNew_Click();
    void cmdUPD_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdQryCustOrder_Click();
    void fgList_BeforeEdit(int row, int col, bool& cancel);
    void fgList_ValidateEdit(int row, int col, QString& text, bool& cancel);
    void fgList_DblClick();
    void txtCorpName_DblClick();
    void txtCustName_DblClick();
    void txtUser_DblClick();
    void txtOrderDate_DblClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitForm();
    void showMessage(const QString& text);
    // A re-picked customer: list prices, then the customer's special prices,
    // then the lines with a quantity and the totals again.
    void repriceFor(const QString& corpName, const QString& custName);
    // The save checks and the limit question; true to go on.
    bool passesChecks();
    // A quantity refused in its editor stops a save; the refusal is said again.
    bool refusedQuantityStands();
    void setOrderMode(bool existing);
    void closeWindow();

    DbConnection& m_conn;
    std::unique_ptr<OrderData> m_data;
    Money m_limit;
    QString m_gavoNo;
    QString m_mark = QStringLiteral("[]");
    PM_HRec m_loaded; // the order as read, for what the form does not show
    QString m_refusal; // what the status line said of the refused quantity
    RefusalMessages m_packRefusals; // what the status line said of a refused pack
    int m_takenRow = -1; // the line whose quantity an editor just took
};
