#pragma once
// One test's program environment, set up and put back by RAII: a temporary
// program folder holding TOV.INI, TOV.LOG and TOV.ERR, the per-user settings
// in a folder of their own, the scripted UI seam, and optionally a scratch
// central database as gConn (dialect set). Create it in init(), destroy it in
// cleanup(); nothing leaks into the next test.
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
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    bool ok() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    ScriptedUi& ui() { return m_ui; }

    // A scratch central database from schema files (relative to the source
    // tree), opened as gConn with its dialect; false with error() when not.
    bool openCentral(ScratchDb::Kind kind, const QStringList& schemaFiles);
    QString error() const { return m_error; }
    DbConnection* central() const { return m_conn.get(); }
    QString centralConnText() const { return m_db ? m_db->connText() : QString(); }

private:
    QTemporaryDir m_dir;
    ScriptedUi m_ui;
    std::unique_ptr<ScratchDb> m_db;
    std::unique_ptr<DbConnection> m_conn;
    QString m_error;
};
