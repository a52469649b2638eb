#pragma once
// A click as a window system delivers it: the press and the release come as
// events of their own, and what the press set off (the focus leaving a
// field, the steps that queues) runs before the release arrives.
class FlexGrid;
class QWidget;

void ClickApart(QWidget* control);
// From a cell's open editor, its text taken with Enter first when asked
// (the grid keeps that refusal), to a control of the grid's window clicked
// once, its release coming a moment after its press as a window system
// hands them over: the window has gone and the edit with it.
void ClickAwayFromEdit(FlexGrid* grid, QWidget* control, bool enter);
