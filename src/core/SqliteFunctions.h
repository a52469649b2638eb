#pragma once
// SQL functions that the program's statements use and SQLite lacks (left,
// right, month, year, day, getdate, and tov_lower: every letter in lower
// case, where SQLite's lower knows the Latin ones alone), registered on an
// open QSQLITE connection. Dates are text in SQLite; the functions read the stored layout
// "YYYY/MM/DD hh:mm:ss" (and the ISO "YYYY-MM-DD" form), and getdate()
// writes the stored layout.
#include <QString>

class QSqlDatabase;

bool RegisterSqliteFunctions(const QSqlDatabase& db);

// SQLite's grammar takes LEFT and RIGHT for join words, so "left(" cannot
// call a function there: on an SQLite connection the text calls tov_left /
// tov_right instead (outside quoted literals and names). Any other
// connection gets the text unchanged.
QString SqliteSqlText(const QSqlDatabase& db, const QString& sql);
QString RewriteForSqlite(const QString& sql);
