#pragma once
// The consumables order header (one PM_H row) and its builders.
#include "core/Money.h"
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct PM_HRec {
    qint64 RNo = 0;
    QString OrderNo;
    QString CorpName;
    QString CustName;
    QVariant RecDate;       // dates: a date or a date text; anything else is NULL
    QString RecTime;        // "HH:mm"
    QVariant OrderDate;
    QVariant SendDate;      // no date: not shipped yet
    QString CloseFlag;
    QString UserID;
    QString UPDUserID;
    QString Remark;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    Money TotalAmt;         // before tax
    QString GAVONo;         // back-office customer number; only the insert writes it
    QString GAVOTerm;
    QString GAVOMark;       // "[" mark "]"
};

QString SQL_ADD_PM_H(const PM_HRec& r, const Dialect& d);
QString SQL_UPD_PM_H(const PM_HRec& r, const Dialect& d);
bool ADD_PM_H(PM_HRec& r, DbConnection& conn);
// Rewrites the row r.RNo (RunUpdate's outcome). GAVONo stays as inserted.
RowOutcome UPD_PM_H(PM_HRec& r, DbConnection& conn);
