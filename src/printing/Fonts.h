#pragma once
// The Windows font names that reports and forms ask for, mapped to fonts
// installed on this system (the setup scripts install the AR PL CJK fonts).
#include <QString>

// The installed family to use for a requested font name; an unknown name
// comes back unchanged so the font system picks its own fallback.
QString MapFontFamily(const QString& requested);
// Registers the same table with the font system, so widgets that name a
// Windows font get the mapped one as well.
void InstallFontSubstitutions();
