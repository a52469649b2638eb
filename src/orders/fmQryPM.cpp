/*
 * Runs the order search window. The boxes are gathered into one Criteria, which the query and both
 * reports read afresh at each click, so a report follows the boxes as they stand and not the list
 * on screen. The order grid drives the item grid through its row-change signal, and the row
 * buttons work on the selected order row. Row 0 of both grids is the heading, so one row means an
 * empty list and a current row of 0 means no order. The window is reused, so each opening goes
 * through loadEmpty or loadCustomer before exec.
 */
#include "orders/fmQryPM.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/VbColor.h"
#include "dialogs/DateBoxes.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "orders/OrderRules.h"
#include "orders/QryPMData.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace QryPMRules;

namespace {
// Base is the palette role a line edit fills its background with. The palette is copied, changed
// and set back, so its other colours stay as they were.
void setBack(QLineEdit* box, quint32 vbColor)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, VbColor(vbColor));
    box->setPalette(p);
}

// The first call builds the window and its result is kept, so gConn and gMainForm must be set
// before then: a null made at that call is returned for the rest of the run.
fmQryPM* sharedForm()
{
    static fmQryPM* form = gConn ? new fmQryPM(*gConn, gMainForm) : nullptr; // lives as long as the program
    return form;
}
} // namespace

// False means there was no window to show. The result of exec is not read, so true says only that
// the window was shown and closed again.
bool fmQryPM::ShowForm()
{
    fmQryPM* form = sharedForm();
    if (!form)
        return false;
    form->loadEmpty();
    form->exec();
    return true;
}

bool fmQryPM::ShowQryCust(const QString& pvCorpName, const QString& pvCustName)
{
    fmQryPM* form = sharedForm();
    if (!form)
        return false;
    // This comes before exec, which blocks until the window closes, so the customer's orders are
    // already listed when it appears.
    form->loadCustomer(pvCorpName, pvCustName);
    form->exec();
    return true;
}

