/*
 * Turns a ServiceLogRec into an insert or an update of ServiceLog and runs it on the caller's
 * connection. One list of columns and values serves both statements, so they cover the same
 * columns. The update picks its row by r.RNo, which therefore has to hold the key of a stored row.
 */
#include "records/fdServiceLog.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

namespace {
// The insert's column pieces keep their historical blanks; the statement
// stays well formed because every piece starts with a blank.
QList<SqlPiece> values(const ServiceLogRec& r, const Dialect& d, bool update)
{
    // The two arguments have to name the same column, as an update uses only the first and an
    // insert only the second. UserID gives " UserID = " for the one and " UserID , " for the
    // other.
    auto p = [update](const char* col, const char* insertPiece) {
        return update ? QStringLiteral(" ") + QLatin1String(col) + QStringLiteral(" = ") : QString::fromLatin1(insertPiece);
    };
    return {
        {p("ServNo", " ServNo, "), Quot(r.ServNo)},
        {p("CorpName", " CorpName, "), QuotName(r.CorpName)},
        {p("CustName", " CustName, "), QuotName(r.CustName)},
        {p("APID", " APID, "), Quot(r.APID)},
        {p("ServType", " ServType, "), Quot(r.ServType)},
        {p("ProcessType", " ProcessType, "), Quot(r.ProcessType)},
        {p("ProcessRmk", " ProcessRmk, "), Quot(r.ProcessRmk)},
        {p("FollowRmk", " FollowRmk, "), Quot(r.FollowRmk)},
        {p("FollowFlag", " FollowFlag, "), Quot(r.FollowFlag)},
        {p("Remark", " Remark, "), Quot(r.Remark)},
        {p("UserID", " UserID , "), Quot(r.UserID)},
        {p("ServiceUser", " ServiceUser , "), Quot(r.ServiceUser)},
        {p("RecDate", " RecDate , "), QuotDate(r.RecDate, d)},
        {p("CloseDate", " CloseDate , "), QuotDate(r.CloseDate, d)},
        {p("RecTime", " RecTime ,"), Quot(r.RecTime)},
        {p("Contact", " Contact ,"), Quot(r.Contact)},
        {p("CaseFlag", " CaseFlag ,"), Quot(r.CaseFlag)},
    };
}
}

QString SQL_ADD_ServiceLog(const ServiceLogRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("ServiceLog"), values(r, d, false), d);
}

QString SQL_UPD_ServiceLog(const ServiceLogRec& r, const Dialect& d)
{
    return UpdateSQL(QStringLiteral("ServiceLog"), values(r, d, true), d, r.RNo);
}

// The new key is fetched with KeyQuery::FixedIdentity, not with the DialectQuery that most record
// inserts use. A failure is reported in a box.
bool ADD_ServiceLog(ServiceLogRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_ServiceLog(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_ServiceLog"), Report::Box);
}

RowOutcome UPD_ServiceLog(ServiceLogRec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_ServiceLog(r, BuilderDialect(conn)), QStringLiteral("UPD_ServiceLog"),
                     Report::Box);
}
