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
    // Hands the request to the seam. The text a box shows ("text" of
    // "warning", "critical", "information" and "question", "msg" of
    // "frmSure" and "frmMsg") is held to what BoxText keeps of it first, so
    // no box, and no double, gets a text longer than a person can read; a
    // text cut so is appended whole to the error file, unless the request
    // says it is there already ("inErrorFile": the error reporter's box).
    UiAnswer run(const UiRequest& request);

    // The seam in force; never null (a silent default that answers "not ok"
    // serves until the program or a test installs its own).
    static Ui& instance();
    // Installs a seam; returns the previous one. Ownership stays with the caller.
    static Ui* install(Ui* ui);

protected:
    // The seam's own answer to a request, its box texts held.
    virtual UiAnswer serve(const UiRequest& request) = 0;
};

// What a box shows of a text: the text itself, or, when it runs over
// kBoxLines lines or kBoxChars characters (line ends not counted), as much
// of its beginning as fits, then a line of its own saying the rest was
// left out and where the whole text is. A text from outside (a store's
// reply, a database's message) can run to megabytes, which a box would
// take minutes to lay out and draw far past the screen's edge.
constexpr int kBoxLines = 20;
constexpr int kBoxChars = 600;
QString BoxText(const QString& text, bool* cut = nullptr);

// What a line of the screen shows of a text (a grid's cell, a one-line
// box, the status line): the text itself, or, when it runs over kLineChars
// characters, its beginning and a mark that the rest is left out. A store's
// reply can run to megabytes, which a line would lay out again at every
// paint and every sizing of its column, for seconds each time while the
// window takes no input. Only what is drawn is held: the grid, the box and
// the line keep the whole text.
constexpr int kLineChars = 1000;
// chars: how much of the beginning a longer text keeps (a box of several
// lines shows more than one line does).
QString LineText(const QString& text, int chars = kLineChars);

// The text with a break allowed (an invisible zero-width space) after every
// kBreakChars characters that run without a blank. A box wraps its text at
// blanks only: a store's line of hundreds of characters without one would
// widen the box past the screen and still be cut off.
constexpr int kBreakChars = 30;
QString BreakableText(const QString& text);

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
// How a save dialog's name is taken: a report export puts the chosen
// type's extension on a name typed without one; a script file is written
// under the name typed, as it is opened by it.
enum class SaveName { WithTypeExtension, AsTyped };
// The answer's "path", and its "filter" (the file type chosen, the first
// of filter when the answer names none). The request's "asTyped" says the
// dialog adds no extension either.
QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter,
                        SaveName how = SaveName::WithTypeExtension);
QString AskFolder(const QString& title, const QString& dir);
// The confirmation box (request "frmSure"): true only when the operator
// pressed OK. ret "N" (any case) shows OK alone.
bool SureMsg(const QString& msg, const QString& title = QStringLiteral("訊息視窗"),
             const QString& ret = QStringLiteral("Y"), const QString& okTitle = QStringLiteral("確定"),
             const QString& cancelTitle = QStringLiteral("取消"), bool shortSize = false);
