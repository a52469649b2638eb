/*
 * Builds the bill query from the clerk's filters, turns its records into grid cells and judges
 * from those cells what a bill's state and amount are. BillFields looks the columns up once,
 * rowCells lays a record out in the order of Col, and the report and message functions pick from
 * such a row by the same positions. An amount text has to pass isAmountText before readAmount
 * gives it a value. For a settlement, shownOf keeps what the row showed, asShownSql turns that
 * into conditions of the statement, and asShown repeats the test on cells read again.
 */
#include "billing/QueryBillRules.h"

#include "billing/BillSlip.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"
#include "core/VbColor.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace QueryBillRules {

namespace {
// Further than any amount text has digits: an exponent beyond it moves the
// point past every digit either way.
constexpr qint64 kMaxDigitShift = qint64(1) << 20;
} // namespace

QStringList captions()
{
    // One caption for each enumerator before ColCount, in the same order. The marks in
    // formatString and the cells in rowCells count on these eighteen positions, so a column has to
    // be added or moved in all of them together.
    return {QStringLiteral("rno"),      QStringLiteral("帳單號碼"), QStringLiteral("作業人員"),
            QStringLiteral("客戶名稱"), QStringLiteral("分店名稱"), QStringLiteral("帳單月份"),
            QStringLiteral("繳費金額"), QStringLiteral("繳費期限"), QStringLiteral("類別"),
            QStringLiteral("入帳"),     QStringLiteral("發票"),     QStringLiteral("發票日"),
            QStringLiteral("發票號碼"), QStringLiteral("WS_ID"),    QStringLiteral("備註"),
            QStringLiteral("入帳日"),   QStringLiteral("列帳日期"), QStringLiteral("銷貨單號")};
}

QString formatString()
{
    // Each column's alignment: > right, ^ centre, < left.
    static const char kMarks[ColCount + 1] = "><<<<^>^<<<^^<<^<<";
    const QStringList c = captions();
    QStringList parts;
    // Mark i goes before caption i, so the text starts ">rno|<帳單號碼" and column 6 gives ">繳費金額".
    // The array is one longer than ColCount for the terminating zero.
    for (int i = 0; i < ColCount; ++i)
        parts << QLatin1Char(kMarks[i]) + c.at(i);
    return parts.join(QLatin1Char('|'));
}

QColor paidColor()
{
    return VbColor(0x00C0FFC0);
}

QColor voidColor()
{
    // VB colours hold blue in the high byte and red in the low one, so this is red 255, green 192,
    // blue 192: a light red.
    return VbColor(0x00C0C0FF);
}

bool isPaid(const QString& flag)
{
    // The comparison is exact, letter case included: "ok" is not paid and, being no void either,
    // counts as open.
    return flag == QLatin1String("OK");
}

bool isVoid(const QString& flag)
{
    return flag == QStringLiteral("作廢");
}

QColor stateColor(const QString& flag)
{
    if (isPaid(flag))
        return paidColor();
    if (isVoid(flag))
        return voidColor();
    return {};
}

