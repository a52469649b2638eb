/*
 * Sends a text to one or more mobile numbers from a modal dialog that is made once and reused.
 * ShowSMS fills the boxes through prepare and blocks in exec until a button hides the dialog. The
 * OK button runs send, which opens a gateway session, cuts the text into pieces and goes through
 * the numbers one by one. What the gateway confirmed is remembered until the next prepare, so
 * pressing OK again after a failure continues where it stopped.
 */
#include "service/fmSMS.h"

#include "app/Globals.h"
#include "dialogs/MainForm.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/frmPickF2.h"
#include "service/SmsGateway.h"
#include "service/SmsText.h"
#include "service/TextPieces.h"
#include "dialogs/NamedWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void notify(const QString& message)
{
    gMsg = message;
    SureMsg(message, QString(), QStringLiteral("N"), QStringLiteral("確定"), QStringLiteral("取消"));
}
} // namespace

fmSMS& fmSMS::instance()
{
    // The pointer is static, so the dialog and its widgets last for the whole run; prepare has to
    // reset whatever must not carry over.
    static fmSMS* form = nullptr;
    if (!form)
        form = new fmSMS(gMainForm);
    return *form;
}

bool fmSMS::ShowSMS(const QString& numbers, const QString& text)
{
    fmSMS& form = instance();
    // Asked from a form (the service log), it stays over that form, which
    // has the keys again when it closes, not the main window.
    const ShownOverAsker over(&form);
    form.prepare(numbers, text);
    // exec returns when hide() is called, both after a full send and on cancel, so the result
    // doesn't tell whether anything was sent.
    form.exec();
    return true;
}

fmSMS::fmSMS(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmSMS"));
    setWindowTitle(QStringLiteral("傳送簡訊"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* numbersRow = new QHBoxLayout;
    cmdMobileNo = NamedButton(this, "cmdMobileNo", QStringLiteral("傳送手機:"));
    txtMobile = NamedBox(this, "txtMobile");
    QPalette cyan = txtMobile->palette();
    cyan.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF)); // &H00FFFFC0
    txtMobile->setPalette(cyan);
    numbersRow->addWidget(cmdMobileNo);
    numbersRow->addWidget(txtMobile, 1);
    outer->addLayout(numbersRow);

    auto* headRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("傳送訊息: (總長度不能超過160碼)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblTextLen = new QLabel(QStringLiteral("字"), this);
    lblTextLen->setObjectName(QStringLiteral("lblTextLen"));
    lblTextLen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headRow->addWidget(Label1, 1);
    headRow->addWidget(lblTextLen);
    outer->addLayout(headRow);

    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    QPalette yellow = txtMsg->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0)); // &H00C0FFFF
    txtMsg->setPalette(yellow);
    outer->addWidget(txtMsg, 1);

    auto* bottom = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("需regsvr32 HiAir.dll(此檔要放在TOV目錄下)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdOK = NamedButton(this, "cmdOK", QStringLiteral("確定"));
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("取消"));
    bottom->addWidget(Label2, 1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    outer->addLayout(bottom);

    connect(txtMsg, &QPlainTextEdit::textChanged, this, &fmSMS::txtMsg_Change);
    connect(cmdMobileNo, &QPushButton::clicked, this, &fmSMS::cmdMobileNo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &fmSMS::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmSMS::cmdCancel_Click);
    resize(520, 360);
}

fmSMS::~fmSMS() = default;

void fmSMS::prepare(const QString& numbers, const QString& text)
{
    CenterForm(this);
    // A new filling is a new message: without this, the same text to the same number would be
    // skipped as already sent.
    m_confirmed.clear();
    txtMobile->setText(numbers);
    txtMsg->setPlainText(text);
    // Called directly so that the count is right even if setting the text raised no change signal.
    txtMsg_Change();
}

void fmSMS::txtMsg_Change()
{
    lblTextLen->setText(QString::number(CharCount(messageText())) + QStringLiteral("字"));
}

