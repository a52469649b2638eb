/*
 * Translates between Qt's key values and the key-down codes in both directions, and reads the
 * code, the shift mask and the typed character out of a key event. The table in KeyCodeOf is the
 * master: QtKeyOf searches it for whatever lies outside the letter, digit and function-key ranges.
 * The event readers take a null event and give 0 for it.
 */
#include "dialogs/KeyCodes.h"

#include <QKeyEvent>

int KeyCodeOf(int k)
{
    // Each of the three ranges runs without gaps on both sides, so the offset carries over: Key_C
    // is 2 past Key_A and gives 67, Key_F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return Key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return Key::Back;
    // Shift+Tab arrives from Qt as Key_Backtab; both give 9, so a handler needs the shift mask to
    // tell them apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return Key::Return;
    case Qt::Key_Shift: return Key::Shift;
    case Qt::Key_Control: return Key::Control;
    case Qt::Key_Alt: return Key::Menu;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    default: return 0;
    }
}

int QtKeyOf(int c)
{
    if (c >= 65 && c <= 90) return Qt::Key_A + (c - 65);
    if (c >= 48 && c <= 57) return Qt::Key_0 + (c - 48);
    if (c >= Key::F1 && c <= Key::F12) return Qt::Key_F1 + (c - Key::F1);
    // A key added to the switch in KeyCodeOf needs adding here too, or its code finds no way back.
    // Where two keys share a code the listed one is returned: 13 gives Key_Return, not Key_Enter.
    for (int k : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control,
                  Qt::Key_Alt, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown,
                  Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                  Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Comma})
        if (KeyCodeOf(k) == c) return k;
    return 0;
}

int KeyCodeOf(const QKeyEvent* e)
{
    return e ? KeyCodeOf(e->key()) : 0;
}

int ShiftMaskOf(const QKeyEvent* e)
{
    if (!e) return 0;
    int m = 0;
    if (e->modifiers() & Qt::ShiftModifier) m |= 1;
    if (e->modifiers() & Qt::ControlModifier) m |= 2;
    if (e->modifiers() & Qt::AltModifier) m |= 4;
    return m;
}

int CharCodeOf(const QKeyEvent* e)
{
    if (!e) return 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    const QString t = e->text();
    return t.isEmpty() ? 0 : int(t.at(0).unicode());
}
