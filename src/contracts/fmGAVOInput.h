#pragma once
// "GAVO客戶資料輸入": links one store to its back-office customer and keeps
// the store's mailing data for the payment slips. Leaving the customer
// number fills the postcode, address lines and recipient from the back
// office when it knows the number.
//
// One window serves the run (made on first use, hidden by both buttons).
// The back-office connection is the caller's: the window neither opens nor
// closes it, and forgets it when the modal show returns.
#include "contracts/GavoLink.h"

#include <QDialog>
#include <QString>

class DbConnection;
class QLineEdit;
class QPushButton;

class fmGAVOInput : public QDialog {
    Q_OBJECT
public:
    explicit fmGAVOInput(DbConnection& central, QWidget* parent = nullptr);
    ~fmGAVOInput() override;

    // The window of the run on the central connection; null without one.
    static fmGAVOInput* instance();
    // The store's link, shown modally; false when nothing was shown (an
    // empty name, a store not in the register, a failure). A store handed
    // with its register key (a store grid row's) opens only while the store
    // of that key has those names.
    static bool ShowForm(const QString& pvCorpName, const QString& pvCustName, DbConnection* pCnt, qint64 storeRNo = 0);
    // ShowForm's steps before the modal show; true when the window is to be shown.
    bool prepare(const QString& corpName, const QString& custName, DbConnection* backOffice, qint64 storeRNo = 0);
    // True when the last opening saved, with the customer number as stored.
    bool saved(QString* custNo) const;

    QLineEdit* txtCorpName = nullptr;
    QLineEdit* txtCustName = nullptr;
    QLineEdit* txtCustNo = nullptr;
    QLineEdit* txtContact = nullptr;
    QLineEdit* txtZIP = nullptr;
    QLineEdit* txtBillAddr1 = nullptr;
    QLineEdit* txtBillAddr2 = nullptr;
    QLineEdit* txtCustTitle = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cmdSave_Click();
    void cmdExit_Click();
    // The look-up on leaving the customer number; it never keeps the focus.
    void txtCustNo_Validate();

private:
    GavoLink::Mailing boxes() const;
    void fillBoxes(const GavoLink::Mailing& m);

    DbConnection& m_central;
    DbConnection* m_backOffice = nullptr;
    bool m_saved = false;
    QString m_savedCustNo;
    // The key of the store the window read: the save writes that store only.
    qint64 m_storeRNo = 0;
    // The store's link as the window read it (or last saved it): the save
    // writes over that and no other.
    GavoLink::Mailing m_read;
};
