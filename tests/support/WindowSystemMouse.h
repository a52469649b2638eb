#pragma once
// A mouse as the window system hands its clicks over: each press and release
// goes to the window under the pointer at screen coordinates (the modal box
// in front where it lies there, else the window below), with times of its
// own, so two presses close together make a double click. A window that
// closed under the first click is not there for the second.
#include <QObject>
#include <QPoint>

class QWidget;
class QWindow;

class WindowSystemMouse {
public:
    // The window below every box (the one the test shows).
    QWidget* below = nullptr;

    // The first click now, the second gapMs later and moved by off. With
    // lateMs the second is handed over that much later than its times say,
    // as a window system hands over what it queued while the program was
    // busy (a save waiting on another console's lock).
    void doubleClick(const QPoint& global, int gapMs, const QPoint& off = QPoint(), int lateMs = 0);
    // The second click has been handed over.
    bool secondDone() const { return m_secondDone; }
    // One press or release now, for a click whose release comes apart from
    // its press (what the press set off runs, or a box it showed is up).
    void press(const QPoint& global);
    void release(const QPoint& global);

private:
    QWindow* windowAt(const QPoint& global) const;
    void send(const QPoint& global, int type, unsigned long at);

    unsigned long m_time = 0;
    bool m_secondDone = false;
    QObject m_context; // the second click goes with the mouse
};
