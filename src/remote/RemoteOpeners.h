#pragma once
// The forms of the store-connection folder that the main window opens,
// registered with the UI seam's openers (core/FormOpeners.h) at start-up:
// "fmKDUTest.ShowForm" (the partner-app communication test).
namespace Remote {
void registerOpeners();
}
