#include "core/Db.h"

#include "core/ConnText.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/SqliteFunctions.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <atomic>
#include <cctype>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>
#include <limits>

namespace {
QAtomicInt connectionCounter;

// Database failures carry the provider's native code where it is a number;
// otherwise a fixed code in the range the providers use for "command failed".
long errorNumber(const QSqlError& e)
{
    bool ok = false;
    long n = e.nativeErrorCode().toLong(&ok);
    if (ok && n != 0)
        return n;
    return -2147217900L;
}

void raiseSql(const QSqlError& e)
{
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("database error");
    Err().raise(RefusalNumber(text, errorNumber(e)), text);
}

int typeCodeOf(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::QDate:
        return adDBDate;
    case QMetaType::QTime:
        return adDBTime;
    case QMetaType::QDateTime:
        return adDBTimeStamp;
    case QMetaType::Bool:
        return adBoolean;
    case QMetaType::Short:
    case QMetaType::UShort:
        return adSmallInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return adInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return adBigInt;
    case QMetaType::Float:
        return adSingle;
    case QMetaType::Double:
        return adDouble;
    case QMetaType::QByteArray:
        return adLongVarBinary;
    default:
        return adVarChar;
    }
}
}

bool IsDateType(int typeCode)
{
    return typeCode == adDate || typeCode == adDBDate || typeCode == adDBTimeStamp;
}

// ---------------------------------------------------------------- RecordSet

namespace {
// PostgreSQL type numbers (pg_type.oid).
constexpr Oid kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kDateOid = 1082, kTimestampOid = 1114;

// The driver's result of a query run on the whole result (not row by row).
const PGresult* pgResultOf(const QSqlQuery& q)
{
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<PGresult* const*>(h.constData());
}

}

// How a PostgreSQL field's text, as the server sends it, reads as what the
// driver would make of it; Converted fields go through the driver.
enum class PgRead : quint8 { Converted, Text, Integer, Date, Timestamp };

struct RecordSet::Impl {
    std::unique_ptr<QSqlQuery> q;
    QSqlRecord rec;
    QList<int> types;
    bool open = false;
    bool atEnd = true;
    // PostgreSQL: the driver's whole result, read in place.
    const PGresult* pg = nullptr;
    QList<PgRead> pgRead;
    int pgRow = -1; // the current row of pg, kept as the record set moves
    int pgRows = 0;
    // Moving over pg's rows leaves the driver's query where it was; it is
    // taken to the current row when a value is read through it.
    bool queryBehind = false;
    QSqlQuery& atRow()
    {
        if (queryBehind) {
            q->seek(pgRow);
            queryBehind = false;
        }
        return *q;
    }

    // How the field reads on the current row; Converted when not in place.
    PgRead how(int i) const
    {
        return pg && pgRow >= 0 && i >= 0 && i < pgRead.size() ? pgRead.at(i) : PgRead::Converted;
    }
    // The field's text on the current row; nullptr when it is Null or is
    // not read in place.
    const char* pgText(int i, PgRead want, int* length) const
    {
        if (how(i) != want || PQgetisnull(pg, pgRow, i))
            return nullptr;
        if (length)
            *length = PQgetlength(pg, pgRow, i);
        return PQgetvalue(pg, pgRow, i);
    }
    bool pgIsNull(int i) const { return pg && i >= 0 && i < pgRead.size() && pgRow >= 0 && PQgetisnull(pg, pgRow, i); }
    void readInPlace()
    {
        if (q->isForwardOnly() || !(pg = pgResultOf(*q)))
            return;
        pgRow = q->at();
        pgRows = PQntuples(pg);
        const int n = std::min<int>(rec.count(), PQnfields(pg));
        pgRead.fill(PgRead::Converted, n);
        for (int i = 0; i < n; ++i) {
            const Oid type = PQftype(pg, i);
            if (PQfformat(pg, i) != 0)
                continue;
            if (rec.field(i).metaType().id() == QMetaType::QString)
                pgRead[i] = PgRead::Text;
            else if (type == kInt2Oid || type == kInt4Oid || type == kInt8Oid)
                pgRead[i] = PgRead::Integer;
            else if (type == kDateOid)
                pgRead[i] = PgRead::Date;
            else if (type == kTimestampOid)
                pgRead[i] = PgRead::Timestamp;
        }
    }
};

