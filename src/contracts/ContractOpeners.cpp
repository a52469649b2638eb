#include "contracts/ContractOpeners.h"

#include "contracts/EIReports.h"
#include "contracts/fmQryC.h"
#include "core/FormOpeners.h"
#include "dialogs/ElasticPanel.h"

namespace Contracts {

void registerOpeners()
{
    // The contract query window, one for the program's life.
    FormOpeners::add(QStringLiteral("fmQryC.ShowForm"), [](const CurrentStore&, const QVariantMap&) {
        fmQryC::ShowForm();
        return true;
    });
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
