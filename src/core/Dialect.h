#pragma once
// SQL dialects and the connection helpers of the database layer.
//
// Every open connection carries its own dialect values (DbConnection::
// dialect()); the program-wide ones (gDBType, gNowFunc, gDateQuote,
// gNewIDSQL) are those of the central connection gConn. Code that turns to
// another connection (the back office) reads that connection's values and
// never switches the globals.
#include <QString>
#include <QVariant>
#include <memory>

class DbConnection;
struct Dialect;

// Rows affected by the last DelByRNo statement.
extern long gRecAffected;

// The dialect key of a connection: "POSTGRE", "SQLITE3", or the first seven
// characters of the provider name in upper case ("SQLOLED", "MSDAORA",
// "MSDASQL", "MICROSO", ...). driverName is the Qt driver the connection
// uses ("QODBC", "QPSQL", "QSQLITE"); it settles ODBC texts that name no
// database (an SQL Server text through FreeTDS is not PostgreSQL).
QString DialectKey(const QString& provider, const QString& connText, const QString& driverName = QString());
// The four values of one key (any unknown key gives the "SQL_DB" row).
Dialect DialectForKey(const QString& key);
// The dialect of a connection text as it would be opened.
Dialect DialectForConnText(const QString& connText);

// Fills conn->dialect() from the connection; nullptr means gConn. When the
// connection is gConn the program-wide values follow. A failure is reported
// with ErrMsg ("basADODB_SetDBType") and leaves the values as they were.
void SetDBType(DbConnection* conn = nullptr);

// Run first in a transaction that checks a key is free and then writes it:
// the same statement on the same key in another transaction waits until
// this one ends. "" where writers wait for each other anyway (SQLite) or the
// dialect has no form. Table and column go in unchanged: pass names, never
// outside input; the key goes in as the literal given.
QString KeyLockSQL(const Dialect& d, const QString& table, const QString& column, const QString& keyLiteral);

// Run first in a transaction that waits for a lock and then checks what the
// lock guards (KeyLockSQL, or a row it updates): puts that transaction at
// READ COMMITTED, whatever the server's or the database's default, so each
// check reads what the transaction it waited for committed. PostgreSQL
// alone: at repeatable read the check would read the snapshot taken before
// the wait. "" elsewhere: SQL Server's level belongs to the session, not to
// the transaction, and no server or database setting moves it from READ
// COMMITTED (whose row-versioning form reads per statement too); SQLite lets
// one writer in at a time.
QString ReadCommittedSQL(const Dialect& d);

// "column holds no date" / "column holds a date" in the given dialect. Text
// dates (SQLite, and SQL Server's '' habit) count '' as empty; PostgreSQL
// date columns cannot hold '' and only Null is empty. The column text goes
// in unchanged: pass a column name, never outside input.
QString EmptyDateTest(const QString& column, const Dialect& d);
QString NotEmptyDateTest(const QString& column, const Dialect& d);
// The same in gConn's dialect.
QString EmptyDateTest(const QString& column);
QString NotEmptyDateTest(const QString& column);

// A text comparison that ignores letter case, as the office's SQL Server
// (its collation) compares text: lhs + op + rhs, with both sides folded to
// lower case where the database tells the cases apart: PostgreSQL and Oracle
// (lower), SQLite (tov_lower, registered on the program's connections, which
// folds every letter as PostgreSQL's lower does, where SQLite's own LIKE and
// NOCASE fold Latin letters alone). SQL Server and Access get the text
// unchanged: their collation ignores case. op is the operator with the blanks
// the statement writes around it (" = ", " like  "); lhs and rhs go in
// unchanged: a column or expression, and a literal (Quot).
QString CaselessMatch(const QString& lhs, const QString& op, const QString& rhs, const Dialect& d);
// The same in gConn's dialect.
QString CaselessMatch(const QString& lhs, const QString& op, const QString& rhs);

// An ORDER BY clause (the end of a statement: " Order by a , b desc ") with
// the rows whose key is Null first in an ascending key and last in a
// descending one, as SQL Server and SQLite sort them: PostgreSQL and Oracle,
// which sort Null as the largest value, are told so (NULLS FIRST / NULLS
// LAST after each key); other dialects get the clause unchanged, as does a
// key that already says where Null goes. Text before the ORDER BY (a whole
// statement) stays as it is.
QString NullsFirstOrder(const QString& clause, const Dialect& d);
// The same in gConn's dialect.
QString NullsFirstOrder(const QString& clause);

// The command time-out of the central connection once start-up has opened it.
constexpr int kCommandTimeoutSeconds = 300;

// Opens a further connection from a connection text into conn (a new object
// every call, left unopened on failure). Connection time-out 9 s; command
// time-out as given, and without one (0) the central connection's, so that
// no statement on any connection waits for another program's lock without
// end (a store rename's connection of its own stops as the company rename
// does). Sets the new connection's dialect. An SQLite database opens only
// from a file that is there, as the central one does at start-up: a
// back-office or sample database named by a mistyped path is a failed open,
// and no empty database is made in its place. A failure is recorded with
// ErrLog, the password in the tag masked.
bool ConnectADO(const QString& connText, std::unique_ptr<DbConnection>& conn, int commandTimeout = 0);

// Deletes the row of table whose RNo is key, on gConn; true only when
// exactly one row went. A key below 1 (or empty) runs nothing; a key that
// is not a whole number is refused (ErrMsg "DelByRNo").
bool DelByRNo(const QString& table, const QVariant& key);
