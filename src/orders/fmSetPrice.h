#pragma once
// "特殊價格設定": one product's special price set, changed or removed for
// any number of companies and stores at once, chosen in an outline of the
// store register. A new window at every opening (ShowForm); load() is the
// opening's steps before the modal show, which tests call alone.
#include <QDialog>
#include <memory>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class PriceOutline;
class QLabel;
class QLineEdit;
class QPushButton;

class fmSetPrice : public QDialog {
    Q_OBJECT
public:
    explicit fmSetPrice(DbConnection& conn, QWidget* parent = nullptr);
    ~fmSetPrice() override;

    static bool ShowForm();
    void load();

    PriceOutline& outline() const { return *m_outline; }

    QLabel* lblHead;
    QLineEdit* txtSTKNo;
    QLineEdit* txtSTKName;
    QLineEdit* txtPrice;
    QPushButton* cmdUPD;
    QPushButton* cmdCancel;
    FlexGrid* fgList;
    QLineEdit* txtFindText;
    QPushButton* cmdFind;
    QPushButton* cmdViewData;
    ElasticPanel* elaMsg;

public slots:
    void cmdUPD_Click();
    void cmdCancel_Click();
    void cmdFind_Click();
    void cmdViewData_Click();
    // A click on a data row: its selection toggled, then a company row
    // opened or closed, a store row's company named on the status panel.
    void fgList_Click(int row);
    void txtSTKNo_DblClick();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitForm();
    // The outline's hidden rows and selection onto the grid.
    void showRows();
    void showMessage(const QString& text);

    DbConnection& m_conn;
    std::unique_ptr<PriceOutline> m_outline;
};
