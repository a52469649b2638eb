/*
 * Connects requests from other forms to the shipping code through openers registered by name. The
 * reprint and the export receive their input as a map of extras, read grid texts back into
 * figures, open the back-office database where needed, and pass the work to DeliveryReprint or
 * BillSaleExport. Their return value says whether the request was handled, not whether it
 * succeeded: refusals and failures also return true. Both need the central connection gConn and
 * return false without it.
 */
#include "shipping/ShippingOpeners.h"

#include "app/Globals.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/MainForm.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmMsg.h"
#include "printing/frmPrint.h"
#include "shipping/BillSaleExport.h"
#include "shipping/DeliveryReprint.h"
#include "shipping/fmPMOut.h"
#include "shipping/fmQryPM2.h"

#include <QDateTime>
#include <QVariantList>

namespace Shipping {

bool reprintDeliverySlip(const QVariantMap& extra)
{
    if (!gConn)
        return false;
    DeliveryReprint::Selected s;
    s.orderNo = extra.value(QStringLiteral("orderNo")).toString();
    s.company = extra.value(QStringLiteral("company")).toString();
    s.store = extra.value(QStringLiteral("store")).toString();
    s.shipDate = extra.value(QStringLiteral("shipDate")).toString();
    // The extras hold figures as the grid shows them, so parseShown is used to read past the
    // separators.
    s.total = MoneyRules::parseShown(extra.value(QStringLiteral("total")).toString());
    s.tax = MoneyRules::parseShown(extra.value(QStringLiteral("tax")).toString());
    s.gross = MoneyRules::parseShown(extra.value(QStringLiteral("gross")).toString());
    s.mark = extra.value(QStringLiteral("mark")).toString();
    for (const QVariant& v : extra.value(QStringLiteral("items")).toList()) {
        const QStringList cells = v.toStringList();
        // An item needs its name, price, quantity and amount; a shorter list is skipped, which
        // also keeps the reads up to index 3 within range.
        if (cells.size() < 4)
            continue;
        // The price goes on as plain text and the quantity as a whole number in text, so a shown
        // "1,200" becomes "1200". Only the amount stays a Money.
        s.items << DeliverySlip::Item{cells.at(0), MoneyRules::parseShown(cells.at(1)).plainText(),
                                      QString::number(MoneyRules::parseShown(cells.at(2)).roundedUnits()),
                                      MoneyRules::parseShown(cells.at(3))};
    }
    // The cast gives null when the extra is missing or is not a panel. The refusal below then goes
    // unshown, but the request still counts as handled.
    auto* panel = qobject_cast<ElasticPanel*>(extra.value(QStringLiteral("elaMsg")).value<QObject*>());
    if (s.shipDate.trimmed().isEmpty()) {
        if (panel)
            DispElaMsg(*panel, QStringLiteral("未做過出貨登錄,無法印出貨單"));
        return true;
    }
    std::unique_ptr<DbConnection> backOffice;
    // The back office is contacted only for an order that has a number there. If the connection
    // fails, the pointer is emptied and the reprint goes on with null instead of stopping.
    if (!DeliveryReprint::gavoNo(*gConn, s.orderNo).isEmpty() && !ConnectGAVO(backOffice))
        backOffice.reset();
    DeliverySlip::Page page;
    const DeliveryReprint::Outcome outcome = DeliveryReprint::page(*gConn, backOffice.get(), s, &page);
    // Closed before the outcome is looked at, so each of the returns below leaves no back-office
    // connection open.
    if (backOffice)
        backOffice->close();
    if (outcome == DeliveryReprint::Outcome::Failed) {
        ErrMsg(QStringLiteral("fmQryPM_cmdPrintPM_Click"));
        return true;
    }
    // Ends without a message or a preview, unlike a failure, which is reported above.
    if (outcome == DeliveryReprint::Outcome::NotShipped)
        return true;
    frmPrint* form = frmPrint::instance();
    form->fvHeader = QStringLiteral("耗材出貨單");
    DeliverySlip::lay(*form->vsp, {page});
    ShowPrintPreview();
    return true;
}

bool exportBillsToSales(const QVariantMap& extra)
{
    if (!gConn)
        return false;
    QList<BillSaleExport::BillRow> rows;
    for (const QVariant& v : extra.value(QStringLiteral("rows")).toList()) {
        const QVariantMap m = v.toMap();
        BillSaleExport::BillRow r;
        r.gridRow = m.value(QStringLiteral("gridRow")).toInt();
        // The key also comes as grid text, so "1,024" is read as 1024 before it can identify the
        // bill.
        r.rno = MoneyRules::parseShown(m.value(QStringLiteral("rno")).toString()).roundedUnits();
        r.billNo = m.value(QStringLiteral("billNo")).toString();
        r.corpName = m.value(QStringLiteral("corpName")).toString();
        r.custName = m.value(QStringLiteral("custName")).toString();
        r.billMonth = m.value(QStringLiteral("billMonth")).toString();
        // The amount is brought to whole units before the export sees it: 1,050.40 becomes 1050.
        r.amount = Money(MoneyRules::parseShown(m.value(QStringLiteral("amount")).toString()).roundedUnits());
        r.billType = m.value(QStringLiteral("billType")).toString();
        QDateTime when;
        // The date is first tried as display text converted by DBDateSave, then as the value
        // itself. If neither reads as a date, billDate keeps its initial value.
        if (ReadsAsDate(DBDateSave(m.value(QStringLiteral("billDate")).toString()), &when)
            || ReadsAsDate(m.value(QStringLiteral("billDate")), &when))
            r.billDate = when.date();
        r.saleNo = m.value(QStringLiteral("saleNo")).toString();
        rows << r;
    }
    auto* grid = qobject_cast<GridModel*>(extra.value(QStringLiteral("fgList")).value<QObject*>());
    // -1 stands for no column given; the export then still runs but writes no slip number into the
    // grid.
    const int saleNoCol = extra.value(QStringLiteral("saleNoCol"), -1).toInt();

    const QString connText = UserSettings::text(UserSettings::kGAVODB);
    std::unique_ptr<DbConnection> backOffice;
    // Without a connection text or a connection the export stops before any bill is touched. The
    // user has been told why, so the request returns as handled.
    if (connText.isEmpty()) {
        SureMsg(QStringLiteral("未設定GAVO資料庫的連線字串,不能自動產生銷貨單"), QStringLiteral("訊息視窗"),
                QStringLiteral("N"));
        return true;
    }
    if (!ConnectADO(connText, backOffice, 0)) {
        SureMsg(QStringLiteral("無法連線到GAVO資料庫,不能自動產生銷貨單"), QStringLiteral("訊息視窗"),
                QStringLiteral("N"));
        return true;
    }
    // The first callback asks the user about a bill for which a slip number is passed, and its
    // answer goes back to the export. The second puts the slip number in the bill's grid row, so
    // the list is up to date without a new query. It captures locals by reference and must not be
    // kept after run returns.
    const BillSaleExport::Result result = BillSaleExport::run(
        *gConn, *backOffice, rows,
        [](const BillSaleExport::BillRow& r, const QString& saleNo) {
            return SureMsg(BillSaleExport::againQuestion(r.billNo, saleNo));
        },
        [&](const BillSaleExport::BillRow& r, const QString& saleNo) {
            if (grid && saleNoCol >= 0)
                grid->setTextMatrix(r.gridRow, saleNoCol, saleNo);
        });
    // Closed before the result is shown, so the connection is not held while a message box waits
    // for the user.
    backOffice->close();
    if (!result.ok) {
        // A bill that is gone gives a plain warning, and other errors go through ErrMsg with the
        // export's tag. A failed result without error text ends silently.
        if (result.billGone)
            WarningBox(gAppTitle, result.error);
        else if (!result.error.isEmpty())
            ErrMsg(QStringLiteral("fmQueryBill_cmdExportSale_Click"), 0, result.error);
        return true;
    }
    SureMsg(BillSaleExport::closingMessage(result), QStringLiteral("訊息視窗"), QStringLiteral("N"));
    return true;
}

// Registration only stores the functions; gConn is tested when an opener runs, so this may be
// called before the central database is connected. A repeated name or a changed extra key must be
// matched in the form that asks for it.
void registerOpeners()
{
    // The posting form, one window for the program's life, shown modally.
    FormOpeners::add(QStringLiteral("fmPMOut.ShowForm"), [](const CurrentStore&, const QVariantMap&) {
        if (!gConn)
            return false;
        // The static is created at the first opening that passes the connection test, so no form
        // is built on a null connection. Later openings reuse it, and ShowForm resets its boxes
        // and rows each time.
        static fmPMOut* form = new fmPMOut(*gConn, gMainForm);
        form->ShowForm();
        return true;
    });
    // The order query's "簽收單": the selected order's figures as extras
    // "orderNo", "company", "store", "shipDate", "total", "tax", "gross",
    // "mark", "items" (each a list: name, price, quantity, amount) and the
    // query's status panel "elaMsg".
    FormOpeners::add(QStringLiteral("fmQryPM.cmdPrintPM"),
                     [](const CurrentStore&, const QVariantMap& extra) { return reprintDeliverySlip(extra); });
    // The bill query's "轉入銷售單": extras "rows" (each a map: gridRow, rno,
    // billNo, corpName, custName, billMonth, amount, billType, billDate, saleNo),
    // the bill grid "fgList" and its 銷貨單號 column "saleNoCol".
    FormOpeners::add(QStringLiteral("fmQueryBill.cmdExportSale"),
                     [](const CurrentStore&, const QVariantMap& extra) { return exportBillsToSales(extra); });
    // The shipment report form, modal, with its products kept between openings.
    FormOpeners::add(QStringLiteral("fmQryPM2.ShowForm"),
                     [](const CurrentStore&, const QVariantMap&) { return fmQryPM2::ShowForm(); });
}

} // namespace Shipping
