#pragma once
// The daily bulletin: one short note per day in the table Bulletin, shown
// in the main window's title. Statement texts and the database work; days
// go in as date values, never as display texts (a Republic-of-China
// display year would not read back as the same day).
#include "records/RecordSql.h"

#include <QDate>
#include <QString>

class DbConnection;

namespace Bulletin {

QString todaySql(const QDate& day); // the start-up lookup
QString findDaySql(const QDate& day); // the edit's lookup by DateB and DateE
QString insertSql(const QDate& day, const QString& note);
QString updateSql(const QString& note, qint64 key);
// The notes from that day on, in day order.
QString listSql(const QDate& from);

// The day's note ("" when none or on failure; failures are reported with tag).
QString noteOf(DbConnection& conn, const QDate& day, const QString& tag);

// The row of a day as the edit finds it.
struct DayNote {
    bool ok = false; // the lookup ran
    qint64 key = 0; // 0: no row yet
    QString note;
};
DayNote findDay(DbConnection& conn, const QDate& day);

// What a save of a day's note came to. A day is one row, so the save finds
// the day's row again inside its transaction, after a lock on the day that
// another console's save of the same day waits for (KeyLockSQL; SQLite's
// write transaction holds the file), and writes only over what findDay
// read: key 0 inserts the day's first note, another key updates that row.
// Gone: the row read is no longer there (another console deleted it since);
// Taken: another console filed a note for the day since it was read (filed
// is that row now). Nothing is written for either, never a second row for
// the day. Failed: reported with tag.
enum class DaySaved { Done, Gone, Taken, Failed };
struct DaySave {
    DaySaved outcome = DaySaved::Failed;
    DayNote filed; // the day's row as the save found it (Gone: none)
};
DaySave saveDay(DbConnection& conn, const QDate& day, qint64 key, const QString& note, const QString& tag);
// What the clerk is told of a note another console filed for the day while
// this one was typed (the other note shown).
QString takenText(const QString& filedNote);
// ... and of a note another console deleted meanwhile.
QString goneText();

} // namespace Bulletin
