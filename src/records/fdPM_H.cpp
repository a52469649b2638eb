/*
 * Writes PM_H rows, new ones by INSERT and existing ones by an UPDATE on their key. Each SQL_
 * function only builds text from the record and the dialect; its partner runs that text through
 * RunInsert or RunUpdate, which also report failures. The insert fills in r.RNo, and a later
 * update finds its row by that same field.
 */
#include "records/fdPM_H.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

QString SQL_ADD_PM_H(const PM_HRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("PM_H"),
                     {
                         {QStringLiteral(" OrderNo, "), Quot(r.OrderNo)},
                         {QStringLiteral(" CorpName, "), QuotName(r.CorpName)},
                         {QStringLiteral(" CustName, "), QuotName(r.CustName)},
                         {QStringLiteral(" RecDate, "), QuotDate(r.RecDate, d)},
                         {QStringLiteral(" RecTime, "), Quot(r.RecTime)},
                         {QStringLiteral(" OrderDate, "), QuotDate(r.OrderDate, d)},
                         {QStringLiteral(" SendDate, "), QuotDate(r.SendDate, d)},
                         {QStringLiteral(" CloseFlag, "), Quot(r.CloseFlag)},
                         {QStringLiteral(" UserID, "), Quot(r.UserID)},
                         {QStringLiteral(" UPDUserID, "), Quot(r.UPDUserID)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                         {QStringLiteral(" TotalAmt, "), SqlNum(r.TotalAmt)},
                         {QStringLiteral(" GAVONo , "), Quot(r.GAVONo)},
                         {QStringLiteral(" GAVOTerm , "), Quot(r.GAVOTerm)},
                         {QStringLiteral(" GAVOMark , "), Quot(r.GAVOMark)},
                     },
                     d);
}

// Every column listed is rewritten, so the record must be filled completely: a field left empty
// replaces what the row had. The total travels in the tail, which follows the stamps directly and
// so starts with its own comma; a total of 1500 for key 12 ends the statement with ",  TotalAmt =
// 1500 WHERE RNo = 12".
QString SQL_UPD_PM_H(const PM_HRec& r, const Dialect& d)
{
    // The back-office number is left as the insert wrote it, and the total
    // comes after the stamps.
    return UpdateSQL(QStringLiteral("PM_H"),
                     {
                         {QStringLiteral(" OrderNo = "), Quot(r.OrderNo)},
                         {QStringLiteral(" CorpName = "), QuotName(r.CorpName)},
                         {QStringLiteral(" CustName = "), QuotName(r.CustName)},
                         {QStringLiteral(" RecDate = "), QuotDate(r.RecDate, d)},
                         {QStringLiteral(" RecTime = "), Quot(r.RecTime)},
                         {QStringLiteral(" OrderDate = "), QuotDate(r.OrderDate, d)},
                         {QStringLiteral(" SendDate = "), QuotDate(r.SendDate, d)},
                         {QStringLiteral(" CloseFlag = "), Quot(r.CloseFlag)},
                         {QStringLiteral(" UserID = "), Quot(r.UserID)},
                         {QStringLiteral(" UPDUserID = "), Quot(r.UPDUserID)},
                         {QStringLiteral(" Remark = "), Quot(r.Remark)},
                         {QStringLiteral(" GAVOTerm = "), Quot(r.GAVOTerm)},
                         {QStringLiteral(" GAVOMark = "), Quot(r.GAVOMark)},
                     },
                     d, r.RNo, QStringLiteral(", ") + QStringLiteral(" TotalAmt = ") + SqlNum(r.TotalAmt));
}

// Reads the key with the connection's own query on every dialect, SQL Server included, where
// FixedIdentity would send the fixed literal.
bool ADD_PM_H(PM_HRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_PM_H(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_PM_H"), Report::Box);
}

// Gone and Failed have both been reported by the time this returns, so a caller only has to stop
// or roll back. The record itself is not changed: the stamps the statement sets are not copied
// into it.
RowOutcome UPD_PM_H(PM_HRec& r, DbConnection& conn)
{
    return RunUpdate(conn, SQL_UPD_PM_H(r, BuilderDialect(conn)), QStringLiteral("UPD_PM_H"), Report::Box);
}
