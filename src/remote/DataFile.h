#pragma once
// Data files: the rows of a result grid as ready-made SQL literals, so they
// can be sent to a store later. One header line of column names, one line
// per grid row, values joined by a bare ",", every line ended by CR LF, the
// text in code page 950. A column captioned "RNo" (any case) is left out.
// Each value is written by its column:
//   caption FILEDATE / UPDDATE   quote + "yyyy/MM/dd HH:mm:ss" + quote ("##" when empty)
//   date column                  quote + cell + quote (Null when empty)
//   text column                  the cell through QuotVar ('a''b', '' when empty)
//   number column                the cell (0 when empty or blank)
//   column without a type        the cell as it is
// The date quote is "#" or "'", asked once for each file written.
//
// The reader keeps a '…' literal whole, its commas and line ends included,
// so a value that would not come back as its own cell written as above (a
// comma, a line end, an unclosed quote in a bare value, a number written
// "1,234") is written as a text literal instead: it stays in its column,
// and the store refuses it where a text does not belong. Files written
// before read as they always did; a line whose cells are more or fewer than
// the header's names, or that may lie inside a text over lines (Records),
// is refused by the data page, never sent.
#include <QByteArray>
#include <QList>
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

// One row of a data file as read: the cells of one line, or of the lines a
// text literal with a line end in it spans.
struct Record {
    int line = 0; // the file's line it starts on, from 1
    QString text; // as read, without its line end
    QStringList cells;
    // A line of a doubtful text over lines (see Records): the first and the
    // last line that text would span; 0 for a row read whole.
    int doubtFrom = 0;
    int doubtTo = 0;
};
// The rows of a data file's text, the first one starting on firstLine: a
// bare "," separates cells, except inside a '…' literal that starts a cell
// ("''" in it is a quote); a line end ends the row, except inside such a
// literal that closes on a later line before a "," or the line's end (as
// the writer writes one). A literal that does not close so runs to the end
// of its own line. A CR before a row's LF is dropped; the line end after
// the last row adds no empty row.
//
// columns, when given, is the header's count of names. A literal over lines
// is then doubtful when every line it spans, split at every ",", holds at
// least that many cells: each could as well be a row of a file written
// before values were quoted, its bare values starting or ending with a
// quote. Such lines are read one by one (the literal's first line as one
// that does not close) and carry the span in doubtFrom and doubtTo, so that
// no row is lost inside a text and no guess is sent.
QList<Record> Records(QStringView text, int firstLine = 1, qsizetype columns = 0);

} // namespace DataFile

// Writes the grid as a data file. A grid without rows gives false: nothing
// asked, no file touched. Otherwise the date quote is asked and the file is
// written through a temporary file that replaces the old one only when
// complete; a failure is reported ("SaveDataToFile") and the old file stays.
bool SaveDataToFile(const GridModel& grid, const QString& fileName);
