/*
 * Keeps one table from operation name to opener and carries a request through it: OpenForm packs
 * the store, the extras and the name into one argument map, and serve unpacks them and runs the
 * opener.
 */
#include "core/FormOpeners.h"

#include <QHash>

namespace {
QHash<QString, FormOpener>& openers()
{
    // Built on first use, so openers may be registered from other static initialisers.
    static QHash<QString, FormOpener> table;
    return table;
}

const QString kForm = QStringLiteral("form");
}

namespace FormOpeners {

void add(const QString& operation, FormOpener opener)
{
    openers().insert(operation, std::move(opener));
}

bool has(const QString& operation)
{
    return openers().contains(operation);
}

void clear()
{
    openers().clear();
}

UiAnswer serve(const UiRequest& request)
{
    const auto it = openers().constFind(request.args.value(kForm).toString());
    if (it == openers().constEnd() || !*it)
        return {};
    QVariantMap extra = request.args;
    const CurrentStore store = CurrentStore::fromArgs(extra);
    for (const QString& key : CurrentStore().toArgs().keys())
        extra.remove(key);
    extra.remove(kForm);
    // Copied: an opener may register others while it runs.
    const FormOpener opener = *it;
    return UiAnswer{opener(store, extra), {}};
}

}

bool OpenForm(const QString& operation, const CurrentStore& store, const QVariantMap& extra)
{
    QVariantMap args = extra;
    // Inserted after the extras, so the store's fields and the name replace extras with the same
    // key.
    args.insert(store.toArgs());
    args.insert(kForm, operation);
    return Ui::instance().run({QStringLiteral("openForm"), args}).ok;
}
