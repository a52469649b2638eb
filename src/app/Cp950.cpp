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

} // namespace Cp950
