#pragma once
// The UI seam. Every modal box, dialog, file dialog and beep that program
// code asks for goes through Ui::run(), so tests can replace the real screen
// with a scripted double (tests/support/ScriptedUi.h) and never wait on a
// window.
//
// A request names the dialog ("frmSure", "beep", "warning", "critical", "openFile",
// "saveFile", "folder", "frmInput", ...) and carries its arguments; the
// answer says whether the operator confirmed or picked (ok) and carries the
// values the dialog hands back. The real implementation (dialogs/RealUi)
// dispatches a request to the handler registered for its name.
#include <QString>
#include <QVariantMap>
#include <functional>

struct UiRequest {
    QString dialog;
    QVariantMap args;
};

struct UiAnswer {
    bool ok = false;
    QVariantMap values;
};

class Ui {
public:
    virtual ~Ui();
    virtual UiAnswer run(const UiRequest& request) = 0;

    // The seam in force; never null (a silent default that answers "not ok"
    // serves until the program or a test installs its own).
    static Ui& instance();
    // Installs a seam; returns the previous one. Ownership stays with the caller.
    static Ui* install(Ui* ui);
};

// Shorthands for the common requests.
void Beep();
// Warning box with the exclamation icon and OK alone; returns the answer (1 = OK).
int WarningBox(const QString& title, const QString& text);
// The same box with the critical-error icon (request "critical").
int CriticalBox(const QString& title, const QString& text);
// The system's question box with Yes and No (request "question": "title",
// "text", "default" "yes" or "no", the button Enter presses): true for Yes.
bool YesNoBox(const QString& title, const QString& text, bool defaultYes = false);
QString AskOpenFileName(const QString& title, const QString& dir, const QString& filter);
// The answer's "path", and its "filter" (the file type chosen, the first
// of filter when the answer names none): a name without an extension gets
// the chosen type's.
QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter);
QString AskFolder(const QString& title, const QString& dir);
// The confirmation box (request "frmSure"): true only when the operator
// pressed OK. ret "N" (any case) shows OK alone.
bool SureMsg(const QString& msg, const QString& title = QStringLiteral("訊息視窗"),
             const QString& ret = QStringLiteral("Y"), const QString& okTitle = QStringLiteral("確定"),
             const QString& cancelTitle = QStringLiteral("取消"), bool shortSize = false);
