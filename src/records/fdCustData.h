#pragma once
// The store record (one CustData row), its insert builder and the check
// that a store is still in the register under its names.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class DbConnection;
struct Dialect;

struct CustDataRec {
    qint64 RNo = 0;
    int ListNo = 0; // 0 is the company's head store (ListNoOf)
    QString CorpName;
    QString CustName;
    QString IPAddr;
    QString PWD;
    QString TEL1;
    QString TEL2;
    QString Contact;
    QString ADSL;
    QString HubLocation;
    QString VNCPWD;
    QString Remark;
    QVariant FileDate;      // kept for forms that show the stamps; never written
    QVariant UpdDate;
};

// The list order (ListNo) a typed text stores, on every database alike:
// the number value of the text (its leading number, 0 for none) as a whole
// number, its fraction cut off as the whole-number column keeps it, so the
// store grid shows what the table holds. Nothing when the column (a 32-bit
// whole number) cannot hold it.
std::optional<int> ListNoOf(const QString& typed);
// What a form says of a list order the column cannot hold.
QString ListNoRangeMsg();

QString SQL_ADD_CustData(const CustDataRec& r, const Dialect& d);
// Inserts the store and writes its new key into r.RNo; false after ErrMsg.
bool ADD_CustData(CustDataRec& r, DbConnection& conn);

// Every other table carries a store by its names, so a row written under
// names the register no longer holds (another console renamed or deleted
// the store after this one read it) belongs to no store. A writer runs the
// check in the transaction of its write, before the write. rno > 0 also
// demands the store of that key.
//
// The check reads the store's row and holds it against a rename until the
// transaction ends: PostgreSQL waits there for a rename in progress and then
// reads the names it committed (at READ COMMITTED, DbConnection::
// beginReadCommitted); SQL Server keeps a shared lock to the end. SQLite lets
// one writer in at a time, from the start of its transaction: a rename waits
// for the write, or the write for the rename.
QString SQL_HoldStore(const QString& corp, const QString& cust, qint64 rno, const Dialect& d);
enum class StoreHeld { Held, Gone, Failed }; // Failed: Err() says why
StoreHeld HoldStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno = 0);
// The same for a transaction that goes on to write the store's own row (the
// e-invoice run moves the store's billing date on). Its locks come in the
// order the company rename takes them, the table first: a transaction that
// held the row first and then asked for the table's write lock would wait for
// a rename that holds the table and waits for the row. PostgreSQL takes the
// table in Row Exclusive mode (which waits for a rename's lock and makes a
// rename wait) and then the row For Update; SQL Server the row With (RowLock,
// XLock, HoldLock), whose intent lock on the table a rename's update lock
// waits for; SQLite's write transaction holds the whole file already.
QStringList SQL_HoldStoreToWrite(const QString& corp, const QString& cust, qint64 rno, const Dialect& d);
StoreHeld HoldStoreToWrite(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno);
// The same for a row of a whole company (a company-wide special price): held
// while the company has a store, every one of its stores held.
QString SQL_HoldCompany(const QString& corp, const Dialect& d);
StoreHeld HoldCompany(DbConnection& conn, const QString& corp);

// A form writes only for the store it read: the names it read and the
// store's key, looked up by those names at the same moment (0 when the
// register had no store of them), never later, since by then another store
// may carry the names.
QString SQL_StoreKey(const QString& corp, const QString& cust);
// The key; 0 when no store has the names or the look-up failed (Err()).
qint64 StoreKey(DbConnection& conn, const QString& corp, const QString& cust);
// The store's register row as a form opening on it reads it: by the names it
// was handed and, where the store grid handed the row's key too (rno > 0), by
// that key, so that a grid row read before another console swapped two
// stores' names, or deleted the store and filed another under its names,
// opens on no store rather than on the one that has the names now.
QString SQL_StoreRow(const QString& corp, const QString& cust, qint64 rno = 0);
// Whether the store a grid row was read for is still the one its names
// name (SQL_StoreRow, no hold): Held when it is, Gone when another console
// renamed, swapped or deleted it since; Failed: Err() says why. Asked
// before anything is looked up, shown or written for the row's store.
StoreHeld FindStoreRow(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno);
// The store's back-office customer number as a save reads it under its hold:
// by the names, and by the key where the save has one.
QString SQL_StoreCustNo(const QString& corp, const QString& cust, qint64 rno = 0);
// False when the read failed (Err() says why); "" when no store has them.
bool ReadStoreCustNo(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno, QString* custNo);
// The form's store held, as the first statement of its write's transaction
// (the lock order of a rename, which takes the store's row first): by its
// key when the form has one, else by the names alone. A row of the whole
// company (wholeCompany, or an empty store name) holds the company, and
// the store by key too where the form has the store it opened with (rno > 0).
// An empty company holds nothing: such a row belongs to no store.
StoreHeld HoldFormStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno,
                        bool wholeCompany = false);

// A form's row written in one transaction at READ COMMITTED whose first
// step holds the store (hold: HoldFormStore, or the form's own rule over
// it), then write, which reports its own failure (WriteFailed), then the
// commit. StoreGone: nothing written. Failed: the transaction, the hold or
// the commit failed, rolled back, Err() saying why, for the caller to report.
enum class HeldWrite { Written, StoreGone, WriteFailed, Failed };
HeldWrite WriteForHeldStore(DbConnection& conn, const std::function<StoreHeld()>& hold,
                            const std::function<bool()>& write);
