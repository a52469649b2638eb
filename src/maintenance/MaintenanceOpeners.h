#pragma once
// The code and parameter maintenance forms the main window opens, registered with the UI
// seam's openers (core/FormOpeners.h) at start-up: "fmID0103.Show", "fmID0101.Show".
// A form that is not built yet registers nothing, and the button that asks
// for it says "not available yet".
namespace Maintenance {
void registerOpeners();
}
