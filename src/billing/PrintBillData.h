#pragma once
// The one-off payment slip form's database work: the store's register row,
// its back-office address and customer number, and the save (number,
// barcodes, insert). No widgets: results come back as values, failures are
// reported under the form's tags.
#include "billing/PrintBillRules.h"

#include <QDate>
#include <QString>

class DbConnection;

namespace PrintBillData {

struct Store {
    QString contact, zip, addr1, addr2, custTitle, custNo;
    qint64 rNo = 0; // the register key (readStore only)
};

// The store's register row for an opening, by its key too where the store
// grid handed one (rno > 0); false (after "無法找到此客戶的資料:" ...) is the
// caller's to show) when there is none or the read failed. The mail receiver
// comes back as stored.
bool readStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno, Store* s);
// The address part alone, after a pick; false when the store has no row.
bool readAddr(DbConnection& conn, const QString& corp, const QString& cust, Store* s);
// The back-office customer's address in place of the three texts, when
// there is a back office and it knows the store; true then.
bool backOfficeAddr(const QString& corp, const QString& cust, QString& addr1, QString& addr2, QString& zip);

// The save's outcome: Refused carries the status-line message.
struct Saved {
    enum Result { Stored, Refused, NoBarcode, NotStored } result = Refused;
    QString message;
};
// Fills r from the boxes, checks it, completes it (customer number: the
// given one when it is not empty, else read by the boxes' names in the
// insert's transaction, under the hold of their store; today's
// date; "未收"; the workstation) and stores it with a new number and its
// barcodes, the back-office address replacing the boxes' address. The bill
// is written only for the store the form read: storeRNo > 0 (the store it
// was opened for, with the given customer number) holds that store by its
// key and the boxes' names in the insert's transaction; 0 holds whatever
// store has the boxes' names then. A store no longer there stores nothing
// (NotStored, the store-gone message).
Saved saveBill(DbConnection& conn, const PrintBillRules::Entry& e, const QString& custNo, qint64 storeRNo, BillRec& r,
               const QDate& today);

} // namespace PrintBillData
