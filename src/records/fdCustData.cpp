#include "records/fdCustData.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

QString SQL_ADD_CustData(const CustDataRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("CustData"),
                     {
                         {QStringLiteral(" CorpName, "), Quot(r.CorpName)},
                         {QStringLiteral(" CustName, "), Quot(r.CustName)},
                         {QStringLiteral(" ListNo, "), SqlNum(r.ListNo)},
                         {QStringLiteral(" IPAddr, "), Quot(r.IPAddr)},
                         {QStringLiteral(" PWD, "), Quot(r.PWD)},
                         {QStringLiteral(" TEL1, "), Quot(r.TEL1)},
                         {QStringLiteral(" TEL2, "), Quot(r.TEL2)},
                         {QStringLiteral(" Contact, "), Quot(r.Contact)},
                         {QStringLiteral(" ADSL, "), Quot(r.ADSL)},
                         {QStringLiteral(" HubLocation, "), Quot(r.HubLocation)},
                         {QStringLiteral(" VNCPWD, "), Quot(r.VNCPWD)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                     },
                     d);
}

bool ADD_CustData(CustDataRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_CustData(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_CustData"), Report::Box);
}

QString SQL_HoldStore(const QString& corp, const QString& cust, qint64 rno, const Dialect& d)
{
    const bool pg = d.dbType == QLatin1String("PG_SQL");
    const bool ms = d.dbType == QLatin1String("MS_SQL");
    QString sql = QStringLiteral("Select RNo From CustData");
    if (ms)
        sql += QStringLiteral(" With (HoldLock)");
    sql += QStringLiteral(" Where CorpName = ") + Quot(corp) + QStringLiteral(" And CustName = ") + Quot(cust);
    if (rno > 0)
        sql += QStringLiteral(" And RNo = ") + QString::number(rno);
    if (pg)
        sql += QStringLiteral(" For Share");
    return sql;
}

StoreHeld HoldStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno)
{
    RecordSet rs = conn.query(SQL_HoldStore(corp, cust, rno, BuilderDialect(conn)));
    if (!rs.isOpen())
        return StoreHeld::Failed;
    return rs.eof() ? StoreHeld::Gone : StoreHeld::Held;
}
