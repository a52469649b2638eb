#include "ApartClicks.h"

#include "dialogs/FlexGrid.h"
#include "QueuedClicks.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {
void runQueued()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

void ClickApart(QWidget* control)
{
    QTest::mousePress(control, Qt::LeftButton);
    runQueued();
    QTest::mouseRelease(control, Qt::LeftButton);
    runQueued();
}

void ClickAwayFromEdit(FlexGrid* grid, QWidget* control, bool enter)
{
    if (enter) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        runQueued();
        QVERIFY(grid->hasRefusedEdit());
    }
    QVERIFY(grid->isEditing());
    ClickIn(0, control);
    QTRY_VERIFY(control->window()->isHidden());
    QVERIFY(!grid->isEditing());
    QVERIFY(!grid->hasRefusedEdit());
}