// Builds the widgets, connects them and lays out the grids, in that order: the handlers reach the
// widgets through the members, so these must be set before a signal can arrive. The connection is
// only stored here; a query, a report or the item list uses it later.
fmQryPM::fmQryPM(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conn(conn)
{
    setObjectName(QStringLiteral("fmQryPM"));
    setWindowTitle(QStringLiteral("耗材訂貨單查詢"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* crit = new QGridLayout;
    auto box = [this](const char* name) { return NamedBox(this, name); };
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    txtCorpName = box("txtCorpName");
    txtCustName = box("txtCustName");
    txtUser = box("txtUser");
    txtSendDateB = box("txtSendDateB");
    txtSendDateE = box("txtSendDateE");
    txtOrderDateB = box("txtOrderDateB");
    txtOrderDateE = box("txtOrderDateE");
    chkNoSend = NamedCheck(this, "chkNoSend", QStringLiteral("尚未出貨"));
    cmdQry = NamedButton(this, "cmdQry", QStringLiteral("查詢"));
    cmdClear = NamedButton(this, "cmdClear", QStringLiteral("清除查詢條件"));
    cmdPrint = NamedButton(this, "cmdPrint", QStringLiteral("列印明細表"));
    cmdPrintSum = NamedButton(this, "cmdPrintSum", QStringLiteral("列印彙總表"));
    crit->addWidget(label(QStringLiteral("客戶名稱")), 0, 0);
    crit->addWidget(txtCorpName, 0, 1);
    crit->addWidget(label(QStringLiteral("分店名稱")), 0, 2);
    crit->addWidget(txtCustName, 0, 3);
    crit->addWidget(label(QStringLiteral("客服人員")), 0, 4);
    crit->addWidget(txtUser, 0, 5);
    crit->addWidget(label(QStringLiteral("送貨日期")), 1, 0);
    crit->addWidget(txtSendDateB, 1, 1);
    crit->addWidget(label(QStringLiteral("～")), 1, 2);
    crit->addWidget(txtSendDateE, 1, 3);
    crit->addWidget(chkNoSend, 1, 4);
    crit->addWidget(label(QStringLiteral(" 訂貨日期")), 2, 0);
    crit->addWidget(txtOrderDateB, 2, 1);
    crit->addWidget(label(QStringLiteral("～")), 2, 2);
    crit->addWidget(txtOrderDateE, 2, 3);
    auto* critButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdQry, cmdClear, cmdPrint, cmdPrintSum})
        critButtons->addWidget(b);
    crit->addLayout(critButtons, 3, 0, 1, 6);
    outer->addLayout(crit);

    fgOrder = NamedGrid(this, "fgOrder");
    fgItem = NamedGrid(this, "fgItem");
    // The stretch factors share the height 3 to 2: of 500 pixels for both grids the orders get
    // about 300 and the items about 200.
    outer->addWidget(fgOrder, 3);
    outer->addWidget(fgItem, 2);

    auto* bottom = new QHBoxLayout;
    txtTotalAmt = box("txtTotalAmt");
    txtTotalTAX = box("txtTotalTAX");
    txtTotalAmtInTax = box("txtTotalAmtInTax");
    for (QLineEdit* b : {txtTotalAmt, txtTotalTAX, txtTotalAmtInTax}) {
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setBack(b, kViewBackColor);
    }
    for (QLineEdit* b : {txtCorpName, txtCustName, txtUser, txtSendDateB, txtSendDateE, txtOrderDateB, txtOrderDateE})
        setBack(b, kEditBackColor);
    bottom->addWidget(label(QStringLiteral("累計金額")));
    bottom->addWidget(txtTotalAmt);
    bottom->addWidget(label(QStringLiteral("累計稅金")));
    bottom->addWidget(txtTotalTAX);
    bottom->addWidget(label(QStringLiteral("合計")));
    bottom->addWidget(txtTotalAmtInTax);
    bottom->addStretch();
    cmdUpdate = NamedButton(this, "cmdUpdate", QStringLiteral("修改訂單"));
    cmdPrintPM = NamedButton(this, "cmdPrintPM", QStringLiteral("簽收單"));
    cmdQryCustOrder = NamedButton(this, "cmdQryCustOrder", QStringLiteral("客戶叫貨記錄"));
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("離開"));
    // This is a dynamic property that Qt itself gives no meaning. It works only for code that
    // reads it by this exact name, so the spelling must stay.
    cmdCancel->setProperty("CausesValidation", false);
    for (QPushButton* b : {cmdUpdate, cmdPrintPM, cmdQryCustOrder, cmdCancel})
        bottom->addWidget(b);
    outer->addLayout(bottom);
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    outer->addWidget(elaMsg);

    connect(cmdQry, &QPushButton::clicked, this, &fmQryPM::cmdQry_Click);
    connect(cmdClear, &QPushButton::clicked, this, &fmQryPM::cmdClear_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fmQryPM::cmdPrint_Click);
    connect(cmdPrintSum, &QPushButton::clicked, this, &fmQryPM::cmdPrintSum_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &fmQryPM::cmdUpdate_Click);
    connect(cmdPrintPM, &QPushButton::clicked, this, &fmQryPM::cmdPrintPM_Click);
    connect(cmdQryCustOrder, &QPushButton::clicked, this, &fmQryPM::cmdQryCustOrder_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmQryPM::cmdCancel_Click);
    connect(chkNoSend, &QCheckBox::clicked, this, &fmQryPM::chkNoSend_Click);
    // Only the new row is passed on. The handler does not compare it with the old one, so each
    // signal loads the items again.
    connect(fgOrder, &FlexGrid::afterRowColChange, this,
            [this](int, int, int newRow, int) { fgOrder_AfterRowColChange(newRow); });
    // The header sends sectionClicked only while its sections are clickable, and fgOrder_Sort runs
    // from nothing else.
    fgOrder->horizontalHeader()->setSectionsClickable(true);
    connect(fgOrder->horizontalHeader(), &QHeaderView::sectionClicked, this, &fmQryPM::fgOrder_Sort);

    // QLineEdit has no signal for a double click, so the pick lists and the date picker depend on
    // the event filter installed here.
    for (QLineEdit* b : {txtCorpName, txtCustName, txtUser, txtSendDateB, txtSendDateE, txtOrderDateB, txtOrderDateE}) {
        SelectTextOnEntry(b);
        InstallKeyToTab(b);
        b->installEventFilter(this);
    }
    InstallKeyToTab(chkNoSend);
    // The four date boxes share one message, so the refused box that comes with the signal is not
    // used.
    for (QLineEdit* b : {txtSendDateB, txtSendDateE, txtOrderDateB, txtOrderDateE})
        connect(AttachDateCheck(b), &FieldCheck::refused, this,
                [this](QWidget*) { showMessage(QStringLiteral("日期格式錯誤")); });
    InitFrom();
    resize(900, 640);
}

