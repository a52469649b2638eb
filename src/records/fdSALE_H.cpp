/*
 * Builds the insert of one SALE_H row from a SALE_HRec and runs it on the given connection, the
 * header counterpart of the SALE line insert. Column names and values stay paired in a single
 * list.
 */
#include "records/fdSALE_H.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

// The five dates go through QuotDate with the statement's dialect, TaxRate through SqlNum and the
// rest through Quot. RNo, FileDate and UpdDate are not in the list.
QString SQL_ADD_SALE_H(const SALE_HRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("SALE_H"),
                     {
                         {QStringLiteral(" SPODate, "), QuotDate(r.SPODate, d)},
                         {QStringLiteral(" SinDate, "), QuotDate(r.SinDate, d)},
                         {QStringLiteral(" SlipDate, "), QuotDate(r.SlipDate, d)},
                         {QStringLiteral(" SendDate, "), QuotDate(r.SendDate, d)},
                         {QStringLiteral(" PayDate, "), QuotDate(r.PayDate, d)},
                         {QStringLiteral(" SINNO, "), Quot(r.SINNO)},
                         {QStringLiteral(" DeptNo, "), Quot(r.DeptNo)},
                         {QStringLiteral(" SuppNO, "), Quot(r.SuppNO)},
                         {QStringLiteral(" SlipType, "), Quot(r.SlipType)},
                         {QStringLiteral(" TaxRate, "), SqlNum(r.TaxRate)},
                         {QStringLiteral(" Paid, "), Quot(r.Paid)},
                         {QStringLiteral(" InvNO, "), Quot(r.InvNO)},
                         {QStringLiteral(" UpdUserID, "), Quot(r.UpdUserID)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                         {QStringLiteral(" UserID, "), Quot(r.UserID)},
                         {QStringLiteral(" SlipNo ,"), Quot(r.SlipNo)},
                     },
                     d);
}

// The dialect is taken from conn itself, so the text suits the connection that runs it. RunInsert
// gets r.RNo for the new key and how for the reporting.
bool ADD_SALE_H(SALE_HRec& r, DbConnection& conn, Report how)
{
    return RunInsert(conn, SQL_ADD_SALE_H(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_SALE_H"), how);
}
