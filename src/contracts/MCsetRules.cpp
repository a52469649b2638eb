#include "contracts/MCsetRules.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace MCsetRules {

QString gridFormat()
{
    QStringList cols{QStringLiteral("RNo"), QStringLiteral("區別"), QStringLiteral("店名"), QStringLiteral("合約到期"),
                     QStringLiteral("總金額")};
    for (int m = 1; m <= 12; ++m)
        cols << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    cols << QStringLiteral("備註");
    return cols.join(QLatin1Char('|'));
}

int colWidth(int col)
{
    switch (col) {
    case ColRNo:
        return 1;
    case ColCorpName:
        return 1400;
    case ColCustName:
        return 1600;
    case ColMCDateE:
        return 1250;
    case ColMCAmt:
        return 1000;
    case ColRemark:
        return 600;
    default:
        return col >= ColM01 && col <= ColM12 ? 700 : -1;
    }
}

QString cellColumn(int col)
{
    if (col == ColMCDateE)
        return QStringLiteral("MCDateE");
    if (col == ColMCAmt)
        return QStringLiteral("MCAmt");
    if (col >= ColM01 && col <= ColM12)
        return QStringLiteral("M%1").arg(col - ColM01 + 1, 2, 10, QLatin1Char('0'));
    if (col == ColRemark)
        return QStringLiteral("Remark");
    return QString();
}

QString keyNumber(const QString& keyText)
{
    return SqlNum(Val(keyText));
}

QString cellUpdateSql(int col, const QString& value, const QString& keyText, const Dialect& d)
{
    const QString literal = col == ColMCDateE ? QuotDate(value, d) : Quot(value);
    return QStringLiteral("Update CustData Set ") + cellColumn(col) + QStringLiteral(" = ") + literal
        + QStringLiteral(" Where RNo = ") + keyNumber(keyText);
}

CellEdit checkCell(int col, const QString& trimmed)
{
    if (col != ColMCDateE)
        return CellEdit::Write;
    // The contract end is never cleared from here: an empty entry would
    // leave the grid without the date the store still has.
    if (trimmed.isEmpty())
        return CellEdit::KeepOld;
    return ParseDateText(trimmed) ? CellEdit::Write : CellEdit::BadDate;
}

bool isNumberText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
    return re.match(text).hasMatch();
}

QString checkDate(const QString& text, QString* shown)
{
    const QString t = text.trimmed();
    *shown = text;
    if (t.isEmpty())
        return QString();
    const QString withSep = dateAddSep(t);
    // The display calendar's own form (a Republic-of-China year, as the
    // calendar picker writes it) counts as a date too.
    if (withSep.isEmpty() || (!ParseDateText(withSep) && DBDateSave(withSep).isEmpty()))
        return QStringLiteral("日期格式錯誤");
    *shown = withSep;
    return QString();
}

QString checkWhole(const QString& text, QString* shown)
{
    const QString t = text.trimmed();
    *shown = text;
    if (t.isEmpty())
        return QString();
    if (!isNumberText(t))
        return QStringLiteral("必需為整數");
    const double v = std::floor(Val(t));
    if (!(v > 0))
        return QStringLiteral("必需大於零");
    *shown = SqlNum(v);
    return QString();
}

QString storedDate(const QString& text)
{
    return CriteriaDateText(text.trimmed());
}

QString dayText(const QString& text)
{
    QDateTime dt;
    if (!ReadsAsDate(storedDate(text), &dt))
        return QString();
    return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
}

bool firstFee(const QDate& open, qint64 months, Money fee, Money* amount)
{
    if (!open.isValid() || months <= 0 || months > kMaxMonths || fee.cents() < 0)
        return false;
    const QDate monthStart(open.year(), open.month(), 1);
    const QDate next = monthStart.addMonths(int(months));
    if (!next.isValid())
        return false;
    const qint64 d1 = open.daysTo(next);
    const qint64 d2 = monthStart.daysTo(next);
    if (d2 <= 0)
        return false;
    // Whole units of fee x d1 / d2 + 0.5, worked on hundredths so no double
    // rounding creeps in: floor((2 x cents x d1 + 100 x d2) / (200 x d2)).
    // A fee too large for that product in 64 bits is refused.
    if (d1 > 0 && fee.cents() > (std::numeric_limits<qint64>::max() - 100 * d2) / (2 * d1))
        return false;
    const qint64 num = 2 * fee.cents() * d1 + 100 * d2;
    const qint64 den = 200 * d2;
    qint64 units = num / den;
    if (num % den != 0 && num < 0)
        --units;
    *amount = Money(units);
    return true;
}

