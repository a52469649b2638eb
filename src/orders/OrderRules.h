#pragma once
// The order form's rules as functions of values: its statement texts, the
// quantity a typed text stands for, pack rounding, line amounts, the save
// checks and the day key of the order-number reservation.
#include "core/Money.h"

#include <QString>
#include <QStringList>

class QDate;

namespace OrderRules {

// Columns of the order grid "RNO|代號|名稱|單位|單價|訂貨金額|數量".
enum Col { ColRNo = 0, ColCode, ColName, ColUnit, ColPrice, ColAmt, ColQty, ColCount };
QString gridFormat();
// Widths in twips of columns 1..6 (column 0 is hidden).
int colWidth(int col);

QString catalogueSql();
QString packSizeSql();
// The company's and the store's special prices (company-wide rows have an
// empty or NULL remark).
QString specialPriceSql(const QString& corpName, const QString& custName);

QString companyPickSql();
QString storePickSql(const QString& corpName);
QString staffPickSql();

QString orderHeaderSql(const QString& orderNo);
QString orderLinesSql(const QString& orderNo);
// What an update compares with what it read: the header's ship date and
// handler, and the lines' keys, products, quantities and amounts.
QString orderStateSql(qint64 headerRNo);
QString orderLineStateSql(const QString& orderNo);
// A no-op update that takes the header row for the update's transaction.
QString lockHeaderSql(qint64 headerRNo);
// Some order already carries the number.
QString orderNumberTakenSql(const QString& orderNo);
// The two statements of a deletion: header, then lines.
QStringList deleteOrderSql(const QString& orderNo);

// The next quantity of a double click: the pack size from nothing, else
// one pack above the last full one. A pack size of 0 or less changes nothing.
qint64 packRounded(qint64 quantity, qint64 packSize);
// The same, false past the range of 64 bits.
bool packRoundedChecked(qint64 quantity, qint64 packSize, qint64* next);
// A pack size or quantity cell as a whole number ("" is 0).
qint64 wholeNumber(const QString& cell);

// A price as the grid keeps it: the leading number of the text, exactly
// ("12.50" is "12.5", "0.125" stays "0.125"; "" and "abc" are "0").
QString priceText(const QString& text);
// A price with more decimals than hundredths: amounts are kept in
// hundredths, so no line is priced from it (it would be rounded).
bool finerThanHundredth(const QString& priceText);

// price x quantity as the grid shows it ("#,##0"); the saved amount is
// this shown figure read back.
QString lineAmountText(Money price, qint64 quantity);

// The order-amount limit: the parameter's value, 1000 when there is none.
Money amountLimit(bool found, const QString& value);

enum class SaveCheck { Ok, NoCatalogue, NoCompany, NothingOrdered, AskLimit };
// The save checks in their order; AskLimit when the net amount is at or
// below the limit and the operator must confirm.
SaveCheck checkSave(int dataRows, const QString& corpName, Money net, Money limit);
// The status-line text of a failed check ("" for Ok and AskLimit).
QString checkMessage(SaveCheck check);
QString limitQuestion(Money limit);

// "YYMMDD": the key of the day's reserved order number.
QString dayKey(const QDate& day);
// The back-office mark as the order keeps it: "[" mark "]".
QString keptMark(const QString& mark);

} // namespace OrderRules
