#pragma once
// The shipping and sales-slip forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmPMOut.ShowForm", "fmQryPM2.ShowForm".
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Shipping {
void registerOpeners();
}
