#pragma once
// Clicks that reach the program while one of its steps (a check, a cell's
// commit, a box's question) is still under way, as the window system hands
// them over: the focus goes to the control pressed, and a window behind a
// modal box gets nothing.
//
// Queue...: the clicks were queued already; they are handed over when the
// event loop next turns, in the order given, after what was queued before.
// ...In: they arrive ms from now, the first press at ms (a double click's
// second press a moment after it), whatever step is running then. A step
// that turns the event loop in its middle takes them there.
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

void ClickIn(int ms, QWidget* widget, QPoint at = QPoint());
void DoubleClickIn(int ms, QWidget* widget, QPoint at = QPoint());
void CellClickIn(int ms, FlexGrid* grid, int gridRow, int col);
void CellDoubleClickIn(int ms, FlexGrid* grid, int gridRow, int col);
void CloseBoxIn(int ms, QWidget* window);
// A quick click that reaches a busy program: its press and its release have
// both arrived when the program turns to them ms from now, so the release
// is handed over before anything the press set off runs.
void QuickClickIn(int ms, QWidget* widget, QPoint at = QPoint());

// Runs the steps the program queued for the next turns of the event loop
// (the commit of an edit, an editor a refusal opens again), without waiting
// for any time to pass, so a stalled test runs the same steps.
void RunQueuedSteps();

// Turns the event loop until every click asked for above has been handed
// over (or dropped with its widget), then once more for the steps they
// queued: a test reads the window after its clicks by this, not after a
// time, which a stalled test could outlast with clicks still to come.
// False when they have not all come within the cap (far above any stall).
bool AwaitClicks(int capMs = 60000);
