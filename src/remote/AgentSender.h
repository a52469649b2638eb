#pragma once
// What the SQL console needs of the connection to the store's agent. The
// agent session serves it: it frames a request (system code, wire word,
// database code, text, Chr(3)), sends it, runs the reply processing (result
// grid, status line, the daily command file) and keeps the command log. The
// console (the execute button, the script batch, the schema and field-list
// requests) and the data page (uploads, the keyed fix, the ticket check)
// talk to the store only through this.
#include "remote/AgentProtocol.h"

#include <QString>

class GridModel;

struct AgentStatus {
    bool sent = false; // false: the request never left (no connection, one in flight, bad text)
    QString code; // reply status, "00" = success; empty when no reply came
    QString message; // the reply's message or error text, or why it was not sent/answered
    QString replyTime; // when the reply came, as the command log shows it; empty when none came
    bool ok() const { return sent && code == QLatin1String("00"); }
    // It left and a status came back (success or a refusal by the store).
    bool answered() const { return sent && !code.isEmpty(); }
};

class AgentSender {
public:
    using Count = Agent::ShowCount; // changed-row count of a SERVER reply (mbShowCount)

    virtual ~AgentSender();

    // A command as the operator writes it (the execute button): planned,
    // framed with the database code (the main-menu database's "04" when the
    // box is ticked, else "01"), logged and waited for; true only for status
    // "00". LSFILE and UPDNEXTDAY rewrite text. Failures are shown by the
    // session.
    virtual bool ExecSQL(QString& text, const QString& dbCode = QString()) = 0;
    // ExecSQL with its outcome: sent = false with the reason when one is in
    // flight; code "00" on success, a non-empty code when the store refused
    // and the connection stays up, "" when no reply came (time-out, loss).
    virtual AgentStatus execWithStatus(const QString& text, const QString& dbCode) = 0;

    // Sends one framed request and waits for its status (the session's own
    // time limit applies); the reply processing has run when it returns.
    // A request that could not leave comes back with sent = false and the
    // reason in message; the session shows nothing for it, the caller
    // reports it.
    virtual AgentStatus sendAndWait(const QString& word, const QString& dbCode, const QString& text,
                                    Count count = Count::Keep)
        = 0;
    // Sends one framed request without waiting (table list, field list);
    // sent = false with the reason when it could not leave.
    virtual AgentStatus sendNoWait(const QString& word, const QString& dbCode, const QString& text) = 0;

    // Batch mode (mbBatch): store errors go to the status line, not a box.
    virtual void setBatchMode(bool on) = 0;
    // Empties the result grid's tag and makes it the target of record sets.
    virtual void prepareResultGrid() = 0;
    // Where record sets go from now on; nullptr points them back at the
    // console's result grid.
    virtual void setRecordSetTarget(GridModel* grid) = 0;

    // The green lamp: logged in to a store's agent.
    virtual bool loggedIn() const = 0;
    // The login tag (the store's database type and the agent's version).
    virtual QString loginTag() const = 0;

    // The command log: a new row for the word and statement ("Send" unless
    // told otherwise); returns the row's handle for completing it.
    virtual int addLogRow(const QString& word, const QString& statement, const QString& status = QStringLiteral("Send"),
                          const QString& message = QString())
        = 0;
    // The reply time is the clock now when none is given.
    virtual void completeLogRow(int row, const QString& status, const QString& message,
                                const QString& replyTime = QString())
        = 0;
};