QString querySql(const Filters& f)
{
    // The condition that is true for any row lets each filter below start with " and ", whichever
    // of them comes first.
    QString sql = QStringLiteral("select * from bill ") + QStringLiteral(" where  1 = 1 ");
    enum Kind { Name, Date };
    // A blank filter adds no condition. Trimming serves this test alone for names: the name itself
    // goes into the literal as typed, spaces included.
    auto add = [&sql](const QString& text, const char* piece, Kind kind) {
        if (text.trimmed().isEmpty())
            return;
        QString literal;
        if (kind == Date) {
            // A date box shows the display calendar; the literal needs the day itself.
            const QDate day = BillSlip::ReadSlipDate(text.trimmed());
            // A text that gives no valid day is still passed on as typed, so its condition stays
            // in the query rather than silently widening the result.
            literal = QuotDate(day.isValid() ? QVariant(day) : QVariant(text));
        } else {
            // A company or store is looked up by its name as it is written.
            literal = QuotName(text);
        }
        sql += QLatin1String(piece) + literal;
    };
    add(f.corpName, " and corpname = ", Name);
    add(f.custName, " and custname = ", Name);
    // The operator's name matches in any letter case.
    if (!f.userID.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + CaselessMatch(QStringLiteral("userid"), QStringLiteral(" = "), Quot(f.userID));
    // Both ends of a range are inclusive, and either can be left blank to leave that side open.
    add(f.dueDateB, " and duedate >= ", Date);
    add(f.dueDateE, " and duedate <= ", Date);
    add(f.billDateB, " and billdate >= ", Date);
    add(f.billDateE, " and billdate <= ", Date);
    if (f.evOnly)
        sql += QStringLiteral(" and billtype = 'EV' ");
    sql += NullsFirstOrder(QStringLiteral(" order by BillNo, corpname , custname , billmonthb , duedate "));
    return sql;
}

BillFields::BillFields(const RecordSet& rs)
{
    // The query selects *, which promises no column order, so positions are found by name and not
    // assumed.
    auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    rno = at("RNo");
    billNo = at("BillNo");
    userID = at("UserID");
    corpName = at("CorpName");
    custName = at("CustName");
    monthB = at("BillMonthB");
    monthE = at("BillMonthE");
    payAmt = at("PayAmt");
    dueDate = at("DueDate");
    billType = at("BillType");
    flag = at("BillFlag");
    invFlag = at("InvFlag");
    invDate = at("InvDate");
    invNo = at("InvNo");
    wsid = at("WSID");
    remark = at("Remark");
    payDate = at("PayDate");
    billDate = at("BillDate");
    saleNo = at("SaleNo");
}

QStringList rowCells(const RecordSet& rs, const BillFields& f)
{
    auto t = [&rs](int i) { return i < 0 ? QString() : rs.text(i); };
    // Gives an empty cell for a negative index or a null. A value the record set cannot deliver as
    // a date goes through DBDateDisp with the matching pattern instead.
    auto day = [&rs](int i) {
        QDate d;
        QTime at;
        if (i < 0 || rs.isNull(i))
            return QString();
        if (rs.dateTime(i, &d, &at))
            return d.toString(QStringLiteral("yyyy/MM/dd"));
        return DBDateDisp(rs.value(i), QStringLiteral("YYYY/MM/DD"));
    };
    // The bill date in the program's date display, as every date of the lists
    // (each database hands it back in its own form); a text that is no date
    // stays as stored.
    auto shownDate = [&rs, &t](int i) {
        if (i < 0 || rs.isNull(i))
            return QString();
        const QString shown = DBDateDisp(rs.value(i));
        return shown.isEmpty() ? t(i) : shown;
    };
    // A bill over several months shows both ends, "202401" and "202403" giving "202401-202403";
    // without an end month the first stands alone.
    QString month = t(f.monthB);
    const QString monthE = t(f.monthE);
    if (!monthE.isEmpty())
        month += QLatin1Char('-') + monthE;
    QStringList cells;
    cells.reserve(ColCount);
    // The order must stay that of Col, since readers of a row such as shownOf and reportCells
    // fetch cells by those positions.
    cells << t(f.rno) << t(f.billNo) << t(f.userID) << t(f.corpName) << t(f.custName) << month
          << MoneyRules::shown(Money::fromText(t(f.payAmt))) << day(f.dueDate) << t(f.billType) << t(f.flag)
          << t(f.invFlag) << day(f.invDate) << t(f.invNo) << t(f.wsid) << t(f.remark) << day(f.payDate)
          << shownDate(f.billDate) << t(f.saleNo);
    return cells;
}

bool isAmountText(const QString& text)
{
    // Both number groups are optional, so the lookahead demands a digit or a point after the sign;
    // otherwise "e5" would match. Commas are not checked for groups of three: "1,2,3" passes and
    // reads as 123.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(?=[\\d.])(\\d[\\d,]*)?(\\.\\d*)?([eE][+-]?\\d+)?\\s*$"));
    // A lone "." satisfies the pattern, so a digit is asked for separately.
    const QString t = text;
    return re.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("\\d")));
}

