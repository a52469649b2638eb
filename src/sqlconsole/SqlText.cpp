#include "sqlconsole/SqlText.h"

#include "core/Err.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text this long can only come from macros feeding on each other.
constexpr qsizetype kMaxExpandedLength = 1000000;

// The macros by their names in capitals (the first of equal names wins),
// found by a hash of the name taken from its end, so that every "[" before
// one "]" is tried while the text back from that "]" is read only once.
class MacroIndex {
public:
    explicit MacroIndex(const SqlMacros& macros)
    {
        for (const SqlMacro& m : macros) {
            QString name = m.name.trimmed();
            for (QChar& c : name)
                c = c.toUpper();
            if (name.isEmpty())
                continue;
            Hash h;
            for (qsizetype i = name.size() - 1; i >= 0; --i)
                h.prepend(name.at(i));
            QList<Entry>& same = m_byHash[h.value];
            if (std::any_of(same.cbegin(), same.cend(), [&name](const Entry& e) { return e.name == name; }))
                continue;
            same.append({name, &m});
            m_longest = qMax(m_longest, name.size());
        }
    }

    // The macro named by text[p..close] for the first "[" at p (open <= p)
    // that names one; null when none does. *at is that p.
    const SqlMacro* leftmost(QStringView text, qsizetype open, qsizetype close, qsizetype* at) const
    {
        const SqlMacro* found = nullptr;
        const qsizetype stop = qMax(open, close + 1 - m_longest);
        Hash h;
        for (qsizetype p = close; p >= stop; --p) {
            const QChar c = text.at(p).toUpper();
            h.prepend(c);
            if (c != QLatin1Char('['))
                continue;
            const auto it = m_byHash.constFind(h.value);
            if (it == m_byHash.constEnd())
                continue;
            const QStringView token = text.sliced(p, close - p + 1);
            for (const Entry& e : *it) {
                if (sameUpper(token, e.name)) {
                    found = e.macro;
                    *at = p;
                    break;
                }
            }
        }
        return found;
    }

private:
    // A polynomial hash modulo 2^61 - 1 of a text read from its end.
    struct Hash {
        static constexpr quint64 kMod = (quint64(1) << 61) - 1;
        static constexpr quint64 kBase = 1000003;
        quint64 value = 0;
        quint64 power = 1;
        static quint64 mul(quint64 a, quint64 b)
        {
            const unsigned __int128 x = static_cast<unsigned __int128>(a) * b;
            const quint64 r = quint64(x & kMod) + quint64(x >> 61);
            return r >= kMod ? r - kMod : r;
        }
        void prepend(QChar c)
        {
            value += mul(power, quint64(c.unicode()) + 1);
            if (value >= kMod)
                value -= kMod;
            power = mul(power, kBase);
        }
    };
    struct Entry {
        QString name;
        const SqlMacro* macro;
    };
    static bool sameUpper(QStringView token, const QString& name)
    {
        if (token.size() != name.size())
            return false;
        for (qsizetype i = 0; i < token.size(); ++i)
            if (token.at(i).toUpper() != name.at(i))
                return false;
        return true;
    }

    QHash<quint64, QList<Entry>> m_byHash;
    qsizetype m_longest = 0;
};

bool isCommentLine(const QString& line)
{
    return line.startsWith(QLatin1String("--"));
}

// What is open at a line's end: a quoted text or name (its closing
// character), or a /* */ comment. It goes on into the next line.
struct LineScan {
    QChar closer;
    bool inBlock = false;
};

// The line without its "--" comment. The lines of a statement go to the
// store joined into one line, where a comment left in would run to the
// statement's end and take the lines after it with it. A "--" inside a
// quoted text ('a--b', its '' included), a quoted name ("a--b", [a--b]) or
// a /* */ comment is text. The comment ends at a line end still inside the
// line (a lone CR or LF, which does not split).
QString withoutLineComment(const QString& line, LineScan& scan)
{
    QString out;
    out.reserve(line.size());
    const qsizetype n = line.size();
    auto at = [&line, n](qsizetype i) { return i < n ? line.at(i) : QChar(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = line.at(i);
        if (scan.inBlock) {
            if (c == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                out += QLatin1String("*/");
                i += 2;
                scan.inBlock = false;
                continue;
            }
        } else if (!scan.closer.isNull()) {
            if (c == scan.closer) {
                if (at(i + 1) == scan.closer) { // '' inside 'text', ]] inside [name]
                    out += c;
                    out += c;
                    i += 2;
                    continue;
                }
                scan.closer = QChar();
            }
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && line.at(i) != QLatin1Char('\r') && line.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            out += QLatin1String("/*");
            i += 2;
            scan.inBlock = true;
            continue;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            scan.closer = c;
        } else if (c == QLatin1Char('[')) {
            scan.closer = QLatin1Char(']');
        }
        out += c;
        ++i;
    }
    return out.trimmed();
}

// The kept lines of a text (split at CR LF, trimmed, comment lines, GO
// lines and empty lines dropped), each without its "--" comment and
// followed by one blank: the one line a statement goes to the store as.
QString joinLines(const QString& text)
{
    QString result;
    LineScan scan;
    for (const QString& raw : text.split(kCrLf)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isCommentLine(line) || IsGoLine(line))
            continue;
        const QString kept = withoutLineComment(line, scan);
        if (kept.isEmpty())
            continue;
        result += kept;
        result += QLatin1Char(' ');
    }
    return result;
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
    int expansions = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = out.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break; // a "[" without a later "]" ends the expansion
        // Every "[" before this "]" shares it; the first of them that starts
        // a macro's name is the one (a bracketed SQL Server name before it
        // is passed over, so "[x[T1]" still finds "[T1]").
        qsizetype at = -1;
        const SqlMacro* macro = index.leftmost(out, open, close, &at);
        if (!macro) {
            from = close + 1;
            continue;
        }
        const QStringView token = QStringView(out).sliced(at, close - at + 1);
        if (++expansions > kMaxMacroExpansions) {
            const QString msg
                = QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：") + macro->name.trimmed().toUpper();
            Err().raise(28, msg);
            if (error)
                *error = msg;
            return QString();
        }
        out.replace(token.toString(), macro->text, Qt::CaseInsensitive);
        if (out.size() > kMaxExpandedLength) {
            const QString msg
                = QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：") + macro->name.trimmed().toUpper();
            Err().raise(28, msg);
            if (error)
                *error = msg;
            return QString();
        }
        // Scan the inserted text again, so macro names inside a macro's
        // text are expanded and no name after a shorter insert is skipped.
        from = at;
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
    text = joinLines(text);
}

bool IsUpdateKeyword(const QString& text)
{
    return text.trimmed().compare(QLatin1String("UPDQJTCPSRV"), Qt::CaseInsensitive) == 0;
}

QStringList SplitScriptLines(const QString& text, bool keepEmpty)
{
    QStringList statements;
    QStringList current;
    for (const QString& raw : text.split(kCrLf)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isCommentLine(line))
            continue;
        if (IsGoLine(line)) {
            if (!current.isEmpty() || keepEmpty)
                statements << current.join(kCrLf);
            current.clear();
            continue;
        }
        current << line;
    }
    // The end of the script ends its last statement.
    if (!current.isEmpty())
        statements << current.join(kCrLf);
    return statements;
}

QStringList SplitScript(const QString& text, bool keepEmpty)
{
    QStringList statements = SplitScriptLines(text, keepEmpty);
    for (QString& s : statements)
        CheckSQL(s);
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
    } else if (head == QLatin1String("DELETE") || head == QLatin1String("UPDATE") || head == QLatin1String("INSERT")) {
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
