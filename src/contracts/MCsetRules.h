#pragma once
// The contract terms form's rules as functions of values: the statement of
// one grid cell, the checks of the e-invoice boxes, the first-period amount
// and the e-invoice save statement. No widgets, no database.
#include "core/Money.h"

#include <QString>
#include <optional>

class QDate;
struct Dialect;

namespace MCsetRules {

// Grid columns: RNo, company, store (never edited), then the contract columns.
enum Col {
    ColRNo = 0,
    ColCorpName = 1,
    ColCustName = 2,
    ColMCDateE = 3,
    ColMCAmt = 4,
    ColM01 = 5,
    ColM12 = 16,
    ColRemark = 17,
    ColCount = 18
};
QString gridFormat();
// Twips, column by column.
int colWidth(int col);

// The CustData column a grid column writes ("" for the three read-only ones).
QString cellColumn(int col);
// "Update CustData Set <column> = " + the literal + " Where RNo = " + the key:
// the contract end as the connection's date literal of the value, the others
// as quoted trimmed text.
QString cellUpdateSql(int col, const QString& value, const QString& keyText, const Dialect& d);

// What an edited cell does before anything is written.
enum class CellEdit {
    Write, // the statement runs
    KeepOld, // an empty contract end: nothing written, the cell keeps the stored date
    BadDate, // "格式錯誤,請輸入YYYY/MM/DD", the cell keeps its text
};
CellEdit checkCell(int col, const QString& trimmed);

// The key as statements carry it: the number at the start of the text.
QString keyNumber(const QString& keyText);

// The number test of the e-invoice boxes: blanks around, a sign, digits with
// one decimal point, an exponent; nothing else (no grouping).
bool isNumberText(const QString& text);

// The check on leaving a date box: "" when accepted, else the message.
// *shown receives what the box should show (separators added).
QString checkDate(const QString& text, QString* shown);
// The check on leaving a whole-number box: "" when accepted (*shown: the
// value rounded down, or the text unchanged when empty), else the message.
QString checkWhole(const QString& text, QString* shown);

// A date box's text in the stored calendar: a date in the display calendar
// (a Republic-of-China year) as its Gregorian text, any other text as it is.
QString storedDate(const QString& text);
// A date text turned into its stored day "YYYY/MM/DD"; "" when no date.
QString dayText(const QString& text);

// The first period's fee: the part of fee that falls between the open date
// and the first day of the month n months after it, against the whole
// months from the first of the open month, rounded half up to whole units
// (worked in integers: floor((2 x fee x D1 + D2) / (2 x D2))). False when
// the period reaches beyond the calendar.
bool firstFee(const QDate& open, qint64 months, Money fee, Money* amount);
// The longest period the first-period amount is worked for (10,000 years).
constexpr qint64 kMaxMonths = 12 * 10000;

// The e-invoice terms as the boxes hold them.
struct EITerms {
    QString openDate;
    QString billDate;
    QString period;
    QString fee;
    QString firstAmt;
    QString endDate;
    QString remark;
    QString rno;
};

// The box a refusal sends the focus to.
enum class Box { None, OpenDate, Period, Fee, BillDate, FirstAmt, EndDate };
struct Refusal {
    QString message; // "" when accepted
    Box focus = Box::None;
};
// The first-period action's checks, in order.
Refusal checkFirstFee(const EITerms& t);
// The period (whole months) and fee the calculation takes from the boxes;
// a period beyond kMaxMonths or a fee beyond what an amount holds is
// refused with the box's message.
Refusal firstFeeTerms(const EITerms& t, qint64* months, Money* fee);
// The save's checks, in order, on terms whose dates were already turned into
// days (saveTerms).
Refusal checkSave(const EITerms& t);
// The terms as the save writes them: trimmed, the end and billing dates as
// days. False with *badDate set when a non-empty date is no date.
bool saveTerms(const EITerms& boxes, EITerms* out, QString* badDate);
// "update custdata set  upddate = <now> , eiopendate = ... where rno = <key>".
// With the billing date the page read ("YYYY/MM/DD", "" when the store had
// none), a billing date left as read is not written, and a changed one only
// while the store still holds the date read: the fee run moves it on after
// billing, and a page read before that must not put it back.
QString saveSql(const EITerms& t, const Dialect& d, const std::optional<QString>& readBillDate = std::nullopt);

} // namespace MCsetRules
