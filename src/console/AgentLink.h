#pragma once
// The SQL console's way to the store: the console (sqlconsole) talks to an
// AgentSender, the main window owns an AgentSession (remote); this adapter
// joins the two.
#include "sqlconsole/AgentSender.h"

#include <QString>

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
