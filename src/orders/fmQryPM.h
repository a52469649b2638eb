#pragma once
// "耗材訂貨單查詢": orders found by company, store, staff, ship and order
// dates and the not-shipped switch, with tax and totals, the current order's
// lines, and from a listed order its editing, its store's order history and
// its delivery slip; the detail and summary reports print from the same
// criteria. One window serves the program; the static operations reset it,
// run the steps before the modal show (loadEmpty / loadCustomer, which
// tests call alone) and show it.
#include "orders/QryPMRules.h"

#include <QDialog>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class ReportScript;

class fmQryPM : public QDialog {
    Q_OBJECT
public:
    explicit fmQryPM(DbConnection& conn, QWidget* parent = nullptr);
    ~fmQryPM() override;

    static bool ShowForm();
    static bool ShowQryCust(const QString& pvCorpName, const QString& pvCustName);
    void loadEmpty();
    void loadCustomer(const QString& corpName, const QString& custName);

    QryPMRules::Criteria criteria() const;

    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QLineEdit* txtUser;
    QLineEdit* txtSendDateB;
    QLineEdit* txtSendDateE;
    QLineEdit* txtOrderDateB;
    QLineEdit* txtOrderDateE;
    QCheckBox* chkNoSend;
    QPushButton* cmdQry;
    QPushButton* cmdClear;
    QPushButton* cmdPrint;
    QPushButton* cmdPrintSum;
    FlexGrid* fgOrder;
    FlexGrid* fgItem;
    QLineEdit* txtTotalAmt;
    QLineEdit* txtTotalTAX;
    QLineEdit* txtTotalAmtInTax;
    QPushButton* cmdUpdate;
    QPushButton* cmdPrintPM;
    QPushButton* cmdQryCustOrder;
    QPushButton* cmdCancel;
    ElasticPanel* elaMsg;

public slots:
    void cmdQry_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdPrintSum_Click();
    void cmdUpdate_Click();
    void cmdPrintPM_Click();
    void cmdQryCustOrder_Click();
    void cmdCancel_Click();
    void chkNoSend_Click();
    void fgOrder_AfterRowColChange(int newRow);
    // The list sorted by a column, then no order current.
    void fgOrder_Sort(int col);
    void txtCorpName_DblClick();
    void txtCustName_DblClick();
    void txtUser_DblClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitFrom();
    void showMessage(const QString& text);
    // The current order row, or -1 when the row buttons have none.
    int currentOrderRow() const;
    void emptyOrders();
    // The report drawn on the shared preview, shown modally.
    void showReport(const QString& title, const ReportScript& script);

    DbConnection& m_conn;
    int m_sortCol = -1;
    bool m_sortAscending = true;
};
