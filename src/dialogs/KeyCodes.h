#pragma once
// The key codes the forms' key handlers speak: key-down codes (13 Enter,
// 27 Escape, 32 Space, 37..40 arrows, 48..57 digits, 65..90 letters,
// 112..123 F1..F12) and the shift mask (1 Shift, 2 Ctrl, 4 Alt). Key-press
// handlers get the character code instead (13 for Enter, 8 for Backspace).
class QKeyEvent;

namespace Key {
enum Code {
    Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
    Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12
};
}

// Key-down code of a Qt key (Qt::Key); 0 for keys without one.
int KeyCodeOf(int qtKey);
// Qt key (Qt::Key) of a key-down code; 0 when unknown.
int QtKeyOf(int keyCode);
int KeyCodeOf(const QKeyEvent* e);
int ShiftMaskOf(const QKeyEvent* e);
// Character code of a key press; 0 when the key types no character.
int CharCodeOf(const QKeyEvent* e);
