/*
 * Answers false from every entry point without opening a window, so callers always get "not
 * shown".
 */
#include "service/ServiceForms.h"

bool fmServLog::ShowForm(const QString&, const QString&, const QString&) { return false; }
bool fmQryServ::ShowForm(const QString&, const QString&, const QString&, bool) { return false; }
bool fmCustNote::ShowForm(const QString&, const QString&) { return false; }
bool fmSMS::ShowSMS(const QString&, const QString&) { return false; }
