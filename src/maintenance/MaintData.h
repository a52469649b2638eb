#pragma once
// The database side of the maintenance frame, without widgets: the list
// loaded from the form's query, one list row read back after a save, a row
// deleted by its key. The list grids load through the grid loaders, which
// read the central connection; the forms only ever keep central tables.
#include "maintenance/MaintRules.h"
#include "records/RecordSql.h"

#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;
class GridModel;

namespace MaintData {
// The rows of sql replace the list's data rows (the header row stays) and
// row 1 becomes current when there is one. False only when the statement
// failed (reported by the loader); an empty result is no failure.
bool query(GridModel& list, const QString& sql);
// The current row replaced by the row sql reads; with append, a placeholder
// row is added at the end first and made current. True when a row came back.
bool reloadRow(GridModel& list, const QString& sql, bool append);
// Deletes the row of table whose key is the trimmed text; an empty key
// deletes nothing. True only when exactly one row went.
bool deleteRow(const QString& table, const QString& keyText);

// The first step of a 修正's transaction: the row of key read again by the
// form's list statement (baseSql, "SELECT ... FROM <table> ") and held for
// the save (HeldRowSQL), then compared with the list row the window showed,
// cell by cell as the list loads its rows. A 修正 rewrites every column, so
// a row another console changed since it was listed (Changed) or deleted
// (Gone) is not written over. Failed: the read failed, Err() says why.
RowNow holdRowAsShown(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown);
// The refusal of a 修正 whose row was found gone or changed: the clerk told
// so (ReportStaleRow, under tag), the refusal's words for the status line.
Maint::Saved refuseStaleRow(StaleRow what, const QString& tag);
// The steps of a 修正 inside a transaction the caller began: the row held
// and compared with the list row shown (holdRowAsShown), then rewritten by
// write (an update builder, which tells a row gone itself). Done: written,
// the transaction still open for the caller's further steps and commit.
// Anything else ended the transaction: Refused, nothing written and the
// clerk told, when the row is gone or changed since it was listed; Failed
// after the failure was reported (under tag where the builder did not).
Maint::Saved holdAndRewrite(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown,
                            const std::function<RowOutcome()>& write, const QString& tag);
// A 修正 of one row in a transaction of its own at READ COMMITTED, so the
// comparison reads what a save it waited for committed: the row held and
// compared with the list row shown (holdRowAsShown), then rewritten by write
// (an update builder, which tells a row gone itself). Refused, nothing
// written and the clerk told, when the row is gone or changed since it was
// listed; Failed after the failure was reported (under tag where the builder
// did not report it).
Maint::Saved rewriteShownRow(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown,
                             const std::function<RowOutcome()>& write, const QString& tag);
} // namespace MaintData
