/*
 * Builds the statements, outline keys, checks and messages for special prices, then the statements
 * that read one store's order history. Nothing here runs a statement: each function returns text
 * or a value, and the caller does the database work. A special price is a row of xxcode with the
 * company in CodeType, the product in Code, the price in Dscp and the store in Remark, and
 * productPricesSql and deleteSql both rely on that layout. The history functions read order
 * headers from PM_H and lines from PM_I; the number found by ordersSql goes into latestLinesSql,
 * and the date from yearBound into yearLinesSql.
 */
#include "orders/SetPriceRules.h"

#include "core/CurrentStore.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "orders/OrderRules.h"

#include <QDate>
#include <QDateTime>

namespace SetPriceRules {

QString gridFormat()
{
    return QStringLiteral("客戶名稱|價格|Key|備註");
}

QString companiesSql()
{
    return QStringLiteral("Select distinct CorpName  From custdata ")
        + NullsFirstOrder(QStringLiteral(" Order by CorpName "));
}

// The null test in the join is needed because null = null is not true in SQL: without it, stores
// that have no company would drop out of the outline.
QString storesSql()
{
    // Each store under its company as the companies' distinct read gives
    // it: the server pairs them by its own comparison of names, so on a
    // server that ignores case a store of "ACME" comes under "Acme".
    return QStringLiteral(
               "Select c.CorpName , s.CustName , s.RNo from ( Select distinct CorpName From custdata ) c , custdata s ")
        + QStringLiteral(" Where s.CorpName = c.CorpName Or ( s.CorpName is null And c.CorpName is null ) ")
        + NullsFirstOrder(QStringLiteral(" order by c.CorpName , s.CustName desc "));
}

QString storeRowText(const QString& custName)
{
    return QStringLiteral("    ") + custName;
}

// Company "ACME" with store "" gives "ACME#", and with store "East" gives "ACME#East".
QString rowKey(const QString& corpName, const QString& custName)
{
    return corpName + QStringLiteral("#") + custName;
}

QString productPickSql()
{
    return QStringLiteral(" Select Code , dscp from xxcode ") + QStringLiteral(" Where codetype = 'ProdList'")
        + NullsFirstOrder(QStringLiteral(" Order by Code "));
}

// The aliases turn the general code columns into company, price and store. No order is asked for,
// so the caller must not count on one.
QString productPricesSql(const QString& stkNo)
{
    return QStringLiteral("Select CodeType as CorpName  , Dscp as Price  , Remark as CustName From xxcode ")
        + QStringLiteral(" Where Code = ") + Quot(stkNo);
}

// The number test comes before Money reads the text, and the digits are counted on the typed text,
// not on the Money value. "12.50" passes, "0.125" is TooFine, "0" is NotPositive.
PriceCheck checkPrice(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return PriceCheck::Ok;
    if (!IsPlainNumber(t))
        return PriceCheck::NotNumber;
    if (Money::fromText(t) <= Money(0))
        return PriceCheck::NotPositive;
    const int point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        QString fraction = t.mid(point + 1);
        // Trailing zeros add no precision: "1.500" leaves "5" and "3.000" leaves nothing, so both
        // pass.
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (fraction.size() > 2)
            return PriceCheck::TooFine;
    }
    return PriceCheck::Ok;
}

QString checkMessage(PriceCheck check)
{
    switch (check) {
    case PriceCheck::NotNumber:
        return QStringLiteral("必需為數字");
    case PriceCheck::NotPositive:
        return QStringLiteral("耗材價格不可小於或等於零");
    case PriceCheck::TooFine:
        return QStringLiteral("耗材價格最多只能有兩位小數");
    default:
        return QString();
    }
}

// An empty findText is contained in any name, so it matches every row.
bool matches(const QString& corpName, const QString& custName, const QString& findText)
{
    return corpName.contains(findText, Qt::CaseSensitive) || custName.contains(findText, Qt::CaseSensitive);
}

