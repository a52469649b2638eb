/*
 * Builds and runs the modal dialog that files a new store. A request to the handler registered at
 * the end opens the one shared form, which is cleared and preset for each run and blocks until it
 * closes. 確定 checks the entries, asks the database whether the store exists, adds the record and
 * builds a text line for the caller. A refusal or failure on the way leaves the dialog open with
 * the entries kept. The outcome travels in m_cancelled and the result members, which are read
 * after the dialog has closed.
 */
#include "console/fmAddCust.h"

#include "app/Globals.h"
#include "console/RegisterEdits.h"
#include "console/StoreEdits.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmMsg.h"
#include "records/RecordSql.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RegisterEdits;

namespace {
// The fixed height matters because the dialog takes its size from its layout, and a plain text
// edit would otherwise ask for much more room.
QPlainTextEdit* multiBox(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setFixedHeight(60);
    return t;
}
}

fmAddCust::fmAddCust(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GiveEscapeRole(this);
    setObjectName(QStringLiteral("fmAddCust"));
    setModal(true);
    setWindowTitle(QStringLiteral("新增客戶"));
    QFont font(QStringLiteral("新細明體"));
    font.setPointSize(12);
    setFont(font);

    lblHead = new QLabel(QStringLiteral("新增客戶"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont head(QStringLiteral("標楷體"));
    head.setPointSize(18);
    lblHead->setFont(head);
    lblHead->setAlignment(Qt::AlignCenter);

    // Created in the focus order: the field rows, then 取消 and 確定.
    txtCorpName = NamedBox(this, "txtCorpName");
    txtCustName = NamedBox(this, "txtCustName");
    txtListNo = NamedBox(this, "txtListNo");
    txtIPAddr = NamedBox(this, "txtIPAddr");
    txtPWD = NamedBox(this, "txtPWD");
    txtVNCPWD = NamedBox(this, "txtVNCPWD");
    txtTEL1 = NamedBox(this, "txtTEL1");
    txtTEL2 = NamedBox(this, "txtTEL2");
    txtADSL = NamedBox(this, "txtADSL");
    txtContact = NamedBox(this, "txtContact");
    txtHUB = multiBox(this, "txtHUB");
    txtRemark = multiBox(this, "txtRemark");
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("確定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    for (QPushButton* b : {cmdCancel, cmdOK}) {
        b->setAutoDefault(false); // Enter moves between the fields
        b->setDefault(false);
    }
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(28);

    QWidget* order[] = {txtCorpName, txtCustName, txtListNo, txtIPAddr, txtPWD, txtVNCPWD, txtTEL1, txtTEL2,
                        txtADSL, txtContact, txtHUB, txtRemark, cmdCancel, cmdOK};
    // Links each widget to the next one, so the 14 entries give 13 links; the loop stops one short
    // of the end because it reads order[i + 1].
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    auto* g = new QGridLayout;
    // The grid has six columns, three pairs of label and box. A box that spans 5 starts at column
    // 1 and runs to the right edge.
    const auto label = [this](const QString& t) { return new QLabel(t, this); };
    g->addWidget(label(QStringLiteral("客戶名稱")), 0, 0);
    g->addWidget(txtCorpName, 0, 1, 1, 5);
    g->addWidget(label(QStringLiteral("分店名稱")), 1, 0);
    g->addWidget(txtCustName, 1, 1, 1, 3);
    g->addWidget(label(QStringLiteral("序號")), 1, 4);
    g->addWidget(txtListNo, 1, 5);
    g->addWidget(label(QStringLiteral("IP Address")), 2, 0);
    g->addWidget(txtIPAddr, 2, 1);
    g->addWidget(label(QStringLiteral("連線密碼")), 2, 2);
    g->addWidget(txtPWD, 2, 3);
    g->addWidget(label(QStringLiteral("VNC密碼")), 2, 4);
    g->addWidget(txtVNCPWD, 2, 5);
    g->addWidget(label(QStringLiteral("連絡電話1")), 3, 0);
    g->addWidget(txtTEL1, 3, 1);
    g->addWidget(label(QStringLiteral("連絡電話2")), 3, 2);
    g->addWidget(txtTEL2, 3, 3);
    g->addWidget(label(QStringLiteral("ADSL")), 4, 0);
    g->addWidget(txtADSL, 4, 1, 1, 3);
    g->addWidget(label(QStringLiteral("連絡人")), 4, 4);
    g->addWidget(txtContact, 4, 5);
    g->addWidget(label(QStringLiteral("HUB")), 5, 0);
    g->addWidget(txtHUB, 5, 1, 1, 5);
    g->addWidget(label(QStringLiteral("備註")), 6, 0);
    g->addWidget(txtRemark, 6, 1, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHead);
    v->addLayout(g);
    v->addLayout(buttons);
    v->addWidget(elaMsg);
    // Holds the dialog at the layout's size hint, so the operator cannot resize it and it follows
    // its content.
    v->setSizeConstraint(QLayout::SetFixedSize);

    SelectTextOnEntry(this);
    InstallKeyToTab(this);
    // A plain text edit handles Enter and the arrow keys itself, so the form has to see them
    // before the box does.
    for (QPlainTextEdit* t : {txtHUB, txtRemark})
        t->installEventFilter(this);
    // Returning false refuses the entry, with the reason shown in the message panel. cmdOK_Click
    // runs the same ListNoRefusal test again before it stores the number.
    FieldCheck::attach(txtListNo, [this](QWidget*) {
        const QString refused = ListNoRefusal(txtListNo->text());
        if (refused.isEmpty())
            return true;
        showMessage(refused);
        return false;
    });
    connect(cmdOK, &QPushButton::clicked, this, &fmAddCust::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmAddCust::cmdCancel_Click);
}

fmAddCust::~fmAddCust() = default;

// The QPointer turns null when the main window destroys the form as its child, and the next call
// then builds a new one. Between calls the same form is reused, so entries and flags of the last
// run survive until prepare() resets them.
fmAddCust* fmAddCust::instance()
{
    static QPointer<fmAddCust> form;
    if (!form)
        form = new fmAddCust(gMainForm);
    return form;
}

// Works for the two multi-line boxes. Only Enter is swallowed; Up and Down are handed to KeyToTab
// and then still passed on, as is the focus event after the text is selected.
bool fmAddCust::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QPlainTextEdit*>(o);
    if (box && e->type() == QEvent::FocusIn) {
        box->selectAll();
    } else if (box && e->type() == QEvent::KeyPress) {
        const int code = KeyCodeOf(static_cast<QKeyEvent*>(e));
        if (code == Key::Return || code == Key::Down || code == Key::Up)
            KeyToTab(code);
        // Enter never starts a new line in the HUB and 備註 boxes.
        if (code == Key::Return)
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void fmAddCust::showMessage(const QString& text)
{
    ::DispElaMsg(*elaMsg, text);
}

// Clearing comes first, because it would otherwise wipe the company and the access code preset
// below. The size is settled before the form is centred.
void fmAddCust::prepare(const QString& company)
{
    ClearForm(this);
    elaMsg->setCaption(QString());
    m_cancelled = false;
    txtCorpName->setText(company);
    txtPWD->setText(AccessCode());
    adjustSize();
    CenterForm(this);
    txtCorpName->setFocus();
}

// Blocks until the dialog closes. On cancel it returns false and leaves all three arguments as
// they were; on success company is overwritten with the upper-case name.
bool fmAddCust::ShowNewCust(QString& company, QString& store, QString& line)
{
    prepare(company);
    exec();
    if (m_cancelled)
        return false;
    company = m_company;
    store = m_store;
    line = m_line;
    return true;
}

// The checks run from cheap to costly: the entries first, then the database. m_company and m_store
// are already set when a later check fails, so they count only once the dialog has been accepted.
void fmAddCust::cmdOK_Click()
{
    const QString refused = AddStoreCheck(NameIn(txtCorpName), NameIn(txtCustName));
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // The names as they are written: a blank an input method typed at
    // either end (a full-width space) is no part of them.
    const QString corp = NameIn(txtCorpName);
    const QString cust = NameIn(txtCustName);
    // The caller gets upper case while the record keeps the typed case: "Abc" is returned as "ABC"
    // and filed as "Abc".
    m_company = corp.toUpper();
    m_store = cust.toUpper();

    // Starts from a fresh record, so nothing of a store added earlier through this shared form
    // carries over.
    m_rec = CustDataRec();
    m_rec.CorpName = corp;
    m_rec.CustName = cust;
    // The box's own check has refused such a text when it was left; the
    // value stored is the one that check took.
    const QString listNoRefused = ListNoRefusal(txtListNo->text());
    if (!listNoRefused.isEmpty()) {
        showMessage(listNoRefused);
        txtListNo->setFocus();
        txtListNo->selectAll();
        return;
    }
    m_rec.ListNo = ListNoOf(txtListNo->text()).value_or(0);
    m_rec.IPAddr = txtIPAddr->text();
    m_rec.PWD = txtPWD->text();
    m_rec.VNCPWD = txtVNCPWD->text();
    m_rec.TEL1 = txtTEL1->text();
    m_rec.TEL2 = txtTEL2->text();
    m_rec.ADSL = txtADSL->text();
    m_rec.Contact = txtContact->text();
    m_rec.HubLocation = txtHUB->toPlainText();
    m_rec.Remark = txtRemark->toPlainText();

    if (!gConn) {
        ErrMsg(QStringLiteral("fmAddCust_cmdOK_Click"), 3704, QStringLiteral("no central connection"));
        return;
    }
    // A result that is not open means the query failed, which must not be taken for "no such
    // store"; a row found means the names are in use.
    RecordSet rs = gConn->query(SQL_StoreExists(m_rec.CorpName, m_rec.CustName));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmAddCust_cmdOK_Click"));
        return;
    }
    const bool exists = !rs.eof();
    rs.close();
    if (exists) {
        frmMsg::SHOWMSG(QStringLiteral("此客戶已建檔"), 3);
        return;
    }
    // Three outcomes: no value stops the filing, true refuses the company name with a message, and
    // false lets it go on.
    const std::optional<bool> codeType
        = StoreEdits::IsCodeTypeName(*gConn, m_rec.CorpName, QStringLiteral("fmAddCust_cmdOK_Click"));
    if (!codeType)
        return;
    if (*codeType) {
        showMessage(CodeTypeNameMsg(m_rec.CorpName));
        return;
    }
    if (!ADD_CustData(m_rec, *gConn)) {
        // Another console filed a store of these names since the check.
        frmMsg::SHOWMSG(
            Err().number == kErrStoreNamesTaken ? QStringLiteral("此客戶已建檔") : QStringLiteral("存檔失敗"), 3);
        return;
    }
    NewStoreLine l;
    l.listNo = txtListNo->text();
    l.corp = corp;
    l.store = cust;
    l.ip = txtIPAddr->text();
    l.tel1 = txtTEL1->text();
    l.tel2 = txtTEL2->text();
    l.contact = txtContact->text();
    l.hub = txtHUB->toPlainText();
    l.adsl = txtADSL->text();
    l.remark = txtRemark->toPlainText();
    l.pwd = txtPWD->text();
    l.vncPwd = txtVNCPWD->text();
    // Read only after ADD_CustData has succeeded, since nothing in this dialog sets the key
    // itself.
    l.rno = m_rec.RNo;
    m_line = AddStoreLine(l);
    m_cancelled = false;
    done(QDialog::Accepted);
}

// done() does not pass through reject(), so the flag has to be set here as well.
void fmAddCust::cmdCancel_Click()
{
    ClearForm(this);
    m_cancelled = true;
    done(QDialog::Rejected);
}

void fmAddCust::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

// Closing by the title bar counts as a cancel. The base class calls reject() for a visible dialog,
// which sets the same flag again.
void fmAddCust::closeEvent(QCloseEvent* e)
{
    m_cancelled = true;
    QDialog::closeEvent(e);
}

// Values are filled in only when the run was not cancelled, so results left from an earlier run
// are not handed out.
UiAnswer fmAddCust::answer() const
{
    UiAnswer a;
    a.ok = !m_cancelled;
    if (a.ok)
        a.values = {{QStringLiteral("company"), m_company},
                    {QStringLiteral("store"), m_store},
                    {QStringLiteral("line"), m_line},
                    {QStringLiteral("storedCompany"), storedCompany()}};
    return a;
}

void RegisterAddCustUi()
{
    // The returned bool and the local strings are not needed, because answer() reads the same
    // outcome from the form's members. A request without a company opens the dialog with that box
    // empty.
    RealUi::registerHandler(QStringLiteral("fmAddCust"), [](const UiRequest& r) {
        QString company = r.args.value(QStringLiteral("company")).toString();
        QString store, line;
        fmAddCust* form = fmAddCust::instance();
        form->ShowNewCust(company, store, line);
        return form->answer();
    });
}
