#include "remote/RemoteOpeners.h"

#include "core/FormOpeners.h"
#include "remote/fmKDUTest.h"

namespace Remote {

void registerOpeners()
{
    // One test form for the whole run; the store does not matter to it.
    FormOpeners::add(QStringLiteral("fmKDUTest.ShowForm"), [](const CurrentStore&, const QVariantMap&) {
        fmKDUTest::instance().ShowForm();
        return true;
    });
}

}
