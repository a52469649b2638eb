#include "core/ConnText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
struct Pair { QString key, value; };

// Splits "k=v;k={a;b};k=v" into pairs; braces keep their semicolons.
QList<Pair> splitPairs(const QString& text)
{
    QList<Pair> out;
    QString cur;
    int depth = 0;
    auto flush = [&]() {
        const int eq = cur.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.append({cur.left(eq).trimmed(), cur.mid(eq + 1).trimmed()});
        cur.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char('{')) ++depth;
        if (c == QLatin1Char('}') && depth > 0) --depth;
        if (c == QLatin1Char(';') && depth == 0) { flush(); continue; }
        cur += c;
    }
    flush();
    return out;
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
        if (p.key.compare(key, Qt::CaseInsensitive) == 0) {
            QString v = p.value;
            if (v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    return QString();
}

QString MaskConnText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("((?:^|;)\\s*(?:PWD|Password)\\s*=)(\\{[^}]*\\}|[^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1****"));
    return out;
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
    if (both.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        info->driver = QStringLiteral("QSQLITE");
        info->provider = provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
        info->database = firstOf(text, {"Data Source", "Database", "DBQ"});
        if (info->database.isEmpty()) {
            *error = QStringLiteral("no database file in the connection text");
            return false;
        }
        return true;
    }
    if (both.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
        info->driver = QStringLiteral("QPSQL");
        info->provider = provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
        info->host = firstOf(text, {"SERVER", "Host", "Data Source"});
        info->database = firstOf(text, {"DATABASE", "Initial Catalog", "dbname"});
        info->user = firstOf(text, {"UID", "User ID", "User", "UserName"});
        info->password = firstOf(text, {"PWD", "Password"});
        const QString port = firstOf(text, {"PORT"});
        info->port = port.isEmpty() ? -1 : port.toInt();
        return true;
    }
    info->driver = QStringLiteral("QODBC");
    info->provider = provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
    info->database = text;
    return true;
}
