#pragma once
// Code 39 bars as the payment slips print them: the symbology's own start and
// stop characters, no check character and no printed text, measured in
// modules (the narrow bar's width) so the caller scales them to the page.
#include <QList>
#include <QString>

namespace Code39 {

struct Bar {
    int left = 0; // modules from the symbol's left edge
    int width = 0; // modules
};

// The bars of the data; *totalModules receives the symbol's width. Empty,
// with a reason in *error, when the data cannot be encoded (a character
// outside the symbology, an empty text).
QList<Bar> bars(const QString& data, int* totalModules = nullptr, QString* error = nullptr);

}
