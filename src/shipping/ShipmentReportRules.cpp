/*
 * Builds the SELECT statements, table layouts and heading lines of the shipment reports as plain
 * strings, without running anything. filterSql comes first: its WHERE text is handed to the
 * statement builders, which place it right after the sums over PM_I and add their product test
 * with And. The column order of a statement, the cells of its layout and title, and the row text
 * composed in ShipmentReports.cpp must agree, so a change to one needs the same change in the
 * others.
 */
#include "shipping/ShipmentReportRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"

namespace ShipmentReportRules {

namespace {
// Ends with the FROM clause, so a statement's own columns go before it and the filter directly
// after it. The report code reads the sums by the names TQty and TAmt.
const QString kSums = QStringLiteral(" Sum(Qty)  as TQty , sum(Amt) as TAmt from PM_I ");

QString productOf(const QString& filter, const QString& stkNo)
{
    return filter + QStringLiteral(" And STKNo = ") + Quot(stkNo);
}
} // namespace

// The ship date test is written even when all criteria are empty. The text therefore has its
// Where, and both the pieces below and productOf can join on with And.
QString filterSql(const Criteria& c, const Dialect& d, bool oneTable)
{
    const QString where = oneTable ? QStringLiteral(" Where  sendDate ") : QStringLiteral(" Where sendDate ");
    // The dialect's own test says whether '' can stand in a date column.
    QString s = where
        + (NotEmptyDateTest(QStringLiteral("sendDate"), d).contains(QStringLiteral("''"))
               ? QStringLiteral("<> '' ")
               : QStringLiteral("is not null "));
    if (!c.corpName.isEmpty())
        s += QStringLiteral(" And CorpName = ") + QuotName(c.corpName);
    if (!c.custName.isEmpty())
        s += QStringLiteral(" And CustName = ") + QuotName(c.custName);
    if (!c.sendDateB.isEmpty())
        s += QStringLiteral(" And SendDate >= ") + QuotDate(CriteriaDateText(c.sendDateB), d);
    if (!c.sendDateE.isEmpty())
        s += QStringLiteral(" And SendDate <= ") + QuotDate(CriteriaDateText(c.sendDateE), d);
    return s;
}

QStringList headingLines(const Criteria& c)
{
    QStringList lines;
    // One filled box is enough for the line, and the other half stays blank: company A without a
    // store gives "客戶：A - ".
    if (!c.corpName.isEmpty() || !c.custName.isEmpty())
        lines << QStringLiteral("客戶：") + c.corpName + QStringLiteral(" - ") + c.custName;
    if (!c.sendDateB.isEmpty() || !c.sendDateE.isEmpty())
        lines << QStringLiteral("出貨日期：") + c.sendDateB + QStringLiteral(" - ") + c.sendDateE;
    return lines;
}

QString productTotalsSql(const QString& filter, const QString& stkNo)
{
    return QStringLiteral("select ") + kSums + productOf(filter, stkNo);
}

QString detailLinesSql(const QString& filter, const QString& stkNo)
{
    return QStringLiteral("select  CorpName , CustName ,SendDate ,") + kSums + productOf(filter, stkNo)
        + QStringLiteral(" Group by  CorpName , CustName ,SendDate ")
        + NullsFirstOrder(QStringLiteral(" order by  CorpName , CustName ,SendDate "));
}

QString byDateLinesSql(const QString& filter, const QString& stkNo)
{
    return QStringLiteral("select SendDate ,") + kSums + productOf(filter, stkNo)
        + QStringLiteral(" Group by SendDate ") + NullsFirstOrder(QStringLiteral(" order by SendDate "));
}

QString byCustomerLinesSql(const QString& filter, const QString& stkNo)
{
    return QStringLiteral("select CorpName , CustName ,") + kSums + productOf(filter, stkNo)
        + QStringLiteral(" Group by CorpName , CustName ")
        + NullsFirstOrder(QStringLiteral(" order by CorpName , CustName "));
}

// Needs at least one product number, or the brackets after IN would be empty; oneTable in
// ShipmentReports.cpp returns before calling this when no product is chosen.
QString oneTableSql(const QString& filter, const QStringList& stkNos)
{
    QStringList codes;
    for (const QString& c : stkNos)
        codes << Quot(c);
    return QStringLiteral("Select STKNo , STKName ,") + kSums + filter + QStringLiteral(" And STKNo IN (")
        + codes.join(QLatin1Char(',')) + QStringLiteral(") ") + QStringLiteral(" Group by STKNo , STKName ")
        + NullsFirstOrder(QStringLiteral(" Order by STKNo , STKName "));
}

QString detailFormat()
{
    return QStringLiteral("<1800|<2500|^1500|>1000|>1500;");
}
QString detailTitle()
{
    return QStringLiteral("客戶|分店|出貨日|數量|金額;");
}
QString byDateFormat()
{
    return QStringLiteral(">1500|>1000|>1500;");
}
QString byDateTitle()
{
    return QStringLiteral("出貨日|數量|金額;");
}
QString byCustomerFormat()
{
    return QStringLiteral("<1200|<2200|>800|>1000;");
}
QString byCustomerTitle()
{
    return QStringLiteral("客戶|分店|數量|金額;");
}
QString oneTableFormat()
{
    return QStringLiteral("<1200|<4500|>1000|>1500;");
}
QString oneTableTitle()
{
    return QStringLiteral("編號|耗材|數量|金額;");
}
QString totalRowFormat()
{
    // The label cell is as wide as the first two columns of oneTableFormat together (1200 + 4500 =
    // 5700), so the total quantity and amount stand under their own columns.
    return QStringLiteral("<5700|>1000|>1500;");
}

} // namespace ShipmentReportRules
