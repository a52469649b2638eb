#pragma once
// The two e-invoice reports of the main window's report page: the
// reconciliation against the partner's receipt file (電子發票服務檢查表)
// and the e-invoice customer list (電子發票服務客戶表). Each run opens its
// own back-office connection from the per-user setting, keeps the main
// window disabled, draws on a new blank preview and shows it modally.
#include "contracts/EICheck.h"

#include <QDate>
#include <QList>
#include <QStringList>

class ElasticPanel;
class ReportPrinter;

namespace EIReports {
// The pages of the reconciliation on a started printer control.
void printCheck(ReportPrinter& vsp, const EICheck::Period& period, const QList<EICheck::Page>& pages,
                const QDate& today);
// The customer list.
void printCustList(ReportPrinter& vsp, const QList<QStringList>& rows, const QDate& today);

// The buttons' runs; status is the main window's status panel (may be
// null). True when a preview was shown.
bool cmdPrintEICheck_Click(bool stopUse, ElasticPanel* status);
bool cmdPrintEICust_Click(bool stopUse, ElasticPanel* status);
} // namespace EIReports
