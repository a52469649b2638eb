/*
 * Turns an xxPARAMRec into an insert or an update of xxPARAM, both from one column list, and runs
 * it on the caller's connection. The update finds its row by r.RNo, not by ParamID.
 */
#include "records/fdxxPARAM.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

namespace {
QList<SqlPiece> values(const xxPARAMRec& r, bool update)
{
    auto p = [update](const char* col) {
        return QStringLiteral(" ") + QLatin1String(col) + (update ? QStringLiteral(" = ") : QStringLiteral(", "));
    };
    return {
        {p("ParamID"), Quot(r.ParamID)},
        {p("ParamName"), Quot(r.ParamName)},
        {p("ParamValue"), Quot(r.ParamValue)},
        {p("Remark"), Quot(r.Remark)},
    };
}
}

QString SQL_ADD_xxPARAM(const xxPARAMRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("xxPARAM"), values(r, false), d);
}

QString SQL_UPD_xxPARAM(const xxPARAMRec& r, const Dialect& d)
{
    return UpdateSQL(QStringLiteral("xxPARAM"), values(r, true), d, r.RNo);
}

// A failed insert shows no box, so the returned bool is what tells the caller; the update below
// reports in a box.
bool ADD_xxPARAM(xxPARAMRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_xxPARAM(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_xxPARAM"), Report::FileOnly);
}

RowOutcome UPD_xxPARAM(xxPARAMRec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_xxPARAM(r, BuilderDialect(conn)), QStringLiteral("UPD_xxPARAM"), Report::Box);
}
