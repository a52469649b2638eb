/*
 * Turns a WSINFORec into an insert or an update of WSINFO and runs it on the caller's connection.
 * Both statements share one list of columns and values; the update finds its row by r.RNo.
 */
#include "records/fdWSINFO.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

namespace {
// No dialect is needed here because the record's dates are not written and the other fields are
// text. The port and the "Y" / "N" fields are therefore quoted like the rest, while the two names
// go through QuotName. "WSIP" becomes " WSIP, " or " WSIP = ".
QList<SqlPiece> values(const WSINFORec& r, bool update)
{
    auto p = [update](const char* col) {
        return QStringLiteral(" ") + QLatin1String(col) + (update ? QStringLiteral(" = ") : QStringLiteral(", "));
    };
    return {
        {p("CorpName"), QuotName(r.CorpName)},
        {p("CustName"), QuotName(r.CustName)},
        {p("ComputerName"), Quot(r.ComputerName)},
        {p("POSID"), Quot(r.POSID)},
        {p("WSIP"), Quot(r.WSIP)},
        {p("VNCPort"), Quot(r.VNCPort)},
        {p("VNCPWD"), Quot(r.VNCPWD)},
        {p("QJTCPSrv"), Quot(r.QJTCPSrv)},
        {p("QMATCPSrv"), Quot(r.QMATCPSrv)},
        {p("GAVOTCPSrv"), Quot(r.GAVOTCPSrv)},
        {p("WNETCPSrv"), Quot(r.WNETCPSrv)},
        {p("RJPTCPSrv"), Quot(r.RJPTCPSrv)},
        {p("FTPServer"), Quot(r.FTPServer)},
        {p("DBServer"), Quot(r.DBServer)},
        {p("Remark"), Quot(r.Remark)},
    };
}
}

QString SQL_ADD_WSINFO(const WSINFORec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("WSINFO"), values(r, false), d);
}

QString SQL_UPD_WSINFO(const WSINFORec& r, const Dialect& d)
{
    return UpdateSQL(QStringLiteral("WSINFO"), values(r, true), d, r.RNo);
}

bool ADD_WSINFO(WSINFORec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_WSINFO(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_WSINFO"), Report::Box);
}

RowOutcome UPD_WSINFO(WSINFORec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_WSINFO(r, BuilderDialect(conn)), QStringLiteral("UPD_WSINFO"), Report::Box);
}
