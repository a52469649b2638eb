#pragma once
// The order query's database work, without widgets: the order list with its
// tax, red shipped rows, row marks and totals; the lines of one order; the
// list's sorting; and the two order reports composed as report steps.
#include "core/Money.h"
#include "orders/QryPMRules.h"
#include "printing/ReportScript.h"

#include <QString>

class DbConnection;
class GridModel;

namespace QryPMData {

void layoutOrders(GridModel& orders);
void layoutItems(GridModel& items);

struct Totals {
    bool ok = true; // false: the query failed (reported); the rows so far stay
    int rows = 0;
    Money net;
    Money tax;
};
// The list emptied to its header row and filled from the query.
Totals runQuery(DbConnection& conn, GridModel& orders, const QryPMRules::Criteria& c);
// The lines of one order; false when the query failed (reported).
bool loadItems(DbConnection& conn, GridModel& items, const QString& orderNo);
// The data rows sorted by one column (amounts by value, dates and texts by
// their text), rows keeping their colour and mark.
void sortOrders(GridModel& orders, int col, bool ascending);

enum class Outcome { Ok, NoData, NoLines, Failed };
struct Report {
    Outcome outcome = Outcome::Failed;
    ReportScript script;
    Money total; // the grand total the report prints
};
Report detailReport(DbConnection& conn, const QryPMRules::Criteria& c);
Report summaryReport(DbConnection& conn, const QryPMRules::Criteria& c);

} // namespace QryPMData
