#pragma once
// The e-invoice fee work on the databases: the due stores into the listing
// grid, one listed store billed and advanced in one transaction, and the
// rows of the two collection lists. No widgets.
#include "billing/EInvRules.h"

#include <QString>

class DbConnection;
class GridModel;

namespace EInvData {

// The row marker of a billed row (the row's data).
constexpr int kBilledRow = 1;

void layoutGrid(GridModel& g);
// The stores due from..to (optionally of one company) into the grid. False
// after an error report; the rows listed before it stay.
bool listDue(DbConnection& conn, GridModel& g, const QDate& from, const QDate& to, const QString& corpName);


// One listed row billed: the bill issued (number, proration, barcodes,
// back-office address when backOffice is given) and the store's next
// billing date written, in one transaction that also demands the store
// still waits for the listed billing date, under the listed names.
struct RowResult {
    enum Result { Stored, Refused, NoBarcode, NotStored } result = Refused;
    QString message; // names the store and why it got no bill
    qint64 billRNo = 0;
    BillRec bill;
};
// Refused: the listed store is no longer in the register under the listed
// names (nothing written, the store not advanced; BillSlip::StoreGoneMessage).
// NotStored also where the store no longer waits for the listed billing
// date (another console billed it, or moved the date, since the listing):
// the message tells the date it waits for now.
RowResult billRow(DbConnection& conn, const QStringList& row, const QString& userID, const QDate& dueDate,
                  DbConnection* backOffice);

// The collection lists' rows.
struct ListBill {
    QString custNo, corpName, custName, openDate, period, note;
    Money amount;
    QString region;
};
// False after an error report.
bool collectionRows(DbConnection& conn, const QDate& from, const QDate& to, const QString& corpName,
                    QList<ListBill>* rows);
bool regionRows(DbConnection& conn, DbConnection& backOffice, const QDate& from, const QDate& to,
                const QString& corpName, QList<ListBill>* rows);

} // namespace EInvData