namespace {
struct IsoStamp {
    QDate day;
    int h = 0, mi = 0, s = 0;
    bool midnight() const { return h == 0 && mi == 0 && s == 0; }
};

// The digits of a fixed-width field, and whether all of them were digits,
// without a branch per character (loads read two dates per row).
struct DigitReader {
    const char* t;
    unsigned bad = 0;
    int at(int k)
    {
        const unsigned v = unsigned(static_cast<unsigned char>(t[k])) - unsigned('0');
        bad |= v > 9 ? 1u : 0u;
        return int(v);
    }
    int two(int k) { return at(k) * 10 + at(k + 1); }
};

// "YYYY-MM-DD" (a date) or "YYYY-MM-DD HH:MM:SS" (a time stamp) exactly,
// the ISO style the driver sets, naming a day and time that exist; anything
// else (fractions, zones, BC, infinity) is left to the driver.
bool readIsoStamp(const char* t, int length, bool stamp, IsoStamp* out)
{
    if (length != (stamp ? 19 : 10) || t[4] != '-' || t[7] != '-')
        return false;
    DigitReader r{t};
    const int y = r.two(0) * 100 + r.two(2), m = r.two(5), d = r.two(8);
    if (stamp) {
        if (t[10] != ' ' || t[13] != ':' || t[16] != ':')
            return false;
        out->h = r.two(11);
        out->mi = r.two(14);
        out->s = r.two(17);
        if (out->h > 23 || out->mi > 59 || out->s > 59)
            return false;
    }
    if (r.bad || y < 1)
        return false;
    // The day as QDate counts it (proleptic Gregorian), without asking the
    // calendar: loads read two of them per row.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    // Julian day of 1 January of year y is 1721426 + the days of the years before it.
    const qint64 before = y - 1;
    out->day = QDate::fromJulianDay(1721425 + 365 * before + before / 4 - before / 100 + before / 400 + kBefore[m - 1]
                                    + (m > 2 && leap ? 1 : 0) + d);
    return true;
}

// Well-formed UTF-8 written to out as UTF-16; the number of units, or -1
// for anything else (a malformed or overlong sequence, a surrogate, a byte
// order mark at the start), which QString::fromUtf8 then decodes its way.
qsizetype decodeUtf8(const char* text, qsizetype length, char16_t* out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = s + length;
    char16_t* o = out;
    auto cont = [&](int k) { return s + k < end && (s[k] & 0xC0) == 0x80; };
    while (s < end) {
        const unsigned c = *s;
        if (c < 0x80) {
            *o++ = char16_t(c);
            ++s;
        } else if (c >= 0xC2 && c < 0xE0 && cont(1)) {
            *o++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - s >= 3 && ((s[1] & 0xC0) << 8 | (s[2] & 0xC0)) == 0x8080) {
            const unsigned u = ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000) || (u == 0xFEFF && o == out))
                return -1;
            *o++ = char16_t(u);
            s += 3;
        } else if (c >= 0xF0 && c < 0xF5 && cont(1) && cont(2) && cont(3)) {
            const unsigned u = ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF)
                return -1;
            *o++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
            s += 4;
        } else {
            return -1;
        }
    }
    return o - out;
}
}

RecordSet::RecordSet() : d(std::make_unique<Impl>()) { }
RecordSet::~RecordSet() = default;
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;

bool RecordSet::isOpen() const
{
    return d && d->open;
}
bool RecordSet::eof() const
{
    return !isOpen() || d->atEnd;
}

void RecordSet::moveNext()
{
    if (!isOpen() || d->atEnd)
        return;
    if (d->pg) {
        // The driver's result holds every row: the next one is the result's.
        if (++d->pgRow < d->pgRows) {
            d->queryBehind = true;
            return;
        }
        d->pgRow = -1; // past the last row, as the driver's position reads
        d->atEnd = true;
        d->queryBehind = false;
        return;
    }
    d->atEnd = !d->q->next();
}

int RecordSet::fieldCount() const
{
    return isOpen() ? d->rec.count() : 0;
}
int RecordSet::size() const
{
    return isOpen() ? d->q->size() : -1;
}
QString RecordSet::fieldName(int i) const
{
    return isOpen() ? d->rec.fieldName(i) : QString();
}
int RecordSet::fieldType(int i) const
{
    return (isOpen() && i >= 0 && i < d->types.size()) ? d->types[i] : adEmpty;
}

