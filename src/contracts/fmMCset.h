#pragma once
// "fmMCset": the maintenance-contract terms of the stores the main window
// hands over, one grid row per store, each accepted cell written at once;
// the second page edits the e-invoice service terms of the grid's current
// store and saves them with one update.
//
// One window serves the run: ShowForm makes it on first use, "離開" only
// hides it, and its close box unloads it, so the next opening starts afresh.
// The statement texts and checks live in MCsetRules, the database work in
// MCsetData; the window only calls them.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class MCsetData;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace MCsetRules {
struct EITerms;
struct Refusal;
enum class Box;
}

class fmMCset : public QDialog {
    Q_OBJECT
public:
    explicit fmMCset(DbConnection& conn, QWidget* parent = nullptr);
    ~fmMCset() override;

    // The window of the run on the central connection, made on first use;
    // null without a central connection.
    static fmMCset* instance();
    // Fills the grid with the stores' lines (RNo, company, store, MCDateE,
    // MCAmt, M01..M12, Remark, TAB-joined), centres the window and shows it
    // modally; true when shown.
    static bool ShowForm(const QStringList& lines);

    // The grid cut back to its header row, then one row per line.
    void setLines(const QStringList& lines);
    // What the modal show does first: row 1 current and its terms loaded.
    void prepareShow();
    void ShowForm();

    // Loads the e-invoice terms of grid row row into the second page.
    void QueryEIData(int row);

    QTabWidget* tabPage = nullptr;
    ElasticPanel* elapage[2] = {nullptr, nullptr};
    FlexGrid* fgList = nullptr;
    ElasticPanel* elaSBar = nullptr;
    ElasticPanel* elaMsg = nullptr;
    QPushButton* cmdCancel = nullptr;

    QLineEdit* txtCorpName = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtEIOpenDate = nullptr;
    QLineEdit* txtEIPeriod = nullptr;
    QLineEdit* txtEIFee = nullptr;
    QLineEdit* txtEIBillDate = nullptr;
    QLineEdit* txtFirstAmt = nullptr;
    QLineEdit* txtEIEndDate = nullptr;
    QLineEdit* txtEIRemark = nullptr;
    QLineEdit* txtRNo = nullptr;
    QPushButton* cmdCalcFirstFee = nullptr;
    QPushButton* cmdSave = nullptr;

public slots:
    void cmdCancel_Click();
    void cmdCalcFirstFee_Click();
    void cmdSave_Click();
    void fgList_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void fgList_BeforeEdit(int row, int col, bool& cancel);
    // The cell update; cancel keeps the cell's text as it was, and an edit
    // of a store deleted meanwhile stays in the cell's editor as typed.
    void fgList_ValidateEdit(int row, int col, QString& text, bool& cancel);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildGridPage();
    void buildTermsPage();
    void Form_Load();
    void wireTermBoxes();
    // The status line with its flash and beeps.
    void showMessage(const QString& text);
    MCsetRules::EITerms boxes() const;
    // The term boxes show a store's terms as read.
    void showTerms(const MCsetRules::EITerms& t);
    QLineEdit* boxOf(MCsetRules::Box box) const;
    // Shows a refusal and moves to its box; false when there is none.
    bool refused(const MCsetRules::Refusal& r);
    // The check on leaving a date box or a whole-number box.
    bool checkBox(QLineEdit* box, bool date);

    std::unique_ptr<MCsetData> m_data;
    // The billing date the page's terms were read with ("" when none).
    QString m_readBillDate;
    // The names the page's store was read under, which its save holds it by
    // with its key.
    QString m_readCorp;
    QString m_readCust;
    bool m_filling = false;
};
