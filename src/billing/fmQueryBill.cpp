/*
 * Shows payment slips in a grid and lets the clerk edit amounts, record or undo payment, void or
 * restore, enter invoice numbers, reprint a slip, print the list and hand bills on to sales. The
 * filter boxes become a Filters value, QueryBillData::query fills m_list from it, and fgList
 * displays m_list. Hiding and colour are derived from the rows, so they are applied again after
 * the rows change. Other consoles may change the same bills, so the amount, payment and void
 * writes carry the values the clerk saw, and a mismatch is read back and told to him. The grid's
 * cells are updated after the database has accepted the change. The program shares one form:
 * hiding it keeps its state, closing it destroys it.
 */
#include "billing/fmQueryBill.h"

#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/QueryBillData.h"
#include "billing/QueryBillRules.h"
#include "core/basADODB.h"
#include "core/CurrentStore.h"
#include "core/FormOpeners.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmMsg.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "records/RecordSql.h"
#include "records/fdBill.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace QueryBillRules;

namespace {

// A QPointer because closeEvent lets Qt delete the form: it turns null by itself then, and
// instance() makes a new form instead of handing out a dangling pointer.
QPointer<fmQueryBill> g_form;

bool notice(const QString& text)
{
    return SureMsg(text, QStringLiteral("訊息視窗"), QStringLiteral("N"));
}

// Callers take false as "do nothing" and return before any write, so a question has to come ahead
// of the database call it guards.
bool question(const QString& text)
{
    return SureMsg(text, QStringLiteral("訊息視窗"), QStringLiteral("Y"));
}

} // namespace

// Returns null when there is no form yet and no central connection, so callers must test the
// result. A form that exists is returned as it is, with the connection it was built on.
fmQueryBill* fmQueryBill::instance()
{
    if (!g_form && gConn)
        g_form = new fmQueryBill(*gConn, gMainForm);
    return g_form.data();
}

// Loads before it shows, so a refused call does not bring the window up. The shared form has
// already been cleared by loadByCust at that point, even when false comes back for an empty
// company or store.
bool fmQueryBill::ShowByCust(const QString& pvCorpName, const QString& pvCustName)
{
    fmQueryBill* f = instance();
    if (!f || !f->loadByCust(pvCorpName, pvCustName))
        return false;
    f->showMaximized();
    // Already open behind the main window, it comes forward to take the
    // clerk's keys.
    f->raise();
    f->activateWindow();
    return true;
}

