#pragma once
// Keys as the window system hands them over: each to the window with the
// focus, looked up among the shortcuts first (a button's &mnemonic), then
// taken by the control with the focus and passed up to its window where
// nobody keeps it. A key held down comes as the keyboard repeats it: a
// press, then releases and presses marked as its repeats, then the release.
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The window the keys go to: the one with the focus (a box in front), else
// the given one.
inline QWindow* KeyWindow(QWidget* fallback)
{
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    return fallback ? fallback->windowHandle() : nullptr;
}

// One key event to the window with the focus (none when no window is there).
inline void WindowKeyEvent(QWidget* window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods,
                           const QString& text, bool repeat = false)
{
    if (QWindow* w = KeyWindow(window))
        qt_handleKeyEvent(w, type, key, mods, text, repeat);
}

// One press and its release, as the window system hands them over.
inline void WindowKeyClick(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    WindowKeyEvent(window, QEvent::KeyPress, key, mods, text);
    WindowKeyEvent(window, QEvent::KeyRelease, key, mods, text);
}

// Typed characters (digits and letters), one key each.
inline void WindowKeyClicks(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        WindowKeyClick(window, Qt::Key(c.toUpper().unicode()), {}, QString(c));
}

// Text an input method commits (注音 and 倉頡 hand Chinese over so, not as
// key presses), given to what has the focus as the platform's input
// context gives it.
inline void WindowInputMethodCommit(const QString& text)
{
    if (QObject* to = QGuiApplication::focusObject()) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(to, &commit);
    }
}

// A key held down for repeats times the keyboard's repeat interval: pressed
// now, repeated from the event loop (what the first press set off runs in
// between, as it does while a clerk holds the key), let go after the last
// repeat; done() then.
class HeldKey : public QObject {
public:
    HeldKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text, int repeats,
            int intervalMs = 100)
        : m_window(window), m_key(key), m_mods(mods), m_text(text), m_left(repeats)
    {
        WindowKeyEvent(m_window, QEvent::KeyPress, m_key, m_mods, m_text);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    void step()
    {
        if (m_left-- > 0) {
            WindowKeyEvent(m_window, QEvent::KeyRelease, m_key, m_mods, m_text, true);
            WindowKeyEvent(m_window, QEvent::KeyPress, m_key, m_mods, m_text, true);
            return;
        }
        m_timer.stop();
        WindowKeyEvent(m_window, QEvent::KeyRelease, m_key, m_mods, m_text);
        m_done = true;
    }

    QPointer<QWidget> m_window;
    Qt::Key m_key;
    Qt::KeyboardModifiers m_mods;
    QString m_text;
    int m_left;
    bool m_done = false;
    QTimer m_timer;
};
