#pragma once
// The data page's rules over plain values: reading data and ticket-number
// files, the quoting cycle of a column, the checks that keep a file's cells
// and names from becoming anything but values and column names in the
// store's SQL, and the statements the upload, the keyed fix and the
// ticket check send.
//
// A data file (written by SaveDataToFile) is comma text: an optional marker
// line "TABLECSV_<table>" (skipped, any case; the writer's own mark says a
// text over lines is one value), the header line of column names, then one
// line of SQL literals per row.
#include <QList>
#include <QString>
#include <QStringList>

namespace DataRows {

// ---- files -----------------------------------------------------------------

// A text file's lines as the console reads scripts: code page 950, or UTF-8
// when the bytes are valid UTF-8. Lines end at LF, a CR before it is
// dropped; the line end after the last line adds no empty line.
QStringList ReadLines(const QByteArray& bytes);

// A data line's cells: a bare "," separates, except inside a '…' literal
// (one that starts a cell; "''" inside it is a quote, not its end).
QStringList SplitDataLine(const QString& line);

// The name of a ticket-number file: ".csv" (any case) from its second
// character on. A name that holds it only at its very start is a data file.
bool IsTicketFileName(const QString& name);

struct DataFileRows {
    QString headerLine; // the header as read, with its commas
    QStringList header; // its names
    QStringList lines; // each data row as read (a text with a line end spans lines)
    QList<QStringList> rows; // each data row's cells, cut or padded to the header's count
    // Why each row is never sent, with its line number: its cells are more or
    // fewer than the header's names, so its values would not stand under
    // their own names, or it may lie inside a text over lines in a file
    // without the writer's mark, whose values may be bare
    // (DataFile::Records). "" for a row read whole.
    QStringList problems;
};
// A data file's text taken apart (DataFile::Read); false when there is no
// header line.
bool ParseDataFile(const QString& text, DataFileRows* out);
// The same over the file's lines (joined by line ends).
bool ParseDataFile(const QStringList& fileLines, DataFileRows* out);

// ---- the quoting cycle --------------------------------------------------------

// One double click's change of a cell: "#…#" becomes '…', '…' becomes bare,
// anything else (an empty cell too) becomes #…#. A cell that starts with the
// mark but is one character long has an empty inside.
QString CycleQuote(const QString& cell);

// ---- safe values and names ----------------------------------------------------

// One SQL literal: a number, a '…' text with every inner quote doubled, a
// #…# date (letters, digits, blanks and "/-:." inside) or Null. "" when it is; otherwise why not.
QString LiteralProblem(const QString& cell);
// A column name: a plain identifier (letters, digits, "_"; not starting
// with a digit), or any name in [ ] without "]"; blanks around it allowed.
// "" when it is; otherwise why not.
QString NameProblem(const QString& name);
// The first problem of a header line's names, "" when all are names.
QString HeaderProblem(const QString& headerLine);
// The first problem of a row's cells ("" when every cell is one literal).
QString RowProblem(const QStringList& cells);

// ---- statements -----------------------------------------------------------------

// The store writes dates between single quotes: its login tag starts "SQL",
// or there is no tag.
bool QuotesDatesAsText(const QString& loginTag);
// A whole #…# literal becomes '…'; anything else stays as it is.
QString DateAsText(const QString& cell);

QString DeleteStatement(const QString& table);
// insert into T (<header line> ) values ( c0 ,c1 ,…  )
QString InsertStatement(const QString& table, const QString& headerLine, const QStringList& cells);
// Update T Set h1 = c1 ,h2 = c2 ,…  Where h0 = c0
QString UpdateStatement(const QString& table, const QStringList& names, const QStringList& cells);
// The cells as the store gets them: with dates as text (QuotesDatesAsText),
// every whole #…# cell becomes '…' (for the fix: every cell but the key).
QStringList CellsForStore(const QStringList& cells, bool datesAsText, bool keepKey);

// ---- ticket numbers ---------------------------------------------------------------

// The lookup of one ticket in the store's ticket table.
QString TicketLookup(const QString& ticket);
// The use date of one ticket set to day ("YYYY/MM/DD"), stamped with the
// store's clock: nowFunc is the current-time function of the store's
// database type.
QString TicketFix(const QString& day, const QString& ticket, const QString& nowFunc);
// A ticket the store holds without a use date: the mark equals the ticket
// number exactly and the use date is empty.
bool IsTicketErrorRow(const QString& ticket, const QString& mark, const QString& useDate);
// A ticket file's line as cells: every "," separates, only the first five
// fields kept.
QStringList SplitTicketLine(const QString& line);

} // namespace DataRows
