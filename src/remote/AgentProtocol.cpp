/*
 * Builds the frames sent to an agent and takes its replies apart. Outgoing, PlanCommand turns a
 * typed command into a wire word and text, and ComposeFrame joins the fields, encodes them in code
 * page 950 and adds ETX. Incoming, CutFrame takes a frame off the receive buffer, ReadReply or
 * ReadReplyHead reads the fixed fields, and the payload goes to the decoder for record sets, file
 * lists, table names or a login. Between calls the only state is the caller's buffer; a
 * RecordScanner lives for one payload.
 */
#include "remote/AgentProtocol.h"

#include "app/Cp950.h"
#include "core/Dialect.h"
#include "core/SqlText.h"

#include <cmath>
#include <cstring>

namespace Agent {

// "AB" gives "AB" and two blanks, and an empty code four blanks. "ABCDE" gives a null string with
// ok false, since cutting it would name another code.
QString PadAPID(const QString& code, bool* ok)
{
    const QString c = code.trimmed();
    if (ok)
        *ok = c.size() <= 4;
    if (c.size() > 4)
        return QString();
    return c.leftJustified(4, QLatin1Char(' '));
}

// An empty result means refusal: a good frame holds at least its ETX. error may be null.
QByteArray ComposeFrame(const QString& apid, const QString& word, const QString& dbCode, const QString& text,
                        FrameError* error)
{
    if (error)
        *error = FrameError::None;
    QString frame;
    frame.reserve(apid.size() + word.size() + dbCode.size() + text.size());
    frame += apid;
    frame += word;
    frame += dbCode;
    frame += text;
    // ETX ends a frame, so one inside the text would cut it short at the receiver.
    if (frame.contains(QChar(kETX))) {
        if (error)
            *error = FrameError::HoldsETX;
        return QByteArray();
    }
    bool fits = false;
    QByteArray bytes = Cp950::encode(frame, &fits);
    if (!fits) {
        if (error)
            *error = FrameError::NotCp950;
        return QByteArray();
    }
    bytes.append(kETX);
    return bytes;
}

QString FrameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::HoldsETX:
        return QStringLiteral("指令中含有結束字元Chr(3)，無法傳送");
    case FrameError::NotCp950:
        return QStringLiteral("指令中含有無法以Big5傳送的字元");
    case FrameError::None:
        break;
    }
    return QString();
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, " -3.5e2x"
// gives -350 and "abc" gives 0.
double ReadNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    {
        // The usual number, a whole one of at most 15 digits (a count, a
        // port), is exact in a double and read here without the general
        // conversion; anything longer, with a point or an exponent, below.
        int j = i;
        const bool negative = j < n && text[j] == QLatin1Char('-');
        if (j < n && (negative || text[j] == QLatin1Char('+')))
            ++j;
        qint64 whole = 0;
        int digits = 0;
        // The loop lets a 16th digit in, which takes digits past 15 and sends the text to the
        // general path; qint64 still holds 16 digits.
        for (; j < n && digits <= 15; ++j, ++digits) {
            const char16_t c = text[j].unicode();
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + (c - u'0');
        }
        // The end of the text counts as a blank, so "12" is finished here, while "12.5" and "12e3"
        // go on below.
        const char16_t next = j < n ? text[j].unicode() : u' ';
        const bool goesOn = (next >= u'0' && next <= u'9') || next == u'.' || next == u'e' || next == u'E';
        if (digits > 0 && digits <= 15 && !goesOn)
            return negative ? -double(whole) : double(whole);
    }
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        num += text[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // isDigit also accepts the digits of other scripts; the test below 128 keeps to 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // An exponent continues the number only when digits follow it.
    if (i + 1 < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        int start = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            exp += text[j++];
        if (j > start)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double, such as "1e999", fails the conversion and gives 0.
    return ok ? v : 0;
}

// Rounds halves away from zero, so "2.5" gives 3. Anything beyond plus or minus 2147483647 gives
// 0, which keeps the result inside a 32-bit long.
long ReadWholeNumber(const QString& text)
{
    const double v = ReadNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return std::lround(v);
}

// The layout by position is 4 characters not kept here, 6 of word, 2 of status, 6 of count, then
// the payload. "ABCDSERVER00    12" gives word "SERVER", status "00", count 12 and no payload.
// Fields past the end of a short frame come out empty or 0; only a frame that ends before the
// status does is marked incomplete.
Reply ReadReply(const QString& frame)
{
    Reply r;
    r.word = frame.mid(4, 6);
    r.status = frame.mid(10, 2);
    r.count = ReadWholeNumber(frame.mid(12, 6));
    r.payload = frame.mid(18);
    r.incomplete = frame.size() < 12;
    return r;
}

// Reads the fixed fields without decoding the payload. Byte and character positions agree only
// while these bytes are below 0x80, so anything else returns false and leaves both outputs
// untouched.
bool ReadReplyHead(QByteArrayView frame, Reply* head, qsizetype* payloadAt)
{
    const qsizetype n = std::min<qsizetype>(frame.size(), 18);
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(frame[i]) >= 0x80)
            return false;
    const QString fixed = Cp950::decode(frame.first(n));
    if (fixed.size() != n)
        return false;
    *head = ReadReply(fixed);
    *payloadAt = n;
    return true;
}

