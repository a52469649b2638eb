/*
 * Loads bills into the grid and writes the clerk's changes back to one bill at a time. Each update
 * repeats in its where clause what the grid showed, so a bill altered elsewhere matches no row and
 * stays untouched; the changed-row count tells the two cases apart. The state moves pass through
 * moveAsShown to changeOne, while the amount and invoice edits build their own condition and call
 * changeOne directly. After a NotAsShown the caller can use readRow to learn whether the bill
 * changed or is gone. Paid and void rows stay in the grid under a hidden flag, so switching the
 * view needs no new query.
 */
#include "billing/QueryBillData.h"

#include "billing/BillSlip.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/GridRows.h"
#include "core/SqlText.h"
#include "core/SqliteFunctions.h"
#include "records/RecordSql.h"

namespace QueryBillData {
namespace {

// The values as bound: a text is stored as text when it is empty too, where
// the driver binds a null one (what a keypad or box left empty gives) as NULL.
QVariantList textsAsText(QVariantList values)
{
    // This matters for comparisons as well as storage: in setInvoice a null former number would
    // make the test "= NULL", which is true for no row. Variants that are not strings pass through
    // unchanged.
    for (QVariant& v : values)
        if (v.metaType() == QMetaType::fromType<QString>() && v.toString().isNull())
            v = QStringLiteral("");
    return values;
}

QString nowFunc(const DbConnection& conn)
{
    // This is SQL text to be joined into a statement; bound as a value it would be stored as a
    // plain string.
    return BuilderDialect(conn).nowFunc;
}

// One changed row, none (the bill is not as shown), or a failing statement
// reported under tag.
Moved changeOne(DbConnection& conn, const QString& sql, const QVariantList& values, const char* tag)
{
    int rows = 0;
    if (!conn.execute(sql, textsAsText(values), &rows)) {
        ErrMsg(QLatin1String(tag));
        return Moved::Failed;
    }
    return rows == 1 ? Moved::Done : Moved::NotAsShown;
}

// A move's statement over the bill as shown: its text up to the key, then
// the key and the shown conditions.
Moved moveAsShown(DbConnection& conn, const QString& head, QVariantList values, qint64 rno,
                  const QueryBillRules::Shown& shown, const char* tag)
{
    // Placeholders are filled by position: the head's own values, then the key, then what
    // asShownSql appends. For voidBill that is the remark, rno and the shown values, so the key
    // must be added before asShownSql runs.
    values << rno;
    const QString sql = head + QStringLiteral(" where rno = ?") + QueryBillRules::asShownSql(shown, &values);
    return changeOne(conn, sql, values, tag);
}

} // namespace

bool rowHidden(const GridModel& g, int row)
{
    return g.rowData(row) == kHiddenRow;
}

void layoutGrid(GridModel& g)
{
    g.clearRows();
    g.setFormatString(QueryBillRules::formatString());
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setColHidden(QueryBillRules::ColRNo, true);
    g.setColHidden(QueryBillRules::ColPayDate, true);
}

bool query(DbConnection& conn, GridModel& g, const QueryBillRules::Filters& f, bool showPaid, bool showVoid)
{
    // The old rows go before the statement runs, so a failed query leaves the header row alone.
    g.setRows(1);
    RecordSet rs = conn.query(QueryBillRules::querySql(f));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmQueryBill_cmdQuery_Click"));
        return false;
    }
    GridRows rows(QueryBillRules::ColCount);
    QList<int> states; // 0 open, 1 paid, 2 void
    const QueryBillRules::BillFields fields(rs);
    for (; !rs.eof(); rs.moveNext()) {
        const QStringList cells = QueryBillRules::rowCells(rs, fields);
        const QString flag = cells.at(QueryBillRules::ColFlag);
        states << (QueryBillRules::isPaid(flag) ? 1 : QueryBillRules::isVoid(flag) ? 2 : 0);
        rows.append(cells);
    }
    // The caller's redraw setting is put back afterwards, which keeps an outer block that already
    // switched drawing off intact.
    const bool redraw = g.redraw();
    g.setRedraw(false);
    const int first = g.addRows(rows);
    for (int i = 0; i < states.size(); ++i) {
        if (states.at(i) == 0)
            continue;
        // states runs parallel to the added rows: with first = 1, entry 2 belongs to grid row 3.
        const int r = first + i;
        const bool paid = states.at(i) == 1;
        g.setRowBackColor(r, paid ? QueryBillRules::paidColor() : QueryBillRules::voidColor());
        // Hidden rows have been coloured too, so showState only has to change the flag to bring
        // them into view.
        if (!(paid ? showPaid : showVoid))
            g.setRowData(r, kHiddenRow);
    }
    g.setRedraw(redraw);
    return true;
}

