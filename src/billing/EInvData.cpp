/*
 * Carries the e-invoice fee from the store register into stored bills, and stored bills into list
 * rows. listDue fills the grid that layoutGrid prepares, and billRow takes one such row back as
 * plain texts, so the column order binds them together. Dates, amounts and SQL texts come from
 * EInvRules, numbers and barcodes from BillSlip. The store's eibilldate is the shared state: it
 * selects the store for the listing, is matched again at billing, and moves forward together with
 * the stored bill. collectionRows and regionRows start from stored bills and look up each store by
 * its names.
 */
#include "billing/EInvData.h"

#include "app/basBase.h"
#include "billing/BillSlip.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "records/fdCustData.h"

namespace EInvData {
namespace {

// A value that does not read as a date becomes an empty text, so the grid shows a blank cell
// instead of an error.
QString dayOf(const QVariant& v)
{
    QDateTime dt;
    return ReadsAsDate(v, &dt) ? EInvRules::dayText(dt.date()) : QString();
}

} // namespace

void layoutGrid(GridModel& g)
{
    g.clearRows();
    g.setFormatString(EInvRules::formatString());
    g.setFixedRows(1);
    // The hidden columns still carry data: billing reads the store's RNo, its CustNo and the
    // period back from the row, so they may be hidden but not dropped.
    for (int c : {EInvRules::ColRNo, EInvRules::ColCustNo, EInvRules::ColPeriod})
        g.setColHidden(c, true);
    // Cells left, dates centred, the amount right; the headers stay centred.
    for (int c = 0; c < EInvRules::ColCount; ++c) {
        g.setFixedAlignment(c, GridModel::AlignCenter);
        // Left is only the starting value. The date and amount settings after the loop override it
        // and must stay behind it.
        g.setColAlignment(c, GridModel::AlignLeft);
    }
    for (int c : {EInvRules::ColBillDate, EInvRules::ColNextDate, EInvRules::ColEndDate, EInvRules::ColOpenDate})
        g.setColAlignment(c, GridModel::AlignCenter);
    g.setColAlignment(EInvRules::ColAmount, GridModel::AlignRight);
}

bool listDue(DbConnection& conn, GridModel& g, const QDate& from, const QDate& to, const QString& corpName)
{
    const QString tag = QStringLiteral("fmQueryBill_txtQueryEI_Click");
    RecordSet rs = conn.query(EInvRules::listingSql(from, to, corpName));
    // Only the header row is kept, so a new listing does not add to the old one, and a failed
    // query leaves an empty list.
    g.setRows(1);
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        QDateTime open, bill;
        // The amount depends on both dates, so a store lacking either one stops the listing, and
        // the report names that store.
        if (!ReadsAsDate(rs.value(QStringLiteral("EIOpendate")), &open)
            || !ReadsAsDate(rs.value(QStringLiteral("eibilldate")), &bill)) {
            ErrMsg(tag, 13,
                   QStringLiteral("型態不符合: ") + rs.text(QStringLiteral("CorpName")) + QLatin1Char('-')
                       + rs.text(QStringLiteral("CustName")));
            return false;
        }
        const QDate billDate = bill.date();
        const int period = int(Money::fromText(rs.text(QStringLiteral("EIPeriod"))).roundedUnits());
        // This is the undivided fee. A stop date inside the period reduces it only later, in
        // billOf, so the bill can be lower than the cell shown.
        const Money amount
            = EInvRules::amountOf(billDate, open.date(), Money::fromText(rs.text(QStringLiteral("eifee"))),
                                  Money::fromText(rs.text(QStringLiteral("EIFirstFee"))));
        const QString corp = rs.text(QStringLiteral("CorpName")), cust = rs.text(QStringLiteral("CustName"));
        QStringList cells;
        // Sixteen cells in the order of formatString; the RNo of an existing bill follows as the
        // seventeenth. billOf and billRow pick cells by column constant, so the order here, the
        // headings and the constants must change together.
        cells << corp << cust << EInvRules::dayText(billDate) << amount.plainText()
              << EInvRules::dayText(EInvRules::nextBillDate(billDate, period))
              << dayOf(rs.value(QStringLiteral("EIEndDate"))) << QStringLiteral("店長")
              << rs.text(QStringLiteral("CustTitle")) << rs.text(QStringLiteral("Zip"))
              << rs.text(QStringLiteral("BillAddr1")) << rs.text(QStringLiteral("BillAddr2"))
              << EInvRules::dayText(open.date()) << rs.text(QStringLiteral("eiremark"))
              << rs.text(QStringLiteral("RNo")) << rs.text(QStringLiteral("CustNo")) << QString::number(period);
        // Finds a bill already stored for this store and date so that its RNo can be shown. It
        // reserves nothing: billRow relies on eibilldate, not on this cell.
        RecordSet found = conn.query(EInvRules::existingBillSql(corp, cust, billDate));
        if (!found.isOpen()) {
            ErrMsg(tag);
            return false;
        }
        cells << (found.eof() ? QString() : found.text(0));
        g.addRow(cells);
    }
    return true;
}

