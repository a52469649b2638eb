#include "service/ServiceOpeners.h"

#include "core/FormOpeners.h"
#include "service/fmCustNote.h"
#include "service/fmSMS.h"

namespace Service {

void registerOpeners()
{
    // A new notes window at every opening, for the store's company and name.
    FormOpeners::add(QStringLiteral("fmCustNote.ShowForm"), [](const CurrentStore& s, const QVariantMap&) {
        return fmCustNote::ShowForm(s.corpName, s.custName);
    });
    // The numbers and the text come as extras "numbers" and "text".
    FormOpeners::add(QStringLiteral("fmSMS.ShowSMS"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmSMS::ShowSMS(extra.value(QStringLiteral("numbers")).toString(),
                              extra.value(QStringLiteral("text")).toString());
    });
}

}