// Works on the digits themselves, without a double, so rounding cannot hide a fraction. In "1.5e3"
// the digits are 15 and the point moves from 1 to 4, past the end, so it is whole; "12.001" leaves
// 001 right of the point and is not.
bool isWholeAmount(const QString& text)
{
    if (!isAmountText(text))
        return false;
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    // Where the exponent puts the point among the digits.
    qint64 shift = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        const QString exponent = t.mid(e + 1);
        bool ok = false;
        shift = exponent.toLongLong(&ok);
        // An exponent too long for 64 bits fails to parse, so its sign alone decides which limit
        // it takes.
        if (!ok || qAbs(shift) > kMaxDigitShift)
            shift = exponent.startsWith(QLatin1Char('-')) ? -kMaxDigitShift : kMaxDigitShift;
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Without a point, all digits stand left of it. "1500e-2" has 4 such digits, the shift makes
    // that 2, and the two digits from there on are zeros, so the amount is whole.
    const qsizetype intDigits = point < 0 ? t.size() : point;
    if (point >= 0)
        t.remove(point, 1);
    // Whole when no digit right of the point is other than 0.
    for (qint64 i = qMax<qint64>(0, intDigits + shift); i < t.size(); ++i)
        if (t.at(i) != QLatin1Char('0'))
            return false;
    return true;
}

std::optional<Money> readAmount(const QString& text)
{
    if (!isAmountText(text))
        return std::nullopt;
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    QByteArray digits = t.toLatin1();
    // std::from_chars accepts a leading minus but not a plus.
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    double d = 0;
    const char* end = digits.constData() + digits.size();
    // stop must have reached the end, so a text read in part is refused. "1e999" fails with a
    // range error, while 2147483647 itself still passes.
    const auto [stop, error] = std::from_chars(digits.constData(), end, d);
    if (error != std::errc() || stop != end || !std::isfinite(d) || std::fabs(d) > double(kMaxAmount))
        return std::nullopt;
    // Within the range a double carries the exponent form exactly enough; the
    // plain form is read to the hundredth.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return Money::fromDouble(d);
    return Money::fromText(t);
}

Money amountValue(const QString& text)
{
    return readAmount(text).value_or(Money());
}

QString settleQuestion(const QString& billNo, const QString& corp, const QString& cust, const QString& amount,
                       bool voiding)
{
    return QStringList{QStringLiteral("交費單號:") + billNo, QStringLiteral("客戶:") + corp + QLatin1Char('-') + cust,
                       QStringLiteral("金額:") + amount,
                       voiding ? QStringLiteral("您是否要作廢此交費單?")
                               : QStringLiteral("您是否要將此交費單設為已付款?")}
        .join(QStringLiteral("\r\n"));
}

Shown shownOf(const QStringList& cells)
{
    // value() gives an empty string for a position the list lacks, so a short row yields empty
    // fields and no out-of-range access.
    return {cells.value(ColFlag), cells.value(ColPayAmt), cells.value(ColRemark)};
}

QString asShownSql(const Shown& shown, QVariantList* values)
{
    // The open state tests for null by itself, because null not in (...) is unknown in SQL and
    // such a row would not match.
    QString sql;
    if (isPaid(shown.flag))
        sql = QStringLiteral(" and billflag = 'OK' ");
    else if (isVoid(shown.flag))
        sql = QStringLiteral(" and billflag = '作廢' ");
    else
        sql = QStringLiteral(" and (billflag is null or billflag not in ('OK', '作廢')) ");
    // The amount is appended to values before the remark, in the order of the two question marks;
    // swapping either pair alone would bind them crosswise.
    sql += shownAmountSql(shown, values);
    *values << shown.remark;
    return sql + QStringLiteral(" and coalesce(remark, '') = ? ");
}

QString shownAmountSql(const Shown& shown, QVariantList* values)
{
    *values << amountValue(shown.amount).roundedUnits();
    // For a void row shown as "1,050" a stored 0 or 1050 matches; for any other row just 1050
    // does.
    return isVoid(shown.flag) ? QStringLiteral(" and coalesce(payamt, 0) in (0, ?) ")
                              : QStringLiteral(" and coalesce(payamt, 0) = ? ");
}

