#pragma once
// Code page 950 (Big5, the traditional-Chinese ANSI code page): the encoding
// of the program's own text files and of the store agent's wire text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Cp950 {
QByteArray encode(const QString& text);
// The same; *ok is false when the text holds a character code page 950
// cannot carry (it would come back as something else).
QByteArray encode(const QString& text, bool* ok);
// The code page 950 codec itself. encode gives its bytes through a table
// filled from it (a block of characters at a time, as texts need them) when
// the table holds every character of the text.
QByteArray encodeWithCodec(const QString& text);
// Decodes through a table filled once from the codec, so it gives what
// decodeWithCodec gives, byte for byte, at a table look-up per character.
// Byte runs the table does not cover (bytes that are no character, a lead
// byte without its trail) are handed to the codec itself.
QString decode(QByteArrayView bytes);
inline QString decode(const QByteArray& bytes)
{
    return decode(QByteArrayView(bytes));
}
// The same into out (its old text replaced; its storage reused).
void decodeInto(QByteArrayView bytes, QString& out);
// The code page 950 codec the table is filled from.
QString decodeWithCodec(QByteArrayView bytes);
// True when the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

// Which encoding a text file the program reads (scripts, macros, the
// settings file, printed text files) is in. A leading UTF-8 byte-order mark
// means UTF-8. Without it the file is UTF-8 only when it is valid UTF-8 and
// every non-ASCII character in it takes three or four bytes, as Chinese
// does; otherwise it is code page 950, whose two-byte characters often pair
// into valid two-byte UTF-8 ('禮' is the bytes of '§').
bool isUtf8File(const QByteArray& bytes);
// A text file's bytes as text by that rule, without the byte-order mark.
QString decodeFile(const QByteArray& bytes);
}
