#include "dialogs/StatusLine.h"

#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"

#include <QEventLoop>
#include <QTimer>

namespace {
using Shown = QList<std::pair<QPointer<ElasticPanel>, QString>>;
// The messages of the check running now, if one is.
Shown* s_gathering = nullptr;
}

void DispElaMsg(ElasticPanel& panel, const QString& message)
{
    if (s_gathering)
        s_gathering->append({QPointer<ElasticPanel>(&panel), message});
    panel.setCaption(message);
    panel.setFloodPercent(100);
    panel.repaint();
    Beep();
    Beep();
    // Wait with the event loop turning, so the window and its other controls
    // stay alive meanwhile. The form may be closed and destroyed during the
    // wait: the panel is then no longer there to empty. What other controls
    // show meanwhile is not the running check's to answer for.
    QPointer<ElasticPanel> alive(&panel);
    Shown* const gathering = std::exchange(s_gathering, nullptr);
    QEventLoop wait;
    QTimer::singleShot(200, &wait, &QEventLoop::quit);
    QObject::connect(&panel, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
    s_gathering = gathering;
    if (alive)
        alive->setFloodPercent(0);
}

void WithdrawElaMsg(ElasticPanel& panel, const QString& message)
{
    if (!message.isEmpty() && panel.caption() == message)
        panel.setCaption(QString());
}

RefusalMessages::~RefusalMessages()
{
    *m_alive = false;
}

bool RefusalMessages::run(const std::function<bool()>& check)
{
    const std::shared_ptr<bool> alive = m_alive;
    Shown gathered;
    Shown* const outer = std::exchange(s_gathering, &gathered);
    const bool accepted = check();
    s_gathering = outer;
    if (!*alive)
        return accepted;
    if (accepted)
        withdraw();
    else
        m_shown += gathered;
    return accepted;
}

void RefusalMessages::withdraw()
{
    const Shown shown = std::exchange(m_shown, {});
    for (const auto& [panel, message] : shown)
        if (panel)
            WithdrawElaMsg(*panel, message);
}
