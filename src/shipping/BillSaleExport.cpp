#include "shipping/BillSaleExport.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "shipping/SaleSlip.h"
#include "shipping/ShipmentRules.h"

namespace BillSaleExport {

namespace {

const QString kTag = QStringLiteral("fmQueryBill_cmdExportSale_Click");

// The bill as it is stored now.
struct Stored {
    enum { Found, Gone, Failed } state = Failed;
    QString saleNo;
    Money amount;
    QString flag;
};

Stored readBill(DbConnection& central, qint64 rno)
{
    Stored s;
    RecordSet rs = central.queryWithParam(ShipmentRules::billForSaleSql(), rno);
    if (!rs.isOpen()) {
        ErrLog(kTag);
        return s;
    }
    if (rs.eof()) {
        s.state = Stored::Gone;
        return s;
    }
    s.state = Stored::Found;
    s.saleNo = rs.text(0);
    s.amount = Money::fromText(rs.text(1));
    s.flag = rs.text(2);
    return s;
}

bool isVoid(const QString& flag)
{
    return flag == QStringLiteral("作廢");
}

} // namespace

QString againQuestion(const QString& billNo, const QString& saleNo)
{
    return QStringList{QStringLiteral("交費單號:") + billNo, QStringLiteral("銷貨單號:") + saleNo,
                       QStringLiteral("已轉過銷貨單，是否要再轉一次？")}
        .join(QStringLiteral("\r\n"));
}

QString closingMessage(const Result& result)
{
    QStringList lines{QStringLiteral("已轉入銷貨單,共") + QString::number(result.count) + QStringLiteral("筆")};
    if (!result.changed.isEmpty())
        lines << QStringLiteral("下列帳單已被他人修改,未轉入,請重新查詢:") << result.changed;
    return lines.join(QStringLiteral("\r\n"));
}

Result run(DbConnection& central, DbConnection& backOffice, const QList<BillRow>& rows,
           const std::function<bool(const BillRow&, const QString& saleNo)>& askAgain,
           const std::function<void(const BillRow&, const QString& saleNo)>& shown)
{
    Result result;
    for (const BillRow& row : rows) {
        if (row.billType != QLatin1String("EV"))
            continue;
        QString onRow = row.saleNo; // what the grid row shows
        QString asked; // the number the clerk answered 確定 over
        QString lost; // what the bill held when the last write found it changed
        for (;;) {
            const Stored bill = readBill(central, row.rno);
            const QString now = bill.saleNo + QLatin1Char('|') + bill.amount.plainText() + QLatin1Char('|') + bill.flag;
            if (bill.state == Stored::Found && now == lost) {
                // Nothing changed that the look can see, yet the bill takes
                // no number: never tried again.
                result.ok = false;
                result.error = QStringLiteral("銷貨單號寫入帳單失敗:") + row.billNo;
                return result;
            }
            if (bill.state == Stored::Failed) {
                result.ok = false;
                result.error = QStringLiteral("讀取帳單失敗:") + row.billNo;
                return result;
            }
            if (bill.state == Stored::Gone) {
                // The run stops at a bill deleted since the list was read,
                // as at any bill it cannot export; read before its slip, it
                // got none.
                result.ok = false;
                result.billGone = true;
                result.error = QStringLiteral("找不到此帳單(可能已被他人刪除),未轉入銷貨單:") + row.billNo;
                return result;
            }
            if (bill.saleNo != onRow) {
                shown(row, bill.saleNo);
                onRow = bill.saleNo;
            }
            // The slip carries the listed amount: a bill corrected or voided
            // since would get a slip of an amount it no longer has.
            if (bill.amount != row.amount || isVoid(bill.flag)) {
                result.changed << row.billNo + QStringLiteral(" 金額:") + MoneyRules::shown(bill.amount)
                        + (bill.flag.isEmpty() ? QString() : QStringLiteral(" 入帳:") + bill.flag);
                break;
            }
            if (!bill.saleNo.trimmed().isEmpty() && bill.saleNo != asked) {
                if (!askAgain(row, bill.saleNo))
                    break;
                asked = bill.saleNo;
            }
            // The bill takes the slip's number over the one it was decided
            // on, before the slip is committed: a bill that took another
            // number meanwhile (a second console's export), or changed
            // otherwise, keeps it, and this slip goes nowhere.
            bool taken = false;
            bool failed = false;
            const auto keep = [&](const QString& sinNo) {
                int changed = 0;
                if (!central.execute(ShipmentRules::billSaleNoSql(),
                                     {sinNo, row.rno, bill.saleNo, row.amount.roundedUnits()}, &changed)) {
                    ErrLog(kTag);
                    failed = true;
                    return false;
                }
                taken = changed == 1;
                return taken;
            };
            const SaleSlip::Slip slip
                = SaleSlip::billingSlip(row.billDate, row.corpName, row.custName, row.billMonth, row.amount);
            const SaleSlip::Result written = SaleSlip::write(slip, central, backOffice, Report::Box, keep);
            if (written.ok) {
                shown(row, written.sinNo);
                onRow = written.sinNo;
                ++result.count;
                break;
            }
            if (taken) {
                // The back office lost the slip after the bill took its
                // number: the bill gets back the one it had.
                const ErrObject why = Err();
                central.execute(ShipmentRules::billSaleNoSql(),
                                {bill.saleNo, row.rno, written.sinNo, row.amount.roundedUnits()}, nullptr);
                Err() = why;
            }
            if (written.kept || failed) {
                result.ok = false;
                result.error = failed ? QStringLiteral("銷貨單號寫入帳單失敗:") + written.sinNo : written.error;
                return result;
            }
            // Changed between the look and the write: looked at again.
            lost = now;
        }
    }
    return result;
}

} // namespace BillSaleExport
