#pragma once
// The contract terms form's database work on the central connection: one
// grid cell written at once, one store's e-invoice terms read and saved.
// Failures are reported through the error reporter with the form's tags.
#include "contracts/MCsetRules.h"
#include "records/RecordSql.h"

#include <QString>

class DbConnection;

class MCsetData {
public:
    explicit MCsetData(DbConnection& conn) : m_conn(conn) { }

    // Runs the cell's statement on the store of the row's key. Gone: no
    // store has that key any more (another console deleted it since the
    // grid was read), so nothing was written. Failed: reported.
    RowOutcome updateCell(int col, const QString& value, const QString& keyText);

    // One store's terms as the e-invoice boxes show them; found false when
    // the key matches no row, ok false after a failure was reported.
    struct Loaded {
        bool ok = false;
        bool found = false;
        MCsetRules::EITerms terms;
    };
    Loaded loadTerms(const QString& keyText);

    // Runs the save statement of terms already checked, over the billing
    // date the terms were read with, in a transaction that first holds the
    // store the page read: its key (terms.rno) under the names it was read
    // with. rows: what the statement changed (0 also when the store's
    // billing date moved on meanwhile); -1 after the failure was reported.
    // storeGone: the store no longer has those names (another console
    // renamed or deleted it, perhaps giving the names to another store), and
    // nothing was written.
    struct Saved {
        int rows = -1;
        bool storeGone = false;
    };
    Saved saveTerms(const MCsetRules::EITerms& terms, const QString& readBillDate, const QString& corpName,
                    const QString& custName);

    DbConnection& connection() const { return m_conn; }

private:
    DbConnection& m_conn;
};
