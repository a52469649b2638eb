#include "remote/DataFile.h"

#include "app/Cp950.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"

#include <QDateTime>
#include <QSaveFile>

namespace DataFile {

namespace {

enum class Kind { Stamp, Date, Text, Number, Bare };

bool isNumberType(int t)
{
    switch (t) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency:
    case adBigInt: case adNumeric:
        return true;
    default:
        return false;
    }
}

bool isTextType(int t)
{
    return t == adVarChar || t == adLongVarChar || t == adVarWChar;
}

Kind kindOf(const GridModel& grid, int col)
{
    const QString caption = grid.textMatrix(0, col).toUpper();
    if (caption == QLatin1String("FILEDATE") || caption == QLatin1String("UPDDATE"))
        return Kind::Stamp;
    const int type = grid.colDataType(col);
    if (IsDateType(type))
        return Kind::Date;
    if (isTextType(type))
        return Kind::Text;
    if (isNumberType(type))
        return Kind::Number;
    return Kind::Bare;
}

QString literal(Kind kind, const QString& cell, const QString& quote)
{
    switch (kind) {
    case Kind::Stamp: {
        if (cell.trimmed().isEmpty())
            return quote + quote;
        QDateTime when;
        // A text that is no date keeps its own form between the quotes.
        const QString text = ParseDateText(cell, &when)
                                 ? when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                                 : cell;
        return quote + text + quote;
    }
    case Kind::Date:
        if (cell.trimmed().isEmpty())
            return QStringLiteral("Null");
        return quote + cell + quote;
    case Kind::Text:
        return Quot(cell);
    case Kind::Number:
        return cell.trimmed().isEmpty() ? QStringLiteral("0") : cell;
    case Kind::Bare:
        break;
    }
    return cell;
}

// A literal that the reader gives back as this one cell, wherever it
// stands in a line.
bool readsBackWhole(const QString& literal)
{
    bool plain = true;
    for (const QChar c : literal) {
        if (c == QLatin1Char(',') || c == QLatin1Char('\'') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return true;
    const QList<Record> back = Records(QString(literal + QStringLiteral(",x")));
    return back.size() == 1 && back.first().cells == QStringList{literal, QStringLiteral("x")};
}

// The cell as a text literal, nothing trimmed.
QString textLiteral(const QString& cell)
{
    QString doubled = cell;
    doubled.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// The value written for a cell: its column's literal, or the cell as a
// text literal where that would not come back as this one cell. A text
// column's literal always does (its quotes doubled, the reader keeps it
// whole), so only the others are looked at.
QString written(Kind kind, const QString& cell, const QString& quote)
{
    QString l = literal(kind, cell, quote);
    if (kind == Kind::Text || readsBackWhole(l))
        return l;
    return textLiteral(cell);
}

} // namespace

QString Mark()
{
    return QStringLiteral("TABLECSV_;QUOTED");
}

bool IsMarkerLine(QStringView line)
{
    return line.left(9).compare(QLatin1String("TABLECSV_"), Qt::CaseInsensitive) == 0;
}

bool IsMark(QStringView line)
{
    return line.trimmed().compare(Mark(), Qt::CaseInsensitive) == 0;
}

QList<Record> Records(QStringView text, int firstLine, Form form)
{
    QList<Record> out;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = firstLine;
    // The lines of a possible text over lines, while they are read.
    int doubtFrom = 0;
    int doubtTo = 0;
    const auto lineEnd = [&](qsizetype from) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        return lf < 0 ? n : lf;
    };
    while (pos < n) {
        Record rec;
        rec.line = line;
        if (line <= doubtTo) {
            rec.doubtFrom = doubtFrom;
            rec.doubtTo = doubtTo;
        }
        const qsizetype start = pos;
        QString cell;
        bool cellStart = true;
        while (pos < n && text.at(pos) != QLatin1Char('\n')) {
            const QChar c = text.at(pos);
            if (cellStart && c == QLatin1Char('\'')) {
                cellStart = false;
                // Its closing quote: a "'" not doubled.
                qsizetype close = -1;
                for (qsizetype j = pos + 1; j < n; ++j) {
                    if (text.at(j) != QLatin1Char('\''))
                        continue;
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
                        ++j;
                        continue;
                    }
                    close = j;
                    break;
                }
                const qsizetype eol = lineEnd(pos);
                bool whole = close >= 0 && close < eol;
                if (!whole && close >= 0) {
                    // Over line ends only as the writer writes it: the
                    // literal is its cell, a "," or the line's end after it.
                    const qsizetype after = close + 1;
                    whole = after == n || text.at(after) == QLatin1Char(',') || text.at(after) == QLatin1Char('\n')
                        || (text.at(after) == QLatin1Char('\r')
                            && (after + 1 == n || text.at(after + 1) == QLatin1Char('\n')));
                    // The earlier version wrote a value of a column without
                    // a type bare, a quote at its start or end included:
                    // two such values are the same bytes as a text over the
                    // lines between them, and only the mark tells the two
                    // apart. Without it no line is joined to another: each
                    // is read on its own and marked.
                    if (whole && form == Form::Earlier) {
                        whole = false;
                        doubtFrom = line;
                        doubtTo = line + int(text.sliced(pos, close - pos).count(QLatin1Char('\n')));
                        rec.doubtFrom = doubtFrom;
                        rec.doubtTo = doubtTo;
                    }
                }
                const qsizetype to = whole ? close + 1 : eol;
                const QStringView part = text.sliced(pos, to - pos);
                line += int(part.count(QLatin1Char('\n')));
                cell += part;
                pos = to;
                continue;
            }
            cellStart = false;
            if (c == QLatin1Char(',')) {
                rec.cells << cell;
                cell.clear();
                cellStart = true;
            } else {
                cell += c;
            }
            ++pos;
        }
        qsizetype end = pos;
        if (end > start && text.at(end - 1) == QLatin1Char('\r')) {
            --end;
            cell.chop(1);
        }
        rec.cells << cell;
        rec.text = text.sliced(start, end - start).toString();
        out << rec;
        if (pos < n) {
            ++pos; // the LF
            ++line;
        }
    }
    return out;
}

bool Read(QStringView text, Contents* out)
{
    *out = Contents();
    // The mark and the header are plain lines.
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 0;
    const auto nextLine = [&](QStringView* l) {
        if (pos >= n)
            return false;
        qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0)
            lf = n;
        *l = text.sliced(pos, lf - pos);
        if (l->endsWith(QLatin1Char('\r')))
            l->chop(1);
        pos = qMin(lf + 1, n);
        ++line;
        return true;
    };
    QStringView first;
    if (!nextLine(&first))
        return false;
    if (IsMarkerLine(first)) {
        if (IsMark(first))
            out->form = Form::Marked;
        if (!nextLine(&first))
            return false;
    }
    out->header = first.toString();
    out->records = Records(text.sliced(pos), line + 1, out->form);
    return true;
}

