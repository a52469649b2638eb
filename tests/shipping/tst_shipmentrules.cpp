// The shipment posting's statement texts, quantities, slip numbers and
// amounts, and the delivery slip's lines, as functions of values.
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TypedNumber.h"
#include "shipping/DeliverySlip.h"
#include "shipping/ShipmentRules.h"

#include <QTest>
#include <limits>

using namespace ShipmentRules;

// Checks the rules by which an order is posted as shipped, calling each with plain values and
// comparing the exact text or number that comes back. No database or window is opened and the
// tests share no state, so they can run in any order. Where a rule has several cases, a function
// ending in _data lists them as rows and the function of the same name runs once per row. The
// amounts are followed up to the ends of their range, where a wrapped result would look like a
// valid figure. The slip tests read the lines of a finished page, in its posting and its reprint
// form.
class TestShipmentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openOrderTexts()
    {
        const Dialect sqlite = DialectForKey(QStringLiteral("SQLITE3"));
        const Dialect pg = DialectForKey(QStringLiteral("POSTGRE"));
        // Without a date no date condition is added. On SQLite an open order may hold NULL or an
        // empty text as its send date, so both are tested.
        QCOMPARE(openOrdersSql(QString(), sqlite),
                 QStringLiteral("Select RNo, OrderNo , CorpName , CustName , OrderDate , TotalAmt, remark from PM_H  "
                                "Where (SendDate IS NULL OR SendDate = '')  Order by OrderNo "));
        // A given date also lets in orders that have no order date. NULLS FIRST is spelled out
        // because PostgreSQL sorts NULL last by default, while SQLite puts it first.
        QCOMPARE(openOrdersSql(QStringLiteral("2024/03/05"), pg),
                 QStringLiteral("Select RNo, OrderNo , CorpName , CustName , OrderDate , TotalAmt, remark from PM_H  "
                                "Where (SendDate IS NULL)  And ( OrderDate = '2024/03/05 00:00:00'  Or (OrderDate IS "
                                "NULL) )  Order by OrderNo NULLS FIRST "));
        QCOMPARE(orderItemsSql(QStringLiteral("O'1")),
                 QStringLiteral(" Select rno , STKNo , STKName , Qty , Price , Amt From PM_I  Where OrderNo = 'O''1'   "
                                "Order by ListNo "));
    }

    void postingTexts()
    {
        const Dialect sqlite = DialectForKey(QStringLiteral("SQLITE3"));
        const Dialect pg = DialectForKey(QStringLiteral("POSTGRE"));
        // The closing condition on SendDate keeps an order from being posted twice: once the date
        // is set, the same statement matches no row and the first posting stays as it was.
        QCOMPARE(postHeaderSql(QStringLiteral("2024/03/05"), QStringLiteral("O'Neil"), Money(1234), 7, pg),
                 QStringLiteral("Update PM_H set SendDate = '2024/03/05 00:00:00' , UpdUserID = 'O''Neil' , TotalAmt = "
                                "1234 , UpdDate = now() Where RNo = 7 And (SendDate IS NULL)"));
        // The shipped quantity, 0 here, and the ordered quantity, 5, go to separate columns, so a
        // line shipped short still shows what was ordered. Zero is written as a value, not left
        // out.
        QCOMPARE(postItemSql(QStringLiteral("2024/03/05"), 0, Money(0), 5, 9, sqlite),
                 QStringLiteral("Update PM_I set SendDate = '2024/03/05 00:00:00' , Qty = 0 , Amt = 0 , UpdDate = ")
                     + sqlite.nowFunc + QStringLiteral(" , OrderQty = 5 Where RNo = 9"));
    }

    void quantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("whole") << "7" << true << qint64(7);
        // Fractions are floored, not rounded: 2.9 gives 2.
        QTest::newRow("fraction floored") << "2.9" << true << qint64(2);
        QTest::newRow("blanks") << " 3 " << true << qint64(3);
        QTest::newRow("negative") << "-3" << true << qint64(-3);
        // Flooring goes towards minus infinity, so -2.5 gives -3 and even -0.001 gives -1. Plain
        // truncation would give -2 and 0.
        QTest::newRow("negative fraction floors down") << "-2.5" << true << qint64(-3);
        QTest::newRow("tiny negative fraction") << "-0.001" << true << qint64(-1);
        // Accepted with quantity 0, unlike the refused rows below, whose 0 merely fills the column
        // and is not compared.
        QTest::newRow("point only fraction") << ".5" << true << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("separator") << "1,000" << false << qint64(0);
        // Twenty nines exceed the largest qint64, which has 19 digits. The text must be refused,
        // not cut down or wrapped.
        QTest::newRow("too long") << QString(20, QLatin1Char('9')) << false << qint64(0);
    }
    void quantities()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, quantity);
        // A start value no row expects, so an accepted text that failed to set the quantity would
        // be noticed.
        qint64 q = -99;
        QCOMPARE(ReadQuantity(text, &q), accepted);
        if (accepted)
            QCOMPARE(q, quantity);
    }

    void slipRules()
    {
        // The ending "@01" is cut off, but an "@" alone is not enough: "AB@1" is kept whole.
        QCOMPARE(saleStkNo(QStringLiteral("X01@01")), QStringLiteral("X01"));
        QCOMPARE(saleStkNo(QStringLiteral("X01")), QStringLiteral("X01"));
        QCOMPARE(saleStkNo(QStringLiteral("AB@1")), QStringLiteral("AB@1"));
        QCOMPARE(slipNumber(QStringLiteral("250310-007")), QStringLiteral("001R250310-007"));
        QCOMPARE(saleTakenSql(QStringLiteral("001R250310-007")),
                 QStringLiteral("select * from SALE   Where SinNo = '001R250310-007'"));
        // The store comes first in the call and the company second, the reverse of the order used
        // elsewhere for the two names.
        QCOMPARE(custNoSql(QStringLiteral("S'1"), QStringLiteral("C")),
                 QStringLiteral("select custno from custdata where custname = 'S''1' and corpname = 'C'"));
        // The new sale number is written only if the bill still holds the old number and paid
        // amount bound here; otherwise no row is changed. The coalesce calls let NULL match an
        // empty number and a zero amount. Bills marked 作廢 are left out, and the explicit NULL test
        // keeps unmarked ones in.
        QCOMPARE(billSaleNoSql(),
                 QStringLiteral("update bill set SaleNo = ? where rno = ? and coalesce(SaleNo, '') = ? "
                                "and coalesce(PayAmt, 0) = ? and (BillFlag is null or BillFlag <> '作廢')"));
    }

    void grossSplit_data()
    {
        QTest::addColumn<int>("gross");
        QTest::addColumn<int>("net");
        QTest::addColumn<int>("tax");
        // The gross includes 5 percent tax. The net is rounded to whole units and the tax is the
        // remainder, so the two add up again: 1000 / 1.05 = 952.38 gives 952, and 1000 - 952 = 48.
        QTest::newRow("1000") << 1000 << 952 << 48;
        QTest::newRow("105") << 105 << 100 << 5;
        QTest::newRow("0") << 0 << 0 << 0;
        // 1 / 1.05 = 0.95 rounds to 1, which leaves no tax.
        QTest::newRow("1") << 1 << 1 << 0;
    }
    void grossSplit()
    {
        QFETCH(int, gross);
        QFETCH(int, net);
        QFETCH(int, tax);
        const NetAndTax s = splitGross(Money(gross));
        QCOMPARE(s.net, Money(net));
        QCOMPARE(s.tax, Money(tax));
    }

    // Amounts near the top of the range split without wrapping.
    void grossSplitLarge_data()
    {
        QTest::addColumn<qlonglong>("gross");
        QTest::addColumn<qlonglong>("net");
        QTest::addColumn<qlonglong>("tax");
        // In hundredths this is 9e18, just below the qint64 limit of about 9.22e18, so a step that
        // multiplied the stored figure further would overflow. The negative row must mirror it
        // digit for digit.
        QTest::newRow("9e16") << 90000000000000000LL << 85714285714285714LL << 4285714285714286LL;
        QTest::newRow("-9e16") << -90000000000000000LL << -85714285714285714LL << -4285714285714286LL;
    }
    void grossSplitLarge()
    {
        QFETCH(qlonglong, gross);
        QFETCH(qlonglong, net);
        QFETCH(qlonglong, tax);
        const NetAndTax s = splitGross(Money(qint64(gross)));
        QCOMPARE(s.net, Money(qint64(net)));
        QCOMPARE(s.tax, Money(qint64(tax)));
    }

    // At both ends of the range of amounts, hundredths and all: the amount
    // is taken in whole units and split without wrapping.
    void grossSplitEdges_data()
    {
        QTest::addColumn<qlonglong>("grossCents");
        QTest::addColumn<qlonglong>("net");
        QTest::addColumn<qlonglong>("tax");
        // The largest amount is 92233720368547758.07. The .07 is dropped before the split, and net
        // and tax add up to 92233720368547758. At the bottom .08 is dropped the same way, towards
        // zero.
        QTest::newRow("the top") << std::numeric_limits<qint64>::max() << 87841638446235960LL << 4392081922311798LL;
        QTest::newRow("the bottom") << std::numeric_limits<qint64>::min() << -87841638446235960LL
                                    << -4392081922311798LL;
    }
    void grossSplitEdges()
    {
        QFETCH(qlonglong, grossCents);
        QFETCH(qlonglong, net);
        QFETCH(qlonglong, tax);
        // Built from hundredths because Money's plain constructor takes whole units and could not
        // express these two ends.
        const NetAndTax s = splitGross(Money::fromCents(grossCents));
        QCOMPARE(s.net, Money(qint64(net)));
        QCOMPARE(s.tax, Money(qint64(tax)));
    }

    // Line amounts and sums past the range are refused, not wrapped.
    void amountRange_data()
    {
        QTest::addColumn<qlonglong>("price");
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ordinary") << 120LL << 5LL << true;
        // The product is 1e17 units, or 1e19 hundredths, more than a qint64 can hold.
        QTest::newRow("50,000,000 x 2,000,000,000") << 50000000LL << 2000000000LL << false;
        // The product of 8e16 units, 8e18 hundredths, would still fit the type but is refused: the
        // accepted range ends earlier than the type's.
        QTest::newRow("no room left for the tax") << 40000000LL << 2000000000LL << false;
        QTest::newRow("negative past the bottom") << 50000000LL << -2000000000LL << false;
    }
    void amountRange()
    {
        QFETCH(qlonglong, price);
        QFETCH(qlonglong, qty);
        QFETCH(bool, fits);
        // A refused amount must leave the caller's variable as it was, so the 7 has to survive.
        // For the ordinary row it becomes 120 x 5 = 600.
        Money amount = Money(7);
        QCOMPARE(MoneyRules::lineAmount(Money(qint64(price)), qty, &amount), fits);
        QCOMPARE(amount, fits ? Money(qint64(price * qty)) : Money(7));
        Money sum;
        QVERIFY(MoneyRules::sumInRange({Money(2000000000000000LL), Money(2000000000000000LL)}, &sum));
        QCOMPARE(sum, Money(4000000000000000LL));
        // Each part is below the type's limit, and so is their sum of 5e16 units; it is the
        // narrower accepted range that refuses it.
        QVERIFY(!MoneyRules::sumInRange({Money(30000000000000000LL), Money(20000000000000000LL)}, &sum));
    }

    void postingPage_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        // Here the tax is added on top of the amount, not taken out of it: 5 percent of 1,234 is
        // 61.7, rounded to 62, total 1,296. The amount comes in as text with its separator.
        QTest::newRow("1,234") << "1,234"
                               << "62"
                               << "1,296";
        // This row and the next fix the rounding: 0.5 goes up to 1, and 0.45 goes down to 0.
        QTest::newRow("10") << "10"
                            << "1"
                            << "11";
        QTest::newRow("9") << "9"
                           << "0"
                           << "9";
    }
    void postingPage()
    {
        QFETCH(QString, amount);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        const DeliverySlip::Page p = DeliverySlip::postingPage(QStringLiteral("甲-乙"), QString(),
                                                               QStringLiteral("2024/03/05"), QString(), amount, {});
        QCOMPARE(p.amountLines,
                 (QStringList{QStringLiteral("訂單金額：") + amount, QStringLiteral("    稅金：") + tax,
                              QStringLiteral("  總金額：") + total}));
        // The posting page prints the remark label even without a remark; the reprint page leaves
        // the whole line out.
        QCOMPARE(p.remarkLine, QStringLiteral("  備  註："));
        QVERIFY(p.faxBack.isEmpty());
    }

    void remarks_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("gavoMark");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("faxBack");
        // A remark of bare brackets counts as empty, so the mark takes its place. A real remark,
        // as in the third row, wins over the mark.
        QTest::newRow("empty mark []") << "[]"
                                       << "[ABC]"
                                       << "[ABC]" << false;
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("remark kept") << "急"
                                     << "[ABC]"
                                     << "急" << false;
        // The request to fax the slip back depends on the characters 月結 standing together anywhere
        // in the remark. The last row has a blank between them and does not trigger it.
        QTest::newRow("每月結帳") << "每月結帳"
                                  << ""
                                  << "每月結帳" << true;
        QTest::newRow("月結30天") << "月結30天"
                                  << ""
                                  << "月結30天" << true;
        QTest::newRow("月 結") << "月 結"
                               << ""
                               << "月 結" << false;
    }
    void remarks()
    {
        QFETCH(QString, remark);
        QFETCH(QString, gavoMark);
        QFETCH(QString, printed);
        QFETCH(bool, faxBack);
        // The remark is settled first and then handed to the page, so the fax-back test sees the
        // text that is really printed.
        const QString r = DeliverySlip::postingRemark(remark, gavoMark);
        QCOMPARE(r, printed);
        const DeliverySlip::Page p = DeliverySlip::postingPage(
            QStringLiteral("甲"), QStringLiteral("G1"), QStringLiteral("2024/03/05"), r, QStringLiteral("0"), {});
        QCOMPARE(p.remarkLine, QStringLiteral("  備  註：") + printed);
        QCOMPARE(p.customerLine, QStringLiteral("客戶寶號：甲   (G1)"));
        // One line on the posting page, where the reprint page has two.
        QCOMPARE(p.faxBack.size(), faxBack ? 1 : 0);
    }

    void reprintPage()
    {
        const DeliverySlip::Page p
            = DeliverySlip::reprintPage(QStringLiteral("甲"), QString(), QString(), QStringLiteral("2024/03/05"),
                                        DeliverySlip::reprintRemark(QStringLiteral("月結"), QStringLiteral("下午送")),
                                        Money(1000), Money(50), Money(1050), {});
        // Without a store the dash after the company stays, and without a customer mark no
        // brackets are printed, only the blanks before them.
        QCOMPARE(p.customerLine, QStringLiteral("客戶寶號：甲-   "));
        // Mark and remark are joined by a dash. The joined text contains 月結, which brings in the
        // two fax-back lines checked next.
        QCOMPARE(p.remarkLine, QStringLiteral("    備註：月結-下午送"));
        QCOMPARE(p.faxBack, (QStringList{QStringLiteral("收到貨後請簽名回傳到2903-6148"), QStringLiteral("謝謝!")}));
        // The reprint is given its tax and total and prints them as they are, whereas the posting
        // page works them out from the amount.
        QCOMPARE(p.amountLines.at(2), QStringLiteral("  總金額：1,050"));
        // No mark and no remark: no remark line.
        const DeliverySlip::Page q = DeliverySlip::reprintPage(
            QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("G9"), QStringLiteral("2024/03/05"),
            DeliverySlip::reprintRemark(QString(), QString()), Money(0), Money(0), Money(0), {});
        QVERIFY(q.remarkLine.isEmpty());
        QCOMPARE(q.customerLine, QStringLiteral("客戶寶號：甲-乙   (G9)"));
    }
};

// The guiless macro creates just a QCoreApplication, so the tests run without a display. A test
// that needs widgets would have to use QTEST_MAIN.
QTEST_GUILESS_MAIN(TestShipmentRules)
#include "tst_shipmentrules.moc"
