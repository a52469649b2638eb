#pragma once
// The billing forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmPrintBill.ShowByCust", "fmQueryBill.ShowByCust".
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Billing {
void registerOpeners();
}
