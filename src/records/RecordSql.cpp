/*
 * Builds INSERT, UPDATE and locking SELECT statements as text, runs them and turns the row count
 * into an outcome. A builder takes a Dialect for the server's time function and key query, and the
 * Run functions take the finished SQL. RunInsert also reads the new key back on the same
 * connection. Failures go through report, which shows or logs the current Err, so an error found
 * here must be raised before report is called.
 */
#include "records/RecordSql.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/Money.h"

#include <QLocale>
#include <cmath>

const QString kIdentitySQL = QStringLiteral("SELECT @@IDENTITY AS 'NewRNo' ");

namespace {
// ADO's "no current record": the key query gave no row, or an update named
// no row.
constexpr long kNoRecord = 3021;

// Only these four count as blanks; a full-width space does not, so in Val it ends the number.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

void report(const QString& tag, Report how, const QString& sql)
{
    // A second store of the same names is the caller's to refuse in its own
    // words (the register's "already filed"), not with a second box.
    if (how == Report::Box && Err().number == kErrStoreNamesTaken)
        how = Report::FileOnly;
    switch (how) {
    case Report::Box:
        ErrMsg(tag);
        break;
    case Report::FileOnly:
        ErrLog(tag);
        break;
    case Report::FileAndSql:
        ErrLog(tag);
        WriteLog(sql);
        break;
    }
}
}

