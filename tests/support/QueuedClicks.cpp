#include "QueuedClicks.h"

#include "dialogs/FlexGrid.h"
#include "GridClicks.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace {
// A click that arrives later: the button held this long, and a double
// click's second press this long after its first.
constexpr int kHoldMs = 30;
constexpr int kDoubleClickGapMs = 80;

enum class Step { Press, Release, DoubleClick };

// Presses and releases given and not yet handed over.
int s_pending = 0;

// A press or a release handed over as the window system does it.
void deliver(QWidget* widget, Step step, const QPoint& at)
{
    // A window behind a modal box takes no click: the window system hands
    // it to the box's modality, which drops it.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != widget->window() && !modal->isAncestorOf(widget))
        return;
    switch (step) {
    case Step::Press:
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        break;
    case Step::DoubleClick:
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        break;
    case Step::Release:
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        break;
    }
}

// Runs what a click does: from the queue of posted events, or ms from now.
void later(int ms, QObject* context, std::function<void()> what)
{
    if (ms < 0)
        QMetaObject::invokeMethod(context, std::move(what), Qt::QueuedConnection);
    else
        QTimer::singleShot(ms, context, std::move(what));
}

// Each press and each release comes as an event of its own: what the press
// set off runs before the release arrives.
void step(int ms, QWidget* widget, Step what, const QPoint& at)
{
    ++s_pending;
    // A widget gone meanwhile gets nothing; the step is over all the same.
    const QPointer<QWidget> target(widget);
    later(ms, qApp, [target, what, at] {
        --s_pending;
        if (target)
            deliver(target, what, at);
    });
}

void click(int ms, QWidget* widget, const QPoint& at)
{
    step(ms, widget, Step::Press, at);
    step(ms < 0 ? -1 : ms + kHoldMs, widget, Step::Release, at);
}

void doubleClick(int ms, QWidget* widget, const QPoint& at)
{
    click(ms, widget, at);
    const int second = ms < 0 ? -1 : ms + kDoubleClickGapMs;
    step(second, widget, Step::DoubleClick, at);
    step(ms < 0 ? -1 : second + kHoldMs, widget, Step::Release, at);
}

QPoint middleOr(QWidget* widget, QPoint at)
{
    return at.isNull() ? widget->rect().center() : at;
}

// The viewport and the place of a cell, on the view that shows it.
std::pair<QWidget*, QPoint> cellPlace(FlexGrid* grid, int gridRow, int col)
{
    QPoint at;
    QTableView* view = GridCellView(grid, gridRow, col, &at);
    return {view ? view->viewport() : grid->viewport(), at};
}

void closeBox(int ms, QWidget* window)
{
    QWidget* w = window->window();
    later(ms, w, [w] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != w)
            return;
        w->close(); // its close event first, as the window system's
    });
}
} // namespace

void QueueClick(QWidget* widget, QPoint at)
{
    click(-1, widget, middleOr(widget, at));
}

void QueueDoubleClick(QWidget* widget, QPoint at)
{
    doubleClick(-1, widget, middleOr(widget, at));
}

void QueueCellClick(FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    click(-1, viewport, at);
}

void QueueCellDoubleClick(FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    doubleClick(-1, viewport, at);
}

void QueueCloseBox(QWidget* window)
{
    closeBox(-1, window);
}

void ClickIn(int ms, QWidget* widget, QPoint at)
{
    click(ms, widget, middleOr(widget, at));
}

void DoubleClickIn(int ms, QWidget* widget, QPoint at)
{
    doubleClick(ms, widget, middleOr(widget, at));
}

void QuickClickIn(int ms, QWidget* widget, QPoint at)
{
    ++s_pending;
    const QPoint place = middleOr(widget, at);
    const QPointer<QWidget> target(widget);
    later(ms, qApp, [target, place] {
        --s_pending;
        if (target)
            click(-1, target, place);
    });
}

bool ClicksHandedOver()
{
    return s_pending == 0;
}

void CellClickIn(int ms, FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    click(ms, viewport, at);
}

void CellDoubleClickIn(int ms, FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    doubleClick(ms, viewport, at);
}

void CloseBoxIn(int ms, QWidget* window)
{
    closeBox(ms, window);
}
