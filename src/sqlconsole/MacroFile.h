#pragma once
// Macro.csv: one line per macro, "name,text", CR LF line ends, code page
// 950 (UTF-8 when a text needs it). A field holding a comma, a double
// quote or outer blanks is written in double quotes with inner quotes
// doubled, so any macro text comes back unchanged. There is no caption
// line; a first line that is the caption is skipped on reading.
//
// A macro is one record of the file, on one line: a macro's text is one
// line, so that a name written inside a "--" comment takes all of its text
// into that comment. A record whose quoted text runs on over line ends
// (never onto a line that begins a macro of its own) is refused with all
// of its lines. A line the reader cannot take whole (a name not in square
// brackets, no comma after the name, a quote not closed, text after a
// closing quote) is refused: it gives no macro, so nothing of it is ever
// sent, and it is named to the clerk by its number; the lines after it are
// read on their own. So are all the lines of a name that stands on more
// than one line, in any letters ([x] and [X]): which text it means is not
// sure.
//
// A save writes the refused lines back after the macros, each as the
// quoted text of a record without a name (,"[Q],""SELECT 1"): no reader
// takes it, alone or with the lines around it, for a macro, and the
// reader refuses it again and names it.
#include "sqlconsole/SqlText.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A line of the file that gave no macro: its number (from 1) and its text
// (for a record a save wrote back, the line it stands for).
struct MacroFileLine {
    int number = 0;
    QString text;
};
using MacroFileLines = QList<MacroFileLine>;

// <program folder>/Macro.csv
QString MacroFilePath(const QString& appFolder);

// The macros, then the refused lines as they were.
QByteArray FormatMacroCsv(const SqlMacros& macros, const MacroFileLines& refused = {});
SqlMacros ParseMacroCsv(const QString& text, MacroFileLines* refused = nullptr);

// Reads the file; a missing file gives no macros and true. False when the
// file exists but cannot be read (*failure and Err() set).
bool ReadMacroFile(const QString& path, SqlMacros& macros, QString* failure = nullptr,
                   MacroFileLines* refused = nullptr);
// Replaces the file whole (through a temporary file), the refused lines
// kept after the macros as records without a name.
bool WriteMacroFile(const QString& path, const SqlMacros& macros, QString* failure = nullptr,
                    const MacroFileLines& refused = {});

// True when the file gives the macro text back as it is; a text over
// lines never does (the reader refuses it).
bool MacroTextReadsBack(const QString& text);

// What the clerk is told of the refused lines: "巨集檔Macro.csv第3、5行格式錯誤，未載入".
QString RefusedMacroLinesText(const MacroFileLines& refused);