fmQryPM::~fmQryPM() = default;

// The font is applied first because column widths fitted to the texts depend on it. A later change
// of font or headings needs autoSize again.
void fmQryPM::InitFrom()
{
    ApplyFont(this, true);
    QryPMData::layoutOrders(*fgOrder->grid());
    QryPMData::layoutItems(*fgItem->grid());
    fgOrder->autoSize(0, OColCount - 1);
    fgItem->autoSize(0, IColCount - 1);
}

// The text goes to the global gMsg as well as the status line. Handlers that blank the caption
// directly leave gMsg with the last message.
void fmQryPM::showMessage(const QString& text)
{
    gMsg = text;
    DispElaMsg(*elaMsg, text);
}

void fmQryPM::emptyOrders()
{
    fgOrder->grid()->setRows(1);
}

void fmQryPM::loadEmpty()
{
    ClearForm(this);
    CenterForm(this);
    emptyOrders();
    // setChecked does not emit clicked, so chkNoSend_Click does not run here: no focus moves and
    // no date box is emptied by it.
    chkNoSend->setChecked(false);
}

void fmQryPM::loadCustomer(const QString& corpName, const QString& custName)
{
    ClearForm(this);
    CenterForm(this);
    emptyOrders();
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    // The day is written with leading zeros, so March 5 ends in 03/05 and not 3/5. The end box
    // stays empty, which leaves the ship date range open.
    txtSendDateB->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    chkNoSend->setChecked(false);
    cmdQry_Click();
}

// A snapshot of the boxes. Company and store pass through NameIn, while staff and dates go on as
// typed; the dates are not parsed here. A new criterion added here reaches the query and both
// reports at once.
Criteria fmQryPM::criteria() const
{
    Criteria c;
    c.corpName = NameIn(txtCorpName);
    c.custName = NameIn(txtCustName);
    c.user = txtUser->text();
    c.sendDateB = txtSendDateB->text();
    c.sendDateE = txtSendDateE->text();
    c.orderDateB = txtOrderDateB->text();
    c.orderDateE = txtOrderDateE->text();
    c.noSend = chkNoSend->isChecked();
    return c;
}

void fmQryPM::cmdQry_Click()
{
    // What was said of the last list or order no longer holds for a new one.
    elaMsg->setCaption(QString());
    // runQuery fills the order grid itself and returns the sums. The ok flag keeps a failed query
    // from being reported as one that found nothing.
    const QryPMData::Totals t = QryPMData::runQuery(m_conn, *fgOrder->grid(), criteria());
    if (t.ok && t.rows == 0)
        showMessage(QStringLiteral("無資料"));
    fgOrder->autoSize(0, OColCount - 1);
    txtTotalAmt->setText(MoneyRules::shown(t.net));
    txtTotalTAX->setText(MoneyRules::shown(t.tax));
    // The last box is the sum of the other two: net 1000 and tax 50 show 1050.
    txtTotalAmtInTax->setText(MoneyRules::shown(t.net + t.tax));
}

// The items are cut back to the heading before the row is checked, so a move to the heading or an
// emptied list never leaves another order's lines standing. With 4 grid rows, new rows 1 to 3 load
// items; 0, 4 and negative rows do not.
void fmQryPM::fgOrder_AfterRowColChange(int newRow)
{
    GridModel& items = *fgItem->grid();
    items.setRows(1);
    const GridModel& orders = *fgOrder->grid();
    if (orders.rows() <= 1 || newRow < 1 || newRow >= orders.rows())
        return;
    QryPMData::loadItems(m_conn, items, orders.textMatrix(newRow, OColNo));
    if (items.rows() > 1)
        fgItem->autoSize(0, IColCount - 1);
}

