/*
 * Holds the program-wide values with their starting defaults: texts without a literal start empty,
 * and both pointers stay null until something sets them.
 */
#include "app/Globals.h"

QString gIniFile, gLogFile, gErrFile, gAppPath;
QString gAppName = QStringLiteral("TOV");
QString gAppTitle = QStringLiteral("TOV");
QString gCustName, gCorpName;
QString gCalendar = QStringLiteral("YYYY/MM/DD");
QString gDateSep = QStringLiteral("/");
QString gLogoFile, gUserID, gWSName;
QString gDBType, gNowFunc;
QString gDateQuote = QStringLiteral("'");
QString gNewIDSQL;
QString gConnStr;
DbConnection* gConn = nullptr;
QString gMsg, gSQL;
RecordSet* gRS = nullptr;
QVariant gTmp;
