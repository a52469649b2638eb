/*
 * Runs the window in which an order is entered, changed or deleted. ShowForm_ADD makes a new
 * window for each new order, while ShowForm reuses one window for existing orders, so loadOrder
 * has to clear what the last order left. The header lives in the text boxes; the lines, prices and
 * database writes go through m_data, which works on the model of fgList. A typed quantity passes
 * fgList_ValidateEdit, then m_data, then CalTotalAmt, which refreshes the total boxes. Saving
 * builds a PM_HRec from the boxes, so the boxes must be up to date before a save.
 */
#include "orders/fmOrder.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/DateBoxes.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "orders/OrderData.h"
#include "orders/OrderRules.h"

#include <QAbstractItemDelegate>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <utility>

using namespace OrderRules;

namespace {
// The bytes run blue, green, red: FF of blue with C0 of green and red.
constexpr quint32 kLockedBackColor = 0x00FFC0C0; // light blue
const QString kChangedMeanwhile = QStringLiteral("此訂單已被其他人員出貨或修改,未更新,請重新查詢");
const QString kDeletedMeanwhile = QStringLiteral("此訂單已被其他人員刪除,未更新,請重新查詢");

void setBack(QLineEdit* box, quint32 vbColor)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, VbColor(vbColor));
    box->setPalette(p);
}

// As the database's refusal of names no store has reads: the store the form
// read no longer has them.
void tellStoreGone()
{
    WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
}

// Read-only stops typing alone: setText still works, which is how the locked date, time and total
// boxes are filled.
void lockBox(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    setBack(box, locked ? kLockedBackColor : kEditBackColor);
}

} // namespace

// True means that the window was shown, not that an order was saved; false means that there is no
// connection.
bool fmOrder::ShowForm_ADD(const QString& pvCorpName, const QString& pvCustName, const QString& pvGAVO_CustMark,
                           const QString& pvGAVONo, qint64 storeRNo)
{
    if (!gConn)
        return false;
    fmOrder form(*gConn, gMainForm);
    form.loadNew(pvCorpName, pvCustName, pvGAVO_CustMark, pvGAVONo, storeRNo);
    form.exec();
    return true;
}

// The first call builds the window and later calls fill it again. An order that is not found still
// opens it, with a message and no save buttons, and still returns true.
bool fmOrder::ShowForm(const QString& pvOrderNo)
{
    if (!gConn)
        return false;
    static fmOrder* shared = new fmOrder(*gConn, gMainForm); // lives as long as the program
    shared->loadOrder(pvOrderNo);
    shared->exec();
    return true;
}

