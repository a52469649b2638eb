#pragma once
// Another console's transaction on a PostgreSQL database, on a thread and a
// connection of its own: it runs its statements, keeps what they lock until
// a session of the database waits for a lock (or 20 s pass), and commits.
// A test waits until held(), then runs the step that must wait for it; that
// step goes on once the transaction has committed.
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

class HeldTransaction {
public:
    HeldTransaction(const QString& connText, const QStringList& statements);
    ~HeldTransaction(); // waits for the thread
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

    // Every statement ran and the transaction is open (or ended: see done()).
    bool held() const { return m_held; }
    // The thread has ended, whether or not the statements ran.
    bool done() const { return m_done; }
    // Waits for the thread; true when every statement ran and the
    // transaction committed, else the failure in error().
    bool finish();
    QString error() const { return m_error; }

private:
    void run(const QString& connText, const QStringList& statements);
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_done{false};
    bool m_committed = false;
    QString m_error;
    std::thread m_thread;
};
