#pragma once
// What every table record builder shares: reading numbers out of texts the
// way the forms have always done (Val), writing numbers bare, the statement
// frame of an INSERT and an UPDATE, the new-key query, and running a built
// statement on a connection with the builder's own failure report.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DbConnection;
class Money;
class RecordSet;
struct Dialect;

// The number at the start of a text: blanks anywhere are skipped, an
// optional sign, digits with at most one decimal point and an optional
// exponent (E or D); reading stops at the first character that cannot
// continue the number, and a text that does not begin with one gives 0.
// "12abc" gives 12, "" gives 0, "1,234" gives 1 (so amount texts shown with
// thousands separators must lose them before they get here).
double Val(const QString& text);

// A number as the builders write it into a statement: bare, plain decimal,
// no exponent, no trailing zeros ("3", "0.05", "1500", "-2.5").
QString SqlNum(double value);
// An amount the same way ("35.5", "1500").
QString SqlNum(Money value);

// Which new-key query a table's insert reads its key with. The older tables
// were written for SQL Server and ask its identity literal; that literal
// stays on SQL Server, every other dialect gets the connection's own query,
// since a PostgreSQL or SQLite database rejects it after the row is stored.
enum class KeyQuery { FixedIdentity, DialectQuery };
QString NewKeySQL(KeyQuery kind, const Dialect& d);
// "SELECT @@IDENTITY AS 'NewRNo' " as SQL Server's builders send it.
extern const QString kIdentitySQL;

// The dialect a builder speaks on a connection: the connection's own values,
// or the program-wide ones when nobody set the connection's.
Dialect BuilderDialect(const DbConnection& conn);

// Statement frames. An insert is "INSERT INTO <table> ( ", each column
// piece, " FileDate ", " ) VALUES ( ", each value followed by ", ", the
// current-time expression and ") ". An update is "UPDATE <table> SET ",
// each assignment piece followed by its value and ", ", the two stamps,
// any extra text (before the key) and " WHERE RNo = " with the key.
struct SqlPiece {
    QString piece; // " CorpName, " or " CorpName = ", blanks as the table has them
    QString value; // the value already encoded
};
QString InsertSQL(const QString& table, const QList<SqlPiece>& cols, const Dialect& d);
QString UpdateSQL(const QString& table, const QList<SqlPiece>& cols, const Dialect& d,
                  qint64 rno, const QString& tail = QString());

// How a builder reports its failures.
enum class Report {
    Box,           // ErrMsg: error file and warning box
    FileOnly,      // ErrLog: error file only
    FileAndSql,    // ErrLog, then the statement to the log file
};

// Runs an insert and reads the new key into rno (left as it was on any
// failure). False after the failure was reported under tag.
bool RunInsert(DbConnection& conn, const QString& sql, KeyQuery key, qint64& rno, const QString& tag, Report how);
// What a write of one row by the key it was read with came to. Gone: no row
// has that key any more (another console deleted the row since it was read,
// perhaps filing another under the same names): nothing was written, and
// the clerk must be told so, never shown the value as stored. Failed: the
// statement failed, reported under the caller's tag.
enum class RowOutcome { Done, Gone, Failed };

// Runs an update of one row by its key (an update builder's). Done: that
// row was rewritten. Gone: no row has the key any more (another console
// deleted it since it was read), nothing was written, and the clerk was told
// so in the program's words (ReportStaleRow). Failed: the statement failed,
// or changed more than one row, reported under tag. A caller in a
// transaction rolls it back on anything but Done.
RowOutcome RunUpdate(DbConnection& conn, const QString& sql, const QString& tag, Report how);

// A save that rewrites a row read earlier found it deleted (Gone) or changed
// (Changed) by another console since, and wrote nothing: the clerk is told
// so in the program's words (the refusal box of kErrRowGone or
// kErrRowChanged, never the database's), and the error file records it under
// tag. The one word of every such save, so that no form tells it otherwise.
enum class StaleRow { Gone, Changed };
void ReportStaleRow(StaleRow what, const QString& tag);

// The row of a key read again by a save that is about to rewrite it, held
// until the save's transaction ends, so no other console changes it between
// the save's comparison and its write: select is "Select <columns> From
// <table> " (what the window read, in the same words); PostgreSQL reads it
// For Update, SQL Server With (UpdLock, HoldLock); SQLite's write transaction
// holds the whole file already.
QString HeldRowSQL(const QString& select, qint64 rno, const Dialect& d);
// The first step of such a save, inside its transaction: the row of rno
// read again and held (HeldRowSQL over select) and put to asRead, which
// tells from the record set on it whether it is still the row the window
// read. Gone: no row has the key now; Changed: asRead said no; Failed: the
// read failed, Err() says why. The caller tells the clerk (ReportStaleRow).
enum class RowNow { AsRead, Gone, Changed, Failed };
RowNow HoldRowAsRead(DbConnection& conn, const QString& select, qint64 rno,
                     const std::function<bool(RecordSet&)>& asRead);
// The one rule of every write of a row by its key (a grid cell of a row
// read earlier, a button on a listed row): a statement that changed no row
// found none of that key.
RowOutcome WriteByKey(DbConnection& conn, const QString& sql, const QString& tag, Report how = Report::Box);
// The same with values bound.
RowOutcome WriteByKey(DbConnection& conn, const QString& sql, const QVariantList& values, const QString& tag,
                      Report how = Report::Box);
