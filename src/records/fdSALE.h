#pragma once
// The back-office sales-slip line (one SALE row) and its insert builder.
// It runs on a back-office connection, in that connection's dialect.
#include "core/Money.h"
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct SALERec {
    qint64 RNo = 0;
    QVariant SPODate;       // dates: a date or a date text; anything else is NULL
    QVariant SInDate;
    QString SinNo;
    QString DeptNo;
    QString SuppNo;
    QString SlipType;
    double TaxRate = 0;
    QString Paid;
    double ItemNo = 0;      // 1, 2, 3 within the slip; the tax line last
    QString STKNo;          // "TAX" on the tax line
    double InQty = 0;
    QString Unit;
    QString DUnit;
    QString DSpec;
    Money InPrice;
    Money InAmt;
    QString InvNo;
    double UQty = 0;
    QString UUnit;
    QString STKFlag;
    QString LType;
    Money COST;
    Money COSTAMT;
    double QryQty = 0;
    double RcvQty = 0;
    QString Remark;
    QString UserID;
    QString UpdUserID;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    QVariant SlipDate;
    QVariant SendDate;
};

QString SQL_ADD_SALE(const SALERec& r, const Dialect& d);
// A failure is reported as how says: a box by default; a caller that gathers
// the failures of a run into one report of its own asks for the file only.
bool ADD_SALE(SALERec& r, DbConnection& conn, Report how = Report::Box);
