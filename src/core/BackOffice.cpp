/*
 * Opens the back-office connection and finds billing addresses across two databases. The store's
 * two names give a custno from custdata on gConn, and that number selects the cust row over the
 * caller's connection.
 */
#include "core/BackOffice.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"

bool ConnectGAVO(std::unique_ptr<DbConnection>& conn)
{
    const QString text = UserSettings::text(UserSettings::kGAVODB);
    // Cleared before the early return, so no message from an earlier action remains in the shared
    // text.
    gMsg.clear();
    if (text.isEmpty())
        return false;
    return ConnectADO(text, conn, 0);
}

bool QueryCustAddr(const QString& corpName, const QString& custName, QString& addr1, QString& addr2,
                   QString& zip, DbConnection* backOffice)
{
    if (!backOffice || !gConn)
        return false;
    QString sql = QStringLiteral("Select custno from custdata where corpname = ") + QuotName(corpName)
        + QStringLiteral(" and custname = ") + QuotName(custName);
    RecordSet rs = gConn->query(sql);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("bmTOV_QueryCustAddr"));
        return false;
    }
    if (rs.eof())
        return false;
    // If several stores share both names, the first row returned decides. An empty number ends the
    // search, since it identifies no customer.
    const QString custNo = rs.text(0);
    rs.close();
    if (custNo.isEmpty())
        return false;
    sql = QStringLiteral("select * from cust where custno = ") + Quot(custNo);
    RecordSet bo = backOffice->query(sql);
    if (!bo.isOpen()) {
        ErrMsg(QStringLiteral("bmTOV_QueryCustAddr"));
        return false;
    }
    if (bo.eof())
        return false;
    addr1 = bo.text(QStringLiteral("BillAddr1"));
    addr2 = bo.text(QStringLiteral("BillAddr2"));
    zip = bo.text(QStringLiteral("Zip"));
    return true;
}