fmQueryBill::fmQueryBill(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      m_conn(conn)
{
    setObjectName(QStringLiteral("fmQueryBill"));
    setWindowTitle(QStringLiteral("fmQueryBill"));
    QFont f = font();
    f.setFamily(QStringLiteral("新細明體"));
    f.setPointSize(12);
    setFont(f);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    elaHead->setCaption(QStringLiteral("查詢/補印繳費單"));
    QFont headFont(QStringLiteral("標楷體"), 18);
    elaHead->setFont(headFont);
    elaHead->setMinimumHeight(40);
    outer->addWidget(elaHead);

    tagPage = new QTabWidget(this);
    tagPage->setObjectName(QStringLiteral("tagPage"));
    auto* pageList = new QWidget(tagPage);
    pageEInv = new QWidget(tagPage);
    tagPage->addTab(pageList, QStringLiteral("查詢/補印"));
    tagPage->addTab(pageEInv, QStringLiteral("電子發票作業"));
    // Both pages are built before elaMsg exists, and showMessage dereferences elaMsg. Building a
    // page must therefore not report anything; the checks and slots connected there reach elaMsg
    // later, when they run.
    buildListPage(pageList);
    buildEInvPage(pageEInv);
    tagPage->setCurrentIndex(1);
    outer->addWidget(tagPage, 1);

    auto* bar = new ElasticPanel(this);
    bar->setObjectName(QStringLiteral("elaSBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(2, 2, 2, 2);
    elaMsg = new ElasticPanel(bar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    cmdCancel = NamedButton(bar, "cmdCancel", QStringLiteral("離開"));
    cmdCancel->setProperty("CausesValidation", false);
    barRow->addWidget(elaMsg, 1);
    barRow->addWidget(cmdCancel);
    outer->addWidget(bar);
    connect(cmdCancel, &QPushButton::clicked, this, &fmQueryBill::cmdCancel_Click);

    SelectTextOnEntry(this);
    InstallKeyToTab(this);
    resize(1000, 700);
}

fmQueryBill::~fmQueryBill() = default;

// Builds the widgets, then the connections, then the date checks and event filters, because each
// later step uses pointers set by an earlier one. Of the paired bill-date boxes this page owns
// index 1; filters() and buildReport() read that index, while eventFilter() serves index 0 as
// well.
void fmQueryBill::buildListPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    v->addLayout(g);
    auto box = [page](const char* name, quint32 color) {
        QLineEdit* b = NamedBox(page, name);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, VbColor(color));
        b->setPalette(p);
        return b;
    };
    // The values are in Visual Basic's order, blue before green before red. 0x00C0FFFF is thus
    // blue C0, green FF, red FF, a pale yellow; read as RGB it would come out as pale cyan.
    constexpr quint32 kYellow = 0x00C0FFFF, kWhite = 0x00FFFFFF, kCyan = 0x00FFFFC0;
    txtCorpName = box("txtCorpName", kYellow);
    txtCustName = box("txtCustName", kWhite);
    txtUserID = box("txtUserID", kYellow);
    txtDueDateB = box("txtDueDateB", kYellow);
    txtDueDateE = box("txtDueDateE", kYellow);
    txtBillDateB[1] = box("txtBillDateB_1", kYellow);
    txtBillDateE[1] = box("txtBillDateE_1", kYellow);
    // With neither option set, filters() gives evOnly false, the same as choosing "全部". Code that
    // reads the choice should test optBillType[1] rather than expect one of the two to be checked.
    optBillType[0] = new QRadioButton(QStringLiteral("全部"), page);
    optBillType[0]->setObjectName(QStringLiteral("optBillType_0"));
    optBillType[1] = new QRadioButton(QStringLiteral("電子發票交費單"), page);
    optBillType[1]->setObjectName(QStringLiteral("optBillType_1"));
    for (QRadioButton* o : optBillType) {
        QPalette p = o->palette();
        p.setColor(QPalette::Window, VbColor(kCyan));
        o->setPalette(p);
        o->setAutoFillBackground(true);
    }
    // Neither is set at load; once one is, a click on it keeps it set (the two
    // are exclusive as the page's only option buttons).
    cmdExportSale = NamedButton(page, "cmdExportSale", QStringLiteral("轉入銷售單"));
    cmdPrintRpt = NamedButton(page, "cmdPrintRpt", QStringLiteral("列印"));
    cmdQuery = NamedButton(page, "cmdQuery", QStringLiteral("查詢"));
    for (QLineEdit* b : {txtDueDateB, txtDueDateE, txtBillDateB[1], txtBillDateE[1]})
        b->setAlignment(Qt::AlignCenter);

    g->addWidget(new QLabel(QStringLiteral("客戶名稱"), page), 0, 0);
    g->addWidget(txtCorpName, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("分店名稱"), page), 0, 4);
    g->addWidget(txtCustName, 0, 5, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("作業人員"), page), 0, 8);
    g->addWidget(txtUserID, 0, 9);
    g->addWidget(new QLabel(QStringLiteral("繳費期限"), page), 1, 0);
    g->addWidget(txtDueDateB, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("~至~"), page), 1, 2);
    g->addWidget(txtDueDateE, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("繳費日期"), page), 1, 4);
    g->addWidget(txtBillDateB[1], 1, 5);
    g->addWidget(new QLabel(QStringLiteral("~至~"), page), 1, 6);
    g->addWidget(txtBillDateE[1], 1, 7);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(optBillType[0]);
    row3->addWidget(optBillType[1]);
    row3->addStretch();
    row3->addWidget(cmdExportSale);
    row3->addWidget(cmdPrintRpt);
    row3->addWidget(cmdQuery);
    v->addLayout(row3);

    // The columns are laid out in m_list before the grid is made over it, and fitColumns() further
    // down needs both fgList and the final column count.
    QueryBillData::layoutGrid(m_list);
    fgList = NamedGrid(page, "fgList", &m_list);
    fgList->setWholeRowSelection(true);
    // A multi-select list box: a click selects that row alone and makes it
    // current, Ctrl adds or drops a row, Shift a run of rows.
    fgList->setRowChoice(RowChoice::Several);
    fgList->setEditable(true);
    // A refused edit leaves the editor open with the clerk's text, which the amount check relies
    // on for a second Enter. The path that should drop the text has to call endRefusedEdit()
    // itself.
    fgList->setKeepRefusedEdit(true);
    fgList->horizontalHeader()->setSectionsClickable(true);
    // Fixed stops the user from dragging column widths; they come from fitColumns(), which
    // therefore has to run after cell texts change.
    fgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->addWidget(fgList, 1);
    fitColumns();

    chkPaid = NamedCheck(page, "chkPaid", QStringLiteral("已付款"));
    chkVoid = NamedCheck(page, "chkVoid", QStringLiteral("作廢"));
    for (QCheckBox* c : {chkPaid, chkVoid}) {
        QPalette p = c->palette();
        p.setColor(QPalette::Window, VbColor(kCyan));
        c->setPalette(p);
        c->setAutoFillBackground(true);
    }
    cmdInvoice = NamedButton(page, "cmdInvoice", QStringLiteral("開立發票"));
    cmdPaid = NamedButton(page, "cmdPaid", QStringLiteral("收款"));
    cmdVoid = NamedButton(page, "cmdVoid", QStringLiteral("作廢"));
    cmdPrint = NamedButton(page, "cmdPrint", QStringLiteral("補印"));
    auto* row5 = new QHBoxLayout;
    // The list type is spelled out because check boxes and push buttons are different pointer
    // types, from which a plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{chkPaid, chkVoid, cmdInvoice, cmdPaid, cmdVoid, cmdPrint})
        row5->addWidget(w);
    row5->addStretch();
    v->addLayout(row5);

    connect(cmdQuery, &QPushButton::clicked, this, &fmQueryBill::cmdQuery_Click);
    // clicked is emitted for the user's own click and not for setChecked(), so code that sets
    // these boxes does not run the view switch. cmdQuery_Click passes both states to the query for
    // that reason too.
    connect(chkPaid, &QCheckBox::clicked, this, &fmQueryBill::chkPaid_Click);
    connect(chkVoid, &QCheckBox::clicked, this, &fmQueryBill::chkVoid_Click);
    connect(cmdInvoice, &QPushButton::clicked, this, &fmQueryBill::cmdInvoice_Click);
    connect(cmdPaid, &QPushButton::clicked, this, &fmQueryBill::cmdPaid_Click);
    connect(cmdVoid, &QPushButton::clicked, this, &fmQueryBill::cmdVoid_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fmQueryBill::cmdPrint_Click);
    connect(cmdPrintRpt, &QPushButton::clicked, this, &fmQueryBill::cmdPrintRpt_Click);
    connect(cmdExportSale, &QPushButton::clicked, this, &fmQueryBill::cmdExportSale_Click);
    connect(fgList, &FlexGrid::beforeEdit, this, &fmQueryBill::fgList_BeforeEdit);
    connect(fgList, &FlexGrid::validateEdit, this, &fmQueryBill::fgList_ValidateEdit);
    connect(fgList->horizontalHeader(), &QHeaderView::sectionClicked, this, &fmQueryBill::sortBy);

    attachDateCheck(txtDueDateB, QStringLiteral("繳費期限格式錯誤"), false);
    attachDateCheck(txtDueDateE, QStringLiteral("繳費期限格式錯誤"), false);
    attachDateCheck(txtBillDateB[1], QStringLiteral("日期格式錯誤"), true);
    attachDateCheck(txtBillDateE[1], QStringLiteral("日期格式錯誤"), true);
    for (QLineEdit* b :
         {txtCorpName, txtCustName, txtUserID, txtDueDateB, txtDueDateE, txtBillDateB[1], txtBillDateE[1]})
        b->installEventFilter(this);
}