int RecordSet::fieldIndex(const QString& name) const
{
    if (!isOpen())
        return -1;
    for (int i = 0; i < d->rec.count(); ++i)
        if (d->rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordSet::value(int i) const
{
    if (eof() || i < 0 || i >= d->rec.count())
        return {};
    QVariant v = d->atRow().value(i);
    return v.isNull() ? QVariant() : v;
}

QVariant RecordSet::value(const QString& name) const
{
    return value(fieldIndex(name));
}
bool RecordSet::isNull(int i) const
{
    if (!eof() && readsInPlace(i))
        return d->pgIsNull(i);
    return !value(i).isValid();
}

bool RecordSet::readsInPlace(int i) const
{
    return isOpen() && d->pg && i >= 0 && i < d->pgRead.size() && d->pgRead.at(i) != PgRead::Converted;
}

QString RecordSet::text(int i) const
{
    if (eof())
        return QString();
    // Text and whole numbers as the server sent them: what the driver's
    // value would give as text, without the value.
    int length = 0;
    if (const char* t = d->pgText(i, PgRead::Text, &length))
        return QString::fromUtf8(t, length);
    if (const char* t = d->pgText(i, PgRead::Integer, &length))
        return QString::fromLatin1(t, length);
    if (d->pgIsNull(i))
        return QString();
    return value(i).toString();
}

void RecordSet::appendText(int i, QString& out) const
{
    appendText(i, out, 0);
}

namespace {
// The server's UTF-8 text written as UTF-16 at p, which has room for length
// units (UTF-8 never takes fewer bytes than UTF-16 units); the units written.
qsizetype writeOtherText(const char* t, qsizetype length, char16_t* p, qsizetype k);

Q_ALWAYS_INLINE qsizetype writeText(const char* t, qsizetype length, char16_t* p)
{
    // Plain ASCII (most codes, numbers and names in Latin letters) is its
    // own text, widened straight, sixteen, eight or four bytes at a time
    // where it can; never a byte past the text is read.
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= length; k += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
        if (_mm_movemask_epi8(b))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k + 8), _mm_unpackhi_epi8(b, zero));
    }
    if (k + 8 <= length) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + k));
        if (!_mm_movemask_epi8(b)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), _mm_unpacklo_epi8(b, zero));
            k += 8;
        }
    }
    if (k + 4 <= length) {
        int w;
        std::memcpy(&w, t + k, 4);
        const __m128i b = _mm_cvtsi32_si128(w);
        if (!_mm_movemask_epi8(b)) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p + k), _mm_unpacklo_epi8(b, zero));
            k += 4;
        }
    }
#else
    for (; k + 8 <= length; k += 8) {
        quint64 w;
        std::memcpy(&w, t + k, 8);
        if (w & 0x8080808080808080ULL)
            break;
        for (int b = 0; b < 8; ++b)
            p[k + b] = static_cast<unsigned char>(t[k + b]);
    }
    if (k + 4 <= length) {
        quint32 w;
        std::memcpy(&w, t + k, 4);
        if (!(w & 0x80808080U)) {
            for (int b = 0; b < 4; ++b)
                p[k + b] = static_cast<unsigned char>(t[k + b]);
            k += 4;
        }
    }
#endif
    for (; k < length && static_cast<unsigned char>(t[k]) < 0x80; ++k)
        p[k] = static_cast<unsigned char>(t[k]);
    return k == length ? length : writeOtherText(t, length, p, k);
}

// The rest of writeText from the first byte that is no ASCII, at k.
qsizetype writeOtherText(const char* t, qsizetype length, char16_t* p, qsizetype k)
{
    const qsizetype units = decodeUtf8(t + k, length - k, p + k);
    if (units >= 0)
        return k + units;
    // Anything else decoded as QString::fromUtf8 decodes it (never more
    // units than bytes either: a bad byte becomes one replacement character).
    const QString text = QString::fromUtf8(t, length);
    std::copy_n(text.utf16(), text.size(), p);
    return text.size();
}
}

void RecordSet::appendText(int i, QString& out, char16_t before) const
{
    // Null reads as "" as an empty text does: the value alone tells,
    // without asking the result twice.
    const char* t = nullptr;
    qsizetype length = 0;
    const PgRead how = d->how(i);
    if (how == PgRead::Text || how == PgRead::Integer) {
        t = PQgetvalue(d->pg, d->pgRow, i);
        length = PQgetlength(d->pg, d->pgRow, i);
    }
    if (!t) {
        if (before)
            out += QChar(before);
        out += text(i);
        return;
    }
    if (length == 0) {
        if (before)
            out += QChar(before);
        return;
    }
    const int lead = before ? 1 : 0;
    const qsizetype at = out.size() + lead;
    out.resize(at + length);
    char16_t* p = reinterpret_cast<char16_t*>(out.data() + at);
    if (before)
        p[-1] = before;
    out.truncate(at + writeText(t, length, p));
}

namespace {
// appendTexts where the driver's texts do not allow one step.
void appendTextsOneByOne(const RecordSet& rs, const int* fields, int n, QString& out, qsizetype rowStart, int col,
                         quint32* ends)
{
    for (int k = 0; k < n; ++k) {
        rs.appendText(fields[k], out, col + k > 0 ? u'\t' : 0);
        ends[col + k] = quint32(out.size() - rowStart);
    }
}
}

