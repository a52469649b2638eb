#include "GridClicks.h"

#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"

#include "dialogs/Twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

int WidestTextTwips(const FlexGrid* g, int col)
{
    const QFontMetrics cell(g->font());
    const QFontMetrics head(g->horizontalHeader()->font());
    int px = 0;
    for (int r = 0; r < g->rows(); ++r)
        px = std::max(px, (r < g->fixedRows() ? head : cell).horizontalAdvance(g->textMatrix(r, col)));
    return PxToTwips(px);
}

namespace {
// The view that shows the cell, scrolled to it, and the cell's place there.
QTableView* viewOfCell(FlexGrid* g, int row, int col, QPoint* at)
{
    const QModelIndex i = g->model()->index(g->grid()->qtRow(row), col);
    QTableView* view = g;
    if (col < g->frozenCols() && g->frozenView() && g->frozenView()->isVisible())
        view = g->frozenView();
    view->scrollTo(i);
    const QRect cell = view->visualRect(i);
    *at = cell.center();
    return cell.isValid() ? view : nullptr;
}
}

void ClickGridCell(FlexGrid* g, int row, int col)
{
    QPoint at;
    QTableView* view = viewOfCell(g, row, col, &at);
    QVERIFY(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void DoubleClickGridCell(FlexGrid* g, int row, int col)
{
    QPoint at;
    QTableView* view = viewOfCell(g, row, col, &at);
    QVERIFY(view);
    // The first click of the two as the operator's, then the second.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}
