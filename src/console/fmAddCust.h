#pragma once
// The add-store dialog: a new store's register data, checked and inserted
// into CustData. One instance serves the window; it hides after each use.
//
// The main window asks for it through the UI seam: request "fmAddCust",
// arg "company" (the preset of the company box); the answer is ok when a
// store was saved, with "company" and "store" upper-cased, "line" the grid
// line, and "storedCompany" the company as it was stored.
#include "core/Ui.h"
#include "records/fdCustData.h"

#include <QDialog>
#include <QString>

class ElasticPanel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class fmAddCust : public QDialog {
    Q_OBJECT
public:
    explicit fmAddCust(QWidget* parent = nullptr);
    ~fmAddCust() override;
    static fmAddCust* instance(); // created on first use

    // True when a store was saved; company and store then hold the names
    // typed, upper-cased, and line the grid line. Left alone on false.
    bool ShowNewCust(QString& company, QString& store, QString& line);
    // Everything ShowNewCust does before the modal show.
    void prepare(const QString& company);

    bool cancelled() const { return m_cancelled; }
    QString company() const { return m_company; }
    QString store() const { return m_store; }
    QString line() const { return m_line; }
    QString storedCompany() const { return m_rec.CorpName.trimmed(); }
    const CustDataRec& record() const { return m_rec; }
    // The UI seam's answer for the dialog's last use: ok when a store was
    // saved, with the values ShowNewCust hands back and "storedCompany".
    UiAnswer answer() const;

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblHead;
    QLineEdit* txtCorpName;
    QLineEdit* txtCustName;
    QLineEdit* txtListNo;
    QLineEdit* txtIPAddr;
    QLineEdit* txtPWD;
    QLineEdit* txtVNCPWD;
    QLineEdit* txtTEL1;
    QLineEdit* txtTEL2;
    QLineEdit* txtADSL;
    QLineEdit* txtContact;
    QPlainTextEdit* txtHUB;
    QPlainTextEdit* txtRemark;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    ElasticPanel* elaMsg;

public Q_SLOTS:
    void reject() override; // Esc: cancelled, the boxes kept

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showMessage(const QString& text);

    CustDataRec m_rec;
    bool m_cancelled = true;
    QString m_company, m_store, m_line;
};

// Adds the "fmAddCust" handler to the real UI seam.
void RegisterAddCustUi();
