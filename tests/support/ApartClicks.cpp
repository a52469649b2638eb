/*
 * Splits a click into its press and its release with RunQueuedSteps() after each, and checks that
 * such a click closes a window with an open edit.
 */
#include "ApartClicks.h"

#include "dialogs/FlexGrid.h"
#include "QueuedClicks.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void ClickApart(QWidget* control)
{
    QTest::mousePress(control, Qt::LeftButton);
    RunQueuedSteps();
    QTest::mouseRelease(control, Qt::LeftButton);
    RunQueuedSteps();
}

void ClickAwayFromEdit(FlexGrid* grid, QWidget* control, bool enter)
{
    if (enter) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        RunQueuedSteps();
        QVERIFY(grid->hasRefusedEdit());
    }
    QVERIFY(grid->isEditing());
    ClickIn(0, control);
    // Retried, as the window may hide later.
    QTRY_VERIFY(control->window()->isHidden());
    QVERIFY(!grid->isEditing());
    QVERIFY(!grid->hasRefusedEdit());
}
