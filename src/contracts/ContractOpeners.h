#pragma once
// The contract and e-invoice forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmGAVOInput.ShowForm", "fmMCset.ShowForm",
// "fmQryC.ShowForm".
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Contracts {
void registerOpeners();
}
