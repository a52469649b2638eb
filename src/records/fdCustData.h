#pragma once
// The store record (one CustData row) and its insert builder.
#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

struct CustDataRec {
    qint64 RNo = 0;
    double ListNo = 0;      // 0 is the company's head store
    QString CorpName;
    QString CustName;
    QString IPAddr;
    QString PWD;
    QString TEL1;
    QString TEL2;
    QString Contact;
    QString ADSL;
    QString HubLocation;
    QString VNCPWD;
    QString Remark;
    QVariant FileDate;      // kept for forms that show the stamps; never written
    QVariant UpdDate;
};

QString SQL_ADD_CustData(const CustDataRec& r, const Dialect& d);
// Inserts the store and writes its new key into r.RNo; false after ErrMsg.
bool ADD_CustData(CustDataRec& r, DbConnection& conn);
