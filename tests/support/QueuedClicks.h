#pragma once
// Clicks and keys the window system has queued while a step of the program
// runs (a check, a cell's commit, a box's question): they are posted now
// and handed over when the event loop next turns, in the order given. A
// step that turns the event loop in its middle takes them there.
#include <QPoint>

class FlexGrid;
class QWidget;

// A click on the widget at the point (its own coordinates; the middle when
// null), press then release.
void QueueClick(QWidget* widget, QPoint at = QPoint());
// A double click: press, release, the second press as a double click, release.
void QueueDoubleClick(QWidget* widget, QPoint at = QPoint());
// The same on a grid cell, where the clerk sees it (a frozen column's cell
// on its overlay).
void QueueCellClick(FlexGrid* grid, int gridRow, int col);
void QueueCellDoubleClick(FlexGrid* grid, int gridRow, int col);
// The window's close box.
void QueueCloseBox(QWidget* window);