QString fmSMS::messageText() const
{
    // The box keeps line ends as LF; the text goes out with CR LF, as typed.
    QString text = txtMsg->toPlainText();
    // Each line break grows by one character: "a", LF, "b" is 3 characters in the box and 4 here.
    // The length label counts this longer form.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void fmSMS::cmdMobileNo_Click()
{
    if (!gConn)
        return;
    gSQL = SmsText::staffSql();
    RecordSet rs = gConn->query(gSQL);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmSMS_cmdMobileNo_Click"));
        return;
    }
    if (!frmPickF2::PickRST(rs, QStringLiteral("人員"), QStringLiteral("手機號")))
        return;
    // Picks add up: with "A" in the box, picking "B" gives "A,B". The first pick goes in without a
    // comma.
    if (txtMobile->text().isEmpty())
        txtMobile->setText(frmPickF2::PickDscp);
    else
        txtMobile->setText(txtMobile->text() + QStringLiteral(",") + frmPickF2::PickDscp);
}

bool fmSMS::send()
{
    const QString text = messageText();
    if (text.isEmpty()) {
        notify(QStringLiteral("傳送訊息不可以是空值"));
        return false;
    }
    std::unique_ptr<SmsGateway> gateway = MakeSmsGateway();
    if (!gateway) {
        notify(QStringLiteral("未安裝簡訊傳送元件(HiAir.dll)"));
        return false;
    }
    const SmsSettings s = ReadSmsSettings();
    // A failed start returns before endCon is set up, so the session is closed only if it was
    // opened.
    if (gateway->startCon(s.host, s.port, s.account, s.password) != 0) {
        notify(QStringLiteral("無法與簡訊服務主機取得連線"));
        return false;
    }
    // The session ends on every way out from here.
    struct EndCon {
        SmsGateway& g;
        // The guard is declared after gateway and so is destroyed before it, while the object it
        // calls still exists.
        ~EndCon() { g.endCon(); }
    } endCon{*gateway};

    const QStringList pieces = SmsText::pieces(text);
    // The log form is cut separately and may give fewer pieces; value(k) then yields an empty
    // string where at() would fail.
    const QStringList shown = SmsText::pieces(SmsText::forLog(text));
    for (const QString& number : SmsText::numbers(txtMobile->text())) {
        bool sentAny = false;
        for (int k = 0; k < pieces.size(); ++k) {
            // The position is part of the key, so two equal pieces of one text both go out. If the
            // text is edited before a retry, a changed piece gets a new key and is sent.
            const QString key = number + QLatin1Char('\n') + QString::number(k) + QLatin1Char('\n') + pieces.at(k);
            if (m_confirmed.contains(key))
                continue;
            sentAny = true;
            const int result = gateway->sendMsg(number, pieces.at(k));
            // Written before the result is looked at, so refused pieces are in the log too.
            WriteLog(QStringLiteral("SendMSg:") + number + QStringLiteral(",") + shown.value(k),
                     QStringLiteral("SendMsg.log"));
            if (result == 16) {
                notify(QStringLiteral("傳送訊息失敗:") + QStringLiteral("16") + QStringLiteral("\r\n")
                       + QStringLiteral("訊息中有手機電話號碼無法傳訊, 請在號碼中加上-就可以傳了"));
                return false;
            }
            if (result != 0) {
                notify(QStringLiteral("傳送訊息失敗:") + QString::number(result));
                return false;
            }
            // Only reached on result 0; a refused piece stays unmarked and is tried again next
            // time.
            m_confirmed.insert(key);
        }
        // A number whose pieces were all confirmed earlier, or that is listed twice, gets no
        // second success message.
        if (sentAny)
            notify(QStringLiteral("傳訊到:") + number + QStringLiteral("成功"));
    }
    return true;
}

void fmSMS::cmdOK_Click()
{
    if (send())
        hide();
}

void fmSMS::cmdCancel_Click()
{
    hide();
}
