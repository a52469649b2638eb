/*
 * Cuts a script into statements and runs them in order on a connection. The splitter gathers lines
 * in cur until one ends the statement. The run stops at the first failure, and nothing here undoes
 * the statements already executed.
 */
#include "core/SqlScript.h"

#include "core/Db.h"
#include "core/Err.h"

#include <QFile>

QStringList SplitSqlScript(const QString& text)
{
    QStringList out;
    QString cur;
    bool inTrigger = false;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (cur.trimmed().isEmpty() && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        if (line.startsWith(QLatin1String("--")))
            continue;
        if (!inTrigger && line.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        cur += raw + QLatin1Char('\n');
        // Inside a trigger the body's own ";" line ends must not cut, so only a line reading just
        // "END;" closes it.
        const bool ends = inTrigger ? line.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            QString stmt = cur.trimmed();
            // A trigger keeps its last ";", since SQLite's grammar wants one before END and the
            // text is passed on whole.
            if (!inTrigger)
                stmt.chop(1);
            out << stmt;
            cur.clear();
            inTrigger = false;
        }
    }
    // A last statement without a closing ";" is still returned.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

bool RunSqlScript(DbConnection& conn, const QString& text)
{
    if (conn.driverName() == QLatin1String("QPSQL"))
        return conn.execute(text);
    for (const QString& stmt : SplitSqlScript(text))
        if (!conn.execute(stmt))
            return false;
    return true;
}

bool RunSqlScriptFile(DbConnection& conn, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Err().raise(53, QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    return RunSqlScript(conn, QString::fromUtf8(f.readAll()));
}
