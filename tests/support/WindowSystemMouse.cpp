/*
 * Feeds left-button events into Qt's window-system entry point with made-up timestamps, so a
 * double click depends on those stamps and not on how fast the test runs. Each event picks its
 * target window afresh in send().
 */
#include "WindowSystemMouse.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// The window system's clock, one for every mouse a test makes: a click of
// this mouse never falls within the double-click time of another's.
unsigned long s_clock = 0;
} // namespace

QWindow* WindowSystemMouse::windowAt(const QPoint& global) const
{
    QWidget* box = QApplication::activeModalWidget();
    if (box && box->isVisible() && box->frameGeometry().contains(global))
        return box->windowHandle();
    // below must be set and have its native window by now, as send() maps the point through the
    // result.
    return below->windowHandle();
}

void WindowSystemMouse::send(const QPoint& global, int type, unsigned long at)
{
    QWindow* w = windowAt(global);
    // The buttons down after the event: left for a press, none for a release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(w, w->mapFromGlobal(global), global, held, Qt::LeftButton, QEvent::Type(type), {}, int(at));
}

void WindowSystemMouse::doubleClick(const QPoint& global, int gapMs, const QPoint& off, int lateMs)
{
    m_time = s_clock += 100000;
    const unsigned long first = m_time;
    m_secondDone = false;
    send(global, QEvent::MouseButtonPress, first);
    send(global, QEvent::MouseButtonRelease, first + 20);
    // With gapMs 150 and lateMs 500 this fires after 650 ms, yet the press is stamped first + 150.
    QTimer::singleShot(gapMs + lateMs, &m_context, [this, global, first, gapMs, off] {
        send(global + off, QEvent::MouseButtonPress, first + gapMs);
        send(global + off, QEvent::MouseButtonRelease, first + gapMs + 20);
        m_secondDone = true;
    });
}

void WindowSystemMouse::press(const QPoint& global)
{
    m_time = s_clock += 100000;
    send(global, QEvent::MouseButtonPress, m_time);
}

void WindowSystemMouse::release(const QPoint& global)
{
    // Stamped 20 ms after the press, however long the test really waited.
    m_time += 20;
    send(global, QEvent::MouseButtonRelease, m_time);
}
