#include "core/Crypt.h"

#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/UserSettings.h"

namespace {

// The scrambling itself; false for an empty key (nothing to XOR with).
bool scramble(const QString& text, const QString& key, QString* out)
{
    if (key.isEmpty())
        return false;
    QString r = text;
    const int k = key.size();
    for (int i = 0; i < r.size(); ++i)
        r[i] = QChar(char16_t(r.at(i).unicode() ^ key.at(i % k).unicode()));
    *out = r;
    return true;
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

} // namespace

QString Encrypt(const QString& text, const QString& key)
{
    QString r;
    if (!scramble(text, key, &r)) {
        ErrMsg(QStringLiteral("Encrypt"), 5, QStringLiteral("Invalid procedure call or argument"));
        return QString();
    }
    return r;
}

QString HexOut(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        for (const int b : {u & 0xFF, u >> 8}) {
            out += QLatin1Char(digits[b >> 4]);
            out += QLatin1Char(digits[b & 0xF]);
        }
    }
    return out;
}

QString CryptPassword(const QString& password)
{
    QString r;
    if (!scramble(password, ScramblerKey(), &r))
        return QString();
    return HexOut(r);
}

QString UnCryptPassword(const QString& stored)
{
    // Four digits per character, low byte first. Both bytes are read, so a
    // character beyond ASCII comes back too; for ASCII passwords (second
    // byte 00) this is the same as reading the first byte alone. A stored
    // text with a short or broken last group is read as far as it goes.
    QString scrambled;
    for (int i = 0; i + 1 < stored.size(); i += 4) {
        const int h0 = hexDigit(stored.at(i)), l0 = hexDigit(stored.at(i + 1));
        if (h0 < 0 || l0 < 0)
            break;
        int code = h0 * 16 + l0;
        if (i + 3 < stored.size()) {
            const int h1 = hexDigit(stored.at(i + 2)), l1 = hexDigit(stored.at(i + 3));
            if (h1 >= 0 && l1 >= 0)
                code |= (h1 * 16 + l1) << 8;
        }
        scrambled += QChar(char16_t(code));
    }
    QString r;
    if (!scramble(scrambled, ScramblerKey(), &r))
        return QString();
    return r;
}
