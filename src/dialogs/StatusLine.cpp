#include "dialogs/StatusLine.h"

#include "core/FileUtil.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"

void DispElaMsg(ElasticPanel& panel, const QString& message)
{
    panel.setCaption(message);
    panel.setFloodPercent(100);
    panel.repaint();
    Beep();
    Beep();
    // Delay keeps the event loop turning, so the window stays alive.
    Delay(0.2f);
    panel.setFloodPercent(0);
}
