#pragma once
// The SMS dialog: mobile numbers and a text, cut into pieces of 66
// characters and sent to every number through the SMS gateway; one line
// per piece in SendMsg.log. Created once, hidden after use.
#include <QDialog>
#include <QSet>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class fmSMS : public QDialog {
    Q_OBJECT
public:
    explicit fmSMS(QWidget* parent = nullptr);
    ~fmSMS() override;

    static fmSMS& instance();
    // The numbers and the text in the boxes, then the modal show; true when shown.
    static bool ShowSMS(const QString& numbers, const QString& text);
    // ShowSMS's steps before the modal show.
    void prepare(const QString& numbers, const QString& text);

    QPushButton* cmdMobileNo;
    QLineEdit* txtMobile;
    QLabel* Label1;
    QLabel* lblTextLen;
    QPlainTextEdit* txtMsg;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void cmdMobileNo_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

public:
    // The text as it is sent (line ends CR LF).
    QString messageText() const;

private:
    void txtMsg_Change();
    // The send; false when it stopped before the end (the dialog stays).
    bool send();
    // The pieces the gateway confirmed since the dialog was filled (number
    // and piece): a retry after a failure never sends them again.
    QSet<QString> m_confirmed;
};
