#pragma once
// The parameter record (one xxPARAM row) and its builders.
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct xxPARAMRec {
    qint64 RNo = 0;
    QString ParamID;
    QString ParamName;
    QString ParamValue;
    QString Remark;
    QVariant FileDate;      // never written
    QVariant UpdDate;
};

QString SQL_ADD_xxPARAM(const xxPARAMRec& r, const Dialect& d);
QString SQL_UPD_xxPARAM(const xxPARAMRec& r, const Dialect& d);
// Insert: new key into r.RNo; a failure goes to the error file only.
bool ADD_xxPARAM(xxPARAMRec& r, DbConnection& conn);
// Rewrites the row r.RNo: RunUpdate's outcome (a row deleted meanwhile is Gone, told).
RowOutcome UPD_xxPARAM(xxPARAMRec& r, DbConnection& conn);
