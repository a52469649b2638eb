#pragma once
// Number series, code and parameter lookups and the application log, all on
// the central connection gConn. Statements are built in gSQL.
#include <QString>
#include <QVariant>

class DbConnection;
struct Dialect;

// Which way a number is drawn on a connection of this dialect.
enum class NumberWay { StoredProcedure, NumberTable, PgFunction };
NumberWay NumberWayFor(const Dialect& d);

// The number text of the number table: the period key and the number in
// four characters ("-001" .. "-999", then "1000" and on).
QString NumberText(const QString& noBy, long number);

// The next number of a series (noCode) and period (noBy); true when a number
// was drawn. number and numberText are written only then.
bool getXXNo(const QString& noCode, const QString& noBy, long& number, QString& numberText);
// The stored-procedure way (SQL Server).
bool getNoNext(const QString& noCode, const QString& noBy, QString& numberText, long* number = nullptr);
// The number-table way, in one write transaction with a retry when another
// console drew or created the same row at the same moment.
bool getNoMDB(const QString& noCode, const QString& noBy, long& number, QString* numberText = nullptr);

// Statement texts (exact, testable).
QString SQL_getnonext(const QString& noCode, const QString& noBy);
// The staff names of the code table (code type 'UserID') in code order: the
// list every operator or handler picker offers.
QString SQL_StaffNames();
QString SQL_getCodeDscp(const QString& codeType, const QString& code, const QString& dbType);
QString SQL_getParamValue(const QString& key, const QString& dbType);
// remark: a null QVariant means "no remark" (six columns).
QString SQL_WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg,
                       const QVariant& remark, const QString& userID, const QString& wsName,
                       const QString& nowFunc);

bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp, QString* remark = nullptr);
// Convenience: the description into a variant (callers commonly use gTmp).
bool getCodeDscp(const QString& codeType, const QString& code, QVariant& dscp);
bool getParamValue(const QString& key, QString& value);
void WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg,
                const QVariant& remark = QVariant());
