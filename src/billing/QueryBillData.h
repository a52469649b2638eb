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

// What a write over what the clerk was shown came to. NotAsShown: no bill
// of that key is as shown any more (another console changed or deleted it
// since the list was read): nothing was written; read it again to tell the
// clerk which. Failed: the statement failed, reported.
enum class Moved { Done, NotAsShown, Failed };

// The amount edit: PayAmt of the bill, over the amount the cell showed
// (QueryBillRules::shownAmountSql; its state and remark play no part); a whole
// amount above 0 also renews the three barcodes from the bill's due date,
// number and first month.
Moved setAmount(DbConnection& conn, qint64 rno, Money amount, const QueryBillRules::Shown& shown);

// The state moves: each changes exactly one bill still as shown (state,
// amount and remark), else nothing is written.
Moved pay(DbConnection& conn, qint64 rno, const QDate& day, const QueryBillRules::Shown& shown);
Moved unpay(DbConnection& conn, qint64 rno, const QueryBillRules::Shown& shown);
Moved voidBill(DbConnection& conn, qint64 rno, const QDate& day, const QString& remark,
               const QueryBillRules::Shown& shown);
Moved unvoid(DbConnection& conn, qint64 rno, Money amount, const QueryBillRules::Shown& shown);
// The invoice number and date (no date: NULL), over the number the grid
// showed (former, "" for none): false when the bill holds another number by
// now, or is gone.
bool setInvoice(DbConnection& conn, qint64 rno, const QString& former, const QString& invNo, const QDate& day);
// The bill's row as the grid shows it now.
RowOutcome readRow(DbConnection& conn, qint64 rno, QStringList* cells, const QString& tag);

// The bill for a reprint; false when there is none.
bool readBill(DbConnection& conn, qint64 rno, BillRec* r);

} // namespace QueryBillData
