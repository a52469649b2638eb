/*
 * Composes the SQL, column formats and heading lines for searching and printing orders. One
 * function, criteriaSql, turns the search form into conditions, and the list and both reports use
 * it, so they select the same orders for the same criteria. The summary goes a step further: its
 * order numbers become a list condition that the total and product statements share. Nothing is
 * executed here, and results are read by position elsewhere, so the column order of the select
 * lists matters.
 */
#include "orders/QryPMRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"

namespace QryPMRules {

const char* const kDetailTitle = "耗材訂貨明細表";
const char* const kSummaryTitle = "耗材訂貨彙總表";

namespace {
// The text typed in the box is first normalised by CriteriaDateText and then quoted in the form
// the server's dialect expects.
QString dateLiteral(const QString& boxText, const Dialect& d)
{
    return QuotDate(CriteriaDateText(boxText), d);
}
} // namespace

// Comparing a date column with '' can be an error on some servers, so that half of the test is
// added just where the dialect itself uses it.
QString notShippedSql(const Dialect& d)
{
    // The dialect's own empty-date test says whether '' can stand in a date column.
    if (EmptyDateTest(QStringLiteral("SendDate"), d).contains(QStringLiteral("''")))
        return QStringLiteral(" And ( SendDate is null or SendDate = '' )");
    return QStringLiteral(" And ( SendDate is null )");
}

// Each condition starts with " And", so the calling statement must already have a Where; that is
// why they begin with "Where 1 = 1". Empty fields add nothing, and empty criteria select all
// orders.
QString criteriaSql(const Criteria& c, const Dialect& d)
{
    QString s;
    if (!c.corpName.isEmpty())
        s += QStringLiteral(" And CorpName = ") + QuotName(c.corpName);
    if (!c.custName.isEmpty())
        s += QStringLiteral(" And CustName = ") + QuotName(c.custName);
    if (!c.user.isEmpty())
        s += QStringLiteral(" And ")
            + CaselessMatch(QStringLiteral("UserID"), QStringLiteral(" = "), QuotVar(c.user).toString(), d);
    // Both ends of a range are inclusive and either may be left open. A NULL SendDate satisfies
    // neither bound, so giving one leaves out orders that have no send date.
    if (!c.sendDateB.isEmpty())
        s += QStringLiteral(" And SendDate >= ") + dateLiteral(c.sendDateB, d);
    if (!c.sendDateE.isEmpty())
        s += QStringLiteral(" And SendDate <= ") + dateLiteral(c.sendDateE, d);
    if (!c.orderDateB.isEmpty())
        s += QStringLiteral(" And OrderDate >= ") + dateLiteral(c.orderDateB, d);
    if (!c.orderDateE.isEmpty())
        s += QStringLiteral(" And OrderDate <= ") + dateLiteral(c.orderDateE, d);
    if (c.noSend)
        s += notShippedSql(d);
    return s;
}

// The bar at the end makes a tenth column without a heading, which holds the row's mark.
QString orderFormat()
{
    return QStringLiteral("訂單編號|客戶|店名|訂貨日期|送貨日期|總價|稅金|含稅|處理日期|");
}

QString itemFormat()
{
    return QStringLiteral("耗材編號|耗材名稱|單價|數量|金額");
}

// QryPMData::runQuery reads these columns by number; adding one in the middle would shift the
// cells after it.
QString querySql(const Criteria& c, const Dialect& d)
{
    return QStringLiteral("Select OrderNo , corpname , custname , recdate , orderdate , senddate , TotalAmt ,remark , "
                          "gavomark From PM_H ")
        + QStringLiteral(" Where 1 = 1 ") + criteriaSql(c, d)
        + NullsFirstOrder(QStringLiteral(" Order by OrderNo "), d);
}

QString itemsSql(const QString& orderNo)
{
    return QStringLiteral("Select STKNo , STKName , Qty , OrderQty , Amt , Price From PM_I ")
        + QStringLiteral(" Where OrderNO = ") + QuotVar(orderNo).toString()
        + NullsFirstOrder(QStringLiteral(" Order by ListNo "));
}

// A quantity of 0 falls back to the ordered quantity: "0" and "5" show "5", while "3" and "5" show
// "3".
QString shownQty(const QString& qty, const QString& orderQty)
{
    const Money q = Money::fromText(qty);
    return (q == Money(0) ? Money::fromText(orderQty) : q).plainText();
}

Money addNet(Money total, Money net)
{
    return MoneyRules::netTotal({total, net});
}

// The five entries belong to the five captions of detailCaption and must change together with
// them.
QString detailFormat()
{
    return QStringLiteral("<1200|<4500|>1200|>1200|>1500;");
}

QString detailCaption()
{
    return QStringLiteral("編號|耗材名稱|單價|數量|金額;");
}

// Amount and share are the fourth and fifth columns here, unlike in the detail format, so the two
// formats cannot be exchanged.
QString summaryFormat()
{
    return QStringLiteral("<1200|<4500|>1200|>1500|>1000;");
}

QString summaryCaption()
{
    return QStringLiteral("編號|耗材名稱|數量|金額|比率;");
}

// The columns differ from querySql: the total is column 3 and the send date comes before the order
// date. detailReport relies on these positions.
QString detailOrdersSql(const Criteria& c, const Dialect& d)
{
    return QStringLiteral("Select OrderNo , CorpName , CustName , totalamt , sendDate , OrderDate , RecDate , Remark "
                          "From PM_H ")
        + QStringLiteral(" Where 1 = 1 ") + criteriaSql(c, d)
        + NullsFirstOrder(QStringLiteral(" Order by OrderNo "), d);
}

QString detailLinesSql(const QString& orderNo)
{
    return QStringLiteral("Select STKNo , STKName , price  , Qty , Amt from pm_i") + QStringLiteral(" Where OrderNo = ")
        + QuotVar(orderNo).toString() + NullsFirstOrder(QStringLiteral("Order by listno "));
}

QString summaryOrdersSql(const Criteria& c, const Dialect& d)
{
    return QStringLiteral("Select OrderNo From PM_H ") + QStringLiteral(" Where 1 = 1 ") + criteriaSql(c, d)
        + NullsFirstOrder(QStringLiteral(" Order by OrderNo "), d);
}

// The list must not be empty, since "in ()" is not valid SQL on common servers; summaryReport
// returns before calling this when no order was found.
QString orderListSql(const QStringList& orderNos)
{
    QStringList literals;
    literals.reserve(orderNos.size());
    for (const QString& no : orderNos)
        literals << QuotVar(no).toString();
    return QStringLiteral(" Where OrderNo in (") + literals.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The alias TAmt is part of the contract, because summaryReport reads the sum by that name.
QString summaryTotalSql(const QString& orderList)
{
    return QStringLiteral("select sum(Qty) as TQty , sum(Amt) as TAmt from pm_i ") + orderList;
}

// Grouping gives one row per product across all the listed orders, in product order.
QString summaryProductsSql(const QString& orderList)
{
    return QStringLiteral("select STKNo, sum(Qty) as TQty , sum(Amt) as TAmt from pm_i ") + orderList
        + QStringLiteral(" Group by stkno ") + NullsFirstOrder(QStringLiteral(" Order by stkno "));
}

// Company "A" with store "B" gives "客戶：A-B", and without a store just "客戶：A". Dates and remark are
// left out when empty, while the amount and its tax are printed even when they are zero.
QStringList detailHeading(const QString& corp, const QString& cust, const QString& orderDate, const QString& sendDate,
                          Money amount, const QString& remark)
{
    QStringList lines;
    lines << (cust.isEmpty() ? QStringLiteral("客戶：") + corp
                             : QStringLiteral("客戶：") + corp + QStringLiteral("-") + cust);
    if (!orderDate.isEmpty())
        lines << QStringLiteral("訂貨日期：") + orderDate;
    if (!sendDate.isEmpty())
        lines << QStringLiteral("送貨日期：") + sendDate;
    lines << QStringLiteral("金額：") + MoneyRules::shown(amount);
    lines << QStringLiteral("稅金：") + MoneyRules::shown(MoneyRules::tax(amount));
    if (!remark.isEmpty())
        lines << QStringLiteral("備註：") + remark;
    return lines;
}

// Repeats the chosen criteria in print. A range line appears when either end is given, and the
// open end stays blank beside the dash; without any criteria the result is empty.
QStringList summaryHeading(const Criteria& c)
{
    QStringList lines;
    if (!c.corpName.isEmpty() || !c.custName.isEmpty())
        lines << QStringLiteral("客戶：") + c.corpName + QStringLiteral(" - ") + c.custName;
    if (!c.user.isEmpty())
        lines << QStringLiteral("客服人員：") + c.user;
    if (!c.sendDateB.isEmpty() || !c.sendDateE.isEmpty())
        lines << QStringLiteral("送貨日期：") + c.sendDateB + QStringLiteral(" - ") + c.sendDateE;
    if (!c.orderDateB.isEmpty() || !c.orderDateE.isEmpty())
        lines << QStringLiteral("訂單日期：") + c.orderDateB + QStringLiteral(" - ") + c.orderDateE;
    if (c.noSend)
        lines << QStringLiteral("類型：未送貨");
    return lines;
}

} // namespace QryPMRules
