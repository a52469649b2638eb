#pragma once
// Small makers for the main window's controls, so every page names and sets
// up its buttons alike (object name for tests and look-ups; no default
// button, since Enter moves between fields).
#include <QString>

class QPushButton;
class QWidget;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
