/*
 * Rebuilds the slip page of a shipped order from its stored header and lines, with the customer's
 * mark from the back office where there is one. The header is read first, and whether it exists
 * decides where the number, remark and items come from; the totals come from the selection either
 * way. The caller's page is written only when the outcome is Ready.
 */
#include "shipping/DeliveryReprint.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"

namespace DeliveryReprint {

QString headerSql(const QString& orderNo)
{
    return QStringLiteral("select * from pm_h") + QStringLiteral(" where OrderNo = ") + Quot(orderNo);
}

QString shippedLinesSql(const QString& orderNo)
{
    // page() reads these columns by position, 0 to 3, so their order must not change.
    return QStringLiteral("Select STKName , Price , Qty , Amt From PM_I Where OrderNo = ") + Quot(orderNo)
        + NullsFirstOrder(QStringLiteral(" Order by ListNo "));
}

QString custMarkSql(const QString& custNo)
{
    return QStringLiteral("select custmark from cust where custNO =  ") + Quot(custNo);
}

QString gavoNo(DbConnection& central, const QString& orderNo)
{
    RecordSet rs = central.query(headerSql(orderNo));
    return rs.isOpen() && !rs.eof() ? rs.text(QStringLiteral("GAVONo")).trimmed() : QString();
}

Outcome page(DbConnection& central, DbConnection* backOffice, const Selected& s, DeliverySlip::Page* page)
{
    if (s.shipDate.trimmed().isEmpty())
        return Outcome::NotShipped;
    RecordSet rs = central.query(headerSql(s.orderNo));
    if (!rs.isOpen())
        return Outcome::Failed;
    QString number;
    QString remark;
    if (rs.eof()) {
        remark = s.mark;
    } else {
        number = rs.text(QStringLiteral("GAVONo")).trimmed();
        // The order's own mark, never its remark a second time.
        QString mark = rs.text(QStringLiteral("GAVOMark"));
        // The stored mark stands unless the back office returns a mark that is not empty; a failed
        // query or an unknown customer does not stop the reprint.
        if (!number.isEmpty() && backOffice) {
            RecordSet m = backOffice->query(custMarkSql(number));
            if (m.isOpen() && !m.eof() && !m.text(0).isEmpty())
                mark = m.text(0);
        }
        remark = DeliverySlip::reprintRemark(mark, rs.text(QStringLiteral("Remark")));
    }
    QList<DeliverySlip::Item> items;
    if (rs.eof()) {
        for (const DeliverySlip::Item& it : s.items)
            if (Money::fromText(it.qty) != Money())
                items << it;
    } else {
        // The header's fields are already copied, so it can be closed before the lines are
        // queried.
        rs.close();
        RecordSet lines = central.query(shippedLinesSql(s.orderNo));
        if (!lines.isOpen())
            return Outcome::Failed;
        for (; !lines.eof(); lines.moveNext()) {
            // Tested after rounding to whole units, so a quantity that rounds to 0 is left out
            // too.
            const qint64 qty = Money::fromText(lines.text(2)).roundedUnits();
            if (qty != 0)
                items << DeliverySlip::Item{lines.text(0), Money::fromText(lines.text(1)).plainText(),
                                            QString::number(qty), Money::fromText(lines.text(3))};
        }
    }
    *page = DeliverySlip::reprintPage(s.company, s.store, number, s.shipDate, remark, s.total, s.tax, s.gross, items);
    return Outcome::Ready;
}

} // namespace DeliveryReprint
