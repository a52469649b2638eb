#pragma once
// A store's agent for the remote and console tests, set up and put back by
// RAII: the test environment (program folder with TOV.INI, settings, the
// scripted UI seam), the stand-in agent listening on loopback with the given
// record separator, the store's own SQLite database it answers from, and the
// central database with the agent's system code. SessionFixture adds an
// agent session with its grids; WindowFixture.h the main window.
//
// Header only: each test program links the libraries its fixture needs.
#include "TestAgent.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "remote/AgentSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>

class AgentFixture {
public:
    // The separator is the one of the agent's record sets.
    explicit AgentFixture(QChar separator)
    {
        if (!env.ok()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        // The reply processing reads its row limit from the program's INI file.
        QFile ini(gIniFile);
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[PARAM]\r\nRecord_End=30\r\n") < 0) {
            m_error = QStringLiteral("TOV.INI not written");
            return;
        }
        ini.close();
        if (!agent.start()) {
            m_error = QStringLiteral("the test agent does not listen");
            return;
        }
        agent.setSeparator(separator);
    }
    virtual ~AgentFixture() = default;
    AgentFixture(const AgentFixture&) = delete;
    AgentFixture& operator=(const AgentFixture&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    ScriptedUi& ui() { return env.ui(); }

    // The store's own database: a SQLite file in the program folder made by
    // the statements, which the agent answers "Select" and "SERVER" from. Its
    // path, or "" with error() when a statement failed.
    QString seedStore(const QString& fileName, const QStringList& statements)
    {
        const QString path = env.filePath(fileName);
        const QString name = QStringLiteral("seed-") + fileName;
        bool good = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (!db.open()) {
                m_error = db.lastError().text();
                good = false;
            }
            QSqlQuery q(db);
            for (const QString& s : statements) {
                if (!good)
                    break;
                if (!q.exec(s)) {
                    m_error = s + QStringLiteral(": ") + q.lastError().text();
                    good = false;
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (good && !agent.setStoreDatabase(path)) {
            m_error = QStringLiteral("the agent cannot open ") + path;
            good = false;
        }
        return good ? path : QString();
    }

    // The central SQLite database as gConn with the system code "QJ62" on
    // the agent's port; false with error() when not.
    bool openCentral()
    {
        if (!env.openCentral(ScratchDb::SQLite)) {
            m_error = env.error();
            return false;
        }
        if (!central().execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) "
                                              "VALUES ('APID', 'QJ62', 'POS', '%1')")
                                   .arg(agent.port()))) {
            m_error = QStringLiteral("the system code was not stored");
            return false;
        }
        return true;
    }
    DbConnection& central() { return *env.central(); }

    // Runs the event loop until done() holds or ms pass; done()'s last value.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(10);
        return done();
    }

    TestEnv env;
    TestAgent agent;

protected:
    QString m_error;
};

// An agent session over the stand-in agent: fgSQL and the command log as
// grid models, a 5 s wait for replies.
class SessionFixture : public AgentFixture {
public:
    explicit SessionFixture(QChar separator) : AgentFixture(separator)
    {
        session.setSqlGrid(&sql);
        session.setLogGrid(&log);
        session.setReplyTimeLimitMs(5000);
    }

    // Logs in as the store 測試公司 / 測試店 on system code "QJ62"; true once
    // the green lamp shows.
    bool connect()
    {
        session.setStore(QStringLiteral("測試公司"), QStringLiteral("測試店"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("7249"));
        if (!session.setSystemCode(QStringLiteral("QJ62")))
            return false;
        session.setPort(QString::number(agent.port()));
        if (!session.ConnectTCP())
            return false;
        return waitFor([this] { return session.loggedIn(); });
    }

    GridModel sql, log;
    AgentSession session; // last: it goes first, before its grids and the agent
};
