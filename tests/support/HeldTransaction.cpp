#include "HeldTransaction.h"

#include "core/Db.h"
#include "core/Err.h"
#include "TestDb.h"

#include <QDeadlineTimer>
#include <QThread>

HeldTransaction::HeldTransaction(const QString& connText, const QStringList& statements)
    : m_thread([this, connText, statements] { run(connText, statements); })
{
}

HeldTransaction::~HeldTransaction()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool HeldTransaction::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_committed;
}

void HeldTransaction::run(const QString& connText, const QStringList& statements)
{
    {
        DbConnection holder, watcher;
        holder.setConnectionString(connText);
        watcher.setConnectionString(connText);
        if (!holder.open() || !watcher.open() || !holder.beginTransaction()) {
            m_error = Err().description;
        } else {
            for (const QString& sql : statements) {
                if (!holder.execute(sql)) {
                    m_error = sql + QStringLiteral(": ") + Err().description;
                    break;
                }
            }
            if (m_error.isEmpty()) {
                m_held = true;
                // The watcher's own statements see other sessions afresh each
                // time; the holder's transaction would keep its first view.
                const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'");
                for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(20))
                    if (TestDb::firstText(watcher, waiting) != QLatin1String("0"))
                        break;
                m_committed = holder.commit();
                if (!m_committed)
                    m_error = Err().description;
            } else {
                holder.rollback();
            }
        }
        holder.close();
        watcher.close();
    }
    m_done = true;
}
