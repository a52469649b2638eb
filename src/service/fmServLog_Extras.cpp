// The service-log window's further tools: the history panel, copy, repair
// slip and remote help.
#include "service/fmServLog.h"

#include "dialogs/ElasticPanel.h"

#include <QPushButton>

void fmServLog::wireExtras() { }

void fmServLog::cmdSwith_Click()
{
    const bool toView = cmdSwith->property("Tag").toString() != QLatin1String("VIEW");
    mvViewMode = toView ? QStringLiteral("VIEW") : QStringLiteral("SERVLOG");
    cmdSwith->setProperty("Tag", mvViewMode);
    vsElastic1->setVisible(!toView);
    vsElastic2->setVisible(toView);
}
