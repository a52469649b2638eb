#include "shipping/BillSaleExport.h"

#include "core/Db.h"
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
        if (!central.execute(ShipmentRules::billSaleNoSql(written.sinNo, row.rno))) {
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
