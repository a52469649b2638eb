#pragma once
// "查詢/補印繳費單": the bill office's window on the bill table. The page
// "查詢/補印" lists bills by company, store, operator, due date, bill date
// and type, shows or hides paid and void bills, corrects an amount in place,
// settles, invoices and reprints the current bill and prints the list; the
// page "電子發票作業" holds the e-invoice fee work and its own pair of date
// boxes. One window serves the program; "離開" hides it.
#include "core/GridModel.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QString>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class frmVSPBlank;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace QueryBillRules {
struct Filters;
}
namespace QueryBillData {
enum class Moved;
}

class fmQueryBill : public QDialog {
    Q_OBJECT
public:
    explicit fmQueryBill(DbConnection& conn, QWidget* parent = nullptr);
    ~fmQueryBill() override;

    // The one window (made on first use over the central connection), or
    // null when there is no connection.
    static fmQueryBill* instance();
    // The window with the store's bills listed, shown modeless; nothing for
    // an empty company or store.
    static bool ShowByCust(const QString& pvCorpName, const QString& pvCustName);
    // ShowByCust's steps before the show; false when nothing is to be shown.
    bool loadByCust(const QString& corpName, const QString& custName);

    QueryBillRules::Filters filters() const;
    void showMessage(const QString& text);
    // The grid row the settlement buttons act on: the current row while it
    // is shown and highlighted, else -1.
    int currentBillRow() const;
    // The shown data rows the operator selected, in grid order.
    QList<int> selectedRows() const;
    // Hidden grid rows follow the model's flags.
    void syncHiddenRows();
    // Sorts the data rows by a column, the other way at each call for the
    // same column.
    void sortBy(int col);

    // The reprint and the list report up to their previews (null when there
    // is nothing to show); the click handlers show them modally.
    frmVSPBlank* reprint();
    frmVSPBlank* buildReport();

    ElasticPanel* elaHead = nullptr;
    QTabWidget* tagPage = nullptr;
    // Page "查詢/補印".
    QLineEdit* txtCorpName = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtDueDateB = nullptr;
    QLineEdit* txtDueDateE = nullptr;
    QLineEdit* txtBillDateB[2] = {}; // index 0 on the e-invoice page
    QLineEdit* txtBillDateE[2] = {};
    QRadioButton* optBillType[2] = {}; // "全部", "電子發票交費單"
    QPushButton* cmdExportSale = nullptr; // "轉入銷售單"
    QPushButton* cmdPrintRpt = nullptr; // "列印"
    QPushButton* cmdQuery = nullptr; // "查詢"
    FlexGrid* fgList = nullptr;
    QCheckBox* chkPaid = nullptr; // "已付款"
    QCheckBox* chkVoid = nullptr; // "作廢"
    QPushButton* cmdInvoice = nullptr; // "開立發票"
    QPushButton* cmdPaid = nullptr; // "收款"
    QPushButton* cmdVoid = nullptr; // "作廢"
    QPushButton* cmdPrint = nullptr; // "補印"
    // Page "電子發票作業" (fmQueryBill_EInv.cpp).
    QWidget* pageEInv = nullptr;
    QLineEdit* txtEICorpName = nullptr;
    QPushButton* txtQueryEI = nullptr; // " 查詢"
    QLineEdit* txtEIUserID = nullptr; // "開單人員"
    QPushButton* cmdPrintEI = nullptr; // "列印繳費單"
    QPushButton* cmdPrintList = nullptr; // "列印繳費清單"
    QPushButton* cmdPrintEIList = nullptr; // "補印繳費清單"
    QPushButton* cmdPrintEIList2 = nullptr; // "分區繳費清單"
    QRadioButton* optSales[4] = {}; // "台北", "澄岳台中", "澄岳新竹", "澄岳高雄"
    FlexGrid* fgEInv = nullptr;
    FlexGrid* fgTemp = nullptr; // hidden work grid of the regional list
    GridModel& einv() { return m_einv; }
    GridModel& temp() { return m_temp; }
    // The e-invoice runs and lists up to their previews (null when nothing
    // is shown); the click handlers show them modally.
    frmVSPBlank* runEI(bool slips);
    frmVSPBlank* PrintEIList();
    frmVSPBlank* buildRegionList();
    // Today as the e-invoice work sees it (tests set it).
    QDate today() const;
    void setToday(const QDate& d) { m_today = d; }
    // Status bar.
    ElasticPanel* elaMsg = nullptr;
    QPushButton* cmdCancel = nullptr; // "離開"

    GridModel& list() { return m_list; }

public Q_SLOTS:
    void cmdQuery_Click();
    void chkPaid_Click();
    void chkVoid_Click();
    void cmdInvoice_Click();
    void cmdPaid_Click();
    void cmdVoid_Click();
    void cmdPrint_Click();
    void cmdPrintRpt_Click();
    void cmdExportSale_Click();
    void cmdCancel_Click();
    void fgList_BeforeEdit(int row, int col, bool& cancel);
    void fgList_ValidateEdit(int row, int col, QString& text, bool& cancel);
    void txtQueryEI_Click();
    void cmdPrintEI_Click();
    void cmdPrintList_Click();
    void cmdPrintEIList_Click();
    void cmdPrintEIList2_Click();
    void fgEInv_BeforeEdit(int row, int col, bool& cancel);
    void fgEInv_AfterEdit(int row, int col);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildListPage(QWidget* page);
    void buildEInvPage(QWidget* page);
    void attachDateCheck(QLineEdit* box, const QString& refusal, bool trimmed);
    void pickList(QLineEdit* box, const QString& sql);
    void pickDate(QLineEdit* box);
    void fitColumns();
    // currentBillRow for a button: with no bill chosen the status line asks
    // the operator to choose one.
    int chosenBillRow();
    // The row's cell and key.
    QString cell(int row, int col) const;
    qint64 keyOf(int row) const;
    void colourRow(int row);
    // Whether the row's bill, read again, is still what the row shows (its
    // state, amount and remark): where it is not the clerk is told (for the
    // button 作廢 or 收款 as its refusal says where the state forbids it) and
    // the row shows the bill as stored; a bill gone is told. False also
    // after a failed read (reported under tag).
    bool billAsShown(int row, bool voidButton, const QString& tag);
    void showStored(int row, const QStringList& stored);
    // A move's outcome: true when written; else the clerk is told why.
    bool moved(int row, QueryBillData::Moved outcome, bool voidButton, const QString& tag);
    bool einvKey(QLineEdit* box, QEvent* e);
    // The collection lists' range check; false with the message shown.
    bool listRange(QDate* from, QDate* to);
    DbConnection& m_conn;
    GridModel m_list;
    GridModel m_einv;
    GridModel m_temp;
    QDate m_today;
    // The amount the status line told the clerk a bill holds, after another
    // console changed it under an edit (by key): the next commit writes over
    // that one. Dropped at a query.
    QHash<qint64, QString> m_toldAmount;
    int m_sortCol = -1;
    bool m_sortDescending = false;
};
