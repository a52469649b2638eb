/*
 * Loads, reloads, deletes and rewrites list rows, working on a GridModel and texts with no widget
 * in sight. The rewriting calls build on one another: rewriteShownRow opens and commits the
 * transaction, holdAndRewrite does the work inside it, and holdRowAsShown makes the comparison
 * that decides whether writing may start. Err() is shared state, which query clears and then reads
 * to tell an empty result from a failed statement.
 */
#include "maintenance/MaintData.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "records/RecordSql.h"

namespace MaintData {

bool query(GridModel& list, const QString& sql)
{
    // A failure left by earlier work would otherwise make an empty result count as failed.
    Err().clear();
    if (FGLoad(list, sql))
        return true;
    // The loader answers false for an empty result too; only a failed
    // statement leaves a failure in hand.
    return Err().number == 0;
}

bool reloadRow(GridModel& list, const QString& sql, bool append)
{
    if (append) {
        const int r = list.addItem(QString());
        list.setRow(r);
    }
    return FGLoadRow(list, sql);
}

bool deleteRow(const QString& table, const QString& keyText)
{
    const QString key = keyText.trimmed();
    if (key.isEmpty())
        return false;
    return DelByRNo(table, key);
}

RowNow holdRowAsShown(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown)
{
    return HoldRowAsRead(conn, baseSql, key, [&shown](RecordSet& rs) {
        // Laid out as the list lays out its rows, so an unchanged row
        // compares equal to the texts the clerk was shown, stamps included.
        GridModel now;
        FGLoadRST(now, rs);
        // Number, order and text of the cells must all agree; an empty shown list does not match a
        // row that has cells.
        return now.rowTexts(1) == shown;
    });
}

Maint::Saved refuseStaleRow(StaleRow what, const QString& tag)
{
    ReportStaleRow(what, tag);
    return {Maint::Saved::Refused, RefusalText(what == StaleRow::Gone ? kErrRowGone : kErrRowChanged)};
}

Maint::Saved holdAndRewrite(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown,
                            const std::function<RowOutcome()>& write, const QString& tag)
{
    switch (holdRowAsShown(conn, baseSql, key, shown)) {
    case RowNow::AsRead:
        break;
    case RowNow::Gone:
        // Rolling back first ends the hold on the row before the clerk is told.
        conn.rollback();
        return refuseStaleRow(StaleRow::Gone, tag);
    case RowNow::Changed:
        conn.rollback();
        return refuseStaleRow(StaleRow::Changed, tag);
    case RowNow::Failed:
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return {};
    }
    switch (write()) {
    case RowOutcome::Done:
        return {Maint::Saved::Done, QString()};
    case RowOutcome::Gone:
        conn.rollback();
        // write has told the clerk already, so refuseStaleRow here would tell them twice.
        return {Maint::Saved::Refused, RefusalText(kErrRowGone)};
    case RowOutcome::Failed:
        break;
    }
    conn.rollbackAfterFailure();
    return {};
}

Maint::Saved rewriteShownRow(DbConnection& conn, const QString& baseSql, qint64 key, const QStringList& shown,
                             const std::function<RowOutcome()>& write, const QString& tag)
{
    if (!conn.beginReadCommitted()) {
        ErrMsg(tag);
        return {};
    }
    const Maint::Saved written = holdAndRewrite(conn, baseSql, key, shown, write, tag);
    // holdAndRewrite has ended the transaction itself in this case, so nothing is left to roll
    // back.
    if (written.kind != Maint::Saved::Done)
        return written;
    if (!conn.commit()) {
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return {};
    }
    return written;
}

} // namespace MaintData
