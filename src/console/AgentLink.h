#pragma once
// The SQL console's way to the store: the console (sqlconsole) talks to an
// AgentSender, the main window owns an AgentSession (remote); this adapter
// joins the two. It also holds the texts of the agent update, which the
// window sends through the session's ExecSQL.
#include "core/UserSettings.h"
#include "sqlconsole/AgentSender.h"

#include <QDateTime>
#include <QStringList>

class AgentSession;
class GridModel;

class AgentLink : public AgentSender {
public:
    // sqlGrid is fgSQL: the console's record sets always land there.
    AgentLink(AgentSession& session, GridModel& sqlGrid);

    AgentStatus sendAndWait(const QString& word, const QString& dbCode, const QString& text,
                            Count count = Count::Keep) override;
    AgentStatus sendNoWait(const QString& word, const QString& dbCode, const QString& text) override;
    void setBatchMode(bool on) override;
    void prepareResultGrid() override;
    int addLogRow(const QString& word, const QString& statement) override;
    void completeLogRow(int row, const QString& status, const QString& message) override;

    // The operator's text when nothing is connected.
    static QString NotConnectedText();

private:
    // Why a request cannot leave now ("" when it can): one in flight, or no
    // connection. Checked here so the session shows nothing and the console
    // reports it once.
    QString refusal() const;

    AgentSession& m_session;
    GridModel& m_sqlGrid;
};

// ---- the agent update ("UPDQJTCPSRV") -------------------------------------------
// Site values of the update: the FTP server the agent fetches its new
// program from, and the account it uses there.
extern const UserSettings::Key kAgentUpdateServer;   // TOV / Settings / AgentUpdateServer, ""
extern const UserSettings::Key kAgentUpdateLogin;    // TOV / Settings / AgentUpdateLogin, "plumb"
extern const UserSettings::Key kAgentUpdatePassword; // TOV / Settings / AgentUpdatePassword, "plumb"

// The three commands, in order: rename the running program with the time
// stamp "yyMMddhhmmss", fetch the new one, restart.
QStringList AgentUpdateCommands(const QDateTime& now, const QString& server, const QString& login,
                                const QString& password);
