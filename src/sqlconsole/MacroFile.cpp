#include "sqlconsole/MacroFile.h"

#include "core/Err.h"
#include "sqlconsole/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

bool isMacroName(const QString& name)
{
    const QString n = name.trimmed();
    return n.size() >= 2 && n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))
        && std::none_of(n.cbegin(), n.cend(), isLineEnd);
}

bool beginsMacro(const QString& text, qsizetype i);

// A quoted field from the quote at i, inner quotes doubled. It may run on
// over line ends, but never onto a line that begins a macro of its own
// (that line is read on its own), and not at all when onOneLine. Its end
// (after the closing quote) in *next; false when the quote is not closed.
bool quotedField(const QString& text, qsizetype i, QString* field, qsizetype* next, bool onOneLine = false)
{
    field->clear();
    for (++i; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isLineEnd(c)) {
            const qsizetype after = pastLineEnd(text, i);
            if (onOneLine || beginsMacro(text, after))
                return false;
            *field += text.sliced(i, after - i);
            i = after - 1;
        } else if (c != QLatin1Char('"')) {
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

// The name field of the line starting at i (quoted, or up to the first
// comma on the line), read on that line alone; *next is the comma after
// it. False when there is no such comma.
bool nameField(const QString& text, qsizetype i, QString* name, qsizetype* next)
{
    i = skipBlanks(text, i);
    if (i < text.size() && text.at(i) == QLatin1Char('"')) {
        if (!quotedField(text, i, name, &i, true))
            return false;
        i = skipBlanks(text, i);
        if (i >= text.size() || text.at(i) != QLatin1Char(','))
            return false;
    } else {
        const qsizetype lineEnd = lineEndAt(text, i);
        const qsizetype comma = text.indexOf(QLatin1Char(','), i);
        if (comma < 0 || comma > lineEnd)
            return false;
        *name = text.sliced(i, comma - i).trimmed();
        i = comma;
    }
    *next = i;
    return true;
}

// True when the line starting at i begins as a macro does: a name in
// square brackets and a comma, on that line.
bool beginsMacro(const QString& text, qsizetype i)
{
    QString name;
    qsizetype comma = 0;
    return nameField(text, i, &name, &comma) && isMacroName(name);
}

// One record from the line starting at i: the name (quoted, or up to the
// first comma on the line), a comma, and the text (quoted, or the rest of
// the line, commas and all), then the line's end. *end is that end. False
// when what is there cannot be taken whole.
bool parseRecord(const QString& text, qsizetype i, SqlMacro* m, qsizetype* end)
{
    if (!nameField(text, i, &m->name, &i))
        return false;
    i = skipBlanks(text, i + 1);
    if (i < text.size() && text.at(i) == QLatin1Char('"')) {
        if (!quotedField(text, i, &m->text, &i))
            return false;
        i = skipBlanks(text, i);
        if (i < text.size() && !isLineEnd(text.at(i)))
            return false;
    } else {
        const qsizetype lineEnd = lineEndAt(text, i);
        m->text = text.sliced(i, lineEnd - i).trimmed();
        i = lineEnd;
    }
    *end = i;
    return true;
}

// A macro's name as names compare: without outer blanks, in capitals.
QString nameKey(const QString& name)
{
    QString key = name.trimmed();
    for (QChar& c : key)
        c = c.toUpper();
    return key;
}

struct Span {
    qsizetype begin;
    qsizetype end; // the line's CR or LF, or the text's end
};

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
    // A refused line goes back as the text of a record without a name, in
    // quotes with its own quotes doubled: no reader takes a record without
    // a name for a macro, and its quotes can neither open a text that runs
    // on into the next line nor close one opened before it.
    for (const MacroFileLine& line : refused) {
        QString q = line.text;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        out += QLatin1String(",\"") + q + QLatin1String("\"\r\n");
    }
    return EncodeTextFile(out);
}

SqlMacros ParseMacroCsv(const QString& text, MacroFileLines* refused)
{
    QList<Span> lines;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = lineEndAt(text, pos);
        lines.append({pos, end});
        pos = pastLineEnd(text, end);
    }
    auto lineText = [&text, &lines](qsizetype k) { return text.sliced(lines[k].begin, lines[k].end - lines[k].begin); };

    struct Taken {
        SqlMacro macro;
        qsizetype first; // its lines
        qsizetype last;
    };
    QList<Taken> taken;
    MacroFileLines out;
    for (qsizetype k = 0; k < lines.size();) {
        const QString line = lineText(k);
        if (line.trimmed().isEmpty()) {
            ++k;
            continue;
        }
        SqlMacro m;
        qsizetype end = lines[k].end;
        const bool parsed = parseRecord(text, lines[k].begin, &m, &end);
        qsizetype last = k;
        while (parsed && last + 1 < lines.size() && lines[last].end < end)
            ++last; // a quoted text ran over line ends
        if (parsed && isMacroName(m.name)) {
            taken.append({m, k, last});
            k = last + 1;
            continue;
        }
        if (parsed && last > k) {
            for (qsizetype j = k; j <= last; ++j)
                out.append({int(j + 1), lineText(j)});
            k = last + 1;
            continue;
        }
        if (parsed && last == k && line.startsWith(QLatin1String(",\""))) {
            // A refused line as a save writes it back: the line it stands
            // for, refused again.
            out.append({int(k + 1), m.text});
        } else if (!(k == 0 && parsed && m.name == QStringLiteral("巨集名稱")
                     && m.text == QStringLiteral("巨集內容"))) {
            // Only the line itself is refused: the lines after it are read
            // on their own, so an unclosed quote takes no macro below it along.
            out.append({int(k + 1), line});
        }
        ++k;
    }

    // A name that stands on more than one line, in any letters, says
    // nothing sure of which text it stands for: none of its lines is taken.
    QHash<QString, int> uses;
    for (const Taken& t : taken)
        ++uses[nameKey(t.macro.name)];
    // A macro's text is one line: a text over lines would end a "--"
    // comment its name is written in, and the rest would be sent. Such a
    // record gives no macro; all its lines are refused as they are (its
    // name still counts above, so a twin of it is not taken either).
    SqlMacros macros;
    for (const Taken& t : taken) {
        const bool overLines = t.last > t.first;
        if (!overLines && uses.value(nameKey(t.macro.name)) == 1) {
            macros << t.macro;
            continue;
        }
        for (qsizetype k = t.first; k <= t.last; ++k) {
            if (overLines || !lineText(k).trimmed().isEmpty())
                out.append({int(k + 1), lineText(k)});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const MacroFileLine& a, const MacroFileLine& b) { return a.number < b.number; });
    if (refused)
        *refused = out;
    return macros;
}

bool MacroTextReadsBack(const QString& text)
{
    const SqlMacros back = ParseMacroCsv(DecodeTextFile(FormatMacroCsv({{QStringLiteral("[M]"), text}})));
    return back.size() == 1 && back.first().text == text;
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