// Attaches a check that accepts an empty box, since a missing date means no limit to check. With
// trimmed false, " 2024/05/01" is refused for its leading blank; with trimmed true the same text
// passes as 2024/05/01. Returning false tells FieldCheck that the entry is refused, after the
// reason has been shown.
void fmQueryBill::attachDateCheck(QLineEdit* box, const QString& refusal, bool trimmed)
{
    FieldCheck::attach(box, [this, refusal, trimmed](QWidget* w) {
        auto* b = static_cast<QLineEdit*>(w);
        if (b->text().trimmed().isEmpty())
            return true;
        // The due-date boxes judge the text as typed: blanks around a day refuse it.
        if (!trimmed && b->text() != b->text().trimmed()) {
            showMessage(refusal);
            return false;
        }
        // The date is judged in its separated form and that same form is put back into the box, so
        // filters() later reads exactly the text that passed. An empty result from dateAddSep
        // counts as a refusal.
        const QString withSep = dateAddSep(b->text().trimmed());
        if (!withSep.isEmpty() && BillSlip::ReadSlipDate(withSep).isValid()) {
            b->setText(withSep);
            return true;
        }
        showMessage(refusal);
        return false;
    });
}

// The e-invoice boxes get first say through einvKey. After that a double click on a watched box is
// consumed even when nothing opens, as for a store with no company entered, so the line edit's own
// word selection does not happen. F1 opens the calendar for the bill-date boxes but not for the
// due-date ones.
bool fmQueryBill::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return QDialog::eventFilter(o, e);
    if ((box == txtEICorpName || box == txtEIUserID) && einvKey(box, e))
        return true;
    const bool billDate
        = box == txtBillDateB[0] || box == txtBillDateB[1] || box == txtBillDateE[0] || box == txtBillDateE[1];
    const bool dueDate = box == txtDueDateB || box == txtDueDateE;
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (box == txtCorpName)
            pickList(box, QStringLiteral(" Select Distinct CorpName From CustData "));
        else if (box == txtCustName) {
            if (!NameIn(txtCorpName).isEmpty())
                pickList(box,
                         QStringLiteral("Select Distinct CustName From CustData ")
                             + QStringLiteral(" Where CorpName = ") + QuotName(NameIn(txtCorpName)));
        } else if (box == txtUserID)
            pickList(box, SQL_StaffNames());
        else if (billDate || dueDate)
            pickDate(box);
        return true;
    }
    if (e->type() == QEvent::KeyPress && billDate && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        pickDate(box);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// focusNextChild() moves on from whichever widget has the focus, so the box is focused first;
// otherwise the step would start from wherever the dialog left it. The focus moves on whether or
// not something was picked, unlike pickDate(), which stays put when the calendar is cancelled.
void fmQueryBill::pickList(QLineEdit* box, const QString& sql)
{
    frmCombo::ShowPick(sql, box);
    box->setFocus();
    focusNextChild();
}

void fmQueryBill::pickDate(QLineEdit* box)
{
    if (frmFgDate::PickDate()) {
        box->setText(frmFgDate::DATEPICKED);
        box->setFocus();
        focusNextChild();
    }
}

void fmQueryBill::showMessage(const QString& text)
{
    DispElaMsg(*elaMsg, text);
}

void fmQueryBill::fitColumns()
{
    fgList->autoSize(0, m_list.cols() - 1);
}

// Clears the form before testing the names, so old filters and text do not survive into the new
// store. True means that a query was run, not that it succeeded or found bills: cmdQuery_Click
// reports its own result and returns nothing.
bool fmQueryBill::loadByCust(const QString& corpName, const QString& custName)
{
    CenterForm(this);
    ClearForm(this);
    if (corpName.isEmpty() || custName.isEmpty())
        return false;
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    cmdQuery_Click();
    return true;
}

// Company and store go through NameIn while the other boxes are passed as raw text. The dates are
// expected to have been normalised by the checks from attachDateCheck.
Filters fmQueryBill::filters() const
{
    Filters f;
    f.corpName = NameIn(txtCorpName);
    f.custName = NameIn(txtCustName);
    f.userID = txtUserID->text();
    f.dueDateB = txtDueDateB->text();
    f.dueDateE = txtDueDateE->text();
    f.billDateB = txtBillDateB[1]->text();
    f.billDateE = txtBillDateE[1]->text();
    f.evOnly = optBillType[1]->isChecked();
    return f;
}

// Hidden rows are tracked by the grid by index, apart from m_list. This has to follow whatever
// reorders or refills the rows or changes the view switches, as the query, both check boxes and
// the sort do; otherwise the wrong bills stay hidden.
void fmQueryBill::syncHiddenRows()
{
    // From the last row up: a current bill hidden goes straight on to the
    // first bill shown below it, the rows below already as they will stay.
    for (int r = m_list.rows() - 1; r >= m_list.fixedRows(); --r)
        fgList->setGridRowHidden(r, QueryBillData::rowHidden(m_list, r));
}

void fmQueryBill::cmdQuery_Click()
{
    DisabledWindow off(this);
    // The amounts told to the clerk belong to the list being replaced. Left in place, one would be
    // taken ahead of the freshly read cell in fgList_ValidateEdit, and the next edit would be
    // compared with an outdated amount.
    m_toldAmount.clear();
    const bool ok = QueryBillData::query(m_conn, m_list, filters(), chkPaid->isChecked(), chkVoid->isChecked());
    // No column counts as sorted after a refill, so the first click on a header sorts ascending,
    // even on the column that was sorted last.
    m_sortCol = -1;
    syncHiddenRows();
    fitColumns();
    if (ok)
        showMessage(QStringLiteral("查詢完成"));
}

// Both view switches work on the rows already loaded and do not query again. The second argument
// of showState tells them apart: true is the paid switch, false the void one.
void fmQueryBill::chkPaid_Click()
{
    QueryBillData::showState(m_list, true, chkPaid->isChecked());
    syncHiddenRows();
}

void fmQueryBill::chkVoid_Click()
{
    QueryBillData::showState(m_list, false, chkVoid->isChecked());
    syncHiddenRows();
}

// Sorts by lifting the rows out of m_list, ordering the copies and adding them back. A list with
// fewer than two bills returns before the direction is touched. A second click on the same column
// reverses it; another column starts ascending.
void fmQueryBill::sortBy(int col)
{
    if (col < 0 || col >= m_list.cols() || m_list.rows() <= m_list.fixedRows() + 1)
        return;
    m_sortDescending = col == m_sortCol ? !m_sortDescending : false;
    m_sortCol = col;
    // A company or store spelled in another letter case is the same one: its
    // rows stay together, in the order they had.
    const bool names = col == ColCorpName || col == ColCustName;
    struct Row {
        QStringList cells;
        int data;
        QString key;
    };
    // The copies must be complete, cells and row data alike, because setRows() below cuts the list
    // down to its fixed rows and the bills are rebuilt from here alone.
    QList<Row> rows;
    for (int r = m_list.fixedRows(); r < m_list.rows(); ++r) {
        Row row{m_list.rowTexts(r), m_list.rowData(r), QString()};
        row.key = names ? NameKey(row.cells.value(col)) : row.cells.value(col);
        rows.append(row);
    }
    // Numeric mode compares runs of digits by value, so "A2" comes before "A10" where plain text
    // order would reverse them.
    QCollator collator;
    collator.setNumericMode(true);
    auto number = [](const QString& t, double* v) {
        QString s = t.trimmed();
        s.remove(QLatin1Char(','));
        bool ok = false;
        *v = s.toDouble(&ok);
        return ok;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Descending swaps the two operands instead of negating the result. Equal keys then still
        // compare false both ways, which std::stable_sort requires, and rows with equal keys keep
        // their order in both directions.
        const QString& x = m_sortDescending ? b.key : a.key;
        const QString& y = m_sortDescending ? a.key : b.key;
        double vx = 0, vy = 0;
        if (number(x, &vx) && number(y, &vy))
            return vx < vy;
        return collator.compare(x, y) < 0;
    });
    // The previous redraw state is saved and put back rather than set to true, so a caller that
    // had already switched drawing off keeps it off.
    const bool redraw = m_list.redraw();
    m_list.setRedraw(false);
    m_list.setRows(m_list.fixedRows());
    for (const Row& r : rows) {
        const int at = m_list.addRow(r.cells, r.data);
        colourRow(at);
    }
    m_list.setRedraw(redraw);
    syncHiddenRows();
}

