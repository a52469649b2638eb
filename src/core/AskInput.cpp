/*
 * Packs the prompt and optional texts into one "frmInput" request, runs it through the Ui instance
 * and unpacks the answer.
 */
#include "core/AskInput.h"

#include "core/Ui.h"

bool AskInput(QString* out, const QVariant& prompt, const QVariant& defaultText, const QVariant& title)
{
    QVariantMap args{{QStringLiteral("prompt"), prompt.toString()}};
    // Validity is tested, not emptiness: an empty default is still sent.
    if (defaultText.isValid())
        args.insert(QStringLiteral("default"), defaultText.toString());
    if (title.isValid())
        args.insert(QStringLiteral("title"), title.toString());
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmInput"), args});
    if (!a.ok)
        return false;
    if (out)
        *out = a.values.value(QStringLiteral("text")).toString();
    return true;
}
