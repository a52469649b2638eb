#pragma once
// Excel export of report rows. A new workbook is written with libxlsxwriter;
// a site's sample workbook (an .xlsx file, a zip of XML parts) is copied part
// by part with only its REPORT sheet changed, so its other sheets, styles and
// formulas stay as the site made them. Both write through QSaveFile: the
// target is replaced only once the new workbook is complete.
#include <QList>
#include <QtGlobal>
#include <QString>
#include <QStringList>

namespace Xlsx {

// The most characters Excel holds in one cell, and rows in one sheet.
constexpr qsizetype kMaxCellChars = 32767;
constexpr qint64 kMaxRows = 1048576;

// A cell's text as the export writes it: trimmed as an SQL text literal is
// (blanks only), so a tab, a line end or a full-width space at either end
// stays, as the CSV of the same report keeps it.
QString cellText(const QString& text);

// Both exports stop at the first row they cannot write as it is (a cell
// longer than Excel holds, a row past the sheet's last): the workbook keeps
// the rows before it and is written, the result is false, *error says which
// cell or row and *stoppedAt is that row's index among rows. Any other
// failure leaves *stoppedAt at -1 and the target file as it was.

// One sheet "REPORT": the header row F0..F<columns-1>, then every row.
bool writeNew(const QString& path, const QList<QStringList>& rows, int columns, QString* error,
              qsizetype* stoppedAt = nullptr);

// Copies the sample to outPath with the rows appended to its REPORT sheet
// after its last row, from the first column, without a header row. A
// damaged sample (sizes its bytes cannot carry, row or column numbers past
// the sheet limits, no REPORT sheet) is refused with *sampleFault true;
// outPath is replaced only by a whole workbook.
bool appendToSample(const QString& samplePath, const QString& outPath, const QList<QStringList>& rows, int columns,
                    QString* error, bool* sampleFault = nullptr, qsizetype* stoppedAt = nullptr);

// Spreadsheet column letters of a 0-based column (0 -> "A", 26 -> "AA").
QString columnName(int column);

} // namespace Xlsx
