/*
 * Turns one scan line into run lengths, cuts these into symbols at wide light gaps, and matches
 * each symbol's bars and spaces against a pattern table. The steps rely on strict alternation: a
 * run list begins and ends with a dark run, so even positions are bars and odd ones spaces.
 */
#include "Code39Reader.h"

#include <QHash>
#include <QList>
#include <algorithm>

namespace Code39Reader {
namespace {

// Bar, space, bar, ... (nine elements); 1 marks a wide element.
const QHash<QString, QChar>& table()
{
    static const QHash<QString, QChar> t = [] {
        const char* rows[][2] = {
            {"0", "000110100"}, {"1", "100100001"}, {"2", "001100001"}, {"3", "101100000"}, {"4", "000110001"},
            {"5", "100110000"}, {"6", "001110000"}, {"7", "000100101"}, {"8", "100100100"}, {"9", "001100100"},
            {"A", "100001001"}, {"B", "001001001"}, {"C", "101001000"}, {"D", "000011001"}, {"E", "100011000"},
            {"F", "001011000"}, {"G", "000001101"}, {"H", "100001100"}, {"I", "001001100"}, {"J", "000011100"},
            {"K", "100000011"}, {"L", "001000011"}, {"M", "101000010"}, {"N", "000010011"}, {"O", "100010010"},
            {"P", "001010010"}, {"Q", "000000111"}, {"R", "100000110"}, {"S", "001000110"}, {"T", "000010110"},
            {"U", "110000001"}, {"V", "011000001"}, {"W", "111000000"}, {"X", "010010001"}, {"Y", "110010000"},
            {"Z", "011010000"}, {"-", "010000101"}, {".", "110000100"}, {" ", "011000100"}, {"*", "010010100"},
            {"$", "010101000"}, {"/", "010100010"}, {"+", "010001010"}, {"%", "000101010"},
        };
        QHash<QString, QChar> h;
        for (const auto& r : rows)
            h.insert(QLatin1String(r[1]), QLatin1Char(r[0][0]));
        return h;
    }();
    return t;
}

QString decode(const QList<int>& runs) // starts and ends with a bar
{
    if (runs.isEmpty())
        return QStringLiteral("?");
    // The thinnest run is the unit: a run is wide above one and a half times it. With narrow 2, a
    // run of 3 stays narrow (6 > 6 fails) and 4 is wide (8 > 6).
    const int narrow = *std::min_element(runs.begin(), runs.end());
    QString out;
    // Nine elements make a character and the tenth run is the gap after it, so the step is 10. The
    // last character has no gap: 29 runs give characters at 0, 10 and 20.
    for (int i = 0; i + 9 <= runs.size(); i += 10) {
        QString bits;
        for (int j = 0; j < 9; ++j)
            bits += runs.at(i + j) * 2 > narrow * 3 ? QLatin1Char('1') : QLatin1Char('0');
        const auto it = table().constFind(bits);
        if (it == table().cend())
            return QStringLiteral("?");
        out += *it;
    }
    // The size test refuses a lone "*", which would otherwise pass as both start and stop.
    if (out.size() < 2 || !out.startsWith(QLatin1Char('*')) || !out.endsWith(QLatin1Char('*')))
        return QStringLiteral("?");
    return out.mid(1, out.size() - 2);
}

} // namespace

QStringList readRow(const QImage& image, int y)
{
    // Runs of dark and light pixels, the first a dark one.
    QList<int> runs;
    bool dark = false;
    int len = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        // Skips the light margin, so that run 0 is dark.
        if (runs.isEmpty() && len == 0 && !d)
            continue;
        if (d == dark || (runs.isEmpty() && len == 0)) {
            dark = d;
            ++len;
            continue;
        }
        runs.append(len);
        dark = d;
        len = 1;
    }
    // A light run at the right edge is dropped, which keeps the last run a bar.
    if (dark && len)
        runs.append(len);
    // A light run far wider than any bar ends a symbol.
    QStringList symbols;
    QList<int> current;
    const int narrow = runs.isEmpty() ? 1 : *std::min_element(runs.begin(), runs.end());
    for (int i = 0; i < runs.size(); ++i) {
        const bool isLight = i % 2 == 1;
        if (isLight && runs.at(i) > narrow * 8) {
            symbols.append(decode(current));
            current.clear();
            continue;
        }
        current.append(runs.at(i));
    }
    if (!current.isEmpty())
        symbols.append(decode(current));
    return symbols;
}

} // namespace Code39Reader