// The order of construction matters: the widgets come first, then the signals, then m_data, which
// needs the grid's model, and last InitForm, which calls m_data.
fmOrder::fmOrder(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conn(conn)
{
    setObjectName(QStringLiteral("fmOrder"));
    setWindowTitle(QStringLiteral("訂購耗材"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto box = [this](const char* name) { return NamedBox(this, name); };
    txtCorpName = box("txtCorpName");
    txtCustName = box("txtCustName");
    txtRecDate = box("txtRecDate");
    txtRecTime = box("txtRecTime");
    txtUser = box("txtUser");
    txtRemark = box("txtRemark");
    txtOrderDate = box("txtOrderDate");
    txtSendDate = box("txtSendDate");
    txtTotalAmt = box("txtTotalAmt");
    txtTAX = box("txtTAX");
    txtSumAmt = box("txtSumAmt");
    txtOrderNo = box("txtOrderNo");
    txtRno = box("txtRno");
    txtCloseFlag = box("txtCloseFlag");
    // These boxes carry values the clerk does not see: cmdUPD_Click reads the order number and RNo
    // back from them, and cmdDelete_Click the order number.
    for (QLineEdit* hidden : {txtOrderNo, txtRno, txtCloseFlag})
        hidden->hide();
    for (QLineEdit* b : {txtCorpName, txtCustName, txtRecDate, txtRecTime, txtSendDate, txtTotalAmt, txtTAX, txtSumAmt})
        lockBox(b, true);
    for (QLineEdit* b : {txtUser, txtRemark, txtOrderDate})
        lockBox(b, false);
    for (QLineEdit* b : {txtTotalAmt, txtTAX, txtSumAmt})
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    head->addWidget(label(QStringLiteral("客戶名稱")), 0, 0);
    head->addWidget(txtCorpName, 0, 1);
    head->addWidget(label(QStringLiteral("分店名稱")), 0, 2);
    head->addWidget(txtCustName, 0, 3);
    head->addWidget(label(QStringLiteral("處理日期")), 0, 4);
    head->addWidget(txtRecDate, 0, 5);
    head->addWidget(txtRecTime, 0, 6);
    head->addWidget(label(QStringLiteral("客服人員")), 1, 0);
    head->addWidget(txtUser, 1, 1);
    head->addWidget(label(QStringLiteral("備註")), 1, 2);
    head->addWidget(txtRemark, 1, 3, 1, 4);
    head->addWidget(label(QStringLiteral("預定送貨日")), 2, 0);
    head->addWidget(txtOrderDate, 2, 1);
    head->addWidget(label(QStringLiteral("實際送貨日")), 2, 2);
    head->addWidget(txtSendDate, 2, 3);
    outer->addLayout(head);

    fgList = NamedGrid(this, "fgList");
    outer->addWidget(fgList, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(label(QStringLiteral("累計金額")));
    totals->addWidget(txtTotalAmt);
    totals->addWidget(label(QStringLiteral("稅金")));
    totals->addWidget(txtTAX);
    totals->addWidget(label(QStringLiteral("總金額")));
    totals->addWidget(txtSumAmt);
    totals->addStretch();
    outer->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    cmdQryCustOrder = NamedButton(this, "cmdQryCustOrder", QStringLiteral("客戶叫貨記錄"));
    cmdDelete = NamedButton(this, "cmdDelete", QStringLiteral("刪除"));
    cmdUPD = NamedButton(this, "cmdUPD", QStringLiteral("更新"));
    cmdAddNew = NamedButton(this, "cmdAddNew", QStringLiteral("新增"));
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("離開"));
    cmdCancel->setProperty("CausesValidation", false);
    buttons->addWidget(cmdQryCustOrder);
    buttons->addStretch();
    for (QPushButton* b : {cmdDelete, cmdUPD, cmdAddNew, cmdCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    KeepButtonPlaces(this);

    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    outer->addWidget(elaMsg);

    connect(cmdAddNew, &QPushButton::clicked, this, &fmOrder::cmdAddNew_Click);
    connect(cmdUPD, &QPushButton::clicked, this, &fmOrder::cmdUPD_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &fmOrder::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmOrder::cmdCancel_Click);
    connect(cmdQryCustOrder, &QPushButton::clicked, this, &fmOrder::cmdQryCustOrder_Click);
    connect(fgList, &FlexGrid::beforeEdit, this, &fmOrder::fgList_BeforeEdit);
    connect(fgList, &FlexGrid::validateEdit, this, &fmOrder::fgList_ValidateEdit);
    connect(fgList, &FlexGrid::dblClick, this, &fmOrder::fgList_DblClick);
    // Enter that took a quantity goes on to the next line's, as Tab does in
    // the grid (the editor had the key, so the grid's key-down never saw
    // it): the next quantity typed lands there. A quantity taken as the
    // cursor went elsewhere (an arrow, a click) stays where it went.
    connect(fgList, &FlexGrid::afterEdit, this, [this](int row, int) { m_takenRow = row; });
    // The connection is to the delegate the grid has at this moment; a delegate set later would
    // need its own. The delegate commits the text before it closes the editor, so m_takenRow is
    // already set when this runs.
    connect(fgList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Each close uses up the taken row. Otherwise an edit left with Esc could still
                // see the row of an earlier one and move the cursor.
                const int taken = std::exchange(m_takenRow, -1);
                // Qt gives SubmitModelCache for Enter, EditNextItem for Tab and NoHint when the
                // focus is lost, so just Enter moves on here. The row test leaves the cursor alone
                // if it has already gone elsewhere.
                if (hint == QAbstractItemDelegate::SubmitModelCache && taken >= 1 && taken == fgList->row()
                    && !fgList->hasRefusedEdit())
                    fgList->tabOn(true);
            });
    connect(fgList, &FlexGrid::keyDown, this, [](int& keyCode, int) {
        if (keyCode == Key::Return)
            KeyToTab(keyCode);
    });
    // Return has done its work at key-down. charCode is a reference, so the 0 goes back to the
    // grid in place of the character.
    connect(fgList, &FlexGrid::keyPress, this, [](int& charCode) {
        if (charCode == Key::Return)
            charCode = 0;
    });

    // The filter brings double clicks in these boxes, and F8 in txtUser, to eventFilter. A box
    // that needs such an action has to be in this list.
    const QList<QLineEdit*> fields = {txtCorpName, txtCustName, txtUser, txtRemark, txtOrderDate};
    for (QLineEdit* b : fields) {
        SelectTextOnEntry(b);
        InstallKeyToTab(b);
        b->installEventFilter(this);
    }
    FieldCheck* dateCheck = AttachDateCheck(txtOrderDate);
    connect(dateCheck, &FieldCheck::refused, this, [this](QWidget*) { showMessage(QStringLiteral("日期格式錯誤")); });

    // m_data keeps working on this grid's model, so it must exist before InitForm and before any
    // grid signal that uses it.
    m_data = std::make_unique<OrderData>(m_conn, *fgList->grid());
    InitForm();
}

// Members are destroyed before the base class deletes the child widgets, so the grid outlives
// m_data. Without the disconnect, a late commit would call fgList_ValidateEdit, which uses m_data.
fmOrder::~fmOrder()
{
    // An editor still open commits while the window goes; the grid's data is gone by then.
    fgList->disconnect(this);
}

GridModel& fmOrder::grid() const
{
    return *fgList->grid();
}

// Called from the constructor, so this runs once for each window: the shared window gets its limit
// and catalogue here at its first opening, not at each order.
void fmOrder::InitForm()
{
    ApplyFont(this, false);
    m_limit = OrderData::readLimit();
    m_data->layoutGrid();
    m_data->loadCatalogue();
    fgList->setEditable(true);
    // A double click on the quantity rounds it to the pack; keys edit.
    fgList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // A refused text stays in its editor for the clerk to correct. refusedQuantityStands relies on
    // this to stop a save while it is there.
    fgList->setKeepRefusedEdit(true);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The text is left in gMsg as well as on the message line.
void fmOrder::showMessage(const QString& text)
{
    gMsg = text;
    DispElaMsg(*elaMsg, text);
}

// Adding excludes updating and deleting, so one flag sets all three buttons. loadOrder hides all
// of them itself when there is no order to work on.
void fmOrder::setOrderMode(bool existing)
{
    cmdAddNew->setVisible(!existing);
    cmdUPD->setVisible(existing);
    cmdDelete->setVisible(existing);
}

// ClearForm has to come first, since it would wipe the boxes filled below. The store's RNo is
// handed to m_data along with the names, and special prices are applied once the lines are
// cleared.
void fmOrder::loadNew(const QString& corpName, const QString& custName, const QString& mark, const QString& gavoNo,
                      qint64 storeRNo)
{
    ClearForm(this);
    CenterForm(this);
    m_gavoNo = gavoNo;
    // An empty record drops whatever order was loaded before, so nothing of it can reach this one.
    m_loaded = PM_HRec();
    setOrderMode(false);
    txtUser->setText(HandlerName());
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    m_data->openFor(corpName, custName, storeRNo);
    if (!mark.isEmpty())
        txtRemark->setText(OrderRules::keptMark(mark));
    // Kept apart from the remark box: the clerk may rewrite the remark, while the saved GAVOMark
    // stays the mark the window was opened with.
    m_mark = OrderRules::keptMark(mark);
    txtRecDate->setText(DBDateDisp(QDate::currentDate()));
    txtRecTime->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    m_data->clearLines();
    CheckSpecialPrice(corpName, custName);
}

// Everything the previous order left is reset before the read, so a failed read cannot show old
// lines under a new number. The editor is cancelled before the lines go, because its text belongs
// to one of them.
void fmOrder::loadOrder(const QString& orderNo)
{
    ClearForm(this);
    CenterForm(this);
    // The shared window may still say what happened to the last order, and
    // hold the editor of a quantity it refused.
    elaMsg->setCaption(QString());
    fgList->cancelEdit();
    m_data->clearLines();
    // The shared window may hold another customer's prices.
    m_data->restoreListPrices();
    cmdAddNew->setVisible(false);
    if (DispOrder(orderNo)) {
        setOrderMode(true);
        fgList->setEditable(true);
        fgList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        for (QLineEdit* b : {txtOrderDate, txtRemark, txtUser})
            lockBox(b, false);
    } else {
        // m_loaded is not replaced when the read fails, so the buttons that write an order must
        // not be shown.
        cmdUPD->setVisible(false);
        cmdDelete->setVisible(false);
        showMessage(QStringLiteral("無法查詢到該訂單"));
    }
}

// Reads into a local record first, so m_loaded changes only when the order was found. The total
// shown is the one saved with the order; it is worked out from the lines again at the next change
// of quantity or price.
bool fmOrder::DispOrder(const QString& orderNo)
{
    PM_HRec h;
    if (!m_data->readOrder(orderNo, &h))
        return false;
    // cmdUPD_Click starts from this copy, so fields without a box go back as they were read.
    m_loaded = h;
    txtCustName->setText(h.CustName);
    txtCorpName->setText(h.CorpName);
    txtUser->setText(h.UserID);
    txtRecDate->setText(DBDateDisp(h.RecDate));
    txtOrderDate->setText(DBDateDisp(h.OrderDate));
    txtSendDate->setText(DBDateDisp(h.SendDate));
    txtRecTime->setText(h.RecTime);
    txtRno->setText(QString::number(h.RNo));
    txtRemark->setText(h.Remark);
    txtCloseFlag->setText(h.CloseFlag);
    txtOrderNo->setText(orderNo);
    txtTotalAmt->setText(MoneyRules::shown(h.TotalAmt));
    // Tax and gross are worked out from the net total each time and are not taken from the record.
    txtTAX->setText(MoneyRules::shown(MoneyRules::tax(h.TotalAmt)));
    txtSumAmt->setText(MoneyRules::shown(MoneyRules::gross(h.TotalAmt)));
    return true;
}

// With no lines the boxes keep what they show. Both saves read the order's total back from
// txtTotalAmt, so a change to an amount must be followed by this call.
void fmOrder::CalTotalAmt()
{
    if (m_data->dataRows() <= 0)
        return;
    const Money net = m_data->net();
    txtTotalAmt->setText(MoneyRules::shown(net));
    txtTAX->setText(MoneyRules::shown(MoneyRules::tax(net)));
    txtSumAmt->setText(MoneyRules::shown(MoneyRules::gross(net)));
}

void fmOrder::CheckSpecialPrice(const QString& corpName, const QString& custName)
{
    m_data->applySpecialPrices(corpName, custName);
}

// The list prices must come back first: a product with a special price for the old store and none
// for the new one would otherwise keep the old price. With list price 100, old special price 80
// and quantity 3, the amount goes from 240 to 300. Amounts follow prices, and totals follow
// amounts.
void fmOrder::repriceFor(const QString& corpName, const QString& custName)
{
    m_data->restoreListPrices();
    m_data->applySpecialPrices(corpName, custName);
    m_data->recomputeAmounts();
    CalTotalAmt();
}

// ---- grid --------------------------------------------------------------------

void fmOrder::fgList_BeforeEdit(int, int col, bool& cancel)
{
    // The columns before the quantity describe the product and are closed to editing. An edit that
    // is allowed clears the last message.
    if (col < ColQty) {
        cancel = true;
        showMessage(QStringLiteral("本欄位不能修改編輯.."));
        return;
    }
    elaMsg->setCaption(QString());
}

// text and cancel are references that carry the answer back to the grid. Tests run from the typed
// text to the price and then to the size of the amounts, and the totals are refreshed only after
// m_data has taken the quantity.
void fmOrder::fgList_ValidateEdit(int row, int col, QString& text, bool& cancel)
{
    if (col != ColQty)
        return;
    // The reason is stored as well as shown, so that a save tried while the refused text stands
    // can repeat it.
    const auto refuse = [&](const QString& why) {
        cancel = true;
        m_refusal = why;
        showMessage(why);
    };
    qint64 qty = 0;
    if (!ReadQuantity(text, &qty)) {
        refuse(QuantityRefusal(text, MoneyRules::ColumnFit::Fits));
        return;
    }
    // Zero is let through even when the price is too fine, so the clerk can still take such a
    // product off the order.
    if (qty != 0 && m_data->priceTooFine(row)) {
        // Amounts are kept in hundredths: this price would be rounded.
        refuse(QStringLiteral("單價超過兩位小數,請先修正耗材價格"));
        return;
    }
    MoneyRules::ColumnFit fit = MoneyRules::ColumnFit::Fits;
    if (!m_data->setQuantity(row, qty, &fit)) {
        // The amount or the order's total would not fit the columns that keep them.
        refuse(QuantityRefusal(text, fit));
        return;
    }
    // The cell gets the number as it was read, not the characters as they were typed.
    text = QString::number(qty);
    CalTotalAmt();
}

void fmOrder::fgList_DblClick()
{
    const GridModel& g = grid();
    const int row = g.row();
    // Double clicks on the heading row or in other columns do nothing.
    if (row < g.fixedRows() || row >= g.rows() || g.col() != ColQty)
        return;
    // Why a pack was refused holds until a pack is taken.
    m_packRefusals.run([&] {
        // The value returned tells m_packRefusals whether a pack was taken: true ends the refusal,
        // false keeps it. The price test comes first, as it does for a typed quantity, so a pack
        // cannot get round it.
        if (m_data->priceTooFine(row)) {
            showMessage(QStringLiteral("單價超過兩位小數,請先修正耗材價格"));
            return false;
        }
        MoneyRules::ColumnFit fit = MoneyRules::ColumnFit::Fits;
        if (m_data->packClick(row, &fit)) {
            CalTotalAmt();
            return true;
        }
        // packClick can also decline with the fit still at Fits; no column is too small then, so
        // there is no such message to show.
        if (fit != MoneyRules::ColumnFit::Fits)
            showMessage(QuantityRefusal(QString(), fit));
        return false;
    });
}

// ---- header fields -----------------------------------------------------------

void fmOrder::txtCorpName_DblClick()
{
    // takeStore runs only after a real pick. Repricing also runs when the pick was cancelled, as
    // long as a company name is in the box.
    if (frmCombo::ShowPick(companyPickSql(), txtCorpName))
        m_data->takeStore(NameIn(txtCorpName), NameIn(txtCustName));
    if (!NameIn(txtCorpName).isEmpty())
        repriceFor(NameIn(txtCorpName), NameIn(txtCustName));
}

void fmOrder::txtCustName_DblClick()
{
    // The list is built from the company in the box, so the company should be chosen before the
    // store.
    if (frmCombo::ShowPick(storePickSql(NameIn(txtCorpName)), txtCustName))
        m_data->takeStore(NameIn(txtCorpName), NameIn(txtCustName));
    repriceFor(NameIn(txtCorpName), NameIn(txtCustName));
    (txtUser->text().isEmpty() ? txtUser : txtRemark)->setFocus(Qt::OtherFocusReason);
}

// loadNew fills this box from HandlerName(), so the next new order starts with a name already
// entered.
void fmOrder::txtUser_DblClick()
{
    frmCombo::ShowPick(staffPickSql(), txtUser);
    // Kept also when nothing was picked: the box may have been typed in.
    SetHandlerName(txtUser->text());
    focusNextChild();
}

void fmOrder::txtOrderDate_DblClick()
{
    PickDateInto(txtOrderDate);
}

bool fmOrder::eventFilter(QObject* o, QEvent* e)
{
    // Returning true ends the event here, so the box does not also select the word under the
    // mouse. txtRemark has no action of its own and falls through to the base class.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == txtCorpName)
            txtCorpName_DblClick();
        else if (o == txtCustName)
            txtCustName_DblClick();
        else if (o == txtUser)
            txtUser_DblClick();
        else if (o == txtOrderDate)
            txtOrderDate_DblClick();
        else
            return QDialog::eventFilter(o, e);
        return true;
    }
    if (e->type() == QEvent::KeyPress && o == txtUser && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F8) {
        txtUser_DblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ---- saving --------------------------------------------------------------------

bool fmOrder::passesChecks()
{
    // The total is read back from what the box shows, so the limit is tested against the same
    // figure that is saved.
    const SaveCheck check
        = checkSave(m_data->dataRows(), NameIn(txtCorpName), MoneyRules::parseShown(txtTotalAmt->text()), m_limit);
    if (check == SaveCheck::Ok)
        return true;
    // Yes to the question counts as a pass. No stops the save without a further message, and the
    // window stays open.
    if (check == SaveCheck::AskLimit)
        return YesNoBox(QStringLiteral("訂單確認"), limitQuestion(m_limit));
    showMessage(checkMessage(check));
    return false;
}

// A refused quantity never reached m_data, so both saves ask here before anything else.
bool fmOrder::refusedQuantityStands()
{
    if (!fgList->hasRefusedEdit())
        return false;
    // The line the clerk typed would be saved as it was before.
    showMessage(m_refusal);
    return true;
}

void fmOrder::cmdAddNew_Click()
{
    if (refusedQuantityStands())
        return;
    // The key is taken once: reserving, inserting and releasing must name the same day, even if
    // midnight passes in between.
    const QString day = dayKey(QDate::currentDate());
    QString number;
    if (!OrderData::reserveNumber(m_conn, day, &number)) {
        showMessage(gMsg);
        return;
    }
    PM_HRec h;
    h.OrderNo = number;
    h.CorpName = NameIn(txtCorpName);
    h.CustName = NameIn(txtCustName);
    h.RecDate = DBDateSave(txtRecDate->text());
    h.RecTime = txtRecTime->text();
    h.OrderDate = DBDateSave(txtOrderDate->text());
    // A null date, since a new order has not been shipped.
    h.SendDate = QVariant();
    h.CloseFlag = QStringLiteral("N");
    h.UserID = txtUser->text();
    h.Remark = txtRemark->text();
    h.TotalAmt = MoneyRules::parseShown(txtTotalAmt->text());
    h.GAVONo = m_gavoNo;
    h.GAVOMark = m_mark;
    if (!passesChecks())
        return;
    // Only Written goes on to close the window; after any other result it stays open with the
    // clerk's entries still in it.
    switch (m_data->insertOrder(h, day)) {
    case OrderData::Update::Written:
        break;
    case OrderData::Update::StoreGone:
        tellStoreGone();
        showMessage(QStringLiteral("資料寫入失敗"));
        return;
    default:
        showMessage(QStringLiteral("資料寫入失敗"));
        return;
    }
    // insertOrder has put the new row's number into h by now.
    txtRno->setText(QString::number(h.RNo));
    OrderData::releaseReservation(day);
    closeWindow();
}

// Like adding, but the record starts from the order as it was loaded, and the boxes are laid over
// it. RNo and OrderNo come from the hidden boxes and tell updateOrder which order is meant.
void fmOrder::cmdUPD_Click()
{
    if (refusedQuantityStands())
        return;
    PM_HRec h = m_loaded; // keeps the shipment's handler and the back-office fields
    h.RNo = txtRno->text().trimmed().toLongLong();
    h.OrderNo = txtOrderNo->text();
    h.CorpName = NameIn(txtCorpName);
    h.CustName = NameIn(txtCustName);
    h.RecDate = DBDateSave(txtRecDate->text());
    h.RecTime = txtRecTime->text();
    h.OrderDate = DBDateSave(txtOrderDate->text());
    h.SendDate = DBDateSave(txtSendDate->text());
    h.CloseFlag = QStringLiteral("N");
    h.UserID = txtUser->text();
    h.Remark = txtRemark->text();
    h.TotalAmt = MoneyRules::parseShown(txtTotalAmt->text());
    if (!passesChecks())
        return;
    // Every result is named and there is no default, so a compiler can warn here when Update gains
    // another value. Changed and Deleted mean that someone else got there first: nothing is
    // written, and the clerk is asked to query again.
    switch (m_data->updateOrder(h)) {
    case OrderData::Update::Written:
        break;
    case OrderData::Update::Changed:
        showMessage(kChangedMeanwhile);
        return;
    case OrderData::Update::Deleted:
        showMessage(kDeletedMeanwhile);
        return;
    case OrderData::Update::StoreGone:
        tellStoreGone();
        showMessage(QStringLiteral("資料寫入失敗"));
        return;
    case OrderData::Update::Failed:
        showMessage(QStringLiteral("資料寫入失敗"));
        return;
    }
    closeWindow();
}

// A refused quantity does not matter here, because the lines go with the order. The clerk's answer
// comes before any database work.
void fmOrder::cmdDelete_Click()
{
    if (!YesNoBox(QStringLiteral("刪除訂單"), QStringLiteral("確定要刪除這一張訂單嗎?")))
        return;
    switch (m_data->deleteOrder(txtOrderNo->text())) {
    case OrderData::Update::Written:
        break;
    case OrderData::Update::Deleted:
        showMessage(kDeletedMeanwhile);
        return;
    case OrderData::Update::Failed: // reported
    case OrderData::Update::Changed:
    case OrderData::Update::StoreGone:
        return;
    }
    closeWindow();
}

// Leaves without asking, and unsaved entries are dropped; for the shared window, the next
// loadOrder clears them.
void fmOrder::cmdCancel_Click()
{
    closeWindow();
}

// Takes the names now in the boxes, which may differ from those saved. The window is opened by its
// registered name, and a false answer becomes the message below.
void fmOrder::cmdQryCustOrder_Click()
{
    CurrentStore store;
    store.corpName = NameIn(txtCorpName);
    store.custName = NameIn(txtCustName);
    if (!OpenForm(QStringLiteral("fmCustRecQry.FormShow"), store))
        showMessage(QStringLiteral("not available yet"));
}

// done() ends exec() in ShowForm_ADD or ShowForm. The shared window is only hidden and waits for
// the next order, while a window for a new order is destroyed when ShowForm_ADD returns.
void fmOrder::closeWindow()
{
    hide();
    done(QDialog::Accepted);
}
