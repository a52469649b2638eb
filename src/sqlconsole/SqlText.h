#pragma once
// Text rules of the SQL console: macro expansion, line cleaning, the agent
// update keyword and the cutting of a GO-separated script into statements.
// Pure functions over values, so the console and the script batch share them.
#include <QList>
#include <QString>
#include <QStringList>

// One macro: the name with its square brackets ("[T1]") and the text that
// stands for it. Both are kept in capitals.
struct SqlMacro {
    QString name;
    QString text;
    bool operator==(const SqlMacro&) const = default;
};
using SqlMacros = QList<SqlMacro>;

// The most replacements one expansion may make; a macro that names itself
// (directly or through another) reaches it and the expansion stops.
constexpr int kMaxMacroExpansions = 500;
// The longest text an expansion may give (in characters). Macros feeding on
// each other reach it, and so does a macro whose text alone is this long.
constexpr qsizetype kMaxMacroExpandedLength = 1000000;

// Replaces every known macro name in the text by its text. A "--" comment
// that a macro's text ends in ends with that text (a line end follows it),
// so what is written after the name is not taken into the comment. Returns
// an empty text for an empty or all-blank text. When the expansion does not
// end (a macro that names itself) or grows past kMaxMacroExpandedLength it
// returns an empty text and puts the message in *error (Err() is set too):
// the self-reference message when a macro named in the text names itself,
// else the length limit's, which says the limit.
QString CheckMacro(const QString& text, const SqlMacros& macros, QString* error = nullptr);

// Rewrites the text in place into one line: lines split at CR LF, trimmed,
// comment lines ("--" first) dropped, GO lines (IsGoLine) dropped, empty
// lines dropped, every kept line followed by one blank. A "--" comment
// later in a line ends at that line: it is left out, so the line after it
// stays part of the statement. A "--" inside a quoted text or name or a
// /* */ comment is text; /* */ comments nest, as in the stores' SQL. Every
// path that sends a script's lines to a store joins them here.
void CheckSQL(QString& text);

// True when a line (trimmed) is the batch separator: the word GO, any case,
// alone or followed by blanks and a repeat count ("GO 5"; the count is not
// used), and then at most a "--" comment ("GO -- end").
bool IsGoLine(const QString& line);

// True when the whole trimmed text is the agent update keyword "UPDQJTCPSRV".
bool IsUpdateKeyword(const QString& text);

// The statements of a GO-separated script, in order, each as its lines
// (trimmed, CR LF between them; comment and empty lines dropped). Every
// path that runs a script cuts it here. A statement is ended by its GO
// line only: the text after the last GO line is no statement and is never
// sent, so a script without any GO line has none. Empty statements (two GO
// lines in a row) give nothing, unless keepEmpty: then every GO line ends a
// statement, an empty one included (the multi-store batch counts it as a
// failed statement).
QStringList SplitScriptLines(const QString& text, bool keepEmpty = false);
// The same statements, each joined into one line by CheckSQL.
QStringList SplitScript(const QString& text, bool keepEmpty = false);

// How the script batch sends a statement, chosen by its first six
// characters. word is empty for a statement the batch does not send.
struct BatchWord {
    enum class Count { Keep, On, Off };
    QString word;     // wire word: "Select" or "SERVER"
    QString dbCode;   // "01" for SELECT, "00" for changes
    Count count = Count::Keep;
    bool sendable() const { return !word.isEmpty(); }
};
BatchWord BatchWordOf(const QString& statement);