void showState(GridModel& g, bool paid, bool show)
{
    // Starts below the header. The state comes from the cell's present text, so a row whose flag
    // cell was updated after the query is judged by its new state; rows in other states keep their
    // flag.
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const QString flag = g.textMatrix(r, QueryBillRules::ColFlag);
        if (paid ? QueryBillRules::isPaid(flag) : QueryBillRules::isVoid(flag))
            g.setRowData(r, show ? 0 : kHiddenRow);
    }
}

Moved setAmount(DbConnection& conn, qint64 rno, Money amount, const QueryBillRules::Shown& shown)
{
    const char* tag = "fmQueryBill_fgList_ValidateEdit";
    // Only over the amount the cell showed: an amount another console
    // corrected since is not overwritten unseen.
    QVariantList asShown;
    // The shown values are collected apart because the two updates below bind different values
    // ahead of the key; asShown is joined on after rno in both.
    const QString over = QStringLiteral(" where rno = ?") + QueryBillRules::shownAmountSql(shown, &asShown);
    // The third barcode carries the amount: a slip reprinted after the
    // change must collect the new one.
    if (amount > Money(0) && amount.cents() % 100 == 0) {
        // A whole amount has no cents left over: 12.00 is 1200 cents and qualifies, 12.50 is 1250
        // and leaves 50.
        RecordSet rs = conn.queryWithParam(QStringLiteral("select * from bill where rno = ?"), rno);
        if (!rs.isOpen()) {
            ErrMsg(QLatin1String(tag));
            return Moved::Failed;
        }
        // A bill that is gone falls through to the plain update, which matches no row and so
        // reports NotAsShown.
        if (!rs.eof()) {
            BillRec r;
            BillSlip::FillBill(rs, &r);
            rs.close();
            // The new amount must be in the record before GetBarCode works from it.
            r.PayAmt = amount;
            if (BillSlip::GetBarCode(r))
                return changeOne(
                    conn,
                    QStringLiteral("update bill set payamt = ?, barcode1 = ?, barcode2 = ?, barcode3 = ? ") + over,
                    QVariantList{amount.roundedUnits(), r.BarCode1, r.BarCode2, r.BarCode3, rno} + asShown, tag);
        }
    }
    // Whole amounts are bound as integers and others as a double, so 12.50 keeps its fraction as
    // 12.5.
    return changeOne(
        conn, QStringLiteral("update bill set payamt = ? ") + over,
        QVariantList{amount.cents() % 100 == 0 ? QVariant(amount.roundedUnits()) : QVariant(amount.toDouble()), rno}
            + asShown,
        tag);
}

Moved pay(DbConnection& conn, qint64 rno, const QDate& day, const QueryBillRules::Shown& shown)
{
    return moveAsShown(conn,
                       QStringLiteral("update bill set billflag = 'OK' ") + QStringLiteral(" , PayDate = ")
                           + QuotDate(day) + QStringLiteral(" , upddate = ") + nowFunc(conn),
                       {}, rno, shown, "fmQueryBill_cmdPaid_Click");
}

