#pragma once
// A click as a window system delivers it: the press and the release come as
// events of their own, and what the press set off (the focus leaving a
// field, the steps that queues) runs before the release arrives.
class QWidget;

void ClickApart(QWidget* control);
