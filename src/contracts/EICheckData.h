#pragma once
// The e-invoice reconciliation's statements and its run up to the pages,
// without widgets: the stores of the month from the central database, the
// back-office customers, the receipt file, and the reconciliation itself.
#include "contracts/EICheck.h"

#include <QString>

class DbConnection;
class RecordSet;

namespace EICheckData {
// Statements on the central connection (dates in its dialect).
QString selectionSql(const EICheck::Period& period);
QString termsSql(const QString& custNo);
// Statements on the back-office connection.
QString customerSql(const QString& custNo);
QString numberSql(const QString& bno);

// A field as the report shows it: a date "YYYY/MM/DD" (with its time of
// day when it has one), Null as "", anything else as its text.
QString cellText(const RecordSet& rs, const QString& field);
// A store row's terms; false when its end date does not read as a date.
bool readTerms(const RecordSet& rs, EICheck::Terms* terms);

// The run for one receipt file, up to the pages. A back-office statement
// needed without a connection, a receipt file that cannot be read, a
// short receipt line, an end date that is no date or a database error is
// reported under "fmTOV_cmdPrintEICheck_Click" and gives false.
bool run(DbConnection& central, DbConnection* backOffice, const EICheck::Period& period, const QString& path,
         bool stopUse, QList<EICheck::Page>* pages);
} // namespace EICheckData
