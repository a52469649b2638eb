#include "dialogs/StatusLine.h"

#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

void DispElaMsg(ElasticPanel& panel, const QString& message)
{
    panel.setCaption(message);
    panel.setFloodPercent(100);
    panel.repaint();
    Beep();
    Beep();
    // Wait with the event loop turning, so the window and its other controls
    // stay alive meanwhile. The form may be closed and destroyed during the
    // wait: the panel is then no longer there to empty.
    QPointer<ElasticPanel> alive(&panel);
    QEventLoop wait;
    QTimer::singleShot(200, &wait, &QEventLoop::quit);
    QObject::connect(&panel, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
    if (alive)
        alive->setFloodPercent(0);
}
