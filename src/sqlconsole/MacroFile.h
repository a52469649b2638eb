#pragma once
// Macro.csv: one line per macro, "name,text", CR LF line ends, code page
// 950 (UTF-8 when a text needs it). A field holding a comma, a double
// quote, a line break or outer blanks is written in double quotes with
// inner quotes doubled, so any macro text comes back unchanged. There is
// no caption line; a first line that is the caption is skipped on reading.
#include "sqlconsole/SqlText.h"

#include <QByteArray>
#include <QString>

// <program folder>/Macro.csv
QString MacroFilePath(const QString& appFolder);

QByteArray FormatMacroCsv(const SqlMacros& macros);
SqlMacros ParseMacroCsv(const QString& text);

// Reads the file; a missing file gives no macros and true. False when the
// file exists but cannot be read (*failure and Err() set).
bool ReadMacroFile(const QString& path, SqlMacros& macros, QString* failure = nullptr);
// Replaces the file whole (through a temporary file).
bool WriteMacroFile(const QString& path, const SqlMacros& macros, QString* failure = nullptr);
