/*
 * Both entries ignore their store names and open no window.
 */
#include "billing/BillingForms.h"

bool fmPrintBill::ShowByCust(const QString&, const QString&) { return false; }
bool fmQueryBill::ShowByCust(const QString&, const QString&) { return false; }
