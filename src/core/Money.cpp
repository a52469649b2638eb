#include "core/Money.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
// Floor division for a positive divisor.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

// a / b rounded to the nearest integer, halves away from zero (b > 0).
qint64 divHalfAway(qint64 a, qint64 b)
{
    const qint64 q = (a < 0 ? -a : a);
    const qint64 r = (q + b / 2) / b;
    return a < 0 ? -r : r;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "1234" -> "1,234"
QString grouped(qint64 units)
{
    QString digits = QString::number(units < 0 ? -units : units);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

// A count of hundredths as the shortest decimal: 3550 -> "35.5".
QString plainHundredths(qint64 h)
{
    const bool negative = h < 0;
    const quint64 a = negative ? quint64(0) - quint64(h) : quint64(h);
    QString text = QString::number(a / 100);
    const quint64 frac = a % 100;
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
    if (!std::isfinite(value))
        return Money();
    return fromCents(qint64(std::llround(value * 100.0)));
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
    const int start = i;
    qint64 units = 0;
    int fracDigits = 0;
    qint64 frac = 0; // hundredths
    int third = 0;   // the digit after the hundredths, for rounding
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits = true;
            const int d = c.unicode() - '0';
            if (!point) {
                if (units > (std::numeric_limits<qint64>::max() / 100 - 9) / 10)
                    return Money(); // far beyond any amount
                units = units * 10 + d;
            } else if (fracDigits < 2) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 2) {
                third = d;
                ++fracDigits;
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return Money();
    // An exponent counts only when digits follow it; such texts go the long way.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d')
                  || s[i] == QLatin1Char('D'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            QString num = s.mid(start, j - start);
            num[i - start] = QLatin1Char('e');
            bool ok = false;
            const double v = QLocale::c().toDouble(num, &ok);
            const Money m = ok ? fromDouble(v) : Money();
            return negative ? -m : m;
        }
    }
    while (fracDigits < 2) {
        frac *= 10;
        ++fracDigits;
    }
    qint64 cents = units * 100 + frac + (third >= 5 ? 1 : 0);
    return fromCents(negative ? -cents : cents);
}

qint64 Money::roundedUnits() const
{
    return divHalfAway(m_cents, 100);
}

qint64 Money::roundedUnitsHalfEven() const
{
    const qint64 down = floorDiv(m_cents, 100);
    const qint64 rest = m_cents - down * 100; // 0..99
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
    // floor(net x 0.05 + 0.5) = floor((cents / 20 + 50) / 100) = floor((cents + 1000) / 2000)
    return Money(floorDiv(net.cents() + 1000, 2000));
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
    return plainHundredths(qint64(q)) + QLatin1Char('%');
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
}
