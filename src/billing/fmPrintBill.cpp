/*
 * Runs the dialog that takes in a payment bill for one store, saves it and prints its slip.
 * ShowByCust gets the shared form, has loadByCust fill the boxes and shows it modally; double
 * clicks open pick lists, and the checks set up by attachChecks refuse bad entries with a line in
 * elaMsg. Printing goes through printSlip, which calls SaveBill first and draws the slip from the
 * record that the save filled. The customer number read at loading is kept with its store's names,
 * since the boxes may name another store by the time of saving.
 */
#include "billing/fmPrintBill.h"

#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/PrintBillData.h"
#include "billing/PrintBillRules.h"
#include "core/CurrentStore.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "printing/Code39.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr quint32 kRequiredColor = 0x00C0FFFF; // light yellow: the save needs it
constexpr quint32 kPlainColor = 0x00FFFFFF;

// Becomes null by itself when the dialog is destroyed, for instance together with its parent
// window, so instance() then builds a new one and does not hand out a dangling pointer.
QPointer<fmPrintBill> g_form;

void paintBack(QWidget* w, quint32 vb)
{
    QPalette p = w->palette();
    // Base is the palette role a line edit paints behind its text; the rest of the palette is
    // kept.
    p.setColor(QPalette::Base, VbColor(vb));
    w->setPalette(p);
}

} // namespace

fmPrintBill* fmPrintBill::instance()
{
    // Without a connection no form is built and the result is null, which callers have to test.
    if (!g_form && gConn)
        g_form = new fmPrintBill(*gConn, gMainForm);
    return g_form.data();
}

bool fmPrintBill::ShowByCust(const QString& pvCorpName, const QString& pvCustName, qint64 storeRNo)
{
    fmPrintBill* f = instance();
    if (!f || !f->loadByCust(pvCorpName, pvCustName, storeRNo))
        return false;
    // Blocks until the form is hidden. The true that follows says that the form was shown, not
    // that a bill was saved.
    f->exec();
    return true;
}

