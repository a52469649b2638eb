#pragma once
// "繳費單列印": one payment slip for one store on demand. Opened filled from
// the store's register row, its back-office address, the operator's name and
// today's date; "列印" checks the entries, stores the slip ("未收") with its
// number and barcodes and shows it in a new preview. One form serves the
// program; it hides between uses.
#include <QDate>
#include <QDialog>
#include <QString>

class DbConnection;
class ElasticPanel;
class frmVSPBlank;
class QLineEdit;
class QPushButton;
struct BillRec;
namespace PrintBillRules {
struct Entry;
}

class fmPrintBill : public QDialog {
    Q_OBJECT
public:
    explicit fmPrintBill(DbConnection& conn, QWidget* parent = nullptr);
    ~fmPrintBill() override;

    // The one form, made on first use over the central connection.
    static fmPrintBill* instance();
    // Fills the form for the store and shows it modally; nothing is shown
    // for an empty company or store or a store without a register row. A
    // store handed with its register key (a store grid row's) is that store
    // only: the row read under those names has that key, or the store is
    // not in the register.
    static bool ShowByCust(const QString& pvCorpName, const QString& pvCustName, qint64 storeRNo = 0);

    // ShowByCust's steps before the modal show; false when there is nothing
    // to show.
    bool loadByCust(const QString& corpName, const QString& custName, qint64 storeRNo = 0);
    // Re-reads the address part for the company and store in the boxes.
    void GetAddr();
    // Fills, checks and stores the slip; false with the reason shown.
    bool SaveBill(BillRec& r);
    // "列印" up to the preview, which it returns (null when nothing was
    // stored); cmdPrint_Click shows it.
    frmVSPBlank* printSlip();
    PrintBillRules::Entry entry() const;
    void showMessage(const QString& text);
    // Today as the form sees it (tests set it).
    QDate today() const;
    void setToday(const QDate& d) { m_today = d; }

    ElasticPanel* elaHead = nullptr; // "繳費單列印"
    QLineEdit* txtCorpName = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtCustTitle = nullptr;
    QPushButton* cmdInvFlag = nullptr; // "發票狀態"
    QLineEdit* txtInvFlag = nullptr; // locked
    QLineEdit* txtBillMonthB = nullptr;
    QLineEdit* txtBillMonthE = nullptr;
    QLineEdit* txtPayAmt = nullptr;
    QLineEdit* txtDueDate = nullptr;
    QLineEdit* txtContact = nullptr;
    QLineEdit* txtZIP = nullptr;
    QLineEdit* txtBillAddr1 = nullptr;
    QLineEdit* txtBillAddr2 = nullptr;
    QLineEdit* txtPayDetail[5] = {}; // txtPayDetail1 .. txtPayDetail5
    QLineEdit* txtRemark = nullptr;
    QLineEdit* txtBillType = nullptr;
    QLineEdit* txtUserID = nullptr;
    QPushButton* cmdPrint = nullptr; // "列印"
    QPushButton* cmdCancel = nullptr; // "離開"
    ElasticPanel* elaMsg = nullptr;

    // The back-office customer number of the store the form was opened for.
    QString mvCustNo;

public Q_SLOTS:
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdInvFlag_Click();
    void txtCorpName_DblClick();
    void txtCustName_DblClick();
    void txtUserID_DblClick();
    void pickMonth(QLineEdit* box);
    void txtDueDate_DblClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void attachChecks();
    void moveOn(QWidget* from);
    DbConnection& m_conn;
    QDate m_today;
    // The store mvCustNo belongs to, with its register key.
    QString m_custNoCorp, m_custNoCust;
    qint64 m_custNoRNo = 0;
};
