/*
 * Gives one product a special price at the rows chosen in a list of companies and stores.
 * PriceOutline keeps which rows are chosen and hidden and does the database work; this window
 * passes clicks, searches and updates to it and then copies its state to the grid with showRows.
 * Any new handler that changes the outline's rows must call showRows too. Each opening builds a
 * new window, which reads the list in its constructor.
 */
#include "orders/fmSetPrice.h"

#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/Money.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCode.h"
#include "orders/PriceOutline.h"
#include "orders/SetPriceRules.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace SetPriceRules;

namespace {
constexpr quint32 kNameBackColor = 0x00FFC0C0; // light blue
const QColor kSelectedBack(0x00, 0x78, 0xD7);

// The chosen rows are the outline's and wear their own colours. The view's
// selection is only its current cell (the row clicked last): painted as
// selected, it would look chosen whether it is or not, so here it keeps the
// focus frame and nothing more. The view has already filled a selected
// cell's row panel with the highlight; that goes too.
class ChosenRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option is const, so a copy is changed. Base is filled in first to cover the highlight,
    // and the inherited paint then draws the cell over it; in the other order the fill would wipe
    // out the text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        if (plain.state & QStyle::State_Selected) {
            plain.state &= ~QStyle::State_Selected;
            painter->fillRect(plain.rect, plain.palette.brush(QPalette::Base));
        }
        QStyledItemDelegate::paint(painter, plain, index);
    }
};
} // namespace

bool fmSetPrice::ShowForm()
{
    if (!gConn)
        return false;
    // The window lives on the stack, so choices, search and prices end with this call. load must
    // come before exec, which blocks until the window closes.
    fmSetPrice form(*gConn, gMainForm);
    form.load();
    form.exec();
    return true;
}

