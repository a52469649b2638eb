#pragma once
// The order query's rules as functions of values: the criteria text that
// the query and both order reports share, their statements, the report
// layouts, and the order list's tax and totals.
#include "core/Money.h"

#include <QString>
#include <QStringList>

struct Dialect;

namespace QryPMRules {

struct Criteria {
    QString corpName, custName, user;
    QString sendDateB, sendDateE, orderDateB, orderDateE; // as typed in the date boxes
    bool noSend = false;
};

// The conditions after " Where 1 = 1 ", in the form's order; a box is in
// force when its text (untrimmed) is not empty.
QString criteriaSql(const Criteria& c, const Dialect& d);
// " And ( SendDate is null or SendDate = '' )" where the dialect can hold ''
// in a date column, else the NULL test alone.
QString notShippedSql(const Dialect& d);

// Columns of the order list "訂單編號|客戶|店名|訂貨日期|送貨日期|總價|稅金|含稅|處理日期"
// and, hidden after them, the row mark (GAVOMark, else Remark).
enum OrderCol {
    OColNo = 0,
    OColCorp,
    OColCust,
    OColOrderDate,
    OColSendDate,
    OColNet,
    OColTax,
    OColGross,
    OColRecDate,
    OColMark,
    OColCount
};
// Columns of the lines "耗材編號|耗材名稱|單價|數量|金額".
enum ItemCol { IColCode = 0, IColName, IColPrice, IColQty, IColAmt, IColCount };
QString orderFormat();
QString itemFormat();

QString querySql(const Criteria& c, const Dialect& d);
QString itemsSql(const QString& orderNo);
// The quantity a line shows: Qty, or OrderQty when Qty is 0.
QString shownQty(const QString& qty, const QString& orderQty);
// The list's net total: the nearest whole number of the running sum, halves to even.
Money addNet(Money total, Money net);

// ---- reports ----
extern const char* const kDetailTitle; // "耗材訂貨明細表"
extern const char* const kSummaryTitle; // "耗材訂貨彙總表"
QString detailFormat();
QString detailCaption();
QString summaryFormat();
QString summaryCaption();
QString detailOrdersSql(const Criteria& c, const Dialect& d);
QString detailLinesSql(const QString& orderNo);
QString summaryOrdersSql(const Criteria& c, const Dialect& d);
// " Where OrderNo in (" the numbers as literals ")".
QString orderListSql(const QStringList& orderNos);
QString summaryTotalSql(const QString& orderList);
QString summaryProductsSql(const QString& orderList);
// The order's heading lines of the detail report.
QStringList detailHeading(const QString& corp, const QString& cust, const QString& orderDate, const QString& sendDate,
                          Money amount, const QString& remark);
// The criteria lines of the summary report.
QStringList summaryHeading(const Criteria& c);

} // namespace QryPMRules
