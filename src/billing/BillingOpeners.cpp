#include "billing/BillingOpeners.h"

#include "billing/fmPrintBill.h"
#include "core/FormOpeners.h"

namespace Billing {

void registerOpeners()
{
    // The one-off slip of the selected store, modal. A store the register
    // does not know has had its notice: the form is there all the same.
    FormOpeners::add(QStringLiteral("fmPrintBill.ShowByCust"), [](const CurrentStore& s, const QVariantMap&) {
        if (!fmPrintBill::instance())
            return false;
        fmPrintBill::ShowByCust(s.corpName, s.custName);
        return true;
    });
}

}
