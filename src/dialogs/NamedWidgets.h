#pragma once

// Controls created under the names the forms, their tests and their error
// tags use (the object name is the control's name).

class FlexGrid;
class GridModel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// A grid over model, or over a model of its own when model is null.
FlexGrid* NamedGrid(QWidget* parent, const char* name, GridModel* model = nullptr);
// A text box that holds its whole text (HoldWholeText).
QLineEdit* NamedBox(QWidget* parent, const char* name);
QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& caption);
// A box the operator reads but does not type in, on the view background.
QLineEdit* NamedViewBox(QWidget* parent, const char* name);
// A line box takes a text of any length, typed, pasted or set. Qt's box cuts
// every text to 32,767 characters without a word, so a long value opened in
// a box and saved unchanged would be saved cut. Where a column holds fewer
// characters, the database refuses the value and says why.
void HoldWholeText(QLineEdit* box);
// The company or store name a box holds, as a window takes a name from a
// box: TrimName of its text (core/CurrentStore.h, where the cell's NameIn
// is). The box keeps the text as typed.
QString NameIn(const QLineEdit* box);
// No button of a form is a default button: Enter moves between fields.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);
