#pragma once
// The contract query window's two out-of-warranty reports, grouped by the
// salesperson the back office records for each store, one group a page:
// "保外客戶表" (the stores whose contract ends within the range) and
// "保外客戶服務記錄表" (the service logs within the range of the stores
// whose contract ended before it). Statements and texts are functions of
// values; collecting reads the central database and the back office.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DbConnection;
class frmPrint;
class RecordSet;
struct Dialect;

namespace QryCWarranty {

extern const char* const kListTitle; // "保外客戶表"
extern const char* const kSheetTitle; // "保外客戶服務記錄表"

// One collected store, in the columns of the work rows.
struct WorkRow {
    QString corpName;
    QString custName;
    QString contact;
    QString tel1;
    QString dateE; // "YYYY/MM/DD"
    QString amount; // the leading number of MCAmt, no grouping
    QString custNo;
    QString sales;
    QStringList printed() const; // the six printed columns
};

// The back office the reports need. Without a setting, or when it does not
// open, the caller shows the message and prints nothing.
enum class Opening { Open, NoSetting, NoConnection };
Opening openBackOffice(std::unique_ptr<DbConnection>& conn);
QString openingMessage(Opening o);

// ---- texts -------------------------------------------------------------------

QString amountText(const QString& mcAmt);
// A date or date-and-time field of a record as "YYYY/MM/DD" ("" for none).
QString dayText(const RecordSet& rs, int field);
// The stores of the list: contract end from S (included) to E (excluded).
QString listStoresSql(const QString& dateB, const QString& dateE, const Dialect& d);
// The stores of the sheet: contract ended before S.
QString sheetStoresSql(const QString& dateB, const Dialect& d);
QString salesSql(const QString& custNo);
// A store's logs from the start of S to 23:59:59 of E, oldest first.
QString logsSql(const QString& dateB, const QString& dateE, const QString& corpName, const QString& custName,
                const Dialect& d);
// The text row of a log: the problem without its trailing line ends, then
// the handling under "處理過程:" when there is one.
QString logText(const QString& processRmk, const QString& followRmk);
// Stable, by salesperson as text, case-sensitive.
void sortBySales(QList<WorkRow>& rows);

// ---- collecting and printing ----------------------------------------------------------

// The stores with a salesperson (and, for the sheet, at least one log in
// the range). False after a failing statement (Err() set; the caller
// reports it with its tag).
bool collectList(DbConnection& central, DbConnection& backOffice, const QString& dateB, const QString& dateE,
                 QList<WorkRow>& rows);
bool collectSheet(DbConnection& central, DbConnection& backOffice, const QString& dateB, const QString& dateE,
                  QList<WorkRow>& rows);

// The report on a form (reset, title, groups) with the document ended.
void printList(frmPrint& form, const QList<WorkRow>& rows, const QString& dateB, const QString& dateE);
// False after a failing log query (Err() set); the document is then left open.
bool printSheet(frmPrint& form, DbConnection& central, const QList<WorkRow>& rows, const QString& dateB,
                const QString& dateE);

} // namespace QryCWarranty
