#pragma once
// The back-office sales-slip header (one SALE_H row) and its insert builder.
// It runs on a back-office connection, in that connection's dialect.
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct SALE_HRec {
    qint64 RNo = 0;
    QVariant SPODate;       // dates: a date or a date text; anything else is NULL
    QVariant SinDate;
    QVariant SlipDate;
    QVariant SendDate;
    QVariant PayDate;
    QString SINNO;
    QString DeptNo;         // "001"
    QString SuppNO;
    QString SlipType;       // "9"
    double TaxRate = 0;     // 0.05
    QString Paid;
    QString InvNO;
    QString UpdUserID;
    QString Remark;
    QString UserID;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    QString SlipNo;
};

QString SQL_ADD_SALE_H(const SALE_HRec& r, const Dialect& d);
// A failure is reported as how says: a box by default; a caller that gathers
// the failures of a run into one report of its own asks for the file only.
bool ADD_SALE_H(SALE_HRec& r, DbConnection& conn, Report how = Report::Box);
