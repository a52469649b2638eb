#pragma once
// Puts the handlers of the shared pickers and notices into the real UI
// seam: "frmMsg", "frmANumKey", "frmCode", "frmPickF2", "frmPickF1",
// "frmCombo", "frmSelect", "frmPickServType", "frmFgDate". Each runs the one
// real dialog modally and answers with what it handed back.
void registerSharedDialogs();
