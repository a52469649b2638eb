#pragma once
// Report table strings: the small layout language in which every report
// describes its tables. A format holds one column specification per column
// (an alignment mark "<", "^" or ">" before or after the width in twips, "~"
// for a column whose text never wraps), joined by the column separator and
// normally ended by the row separator. Rows are cell texts joined by the
// column separator, each ended by the row separator; a CR LF inside a cell
// is a further line of that cell.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

struct TableColumn {
    int width = 1440;                  // twips
    Qt::Alignment align = Qt::AlignLeft;
    bool noWrap = false;               // "~"
    bool hidden = false;               // a width of 1 twip
};

using TableFormat = QList<TableColumn>;
using TableRows = QList<QStringList>;

namespace TableString {

// Two marks on one column ("<^1200"): the last one read counts.
TableFormat parseFormat(const QString& format, QChar colSep, QChar rowSep);
// Rows of cells; a final row separator does not start a further row, and an
// empty text gives no row at all.
TableRows parseRows(const QString& text, QChar colSep, QChar rowSep);
// One row text from its cells, ended by the row separator.
QString joinRow(const QStringList& cells, QChar colSep, QChar rowSep);
// One line as the mirror grid takes it: one trailing row separator dropped,
// the rest split at the column separator (an empty line is one empty cell).
QStringList splitLine(const QString& line, QChar colSep, QChar rowSep);
// The columns narrowed to add up to no more than `width`: the widest are cut
// to one common width and the others keep theirs, so that dates, codes and
// amounts stay as wide as they were and only the long texts take more lines.
// A column cut so wraps its text (its "~" is dropped: a cut text would be
// lost). No column is cut below `narrowest`, nor is a hidden one changed.
TableFormat fitToWidth(const TableFormat& cols, int width, int narrowest);

} // namespace TableString
