#pragma once
// Code page 950 (Big5, the traditional-Chinese ANSI code page): the encoding
// of the program's own text files and of the store agent's wire text.
#include <QByteArray>
#include <QString>

namespace Cp950 {
QByteArray encode(const QString& text);
// The same; *ok is false when the text holds a character code page 950
// cannot carry (it would come back as something else).
QByteArray encode(const QString& text, bool* ok);
QString decode(const QByteArray& bytes);
// True when the bytes are valid UTF-8 (used to accept UTF-8 script files).
bool isValidUtf8(const QByteArray& bytes);
}
