/*
 * Shows one store's mailing data in a modal window and writes it back, leaving all database work
 * to GavoLink. ShowForm calls prepare, which loads the store over the central connection, fills
 * the boxes and keeps the store's key and its data as read; the save hands both back to GavoLink
 * with the boxes' content. Leaving the customer number may refill the boxes from the caller's
 * back-office connection. The same window object serves later openings, so prepare has to reset
 * its state before each modal show.
 */
#include "contracts/fmGAVOInput.h"

#include "app/Globals.h"
#include "contracts/GavoLink.h"
#include "core/Ui.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using GavoLink::Mailing;

fmGAVOInput::fmGAVOInput(DbConnection& central, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_central(central)
{
    setObjectName(QStringLiteral("fmGAVOInput"));
    setWindowTitle(QStringLiteral("GAVO客戶資料輸入"));
    auto* g = new QGridLayout(this);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    txtCorpName = NamedBox(this, "txtCorpName");
    txtCustName = NamedBox(this, "txtCustName");
    txtCustNo = NamedBox(this, "txtCustNo");
    txtContact = NamedBox(this, "txtContact");
    txtZIP = NamedBox(this, "txtZIP");
    txtBillAddr1 = NamedBox(this, "txtBillAddr1");
    txtBillAddr2 = NamedBox(this, "txtBillAddr2");
    txtCustTitle = NamedBox(this, "txtCustTitle");
    // The store's names are shown, never typed.
    txtCorpName->setFocusPolicy(Qt::ClickFocus);
    txtCustName->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(label(QStringLiteral("客戶名稱")), 0, 0);
    g->addWidget(txtCorpName, 0, 1);
    g->addWidget(label(QStringLiteral("分店名稱")), 0, 2);
    g->addWidget(txtCustName, 0, 3);
    // Row 0 holds the two names and the six lines take rows 1 to 6, so row is 7 when the buttons
    // are laid out; a line added to the list moves them down by itself.
    int row = 1;
    const QList<QPair<QString, QLineEdit*>> lines = {
        {QStringLiteral("客戶編號"), txtCustNo},
        {QStringLiteral("收件人"), txtContact},
        {QStringLiteral("郵遞區號"), txtZIP},
        {QStringLiteral("地址1(縣市鄉鎮)"), txtBillAddr1},
        {QStringLiteral("地址2(街道號碼)"), txtBillAddr2},
        {QStringLiteral("客戶抬頭"), txtCustTitle},
    };
    for (const auto& [text, box] : lines) {
        g->addWidget(label(text), row, 0);
        g->addWidget(box, row, 1, 1, 3);
        ++row;
    }
    cmdSave = NamedButton(this, "cmdSave", QStringLiteral("存檔"));
    cmdExit = NamedButton(this, "cmdExit", QStringLiteral("離開"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    g->addLayout(buttons, row, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    const QList<QWidget*> order
        = {txtBillAddr2, txtBillAddr1, txtZIP, txtContact, txtCustNo, cmdExit, cmdSave, txtCustTitle};
    // Each call places its second widget right after its first, so the chain is built front to
    // back: eight widgets, seven calls.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QLineEdit* box : {txtCustNo, txtContact, txtZIP, txtBillAddr1, txtBillAddr2, txtCustTitle}) {
        SelectTextOnEntry(box);
        InstallKeyToTab(box);
    }
    FieldCheck::attach(txtCustNo, [this](QWidget*) {
        txtCustNo_Validate();
        return true;
    });
    connect(cmdSave, &QPushButton::clicked, this, &fmGAVOInput::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &fmGAVOInput::cmdExit_Click);
    resize(TwipsToPx(9030), TwipsToPx(5520));
}

fmGAVOInput::~fmGAVOInput() = default;

fmGAVOInput* fmGAVOInput::instance()
{
    // The pointer turns null when the main window deletes its child, so a later call makes a new
    // window instead of returning a dangling one. The window holds *gConn by reference, so that
    // connection must outlive it.
    static QPointer<fmGAVOInput> form;
    if (!form && gConn)
        form = new fmGAVOInput(*gConn, gMainForm);
    return form;
}

bool fmGAVOInput::ShowForm(const QString& pvCorpName, const QString& pvCustName, DbConnection* pCnt, qint64 storeRNo)
{
    fmGAVOInput* form = instance();
    if (!form || !form->prepare(pvCorpName, pvCustName, pCnt, storeRNo))
        return false;
    // Returns once a button or the close box hides the window.
    form->exec();
    // The caller closes its connection once this returns.
    form->m_backOffice = nullptr;
    return true;
}

bool fmGAVOInput::prepare(const QString& corpName, const QString& custName, DbConnection* backOffice, qint64 storeRNo)
{
    CenterForm(this);
    ClearForm(this);
    SetEditMode(this);
    m_backOffice = backOffice;
    // Reset ahead of the first early return, so that after a refused opening saved() doesn't
    // report the save of the opening before.
    m_saved = false;
    m_savedCustNo.clear();
    m_storeRNo = 0;
    if (corpName.isEmpty() || custName.isEmpty())
        return false;
    Mailing m;
    switch (GavoLink::loadStore(m_central, corpName, custName, storeRNo, &m, &m_storeRNo)) {
    case GavoLink::Found::Failed:
        return false;
    case GavoLink::Found::No:
        SureMsg(GavoLink::notFoundText(corpName, custName), QStringLiteral("訊息視窗"), QStringLiteral("N"));
        return false;
    case GavoLink::Found::Yes:
        break;
    }
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    fillBoxes(m);
    // Taken from the loaded data, not from the boxes: what the look-up fills in later isn't stored
    // yet and must not pass for the stored state.
    m_read = m;
    return true;
}

Mailing fmGAVOInput::boxes() const
{
    // The values are matched by position to custNo, receiver, zip, addr1, addr2 and title; two
    // swapped entries would still compile.
    return {txtCustNo->text(),    txtContact->text(),   txtZIP->text(),
            txtBillAddr1->text(), txtBillAddr2->text(), txtCustTitle->text()};
}

void fmGAVOInput::fillBoxes(const Mailing& m)
{
    txtCustNo->setText(m.custNo);
    txtContact->setText(m.receiver);
    txtZIP->setText(m.zip);
    txtBillAddr1->setText(m.addr1);
    txtBillAddr2->setText(m.addr2);
    txtCustTitle->setText(m.title);
}

void fmGAVOInput::txtCustNo_Validate()
{
    if (!m_backOffice)
        return;
    // Starts from the boxes, so a field the look-up leaves alone keeps what was typed.
    Mailing m = boxes();
    if (GavoLink::lookUp(*m_backOffice, txtCustNo->text(), &m))
        fillBoxes(m);
}

void fmGAVOInput::cmdSave_Click()
{
    switch (GavoLink::save(m_central, NameIn(txtCorpName), NameIn(txtCustName), m_storeRNo, boxes(), &m_read)) {
    case GavoLink::Saved::Done:
        break;
    case GavoLink::Saved::StoreGone:
        // A store no longer in the register under the names the window read
        // (another console renamed or deleted it, perhaps giving the names
        // to another store) kept nothing; the window keeps what was typed.
        SureMsg(GavoLink::notFoundText(NameIn(txtCorpName), NameIn(txtCustName)), QStringLiteral("訊息視窗"),
                QStringLiteral("N"));
        return;
    case GavoLink::Saved::Changed: // told; the window keeps what was typed
    case GavoLink::Saved::Failed:
        return;
    }
    // Set before hide(), which ends the modal show and lets the caller ask saved(). The number is
    // copied, since the next opening clears its box.
    m_saved = true;
    m_savedCustNo = txtCustNo->text().trimmed();
    SureMsg(QStringLiteral("存檔完成"), QStringLiteral("訊息視窗"), QStringLiteral("N"));
    hide();
}

bool fmGAVOInput::saved(QString* custNo) const
{
    // Without a save the caller's string stays untouched.
    if (m_saved)
        *custNo = m_savedCustNo;
    return m_saved;
}

void fmGAVOInput::cmdExit_Click()
{
    hide();
}
