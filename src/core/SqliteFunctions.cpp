/*
 * Adds SQL functions to an open SQLite connection and rewrites statements so that they can reach
 * them. RegisterSqliteFunctions hands SQLite a table of callbacks; each reads its arguments from
 * sqlite3_value, and sets a result, a null or an error on the context. SqliteSqlText prepares the
 * statement text, turning calls of left and right into the registered tov_ names. Registration has
 * to happen on each connection before a statement using these functions runs there.
 */
#include "core/SqliteFunctions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace {
QString textArg(sqlite3_value* v)
{
    // The text is asked for before its byte count: sqlite3_value_text may convert the value, and
    // the count must be that of the converted UTF-8. A null pointer becomes a null string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because b is destroyed on
    // return.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// left(text, n) / right(text, n), counted in characters as SQL Server does.
void leftRight(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    // Refused here because QString::left and right return the whole string for a negative count. A
    // count past the end needs no check: it gives the whole text.
    if (n < 0) {
        sqlite3_result_error(ctx, "invalid length parameter passed to the left or right function", -1);
        return;
    }
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void sqlLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) { leftRight(ctx, argc, argv, true); }
void sqlRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) { leftRight(ctx, argc, argv, false); }

// Year, month and day of a stored date text; false when it is none.
bool dateParts(sqlite3_value* v, int* y, int* m, int* d)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    const QString s = textArg(v).trimmed();
    // "YYYY/MM/DD", "YYYY-MM-DD" or "YYYY/M/D", with or without a time.
    const QString datePart = s.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    // For "2024/3/5 10:00:00" the date part is "2024/3/5", which gives 2024, 3 and 5. Without
    // three parts at "/" the split is tried again at "-".
    QStringList f = datePart.split(QLatin1Char('/'));
    if (f.size() != 3)
        f = datePart.split(QLatin1Char('-'));
    if (f.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    *y = f[0].toInt(&ok1);
    *m = f[1].toInt(&ok2);
    *d = f[2].toInt(&ok3);
    // The outputs may already be overwritten when this is false, so a caller may use them only
    // after true.
    return ok1 && ok2 && ok3 && QDate(*y, *m, *d).isValid();
}

void datePart(sqlite3_context* ctx, int argc, sqlite3_value** argv, int which)
{
    int y = 0, m = 0, d = 0;
    // Text that is no real date, such as "2024/02/30", gives null just as a null argument does,
    // not an SQL error.
    if (argc != 1 || !dateParts(argv[0], &y, &m, &d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, which == 0 ? y : which == 1 ? m : d);
}

void sqlYear(sqlite3_context* ctx, int argc, sqlite3_value** argv) { datePart(ctx, argc, argv, 0); }
void sqlMonth(sqlite3_context* ctx, int argc, sqlite3_value** argv) { datePart(ctx, argc, argv, 1); }
void sqlDay(sqlite3_context* ctx, int argc, sqlite3_value** argv) { datePart(ctx, argc, argv, 2); }

// tov_lower(text): every letter in lower case, as PostgreSQL's lower() writes
// it (SQLite's own lower and LIKE know the Latin letters alone). Text of Latin
// characters alone, the common case, is folded byte by byte.
void sqlLower(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    if (!p) {
        sqlite3_result_null(ctx);
        return;
    }
    // In UTF-8 every byte of a character beyond ASCII has its high bit set, so one such byte sends
    // the text to the Unicode folding.
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = (uchar(p[i]) & 0x80) == 0;
    if (!ascii) {
        resultText(ctx, QString::fromUtf8(p, n).toLower());
        return;
    }
    QByteArray b(p, n);
    for (char& c : b)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}
}

bool RegisterSqliteFunctions(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    // The driver hands out its native handle in a QVariant. The type name is checked before the
    // cast below, since another driver's handle would be read as the wrong pointer type.
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
    if (!handle)
        return false;
    struct Fn { const char* name; int args; int flags; void (*fn)(sqlite3_context*, int, sqlite3_value**); };
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // reuse it. getdate is registered without it because its result changes with the clock.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    const Fn fns[] = {
        {"tov_left", 2, pure, sqlLeft},   {"tov_right", 2, pure, sqlRight}, {"year", 1, pure, sqlYear},
        {"month", 1, pure, sqlMonth},     {"day", 1, pure, sqlDay},         {"getdate", 0, SQLITE_UTF8, sqlGetDate},
        {"tov_lower", 1, pure, sqlLower},
    };
    bool ok = true;
    // The call stands before "&& ok", so the remaining functions are still registered after one
    // fails, while the result stays false.
    for (const Fn& f : fns)
        ok = sqlite3_create_function_v2(handle, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    return ok;
}

// Copies the text piece by piece: quoted runs, then words, then single characters. "Select left(a,
// 2) From t Left Join u" becomes "Select tov_left(a, 2) From t Left Join u"; the join word stays
// because no "(" follows it.
QString RewriteForSqlite(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int i = 0;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        // Quoted literals and names pass untouched ('' and "" inside them too).
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote does not close the run: in 'it''s left(' the scan steps over
                    // both quotes and goes on. Brackets have no such doubling here.
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j stops at n, and qMin keeps the copy within the text.
            out += sql.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (isWord(c)) {
            int j = i;
            while (j < n && isWord(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            // Blanks may stand between name and bracket, so "left (a, 2)" counts as a call too. k
            // only looks ahead; the blanks are copied by later rounds.
            int k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            const bool call = k < n && sql[k] == QLatin1Char('(');
            // A name after a dot belongs to something else, so "t.left(" is kept.
            const bool qualified = i > 0 && sql[i - 1] == QLatin1Char('.');
            if (call && !qualified
                && (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
                    || word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0))
                out += QStringLiteral("tov_") + word;
            else
                out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString SqliteSqlText(const QSqlDatabase& db, const QString& sql)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return sql;
    // A cheap test that spares most statements the character scan.
    if (!sql.contains(QLatin1String("left"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;
    return RewriteForSqlite(sql);
}
