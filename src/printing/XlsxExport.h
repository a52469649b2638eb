#pragma once
// Excel export of report rows. A new workbook is written with libxlsxwriter;
// a site's sample workbook (an .xlsx file, a zip of XML parts) is copied part
// by part with only its REPORT sheet changed, so its other sheets, styles and
// formulas stay as the site made them. Both write through QSaveFile: the
// target is replaced only once the new workbook is complete.
#include <QList>
#include <QString>
#include <QStringList>

namespace Xlsx {

// One sheet "REPORT": the header row F0..F<columns-1>, then every row, each
// cell as trimmed text.
bool writeNew(const QString& path, const QList<QStringList>& rows, int columns, QString* error);

// Copies the sample to outPath with the rows appended to its REPORT sheet
// after its last row, from the first column, without a header row. A
// damaged sample (sizes its bytes cannot carry, row or column numbers past
// the sheet limits, no REPORT sheet) is refused with *sampleFault true;
// outPath is replaced only by a complete workbook.
bool appendToSample(const QString& samplePath, const QString& outPath,
                    const QList<QStringList>& rows, int columns, QString* error,
                    bool* sampleFault = nullptr);

// Spreadsheet column letters of a 0-based column (0 -> "A", 26 -> "AA").
QString columnName(int column);

} // namespace Xlsx
