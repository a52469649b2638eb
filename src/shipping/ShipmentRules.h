#pragma once
// The shipment posting's statement texts, grid figures and slip rules as
// functions of values: what the posting form, the back-office sales slip and
// the delivery slip share.
#include "core/Money.h"

#include <QString>
#include <QStringList>

struct Dialect;

namespace ShipmentRules {

// ---- the open-order query ---------------------------------------------------
// Every open order; with a planned date (storable "YYYY/MM/DD", or empty for
// none) that date's open orders and those without a planned date.
QString openOrdersSql(const QString& plannedDate, const Dialect& d);
QString orderItemsSql(const QString& orderNo);

// ---- the posting --------------------------------------------------------------
// An order's header: written only while the order is still open, so a second
// press or a second console cannot post it twice.
QString postHeaderSql(const QString& shipDate, const QString& handler, Money total, qint64 rno, const Dialect& d);
// An order line: the shipped quantity replaces Qty, and the ordered quantity
// is kept in OrderQty.
QString postItemSql(const QString& shipDate, qint64 qty, Money amount, qint64 orderedQty, qint64 rno, const Dialect& d);

// ---- grid figures ---------------------------------------------------------------
// A number read from a grid cell: separators dropped, the leading number.
Money cellMoney(const QString& text);
qint64 cellWhole(const QString& text);
// A company, or company "-" store when there is a store.
QString customerText(const QString& corpName, const QString& custName);

// ---- the back-office sales slip -------------------------------------------------
QString pmhNamesSql(qint64 rno);
QString custNoSql(const QString& custName, const QString& corpName);
QString saleTakenSql(const QString& sinNo);
QString stkSql(const QString& stkNo);
// A bill as "轉入銷售單" decides on it: its slip number, amount and state.
QString billForSaleSql();
// A bill's slip number, bound in order: the new number, the bill's key, and
// the number, amount and state the export decided on (the number "" for
// none): a bill another console exported, corrected, voided or deleted since
// is not written.
QString billSaleNoSql();
// "001R" and the number text of series "001".
QString slipNumber(const QString& numberText);
// A code ending in "@" and two characters loses those three.
QString saleStkNo(const QString& code);
// A tax-inclusive bill amount split into its net and its tax; they add up to
// the amount exactly.
struct NetAndTax {
    Money net;
    Money tax;
};
NetAndTax splitGross(Money gross);

// ---- the delivery slip ------------------------------------------------------------
// True when the remark asks for the signed slip to be faxed back.
bool wantsFaxBack(const QString& remark);

} // namespace ShipmentRules
