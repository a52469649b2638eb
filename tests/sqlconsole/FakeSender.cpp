/*
 * Records each accepted statement in `sent` and answers it from the queued replies, or with code
 * 00 once the queue is empty. While refuseAll is set, nothing is recorded and the returned status
 * keeps its default sent flag. Log rows are addressed by the index addLogRow returned.
 */
#include "FakeSender.h"

AgentStatus FakeSender::ok(const QString& message)
{
    AgentStatus s;
    s.sent = true;
    s.code = QStringLiteral("00");
    s.message = message;
    return s;
}

AgentStatus FakeSender::failed(const QString& message)
{
    AgentStatus s;
    // A failed statement still counts as sent; only the code tells it from a success.
    s.sent = true;
    s.code = QStringLiteral("99");
    s.message = message;
    return s;
}

AgentStatus FakeSender::sendAndWait(const QString& word, const QString& dbCode, const QString& text,
                                    Count count)
{
    if (refuseAll) {
        AgentStatus s;
        s.message = QStringLiteral("未連線");
        return s;
    }
    // Recorded before duringWait runs, so the callback already sees this statement and can still
    // queue its reply.
    sent << Sent{word, dbCode, text, count, true};
    if (duringWait)
        duringWait();
    return replies.isEmpty() ? ok() : replies.dequeue();
}

AgentStatus FakeSender::sendNoWait(const QString& word, const QString& dbCode, const QString& text)
{
    if (refuseAll) {
        AgentStatus s;
        s.message = QStringLiteral("未連線");
        return s;
    }
    sent << Sent{word, dbCode, text, Count::Keep, false};
    AgentStatus s;
    s.sent = true;
    return s;
}

int FakeSender::addLogRow(const QString& word, const QString& statement, const QString& status, const QString& message)
{
    log << LogRow{word, statement, status, message};
    return int(log.size()) - 1;
}

void FakeSender::completeLogRow(int row, const QString& status, const QString& message, const QString&)
{
    if (row < 0 || row >= log.size())
        return;
    log[row].status = status;
    log[row].message = message;
}
