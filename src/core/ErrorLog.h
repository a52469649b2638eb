#pragma once
// The error file and the log file beside the program.
//
// ErrMsg beeps, appends a record to the error file and shows a warning box;
// ErrMsgBox does the same and returns the box's answer; ErrLog only appends
// the record. The one-argument forms report the failure in hand (Err()),
// which they read before anything else can disturb it. None of them ever
// fails or raises anything itself: a file that cannot be written loses the
// entry silently.
#include <QByteArray>
#include <QDateTime>
#include <QString>

void ErrMsg(const QString& tag);
void ErrMsg(const QString& tag, long number, const QString& description);
int ErrMsgBox(const QString& tag);
int ErrMsgBox(const QString& tag, long number, const QString& description);
void ErrLog(const QString& tag);
void ErrLog(const QString& tag, long number, const QString& description);

// Appends "YYYY-MM-DD HH:MM:SS => text" to gLogFile, or to the given file.
void WriteLog(const QString& text, const QString& filePath = QString());

// Delete the log / error file when it is longer than sizeKB x 1024 bytes.
void CheckLogSize(double sizeKB = 100);
void CheckErrSize(double sizeKB = 100);

namespace ErrorLog {
// Lines 2 to 6 of an error record (what the warning box shows), as text with
// CR LF line ends.
QString reportText(const QString& tag, long number, const QString& description);
// The whole record / log line as written to the file: code page 950, CR LF.
QByteArray errorRecord(const QString& tag, long number, const QString& description, const QDateTime& at);
QByteArray logLine(const QString& text, const QDateTime& at);
// Deletes the file when it is longer than sizeKB x 1024 bytes; true when deleted.
bool trimFile(const QString& path, double sizeKB);
}
