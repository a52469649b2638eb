#pragma once
// The shipment reports' rules as functions of values: the shipment filter,
// the statements per product and over the chosen products, the table
// layouts and the heading lines.
#include <QString>
#include <QStringList>

struct Dialect;

namespace ShipmentReportRules {

struct Criteria {
    QString corpName, custName;
    QString sendDateB, sendDateE; // as shown in the date boxes
};

// " Where sendDate <> '' " (oneTable: two blanks after Where) and the
// company, store and date pieces; a box is in force when its untrimmed text
// is not empty. Where a date column cannot hold '' the test is the NULL test.
QString filterSql(const Criteria& c, const Dialect& d, bool oneTable = false);
// "客戶：" company " - " store, and "出貨日期：" first " - " last, where in force.
QStringList headingLines(const Criteria& c);

QString productTotalsSql(const QString& filter, const QString& stkNo);
QString detailLinesSql(const QString& filter, const QString& stkNo);
QString byDateLinesSql(const QString& filter, const QString& stkNo);
QString byCustomerLinesSql(const QString& filter, const QString& stkNo);
QString oneTableSql(const QString& filter, const QStringList& stkNos);

QString detailFormat(); // "<1800|<2500|^1500|>1000|>1500;"
QString detailTitle(); // "客戶|分店|出貨日|數量|金額;"
QString byDateFormat(); // ">1500|>1000|>1500;"
QString byDateTitle(); // "出貨日|數量|金額;"
QString byCustomerFormat(); // "<1200|<2200|>800|>1000;"
QString byCustomerTitle(); // "客戶|分店|數量|金額;"
QString oneTableFormat(); // "<1200|<4500|>1000|>1500;"
QString oneTableTitle(); // "編號|耗材|數量|金額;"
QString totalRowFormat(); // "<5700|>1000|>1500;"

} // namespace ShipmentReportRules
