/*
 * Builds the insert of one SALE row from a SALERec and runs it on the given connection. Each
 * column piece stands beside its value in one list, which InsertSQL turns into the statement.
 * There is no update of this record here.
 */
#include "records/fdSALE.h"

#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

// The value helper follows the field: QuotDate for the QVariant dates, which also needs the
// dialect, SqlNum for the double and Money fields, Quot for text. Every column piece, the last one
// too, brings its own blank and comma, so a new one has to keep that form. FileDate and UpdDate
// are not written.
QString SQL_ADD_SALE(const SALERec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("SALE"),
                     {
                         {QStringLiteral(" SPODate, "), QuotDate(r.SPODate, d)},
                         {QStringLiteral(" SInDate, "), QuotDate(r.SInDate, d)},
                         {QStringLiteral(" SinNo, "), Quot(r.SinNo)},
                         {QStringLiteral(" DeptNo, "), Quot(r.DeptNo)},
                         {QStringLiteral(" SuppNo, "), Quot(r.SuppNo)},
                         {QStringLiteral(" SlipType, "), Quot(r.SlipType)},
                         {QStringLiteral(" TaxRate, "), SqlNum(r.TaxRate)},
                         {QStringLiteral(" Paid, "), Quot(r.Paid)},
                         {QStringLiteral(" ItemNo, "), SqlNum(r.ItemNo)},
                         {QStringLiteral(" STKNo, "), Quot(r.STKNo)},
                         {QStringLiteral(" InQty, "), SqlNum(r.InQty)},
                         {QStringLiteral(" Unit, "), Quot(r.Unit)},
                         {QStringLiteral(" DUnit, "), Quot(r.DUnit)},
                         {QStringLiteral(" DSpec, "), Quot(r.DSpec)},
                         {QStringLiteral(" InPrice, "), SqlNum(r.InPrice)},
                         {QStringLiteral(" InAmt, "), SqlNum(r.InAmt)},
                         {QStringLiteral(" InvNo, "), Quot(r.InvNo)},
                         {QStringLiteral(" UQty, "), SqlNum(r.UQty)},
                         {QStringLiteral(" UUnit, "), Quot(r.UUnit)},
                         {QStringLiteral(" STKFlag, "), Quot(r.STKFlag)},
                         {QStringLiteral(" LType, "), Quot(r.LType)},
                         {QStringLiteral(" COST, "), SqlNum(r.COST)},
                         {QStringLiteral(" COSTAMT, "), SqlNum(r.COSTAMT)},
                         {QStringLiteral(" QryQty, "), SqlNum(r.QryQty)},
                         {QStringLiteral(" RcvQty, "), SqlNum(r.RcvQty)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                         {QStringLiteral(" UserID, "), Quot(r.UserID)},
                         {QStringLiteral(" UpdUserID, "), Quot(r.UpdUserID)},
                         {QStringLiteral(" SlipDate, "), QuotDate(r.SlipDate, d)},
                         {QStringLiteral(" SendDate, "), QuotDate(r.SendDate, d)},
                     },
                     d);
}

// r is not const because r.RNo is handed to RunInsert to take the new key. how goes through
// unchanged, which lets a caller that inserts many lines choose its own way of reporting.
bool ADD_SALE(SALERec& r, DbConnection& conn, Report how)
{
    return RunInsert(conn, SQL_ADD_SALE(r, BuilderDialect(conn)), KeyQuery::DialectQuery, r.RNo,
                     QStringLiteral("ADD_SALE"), how);
}
