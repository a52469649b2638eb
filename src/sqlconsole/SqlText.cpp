#include "sqlconsole/SqlText.h"

#include "core/Err.h"

#include <QHash>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text this long can only come from macros feeding on each other.
constexpr qsizetype kMaxExpandedLength = 1000000;

// The macros by their names in capitals (the first of equal names wins),
// and the longest name, so a longer bracketed text is passed over unread.
struct MacroIndex {
    QHash<QString, const SqlMacro*> byName;
    qsizetype longest = 0;

    explicit MacroIndex(const SqlMacros& macros)
    {
        for (const SqlMacro& m : macros) {
            const QString name = m.name.trimmed().toUpper();
            if (!byName.contains(name))
                byName.insert(name, &m);
            longest = qMax(longest, name.size());
        }
    }
    const SqlMacro* find(QStringView token) const
    {
        if (token.size() > longest)
            return nullptr;
        return byName.value(token.toString().toUpper(), nullptr);
    }
};

bool isCommentLine(const QString& line)
{
    return line.startsWith(QLatin1String("--"));
}

} // namespace

QString CheckMacro(const QString& text, const SqlMacros& macros, QString* error)
{
    if (error)
        error->clear();
    if (text.trimmed().isEmpty())
        return QString();

    const MacroIndex index(macros);
    QString out = text;
    qsizetype from = 0;
    qsizetype close = -1; // the first "]" after the "[" being looked at
    int expansions = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        // Every "[" before the same "]" shares it: the scan for it is not
        // repeated, so a line of many "[" is read once.
        if (close <= open)
            close = out.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break; // a "[" without a later "]" ends the expansion
        const QStringView token = QStringView(out).mid(open, close - open + 1);
        const SqlMacro* macro = index.find(token);
        if (!macro) {
            // Not a macro (a bracketed SQL Server name): look again just
            // after the "[", so a macro inside "[x[T1]" is still found.
            from = open + 1;
            continue;
        }
        if (++expansions > kMaxMacroExpansions) {
            const QString msg = QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：") + macro->name.trimmed().toUpper();
            Err().raise(28, msg);
            if (error)
                *error = msg;
            return QString();
        }
        out.replace(token.toString(), macro->text, Qt::CaseInsensitive);
        if (out.size() > kMaxExpandedLength) {
            const QString msg = QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：") + macro->name.trimmed().toUpper();
            Err().raise(28, msg);
            if (error)
                *error = msg;
            return QString();
        }
        // Scan the inserted text again, so macro names inside a macro's
        // text are expanded and no name after a shorter insert is skipped.
        from = open;
        close = -1;
    }
    return out;
}

bool IsGoLine(const QString& line)
{
    // Scripts from the database tools may carry a repeat count ("GO 5");
    // the count is not used, the line still only separates.
    const QString t = line.trimmed();
    if (t.size() < 2 || t.left(2).compare(QLatin1String("GO"), Qt::CaseInsensitive) != 0)
        return false;
    const QString count = t.mid(2);
    if (count.isEmpty())
        return true;
    if (!count.at(0).isSpace())
        return false;
    const QString digits = count.trimmed();
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

void CheckSQL(QString& text)
{
    const QStringList lines = text.split(kCrLf);
    QString result;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isCommentLine(line) || IsGoLine(line))
            continue;
        result += line;
        result += QLatin1Char(' ');
    }
    text = result;
}

bool IsUpdateKeyword(const QString& text)
{
    return text.trimmed().compare(QLatin1String("UPDQJTCPSRV"), Qt::CaseInsensitive) == 0;
}

QStringList SplitScript(const QString& text, bool keepEmpty)
{
    QStringList statements;
    QString current;
    for (const QString& raw : text.split(kCrLf)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isCommentLine(line))
            continue;
        if (IsGoLine(line)) {
            if (!current.isEmpty() || keepEmpty)
                statements << current;
            current.clear();
            continue;
        }
        current += line;
        current += QLatin1Char(' ');
    }
    // The end of the script ends its last statement.
    if (!current.isEmpty())
        statements << current;
    return statements;
}

BatchWord BatchWordOf(const QString& statement)
{
    const QString head = statement.left(6).toUpper().trimmed();
    BatchWord w;
    if (head == QLatin1String("SELECT")) {
        w.word = QStringLiteral("Select");
        w.dbCode = QStringLiteral("01");
        w.count = BatchWord::Count::Keep;
    } else if (head == QLatin1String("DELETE") || head == QLatin1String("UPDATE")
               || head == QLatin1String("INSERT")) {
        w.word = QStringLiteral("SERVER");
        w.dbCode = QStringLiteral("00");
        w.count = BatchWord::Count::On;
    } else if (head == QLatin1String("CREATE") || head == QLatin1String("ALTER")) {
        w.word = QStringLiteral("SERVER");
        w.dbCode = QStringLiteral("00");
        w.count = BatchWord::Count::Off;
    }
    return w;
}