QString AskDateQuote()
{
    const bool hash = SureMsg(QStringLiteral("是否用#做為日期資料的引號?"), QStringLiteral("訊息視窗"),
                              QStringLiteral("Y"), QStringLiteral("是"), QStringLiteral("否"));
    return hash ? QStringLiteral("#") : QStringLiteral("'");
}

QStringList Lines(const GridModel& grid, const QString& dateQuote)
{
    QStringList lines;
    if (grid.rows() <= 0)
        return lines;
    lines << Mark();
    QList<int> cols;
    QList<Kind> kinds;
    QStringList header;
    for (int c = 0; c < grid.cols(); ++c) {
        const QString caption = grid.textMatrix(0, c);
        if (caption.toUpper() == QLatin1String("RNO"))
            continue;
        cols << c;
        kinds << kindOf(grid, c);
        header << caption;
    }
    lines << header.join(QLatin1Char(','));
    QStringList values;
    for (int r = 1; r < grid.rows(); ++r) {
        values.clear();
        for (int i = 0; i < cols.size(); ++i)
            values << written(kinds.at(i), grid.textMatrix(r, cols.at(i)), dateQuote);
        lines << values.join(QLatin1Char(','));
    }
    return lines;
}

QByteArray Bytes(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    // The program's text-file rule: code page 950, unless the text does not
    // fit it or its bytes would read back as UTF-8; then UTF-8 with the mark.
    bool fits = false;
    const QByteArray bytes = Cp950::encode(text, &fits);
    if (fits && Cp950::decodeFile(bytes) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace DataFile

bool SaveDataToFile(const GridModel& grid, const QString& fileName)
{
    if (grid.rows() <= 0)
        return false;
    const QString quote = DataFile::AskDateQuote();
    const QByteArray bytes = DataFile::Bytes(DataFile::Lines(grid, quote));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Err().raise(75, QStringLiteral("無法寫入資料檔 ") + fileName + QStringLiteral(": ") + file.errorString());
        file.cancelWriting();
        ErrMsg(QStringLiteral("SaveDataToFile"));
        return false;
    }
    return true;
}