Refusal checkFirstFee(const EITerms& t)
{
    if (t.openDate.trimmed().isEmpty())
        return {QStringLiteral("請輸入上線日期"), Box::OpenDate};
    if (Val(t.period) <= 0)
        return {QStringLiteral("收款月數必需是大於零的整數"), Box::Period};
    if (Val(t.fee) <= 0)
        return {QStringLiteral("收款金額必需是大於零的整數"), Box::Fee};
    return {};
}

Refusal firstFeeTerms(const EITerms& t, qint64* months, Money* fee)
{
    // The period and fee as whole numbers the calculation can hold; a
    // number beyond them is refused like one that is no whole number.
    const double period = std::floor(Val(t.period));
    if (!(period > 0) || period > double(kMaxMonths))
        return {QStringLiteral("收款月數必需是大於零的整數"), Box::Period};
    // The fee is worked as an exact amount; a text the amount reader cannot
    // take as the number it says (beyond its range) is refused rather than
    // worked as some other fee.
    const double feeValue = Val(t.fee);
    const Money amount = Money::fromText(t.fee);
    if (!(feeValue > 0) || !(amount > Money(0)) || std::fabs(amount.toDouble() - feeValue) >= 0.01)
        return {QStringLiteral("收款金額必需是大於零的整數"), Box::Fee};
    *months = qint64(period);
    *fee = amount;
    return {};
}

Refusal checkSave(const EITerms& t)
{
    if (t.openDate.isEmpty())
        return {QStringLiteral("請輸入上線日期"), Box::OpenDate};
    if (t.billDate.isEmpty())
        return {QStringLiteral("請輸入下次收款日期"), Box::BillDate};
    if (Val(t.period) <= 0)
        return {QStringLiteral("收款月數必需是大於零的整數"), Box::Period};
    if (Val(t.fee) <= 0)
        return {QStringLiteral("收款金額必需是大於零的整數"), Box::Fee};
    if (Val(t.firstAmt) <= 0)
        return {QStringLiteral("首期金額必需是大於零的整數"), Box::FirstAmt};
    if (Val(t.rno) <= 0)
        return {QStringLiteral("請先選擇一個已存檔的客戶"), Box::BillDate};
    return {};
}

bool saveTerms(const EITerms& boxes, EITerms* out, QString* badDate)
{
    EITerms t;
    t.openDate = boxes.openDate.trimmed();
    t.billDate = boxes.billDate.trimmed();
    t.period = boxes.period.trimmed();
    t.fee = boxes.fee.trimmed();
    t.firstAmt = boxes.firstAmt.trimmed();
    t.endDate = boxes.endDate.trimmed();
    t.remark = boxes.remark.trimmed();
    t.rno = boxes.rno.trimmed();
    // The open date keeps its text (and any time in it), but a text that is
    // no date would be written as NULL into a column that is never empty.
    for (QString* date : {&t.endDate, &t.billDate, &t.openDate}) {
        if (date->isEmpty())
            continue;
        const QString day = dayText(*date);
        if (day.isEmpty()) {
            *badDate = *date;
            return false;
        }
        // The open date keeps its text, in the stored calendar.
        *date = date != &t.openDate ? day : storedDate(*date);
    }
    *out = t;
    return true;
}

QString saveSql(const EITerms& t, const Dialect& d, const std::optional<QString>& readBillDate)
{
    const bool writeBillDate = !readBillDate || t.billDate != dayText(*readBillDate);
    QString sql = QStringLiteral("update custdata set ") + QStringLiteral(" upddate = ") + d.nowFunc
        + QStringLiteral(" , eiopendate = ") + QuotDate(t.openDate, d);
    if (writeBillDate)
        sql += QStringLiteral(" , eibilldate = ") + QuotDate(t.billDate, d);
    sql += QStringLiteral(" , eiperiod = ") + SqlNum(Val(t.period)) + QStringLiteral(" , eifee = ") + SqlNum(Val(t.fee))
        + QStringLiteral(" , EIFirstFee = ") + SqlNum(Val(t.firstAmt)) + QStringLiteral(" , eiEnddate = ")
        + QuotDate(t.endDate, d) + QStringLiteral(" , eiremark =  ") + Quot(t.remark) + QStringLiteral(" where rno = ")
        + keyNumber(t.rno);
    if (readBillDate && writeBillDate) {
        // The whole day read, whatever time of it a row holds.
        const QDate read = QDate::fromString(*readBillDate, QStringLiteral("yyyy/MM/dd"));
        if (read.isValid())
            sql += QStringLiteral(" and eibilldate >= ") + QuotDate(read, d) + QStringLiteral(" and eibilldate < ")
                + QuotDate(read.addDays(1), d);
        else
            sql += QStringLiteral(" and eibilldate is null");
    }
    return sql;
}

} // namespace MCsetRules
