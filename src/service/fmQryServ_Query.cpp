// The buttons of the service-log query window and the keys of its check
// boxes: "查詢", "清除", "列印", "客服次數統計表" and "離開".
#include "service/fmQryServ.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"
#include "service/ServReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace {

// A message written straight into the status panel, without flash or beep.
void putStatus(ElasticPanel& panel, const QString& text)
{
    // gMsg is set together with the panel, so the global last message and the text on screen stay
    // the same.
    gMsg = text;
    panel.setCaption(text);
}

} // namespace

// Copies the boxes into one plain value, so the query works on a fixed set of filters and not on
// widgets. Company and store go through NameIn; the other texts are passed on as typed, so reading
// blanks and dates is left to ServQuery.
ServQuery::Filter fmQryServ::filter() const
{
    ServQuery::Filter f;
    f.corpName = NameIn(txtCorpName);
    f.custName = NameIn(txtCustName);
    f.text = txtText->text();
    f.apid = txtAPID->text();
    f.servType = txtServType->text();
    f.processTypeD = txtProcessTypeD->text();
    f.user = txtUser->text();
    f.remark = txtRemark->text();
    f.recDateB = txtRecDateB->text();
    f.recDateE = txtRecDateE->text();
    f.closeDateB = txtCloseDateB->text();
    f.closeDateE = txtCloseDateE->text();
    f.followFlag = chkFollowFlag->isChecked();
    f.caseFlag = chkCaseFlag->isChecked();
    f.notClosed = chkNotClosed->isChecked();
    f.today = chkToday->isChecked();
    f.order = chkOrder->isChecked();
    f.noQry1 = chkNoQry1->isChecked();
    return f;
}

void fmQryServ::cmdQry_Click()
{
    GridModel& g = *fgList->grid();
    const int listed = ServQuery::run(g, filter(), mvGAVOConnStr, QDate::currentDate());
    // With nothing listed the column widths stay as they were and no count is written from here.
    if (listed <= 0)
        return;
    // Sizing to the content comes first and the four set widths after it. In the other order
    // autoSize would overwrite them, and one long remark could stretch its column.
    fgList->autoSize(0, g.cols() - 1);
    g.setColWidth(ServQuery::ColCorpName, 2000);
    g.setColWidth(ServQuery::ColCustName, 3000);
    g.setColWidth(ServQuery::ColServTypeDscp, 2000);
    g.setColWidth(ServQuery::ColRemark, 3000);
    putStatus(*elaMsg, QStringLiteral("筆數: ") + QString::number(listed));
}

void fmQryServ::cmdClear_Click()
{
    for (QLineEdit* box : {txtCorpName, txtCustName, txtAPID, txtAPName, txtServType, txtServTypeD, txtProcessTypeD,
                           txtUser, txtProcessType, txtCloseDateB, txtCloseDateE, txtRecDateB, txtRecDateE})
        box->clear();
    chkFollowFlag->setChecked(true);
    chkNoQry1->setChecked(false);
    chkNotClosed->setChecked(false);
}

void fmQryServ::cmdPrint_Click()
{
    putStatus(*elaMsg, QString());
    const GridModel& g = *fgList->grid();
    // rows() includes the heading, so a list with only its heading (1 <= 1) has nothing to print.
    if (g.rows() <= g.fixedRows())
        return;
    if (!gConn) {
        ErrMsg(QStringLiteral("fmQryServ_cmdPrint_Click"));
        return;
    }
    putStatus(*elaMsg, QStringLiteral("列印中，請稍後"));
    // repaint() draws the panel at once. A queued update would wait for the event loop, which this
    // handler holds up while the list is printed.
    elaMsg->repaint();
    frmPrint* form = frmPrint::instance();
    if (!ServReport::printList(
            *form, g, [this](int row) { return fgList->gridRowHidden(row); }, *gConn))
        return;
    putStatus(*elaMsg, QStringLiteral("列印完成"));
    ShowPrintPreview();
}

void fmQryServ::cmdRpt_Click()
{
    const QString company = NameIn(txtCorpName);
    if (company.isEmpty()) {
        DispElaMsg(*elaMsg, QStringLiteral("請指定客戶名稱"));
        return;
    }
    // The period comes from the first processing date alone; the end date and the completion dates
    // play no part in this report.
    const ServReport::Period period = ServReport::periodOf(txtRecDateB->text());
    if (!period.ok || !gConn) {
        ErrMsg(QStringLiteral("fmQryServ_cmdRpt_Click"), 13, QStringLiteral("Type mismatch"));
        return;
    }
    QList<ServReport::StatRow> rows;
    if (!ServReport::statRows(*gConn, period, company, NameIn(txtCustName), txtServType->text(), rows))
        return;
    frmPrint* form = frmPrint::instance();
    ServReport::printStats(*form, period, company, NameIn(txtCustName), rows);
    ShowPrintPreview();
}

void fmQryServ::cmdCancel_Click()
{
    hide();
}

bool fmQryServ::chk_KeyDown(QCheckBox* box, int keyCode)
{
    // Tab belongs to the window's focus order, as it never reaches a check
    // box's own key handling.
    if (keyCode == Key::Tab)
        return false;
    KeyToTab(keyCode);
    // Space is switched by hand because the key is reported as used up. If the box also handled
    // it, the tick would flip twice and end where it began.
    if (keyCode == Key::Space)
        box->setChecked(!box->isChecked());
    // The box never handles a key itself.
    return true;
}
