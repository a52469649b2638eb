#include "core/ConnText.h"

#include <QStringList>

namespace {
struct Pair {
    QString key, value;
    qsizetype valueFrom = 0, valueTo = 0; // where the value (as written, after "=") lies in the text
};

// Splits "k=v;k={a;b};k=v" into pairs as ODBC reads them: a value that
// starts with "{" runs to the "}" that closes it, "}}" inside standing for
// one "}", so it may hold ";", "=" and "}". Text after the closing brace up
// to the next ";" stays with the value.
QList<Pair> splitPairs(const QString& text)
{
    QList<Pair> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != QLatin1Char('=') && text.at(i) != QLatin1Char(';'))
            ++i;
        if (i >= n || text.at(i) == QLatin1Char(';')) { // a part without "=" carries nothing
            ++i;
            continue;
        }
        const QString key = text.mid(start, i - start).trimmed();
        const qsizetype valueFrom = ++i;
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i < n && text.at(i) == QLatin1Char('{')) {
            for (++i; i < n; ++i) {
                if (text.at(i) != QLatin1Char('}'))
                    continue;
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('}')) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        }
        while (i < n && text.at(i) != QLatin1Char(';'))
            ++i;
        if (!key.isEmpty())
            out.append({key, text.mid(valueFrom, i - valueFrom).trimmed(), valueFrom, i});
        ++i;
    }
    return out;
}

// A value as written without its braces ("{a}}b}" -> "a}b").
QString plainValue(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('{')) || !value.endsWith(QLatin1Char('}')))
        return value;
    QString inner = value.mid(1, value.size() - 2);
    inner.replace(QLatin1String("}}"), QLatin1String("}"));
    return inner;
}

// Keys whose value is a password: ODBC's PWD, ADO's Password and the
// providers' own ("Jet OLEDB:Database Password", "... New Database Password").
bool isPasswordKey(const QString& key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
        || key.endsWith(QLatin1String("Password"), Qt::CaseInsensitive)
        || key.endsWith(QLatin1String("Passwd"), Qt::CaseInsensitive);
}

QString firstOf(const QString& text, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        const QString v = ConnTextValue(text, QString::fromLatin1(k));
        if (!v.isEmpty())
            return v;
    }
    return QString();
}
}

QString ConnTextValue(const QString& text, const QString& key)
{
    for (const Pair& p : splitPairs(text))
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return plainValue(p.value);
    return QString();
}

QString MaskConnText(const QString& text)
{
    QString out = text;
    const QList<Pair> pairs = splitPairs(text);
    for (qsizetype k = pairs.size() - 1; k >= 0; --k) { // from the end: earlier positions stay valid
        const Pair& p = pairs.at(k);
        if (isPasswordKey(p.key))
            out.replace(p.valueFrom, p.valueTo - p.valueFrom, QStringLiteral("****"));
    }
    return out;
}

namespace {
// A value as an ODBC text needs it: braces around one that holds a separator.
QString odbcValue(const QString& v)
{
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('=')))
        return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    return v;
}

QString joinPairs(const QList<Pair>& pairs)
{
    QStringList parts;
    for (const Pair& p : pairs)
        parts << p.key + QLatin1Char('=') + p.value;
    return parts.join(QLatin1Char(';'));
}

bool namesSqlServer(const QString& driver)
{
    return driver.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("SQL Native Client"), Qt::CaseInsensitive);
}

// "host,port" (SQL Server's way of naming a port) into host and port.
void splitHostPort(const QString& server, QString* host, QString* port)
{
    const int comma = server.lastIndexOf(QLatin1Char(','));
    if (comma > 0) {
        *host = server.left(comma).trimmed();
        *port = server.mid(comma + 1).trimmed();
    } else {
        *host = server.trimmed();
        port->clear();
    }
}

// An OLE DB text for SQL Server, said again for FreeTDS through unixODBC.
QString freeTdsFromOleDb(const QString& text)
{
    QString host, port;
    splitHostPort(firstOf(text, {"Data Source", "Server", "Address"}), &host, &port);
    QStringList out;
    out << QStringLiteral("DRIVER={FreeTDS}") << QStringLiteral("SERVER=") + odbcValue(host);
    if (!port.isEmpty())
        out << QStringLiteral("PORT=") + odbcValue(port);
    const QString db = firstOf(text, {"Initial Catalog", "Database"});
    if (!db.isEmpty())
        out << QStringLiteral("DATABASE=") + odbcValue(db);
    const QString user = firstOf(text, {"User ID", "UID", "User"});
    if (!user.isEmpty())
        out << QStringLiteral("UID=") + odbcValue(user);
    const QString pwd = firstOf(text, {"Password", "PWD"});
    if (!pwd.isEmpty())
        out << QStringLiteral("PWD=") + odbcValue(pwd);
    out << QStringLiteral("ClientCharset=UTF-8");
    return out.join(QLatin1Char(';'));
}