Moved unpay(DbConnection& conn, qint64 rno, const QueryBillRules::Shown& shown)
{
    // The flag becomes empty, not the "未收" that saveBill gives a new bill; query counts as open
    // whatever is neither paid nor void.
    return moveAsShown(conn,
                       QStringLiteral("update bill set billflag = '' ") + QStringLiteral(" , PayDate = null ")
                           + QStringLiteral(" , upddate = ") + nowFunc(conn),
                       {}, rno, shown, "fmQueryBill_cmdPaid_Click");
}

Moved voidBill(DbConnection& conn, qint64 rno, const QDate& day, const QString& remark,
               const QueryBillRules::Shown& shown)
{
    // Voiding overwrites the amount with 0 and the remark with the given one, so the row no longer
    // holds the old amount and unvoid has to be handed one. PayDate takes the day of voiding.
    return moveAsShown(conn,
                       QStringLiteral("update bill set billflag = '作廢' ") + QStringLiteral(" , PayDate = ")
                           + QuotDate(day) + QStringLiteral(" , PayAmt = 0  ") + QStringLiteral(" , Remark = ? ")
                           + QStringLiteral(" , upddate = ") + nowFunc(conn),
                       {remark}, rno, shown, "fmQueryBill_cmdVoid_Click");
}

Moved unvoid(DbConnection& conn, qint64 rno, Money amount, const QueryBillRules::Shown& shown)
{
    return moveAsShown(conn,
                       QStringLiteral("update bill set billflag = '' ") + QStringLiteral(" , PayDate = NULL ")
                           + QStringLiteral(" , PayAmt = ? ") + QStringLiteral(" , Remark = '' ")
                           + QStringLiteral(" , upddate = ") + nowFunc(conn),
                       {amount.roundedUnits()}, rno, shown, "fmQueryBill_cmdVoid_Click");
}

// coalesce makes a NULL number equal to "", so a former of "" matches a bill without an invoice
// either way. An invalid day is passed on as a null date. False also covers a failed statement,
// which changeOne has already reported.
bool setInvoice(DbConnection& conn, qint64 rno, const QString& former, const QString& invNo, const QDate& day)
{
    // Like the state moves, only over what the grid showed: a number another
    // console gave the bill meanwhile is not replaced unasked.
    return changeOne(conn,
                     QStringLiteral(" update bill set invno = ?, invdate = ")
                         + QuotDate(day.isValid() ? QVariant(day) : QVariant())
                         + QStringLiteral(" where rno = ? and coalesce(invno, '') = ?"),
                     {invNo.trimmed(), rno, former}, "fmQueryBill_cmdInvoice_Click")
        == Moved::Done;
}

RowOutcome readRow(DbConnection& conn, qint64 rno, QStringList* cells, const QString& tag)
{
    // The cells are built by the same rowCells as in query, so they fit the grid's columns; *cells
    // is written only when the bill is found.
    RecordSet rs = conn.queryWithParam(QStringLiteral("select * from bill where rno = ?"), rno);
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    if (rs.eof())
        return RowOutcome::Gone;
    *cells = QueryBillRules::rowCells(rs, QueryBillRules::BillFields(rs));
    return RowOutcome::Done;
}

bool readBill(DbConnection& conn, qint64 rno, BillRec* r)
{
    // False means either a failed read, which is reported, or no such bill, which is not; *r is
    // untouched in both cases.
    RecordSet rs = conn.queryWithParam(QStringLiteral("select * from bill where rno = ?"), rno);
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmQueryBill_cmdPrint_Click"));
        return false;
    }
    if (rs.eof())
        return false;
    BillSlip::FillBill(rs, r);
    // A reprint is the stored slip only.
    r->RNo = 0;
    r->WSID.clear();
    r->InvFlag.clear();
    r->InvNo.clear();
    r->InvDate = QVariant();
    return true;
}

} // namespace QueryBillData
