/*
 * Finds one key's value in INI text. GetIniString reads and decodes the whole file on each call
 * and hands the text to lookup, which walks the lines, tracks whether the wanted section is open,
 * and cuts the first matching value with cutToBytes. Nothing is kept between calls.
 */
#include "app/IniFile.h"

#include "app/Cp950.h"

#include <QFile>
#include <QStringList>

namespace IniFile {

QString cutToBytes(const QString& text, int maxBytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        // ASCII is one byte in code page 950; asking the encoder would build
        // its tables, which costs more than the rest of the start-up's
        // settings reading.
        const bool ascii = text.at(i).unicode() < 0x80;
        // Both halves of a surrogate pair are encoded together, as half a pair is no character;
        // the cut cannot fall between them either.
        const int len = !ascii && text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int bytes = ascii ? 1 : int(Cp950::encode(text.mid(i, len)).size());
        // With maxBytes 3, two characters of two bytes each stop at 2 + 2 > 3, and only the first
        // stays.
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += len;
    }
    return text.left(i);
}

QString lookup(const QString& text, const QString& section, const QString& key)
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            // A later header of the same name turns the search on again, so a section written in
            // two parts is searched in both.
            inSection = name.compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote mark from counting as both ends of a pair.
        if (value.size() >= 2) {
            const QChar q = value.front();
            if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
                value = value.mid(1, value.size() - 2);
        }
        return cutToBytes(value, 255);
    }
    return QString();
}

} // namespace IniFile

QString GetIniString(const QString& filePath, const QString& section, const QString& key)
{
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString text = Cp950::decodeFile(f.readAll());
    return IniFile::lookup(text, section, key);
}
