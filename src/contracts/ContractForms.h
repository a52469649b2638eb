#pragma once
// The contract and e-invoice forms that the main window opens. The forms come
// with their own work; until then every entry answers false ("not shown") and
// the caller tells the operator that the feature is not available yet.
#include <QString>

class DbConnection;

struct fmGAVOInput {
    // The store's back-office customer data, modal, on the caller's
    // back-office connection (or none).
    static bool ShowForm(const QString& corpName, const QString& custName, DbConnection* backOffice);
};

struct fmMCset {
    static bool ShowForm();
};

struct fmQryC {
    static bool ShowForm();
};