// What needs no lock comes first: the checks, the number, the barcodes and the address. The
// transaction then covers only the hold on the store, the insert and the advance. An early return
// sets a message and leaves billRNo and bill at their defaults.
RowResult billRow(DbConnection& conn, const QStringList& row, const QString& userID, const QDate& dueDate,
                  DbConnection* backOffice)
{
    RowResult out;
    QString refusal;
    BillRec r = EInvRules::billOf(row, userID, dueDate, &refusal);
    const QString corp = row.value(EInvRules::ColCorpName), cust = row.value(EInvRules::ColCustName);
    if (!refusal.isEmpty()) {
        // The result is still Refused, its initial value, and no bill number has been drawn for
        // this row.
        out.message = BillSlip::SkippedMessage(refusal, corp, cust);
        return out;
    }
    r.WSID = GetPCName();
    // The barcodes are built from the number, so it has to be drawn first. It is also drawn before
    // the transaction begins, so the rollback in fail does not cover it.
    r.BillNo = BillSlip::GetBillNo(conn, r.UserID);
    if (!BillSlip::GetBarCode(r)) {
        out.result = RowResult::NoBarcode;
        out.message = BillSlip::SkippedMessage(QStringLiteral("產生超商條碼錯誤"), corp, cust);
        return out;
    }
    // The back office is asked before the transaction begins, so the store's locks are not held
    // while another connection answers.
    if (backOffice)
        QueryCustAddr(r.CorpName, r.CustName, r.BillAddr1, r.BillAddr2, r.Zip, backOffice);

    // The bill and the store's advance stand or fall together, and only
    // while the store still waits for the billing date that was listed: a
    // second console billing the same listing finds it moved on.
    const QDate billDate = EInvRules::boxDate(row.value(EInvRules::ColBillDate));
    const QDate next = EInvRules::boxDate(row.value(EInvRules::ColNextDate));
    const qint64 store = row.value(EInvRules::ColRNo).trimmed().toLongLong();
    const QString notStored = QStringLiteral("儲存帳單發生錯誤");
    // The common exit once the transaction is open. It rolls back before reporting, so a bill
    // already inserted goes away when the advance or the commit fails. A transaction that could
    // not begin has its own exit, as there is nothing to roll back.
    auto fail = [&](const QString& why = QString()) {
        conn.rollback();
        out.result = RowResult::NotStored;
        out.message = BillSlip::SkippedMessage(notStored, corp, cust, why);
        return out;
    };
    // READ COMMITTED: a rename of the store by another console is waited
    // for and then read as it committed.
    if (!conn.beginReadCommitted()) {
        ErrMsg(QStringLiteral("fmQueryBill_cmdPrintEI_Click"));
        out.result = RowResult::NotStored;
        out.message = BillSlip::SkippedMessage(notStored, corp, cust);
        return out;
    }
    // The bill carries the store's names as the listing read them; renamed
    // since, the bill would be no store's, so the store waits for a new
    // listing. The store's row is then written, so its locks are taken in
    // the order a company rename takes them: a rename in progress is waited
    // for, and one that comes later waits for this bill.
    switch (HoldStoreToWrite(conn, r.CorpName, r.CustName, store)) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        conn.rollback();
        out.result = RowResult::Refused;
        out.message = BillSlip::StoreGoneMessage(r.CorpName, r.CustName);
        return out;
    case StoreHeld::Failed:
        ErrLog(QStringLiteral("fmQueryBill_cmdPrintEI_Click"));
        return fail();
    }
    if (!ADD_BILL(r, conn))
        return fail();
    int changed = 0;
    // The old date in the condition is what stops double billing. If two consoles listed a store
    // for 2024/03/01 and the first moved it to 2024/04/01, the second one's update matches no row,
    // changed is 0, and its bill is rolled back.
    const QString advance = QStringLiteral("update custdata set eibilldate = ") + QuotDate(next)
        + QStringLiteral(" where rno = ") + QString::number(store) + QStringLiteral(" and eibilldate = ")
        + QuotDate(billDate);
    if (!conn.execute(advance, &changed)) {
        ErrLog(QStringLiteral("fmQueryBill_cmdPrintEI_Click"));
        return fail();
    }
    if (changed != 1) {
        // Billed by another console since the listing, or its date moved:
        // the store as it waits now, read in the transaction that holds it.
        RecordSet now
            = conn.query(QStringLiteral("select eibilldate from custdata where rno = ") + QString::number(store));
        const QString waits = now.isOpen() && !now.eof() ? dayOf(now.value(0)) : QString();
        // The set is closed before fail rolls back the transaction it was read in.
        now.close();
        return fail(QStringLiteral("收款日期已不是") + EInvRules::dayText(billDate)
                    + (waits.isEmpty() ? QString() : QStringLiteral(",目前為") + waits)
                    + QStringLiteral("(可能已被他人開立帳單或修改),未開立帳單,請重新查詢"));
    }
    if (!conn.commit())
        return fail();
    // The result is filled only after the commit, so a caller finds a bill here only when it is
    // stored. RNo is copied after ADD_BILL has had the record, because billOf does not set it.
    out.result = RowResult::Stored;
    out.billRNo = r.RNo;
    out.bill = r;
    return out;
}

