#include "billing/BillingOpeners.h"

#include "billing/fmPrintBill.h"
#include "billing/fmQueryBill.h"
#include "core/FormOpeners.h"

namespace Billing {

void registerOpeners()
{
    // The one-off slip of the selected store (the row's store by its key),
    // modal. A store the register does not know has had its notice: the form
    // is there all the same.
    FormOpeners::add(QStringLiteral("fmPrintBill.ShowByCust"), [](const CurrentStore& s, const QVariantMap&) {
        if (!fmPrintBill::instance())
            return false;
        fmPrintBill::ShowByCust(s.corpName, s.custName, s.rNo);
        return true;
    });
    // The bill query: modeless with the store's bills listed when a store
    // is given, else modal as it was left.
    FormOpeners::add(QStringLiteral("fmQueryBill.ShowByCust"), [](const CurrentStore& s, const QVariantMap&) {
        fmQueryBill* f = fmQueryBill::instance();
        if (!f)
            return false;
        if (!s.corpName.isEmpty() && !s.custName.isEmpty())
            return fmQueryBill::ShowByCust(s.corpName, s.custName);
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
        f->exec();
        return true;
    });
}

}
