#include "core/GridLoaders.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/GridRows.h"
#include "core/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <numeric>

namespace {
const int kLoadedRowData = 9;

// Default text of a value: dates in the stored layout, so every database
// shows them alike.
QString defaultText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    default:
        return v.toString();
    }
}

// PostgreSQL hands column names back in lower case, so the row stamps are
// recognised without regard to case.
bool isStamp(const QString& name)
{
    return name.compare(QLatin1String("FileDate"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UpdDate"), Qt::CaseInsensitive) == 0;
}

QString errTag(const char* name, const QString& sql)
{
    return QString::fromLatin1(name) + QStringLiteral("\r\npvSQL:") + sql;
}
}

namespace {
// The field's type code from its value (see FieldTypeOf).
int fieldTypeOf(const RecordSet& rs, int field, const QVariant& v)
{
    const int t = rs.fieldType(field);
    if (t != adVarChar)
        return t;
    // SQLite has no date type: a text in the stored date layout is a date.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}(:\\d{2})?$"));
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    if (v.metaType().id() != QMetaType::QString)
        return t;
    const QString s = v.toString();
    // Most text cells are no date: a cheap look at the layout's length and
    // first separator spares them the patterns.
    if ((s.size() != 10 && s.size() != 16 && s.size() != 19) || s.at(4) != QLatin1Char('/'))
        return t;
    if (dateTime.match(s).hasMatch())
        return adDBTimeStamp;
    if (dateOnly.match(s).hasMatch())
        return adDBDate;
    return t;
}

bool inStoredRange(const QDate& day)
{
    const int y = day.year();
    return y >= 1 && y <= 9999;
}

// How the cells of one field become text. The reader decides it once per
// result; only fields the driver hands over as values are looked at cell
// by cell (SQLite types each value on its own).
enum class Read : quint8 {
    Text, // the driver's text as it stands
    ShownDate, // a date or date and time, shown as DBDateDisp shows it
    Stamp, // a date "yyyy/MM/dd", a date and time "yyyy/MM/dd HH:mm:ss"
    Value, // the value's text, dates recognised per cell
};

struct ResultReader {
    const RecordSet& rs;
    bool dateDisplay;
    QList<Read> how;
    // 0, 1, 2 ...: a run of fields is named by where it starts in here.
    QList<int> fieldIndex;
    QList<bool> stampName; // the row stamps keep their time
    QList<bool> dateOnly; // a date field without a time of day
    bool shownStored = false; // DBDateDisp shows the stored layout
    // Date fields whose cells are the server's text in a stored layout
    // where it reads so, with that layout.
    QList<bool> storedDate;
    QList<RecordSet::DateLayout> layout;

    ResultReader(const RecordSet& r, bool showDates)
        : rs(r), dateDisplay(showDates), shownStored(showDates && DBDateDispIsStored())
    {
        const int n = rs.fieldCount();
        fieldIndex.resize(n);
        std::iota(fieldIndex.begin(), fieldIndex.end(), 0);
        how.reserve(n);
        stampName.reserve(n);
        dateOnly.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int t = rs.fieldType(i);
            const bool stamp = isStamp(rs.fieldName(i));
            stampName << stamp;
            dateOnly << (t == adDBDate);
            if (!rs.readsInPlace(i))
                how << Read::Value;
            else if (!IsDateType(t))
                how << Read::Text;
            else if (dateDisplay && !(stamp && (t == adDate || t == adDBTimeStamp)))
                how << Read::ShownDate;
            else
                how << Read::Stamp;
            storedDate << (how.last() == Read::Stamp || (how.last() == Read::ShownDate && shownStored));
            layout << (how.last() == Read::Stamp && !dateOnly.last() ? RecordSet::DateLayout::DayAndTime
                                                                     : RecordSet::DateLayout::Day);
        }
    }

    // The general path: the field's value, typed cell by cell.
    QString valueText(int i) const
    {
        const QVariant v = rs.value(i);
        if (!v.isValid())
            return QString();
        if (dateDisplay) {
            const int t = fieldTypeOf(rs, i, v);
            const bool stamp = (t == adDate || t == adDBTimeStamp) && stampName.at(i);
            if (IsDateType(t) && !stamp)
                return DBDateDisp(v);
        }
        return defaultText(v);
    }

    QString cell(int i) const
    {
        QString out;
        appendCell(i, out);
        return out;
    }

    void appendCell(int i, QString& out) const
    {
        switch (how.at(i)) {
        case Read::Text:
            rs.appendText(i, out);
            return;
        case Read::ShownDate:
        case Read::Stamp: {
            // The server's text copied in the layout shown, where it reads so.
            if (storedDate.at(i) && rs.appendStoredDate(i, out, layout.at(i)))
                return;
            if (rs.isNull(i))
                return;
            QDate day;
            QTime at;
            if (rs.dateTime(i, &day, &at) && inStoredRange(day)) {
                if (how.at(i) == Read::ShownDate)
                    out += DBDateDisp(day);
                else
                    out += StoredDateText(day, at, !dateOnly.at(i));
                return;
            }
            break;
        }
        case Read::Value:
            break;
        }
        out += valueText(i);
    }

    // The current record laid out as the grid keeps its rows: cols cells
    // (fields beyond cut, missing ones empty), each followed by its end.
    // The row is written in text, a scratch text whose room stays from row
    // to row, and stored as a text of its own length.
    void appendRow(GridRows& rows, int cols, QString& text, QList<quint32>& ends) const
    {
        text.resize(0);
        const int n = std::min<int>(cols, int(how.size()));
        for (int i = 0; i < cols;) {
            // Runs of text fields, and of dates in a stored layout, in one go.
            if (i < n && how.at(i) == Read::Text) {
                int to = i + 1;
                while (to < n && how.at(to) == Read::Text)
                    ++to;
                rs.appendTexts(fieldIndex.constData() + i, to - i, text, 0, i, ends.data());
                i = to;
                continue;
            }
            if (i < n && storedDate.at(i)) {
                int to = i + 1;
                while (to < n && storedDate.at(to))
                    ++to;
                // A date that does not read so takes the general path.
                if (const int written
                    = rs.appendStoredDates(i, to - i, layout.constData() + i, text, u'\t', ends.data() + i)) {
                    i += written;
                    continue;
                }
            }
            if (i > 0)
                text += QLatin1Char('\t');
            if (i < n)
                appendCell(i, text);
            ends[i] = quint32(text.size());
            ++i;
        }
        rows.appendLaidOut(QString(text.constData(), text.size()), ends.constData());
    }
};

// The records from the current one to the end, laid out for the grid.
GridRows readRows(RecordSet& rs, int cols, bool dateDisplay)
{
    GridRows rows(cols);
    if (rs.size() > 0)
        rows.reserve(rs.size());
    const ResultReader reader(rs, dateDisplay);
    QString text;
    QList<quint32> ends(std::max(cols, 1));
    for (; !rs.eof(); rs.moveNext())
        reader.appendRow(rows, cols, text, ends);
    return rows;
}
}

