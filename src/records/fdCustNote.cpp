/*
 * Files one customer note as a CustNote row: the record becomes an INSERT in the connection's
 * dialect, and RunInsert runs it and brings the new key back into the record.
 */
#include "records/fdCustNote.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

// RecDate goes through Quot and not QuotDate, because the column holds text and not a date.
QString SQL_ADD_CustNote(const CustNoteRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("CustNote"),
                     {
                         {QStringLiteral(" CorpName, "), QuotName(r.CorpName)},
                         {QStringLiteral(" CustName, "), QuotName(r.CustName)},
                         {QStringLiteral(" RecDate , "), Quot(r.RecDate)},
                         {QStringLiteral(" Note, "), Quot(r.Note)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                         {QStringLiteral(" UserID, "), Quot(r.UserID)},
                         {QStringLiteral(" NoteType, "), Quot(r.NoteType)},
                     },
                     d);
}

bool ADD_CustNote(CustNoteRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_CustNote(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_CustNote"), Report::Box);
}
