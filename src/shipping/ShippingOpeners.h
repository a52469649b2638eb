#pragma once
// The shipping and sales-slip forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmPMOut.ShowForm", "fmQryPM2.ShowForm";
// and the two operations other forms ask for: "fmQryPM.cmdPrintPM" (the order
// query's delivery-slip reprint) and "fmQueryBill.cmdExportSale" (the bill
// query's export to back-office sales slips).
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
#include <QVariantMap>

namespace Shipping {
void registerOpeners();
// What the reprint and the export openers run; true once the request was
// handled (its refusals and failures shown), false without a central database.
bool reprintDeliverySlip(const QVariantMap& extra);
bool exportBillsToSales(const QVariantMap& extra);
}
