#pragma once
// The workstation register (table WSINFO): the statement texts, the rules
// of the dialog and the grid work behind fmWSINFO, without widgets.
#include <QHash>
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;
struct WSINFORec;

namespace WsInfo {

// Grid columns, in the order of the select list.
enum Column {
    ColRNo = 0, ColCorpName, ColCustName, ColComputerName, ColPosID, ColWSIP, ColVNCPort, ColVNCPWD,
    ColQJTCPSrv, ColQMATCPSrv, ColRJPTCPSrv, ColGAVOTCPSrv, ColWNETCPSrv, ColRemark, ColFTPServer,
    ColDBServer, ColumnCount
};

// The list's heading row, "|"-separated, every heading centred.
QString formatString();
// The five service boxes in box order: name, table column and port.
struct Service {
    const char* name;
    const char* port;
};
const Service& service(int box);   // box 0..4
constexpr int kServiceCount = 5;

QString selectList();
// The list of a company, or of one of its stores when store is not empty.
QString qryDataSql(const QString& corp, const QString& store);
// One row again by its key.
QString refreshSql(qint64 key);
// The store's address in the register.
QString addressSql(const QString& corp, const QString& store);
// The company's stores for the store pick.
QString storePickSql(const QString& corp);
// The head label: the name once when the store is the company (in any
// letter case).
QString headCaption(const QString& corp, const QString& store);

// A check box is ticked for "Y" in any case, with blanks around.
bool flagTicked(const QString& cell);

// The service that "選擇" hands back: the last non-empty box of the five
// wins; none gives an empty port and password.
struct ServiceChoice {
    QString port;
    QString password;
};
ServiceChoice chooseService(const QStringList& boxTexts);

// A grid cell key as a whole number; false when it is none (nothing is
// then read or written by it).
bool keyOf(const QString& cell, qint64* key);

// Whether a store the window knows by its key still has the names it was
// read with. Failed: Err() says why.
enum class Found { Found, StoreGone, Failed };

// The store's address in the register: by its key under the names where
// the window read the key with them (rno > 0), so that a store which has
// taken the names since is never the one connected to (StoreGone); else the
// first store of the names ("" when none).
QString addressSql(const QString& corp, const QString& store, qint64 rno);
Found storeAddress(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, QString* address);

// Re-reads one row into the grid: the row whose key cell equals key, or a
// new row at the end. Returns the grid row, -1 when the row could not be
// read (the grid is then unchanged).
int refreshRow(GridModel& grid, DbConnection& conn, qint64 key);

// The register keys of the stores a list shows, by store name in any letter
// case: one store's (store not empty) or every store of the company. Read
// before the list itself, so that a name another store took in between
// finds the old key, which then holds nothing, and never the new store's.
using StoreKeys = QHash<QString, qint64>;
// A store handed with its key (rno > 0, store not empty) is that key's
// store while it still has the names (StoreGone when not).
QString storeKeysSql(const QString& corp);
// Failed: the look-up failed (Err()); keys then holds none.
Found readStoreKeys(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, StoreKeys* keys);
// The key a row written under corp and store holds: the listed store's when
// the row keeps the names the list read (readCorp, readStore) and they are
// of the list's company; 0 (held by the names alone) for names typed in.
qint64 keyFor(const StoreKeys& keys, const QString& listCorp, const QString& readCorp, const QString& readStore,
              const WSINFORec& r);

// A row written for the store it was read for, in one transaction that
// holds that store first. StoreGone: that store no longer has the names and
// nothing was written; Failed: reported. An update rewrites every column, so
// where the list showed the row (shown: its cells in list order) the row is
// held next and written only while it is as shown: a row another console
// changed or deleted since is not written over, and the clerk is told
// (ReportStaleRow; Failed); one under other names since (its store renamed)
// is StoreGone.
enum class Saved { Written, StoreGone, Failed };
Saved saveRow(DbConnection& conn, WSINFORec& r, bool isNew, qint64 storeRNo, const QStringList& shown = QStringList());
// A listed row deleted (DelByRNo, so conn is the central connection) under
// the same hold as its update: corp and store are the names it was listed
// under. Failed: reported, also when no row went.
Saved deleteRow(DbConnection& conn, qint64 key, const QString& corp, const QString& store, qint64 storeRNo);

} // namespace WsInfo
