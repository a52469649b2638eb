/*
 * Connects dialog names to the code that shows the dialogs. Most names go through one template
 * that reuses the picker's shared instance. A notice gets a new window for each request, and the
 * keypad has a handler of its own because its run() gives back a bool and a string instead of a
 * UiAnswer.
 */
#include "dialogs/SharedDialogs.h"

#include "app/Globals.h"
#include "dialogs/FontPicker.h"
#include "dialogs/FormWindows.h"
#include "dialogs/RealUi.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmInput.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmPickF1.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmPickServType.h"
#include "dialogs/frmSelect.h"


namespace {

// A shared picker answers its request, shown over the window that asks.
template <class Picker>
void registerPicker(const char* name)
{
    // The picker type is fixed at compile time, so the lambda captures nothing; instance() is
    // called for each request, not at registration.
    RealUi::registerHandler(QString::fromLatin1(name), [](const UiRequest& r) {
        const ShownOverAsker over(Picker::instance());
        return Picker::instance()->run(r.args);
    });
}

} // namespace

void registerSharedDialogs()
{
    RegisterInputUi();
    RegisterFontUi();
    RealUi::registerHandler(QStringLiteral("frmMsg"), [](const UiRequest& r) {
        // A new notice each time: it unloads itself when it closes.
        const AskedBy asker;
        auto* notice = new frmMsg(asker.window());
        notice->run(r.args.value(QStringLiteral("msg")).toString(),
                    r.args.value(QStringLiteral("seconds"), 3).toInt());
        // A notice hands nothing back, so its answer is ok with no values.
        return UiAnswer{true, {}};
    });
    RealUi::registerHandler(QStringLiteral("frmANumKey"), [](const UiRequest& r) {
        QString text;
        UiAnswer a;
        const ShownOverAsker over(frmANumKey::instance());
        a.ok = frmANumKey::instance()->run(r.args, &text);
        // A cancelled entry carries no "text", so a caller has to look at ok first.
        if (a.ok)
            a.values.insert(QStringLiteral("text"), text);
        return a;
    });
    registerPicker<frmCode>("frmCode");
    registerPicker<frmPickF2>("frmPickF2");
    registerPicker<frmPickF1>("frmPickF1");
    registerPicker<frmCombo>("frmCombo");
    registerPicker<frmSelect>("frmSelect");
    registerPicker<frmPickServType>("frmPickServType");
    registerPicker<frmFgDate>("frmFgDate");
}
