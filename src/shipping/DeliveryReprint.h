#pragma once
// "簽收單" on the order query: the delivery slip of the selected order
// printed again from the figures the query shows, with the store's current
// back-office mark in place of the stored one when the back office answers.
#include "shipping/DeliverySlip.h"

class DbConnection;

namespace DeliveryReprint {

// The selected order as the query grid shows it.
struct Selected {
    QString orderNo;
    QString company;
    QString store;
    QString shipDate;
    Money total;
    Money tax;
    Money gross;
    QString mark; // the row's mark: GAVOMark, or Remark without one
    QList<DeliverySlip::Item> items; // the order's lines
};

QString headerSql(const QString& orderNo);
// The order's lines as the posting left them: Qty is the shipped quantity.
QString shippedLinesSql(const QString& orderNo);
QString custMarkSql(const QString& custNo);

enum class Outcome { Ready, NotShipped, Failed };
// The page of the selected order; NotShipped ("未做過出貨登錄,無法印出貨單")
// for an order without a ship date, Failed (Err() set) when the order could
// not be read. backOffice may be null (no back office reachable). The items
// are the order's stored lines with their shipped quantities (the query
// shows the ordered quantity of a line shipped at 0); lines at 0 are left
// out. An order no longer stored keeps the items as selected.
Outcome page(DbConnection& central, DbConnection* backOffice, const Selected& s, DeliverySlip::Page* page);
// The order's back-office customer number, "" when none or unknown.
QString gavoNo(DbConnection& central, const QString& orderNo);

} // namespace DeliveryReprint