void RecordSet::appendTexts(const int* fields, int n, QString& out, qsizetype rowStart, int col, quint32* ends) const
{
    // A run's lengths are held on the stack; a longer run goes in parts.
    constexpr int kPart = 24;
    for (; n > kPart; n -= kPart, fields += kPart, col += kPart)
        appendTexts(fields, kPart, out, rowStart, col, ends);
    if (n <= 0)
        return;
    // A row of the driver's result read in place is a current row of an
    // open record set (closing or passing the last row clears them).
    if (!d || !d->pg || d->pgRow < 0) {
        appendTextsOneByOne(*this, fields, n, out, rowStart, col, ends);
        return;
    }
    // Room for every field is made once: their byte counts bound their texts.
    const PGresult* const pg = d->pg;
    const int row = d->pgRow;
    int lengths[kPart];
    qsizetype room = 0;
    for (int k = 0; k < n; ++k) {
        const PgRead how = d->how(fields[k]);
        if (how != PgRead::Text && how != PgRead::Integer) {
            appendTextsOneByOne(*this, fields, n, out, rowStart, col, ends);
            return;
        }
        lengths[k] = PQgetlength(pg, row, fields[k]);
        room += 1 + lengths[k];
    }
    const qsizetype at = out.size();
    out.resize(at + room);
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* const rowText = start + rowStart;
    char16_t* p = start + at;
    for (int k = 0; k < n; ++k) {
        if (col + k > 0)
            *p++ = u'\t';
        if (lengths[k] > 0)
            p += writeText(PQgetvalue(pg, row, fields[k]), lengths[k], p);
        ends[col + k] = quint32(p - rowText);
    }
    out.truncate(p - start);
}

bool RecordSet::integer(int i, qint64* value) const
{
    // Null's text is empty, which reads as no number.
    if (!d || d->how(i) != PgRead::Integer)
        return false;
    const char* t = PQgetvalue(d->pg, d->pgRow, i);
    const int length = PQgetlength(d->pg, d->pgRow, i);
    const bool negative = t[0] == '-';
    const int k0 = negative ? 1 : 0;
    if (length == k0 || length - k0 > 19)
        return false;
    quint64 v = 0;
    for (int k = k0; k < length; ++k) {
        if (t[k] < '0' || t[k] > '9')
            return false;
        v = v * 10 + quint64(t[k] - '0');
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (v > limit)
        return false;
    *value = negative ? qint64(0 - v) : qint64(v);
    return true;
}

namespace {
// The server's text of a date ("YYYY-MM-DD") or time stamp ("YYYY-MM-DD
// HH:MM:SS"), exactly so, written at p (room for 19) in the stored layout;
// the units written, -1 when the text does not read so.
int writeStoredDate(const char* t, int length, bool stamp, RecordSet::DateLayout layout, char16_t* p, QDate* day)
{
    IsoStamp read;
    if (!readIsoStamp(t, length, stamp, &read))
        return -1;
    const bool midnight = read.midnight();
    using L = RecordSet::DateLayout;
    const bool withTime = layout == L::DayAndTime || (layout == L::DayAndTimeUnlessMidnight && !midnight);
    for (int k = 0; k < 10; ++k)
        p[k] = char16_t(t[k]);
    p[4] = p[7] = u'/';
    if (withTime) {
        // A date alone stands for its midnight.
        static const char kMidnight[] = " 00:00:00";
        const char* time = stamp ? t + 10 : kMidnight;
        for (int k = 0; k < 9; ++k)
            p[10 + k] = char16_t(time[k]);
    }
    if (day)
        *day = read.day;
    return withTime ? 19 : 10;
}
}

bool RecordSet::appendStoredDate(int i, QString& out, DateLayout layout, QDate* day) const
{
    if (!d)
        return false;
    const PgRead how = d->how(i);
    if (how != PgRead::Date && how != PgRead::Timestamp)
        return false;
    const qsizetype at = out.size();
    out.resize(at + 19);
    const int n = writeStoredDate(PQgetvalue(d->pg, d->pgRow, i), PQgetlength(d->pg, d->pgRow, i),
                                  how == PgRead::Timestamp, layout, reinterpret_cast<char16_t*>(out.data() + at), day);
    out.truncate(at + std::max(n, 0));
    return n >= 0;
}

int RecordSet::appendStoredDates(int first, int count, const DateLayout* layouts, QString& out, char16_t gap,
                                 quint32* ends) const
{
    if (eof() || !d->pg || d->pgRow < 0 || first < 0 || count < 1 || first + count > d->pgRead.size())
        return 0;
    const qsizetype at = out.size();
    out.resize(at + qsizetype(count) * 20);
    char16_t* const base = reinterpret_cast<char16_t*>(out.data());
    char16_t* p = base + at;
    int k = 0;
    for (; k < count; ++k) {
        const int f = first + k;
        const PgRead how = d->pgRead.at(f);
        if (how != PgRead::Date && how != PgRead::Timestamp)
            break;
        char16_t* const cell = f > 0 ? p + 1 : p;
        const int length = PQgetlength(d->pg, d->pgRow, f);
        int n = 0;
        if (length > 0 || !PQgetisnull(d->pg, d->pgRow, f)) {
            n = writeStoredDate(PQgetvalue(d->pg, d->pgRow, f), length, how == PgRead::Timestamp, layouts[k], cell,
                                nullptr);
            if (n < 0)
                break;
        }
        if (f > 0)
            *p = gap;
        p = cell + n;
        ends[k] = quint32(p - base);
    }
    out.truncate(p - base);
    return k;
}

bool RecordSet::dateTime(int i, QDate* date, QTime* time) const
{
    if (eof())
        return false;
    const PgRead how = d->how(i);
    if (how == PgRead::Date || how == PgRead::Timestamp) {
        // A time stamp without a zone is the local time it says.
        const int length = PQgetlength(d->pg, d->pgRow, i);
        IsoStamp stamp;
        if (readIsoStamp(PQgetvalue(d->pg, d->pgRow, i), length, how == PgRead::Timestamp, &stamp)) {
            *date = stamp.day;
            // Checked already: no need for QTime's own checks.
            *time = QTime::fromMSecsSinceStartOfDay(((stamp.h * 60 + stamp.mi) * 60 + stamp.s) * 1000);
            return true;
        }
        // Null is the one value the server sends as an empty text.
        if (length == 0)
            return false;
    } else if (d->pgIsNull(i)) {
        return false;
    }
    QDate day;
    QTime at(0, 0);
    const QVariant v = value(i);
    if (v.typeId() == QMetaType::QDate) {
        day = v.toDate();
    } else if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return false;
        day = dt.date();
        at = dt.time();
    } else {
        return false;
    }
    if (!day.isValid())
        return false;
    *date = day;
    *time = at;
    return true;
}

