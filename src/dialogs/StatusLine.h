#pragma once
// The forms' status line: a message on the status panel with a short flash
// of its gauge and two beeps. The message stays until the next one, or
// until what it said stops being true.
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class ElasticPanel;

void DispElaMsg(ElasticPanel& panel, const QString& message);

// Takes the message off the panel when the panel still shows it: a message
// whose cause has ended goes, a later message stays.
void WithdrawElaMsg(ElasticPanel& panel, const QString& message);

// Why a value was refused (a field's check, a grid's edit) holds only while
// the refused value stands. A check run through run() has the messages it
// shows on status lines gathered; they stand while the value is refused and
// leave once the check accepts a value, or when the refused value is given
// up (withdraw()).
class RefusalMessages {
public:
    RefusalMessages() = default;
    ~RefusalMessages();
    RefusalMessages(const RefusalMessages&) = delete;
    RefusalMessages& operator=(const RefusalMessages&) = delete;

    // The check's answer: true when it accepted.
    bool run(const std::function<bool()>& check);
    void withdraw();

private:
    QList<std::pair<QPointer<ElasticPanel>, QString>> m_shown;
    // False once this is gone: a check may close the window that owns it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
