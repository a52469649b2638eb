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

//
// On SQLite the transaction takes the whole file (BEGIN EXCLUSIVE, as a
// program that writes to the file does), and what it waits for is the
// waiter connection to begin waiting for a lock (DbConnection::lockWaits);
// with no waiter it is held until the test lets it go.
class DbConnection;

class HeldTransaction {
public:
    // waiters: how many sessions must wait for a lock before it commits; more
    // than one where a session the test stops at the held lock comes first.
    HeldTransaction(const QString& connText, const QStringList& statements, int waiters = 1);
    // SQLite: commits once waiter has waited for a lock, or when let go.
    HeldTransaction(const QString& connText, const QStringList& statements, const DbConnection* waiter);
    ~HeldTransaction(); // lets go and waits for the thread
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

    // Every statement ran and the transaction is open (or ended: see done()).
    bool held() const { return m_held; }
    // The thread has ended, whether or not the statements ran (SQLite: its
    // work has ended; it keeps its connection until let go).
    bool done() const { return m_done; }
    // Waits until held() or done(), at most capMs, without turning the event
    // loop: so a box's scripted answer, inside a widget's step, may wait for
    // it. True when held.
    bool waitHeld(int capMs = 30000) const;
    // SQLite: its own statements have begun to wait for another
    // connection's lock.
    bool waiting() const;
    // Lets the transaction go if it is still held and waits for the thread;
    // true when every statement ran and the transaction committed, else the
    // failure in error().
    bool finish();
    QString error() const { return m_error; }

private:
    void run(const QString& connText, const QStringList& statements, int waiters);
    void runStatements(DbConnection& holder, const QStringList& statements);
    void runSqlite(const QString& connText, const QStringList& statements, const DbConnection* waiter);
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_letGo{false};
    std::atomic<const DbConnection*> m_holder{nullptr};
    bool m_committed = false;
    QString m_error;
    std::thread m_thread;
};
