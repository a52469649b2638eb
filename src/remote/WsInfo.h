#pragma once
// The workstation register (table WSINFO): the statement texts, the rules
// of the dialog and the grid work behind fmWSINFO, without widgets.
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;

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

// The first register address of company and store ("" when none); false
// when the look-up failed.
bool storeAddress(DbConnection& conn, const QString& corp, const QString& store, QString* address);

// Re-reads one row into the grid: the row whose key cell equals key, or a
// new row at the end. Returns the grid row, -1 when the row could not be
// read (the grid is then unchanged).
int refreshRow(GridModel& grid, DbConnection& conn, qint64 key);

} // namespace WsInfo
