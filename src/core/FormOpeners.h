#pragma once
// Feature forms are opened through the UI seam. Each feature folder
// registers the openers of its forms at start-up under the form's public
// operation ("fmServLog.ShowForm", "fmQryPM.ShowQryCust", ...); a caller asks
// for one with OpenForm, which sends the request "openForm" through the
// seam. The real seam runs the registered opener; the scripted double in
// the tests records the request with its arguments instead.
//
// A request that no opener serves answers "not ok", which callers show as
// "not available yet".
#include "core/CurrentStore.h"
#include "core/Ui.h"

#include <functional>

// Shows the form for the store; extra carries what the operation takes
// beyond the store (a first-time flag, a back-office customer number, ...).
// True when the form was shown.
using FormOpener = std::function<bool(const CurrentStore& store, const QVariantMap& extra)>;

namespace FormOpeners {
// Adds or replaces the opener of one operation.
void add(const QString& operation, FormOpener opener);
bool has(const QString& operation);
// Forgets every opener (between tests).
void clear();
// What a seam does with an "openForm" request.
UiAnswer serve(const UiRequest& request);
}

// The request "openForm": args "form" (the operation), the store's fields
// (CurrentStore::toArgs) and the extras. True when a form was shown.
bool OpenForm(const QString& operation, const CurrentStore& store, const QVariantMap& extra = {});
