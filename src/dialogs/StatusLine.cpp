#include "dialogs/StatusLine.h"

#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"

#include <QTimer>

namespace {
// How long the gauge stays full.
constexpr int kFlashMs = 200;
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
    // The gauge empties a moment later, from a timer of the panel's own: the
    // caller goes on at once. A check, a key or a cell's commit that says
    // why it refuses must not turn the event loop in the middle of its step,
    // where a click could close the editor or the window it works on. A
    // second message restarts the flash; a panel gone takes its timer along.
    auto* flash = panel.findChild<QTimer*>(QStringLiteral("flash"), Qt::FindDirectChildrenOnly);
    if (!flash) {
        flash = new QTimer(&panel);
        flash->setObjectName(QStringLiteral("flash"));
        flash->setSingleShot(true);
        QObject::connect(flash, &QTimer::timeout, &panel, [p = &panel] { p->setFloodPercent(0); });
    }
    flash->start(kFlashMs);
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
