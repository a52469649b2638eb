#pragma once
// The code table form's statements and checks as functions of values, and
// its update with the service logs that follow a renamed code.
#include "maintenance/MaintRules.h"

#include <QString>
#include <QStringList>

class DbConnection;
struct xxCODERec;

namespace CodeTableSql {
QString baseSql(); // "SELECT RNo, CodeType, Code, Dscp ,Remark, FileDate, UpdDate   FROM xxCODE "
QString orderClause(); // " Order By CodeType, Code "
QString header();
QString codeTypePickSql(); // the code-type picker's rows
QString formerCodeSql(qint64 rno);
// Whether a code type is one of the system's own (the code-type list, any
// letter case); any other type is a company's, its rows special prices.
QString systemTypeSql(const QString& codeType);
// A special price's company and store as the row holds them now, locked
// against a rename until the transaction ends.
QString heldNamesSql(qint64 rno, const QString& dbType);
// The service-log statements that carry a changed code: the service type
// or the staff entry, by the code type as typed (any case, untrimmed).
// None when the former code is empty or the type is neither.
QStringList renameSql(const QString& codeType, const QString& newCode, const QString& formerCode);
// Which of the two key fields a save refuses first: "txtCodeType" with
// "需輸入代碼類別", "txtCode" with "需輸入代碼"; empty when both are filled.
struct Missing {
    QString field;
    QString message;
};
Missing missingField(const QString& codeType, const QString& code);
// The date check of the stamp boxes: true when accepted, with the text the
// box then shows in *shown.
bool stampAccepted(const QString& text, QString* shown);
} // namespace CodeTableSql

namespace CodeTableData {
// Whether rows of a code type are special prices (no system code type of
// that name in any letters: the type is a company's name) into *special;
// false when the look-up failed (reported under tag).
bool isSpecialPrice(DbConnection& conn, const QString& codeType, const QString& tag, bool* special);
// The row rewritten and the service logs that held its former code renamed,
// all or nothing: a failure rolls every step back (reported under
// "ExecUpdate", or by the update builder) and gives Failed.
//
// typedType is the code type as typed, which names the logs to rename (a
// special price's is written trimmed in rec). shown is the list row the
// window read the row from (key, code type, code, description, remark,
// stamps). The row is held and compared with it first: a row another
// console deleted or changed since is not written over (Refused, the clerk
// told). A special price (a type that is no system code type) moves with
// its store when another console renames the store; its store is held
// before the row: when the row no longer holds the names read, the store was
// renamed since (its names perhaps given to another store), nothing is
// written and the clerk is told the store is gone. A
// deleted store's price, still under its names, stays editable.
Maint::Saved update(DbConnection& conn, xxCODERec& rec, const QString& typedType, const QStringList& shown);
} // namespace CodeTableData
