// The contract query window's out-of-warranty reports ("保外客戶表",
// "保外客戶服務記錄表") and its monthly contract slips ("月繳費單列印").
#include "contracts/fmQryC.h"

#include "app/Globals.h"
#include "app/basBase.h"
#include "billing/BillSlip.h"
#include "contracts/QryCLists.h"
#include "contracts/QryCSlips.h"
#include "contracts/QryCWarranty.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/StatusLine.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

// ------------------------------------------------------------ out of warranty

void fmQryC::cmdPrintA_Click()
{
    printWarranty(false);
}

void fmQryC::cmdPrintB_Click()
{
    printWarranty(true);
}

void fmQryC::printWarranty(bool sheet)
{
    const QString tag = sheet ? QStringLiteral("fmQryC_cmdPrintB_Click") : QStringLiteral("fmQryC_cmdPrintA_Click");
    // The salespersons come from the back office only: without it there is
    // nothing to group by. The connection goes when this press ends.
    std::unique_ptr<DbConnection> backOffice;
    const QryCWarranty::Opening opening = QryCWarranty::openBackOffice(backOffice);
    if (opening != QryCWarranty::Opening::Open) {
        gMsg = QryCWarranty::openingMessage(opening);
        SureMsg(gMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"));
        return;
    }
    if (!gConn) {
        ErrMsg(tag, 91, QStringLiteral("Object variable not set"));
        return;
    }
    const QString dateB = CriteriaDateText(txtDateB->text());
    const QString dateE = CriteriaDateText(txtDateE->text());
    QList<QryCWarranty::WorkRow> rows;
    Err().clear();
    const bool collected = sheet ? QryCWarranty::collectSheet(*gConn, *backOffice, dateB, dateE, rows)
                                 : QryCWarranty::collectList(*gConn, *backOffice, dateB, dateE, rows);
    if (!collected) {
        ErrMsg(tag);
        return;
    }
    frmPrint form(this);
    if (sheet) {
        if (!QryCWarranty::printSheet(form, *gConn, rows, dateB, dateE)) {
            ErrMsg(tag);
            return;
        }
    } else {
        QryCWarranty::printList(form, rows, dateB, dateE);
    }
    ShowPreview(form);
}

// ------------------------------------------------------------- monthly slips

void fmQryC::cmdPrintAM_Click()
{
    const GridModel& g = *fgList->grid();
    if (g.rows() <= g.fixedRows())
        return;
    // A month outside the year would make a bill month such as "202413" and
    // roll the due date into another year: no slip is made for it.
    QString month;
    if (!QryCSlips::billMonth(txtYear->text(), txtMonth->text(), &month)) {
        DispElaMsg(*elaMsg, QStringLiteral("帳單年月(起)格式錯誤"));
        return;
    }
    if (!gConn) {
        ErrMsg(QStringLiteral("fmQryC_cmdPrintAM_Click"), 91, QStringLiteral("Object variable not set"));
        return;
    }
    // The slips are written for the stores the list showed, by the keys it
    // read with their names, and for no other.
    QList<QryCSlips::SlipRow> rows;
    for (int r : markedRows())
        rows.append({NameIn(g, r, QryCLists::kColCorpName), NameIn(g, r, QryCLists::kColCustName),
                     g.textMatrix(r, QryCLists::kColAmt), g.textMatrix(r, QryCLists::kColRNo).toLongLong()});

    DisabledWindow off(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool waiting = true;
    QryCSlips::SlipRun run(*gConn, txtYear->text(), txtMonth->text());
    run.operatorName = OperatorName();
    run.wsid = GetPCName();
    run.today = QDate::currentDate();
    run.beforeMessage = [&waiting] {
        if (waiting)
            QApplication::restoreOverrideCursor();
        waiting = false;
    };
    frmVSPBlank form(this);
    const int slips = run.printSlips(form, rows);
    DispElaMsg(*elaMsg, BillSlip::RunDoneMessage(slips, run.skipped));
    ShowPreview(form);
    if (waiting)
        QApplication::restoreOverrideCursor();
}
