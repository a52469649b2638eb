#include "QueuedClicks.h"

#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

namespace {
void post(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const QPointF local(at);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, local, local, widget->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier));
}

QPoint middleOr(QWidget* widget, QPoint at)
{
    return at.isNull() ? widget->rect().center() : at;
}

// The viewport and the place of a cell, on the view that shows it.
std::pair<QWidget*, QPoint> cellPlace(FlexGrid* grid, int gridRow, int col)
{
    const int q = grid->grid()->qtRow(gridRow);
    QTableView* view = grid;
    QTableView* frozen = grid->frozenView();
    if (col < grid->fixedCols() + grid->frozenCols() && frozen && frozen->isVisible())
        view = frozen;
    const QModelIndex index = grid->model()->index(q, col);
    view->scrollTo(index);
    return {view->viewport(), view->visualRect(index).center()};
}
} // namespace

void QueueClick(QWidget* widget, QPoint at)
{
    at = middleOr(widget, at);
    post(widget, QEvent::MouseButtonPress, at);
    post(widget, QEvent::MouseButtonRelease, at);
}

void QueueDoubleClick(QWidget* widget, QPoint at)
{
    at = middleOr(widget, at);
    post(widget, QEvent::MouseButtonPress, at);
    post(widget, QEvent::MouseButtonRelease, at);
    post(widget, QEvent::MouseButtonDblClick, at);
    post(widget, QEvent::MouseButtonRelease, at);
}

void QueueCellClick(FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    QueueClick(viewport, at);
}

void QueueCellDoubleClick(FlexGrid* grid, int gridRow, int col)
{
    const auto [viewport, at] = cellPlace(grid, gridRow, col);
    QueueDoubleClick(viewport, at);
}

void QueueCloseBox(QWidget* window)
{
    QCoreApplication::postEvent(window->window(), new QCloseEvent);
}
