#include "sqlconsole/DataPageAgent.h"

#include "remote/AgentSession.h"

bool SessionDataAgent::loggedIn() const
{
    return m_session.loggedIn();
}

QString SessionDataAgent::loginTag() const
{
    return m_session.loginTag();
}

DataPageAgent::Reply SessionDataAgent::send(const QString& word, const QString& text)
{
    const AgentStatus r = m_session.sendAndWait(word, QStringLiteral("00"), text, AgentSender::Count::On);
    Reply reply;
    reply.sent = r.sent;
    reply.code = r.code;
    reply.message = r.message;
    return reply;
}

DataPageAgent::Reply SessionDataAgent::execSQL(const QString& text, const QString& dbCode)
{
    Reply reply;
    if (m_session.busy()) {
        reply.message = AgentSession::BusyText();
        return reply;
    }
    QString sql = text;
    const bool ok = m_session.ExecSQL(sql, dbCode);
    reply.sent = true;
    // ExecSQL keeps the store's status to itself: a refusal the store sent
    // leaves the connection up, a time-out or a loss takes it down.
    if (ok)
        reply.code = QStringLiteral("00");
    else if (m_session.loggedIn())
        reply.code = QStringLiteral("refused");
    reply.message = m_session.retMsg();
    return reply;
}

void SessionDataAgent::setRecordSetTarget(GridModel* grid)
{
    m_session.setResultGrid(grid ? grid : m_session.sqlGrid());
}

void SessionDataAgent::writeLog(const QString& word, const QString& status, bool isNew, const QString& sql,
                                const QString& msg)
{
    // A completed row always carries a message, if only an empty one.
    m_session.WriteLog(word, status, isNew, sql, msg.isNull() && !isNew ? QStringLiteral("") : msg);
}
