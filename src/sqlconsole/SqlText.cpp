#include "sqlconsole/SqlText.h"

#include "core/Err.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString selfReferenceText(const QString& name)
{
    return QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：") + name;
}

QString tooLongText(const QString& name)
{
    return QStringLiteral("巨集展開後超過指令長度上限%1個字元：").arg(kMaxMacroExpandedLength) + name;
}

// True when a macro named in the text names itself, directly or through
// other macros: its expansion would not end, whatever its length.
bool namesItself(const QString& text, const SqlMacros& macros)
{
    const qsizetype n = macros.size();
    QList<QString> names(n);
    for (qsizetype i = 0; i < n; ++i)
        names[i] = macros.at(i).name.trimmed();
    auto named = [&names, n](const QString& in) {
        QList<qsizetype> out;
        for (qsizetype j = 0; j < n; ++j)
            if (!names.at(j).isEmpty() && in.contains(names.at(j), Qt::CaseInsensitive))
                out << j;
        return out;
    };
    enum Mark { Unseen, Open, Done };
    QList<Mark> mark(n, Unseen);
    // Depth first without recursion: a name on the open path again is a loop.
    for (const qsizetype root : named(text)) {
        if (mark.at(root) != Unseen)
            continue;
        QList<QPair<qsizetype, QList<qsizetype>>> path{{root, named(macros.at(root).text)}};
        mark[root] = Open;
        while (!path.isEmpty()) {
            auto& [at, next] = path.last();
            if (next.isEmpty()) {
                mark[at] = Done;
                path.removeLast();
                continue;
            }
            const qsizetype j = next.takeFirst();
            if (mark.at(j) == Open)
                return true;
            if (mark.at(j) == Unseen) {
                mark[j] = Open;
                path.append({j, named(macros.at(j).text)});
            }
        }
    }
    return false;
}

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

bool isLineEndChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// What a line is, judged from its start one character at a time (so that a
// line still being read can be asked): empty, a comment line ("--" first),
// a batch separator (GO, a repeat count, then at most a "--" comment), or a
// line of the statement.
class LineKind {
public:
    void read(QChar c, qsizetype pos)
    {
        const bool blank = c.isSpace();
        switch (m_state) {
        case Blank:
            if (blank)
                break;
            if (c == QLatin1Char('-')) {
                m_state = Dash;
                m_commentFrom = pos;
            } else {
                m_state = c == QLatin1Char('G') || c == QLatin1Char('g') ? G : Statement;
            }
            break;
        case Dash:
            m_state = c == QLatin1Char('-') ? CommentLine : Statement;
            break;
        case G:
            m_state = c == QLatin1Char('O') || c == QLatin1Char('o') ? Go : Statement;
            break;
        case Go:
        case GoBlank:
        case Count:
        case CountBlank:
            if (c == QLatin1Char('-')) {
                m_before = m_state;
                m_state = GoDash;
                m_commentFrom = pos;
            } else if (blank) {
                m_state = m_state == Go || m_state == GoBlank ? GoBlank : CountBlank;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && (m_state == GoBlank || m_state == Count)) {
                m_state = Count;
            } else {
                m_state = Statement;
            }
            break;
        case GoDash:
            m_state = c == QLatin1Char('-') ? GoComment : Statement;
            break;
        case GoComment:
            // A CR or LF inside the line ends the comment, as in a statement.
            if (isLineEndChar(c)) {
                m_state = m_before;
                read(c, pos);
            }
            break;
        case CommentLine:
        case Statement:
            break;
        }
    }

    bool isGo() const
    {
        return m_state == Go || m_state == GoBlank || m_state == Count || m_state == CountBlank || m_state == GoComment;
    }
    // Left out whole when the lines are joined.
    bool dropped() const { return m_state == Blank || m_state == CommentLine || isGo(); }
    // Where the comment that the line is, or that ends its GO, began; -1
    // when no such comment runs.
    qsizetype commentFrom() const { return m_state == CommentLine || m_state == GoComment ? m_commentFrom : -1; }

private:
    enum State { Blank, Dash, CommentLine, G, Go, GoBlank, Count, CountBlank, GoDash, GoComment, Statement };
    State m_state = Blank;
    State m_before = Go;
    qsizetype m_commentFrom = -1;
};

// What is open at a point of a statement's text: a quoted text or name
// (its closing character), /* */ comments (nested, as the stores' SQL
// nests them), a "--" comment (to its line's end, or to a CR or LF left
// inside the line).
struct LexState {
    QChar closer;
    int depth = 0;
    bool comment = false;
    qsizetype commentFrom = -1;
};

// One step over the character c (next after it): how many characters it
// took (a pair such as "--", "/*", "*/", '' or ]] goes whole), and whether
// they are kept for the store (a "--" comment is not).
int lexStep(LexState& s, QChar c, QChar next, qsizetype pos, bool* kept)
{
    *kept = true;
    if (s.comment) {
        if (!isLineEndChar(c)) {
            *kept = false;
            return 1;
        }
        s.comment = false;
        s.commentFrom = -1;
        return 1;
    }
    if (s.depth > 0) {
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            ++s.depth;
            return 2;
        }
        if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
            --s.depth;
            return 2;
        }
        return 1;
    }
    if (!s.closer.isNull()) {
        if (c == s.closer) {
            if (next == s.closer) // '' inside 'text', ]] inside [name]
                return 2;
            s.closer = QChar();
        }
        return 1;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        s.comment = true;
        s.commentFrom = pos;
        *kept = false;
        return 2;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        s.depth = 1;
        return 2;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        s.closer = c;
    else if (c == QLatin1Char('['))
        s.closer = QLatin1Char(']');
    return 1;
}