QString deleteSql(const QString& corpName, const QString& stkNo, const QString& custName)
{
    const QString head = QStringLiteral("Delete from xxcode ") + QStringLiteral(" Where Codetype = ")
        + QuotName(corpName) + QStringLiteral("   And Code = ") + Quot(stkNo);
    // A blank store means the company-wide price. The Remark condition keeps this delete off the
    // prices of the company's stores; without it they would go too.
    if (TrimName(custName).isEmpty())
        return head + QStringLiteral("   And ( Remark = '' or Remark is null )");
    return head + QStringLiteral("   And Remark = ") + QuotName(custName);
}

// With written 2 and after 3 the text opens with "更新客戶數量：2," and says that this customer and the 3
// after it were not updated. With both 0 it names the missing customer and adds the plain
// "特殊價格未更新".
QString storeGoneMessage(const QString& corpName, const QString& custName, int written, int after)
{
    const QString name = custName.isEmpty() ? corpName : corpName + QLatin1Char('-') + custName;
    // Rows before the one refused are written, each on its own: the clerk
    // is told how many, and how many were left as they were.
    QString notWritten = QStringLiteral("特殊價格未更新");
    if (after > 0)
        notWritten = QStringLiteral("此客戶及其後") + QString::number(after) + QStringLiteral("個客戶的") + notWritten;
    else if (written > 0)
        notWritten = QStringLiteral("此客戶的") + notWritten;
    const QString done
        = written > 0 ? QStringLiteral("更新客戶數量：") + QString::number(written) + QLatin1Char(',') : QString();
    return done + QStringLiteral("找不到客戶(") + name + QStringLiteral("),名稱可能已被他人修改或已刪除,") + notWritten
        + QStringLiteral(",請重新開啟特殊價格設定");
}

} // namespace SetPriceRules

namespace OrderHistoryRules {

// The newest FileDate comes first, so a caller that wants the latest order reads just the first
// row.
QString ordersSql(const QString& corpName, const QString& custName)
{
    return QStringLiteral("Select OrderNo , RecDate From PM_H ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corpName) + QStringLiteral("   And CustName = ") + QuotName(custName)
        + NullsFirstOrder(QStringLiteral(" order by FileDate Desc "));
}

QString latestLinesSql(const QString& orderNo)
{
    return QStringLiteral("Select STKNo , STKName , price , Qty from PM_I ") + QStringLiteral(" Where OrderNo = ")
        + Quot(orderNo) + NullsFirstOrder(QStringLiteral(" Order by ListNo "));
}

// Distinct covers number and name together: a product ordered under two names gives two rows.
QString productsSql(const QString& corpName, const QString& custName)
{
    return QStringLiteral("Select distinct STKNo , STKName from PM_I ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corpName) + QStringLiteral("   And CustName = ") + QuotName(custName)
        + NullsFirstOrder(QStringLiteral(" Order by stkno "));
}

// The conditions on h also drop lines that have no header row, in spite of the left join. The
// bound itself is included.
QString yearLinesSql(const QString& corpName, const QString& custName, const QDateTime& bound)
{
    return QStringLiteral("Select h.recdate ,i.STKNo , i.STKName , i.price , i.Qty from PM_I i ")
        + QStringLiteral(" Left join PM_H h on i.orderno = h.orderno ") + QStringLiteral(" Where h.CorpName = ")
        + QuotName(corpName) + QStringLiteral("   And h.CustName = ") + QuotName(custName)
        + QStringLiteral("   And h.RecDate >= ") + QuotDate(bound)
        + NullsFirstOrder(QStringLiteral(" order by i.FileDate Desc , i.ListNo "));
}

// Midnight makes the first day count in full: 2024-05-10 gives 2023-05-10 00:00:00.
QDateTime yearBound(const QDate& today)
{
    return QDateTime(today.addYears(-1), QTime(0, 0, 0));
}

} // namespace OrderHistoryRules
