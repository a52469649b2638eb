#pragma once
// The billing forms that the main window opens. The forms come with their own
// work; until then every entry answers false ("not shown") and the caller
// tells the operator that the feature is not available yet.
#include <QString>

struct fmPrintBill {
    // A one-off payment slip for the store, shown modally.
    static bool ShowByCust(const QString& corpName, const QString& custName);
};

struct fmQueryBill {
    static bool ShowByCust(const QString& corpName, const QString& custName);
};
