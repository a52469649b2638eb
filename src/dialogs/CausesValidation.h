#pragma once
// Which controls check the field left for them: a control whose
// "CausesValidation" property is false (a cancel button, a window's 離開)
// is left for without checking, as is anything inside such a control.
class QWidget;

// Leaving a field for this control checks the field.
bool CausesValidation(const QWidget* control);
// Leaving from for next, a control of the same window, checks nothing.
bool LeavesUnchecked(const QWidget* from, const QWidget* next);
