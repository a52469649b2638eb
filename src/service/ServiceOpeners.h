#pragma once
// The customer-service forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmServLog.ShowForm", "fmQryServ.ShowForm",
// "fmCustNote.ShowForm", "fmSMS.ShowSMS" (extras "numbers" and "text").
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Service {
void registerOpeners();
}
