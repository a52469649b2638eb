// The buttons of the service-log query window and the keys of its check
// boxes: "查詢", "清除", "列印", "客服次數統計表" and "離開".
#include "service/fmQryServ.h"

#include <QCheckBox>

void fmQryServ::cmdQry_Click() { }

void fmQryServ::cmdClear_Click() { }

void fmQryServ::cmdPrint_Click() { }

void fmQryServ::cmdRpt_Click() { }

void fmQryServ::cmdCancel_Click()
{
    hide();
}

bool fmQryServ::chk_KeyDown(QCheckBox*, int)
{
    return false;
}