// Each bill is set against the store's terms as they stand now, so a stop date entered after
// billing still affects the list. When a query fails, the rows appended so far remain in the
// caller's list.
bool collectionRows(DbConnection& conn, const QDate& from, const QDate& to, const QString& corpName,
                    QList<ListBill>* rows)
{
    const QString tag = QStringLiteral("fmQueryBill_PrintEIList");
    RecordSet rs = conn.query(EInvRules::billsSql(from, to, corpName));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        ListBill b;
        b.corpName = rs.text(QStringLiteral("CorpName"));
        b.custName = rs.text(QStringLiteral("CustName"));
        EInvRules::StoreTerms terms;
        RecordSet st = conn.query(EInvRules::storeSql(b.corpName, b.custName));
        if (!st.isOpen()) {
            ErrMsg(tag);
            return false;
        }
        // With no store under the bill's names the terms stay empty; collectionRow then sees no
        // stop date and lists the amount as billed.
        if (!st.eof()) {
            b.custNo = st.text(QStringLiteral("CustNo"));
            b.openDate = dayOf(st.value(QStringLiteral("EIOpenDate")));
            terms.openDate = b.openDate;
            terms.stopDate = dayOf(st.value(QStringLiteral("EIEndDate")));
            terms.fee = Money::fromText(st.text(QStringLiteral("eifee")));
            terms.firstFee = Money::fromText(st.text(QStringLiteral("EIFirstFee")));
        }
        const EInvRules::ListRow row
            = EInvRules::collectionRow(dayOf(rs.value(QStringLiteral("BillDate"))), rs.text(QStringLiteral("Remark")),
                                       Money::fromText(rs.text(QStringLiteral("PayAmt"))), terms);
        b.period = row.period;
        b.amount = row.amount;
        b.note = row.note;
        rows->append(b);
    }
    return true;
}

// Unlike collectionRows, this list takes the amount as stored and considers no stop date. The
// region is looked up by customer number on the second connection, so the register has to be read
// first.
bool regionRows(DbConnection& conn, DbConnection& backOffice, const QDate& from, const QDate& to,
                const QString& corpName, QList<ListBill>* rows)
{
    const QString tag = QStringLiteral("fmQueryBill_cmdPrintEIList2_Click");
    RecordSet rs = conn.query(EInvRules::billsSql(from, to, corpName));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        ListBill b;
        b.corpName = rs.text(QStringLiteral("CorpName"));
        b.custName = rs.text(QStringLiteral("CustName"));
        const QString remark = rs.text(QStringLiteral("Remark"));
        b.note = EInvRules::nextDateOf(remark);
        b.period = EInvRules::regionPeriod(dayOf(rs.value(QStringLiteral("BillDate"))), remark);
        b.amount = Money::fromText(rs.text(QStringLiteral("PayAmt")));
        RecordSet st = conn.query(EInvRules::regionStoreSql(b.corpName, b.custName));
        if (!st.isOpen()) {
            ErrMsg(tag);
            return false;
        }
        if (!st.eof()) {
            b.custNo = st.text(QStringLiteral("custno"));
            b.openDate = dayOf(st.value(QStringLiteral("EIOpenDate")));
        }
        // Without a customer number or a matching row the region stays empty, and regionPrints
        // then counts the bill among those outside its three named regions.
        if (!b.custNo.isEmpty()) {
            RecordSet c = backOffice.query(QStringLiteral("select csales from cust where custno = ") + Quot(b.custNo));
            if (!c.isOpen()) {
                ErrMsg(tag);
                return false;
            }
            if (!c.eof())
                b.region = c.text(0);
        }
        rows->append(b);
    }
    return true;
}

} // namespace EInvData
