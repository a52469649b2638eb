#pragma once
// Grid loaders: fill a grid from SQL text on gConn or from an open record
// set, one TAB-joined row text per record, drawing suspended meanwhile.
// Every added row carries the row data 9.
#include <QString>

class GridModel;
class RecordSet;

// The row text of the record set's current record: every field as text
// followed by a TAB (Null gives ""). With dateDisplay, date fields go
// through DBDateDisp, except the row stamps FileDate/UpdDate of types 7/135.
QString RowText(const RecordSet& rs, bool dateDisplay);
// The field's type code, with SQLite's text dates recognised by their
// stored layout (SQLite keeps dates as "YYYY/MM/DD[ hh:mm:ss]" text).
int FieldTypeOf(const RecordSet& rs, int field);

// True when the query gave at least one record.
bool LoadFG(GridModel& grid, const QString& pvSQL, bool append = false);
bool FGLoad(GridModel& grid, const QString& pvSQL);
// From the record set's current position; row 0 gets the field names and
// the columns their data types. The record set stays open, at its end.
bool FGLoadRST(GridModel& grid, RecordSet& rs);
// Replaces the current row by the rows of the query; the last inserted row
// becomes current.
bool FGLoadRow(GridModel& grid, const QString& pvSQL);
