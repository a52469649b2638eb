#pragma once
// Paths, files and folders, the desktop's "open" and waiting for a started
// program. Both "\" and "/" count as separators when a path is split.
#include <QString>
#include <QStringList>

class QObject;

QString GetPath(const QString& path);          // folder part, no closing separator
QString GetFileName(const QString& path);      // the part after the last separator
QString GetFileNameNoExt(const QString& path); // the path without its last "." and what follows
// The extension a file type of a file dialog stands for: "csv" for
// "csv檔案(*.csv)" or "csv檔案|*.csv", from its first pattern; empty when
// that pattern names no one extension ("所有檔案(*)", "*.*").
QString FilterSuffix(const QString& fileType);
// The file a save dialog writes for the path given and the type chosen: a
// name without an extension (no ".") gets the type's, as the desktop's own
// save dialogs do.
QString SavedFileName(const QString& path, const QString& fileType);
bool DirExists(const QString& path);           // an existing folder
bool FileExists(const QString& path);          // an existing file that is not a folder
QString AddSep(const QString& path, const QString& separator);

// Window styles of started programs, kept for the callers' sake; the
// desktop decides how a program's window shows.
enum WindowStyle { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3,
                   vbNormalNoFocus = 4, vbMinimizedNoFocus = 6 };
int NormalizeStyle(int style, int whenOutside); // 0..6 kept, else whenOutside

// Opens a document in its own program or a web address in the browser.
// Returns a value above 32 when the desktop took it, 32 or less when not.
int ShellOpen(const QString& document, int style = vbNormalFocus);

// Starts a program with an argument list (never through a shell) and waits
// for it to end, letting window events run every 0.1 s. Returns its exit
// code; a program that cannot be started gives kShellWaitNotFound at once.
constexpr int kShellWaitNotFound = -2147221451; // failure 53 (file not found) - 2147221504
int ShellWait(const QString& program, const QStringList& arguments = {}, int style = vbMinimizedNoFocus);

// Sleeps on the calling thread without letting window events run.
void Delay(float seconds);

// The folder dialog (through the UI seam's "folder" request). The title is
// the caption; "" when the operator cancels.
QString BrowseFolder(const QString& title, const QString& startDir = QString());
// A double click on a folder box: the chosen folder replaces the box's text
// (the "text" property of textBox); cancelling leaves it.
void SelectDir(QObject* form, QObject* textBox);
