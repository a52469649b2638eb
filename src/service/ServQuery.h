#pragma once
// The service-log query: the statement built from the filter boxes of the
// query window, and the completion of the listed logs with what the list
// does not select itself (the store's installation date, the store's
// salesperson from the back office), fetched for all listed stores at once.
#include "core/CurrentStore.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;
struct Dialect;

namespace ServQuery {

// The text without the blanks at either end (what a literal drops; tabs and
// line breaks stay).
QString trimBlanks(const QString& text);

// The query window's filter boxes and check boxes, as the operator left them.
struct Filter {
    QString corpName; // txtCorpName: start of the company name
    QString custName; // txtCustName: whole store name
    QString text; // txtText: words in the processing or follow-up remark
    QString apid; // txtAPID
    QString servType; // txtServType: start of the problem-type code
    QString processTypeD; // txtProcessTypeD: the processing kind as picked or typed
    QString user; // txtUser
    QString remark; // txtRemark
    QString recDateB, recDateE; // processing dates, empty or a date
    QString closeDateB, closeDateE; // completion dates, empty or a date
    bool followFlag = false; // chkFollowFlag
    bool caseFlag = false; // chkCaseFlag
    bool notClosed = false; // chkNotClosed: the completion dates are then ignored
    bool today = false; // chkToday
    bool order = false; // chkOrder: by date, company and store
    bool noQry1 = false; // chkNoQry1
};

// List columns the query, the printed list and the log window read.
enum Col {
    ColRNo = 0,
    ColServNo = 1,
    ColCorpName = 2,
    ColCustName = 3,
    ColAPID = 4,
    ColServType = 5,
    ColServTypeDscp = 6,
    ColProcessType = 7,
    ColProcessRmk = 9,
    ColFollowRmk = 10,
    ColFollowFlag = 11,
    ColUserID = 12,
    ColRemark = 13,
    ColRecDate = 14,
    ColCloseDate = 15,
    ColFileDate = 16,
    ColContact = 17,
    ColSales = 18,
    ColInstallDate = 19,
    ColCount = 20
};

// The condition text, " where ..." with one piece per filled filter, dates
// in the dialect's literal form; today is the day of "只查當日/未排".
QString condition(const Filter& f, const QDate& today, const Dialect& d);
// The sort: by date and company with chkOrder ticked, by date and staff
// otherwise; logs without a date first.
QString orderBy(bool byCustomer, const Dialect& d);
// The whole statement: the fixed select, the condition and the sort.
QString selectSql(const Filter& f, const QDate& today, const Dialect& d);

// A store as the list names it: company and store, trimmed as the literals
// of a per-store statement would trim them. Two spellings of one name in
// another letter case are one store, as the central database finds them.
struct StoreKey {
    QString corpName;
    QString custName;
    friend bool operator==(const StoreKey& a, const StoreKey& b)
    {
        return SameStoreNames(a.corpName, a.custName, b.corpName, b.custName);
    }
};
inline size_t qHash(const StoreKey& k, size_t seed = 0)
{
    return ::qHash(NameKey(k.corpName), seed) ^ (::qHash(NameKey(k.custName), seed) * 31u);
}
StoreKey storeOf(const GridModel& list, int row);

// The store register's row of a store (the first one when several match).
struct RegisterEntry {
    QString custNo;
    QString tel1;
    QString contact;
};

// Statements for a set of stores, a chunk of stores per statement: the
// installation logs ("601", earliest registered first) and the register
// rows. Each returns the companies and stores of its rows, so the caller
// keeps only the stores it asked for.
QStringList installDateSql(const QList<StoreKey>& stores, const Dialect& d, int chunk = 200);
QStringList registerSql(const QList<StoreKey>& stores, int chunk = 200);
// The back office's salespersons of a set of customer numbers (each trimmed,
// as a per-number literal would be).
QStringList salesSql(const QStringList& custNos, int chunk = 500);

// The installation date ("YYYY/MM/DD") of each store whose first registered
// installation log has a processing date; stores without are left out.
bool fetchInstallDates(DbConnection& central, const QList<StoreKey>& stores, QHash<StoreKey, QString>& out);
bool fetchRegister(DbConnection& central, const QList<StoreKey>& stores, QHash<StoreKey, RegisterEntry>& out);
// csales by the trimmed customer number.
bool fetchSales(DbConnection& backOffice, const QStringList& custNos, QHash<QString, QString>& out);

// The distinct stores of the data rows, in list order.
QList<StoreKey> listedStores(const GridModel& list);

// Completes the data rows of the loaded list: closed logs in blue, the
// installation date into its column and, with a back office, the
// salesperson. False when a statement failed (reported with the query's
// tag); the rows keep what they had been given up to then.
bool completeRows(GridModel& list, DbConnection& central, DbConnection* backOffice);

// The whole query behind "查詢": the back office opened when its text is set,
// the list loaded from the central connection and completed. The number of
// listed logs, 0 when none, -1 when the completion failed.
int run(GridModel& list, const Filter& f, const QString& backOfficeText, const QDate& today);

} // namespace ServQuery