QString fmQueryBill::cell(int row, int col) const
{
    return m_list.textMatrix(row, col);
}

// An empty or non-numeric cell yields 0, since toLongLong() returns 0 on failure. The key is read
// from the row itself, so it stays right after a sort, whereas a remembered row index would not.
qint64 fmQueryBill::keyOf(int row) const
{
    return cell(row, ColRNo).trimmed().toLongLong();
}

void fmQueryBill::colourRow(int row)
{
    m_list.setRowBackColor(row, stateColor(cell(row, ColFlag)));
}

int fmQueryBill::currentBillRow() const
{
    // Only the row the operator sees highlighted: not one a Ctrl+click
    // dropped from the selection, nor one a view switch hid.
    return fgList->selectedRow();
}

// For the button handlers: a negative result means that the clerk has already been told to choose
// a bill, so they just return. reprint() uses currentBillRow() instead and stays silent.
int fmQueryBill::chosenBillRow()
{
    const int row = currentBillRow();
    if (row < 0)
        showMessage(QStringLiteral("請先選擇一張繳費單"));
    return row;
}

QList<int> fmQueryBill::selectedRows() const
{
    // Ctrl+A also selects the rows the view switches hide: they are not drawn.
    return fgList->selectedRows();
}

// The grid as a whole is editable; this narrows it to the amount column by cancelling the edit
// before the editor opens.
void fmQueryBill::fgList_BeforeEdit(int, int col, bool& cancel)
{
    if (col != ColPayAmt) {
        showMessage(QStringLiteral("此欄位不可以變更"));
        cancel = true;
    }
}

