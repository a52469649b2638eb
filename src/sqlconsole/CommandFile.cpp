/*
 * Appends an SQL statement to a text file named after the day. SaveSQLFile takes the path from
 * CommandFilePath and the bytes from CommandFileEntry, and returns what AppendToFile makes of
 * them.
 */
#include "sqlconsole/CommandFile.h"

#include "app/Cp950.h"
#include "sqlconsole/TextFiles.h"

#include <QDir>

QString CommandFilePath(const QString& sqlFolder, const QDate& day)
{
    const QString name = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
    if (sqlFolder.isEmpty())
        return name;
    QString folder = QDir::fromNativeSeparators(sqlFolder);
    // Puts exactly one slash before the name: "sql" and "sql/" both give "sql/20050101.txt" for 1
    // January 2005.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

QByteArray CommandFileEntry(const QString& statement, bool withCustName,
                            const QString& corpName, const QString& custName)
{
    QString entry = QStringLiteral("\r\n");
    // The leading "--" turns the names into an SQL comment, so the entry can still be run as it
    // stands.
    if (withCustName)
        entry += QStringLiteral("--") + corpName + custName;
    entry += QStringLiteral("\r\n");
    entry += statement;
    entry += QStringLiteral("\r\n");
    // The statement went to the store in code page 950; the file keeps it
    // the same way.
    return Cp950::encode(entry);
}

bool SaveSQLFile(const QString& statement, const CommandFileOptions& options,
                 const QDate& day, QString* failure)
{
    if (failure)
        failure->clear();
    if (statement.isEmpty())
        return false;
    const QString path = CommandFilePath(options.sqlFolder, day);
    return AppendToFile(path,
                        CommandFileEntry(statement, options.saveCustName,
                                         options.corpName, options.custName),
                        failure);
}
