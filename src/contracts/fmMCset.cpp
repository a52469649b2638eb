#include "contracts/fmMCset.h"

#include "app/Globals.h"
#include "contracts/MCsetData.h"
#include "contracts/MCsetRules.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "dialogs/frmFgDate.h"
#include "records/RecordSql.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>


using namespace MCsetRules;

namespace {
QPointer<fmMCset>& theForm()
{
    static QPointer<fmMCset> form;
    return form;
}
} // namespace

fmMCset::fmMCset(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_data(std::make_unique<MCsetData>(conn))
{
    setObjectName(QStringLiteral("fmMCset"));
    setWindowTitle(QStringLiteral("fmMCset"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    tabPage = new QTabWidget(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    for (int i = 0; i < 2; ++i) {
        elapage[i] = new ElasticPanel(tabPage);
        elapage[i]->setObjectName(QStringLiteral("elapage_%1").arg(i));
    }
    tabPage->addTab(elapage[0], QStringLiteral("維護合約"));
    tabPage->addTab(elapage[1], QStringLiteral(" 電子發票"));
    outer->addWidget(tabPage, 1);
    buildGridPage();
    buildTermsPage();

    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* bar = new QHBoxLayout(elaSBar);
    bar->setContentsMargins(2, 2, 2, 2);
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    cmdCancel = NamedButton(elaSBar, "cmdCancel", QStringLiteral("離開"));
    // Leaving never waits on a refused box.
    cmdCancel->setProperty("CausesValidation", false);
    bar->addWidget(elaMsg, 1);
    bar->addWidget(cmdCancel);
    outer->addWidget(elaSBar);

    connect(cmdCancel, &QPushButton::clicked, this, &fmMCset::cmdCancel_Click);
    connect(cmdCalcFirstFee, &QPushButton::clicked, this, &fmMCset::cmdCalcFirstFee_Click);
    connect(cmdSave, &QPushButton::clicked, this, &fmMCset::cmdSave_Click);
    connect(fgList, &FlexGrid::afterRowColChange, this, &fmMCset::fgList_AfterRowColChange);
    connect(fgList, &FlexGrid::beforeEdit, this, &fmMCset::fgList_BeforeEdit);
    connect(fgList, &FlexGrid::validateEdit, this, &fmMCset::fgList_ValidateEdit);
    wireTermBoxes();
    resize(QSize(TwipsToPx(10500), TwipsToPx(6900)).expandedTo(minimumSizeHint()));
    Form_Load();
}

fmMCset::~fmMCset() = default;

void fmMCset::buildGridPage()
{
    auto* v = new QVBoxLayout(elapage[0]);
    v->setContentsMargins(2, 2, 2, 2);
    fgList = NamedGrid(elapage[0], "fgList");
    v->addWidget(fgList);
}

void fmMCset::buildTermsPage()
{
    QWidget* p = elapage[1];
    const QFont font(QStringLiteral("新細明體"), 12);
    constexpr int kBoxHeight = 390;
    auto place = [&](const char* name, const QString& label, int left, int top, int width) {
        QLineEdit* box = NamedBox(p, name);
        box->setFont(font);
        box->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(kBoxHeight));
        auto* l = new QLabel(label, p);
        l->setFont(font);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(TwipsToPx(left - 1500), TwipsToPx(top), TwipsToPx(1440), TwipsToPx(kBoxHeight));
        return box;
    };
    txtCorpName = place("txtCorpName", QStringLiteral("客戶名稱 :"), 1590, 195, 3000);
    txtCustName = place("txtCustName", QStringLiteral("分店名稱 :"), 6105, 195, 3870);
    txtEIOpenDate = place("txtEIOpenDate", QStringLiteral("上線日期 :"), 1590, 1166, 2370);
    txtEIPeriod = place("txtEIPeriod", QStringLiteral("收款月數 :"), 6105, 1166, 2370);
    txtEIFee = place("txtEIFee", QStringLiteral("收款金額 :"), 1590, 2130, 2370);
    txtEIBillDate = place("txtEIBillDate", QStringLiteral("收款日期 :"), 6105, 2130, 2370);
    txtFirstAmt = place("txtFirstAmt", QStringLiteral("首期金額 :"), 1590, 3105, 2370);
    txtEIEndDate = place("txtEIEndDate", QStringLiteral("停用日期 :"), 6105, 3090, 2370);
    txtEIRemark = place("txtEIRemark", QStringLiteral("備註:"), 1590, 4080, 5865);
    txtRNo = NamedBox(p, "txtRNo");
    txtRNo->hide();
    // The names are shown, never typed.
    txtCorpName->setFocusPolicy(Qt::ClickFocus);
    txtCustName->setFocusPolicy(Qt::ClickFocus);

    cmdCalcFirstFee = NamedButton(p, "cmdCalcFirstFee", QStringLiteral("計算首期金額"));
    cmdCalcFirstFee->setGeometry(TwipsToPx(5985), TwipsToPx(4710), TwipsToPx(2340), TwipsToPx(645));
    cmdSave = NamedButton(p, "cmdSave", QStringLiteral("存檔"));
    cmdSave->setGeometry(TwipsToPx(8415), TwipsToPx(4710), TwipsToPx(2340), TwipsToPx(645));
    for (QPushButton* b : {cmdCalcFirstFee, cmdSave})
        b->setFont(font);
    // The page never gets smaller than its layout, with the margin the
    // labels keep on the left and above also on the right and below, so the
    // window grows to show "存檔" whole.
    QRect used;
    for (QWidget* w : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(p))
            used |= w->geometry();
    p->setMinimumSize(used.right() + 1 + used.left(), used.bottom() + 1 + used.top());

    const QList<QWidget*> order = {txtEIOpenDate, txtEIPeriod, txtEIFee, txtEIBillDate,  txtFirstAmt,
                                   txtEIEndDate,  txtEIRemark, cmdSave,  cmdCalcFirstFee};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void fmMCset::wireTermBoxes()
{
    const QList<QLineEdit*> boxes
        = {txtEIOpenDate, txtEIPeriod, txtEIFee, txtEIBillDate, txtFirstAmt, txtEIEndDate, txtEIRemark};
    for (QLineEdit* box : boxes) {
        SelectTextOnEntry(box);
        InstallKeyToTab(box);
        box->installEventFilter(this);
    }
    for (QLineEdit* box : {txtEIOpenDate, txtEIBillDate, txtEIEndDate, txtEIPeriod, txtEIFee, txtFirstAmt}) {
        const bool date = box == txtEIOpenDate || box == txtEIBillDate || box == txtEIEndDate;
        FieldCheck::attach(box, [this, date](QWidget* b) { return checkBox(static_cast<QLineEdit*>(b), date); });
    }
}

void fmMCset::Form_Load()
{
    fgList->setFormatString(gridFormat());
    for (int c = 0; c < ColCount; ++c)
        fgList->setColWidth(c, colWidth(c));
    fgList->setEditable(true);
    // A contract value whose store was deleted meanwhile stays in its
    // editor for the clerk (fgList_ValidateEdit).
    fgList->setKeepRefusedEdit(true);
    tabPage->setCurrentIndex(0);
    SetEditMode(this);
}

fmMCset* fmMCset::instance()
{
    QPointer<fmMCset>& form = theForm();
    if (!form && gConn) {
        form = new fmMCset(*gConn, gMainForm);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    return form;
}

bool fmMCset::ShowForm(const QStringList& lines)
{
    fmMCset* form = instance();
    if (!form)
        return false;
    form->setLines(lines);
    CenterForm(form);
    form->ShowForm();
    return true;
}

void fmMCset::setLines(const QStringList& lines)
{
    // Filling moves the current row on its own; the page follows once, below.
    m_filling = true;
    fgList->setRows(1);
    for (const QString& line : lines)
        fgList->addItem(line);
    m_filling = false;
    ClearForm(this);
}

void fmMCset::prepareShow()
{
    if (fgList->rows() > 1) {
        m_filling = true;
        fgList->setRow(1);
        m_filling = false;
        QueryEIData(1);
    } else {
        ClearForm(this);
    }
}

void fmMCset::ShowForm()
{
    prepareShow();
    exec();
}

void fmMCset::QueryEIData(int row)
{
    ClearForm(this);
    txtCorpName->setText(NameIn(*fgList->grid(), row, ColCorpName));
    txtCustName->setText(NameIn(*fgList->grid(), row, ColCustName));
    const QString key = fgList->textMatrix(row, ColRNo);
    m_readBillDate.clear();
    m_readCorp = txtCorpName->text();
    m_readCust = txtCustName->text();
    const MCsetData::Loaded loaded = m_data->loadTerms(key);
    if (!loaded.ok)
        return;
    if (loaded.found)
        showTerms(loaded.terms);
    txtRNo->setText(key);
}

void fmMCset::showTerms(const EITerms& t)
{
    m_readBillDate = t.billDate;
    txtEIFee->setText(t.fee);
    txtEIBillDate->setText(t.billDate);
    txtEIOpenDate->setText(t.openDate);
    txtEIEndDate->setText(t.endDate);
    txtEIPeriod->setText(t.period);
    txtEIRemark->setText(t.remark);
    txtFirstAmt->setText(t.firstAmt);
}

void fmMCset::cmdCancel_Click()
{
    hide();
}

void fmMCset::fgList_AfterRowColChange(int oldRow, int, int newRow, int)
{
    if (m_filling)
        return;
    if (newRow < 1) {
        ClearForm(this);
        return;
    }
    if (newRow == oldRow)
        return;
    QueryEIData(newRow);
}

void fmMCset::fgList_BeforeEdit(int, int col, bool& cancel)
{
    if (col <= ColCustName) {
        elaMsg->setCaption(QStringLiteral("不能修改此欄位!!"));
        cancel = true;
    }
}

void fmMCset::fgList_ValidateEdit(int row, int col, QString& text, bool& cancel)
{
    // Only a value the store's row could not take stays in the editor (see
    // below); every other refusal shows the cell's value again.
    const auto refuse = [&] {
        cancel = true;
        fgList->endRefusedEdit();
    };
    if (col <= ColCustName || col >= ColCount) {
        refuse();
        return;
    }
    const QString key = fgList->textMatrix(row, ColRNo);
    const QString old = fgList->textMatrix(row, col);
    const QString value = text.trimmed();
    switch (checkCell(col, value)) {
    case CellEdit::KeepOld:
        refuse();
        return;
    case CellEdit::BadDate:
        text = old;
        refuse();
        elaMsg->setCaption(QStringLiteral("格式錯誤,請輸入YYYY/MM/DD"));
        return;
    case CellEdit::Write:
        break;
    }
    switch (m_data->updateCell(col, value, key)) {
    case RowOutcome::Done:
        break;
    case RowOutcome::Gone:
        // The store of the row's key was deleted since the grid was read,
        // perhaps another filed under its names: the value is nowhere, and
        // the clerk keeps it to take elsewhere.
        cancel = true;
        elaMsg->setCaption(RefusalText(kErrStoreNotInRegister));
        return;
    case RowOutcome::Failed:
        // A refused statement leaves the stored value, so the cell keeps it too.
        refuse();
        return;
    }
    elaMsg->setCaption(QStringLiteral("舊資料:") + old + QStringLiteral(", 新資料:") + value);
}

void fmMCset::showMessage(const QString& text)
{
    DispElaMsg(*elaMsg, text);
}

EITerms fmMCset::boxes() const
{
    EITerms t;
    t.openDate = txtEIOpenDate->text();
    t.billDate = txtEIBillDate->text();
    t.period = txtEIPeriod->text();
    t.fee = txtEIFee->text();
    t.firstAmt = txtFirstAmt->text();
    t.endDate = txtEIEndDate->text();
    t.remark = txtEIRemark->text();
    t.rno = txtRNo->text();
    return t;
}

QLineEdit* fmMCset::boxOf(Box box) const
{
    switch (box) {
    case Box::OpenDate:
        return txtEIOpenDate;
    case Box::Period:
        return txtEIPeriod;
    case Box::Fee:
        return txtEIFee;
    case Box::BillDate:
        return txtEIBillDate;
    case Box::FirstAmt:
        return txtFirstAmt;
    case Box::EndDate:
        return txtEIEndDate;
    case Box::None:
        break;
    }
    return nullptr;
}

bool fmMCset::checkBox(QLineEdit* box, bool date)
{
    QString shown;
    const QString refused = date ? checkDate(box->text(), &shown) : checkWhole(box->text(), &shown);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return false;
    }
    if (shown != box->text())
        box->setText(shown);
    if (box == txtEIOpenDate && !box->text().trimmed().isEmpty() && txtEIBillDate->text().trimmed().isEmpty())
        txtEIBillDate->setText(shown);
    return true;
}

void fmMCset::cmdCalcFirstFee_Click()
{
    const EITerms t = boxes();
    if (refused(checkFirstFee(t)))
        return;
    qint64 months = 0;
    Money fee;
    if (refused(firstFeeTerms(t, &months, &fee)))
        return;
    const QString open = t.openDate.trimmed();
    if (t.billDate.trimmed().isEmpty())
        txtEIBillDate->setText(open);
    QDateTime openDate;
    if (!ReadsAsDate(storedDate(open), &openDate)) {
        ErrMsg(QStringLiteral("fmMCset_cmdCalcFirstFee_Click"), 13, QStringLiteral("Type mismatch: ") + open);
        return;
    }
    Money amount;
    // The period is within the calendar by now: what the product cannot
    // hold is the fee.
    if (!firstFee(openDate.date(), months, fee, &amount)) {
        refused({QStringLiteral("收款金額必需是大於零的整數"), Box::Fee});
        return;
    }
    txtFirstAmt->setText(amount.plainText());
}

void fmMCset::cmdSave_Click()
{
    EITerms t;
    QString badDate;
    if (!saveTerms(boxes(), &t, &badDate)) {
        ErrMsg(QStringLiteral("fmMCset_cmdSave_Click"), 13, QStringLiteral("Type mismatch: ") + badDate);
        return;
    }
    if (refused(checkSave(t)))
        return;
    MCsetData::Saved saved;
    {
        BusyWindow busy(this);
        saved = m_data->saveTerms(t, m_readBillDate, m_readCorp, m_readCust);
    }
    const int rows = saved.rows;
    if (rows < 0)
        return;
    if (rows == 0) {
        // Another console renamed or deleted the store since the page read
        // it, perhaps giving its names to another store: nothing saved, and
        // the boxes keep what was typed, the focus where it was. The page
        // was opened on a store, so this is not the refusal of a page
        // opened on none.
        if (saved.storeGone) {
            showMessage(RefusalText(kErrStoreNotInRegister));
            return;
        }
        const MCsetData::Loaded stored = m_data->loadTerms(t.rno);
        if (!stored.ok)
            return;
        // Deleted just after the save found its billing date moved on.
        if (!stored.found) {
            showMessage(RefusalText(kErrStoreNotInRegister));
            return;
        }
        // Another console billed the store and moved its billing date on
        // while the page was open: the box shows the stored date, and a
        // date typed over it again is saved over that one.
        m_readBillDate = stored.terms.billDate;
        txtEIBillDate->setText(stored.terms.billDate);
        refused({QStringLiteral("收款日期已被其他人員改為") + stored.terms.billDate + QStringLiteral(",未存檔"),
                 Box::BillDate});
        // The rest of a double click on "存檔" would save the date just put
        // back in place of the one typed.
        HoldRestOfClick(cmdSave);
        return;
    }
    // The page shows what the row now holds: the billing date the fee run
    // moved on when the save left it as read, and each term as stored.
    m_readBillDate = t.billDate;
    const MCsetData::Loaded stored = m_data->loadTerms(t.rno);
    if (stored.ok && stored.found)
        showTerms(stored.terms);
    showMessage(QStringLiteral("存檔完成"));
}

bool fmMCset::refused(const Refusal& r)
{
    if (r.message.isEmpty())
        return false;
    showMessage(r.message);
    if (QLineEdit* box = boxOf(r.focus))
        box->setFocus();
    return true;
}

bool fmMCset::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (o == txtEIOpenDate || o == txtEIBillDate || o == txtEIEndDate)) {
        if (frmFgDate::PickDate())
            static_cast<QLineEdit*>(o)->setText(frmFgDate::DATEPICKED);
        return true;
    }
    return QDialog::eventFilter(o, e);
}
