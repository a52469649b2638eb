#pragma once
// A scripted double of the UI seam: it records every request and answers
// from a queue of scripted answers per dialog name (or with a default),
// so no test ever waits on a window.
#include "core/Ui.h"

#include <QHash>
#include <QList>
#include <QQueue>

class ScriptedUi : public Ui {
public:
    ScriptedUi();   // installs itself
    ~ScriptedUi() override; // puts the previous seam back

    // Queue an answer for the next request of that dialog.
    void answer(const QString& dialog, bool ok, const QVariantMap& values = {});
    // Answer every request of that dialog this way once its queue is empty.
    void setDefault(const QString& dialog, bool ok, const QVariantMap& values = {});

    QList<UiRequest> requests;                  // every request, in order
    QList<UiRequest> requestsOf(const QString& dialog) const;
    int count(const QString& dialog) const { return requestsOf(dialog).size(); }
    void clear() { requests.clear(); }

protected:
    // Records the request as the seam hands it over (its box texts held).
    UiAnswer serve(const UiRequest& request) override;

private:
    QHash<QString, QQueue<UiAnswer>> m_queued;
    QHash<QString, UiAnswer> m_defaults;
    Ui* m_previous = nullptr;
};