int FieldTypeOf(const RecordSet& rs, int field)
{
    return fieldTypeOf(rs, field, rs.value(field));
}

QString RowText(const RecordSet& rs, bool dateDisplay)
{
    const ResultReader reader(rs, dateDisplay);
    QString row;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        reader.appendCell(i, row);
        row += QLatin1Char('\t');
    }
    return row;
}

static bool loadFromSql(GridModel& grid, const QString& sql, bool append, bool dateDisplay, const char* tag)
{
    bool result = false;
    RecordSet rs = gConn ? gConn->query(sql) : RecordSet();
    grid.setRedraw(false);
    if (!rs.isOpen()) {
        // The query failed before anything was loaded: the list keeps what
        // it showed.
        grid.setRedraw(true);
        ErrMsg(errTag(tag, sql));
        if (grid.rows() >= 2)
            grid.setRow(1);
        return false;
    }
    if (!append)
        grid.setRows(grid.fixedRows());
    if (!rs.eof()) {
        grid.setCols(rs.fieldCount());
        grid.insertRows(-1, readRows(rs, grid.cols(), dateDisplay), kLoadedRowData);
        result = true;
    }
    rs.close();
    grid.setRedraw(true);
    if (grid.rows() >= 2)
        grid.setRow(1);
    return result;
}

bool LoadFG(GridModel& grid, const QString& pvSQL, bool append)
{
    return loadFromSql(grid, pvSQL, append, true, "LoadFG");
}

bool FGLoad(GridModel& grid, const QString& pvSQL)
{
    return loadFromSql(grid, pvSQL, false, false, "FGLoad");
}

bool FGLoadRST(GridModel& grid, RecordSet& rs)
{
    if (!rs.isOpen() || rs.eof()) {
        grid.setRedraw(true);
        return false;
    }
    grid.setRedraw(false);
    grid.setRows(1);
    grid.setCols(rs.fieldCount());
    for (int c = 0; c < rs.fieldCount(); ++c) {
        grid.setColDataType(c, FieldTypeOf(rs, c));
        grid.setColFormat(c, QString());
        grid.setTextMatrix(0, c, rs.fieldName(c));
    }
    grid.insertRows(-1, readRows(rs, grid.cols(), false), kLoadedRowData);
    grid.setRedraw(true);
    return true;
}

bool FGLoadRow(GridModel& grid, const QString& pvSQL)
{
    if (grid.row() < 0)
        return false;
    RecordSet rs = gConn ? gConn->query(pvSQL) : RecordSet();
    grid.setRedraw(false);
    if (!rs.isOpen()) {
        grid.setRedraw(true);
        ErrMsg(QStringLiteral("basADOFG_FGLoadRow"));
        return false;
    }
    bool result = false;
    if (!rs.eof()) {
        const int pos = grid.row();
        grid.removeItem(pos);
        const GridRows rows = readRows(rs, grid.cols(), false);
        const int first = grid.insertRows(pos < grid.rows() ? pos : -1, rows, kLoadedRowData);
        grid.setRow(first + int(rows.size()) - 1);
        result = true;
    }
    rs.close();
    grid.setRedraw(true);
    return result;
}
