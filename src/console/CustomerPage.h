#pragma once
// Page 0 "連線" of the main window: the company list, the store grid, the
// system code, the lamps and the connection buttons, and the register's
// buttons. It handles what the operator does on the two grids (company
// pick, store click and batch mark, keys, the edit guard) through the
// store register; what the window owns (the status line, the current
// store, the back-office text) it asks of its host.
#include "core/CurrentStore.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class FlexGrid;
class GridModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StoreRegister;

class CustomerPageHost {
public:
    virtual ~CustomerPageHost();
    // The message panel: flash and beeps, or the plain caption.
    virtual void DispElaMsg(const QString& text) = 0;
    virtual void SetPanelText(const QString& text) = 0;
    // The click on a store: the window's current store.
    virtual void SetCurrentStore(const CurrentStore& store) = 0;
    virtual QString GavoConnText() const = 0;  // mvGAVODB
    virtual void FitBatchList() = 0;           // fgCustList's columns to their content
    virtual void NotAvailable() = 0;           // a feature this program does not have yet
};

// A lamp of the connection: a filled circle.
class LampWidget : public QWidget {
    Q_OBJECT
public:
    LampWidget(const QColor& color, QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_color;
};

class CustomerPage : public QWidget {
    Q_OBJECT
public:
    CustomerPage(CustomerPageHost& host, GridModel& fgCustList, QWidget* parent = nullptr);
    ~CustomerPage() override;

    StoreRegister& storeRegister() { return *m_register; }

    // The day the register's colour rules count from (today unless a test sets it).
    void setToday(const QDate& d) { m_today = d; }
    QDate today() const;

    // The store of the selected row of fgIP with the system code beside it;
    // company and store are empty when no data row is selected.
    CurrentStore selectedStore() const;
    bool hasStoreRow() const;
    // The selected company of fgCorp ("" when none).
    QString selectedCompany() const;
    // Asked first by every path that hands the selected store row on to
    // something that finds the store by the names the row shows: true when
    // the row's store, read by its key, still has those names, or when no
    // store row is selected (no store is handed on). Otherwise the clerk is
    // told that the store is gone, and nothing is to be shown or written; a
    // read that failed is reported under tag.
    bool RowStoreStands(const QString& tag);

    // ---- procedures ---------------------------------------------------------
    void LoadCustDataFromDB();
    void GetCustList(const QString& company, const QString& filter);
    bool CheckCust(const QString& company, const QString& store);
    void JumpToCust(const QString& company, const QString& store);

    // ---- handlers -----------------------------------------------------------
    void fgCorp_AfterRowColChange(int oldRow, int newRow);
    void fgCorp_Click();
    void fgCorp_BeforeEdit(int row, bool& cancel);
    void fgIP_Click();
    void fgIP_KeyDown(int keyCode);
    void fgIP_MouseDown(int button);
    void fgIP_BeforeEdit(int row, int col, bool& cancel);

    // ---- register maintenance (CustomerPageEdits.cpp) ----------------------------
    void cmdQryCust_Click();
    void cmdFindByBNo_Click();
    // In-place edits: false refuses the edit; text comes back as the cell takes it.
    bool fgIP_ValidateEdit(int row, int col, QString& text);
    bool fgCorp_ValidateEdit(int row, QString& text);
    void cmdAddStore_Click();
    void cmdDelStore_Click();
    void cmdWarranty_Click();

    // ---- controls -------------------------------------------------------------
    FlexGrid* fgCorp;
    FlexGrid* fgIP;
    QComboBox* cboAPID;
    LampWidget* shpGo;
    LampWidget* shpWait;
    LampWidget* shpError;
    QPushButton* cmdConnect;
    QPushButton* cmdClose;
    QPushButton* cmdECHO;
    QPushButton* cmdTestFTP;
    QPushButton* cmdVNC;
    QCheckBox* chkCustPort;
    QLineEdit* txtPortNo;
    QPushButton* cmdSetMQ;
    QPushButton* cmdSMS;
    QPushButton* cmdSMS2;
    QPushButton* cmdPic;
    QPushButton* cmdCustNote;
    QPushButton* cmdAddStore;
    QPushButton* cmdQryCust;
    QLineEdit* txtQryCust;
    QPushButton* cmdFindByBNo;
    QPushButton* cmdDelStore;

private:
    void wireRegisterEdits();
    // The company grid's highlight moved to the company whose stores the
    // store grid lists, none when it lists several companies or none.
    void highlightListedCompany();
    bool m_validating = false; // an edit's questions are open

    CustomerPageHost& m_host;
    std::unique_ptr<StoreRegister> m_register;
    QDate m_today;
};
