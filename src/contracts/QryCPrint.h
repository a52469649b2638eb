#pragma once
// "合約明細表": the contract query window's list as a report, with the
// columns the list grid shows. The layout kind the last list left ("L",
// "M" or none) decides the orientation, the remark width and the note
// column. "列印" prints every row; "新簽名單" prints the new signings but
// still mirrors every row into the export grid.
#include <QString>
#include <QStringList>

class GridModel;
class frmPrint;

namespace QryCPrint {

extern const char* const kTitle; // "合約明細表"

// The report strings of the grid's shown columns, with "#" and ";".
QString formatString(const GridModel& grid, const QString& kind);
QStringList headerCells(const GridModel& grid, const QString& kind);
// The shown cells of a grid row; layout "M" ends with one empty cell.
QStringList rowCells(const GridModel& grid, int row, const QString& kind);
// A new signing: an end date, and no amount or "年簽" in the last column.
bool isNewSigning(const GridModel& grid, int row);

// Lays the report out on a reset form and ends the document.
void print(frmPrint& form, const GridModel& grid, const QString& kind, bool newSigningsOnly);

} // namespace QryCPrint