// Reads the longest number at the start and ignores the rest: "1 234.5D2x" becomes "1234.5D2x",
// then 1234.5 with exponent 2, which is 123450. Text without a leading number gives 0.
double Val(const QString& text)
{
    // Blanks may stand anywhere, even between digits: drop them first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);

    int i = 0;
    const int n = s.size();
    QString num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num.append(s[i++]);
    bool digits = false, point = false;
    while (i < n) {
        const QChar c = s[i];
        // isDigit also accepts digits of other scripts, such as full-width ones; the limit of 128
        // keeps ASCII only.
        if (c.isDigit() && c.unicode() < 128) {
            num.append(c);
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num.append(c);
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it ("12e" is 12).
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d')
                  || s[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    // A number too large for a double, such as "1e999", gives 0.
    if (!ok || !std::isfinite(v))
        return 0;
    return v;
}

QString SqlNum(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // The 'f' format never writes an exponent, and the shortest precision adds no rounding noise:
    // 0.1 stays 0.1 and 1e-7 becomes 0.0000001.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SqlNum(Money value)
{
    return value.plainText();
}

QString NewKeySQL(KeyQuery kind, const Dialect& d)
{
    // Only FixedIdentity falls back to the identity query; another kind returns the dialect's own
    // text even when it is empty.
    if (kind == KeyQuery::FixedIdentity && (d.dbType == QLatin1String("MS_SQL") || d.newIDSQL.isEmpty()))
        return kIdentitySQL;
    return d.newIDSQL;
}

Dialect BuilderDialect(const DbConnection& conn)
{
    const Dialect& own = conn.dialect();
    // All or nothing: unless both fields are filled, the whole dialect comes from the globals, so
    // two servers' settings are never mixed.
    if (!own.dbType.isEmpty() && !own.nowFunc.isEmpty())
        return own;
    Dialect d;
    d.dbType = gDBType;
    d.nowFunc = gNowFunc;
    d.dateQuote = gDateQuote.isEmpty() ? QStringLiteral("'") : gDateQuote;
    d.newIDSQL = gNewIDSQL;
    return d;
}

QString InsertSQL(const QString& table, const QList<SqlPiece>& cols, const Dialect& d)
{
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ");
    // Each piece must bring its own comma, because FileDate follows directly; values get theirs
    // below. Piece "Name, " with value "'A'" gives ( Name, FileDate ) VALUES ( 'A', now ). Values
    // are joined as they stand, so they must already be valid SQL literals.
    for (const SqlPiece& c : cols)
        sql += c.piece;
    sql += QStringLiteral(" FileDate ");
    sql += QStringLiteral(" ) VALUES ( ");
    for (const SqlPiece& c : cols)
        sql += c.value + QStringLiteral(", ");
    sql += d.nowFunc + QStringLiteral(") ");
    return sql;
}

QString UpdateSQL(const QString& table, const QList<SqlPiece>& cols, const Dialect& d, qint64 rno,
                  const QString& tail)
{
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    // Here a piece carries the equals sign, as in "Name = ", so a list made for InsertSQL does not
    // fit.
    for (const SqlPiece& c : cols)
        sql += c.piece + c.value + QStringLiteral(", ");
    sql += QStringLiteral(" FileDate =  FileDate ");
    sql += QStringLiteral(", ");
    sql += QStringLiteral(" UpdDate =  ") + d.nowFunc;
    // The tail lands between the last assignment and WHERE, so further assignments in it must
    // start with a comma.
    sql += tail;
    sql += QStringLiteral(" WHERE RNo = ") + QString::number(rno);
    return sql;
}

bool RunInsert(DbConnection& conn, const QString& sql, KeyQuery key, qint64& rno, const QString& tag,
               Report how)
{
    if (!conn.execute(sql)) {
        report(tag, how, sql);
        return false;
    }
    // Directly after the insert on the same connection: the identity it
    // reads belongs to this connection's last insert.
    RecordSet rs = conn.query(NewKeySQL(key, BuilderDialect(conn)));
    if (!rs.isOpen()) {
        report(tag, how, sql);
        return false;
    }
    if (rs.eof()) {
        // An empty result is no database error, so one is raised for report to pass on. The insert
        // has already run by now: false does not prove that no row was added, and rno is
        // unchanged.
        Err().raise(kNoRecord, QStringLiteral("the new-key query returned no row"));
        report(tag, how, sql);
        return false;
    }
    const QString text = rs.text(0);
    rs.close();
    rno = qint64(std::llround(Val(text)));
    return true;
}

RowOutcome RunUpdate(DbConnection& conn, const QString& sql, const QString& tag, Report how)
{
    int rows = 0;
    if (!conn.execute(sql, &rows)) {
        report(tag, how, sql);
        return RowOutcome::Failed;
    }
    if (rows == 0) {
        // The key was read with the row: none now is a row another console
        // deleted meanwhile, which the clerk is told as such.
        ReportStaleRow(StaleRow::Gone, tag);
        return RowOutcome::Gone;
    }
    if (rows != 1) {
        // The extra rows are already updated at this point; undoing them is left to the caller's
        // transaction.
        Err().raise(kNoRecord, QStringLiteral("%1 rows were updated instead of one").arg(rows));
        report(tag, how, sql);
        return RowOutcome::Failed;
    }
    return RowOutcome::Done;
}

void ReportStaleRow(StaleRow what, const QString& tag)
{
    if (what == StaleRow::Gone)
        Err().raise(kErrRowGone, QStringLiteral("no row has this RNo any more; nothing was updated"));
    else
        Err().raise(kErrRowChanged, QStringLiteral("the row was changed since it was read; nothing was updated"));
    // The box shows the refusal's words (RefusalText), the file the record.
    ErrMsg(tag);
}

QString HeldRowSQL(const QString& select, qint64 rno, const Dialect& d)
{
    QString sql = select;
    // The hint must directly follow the table name, so select has to end there, without a WHERE of
    // its own. PostgreSQL takes its lock clause at the end instead; other types get a plain read
    // with no lock clause.
    if (d.dbType == QLatin1String("MS_SQL"))
        sql += QStringLiteral(" With (UpdLock, HoldLock) ");
    sql += QStringLiteral(" Where RNo = ") + QString::number(rno);
    if (d.dbType == QLatin1String("PG_SQL"))
        sql += QStringLiteral(" For Update");
    return sql;
}

RowNow HoldRowAsRead(DbConnection& conn, const QString& select, qint64 rno,
                     const std::function<bool(RecordSet&)>& asRead)
{
    // The lock lasts only as long as the transaction, so the caller must have one open and write
    // before it ends. Nothing is reported here; the caller acts on the result.
    RecordSet rs = conn.query(HeldRowSQL(select, rno, BuilderDialect(conn)));
    if (!rs.isOpen())
        return RowNow::Failed;
    if (rs.eof())
        return RowNow::Gone;
    return asRead(rs) ? RowNow::AsRead : RowNow::Changed;
}

RowOutcome WriteByKey(DbConnection& conn, const QString& sql, const QString& tag, Report how)
{
    return WriteByKey(conn, sql, QVariantList(), tag, how);
}

RowOutcome WriteByKey(DbConnection& conn, const QString& sql, const QVariantList& values, const QString& tag,
                      Report how)
{
    int rows = 0;
    if (!conn.execute(sql, values, &rows)) {
        report(tag, how, sql);
        return RowOutcome::Failed;
    }
    // Unlike RunUpdate, a missing row is returned without a message, and more than one row counts
    // as Done.
    return rows == 0 ? RowOutcome::Gone : RowOutcome::Done;
}