// payloadAt has to be the value ReadReplyHead gave for this same frame.
void ReadPayload(QByteArrayView frame, qsizetype payloadAt, Reply* head)
{
    // The fixed fields are single bytes, so no character straddles where
    // the payload starts; a frame no longer than them keeps the empty
    // payload ReadReply gave.
    if (payloadAt < frame.size())
        head->payload = Cp950::decode(frame.sliced(payloadAt));
}

// Takes the first frame off the buffer, without its ETX. With no ETX yet it returns false and
// leaves the buffer alone, so the next bytes can be appended. A byte search is enough, because the
// second byte of a double-byte character in code page 950 is never that low. A null frame drops
// the data.
bool CutFrame(QByteArray& buffer, QByteArray* frame)
{
    const qsizetype end = buffer.indexOf(kETX);
    if (end < 0)
        return false;
    if (end == buffer.size() - 1) {
        // The usual case, a reply that came whole: moved out, not copied.
        if (frame) {
            *frame = std::move(buffer);
            frame->chop(1);
        }
        // Gives the moved-from buffer a defined empty state, and also drops the bytes when frame
        // is null.
        buffer = QByteArray();
        return true;
    }
    if (frame)
        *frame = buffer.left(end);
    // What follows the ETX belongs to the next frame and stays: "ab", ETX, "cd" leaves "cd".
    buffer.remove(0, end + 1);
    return true;
}

QString DecodeFrame(const QByteArray& bytes)
{
    return Cp950::decode(bytes);
}

// The setting is a decimal character code: "59" gives ';'. An empty or non-numeric setting reads
// as 0 and also falls back to ';'.
QChar RecordSeparator(const QString& recordEndSetting)
{
    const long code = ReadWholeNumber(recordEndSetting);
    // Only a single-byte character can separate records in code page 950
    // text; a larger code would be half of a double-byte character.
    if (code > 0 && code < 128)
        return QChar(char16_t(code));
    return QLatin1Char(';');
}

namespace {

// Cuts a record-set payload into records and cells in one pass over its
// text, which comes in pieces (a record may span two). Record 0 gives the
// column count; a record starting "DBType_" with one letter per column
// gives the types; the last record, when it starts "RECORD_", is the
// trailer. Every other record is a row: its text up to the last kept cell
// is stored as it came, with its cell ends.
class RecordScanner {
public:
    explicit RecordScanner(QChar separator) : m_sep(separator) { }

    // Text after the last separator waits in m_carry, as the next piece may continue it. With ';'
    // as separator the pieces "a;b" and "c;d" give the records "a" and "bc", and "d" waits for
    // finish().
    void feed(QStringView text)
    {
        if (text.isEmpty())
            return;
        m_any = true;
        m_chars += text.size();
        qsizetype pos = 0;
        for (;;) {
            const qsizetype end = text.indexOf(m_sep, pos);
            if (end < 0) {
                m_carry.append(text.sliced(pos));
                return;
            }
            if (m_carry.isEmpty()) {
                // The usual record is a view into the piece and needs no copy; only one that spans
                // two pieces is joined in m_carry.
                record(text.sliced(pos, end - pos));
                if (m_giveUp)
                    return;
            } else {
                m_carry.append(text.sliced(pos, end - pos));
                record(m_carry);
                m_carry.resize(0);
                if (m_giveUp)
                    return;
            }
            pos = end + 1;
        }
    }