// Checks the text, writes the amount, then sorts out a refused write. Say the cell shows 500,
// another console stored 600 and the clerk enters 700. The write expects 500 and is refused, 600
// is remembered and told, and the editor stays open. A second Enter expects 600 and goes through
// if the bill still has it. On success cancel is left alone, so the typed text becomes the cell's.
void fmQueryBill::fgList_ValidateEdit(int row, int col, QString& text, bool& cancel)
{
    if (col != ColPayAmt)
        return;
    if (!isAmountText(text)) {
        showMessage(QStringLiteral("金額必須為數字"));
        cancel = true;
        return;
    }
    // One database would round a fraction away and another keep it, while
    // the slip collects whole units only.
    if (!isWholeAmount(text)) {
        showMessage(QStringLiteral("金額必須為整數"));
        cancel = true;
        return;
    }
    // An amount out of range skips the database: written becomes Failed, now becomes Failed
    // without a read, and the last branch below ends the edit with the old amount back in the
    // cell.
    const std::optional<Money> amount = readAmount(text);
    if (!amount)
        showMessage(QStringLiteral("金額超出範圍"));
    const qint64 key = keyOf(row);
    // Written only over the amount the clerk saw: the cell's, or the one the
    // status line told after another console changed it.
    const Shown shown{cell(row, ColFlag), m_toldAmount.value(key, cell(row, ColPayAmt)), QString()};
    const QueryBillData::Moved written
        = amount ? QueryBillData::setAmount(m_conn, key, *amount, shown) : QueryBillData::Moved::Failed;
    if (written == QueryBillData::Moved::Done) {
        m_toldAmount.remove(key);
        return;
    }
    QStringList stored;
    // Only a write refused as NotAsShown is worth reading back. RowOutcome::Done here means that
    // the row was read, not that anything was stored.
    const RowOutcome now = written == QueryBillData::Moved::NotAsShown
        ? QueryBillData::readRow(m_conn, key, &stored, QStringLiteral("fmQueryBill_fgList_ValidateEdit"))
        : RowOutcome::Failed;
    if (now == RowOutcome::Gone) {
        // The bill was deleted since the list was read: the amount is
        // nowhere, and the clerk keeps it in the editor.
        showMessage(goneMessage());
        cancel = true;
    } else if (now == RowOutcome::Done) {
        // Another console changed the amount since: the clerk keeps what he
        // typed and is told the bill's; a second Enter writes over that.
        m_toldAmount.insert(key, stored.value(ColPayAmt));
        showMessage(QStringLiteral("此繳費單已被他人修改(金額:") + stored.value(ColPayAmt) + QStringLiteral(",入帳:")
                    + stateText(stored.value(ColFlag))
                    + QStringLiteral("),資料未存檔;再按Enter以輸入的金額存檔,按Esc放棄"));
        cancel = true;
    } else {
        // Nothing stored: the cell shows the bill's amount again, not the text.
        cancel = true;
        fgList->endRefusedEdit();
    }
}