// An ODBC text for a Windows SQL Server driver, with FreeTDS in its place.
QString freeTdsFromOdbc(const QString& text)
{
    QList<Pair> pairs = splitPairs(text);
    bool charset = false;
    QList<Pair> out;
    for (Pair p : pairs) {
        if (p.key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            continue;
        if (p.key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
            p.value = QStringLiteral("{FreeTDS}");
        if (p.key.compare(QLatin1String("ClientCharset"), Qt::CaseInsensitive) == 0)
            charset = true;
        if (p.key.compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0) {
            QString host, port;
            splitHostPort(p.value, &host, &port);
            p.value = host;
            out.append(p);
            if (!port.isEmpty() && ConnTextValue(text, QStringLiteral("PORT")).isEmpty())
                out.append({QStringLiteral("PORT"), port});
            continue;
        }
        out.append(p);
    }
    if (!charset)
        out.append({QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")});
    return joinPairs(out);
}

// The text QODBC gets: the ADO-only Provider key dropped, and a DSN put
// first, because the driver treats a text without DRIVER= or SERVER= as the
// name of a data source.
QString odbcText(const QString& text)
{
    QList<Pair> out;
    Pair dsn;
    for (const Pair& p : splitPairs(text)) {
        if (p.key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            continue;
        if (p.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) {
            dsn = p;
            continue;
        }
        out.append(p);
    }
    if (ConnTextValue(text, QStringLiteral("Provider")).isEmpty()
        && (dsn.key.isEmpty() || !ConnTextValue(text, QStringLiteral("DRIVER")).isEmpty()
            || !ConnTextValue(text, QStringLiteral("SERVER")).isEmpty()))
        return text; // nothing ADO-only in it: the driver gets it as written
    QString rest = joinPairs(out);
    if (dsn.key.isEmpty() || rest.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || rest.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)) {
        if (!dsn.key.isEmpty())
            rest = dsn.key + QLatin1Char('=') + dsn.value + (rest.isEmpty() ? QString() : QStringLiteral(";") + rest);
        return rest;
    }
    // Qt adds "DSN=" itself in front of such a text.
    return rest.isEmpty() ? dsn.value : dsn.value + QLatin1Char(';') + rest;
}
}

bool ParseConnText(const QString& text, ConnTextInfo* info, QString* error)
{
    *info = ConnTextInfo();
    const QString provider = ConnTextValue(text, QStringLiteral("Provider"));
    const QString driver = ConnTextValue(text, QStringLiteral("DRIVER"));
    const QString both = provider + QLatin1Char(' ') + driver;
    if (text.trimmed().isEmpty()) {
        *error = QStringLiteral("empty connection text");
        return false;
    }
    // ADO reports the ODBC provider for a text that names none.
    info->provider = provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
    if (both.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        info->driver = QStringLiteral("QSQLITE");
        info->database = firstOf(text, {"Data Source", "Database", "DBQ"});
        if (info->database.isEmpty()) {
            *error = QStringLiteral("no database file in the connection text");
            return false;
        }
        const QString mode = ConnTextValue(text, QStringLiteral("Mode"));
        if (mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0)
            info->options = QStringLiteral("QSQLITE_OPEN_READONLY");
        return true;
    }
    if (both.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
        && QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        info->driver = QStringLiteral("QPSQL");
        info->host = firstOf(text, {"SERVER", "Host", "Data Source"});
        info->database = firstOf(text, {"DATABASE", "Initial Catalog", "dbname"});
        info->user = firstOf(text, {"UID", "User ID", "User", "UserName"});
        info->password = firstOf(text, {"PWD", "Password"});
        const QString port = firstOf(text, {"PORT"});
        info->port = port.isEmpty() ? -1 : port.toInt();
        const QString ssl = firstOf(text, {"sslmode", "SSLmode"});
        if (!ssl.isEmpty())
            info->options = QStringLiteral("sslmode=") + ssl;
        return true;
    }
    info->driver = QStringLiteral("QODBC");
    const QString p7 = provider.left(7).toUpper();
    if (p7 == QLatin1String("SQLOLED") || p7 == QLatin1String("SQLNCLI") || p7 == QLatin1String("MSOLEDB"))
        info->database = freeTdsFromOleDb(text);
    else if (namesSqlServer(driver))
        info->database = freeTdsFromOdbc(text);
    else
        info->database = odbcText(text);
    return true;
}
