#pragma once
// Decoded agent replies into grid models: the result grid of record sets
// and file lists, and the table list.
#include <QString>
#include <QStringList>

class GridModel;
namespace Agent { struct RecordSet; }

namespace Agent {

// Header colours of typed columns: date, number, text.
inline constexpr unsigned kDateHeaderRgb = 0xC0C0FF;   // RGB(192,192,255)
inline constexpr unsigned kNumberHeaderRgb = 0xC0FFFF; // RGB(192,255,255)
inline constexpr unsigned kTextHeaderRgb = 0xC0FFC0;   // RGB(192,255,192)

// A record set (not empty) into the grid: the grid is rebuilt with the
// set's columns and rows, frozen columns 0, tag "" (then "HAVETYPE" when a
// type record applied, "SCHEMA" for SCHEMA, "GETREG" for GETREG), each
// column's data value its type letter ("" when none), one fixed row
// (none for LSINFO, whose header record is an ordinary row).
void FillRecordSet(GridModel& grid, const RecordSet& rs, const QString& wordUpper);
// A file list into the grid: four columns, headers centred, data left,
// one fixed row; the tag stays.
void FillFileList(GridModel& grid, const RecordSet& rs);
// The table list: cut back to its header row, then one row per name.
// No columns and no rows.
void EmptyGrid(GridModel& grid);

} // namespace Agent