fmSetPrice::fmSetPrice(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conn(conn)
{
    setObjectName(QStringLiteral("fmSetPrice"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    lblHead = new QLabel(QStringLiteral("特殊價格設定"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setAlignment(Qt::AlignCenter);
    outer->addWidget(lblHead);

    auto* head = new QGridLayout;
    txtSTKNo = NamedBox(this, "txtSTKNo");
    txtSTKName = NamedBox(this, "txtSTKName");
    txtSTKName->setReadOnly(true);
    QPalette p = txtSTKName->palette();
    p.setColor(QPalette::Base, VbColor(kNameBackColor));
    txtSTKName->setPalette(p);
    txtPrice = NamedBox(this, "txtPrice");
    cmdUPD = NamedButton(this, "cmdUPD", QStringLiteral("更新"));
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("離開"));
    cmdCancel->setProperty("CausesValidation", false);
    head->addWidget(new QLabel(QStringLiteral("耗材"), this), 0, 0);
    head->addWidget(txtSTKNo, 0, 1);
    head->addWidget(txtSTKName, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("價格"), this), 1, 0);
    head->addWidget(txtPrice, 1, 1);
    head->addWidget(cmdUPD, 1, 2);
    head->addWidget(cmdCancel, 1, 3);
    outer->addLayout(head);

    fgList = NamedGrid(this, "fgList");
    // A list to choose from, never edited in place.
    fgList->setItemDelegate(new ChosenRowsDelegate(fgList));
    outer->addWidget(fgList, 1);

    auto* findRow = new QHBoxLayout;
    txtFindText = NamedBox(this, "txtFindText");
    cmdFind = NamedButton(this, "cmdFind", QStringLiteral("尋找"));
    cmdViewData = NamedButton(this, "cmdViewData", QStringLiteral("檢視全部"));
    findRow->addWidget(txtFindText, 1);
    findRow->addWidget(cmdFind);
    findRow->addWidget(cmdViewData);
    outer->addLayout(findRow);

    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    outer->addWidget(elaMsg);

    connect(cmdUPD, &QPushButton::clicked, this, &fmSetPrice::cmdUPD_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmSetPrice::cmdCancel_Click);
    connect(cmdFind, &QPushButton::clicked, this, &fmSetPrice::cmdFind_Click);
    connect(cmdViewData, &QPushButton::clicked, this, &fmSetPrice::cmdViewData_Click);
    // The row under the pointer: a click on the heading is on no data row,
    // where the current row would be the one clicked last.
    connect(fgList, &FlexGrid::click, this, [this] { fgList_Click(fgList->mouseRow()); });

    for (QLineEdit* b : {txtSTKNo, txtPrice, txtFindText}) {
        SelectTextOnEntry(b);
        b->installEventFilter(this);
    }
    // txtFindText is left out here, because eventFilter takes Enter in that box as the start of a
    // search.
    InstallKeyToTab(txtSTKNo);
    InstallKeyToTab(txtPrice);
    // The check refuses a price by returning false, after saying why. cmdUPD_Click tests for a
    // price that is too fine once more before it stores anything.
    FieldCheck::attach(txtPrice, [this](QWidget* b) {
        const PriceCheck c = checkPrice(static_cast<QLineEdit*>(b)->text());
        if (c != PriceCheck::Ok)
            showMessage(SetPriceRules::checkMessage(c));
        return c == PriceCheck::Ok;
    });

    // The outline works on the grid of fgList, so the list must exist first, and InitForm uses the
    // outline at once. On closing, the member goes before the child widgets, so the outline does
    // not outlive its grid.
    m_outline = std::make_unique<PriceOutline>(*fgList->grid());
    InitForm();
    resize(520, 640);
}

fmSetPrice::~fmSetPrice() = default;

// The columns are laid out before the rows are loaded, and showRows needs the loaded rows to know
// which to hide. The widths are fitted last, to the texts then present.
void fmSetPrice::InitForm()
{
    m_outline->layoutGrid();
    m_outline->load(m_conn);
    showRows();
    fgList->autoSize(ColName, ColPrice);
}

void fmSetPrice::load()
{
    ClearForm(this);
    CenterForm(this);
    ApplyFont(this, false);
    // No product is chosen in the cleared boxes, so there are no prices to show until
    // txtSTKNo_DblClick asks for them.
    m_outline->clearPrices();
}

// Copies the outline's state to every data row. Both cases are written each time, so a row no
// longer chosen loses its blue and white again. Redraw is off during the loop to avoid a repaint
// per row, and an early return added here would leave it off.
void fmSetPrice::showRows()
{
    GridModel& g = *fgList->grid();
    g.setRedraw(false);
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        fgList->setGridRowHidden(r, m_outline->hidden(r));
        const bool on = m_outline->selected(r);
        g.setRowBackColor(r, on ? kSelectedBack : QColor());
        g.setRowForeColor(r, on ? QColor(Qt::white) : QColor());
    }
    g.setRedraw(true);
}

void fmSetPrice::showMessage(const QString& text)
{
    gMsg = text;
    DispElaMsg(*elaMsg, text);
}

void fmSetPrice::fgList_Click(int row)
{
    elaMsg->setCaption(QString());
    const GridModel& g = *fgList->grid();
    // A click on the heading or off the rows ends here, with the status line already blanked.
    if (m_outline->dataRows() <= 0 || row < g.fixedRows() || row >= g.rows())
        return;
    // Either kind of row changes its chosen state. A store row then shows its company's name,
    // while any other row also calls toggle, so one click there does two things.
    m_outline->toggleSelected(row);
    if (m_outline->isStore(row))
        elaMsg->setCaption(QStringLiteral("客戶名：") + m_outline->companyOf(row));
    else
        m_outline->toggle(row);
    showRows();
}

void fmSetPrice::txtSTKNo_DblClick()
{
    frmCode::ShowPick(productPickSql(), txtSTKNo, txtSTKName);
    // The prices are read after the pick because they go by the number it left in the box. The
    // pick's result is not checked, so closing it without a choice reads the prices for the number
    // already there.
    m_outline->showPrices(m_conn, txtSTKNo->text());
}

void fmSetPrice::cmdFind_Click()
{
    const QString text = txtFindText->text().trimmed();
    // A text of blanks counts as empty after trimming. It brings back the whole list only when a
    // search is in force; otherwise the rows stay as the clerk left them.
    if (text.isEmpty()) {
        if (m_outline->tag() == QLatin1String("FIND"))
            cmdViewData_Click();
        return;
    }
    if (m_outline->dataRows() <= 0)
        return;
    m_outline->find(text);
    showRows();
}

void fmSetPrice::cmdViewData_Click()
{
    m_outline->viewAll();
    showRows();
}

// The checks run in a fixed order and the first failure ends the click with its message: -1 is
// refused before the product is looked at, and 12.345 without a product asks for the product
// first. A price of 0 passes the first check.
void fmSetPrice::cmdUPD_Click()
{
    if (Money::fromText(txtPrice->text()) < Money(0)) {
        showMessage(QStringLiteral("你在開玩笑嗎?"));
        return;
    }
    if (txtSTKNo->text().isEmpty()) {
        showMessage(QStringLiteral("請選擇一種耗材"));
        return;
    }
    // A price finer than the hundredth would be stored rounded.
    if (checkPrice(txtPrice->text()) == PriceCheck::TooFine) {
        showMessage(SetPriceRules::checkMessage(PriceCheck::TooFine));
        return;
    }
    const PriceOutline::Updated u = m_outline->update(m_conn, txtSTKNo->text(), txtPrice->text());
    // A store that is gone is reported first, with how many were updated and how many not reached.
    // A failed insert comes next, and the count alone is shown only when ok is set.
    if (!u.goneCorp.isEmpty())
        showMessage(SetPriceRules::storeGoneMessage(u.goneCorp, u.goneCust, u.count, u.notReached));
    else if (u.insertFailed)
        showMessage(QStringLiteral("存檔失敗"));
    else if (u.ok)
        showMessage(QStringLiteral("更新客戶數量：") + QString::number(u.count));
}

// Ends the exec in ShowForm, which then destroys the window on its return.
void fmSetPrice::cmdCancel_Click()
{
    hide();
    done(QDialog::Accepted);
}

// The focus goes to the product box each time the window becomes active, so also on coming back
// from another window. The event must still reach QDialog, which does its own work on activation.
bool fmSetPrice::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        txtSTKNo->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(e);
}

bool fmSetPrice::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtSTKNo && e->type() == QEvent::MouseButtonDblClick) {
        txtSTKNo_DblClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and the keypad's Enter are two different keys in Qt. The key is consumed, as
        // QDialog would otherwise take it as a press of its default button.
        if (o == txtFindText && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdFind_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
