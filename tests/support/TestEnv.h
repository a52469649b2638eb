#pragma once
// One test's program environment, set up and put back by RAII: a temporary
// program folder holding TOV.INI, TOV.LOG and TOV.ERR, the per-user settings
// in a folder of their own, the scripted UI seam, and optionally a scratch
// central database as gConn (dialect set). Create it in init() or at the top
// of a test, destroy it in cleanup() or at the test's end; nothing leaks into
// the next test. A test that keeps its own ScriptedUi (one made before the
// environment, or one that must outlive it) hands it over; ui() is the seam
// the environment uses either way.
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class DbConnection;

class TestEnv {
public:
    TestEnv();
    explicit TestEnv(ScriptedUi& ui);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    bool ok() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    ScriptedUi& ui() { return *m_ui; }

    // A scratch central database from schema files (relative to the source
    // tree), opened as gConn with its dialect; false with error() when not.
    bool openCentral(ScratchDb::Kind kind, const QStringList& schemaFiles);
    // The same with the central schema of that kind.
    bool openCentral(ScratchDb::Kind kind);
    QString error() const { return m_error; }
    DbConnection* central() const { return m_conn.get(); }
    QString centralConnText() const { return m_db ? m_db->connText() : QString(); }
    // The scratch database behind central() (null before openCentral), for a
    // second connection or a script.
    ScratchDb* centralDb() const { return m_db.get(); }
    // Another console's statements, in order, on a connection of its own to
    // the central database: "" when each ran, else what failed (the first
    // statement that did not run, or that no connection opened).
    QString otherConsole(const QStringList& statements) const;

private:
    void setUp();

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedUi> m_ownUi; // when the test hands over none
    ScriptedUi* m_ui = nullptr;
    std::unique_ptr<ScratchDb> m_db;
    std::unique_ptr<DbConnection> m_conn;
    QString m_error;
};
