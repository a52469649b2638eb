#pragma once
// "耗材出貨查詢": the company, store, ship dates and products the four
// shipment reports cover, and their buttons. One window, modal, hidden on
// leaving so the product selection stays; closed with its close box it is
// loaded afresh next time. load() is ShowForm's steps before the modal show,
// which tests call alone.
#include "shipping/ShipmentReports.h"

#include <QDialog>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fmQryPM2 : public QDialog {
    Q_OBJECT
public:
    explicit fmQryPM2(DbConnection& conn, QWidget* parent = nullptr);
    ~fmQryPM2() override;

    static bool ShowForm();
    void load();

    ShipmentReportRules::Criteria criteria() const;
    // The chosen products, top to bottom: every row when 選擇所有耗材 is not
    // unticked, else the selected rows.
    QList<ShipmentReports::Product> chosenProducts() const;

    QLabel* lblHead;
    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QLineEdit* txtSendDateB;
    QLineEdit* txtSendDateE;
    FlexGrid* fgProd;
    QCheckBox* chkSelectAllProd;
    QPushButton* cmdPrintSum;
    QPushButton* cmdPrintSum2;
    QPushButton* cmdPrintSum3;
    QPushButton* cmdPrint;
    QPushButton* cmdClear;
    QPushButton* cmdCancel;
    ElasticPanel* elaMsg;

public slots:
    void cmdPrint_Click();
    void cmdPrintSum_Click();
    void cmdPrintSum2_Click();
    void cmdPrintSum3_Click();
    void cmdClear_Click();
    void cmdCancel_Click();
    void txtCorpName_DblClick();
    void txtCustName_DblClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void InitFrom();
    void print(ShipmentReports::Kind kind);
    void showMessage(const QString& text);

    DbConnection& m_conn;
};
