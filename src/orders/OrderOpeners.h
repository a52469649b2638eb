#pragma once
// The consumables order and price forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmOrder.ShowForm_ADD", "fmOrder.ShowForm", "fmQryPM.ShowForm",
// "fmQryPM.ShowQryCust", "fmSetPrice.ShowForm",
// "fmCustRecQry.FormShow".
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Orders {
void registerOpeners();
}
