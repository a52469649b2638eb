/*
 * Builds a sales slip in memory and then writes it to the back office. consumablesSlip and
 * billingSlip just fill a Slip. write refuses one that is out of range, then opens the
 * transaction, draws a number, inserts the header and one record per line, adds the tax line and
 * commits. Both connections must be open for write: the central one finds the store, the
 * back-office one does everything inside the transaction.
 */
#include "shipping/SaleSlip.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/basADODB.h"
#include "records/fdSALE.h"
#include "records/fdSALE_H.h"
#include "shipping/ShipmentRules.h"

namespace SaleSlip {

namespace {
// A series that keeps handing out numbers the back office already holds is
// broken; the draw gives up rather than loop for ever.
constexpr int kMaxDraws = 100;
// The back office's SALE columns: numeric(12,2) for the quantities, prices
// and amounts, numeric(14,2) for the cost amount.
constexpr int kLineDigits = 12;
constexpr int kCostAmountDigits = 14;

// An unknown store and a failed query both give "", and write goes on with an empty SuppNO.
QString storeNumber(DbConnection& central, const QString& corpName, const QString& custName)
{
    RecordSet rs = central.query(ShipmentRules::custNoSql(custName, corpName));
    if (!rs.isOpen() || rs.eof())
        return QString();
    return rs.text(0).trimmed();
}

// The next free slip number, or "" with *error set.
QString drawNumber(const QDate& slipDate, DbConnection& backOffice, QString* error)
{
    // Two digits each for year, month and day, taken from the slip's own date and not from
    // today's.
    const QString period = slipDate.toString(QStringLiteral("yyMMdd"));
    for (int i = 0; i < kMaxDraws; ++i) {
        long number = 0;
        QString numberText;
        if (!getXXNo(QStringLiteral("001"), period, number, numberText) || numberText.isEmpty()) {
            *error = QStringLiteral("無法取得銷貨單號");
            return QString();
        }
        const QString sinNo = ShipmentRules::slipNumber(numberText);
        RecordSet rs = backOffice.query(ShipmentRules::saleTakenSql(sinNo));
        // A check that could not run says nothing about the number, so the draw stops here instead
        // of treating it as free.
        if (!rs.isOpen()) {
            *error = QStringLiteral("無法檢查銷貨單號:") + sinNo;
            return QString();
        }
        // No row means no slip holds the number. Otherwise the loop draws the next one.
        if (rs.eof())
            return sinNo;
    }
    *error = QStringLiteral("銷貨單號都已被使用");
    return QString();
}

// Needs STKNo set beforehand, and must run before the cost amount is worked out, as COST comes
// from here. For an unknown article the cost stays 0.
void fillStock(SALERec& line, DbConnection& backOffice)
{
    RecordSet rs = backOffice.query(ShipmentRules::stkSql(line.STKNo));
    if (!rs.isOpen() || rs.eof())
        return; // the defaults: empty texts and zeros
    line.Unit = rs.text(QStringLiteral("Unit"));
    line.UUnit = line.Unit;
    line.LType = rs.text(QStringLiteral("LType"));
    line.DSpec = rs.text(QStringLiteral("DSpec"));
    line.COST = Money::fromText(rs.text(QStringLiteral("BuyPrice")));
    line.UQty = rs.text(QStringLiteral("UQty")).toDouble();
    line.STKFlag = rs.text(QStringLiteral("STKFlag"));
}

// The fields every record of a slip shares with its header. Call it once SINNO is set, or the
// lines would not belong to their header.
SALERec lineOf(const SALE_HRec& h)
{
    SALERec s;
    s.SInDate = h.SinDate;
    s.SinNo = h.SINNO;
    s.DeptNo = h.DeptNo;
    s.SuppNo = h.SuppNO;
    s.SlipType = h.SlipType;
    s.TaxRate = h.TaxRate;
    s.UserID = h.UserID;
    return s;
}
} // namespace

Slip consumablesSlip(const QDate& shipDate, const QString& corpName, const QString& custName, const QString& orderNo,
                     const QString& handler, const QList<Line>& lines)
{
    Slip s;
    s.slipDate = shipDate;
    s.corpName = corpName;
    s.custName = custName;
    s.remark = orderNo;
    s.userID = handler;
    QList<Money> amounts;
    for (const Line& l : lines) {
        Line w = l;
        // Whole numbers, as the slip's "#0" pattern writes them.
        w.price = Money(l.price.roundedUnits());
        // Price and amount are rounded separately, so the amount need not equal quantity times
        // rounded price: 3 pieces at 10.4 make 31.2, written as price 10 and amount 31. The tax is
        // worked from the rounded amounts.
        w.amount = Money(l.amount.roundedUnits());
        amounts << w.amount;
        s.lines << w;
    }
    Money sum;
    s.inRange = MoneyRules::sumInRange(amounts, &sum);
    s.tax = s.inRange ? MoneyRules::tax(sum) : Money();
    return s;
}

Slip billingSlip(const QDate& billDate, const QString& corpName, const QString& custName, const QString& billMonth,
                 Money amount)
{
    Slip s;
    s.slipDate = billDate;
    s.corpName = corpName;
    s.custName = custName;
    s.remark = QStringLiteral("電子發票:") + billMonth;
    s.userID = QStringLiteral("TOV");
    const ShipmentRules::NetAndTax split = ShipmentRules::splitGross(amount);
    // With a quantity of 1, the net amount serves as both price and amount.
    s.lines << Line{QStringLiteral("A63"), 1, split.net, split.net};
    s.tax = split.tax;
    return s;
}

// numeric(12,2) leaves ten digits before the point, so 9,999,999,999.99 is the largest value that
// fits. Values are tested one by one; their sum is covered by inRange.
bool fitsColumns(const Slip& slip)
{
    for (const Line& l : slip.lines)
        if (!MoneyRules::fitsDecimalColumn(Money(l.qty), kLineDigits)
            || !MoneyRules::fitsDecimalColumn(l.price, kLineDigits)
            || !MoneyRules::fitsDecimalColumn(l.amount, kLineDigits))
            return false;
    return MoneyRules::fitsDecimalColumn(slip.tax, kLineDigits);
}

Result write(const Slip& slip, DbConnection& central, DbConnection& backOffice, Report builders,
             const std::function<bool(const QString& sinNo)>& keep)
{
    Result result;
    SALE_HRec h;
    h.SinDate = slip.slipDate;
    h.DeptNo = QStringLiteral("001");
    h.SuppNO = storeNumber(central, slip.corpName, slip.custName);
    h.SlipType = QStringLiteral("9");
    h.TaxRate = 0.05;
    h.Remark = slip.remark;
    h.UserID = slip.userID;

    // Refused before the transaction opens and before a number is drawn, so there is nothing to
    // roll back and no number is used up.
    if (!slip.inRange || !fitsColumns(slip)) {
        result.error = QStringLiteral("銷貨單金額超出範圍");
        return result;
    }
    if (!backOffice.beginTransaction()) {
        result.error = QStringLiteral("無法開始銷貨單的寫入");
        return result;
    }
    auto fail = [&](const QString& why) {
        backOffice.rollback();
        result.error = why;
        return result;
    };
    // A builder's failure in hand, read before the rollback can replace it.
    auto builderError = [&] { return builders == Report::Box ? QString() : Err().description; };
    h.SINNO = drawNumber(slip.slipDate, backOffice, &result.error);
    if (h.SINNO.isEmpty())
        return fail(result.error);
    // Set before the first insert, so each later failure still reports the drawn number.
    result.sinNo = h.SINNO;
    if (!ADD_SALE_H(h, backOffice, builders))
        return fail(builderError());

    int itemNo = 0;
    for (const Line& l : slip.lines) {
        SALERec s = lineOf(h);
        s.ItemNo = ++itemNo;
        s.STKNo = ShipmentRules::saleStkNo(l.stkNo);
        s.InQty = double(l.qty);
        s.InPrice = l.price;
        s.InAmt = l.amount;
        fillStock(s, backOffice);
        // The cost is known only after fillStock, so fitsColumns could not test this product
        // earlier. A cost of 12.50 and a quantity of 4 give 50.00.
        if (!s.COST.timesChecked(l.qty, &s.COSTAMT) || !MoneyRules::fitsDecimalColumn(s.COSTAMT, kCostAmountDigits))
            return fail(QStringLiteral("成本金額超出範圍:") + s.STKNo);
        if (!ADD_SALE(s, backOffice, builders))
            return fail(builderError());
    }
    SALERec t = lineOf(h);
    t.ItemNo = ++itemNo;
    t.STKNo = QStringLiteral("TAX");
    t.InQty = 1;
    t.InPrice = slip.tax;
    t.InAmt = slip.tax;
    if (!ADD_SALE(t, backOffice, builders))
        return fail(builderError());
    if (keep && !keep(h.SINNO)) {
        result.kept = false;
        return fail(QString());
    }
    if (!backOffice.commit())
        return fail(QStringLiteral("銷貨單寫入失敗"));
    result.ok = true;
    return result;
}

} // namespace SaleSlip