QString RecordSet::text(const QString& name) const
{
    return value(name).toString();
}

void RecordSet::close()
{
    if (!d)
        return;
    d->pg = nullptr;
    d->pgRow = -1;
    d->pgRead.clear();
    d->q.reset();
    d->open = false;
    d->atEnd = true;
}

// ------------------------------------------------------------- DbConnection

namespace {
// What an SQLite database name opens, read as the library reads it.
struct SqliteName {
    bool uri = false; // a "file:" URI
    bool inMemory = false; // ":memory:" or a URI's mode=memory: no file at all
    QString file; // otherwise the file, as a path
};

// "%HH" as the byte it stands for; a "%00" ends the part it is in, as
// the library has it.
QByteArray uriDecoded(QByteArrayView part)
{
    const auto digit = [](char c) { return QByteArrayView("0123456789abcdef").indexOf(char(tolower(uchar(c)))); };
    QByteArray out;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const qsizetype high = i + 2 < part.size() && part.at(i) == '%' ? digit(part.at(i + 1)) : -1;
        const qsizetype low = high >= 0 ? digit(part.at(i + 2)) : -1;
        if (low < 0) {
            out.append(part.at(i));
            continue;
        }
        if (high == 0 && low == 0)
            break;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return out;
}

// A name beginning "file:" (in these letters) is a URI: an authority, when
// there is one, is empty or "localhost"; the path runs to "?" or "#" and
// its %HH escapes are decoded; the query's "mode" may ask for memory.
SqliteName sqliteNameOf(const QString& name)
{
    SqliteName out;
    if (!name.startsWith(QLatin1String("file:"))) {
        out.inMemory = name == QLatin1String(":memory:");
        out.file = name;
        return out;
    }
    out.uri = true;
    const QByteArray text = name.toUtf8();
    qsizetype end = text.indexOf('#');
    if (end < 0)
        end = text.size();
    QByteArrayView rest = QByteArrayView(text).first(end).sliced(5);
    if (rest.startsWith("//")) {
        qsizetype path = rest.indexOf('/', 2);
        if (path < 0)
            path = rest.size();
        const QByteArrayView authority = rest.sliced(2, path - 2);
        if (!authority.isEmpty() && authority != "localhost")
            return out; // the library refuses it: no file
        rest = rest.sliced(path);
    }
    const qsizetype query = rest.indexOf('?');
    out.file = QString::fromUtf8(uriDecoded(query < 0 ? rest : rest.first(query)));
    out.inMemory = out.file == QLatin1String(":memory:");
    if (query < 0)
        return out;
    for (const QByteArray& pair : rest.sliced(query + 1).toByteArray().split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && uriDecoded(QByteArrayView(pair).first(eq)) == "mode"
            && uriDecoded(QByteArrayView(pair).sliced(eq + 1)) == "memory")
            out.inMemory = true;
    }
    return out;
}

