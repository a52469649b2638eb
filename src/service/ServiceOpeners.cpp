#include "service/ServiceOpeners.h"

#include "core/FormOpeners.h"

namespace Service {

void registerOpeners()
{
    // Each form adds its opener here as it is built, for example
    //   FormOpeners::add(QStringLiteral("fmX.ShowForm"), [](const CurrentStore& s, const QVariantMap&) { ... });
}

}
