#pragma once
// Script and help text files: code page 950 with CR LF line ends; a file
// that starts with the UTF-8 byte-order mark, or is UTF-8 as Chinese text
// is (see Cp950::isUtf8File), is read as UTF-8.
#include <QByteArray>
#include <QString>

// Bytes of a text file as text (Cp950::decodeFile).
QString DecodeTextFile(const QByteArray& bytes);
// Text as file bytes in code page 950. A text that code page 950 cannot
// hold (simplified characters, symbols from a UTF-8 file) is written as
// UTF-8 with a byte-order mark instead, so saving never turns characters
// into "?" and the file reads back as written.
QByteArray EncodeTextFile(const QString& text);

// Reads a file: each line followed by CR LF (a line ends at CR LF or at a
// lone CR; a lone LF stays inside its line). False when the file does not
// exist (text untouched) or cannot be read; in the latter case *failure
// holds the reason and Err() is set, so the caller reports it.
bool LoadText(const QString& fileName, QString& text, QString* failure = nullptr);

// Replaces the file with the text followed by one CR LF, through a
// temporary file, so a failed write leaves the old file whole. False for an
// empty name or text (nothing written, no failure) or when the file cannot
// be written (*failure and Err() set).
bool SaveText(const QString& fileName, const QString& text, QString* failure = nullptr);

// Appends bytes to a file, creating it when missing. A short write is cut
// back to the file's former size, so the file never keeps half an entry.
bool AppendToFile(const QString& fileName, const QByteArray& bytes, QString* failure = nullptr);
