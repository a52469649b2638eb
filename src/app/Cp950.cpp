#include "app/Cp950.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <atomic>

namespace Cp950 {

QByteArray encodeWithCodec(const QString& text)
{
    QStringEncoder enc("windows-950");
    if (!enc.isValid())
        enc = QStringEncoder("Big5");
    return enc.encode(text);
}

QString decodeWithCodec(QByteArrayView bytes)
{
    QStringDecoder dec("windows-950");
    if (!dec.isValid())
        dec = QStringDecoder("Big5");
    return dec.decode(bytes);
}

namespace {

// What one byte below 0x80, or one byte from 0x80 up followed by any byte,
// decodes to when the codec reads it as one character; 0 marks what the
// table leaves to the codec (no character, or not exactly one UTF-16 unit).
struct Table {
    std::array<char16_t, 128> single{};
    std::array<bool, 128> singleKnown{};
    std::array<char16_t, 128 * 256> pair{};
};

// A byte below 0x40 is never part of a double-byte character: after it the
// codec starts afresh.
constexpr uchar kBelowTrail = 0x40;

Table makeTable()
{
    Table t;
    QByteArray ascii(128, Qt::Uninitialized);
    for (int b = 0; b < 128; ++b)
        ascii[b] = char(b);
    const QString a = decodeWithCodec(ascii);
    for (int b = 0; b < 128; ++b) {
        const QString one = a.size() == 128 ? QString(a.at(b)) : decodeWithCodec(ascii.mid(b, 1));
        if (one.size() == 1) {
            t.single[b] = one.at(0).unicode();
            t.singleKnown[b] = true;
        }
    }
    // Every pair from a high byte, each followed by a line feed, decoded in
    // one go and walked piece by piece between the line feeds in place (the
    // table is made at the program's first log line: cut into a list of
    // texts it cost five times the decoding); trail bytes below 0x40 are
    // never trails, so those pairs are left to the codec.
    constexpr int kPairs = 128 * 192;
    QByteArray all(kPairs * 3, Qt::Uninitialized);
    char* w = all.data();
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = kBelowTrail; trail <= 0xFF; ++trail) {
            *w++ = char(lead);
            *w++ = char(trail);
            *w++ = '\n';
        }
    const QString out = decodeWithCodec(all);
    const bool together = out.count(QLatin1Char('\n')) == kPairs;
    const char16_t* piece = reinterpret_cast<const char16_t*>(out.utf16());
    int i = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = kBelowTrail; trail <= 0xFF; ++trail, ++i) {
            char16_t unit = 0;
            if (together) {
                const char16_t* end = piece;
                while (*end != u'\n')
                    ++end;
                if (end - piece == 1)
                    unit = *piece;
                piece = end + 1;
            } else {
                const QString alone = decodeWithCodec(all.mid(i * 3, 2));
                if (alone.size() == 1)
                    unit = alone.at(0).unicode();
            }
            if (unit != 0)
                t.pair[(lead - 0x80) * 256 + trail] = unit;
        }
    return t;
}

const Table& table()
{
    static const Table t = makeTable();
    return t;
}

// What the codec makes of each UTF-16 unit of one block of 256, for the
// units that come back as themselves and whose bytes cannot join a
// neighbour's: a byte below 0x80 that decodes alone (stored as 0x100 + the
// byte), or a lead byte and its trail that decode as the unit (lead * 256 +
// trail). 0 leaves a unit to the codec (one it cannot carry, a surrogate,
// one it writes as a lone high byte).
struct EncodeBlock {
    std::array<quint16, 256> code{};
};

EncodeBlock makeEncodeBlock(int block)
{
    EncodeBlock t;
    const auto wanted = [](int u) { return u != '\n' && !QChar::isSurrogate(char32_t(u)); };
    // Every unit followed by a line feed, encoded in one go and cut at the
    // line feeds (no trail byte is a line feed).
    QString all(512, Qt::Uninitialized);
    char16_t* a = reinterpret_cast<char16_t*>(all.data());
    for (int u = block * 256; u < block * 256 + 256; ++u) {
        if (wanted(u)) {
            *a++ = char16_t(u);
            *a++ = u'\n';
        }
    }
    all.truncate(a - reinterpret_cast<const char16_t*>(all.constData()));
    const qsizetype units = all.size() / 2;
    const QByteArray bytes = encodeWithCodec(all);
    if (bytes.count('\n') != units)
        return t; // not one piece per unit: the block stays with the codec
    // The same bytes decoded in one go, piece by piece, say which pieces
    // come back as their unit.
    const QString back = decodeWithCodec(bytes);
    if (back.count(QLatin1Char('\n')) != units)
        return t;
    const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
    const char16_t* d = reinterpret_cast<const char16_t*>(back.utf16());
    for (int u = block * 256; u < block * 256 + 256; ++u) {
        if (!wanted(u))
            continue;
        const uchar* const piece = b;
        while (*b != '\n')
            ++b;
        const qsizetype size = b - piece;
        ++b;
        const char16_t* const decoded = d;
        while (*d != u'\n')
            ++d;
        const bool itself = d - decoded == 1 && *decoded == u;
        ++d;
        if (!itself)
            continue;
        if (size == 1 && piece[0] == u && u < 0x80)
            t.code[u & 0xFF] = quint16(0x100 + u);
        else if (size == 2 && piece[0] >= 0x80 && piece[1] >= kBelowTrail)
            t.code[u & 0xFF] = quint16(piece[0] << 8 | piece[1]);
    }
    // The line feed by itself.
    if (block == 0 && encodeWithCodec(QStringLiteral("\n")) == "\n"
        && decodeWithCodec(QByteArrayView("\n", 1)) == QStringLiteral("\n"))
        t.code['\n'] = 0x100 + '\n';
    return t;
}

