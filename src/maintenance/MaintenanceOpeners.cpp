/*
 * Registers one opener for each of two forms; the store and arguments an opener receives are
 * ignored, and the result of the form's Show is passed on.
 */
#include "maintenance/MaintenanceOpeners.h"

#include "core/FormOpeners.h"
#include "maintenance/fmID0101.h"
#include "maintenance/fmID0103.h"

namespace Maintenance {

void registerOpeners()
{
    // A new modal form at every press.
    FormOpeners::add(QStringLiteral("fmID0101.Show"),
                     [](const CurrentStore&, const QVariantMap&) { return fmID0101::Show(); });
    FormOpeners::add(QStringLiteral("fmID0103.Show"),
                     [](const CurrentStore&, const QVariantMap&) { return fmID0103::Show(); });
}

}
