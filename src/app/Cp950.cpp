#include "app/Cp950.h"

#include <QStringDecoder>
#include <QStringList>
#include <QStringEncoder>
#include <array>

namespace Cp950 {

QByteArray encode(const QString& text)
{
    QStringEncoder enc("windows-950");
    if (!enc.isValid())
        enc = QStringEncoder("Big5");
    return enc.encode(text);
}

QByteArray encode(const QString& text, bool* ok)
{
    const QByteArray bytes = encode(text);
    if (ok)
        *ok = decode(bytes) == text;
    return bytes;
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
    // one go and cut at the line feeds; trail bytes below 0x40 are never
    // trails, so those pairs are left to the codec.
    QByteArray all;
    all.reserve(128 * 192 * 3);
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = kBelowTrail; trail <= 0xFF; ++trail) {
            all += char(lead);
            all += char(trail);
            all += '\n';
        }
    const QString out = decodeWithCodec(all);
    const QStringList pieces = out.split(QLatin1Char('\n'));
    const bool together = pieces.size() == 128 * 192 + 1;
    int i = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = kBelowTrail; trail <= 0xFF; ++trail, ++i) {
            const QString piece = together ? pieces.at(i) : decodeWithCodec(all.mid(i * 3, 2));
            if (piece.size() == 1 && piece.at(0).unicode() != 0)
                t.pair[(lead - 0x80) * 256 + trail] = piece.at(0).unicode();
        }
    return t;
}

const Table& table()
{
    static const Table t = makeTable();
    return t;
}

} // namespace

void decodeInto(QByteArrayView bytes, QString& out)
{
    const Table& t = table();
    const qsizetype n = bytes.size();
    // Never more UTF-16 units than bytes, except where the codec decides.
    out.resize(n);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            if (t.singleKnown[b]) {
                o[w++] = t.single[b];
                ++i;
                continue;
            }
        } else if (i + 1 < n) {
            const char16_t u = t.pair[(b - 0x80) * 256 + p[i + 1]];
            if (u) {
                o[w++] = u;
                i += 2;
                continue;
            }
        }
        // Left to the codec: from here through the next byte below 0x40
        // that follows a byte below 0x80 (the codec is back at the start of
        // a character after it), or to the end.
        qsizetype end = i + 1;
        while (end < n && !(p[end] < kBelowTrail && p[end - 1] < 0x80))
            ++end;
        end = std::min(end + 1, n);
        const QString piece = decodeWithCodec(bytes.sliced(i, end - i));
        if (w + piece.size() + (n - end) > out.size()) {
            out.resize(w + piece.size() + (n - end));
            o = reinterpret_cast<char16_t*>(out.data());
        }
        std::copy(piece.utf16(), piece.utf16() + piece.size(), o + w);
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
