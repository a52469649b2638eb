#pragma once
// The settings file reader. It reads INI text the way the Windows profile
// reader does: section and key names compared without case, the value after
// the first "=" taken raw (commas, semicolons and backslashes kept whole,
// only the surrounding blanks and one pair of enclosing quotes removed),
// and cut to 255 bytes of code page 950. The file may be UTF-8 or code page
// 950 text (Cp950::isUtf8File tells which). QSettings is not used: it splits values at commas and decodes
// escapes, which breaks connection texts.
#include <QString>

// The key's value, or "" when the file, the section or the key is missing.
QString GetIniString(const QString& filePath, const QString& section, const QString& key);

namespace IniFile {
// The same lookup on text already read.
QString lookup(const QString& text, const QString& section, const QString& key);
// The text cut to at most maxBytes bytes of code page 950, never inside a character.
QString cutToBytes(const QString& text, int maxBytes = 255);
}
