#include "contracts/ContractOpeners.h"

#include "contracts/fmQryC.h"

#include "core/FormOpeners.h"

namespace Contracts {

void registerOpeners()
{
    // Each form adds its opener here as it is built, for example
    //   FormOpeners::add(QStringLiteral("fmX.ShowForm"), [](const CurrentStore& s, const QVariantMap&) { ... });
    FormOpeners::add(QStringLiteral("fmQryC.ShowForm"), [](const CurrentStore&, const QVariantMap&) {
        fmQryC::ShowForm();
        return true;
    });
}

}
