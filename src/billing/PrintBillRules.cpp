/*
 * Turns what was typed on the payment slip form into a checked bill record and supplies the SELECT
 * texts behind its lookups. The box checks let a blank through, and saveCheck later names the
 * first required value still missing. PrintBillData::saveBill runs recordOf before saveCheck,
 * which judges the trimmed record and not the boxes. Nothing here keeps state between calls, and a
 * check answers with its refusal text, "" meaning passed.
 */
#include "billing/PrintBillRules.h"

#include "billing/BillSlip.h"
#include "core/CurrentStore.h"
#include "core/Dialect.h"
#include "core/basADODB.h"
#include "core/Money.h"
#include "core/SqlText.h"
#include "records/fdCustData.h"

#include <QRegularExpression>

namespace PrintBillRules {

// Both digit groups of the pattern are optional so that ".5" and "12." pass, which also lets a
// bare sign or "+." match; the separate digit test turns those away. Commas may stand anywhere
// after the first digit, not just every three places.
bool isNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d[\\d,]*)?(\\.\\d*)?$"));
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String(".") && re.match(t).hasMatch()
        && t.contains(QRegularExpression(QStringLiteral("\\d")));
}

Money amountOf(const QString& text)
{
    return MoneyRules::parseShown(text.trimmed());
}

QString checkMonth(const QString& text, bool endMonth)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QString which = endMonth ? QStringLiteral("迄") : QStringLiteral("起");
    if (t.size() != 6)
        return QStringLiteral("帳單年月(%1)應為6碼(YYYYMM)").arg(which);
    static const QRegularExpression digits(QStringLiteral("^\\d{6}$"));
    if (!digits.match(t).hasMatch())
        return QStringLiteral("帳單年月(%1)應為6碼數字(YYYYMM)").arg(which);
    // A month alone is no date, so the first day is added: "202413" is tried as "2024/13/01".
    if (!ParseDateText(t.left(4) + QLatin1Char('/') + t.mid(4, 2) + QStringLiteral("/01")))
        return QStringLiteral("帳單年月(%1)格式錯誤").arg(which);
    return {};
}

QString checkPayAmt(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    if (!isNumber(text))
        return QStringLiteral("繳費金額必需為數字");
    // Judged on the digits as typed: hundredths would take 12.001 for a whole
    // 12, and an amount too long for them would read as 0.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // Without leading zeros the length gives the size: "0020000" becomes "20000", and "0" leaves
    // nothing.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // A fraction of zeros counts as none, so "12.00" is whole. "0.00" is refused as not above
    // zero, while "0.5" gets the decimals message.
    const bool fractional = fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative || (whole.isEmpty() && !fractional))
        return QStringLiteral("繳費金額必需大於零");
    if (fractional)
        return QStringLiteral("繳費金額不有含有小數");
    // Digit strings of equal length compare in number order, so no conversion can overflow:
    // "20000" passes, "20001" fails the comparison and "100000" fails on length.
    if (whole.size() > 5 || (whole.size() == 5 && whole > QLatin1String("20000")))
        return QStringLiteral("繳費金額不可超過2萬元");
    return {};
}

QString checkDueDate(const QString& text, const QDate& today, QString* shown)
{
    if (text.trimmed().isEmpty())
        return {};
    const QString withSep = dateAddSep(text.trimmed());
    // saveBill reads the due date with the same function, so box and save agree on the day.
    const QDate d = withSep.isEmpty() ? QDate() : BillSlip::ReadSlipDate(withSep);
    if (!d.isValid())
        return QStringLiteral("繳費期限格式錯誤");
    if (d < today)
        return QStringLiteral("繳費期限不得早於今天");
    // A blank or refused text leaves the caller's string as it was.
    if (shown)
        *shown = withSep;
    return {};
}

QString checkZip(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(t).hasMatch())
        return QStringLiteral("郵遞區號必需為數字");
    if (t.size() > 5)
        return QStringLiteral("郵遞區號不得超過5碼");
    return {};
}

// The due date stays text here; saveBill makes it a date once saveCheck has passed, and adds the
// bill number, barcodes, bill date and customer number.
BillRec recordOf(const Entry& e)
{
    BillRec r;
    r.CorpName = TrimName(e.corpName);
    r.CustName = TrimName(e.custName);
    r.custTitle = e.custTitle.trimmed();
    r.InvFlag = e.invFlag.trimmed();
    r.BillMonthB = e.billMonthB.trimmed();
    r.BillMonthE = e.billMonthE.trimmed();
    r.DueDate = e.dueDate.trimmed();
    r.Contact = e.contact.trimmed();
    r.Zip = e.zip.trimmed();
    r.BillAddr1 = e.billAddr1.trimmed();
    r.BillAddr2 = e.billAddr2.trimmed();
    r.Detail1 = e.detail[0].trimmed();
    r.Detail2 = e.detail[1].trimmed();
    r.Detail3 = e.detail[2].trimmed();
    r.Detail4 = e.detail[3].trimmed();
    r.Detail5 = e.detail[4].trimmed();
    r.Remark = e.remark.trimmed();
    r.BillType = e.billType.trimmed();
    r.UserID = e.userID.trimmed();
    r.PayAmt = amountOf(e.payAmt);
    r.InvNo = QString();
    return r;
}

QString saveCheck(const BillRec& r)
{
    if (r.CorpName.isEmpty())
        return QStringLiteral("請輸入客戶名稱");
    if (r.BillMonthB.isEmpty())
        return QStringLiteral("請輸入帳單年月(起)");
    if (r.PayAmt == Money(0))
        return QStringLiteral("請輸入繳費金額");
    if (r.DueDate.toString().isEmpty())
        return QStringLiteral("請輸入繳費期限");
    if (r.UserID.isEmpty())
        return QStringLiteral("請輸入開單人員");
    return {};
}

QString defaultDueDate(const QDate& today)
{
    // The month moves before the day is replaced, so 31 January still lands in February, and 10
    // December 2024 gives "2025/01/15".
    return today.addMonths(1).toString(QStringLiteral("yyyy/MM")) + QStringLiteral("/15");
}

QString storeSql(const QString& corp, const QString& cust, qint64 rno)
{
    return SQL_StoreRow(corp, cust, rno);
}

QString addrSql(const QString& corp, const QString& cust)
{
    // readAddr fetches these columns by name, so the two must change together.
    return QStringLiteral("Select ZIP , BillAddr1 , BillAddr2 , mailreceiver , CustTitle From CustData ")
        + QStringLiteral(" Where CorpName = ") + QuotName(corp) + QStringLiteral("   and CustName = ") + QuotName(cust);
}

QString corpPickSql()
{
    return QStringLiteral(" Select Distinct CorpName From CustData ");
}

QString custPickSql(const QString& corp)
{
    return QStringLiteral("Select Distinct CustName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corp);
}

QString userPickSql()
{
    return SQL_StaffNames();
}

QString invFlagPickSql()
{
    return QStringLiteral("select dscp from xxcode ") + QStringLiteral(" where codetype = 'InvFlag' ")
        + NullsFirstOrder(QStringLiteral(" order by code "));
}

} // namespace PrintBillRules
