#include "sqlconsole/MacroFile.h"

#include "core/Err.h"
#include "sqlconsole/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString quoteField(const QString& field)
{
    const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'))
        || field != field.trimmed();
    if (!needs)
        return field;
    QString q = field;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Comma text records: quoted fields may hold commas, doubled quotes and line
// breaks; an unquoted field runs to the next comma or line end.
QList<QStringList> parseRecords(const QString& text)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the current field was quoted
    bool any = false;        // the current record has content
    const qsizetype n = text.size();
    auto endField = [&] {
        fields << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        if (any || !fields.isEmpty()) {
            endField();
            records << fields;
        }
        fields.clear();
        field.clear();
        wasQuoted = false;
        any = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            endField();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            if (!wasQuoted) // text after a closing quote is dropped
                field += c;
            if (!c.isSpace())
                any = true;
        }
    }
    endRecord();
    return records;
}

} // namespace

QString MacroFilePath(const QString& appFolder)
{
    return QDir(appFolder).filePath(QStringLiteral("Macro.csv"));
}

QByteArray FormatMacroCsv(const SqlMacros& macros)
{
    QString out;
    for (const SqlMacro& m : macros)
        out += quoteField(m.name) + QLatin1Char(',') + quoteField(m.text) + QLatin1String("\r\n");
    return EncodeTextFile(out);
}

SqlMacros ParseMacroCsv(const QString& text)
{
    SqlMacros macros;
    const QList<QStringList> records = parseRecords(text);
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList& f = records.at(r);
        SqlMacro m;
        m.name = f.value(0);
        // A text cut by an unquoted comma (a hand-edited file) is joined back.
        m.text = f.mid(1).join(QLatin1Char(','));
        if (r == 0 && m.name == QStringLiteral("巨集名稱") && m.text == QStringLiteral("巨集內容"))
            continue;
        if (m.name.isEmpty() && m.text.isEmpty())
            continue;
        macros << m;
    }
    return macros;
}

bool ReadMacroFile(const QString& path, SqlMacros& macros, QString* failure)
{
    if (failure)
        failure->clear();
    macros.clear();
    if (!QFileInfo::exists(path))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Err().raise(75, f.errorString());
        if (failure)
            *failure = f.errorString();
        return false;
    }
    macros = ParseMacroCsv(DecodeTextFile(f.readAll()));
    return true;
}

bool WriteMacroFile(const QString& path, const SqlMacros& macros, QString* failure)
{
    if (failure)
        failure->clear();
    QSaveFile f(path);
    const QByteArray bytes = FormatMacroCsv(macros);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        const QString why = f.errorString();
        f.cancelWriting();
        Err().raise(75, why);
        if (failure)
            *failure = why;
        return false;
    }
    return true;
}
