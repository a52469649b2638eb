/*
 * Converts between colour numbers with red in the lowest byte and QColor, taking numbers with the
 * top bit set from the application's palette.
 */
#include "core/VbColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
QColor systemColor(quint32 index)
{
    // Fetched at each call, so a system colour follows a palette change the next time it is
    // converted.
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 0x05: return p.color(QPalette::Base);            // window background
    case 0x08: return p.color(QPalette::Text);            // window text
    case 0x0D: return p.color(QPalette::Highlight);
    case 0x0E: return p.color(QPalette::HighlightedText);
    case 0x0F: return p.color(QPalette::Button);          // button face
    case 0x10: return p.color(QPalette::Dark);            // button shadow
    case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return p.color(QPalette::ButtonText);
    case 0x14: return p.color(QPalette::Light);           // button highlight
    case 0x18: return p.color(QPalette::ToolTipBase);
    case 0x17: return p.color(QPalette::ToolTipText);
    case 0x01: return p.color(QPalette::Window);           // desktop
    case 0x04: return p.color(QPalette::Window);           // menu bar
    case 0x07: return p.color(QPalette::WindowText);       // menu text
    // An index not listed falls back to the window colour, so the caller still gets a colour to
    // draw with.
    default: return p.color(QPalette::Window);
    }
}
}

QColor VbColor(quint32 value)
{
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    // 0x00C0FFFF gives red 255, green 255 and blue 192. Bits 24 to 30 are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 VbColorValue(const QColor& c)
{
    // Alpha is dropped, so a translucent colour comes back as an opaque one.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
