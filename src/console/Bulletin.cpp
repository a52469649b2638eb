#include "console/Bulletin.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"

namespace Bulletin {

QString todaySql(const QDate& day)
{
    return QStringLiteral("Select * From Bulletin Where DateB = ") + QuotDate(day);
}

QString findDaySql(const QDate& day)
{
    return QStringLiteral("Select * From Bulletin") + QStringLiteral(" Where DateB = ") + QuotDate(day)
        + QStringLiteral("   And DateE = ") + QuotDate(day);
}

QString insertSql(const QDate& day, const QString& note)
{
    return QStringLiteral("INSERT INTO Bulletin ( DateB, DateE, BNote, FileDate ) values ") + QStringLiteral(" ( ")
        + QuotDate(day) + QStringLiteral(", ") + QuotDate(day) + QStringLiteral(", ") + Quot(note)
        + QStringLiteral(", getdate() ) ");
}

QString updateSql(const QString& note, qint64 key)
{
    return QStringLiteral("Update Bulletin Set BNote = ") + Quot(note) + QStringLiteral(" , UpdDate = getdate() ")
        + QStringLiteral(" Where RNo = ") + QString::number(key);
}

QString listSql(const QDate& from)
{
    return QStringLiteral("Select DateB, BNote, FileDate ") + QStringLiteral(" From Bulletin")
        + QStringLiteral(" Where DateB >= ") + QuotDate(from) + NullsFirstOrder(QStringLiteral("   Order By DateB "));
}

QString noteOf(DbConnection& conn, const QDate& day, const QString& tag)
{
    RecordSet rs = conn.query(todaySql(day));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return QString();
    }
    return rs.eof() ? QString() : rs.text(QStringLiteral("BNote"));
}

DayNote findDay(DbConnection& conn, const QDate& day)
{
    DayNote d;
    RecordSet rs = conn.query(findDaySql(day));
    if (!rs.isOpen())
        return d;
    d.ok = true;
    if (!rs.eof()) {
        d.key = rs.text(QStringLiteral("RNo")).toLongLong();
        d.note = rs.text(QStringLiteral("BNote"));
    }
    return d;
}

RowOutcome saveDay(DbConnection& conn, const QDate& day, qint64 key, const QString& note, const QString& tag)
{
    if (key != 0)
        return WriteByKey(conn, updateSql(note, key), tag);
    if (!conn.execute(insertSql(day, note))) {
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    return RowOutcome::Done;
}

} // namespace Bulletin
