#pragma once
// Colours as the forms and grids write them: &H00BBGGRR (blue, green and
// red bytes, red lowest). A value with the top bit set (&H8000000F, the
// button face) names a system colour and takes it from the palette.
#include <QColor>
#include <QtGlobal>

QColor VbColor(quint32 value);
// Back to &H00BBGGRR (system colours come back as plain ones).
quint32 VbColorValue(const QColor& c);

// Input boxes that take typing, and boxes that only show.
constexpr quint32 kEditBackColor = 0x00C0FFFF;   // light yellow
constexpr quint32 kViewBackColor = 0x00E0E0E0;   // light grey
