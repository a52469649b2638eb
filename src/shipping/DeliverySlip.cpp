/*
 * Composes delivery slips as text and prints them. postingPage and reprintPage only fill a Page,
 * and lay then draws a list of them into one document. A posting works out its tax from the order
 * amount, while a reprint shows the three figures it is given.
 */
#include "shipping/DeliverySlip.h"

#include "printing/ReportPrinter.h"
#include "shipping/ShipmentRules.h"

namespace DeliverySlip {

// The text "[]" counts as no remark, so the mark takes its place.
QString postingRemark(const QString& remark, const QString& gavoMark)
{
    if (remark.isEmpty() || remark == QLatin1String("[]"))
        return gavoMark;
    return remark;
}

Page postingPage(const QString& customer, const QString& gavoNo, const QString& shipDate, const QString& remark,
                 const QString& amountText, const QList<Item>& items)
{
    Page p;
    p.customerLine = QStringLiteral("客戶寶號：") + customer;
    if (!gavoNo.isEmpty())
        p.customerLine += QStringLiteral("   (") + gavoNo + QLatin1Char(')');
    p.shipDateLine = QStringLiteral("出貨日期：") + shipDate;
    // The label is always set, so lay prints this line even without a remark; reprintPage leaves
    // the line empty and lay skips it.
    p.remarkLine = QStringLiteral("  備  註：") + remark;
    p.items = items;
    // The text is parsed only to work out tax and total; the order amount itself is printed as it
    // was handed in.
    const Money amount = ShipmentRules::cellMoney(amountText);
    const Money tax = MoneyRules::tax(amount);
    p.amountLines << QStringLiteral("訂單金額：") + amountText << QStringLiteral("    稅金：") + MoneyRules::shown(tax)
                  << QStringLiteral("  總金額：") + MoneyRules::shown(amount + tax);
    if (ShipmentRules::wantsFaxBack(remark))
        p.faxBack << QStringLiteral("收到貨後請簽名回傳到 (02)2903-6148 謝謝!");
    return p;
}

QString reprintRemark(const QString& mark, const QString& remark)
{
    // Mark "A" and remark "B" give "A-B"; without a mark the result is "B", with no leading dash.
    return mark.isEmpty() ? remark : mark + QLatin1Char('-') + remark;
}

Page reprintPage(const QString& company, const QString& store, const QString& gavoNo, const QString& shipDate,
                 const QString& remark, Money total, Money tax, Money gross, const QList<Item>& items)
{
    Page p;
    p.customerLine = QStringLiteral("客戶寶號：") + company + QLatin1Char('-') + store + QStringLiteral("   ")
        + (gavoNo.isEmpty() ? QString() : QLatin1Char('(') + gavoNo + QLatin1Char(')'));
    p.shipDateLine = QStringLiteral("出貨日期：") + shipDate;
    if (!remark.isEmpty())
        p.remarkLine = QStringLiteral("    備註：") + remark;
    p.items = items;
    p.amountLines << QStringLiteral("訂單金額：") + MoneyRules::shown(total)
                  << QStringLiteral("    稅金：") + MoneyRules::shown(tax)
                  << QStringLiteral("  總金額：") + MoneyRules::shown(gross);
    if (ShipmentRules::wantsFaxBack(remark))
        p.faxBack << QStringLiteral("收到貨後請簽名回傳到2903-6148") << QStringLiteral("謝謝!");
    return p;
}

QString tableFormat()
{
    // Five columns, the first two aligned left and the three figures right. The caption and every
    // item row use this same format, which keeps their columns in line.
    return QStringLiteral("<1000|<4500|>1200|>1200|>1500;");
}

QString captionRow()
{
    return QStringLiteral("編號|耗材名稱|單價|數量|金額;");
}

void lay(ReportPrinter& vsp, const QList<Page>& pages)
{
    constexpr long kYellow = 0x0000FFFF;
    vsp.setOrientation(0);
    vsp.StartDoc();
    vsp.setTableSep(QStringLiteral("|;"));
    // StartDoc opens the first page, so NewPage is called only between slips: three slips make two
    // calls.
    bool first = true;
    for (const Page& p : pages) {
        if (!first)
            vsp.NewPage();
        first = false;
        vsp.setFontSize(12);
        vsp.setTextAlign(6);
        vsp.Paragraph(p.customerLine);
        vsp.Paragraph(p.shipDateLine);
        if (!p.remarkLine.isEmpty())
            vsp.Paragraph(p.remarkLine);
        vsp.setCurrentY(vsp.CurrentY() + 300);
        vsp.setFontSize(10);
        vsp.setTextAlign(7);
        const TableRows caption{QStringList{QStringLiteral("編號"), QStringLiteral("耗材名稱"), QStringLiteral("單價"),
                                            QStringLiteral("數量"), QStringLiteral("金額")}};
        // Drawn as a table of its own, so a slip without items still shows its caption.
        vsp.AddTable(tableFormat(), TableRows{}, caption, 0, kYellow);
        // Numbering starts again at 1 on each slip.
        int n = 0;
        for (const Item& it : p.items) {
            // Cells as lists, so a name holding "|" or ";" stays in its cell.
            const TableRows row{
                QStringList{QString::number(++n), it.name, it.price, it.qty, MoneyRules::shown(it.amount)}};
            vsp.AddTable(tableFormat(), caption, row, kYellow, 0, true);
        }
        vsp.setFontSize(12);
        vsp.setCurrentY(vsp.CurrentY() + 300);
        vsp.setTextAlign(6);
        for (const QString& line : p.amountLines)
            vsp.Paragraph(line);
        for (const QString& line : p.faxBack)
            vsp.Paragraph(line);
    }
    vsp.EndDoc();
}

} // namespace DeliverySlip