bool asShown(const Shown& shown, const QStringList& stored)
{
    // Flags are compared by class, so an empty flag and an unknown text are the same open state,
    // as in asShownSql.
    auto state = [](const QString& flag) { return isPaid(flag) ? 1 : isVoid(flag) ? 2 : 0; };
    const QString flag = stored.value(ColFlag);
    if (state(flag) != state(shown.flag) || stored.value(ColRemark) != shown.remark)
        return false;
    // Read with readAmount, so that a shown text without a value does not pass as equal to a
    // stored 0.
    const std::optional<Money> was = readAmount(shown.amount);
    const Money now = amountValue(stored.value(ColPayAmt));
    return (was && *was == now) || (isVoid(flag) && now == Money());
}

QString stateText(const QString& flag)
{
    return flag.isEmpty() ? QStringLiteral("未收") : flag;
}

QString changedMessage(const QStringList& stored)
{
    return QStringList{
        QStringLiteral("交費單已被他人修改,資料未存檔,請確認目前的資料後再操作:"),
        QStringLiteral("交費單號:") + stored.value(ColBillNo), QStringLiteral("金額:") + stored.value(ColPayAmt),
        QStringLiteral("入帳:") + stateText(stored.value(ColFlag)), QStringLiteral("備註:") + stored.value(ColRemark)}
        .join(QStringLiteral("\r\n"));
}

QString goneMessage()
{
    return QStringLiteral("找不到此繳費單(可能已被他人刪除),資料未存檔,請重新查詢");
}

QString invoiceQuestion(const QString& former, const QString& entered)
{
    // No former number, or one left unchanged, asks nothing. Otherwise an emptied box asks about
    // cancelling and a different number about a new invoice.
    if (former.isEmpty() || entered == former)
        return {};
    const QString head = QStringLiteral("原本的發票號碼為:") + former + QStringLiteral("\r\n");
    if (entered.isEmpty())
        return head + QStringLiteral("你是否要取消此發票?");
    return head + QStringLiteral("你是否要開新發票-") + entered;
}

QString keptAmountText(const QString& remark)
{
    // Drops the four characters of "原金額:", so "原金額:1,050" gives "1,050". A remark of four
    // characters or fewer is returned whole.
    return remark.size() > 4 ? remark.mid(4) : remark;
}

std::optional<Money> keptAmount(const QString& remark)
{
    // Whatever the amount edit let into the cell, "1050.", ".5" and "1e3"
    // included, is what a void keeps.
    return readAmount(keptAmountText(remark));
}

QStringList reportFilterLines(const ReportFilters& f)
{
    QStringList lines;
    if (!f.userID.trimmed().isEmpty())
        lines << QStringLiteral("作業人員:") + f.userID.trimmed();
    auto range = [&lines](const QString& label, const QString& b, const QString& e) {
        // One filled end is enough for a line: with just the end date it reads label, " - ", date.
        if (b.trimmed().isEmpty() && e.trimmed().isEmpty())
            return;
        QString line = label + b;
        if (!e.trimmed().isEmpty())
            line += QStringLiteral(" - ") + e;
        lines << line;
    };
    range(QStringLiteral("繳費期限:"), f.dueDateB, f.dueDateE);
    range(QStringLiteral("繳費日期:"), f.billDateB, f.billDateE);
    if (f.evOnly)
        lines << QStringLiteral("帳單類別:電子發票交費單");
    return lines;
}

QString reportFormat()
{
    // Nine columns, to be kept in step with reportCaptionRow and reportCells.
    return QStringLiteral("<1200~|<1600~|>900|^1100|<800|^1100|^1100|^1200|<1700;");
}

QString reportCaptionRow()
{
    return QStringLiteral("客戶名稱|分店名稱|繳費金額|繳費期限|狀態|入帳日|發票日|發票號碼|備註;");
}

QStringList reportCells(const QStringList& r)
{
    auto c = [&r](int i) { return r.value(i); };
    return {c(ColCorpName), c(ColCustName), c(ColPayAmt), c(ColDueDate), c(ColFlag),
            c(ColPayDate),  c(ColInvDate),  c(ColInvNo),  c(ColRemark)};
}

} // namespace QueryBillRules
