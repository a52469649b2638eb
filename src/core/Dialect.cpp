#include "core/Dialect.h"

#include "app/Globals.h"
#include "core/ConnText.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"

#include <QRegularExpression>

long gRecAffected = 0;

namespace {
// An ODBC text names its driver; the driver says which server sits behind it.
QString odbcKey(const QString& connText)
{
    const QString driver = ConnTextValue(connText, QStringLiteral("DRIVER"));
    if (driver.isEmpty())
        return QString();
    if (driver.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("SQL Native Client"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("TDS"), Qt::CaseInsensitive))
        return QStringLiteral("SQLOLED");
    if (driver.contains(QLatin1String("Oracle"), Qt::CaseInsensitive))
        return QStringLiteral("MSDAORA");
    if (driver.contains(QLatin1String("Access"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("Excel"), Qt::CaseInsensitive))
        return QStringLiteral("MICROSO");
    return QString();
}

bool isGConn(const DbConnection* conn) { return conn && conn == gConn; }
}

QString DialectKey(const QString& provider, const QString& connText, const QString& driverName)
{
    // The word may stand anywhere in the text, its very start included.
    if (driverName == QLatin1String("QPSQL") || connText.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return QStringLiteral("POSTGRE");
    if (driverName == QLatin1String("QSQLITE") || connText.contains(QLatin1String("SQLite3"), Qt::CaseInsensitive))
        return QStringLiteral("SQLITE3");
    QString key = provider.left(7).toUpper();
    // Every ODBC text reports the ODBC provider; only a driver that names no
    // known server keeps the ODBC row (the PostgreSQL back office by DSN).
    if (key == QLatin1String("MSDASQL")) {
        const QString byDriver = odbcKey(connText);
        if (!byDriver.isEmpty())
            key = byDriver;
    }
    return key;
}

Dialect DialectForKey(const QString& key)
{
    static const QString identity = QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ");
    static const QString lastval = QStringLiteral(" SELECT lastval() AS NewRNo ");
    Dialect d;
    if (key == QLatin1String("SQLITE3")) {
        // The same layout as QuotDate's literals ("YYYY/MM/DD hh:mm:ss"), so
        // stamps and typed dates compare as text.
        d = {QStringLiteral("SQLITE"), QStringLiteral("strftime('%Y/%m/%d %H:%M:%S' , 'now', 'localtime')"),
             QStringLiteral("'"), QStringLiteral(" SELECT last_insert_rowid() AS NewRNo ")};
    } else if (key == QLatin1String("SQLOLED")) {
        d = {QStringLiteral("MS_SQL"), QStringLiteral("getDate()"), QStringLiteral("'"), identity};
    } else if (key == QLatin1String("MSDAORA")) {
        d = {QStringLiteral("ORACLE"), QStringLiteral("SYSDATE"), QStringLiteral("TO_DATE"), identity};
    } else if (key == QLatin1String("MSDASQL") || key == QLatin1String("POSTGRE")) {
        d = {QStringLiteral("PG_SQL"), QStringLiteral("now()"), QStringLiteral("'"), lastval};
    } else if (key == QLatin1String("MICROSO")) {
        d = {QStringLiteral("ACCESS"), QStringLiteral("now()"), QStringLiteral("#"), identity};
    } else {
        d = {QStringLiteral("SQL_DB"), QStringLiteral("getDate()"), QStringLiteral("'"), identity};
    }
    return d;
}

Dialect DialectForConnText(const QString& connText)
{
    ConnTextInfo info;
    QString error;
    if (!ParseConnText(connText, &info, &error))
        return DialectForKey(DialectKey(QString(), connText));
    return DialectForKey(DialectKey(info.provider, connText, info.driver));
}

void SetDBType(DbConnection* conn)
{
    DbConnection* c = conn ? conn : gConn;
    if (!c) {
        Err().raise(91, QStringLiteral("no connection to take the SQL dialect from"));
        ErrMsg(QStringLiteral("basADODB_SetDBType"));
        return;
    }
    const QString text = c->connectionString();
    ConnTextInfo info;
    QString error;
    if (!ParseConnText(text, &info, &error)) {
        Err().raise(-2147467259L, error);
        ErrMsg(QStringLiteral("basADODB_SetDBType"));
        return;
    }
    const QString driver = c->isOpen() ? c->driverName() : info.driver;
    c->dialect() = DialectForKey(DialectKey(info.provider, text, driver));
    if (isGConn(c)) {
        const Dialect& d = c->dialect();
        gDBType = d.dbType;
        gNowFunc = d.nowFunc;
        gDateQuote = d.dateQuote;
        gNewIDSQL = d.newIDSQL;
    }
}

QString KeyLockSQL(const Dialect& d, const QString& table, const QString& column, const QString& keyLiteral)
{
    QString sql;
    if (d.dbType == QLatin1String("PG_SQL")) {
        // A lock of the transaction on a number made from the key, so a key
        // no row holds yet can be waited on.
        sql = QStringLiteral(
            " SELECT pg_advisory_xact_lock(('x' || substr(md5('%1.%2=' || %3), 1, 16))::bit(64)::bigint) ");
    } else if (d.dbType == QLatin1String("MS_SQL")) {
        // The read holds an update lock on the key's range (one transaction
        // at a time) to the end of the transaction. Being a SELECT from the
        // table it also opens the transaction of an ODBC connection out of
        // autocommit, which an EXEC (sp_getapplock) as the first statement
        // would not.
        sql = QStringLiteral(" SELECT COUNT(*) FROM %1 WITH (UPDLOCK, HOLDLOCK) WHERE %2 = %3 ");
    } else {
        // SQLite lets one writer in at a time; the others have no form here.
        return QString();
    }
    // The key last, so nothing in it is taken for a place holder.
    return sql.replace(QLatin1String("%1"), table)
        .replace(QLatin1String("%2"), column)
        .replace(QLatin1String("%3"), keyLiteral);
}

QString ReadCommittedSQL(const Dialect& d)
{
    if (d.dbType == QLatin1String("PG_SQL"))
        return QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
    return QString();
}

QString EmptyDateTest(const QString& column, const Dialect& d)
{
    // Only text dates (SQLite) and SQL Server's date conversion of '' know an
    // empty date besides Null; PostgreSQL, Oracle and Jet reject or never hold ''.
    if (d.dbType == QLatin1String("SQLITE") || d.dbType == QLatin1String("MS_SQL") || d.dbType == QLatin1String("SQL_DB"))
        return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
    return QStringLiteral("(%1 IS NULL)").arg(column);
}

QString NotEmptyDateTest(const QString& column, const Dialect& d)
{
    if (d.dbType == QLatin1String("SQLITE") || d.dbType == QLatin1String("MS_SQL") || d.dbType == QLatin1String("SQL_DB"))
        return QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column);
    return QStringLiteral("(%1 IS NOT NULL)").arg(column);
}

namespace {
// Where the database tells letter cases apart in = and LIKE, the function that
// folds a text to lower case; "" where its collation ignores case.
QString caseFold(const Dialect& d)
{
    if (d.dbType == QLatin1String("PG_SQL") || d.dbType == QLatin1String("ORACLE"))
        return QStringLiteral("lower");
    if (d.dbType == QLatin1String("SQLITE"))
        return QStringLiteral("tov_lower");
    return QString();
}

bool sortsNullLast(const Dialect& d)
{
    return d.dbType == QLatin1String("PG_SQL") || d.dbType == QLatin1String("ORACLE");
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The word of text that ends at end (exclusive), lower-cased; "" when the
// character before end is no word character.
QString wordBefore(const QString& text, qsizetype end)
{
    qsizetype b = end;
    while (b > 0 && isWordChar(text.at(b - 1)))
        --b;
    return text.mid(b, end - b).toLower();
}

// Where the keys of the statement's last ORDER BY begin (outside quotes and
// parentheses), and the commas that part them; -1 when it has none.
qsizetype orderKeys(const QString& sql, QList<qsizetype>* commas)
{
    qsizetype keys = -1;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n && sql.at(i) != close)
                ++i;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char(',') && keys >= 0) {
            commas->append(i);
        } else if (depth == 0 && isWordChar(c) && (i == 0 || !isWordChar(sql.at(i - 1)))) {
            qsizetype e = i;
            while (e < n && isWordChar(sql.at(e)))
                ++e;
            if (sql.mid(i, e - i).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0) {
                qsizetype p = i;
                while (p > 0 && sql.at(p - 1).isSpace())
                    --p;
                if (p < i && wordBefore(sql, p) == QLatin1String("order")) {
                    keys = e;
                    commas->clear();
                }
            }
            i = e - 1;
        }
    }
    return keys;
}
} // namespace

