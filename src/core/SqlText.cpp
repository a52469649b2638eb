#include "core/SqlText.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QChar kQuote = QLatin1Char('\'');

QString quotedText(const QString& t)
{
    QString out;
    out.reserve(t.size() + 2);
    AppendQuotText(out, t);
    return out;
}

QString quoted(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("''");
    return quotedText(value.toString());
}

QString dateLiteral(const QVariant& value, const QString& dateQuote, const QString& provider)
{
    QDateTime dt;
    if (!ReadsAsDate(value, &dt))
        return QStringLiteral("NULL");
    // The separators are fixed, whatever the locale would use.
    const QString t = dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (dateQuote == QLatin1String("TO_DATE") || provider == QLatin1String("MSDAORA"))
        return QStringLiteral("TO_DATE('") + t + QStringLiteral("','YYYY/MM/DD HH24:MI:SS')");
    // Before the dialect is chosen the quote is "'".
    const QString q = dateQuote.isEmpty() ? QStringLiteral("'") : dateQuote;
    return q + t + q;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Republic-of-China year: at least two digits.
QString rocYear(int year)
{
    return twoDigits(year - 1911);
}

// A storable date from a Republic-of-China year text, month and day texts;
// "" when any part is not a number or the day does not exist.
QString fromRoc(const QString& y, const QString& m, const QString& d)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(y).hasMatch() || !digits.match(m).hasMatch() || !digits.match(d).hasMatch())
        return QString();
    const QString candidate = QStringLiteral("%1/%2/%3").arg(y.toInt() + 1911, 4, 10, QLatin1Char('0')).arg(m, d);
    return ParseDateText(candidate) ? candidate : QString();
}

// A Calendar pattern other than the named formats, read as a date pattern
// with the letters the office writes (YYYY, MM, DD in either case).
QString toQtPattern(const QString& format)
{
    QString p = format;
    for (QChar& c : p) {
        if (c == QLatin1Char('Y'))
            c = QLatin1Char('y');
        else if (c == QLatin1Char('D'))
            c = QLatin1Char('d');
        else if (c == QLatin1Char('m'))
            c = QLatin1Char('M');
    }
    return p;
}

} // namespace

QString Quot(const QVariant& value)
{
    return quoted(value);
}

QString QuotText(const QString& text)
{
    return quotedText(text);
}

QStringView QuotTrimmed(QStringView t)
{
    // Only blanks go: a tab or a line break at either end belongs to the
    // text the operator typed (a remark's last line) and is stored as such.
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.sliced(b, e - b);
}

void AppendQuotText(QString& out, QStringView text)
{
    const QStringView t = QuotTrimmed(text);
    // Written in one step (the statements of a register load quote
    // thousands of numbers), each quote inside doubled.
    qsizetype quotes = 0;
    for (const QChar c : t)
        quotes += c == kQuote ? 1 : 0;
    const qsizetype at = out.size();
    out.resize(at + t.size() + quotes + 2);
    QChar* p = out.data() + at;
    *p++ = kQuote;
    for (const QChar c : t) {
        *p++ = c;
        if (c == kQuote)
            *p++ = kQuote;
    }
    *p = kQuote;
}

QVariant QuotVar(const QVariant& value)
{
    return QVariant(quoted(value));
}

QString QuotName(const QString& name)
{
    return quotedText(TrimName(name));
}

QString QuotDate(const QVariant& value, const QString& provider)
{
    return dateLiteral(value, gDateQuote, provider);
}

QString QuotDate(const QVariant& value, const Dialect& dialect, const QString& provider)
{
    return dateLiteral(value, dialect.dateQuote, provider);
}

QString dateAddSep(const QVariant& value)
{
    const QString t = value.toString().trimmed();
    const QString& s = gDateSep;
    if (t.contains(s))
        return t;
    switch (t.size()) {
    case 6:
        return t.mid(0, 2) + s + t.mid(2, 2) + s + t.mid(4, 2);
    case 7:
        // A three-digit Republic-of-China year (from 2011 on), so that a
        // date shown as 1130501 can be typed back.
        if (gCalendar.startsWith(QLatin1Char('C')))
            return t.mid(0, 3) + s + t.mid(3, 2) + s + t.mid(5, 2);
        return QString();
    case 8:
        return t.mid(0, 4) + s + t.mid(4, 2) + s + t.mid(6, 2);
    default:
        return QString();
    }
}

QString DBDateDisp(const QVariant& value, const QString& format)
{
    QDateTime dt;
    if (!ReadsAsDate(value, &dt))
        return QString();
    return DBDateDisp(dt.date(), format);
}

namespace {
// n as exactly width digits (0 <= n).
void putDigits(QChar* out, int n, int width)
{
    for (int k = width - 1; k >= 0; --k, n /= 10)
        out[k] = QChar(u'0' + n % 10);
}
}

