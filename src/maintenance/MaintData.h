#pragma once
// The database side of the maintenance frame, without widgets: the list
// loaded from the form's query, one list row read back after a save, a row
// deleted by its key. The list grids load through the grid loaders, which
// read the central connection; the forms only ever keep central tables.
#include <QString>

class GridModel;

namespace MaintData {
// The rows of sql replace the list's data rows (the header row stays) and
// row 1 becomes current when there is one. False only when the statement
// failed (reported by the loader); an empty result is no failure.
bool query(GridModel& list, const QString& sql);
// The current row replaced by the row sql reads; with append, a placeholder
// row is added at the end first and made current. True when a row came back.
bool reloadRow(GridModel& list, const QString& sql, bool append);
// Deletes the row of table whose key is the trimmed text; an empty key
// deletes nothing. True only when exactly one row went.
bool deleteRow(const QString& table, const QString& keyText);
} // namespace MaintData