// True means the stored bill still matches the listed row, and the caller may go on. Otherwise the
// caller must stop: a changed bill has been put into the row and explained, a deleted one has been
// announced, and a failed read returns false without a notice from here. voidButton selects the
// refusal that fits the button pressed.
bool fmQueryBill::billAsShown(int row, bool voidButton, const QString& tag)
{
    QStringList stored;
    switch (QueryBillData::readRow(m_conn, keyOf(row), &stored, tag)) {
    case RowOutcome::Failed:
        return false;
    case RowOutcome::Gone:
        notice(goneMessage());
        return false;
    case RowOutcome::Done:
        break;
    }
    // Taken before showStored() overwrites the row. The choice of message below depends on what
    // the clerk had been looking at, which is gone from the grid by then.
    const Shown shown = shownOf(m_list.rowTexts(row));
    if (asShown(shown, stored))
        return true;
    showStored(row, stored);
    // A bill shown open that is paid or void by now: the refusal its state
    // has, as if the list had shown it so.
    const bool shownOpen = !isPaid(shown.flag) && !isVoid(shown.flag);
    if (shownOpen && voidButton && isPaid(stored.value(ColFlag)))
        notice(QStringLiteral("交費單已收款,不能作廢此交費單"));
    else if (shownOpen && !voidButton && isVoid(stored.value(ColFlag)))
        notice(QStringLiteral("交費單已作廢,不能設定為收款狀態了"));
    else
        notice(changedMessage(stored));
    return false;
}

// Replaces every cell with the stored value; a column missing from stored becomes empty. The told
// amount is dropped because the cell now holds the current one, and the colour is redone because
// the state may have changed.
void fmQueryBill::showStored(int row, const QStringList& stored)
{
    for (int c = 0; c < ColCount; ++c)
        m_list.setTextMatrix(row, c, stored.value(c));
    m_toldAmount.remove(keyOf(row));
    colourRow(row);
    fitColumns();
}

// Turns the outcome of a write into go or stop; handlers touch the grid only after true. A plain
// failure is reported without reading again. For NotAsShown, billAsShown() explains the change
// itself and returns false, so the failure text appears only if the bill turns out to be
// unchanged.
bool fmQueryBill::moved(int row, QueryBillData::Moved outcome, bool voidButton, const QString& tag)
{
    if (outcome == QueryBillData::Moved::Done)
        return true;
    // Changed since the clerk's own look a moment ago (while he was asked):
    // told as then; the same bill still (a statement that failed) is a failure.
    if (outcome == QueryBillData::Moved::Failed || billAsShown(row, voidButton, tag))
        showMessage(QStringLiteral("作業失敗"));
    return false;
}

// Repeats until the number is stored, the clerk declines or the attempt fails. former is the
// number he believes the bill has. If the list showed none but another console stored one, the
// write is refused, that number becomes former and appears in the row, and the next round asks
// about it before trying again.
void fmQueryBill::cmdInvoice_Click()
{
    const int row = chosenBillRow();
    if (row < 0)
        return;
    QString former = cell(row, ColInvNo);
    QString entered;
    if (!frmANumKey::ShowInput2(&entered, QStringLiteral("請輸入發票號碼")))
        return;
    entered = entered.trimmed();
    for (;;) {
        const QString ask = invoiceQuestion(former, entered);
        if (!ask.isEmpty() && !question(ask))
            return;
        // A blank entry removes the invoice number, so it goes with an invalid date and both cells
        // end up empty.
        const QDate day = entered.isEmpty() ? QDate() : QDate::currentDate();
        if (QueryBillData::setInvoice(m_conn, keyOf(row), former, entered, day)) {
            m_list.setTextMatrix(row, ColInvNo, entered);
            m_list.setTextMatrix(row, ColInvDate,
                                 day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : QString());
            fitColumns();
            return;
        }
        // Another console gave the bill a number since the list was read:
        // the row shows the stored one, and the question names it.
        QStringList stored;
        const RowOutcome now
            = QueryBillData::readRow(m_conn, keyOf(row), &stored, QStringLiteral("fmQueryBill_cmdInvoice_Click"));
        if (now == RowOutcome::Gone) {
            showMessage(goneMessage());
            return;
        }
        // If the stored number is still former, nobody else changed it and the write failed for
        // another reason. Going round again would repeat the same attempt, so it stops here.
        if (now != RowOutcome::Done || stored.value(ColInvNo) == former) {
            showMessage(QStringLiteral("作業失敗"));
            return;
        }
        former = stored.value(ColInvNo);
        m_list.setTextMatrix(row, ColInvNo, former);
        m_list.setTextMatrix(row, ColInvDate, stored.value(ColInvDate));
        fitColumns();
    }
}

