/*
 * Holds a transaction open on a second thread and commits it once others are seen waiting for a
 * lock or m_letGo is set. run() counts the waiting sessions through a second connection, while
 * runSqlite() watches the waiter's lockWaits() counter. The flags are atomic, but m_error and
 * m_committed are plain members, so read them only after finish() or once done() is true.
 */
#include "HeldTransaction.h"

#include "core/Db.h"
#include "core/Err.h"
#include "TestDb.h"

#include <QDeadlineTimer>
#include <QThread>

HeldTransaction::HeldTransaction(const QString& connText, const QStringList& statements, int waiters)
    : m_thread([this, connText, statements, waiters] { run(connText, statements, waiters); })
{
}

// The texts are copied for the thread, but the waiter is only a pointer: that connection must
// outlive the hold.
HeldTransaction::HeldTransaction(const QString& connText, const QStringList& statements, const DbConnection* waiter)
    : m_thread([this, connText, statements, waiter] { runSqlite(connText, statements, waiter); })
{
}

// The statements in order; the first failure in error().
void HeldTransaction::runStatements(DbConnection& holder, const QStringList& statements)
{
    for (const QString& sql : statements) {
        if (!holder.execute(sql)) {
            m_error = sql + QStringLiteral(": ") + Err().description;
            return;
        }
    }
}

HeldTransaction::~HeldTransaction()
{
    finish();
}

bool HeldTransaction::finish()
{
    // Set before the join, because runSqlite() ends with a loop that only this flag stops. A
    // second call, as from the destructor, finds nothing to join and returns the same result.
    m_letGo = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_committed;
}

void HeldTransaction::run(const QString& connText, const QStringList& statements, int waiters)
{
    {
        DbConnection holder, watcher;
        holder.setConnectionString(connText);
        watcher.setConnectionString(connText);
        if (!holder.open() || !watcher.open() || !holder.beginTransaction()) {
            m_error = Err().description;
        } else {
            runStatements(holder, statements);
            // After a failed statement m_held stays false and the work is rolled back.
            if (m_error.isEmpty()) {
                m_held = true;
                // The watcher's own statements see other sessions afresh each
                // time; the holder's transaction would keep its first view.
                const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'");
                // The cap only keeps a test whose step waits unseen from
                // hanging; it is far above any stall of a loaded machine.
                for (QDeadlineTimer cap(120000); !m_letGo && !cap.hasExpired(); QThread::msleep(20)) {
                    bool number = false;
                    const int seen = TestDb::firstText(watcher, waiting).toInt(&number);
                    if (!number) {
                        m_error = QStringLiteral("the waiting sessions cannot be seen: ") + Err().description;
                        break;
                    }
                    // With waiters at 2, a first blocked session gives 1 and the hold goes on; the
                    // second one ends it.
                    if (seen >= waiters)
                        break;
                }
                // The commit runs even when the watching failed, so the locks are released, but
                // m_error then makes the result false.
                m_committed = holder.commit() && m_error.isEmpty();
                if (m_error.isEmpty() && !m_committed)
                    m_error = Err().description;
            } else {
                holder.rollback();
            }
        }
        holder.close();
        watcher.close();
    }
    // Set after the block, when both connections are already destroyed.
    m_done = true;
}

bool HeldTransaction::waiting() const
{
    const DbConnection* holder = m_holder.load();
    return holder && holder->lockWaits() > 0;
}

void HeldTransaction::runSqlite(const QString& connText, const QStringList& statements, const DbConnection* waiter)
{
    {
        DbConnection holder;
        holder.setConnectionString(connText);
        // A wait of its own (for a lock the test holds) outlasts any stall.
        holder.setCommandTimeout(120);
        // The test may watch it wait until it is let go.
        m_holder = &holder;
        if (!holder.open() || !holder.execute(QStringLiteral("BEGIN EXCLUSIVE"))) {
            m_error = Err().description;
        } else {
            runStatements(holder, statements);
            if (m_error.isEmpty()) {
                // Read before m_held is set, so a wait that starts as soon as the test sees the
                // hold still counts as new.
                const int before = waiter ? waiter->lockWaits() : 0;
                m_held = true;
                for (QDeadlineTimer cap(120000); !m_letGo && !cap.hasExpired(); QThread::msleep(20)) {
                    if (waiter && waiter->lockWaits() > before)
                        break;
                }
                m_committed = holder.commit();
                if (!m_committed)
                    m_error = Err().description;
            } else {
                holder.rollback();
            }
        }
        holder.close();
        m_done = true;
        // waiting() may still read through m_holder, so the connection object stays alive until
        // let go and the pointer is cleared before it is destroyed.
        while (!m_letGo)
            QThread::msleep(5);
        m_holder = nullptr;
    }
}

bool HeldTransaction::waitHeld(int capMs) const
{
    // m_done ends the wait early when a statement failed. m_held is never reset, so the result
    // stays true after the commit.
    for (QDeadlineTimer cap(capMs); !m_held && !m_done && !cap.hasExpired();)
        QThread::msleep(10);
    return m_held;
}
