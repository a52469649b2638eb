#include "orders/OrderOpeners.h"

#include "core/FormOpeners.h"
#include "orders/fmCustRecQry.h"
#include "orders/fmOrder.h"
#include "orders/fmQryPM.h"
#include "orders/fmSetPrice.h"

namespace Orders {

void registerOpeners()
{
    // A new order on a new window for the store (or the company alone);
    // extras "mark" (the back-office mark) and "custNo" (the back-office
    // customer number).
    FormOpeners::add(QStringLiteral("fmOrder.ShowForm_ADD"), [](const CurrentStore& s, const QVariantMap& extra) {
        return fmOrder::ShowForm_ADD(s.corpName, s.custName, extra.value(QStringLiteral("mark")).toString(),
                                     extra.value(QStringLiteral("custNo")).toString(), s.rNo);
    });
    // An existing order on the shared window; extra "orderNo".
    FormOpeners::add(QStringLiteral("fmOrder.ShowForm"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmOrder::ShowForm(extra.value(QStringLiteral("orderNo")).toString());
    });
    // The order query: empty, or preset to the store (or company) and run.
    FormOpeners::add(QStringLiteral("fmQryPM.ShowForm"),
                     [](const CurrentStore&, const QVariantMap&) { return fmQryPM::ShowForm(); });
    FormOpeners::add(QStringLiteral("fmQryPM.ShowQryCust"), [](const CurrentStore& s, const QVariantMap&) {
        return fmQryPM::ShowQryCust(s.corpName, s.custName);
    });
    // A new special-price window at every opening.
    FormOpeners::add(QStringLiteral("fmSetPrice.ShowForm"),
                     [](const CurrentStore&, const QVariantMap&) { return fmSetPrice::ShowForm(); });
    // The store's order history on a new window (or a notice, or nothing).
    FormOpeners::add(QStringLiteral("fmCustRecQry.FormShow"), [](const CurrentStore& s, const QVariantMap&) {
        fmCustRecQry::FormShow(s.corpName, s.custName);
        return true;
    });
}

}