// The flag decides the action: a paid bill is offered a return to unpaid, a void one is refused,
// and an open one is settled with a picked date. The bill is compared with the database before any
// question, and the write carries the same shown values, so a change made while a dialog is open
// is caught by moved().
void fmQueryBill::cmdPaid_Click()
{
    const int row = chosenBillRow();
    if (row < 0)
        return;
    DisabledWindow off(this);
    const QString tag = QStringLiteral("fmQueryBill_cmdPaid_Click");
    // What is asked and written is the bill as the row shows it; a bill
    // another console changed since the list was read is shown as it is now.
    if (!billAsShown(row, false, tag))
        return;
    const Shown shown = shownOf(m_list.rowTexts(row));
    const qint64 key = keyOf(row);
    if (isPaid(shown.flag)) {
        if (!question(QStringLiteral("交費單已收款,是否要改為未收款的狀態?")))
            return;
        if (!moved(row, QueryBillData::unpay(m_conn, key, shown), false, tag))
            return;
        m_list.setTextMatrix(row, ColFlag, QString());
        m_list.setTextMatrix(row, ColPayDate, QString());
        colourRow(row);
        return;
    }
    if (isVoid(shown.flag)) {
        notice(QStringLiteral("交費單已作廢,不能設定為收款狀態了"));
        return;
    }
    QDate day;
    if (!frmFgDate::PickDate(QVariant(), &day))
        return;
    // DATEPICKED is a static shared by the date picks, so its text is copied before another dialog
    // opens. The QDate goes to the database, this text to the grid.
    const QString picked = frmFgDate::DATEPICKED;
    if (!question(settleQuestion(cell(row, ColBillNo), cell(row, ColCorpName), cell(row, ColCustName),
                                 cell(row, ColPayAmt), false)))
        return;
    if (!moved(row, QueryBillData::pay(m_conn, key, day, shown), false, tag))
        return;
    m_list.setTextMatrix(row, ColFlag, QStringLiteral("OK"));
    m_list.setTextMatrix(row, ColPayDate, picked);
    colourRow(row);
}

// Mirrors cmdPaid_Click with the roles exchanged: a paid bill is refused, a void one can be
// restored, and an open one is voided with a picked date. Restoring depends on the remark written
// at voiding, which holds the amount to bring back.
void fmQueryBill::cmdVoid_Click()
{
    const int row = chosenBillRow();
    if (row < 0)
        return;
    DisabledWindow off(this);
    const QString tag = QStringLiteral("fmQueryBill_cmdVoid_Click");
    if (!billAsShown(row, true, tag))
        return;
    const Shown shown = shownOf(m_list.rowTexts(row));
    const qint64 key = keyOf(row);
    if (isPaid(shown.flag)) {
        notice(QStringLiteral("交費單已收款,不能作廢此交費單"));
        return;
    }
    if (isVoid(shown.flag)) {
        if (!question(QStringLiteral("交費單已作廢,是否要取消作廢狀態?")))
            return;
        // The original amount exists in the remark's text. If it cannot be read from there, the
        // bill stays void and nothing is written, rather than being reopened with a guessed
        // amount.
        const std::optional<Money> amount = keptAmount(shown.remark);
        if (!amount) {
            showMessage(QStringLiteral("作業失敗"));
            return;
        }
        if (!moved(row, QueryBillData::unvoid(m_conn, key, *amount, shown), true, tag))
            return;
        m_list.setTextMatrix(row, ColFlag, QString());
        m_list.setTextMatrix(row, ColPayDate, QString());
        m_list.setTextMatrix(row, ColPayAmt, keptAmountText(shown.remark));
        m_list.setTextMatrix(row, ColRemark, QString());
        colourRow(row);
        return;
    }
    QDate day;
    if (!frmFgDate::PickDate(QVariant(), &day))
        return;
    if (!question(
            settleQuestion(cell(row, ColBillNo), cell(row, ColCorpName), cell(row, ColCustName), shown.amount, true)))
        return;
    // An amount of 1200 gives "原金額:1200". keptAmount() and keptAmountText() get the amount back
    // from this remark when the bill is restored, so a change to the wording has to be made on
    // both sides.
    const QString remark = QStringLiteral("原金額:") + shown.amount;
    if (!moved(row, QueryBillData::voidBill(m_conn, key, day, remark, shown), true, tag))
        return;
    m_list.setTextMatrix(row, ColFlag, QStringLiteral("作廢"));
    m_list.setTextMatrix(row, ColRemark, remark);
    colourRow(row);
}

// Reads the whole bill again by its key instead of printing the grid's cells, so the slip carries
// the stored data. Returns null when no bill is chosen or it cannot be read. The preview comes
// back finished but not shown; it deletes itself when closed, so callers must not keep the
// pointer.
frmVSPBlank* fmQueryBill::reprint()
{
    const int row = currentBillRow();
    if (row < 0)
        return nullptr;
    BillRec r;
    if (!QueryBillData::readBill(m_conn, keyOf(row), &r)) {
        notice(QStringLiteral("找不到你要補印的繳費單"));
        return nullptr;
    }
    auto* preview = new frmVSPBlank(gMainForm);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    BillSlip::StartSlipDoc(*preview->vsp);
    BillSlip::PrintBill(*preview->vsp, r);
    preview->vsp->EndDoc();
    showMessage(QStringLiteral("列印完成"));
    return preview;
}

void fmQueryBill::cmdPrint_Click()
{
    if (chosenBillRow() < 0)
        return;
    DisabledWindow off(this);
    // Override cursors stack, so each set needs its restore. It is restored before ShowPreview(),
    // or the preview would open under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmVSPBlank* preview = reprint();
    QApplication::restoreOverrideCursor();
    if (preview)
        ShowPreview(*preview);
}

