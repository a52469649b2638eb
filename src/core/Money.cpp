#include "core/Money.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
constexpr qint64 kTopCents = std::numeric_limits<qint64>::max();

// Floor division and its remainder (0 .. b - 1) for a positive divisor,
// for every a.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isExponentMark(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D');
}

// "1234" -> "1,234"
QString grouped(qint64 units)
{
    const quint64 a = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(a);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

// A count of hundredths as the shortest decimal: 3550 -> "35.5". Wide
// enough for a share's hundredths of a percent, which can pass 64 bits.
QString plainHundredths(__int128 h)
{
    const bool negative = h < 0;
    unsigned __int128 a = negative ? -(unsigned __int128)(h) : (unsigned __int128)(h);
    const unsigned frac = unsigned(a % 100);
    a /= 100;
    QString whole;
    do {
        whole.prepend(QLatin1Char(char('0' + int(a % 10))));
        a /= 10;
    } while (a != 0);
    QString text = whole;
    if (frac != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return negative ? QLatin1Char('-') + text : text;
}
}

Money Money::fromDouble(double value)
{
    const double hundredths = value * 100.0;
    // The range of amounts, as in fromText; beyond it llround has no answer.
    if (!std::isfinite(hundredths) || std::fabs(hundredths) >= double(kTopCents))
        return Money();
    return fromCents(qint64(std::llround(hundredths)));
}

Money Money::fromText(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);
    int i = 0;
    const int n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    // The digits as written, and how many stand before the point.
    QString digits;
    qint64 wholeDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits.append(c);
            if (!point)
                ++wholeDigits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return Money();
    // An exponent counts only when digits follow it. One of a million or
    // more puts any digits far beyond or below the range either way.
    qint64 exponent = 0;
    if (i < n && isExponentMark(s[i])) {
        int j = i + 1;
        bool down = false;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            down = s[j++] == QLatin1Char('-');
        for (; j < n && isDigit(s[j]); ++j)
            if (exponent < 1000000)
                exponent = exponent * 10 + (s[j].unicode() - '0');
        if (down)
            exponent = -exponent;
    }
    // Worked on the digits, never through a double: the significant digits
    // times ten to the power "shift" is the number in hundredths.
    int first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    const int significant = digits.size() - first;
    if (significant == 0)
        return Money();
    // How many digits stand for whole hundredths; the next one rounds.
    const qint64 kept = wholeDigits - first + exponent + 2;
    if (kept > 19) // more digits than the largest amount has
        return Money();
    qint64 cents = 0;
    for (qint64 k = 0; k < kept; ++k) {
        const int d = k < significant ? digits[first + int(k)].unicode() - '0' : 0;
        if (cents > (kTopCents - d) / 10)
            return Money();
        cents = cents * 10 + d;
    }
    if (kept >= 0 && kept < significant && digits[first + int(kept)] >= QLatin1Char('5')) {
        if (cents == kTopCents)
            return Money();
        ++cents;
    }
    return fromCents(negative ? -cents : cents);
}

qint64 Money::roundedUnits() const
{
    // Halves away from zero, on the magnitude so that no end of the range wraps.
    const quint64 a = m_cents < 0 ? quint64(0) - quint64(m_cents) : quint64(m_cents);
    const qint64 units = qint64(a / 100 + (a % 100 >= 50 ? 1 : 0));
    return m_cents < 0 ? -units : units;
}

qint64 Money::roundedUnitsHalfEven() const
{
    const qint64 down = floorDiv(m_cents, 100);
    const qint64 rest = floorMod(m_cents, 100);
    if (rest < 50)
        return down;
    if (rest > 50)
        return down + 1;
    return (down % 2 == 0) ? down : down + 1;
}

bool Money::timesChecked(qint64 qty, Money* out) const
{
    qint64 cents = 0;
    if (__builtin_mul_overflow(m_cents, qty, &cents))
        return false;
    *out = fromCents(cents);
    return true;
}

bool Money::plusChecked(Money o, Money* out) const
{
    qint64 cents = 0;
    if (__builtin_add_overflow(m_cents, o.m_cents, &cents))
        return false;
    *out = fromCents(cents);
    return true;
}

QString Money::plainText() const
{
    return plainHundredths(m_cents);
}

namespace MoneyRules {

QString shown(Money m)
{
    return grouped(m.roundedUnits());
}

Money parseShown(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Money::fromText(plain);
}

Money tax(Money net)
{
    // floor(net x 0.05 + 0.5) = floor((cents / 20 + 50) / 100) = floor((cents + 1000) / 2000),
    // taken apart so that no end of the range wraps.
    const qint64 c = net.cents();
    return Money(floorDiv(c, 2000) + (floorMod(c, 2000) >= 1000 ? 1 : 0));
}

Money gross(Money net)
{
    return net + tax(net);
}

QString share(Money part, Money total)
{
    if (total.cents() == 0)
        return QStringLiteral("0%");
    // Int(part x 10000 / total + 0.5) in hundredths of a percent, in integers:
    // floor((2 x part x 10000 + total) / (2 x total)).
    __int128 num = __int128(part.cents()) * 20000 + total.cents();
    __int128 den = __int128(total.cents()) * 2;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    if (num % den != 0 && num < 0)
        --q;
    return plainHundredths(q) + QLatin1Char('%');
}

Money netTotal(const QList<Money>& amounts)
{
    Money sum;
    for (const Money& m : amounts)
        sum += m;
    return Money(sum.roundedUnitsHalfEven());
}

bool lineAmount(Money price, qint64 quantity, Money* amount)
{
    Money a;
    if (!price.timesChecked(quantity, &a) || !sumInRange({a}, &a))
        return false;
    *amount = a;
    return true;
}

bool sumInRange(const QList<Money>& amounts, Money* sum)
{
    constexpr qint64 kBound = std::numeric_limits<qint64>::max() / 2;
    Money s;
    for (const Money& m : amounts)
        if (!s.plusChecked(m, &s) || s.cents() > kBound || s.cents() < -kBound)
            return false;
    *sum = s;
    return true;
}

namespace {
constexpr qint64 kIntColumnTop = std::numeric_limits<qint32>::max();
constexpr qint64 kIntColumnBottom = std::numeric_limits<qint32>::min();
}

bool fitsIntColumn(qint64 whole)
{
    return whole >= kIntColumnBottom && whole <= kIntColumnTop;
}

bool fitsIntColumn(Money amount)
{
    return fitsIntColumn(amount.roundedUnits());
}

bool fitsDecimalColumn(Money amount, int precision)
{
    // Hundredths below 10^precision either way; past 18 digits every amount fits.
    if (precision >= 19)
        return true;
    qint64 bound = 1;
    for (int i = 0; i < precision; ++i)
        bound *= 10;
    return amount.cents() < bound && amount.cents() > -bound;
}

ColumnFit lineInColumns(Money price, qint64 quantity, const QList<Money>& otherAmounts, Money* amount)
{
    if (!fitsIntColumn(quantity))
        return ColumnFit::Quantity;
    Money a;
    if (!price.timesChecked(quantity, &a) || !fitsIntColumn(a))
        return ColumnFit::Amount;
    // The total is made of the amounts as the columns keep them.
    QList<Money> kept{Money(a.roundedUnits())};
    for (const Money& m : otherAmounts)
        kept << Money(m.roundedUnits());
    Money total;
    if (!sumInRange(kept, &total) || !fitsIntColumn(total))
        return ColumnFit::Amount;
    *amount = a;
    return ColumnFit::Fits;
}
}
