#pragma once
// A stand-in for the agent session: records what the console sends and
// answers each waiting request from a script of statuses.
#include "remote/AgentSender.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

class FakeSender : public AgentSender {
public:
    struct Sent {
        QString word, dbCode, text;
        Count count = Count::Keep;
        bool waited = true;
    };
    struct LogRow {
        QString word, statement, status, message;
    };

    QList<Sent> sent;
    QStringList execs; // every ExecSQL text
    bool execResult = true;
    QList<LogRow> log;       // newest last
    QList<bool> batchModes;  // every setBatchMode call
    int prepared = 0;
    GridModel* target = nullptr; // the last record-set target set
    QQueue<AgentStatus> replies; // answers to sendAndWait, "00" once empty
    bool refuseAll = false;      // nothing leaves (no connection)
    std::function<void()> duringWait; // runs inside each sendAndWait, as events do while it waits

    bool ExecSQL(QString& text, const QString&) override
    {
        execs << text;
        return execResult;
    }
    AgentStatus sendAndWait(const QString& word, const QString& dbCode, const QString& text,
                            Count count) override;
    AgentStatus sendNoWait(const QString& word, const QString& dbCode, const QString& text) override;
    void setBatchMode(bool on) override { batchModes << on; }
    AgentStatus execWithStatus(const QString& text, const QString&) override
    {
        execs << text;
        return execResult ? ok() : failed(QString());
    }
    void prepareResultGrid() override { ++prepared; }
    void setRecordSetTarget(GridModel* grid) override { target = grid; }
    bool loggedIn() const override { return !refuseAll; }
    QString loginTag() const override { return QString(); }
    int addLogRow(const QString& word, const QString& statement, const QString& status = QStringLiteral("Send"),
                  const QString& message = QString()) override;
    void completeLogRow(int row, const QString& status, const QString& message,
                        const QString& replyTime = QString()) override;

    static AgentStatus ok(const QString& message = QString());
    static AgentStatus failed(const QString& message);
};
