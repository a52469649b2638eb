#pragma once
// SQL functions that the program's statements use and SQLite lacks (left,
// right, month, year, day, getdate), registered on an open QSQLITE
// connection. Dates are text in SQLite; the functions read the stored layout
// "YYYY/MM/DD hh:mm:ss" (and the ISO "YYYY-MM-DD" form), and getdate()
// writes the stored layout.
class QSqlDatabase;

bool RegisterSqliteFunctions(const QSqlDatabase& db);