void fmQryPM::fgOrder_Sort(int col)
{
    GridModel& orders = *fgOrder->grid();
    if (orders.rows() <= 1 || col < 0 || col >= OColCount)
        return;
    // A new column starts ascending and a repeated click turns the order round. As m_sortCol
    // starts at -1, clicks on columns 2, 2, 5 sort ascending, descending, ascending.
    m_sortAscending = col == m_sortCol ? !m_sortAscending : true;
    m_sortCol = col;
    QryPMData::sortOrders(orders, col, m_sortAscending);
    // Sorting moves the orders under the current row, so the lines shown might belong to another
    // order. They are dropped, and the current row then goes to the heading.
    if (fgItem->grid()->rows() > 1)
        fgItem->grid()->setRows(1);
    orders.setRow(0);
}

int fmQryPM::currentOrderRow() const
{
    // The order the clerk sees selected: after a query the first order is
    // current in the hidden number column, where no line shows as selected.
    return fgOrder->selectedRow();
}

void fmQryPM::cmdUpdate_Click()
{
    elaMsg->setCaption(QString());
    const int row = currentOrderRow();
    if (row < 0)
        return;
    const QString no = fgOrder->grid()->textMatrix(row, OColNo);
    // The order is named by its number alone, so the store passed is empty. When the window does
    // not open, the list and its selection stay as they are.
    if (!OpenForm(QStringLiteral("fmOrder.ShowForm"), CurrentStore(), {{QStringLiteral("orderNo"), no}}))
        return;
    // The order may have been changed or deleted in its window, so the list is read again. The old
    // row could now hold another order, hence the move to the heading.
    cmdQry_Click();
    fgOrder->grid()->setRow(0);
}

void fmQryPM::cmdQryCustOrder_Click()
{
    elaMsg->setCaption(QString());
    const int row = currentOrderRow();
    if (row < 0)
        return;
    // The store comes from the selected row and not from the criteria boxes, which may be blank
    // while the list covers many stores.
    CurrentStore store;
    store.corpName = NameIn(*fgOrder->grid(), row, OColCorp);
    store.custName = NameIn(*fgOrder->grid(), row, OColCust);
    OpenForm(QStringLiteral("fmCustRecQry.FormShow"), store);
}

// Hands the selected order and its lines over as the grids show them, without reading the database
// again. The item grid must therefore still hold the lines of that order, which
// fgOrder_AfterRowColChange sees to.
void fmQryPM::cmdPrintPM_Click()
{
    const int row = currentOrderRow();
    if (row < 0)
        return;
    const GridModel& orders = *fgOrder->grid();
    const GridModel& items = *fgItem->grid();
    QVariantList lines;
    // Row 0 is the heading and is skipped. Each line becomes one list element of four texts in the
    // order name, price, quantity, amount: three items give three elements, not twelve.
    for (int r = 1; r < items.rows(); ++r)
        lines << QVariant(QStringList{items.textMatrix(r, IColName), items.textMatrix(r, IColPrice),
                                      items.textMatrix(r, IColQty), items.textMatrix(r, IColAmt)});
    CurrentStore store;
    store.corpName = NameIn(orders, row, OColCorp);
    store.custName = NameIn(orders, row, OColCust);
    // The delivery slip is the shipment posting's: it gets the row as shown.
    const QVariantMap extra{{QStringLiteral("orderNo"), orders.textMatrix(row, OColNo)},
                            {QStringLiteral("company"), store.corpName},
                            {QStringLiteral("store"), store.custName},
                            {QStringLiteral("shipDate"), orders.textMatrix(row, OColSendDate)},
                            {QStringLiteral("total"), orders.textMatrix(row, OColNet)},
                            {QStringLiteral("tax"), orders.textMatrix(row, OColTax)},
                            {QStringLiteral("gross"), orders.textMatrix(row, OColGross)},
                            {QStringLiteral("mark"), orders.textMatrix(row, OColMark)},
                            {QStringLiteral("items"), lines},
                            {QStringLiteral("elaMsg"), QVariant::fromValue<QObject*>(elaMsg)}};
    // The status line travels in the map as a bare pointer and stays owned by this window. Here a
    // false result is told to the clerk, while the other two row buttons stay silent.
    if (!OpenForm(QStringLiteral("fmQryPM.cmdPrintPM"), store, extra))
        showMessage(QStringLiteral("not available yet"));
}

