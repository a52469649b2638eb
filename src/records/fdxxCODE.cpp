/*
 * Turns an xxCODERec into an insert or an update of xxCODE, both from one column list, and runs it
 * on the caller's connection. The update finds its row by r.RNo.
 */
#include "records/fdxxCODE.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

namespace {
QList<SqlPiece> values(const xxCODERec& r, bool update)
{
    auto p = [update](const char* col) {
        return QStringLiteral(" ") + QLatin1String(col) + (update ? QStringLiteral(" = ") : QStringLiteral(", "));
    };
    return {
        {p("CodeType"), Quot(r.CodeType)},
        {p("Code"), Quot(r.Code)},
        {p("Dscp"), Quot(r.Dscp)},
        {p("ProgCode"), Quot(r.ProgCode)},
        {p("DscpE"), Quot(r.DscpE)},
        {p("Remark"), Quot(r.Remark)},
    };
}
}

QString SQL_ADD_xxCODE(const xxCODERec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("xxCODE"), values(r, false), d);
}

QString SQL_UPD_xxCODE(const xxCODERec& r, const Dialect& d)
{
    return UpdateSQL(QStringLiteral("xxCODE"), values(r, true), d, r.RNo);
}

// The key comes back through KeyQuery::FixedIdentity. A failed insert shows no box, unlike a
// failed update, so the caller has to act on the returned bool.
bool ADD_xxCODE(xxCODERec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_xxCODE(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_xxCODE"), Report::FileOnly);
}

RowOutcome UPD_xxCODE(xxCODERec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_xxCODE(r, BuilderDialect(conn)), QStringLiteral("UPD_xxCODE"), Report::Box);
}
