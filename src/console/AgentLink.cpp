/*
 * Passes the SQL console's requests to the AgentSession and turns the replies into an AgentStatus
 * the console can show. Both send methods ask refusal first, then note the table name and then
 * send, so a refused request changes nothing in the session. prepareResultGrid points the session
 * at the console's grid, and the log methods write to the session's command log when it has one.
 */
#include "console/AgentLink.h"

#include "core/GridModel.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"


AgentLink::AgentLink(AgentSession& session, GridModel& sqlGrid)
    : m_session(session)
    , m_sqlGrid(sqlGrid)
{
}

QString AgentLink::NotConnectedText()
{
    return QStringLiteral("尚未與分店連線");
}

QString AgentLink::refusal() const
{
    // Busy is tested first, so its text wins when both reasons apply.
    if (m_session.busy())
        return AgentSession::BusyText();
    if (!m_session.connected())
        return NotConnectedText();
    return QString();
}

namespace {
// The schema and field-list requests carry the table last pressed in the
// list (mvTableName); the field-list reply builds its statement with it.
void rememberTable(AgentSession& session, const QString& word, const QString& text)
{
    if (word.compare(QLatin1String("LField"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("SCHEMA"), Qt::CaseInsensitive) == 0)
        session.setTableName(text);
}
}

AgentStatus AgentLink::sendAndWait(const QString& word, const QString& dbCode, const QString& text, Count count)
{
    AgentStatus st;
    st.message = refusal();
    if (!st.message.isEmpty())
        return st;
    // This comes after the refusal check, so a refused request cannot change the table name that a
    // reply still under way may use.
    rememberTable(m_session, word, text);
    Agent::ShowCount c = Agent::ShowCount::Keep;
    if (count == Count::On)
        c = Agent::ShowCount::On;
    else if (count == Count::Off)
        c = Agent::ShowCount::Off;
    const AgentSession::Result r = m_session.sendAndWait(word, dbCode, text, c);
    st.sent = r.sent;
    st.code = r.code;
    st.message = r.message;
    // A request that left but brought neither code nor message would look blank to the console, so
    // it is given a text of its own.
    if (st.sent && st.code.isEmpty() && st.message.isEmpty())
        st.message = QStringLiteral("分店沒有回應");
    return st;
}

AgentStatus AgentLink::sendNoWait(const QString& word, const QString& dbCode, const QString& text)
{
    AgentStatus st;
    st.message = refusal();
    if (!st.message.isEmpty())
        return st;
    rememberTable(m_session, word, text);
    st.sent = m_session.sendNoWait(word, dbCode, text);
    if (!st.sent)
        st.message = QStringLiteral("指令無法送出");
    return st;
}

void AgentLink::setBatchMode(bool on)
{
    m_session.setBatch(on);
}

void AgentLink::prepareResultGrid()
{
    m_sqlGrid.setTag(QString());
    m_session.setResultGrid(&m_sqlGrid);
}

int AgentLink::addLogRow(const QString& word, const QString& statement)
{
    CommandLog* log = m_session.commandLog();
    // Without a log there is no row to fill in later; completeLogRow then does nothing with the 0.
    if (!log)
        return 0;
    return log->add(CommandLog::StoreName(m_session.corpName(), m_session.custName()), word,
                    QStringLiteral("Send"), statement);
}

void AgentLink::completeLogRow(int row, const QString& status, const QString& message)
{
    if (CommandLog* log = m_session.commandLog())
        log->complete(row, status, message);
}