// Prints the list as it is filtered on screen. An empty list gives null; a list whose bills are
// all hidden still gives a preview, with the title, filter lines and caption but no bills.
frmVSPBlank* fmQueryBill::buildReport()
{
    if (m_list.rows() <= m_list.fixedRows())
        return nullptr;
    auto* preview = new frmVSPBlank(gMainForm);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    ReportPrinter& vsp = *preview->vsp;
    vsp.setOrientation(0);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setLineSpacing(150);
    vsp.StartDoc();
    vsp.setTextAlign(7);
    vsp.setFontSize(14);
    vsp.Paragraph(QStringLiteral("繳費明細表"));
    vsp.setCurrentY(vsp.CurrentY() + 300);
    vsp.setTextAlign(6);
    vsp.setFontSize(10);
    ReportFilters rf;
    rf.userID = txtUserID->text();
    rf.dueDateB = txtDueDateB->text();
    rf.dueDateE = txtDueDateE->text();
    rf.billDateB = txtBillDateB[1]->text();
    rf.billDateE = txtBillDateE[1]->text();
    rf.evOnly = optBillType[1]->isChecked();
    for (const QString& line : reportFilterLines(rf))
        vsp.Paragraph(line);
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.setTextAlign(7);
    vsp.setFontSize(9);
    const TableRows caption = TableString::parseRows(reportCaptionRow(), vsp.colSep(), vsp.rowSep());
    // The caption goes out once as the body of its own table. Each shown bill then follows as a
    // one-row table with the same format string, which keeps the columns in line.
    vsp.AddTable(reportFormat(), TableRows(), caption, 0, 0, true);
    for (int r = m_list.fixedRows(); r < m_list.rows(); ++r) {
        if (QueryBillData::rowHidden(m_list, r))
            continue;
        // Cells as lists: a remark holding a separator stays in its cell.
        vsp.AddTable(reportFormat(), caption, TableRows{reportCells(m_list.rowTexts(r))}, 0, 0, true);
    }
    vsp.EndDoc();
    return preview;
}

void fmQueryBill::cmdPrintRpt_Click()
{
    if (m_list.rows() <= m_list.fixedRows())
        return;
    DisabledWindow off(this);
    if (frmVSPBlank* preview = buildReport())
        ShowPreview(*preview);
}

// Collects the selected bills that are not void and passes them on through OpenForm. If the
// selection is empty or holds only void bills, the opener still gets called, with an empty list.
void fmQueryBill::cmdExportSale_Click()
{
    using namespace QueryBillRules;
    if (m_list.rows() <= m_list.fixedRows()) {
        frmMsg::SHOWMSG(QStringLiteral("你在開玩笑嗎?"));
        return;
    }
    // The sales slips are the shipping folder's; it gets the selected bills
    // as listed and writes each bill's slip number as it stands (a new one,
    // or one another console wrote since) into the grid's 銷貨單號.
    QVariantList rows;
    for (int r : selectedRows()) {
        // A void bill is never sold.
        if (isVoid(m_list.textMatrix(r, ColFlag)))
            continue;
        // These key names are the contract with the receiving form. gridRow is an index into
        // m_list and holds only while the rows keep their order; rno identifies the bill itself.
        rows << QVariantMap{{QStringLiteral("gridRow"), r},
                            {QStringLiteral("rno"), m_list.textMatrix(r, ColRNo)},
                            {QStringLiteral("billNo"), m_list.textMatrix(r, ColBillNo)},
                            {QStringLiteral("corpName"), NameIn(m_list, r, ColCorpName)},
                            {QStringLiteral("custName"), NameIn(m_list, r, ColCustName)},
                            {QStringLiteral("billMonth"), m_list.textMatrix(r, ColMonth)},
                            {QStringLiteral("amount"), m_list.textMatrix(r, ColPayAmt)},
                            {QStringLiteral("billType"), m_list.textMatrix(r, ColBillType)},
                            {QStringLiteral("billDate"), m_list.textMatrix(r, ColBillDate)},
                            {QStringLiteral("saleNo"), m_list.textMatrix(r, ColSaleNo)}};
    }
    DisabledWindow off(this);
    // The list is passed as a pointer to a member of this form, so that slip numbers can be
    // written straight into it. The receiver does not own it and must not use it once this form is
    // gone.
    const QVariantMap extra{{QStringLiteral("rows"), rows},
                            {QStringLiteral("fgList"), QVariant::fromValue<QObject*>(&m_list)},
                            {QStringLiteral("saleNoCol"), int(ColSaleNo)}};
    if (!OpenForm(QStringLiteral("fmQueryBill.cmdExportSale"), CurrentStore{}, extra))
        showMessage(QStringLiteral("not available yet"));
}

// hide() does not go through closeEvent(), so the form, its filters and its list stay in memory
// and instance() returns the same object next time.
void fmQueryBill::cmdCancel_Click()
{
    hide();
}

// Qt tests the delete attribute after this handler has returned, so setting it here still takes
// effect for the close in progress.
void fmQueryBill::closeEvent(QCloseEvent* e)
{
    // The close box unloads the window (the next opening makes it afresh);
    // "離開" only hides it, also from a modal show.
    setAttribute(Qt::WA_DeleteOnClose);
    QDialog::closeEvent(e);
}
