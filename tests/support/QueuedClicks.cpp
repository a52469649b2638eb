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
#include <memory>
#include <utility>

namespace {
// A click that arrives later: the button held this long, and a double
// click's second press this long after its first.
constexpr int kHoldMs = 30;
constexpr int kDoubleClickGapMs = 80;

enum class Step { Press, Release, DoubleClick };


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

// The presses, releases and close boxes asked for and not yet handed over.
int s_pending = 0;

// Counts one step from when it is asked for until what runs it is gone:
// run, or dropped with the object it was for.
struct Pending {
    Pending() { ++s_pending; }
    ~Pending() { --s_pending; }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
};

// Runs what a click does: from the queue of posted events, or ms from now.
void later(int ms, QObject* context, std::function<void()> what)
{
    auto step = [pending = std::make_shared<Pending>(), what = std::move(what)] { what(); };
    if (ms < 0)
        QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
    else
        QTimer::singleShot(ms, context, std::move(step));
}

// Each press and each release comes as an event of its own: what the press
// set off runs before the release arrives.
void step(int ms, QWidget* widget, Step what, const QPoint& at)
{
    // A widget gone meanwhile gets nothing; the step is over all the same.
    const QPointer<QWidget> target(widget);
    later(ms, qApp, [target, what, at] {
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
    const QPoint place = middleOr(widget, at);
    const QPointer<QWidget> target(widget);
    // The press and the release are asked for before this step is over.
    later(ms, qApp, [target, place] {
        if (target)
            click(-1, target, place);
    });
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

void RunQueuedSteps()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool AwaitClicks(int capMs)
{
    const bool came = QTest::qWaitFor([] { return s_pending == 0; }, capMs);
    RunQueuedSteps(); // what the last of them set off
    return came;
}
