#pragma once
// The real UI seam: each request goes to the handler registered under its
// dialog name. The common ones ("beep", "warning", "critical", "information", "question", "openFile",
// "saveFile", "folder", "frmSure") are built in; dialogs add theirs with
// registerHandler. A request with no handler answers "not ok".
#include "core/Ui.h"

#include <functional>

class RealUi final : public Ui {
public:
    using Handler = std::function<UiAnswer(const UiRequest&)>;

    // Adds or replaces the handler of one dialog name.
    static void registerHandler(const QString& dialog, Handler handler);
    static bool hasHandler(const QString& dialog);
    // Serves one request as the real seam does, whichever seam is in
    // force: a test double passes on the dialogs a test drives on screen.
    static UiAnswer serveReal(const UiRequest& request);
    // Makes the one real seam the one in force and returns it.
    static RealUi* install();

    // The file dialogs' filter as Qt takes it. The program writes its
    // filters as "description|pattern" pairs joined by "|" (a trailing "|"
    // allowed, several patterns of one pair joined by ";"); they become
    // "description (patterns)" joined by ";;". A filter already in Qt's
    // form (holding ";;" or "(", or no "|") is kept as it is.
    static QString fileDialogFilter(const QString& filter);

protected:
    UiAnswer serve(const UiRequest& request) override;
};