QString CaselessMatch(const QString& lhs, const QString& op, const QString& rhs, const Dialect& d)
{
    const QString fold = caseFold(d);
    if (fold.isEmpty())
        return lhs + op + rhs;
    return fold + QLatin1Char('(') + lhs + QLatin1Char(')') + op + fold + QLatin1Char('(') + rhs + QLatin1Char(')');
}

QString NullsFirstOrder(const QString& clause, const Dialect& d)
{
    if (!sortsNullLast(d))
        return clause;
    QList<qsizetype> commas;
    const qsizetype keys = orderKeys(clause, &commas);
    if (keys < 0)
        return clause;
    commas.append(clause.size());
    QString out = clause.left(keys);
    qsizetype from = keys;
    for (qsizetype to : commas) {
        // The mark goes right after the key's last word, before the blanks
        // the statement leaves there.
        qsizetype end = to;
        while (end > from && clause.at(end - 1).isSpace())
            --end;
        const QString last = wordBefore(clause, end);
        QString mark;
        if (end > from) {
            qsizetype b = end - last.size();
            while (b > from && clause.at(b - 1).isSpace())
                --b;
            const bool told = (last == QLatin1String("first") || last == QLatin1String("last"))
                && wordBefore(clause, b) == QLatin1String("nulls");
            if (!told)
                mark = last == QLatin1String("desc") ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        }
        out += QStringView(clause).sliced(from, end - from);
        out += mark;
        out += QStringView(clause).sliced(end, to - end);
        if (to < clause.size())
            out += QLatin1Char(',');
        from = to + 1;
    }
    return out;
}

