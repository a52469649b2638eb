#include "contracts/QryCSlips.h"

#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "contracts/QryCLists.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "printing/ReportPrinter.h"
#include "records/fdCustData.h"
#include "printing/frmVSPBlank.h"

#include <QRegularExpression>
#include <memory>

namespace QryCSlips {

// ---- values ----------------------------------------------------------------------

bool billMonth(const QString& year, const QString& month, QString* out)
{
    // The year goes into the bill month and the barcodes as typed, so it
    // must be the four digits the bill month holds.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    int m = 0;
    if (!fourDigits.match(year).hasMatch() || !QryCLists::monthOf(month, &m))
        return false;
    *out = year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return true;
}

QDate dueDate(int year, int month)
{
    return QDate(year, month, 1).addMonths(-1).addDays(24);
}

bool amountOf(const QString& mcAmt, Money* amount)
{
    // Only a monthly payer's amount ("AM" and the amount) is billed monthly;
    // the list may hold other rows, whose amount must not be cut to its tail.
    if (!mcAmt.startsWith(QLatin1String("AM"), Qt::CaseInsensitive))
        return false;
    // Written as the slips show amounts: "AM2,000" is 2000.
    *amount = MoneyRules::parseShown(mcAmt.mid(2));
    return true;
}

QString contactOf(const QString& mailReceiver)
{
    return mailReceiver.trimmed().isEmpty() ? QStringLiteral("店長") : mailReceiver;
}

QString storeSql(const QString& corpName, const QString& custName)
{
    return QStringLiteral("Select CustNo , ZIP, BillAddr1, BillAddr2 ,MailReceiver, CustTitle From CustData ")
        + QStringLiteral(" Where CorpName = ") + QuotName(corpName) + QStringLiteral("   and CustName = ")
        + QuotName(custName);
}

// ---- the press ---------------------------------------------------------------------

SlipRun::SlipRun(DbConnection& central, const QString& year, const QString& month)
    : m_central(central), m_year(year), m_month(month)
{
}

void SlipRun::notice(const QString& text)
{
    if (beforeMessage)
        beforeMessage();
    gMsg = text;
    SureMsg(text, QStringLiteral("訊息視窗"), QStringLiteral("N"));
}

bool SlipRun::SaveBill(BillRec& r, const SlipRow& row)
{
    const QString barCodeRefused
        = BillSlip::SkippedMessage(QStringLiteral("產生超商條碼錯誤"), row.corpName, row.custName);
    Money amount;
    QString month;
    int y = 0, m = 0;
    if (!amountOf(row.amount, &amount) || !billMonth(m_year, m_month, &month) || !QryCLists::periodNumber(m_year, &y)
        || !QryCLists::monthOf(m_month, &m)) {
        notice(barCodeRefused);
        return false;
    }
    r.BillAddr1.clear();
    r.BillAddr2.clear();
    r.CorpName = row.corpName;
    r.CustName = row.custName;
    r.BillMonthB = month;
    r.BillMonthE.clear();
    r.PayAmt = amount;
    r.DueDate = dueDate(y, m);
    r.Zip.clear();
    r.Remark.clear();
    r.UserID = operatorName;
    r.Detail1 = QStringLiteral("POS系統維修費用");
    for (QString* f :
         {&r.custTitle, &r.Detail2, &r.Detail3, &r.Detail4, &r.Detail5, &r.BillType, &r.InvFlag, &r.InvNo, &r.Contact})
        f->clear();
    r.WSID = wsid;

    // A store the register no longer holds under the listed names (another
    // console renamed or deleted it after the list was read, perhaps giving
    // its names to another store) gets no bill: a first look before the
    // number is drawn, the hold that counts with the insert.
    const QString tag = QStringLiteral("fmQryC_SaveBill");
    const QString gone = BillSlip::StoreGoneMessage(r.CorpName, r.CustName);
    switch (HoldStore(m_central, r.CorpName, r.CustName, row.rNo)) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        notice(gone);
        return false;
    case StoreHeld::Failed:
        ErrMsg(tag);
        return false;
    }
    gSQL = storeSql(r.CorpName, r.CustName);
    RecordSet rs = m_central.query(gSQL);
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    if (rs.eof()) {
        notice(gone);
        return false;
    }
    r.CustNo = rs.text(0);
    r.Zip = rs.text(1);
    r.BillAddr1 = rs.text(2);
    r.BillAddr2 = rs.text(3);
    r.Contact = rs.text(4);
    r.custTitle = rs.text(5);
    rs.close();
    r.Contact = contactOf(r.Contact);
    r.BillDate = today;
    r.BillFlag = QStringLiteral("未收");
    r.BillNo = BillSlip::GetBillNo(m_central, r.UserID, today);
    r.DSchain.clear();
    r.DSstore.clear();
    r.PayDate = QVariant();
    r.DSdate = QVariant();
    if (!BillSlip::GetBarCode(r)) {
        notice(barCodeRefused);
        return false;
    }
    {
        // The back office's address of the store's customer, when it has one.
        std::unique_ptr<DbConnection> backOffice;
        if (ConnectGAVO(backOffice))
            QueryCustAddr(r.CorpName, r.CustName, r.BillAddr1, r.BillAddr2, r.Zip, backOffice.get());
    }
    switch (ADD_BILL_ForStore(r, row.rNo, m_central)) {
    case BillFiled::Stored:
        break;
    case BillFiled::StoreGone:
        notice(gone);
        return false;
    case BillFiled::InsertFailed:
        notice(BillSlip::SkippedMessage(QStringLiteral("儲存帳單發生錯誤"), r.CorpName, r.CustName));
        return false;
    case BillFiled::Failed:
        ErrMsg(tag);
        return false;
    }
    return true;
}

int SlipRun::printSlips(frmVSPBlank& form, const QList<SlipRow>& rows)
{
    ReportPrinter& vsp = *form.vsp;
    BillSlip::StartSlipDoc(vsp);
    BillRec r;
    int slips = 0;
    for (const SlipRow& row : rows) {
        if (!SaveBill(r, row)) {
            skipped << row.corpName + QLatin1Char('-') + row.custName;
            continue;
        }
        if (slips > 0)
            vsp.NewPage();
        BillSlip::PrintBill(vsp, r);
        ++slips;
    }
    vsp.EndDoc();
    return slips;
}

} // namespace QryCSlips
