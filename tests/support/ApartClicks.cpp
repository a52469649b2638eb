#include "ApartClicks.h"

#include <QCoreApplication>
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
