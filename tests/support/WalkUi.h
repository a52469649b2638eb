#pragma once
// The scripted seam for the tests that walk the windows of the program:
// forms open through their openers, and the dialogs named are the real ones
// (the shared dialogs and the previews at the least); every other request
// is scripted as ScriptedUi answers it.
#include "ScriptedUi.h"
#include "core/FormOpeners.h"
#include "dialogs/RealUi.h"

#include <QSet>
#include <QString>
#include <utility>

class WalkUi : public ScriptedUi {
public:
    explicit WalkUi(QSet<QString> realDialogs = sharedDialogs()) : m_realDialogs(std::move(realDialogs)) { }

    // The shared dialogs, the previews and the forms they open.
    static QSet<QString> sharedDialogs()
    {
        return {QStringLiteral("frmSure"),     QStringLiteral("frmInput"),        QStringLiteral("frmCode"),
                QStringLiteral("frmPickF1"),   QStringLiteral("frmPickF2"),       QStringLiteral("frmCombo"),
                QStringLiteral("frmSelect"),   QStringLiteral("frmPickServType"), QStringLiteral("frmFgDate"),
                QStringLiteral("frmANumKey"),  QStringLiteral("frmMsg"),          QStringLiteral("frmPrint"),
                QStringLiteral("frmVSPBlank"), QStringLiteral("frmVSPTOV"),       QStringLiteral("fmSetAuthority"),
                QStringLiteral("fmUpdateDB"),  QStringLiteral("fmUpdateField"),   QStringLiteral("fmCompDB")};
    }

    UiAnswer serve(const UiRequest& r) override
    {
        if (r.dialog == QLatin1String("openForm")) {
            requests.append(r);
            return FormOpeners::serve(r);
        }
        if (m_realDialogs.contains(r.dialog)) {
            requests.append(r);
            return m_real.run(r);
        }
        return ScriptedUi::serve(r);
    }

private:
    QSet<QString> m_realDialogs;
    RealUi m_real;
};
