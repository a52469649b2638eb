#pragma once
// "耗材出貨作業": the day's deliveries posted against the open consumables
// orders. The operator lists the open orders of a planned date, may cut the
// quantity shipped of any line, and posts: each order gets its ship date,
// handler and shipped total, each line its shipped quantity and amount; with
// "自動產生銷貨單" each order also becomes a back-office sales slip, and a
// delivery slip is printed for each.
//
// One window for the program's life; ShowForm resets it and shows it
// modally (tests call prepare() alone).
#include <QDialog>
#include <memory>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ShipmentPosting;

class fmPMOut : public QDialog {
    Q_OBJECT
public:
    explicit fmPMOut(DbConnection& central, QWidget* parent = nullptr);
    ~fmPMOut() override;

    void ShowForm();
    // ShowForm's steps before the modal show.
    void prepare();

    ShipmentPosting& posting() { return *m_posting; }

    ElasticPanel* elaHead;
    QLabel* lblHead;
    QLineEdit* txtOrderDate;
    QPushButton* cmdQry;
    QCheckBox* chkAutoGAVO;
    FlexGrid* fgList;
    QLineEdit* txtSendDate;
    QLineEdit* txtUser;
    QPushButton* cmdClear;
    QPushButton* cmdOK;
    ElasticPanel* elaSBar;
    ElasticPanel* elaMsg;
    QPushButton* cmdExit;

public slots:
    void cmdQry_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdExit_Click();
    void chkAutoGAVO_Click();
    void txtUser_DblClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override; // Esc and the close box hide, as 離開 does

private:
    void InitForm();
    void showMessage(const QString& text);
    // The grid rows the operator selected (whole rows or cells).
    QList<int> selectedRows() const;
    void PrintPM(const QList<int>& headerRows, const QString& shipDateText);
    // Enter or Tab that took a typed quantity: the same column of the next
    // row that takes one, header rows passed over; nowhere after the last
    // line.
    void moveToNextQuantity();

    QString m_refusal; // what the status line said of the refused quantity

    DbConnection& m_central;
    std::unique_ptr<ShipmentPosting> m_posting;
};
