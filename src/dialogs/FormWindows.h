#pragma once
// What every window of the program does alike beyond its fields (the rest
// is in FormConventions.h): the keys and clicks the program takes in any
// window, and the window a box, picker or preview belongs to.
#include <QPointer>

class QAbstractButton;
class QDialog;
class QWidget;

// The keys and clicks every window of the program takes alike, in force
// from the moment the application object exists:
// - Enter on a push button that has the focus presses it, as Space does;
//   Enter anywhere else presses no button (in a text box it stays
//   KeyToTab's), so no dialog has a default button;
// - Escape does nothing in a form's dialog unless the window gives it a
//   role of its own (GiveEscapeRole);
// - Qt's own dialogs (its boxes, file, font and print dialogs and the
//   dialogs these open) keep Qt's Enter and Escape;
// - when a dialog closes on a click, the rest of that double click (the
//   second press, the double click and its release at the same place) is
//   not passed to the window that shows under it; nor is it passed on when
//   the click's operation was refused with other values put on screen
//   (HoldRestOfClick, FormConventions.h). The double-click time counts by
//   the program's clock or by the window system's, so a second press that
//   waited while a slow step ran still belongs to the double click.
// - Tab and Shift+Tab in a multi-line text box move to the next and the
//   previous control, as in the rest of the window; a box whose text holds
//   tabs as data (a script) takes them as text (KeepTabsAsText).
// - what the mouse alone reaches has a key: F8 that no control took does
//   what a double click on the control with the focus does (the picker key
//   of the fields, for every field a double click serves; a grid's keys are
//   its own, FlexGrid.h); a control that takes no keys of its own but acts
//   on a click or a double click (a label, a strip: GiveClickKeys) takes the
//   focus from Tab, shows it with a dotted frame, and Enter, Space or F8 on
//   it does what the click or double click does.
// - a key held down acts once: the keyboard's repeats trigger no mnemonic,
//   press no button (Enter or Space on it, the Enter that reaches a dialog)
//   and choose no menu item, nor do they pass a list's Enter, F8 or menu key
//   (its double click, its right button); they still type in a text box and
//   move the focus from field to field.
// A window with keys of its own (KeepOwnKeys) gets Enter and Escape as they
// come.
void GiveEscapeRole(QWidget* window);
void GiveClickKeys(QWidget* control, bool doubleClick);
void KeepOwnKeys(QWidget* window);
void KeepTabsAsText(QWidget* box);
// Drops what the input so far left pending for the input to come: the
// rest of a double click still held back after the click that closed a
// dialog, left a refused value or had its operation refused, the press that
// may yet begin one, and
// the window that asked the last box. For a fresh start within one program,
// such as each test of a test program.
void ForgetPendingInput();

// A button whose caption does not fit on one line at its size breaks it
// into lines at the word breaks, as the forms' buttons always did.
void WrapCaption(QAbstractButton* button);

// The window that asks for a box, a picker or a preview: the modal window in
// front, else the active window, else the window that asked the box just
// answered (no window is active in the moment between two boxes of one
// operation), else the main window (never except).
QWidget* AskingWindow(const QWidget* except = nullptr);

// For the length of one box, the window that asks for it (AskingWindow).
// When the box is answered that window is the active one again, and it asks
// the next box of the same operation: a side window's boxes all belong to
// it and it stays in front, where the main window would otherwise take the
// box that follows a calendar or a keypad.
class AskedBy {
public:
    explicit AskedBy(const QWidget* box = nullptr);
    ~AskedBy();
    AskedBy(const AskedBy&) = delete;
    AskedBy& operator=(const AskedBy&) = delete;

    QWidget* window() const { return m_asker; }

private:
    QPointer<QWidget> m_asker;
};

// For the length of a scope, a dialog the whole program shares (a picker,
// the calendar) belongs to the window that asks for it, so that window stays
// in front of the main window while the dialog shows; afterwards it belongs
// to its owner again (a form that deletes itself on closing does not take
// the shared dialog with it). A shared dialog left open modeless is shown
// again over the asking window.
class ShownOverAsker {
public:
    explicit ShownOverAsker(QDialog* dialog);
    ~ShownOverAsker();
    ShownOverAsker(const ShownOverAsker&) = delete;
    ShownOverAsker& operator=(const ShownOverAsker&) = delete;

private:
    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_asker; // none for a dialog already shown modally
    bool m_moved = false;
};
