#pragma once
// "合約查詢": the contract query window. A reference year and month and a
// date range; six lists of the stores' maintenance contracts in one grid;
// the list print, the new-signings print, the monthly contract slips of the
// monthly payers and the two out-of-warranty reports.
//
// One window serves the whole run, made and loaded on first use and hidden
// between uses; ShowForm resets the period, the range and the list kind and
// shows it modally. The grid, its columns and the AM list's row marking stay
// as the last list left them.
//
// The fields, the lists and the list prints live in fmQryC.cpp; the
// out-of-warranty reports and the monthly slips in fmQryC_Reports.cpp.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include "contracts/QryCSlips.h"

namespace QryCLists {
enum class List;
}
class ElasticPanel;
class FlexGrid;
class PreviewForm;
class QLabel;
class QLineEdit;
class QPushButton;

class fmQryC : public QDialog {
    Q_OBJECT
public:
    explicit fmQryC(QWidget* parent = nullptr);
    ~fmQryC() override;

    // The kept window, made and loaded on first use.
    static fmQryC* instance();
    // Default period and range of today, then the modal show.
    static void ShowForm();
    // The kept window (made and loaded when there is none) shown modally
    // with the period and range as they are, and unloaded afterwards.
    // Nothing in the window sets the two results, so they come back empty;
    // true once it was shown.
    static bool SetQuery(const QVariant& value, QVariant& result1, QVariant& result2);
    // ShowForm's resets for the given day, without the show.
    void applyDefaults(const QDate& today);
    // The form's load set-up: the fields emptied and the grid laid out.
    void Form_Load();

    // The list kind of the last list ("L", "M"; "" after ShowForm), kept in
    // cmdPrint's Tag.
    QString listKind() const;
    // The data rows marked in the AM list's row marking, in grid order.
    QList<int> markedRows() const;

    // Upper panel.
    ElasticPanel* elaMain;
    QLabel* Label3;
    QLineEdit* txtYear;
    QLineEdit* txtMonth;
    QLabel* Label2;
    QPushButton* cmdAMList;
    QPushButton* cmdPrintAM;
    QPushButton* cmdAccountUse;
    QPushButton* cmdAllCustQry;
    QPushButton* cmdCustQry;
    QLineEdit* txtDateB;
    QLabel* Label9;
    QLineEdit* txtDateE;
    QPushButton* cmdNewCustQry;
    QPushButton* cmdMonthQry;
    QPushButton* cmdPrint;
    QPushButton* cmdPrintA;
    QPushButton* cmdPrintB;
    QPushButton* cmdPrint2;
    FlexGrid* fgList;
    // Status bar.
    ElasticPanel* elaSBar;
    QLabel* lblMode;
    ElasticPanel* elaMsg;
    QPushButton* cmdExit;

public Q_SLOTS:
    void cmdAccountUse_Click();
    void cmdAllCustQry_Click();
    void cmdAMList_Click();
    void cmdCustQry_Click();
    void cmdMonthQry_Click();
    void cmdNewCustQry_Click();
    void cmdPrint_Click();
    void cmdPrint2_Click();
    // fmQryC_Reports.cpp
    void cmdPrintA_Click();
    void cmdPrintB_Click();
    void cmdPrintAM_Click();
    void cmdExit_Click();

public:
    // The leave checks; false keeps the focus in the field.
    bool period_Validate(QLineEdit* box);
    bool date_Validate(QLineEdit* box);
    void date_DblClick(QLineEdit* box);


protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void runList(QryCLists::List list);
    void printList(bool newSigningsOnly);
    void setListKind(const QString& kind);
    void printWarranty(bool sheet);
};