// Takes the same clearing steps as loadEmpty but without centring the window or calling
// emptyOrders.
void fmQryPM::cmdClear_Click()
{
    ClearForm(this);
    chkNoSend->setChecked(false);
}

// Ends the exec in ShowForm or ShowQryCust. The window is not deleted, because sharedForm hands it
// out again at the next opening.
void fmQryPM::cmdCancel_Click()
{
    hide();
    done(QDialog::Accepted);
}

// Turning the switch on empties the ship date range; turning it off does not bring the dates back.
// The focus moves on in both cases.
void fmQryPM::chkNoSend_Click()
{
    if (chkNoSend->isChecked()) {
        txtSendDateB->clear();
        txtSendDateE->clear();
    }
    focusNextChild();
}

// Reads the data anew from the criteria, so it needs no query to have been run first. An outcome
// other than NoData or Ok shows neither message nor preview.
void fmQryPM::cmdPrint_Click()
{
    const QryPMData::Report r = QryPMData::detailReport(m_conn, criteria());
    if (r.outcome == QryPMData::Outcome::NoData)
        showMessage(QStringLiteral("無資料"));
    if (r.outcome == QryPMData::Outcome::Ok)
        showReport(QString::fromUtf8(kDetailTitle), r.script);
}

// Works like cmdPrint_Click, with one more outcome: NoLines has its own message, apart from
// finding no data at all.
void fmQryPM::cmdPrintSum_Click()
{
    const QryPMData::Report r = QryPMData::summaryReport(m_conn, criteria());
    if (r.outcome == QryPMData::Outcome::NoData)
        showMessage(QStringLiteral("無資料"));
    else if (r.outcome == QryPMData::Outcome::NoLines)
        showMessage(QStringLiteral("無明細資料"));
    if (r.outcome == QryPMData::Outcome::Ok)
        showReport(QString::fromUtf8(kSummaryTitle), r.script);
}

// The preview is shared, so the title is set for every report or the last one's would remain. The
// orientation is set before StartDoc, the script draws between StartDoc and EndDoc, and the window
// is shown only once the document is complete.
void fmQryPM::showReport(const QString& title, const ReportScript& script)
{
    frmPrint* preview = frmPrint::instance();
    preview->fvHeader = title;
    preview->vsp->setOrientation(0);
    preview->vsp->StartDoc();
    script.play(*preview->vsp);
    preview->vsp->EndDoc();
    ShowReportPreview(QStringLiteral("frmPrint"));
}

void fmQryPM::txtCorpName_DblClick()
{
    frmCombo::ShowPick(OrderRules::companyPickSql(), txtCorpName);
    focusNextChild();
}

// The store list is made for one company, so without a company nothing opens and the focus stays.
// NameIn is used as in criteria(), so the list and the query see the same company name.
void fmQryPM::txtCustName_DblClick()
{
    if (NameIn(txtCorpName).isEmpty())
        return;
    frmCombo::ShowPick(OrderRules::storePickSql(NameIn(txtCorpName)), txtCustName);
    focusNextChild();
}

void fmQryPM::txtUser_DblClick()
{
    frmCombo::ShowPick(OrderRules::staffPickSql(), txtUser);
    focusNextChild();
}

// Turns double clicks on the criteria boxes into pick lists or the date picker. Returning true
// consumes the click, so the box does not also select the word under the pointer; all other events
// go on to QDialog.
bool fmQryPM::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(o, e);
    if (o == txtCorpName)
        txtCorpName_DblClick();
    else if (o == txtCustName)
        txtCustName_DblClick();
    else if (o == txtUser)
        txtUser_DblClick();
    else if (o == txtSendDateB || o == txtSendDateE || o == txtOrderDateB || o == txtOrderDateE) {
        // The cast holds because o has just been matched with one of the four date boxes.
        PickDateInto(static_cast<QLineEdit*>(o));
        focusNextChild();
    } else
        return QDialog::eventFilter(o, e);
    return true;
}
