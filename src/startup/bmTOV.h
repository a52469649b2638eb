#pragma once
// The start procedure: single instance, settings, catalogue, central
// connection, dialect, main window.
#include <QString>

// The program's entry: one copy per computer, then StartTOV and the main
// window's event loop. Returns the program's exit code.
int Main(int argc, char** argv);

// Everything after the single-instance check, for the program file given
// (its folder is the program's folder, its name without extension names
// TOV.INI, TOV.LOG and TOV.ERR). Needs a QApplication and an installed UI
// seam. True when the main window was shown; false when the program is to
// end (the fatal message, if any, has been shown).
bool StartTOV(const QString& programFile);

// Each feature folder's forms, for the main window's buttons ("openForm").
void RegisterFormOpeners();

// Closes the main window and the central connection (end of the run, and
// between start-ups in tests).
void EndTOV();

// Paths of the settings, log and error files; trims the log and error
// files; reads the program-wide settings.
void InitGlobal(const QString& iniFileName, const QString& folder);

// Qt's own texts (the standard buttons, the file dialogs) in traditional
// Chinese, from Qt's catalogue qtbase_zh_TW.qm in folder (Qt's translations
// folder when empty). Without the catalogue one line goes to the log and
// those texts stay in English. True when the catalogue is in force.
bool LoadQtTranslation(const QString& folder = QString());
