/*
 * Turns grid rows and columns into viewport points and sends mouse, wheel and key events there.
 * GridCellView() does the mapping for the cell clicks and the drag: it picks the view, scrolls it
 * and hands back a point that is valid only in the viewport of the view it returned. The wheel and
 * window-size helpers repeat one step until a condition holds and report whether it did.
 */
#include "GridClicks.h"

#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"

#include "dialogs/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <QWheelEvent>

int WidestTextTwips(const FlexGrid* g, int col)
{
    const QFontMetrics cell(g->font());
    const QFontMetrics head(g->horizontalHeader()->font());
    int px = 0;
    for (int r = 0; r < g->rows(); ++r)
        px = std::max(px, (r < g->fixedRows() ? head : cell).horizontalAdvance(g->textMatrix(r, col)));
    return PxToTwips(px);
}

QTableView* GridCellView(FlexGrid* g, int row, int col, QPoint* at)
{
    // qtRow() translates the grid's row number into the model's row; the column number is used
    // unchanged.
    const QModelIndex i = g->model()->index(g->grid()->qtRow(row), col);
    QTableView* view = g;
    if (col < g->frozenCols() && g->frozenView() && g->frozenView()->isVisible())
        view = g->frozenView();
    // Scrolling comes first, because visualRect() is in viewport coordinates and moves with the
    // scroll position.
    view->scrollTo(i);
    const QRect cell = view->visualRect(i);
    *at = cell.center();
    // A hidden row or column has an empty rectangle and gives null; *at is written even then, so
    // test the view before using the point.
    return cell.isValid() ? view : nullptr;
}

void ClickGridCell(FlexGrid* g, int row, int col, Qt::KeyboardModifiers keys)
{
    QPoint at;
    QTableView* view = GridCellView(g, row, col, &at);
    QVERIFY(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, at);
}

void ClickWhereSeen(QWidget* w, const QPoint& at, Qt::KeyboardModifiers keys)
{
    QWidget* top = w->window();
    const QPoint p = w->mapTo(top, at);
    QWidget* target = top->childAt(p);
    if (!target)
        target = top;
    QTest::mouseClick(target, Qt::LeftButton, keys, target->mapFrom(top, p));
}

void DragGridCells(FlexGrid* g, int fromRow, int toRow, int col)
{
    QPoint from;
    QTableView* view = GridCellView(g, fromRow, col, &from);
    QVERIFY(view);
    // Measured without scrolling to the second cell, since a scroll here would shift the point
    // already taken for the press.
    const QPoint to = view->visualRect(g->model()->index(g->grid()->qtRow(toRow), col)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // Four even moves: from y 10 to y 90 the mouse passes 30, 50, 70 and 90.
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(view->viewport(), from + (to - from) * i / steps);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
}

void ClickBelowGridRows(QTableView* view, Qt::KeyboardModifiers keys)
{
    const int rows = view->model()->rowCount(view->rootIndex());
    int bottom = 0;
    for (int q = 0; q < rows; ++q)
        if (!view->isRowHidden(q))
            bottom = std::max(bottom, view->rowViewportPosition(q) + view->rowHeight(q));
    // With bottom at 200 and a viewport 180 high, the window grows by 80, which makes the viewport
    // 260 if it takes all of the growth.
    if (view->viewport()->height() < bottom + 30)
        view->window()->resize(view->window()->width(),
                               view->window()->height() + bottom + 60 - view->viewport()->height());
    QVERIFY2(view->viewport()->height() >= bottom + 30, "no empty space below the rows");
    int x = 10;
    for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
        if (!view->isColumnHidden(c)) {
            x = view->columnViewportPosition(c) + view->columnWidth(c) / 2;
            break;
        }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, QPoint(x, bottom + 15));
}

void DoubleClickGridCell(FlexGrid* g, int row, int col)
{
    QPoint at;
    QTableView* view = GridCellView(g, row, col, &at);
    QVERIFY(view);
    // The first click of the two as the operator's, then the second.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

QWidget* TypeOverCell(FlexGrid* g, int row, int col, const QString& text)
{
    g->setFocus();
    g->setCurrentCell(row, col);
    QTest::keyClick(g, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    if (!g->isEditing() || !editor)
        return nullptr;
    // Selecting everything first makes the typed text replace the old content.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
}

void ClickGridHeading(FlexGrid* grid, int col)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2));
}

bool TurnWheelUntil(QAbstractScrollArea* view, const QPoint& angle, const std::function<bool()>& done)
{
    // done() is asked before each notch, so a condition that already holds turns nothing.
    for (int i = 0; i < 60 && !done(); ++i) {
        QWidget* cells = view->viewport();
        const QPoint at = cells->rect().center();
        QWheelEvent turn(at, cells->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(cells, &turn);
    }
    return done();
}

bool EditorInView(const QAbstractScrollArea* view, const QWidget* editor)
{
    return view->viewport()->rect().contains(editor->geometry());
}

bool MoveEditorOutOfView(QAbstractScrollArea* view, QWidget* window, const QWidget* editor, const QString& how)
{
    // One pixel still showing counts as in view.
    const auto gone = [&] { return !view->viewport()->rect().intersects(editor->geometry()); };
    if (how == QLatin1String("wheel down"))
        return TurnWheelUntil(view, QPoint(0, -120), gone);
    // A window 600 high is tried at 560, 520 and so on down to 200.
    for (int h = window->height() - 40; h >= 200 && !gone(); h -= 40) {
        window->resize(window->width(), h);
        // A minimum height above h keeps this from coming true, and the answer is then false.
        if (!QTest::qWaitFor([&] { return window->height() == h; }, 10000))
            return false;
    }
    return gone();
}
