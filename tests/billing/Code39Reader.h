#pragma once
// A reader of Code 39 symbols on one scan line of a rendered page, written
// from the symbology's published character table, so the slip's bars are
// checked by something that does not share their encoder.
#include <QImage>
#include <QStringList>

namespace Code39Reader {
// Every symbol that the row y of the image crosses, left to right, without
// its start and stop characters; a symbol that does not read gives "?".
QStringList readRow(const QImage& image, int y);
}
