#pragma once
// The failure in hand, as a number and a description. Procedures that fail
// set it (Err().raise) and their handler reports it with ErrMsg/ErrLog,
// which read it first thing.
#include <QString>

struct ErrObject {
    long number = 0;
    QString description;
    void raise(long n, const QString& d) { number = n; description = d; }
    void clear() { number = 0; description.clear(); }
};

ErrObject& Err();

// The central database refuses by rules of its own a row filed under
// company and store names that no store of CustData has (another console
// renamed or deleted the store after this one read its names), and a second
// store of one company and store name. Such a failure carries one of these
// numbers whatever the database, so the clerk can be told what happened
// rather than shown the database's words. They are numbers no database gives
// another failure: SQL Server gives its 2601 to a duplicate in any unique
// index, so only the index's name tells the register's apart.
constexpr long kErrStoreNotInRegister = 50010;
constexpr long kErrStoreNamesTaken = 50011;
// A save that rewrites a row read earlier (a record shown in a window, a
// list's line) found that another console deleted the row since it was read
// (kErrRowGone), or changed it (kErrRowChanged): nothing was written, and the
// clerk is told so in the program's words. No database gives these numbers.
constexpr long kErrRowGone = 50020;
constexpr long kErrRowChanged = 50021;
// A statement that waited past the connection's command time-out: the number
// PostgreSQL gives a statement its time-out cancelled, which an SQLite
// connection gives too when its wait for another connection's lock runs out.
constexpr long kErrCommandTimeout = 57014;
// The number a database's failure stands for: one of the two refusals above,
// or fallback, the number the database gave it (PostgreSQL's SQLSTATE, which
// tells a duplicate in any language its server speaks).
long RefusalNumber(const QString& databaseText, long fallback);
// What the clerk is told of a refusal; empty for any other number.
QString RefusalText(long number);
