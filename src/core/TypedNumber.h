#pragma once
// Numbers as the operator types them into the order and shipment grids and
// the price boxes.
#include <QString>

// Blanks around it dropped, an optional sign and a decimal number ("7.9",
// "-3", ".5"); no separators, no exponent.
bool IsPlainNumber(const QString& typed);
// A typed quantity: a plain number floored ("7.9" is 7, "-2.5" is -3). False
// for anything else and for values beyond the 32-bit quantity columns.
bool ReadQuantity(const QString& typed, qint64* quantity);
