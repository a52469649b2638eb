#pragma once
// The service-log window's statement texts, record filling, change-trail
// decisions, browsing and date conversions, as functions of values.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ServiceLogRec;

namespace ServLogSql {

// ---- statements ---------------------------------------------------------------
// The store's logs, newest first (its first row proposes the contact).
QString newestLogSql(const QString& corp, const QString& cust);
// The store's register row: telephones, remark, contact, address, VNC password.
// With the key of the store the window was opened on (rno > 0) that store
// only: a row of the main window read before another console swapped two
// stores' names shows no other store's address and password.
QString custDataSql(const QString& corp, const QString& cust, qint64 rno = 0);
// The store's notes, oldest first.
QString custNoteSql(const QString& corp, const QString& cust);
// The company's head store (ListNo 0).
QString headStoreSql(const QString& corp);
// Is the problem type in the code list?
QString servTypeCodeSql(const QString& code);
// One stored log by its key (a whole number): its columns, then the key.
QString logSelect();
QString logSql(qint64 rno);

// Pickers; the service-log query window offers the same lists.
QString corpPickSql();
QString storePickSql(const QString& corp);
QString apidPickSql(bool ordered);
QString servTypePickSql();
QString processTypePickSql();
QString staffPickSql();
QString remarkPickSql();
// The codes and descriptions of one code type, in the given order (both
// texts are the program's own, never typed ones).
QString codePickSql(QLatin1String codeType, QLatin1String order);
// Trail entries from the registration day on.
QString trailListSql(const QDate& regDay);

// ---- values -------------------------------------------------------------------
// What the boxes hold, as MoveData copies them.
struct Entry {
    QString corpName, custName, apid, servType, processType, processRmk, followRmk;
    QString remark, contact, user, serviceUser, processDate, closeDate;
    bool followFlag = false;
    bool caseFlag = false;
};
// Fills every field the builders write except RNo and ServNo.
void fillRecord(ServiceLogRec& r, const Entry& e);

// A date box's text as stored: the day it names as "YYYY/MM/DD", read in
// the display format (DBDateSave) or as any day the date check accepts;
// "" when it names no day.
QString storableDate(const QString& text);
// The completion date as it goes to the record: under the default
// "YYYY/MM/DD" display the text as shown; otherwise converted as above.
QVariant closeDateValue(const QString& text);
// The date check on leaving a date box: blank, or a text storableDate
// reads, so that an accepted date is never stored as NULL.
bool acceptsDate(const QString& text);
// What a label toggle makes of a date box: today as "YYYY/MM/DD" when
// blank, otherwise empty.
QString toggledDate(const QString& text, const QDate& today);

// The trail messages of an update, staff first, date second; none for a
// value equal to its baseline (exact comparison).
QStringList trailMessages(const QString& userBase, const QString& user, const QString& dateBase, const QString& date);
QString trailRemark(const QString& corp, const QString& cust);
inline const char* const kTrailProgID = "記錄修改";
// The trail's ActionID: the day as "YYYY/MM/DD".
QString trailDay(const QDate& day);

// Browsing the caller's list: the row after a step of +1 or -1 with
// wrap-around; rows counts the heading row. -1 when there is no data row.
int browseRow(int row, int step, int rows);

// The reservation key of a day ("YYMMDD").
QString dayKey(const QDate& day);
// Whether a log carries a service number: "Select * from servicelog Where
// ServNo = " + the literal.
QString existsSql(const QString& servNo);

} // namespace ServLogSql
