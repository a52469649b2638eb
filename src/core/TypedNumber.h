#pragma once
// Numbers as the operator types them into the order and shipment grids and
// the price boxes.
#include "core/Money.h"

#include <QString>

// Blanks around it dropped, an optional sign and a decimal number ("7.9",
// "-3", ".5"); no separators, no exponent.
bool IsPlainNumber(const QString& typed);
// A typed quantity: a plain number floored ("7.9" is 7, "-2.5" is -3). False
// for anything else and for values beyond the 32-bit quantity columns.
bool ReadQuantity(const QString& typed, qint64* quantity);
// What the order and shipment grids say of a quantity they refuse:
// "數量超出範圍" for a quantity past its column, "金額超出範圍" for a line
// amount or an order total past theirs (fit names the figure; Fits when the
// typed text alone was refused), else "數量只可以為數字".
QString QuantityRefusal(const QString& typed, MoneyRules::ColumnFit fit);
