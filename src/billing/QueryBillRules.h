#pragma once
// The bill query's rules as functions of values: the query text, the grid's
// columns and row cells, the row colours, the amount edit, the questions of
// the settlement buttons, the amount kept in a void bill's remark and the
// bill list report's filter lines.
#include "core/Money.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class RecordSet;

namespace QueryBillRules {

// Grid columns (other forms find them by caption).
enum Col {
    ColRNo,
    ColBillNo,
    ColUserID,
    ColCorpName,
    ColCustName,
    ColMonth,
    ColPayAmt,
    ColDueDate,
    ColBillType,
    ColFlag,
    ColInvFlag,
    ColInvDate,
    ColInvNo,
    ColWSID,
    ColRemark,
    ColPayDate,
    ColBillDate,
    ColSaleNo,
    ColCount
};
QStringList captions();
// The layout of the grid: captions with their alignment marks.
QString formatString();

QColor paidColor(); // &H00C0FFC0
QColor voidColor(); // &H00C0C0FF
// The row colour of a state ("OK" paid, "作廢" void, anything else open:
// an invalid colour, the grid's own).
QColor stateColor(const QString& flag);
bool isPaid(const QString& flag);
bool isVoid(const QString& flag);

struct Filters {
    QString corpName, custName, userID, dueDateB, dueDateE, billDateB, billDateE;
    bool evOnly = false;
};
QString querySql(const Filters& f);

// Where the grid's fields sit in the query's record set, found once.
struct BillFields {
    explicit BillFields(const RecordSet& rs);
    int rno, billNo, userID, corpName, custName, monthB, monthE, payAmt, dueDate, billType, flag, invFlag, invDate,
        invNo, wsid, remark, payDate, billDate, saleNo;
};
// One bill row of the query's record set as the grid shows it.
QStringList rowCells(const RecordSet& rs, const BillFields& f);

// The amount edit: digits with an optional sign, decimals, exponent and
// thousands separators; its value with the separators dropped.
bool isAmountText(const QString& text);
// A bill's amount is whole currency units: true for an amount text whose
// value has no fraction, however written ("1,200", "-5", "1200.00", "1.5e3");
// false for "12.001", ".5" and for text that is no amount text.
bool isWholeAmount(const QString& text);
// The largest amount a bill holds (its column is a 32-bit integer on the
// server databases).
constexpr qint64 kMaxAmount = 2147483647;
// The value of an amount text, none when it is no amount text or lies
// beyond kMaxAmount either way.
std::optional<Money> readAmount(const QString& text);
// readAmount's value, 0 for none.
Money amountValue(const QString& text);

// The questions of "收款" and "作廢" on an open bill.
QString settleQuestion(const QString& billNo, const QString& corp, const QString& cust, const QString& amount,
                       bool voiding);
// What the clerk was shown of a bill when choosing a settlement button: its
// row's state, amount and remark as the grid holds them. A move writes only
// over these, so a bill another console paid, voided or corrected since the
// list was read is never settled at an amount or in a state nobody saw.
struct Shown {
    QString flag;
    QString amount;
    QString remark;
};
Shown shownOf(const QStringList& cells);
// The conditions a move adds to its statement's key (values bound in order):
// the same state (open, paid or void), amount and remark. A void row's
// amount cell keeps what it showed before this window voided it, while the
// bill holds 0: either passes.
QString asShownSql(const Shown& shown, QVariantList* values);
// The amount's condition alone, for the amount edit.
QString shownAmountSql(const Shown& shown, QVariantList* values);
// The same test on a bill read again (its cells as the grid shows them).
bool asShown(const Shown& shown, const QStringList& stored);
// A bill's state as the clerk is told it: an empty one is open ("未收").
QString stateText(const QString& flag);
// The box when the bill is no longer as shown: it is not written, and the
// bill as it is now.
QString changedMessage(const QStringList& stored);
// A bill deleted since the list was read.
QString goneMessage();

// The invoice question; "" when none is asked.
QString invoiceQuestion(const QString& former, const QString& entered);
// The amount a void bill keeps in its remark ("原金額:1,050" gives 1050),
// read as the amount edit reads it; none when the remark holds no amount.
std::optional<Money> keptAmount(const QString& remark);
// The text of the kept amount as the remark holds it ("1,050").
QString keptAmountText(const QString& remark);

// The report's filter lines, each only when it applies.
struct ReportFilters {
    QString userID, dueDateB, dueDateE, billDateB, billDateE;
    bool evOnly = false;
};
QStringList reportFilterLines(const ReportFilters& f);
// The report's table.
QString reportFormat();
QString reportCaptionRow();
// The nine printed cells of a grid row.
QStringList reportCells(const QStringList& gridRow);

} // namespace QueryBillRules
