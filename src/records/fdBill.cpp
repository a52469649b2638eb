/*
 * Builds the INSERT of one BILL row and runs it, either alone or inside a transaction that first
 * holds the store's register row. ADD_BILL turns the record into a statement for the connection's
 * dialect and leaves the run, the new key and the failure report to RunInsert. ADD_BILL_ForStore
 * passes that same insert to WriteForHeldStore, so the order is begin, hold, the caller's own
 * step, insert, commit, and it then puts the outcome into BillFiled.
 */
#include "records/fdBill.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"

// A column and its value travel in one piece, so the two lists of the INSERT cannot drift apart.
// Each piece keeps its trailing comma, the last too, because the frame puts FileDate straight
// after it.
QString SQL_ADD_BILL(const BillRec& r, const Dialect& d)
{
    // The insert's order is not the record's: custTitle after BillFlag,
    // Remark before UserID.
    return InsertSQL(QStringLiteral("BILL"),
                     {
                         {QStringLiteral(" BillNo, "), Quot(r.BillNo)},
                         {QStringLiteral(" CustNo, "), Quot(r.CustNo)},
                         {QStringLiteral(" CorpName , "), QuotName(r.CorpName)},
                         {QStringLiteral(" CustName, "), QuotName(r.CustName)},
                         {QStringLiteral(" Contact, "), Quot(r.Contact)},
                         {QStringLiteral(" Zip, "), Quot(r.Zip)},
                         {QStringLiteral(" BillAddr1, "), Quot(r.BillAddr1)},
                         {QStringLiteral(" BillAddr2, "), Quot(r.BillAddr2)},
                         {QStringLiteral(" BillDate, "), QuotDate(r.BillDate, d)},
                         {QStringLiteral(" BillMonthB, "), Quot(r.BillMonthB)},
                         {QStringLiteral(" BillMonthE, "), Quot(r.BillMonthE)},
                         {QStringLiteral(" DueDate, "), QuotDate(r.DueDate, d)},
                         {QStringLiteral(" PayDate, "), QuotDate(r.PayDate, d)},
                         {QStringLiteral(" Detail1, "), Quot(r.Detail1)},
                         {QStringLiteral(" Detail2, "), Quot(r.Detail2)},
                         {QStringLiteral(" Detail3, "), Quot(r.Detail3)},
                         {QStringLiteral(" Detail4, "), Quot(r.Detail4)},
                         {QStringLiteral(" Detail5, "), Quot(r.Detail5)},
                         {QStringLiteral(" BillType, "), Quot(r.BillType)},
                         {QStringLiteral(" PayAmt, "), SqlNum(r.PayAmt)},
                         {QStringLiteral(" BarCode1, "), Quot(r.BarCode1)},
                         {QStringLiteral(" BarCode2, "), Quot(r.BarCode2)},
                         {QStringLiteral(" BarCode3, "), Quot(r.BarCode3)},
                         {QStringLiteral(" DSchain, "), Quot(r.DSchain)},
                         {QStringLiteral(" DSstore, "), Quot(r.DSstore)},
                         {QStringLiteral(" DSdate, "), QuotDate(r.DSdate, d)},
                         {QStringLiteral(" BillFlag, "), Quot(r.BillFlag)},
                         {QStringLiteral(" custTitle, "), Quot(r.custTitle)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                         {QStringLiteral(" UserID, "), Quot(r.UserID)},
                         {QStringLiteral(" WSID, "), Quot(r.WSID)},
                         {QStringLiteral(" InvFlag, "), Quot(r.InvFlag)},
                         {QStringLiteral(" InvNo, "), Quot(r.InvNo)},
                         {QStringLiteral(" InvDate, "), QuotDate(r.InvDate, d)},
                     },
                     d);
}

bool ADD_BILL(BillRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_BILL(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_BILL"), Report::FileAndSql);
}

// The statement is built only after complete has returned, so what complete puts into r reaches
// the row. It must leave CorpName and CustName alone, since the hold was taken on the names as
// they were before. Only Stored makes r.RNo the key of a stored row: a commit can still fail after
// the insert has read the key.
BillFiled ADD_BILL_ForStore(BillRec& r, qint64 storeRNo, DbConnection& conn, const std::function<bool()>& complete)
{
    switch (WriteForHeldStore(
        conn, [&] { return HoldStore(conn, r.CorpName, r.CustName, storeRNo); },
        [&] { return (!complete || complete()) && ADD_BILL(r, conn); })) {
    case HeldWrite::Written:
        return BillFiled::Stored;
    case HeldWrite::StoreGone:
        return BillFiled::StoreGone;
    // A false from complete lands here as well as a failed insert, so either one gives StoreGone
    // when Err() carries that number.
    case HeldWrite::WriteFailed:
        // SQLite lets a rename in after the hold; the database then refuses
        // the bill as one under a store's old names.
        return Err().number == kErrStoreNotInRegister ? BillFiled::StoreGone : BillFiled::InsertFailed;
    // The transaction, the hold or the commit failed; none of these is reported here, so the
    // caller has to do it.
    case HeldWrite::Failed:
        break;
    }
    return BillFiled::Failed;
}
