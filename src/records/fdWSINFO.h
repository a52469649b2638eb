#pragma once
// The workstation record (one WSINFO row) and its builders.
#include "records/RecordSql.h"

#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct WSINFORec {
    qint64 RNo = 0;
    QString CorpName;
    QString CustName;
    QString ComputerName;
    QString POSID;
    QString WSIP;
    QString VNCPort;        // stored as text
    QString VNCPWD;
    QString QJTCPSrv;       // agent passwords of the store-side services
    QString QMATCPSrv;
    QString GAVOTCPSrv;
    QString WNETCPSrv;
    QString RJPTCPSrv;
    QString FTPServer;      // "Y" / "N"
    QString DBServer;       // "Y" / "N"
    QString Remark;
    QVariant FileDate;      // never written
    QVariant UpdDate;
};

QString SQL_ADD_WSINFO(const WSINFORec& r, const Dialect& d);
QString SQL_UPD_WSINFO(const WSINFORec& r, const Dialect& d);
bool ADD_WSINFO(WSINFORec& r, DbConnection& conn);
// Rewrites the row r.RNo: RunUpdate's outcome (a row deleted meanwhile is Gone, told).
RowOutcome UPD_WSINFO(WSINFORec& r, DbConnection& conn);
