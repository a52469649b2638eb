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
// Inserts (key 0) or updates the day's note by the key findDay read. Gone:
// that row is no longer there (deleted since it was read), and nothing was
// written. Failed: reported with tag.
RowOutcome saveDay(DbConnection& conn, const QDate& day, qint64 key, const QString& note, const QString& tag);

} // namespace Bulletin