    // Refuses, as RecordSetFits does, a record set of more cells than
    // cellLimit or than twice its characters (plus one), or whose grid
    // would cost more than its characters allow; moreBytes: the bytes still
    // to come, each at most one character. Cells and the grid's cost only
    // grow, so a payload found too large half-way is too large.
    void setLimit(qint64 cellLimit) { m_cellLimit = cellLimit; }
    bool tooLarge(qint64 moreBytes) const
    {
        if (m_cellLimit < 0 || !m_any)
            return false;
        const qint64 cells = qint64(m_rs.columns) * m_records;
        // The second test stops a wide header followed by bare separators: 1000 columns and 5000
        // empty records make 5,001,000 cells from 5,999 characters, far above the 12,000 allowed.
        return cells > m_cellLimit || cells > 2 * (m_chars + moreBytes + 1)
            || GridBytes(m_records, cells, m_chars) > GridBytesAllowed(m_chars + moreBytes);
    }
    // The bytes of the payload after the piece fed next.
    void setBytesToCome(qint64 bytes) { m_moreBytes = bytes; }
    bool gaveUp() const { return m_giveUp; }

    // Call it once, after the last piece, since the result is moved out. It can still give up, so
    // gaveUp() has to be read after it.
    RecordSet finish()
    {
        if (!m_any)
            return std::move(m_rs);
        // What follows the last separator is a record even when empty, so records number
        // separators plus one, just as countCells has it.
        record(m_carry);
        m_carry.resize(0);
        m_moreBytes = 0;
        if (tooLarge(0)) {
            m_giveUp = true;
            return RecordSet();
        }
        // Still held here means it was the last record. The 7 skips "RECORD_", so "RECORD_25"
        // gives 25.
        if (!m_trailer.isNull()) {
            m_rs.hasTrailer = true;
            m_rs.trailer = ReadWholeNumber(m_trailer.mid(7));
        }
        if (!m_rs.haveType)
            m_rs.types.clear();
        m_rs.rows.squeeze();
        return std::move(m_rs);
    }

private:
    void record(QStringView rec)
    {
        // Record 0 fixes the column count for the whole set: "A", TAB, "B" gives 2. It then goes
        // on through the steps below and is normally stored as the header row.
        if (m_first) {
            m_first = false;
            m_rs.empty = false;
            m_rs.columns = int(rec.count(QLatin1Char('\t'))) + 1;
            m_rs.rows = GridRows(m_rs.columns);
            m_ends.resize(m_rs.columns);
        }
        // Type and trailer records count too, so that the limits here agree with RecordSetFits.
        // The test comes before the record is stored.
        ++m_records;
        if (m_cellLimit >= 0 && tooLarge(m_moreBytes)) {
            m_giveUp = true;
            return;
        }
        // A "RECORD_" record held back is the trailer only when it is the last.
        if (!m_trailer.isNull()) {
            const QString held = std::move(m_trailer);
            // Null, not merely empty, is what says that no record is held.
            m_trailer = QString();
            row(held);
        }
        if (rec.startsWith(QLatin1String("DBType_"))) {
            const QStringList letters = rec.sliced(7).toString().split(QLatin1Char('\t'));
            // A type record with the wrong number of letters is ignored; it does not become a row
            // either.
            if (letters.size() == m_rs.columns) {
                m_rs.typeLetters = letters;
                m_rs.types.clear();
                // types gets exactly one character per column, a blank for an unknown letter,
                // while typeLetters keeps the text as it came.
                for (const QString& l : letters)
                    m_rs.types += (l == QLatin1String("D") || l == QLatin1String("N") || l == QLatin1String("C"))
                        ? l.at(0)
                        : QLatin1Char(' ');
                m_rs.haveType = true;
            }
            return;
        }
        if (rec.startsWith(QLatin1String("RECORD_"))) {
            m_trailer = rec.toString();
            return;
        }
        row(rec);
    }

