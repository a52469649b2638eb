#pragma once
// Program-wide values. They are set at start-up (InitGlobal, the start
// procedure, SetDBType) and live for the whole run; everything runs on the
// one user-interface thread.
#include <QString>
#include <QVariant>

class DbConnection;
class RecordSet;

extern QString gIniFile;     // <program folder>/TOV.INI
extern QString gLogFile;     // <program folder>/TOV.LOG
extern QString gErrFile;     // <program folder>/TOV.ERR
extern QString gAppPath;     // the program's folder
extern QString gAppName;     // the program's file name without extension ("TOV")
extern QString gAppTitle;    // the title shown on warning boxes

extern QString gCustName;    // this site's company name (CustName)
extern QString gCorpName;    // CorpName
extern QString gCalendar;    // date format, default "YYYY/MM/DD"
extern QString gDateSep;     // date separator, default "/"
extern QString gLogoFile;    // report logo
extern QString gUserID;      // operator id (DefUserID or the login name cut to 20)
extern QString gWSName;      // workstation name

// Dialect values of the central connection (gConn). Every connection also
// carries its own copy (DbConnection::dialect()); these mirror gConn's.
extern QString gDBType;      // "MS_SQL", "ORACLE", "PG_SQL", "ACCESS", "SQLITE", "SQL_DB"
extern QString gNowFunc;     // current-time expression
extern QString gDateQuote;   // "'", "#" or "TO_DATE"
extern QString gNewIDSQL;    // new-key query

extern QString gConnStr;     // central connection text (GCNT)
extern DbConnection* gConn;  // the central connection, opened once by Main

extern QString gMsg;         // shared message text
extern QString gSQL;         // shared SQL text
extern RecordSet* gRS;       // shared record set slot
extern QVariant gTmp;        // shared scratch value
