#pragma once
// The one main window, parent of the shared dialogs and the feature forms.
// Set by the start procedure once the window exists; null before and after.
class QWidget;

extern QWidget* gMainForm;
