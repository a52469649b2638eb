/*
 * Logs each request, then answers it from its dialog's queue, else from that dialog's default,
 * else with a UiAnswer built from no arguments.
 */
#include "ScriptedUi.h"

ScriptedUi::ScriptedUi() { m_previous = Ui::install(this); }
// Doubles may nest, but must be destroyed in the reverse order of their creation, since each puts
// back the one it found.
ScriptedUi::~ScriptedUi() { Ui::install(m_previous); }

UiAnswer ScriptedUi::serve(const UiRequest& request)
{
    requests.append(request);
    auto it = m_queued.find(request.dialog);
    if (it != m_queued.end() && !it->isEmpty())
        return it->dequeue();
    return m_defaults.value(request.dialog, UiAnswer{});
}

void ScriptedUi::answer(const QString& dialog, bool ok, const QVariantMap& values)
{
    m_queued[dialog].enqueue(UiAnswer{ok, values});
}

void ScriptedUi::setDefault(const QString& dialog, bool ok, const QVariantMap& values)
{
    m_defaults[dialog] = UiAnswer{ok, values};
}

QList<UiRequest> ScriptedUi::requestsOf(const QString& dialog) const
{
    QList<UiRequest> out;
    for (const UiRequest& r : requests)
        if (r.dialog == dialog)
            out.append(r);
    return out;
}
