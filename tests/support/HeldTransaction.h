#pragma once
// Another console's transaction on a PostgreSQL database, on a thread and a
// connection of its own: it runs its statements and keeps what they lock
// until as many sessions of the database as asked wait for a lock, or until
// the test lets it go (finish(), or the end of the object), then commits.
// A test waits until held(), then runs the step that must wait for it; that
// step goes on once the transaction has committed. A step that does not
// wait ends by itself, and finish() then lets the transaction go. Only a
// cap of two minutes, far above any stall, keeps a step that waits unseen
// from hanging the test: a test stopped for a while still sees its events
// in the same order.
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

class HeldTransaction {
public:
    // waiters: how many sessions must wait for a lock before it commits; more
    // than one where a session the test stops at the held lock comes first.
    HeldTransaction(const QString& connText, const QStringList& statements, int waiters = 1);
    ~HeldTransaction(); // lets go and waits for the thread
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

    // Every statement ran and the transaction is open (or ended: see done()).
    bool held() const { return m_held; }
    // The thread has ended, whether or not the statements ran.
    bool done() const { return m_done; }
    // Lets the transaction go if it is still held and waits for the thread;
    // true when every statement ran and the transaction committed, else the
    // failure in error().
    bool finish();
    QString error() const { return m_error; }

private:
    void run(const QString& connText, const QStringList& statements, int waiters);
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_letGo{false};
    bool m_committed = false;
    QString m_error;
    std::thread m_thread;
};
