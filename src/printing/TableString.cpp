/*
 * Converts table strings to lists of columns and rows and back, and narrows columns to a given
 * width. The separators come with each call, so nothing is kept between calls. parseFormat()
 * builds the columns, and fitToWidth() relies on the hidden flag set there.
 */
#include "printing/TableString.h"

#include <algorithm>

namespace TableString {

static TableColumn parseColumn(const QString& spec)
{
    TableColumn c;
    QString digits;
    // Marks and digits may come in any order, so "<1200" and "1200<" give the same column; other
    // characters are ignored.
    for (QChar ch : spec) {
        if (ch.isDigit())
            digits += ch;
        else if (ch == QLatin1Char('<'))
            c.align = Qt::AlignLeft;
        else if (ch == QLatin1Char('^'))
            c.align = Qt::AlignHCenter;
        else if (ch == QLatin1Char('>'))
            c.align = Qt::AlignRight;
        else if (ch == QLatin1Char('~'))
            c.noWrap = true;
    }
    if (!digits.isEmpty()) {
        bool ok = false;
        const int w = digits.toInt(&ok);
        // A number too large for int leaves the default width, as a column without digits does.
        if (ok) {
            c.width = w;
            c.hidden = w <= 1;
        }
    }
    return c;
}

TableFormat parseFormat(const QString& format, QChar colSep, QChar rowSep)
{
    QString f = format;
    const int end = f.indexOf(rowSep);
    if (end >= 0)
        f.truncate(end);
    TableFormat out;
    // Without this check the split would turn a blank format into one default column.
    if (f.trimmed().isEmpty())
        return out;
    const QStringList specs = f.split(colSep);
    for (const QString& s : specs)
        out.append(parseColumn(s));
    return out;
}

TableRows parseRows(const QString& text, QChar colSep, QChar rowSep)
{
    TableRows rows;
    if (text.isEmpty())
        return rows;
    QStringList lines = text.split(rowSep);
    // Only one empty tail is dropped, so a text ending in two row separators keeps a blank last
    // row.
    if (text.endsWith(rowSep))
        lines.removeLast();
    for (const QString& line : lines)
        rows.append(line.split(colSep));
    return rows;
}

QString joinRow(const QStringList& cells, QChar colSep, QChar rowSep)
{
    return cells.join(colSep) + rowSep;
}

QStringList splitLine(const QString& line, QChar colSep, QChar rowSep)
{
    QString l = line;
    if (!l.isEmpty() && l.endsWith(rowSep))
        l.chop(1);
    return l.split(colSep);
}

TableFormat fitToWidth(const TableFormat& cols, int width, int narrowest)
{
    int total = 0;
    QList<int> shown;
    for (const TableColumn& c : cols) {
        total += c.width;
        if (!c.hidden)
            shown.append(c.width);
    }
    if (total <= width || shown.isEmpty())
        return cols;
    // The room the shown columns have, shared from the narrowest up: a
    // column narrower than its share keeps its width and leaves the rest
    // to the wider ones.
    int room = width - int(cols.size() - shown.size()); // a hidden column keeps its twip
    // The sharing needs ascending order. Widths 1000, 3000 and 5000 in 6000: the first share is
    // 2000, so 1000 stays and leaves 5000; the next share is 2500, below 3000, so both wider
    // columns become 2500.
    std::sort(shown.begin(), shown.end());
    int cap = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        cap = room / int(shown.size() - i);
        if (cap <= shown.at(i))
            break;
        room -= shown.at(i);
    }
    // The minimum takes precedence over the width, so the total may stay above it.
    cap = qMax(cap, narrowest);
    TableFormat out = cols;
    for (TableColumn& c : out) {
        if (!c.hidden && c.width > cap) {
            c.width = cap;
            c.noWrap = false;
        }
    }
    return out;
}

} // namespace TableString