// Reads a script as its lines are joined into the one line a statement
// goes to the store as: lines split at CR LF; an empty line, a comment line
// and a GO line are left out whole; in the other lines a "--" comment is
// left out, so the line after it is still part of the statement; a quoted
// text or name or a /* */ comment is text, and runs on into the next kept
// line. It reads a piece at a time, so the point a text has reached can be
// asked (the macro expansion asks where a macro's text ends).
class ScriptReader {
public:
    explicit ScriptReader(QString* joined = nullptr) : m_joined(joined) { }

    // Reads text from i up to `to` (a pair that begins before it is read
    // whole); returns where it stopped.
    qsizetype read(QStringView text, qsizetype i, qsizetype to)
    {
        while (i < to) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (c == QLatin1Char('\r') && next == QLatin1Char('\n')) {
                endLine();
                i += 2;
                m_pos += 2;
                continue;
            }
            bool kept = true;
            const int n = lexStep(m_lex, c, next, m_pos, &kept);
            for (int k = 0; k < n; ++k) {
                m_kind.read(text.at(i + k), m_pos + k);
                if (kept && m_joined) {
                    // A comment left out between a lone CR and a lone LF
                    // does not make them a line end.
                    const QChar ch = text.at(i + k);
                    m_line += ch == QLatin1Char('\n') && m_line.endsWith(QLatin1Char('\r')) ? QChar(u' ') : ch;
                }
            }
            i += n;
            m_pos += n;
        }
        return i;
    }

    // The text's end ends its last line.
    void finish() { endLine(); }

    // How many characters were read.
    qsizetype position() const { return m_pos; }

    // Where the "--" comment running at this point began (as a position);
    // -1 when none runs.
    qsizetype commentFrom() const
    {
        const qsizetype line = m_kind.commentFrom();
        if (line >= 0)
            return line;
        return m_lex.comment ? m_lex.commentFrom : -1;
    }

private:
    void endLine()
    {
        if (m_kind.dropped()) {
            m_lex = m_atStart; // nothing of it counts
        } else {
            m_lex.comment = false;
            m_lex.commentFrom = -1;
            m_atStart = m_lex;
            const QString kept = m_line.trimmed();
            if (m_joined && !kept.isEmpty()) {
                *m_joined += kept;
                *m_joined += QLatin1Char(' ');
            }
        }
        m_line.clear();
        m_kind = LineKind();
    }

    QString* m_joined;
    QString m_line; // the kept characters of the line being read
    LexState m_atStart;
    LexState m_lex;
    LineKind m_kind;
    qsizetype m_pos = 0;
};

// The kept lines of a text, each without its "--" comment and followed by
// one blank: the one line a statement goes to the store as.
QString joinLines(const QString& text)
{
    QString joined;
    ScriptReader reader(&joined);
    reader.read(text, 0, text.size());
    reader.finish();
    return joined;
}

// The text with every occurrence of a macro's name (in any letters)
// replaced by the macro's text. A "--" comment that begins in the macro's
// text ends where that text ends: a line end follows the text there, so
// what is written after the name is still part of the statement and never
// runs into the macro's comment. Where the name stands inside a quoted text
// or a comment, the macro's "--" is part of that and nothing is added.
QString replaceName(const QString& text, const QString& name, const QString& macroText)
{
    QString out;
    out.reserve(text.size());
    ScriptReader reader;
    qsizetype read = 0; // of out
    qsizetype from = 0; // of text
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, from, Qt::CaseInsensitive)) {
        out += QStringView(text).sliced(from, at - from);
        from = at + name.size();
        // The last character stays unread: it may begin a pair with the
        // macro text's first.
        read = reader.read(out, read, out.size() - 1);
        ScriptReader past = reader;
        const QString tail = out.sliced(read) + macroText;
        const qsizetype textBegins = past.position() + (tail.size() - macroText.size());
        past.read(tail, 0, tail.size());
        out += macroText;
        if (past.commentFrom() >= textBegins)
            out += kCrLf;
    }
    out += QStringView(text).sliced(from);
    return out;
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
            const QString msg = selfReferenceText(macro->name.trimmed().toUpper());
            Err().raise(28, msg);
            if (error)
                *error = msg;
            return QString();
        }
        out = replaceName(out, token.toString(), macro->text);
        if (out.size() > kMaxMacroExpandedLength) {
            // The clerk is told which limit: a loop of macros, or a command
            // that is simply too long.
            const QString name = macro->name.trimmed().toUpper();
            const QString msg = namesItself(text, macros) ? selfReferenceText(name) : tooLongText(name);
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
    // Scripts from the database tools may carry a repeat count ("GO 5") and
    // a comment ("GO -- end"); neither is used, the line still only separates.
    LineKind kind;
    for (const QChar c : line)
        kind.read(c, 0);
    return kind.isGo();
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
    // What stands after the last GO line is never sent: an administrator
    // keeps a statement there that is not finished or not to run yet.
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