// Each block is filled the first time a text holds one of its units, so a
// program that encodes a few texts pays for a few blocks. Any thread may
// fill one; the first to publish it wins.
const EncodeBlock& encodeBlock(int block)
{
    static std::array<std::atomic<const EncodeBlock*>, 256> blocks{};
    const EncodeBlock* b = blocks[block].load(std::memory_order_acquire);
    if (b)
        return *b;
    auto* fresh = new EncodeBlock(makeEncodeBlock(block));
    if (blocks[block].compare_exchange_strong(b, fresh, std::memory_order_acq_rel))
        return *fresh;
    delete fresh;
    return *b;
}

} // namespace

QByteArray encode(const QString& text)
{
    // Nobody asks whether the text came through: no decode to find out.
    return encode(text, nullptr);
}

QByteArray encode(const QString& text, bool* ok)
{
    // Through the table when every unit is in it: the codec's bytes, and
    // each unit comes back as itself. Otherwise the codec, and a decode to
    // see whether the text came through.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* o = bytes.data();
    bool all = true;
    const EncodeBlock* block = nullptr;
    int blockNo = -1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >> 8 != blockNo) {
            blockNo = u >> 8;
            block = &encodeBlock(blockNo);
        }
        const quint16 code = block->code[u & 0xFF];
        if (code == 0) {
            all = false;
            break;
        }
        if (code < 0x8000) {
            *o++ = char(code & 0xFF);
        } else {
            *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        }
    }
    if (all) {
        bytes.truncate(o - bytes.data());
        if (ok)
            *ok = true;
        return bytes;
    }
    bytes = encodeWithCodec(text);
    if (ok)
        *ok = decode(bytes) == text;
    return bytes;
}

namespace {

// The run from p the table decodes, written from o on; where it stopped
// (the end, or a byte run left to the codec). A loop without calls, so its
// pointers stay in registers.
const uchar* decodeKnown(const Table& t, const uchar* p, const uchar* const end, char16_t*& o)
{
    char16_t* w = o;
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            if (!t.singleKnown[b])
                break;
            *w++ = t.single[b];
            ++p;
        } else {
            if (end - p < 2)
                break;
            const char16_t u = t.pair[(b - 0x80) * 256 + p[1]];
            if (!u)
                break;
            *w++ = u;
            p += 2;
        }
    }
    o = w;
    return p;
}

} // namespace

void decodeInto(QByteArrayView bytes, QString& out)
{
    const Table& t = table();
    const qsizetype n = bytes.size();
    // Never more UTF-16 units than bytes, except where the codec decides.
    out.resize(n);
    qsizetype w = 0;
    const uchar* const p = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype i = 0;
    while (i < n) {
        char16_t* const from = reinterpret_cast<char16_t*>(out.data()) + w;
        char16_t* o = from;
        i = decodeKnown(t, p + i, p + n, o) - p;
        w += o - from;
        if (i >= n)
            break;
        // Left to the codec: from here through the next byte below 0x40
        // that follows a byte below 0x80 (the codec is back at the start of
        // a character after it), or to the end.
        qsizetype end = i + 1;
        while (end < n && !(p[end] < kBelowTrail && p[end - 1] < 0x80))
            ++end;
        end = std::min(end + 1, n);
        const QString piece = decodeWithCodec(bytes.sliced(i, end - i));
        if (w + piece.size() + (n - end) > out.size())
            out.resize(w + piece.size() + (n - end));
        std::copy(piece.utf16(), piece.utf16() + piece.size(), reinterpret_cast<char16_t*>(out.data()) + w);
        w += piece.size();
        i = end;
    }
    out.truncate(w);
}

QString decode(QByteArrayView bytes)
{
    QString out;
    decodeInto(bytes, out);
    return out;
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: only turning its result into a QString decodes, and
    // only then is an error seen.
    const QString text = dec.decode(bytes);
    return !dec.hasError();
}

bool isUtf8File(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    if (!isValidUtf8(bytes))
        return false;
    // Valid UTF-8: a lead byte from 0xC0 to 0xDF starts a two-byte character.
    for (char c : bytes) {
        const auto b = quint8(c);
        if (b >= 0xC0 && b < 0xE0)
            return false;
    }
    return true;
}

QString decodeFile(const QByteArray& bytes)
{
    if (!isUtf8File(bytes))
        return decode(bytes);
    // Only the one mark that says UTF-8 goes; a second one is text.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return dec.decode(body);
}

} // namespace Cp950