    // A record with more fields than columns keeps only what fits, one with
    // fewer leaves the last cells empty.
    void row(QStringView rec)
    {
        const int cols = m_rs.columns;
        const char16_t* p = rec.utf16();
        const qsizetype n = rec.size();
        quint32* ends = m_ends.data();
        int c = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            // ends[c] is where cell c stops, the position of its TAB. Reaching the last column's
            // TAB means surplus fields follow, and the loop stops there.
            if (p[i] == u'\t') {
                ends[c++] = quint32(i);
                if (c == cols)
                    break;
            }
        }
        const qsizetype cut = c == cols ? i : n;
        if (c < cols)
            ends[c++] = quint32(n);
        // With 3 columns, "a", TAB, "bb" has ends 1 and 4 and one cell missing: a TAB is added and
        // the third end is 5. With four one-letter fields the text is cut at 5 and the ends are 1,
        // 3 and 5.
        const int missing = cols - c;
        QString text(cut + missing, Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(text.data());
        std::copy(p, p + cut, o);
        for (int k = 0; k < missing; ++k) {
            o[cut + k] = u'\t';
            ends[c] = ends[c - 1] + 1;
            ++c;
        }
        m_rs.rows.appendLaidOut(std::move(text), ends);
    }

    QChar m_sep;
    RecordSet m_rs;
    QString m_carry; // the start of a record the next piece ends
    QString m_trailer; // a "RECORD_" record, null when none is held
    QList<quint32> m_ends;
    bool m_first = true;
    bool m_any = false;
    qint64 m_chars = 0; // characters fed so far
    qint64 m_records = 0; // records met so far
    qint64 m_cellLimit = -1; // < 0: no limit
    qint64 m_moreBytes = 0; // bytes of the payload not fed yet
    bool m_giveUp = false;
};

// Decoding a piece at a time keeps the decoded text small; a piece ends
// after a byte below 0x40 that follows a byte below 0x80, where the code
// page starts a new character whatever came before.
constexpr qsizetype kPieceBytes = 64 * 1024;

// Returns the position after the piece. It looks back from 64 KB for a place to cut, then forward,
// and takes all the rest when there is none. A piece found by looking back has at least two bytes,
// so the caller's loop moves on.
qsizetype pieceEnd(QByteArrayView bytes, qsizetype from)
{
    const qsizetype n = bytes.size();
    if (n - from <= kPieceBytes)
        return n;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype j = from + kPieceBytes - 1; j > from; --j)
        if (p[j] < 0x40 && p[j - 1] < 0x80)
            return j + 1;
    for (qsizetype j = from + kPieceBytes; j < n; ++j)
        if (p[j] < 0x40 && p[j - 1] < 0x80)
            return j + 1;
    return n;
}

} // namespace

// Sets no limit, so a caller that needs one has to ask RecordSetFits first.
RecordSet DecodeRecordSet(const QString& payload, QChar separator)
{
    RecordScanner scanner(separator);
    scanner.feed(payload);
    return scanner.finish();
}

RecordSet DecodeRecordSetBytes(QByteArrayView payload, QChar separator, qint64 cellLimit, bool* refused)
{
    RecordScanner scanner(separator);
    scanner.setLimit(cellLimit);
    QString piece;
    for (qsizetype at = 0; at < payload.size();) {
        const qsizetype end = pieceEnd(payload, at);
        Cp950::decodeInto(payload.sliced(at, end - at), piece);
        // Has to be set before feed, which tests the limits at each record using this number.
        scanner.setBytesToCome(payload.size() - end);
        scanner.feed(piece);
        if (scanner.gaveUp())
            break;
        at = end;
    }
    // finish() can refuse the set as well, so refused is taken from gaveUp() only afterwards.
    RecordSet rs = scanner.gaveUp() ? RecordSet() : scanner.finish();
    if (refused)
        *refused = scanner.gaveUp();
    return rs;
}

namespace {
// The fields of a record (record 0's TABs plus one, or columns when given)
// and the records of a payload, counted in one pass without decoding.
void countCells(const QString& payload, QChar separator, int columns, qint64* fields, qint64* records)
{
    *fields = columns > 0 ? columns : 1;
    *records = 1;
    bool firstRecord = true;
    for (QChar c : payload) {
        if (c == separator) {
            ++*records;
            firstRecord = false;
        } else if (firstRecord && columns <= 0 && c == QLatin1Char('\t')) {
            ++*fields;
        }
    }
}

// A row's text object, its allocation and the grid's data for the row.
constexpr qint64 kRowBytes = 64;
constexpr qint64 kCellBytes = 4;
constexpr qint64 kGridAllowanceBytes = 64 * 1024 * 1024;
} // namespace

