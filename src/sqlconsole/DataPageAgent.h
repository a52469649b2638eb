/*
 * Forwards login queries, statements, log rows and the choice of result grid to one AgentSession,
 * and hands its outcomes back as Reply values.
 */
#pragma once
// The data page's way to the store: the main window's agent session.
#include "sqlconsole/DataPage.h"

class AgentSession;

class SessionDataAgent : public DataPageAgent {
public:
    explicit SessionDataAgent(AgentSession& session) : m_session(session) { }

    bool loggedIn() const override;
    QString loginTag() const override;
    Reply send(const QString& word, const QString& text) override;
    Reply execSQL(const QString& text, const QString& dbCode) override;
    void setRecordSetTarget(GridModel* grid) override;
    void writeLog(const QString& word, const QString& status, bool isNew, const QString& sql,
                  const QString& msg) override;

private:
    // Held by reference and not owned, so the session must outlive this object.
    AgentSession& m_session;
};
