#include "shipping/ShippingOpeners.h"

#include "core/FormOpeners.h"
#include "shipping/fmQryPM2.h"

namespace Shipping {

void registerOpeners()
{
    // Each form adds its opener here as it is built, for example
    //   FormOpeners::add(QStringLiteral("fmX.ShowForm"), [](const CurrentStore& s, const QVariantMap&) { ... });
    // The shipment report form, modal, with its products kept between openings.
    FormOpeners::add(QStringLiteral("fmQryPM2.ShowForm"),
                     [](const CurrentStore&, const QVariantMap&) { return fmQryPM2::ShowForm(); });
}

}
