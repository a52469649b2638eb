#pragma once
// The six contract lists of the contract query window: their statements,
// the reference period and range they read, and the list grid they fill.
// Statement texts and checks are functions of values; the loading runs on
// the central connection gConn (the grid loader's) and, for the month list,
// an optional back-office connection.
#include <QDate>
#include <QString>

class DbConnection;
class GridModel;
struct Dialect;

namespace QryCLists {

// The list grid: company, store, contract end, amount, the twelve billing
// months (column 3 + n is month n), remark, salesperson, customer number.
constexpr int kCols = 19;
constexpr int kColCorpName = 0;
constexpr int kColCustName = 1;
constexpr int kColDateE = 2;
constexpr int kColAmt = 3;
constexpr int kColMonth1 = 4;
constexpr int kColRemark = 16;
constexpr int kColSales = 17;
constexpr int kColCustNo = 18;
// The AM list alone: the store's register key, never shown.
constexpr int kColRNo = 19;
QString gridHeader();

enum class List { AccountUse, AllCust, AM, CustQry, Month, NewCust };
// "L" for the five contract lists, "M" for the month list.
QString kindOf(List list);
// The handler's name in error tags ("cmdAMList_Click").
QString handlerOf(List list);

// What the lists read from the window.
struct Input {
    QString year;
    QString month;
    QString dateB;
    QString dateE;
    QDate today;
};

// ---- the window's fields ------------------------------------------------------

// A typed year or month as a whole number; false for an empty or
// non-numeric text.
bool periodNumber(const QString& text, int* value);
// The month a month field names when it is a number from 1 to 12.
bool monthOf(const QString& text, int* month);
// The default period of an opening on `today`: year and month of today plus
// one month, the range from the first of this month to the first of that one.
struct Period {
    QString year, month, dateB, dateE;
};
Period defaults(const QDate& today);
// The range of a month of a year (first to last day, "YYYY/MM/DD"); false
// for a month outside 1 to 12, which leaves the range as it is.
bool monthRange(int year, int month, QString* dateB, QString* dateE);
// A typed date after the separator is put in: the text to show, or false
// when it is no date ("日期格式錯誤"). An empty text is accepted as it is.
bool checkDate(const QString& typed, QString* shown);
// The first day after the reference month (months outside 1 to 12 roll over
// into the neighbouring years); invalid when year or month is no number.
QDate amCutOff(const QString& year, const QString& month);

// ---- statements -----------------------------------------------------------------

// The SELECT of a list in the dialect of the connection it runs on.
QString listSql(List list, const Input& in, const Dialect& d);
// The back-office company code of a customer number.
QString companyCodeSql(const QString& custNo);

// ---- loading --------------------------------------------------------------------

enum class Outcome { Listed, Empty, Failed };
// Cuts the grid back to its header and loads the list on gConn, then sets
// the columns the list shows. The month list asks the back office (when
// given) for its company codes. Failures are reported with the handler's
// tag; an empty result is left to the caller to tell.
Outcome load(List list, const Input& in, GridModel& grid, DbConnection* backOffice);
// Column visibility after a list that found rows.
void showColumns(List list, const Input& in, GridModel& grid);
// Column 16 of every row with a customer number: the back office's company
// code, empty when it does not know the number. False after a failing
// query (reported; the rows after it keep their remark).
bool fillCompanyCodes(GridModel& grid, DbConnection& backOffice);

} // namespace QryCLists
