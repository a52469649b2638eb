#include "contracts/ContractOpeners.h"

#include "contracts/EIReports.h"
#include "core/FormOpeners.h"
#include "dialogs/ElasticPanel.h"

namespace Contracts {

void registerOpeners()
{
    // Each form adds its opener here as it is built, for example
    //   FormOpeners::add(QStringLiteral("fmX.ShowForm"), [](const CurrentStore& s, const QVariantMap&) { ... });

    // The report page's e-invoice reports: extra "stopUse" (包含已停用) and
    // "statusPanel" (the main window's status panel). A run that stops on
    // the way has still answered the button.
    FormOpeners::add(QStringLiteral("fmTOV.cmdPrintEICheck_Click"), [](const CurrentStore&, const QVariantMap& extra) {
        EIReports::cmdPrintEICheck_Click(
            extra.value(QStringLiteral("stopUse")).toBool(),
            qobject_cast<ElasticPanel*>(extra.value(QStringLiteral("statusPanel")).value<QObject*>()));
        return true;
    });
    FormOpeners::add(QStringLiteral("fmTOV.cmdPrintEICust_Click"), [](const CurrentStore&, const QVariantMap& extra) {
        EIReports::cmdPrintEICust_Click(
            extra.value(QStringLiteral("stopUse")).toBool(),
            qobject_cast<ElasticPanel*>(extra.value(QStringLiteral("statusPanel")).value<QObject*>()));
        return true;
    });
}

}
