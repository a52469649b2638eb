#pragma once
// What every form does alike: where dialogs open, the text of a box
// selected on entry, Enter and the arrow keys moving between fields, the
// editable and read-only looks of a maintenance form's fields, emptying a
// query form, the operator's font, the check that keeps the focus in a
// box whose value is refused, and the hourglass over a running operation.
//
// Controls are told apart as the forms name them: "txt" text box, "cbo"
// combo box, "opt" option button, "chk" check box (object name prefix,
// lower case). A control's "Tag" is the dynamic property of that name.
#include "dialogs/StatusLine.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

// Middle of the screen, a little above the centre (375 twips).
void CenterForm(QWidget* form);
// Bottom-right corner of the screen, 375 twips above the bottom.
void CornerForm(QWidget* form);

// Selects the whole text of a text box or an editable combo box.
void SelAllText(QWidget* box);
// Selects a box's text whenever it takes the focus; on a form, every
// text box and editable combo box in it.
void SelectTextOnEntry(QWidget* boxOrForm);

// Key-down code 13 (Enter) or 40 (Down): the focus moves to the next field;
// 38 (Up): to the previous one; any other code: nothing. The key itself is
// not swallowed: the move happens once the control has had the key (give a
// form's buttons no default, so Enter does not press one). True when a
// move was queued.
bool KeyToTab(int keyCode);
// Runs KeyToTab on every key-down of the control (or of every input
// control of a form).
void InstallKeyToTab(QWidget* controlOrForm);

// A control's back colour as a form gives it (a value of the VbColor kind):
// a label is filled with it; a button's or a list-only combo box's face is
// shaded from it, and so is its frame. Through the control's palette, which
// draws the same as a style sheet would without a style of its own to
// polish and measure the control again.
void SetBackColor(QWidget* control, quint32 vbColor);

void SetEditMode(QWidget* form);
void SetViewMode(QWidget* form);
// Empties the form's "txt" and "cbo" boxes; a box that cannot take an
// empty text (a list-only combo box) keeps its text.
void ClearForm(QWidget* form);
// The operator's font size: the points a stored size text stands for (its
// leading number, a fraction included: "12", "10.5") when they lie from
// kLeastFontPoints to kMostFontPoints, the sizes at which the main window
// keeps every page's tab, the settings page and its 字型 on a 1,024 x 768
// screen, so a size once chosen can be chosen again. Nothing otherwise.
constexpr double kLeastFontPoints = 6;
constexpr double kMostFontPoints = 14;
std::optional<double> FontPointsOf(const QString& text);
// What the font dialog says of a size it refuses.
QString FontSizeRangeMsg();

// The operator's font (per-user settings: application = the program's
// name, section "txtSQL", keys "FontName" and "FontSize") on the form's
// text boxes, labels, panels, grids (unless skipGrids), combo boxes,
// buttons, check boxes and tab controls. A control with a Tag keeps its
// size, and so does every control when the stored size is none that
// FontPointsOf takes (one stored by hand, or by an earlier version).
void ApplyFont(QWidget* form, bool skipGrids);
// The same with a given name and size text (what ApplyFont reads).
void ApplyFontValues(QWidget* form, bool skipGrids, const QString& fontName, const QString& fontSize);

// Controls at fixed places: a hidden control leaves its place empty, so the
// others in its row never slide into it (a second click of a double click
// must not land on the neighbour). KeepPlaceWhenHidden for one control;
// KeepButtonPlaces for every button and check box under root.
void KeepPlaceWhenHidden(QWidget* control);
void KeepButtonPlaces(QWidget* root);

// A refused value keeps the keys, a box's as a grid cell's: the focus goes
// back to the control that holds it, its text selected so the operator
// types over it.
void KeepKeysOnRefused(QWidget* holder);
// The click that took the focus from a refused value does nothing: its
// press (or double click) and its release, wherever they land in the
// holder's window. For a focus taken by the mouse, from that focus change.
void HoldBackClick(QWidget* holder);
// The operation a click on a control of this window set off was refused,
// and the refusal put other values on screen (what is stored, in place of
// what was typed): the rest of that double click does nothing, as the rest
// of a click that closed a dialog does (FormWindows.h), so it never acts on
// what the refusal just showed and the refusal's message stays until the
// operator acts again. After a key (a button pressed with Enter or Space)
// nothing is held.
void HoldRestOfClick(QWidget* control);

// The field check: when the box is left, check(box) decides; a refused
// value keeps the focus in the box, its text selected so the operator types
// over it. Leaving for a control whose "CausesValidation" property is false
// (a cancel button) or for another window does not check.
class FieldCheck : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool(QWidget* box)>; // true: accepted
    // The check lives as long as the box.
    static FieldCheck* attach(QWidget* box, Check check);
    // Runs the check now (a form's save does this before writing).
    bool validate();

signals:
    void refused(QWidget* box);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FieldCheck(QWidget* box, Check check);
    QWidget* m_box;
    Check m_check;
    RefusalMessages m_refusals;
};

// Lays out and paints what waits for it (a control just hidden, a message
// just set) before a slow step, and nothing else: no click, key or timer
// runs meanwhile, so the step cannot lose its window or control under it.
void PaintPending();

// The window of a control disabled for the length of an operation. The
// window gets back the state it had (a nested operation leaves it as the
// outer one wants it), and the control that had its focus gets it back: a
// window disabled loses its focus, and the keys typed after the operation
// would reach nothing (or, once a box shown meanwhile has closed, the
// first control of the window). A null control disables nothing.
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget* control);
    ~DisabledWindow();
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    bool m_wasEnabled = true;
};

// The window of a control disabled (DisabledWindow) and the hourglass shown
// for the length of an operation. The pointer is restored unless something
// on the way (a box that puts the pointer back first) already did. A null
// control shows the hourglass alone.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* control);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    DisabledWindow m_disabled;
};

// The hourglass alone for the length of a scope.
class WaitPointer {
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};
