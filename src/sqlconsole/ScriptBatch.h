#pragma once
// The script batch: the command box's whole text as GO-separated
// statements, sent to the connected store one at a time, each after the
// previous one's reply.
#include "sqlconsole/SqlText.h"

#include <QString>
#include <functional>

class AgentSender;

struct ScriptBatchResult {
    int statements = 0;  // statements found in the script
    int succeeded = 0;
    int failed = 0;      // sent, and the store refused or did not answer
    int skipped = 0;     // not sent: a word the batch does not send, or a macro that does not end
    bool stopped = false;        // the run ended early: a statement could not be sent
    QString stopMessage;         // why (also in Err())
};

// Runs the script. status receives the status-line texts ("執行中....",
// "執行完成"). An all-blank text sends nothing and shows nothing.
ScriptBatchResult RunScriptBatch(const QString& text, const SqlMacros& macros, AgentSender& sender,
                                 const std::function<void(const QString&)>& status);

// Status texts of the run, kept here so callers and tests agree on them.
QString ScriptBatchDoneText(const ScriptBatchResult& result);
