/*
 * Supplies the SQL texts and small conversions that shipment posting and sales slips are built
 * from; nothing is executed here. Most statements carry their values already quoted into the text,
 * while the two bill statements have placeholders that the caller binds in order. An order counts
 * as open while its SendDate in PM_H is empty, and both the open-order query and the header update
 * rest on that test.
 */
#include "shipping/ShipmentRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"


namespace ShipmentRules {

QString openOrdersSql(const QString& plannedDate, const Dialect& d)
{
    QString sql = QStringLiteral("Select RNo, OrderNo , CorpName , CustName , OrderDate , TotalAmt, remark from PM_H ")
        + QStringLiteral(" Where ") + EmptyDateTest(QStringLiteral("SendDate"), d) + QLatin1Char(' ');
    // The brackets matter, since And binds tighter than Or. Without them, orders already shipped
    // would be listed again whenever their OrderDate is empty.
    if (!plannedDate.isEmpty())
        sql += QStringLiteral(" And ( OrderDate = ") + QuotDate(plannedDate, d) + QStringLiteral("  Or ")
            + EmptyDateTest(QStringLiteral("OrderDate"), d) + QStringLiteral(" ) ");
    return sql + NullsFirstOrder(QStringLiteral(" Order by OrderNo "), d);
}

QString orderItemsSql(const QString& orderNo)
{
    return QStringLiteral(" Select rno , STKNo , STKName , Qty , Price , Amt From PM_I ")
        + QStringLiteral(" Where OrderNo = ") + Quot(orderNo) + NullsFirstOrder(QStringLiteral("   Order by ListNo "));
}

QString postHeaderSql(const QString& shipDate, const QString& handler, Money total, qint64 rno, const Dialect& d)
{
    return QStringLiteral("Update PM_H set SendDate = ") + QuotDate(shipDate, d) + QStringLiteral(" , UpdUserID = ")
        + QuotVar(handler).toString() + QStringLiteral(" , TotalAmt = ") + total.plainText()
        + QStringLiteral(" , UpdDate = ") + d.nowFunc + QStringLiteral(" Where RNo = ") + QString::number(rno)
        + QStringLiteral(" And ") + EmptyDateTest(QStringLiteral("SendDate"), d);
}

// Carries no test that the line is still open, so protection against posting twice rests on the
// header statement.
QString postItemSql(const QString& shipDate, qint64 qty, Money amount, qint64 orderedQty, qint64 rno, const Dialect& d)
{
    return QStringLiteral("Update PM_I set SendDate = ") + QuotDate(shipDate, d) + QStringLiteral(" , Qty = ")
        + QString::number(qty) + QStringLiteral(" , Amt = ") + amount.plainText() + QStringLiteral(" , UpdDate = ")
        + d.nowFunc + QStringLiteral(" , OrderQty = ") + QString::number(orderedQty) + QStringLiteral(" Where RNo = ")
        + QString::number(rno);
}

Money cellMoney(const QString& text)
{
    return MoneyRules::parseShown(text);
}

qint64 cellWhole(const QString& text)
{
    // Whole numbers in the grid (quantities, keys) have no fraction; a
    // fraction typed into a figure is cut as the posting's statements would.
    const Money m = MoneyRules::parseShown(text);
    // Integer division cuts toward zero: 12.75 is 1275 cents and gives 12, and -12.75 gives -12.
    return m.cents() / 100;
}

QString customerText(const QString& corpName, const QString& custName)
{
    return custName.isEmpty() ? corpName : corpName + QLatin1Char('-') + custName;
}

QString pmhNamesSql(qint64 rno)
{
    return QStringLiteral("select CustName , corpName from pm_h where rno = ") + QString::number(rno);
}

QString custNoSql(const QString& custName, const QString& corpName)
{
    return QStringLiteral("select custno from custdata where custname = ") + QuotName(custName)
        + QStringLiteral(" and corpname = ") + QuotName(corpName);
}

QString saleTakenSql(const QString& sinNo)
{
    return QStringLiteral("select * from SALE  ") + QStringLiteral(" Where SinNo = ") + QuotVar(sinNo).toString();
}

QString stkSql(const QString& stkNo)
{
    return QStringLiteral("select * from stk where stkno = ") + Quot(stkNo);
}

QString billForSaleSql()
{
    return QStringLiteral("select SaleNo , PayAmt , BillFlag from bill where rno = ?");
}

// The coalesce calls let a null number match a bound "" and a null amount match a bound 0.
// BillFlag needs its own null test, because comparing null with <> is not true in SQL and would
// shut out bills without a flag.
QString billSaleNoSql()
{
    return QStringLiteral("update bill set SaleNo = ?") + QStringLiteral(" where rno = ?")
        + QStringLiteral(" and coalesce(SaleNo, '') = ? and coalesce(PayAmt, 0) = ?")
        + QStringLiteral(" and (BillFlag is null or BillFlag <> '作廢')");
}

QString slipNumber(const QString& numberText)
{
    return QStringLiteral("001") + QStringLiteral("R") + numberText;
}

// "AB12@01" has seven characters with '@' at index 4, so it becomes "AB12". An '@' in another
// position leaves the code whole, and the size test keeps the index from going below zero.
QString saleStkNo(const QString& code)
{
    if (code.size() >= 3 && code.at(code.size() - 3) == QLatin1Char('@'))
        return code.left(code.size() - 3);
    return code;
}

NetAndTax splitGross(Money gross)
{
    // Int(A / 1.05 + 0.5) on the whole amount, worked in integers:
    // floor((200 A + 105) / 210).
    const qint64 a = gross.roundedUnits();
    // A / 1.05 + 1/2 equals (200 A + 105) / 210, which avoids floating point. For A = 1000 that is
    // 200105 / 210, so the net is 952 and the tax 48.
    const __int128 num = __int128(200) * a + 105; // 200 A cannot wrap in 128 bits
    __int128 net = num / 210;
    // C++ division cuts toward zero while Int rounds down, so a negative result with a remainder
    // moves one lower: A = -1000 gives -199895 / 210, cut to -951 and corrected to -952.
    if (num % 210 != 0 && num < 0)
        --net;
    // The tax is the remainder, not a rounded 5 percent of its own, so the two parts add up to the
    // whole-unit amount.
    return {Money(qint64(net)), Money(a - qint64(net))};
}

// Looks for 月結 (monthly settlement) anywhere in the remark; an empty remark gives false.
bool wantsFaxBack(const QString& remark)
{
    return remark.contains(QStringLiteral("月結"));
}

} // namespace ShipmentRules
