/*
 * Points the program's process-wide paths, settings folder and database connection at one test's
 * own folder and scratch database. Both constructors run setUp(); openCentral() may follow, and
 * otherConsole() needs its database. Because the state is global, two environments alive at once
 * would overwrite each other's.
 */
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/UserSettings.h"

TestEnv::TestEnv() : m_ownUi(std::make_unique<ScriptedUi>()), m_ui(m_ownUi.get())
{
    setUp();
}

TestEnv::TestEnv(ScriptedUi& ui) : m_ui(&ui)
{
    setUp();
}

void TestEnv::setUp()
{
    gAppPath = m_dir.path();
    gAppName = QStringLiteral("TOV");
    gIniFile = m_dir.filePath(QStringLiteral("TOV.INI"));
    gLogFile = m_dir.filePath(QStringLiteral("TOV.LOG"));
    gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
    UserSettings::setBaseFolder(m_dir.filePath(QStringLiteral("settings")));
}

TestEnv::~TestEnv()
{
    // Cleared before m_conn is destroyed, so gConn never dangles; a connection the test put there
    // itself is left alone.
    if (gConn == m_conn.get())
        gConn = nullptr;
    // The connection goes before the database it was opened on.
    m_conn.reset();
    m_db.reset();
    UserSettings::setBaseFolder(QString());
    gIniFile.clear();
    gLogFile.clear();
    gErrFile.clear();
}

bool TestEnv::openCentral(ScratchDb::Kind kind)
{
    return openCentral(kind, TestDb::centralSchema(kind));
}

bool TestEnv::openCentral(ScratchDb::Kind kind, const QStringList& schemaFiles)
{
    m_db = std::make_unique<ScratchDb>(kind, schemaFiles);
    if (!m_db->ok()) {
        m_error = m_db->error();
        return false;
    }
    m_conn = m_db->connect();
    if (!m_conn) {
        m_error = QStringLiteral("no connection");
        return false;
    }
    gConn = m_conn.get();
    SetDBType(nullptr);
    return true;
}

QString TestEnv::otherConsole(const QStringList& statements) const
{
    std::unique_ptr<DbConnection> other = m_db ? m_db->connect() : nullptr;
    if (!other)
        return QStringLiteral("no second connection to the central database");
    // Stops at the first failure: if the second of three fails, its text is returned and the third
    // never runs.
    for (const QString& sql : statements)
        if (!other->execute(sql))
            return sql;
    return QString();
}
