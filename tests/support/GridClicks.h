#pragma once
// Clicks a grid cell as the operator would: on the frozen view when the
// column is kept in view there, else on the grid, scrolled into view first.
#include <QPoint>
#include <Qt>
#include <QString>

#include <functional>

class FlexGrid;
class QAbstractScrollArea;
class QTableView;
class QWidget;

// The view that shows the cell (the frozen view or the grid), scrolled to
// it, with the cell's middle in *at; null when the cell is not shown.
QTableView* GridCellView(FlexGrid* grid, int gridRow, int col, QPoint* at);
void ClickGridCell(FlexGrid* grid, int gridRow, int col, Qt::KeyboardModifiers keys = {});
// A click at a point of a widget (its own coordinates) as the operator makes
// it: on whatever is drawn on top there (a view lying over it), not on the
// widget beneath.
void ClickWhereSeen(QWidget* widget, const QPoint& at, Qt::KeyboardModifiers keys = {});
// A press on one cell, the mouse dragged to another with the button held,
// and let go there.
void DragGridCells(FlexGrid* grid, int fromRow, int toRow, int col);
// A click on the grid's empty space below its last row (the grid made tall
// enough to have some).
void ClickBelowGridRows(QTableView* grid, Qt::KeyboardModifiers keys = {});
// A double click on a grid cell, the same way.
void DoubleClickGridCell(FlexGrid* grid, int gridRow, int col);
// A click on a column's heading (the sort a grid does by its heading).
void ClickGridHeading(FlexGrid* grid, int col);
// F2 on a cell of the grid (given the focus), and text typed over what its
// editor holds, without Enter: the editor, null when none opened.
QWidget* TypeOverCell(FlexGrid* grid, int gridRow, int col, const QString& text);
// The widest text of a column, header included, in twips, as the grid
// draws it: a column narrower than this cuts a text.
int WidestTextTwips(const FlexGrid* grid, int col);
// The mouse wheel turned over the middle of a view's cells, notch by notch
// (angle QPoint(0, -120) down, QPoint(-120, 0) to the right), until done()
// holds, at most 60 notches: false when it never did.
bool TurnWheelUntil(QAbstractScrollArea* view, const QPoint& angle, const std::function<bool()>& done);
// Whether an open editor lies whole in a view's cells.
bool EditorInView(const QAbstractScrollArea* view, const QWidget* editor);
// An editor open on a cell of the grid moved out of the grid's view while
// it stays open, as the clerk moves it: "wheel down" turns the mouse wheel,
// "smaller window" makes the window lower, 40 pixels at a time. False when
// the editor never left the view.
bool MoveEditorOutOfView(QAbstractScrollArea* view, QWidget* window, const QWidget* editor, const QString& how);
