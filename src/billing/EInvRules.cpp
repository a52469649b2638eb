/*
 * Holds the date, amount, SQL and table-layout rules of the e-invoice fee without touching a
 * database itself. In a billing run, listingSql selects the stores, amountOf and nextBillDate fill
 * the listed row, and billOf turns that row into a bill, applying prorate. The next billing date
 * then travels in the bill's remark: nextDateOf reads it back, and collectionRow and regionPeriod
 * derive the end of the period from it. The remark format in billOf and the parsing in nextDateOf
 * must therefore change together.
 */
#include "billing/EInvRules.h"

#include "billing/BillSlip.h"
#include "core/Dialect.h"
#include "core/SqlText.h"

#include <cmath>

namespace EInvRules {

QString formatString()
{
    return QStringLiteral("^客戶名稱|^分店名稱|^收款日期|^繳費金額|^下次收款日|^停用日|^收件人|^客戶抬頭|^郵遞區號|"
                          "^地址1|^地址2|^上線日期|^備註|^RNo|^custno|^Period|^BillRNo");
}

QString dayText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QDate boxDate(const QString& text)
{
    return BillSlip::ReadSlipDate(text.trimmed());
}

// An empty result means the range is accepted. The same day in both boxes passes, since only an
// end before the start is refused.
QString rangeCheck(const QString& from, const QString& to, const QString& emptyMessage, const QString& orderMessage)
{
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return emptyMessage;
    const QDate b = boxDate(from), e = boxDate(to);
    // The boxes have passed the date check; a text that still is no date
    // compares as text.
    if (b.isValid() && e.isValid() ? e < b : to.trimmed() < from.trimmed())
        return orderMessage;
    return {};
}

// Periods under twelve months move to the first of the month, longer ones keep the day. From
// 2024/01/15, one month gives 2024/02/01 and twelve months give 2025/01/15.
QDate nextBillDate(const QDate& billDate, int months)
{
    const QDate d = billDate.addMonths(months);
    return months < 12 ? QDate(d.year(), d.month(), 1) : d;
}

// The first fee applies only when the billing date is the opening date itself.
Money amountOf(const QDate& billDate, const QDate& openDate, Money fee, Money firstFee)
{
    return billDate == openDate ? firstFee : fee;
}

Money prorate(Money amount, const QDate& billDate, const QDate& nextDate, const QDate& stopDate)
{
    // The whole amount stands when there is no stop date or it lies outside the period. A stop on
    // or before the billing date also lands here, so a caller that wants zero must test for it
    // first, as collectionRow does.
    if (!stopDate.isValid() || stopDate <= billDate || stopDate > nextDate)
        return amount;
    // For 1000 billed on 2024/03/01 with the next date 2024/04/01 and a stop on 2024/03/11, d1 is
    // 10 and d2 is 31; 322.58 rounds to 323.
    const qint64 d1 = billDate.daysTo(stopDate), d2 = billDate.daysTo(nextDate);
    if (d2 <= 0)
        return amount;
    return Money(qint64(std::floor(amount.toDouble() * double(d1) / double(d2) + 0.5)));
}

QString listingSql(const QDate& from, const QDate& to, const QString& corpName)
{
    // Both ends of the billing range count. A store whose stop date is the first day of the range
    // or earlier is left out; one without a stop date stays in.
    QString sql = QStringLiteral("select * from custdata ") + QStringLiteral(" where eibilldate >= ") + QuotDate(from)
        + QStringLiteral("   AND eibilldate <= ") + QuotDate(to) + QStringLiteral("   AND ( eiEnddate > ")
        + QuotDate(from) + QStringLiteral("    or eiEnddate is null )");
    if (!corpName.isEmpty())
        sql += QStringLiteral(" and corpname =  ") + QuotName(corpName);
    sql += NullsFirstOrder(QStringLiteral("  order by corpname , custname  "));
    return sql;
}

QString existingBillSql(const QString& corp, const QString& cust, const QDate& billDate)
{
    return QStringLiteral("Select rno from bill ") + QStringLiteral(" where corpname = ") + QuotName(corp)
        + QStringLiteral("   and custname = ") + QuotName(cust) + QStringLiteral("   and billdate = ")
        + QuotDate(billDate);
}

// A day the next month lacks becomes that month's last day: 2024/01/31 gives 2024/02/29.
QDate runDueDate(const QDate& today)
{
    return today.addMonths(1);
}

BillRec billOf(const QStringList& row, const QString& userID, const QDate& dueDate, QString* refusal)
{
    auto c = [&row](int i) { return row.value(i); };
    BillRec r;
    refusal->clear();
    const QDate billDate = boxDate(c(ColBillDate));
    const QDate next = boxDate(c(ColNextDate));
    // Text that is no whole number converts to 0 and is refused below like a period of zero.
    const int period = c(ColPeriod).trimmed().toInt();
    // A period of none would bill the store again at once, in every run.
    if (period <= 0 || !next.isValid() || next <= billDate) {
        *refusal = QStringLiteral("收款月數必需是大於零的整數");
        return r;
    }
    r.CustNo = c(ColCustNo);
    r.CorpName = c(ColCorpName);
    r.CustName = c(ColCustName);
    r.Contact = c(ColContact);
    r.Zip = c(ColZip);
    r.BillAddr1 = c(ColAddr1);
    r.BillAddr2 = c(ColAddr2);
    r.BillDate = billDate;
    r.BillMonthB = billDate.toString(QStringLiteral("yyyyMM"));
    // The last month covered is the one before the next billing date. Three months from 2024/01/15
    // give the next date 2024/04/01, so the bill runs from 202401 to 202403.
    r.BillMonthE = next.addMonths(-1).toString(QStringLiteral("yyyyMM"));
    r.DueDate = dayText(dueDate);
    r.Detail1 = QStringLiteral("電子發票維護費");
    r.custTitle = c(ColCustTitle);
    r.BillType = QStringLiteral("EV");
    r.PayAmt = prorate(Money::fromText(c(ColAmount)), billDate, next, boxDate(c(ColEndDate)));
    r.BillFlag = QStringLiteral("未收");
    r.UserID = userID.trimmed();
    // The date must stay at the very front, because nextDateOf reads only the first ten
    // characters.
    r.Remark = c(ColNextDate) + QStringLiteral("(下次收款日)");
    return r;
}

// The type EV is the one billOf writes, so other kinds of bill stay out of both lists.
QString billsSql(const QDate& from, const QDate& to, const QString& corpName)
{
    QString sql = QStringLiteral("select * from bill where billtype = 'EV' ") + QStringLiteral("   and billdate >= ")
        + QuotDate(from) + QStringLiteral("   and billdate <= ") + QuotDate(to);
    if (!corpName.isEmpty())
        sql += QStringLiteral("   and corpname = ") + QuotName(corpName);
    return sql + NullsFirstOrder(QStringLiteral(" order by corpname , billdate , custname "));
}

QString storeSql(const QString& corp, const QString& cust)
{
    return QStringLiteral("select EIOpenDate ,EIEndDate ,CustNo ,eifee ,EIFirstFee from custdata ")
        + QStringLiteral(" where corpname = ") + QuotName(corp) + QStringLiteral("   and custname = ") + QuotName(cust);
}

QString regionStoreSql(const QString& corp, const QString& cust)
{
    return QStringLiteral("select EIOpenDate , custno  from custdata ") + QStringLiteral(" where corpname = ")
        + QuotName(corp) + QStringLiteral("   and custname = ") + QuotName(cust);
}

QString nextDateOf(const QString& remark)
{
    // Ten characters hold a full yyyy/MM/dd date. Cutting at the bracket serves shorter forms:
    // 2024/4/1(下次收款日) gives 2024/4/1. A remark that does not start with a date gives an empty
    // text.
    QString t = remark.trimmed().left(10);
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t = t.left(paren);
    return ParseDateText(t) ? t : QString();
}

namespace {
QDate periodEnd(const QString& next)
{
    QDateTime dt;
    return ParseDateText(next, &dt) ? dt.date().addDays(-1) : QDate();
}
} // namespace

// Starts from the amount as billed and changes it only when the remark, the billing date and the
// stop date all read as dates. A stop after the end of the period changes nothing.
ListRow collectionRow(const QString& billDate, const QString& remark, Money amount, const StoreTerms& store)
{
    ListRow row;
    const QString next = nextDateOf(remark);
    QDate end = periodEnd(next);
    row.amount = amount;
    row.note = next;
    QDateTime bill, stop;
    const bool haveBill = ReadsAsDate(billDate, &bill);
    if (end.isValid() && haveBill && !store.stopDate.trimmed().isEmpty() && ReadsAsDate(store.stopDate, &stop)) {
        const QDate b = bill.date(), s = stop.date();
        if (s <= b) {
            // Stopped on or before the billing date, the store owes nothing for this period; the
            // period text still shows its full end.
            row.amount = Money(0);
            row.note = QStringLiteral("已停用");
        } else if (s <= end) {
            // A stop the run already knew of is in the amount: the run billed
            // its own share, over the days to the next billing date, and a
            // second share would list less than the store owes. Any other
            // amount (the whole one, or one the terms no longer explain)
            // takes this list's share.
            QDateTime open;
            const QDate openDate = ReadsAsDate(store.openDate, &open) ? open.date() : QDate();
            const Money whole = amountOf(b, openDate, store.fee, store.firstFee);
            // Adding a day to end restores the next billing date, so the run's own calculation is
            // repeated. With a fee of 1000, billed 2024/03/01, next 2024/04/01 and stop
            // 2024/03/11, runShare is 323. A stored 323 is listed unchanged, while a stored 1000
            // becomes 1000 * 10 / 30 = 333.
            const Money runShare = prorate(whole, b, end.addDays(1), s);
            // This list's share: the days to the stop over the days of the
            // period, which ends the day before the next billing date.
            if (runShare == whole || amount != runShare)
                row.amount = prorate(amount, b, end, s);
            end = s;
            row.note = QStringLiteral("停用");
        }
    }
    // When the remark held no date, end is invalid and the text stops after the dash.
    row.period = billDate + QStringLiteral(" - ") + dayText(end);
    return row;
}

QString regionPeriod(const QString& billDate, const QString& remark)
{
    return billDate + QStringLiteral(" - ") + dayText(periodEnd(nextDateOf(remark)));
}

bool regionPrints(const QString& chosen, const QString& region)
{
    static const QStringList named
        = {QStringLiteral("澄岳台中"), QStringLiteral("澄岳新竹"), QStringLiteral("澄岳高雄")};
    // A named choice prints only its own region. Any other choice collects the bills of all
    // remaining regions, including those with an empty one.
    if (named.contains(chosen))
        return region == chosen;
    return !named.contains(region);
}

QString collectionFormat(bool companyGiven)
{
    // The two formats differ only in the first column: with one company chosen its name would
    // repeat on each row, so the column shrinks to width 1 but stays in place, and the headings
    // and cells keep their positions.
    return companyGiven ? QStringLiteral("<1|<1800|<1500|^3200|>1200|^1600;")
                        : QStringLiteral("<1200|<1800|<1500|^3200|>1200|^1600;");
}

QString collectionHeading()
{
    return QStringLiteral("客戶名稱|分店別|客戶代號|收款日期|收款金額|下次收款日;");
}

QString regionFormat()
{
    return QStringLiteral("<900|<1700|<2400|^1100|^2100|>900|^1100;");
}

QString regionHeading()
{
    return QStringLiteral("客戶編號|客戶名稱|分店別|上線日期|收款日期|收款金額|下次收款日;");
}

} // namespace EInvRules
