/*
 * Asks for a customer, a store, a range of ship dates and a choice of products, and prints one of
 * four shipment reports from them. ShowForm keeps one window between calls and shows it modally.
 * Each print button passes its report kind to print(), which gathers criteria() and
 * chosenProducts(), has ShipmentReports build a script and plays it into one of two preview
 * windows. The product list is read once, when the window is built, so a window that was merely
 * hidden comes back with the same list.
 */
#include "shipping/fmQryPM2.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"
#include "dialogs/DateBoxes.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The QPointer turns null by itself when the window is destroyed, through deleteLater() in
// closeEvent or along with its parent, so ShowForm can tell a hidden window from a destroyed one.
QPointer<fmQryPM2>& sharedForm()
{
    static QPointer<fmQryPM2> form;
    return form;
}
} // namespace

bool fmQryPM2::ShowForm()
{
    // Without a connection there is nothing to bind m_conn to, so no window is made and the caller
    // gets false. True says only that the window was shown, not that anything was printed.
    if (!gConn)
        return false;
    QPointer<fmQryPM2>& form = sharedForm();
    if (!form)
        form = new fmQryPM2(*gConn, gMainForm);
    form->load();
    // Returns once the window is hidden or closed. After the close box the form is due for
    // deletion, so nothing may use it past this call.
    form->exec();
    return true;
}

