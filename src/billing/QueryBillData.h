#pragma once
// The bill query's database work: the query into the bill grid (rows,
// colours and the hidden flag of paid and void rows), the amount edit, the
// state moves and the invoice number, each one statement on the central
// connection with the grid's values bound, and the bill read for a reprint.
// No widgets.
#include "billing/QueryBillRules.h"
#include "records/RecordSql.h"

#include <QDate>
#include <QString>

class DbConnection;
class GridModel;
struct BillRec;

namespace QueryBillData {

// The hidden flag of a grid row (its row data).
constexpr int kHiddenRow = 1;
bool rowHidden(const GridModel& g, int row);

// Lays out the grid: one header row and the bill columns.
void layoutGrid(GridModel& g);

// Replaces the grid's rows by the query's bills; paid rows are hidden
// unless showPaid, void rows unless showVoid. False after an error report
// (the rows read so far stay).
bool query(DbConnection& conn, GridModel& g, const QueryBillRules::Filters& f, bool showPaid, bool showVoid);

// A view switch: the rows whose "入帳" cell holds that state now are
// shown or hidden.
void showState(GridModel& g, bool paid, bool show);

// The amount edit: PayAmt of the bill; a whole amount above 0 also renews
// the three barcodes from the bill's due date, number and first month.
// Gone: no bill has that key any more (deleted since the grid was read),
// and nothing was written. Failed: reported.
RowOutcome setAmount(DbConnection& conn, qint64 rno, Money amount);

// The state moves: each changes exactly one bill in the state it starts
// from, else nothing is written and the result is false (after an error
// report only when the statement itself failed).
bool pay(DbConnection& conn, qint64 rno, const QDate& day);
bool unpay(DbConnection& conn, qint64 rno);
bool voidBill(DbConnection& conn, qint64 rno, const QDate& day, const QString& remark);
bool unvoid(DbConnection& conn, qint64 rno, Money amount);
// The invoice number and date (no date: NULL), over the number the grid
// showed (former, "" for none): false when the bill holds another number by
// now, or is gone.
bool setInvoice(DbConnection& conn, qint64 rno, const QString& former, const QString& invNo, const QDate& day);
// The bill's row as the grid shows it; false when there is none (after an
// error report when the query failed).
bool readRow(DbConnection& conn, qint64 rno, QStringList* cells);

// The bill for a reprint; false when there is none.
bool readBill(DbConnection& conn, qint64 rno, BillRec* r);

} // namespace QueryBillData
