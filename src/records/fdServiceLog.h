#pragma once
// The service-log record (one ServiceLog row) and its builders.
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct ServiceLogRec {
    qint64 RNo = 0;
    QString ServNo;
    QVariant RecDate;       // a date or a date text; anything else is stored as NULL
    QString RecTime;
    QVariant CloseDate;     // no date: the log is open
    QString CorpName;
    QString CustName;
    QString APID;
    QString ServType;
    QString ProcessType;
    QString ProcessRmk;
    QString FollowRmk;
    QString FollowFlag;     // "Y" / "N"
    QString Remark;
    QString Contact;
    QString UserID;
    QString ServiceUser;
    QVariant FileDate;      // never written
    QVariant UpdDate;
    QString CaseFlag;       // "Y" / "N"
};

QString SQL_ADD_ServiceLog(const ServiceLogRec& r, const Dialect& d);
QString SQL_UPD_ServiceLog(const ServiceLogRec& r, const Dialect& d);
bool ADD_ServiceLog(ServiceLogRec& r, DbConnection& conn);
// Rewrites the row r.RNo: RunUpdate's outcome (a row deleted meanwhile is Gone, told).
RowOutcome UPD_ServiceLog(ServiceLogRec& r, DbConnection& conn);