// Counts the cells of the full grid, not the fields received: "a", TAB, "b;c" has 2 columns and 2
// records, so 4 cells.
qint64 RecordSetCells(const QString& payload, QChar separator, int columns)
{
    if (payload.isEmpty())
        return 0;
    qint64 fields = 0, records = 0;
    countCells(payload, separator, columns, &fields, &records);
    return fields * records;
}

bool RecordSetFits(const QString& payload, QChar separator, qint64 cellLimit, int columns)
{
    if (payload.isEmpty())
        return true;
    qint64 fields = 0, records = 0;
    countCells(payload, separator, columns, &fields, &records);
    const qint64 cells = fields * records;
    const qint64 chars = payload.size();
    // The same three tests as RecordScanner::tooLarge, the other way round; a change to one
    // belongs in both. Unlike there, a negative cellLimit does not mean unlimited.
    return cells <= cellLimit && cells <= 2 * (chars + 1)
        && GridBytes(records, cells, chars) <= GridBytesAllowed(chars);
}

// An estimate, with two bytes for each UTF-16 character: 10 rows, 40 cells and 200 characters give
// 640 + 160 + 400 = 1200.
qint64 GridBytes(qint64 rows, qint64 cells, qint64 chars)
{
    return rows * kRowBytes + cells * kCellBytes + 2 * chars;
}

// The fixed 64 MB leaves room for small replies with many short rows; beyond it the allowance
// grows by 3 bytes per character of the reply.
qint64 GridBytesAllowed(qint64 replySize)
{
    return kGridAllowanceBytes + 3 * replySize;
}

QString RecordSetTooLargeText(qint64 cells)
{
    return QStringLiteral("分店回應的資料量過大(") + QString::number(cells) + QStringLiteral("格)，未載入表格");
}

QString FileNamePart(const QString& path)
{
    const qsizetype a = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype b = path.lastIndexOf(QLatin1Char('/'));
    // Whichever slash comes last counts. A path without one is returned whole, and one that ends
    // in a slash gives an empty name.
    const qsizetype p = std::max(a, b);
    return p < 0 ? path : path.mid(p + 1);
}

// Always four columns: surplus fields are dropped and missing ones filled with empty text. No type
// or trailer record is looked for.
RecordSet DecodeFileList(const QString& payload, QChar separator)
{
    RecordSet rs;
    rs.columns = 4;
    rs.rows = GridRows(4);
    if (payload.isEmpty())
        return rs;
    rs.empty = false;
    const QStringList records = payload.split(separator);
    rs.rows.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        QStringList fields = records[i].split(QLatin1Char('\t'));
        if (fields.size() > 4)
            fields.erase(fields.begin() + 4, fields.end());
        while (fields.size() < 4)
            fields.append(QString());
        // Record 0 holds the headings and keeps its text; the later ones lose their directory
        // part.
        if (i > 0)
            fields[0] = FileNamePart(fields[0]);
        rs.rows.append(std::move(fields));
    }
    return rs;
}

