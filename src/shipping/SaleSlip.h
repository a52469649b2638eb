#pragma once
// The back-office sales slip: one SALE_H header, its SALE article lines and a
// tax line, written in one back-office transaction. The shipment posting
// writes one per shipped order, the bill query's "轉入銷售單" one per
// e-invoice service-fee bill. The number is drawn from the central number
// series "001" and used only while the back office holds no line with it.
#include "core/Money.h"
#include "records/RecordSql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class DbConnection;

namespace SaleSlip {

struct Line {
    QString stkNo; // as given; the posting's "@xx" suffix is dropped on writing
    qint64 qty = 0;
    Money price;
    Money amount;
};

struct Slip {
    QDate slipDate; // SinDate, and the number series' period
    QString corpName; // the store whose back-office number becomes SuppNO
    QString custName;
    QString remark;
    QString userID;
    QList<Line> lines; // the article lines, numbered from 1
    Money tax; // the tax line's price and amount
    bool inRange = true; // false: the lines' sum leaves the range of amounts (write refuses it)
};

// A consumables order's slip: its shipped lines and the 5 % tax of their sum.
Slip consumablesSlip(const QDate& shipDate, const QString& corpName, const QString& custName, const QString& orderNo,
                     const QString& handler, const QList<Line>& lines);
// A tax-inclusive bill's slip: one "A63" line of the net amount and the
// rest as tax.
Slip billingSlip(const QDate& billDate, const QString& corpName, const QString& custName, const QString& billMonth,
                 Money amount);

// Every line's quantity, price and amount and the tax fit the back office's
// columns (SALE.InQty, InPrice, InAmt: numeric(12,2)); write refuses a slip
// that does not.
bool fitsColumns(const Slip& slip);

struct Result {
    bool ok = false;
    // The slip number written; on a failure the number drawn for the slip
    // (used up in the series, written nowhere), "" when none was drawn.
    QString sinNo;
    // Why not, for the caller's report: "" when a builder showed its own
    // box, the database's text when builders report to the file only.
    QString error;
    // False when keep declined the slip.
    bool kept = true;
};

// Draws the number (central), looks the store and the articles up, and
// inserts the slip on the back office in one transaction; on any failure the
// transaction is rolled back and nothing of the slip stays. The record
// builders report their failures as builders says. keep, when given, runs
// with the slip's number once every line is in, before the commit: its false
// rolls the slip back (ok false, error "", kept false), as the number it
// would carry could not be recorded where it belongs.
Result write(const Slip& slip, DbConnection& central, DbConnection& backOffice, Report builders = Report::Box,
             const std::function<bool(const QString& sinNo)>& keep = {});

} // namespace SaleSlip
