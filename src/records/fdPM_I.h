#pragma once
// The consumables order line (one PM_I row) and its builders.
#include "core/Money.h"
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct PM_IRec {
    qint64 RNo = 0;
    QString OrderNo;
    QString CorpName;
    QString CustName;
    QVariant SendDate;      // a date or a date text; anything else is NULL
    double ListNo = 0;      // line number within the order
    QString STKNo;
    QString STKName;
    double Qty = 0;
    Money Price;
    Money Amt;
    QString Remark;
    QVariant FileDate;      // never written
    QVariant UpdDate;
};

QString SQL_ADD_PM_I(const PM_IRec& r, const Dialect& d);
QString SQL_UPD_PM_I(const PM_IRec& r, const Dialect& d);
bool ADD_PM_I(PM_IRec& r, DbConnection& conn);
// Rewrites the row r.RNo: RunUpdate's outcome (a row deleted meanwhile is Gone, told).
RowOutcome UPD_PM_I(PM_IRec& r, DbConnection& conn);
