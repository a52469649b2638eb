#include "app/Cp950.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

QString decode(const QByteArray& bytes)
{
    QStringDecoder dec("windows-950");
    if (!dec.isValid())
        dec = QStringDecoder("Big5");
    return dec.decode(bytes);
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
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace Cp950
