/*
 * Builds the texts and figures an order form needs from plain values, with no state kept and no
 * statement run here. Names, order numbers and row keys go in, and complete SQL strings come out
 * with their literals already quoted. Typed prices pass through one scanner, leadingNumber, so
 * priceText and finerThanHundredth agree on where a number ends. On saving, checkSave picks the
 * first failing rule, and its result leads either to checkMessage or, for AskLimit, to
 * limitQuestion.
 */
#include "orders/OrderRules.h"

#include "core/Dialect.h"
#include "core/basADODB.h"
#include "core/SqlText.h"

#include <QDate>

namespace OrderRules {

// The labels must stay in the order of enum Col, because colWidth and the grid code address
// columns by those indexes.
QString gridFormat()
{
    return QStringLiteral("RNO|代號|名稱|單位|單價|訂貨金額|數量");
}

int colWidth(int col)
{
    switch (col) {
    case ColCode:
        return 1000;
    case ColName:
        return 4000;
    case ColUnit:
        return 800;
    case ColPrice:
        return 800;
    case ColAmt:
        return 1200;
    case ColQty:
        return 800;
    default:
        return 0;
    }
}

QString catalogueSql()
{
    return QStringLiteral("Select Code , Dscp , Remark From xxCode ") + QStringLiteral(" Where Codetype = 'ProdList' ")
        + NullsFirstOrder(QStringLiteral(" Order by Code "));
}

QString packSizeSql()
{
    return QStringLiteral("Select Code , Dscp  From xxCode ") + QStringLiteral(" Where Codetype = 'OrderUnit' ")
        + NullsFirstOrder(QStringLiteral(" Order by Code "));
}

// A special price is a code row whose Codetype is the company's name, so the company takes the
// place that 'ProdList' has in catalogueSql. PriceOutline::update writes rows of this same shape.
QString specialPriceSql(const QString& corpName, const QString& custName)
{
    // Remark is read too: it tells a store's row from a company-wide one
    // whichever way the server sorts a NULL remark.
    return QStringLiteral(" Select Code , Dscp , Remark From xxcode ") + QStringLiteral(" Where codetype = ")
        + QuotName(corpName) + QStringLiteral("   and ( Remark = '' or remark is null or  Remark = ")
        + QuotName(custName) + QStringLiteral("   )") + NullsFirstOrder(QStringLiteral(" order by code , remark "));
}

// Distinct is needed because a company appears in CustData once for each of its stores.
QString companyPickSql()
{
    return QStringLiteral(" Select Distinct CorpName From CustData ");
}

QString storePickSql(const QString& corpName)
{
    return QStringLiteral("Select Distinct CustName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corpName);
}

QString staffPickSql()
{
    return SQL_StaffNames();
}

QString orderHeaderSql(const QString& orderNo)
{
    return QStringLiteral("Select * from PM_H ") + QStringLiteral(" Where OrderNo = ") + QuotVar(orderNo).toString();
}

QString orderLinesSql(const QString& orderNo)
{
    return QStringLiteral("Select * from PM_I ") + QStringLiteral(" Where OrderNo = ") + QuotVar(orderNo).toString();
}

QString orderStateSql(qint64 headerRNo)
{
    return QStringLiteral("Select SendDate , UPDUserID From PM_H Where RNo = ") + QString::number(headerRNo);
}

// Sorting by RNo gives two reads of the same lines the same sequence, so they can be compared row
// by row.
QString orderLineStateSql(const QString& orderNo)
{
    return QStringLiteral("Select RNo , STKNo , Qty , Amt From PM_I Where OrderNo = ") + Quot(orderNo)
        + NullsFirstOrder(QStringLiteral(" Order by RNo "));
}

// Setting CloseFlag to itself changes no value, yet the database still locks the row until the
// transaction ends.
QString lockHeaderSql(qint64 headerRNo)
{
    return QStringLiteral("Update PM_H set CloseFlag = CloseFlag Where RNo = ") + QString::number(headerRNo);
}

QString orderNumberTakenSql(const QString& orderNo)
{
    return QStringLiteral("Select OrderNo From PM_H Where OrderNo = ") + Quot(orderNo);
}

// Both statements match on the order number rather than on a header key, so the lines can still be
// found once the header row is gone.
QStringList deleteOrderSql(const QString& orderNo)
{
    const QString no = QuotVar(orderNo).toString();
    return {QStringLiteral("Delete from PM_H Where orderno = ") + no,
            QStringLiteral("Delete from PM_I Where orderno = ") + no};
}

qint64 packRounded(qint64 quantity, qint64 packSize)
{
    if (packSize <= 0)
        return quantity;
    if (quantity <= 0)
        return packSize;
    // An exact multiple also moves up a pack: with packs of 12, a quantity of 5 gives 12, 12 gives
    // 24 and 13 gives 24.
    return packSize * (quantity / packSize + 1);
}

bool packRoundedChecked(qint64 quantity, qint64 packSize, qint64* next)
{
    // These cases involve no multiplication, so the plain version can answer them.
    if (packSize <= 0 || quantity <= 0) {
        *next = packRounded(quantity, packSize);
        return true;
    }
    // The builtin returns true when the product does not fit, hence the negation; the caller must
    // not use *next after a false result.
    return !__builtin_mul_overflow(packSize, quantity / packSize + 1, next);
}

namespace {
// The leading number of a text: blanks skipped, a sign, digits with one
// point; the fraction without its trailing zeros.
QString leadingNumber(const QString& text, QString* fraction)
{
    // For " -12.50kg" the scan stops at the k, the function returns "-12.50" and the fraction
    // becomes "5".
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int point = -1;
    for (; i < t.size(); ++i) {
        // Only the first point is accepted; a second one ends the number, so "1.2.3" is read as
        // "1.2".
        if (t[i] == QLatin1Char('.') && point < 0)
            point = i;
        else if (!t[i].isDigit() || t[i].unicode() > 127)
            break;
    }
    QString f = point < 0 ? QString() : t.mid(point + 1, i - point - 1);
    while (f.endsWith(QLatin1Char('0')))
        f.chop(1);
    *fraction = f;
    return t.left(i);
}
} // namespace

QString priceText(const QString& text)
{
    QString fraction;
    const QString number = leadingNumber(text, &fraction);
    // Up to two decimals fit Money exactly. Longer fractions would lose digits there, so they are
    // put together as text below.
    if (fraction.size() <= 2)
        return Money::fromText(number).plainText();
    // Kept as written, without the fraction's trailing zeros.
    const int point = number.indexOf(QLatin1Char('.'));
    QString whole = number.left(point);
    // A text such as ".125" or "-.125" has no digit before the point; the added zero gives "0.125"
    // and "-0.125".
    if (whole.isEmpty() || whole == QLatin1String("+") || whole == QLatin1String("-"))
        whole += QLatin1Char('0');
    if (whole.startsWith(QLatin1Char('+')))
        whole.remove(0, 1);
    return whole + QLatin1Char('.') + fraction;
}

bool finerThanHundredth(const QString& priceText)
{
    QString fraction;
    leadingNumber(priceText, &fraction);
    return fraction.size() > 2;
}

// The division drops the fraction toward zero, so "12.9" becomes 12.
qint64 wholeNumber(const QString& cell)
{
    return Money::fromText(cell).cents() / 100;
}

QString lineAmountText(Money price, qint64 quantity)
{
    return MoneyRules::shown(price * quantity);
}

// The default applies when the parameter is missing, not when it exists with a blank value.
Money amountLimit(bool found, const QString& value)
{
    return found ? Money::fromText(value) : Money(1000);
}

// The order of the tests decides which problem is reported first. An amount of zero or less stops
// before the limit is looked at, so a limit of 0 never leads to a question. With a limit of 1000,
// a net of 1000 asks and 1001 passes.
SaveCheck checkSave(int dataRows, const QString& corpName, Money net, Money limit)
{
    if (dataRows <= 0)
        return SaveCheck::NoCatalogue;
    if (corpName.isEmpty())
        return SaveCheck::NoCompany;
    if (net <= Money(0))
        return SaveCheck::NothingOrdered;
    if (net <= limit)
        return SaveCheck::AskLimit;
    return SaveCheck::Ok;
}

QString checkMessage(SaveCheck check)
{
    switch (check) {
    case SaveCheck::NoCatalogue:
        return QStringLiteral("無耗材，請檢查代碼檔");
    case SaveCheck::NoCompany:
        return QStringLiteral("請輸入客戶名稱");
    case SaveCheck::NothingOrdered:
        return QStringLiteral("你太無聊了嗎?");
    default:
        return QString();
    }
}

QString limitQuestion(Money limit)
{
    return QStringLiteral("訂單金額小於") + limit.plainText() + QStringLiteral("，是否要存檔呢?");
}

// 5 March 2024 gives "240305"; an invalid date gives an empty string.
QString dayKey(const QDate& day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

// An empty mark still yields "[]", so the result is never empty.
QString keptMark(const QString& mark)
{
    return QStringLiteral("[") + mark + QStringLiteral("]");
}

} // namespace OrderRules
