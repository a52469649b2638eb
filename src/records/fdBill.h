#pragma once
// The payment slip (one BILL row) and its insert builder. The same record
// feeds the slip printer.
#include "core/Money.h"

#include <QString>
#include <QVariant>

#include <functional>

class DbConnection;
struct Dialect;

struct BillRec {
    qint64 RNo = 0;
    QString BillNo;
    QString CustNo;
    QString CorpName;
    QString CustName;
    QString Contact;
    QString Zip;
    QString BillAddr1;
    QString BillAddr2;
    QVariant BillDate;      // dates: a date or a date text; anything else is NULL
    QString BillMonthB;     // "YYYYMM"
    QString BillMonthE;     // "YYYYMM" or empty
    QVariant DueDate;
    QVariant PayDate;
    QString Detail1;
    QString Detail2;
    QString Detail3;
    QString Detail4;
    QString Detail5;
    QString custTitle;
    QString BillType;
    Money PayAmt;
    QString BarCode1;
    QString BarCode2;
    QString BarCode3;
    QString DSchain;
    QString DSstore;
    QVariant DSdate;
    QString BillFlag;
    QString UserID;
    QString Remark;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    QString WSID;
    QString InvFlag;
    QString InvNo;
    QVariant InvDate;
};

QString SQL_ADD_BILL(const BillRec& r, const Dialect& d);
// A failure goes to the error file, and the statement to the log file.
bool ADD_BILL(BillRec& r, DbConnection& conn);

// Inserts the bill of the store of key storeRNo (0: by the names alone) in
// one transaction that holds the store first, as a rename takes its locks:
// a rename in progress is waited for, and a store renamed since, its names
// perhaps given to another store, gets no bill. Failed: Err() says why;
// InsertFailed: the insert's failure is in the error file already.
// complete, when given, runs under the hold before the insert (what is read
// of the held store then is that store's alone); its false rolls back as
// InsertFailed, Err() saying why.
enum class BillFiled { Stored, StoreGone, InsertFailed, Failed };
BillFiled ADD_BILL_ForStore(BillRec& r, qint64 storeRNo, DbConnection& conn,
                            const std::function<bool()>& complete = {});
