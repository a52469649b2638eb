#pragma once
// The code record (one xxCODE row) and its builders.
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct xxCODERec {
    qint64 RNo = 0;
    QString CodeType;
    QString Code;
    QString Dscp;           // for a special price, the price as text
    QString ProgCode;
    QString DscpE;
    QString Remark;
    QVariant FileDate;      // shown by the maintenance form; never written
    QVariant UpdDate;
};

QString SQL_ADD_xxCODE(const xxCODERec& r, const Dialect& d);
QString SQL_UPD_xxCODE(const xxCODERec& r, const Dialect& d);
// Insert: new key into r.RNo; a failure goes to the error file only.
bool ADD_xxCODE(xxCODERec& r, DbConnection& conn);
// Rewrites the row r.RNo: RunUpdate's outcome (a row deleted meanwhile is Gone, told).
RowOutcome UPD_xxCODE(xxCODERec& r, DbConnection& conn);