// The file is there and begins with SQLite's header. An empty file would
// open as an empty database; read only, nothing of the file changes.
bool holdsSqliteDatabase(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static constexpr char header[] = "SQLite format 3"; // with its NUL, 16 bytes
    return f.read(sizeof header) == QByteArrayView(header, sizeof header);
}
}

// An SQLite statement's wait for another connection's lock: the library
// asks again and again while the lock is taken; the wait ends when the lock
// comes free or the command time-out has passed since the first ask. It
// blocks the statement's thread, as a PostgreSQL statement waits on the
// server, and turns no event loop.
struct DbConnection::LockWait {
    qint64 limitMs = -1; // -1: no limit
    bool gaveUp = false;
    std::atomic<int> waits{0};
    QElapsedTimer waited;

    static int ask(void* self, int count)
    {
        auto* w = static_cast<LockWait*>(self);
        if (count == 0) {
            w->waited.start();
            w->waits.fetch_add(1);
        }
        // Short pauses first (a lock held for a moment), then a tenth of a second.
        static constexpr int pauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        qint64 pause = count < int(std::size(pauses)) ? pauses[count] : 100;
        if (w->limitMs >= 0) {
            const qint64 left = w->limitMs - w->waited.elapsed();
            if (left <= 0) {
                w->gaveUp = true;
                return 0;
            }
            pause = qMin(pause, left);
        }
        sqlite3_sleep(int(pause));
        return 1;
    }
};

DbConnection::DbConnection()
    : m_name(QStringLiteral("tovconn%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_lockWait(std::make_unique<LockWait>())
{
}

DbConnection::~DbConnection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::setCommandTimeout(int seconds)
{
    m_cmdTimeout = seconds;
    applyCommandTimeout();
}

int DbConnection::lockWaits() const
{
    return m_lockWait->waits.load();
}

// PostgreSQL limits every statement of the session; 0 lifts the limit, as
// the time-out's 0 means. SQLite limits a statement's wait for another
// connection's lock alike. The other drivers give Qt no such setting.
void DbConnection::applyCommandTimeout()
{
    if (!isOpen())
        return;
    const qint64 limitMs = qint64(qMax(0, m_cmdTimeout)) * 1000;
    if (driverName() == QLatin1String("QSQLITE")) {
        const QVariant h = database().driver()->handle();
        sqlite3* handle
            = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
        if (!handle)
            return;
        m_lockWait->limitMs = limitMs > 0 ? limitMs : -1;
        sqlite3_busy_handler(handle, &LockWait::ask, m_lockWait.get());
        return;
    }
    if (driverName() != QLatin1String("QPSQL"))
        return;
    QSqlQuery q(database());
    q.exec(QStringLiteral("SET statement_timeout = %1").arg(limitMs));
}

void DbConnection::startStep()
{
    m_lockWait->gaveUp = false;
}

// SQLite says "database is locked" whether it waited or not; only a wait
// that ran out is the command time-out.
void DbConnection::raiseFailure(const QSqlError& e)
{
    if (!m_lockWait->gaveUp) {
        raiseSql(e);
        return;
    }
    m_lockWait->gaveUp = false;
    Err().raise(kErrCommandTimeout,
                QStringLiteral("canceling statement due to statement timeout: %1 after %2 s")
                    .arg(e.databaseText().trimmed())
                    .arg(m_lockWait->limitMs / 1000));
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
}

bool DbConnection::open()
{
    close();
    ConnTextInfo info;
    QString error;
    if (!ParseConnText(m_connStr, &info, &error)) {
        Err().raise(-2147467259L, error);
        return false;
    }
    bool uri = false;
    bool existingFile = false;
    if (m_existingFileOnly && info.driver == QLatin1String("QSQLITE")) {
        const SqliteName named = sqliteNameOf(info.database);
        if (!named.inMemory && !holdsSqliteDatabase(named.file)) {
            Err().raise(-2147467259L, QStringLiteral("no SQLite database file %1").arg(info.database));
            return false;
        }
        uri = named.uri;
        existingFile = !named.inMemory;
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(info.driver, m_name);
    if (!db.isValid()) {
        Err().raise(-2147467259L, QStringLiteral("database driver %1 is not available").arg(info.driver));
        return false;
    }
    db.setDatabaseName(info.database);
    if (!info.host.isEmpty())
        db.setHostName(info.host);
    if (info.port > 0)
        db.setPort(info.port);
    if (!info.user.isEmpty())
        db.setUserName(info.user);
    if (!info.password.isEmpty())
        db.setPassword(info.password);
    QString options = info.options;
    if (info.driver == QLatin1String("QPSQL") && m_connTimeout > 0) {
        if (!options.isEmpty())
            options += QLatin1Char(';');
        options += QStringLiteral("connect_timeout=%1").arg(m_connTimeout);
    } else if (info.driver == QLatin1String("QODBC") && m_connTimeout > 0) {
        if (!options.isEmpty())
            options += QLatin1Char(';');
        options += QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_connTimeout);
    } else if (info.driver == QLatin1String("QSQLITE")) {
        if (!options.isEmpty())
            options += QLatin1Char(';');
        options += QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, m_connTimeout) * 1000);
        // The file checked is the one the URI names, whether or not the
        // library reads every "file:" name as a URI on its own.
        if (uri)
            options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        raiseSql(db.lastError());
        return false;
    }
    // The library reads nothing of the file when it opens it. A file it can
    // open but not read (a read-only file with a transaction left in its
    // journal, which would have to be rolled back first) fails every
    // statement after; it fails the open instead, before anything uses it.
    // The read writes nothing, and the journal stays for the one who may
    // roll it back.
    if (existingFile) {
        QSqlQuery schema(db);
        if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError e = schema.lastError();
            schema.finish();
            db.close();
            raiseSql(e);
            return false;
        }
    }
    // The program's SQL uses a few SQL Server functions SQLite lacks.
    if (info.driver == QLatin1String("QSQLITE"))
        RegisterSqliteFunctions(db);
    applyCommandTimeout();
    return true;
}

