#pragma once
// Data files: the rows of a result grid as ready-made SQL literals, so they
// can be sent to a store later. The mark line, one header line of column
// names, one line per grid row, values joined by a bare ",", every line ended by CR LF, the
// text in code page 950. A column captioned "RNo" (any case) is left out.
// Each value is written by its column:
//   caption FILEDATE / UPDDATE   quote + "yyyy/MM/dd HH:mm:ss" + quote ("##" when empty)
//   date column                  quote + cell + quote (Null when empty)
//   text column                  the cell through QuotVar ('a''b', '' when empty)
//   number column                the cell (0 when empty or blank)
//   column without a type        the cell as it is
// The date quote is "#" or "'", asked once for each file written.
//
// The mark tells this reader that the values are written so: a '…' literal is kept whole, its commas and line
// ends included, so a value that would not come back as its own cell
// written as above (a comma, a line end, an unclosed quote in a bare value,
// a number written "1,234") is written as a text literal instead: it stays
// in its column, and the store refuses it where a text does not belong.
// The earlier reader skips the mark as the marker line it always skipped.
// A file without the mark was written by an earlier version, which wrote a
// value of a column without a type bare: a quote at one value's start and
// at a later one's end are the same bytes as a text over lines, so such a
// file is read line by line and no line is ever joined to another.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class GridModel;

namespace DataFile {

// The date-quote question; "#" when the operator answers "是", "'" otherwise.
QString AskDateQuote();
// The file's lines without line ends: the mark, the header, then one per
// data row.
QStringList Lines(const GridModel& grid, const QString& dateQuote);
// The lines as file bytes, each followed by CR LF: code page 950, or UTF-8
// with a byte-order mark when code page 950 cannot hold the text (so
// nothing turns into "?"), as the program's other text files.
QByteArray Bytes(const QStringList& lines);

// The first line of every file the writer writes. The earlier reader takes
// any first line starting "TABLECSV_" (any case) for the marker line that
// may name a table, skips it and never reads the name, so it reads these
// files as before; no table is named ";", so no other marker line is this.
QString Mark();
// A marker line, the writer's or any other ("TABLECSV_", any case).
bool IsMarkerLine(QStringView line);
// The writer's mark (any case, blanks around it ignored).
bool IsMark(QStringView line);

// Which writer made a file, as its first line tells.
enum class Form {
    Marked, // this version's: a text literal over lines is one value
    Earlier, // no mark: one line, one row, whatever its quotes
};

// One row of a data file as read: the cells of one line, or of the lines a
// text literal with a line end in it spans.
struct Record {
    int line = 0; // the file's line it starts on, from 1
    QString text; // as read, without its line end
    QStringList cells;
    // A line of a possible text over lines in a file of the earlier form:
    // the first and the last line that text would span; 0 for a row read
    // whole.
    int doubtFrom = 0;
    int doubtTo = 0;
};
// The rows of a data file's text, the first one starting on firstLine: a
// bare "," separates cells, except inside a '…' literal that starts a cell
// ("''" in it is a quote); a line end ends the row. In the marked form a
// literal that closes on a later line before a "," or the line's end (as
// the writer writes one) is one value over those lines. A literal that
// does not close so runs to the end of its own line. A CR before a row's
// LF is dropped; the line end after the last row adds no empty row.
//
// In the earlier form every row is one line. The lines such a literal
// would span are read one by one (its first line as one that does not
// close) and carry the span in doubtFrom and doubtTo: each could as well
// be a row whose bare values start or end with a quote, so none is taken
// as a row or as a text, and none vanishes inside another.
QList<Record> Records(QStringView text, int firstLine = 1, Form form = Form::Marked);

// A data file's text taken apart: the mark or another marker line first
// (skipped), the header line, then the rows in the form the mark says.
struct Contents {
    Form form = Form::Earlier;
    QString header; // the header line as read, without its line end
    QList<Record> records;
};
// False when the text holds no header line.
bool Read(QStringView text, Contents* out);

} // namespace DataFile

// Writes the grid as a data file. A grid without rows gives false: nothing
// asked, no file touched. Otherwise the date quote is asked and the file is
// written through a temporary file that replaces the old one only when
// complete; a failure is reported ("SaveDataToFile") and the old file stays.
bool SaveDataToFile(const GridModel& grid, const QString& fileName);
