#pragma once
// Data files: the rows of a result grid as ready-made SQL literals, so they
// can be sent to a store later. One header line of column names, one line
// per grid row, values joined by a bare ",", nothing escaped, every line
// ended by CR LF, the text in code page 950. A column captioned "RNo" (any
// case) is left out. Each value is written by its column:
//   caption FILEDATE / UPDDATE   quote + "yyyy/MM/dd HH:mm:ss" + quote ("##" when empty)
//   date column                  quote + cell + quote (Null when empty)
//   text column                  the cell through QuotVar ('a''b', '' when empty)
//   number column                the cell (0 when empty or blank)
//   column without a type        the cell as it is
// The date quote is "#" or "'", asked once for each file written.
#include <QByteArray>
#include <QString>
#include <QStringList>

class GridModel;

namespace DataFile {

// The date-quote question; "#" when the operator answers "是", "'" otherwise.
QString AskDateQuote();
// The file's lines without line ends: the header, then one per data row.
QStringList Lines(const GridModel& grid, const QString& dateQuote);
// The lines as file bytes, each followed by CR LF: code page 950, or UTF-8
// with a byte-order mark when code page 950 cannot hold the text (so
// nothing turns into "?"), as the program's other text files.
QByteArray Bytes(const QStringList& lines);

} // namespace DataFile

// Writes the grid as a data file. A grid without rows gives false: nothing
// asked, no file touched. Otherwise the date quote is asked and the file is
// written through a temporary file that replaces the old one only when
// complete; a failure is reported ("SaveDataToFile") and the old file stays.
bool SaveDataToFile(const GridModel& grid, const QString& fileName);
