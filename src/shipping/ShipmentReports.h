#pragma once
// The four shipment reports composed as report steps from the criteria and
// the chosen products, without widgets: the detail, the summaries by ship
// date and by customer, and the one-table summary.
#include "core/Money.h"
#include "printing/ReportScript.h"
#include "shipping/ShipmentReportRules.h"

#include <QList>
#include <QString>

class DbConnection;

namespace ShipmentReports {

enum class Kind { Detail, ByDate, OneTable, ByCustomer };

struct Product {
    QString code;
    QString name; // as the product list shows it
};

struct Report {
    bool show = false; // false: nothing to show, or a failure (reported)
    bool blankPreview = false;
    QString header; // the standard preview's title ("" on the blank one)
    ReportScript script;
    Money totalAmt;
    Money totalQty;
};

// The error tag of each report.
QString tagOf(Kind kind);
Report build(DbConnection& conn, Kind kind, const ShipmentReportRules::Criteria& c, const QList<Product>& products);

} // namespace ShipmentReports
