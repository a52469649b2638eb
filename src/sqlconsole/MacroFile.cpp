#include "sqlconsole/MacroFile.h"

#include "core/Err.h"
#include "sqlconsole/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The end of the line at i: its CR or LF, or the text's end.
qsizetype lineEndAt(const QString& text, qsizetype i)
{
    while (i < text.size() && !isLineEnd(text.at(i)))
        ++i;
    return i;
}

// Past the line end at i (CR LF, or a LF or CR alone, as a hand-edited
// file may end its lines).
qsizetype pastLineEnd(const QString& text, qsizetype i)
{
    if (i < text.size() && text.at(i) == QLatin1Char('\r') && i + 1 < text.size()
        && text.at(i + 1) == QLatin1Char('\n'))
        return i + 2;
    return i < text.size() ? i + 1 : i;
}

qsizetype skipBlanks(const QString& text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace() && !isLineEnd(text.at(i)))
        ++i;
    return i;
}

// A quoted field from the quote at i, inner quotes doubled; it may hold line
// ends. Its end (after the closing quote) in *next; false when the quote is
// never closed.
bool quotedField(const QString& text, qsizetype i, QString* field, qsizetype* next)
{
    field->clear();
    for (++i; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('"')) {
            *field += c;
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            *field += c;
            ++i;
        } else {
            *next = i + 1;
            return true;
        }
    }
    return false;
}

// One macro from the line starting at i: the name (quoted, or up to the
// first comma on the line), a comma, and the text (quoted, or the rest of
// the line, commas and all), then the line's end. *end is that end. False
// when what is there cannot be taken whole.
bool parseRecord(const QString& text, qsizetype i, SqlMacro* m, qsizetype* end)
{
    i = skipBlanks(text, i);
    if (i < text.size() && text.at(i) == QLatin1Char('"')) {
        if (!quotedField(text, i, &m->name, &i))
            return false;
        i = skipBlanks(text, i);
        if (i >= text.size() || text.at(i) != QLatin1Char(','))
            return false;
    } else {
        const qsizetype lineEnd = lineEndAt(text, i);
        const qsizetype comma = text.indexOf(QLatin1Char(','), i);
        if (comma < 0 || comma > lineEnd)
            return false;
        m->name = text.mid(i, comma - i).trimmed();
        i = comma;
    }
    i = skipBlanks(text, i + 1);
    if (i < text.size() && text.at(i) == QLatin1Char('"')) {
        if (!quotedField(text, i, &m->text, &i))
            return false;
        i = skipBlanks(text, i);
        if (i < text.size() && !isLineEnd(text.at(i)))
            return false;
    } else {
        const qsizetype lineEnd = lineEndAt(text, i);
        m->text = text.mid(i, lineEnd - i).trimmed();
        i = lineEnd;
    }
    *end = i;
    return true;
}

bool isMacroName(const QString& name)
{
    const QString n = name.trimmed();
    return n.size() >= 2 && n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))
        && std::none_of(n.cbegin(), n.cend(), isLineEnd);
}

} // namespace

QString MacroFilePath(const QString& appFolder)
{
    return QDir(appFolder).filePath(QStringLiteral("Macro.csv"));
}

QByteArray FormatMacroCsv(const SqlMacros& macros, const MacroFileLines& refused)
{
    QString out;
    for (const SqlMacro& m : macros)
        out += quoteField(m.name) + QLatin1Char(',') + quoteField(m.text) + QLatin1String("\r\n");
    for (const MacroFileLine& line : refused)
        out += line.text + QLatin1String("\r\n");
    return EncodeTextFile(out);
}

SqlMacros ParseMacroCsv(const QString& text, MacroFileLines* refused)
{
    SqlMacros macros;
    if (refused)
        refused->clear();
    int number = 1; // of the line at pos
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype lineEnd = lineEndAt(text, pos);
        const QString line = text.mid(pos, lineEnd - pos);
        SqlMacro m;
        qsizetype end = lineEnd;
        const bool taken = !line.trimmed().isEmpty() && parseRecord(text, pos, &m, &end);
        const bool caption
            = number == 1 && m.name == QStringLiteral("巨集名稱") && m.text == QStringLiteral("巨集內容");
        if (taken && isMacroName(m.name)) {
            macros << m;
            // A quoted text may have run over line ends.
            for (qsizetype i = pos; i < end; i = pastLineEnd(text, lineEndAt(text, i)), ++number) {
                if (lineEndAt(text, i) >= end)
                    break;
            }
            pos = pastLineEnd(text, end);
            ++number;
            continue;
        }
        // Only the line itself is refused: the lines after it are read on
        // their own, so an unclosed quote takes no macro below it along.
        if (!line.trimmed().isEmpty() && !caption && refused)
            refused->append({number, line});
        pos = pastLineEnd(text, lineEnd);
        ++number;
    }
    return macros;
}

QString RefusedMacroLinesText(const MacroFileLines& refused)
{
    QStringList numbers;
    for (const MacroFileLine& line : refused)
        numbers << QString::number(line.number);
    return QStringLiteral("巨集檔Macro.csv第") + numbers.join(QStringLiteral("、"))
        + QStringLiteral("行格式錯誤，未載入");
}

bool ReadMacroFile(const QString& path, SqlMacros& macros, QString* failure, MacroFileLines* refused)
{
    if (failure)
        failure->clear();
    if (refused)
        refused->clear();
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
    macros = ParseMacroCsv(DecodeTextFile(f.readAll()), refused);
    return true;
}

bool WriteMacroFile(const QString& path, const SqlMacros& macros, QString* failure, const MacroFileLines& refused)
{
    if (failure)
        failure->clear();
    QSaveFile f(path);
    const QByteArray bytes = FormatMacroCsv(macros, refused);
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
