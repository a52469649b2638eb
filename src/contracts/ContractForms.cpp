/*
 * Each form entry answers at once, opening nothing and ignoring its arguments.
 */
#include "contracts/ContractForms.h"

bool fmGAVOInput::ShowForm(const QString&, const QString&, DbConnection*) { return false; }
bool fmMCset::ShowForm() { return false; }
bool fmQryC::ShowForm() { return false; }
