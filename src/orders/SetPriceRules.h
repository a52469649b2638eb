#pragma once
// The special-price window's rules as functions of values: the outline's
// statements and keys, the product's prices, the price check, the search
// test and the delete of one company's or store's price.
#include <QString>

class QDate;
class QDateTime;

namespace SetPriceRules {

// Columns of the outline "客戶名稱|價格|Key|備註".
enum Col { ColName = 0, ColPrice, ColKey, ColCompany, ColCount };
QString gridFormat();

// The companies, and every store (its name and key) with its company in one
// read (stores of a company in descending name order), the company as the
// companies' read gives it.
QString companiesSql();
QString storesSql();
// Four blanks and the store's name.
QString storeRowText(const QString& custName);
// company "#" store ("" for the company row).
QString rowKey(const QString& corpName, const QString& custName);

QString productPickSql();
QString productPricesSql(const QString& stkNo);

enum class PriceCheck { Ok, NotNumber, NotPositive, TooFine };
// An empty text is accepted. Prices are kept to the hundredth, so a price
// finer than that (0.125) is refused rather than rounded.
PriceCheck checkPrice(const QString& typed);
QString checkMessage(PriceCheck check);

// Case-sensitive: the text in the company's or the store's name.
bool matches(const QString& corpName, const QString& custName, const QString& findText);

// The product's price of one company (custName "") or store. The
// company-wide delete also takes a row whose remark is NULL, which the order
// form counts as company-wide too.
QString deleteSql(const QString& corpName, const QString& stkNo, const QString& custName);

// The update stopped at a row whose store (custName "": whose company) the
// register no longer holds under the names the outline shows (a store: by
// the key it had then), after writing the rows before it (written), and
// left that row and the chosen rows after it (after) as they were.
QString storeGoneMessage(const QString& corpName, const QString& custName, int written = 0, int after = 0);

} // namespace SetPriceRules

namespace OrderHistoryRules {
QString ordersSql(const QString& corpName, const QString& custName);
QString latestLinesSql(const QString& orderNo);
QString productsSql(const QString& corpName, const QString& custName);
QString yearLinesSql(const QString& corpName, const QString& custName, const QDateTime& bound);
// The same month and day a year back at 00:00:00 (29 February gives
// 28 February).
QDateTime yearBound(const QDate& today);
}
