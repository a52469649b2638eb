/*
 * Checks and converts typed numbers, and picks the refusal text. ReadQuantity accepts only what
 * IsPlainNumber does, and QuantityRefusal uses both to tell a number out of range from text that
 * is no number.
 */
#include "core/TypedNumber.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

bool IsPlainNumber(const QString& typed)
{
    // Needs a digit somewhere: "5." passes, "." alone does not.
    static const QRegularExpression numeric(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return numeric.match(typed.trimmed()).hasMatch();
}

bool ReadQuantity(const QString& typed, qint64* quantity)
{
    const QString text = typed.trimmed();
    if (!IsPlainNumber(text))
        return false;
    // Floored before the range check, so "2147483647.9" still fits and "2147483648" does not.
    const double value = std::floor(text.toDouble());
    // The quantity columns hold 32-bit whole numbers.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return false;
    *quantity = qint64(value);
    return true;
}

QString QuantityRefusal(const QString& typed, MoneyRules::ColumnFit fit)
{
    qint64 quantity = 0;
    if (fit == MoneyRules::ColumnFit::Amount)
        return QStringLiteral("金額超出範圍");
    if (fit == MoneyRules::ColumnFit::Quantity || (IsPlainNumber(typed) && !ReadQuantity(typed, &quantity)))
        return QStringLiteral("數量超出範圍");
    return QStringLiteral("數量只可以為數字");
}