static Dialect centralDialect()
{
    if (gConn)
        return gConn->dialect();
    return Dialect{gDBType, gNowFunc, gDateQuote, gNewIDSQL};
}

QString EmptyDateTest(const QString& column) { return EmptyDateTest(column, centralDialect()); }
QString NotEmptyDateTest(const QString& column) { return NotEmptyDateTest(column, centralDialect()); }
QString CaselessMatch(const QString& lhs, const QString& op, const QString& rhs)
{
    return CaselessMatch(lhs, op, rhs, centralDialect());
}
QString NullsFirstOrder(const QString& clause)
{
    return NullsFirstOrder(clause, centralDialect());
}

bool ConnectADO(const QString& connText, std::unique_ptr<DbConnection>& conn, int commandTimeout)
{
    conn = std::make_unique<DbConnection>();
    conn->setConnectionString(connText);
    conn->setExistingFileOnly(true);
    conn->setConnectionTimeout(9);
    if (commandTimeout <= 0)
        commandTimeout = gConn && gConn->commandTimeout() > 0 ? gConn->commandTimeout() : kCommandTimeoutSeconds;
    conn->setCommandTimeout(commandTimeout);
    if (!conn->open()) {
        // The tag carries the connection text; its password stays out of the file.
        ErrLog(QStringLiteral("ConnectADO:") + MaskConnText(connText));
        return false;
    }
    conn->dialect() = DialectForKey(DialectKey(conn->provider(), connText, conn->driverName()));
    return true;
}

bool DelByRNo(const QString& table, const QVariant& key)
{
    gRecAffected = 0;
    const QString text = key.isValid() ? key.toString().trimmed() : QString();
    if (text.isEmpty())
        return false;
    // The key goes into the statement, so it must be a whole number and
    // nothing else.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    bool ok = false;
    qlonglong n = 0;
    if (whole.match(text).hasMatch()) {
        n = text.toLongLong(&ok);
    } else {
        const double dv = text.toDouble(&ok);
        if (ok && dv < 1)
            return false; // a number below 1: nothing to delete
        ok = false;
    }
    if (!ok) {
        Err().raise(13, QStringLiteral("Type mismatch: key %1").arg(text));
        ErrMsg(QStringLiteral("DelByRNo"));
        return false;
    }
    if (n < 1)
        return false;
    if (!gConn) {
        Err().raise(91, QStringLiteral("the central connection is not open"));
        ErrMsg(QStringLiteral("DelByRNo"));
        return false;
    }
    int rows = 0;
    if (!gConn->execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE RNo = ") + QString::number(n), &rows)) {
        ErrMsg(QStringLiteral("DelByRNo"));
        return false;
    }
    gRecAffected = rows;
    return rows == 1;
}
