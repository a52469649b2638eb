/*
 * Checks the Money type and the MoneyRules helpers against tables of amounts, from everyday
 * figures to both ends of the range. An amount is a 64-bit count of hundredths, and many rows sit
 * exactly on a half or one hundredth past an end. Two rounding rules run side by side: half away
 * from zero for shown amounts and tax, half to even for net totals. Leaving the range has three
 * outcomes: operators stop at the nearest end, checked calls refuse, and reading a text or a
 * double gives zero. Each _data slot fills the table for the slot of the same name.
 */
#include "core/Money.h"

#include <QTest>
#include <limits>

// Lets a Money travel in a QVariant, which addColumn and QFETCH need. It has to stand outside any
// namespace and ahead of the first use as a column type.
Q_DECLARE_METATYPE(Money)

// What QCOMPARE prints for a differing amount.
char* toString(const Money& m)
{
    return QTest::toString(m.plainText());
}

namespace {
// Takes hundredths, while the Money constructor takes whole units: cents(1250) is 12.50 and
// Money(1250) is 1,250.
Money cents(qint64 c)
{
    return Money::fromCents(c);
}
}

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Shown amounts are whole units with a comma between groups of three digits. A half goes away
    // from zero on both sides, so 87.50 shows as 88 and -1234.50 as -1,235, while 1.49 stays 1.
    void shown_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("half rounds away from zero") << cents(8750) << "88";
        QTest::newRow("12.5 x 7 is 87.5, shown 88") << cents(1250) * 7 << "88";
        QTest::newRow("thousands") << Money(1234) << "1,234";
        QTest::newRow("millions") << Money(1234567) << "1,234,567";
        QTest::newRow("below a half") << cents(149) << "1";
        QTest::newRow("zero") << Money() << "0";
        QTest::newRow("negative half") << cents(-123450) << "-1,235";
        QTest::newRow("three digits, no separator") << Money(999) << "999";
    }
    void shown()
    {
        QFETCH(Money, amount);
        QFETCH(QString, text);
        QCOMPARE(MoneyRules::shown(amount), text);
    }

    // Reading back drops commas and blanks wherever they stand and takes the number at the start
    // of the text. What holds no number gives zero, not an error.
    void parseShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Money>("amount");
        QTest::newRow("separators dropped") << "1,234" << Money(1234);
        QTest::newRow("empty") << "" << Money();
        QTest::newRow("no number") << "abc" << Money();
        QTest::newRow("leading number") << "12abc" << Money(12);
        QTest::newRow("decimals exact") << "35.5" << cents(3550);
        QTest::newRow("blanks and sign") << " -1, 234.25 " << cents(-123425);
        // 0.125 is 12.5 hundredths, and the half goes up to 13.
        QTest::newRow("third decimal rounds") << "0.125" << cents(13);
        QTest::newRow("exponent") << "1.5e3" << Money(1500);
        QTest::newRow("exponent without digits") << "12e" << Money(12);
    }
    void parseShown()
    {
        QFETCH(QString, text);
        QFETCH(Money, amount);
        QCOMPARE(MoneyRules::parseShown(text), amount);
    }

    // The tax is five per cent of the net amount, rounded to a whole unit: 29 gives 1.45 and so 1,
    // 30 gives 1.50 and so 2. The gross is the net plus this rounded tax, 30 + 2 = 32.
    void tax_data()
    {
        QTest::addColumn<Money>("net");
        QTest::addColumn<Money>("tax");
        QTest::addColumn<QString>("gross");
        QTest::newRow("10") << Money(10) << Money(1) << "11";
        QTest::newRow("29") << Money(29) << Money(1) << "30";
        QTest::newRow("30: the half rounds up") << Money(30) << Money(2) << "32";
        QTest::newRow("1234") << Money(1234) << Money(62) << "1,296";
        QTest::newRow("1115") << Money(1115) << Money(56) << "1,171";
        QTest::newRow("100") << Money(100) << Money(5) << "105";
        QTest::newRow("0") << Money() << Money() << "0";
    }
    void tax()
    {
        QFETCH(Money, net);
        QFETCH(Money, tax);
        QFETCH(QString, gross);
        QCOMPARE(MoneyRules::tax(net), tax);
        QCOMPARE(MoneyRules::shown(MoneyRules::gross(net)), gross);
    }

    // Plain text has no thousands separators, no closing zeros in the decimals and no exponent,
    // however large the amount. The test also reads the text back with fromText and expects the
    // same amount, so the form must lose nothing.
    void plainText_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("35.50") << cents(3550) << "35.5";
        QTest::newRow("0.5") << cents(50) << "0.5";
        QTest::newRow("1234") << Money(1234) << "1234";
        QTest::newRow("two decimals") << cents(1205) << "12.05";
        QTest::newRow("negative") << cents(-250) << "-2.5";
        QTest::newRow("zero") << Money() << "0";
        QTest::newRow("no exponent") << Money(Q_INT64_C(100000000000)) << "100000000000";
    }
    void plainText()
    {
        QFETCH(Money, amount);
        QFETCH(QString, text);
        QCOMPARE(amount.plainText(), text);
        QCOMPARE(Money::fromText(text), amount);
    }

    // The share is a percentage with at most two decimals and no closing zeros: 1234 of 5000 is
    // 24.68%, and two thirds, 66.666..., become 66.67%. A total of zero gives 0% instead of a
    // division by zero.
    void share_data()
    {
        QTest::addColumn<Money>("part");
        QTest::addColumn<Money>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234 of 5000") << Money(1234) << Money(5000) << "24.68%";
        QTest::newRow("half") << Money(1) << Money(2) << "50%";
        QTest::newRow("total 0") << Money(5) << Money() << "0%";
        QTest::newRow("rounds half up") << Money(1) << Money(8) << "12.5%";
        QTest::newRow("a third") << Money(1) << Money(3) << "33.33%";
        QTest::newRow("two thirds") << Money(2) << Money(3) << "66.67%";
        QTest::newRow("all") << Money(7) << Money(7) << "100%";
        // The part is 9223372036854775807 times the total, which makes a percentage with two more
        // digits. That figure no longer fits 64 bits, so the division must not run through a
        // 64-bit product.
        QTest::newRow("the top over one hundredth")
            << Money::fromCents(std::numeric_limits<qint64>::max()) << cents(1) << "922337203685477580700%";
    }
    void share()
    {
        QFETCH(Money, part);
        QFETCH(Money, total);
        QFETCH(QString, text);
        QCOMPARE(MoneyRules::share(part, total), text);
    }

    // The amounts are added exactly first and the sum is rounded once, a half going to the even
    // unit: 12.50 becomes 12 and 13.50 becomes 14. Rounding the amounts one by one would give
    // other totals.
    void netTotal_data()
    {
        QTest::addColumn<QList<Money>>("amounts");
        QTest::addColumn<Money>("total");
        QTest::newRow("empty") << QList<Money>{} << Money();
        QTest::newRow("whole") << QList<Money>{Money(10), Money(20)} << Money(30);
        QTest::newRow("half to even, down") << QList<Money>{cents(1200), cents(50)} << Money(12);
        QTest::newRow("half to even, up") << QList<Money>{cents(1300), cents(50)} << Money(14);
        // 0.10 + 0.20 + 0.20 is exactly 0.50, and the even neighbour of that half is 0.
        QTest::newRow("tenths add up exactly to a half") << QList<Money>{cents(10), cents(20), cents(20)} << Money();
        QTest::newRow("above a half") << QList<Money>{cents(1251)} << Money(13);
        const Money top = Money::fromCents(std::numeric_limits<qint64>::max());
        const Money bottom = Money::fromCents(std::numeric_limits<qint64>::min());
        // The sum stops at 92233720368547758.07, which then rounds to the whole units expected
        // here. A wrapped sum would come out as a large negative total.
        QTest::newRow("past the top stays at the top")
            << QList<Money>{top, cents(1)} << Money(Q_INT64_C(92233720368547758));
        QTest::newRow("past the bottom stays at the bottom")
            << QList<Money>{bottom, cents(-1)} << Money(Q_INT64_C(-92233720368547758));
    }
    void netTotal()
    {
        QFETCH(QList<Money>, amounts);
        QFETCH(Money, total);
        QCOMPARE(MoneyRules::netTotal(amounts), total);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<Money>("amount");
        QTest::newRow("35.5") << 35.5 << cents(3550);
        // As doubles these add up to slightly more than 0.3, so the value must be rounded to the
        // nearest hundredth to give 30.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << cents(30);
        QTest::newRow("negative half hundredth") << -0.005 << cents(-1);
        // Beyond the range of amounts: no amount, never a wrapped one.
        QTest::newRow("9.2e16 in range") << 9.2e16 << Money(Q_INT64_C(92000000000000000));
        QTest::newRow("1e17") << 1e17 << Money();
        QTest::newRow("-1e17") << -1e17 << Money();
        QTest::newRow("1e300") << 1e300 << Money();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Money();
        // NaN compares false with both ends of the range, so a test for "too large" or "too small"
        // alone lets it pass.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << Money();
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(Money, amount);
        QCOMPARE(Money::fromDouble(value), amount);
    }

    // A text is read exactly, exponents (e, E, d, D) included, up to the
    // range of amounts; past it, either way, it is no amount.
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Money>("amount");
        QTest::newRow("plain") << "35.5" << cents(3550);
        QTest::newRow("leading number") << "12abc" << Money(12);
        // Blanks are dropped even between the sign and the digits and within the number, so this
        // reads as -12.5.
        QTest::newRow("blanks anywhere") << " - 1 2 . 5 " << cents(-1250);
        QTest::newRow("plus sign") << "+7" << Money(7);
        QTest::newRow("point first") << "-.5" << cents(-50);
        QTest::newRow("no digits") << "-." << Money();
        QTest::newRow("letters") << "abc" << Money();
        QTest::newRow("third decimal rounds away from zero") << "-0.125" << cents(-13);
        QTest::newRow("e") << "1.5e3" << Money(1500);
        QTest::newRow("E") << "1.5E3" << Money(1500);
        QTest::newRow("d") << "1.5d3" << Money(1500);
        QTest::newRow("D") << "1.5D3" << Money(1500);
        QTest::newRow("exponent with a sign") << "2.5E+2" << Money(250);
        QTest::newRow("negative exponent") << "-2.5e-1" << cents(-25);
        // 0.001 is a tenth of a hundredth and rounds to nothing, while 0.005 in the next row is
        // exactly half a hundredth and rounds up to one.
        QTest::newRow("exponent below a hundredth") << "1e-3" << Money();
        QTest::newRow("half a hundredth by exponent") << "5e-3" << cents(1);
        // 1.005 is 100.5 hundredths and rounds to 101. The nearest double lies slightly below
        // 1.005 and would give 100, so the digits have to be worked on directly.
        QTest::newRow("exponent read exactly, not through a double") << "1.005e0" << cents(101);
        QTest::newRow("exponent without digits") << "12e" << Money(12);
        // An exponent counts only if a digit follows. Otherwise the number ends before the letter
        // and the 12 stands.
        QTest::newRow("exponent sign without digits") << "12e-x" << Money(12);
        QTest::newRow("zero to any power") << "0e999" << Money();
        QTest::newRow("far below") << "1e-400" << Money();
        QTest::newRow("the top") << "92233720368547758.07" << Money::fromCents(std::numeric_limits<qint64>::max());
        QTest::newRow("the top, negative")
            << "-92233720368547758.07" << Money::fromCents(-std::numeric_limits<qint64>::max());
        QTest::newRow("9.2e16") << "9.2e16" << Money(Q_INT64_C(92000000000000000));
        QTest::newRow("one hundredth past the top") << "92233720368547758.08" << Money();
        // The range applies after rounding: .075 is 7.5 hundredths and becomes .08, one hundredth
        // past the top.
        QTest::newRow("rounds past the top") << "92233720368547758.075" << Money();
        // This count of hundredths would still fit a qint64, being its minimum, but as a text it
        // is refused: the range for reading is the same on both sides of zero.
        QTest::newRow("one hundredth past the bottom") << "-92233720368547758.08" << Money();
        QTest::newRow("9.3e16") << "9.3e16" << Money();
        QTest::newRow("1e17") << "1e17" << Money();
        QTest::newRow("1E17") << "1E17" << Money();
        QTest::newRow("1d17") << "1d17" << Money();
        QTest::newRow("-1D17") << "-1D17" << Money();
        QTest::newRow("1e300") << "1e300" << Money();
        // The exponent itself is too long for an integer, so collecting its digits must not
        // overflow and wrap to a small, valid-looking power.
        QTest::newRow("an exponent past any count") << "1e99999999999999999999" << Money();
        QTest::newRow("twenty digits") << "99999999999999999999" << Money();
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(Money, amount);
        QCOMPARE(Money::fromText(text), amount);
    }

    // The helpers that show, round and tax an amount hold at both ends of
    // the range; shown, the amount reads back as its whole units.
    void edges_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<qlonglong>("unitsHalfEven");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Money>("tax");
        const qint64 top = std::numeric_limits<qint64>::max();
        const qint64 bottom = std::numeric_limits<qint64>::min();
        QTest::newRow("the top") << cents(top) << 92233720368547758LL << 92233720368547758LL << "92,233,720,368,547,758"
                                 << Money(Q_INT64_C(4611686018427388));
        QTest::newRow("the top, negative") << cents(-top) << -92233720368547758LL << -92233720368547758LL
                                           << "-92,233,720,368,547,758" << Money(Q_INT64_C(-4611686018427388));
        // The 64-bit minimum has no positive counterpart, so rounding or showing it cannot go by
        // way of a plain change of sign.
        QTest::newRow("the bottom") << cents(bottom) << -92233720368547758LL << -92233720368547758LL
                                    << "-92,233,720,368,547,758" << Money(Q_INT64_C(-4611686018427388));
        // This is 92233720368547757.50. The whole part is odd, so both roundings go to ...758, and
        // adding half a unit before dividing would pass the 64-bit limit for somewhat larger
        // amounts.
        QTest::newRow("a half below the top") << cents(top - 57) << 92233720368547758LL << 92233720368547758LL
                                              << "92,233,720,368,547,758" << Money(Q_INT64_C(4611686018427388));
        QTest::newRow("ordinary") << cents(123450) << 1235LL << 1234LL << "1,235" << Money(62);
    }
    void edges()
    {
        QFETCH(Money, amount);
        QFETCH(qlonglong, units);
        QFETCH(qlonglong, unitsHalfEven);
        QFETCH(QString, text);
        QFETCH(Money, tax);
        QCOMPARE(amount.roundedUnits(), qint64(units));
        QCOMPARE(amount.roundedUnitsHalfEven(), qint64(unitsHalfEven));
        QCOMPARE(MoneyRules::shown(amount), text);
        // The shown text has lost the hundredths, so it reads back as the rounded units and not as
        // the original amount.
        QCOMPARE(MoneyRules::parseShown(text), Money(qint64(units)));
        QCOMPARE(MoneyRules::tax(amount), tax);
    }

    // Past the range the operators give its nearest end, never a wrapped
    // figure of the other sign.
    void saturating_data()
    {
        QTest::addColumn<Money>("result");
        QTest::addColumn<Money>("expected");
        const Money top = cents(std::numeric_limits<qint64>::max());
        const Money bottom = cents(std::numeric_limits<qint64>::min());
        // Shared by the last two rows, whose order matters: += finds it at the top and leaves it
        // there, and -= then takes the top away and gives zero.
        Money m = top;
        QTest::newRow("ordinary sum") << cents(250) + cents(-300) << cents(-50);
        QTest::newRow("ordinary product") << cents(1250) * 7 << cents(8750);
        QTest::newRow("top + 1") << top + cents(1) << top;
        QTest::newRow("top - -1") << top - cents(-1) << top;
        QTest::newRow("bottom - 1") << bottom - cents(1) << bottom;
        QTest::newRow("bottom + -1") << bottom + cents(-1) << bottom;
        // The minimum lies one hundredth further from zero than the maximum, so its negation does
        // not fit and stops at the top. The negated top in the next row fits exactly.
        QTest::newRow("-bottom") << -bottom << top;
        QTest::newRow("-top") << -top << cents(-std::numeric_limits<qint64>::max());
        QTest::newRow("top x 2") << top * 2 << top;
        QTest::newRow("top x -2") << top * -2 << bottom;
        QTest::newRow("bottom x -1") << bottom * -1 << top;
        // The constructor saturates too: it turns whole units into hundredths, and this many units
        // times 100 is past the range.
        QTest::newRow("whole units past the range") << Money(std::numeric_limits<qint64>::max()) << top;
        QTest::newRow("whole units past the bottom") << Money(std::numeric_limits<qint64>::min()) << bottom;
        QTest::newRow("gross of the top") << MoneyRules::gross(top) << top;
        // The brackets are needed because << binds more tightly than +=.
        QTest::newRow("+=") << (m += cents(5)) << top;
        QTest::newRow("-=") << (m -= top) << Money();
    }
    void saturating()
    {
        QFETCH(Money, result);
        QFETCH(Money, expected);
        QCOMPARE(result, expected);
    }

    // Products and sums past 64 bits of hundredths are refused, not wrapped.
    void checked_data()
    {
        QTest::addColumn<Money>("a");
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<Money>("b");
        QTest::addColumn<bool>("productFits");
        QTest::addColumn<bool>("sumFits");
        const Money top = Money::fromCents(std::numeric_limits<qint64>::max());
        QTest::newRow("ordinary") << cents(1250) << 7LL << Money(100) << true << true;
        // 5,000,000,000 hundredths times 2,000,000,000 is 1e19, above the 64-bit limit of about
        // 9.22e18.
        QTest::newRow("50,000,000 x 2,000,000,000") << Money(50000000) << 2000000000LL << Money(0) << false << true;
        QTest::newRow("negative quantity past the bottom")
            << Money(50000000) << -2000000000LL << Money(0) << false << true;
        QTest::newRow("the top plus one hundredth") << top << 1LL << cents(1) << true << false;
        QTest::newRow("the top minus one") << top << -1LL << cents(-1) << true << true;
    }
    void checked()
    {
        QFETCH(Money, a);
        QFETCH(qlonglong, qty);
        QFETCH(Money, b);
        QFETCH(bool, productFits);
        QFETCH(bool, sumFits);
        // A marker value that none of the expected results equals. A refused call must leave it in
        // place, and it is set again before the second call so that the product cannot stand in
        // for the sum.
        Money out = cents(-7);
        QCOMPARE(a.timesChecked(qty, &out), productFits);
        QCOMPARE(out, productFits ? a * qty : cents(-7));
        out = cents(-7);
        QCOMPARE(a.plusChecked(b, &out), sumFits);
        QCOMPARE(out, sumFits ? a + b : cents(-7));
    }

    // An order line against the 32-bit whole-number columns of its
    // quantity, its amount and its order's total (amounts as kept, rounded
    // to whole units).
    void lineInColumns_data()
    {
        QTest::addColumn<Money>("price");
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<QList<Money>>("others");
        QTest::addColumn<int>("fit");
        using F = MoneyRules::ColumnFit;
        const QList<Money> none;
        QTest::newRow("ordinary") << cents(1250) << 7LL << QList<Money>{Money(100)} << int(F::Fits);
        QTest::newRow("2,147,483,647 x 1") << Money(1) << 2147483647LL << none << int(F::Fits);
        QTest::newRow("2,147,483,647 x 9") << Money(9) << 2147483647LL << none << int(F::Amount);
        // The price of 0 makes the amount fit, so the refusal can come only from the quantity,
        // which is one past 2,147,483,647.
        QTest::newRow("quantity past the column") << Money(0) << 2147483648LL << none << int(F::Quantity);
        QTest::newRow("quantity at the bottom") << Money(0) << -2147483648LL << none << int(F::Fits);
        QTest::newRow("quantity past the bottom") << Money(0) << -2147483649LL << none << int(F::Quantity);
        // 2 x -1,073,741,825 is -2,147,483,650, two below the lowest value of the column, while
        // the quantity itself fits.
        QTest::newRow("amount below the bottom") << Money(2) << -1073741825LL << none << int(F::Amount);
        // The amount is judged as rounded: 2,147,483,647.49 is kept as 2,147,483,647 and fits, and
        // one hundredth more, in the next row, rounds up and does not.
        QTest::newRow("amount kept as 2,147,483,647") << cents(214748364749) << 1LL << none << int(F::Fits);
        QTest::newRow("amount rounded past the column") << cents(214748364750) << 1LL << none << int(F::Amount);
        QTest::newRow("past 64 bits") << Money(50000000) << 2000000000LL << none << int(F::Amount);
        QTest::newRow("total at the top") << Money(1) << 1LL << QList<Money>{Money(2147483646)} << int(F::Fits);
        QTest::newRow("total past the top") << Money(1) << 1LL << QList<Money>{Money(2147483647)} << int(F::Amount);
        // The line rounds from 0.50 to 1 and the other amount from 2,147,483,646.50 to
        // 2,147,483,647, which together are one too many. Added before rounding they would be
        // exactly 2,147,483,647 and fit, so each amount must be rounded first.
        QTest::newRow("total of the kept amounts")
            << cents(50) << 1LL << QList<Money>{cents(214748364650)} << int(F::Amount);
        // Only the final total counts: the running sum reaches 2,147,483,648 and comes back to
        // 2,147,483,643, so it has to be kept in more than 32 bits.
        QTest::newRow("others past the top, back within")
            << Money(1) << 1LL << QList<Money>{Money(2147483647), Money(-5)} << int(F::Fits);
    }
    void lineInColumns()
    {
        QFETCH(Money, price);
        QFETCH(qlonglong, qty);
        QFETCH(QList<Money>, others);
        QFETCH(int, fit);
        Money amount = cents(-7);
        QCOMPARE(int(MoneyRules::lineInColumns(price, qty, others, &amount)), fit);
        // The amount is handed out exact, not rounded, and only when the line fits; otherwise the
        // caller's value stays as it was.
        QCOMPARE(amount, fit == int(MoneyRules::ColumnFit::Fits) ? price * qty : cents(-7));
    }

    // numeric(precision, 2) columns: fewer than precision - 2 whole digits.
    void decimalColumn_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::addColumn<int>("precision");
        QTest::addColumn<bool>("fits");
        QTest::newRow("the largest of numeric(12,2)") << cents(999999999999) << 12 << true;
        QTest::newRow("10,000,000,000") << Money(Q_INT64_C(10000000000)) << 12 << false;
        QTest::newRow("negative") << cents(-999999999999) << 12 << true;
        QTest::newRow("negative past") << cents(-1000000000000) << 12 << false;
        QTest::newRow("numeric(14,2)") << Money(Q_INT64_C(999999999999)) << 14 << true;
        QTest::newRow("numeric(14,2) past") << Money(Q_INT64_C(1000000000000)) << 14 << false;
        // The largest amount has 19 digits, so it fits any column of 19 or more. The limit for
        // this precision, 10 to the 19th hundredths, is itself past a qint64 and cannot be
        // computed in one.
        QTest::newRow("wider than any amount") << cents(std::numeric_limits<qint64>::max()) << 19 << true;
    }
    void decimalColumn()
    {
        QFETCH(Money, amount);
        QFETCH(int, precision);
        QFETCH(bool, fits);
        QCOMPARE(MoneyRules::fitsDecimalColumn(amount, precision), fits);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
