/*
 * Holds the text rules behind the data page, with no state and no access to the store. File text
 * is split into rows that match the header's width, each with a reason if it must not be sent.
 * Cells and names are then checked, dates are put into the form the store takes, and the
 * statements are assembled by plain joining. The builders check nothing themselves, so
 * LiteralProblem and HeaderProblem have to be asked before a statement is sent.
 */
#include "sqlconsole/DataRows.h"

#include "app/Cp950.h"
#include "core/SqlText.h"
#include "remote/DataFile.h"

namespace DataRows {

// Drops the one empty piece that a final line break leaves, so blank lines elsewhere stay as rows.
// Empty text gives an empty list, which the ticket loader reports as an error.
QStringList ReadLines(const QByteArray& bytes)
{
    const QString text = Cp950::decodeFile(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return lines;
}

// Gives the cells of the first record, or a single empty cell when there is no record, so the
// result is never empty.
QStringList SplitDataLine(const QString& line)
{
    const QList<DataFile::Record> records = DataFile::Records(line);
    return records.isEmpty() ? QStringList{QString()} : records.first().cells;
}

// The search starts at the second character, so a bare ".csv" does not count. The match may stand
// anywhere after that, in either case: "a.CSV" counts.
bool IsTicketFileName(const QString& name)
{
    return name.indexOf(QLatin1String(".csv"), 1, Qt::CaseInsensitive) >= 1;
}

// Fills lines, rows and problems in parallel, one entry per record. Entry i becomes grid row i +
// 1, below the header.
bool ParseDataFile(const QString& text, DataFileRows* out)
{
    *out = DataFileRows();
    DataFile::Contents file;
    if (!DataFile::Read(text, &file))
        return false;
    out->headerLine = file.header;
    out->header = out->headerLine.split(QLatin1Char(','));
    const qsizetype cols = out->header.size();
    const QList<DataFile::Record>& records = file.records;
    out->lines.reserve(records.size());
    out->rows.reserve(records.size());
    out->problems.reserve(records.size());
    for (const DataFile::Record& rec : records) {
        QStringList cells = rec.cells;
        QString why;
        // Doubt about where a text ends comes before the cell count, since the count means little
        // if the lines may belong together.
        if (rec.doubtFrom > 0)
            why = QStringLiteral("第%1行可能屬於第%2行到第%3行的跨行文字，無法確定如何讀取，不上傳")
                      .arg(rec.line)
                      .arg(rec.doubtFrom)
                      .arg(rec.doubtTo);
        else if (cells.size() != cols)
            why = QStringLiteral("第%1行的欄位數(%2)與標題的欄位數(%3)不符，不上傳")
                      .arg(rec.line)
                      .arg(cells.size())
                      .arg(cols);
        // Each row is brought to the header's width for the grid. The reason was made first, so it
        // still gives the real count: 5 cells under 3 names are cut to 3 but reported as 5.
        if (cells.size() > cols)
            cells.resize(cols);
        while (cells.size() < cols)
            cells << QString();
        out->lines << rec.text;
        out->rows << cells;
        out->problems << why;
    }
    return true;
}

// Joins the lines again so that both forms go through the same parser.
bool ParseDataFile(const QStringList& fileLines, DataFileRows* out)
{
    return ParseDataFile(fileLines.join(QLatin1Char('\n')), out);
}

// Three steps lead back to the start: 5 becomes #5#, then '5', then 5. A lone mark has nothing
// inside, so "#" becomes ''.
QString CycleQuote(const QString& cell)
{
    const auto inside = [&cell] { return cell.size() < 2 ? QString() : cell.mid(1, cell.size() - 2); };
    if (cell.startsWith(QLatin1Char('#')))
        return QLatin1Char('\'') + inside() + QLatin1Char('\'');
    if (cell.startsWith(QLatin1Char('\'')))
        return inside();
    return QLatin1Char('#') + cell + QLatin1Char('#');
}

namespace {

// Inside the outer quotes a quote must be doubled. 'O''Neil' passes; 'a'b' fails at its middle
// quote, which would end the text early.
bool isTextLiteral(const QString& s)
{
    if (s.size() < 2 || !s.startsWith(QLatin1Char('\'')) || !s.endsWith(QLatin1Char('\'')))
        return false;
    const qsizetype end = s.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        if (s.at(i) == QLatin1Char('\'')) {
            // The closing quote at end cannot serve as the second of a pair, so ''' is refused.
            if (i + 1 >= end || s.at(i + 1) != QLatin1Char('\''))
                return false;
            ++i;
        }
    }
    return true;
}

// Takes a view, so DateAsText can test a trimmed cell without copying it.
bool isDateLiteral(QStringView s)
{
    if (s.size() < 2 || !s.startsWith(QLatin1Char('#')) || !s.endsWith(QLatin1Char('#')))
        return false;
    // A date and time as people write them: digits, letters (month names,
    // AM/PM), blanks and the marks between the parts.
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char('-')
            && c != QLatin1Char(':') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// The whole (trimmed) text is [+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)? with
// ASCII digits: read by hand, as every cell of an upload is asked.
bool isNumberLiteral(const QString& s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        fraction = digits();
    }
    // At least one digit is needed on either side of the point: "1." and ".5" pass, "." does not.
    if (whole == 0 && fraction == 0)
        return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over makes it no number: "12abc" stops at 2 of 5 characters.
    return i == n;
}

} // namespace

// Returns an empty string for a number, a quoted text, a #date# or Null in any case. An expression
// such as 1+1 is refused, so a cell cannot add SQL of its own to the statement.
QString LiteralProblem(const QString& cell)
{
    const QString s = cell.trimmed();
    if (isNumberLiteral(s) || isTextLiteral(s) || isDateLiteral(s)
        || s.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return QString();
    if (s.isEmpty())
        return QStringLiteral("空白的欄位值不是SQL常數");
    return QStringLiteral("欄位值不是單一的SQL常數: ") + cell;
}

// A name in brackets may contain blanks but no further bracket or control character, and "[]" is
// refused. Without brackets it is letters, digits and underscores, not starting with a digit;
// letters of any script count.
QString NameProblem(const QString& name)
{
    const QString s = name.trimmed();
    bool ok = !s.isEmpty();
    if (ok && s.startsWith(QLatin1Char('['))) {
        ok = s.size() > 2 && s.endsWith(QLatin1Char(']'));
        for (qsizetype i = 1; ok && i + 1 < s.size(); ++i) {
            const QChar c = s.at(i);
            ok = c != QLatin1Char(']') && c != QLatin1Char('[') && c.category() != QChar::Other_Control;
        }
    } else {
        ok = ok && !s.at(0).isDigit();
        for (qsizetype i = 0; ok && i < s.size(); ++i) {
            const QChar c = s.at(i);
            ok = c.isLetterOrNumber() || c == QLatin1Char('_');
        }
    }
    return ok ? QString() : QStringLiteral("欄位名稱不合法: ") + name;
}

// Splits at every comma, even inside brackets, so "[a,b]" is refused as "[a".
QString HeaderProblem(const QString& headerLine)
{
    for (const QString& name : headerLine.split(QLatin1Char(','))) {
        const QString why = NameProblem(name);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

QString RowProblem(const QStringList& cells)
{
    for (const QString& c : cells) {
        const QString why = LiteralProblem(c);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

// True for a login tag that is empty or begins with "SQL"; for other tags the dates keep their #
// marks.
bool QuotesDatesAsText(const QString& loginTag)
{
    return loginTag.isEmpty() || loginTag.left(3) == QLatin1String("SQL");
}

// Turns #2024/1/5# into '2024/1/5' and drops blanks around it. Any other cell comes back
// unchanged, blanks included.
QString DateAsText(const QString& cell)
{
    // Every cell of an upload comes here: looked at in place, and a date
    // laid out in one string.
    const QStringView s = QStringView(cell).trimmed();
    if (!isDateLiteral(s))
        return cell;
    QString text;
    text.reserve(s.size());
    text += u'\'';
    text += s.sliced(1, s.size() - 2);
    text += u'\'';
    return text;
}

QString DeleteStatement(const QString& table)
{
    return QStringLiteral("Delete From ") + table;
}

QString InsertStatement(const QString& table, const QString& headerLine, const QStringList& cells)
{
    // Laid out in one string: an upload makes one per row.
    qsizetype size = 32 + table.size() + headerLine.size();
    for (const QString& c : cells)
        size += c.size() + 2;
    QString s;
    s.reserve(size);
    s += u"insert into ";
    s += table;
    s += u" (";
    s += headerLine;
    s += u" ) values ( ";
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            s += u" ,";
        s += cells.at(i);
    }
    s += u"  )";
    return s;
}

// The first column is the key and the others are set. Names A,B with cells 1,'x' give Set B = 'x'
// and Where A = 1.
QString UpdateStatement(const QString& table, const QStringList& names, const QStringList& cells)
{
    QStringList sets;
    for (qsizetype i = 1; i < names.size(); ++i)
        sets << names.at(i) + QStringLiteral(" = ") + cells.value(i);
    return QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QStringLiteral(" ,"))
        + QStringLiteral(" ") + QStringLiteral(" Where ") + names.value(0) + QStringLiteral(" = ") + cells.value(0);
}

// With keepKey the first cell is left as it stands, so a date used as the key of a fix keeps its #
// marks.
QStringList CellsForStore(const QStringList& cells, bool datesAsText, bool keepKey)
{
    if (!datesAsText)
        return cells;
    QStringList out = cells;
    for (qsizetype i = keepKey ? 1 : 0; i < out.size(); ++i)
        out[i] = DateAsText(out.at(i));
    return out;
}

// The column order matters: checkTickets falls back to columns 0 and 1 when it does not find these
// names in the result.
QString TicketLookup(const QString& ticket)
{
    return QStringLiteral("Select TKNo, TKDateU  ") + QStringLiteral(" From TK_I ") + QStringLiteral(" Where TKNo = ")
        + Quot(ticket);
}

// nowFunc goes in unquoted because it is an SQL function that the store evaluates, while the day
// and the ticket are quoted values.
QString TicketFix(const QString& day, const QString& ticket, const QString& nowFunc)
{
    return QStringLiteral("Update TK_I set  ") + QStringLiteral(" TKDateU = ") + Quot(day)
        + QStringLiteral(" , UpdDate =  ") + nowFunc + QStringLiteral(" Where TKNo = ") + Quot(ticket);
}

// The mark equals the ticket when the lookup found it, so this picks tickets known to the store
// that have no use date.
bool IsTicketErrorRow(const QString& ticket, const QString& mark, const QString& useDate)
{
    return mark == ticket && useDate.isEmpty();
}

// Cuts a line to the grid's 5 columns, so 7 cells become 5; shorter lines are not padded here.
QStringList SplitTicketLine(const QString& line)
{
    QStringList cells = line.split(QLatin1Char(','));
    if (cells.size() > 5)
        cells.resize(5);
    return cells;
}

} // namespace DataRows
