#include "contracts/ContractOpeners.h"

#include "contracts/fmMCset.h"
#include "core/FormOpeners.h"

#include <QStringList>

namespace Contracts {

void registerOpeners()
{
    // Each form adds its opener here as it is built, for example
    //   FormOpeners::add(QStringLiteral("fmX.ShowForm"), [](const CurrentStore& s, const QVariantMap&) { ... });

    // The contract terms of the stores selected in the register: extra
    // "lines", one TAB-joined grid row per store.
    FormOpeners::add(QStringLiteral("fmMCset.ShowForm"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmMCset::ShowForm(extra.value(QStringLiteral("lines")).toStringList());
    });
}

}
