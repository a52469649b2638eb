/*
 * Defines the shared main window pointer, which starts null.
 */
#include "dialogs/MainForm.h"

QWidget* gMainForm = nullptr;
