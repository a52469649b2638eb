#pragma once
// The service-log window's database work on the central connection gConn:
// the store's register row, contact and notes, the problem-type code, the
// day's number reservation, the insert and update and the change trail.
// No widgets; failures are reported by the record builders and the error
// reporter, and the window says what the operator sees.
#include <QString>
#include <QStringList>

class GridModel;
struct ServiceLogRec;

class DbConnection;

namespace ServLogData {

struct CustInfo {
    bool found = false;
    QString tel1, tel2, remark, contact, ipAddr, vncPwd;
};
// By the names and, where rno > 0, by the key of the store the window read.
CustInfo readCust(const QString& corp, const QString& cust, qint64 rno = 0);

// The contact of the store's newest log; false when the store has none.
bool newestContact(const QString& corp, const QString& cust, QString* contact);

// The store's notes, replacing the grid's rows, then (for any store but
// the head store) the head store's notes in cyan. Returns the first
// appended row, or -1 when none was appended.
int loadNotes(GridModel& notes, const QString& corp, const QString& cust);

// A problem type missing from the code list is added (description dscp);
// false only when that add failed.
bool ensureServType(const QString& code, const QString& dscp);

// The per-user reservation of the day's service number (application
// "TOV", section the program's name, key the day "YYMMDD").
QString reservation(const QString& dayKey);
// The day's reserved number while no log carries it, otherwise numbers
// drawn from the day's series until one no log carries; the number is kept
// as the reservation until the insert succeeds, so that a failed insert
// retries with it, and a log written meanwhile under it is never doubled.
// A failed existence check is reported under tag.
enum class Reserve { Reserved, DrawFailed, QueryFailed };
Reserve reserveNumber(DbConnection& conn, const QString& dayKey, const char* tag, QString* number);
void releaseReservation(const QString& dayKey);

// One stored log; false when there is no row with that key. state: the
// row as read, for its update to compare with (writeLog).
bool readLog(qint64 rno, ServiceLogRec* r, QString* state = nullptr);

// The store a log is written for: the names the window read with the
// store's key (0: the register had no store of them when read). hold is
// false for a stored log whose store was already gone when the window read
// it: its names go back unchanged, and such a log stays editable.
struct LogStore {
    QString corp, cust;
    qint64 rno = 0;
    bool hold = true;
};
// The window's store as read: the key given (a store chosen in the main
// window), else looked up by the names now.
LogStore readStore(const QString& corp, const QString& cust, qint64 rno, bool hold = true);
// The insert (new) or update of a log in one transaction that first holds
// the store: StoreGone, with nothing written, when that store no longer
// has those names. An update rewrites every column, so it holds the log
// next and writes it only while it is as readState (readLog's state) says
// it was read: a log another console changed (closed it, say) or deleted
// since is not written over; the clerk is told (ReportStaleRow) and it is
// Failed. Failed: reported by the builder or under tag.
enum class Written { Written, StoreGone, Failed };
Written writeLog(DbConnection& conn, ServiceLogRec& r, bool isNew, const LogStore& store, const char* tag,
                 const QString& readState = QString());
// What the clerk is told when the store is gone (the box of a refused write).
void tellStoreGone();

// The change-trail rows of an update, in the given order.
void writeTrail(const QStringList& messages, const QString& corp, const QString& cust);

} // namespace ServLogData