fmPrintBill::fmPrintBill(DbConnection& conn, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_conn(conn)
{
    setObjectName(QStringLiteral("fmPrintBill"));
    setModal(true);
    // The boxes have to exist first: attachChecks uses their pointers, and the two helpers after
    // it are handed the finished form.
    build();
    attachChecks();
    SelectTextOnEntry(this);
    InstallKeyToTab(this);
}

fmPrintBill::~fmPrintBill() = default;

QDate fmPrintBill::today() const
{
    // A valid m_today takes the place of the system date for the default month and due date, the
    // due date check and the save alike.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void fmPrintBill::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    elaHead->setCaption(QStringLiteral("繳費單列印"));
    elaHead->setMinimumHeight(36);
    outer->addWidget(elaHead);

    auto* body = new QWidget(this);
    auto* g = new QGridLayout(body);
    // The required flag sets nothing but the background colour; refusing an empty box is left to
    // the checks and the save.
    auto box = [body](const char* name, bool required) {
        QLineEdit* b = NamedBox(body, name);
        paintBack(b, required ? kRequiredColor : kPlainColor);
        return b;
    };
    txtCorpName = box("txtCorpName", true);
    txtCustName = box("txtCustName", false);
    txtCustTitle = box("txtCustTitle", false);
    cmdInvFlag = NamedButton(body, "cmdInvFlag", QStringLiteral("發票狀態"));
    txtInvFlag = box("txtInvFlag", false);
    txtInvFlag->setReadOnly(true);
    txtBillMonthB = box("txtBillMonthB", true);
    txtBillMonthE = box("txtBillMonthE", false);
    txtPayAmt = box("txtPayAmt", true);
    txtDueDate = box("txtDueDate", true);
    txtContact = box("txtContact", false);
    txtZIP = box("txtZIP", false);
    txtBillAddr1 = box("txtBillAddr1", false);
    txtBillAddr2 = box("txtBillAddr2", false);
    static const char* const kDetails[]
        = {"txtPayDetail1", "txtPayDetail2", "txtPayDetail3", "txtPayDetail4", "txtPayDetail5"};
    for (int i = 0; i < 5; ++i)
        txtPayDetail[i] = box(kDetails[i], false);
    txtRemark = box("txtRemark", false);
    txtBillType = box("txtBillType", false);
    txtUserID = box("txtUserID", true);
    cmdPrint = NamedButton(body, "cmdPrint", QStringLiteral("列印"));
    for (QLineEdit* b : {txtBillMonthB, txtBillMonthE, txtDueDate})
        b->setAlignment(Qt::AlignCenter);
    for (QLineEdit* b : {txtPayAmt, txtContact})
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    int r = 0;
    // Puts a caption at col and its widget at col + 1 of the current row. A second pair starts at
    // column 2, and a span of 3 fills columns 1 to 3. r is captured by reference, so each ++r
    // below moves later calls down.
    auto row = [&](const QString& caption, QWidget* w, int col = 0, int span = 1) {
        g->addWidget(new QLabel(caption, body), r, col);
        g->addWidget(w, r, col + 1, 1, span);
    };
    row(QStringLiteral("客戶名稱"), txtCorpName);
    row(QStringLiteral("分店名稱"), txtCustName, 2);
    ++r;
    row(QStringLiteral("客戶抬頭"), txtCustTitle);
    g->addWidget(cmdInvFlag, r, 2);
    g->addWidget(txtInvFlag, r, 3);
    ++r;
    row(QStringLiteral("收費月份"), txtBillMonthB);
    row(QStringLiteral("~至~"), txtBillMonthE, 2);
    ++r;
    row(QStringLiteral("繳費金額"), txtPayAmt);
    row(QStringLiteral("繳費期限"), txtDueDate, 2);
    ++r;
    row(QStringLiteral("收件人"), txtContact);
    row(QStringLiteral("郵遞區號"), txtZIP, 2);
    ++r;
    row(QStringLiteral("地址1(縣市鄉鎮)"), txtBillAddr1, 0, 3);
    ++r;
    row(QStringLiteral("地址2(街道號碼)"), txtBillAddr2, 0, 3);
    ++r;
    row(QStringLiteral("收費項目"), txtPayDetail[0], 0, 3);
    // Starts at 1 because the first detail box has its own caption above; the captions run from
    // "收費明細2" to "收費明細5".
    for (int i = 1; i < 5; ++i) {
        ++r;
        row(QStringLiteral("收費明細%1").arg(i + 1), txtPayDetail[i], 0, 3);
    }
    ++r;
    row(QStringLiteral("備註"), txtRemark, 0, 3);
    ++r;
    row(QStringLiteral("帳單類型"), txtBillType);
    row(QStringLiteral("開單人員"), txtUserID, 2);
    ++r;
    g->addWidget(cmdPrint, r, 3);
    outer->addWidget(body, 1);

    auto* bar = new ElasticPanel(this);
    bar->setObjectName(QStringLiteral("elaSBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(2, 2, 2, 2);
    elaMsg = new ElasticPanel(bar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    cmdCancel = NamedButton(bar, "cmdCancel", QStringLiteral("離開"));
    // A dynamic property that means nothing to Qt itself; it can be read by name from the button.
    cmdCancel->setProperty("CausesValidation", false);
    barRow->addWidget(elaMsg, 1);
    barRow->addWidget(cmdCancel);
    outer->addWidget(bar);

    const QList<QWidget*> order
        = {txtCorpName,   txtCustName,     txtCustTitle,    cmdInvFlag,      txtInvFlag,      txtBillMonthB,
           txtBillMonthE, txtPayAmt,       txtDueDate,      txtContact,      txtZIP,          txtBillAddr1,
           txtBillAddr2,  txtPayDetail[0], txtPayDetail[1], txtPayDetail[2], txtPayDetail[3], txtPayDetail[4],
           txtRemark,     txtBillType,     txtUserID,       cmdPrint,        cmdCancel};
    // Links each widget to the one before it, which makes the list a single chain. moveOn follows
    // this order too, so a new box belongs in the list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdPrint, &QPushButton::clicked, this, &fmPrintBill::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmPrintBill::cmdCancel_Click);
    connect(cmdInvFlag, &QPushButton::clicked, this, &fmPrintBill::cmdInvFlag_Click);
    // These are the boxes that eventFilter gives a double click action; a branch there has no
    // effect for a box missing here.
    for (QLineEdit* b : {txtCorpName, txtCustName, txtUserID, txtBillMonthB, txtBillMonthE, txtDueDate})
        b->installEventFilter(this);
    resize(640, 620);
}

void fmPrintBill::attachChecks()
{
    // Adapts a check that returns a refusal text, empty when the entry is good, to the true or
    // false that FieldCheck takes. The inner function holds its own copy of check because it
    // outlives this call.
    auto attach = [this](QLineEdit* b, std::function<QString(QLineEdit*)> check) {
        FieldCheck::attach(b, [this, check](QWidget* w) {
            const QString refusal = check(static_cast<QLineEdit*>(w));
            if (refusal.isEmpty())
                return true;
            showMessage(refusal);
            return false;
        });
    };
    attach(txtBillMonthB, [](QLineEdit* b) { return PrintBillRules::checkMonth(b->text(), false); });
    attach(txtBillMonthE, [](QLineEdit* b) { return PrintBillRules::checkMonth(b->text(), true); });
    attach(txtPayAmt, [](QLineEdit* b) { return PrintBillRules::checkPayAmt(b->text()); });
    attach(txtDueDate, [this](QLineEdit* b) {
        QString shown;
        const QString refusal = PrintBillRules::checkDueDate(b->text(), today(), &shown);
        // An accepted date is written back in the form the check returned; a refused one stays as
        // typed so it can be corrected.
        if (refusal.isEmpty() && !shown.isEmpty())
            b->setText(shown);
        return refusal;
    });
    attach(txtZIP, [](QLineEdit* b) { return PrintBillRules::checkZip(b->text()); });
}

bool fmPrintBill::eventFilter(QObject* o, QEvent* e)
{
    // A handled double click is consumed, so the line edit does not also select the word under the
    // mouse. Other events pass on to the dialog.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == txtCorpName)
            txtCorpName_DblClick();
        else if (o == txtCustName)
            txtCustName_DblClick();
        else if (o == txtUserID)
            txtUserID_DblClick();
        else if (o == txtBillMonthB || o == txtBillMonthE)
            pickMonth(static_cast<QLineEdit*>(o));
        else if (o == txtDueDate)
            txtDueDate_DblClick();
        else
            return QDialog::eventFilter(o, e);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void fmPrintBill::showMessage(const QString& text)
{
    DispElaMsg(*elaMsg, text);
}

void fmPrintBill::moveOn(QWidget* from)
{
    // focusNextChild starts from the widget that has the focus, which after a pick need not be
    // this one, so the focus is set here first.
    from->setFocus();
    focusNextChild();
}

bool fmPrintBill::loadByCust(const QString& corpName, const QString& custName, qint64 storeRNo)
{
    // The form is reused between openings, so the former bill's entries are cleared before
    // anything can fail.
    CenterForm(this);
    ClearForm(this);
    if (corpName.isEmpty() || custName.isEmpty())
        return false;
    PrintBillData::Store s;
    if (!PrintBillData::readStore(m_conn, corpName, custName, storeRNo, &s)) {
        SureMsg(QStringLiteral("無法找到此客戶的資料:") + corpName + QLatin1Char('-') + custName,
                QStringLiteral("訊息視窗"), QStringLiteral("N"));
        return false;
    }
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    // A store without a contact is addressed to "店長", the store manager.
    txtContact->setText(s.contact.trimmed().isEmpty() ? QStringLiteral("店長") : s.contact);
    txtZIP->setText(s.zip);
    txtBillAddr1->setText(s.addr1);
    txtBillAddr2->setText(s.addr2);
    txtCustTitle->setText(s.custTitle);
    txtPayDetail[0]->setText(QStringLiteral("POS系統維修費用"));
    txtUserID->setText(OperatorName());
    txtBillMonthB->setText(today().toString(QStringLiteral("yyyyMM")));
    txtBillMonthE->clear();
    txtDueDate->setText(PrintBillRules::defaultDueDate(today()));
    // The number is remembered with the names and record number of its store; SaveBill compares
    // these with the boxes before it uses the number. The four belong together and are set and
    // cleared as one.
    mvCustNo = s.custNo;
    m_custNoCorp = corpName;
    m_custNoCust = custName;
    m_custNoRNo = s.rNo;
    // Copies go in because backOfficeAddr may change them; the boxes take them over just when it
    // returns true, and otherwise keep the store's own address.
    QString a1 = s.addr1, a2 = s.addr2, zip = s.zip;
    if (PrintBillData::backOfficeAddr(corpName, custName, a1, a2, zip)) {
        txtBillAddr1->setText(a1);
        txtBillAddr2->setText(a2);
        txtZIP->setText(zip);
    }
    elaMsg->setCaption(QString());
    return true;
}

// Refills address, contact and title after a company or store was picked. It leaves the remembered
// customer number alone, as SaveBill notices the other store by its names. With a name missing or
// no address found, the boxes keep what they hold.
void fmPrintBill::GetAddr()
{
    const QString corp = NameIn(txtCorpName), cust = NameIn(txtCustName);
    if (corp.isEmpty() || cust.isEmpty())
        return;
    PrintBillData::Store s;
    if (!PrintBillData::readAddr(m_conn, corp, cust, &s))
        return;
    txtZIP->setText(s.zip);
    txtBillAddr1->setText(s.addr1);
    txtBillAddr2->setText(s.addr2);
    txtContact->setText(s.contact);
    txtCustTitle->setText(s.custTitle);
}

PrintBillRules::Entry fmPrintBill::entry() const
{
    PrintBillRules::Entry e;
    // Both names pass through NameIn, as they do in GetAddr; the other boxes are handed over as
    // typed, amount and dates still as text.
    e.corpName = NameIn(txtCorpName);
    e.custName = NameIn(txtCustName);
    e.custTitle = txtCustTitle->text();
    e.invFlag = txtInvFlag->text();
    e.billMonthB = txtBillMonthB->text();
    e.billMonthE = txtBillMonthE->text();
    e.payAmt = txtPayAmt->text();
    e.dueDate = txtDueDate->text();
    e.contact = txtContact->text();
    e.zip = txtZIP->text();
    e.billAddr1 = txtBillAddr1->text();
    e.billAddr2 = txtBillAddr2->text();
    for (int i = 0; i < 5; ++i)
        e.detail[i] = txtPayDetail[i]->text();
    e.remark = txtRemark->text();
    e.billType = txtBillType->text();
    e.userID = txtUserID->text();
    return e;
}

bool fmPrintBill::SaveBill(BillRec& r)
{
    const PrintBillRules::Entry e = entry();
    // The number read at opening belongs to that store only; after a pick of
    // another one the register is asked for the boxes' store. A name typed
    // again in another letter case is still that store.
    const bool sameStore = SameStoreNames(TrimName(e.corpName), TrimName(e.custName), m_custNoCorp, m_custNoCust);
    // For another store an empty number and 0 are passed in place of the remembered ones. The call
    // also fills r, from which printSlip draws the slip.
    const PrintBillData::Saved saved
        = PrintBillData::saveBill(m_conn, e, sameStore ? mvCustNo : QString(), sameStore ? m_custNoRNo : 0, r, today());
    switch (saved.result) {
    case PrintBillData::Saved::Stored:
        // Forgotten once stored, so that the number cannot be carried into a later bill;
        // loadByCust sets it again.
        mvCustNo.clear();
        m_custNoCorp.clear();
        m_custNoCust.clear();
        m_custNoRNo = 0;
        // Hiding a dialog ends its exec(), so this also lets ShowByCust return.
        hide();
        return true;
    case PrintBillData::Saved::Refused:
        showMessage(saved.message);
        return false;
    case PrintBillData::Saved::NoBarcode:
    case PrintBillData::Saved::NotStored:
        // printSlip has set the wait cursor by now; it is lifted so the message box is not shown
        // under an hourglass.
        QApplication::restoreOverrideCursor();
        SureMsg(saved.message, QStringLiteral("訊息視窗"), QStringLiteral("N"));
        return false;
    }
    return false;
}

frmVSPBlank* fmPrintBill::printSlip()
{
    // The bars come from the barcode library, so this only fails when that
    // library cannot draw at all.
    if (Code39::bars(QStringLiteral("0")).isEmpty())
        SureMsg(QStringLiteral("需安裝條碼字型(Free 3 of 9), 檔案名:FREE3OF9.TTF"), QString(), QStringLiteral("N"));
    // Has to be a named local: it lasts until the function returns, while an unnamed temporary
    // would be gone at the end of this statement.
    DisabledWindow off(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showMessage(QStringLiteral("列印中,請稍待..."));
    BillRec r;
    frmVSPBlank* preview = nullptr;
    // The preview is created after a successful save, so no slip is drawn for a bill that was not
    // stored; the result is then null.
    if (SaveBill(r)) {
        preview = new frmVSPBlank(gMainForm);
        // The preview deletes itself when closed, so the caller gets a pointer it must not delete.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        BillSlip::StartSlipDoc(*preview->vsp);
        BillSlip::PrintBill(*preview->vsp, r);
        preview->vsp->EndDoc();
        showMessage(QStringLiteral("列印完成"));
    }
    // Override cursors form a stack, and SaveBill may already have removed the one set above.
    // Looping until none is left suits both cases.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return preview;
}

void fmPrintBill::cmdPrint_Click()
{
    // Null means the bill was not saved, and SaveBill has already told the clerk why.
    if (frmVSPBlank* preview = printSlip())
        ShowPreview(*preview);
}

void fmPrintBill::cmdCancel_Click()
{
    // Ends exec() without saving. The form object stays alive and is filled anew at the next
    // opening.
    hide();
}

void fmPrintBill::cmdInvFlag_Click()
{
    QString item;
    // The state box is read-only, so this pick is how the user changes it; a cancelled pick leaves
    // text and focus as they are.
    if (frmCombo::PickItem(PrintBillRules::invFlagPickSql(), &item)) {
        txtInvFlag->setText(item);
        moveOn(cmdInvFlag);
    }
}

void fmPrintBill::txtCorpName_DblClick()
{
    frmCombo::ShowPick(PrintBillRules::corpPickSql(), txtCorpName);
    // Has an effect once the store box holds a name as well, because an address is looked up by
    // both names.
    GetAddr();
    moveOn(txtCorpName);
}

void fmPrintBill::txtCustName_DblClick()
{
    // The store list is drawn up for one company, so without a company there is nothing to pick
    // from.
    if (NameIn(txtCorpName).isEmpty())
        return;
    frmCombo::ShowPick(PrintBillRules::custPickSql(NameIn(txtCorpName)), txtCustName);
    GetAddr();
    moveOn(txtCustName);
}

void fmPrintBill::txtUserID_DblClick()
{
    frmCombo::ShowPick(PrintBillRules::userPickSql(), txtUserID);
    moveOn(txtUserID);
}

void fmPrintBill::pickMonth(QLineEdit* box)
{
    QDate picked;
    if (frmFgDate::PickDate(QVariant(), &picked)) {
        // Just year and month are kept: picking 2024/03/15 puts "202403" into whichever month box
        // was clicked.
        box->setText(picked.toString(QStringLiteral("yyyyMM")));
        moveOn(box);
    }
}

void fmPrintBill::txtDueDate_DblClick()
{
    if (frmFgDate::PickDate()) {
        // The picked text is handed over in a static member, so it is taken at once, before
        // another pick can replace it.
        txtDueDate->setText(frmFgDate::DATEPICKED);
        moveOn(txtDueDate);
    }
}