QString StoredDateText(const QDate& day, const QTime& time, bool withTime)
{
    QString text(withTime ? 19 : 10, Qt::Uninitialized);
    QChar* p = text.data();
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    putDigits(p, y, 4);
    p[4] = u'/';
    putDigits(p + 5, m, 2);
    p[7] = u'/';
    putDigits(p + 8, d, 2);
    if (withTime) {
        p[10] = u' ';
        putDigits(p + 11, time.hour(), 2);
        p[13] = u':';
        putDigits(p + 14, time.minute(), 2);
        p[16] = u':';
        putDigits(p + 17, time.second(), 2);
    }
    return text;
}

bool DBDateDispIsStored(const QString& format)
{
    const QString& f = format.isEmpty() ? gCalendar : format;
    return f == QLatin1String("YYYY/MM/DD") && gDateSep == QLatin1String("/");
}

QString DBDateDisp(const QDate& d, const QString& format)
{
    if (!d.isValid())
        return QString();
    const QString f = format.isEmpty() ? gCalendar : format;
    const QString& s = gDateSep;
    // The usual display, written digit by digit: lists show thousands of them.
    if (DBDateDispIsStored(format) && d.year() >= 1 && d.year() <= 9999)
        return StoredDateText(d, QTime(), false);
    const QString yyyy = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    const QString yy = twoDigits(d.year() % 100);
    const QString mm = twoDigits(d.month());
    const QString dd = twoDigits(d.day());
    if (f == QLatin1String("CCMMDD"))
        return rocYear(d.year()) + mm + dd;
    if (f == QLatin1String("CC/MM/DD"))
        return rocYear(d.year()) + s + mm + s + dd;
    if (f == QLatin1String("YYYY/MM/DD"))
        return yyyy + s + mm + s + dd;
    if (f == QLatin1String("YY/MM/DD"))
        return yy + s + mm + s + dd;
    if (f == QLatin1String("YYYY/MM"))
        return yyyy + QLatin1Char('/') + mm;
    if (f == QLatin1String("YYMMDD"))
        return yy + mm + dd;
    return d.toString(toQtPattern(f));
}

QString DBDateSave(const QVariant& value)
{
    // Blanks around a typed date are no part of it: the forms are told apart
    // by the length of what is left.
    const QString t = value.toString().trimmed();
    const int n = int(t.size());

    if (gCalendar == QLatin1String("CC/MM/DD") || gCalendar == QLatin1String("CCMMDD")) {
        // Years of two digits (to 2010) and three digits (from 2011), with
        // or without separators, so that any shown date can be typed back.
        // A separated form needs something other than a digit between its parts.
        auto separated = [&t](int a, int b) { return !t.at(a).isDigit() && !t.at(b).isDigit(); };
        switch (n) {
        case 6:
            return fromRoc(t.mid(0, 2), t.mid(2, 2), t.mid(4, 2));
        case 7:
            return fromRoc(t.mid(0, 3), t.mid(3, 2), t.mid(5, 2));
        case 8:
            return separated(2, 5) ? fromRoc(t.mid(0, 2), t.mid(3, 2), t.right(2)) : QString();
        case 9:
            return separated(3, 6) ? fromRoc(t.mid(0, 3), t.mid(4, 2), t.right(2)) : QString();
        default:
            return QString();
        }
    }
    if (gCalendar == QLatin1String("YYYY/MM/DD"))
        return (n == 10 && ParseDateText(t)) ? t : QString();
    const QString candidate = QStringLiteral("20") + t;
    return ParseDateText(candidate) ? candidate : QString();
}

bool ParseDateText(const QString& text, QDateTime* out, bool* hasTime)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}|\\d{2})([/-])(\\d{1,2})\\2(\\d{1,2})"
                       "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    int year = m.captured(1).toInt();
    if (m.capturedLength(1) == 2)
        year += 2000;
    const QDate date(year, m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid())
        return false;
    QTime time(0, 0, 0);
    const bool timed = m.capturedLength(5) > 0;
    if (timed) {
        int ms = 0;
        if (m.capturedLength(8) > 0)
            ms = m.captured(8).left(3).leftJustified(3, QLatin1Char('0')).toInt();
        time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.capturedLength(7) > 0 ? m.captured(7).toInt() : 0,
                     ms);
        if (!time.isValid())
            return false;
    }
    if (out)
        *out = QDateTime(date, time);
    if (hasTime)
        *hasTime = timed;
    return true;
}

bool ReadsAsDate(const QVariant& value, QDateTime* out, bool* hasTime)
{
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return false;
        if (out)
            *out = QDateTime(d, QTime(0, 0, 0));
        if (hasTime)
            *hasTime = false;
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return false;
        if (out)
            *out = dt;
        if (hasTime)
            *hasTime = true;
        return true;
    }
    default:
        if (!value.isValid() || value.isNull())
            return false;
        return ParseDateText(value.toString(), out, hasTime);
    }
}

QString CriteriaDateText(const QString& boxText)
{
    const QString stored = DBDateSave(boxText);
    return stored.isEmpty() ? boxText : stored;
}
