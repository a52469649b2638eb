#include "GridClicks.h"

#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"

#include <QTest>

void ClickGridCell(FlexGrid* g, int row, int col)
{
    const QModelIndex i = g->model()->index(g->grid()->qtRow(row), col);
    QTableView* view = g;
    if (col < g->frozenCols() && g->frozenView() && g->frozenView()->isVisible())
        view = g->frozenView();
    view->scrollTo(i);
    const QRect cell = view->visualRect(i);
    QVERIFY(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}