QStringList DecodeTableList(const QString& payload, QChar separator)
{
    QStringList names;
    for (const QString& record : payload.split(separator)) {
        // Blank records are skipped, so a separator at the end adds no name.
        const QString name = record.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString TableCountText(long count)
{
    return QStringLiteral("此資料庫共有") + QString::number(count) + QStringLiteral("個TABLE");
}

// The blanks around From matter: TagAfterSuccess looks for them to find the table name.
QString FieldListStatement(const QString& fields, const QString& tableName)
{
    return QStringLiteral("Select ") + fields + QStringLiteral(" From ") + tableName;
}

QString RecordSetMessage(const QString& wordUpper, const RecordSet& rs)
{
    if (rs.empty)
        return QStringLiteral("無資料");
    if (wordUpper != QLatin1String("SELECT"))
        return QStringLiteral("查詢完成");
    QString msg = QStringLiteral("資料筆數：") + QString::number(rs.dataRows());
    // Shows both numbers when they differ, for instance 98 rows received with a trailer of 100.
    if (rs.hasTrailer && rs.trailer != rs.dataRows())
        msg += QStringLiteral("(回傳資料筆數有誤：") + QString::number(rs.trailer) + QLatin1Char(')');
    return msg;
}

// "ABC5.1_XYZ" gives storeDB "ABC", version "5.1", menuDB "XYZ" and tag "ABC5.1". Without "_"
// there is no menu part, and with nothing after the third character the version is empty.
LoginInfo ReadLogin(const QString& payload)
{
    LoginInfo li;
    li.storeDB = payload.left(3);
    QString p = payload;
    const qsizetype us = payload.indexOf(QLatin1Char('_'));
    if (us >= 0) {
        li.hasMenu = true;
        li.menuDB = payload.mid(us + 1);
        p = payload.left(us);
    }
    li.version = p.size() < 4 ? QString() : p.mid(3);
    li.tag = p;
    return li;
}

// Gives "AB(ABC_XYZ)" with a menu part and "AB(ABC)" without.
QString LoginStatusText(const QString& systemCode, const LoginInfo& login)
{
    QString s = systemCode + QLatin1Char('(') + login.storeDB;
    if (login.hasMenu)
        s += QLatin1Char('_') + login.menuDB;
    return s + QLatin1Char(')');
}

// Returns -1, 0 or 1. Parts compare as numbers, so "5.10" is above "5.9", and missing parts count
// as 0, so "5" equals "5.0". An empty version is below any other.
int CompareVersions(const QString& a, const QString& b)
{
    const QString ta = a.trimmed(), tb = b.trimmed();
    if (ta.isEmpty() || tb.isEmpty())
        return ta.isEmpty() == tb.isEmpty() ? 0 : (ta.isEmpty() ? -1 : 1);
    const QStringList pa = ta.split(QLatin1Char('.')), pb = tb.split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double x = i < pa.size() ? ReadNumber(pa[i]) : 0;
        const double y = i < pb.size() ? ReadNumber(pb[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The word is what stands before the first blank, in upper case. A command without a blank is
// turned down, so even a word that needs no argument must be followed by one. Each wire word has
// six characters, the width ReadReply gives the word field. Unless a branch changes it, text stays
// the whole command, word included.
CommandPlan PlanCommand(const QString& command, const QString& agentVersion)
{
    CommandPlan plan;
    const qsizetype blank = command.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        plan.outcome = CommandPlan::NoBlank;
        return plan;
    }
    const QString w = command.left(blank).toUpper();
    plan.word = w;
    plan.text = command;
    plan.outcome = CommandPlan::Send;
    auto is = [&w](std::initializer_list<const char*> words) {
        for (const char* x : words)
            if (w == QLatin1String(x))
                return true;
        return false;
    };
    if (w == QLatin1String("SELECT")) {
        plan.wireWord = QStringLiteral("Select");
    } else if (is({"DELETE", "UPDATE", "INSERT", "DROP"})) {
        plan.wireWord = QStringLiteral("SERVER");
        plan.showCount = ShowCount::On;
    } else if (w == QLatin1String("UPDNEXTDAY")) {
        plan.wireWord = QStringLiteral("SERVER");
        // An empty agent version also counts as older than 5.1 and is refused.
        if (CompareVersions(agentVersion, QStringLiteral("5.1")) < 0) {
            plan.outcome = CommandPlan::VersionTooOld;
            return plan;
        }
        plan.text = QStringLiteral("update xxparam set paramvalue = ") + Quot(command.mid(blank + 1).trimmed())
            + QStringLiteral(" where paramid = 'UPDNextDay' ");
        plan.showCount = ShowCount::On;
    } else if (is({"CREATE", "ALTER"})) {
        plan.wireWord = QStringLiteral("SERVER");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LSFILE")) {
        plan.wireWord = QStringLiteral("LSFILE");
        // "LSFILE C:\DATA" gets a closing backslash; a text with a dot, such as "LSFILE C:\*.TXT",
        // goes as typed.
        if (!command.contains(QLatin1Char('.')) && !command.endsWith(QLatin1Char('\\')))
            plan.text += QLatin1Char('\\');
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("FILEDELETE")) {
        plan.wireWord = QStringLiteral("DELRFL");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("SHUTDOWN")) {
        plan.wireWord = QStringLiteral("SHUTTM");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LISTINDEX")) {
        plan.wireWord = QStringLiteral("LSTIDX");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("EXECFILE")) {
        plan.wireWord = QStringLiteral("EXECFL");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("RESTART")) {
        plan.wireWord = QStringLiteral("RSTART");
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("SCHEMA")) {
        plan.wireWord = QStringLiteral("SCHEMA");
        plan.schemaTag = true;
        plan.showCount = ShowCount::Off;
    } else if (w == QLatin1String("LOADMENU")) {
        plan.wireWord = QStringLiteral("DLMENU");
        plan.showCount = ShowCount::On;
    } else if (is({"FTPGET", "FTPPUT", "LSINFO", "DDMENU", "UPDDAT", "UPDPWD", "RENAME", "GETREG"})) {
        plan.wireWord = w;
        plan.showCount = ShowCount::Off;
    } else {
        // word and text stay filled in, so the caller must go by outcome.
        plan.outcome = CommandPlan::Unsupported;
        plan.wireWord.clear();
    }
    return plan;
}

QString UnsupportedCommandText()
{
    return QStringLiteral("本程式不支援這個SQL指令");
}

QString VersionTooOldText()
{
    return QStringLiteral("TCPSrv版本不支援此指令 ");
}

// For "select * from SALE where x = 1" and readerTag "HAVETYPE" the tag becomes "HAVETYPE_SALE";
// without " From " readerTag stays as it is. "SCHEMA sale" gives "SCHEMA_SALE", and other reply
// words give no tag.
QString TagAfterSuccess(const QString& replyWordUpper, const QString& command, const QString& readerTag)
{
    if (replyWordUpper == QLatin1String("SELECT")) {
        const QString t = command.trimmed();
        const qsizetype i = t.indexOf(QLatin1String(" From "), 0, Qt::CaseInsensitive);
        if (i < 0)
            return readerTag;
        // Skips " From" but not its last blank, which trimmed removes with any others before the
        // table name.
        const QString rest = t.mid(i + 5).trimmed();
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        return readerTag + QLatin1Char('_') + (blank < 0 ? rest : rest.left(blank));
    }
    if (replyWordUpper == QLatin1String("SCHEMA")) {
        const QString name = command.mid(6).trimmed().toUpper();
        return name.isEmpty() ? QStringLiteral("SCHEMA") : QStringLiteral("SCHEMA_") + name;
    }
    return QString();
}

// w has to be in upper case. The count is used only for SERVER, and only when showCount asks for
// it.
QString PlainReplyMessage(const QString& w, const Reply& reply, bool showCount)
{
    if (w == QLatin1String("SERVER")) {
        QString m = QStringLiteral("執行完成");
        if (showCount) {
            m.reserve(24);
            m += u"，共有";
            m += QString::number(reply.count);
            m += u"筆記錄被變更";
        }
        return m;
    }
    if (w == QLatin1String("RENAME"))
        return QStringLiteral("檔案更名為：") + reply.payload;
    // Leaves out the payload's last character; max keeps the length from going negative when the
    // payload is empty.
    if (w == QLatin1String("FTPGET"))
        return QStringLiteral("下載完成：") + reply.payload.left(std::max<qsizetype>(0, reply.payload.size() - 1));
    if (w == QLatin1String("FTPPUT"))
        return QStringLiteral("上傳完成：") + reply.payload;
    if (w == QLatin1String("DDMENU"))
        return QStringLiteral("已產生DDMENU檔：") + reply.payload;
    if (w == QLatin1String("UPDDAT"))
        return QStringLiteral("已更新基本資料檔");
    return reply.payload; // DELRFL, EXECFL, UPDPWD, SHUTTM
}

// Reads the rows that xxCODERec describes, limited to CodeType 'APID'. NullsFirstOrder receives
// the whole statement with its order by.
QString SystemCodesSQL()
{
    return NullsFirstOrder(
        QStringLiteral("Select code , Dscp , Remark From xxCode Where CodeType = 'APID' order by code "));
}

} // namespace Agent
