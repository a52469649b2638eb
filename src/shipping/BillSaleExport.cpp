#include "shipping/BillSaleExport.h"

#include "core/Db.h"
#include "records/RecordSql.h"
#include "shipping/SaleSlip.h"
#include "shipping/ShipmentRules.h"

namespace BillSaleExport {

Result run(DbConnection& central, DbConnection& backOffice, const QList<BillRow>& rows,
           const std::function<bool(const BillRow&)>& askAgain,
           const std::function<void(const BillRow&, const QString& saleNo)>& done)
{
    Result result;
    for (const BillRow& row : rows) {
        if (row.billType != QLatin1String("EV"))
            continue;
        if (!row.saleNo.trimmed().isEmpty() && !askAgain(row))
            continue;
        const SaleSlip::Slip slip
            = SaleSlip::billingSlip(row.billDate, row.corpName, row.custName, row.billMonth, row.amount);
        const SaleSlip::Result written = SaleSlip::write(slip, central, backOffice);
        if (!written.ok) {
            result.ok = false;
            result.error = written.error;
            return result;
        }
        switch (WriteByKey(central, ShipmentRules::billSaleNoSql(written.sinNo, row.rno),
                           QStringLiteral("fmQueryBill_cmdExportSale_Click"), Report::FileOnly)) {
        case RowOutcome::Done:
            break;
        case RowOutcome::Gone:
            // The bill was deleted since the list was read: the slip is in
            // the back office, and no bill carries its number.
            result.ok = false;
            result.billGone = true;
            result.error = QStringLiteral("找不到此帳單(可能已被他人刪除),銷貨單號未寫入帳單:") + written.sinNo;
            return result;
        case RowOutcome::Failed:
            result.ok = false;
            result.error = QStringLiteral("銷貨單號寫入帳單失敗:") + written.sinNo;
            return result;
        }
        done(row, written.sinNo);
        ++result.count;
    }
    return result;
}

} // namespace BillSaleExport