bool DbConnection::isOpen() const
{
    QSqlDatabase db = database();
    return db.isValid() && db.isOpen();
}

void DbConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
}

QString DbConnection::provider() const
{
    ConnTextInfo info;
    QString error;
    if (ParseConnText(m_connStr, &info, &error))
        return info.provider;
    return QString();
}

QString DbConnection::driverName() const
{
    return database().driverName();
}

bool DbConnection::prepareQuery(QSqlQuery& q) const
{
    // PostgreSQL hands the whole result over at once (as psql does); row by
    // row its driver costs a result per row. The others stream the rows.
    q.setForwardOnly(q.driver() == nullptr || q.driver()->dbmsType() != QSqlDriver::PostgreSQL);
    return true;
}

bool DbConnection::execute(const QString& sql, int* rowsAffected)
{
    return execute(sql, QVariantList(), rowsAffected);
}

bool DbConnection::execute(const QString& sql, const QVariantList& values, int* rowsAffected)
{
    if (rowsAffected)
        *rowsAffected = 0;
    if (!isOpen()) {
        Err().raise(3704, QStringLiteral("the connection is closed"));
        return false;
    }
    QSqlQuery q(database());
    prepareQuery(q);
    // Without values the text runs as it stands.
    const QString text = SqliteSqlText(database(), sql);
    if (!values.isEmpty()) {
        if (!q.prepare(text)) {
            raiseSql(q.lastError());
            return false;
        }
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    startStep();
    if (!(values.isEmpty() ? q.exec(text) : q.exec())) {
        raiseFailure(q.lastError());
        return false;
    }
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

RecordSet DbConnection::query(const QString& sql)
{
    RecordSet rs;
    if (!isOpen()) {
        Err().raise(3704, QStringLiteral("the connection is closed"));
        return rs;
    }
    auto q = std::make_unique<QSqlQuery>(database());
    prepareQuery(*q);
    startStep();
    if (!q->exec(SqliteSqlText(database(), sql))) {
        raiseFailure(q->lastError());
        return rs;
    }
    rs.d->rec = q->record();
    for (int i = 0; i < rs.d->rec.count(); ++i)
        rs.d->types.append(typeCodeOf(rs.d->rec.field(i)));
    rs.d->open = true;
    rs.d->atEnd = !q->next();
    rs.d->q = std::move(q);
    rs.d->readInPlace();
    return rs;
}

RecordSet DbConnection::queryWithParam(const QString& sql, const QVariant& value)
{
    RecordSet rs;
    if (!isOpen()) {
        Err().raise(3704, QStringLiteral("the connection is closed"));
        return rs;
    }
    auto q = std::make_unique<QSqlQuery>(database());
    prepareQuery(*q);
    if (!q->prepare(SqliteSqlText(database(), sql))) {
        raiseSql(q->lastError());
        return rs;
    }
    q->addBindValue(value.toString().left(30));
    startStep();
    if (!q->exec()) {
        raiseFailure(q->lastError());
        return rs;
    }
    rs.d->rec = q->record();
    for (int i = 0; i < rs.d->rec.count(); ++i)
        rs.d->types.append(typeCodeOf(rs.d->rec.field(i)));
    rs.d->open = true;
    rs.d->atEnd = !q->next();
    rs.d->q = std::move(q);
    rs.d->readInPlace();
    return rs;
}

bool DbConnection::callProcedure(const QString& name, const QVariantList& inputs, QVariantMap* outputs)
{
    if (!isOpen()) {
        Err().raise(3704, QStringLiteral("the connection is closed"));
        return false;
    }
    // The database supplies the parameter list (names and directions), so
    // output parameters get their marks and are read back by name.
    struct Param {
        QString name;
        QSql::ParamType type;
    };
    QList<Param> params;
    {
        QSqlQuery list(database());
        list.setForwardOnly(true);
        list.prepare(QStringLiteral(
            "SELECT p.PARAMETER_NAME, p.PARAMETER_MODE FROM INFORMATION_SCHEMA.PARAMETERS p"
            " JOIN INFORMATION_SCHEMA.ROUTINES r ON r.SPECIFIC_NAME = p.SPECIFIC_NAME"
            " AND r.SPECIFIC_SCHEMA = p.SPECIFIC_SCHEMA"
            " WHERE LOWER(r.ROUTINE_NAME) = LOWER(?) AND p.ORDINAL_POSITION > 0 ORDER BY p.ORDINAL_POSITION"));
        list.addBindValue(name);
        if (list.exec()) {
            while (list.next()) {
                const QString mode = list.value(1).toString().trimmed().toUpper();
                params.append({list.value(0).toString(),
                               mode == QLatin1String("OUT")         ? QSql::Out
                                   : mode == QLatin1String("INOUT") ? QSql::InOut
                                                                    : QSql::In});
            }
        }
    }
    // Without a list (a database with no catalogue views) the inputs alone are passed.
    if (params.isEmpty())
        for (int i = 0; i < inputs.size(); ++i)
            params.append({QString(), QSql::InOut});

    QStringList marks;
    for (int i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(database());
    const QString text = QStringLiteral("{? = call %1(%2)}").arg(name, marks.join(QLatin1Char(',')));
    if (!q.prepare(text)) {
        raiseSql(q.lastError());
        return false;
    }
    q.bindValue(0, 0, QSql::Out);
    for (int i = 0; i < params.size(); ++i) {
        QVariant v = i < inputs.size() ? inputs[i] : QVariant();
        if (params[i].type == QSql::Out && !v.isValid())
            v = QVariant(QMetaType::fromType<QString>());
        q.bindValue(i + 1, v, params[i].type);
    }
    if (!q.exec()) {
        raiseSql(q.lastError());
        return false;
    }
    if (outputs) {
        outputs->clear();
        const QVariantList bound = q.boundValues();
        for (int i = 0; i < bound.size(); ++i) {
            outputs->insert(QString::number(i), bound[i]);
            if (i > 0 && i - 1 < params.size() && !params[i - 1].name.isEmpty())
                outputs->insert(params[i - 1].name, bound[i]);
        }
    }
    return true;
}

// Runs one transaction step of the database, reporting its failure.
bool DbConnection::transactionStep(bool (QSqlDatabase::*step)())
{
    QSqlDatabase db = database();
    startStep();
    if (!(db.*step)()) {
        raiseFailure(db.lastError());
        return false;
    }
    return true;
}

bool DbConnection::beginTransaction()
{
    // Every writer's transaction begins here.
    if (isOpen() && driverName() == QLatin1String("QSQLITE"))
        return execute(QStringLiteral("BEGIN IMMEDIATE"));
    return transactionStep(&QSqlDatabase::transaction);
}
bool DbConnection::beginReadCommitted()
{
    if (!beginTransaction())
        return false;
    const QString level = ReadCommittedSQL(m_dialect);
    if (level.isEmpty() || execute(level))
        return true;
    rollbackAfterFailure();
    return false;
}
void DbConnection::rollbackAfterFailure()
{
    const ErrObject failed = Err();
    rollback();
    Err() = failed;
}
bool DbConnection::commit()
{
    return transactionStep(&QSqlDatabase::commit);
}
bool DbConnection::rollback()
{
    return transactionStep(&QSqlDatabase::rollback);
}
