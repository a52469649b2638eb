/*
 * Builds the statements for the Bulletin table and files one day's note under a check against
 * other consoles. findDay gives the key and note of a day; saveDay takes the key the caller knew,
 * looks the day up again inside a transaction and writes only when the key still matches.
 * Otherwise the outcome tells a vanished bulletin from another one filed meanwhile, and goneText
 * and takenText word the two cases.
 */
#include "console/Bulletin.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"

namespace Bulletin {

QString todaySql(const QDate& day)
{
    // Only the start date is compared, so a bulletin that runs on past the day is found too,
    // unlike in findDaySql.
    return QStringLiteral("Select * From Bulletin Where DateB = ") + QuotDate(day);
}

QString findDaySql(const QDate& day)
{
    return QStringLiteral("Select * From Bulletin") + QStringLiteral(" Where DateB = ") + QuotDate(day)
        + QStringLiteral("   And DateE = ") + QuotDate(day);
}

QString insertSql(const QDate& day, const QString& note)
{
    // Both dates are set to the same day, which is what lets findDaySql find the row again.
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
    // An empty result means no bulletin, an empty note or a failed read; only the failure is
    // reported, through ErrMsg.
    return rs.eof() ? QString() : rs.text(QStringLiteral("BNote"));
}

DayNote findDay(DbConnection& conn, const QDate& day)
{
    DayNote d;
    RecordSet rs = conn.query(findDaySql(day));
    if (!rs.isOpen())
        return d;
    // With ok true, key 0 means that the day has no bulletin; with ok false the read failed and
    // the key says nothing.
    d.ok = true;
    if (!rs.eof()) {
        d.key = rs.text(QStringLiteral("RNo")).toLongLong();
        d.note = rs.text(QStringLiteral("BNote"));
    }
    return d;
}

DaySave saveDay(DbConnection& conn, const QDate& day, qint64 key, const QString& note, const QString& tag)
{
    DaySave out;
    // READ COMMITTED: after waiting for another console's save of the day,
    // the look-up reads what that save committed.
    if (!conn.beginReadCommitted()) {
        ErrMsg(tag);
        return out;
    }
    const auto fail = [&] {
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return out;
    };
    // The lock is taken before the look-up, so the key read next cannot be outdated by another
    // console saving the same day. An empty statement means there is nothing to run.
    const QString lock
        = KeyLockSQL(BuilderDialect(conn), QStringLiteral("Bulletin"), QStringLiteral("DateB"), QuotDate(day));
    if (!lock.isEmpty() && !conn.execute(lock))
        return fail();
    out.filed = findDay(conn, day);
    if (!out.filed.ok)
        return fail();
    // With key 12 known, finding 0 gives Gone and finding 15 gives Taken; with key 0 known,
    // finding 12 also gives Taken.
    if (out.filed.key != key) {
        conn.rollback();
        out.outcome = out.filed.key == 0 ? DaySaved::Gone : DaySaved::Taken;
        return out;
    }
    if (key != 0) {
        switch (WriteByKey(conn, updateSql(note, key), tag)) {
        case RowOutcome::Done:
            break;
        case RowOutcome::Gone:
            conn.rollback();
            out.filed = DayNote{true, 0, QString()};
            out.outcome = DaySaved::Gone;
            return out;
        // ErrMsg is not called here as it is in fail, since WriteByKey was given the tag.
        case RowOutcome::Failed:
            conn.rollbackAfterFailure();
            return out;
        }
    } else if (!conn.execute(insertSql(day, note))) {
        return fail();
    }
    if (!conn.commit())
        return fail();
    // Done is set only once the commit has succeeded.
    out.outcome = DaySaved::Done;
    return out;
}

QString takenText(const QString& filedNote)
{
    return QStringLiteral("此日已有他人輸入的公告,您的公告未存檔:\r\n") + filedNote
        + QStringLiteral("\r\n請確認您輸入的公告後再存檔");
}

QString goneText()
{
    return QStringLiteral("找不到此日的公告(可能已被他人刪除),公告未存檔,請重新輸入");
}

} // namespace Bulletin
