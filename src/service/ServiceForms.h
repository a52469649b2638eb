#pragma once
// The customer-service forms that the main window opens. The forms come with
// their own work; until then every entry answers false ("not shown") and the
// caller tells the operator that the feature is not available yet.
#include <QString>

struct fmServLog {
    // A new service log of that company and store, shown modeless.
    static bool ShowForm(const QString& corpName, const QString& custName, const QString& systemCode);
};

struct fmQryServ {
    static bool ShowForm(const QString& corpName, const QString& custName, const QString& systemCode,
                         bool firstTime);
};

struct fmCustNote {
    // The store's customer notes, shown modally.
    static bool ShowForm(const QString& corpName, const QString& custName);
};

struct fmSMS {
    static bool ShowSMS(const QString& numbers, const QString& text);
};
