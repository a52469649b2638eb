#pragma once
// The company and store register of the customer page as values: the
// statements that list companies and stores, the store row's colours, and
// the back-office columns fetched for many stores at once.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

struct Dialect;

namespace StoreList {

// The company list's last entry: the stores added within the last month.
QString RecentCorp(); // "最近一個月內新增客戶"

// Columns of the store grid fgIP; every feature reads the grid by number.
enum Col {
    ColCorpName = 0, ColListNo, ColCustName, ColIPAddr, ColTel1, ColContact, ColMCDateE, ColMCAmt,
    ColCustNo, ColEMail, ColAP7CID, ColADSL, ColRemark, ColPWD, ColVNCPWD, ColRNo, ColSales,
    ColBNo1, ColBNo2, ColCount
};

QString SQL_LoadCustData();
// company: a company, RecentCorp(), or "" for the where clause filter.
// today: the day the pseudo company counts one calendar month back from.
QString SQL_GetCustList(const QString& company, const QString& filter, const QDate& today,
                        const Dialect& dialect);
QString SQL_CheckCust(const QString& company, const QString& store);
QString SQL_WarrantyRemark(const QString& rnoText);
// The day one calendar month before today (31 March gives the end of February).
QDate OneMonthBack(const QDate& today);

// The back-office columns of a set of stores: one statement per chunk of
// customer numbers (at most chunkSize each), in the order given.
QStringList SQL_BackOfficeCols(const QList<QStringView>& custNos, int chunkSize = 500);
// The key a back-office answer is matched to its stores by: the customer
// number as the statement quoted it (trimmed).
QStringView BackOfficeKey(QStringView custNo);

// ---- colours ----------------------------------------------------------------
QColor ExpiredBColor();      // &H00C000C0, purple
QColor ExpiredColor();       // &H00C0C0FF, light red
QColor OldStoreColor();      // &H00FF0000, blue text
QColor MarkBackColor();      // &H00FF0000, the batch mark
QColor MarkForeColor();      // &H00FFFFFF
QColor UnmarkBackColor();    // &H00FFFFFF
QColor UnmarkForeColor();    // &H00000000

// The row's back colour by contract from the end day (invalid: the grid's
// own): today later than it + 30 days; "[B]" amounts purple, others light
// red; no day (empty or no date), no colour.
QColor ContractBackColor(const QDate& mcEnd, QStringView mcAmt, const QDate& today);
// True when more than 1825 day boundaries lie between FileDate's day and
// now; no day (empty or no date) is never old.
bool IsOldStore(const QDate& fileDay, const QDate& today);

// A field's cell text: dates as "YYYY/MM/DD" (with the time when it has
// one), numbers and texts as they are, Null as "".
QString CellText(const QVariant& value);
// CellText of a date or date-and-time value given as its date and time.
QString DateTimeCellText(const QDate& date, const QTime& time);
// "排序" and "RNO" columns: the whole-number value of the text; 0 when none.
QString NumberText(const QString& text);

} // namespace StoreList
