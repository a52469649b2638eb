#include "service/ServiceOpeners.h"

#include "core/FormOpeners.h"
#include "service/fmCustNote.h"
#include "service/fmQryServ.h"
#include "service/fmSMS.h"
#include "service/fmServLog.h"

#include <QStringList>

namespace Service {

void registerOpeners()
{
    // A new notes window at every opening, for the store's company and name.
    FormOpeners::add(QStringLiteral("fmCustNote.ShowForm"), [](const CurrentStore& s, const QVariantMap&) {
        return fmCustNote::ShowForm(s.corpName, s.custName, s.rNo);
    });
    // A new service log of the store and its system code (extra "firstTime"
    // is not needed: the window is loaded afresh after it closed).
    FormOpeners::add(QStringLiteral("fmServLog.ShowForm"), [](const CurrentStore& s, const QVariantMap&) {
        return fmServLog::ShowForm(s.corpName, s.custName, s.systemCode, s.rNo);
    });
    // A stored log: extras "servNo" (its key), "list" (the keys of the
    // caller's list rows 1..) and "row" (the caller's row, 1-based).
    FormOpeners::add(QStringLiteral("fmServLog.ShowFormUPD"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmServLog::ShowFormUPD(extra.value(QStringLiteral("servNo")),
                                      extra.value(QStringLiteral("list")).toStringList(),
                                      extra.value(QStringLiteral("row")).toInt());
    });
    // The one query window, modeless, with the store and the system code
    // preset; extra "firstTime" on the main window's first call.
    FormOpeners::add(QStringLiteral("fmQryServ.ShowForm"), [](const CurrentStore& s, const QVariantMap& extra) {
        fmQryServ::ShowForm(s.corpName, s.custName, s.systemCode, extra.value(QStringLiteral("firstTime")).toBool());
        return true;
    });
    // The numbers and the text come as extras "numbers" and "text".
    FormOpeners::add(QStringLiteral("fmSMS.ShowSMS"), [](const CurrentStore&, const QVariantMap& extra) {
        return fmSMS::ShowSMS(extra.value(QStringLiteral("numbers")).toString(),
                              extra.value(QStringLiteral("text")).toString());
    });
}

}
