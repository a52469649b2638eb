#pragma once
// Money, held exactly: hundredths of a currency unit in 64 bits, never a
// double, so a price of 35.5 stays 35.5 and 12.5 x 7 is 87.5 (shown "88").
// Every form and report that shows, reads or totals amounts uses these rules.
//
// Nothing wraps. The range of amounts is what 64 bits of hundredths hold;
// past it the operators (+ - * and unary minus, += -=) and the constructor
// from whole units give the nearest end of the range (they saturate), so a
// figure that far off stays huge and keeps its sign. Callers that must
// refuse such a figure use timesChecked, plusChecked or the MoneyRules
// range checks, which say false instead.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <compare>

class Money {
public:
    constexpr Money() = default;
    // Whole currency units.
    constexpr Money(qint64 units) : m_cents(product(units, 100)) { } // NOLINT: amounts are written as plain numbers
    constexpr Money(int units) : m_cents(qint64(units) * 100) {}
    // A double is never taken silently; say fromDouble.
    Money(double) = delete;

    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // The nearest hundredth, halves away from zero (for values that arrive as
    // doubles: a database field, a computed rate). No amount, 0, for a value
    // that is no number or lies beyond the range of amounts.
    static Money fromDouble(double value);
    // The leading number of a text, exact to the hundredth (halves away from
    // zero): blanks skipped, an optional sign, digits with one decimal point,
    // and an exponent (e, E, d or D, then an optional sign and digits) when
    // digits follow it ("12abc" is 12, "1.5e3" is 1500, "12e" is 12). A
    // thousands separator ends the number; see parseShown.
    // No amount reads as 0: "" and "abc", and a number beyond the range of
    // amounts, past 92,233,720,368,547,758.07 either way ("1e17", "9.3e16",
    // "1e300"), which no amount column holds and only a text column or an
    // imported file can carry. Readers take 0 as no amount already (a price
    // or pack size ignored, a fee or bill amount refused, nothing added to a
    // total), so such a text never becomes a wrong figure further on.
    static Money fromText(const QString& text);

    constexpr qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    // Whole units, halves away from zero.
    qint64 roundedUnits() const;
    // Whole units, halves to even.
    qint64 roundedUnitsHalfEven() const;

    // The plain number: shortest decimal, no exponent, no separators
    // ("35.5", "0.5", "1234", "-2.5"). This is how statements carry amounts.
    QString plainText() const;

    // Saturating, see above.
    constexpr Money operator-() const { return fromCents(difference(0, m_cents)); }
    constexpr Money operator+(Money o) const { return fromCents(sum(m_cents, o.m_cents)); }
    constexpr Money operator-(Money o) const { return fromCents(difference(m_cents, o.m_cents)); }
    constexpr Money operator*(qint64 qty) const { return fromCents(product(m_cents, qty)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    // Checked forms: false, with *out untouched, when the result leaves the
    // range of hundredths that 64 bits hold.
    bool timesChecked(qint64 qty, Money* out) const;
    bool plusChecked(Money o, Money* out) const;
    constexpr bool operator==(const Money&) const = default;
    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr qint64 kTop = Q_INT64_C(9223372036854775807);
    static constexpr qint64 kBottom = -kTop - 1;
    static constexpr qint64 product(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            return (a < 0) != (b < 0) ? kBottom : kTop;
        return r;
    }
    static constexpr qint64 sum(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            return a < 0 ? kBottom : kTop; // only addends of one sign overflow
        return r;
    }
    static constexpr qint64 difference(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            return a < 0 ? kBottom : kTop; // only a and -b of one sign overflow
        return r;
    }
    qint64 m_cents = 0;
};

namespace MoneyRules {
// "#,##0": whole units, halves away from zero, thousands separated by ",".
QString shown(Money m);
// A shown amount read back: separators dropped, then the leading number.
// "1,234" is 1234; "" and "abc" are 0.
Money parseShown(const QString& text);
// The 5 % tax of a net amount in whole units: floor(net x 0.05 + 0.5).
Money tax(Money net);
// Net plus its tax.
Money gross(Money net);
// The share of a part in a total: Int(part x 10000 / total + 0.5) / 100
// followed by "%"; "0%" for a total of 0 ("24.68%", "50%").
QString share(Money part, Money total);
// A list's net total in whole units, halves to even.
Money netTotal(const QList<Money>& amounts);
// Sums of amounts stay within half the 64-bit range of hundredths, so their
// tax and gross fit too.
// price x quantity; false past that range.
bool lineAmount(Money price, qint64 quantity, Money* amount);
// The sum of amounts; false past that range.
bool sumInRange(const QList<Money>& amounts, Money* sum);

// The whole-number columns that keep an order's quantities and amounts
// (PM_H.TotalAmt, PM_I.Qty, PM_I.Amt) are 32-bit integers on the servers; a
// figure past them ends a save in the server's error, so it is refused where
// it is typed.
bool fitsIntColumn(qint64 whole);
// An amount as such a column keeps it: rounded to whole units.
bool fitsIntColumn(Money amount);
// A numeric(precision, 2) column: fewer than precision - 2 whole digits.
bool fitsDecimalColumn(Money amount, int precision);
// Which figure of an order line would leave its whole-number column.
enum class ColumnFit { Fits, Quantity, Amount };
// An order line of price x quantity among the order's other amounts: the
// quantity, the line's amount and the order's total with it must fit.
// *amount is price x quantity when they do.
ColumnFit lineInColumns(Money price, qint64 quantity, const QList<Money>& otherAmounts, Money* amount);
}
