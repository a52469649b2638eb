#include "contracts/ContractOpeners.h"

#include "app/Globals.h"
#include "contracts/CustListReport.h"
#include "contracts/EIReports.h"
#include "contracts/StoreAddressExport.h"
#include "contracts/fmGAVOInput.h"
#include "contracts/fmMCset.h"
#include "contracts/fmQryC.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/MainForm.h"
#include "printing/frmPrint.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>

namespace Contracts {

namespace {
// A control of the main window itself (not of a form it owns) by its name.
template <class T>
T* mainControl(const char* name)
{
    if (!gMainForm)
        return nullptr;
    for (T* w : gMainForm->findChildren<T*>(QLatin1String(name)))
        if (w->window() == gMainForm)
            return w;
    return nullptr;
}
}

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

    // The contract terms of the stores selected in the register: extra
    // "lines", one TAB-joined grid row per store.
    FormOpeners::add(QStringLiteral("fmMCset.ShowForm"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmMCset::ShowForm(extra.value(QStringLiteral("lines")).toStringList());
    });

    // F4 on a store row: the back-office link of the row's store (by its
    // key), with a back-office connection of its own when one can be opened,
    // closed afterwards.
    FormOpeners::add(QStringLiteral("fmGAVOInput.ShowForm"), [](const CurrentStore& s, const QVariantMap& extra) {
        if (!fmGAVOInput::instance())
            return false;
        std::unique_ptr<DbConnection> backOffice;
        if (!ConnectGAVO(backOffice))
            backOffice.reset();
        fmGAVOInput::ShowForm(s.corpName, s.custName, backOffice.get(), s.rNo);
        if (backOffice)
            backOffice->close();
        // The caller's store grid shows the customer number just saved.
        auto* grid = qobject_cast<GridModel*>(extra.value(QStringLiteral("fgIP")).value<QObject*>());
        const int row = extra.value(QStringLiteral("row"), -1).toInt();
        const int col = extra.value(QStringLiteral("custNoCol"), -1).toInt();
        QString custNo;
        if (grid && fmGAVOInput::instance()->saved(&custNo) && row >= grid->fixedRows() && row < grid->rows()
            && col >= 0 && col < grid->cols())
            grid->setTextMatrix(row, col, custNo);
        return true;
    });

    // "名單列印": the customer list on the shared report form, its preview beside the window.
    FormOpeners::add(QStringLiteral("fmTOV.cmdPrintCust"), [](const CurrentStore&, const QVariantMap&) {
        if (!gConn)
            return false;
        frmPrint* form = frmPrint::instance();
        if (CustListReport::print(*form, *gConn)) {
            form->show();
            form->raise();
        }
        return true;
    });

    // The report page's address export panel: its button and its two boxes.
    FormOpeners::add(QStringLiteral("fmTOV.cmdExportIP"), [](const CurrentStore&, const QVariantMap&) {
        auto* dir = mainControl<QLineEdit>("txtExportDir");
        auto* corp = mainControl<QLineEdit>("txtCorpName");
        if (!gConn || !dir || !corp)
            return false;
        StoreAddressExport::cmdExportIP_Click(*gConn, dir, corp, mainControl<ElasticPanel>("elaMsg"));
        return true;
    });
    FormOpeners::add(QStringLiteral("fmTOV.txtCorpName_DblClick"), [](const CurrentStore&, const QVariantMap&) {
        auto* corp = mainControl<QLineEdit>("txtCorpName");
        if (corp)
            StoreAddressExport::txtCorpName_DblClick(corp);
        return corp != nullptr;
    });
    FormOpeners::add(QStringLiteral("fmTOV.txtExportDir_DblClick"), [](const CurrentStore&, const QVariantMap&) {
        auto* dir = mainControl<QLineEdit>("txtExportDir");
        if (dir)
            StoreAddressExport::txtExportDir_DblClick(gMainForm, dir);
        return dir != nullptr;
    });
}

}
