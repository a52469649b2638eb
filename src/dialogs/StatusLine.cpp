#include "dialogs/StatusLine.h"

#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"

#include <QEventLoop>
#include <QTimer>

void DispElaMsg(ElasticPanel& panel, const QString& message)
{
    panel.setCaption(message);
    panel.setFloodPercent(100);
    panel.repaint();
    Beep();
    Beep();
    // Wait with the event loop turning, so the window and its other controls
    // stay alive meanwhile.
    QEventLoop wait;
    QTimer::singleShot(200, &wait, &QEventLoop::quit);
    wait.exec();
    panel.setFloodPercent(0);
}
