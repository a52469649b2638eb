/*
 * Turns a PM_IRec into an insert or an update of PM_I and runs it on the caller's connection. Both
 * statements draw on one column list, so a column added there reaches both. The text is built in
 * the dialect BuilderDialect gives for the same connection that then runs it.
 */
#include "records/fdPM_I.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

namespace {
// Only the column piece depends on update: "Qty" becomes " Qty, " for an insert and " Qty = " for
// an update. RNo, FileDate and UpdDate are left out of both.
QList<SqlPiece> values(const PM_IRec& r, const Dialect& d, bool update)
{
    auto p = [update](const char* col) {
        return QStringLiteral(" ") + QLatin1String(col) + (update ? QStringLiteral(" = ") : QStringLiteral(", "));
    };
    return {
        {p("OrderNo"), Quot(r.OrderNo)},       {p("CorpName"), QuotName(r.CorpName)},
        {p("CustName"), QuotName(r.CustName)}, {p("SendDate"), QuotDate(r.SendDate, d)},
        {p("ListNo"), SqlNum(r.ListNo)},       {p("STKNo"), Quot(r.STKNo)},
        {p("STKName"), Quot(r.STKName)},       {p("Qty"), SqlNum(r.Qty)},
        {p("Price"), SqlNum(r.Price)},         {p("Amt"), SqlNum(r.Amt)},
        {p("Remark"), Quot(r.Remark)},
    };
}
}

QString SQL_ADD_PM_I(const PM_IRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("PM_I"), values(r, d, false), d);
}

QString SQL_UPD_PM_I(const PM_IRec& r, const Dialect& d)
{
    return UpdateSQL(QStringLiteral("PM_I"), values(r, d, true), d, r.RNo);
}

bool ADD_PM_I(PM_IRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_PM_I(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_PM_I"), Report::Box);
}

RowOutcome UPD_PM_I(PM_IRec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_PM_I(r, BuilderDialect(conn)), QStringLiteral("UPD_PM_I"), Report::Box);
}
