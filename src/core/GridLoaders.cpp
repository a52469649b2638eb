#include "core/GridLoaders.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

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

int FieldTypeOf(const RecordSet& rs, int field)
{
    const int t = rs.fieldType(field);
    if (t != adVarChar)
        return t;
    // SQLite has no date type: a text in the stored date layout is a date.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}(:\\d{2})?$"));
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    const QVariant v = rs.value(field);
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

QString RowText(const RecordSet& rs, bool dateDisplay)
{
    QString row;
    const int n = rs.fieldCount();
    for (int i = 0; i < n; ++i) {
        const QVariant v = rs.value(i);
        if (v.isValid()) {
            if (dateDisplay) {
                const int t = FieldTypeOf(rs, i);
                const bool stamp = (t == adDate || t == adDBTimeStamp) && isStamp(rs.fieldName(i));
                if (IsDateType(t) && !stamp)
                    row += DBDateDisp(v);
                else
                    row += defaultText(v);
            } else {
                row += defaultText(v);
            }
        }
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
        while (!rs.eof()) {
            const int r = grid.addItem(RowText(rs, dateDisplay));
            grid.setRowData(r, kLoadedRowData);
            rs.moveNext();
        }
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
    while (!rs.eof()) {
        const int r = grid.addItem(RowText(rs, false));
        grid.setRowData(r, kLoadedRowData);
        rs.moveNext();
    }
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
        int pos = grid.row();
        grid.removeItem(pos);
        while (!rs.eof()) {
            const int r = grid.addItem(RowText(rs, false), pos < grid.rows() ? pos : -1);
            grid.setRowData(r, kLoadedRowData);
            pos = r + 1;
            rs.moveNext();
        }
        grid.setRow(pos - 1);
        result = true;
    }
    rs.close();
    grid.setRedraw(true);
    return result;
}
