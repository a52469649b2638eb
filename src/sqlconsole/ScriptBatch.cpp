#include "sqlconsole/ScriptBatch.h"

#include "core/Err.h"
#include "remote/AgentSender.h"

namespace {
// Raised when the run stops because a statement could not be sent at all.
constexpr long kNotSent = 10060;
}

QString ScriptBatchDoneText(const ScriptBatchResult& result)
{
    QString text = QStringLiteral("執行完成");
    if (result.skipped > 0)
        text += QStringLiteral("，%1個指令未執行").arg(result.skipped);
    return text;
}

ScriptBatchResult RunScriptBatch(const QString& text, const SqlMacros& macros, AgentSender& sender,
                                 const std::function<void(const QString&)>& status)
{
    ScriptBatchResult result;
    auto show = [&](const QString& s) {
        if (status)
            status(s);
    };
    sender.prepareResultGrid();
    if (text.trimmed().isEmpty())
        return result;

    show(QStringLiteral("執行中...."));
    sender.setBatchMode(true);

    const QStringList statements = SplitScriptLines(text);
    result.statements = int(statements.size());
    for (const QString& lines : statements) {
        // Macros are expanded in the statement's lines, before they are
        // joined, so the lines are joined with the macros' texts in them, as
        // by 執行 (a comment a macro's text ends in ends with that text).
        QString macroError;
        QString statement = CheckMacro(lines, macros, &macroError);
        CheckSQL(statement);
        if (!macroError.isEmpty()) {
            // Log the statement as written, so the operator sees which one.
            QString collected = lines;
            CheckSQL(collected);
            const int row = sender.addLogRow(QString(), collected);
            sender.completeLogRow(row, QStringLiteral("Skipped"), macroError);
            ++result.skipped;
            continue;
        }
        const BatchWord bw = BatchWordOf(statement);
        if (!bw.sendable()) {
            const int row = sender.addLogRow(QString(), statement);
            sender.completeLogRow(row, QStringLiteral("Skipped"), QStringLiteral("本程式不支援這個SQL指令"));
            ++result.skipped;
            continue;
        }
        AgentSender::Count count = AgentSender::Count::Keep;
        if (bw.count == BatchWord::Count::On)
            count = AgentSender::Count::On;
        else if (bw.count == BatchWord::Count::Off)
            count = AgentSender::Count::Off;

        sender.prepareResultGrid();
        const int row = sender.addLogRow(bw.word, statement);
        const AgentStatus reply = sender.sendAndWait(bw.word, bw.dbCode, statement, count);
        if (!reply.sent) {
            sender.completeLogRow(row, QStringLiteral("Failure"), reply.message);
            result.stopped = true;
            result.stopMessage = reply.message;
            Err().raise(kNotSent, reply.message);
            break;
        }
        if (reply.ok()) {
            sender.completeLogRow(row, QStringLiteral("Success"), reply.message, reply.replyTime);
            ++result.succeeded;
        } else {
            sender.completeLogRow(row, QStringLiteral("Failure"), reply.message, reply.replyTime);
            ++result.failed;
        }
    }
    if (!result.stopped)
        show(ScriptBatchDoneText(result));
    sender.setBatchMode(false);
    return result;
}
