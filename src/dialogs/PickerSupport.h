#pragma once
// What the pickers share: loading a list the way the code pickers do,
// handing list rows across the UI seam, and writing a pick into the
// caller's text box whatever kind of box it is.
//
// A picker's list lives in one GridModel for the whole run (the caller may
// fill it before the show, as the printer list does); the seam request
// carries a copy of its data rows so a scripted answer can see them.
#include <QString>
#include <QStringList>
#include <QVariant>

class GridModel;
class RecordSet;
class QWidget;

// Runs pvSQL on gConn, cuts the grid to its header row and, when there are
// records, adds one TAB-ended line per record (row data 9) without changing
// the column count. True when a row was loaded; *pvRecCount receives the
// grid's row count (records + 1). A failed query is reported with the tag
// "FGLoad_NoRedraw", CR LF, "pvSQL:" and the query.
bool LoadNoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount = nullptr);

// The data rows (grid row fromRow on) as a list of cell lists.
QVariantList RowsOf(const GridModel& grid, int fromRow = 1);
// Row r of a RowsOf list, cell c ("" outside).
QString RowCell(const QVariantList& rows, int r, int c);

// Every remaining record of the set as cell lists (Null gives ""); the set
// ends at its end. fields receives the field names.
QVariantList ReadRecords(RecordSet& rs, QStringList* fields = nullptr);

// The text of a line edit, text edit, plain text edit, editable combo box
// or label; setting it on anything else does nothing.
QString BoxText(const QWidget* box);
void SetBoxText(QWidget* box, const QString& text);

class FlexGrid;
// The code pickers' list look: whole rows, light yellow, typing searches
// from the top; three columns of 1140, 2040 and 1140 twips under a header
// row when the list is new.
void StyleCodeGrid(FlexGrid* grid);
// A new list model with one header row and the given columns (never freed:
// a picker's list lives as long as the program).
GridModel* NewPickList(int cols, int fixedRows = 1);