fmQryPM2::fmQryPM2(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conn(conn)
{
    setObjectName(QStringLiteral("fmQryPM2"));
    setWindowTitle(QStringLiteral("耗材出貨查詢"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    lblHead = new QLabel(QStringLiteral("耗材出貨查詢"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setAlignment(Qt::AlignCenter);
    lblHead->setFont(QFont(QStringLiteral("標楷體"), 18));
    lblHead->setProperty("Tag", QStringLiteral("18"));
    outer->addWidget(lblHead);

    auto* middle = new QHBoxLayout;
    auto* left = new QGridLayout;
    txtCorpName = NamedBox(this, "txtCorpName");
    txtCustName = NamedBox(this, "txtCustName");
    txtSendDateB = NamedBox(this, "txtSendDateB");
    txtSendDateE = NamedBox(this, "txtSendDateE");
    for (QLineEdit* b : {txtCorpName, txtCustName, txtSendDateB, txtSendDateE}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Base, VbColor(kEditBackColor));
        b->setPalette(p);
    }
    txtSendDateB->setText(QStringLiteral("2005/01/01"));
    txtSendDateE->setText(QStringLiteral("2005/01/01"));
    left->addWidget(new QLabel(QStringLiteral("客戶名稱"), this), 0, 0);
    left->addWidget(txtCorpName, 0, 1, 1, 3);
    left->addWidget(new QLabel(QStringLiteral("分店名稱"), this), 1, 0);
    left->addWidget(txtCustName, 1, 1, 1, 3);
    left->addWidget(new QLabel(QStringLiteral("送貨日期"), this), 2, 0);
    left->addWidget(txtSendDateB, 2, 1);
    left->addWidget(new QLabel(QStringLiteral("～"), this), 2, 2);
    left->addWidget(txtSendDateE, 2, 3);
    fgProd = NamedGrid(this, "fgProd");
    left->addWidget(fgProd, 3, 0, 1, 4);
    chkSelectAllProd = NamedCheck(this, "chkSelectAllProd", QStringLiteral("選擇所有耗材"));
    left->addWidget(chkSelectAllProd, 4, 0, 1, 4);
    middle->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    cmdPrintSum = NamedButton(this, "cmdPrintSum", QStringLiteral("列印彙總表(依日期)"));
    cmdPrintSum2 = NamedButton(this, "cmdPrintSum2", QStringLiteral("列印彙總表"));
    cmdPrintSum3 = NamedButton(this, "cmdPrintSum3", QStringLiteral("列印彙總表(依客戶)"));
    cmdPrint = NamedButton(this, "cmdPrint", QStringLiteral("列印明細表"));
    cmdClear = NamedButton(this, "cmdClear", QStringLiteral("清除列印條件"));
    for (QPushButton* b : {cmdPrintSum, cmdPrintSum2, cmdPrintSum3, cmdPrint, cmdClear})
        right->addWidget(b);
    right->addStretch();
    middle->addLayout(right);
    outer->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("離開"));
    cmdCancel->setProperty("CausesValidation", false);
    bottom->addWidget(elaMsg, 1);
    bottom->addWidget(cmdCancel);
    outer->addLayout(bottom);

    connect(cmdPrint, &QPushButton::clicked, this, &fmQryPM2::cmdPrint_Click);
    connect(cmdPrintSum, &QPushButton::clicked, this, &fmQryPM2::cmdPrintSum_Click);
    connect(cmdPrintSum2, &QPushButton::clicked, this, &fmQryPM2::cmdPrintSum2_Click);
    connect(cmdPrintSum3, &QPushButton::clicked, this, &fmQryPM2::cmdPrintSum3_Click);
    connect(cmdClear, &QPushButton::clicked, this, &fmQryPM2::cmdClear_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmQryPM2::cmdCancel_Click);
    for (QLineEdit* b : {txtCorpName, txtCustName, txtSendDateB, txtSendDateE}) {
        SelectTextOnEntry(b);
        InstallKeyToTab(b);
        // Routes double-clicks on the four boxes to eventFilter, which opens the pick list or the
        // date picker; QLineEdit has no signal for them.
        b->installEventFilter(this);
    }
    for (QLineEdit* b : {txtSendDateB, txtSendDateE})
        connect(AttachDateCheck(b), &FieldCheck::refused, this,
                [this](QWidget*) { showMessage(QStringLiteral("日期格式錯誤")); });
    // Comes last because it sets the font on the finished window and fills fgProd, which must
    // exist by then. It runs once for each window built, not at each showing.
    InitFrom();
    resize(720, 560);
}

fmQryPM2::~fmQryPM2() = default;

void fmQryPM2::InitFrom()
{
    ApplyFont(this, true);
    GridModel& g = *fgProd->grid();
    g.setFixedRows(1);
    g.setRows(1);
    g.setFormatString(QStringLiteral("編號|耗材"));
    g.setFixedCols(0);
    for (int c = 0; c < 2; ++c) {
        g.setColAlignment(c, GridModel::AlignLeft);
        g.setFixedAlignment(c, GridModel::AlignCenter);
    }
    fgProd->setWholeRowSelection(true);
    fgProd->setRowChoice(RowChoice::Marks);
    gSQL = QStringLiteral("Select Code , Dscp From xxCode ") + QStringLiteral(" Where Codetype = 'ProdList' ")
        + NullsFirstOrder(QStringLiteral(" Order by Code "));
    LoadFG(g, gSQL);
    // Set after loading, so that the grid ends with just the two columns of the heading, which are
    // the two chosenProducts reads.
    g.setCols(2);
    fgProd->autoSize(0, 1);
    // The list starts with nothing chosen; the current row is no choice.
    fgProd->clearSelection();
}

// Runs at every showing, for a new window as well as for one hidden earlier. The products come
// from InitFrom and are not read again here.
void fmQryPM2::load()
{
    ClearForm(this);
    CenterForm(this);
}

ShipmentReportRules::Criteria fmQryPM2::criteria() const
{
    return {NameIn(txtCorpName), NameIn(txtCustName), txtSendDateB->text(), txtSendDateE->text()};
}

QList<ShipmentReports::Product> fmQryPM2::chosenProducts() const
{
    const GridModel& g = *fgProd->grid();
    // A half-ticked box counts as ticked, since only Unchecked leaves the choice to the rows.
    const bool all = chkSelectAllProd->checkState() != Qt::Unchecked;
    QList<ShipmentReports::Product> out;
    const QList<int> chosen = fgProd->selectedRows();
    // Walks the grid, not the selection, so the products come out in grid order whatever order the
    // rows were marked in. Starting at fixedRows() leaves the heading out. With nothing chosen the
    // list is empty, and ShipmentReports::build gets it as such.
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (!all && !chosen.contains(r))
            continue;
        out.append({g.textMatrix(r, 0), g.textMatrix(r, 1)});
    }
    return out;
}

void fmQryPM2::showMessage(const QString& text)
{
    gMsg = text;
    DispElaMsg(*elaMsg, text);
}

// Shared by the four print buttons. The inner block ends BusyWindow before the preview opens;
// blank is declared outside it because the last line still needs it.
void fmQryPM2::print(ShipmentReports::Kind kind)
{
    PreviewForm* preview = nullptr;
    bool blank = false;
    {
        // A report over many products and lines takes a while: the
        // hourglass, and no clicks on the window until it is laid out.
        BusyWindow busy(this);
        const ShipmentReports::Report r = ShipmentReports::build(m_conn, kind, criteria(), chosenProducts());
        // Nothing to show: no preview window is fetched or opened, and leaving the block ends the
        // busy state.
        if (!r.show)
            return;
        blank = r.blankPreview;
        preview = blank ? static_cast<PreviewForm*>(frmVSPBlank::instance())
                        : static_cast<PreviewForm*>(frmPrint::instance());
        if (!blank)
            preview->fvHeader = r.header;
        preview->vsp->setOrientation(0);
        // The script has to play between StartDoc and EndDoc, which open and close the document.
        preview->vsp->StartDoc();
        r.script.play(*preview->vsp);
        preview->vsp->EndDoc();
    }
    // The name must stand for the window that was filled above, so both choices hang on blank.
    ShowReportPreview(blank ? QStringLiteral("frmVSPBlank") : QStringLiteral("frmPrint"));
}

void fmQryPM2::cmdPrint_Click()
{
    print(ShipmentReports::Kind::Detail);
}

void fmQryPM2::cmdPrintSum_Click()
{
    print(ShipmentReports::Kind::ByDate);
}

void fmQryPM2::cmdPrintSum2_Click()
{
    print(ShipmentReports::Kind::OneTable);
}

void fmQryPM2::cmdPrintSum3_Click()
{
    print(ShipmentReports::Kind::ByCustomer);
}

void fmQryPM2::cmdClear_Click()
{
    ClearForm(this);
}

// Hides without destroying: sharedForm still points at the window, and the next ShowForm uses it
// again. done() ends the exec() in which ShowForm is waiting.
void fmQryPM2::cmdCancel_Click()
{
    hide();
    done(QDialog::Accepted);
}

// deleteLater() waits for the event loop, so the window is still whole while QDialog::closeEvent
// rejects the dialog and thereby ends exec().
void fmQryPM2::closeEvent(QCloseEvent* e)
{
    // Closed with the close box: loaded afresh at the next opening.
    deleteLater();
    QDialog::closeEvent(e);
}

// The focus moves on after the pick whatever came of it, since no result of ShowPick is looked at.
void fmQryPM2::txtCorpName_DblClick()
{
    gSQL = QStringLiteral(" Select Distinct CorpName From CustData ");
    frmCombo::ShowPick(gSQL, txtCorpName);
    focusNextChild();
}

void fmQryPM2::txtCustName_DblClick()
{
    // Stores are picked within one company, so without a company no list opens and the focus stays
    // put.
    if (NameIn(txtCorpName).isEmpty())
        return;
    gSQL = QStringLiteral("Select Distinct CustName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(NameIn(txtCorpName));
    frmCombo::ShowPick(gSQL, txtCustName);
    focusNextChild();
}

// A double-click on one of the four boxes is used up by returning true, so the line edit does not
// also select the word under the mouse. That holds for the store box even when no company is given
// and no list opens. Everything else goes on to QDialog.
bool fmQryPM2::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(o, e);
    if (o == txtCorpName)
        txtCorpName_DblClick();
    else if (o == txtCustName)
        txtCustName_DblClick();
    else if (o == txtSendDateB || o == txtSendDateE) {
        // The cast needs o to be a QLineEdit, which the test above it settles.
        PickDateInto(static_cast<QLineEdit*>(o));
        focusNextChild();
    } else
        return QDialog::eventFilter(o, e);
    return true;
}
