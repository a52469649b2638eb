// The register's maintenance on page 0: the store search and the
// business-number lookup, the in-place edits of the two grids, and adding,
// deleting and annotating a store. The work itself is StoreEdits' and
// RegisterEdits'; here it meets the controls.
#include "console/CustomerPage.h"

#include "app/Globals.h"
#include "console/RegisterEdits.h"
#include "console/StoreEdits.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/AskInput.h"
#include "core/CurrentStore.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/Twips.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmMsg.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace StoreList;

namespace {
// A double click empties the search box.
class ClearOnDblClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                box->clear();
        return false;
    }
};

bool isDataRow(const GridModel& g, int row)
{
    return g.rows() > g.fixedRows() && row >= g.fixedRows() && row < g.rows();
}

// The company whose stores the store grid lists: the one it was loaded
// for, else the one every listed store belongs to, in whatever letter case
// each store holds it; "" for none.
QString listedCompany(const GridModel& ip)
{
    if (!ip.tag().isEmpty())
        return ip.tag();
    QString corp;
    for (int r = ip.fixedRows(); r < ip.rows(); ++r) {
        const QString c = NameIn(ip, r, ColCorpName);
        if (r > ip.fixedRows() && !SameName(c, corp))
            return QString();
        corp = c;
    }
    return corp;
}
}

void CustomerPage::wireRegisterEdits()
{
    // Out of sight above the page, yet reached with Tab just before the add button.
    cmdDelStore->move(0, -TwipsToPx(1200));
    QWidget::setTabOrder(cmdCustNote, cmdDelStore);
    QWidget::setTabOrder(cmdDelStore, cmdAddStore);

    SelectTextOnEntry(txtQryCust);
    txtQryCust->installEventFilter(new ClearOnDblClick(txtQryCust));
    connect(txtQryCust, &QLineEdit::returnPressed, this, &CustomerPage::cmdQryCust_Click);
    connect(cmdQryCust, &QPushButton::clicked, this, &CustomerPage::cmdQryCust_Click);
    connect(cmdFindByBNo, &QPushButton::clicked, this, &CustomerPage::cmdFindByBNo_Click);
    connect(cmdAddStore, &QPushButton::clicked, this, &CustomerPage::cmdAddStore_Click);
    connect(cmdDelStore, &QPushButton::clicked, this, &CustomerPage::cmdDelStore_Click);

    // A list order refused (no number, or one the column cannot hold), and a
    // rename whose store or company lost the names the grid read, stay in
    // their editor with what was typed; every other refusal ends the edit
    // (fgIP_ValidateEdit, fgCorp_ValidateEdit).
    fgIP->setKeepRefusedEdit(true);
    fgCorp->setKeepRefusedEdit(true);
    fgIP->grid()->setEditCheck([this](int row, int col, QString& text) { return fgIP_ValidateEdit(row, col, text); });
    fgCorp->grid()->setEditCheck([this](int row, int, QString& text) { return fgCorp_ValidateEdit(row, text); });
}

void CustomerPage::cmdQryCust_Click()
{
    const QString filter = RegisterEdits::QryCustFilter(txtQryCust->text());
    if (filter.isEmpty())
        return;
    GetCustList(QString(), filter);
    highlightListedCompany();
}

void CustomerPage::cmdFindByBNo_Click()
{
    const StoreEdits::BNoLookup r = StoreEdits::FindByBNo(m_host.GavoConnText(), txtQryCust->text());
    if (!r.message.isEmpty()) {
        SureMsg(r.message, gAppTitle, QStringLiteral("N"));
        return;
    }
    if (r.failed)
        return;
    GetCustList(QString(), r.filter);
    highlightListedCompany();
}

void CustomerPage::highlightListedCompany()
{
    const QString company = listedCompany(*fgIP->grid());
    const GridModel& corp = *fgCorp->grid();
    int row = -1;
    if (!company.isEmpty()) {
        if (isDataRow(corp, fgCorp->row()) && SameName(NameIn(corp, fgCorp->row(), 0), company))
            return;
        for (int r = corp.fixedRows(); r < corp.rows() && row < 0; ++r)
            if (SameName(NameIn(corp, r, 0), company))
                row = r;
    }
    // Quietly: the row change would list every store of the company in
    // place of the stores listed.
    const QSignalBlocker quiet(fgCorp);
    fgCorp->setRow(row);
}

bool CustomerPage::fgIP_ValidateEdit(int row, int col, QString& text)
{
    // A question box takes the focus from the editor, which commits again:
    // that second commit is not an edit of its own.
    if (m_validating || !gConn) {
        fgIP->endRefusedEdit();
        return false;
    }
    m_validating = true;
    const StoreEdits::EditOutcome o = StoreEdits::StoreGridEdit(*gConn, *fgIP->grid(), row, col, text);
    m_validating = false;
    if (!o.accepted && !o.keepTyped)
        fgIP->endRefusedEdit();
    if (!o.panelMsg.isEmpty())
        m_host.DispElaMsg(o.panelMsg);
    return o.accepted;
}

bool CustomerPage::fgCorp_ValidateEdit(int row, QString& text)
{
    if (m_validating || !gConn) {
        fgCorp->endRefusedEdit();
        return false;
    }
    m_validating = true;
    const StoreEdits::EditOutcome o = StoreEdits::CorpGridEdit(*gConn, fgCorp->textMatrix(row, 0), text);
    m_validating = false;
    if (!o.accepted && !o.keepTyped)
        fgCorp->endRefusedEdit();
    if (!o.panelMsg.isEmpty())
        m_host.DispElaMsg(o.panelMsg);
    if (o.accepted && o.reloadStores && !fgIP->grid()->tag().isEmpty())
        GetCustList(text, QString());
    return o.accepted;
}

void CustomerPage::cmdAddStore_Click()
{
    GridModel& corp = *fgCorp->grid();
    const int current = fgCorp->selectedRow();
    const QString preset = isDataRow(corp, current) ? NameIn(corp, current, 0) : QString();
    const UiAnswer a = Ui::instance().run({QStringLiteral("fmAddCust"), {{QStringLiteral("company"), preset}}});
    if (!a.ok)
        return;
    const QString company = a.values.value(QStringLiteral("company")).toString();
    const QString stored = a.values.value(QStringLiteral("storedCompany")).toString();
    // The company comes back upper-cased and is stored as typed: its row is
    // the one spelled as stored, else the one of that name in other letters.
    const auto findRow = [&corp, &company, &stored]() {
        if (corp.rows() <= 1)
            return -1;
        if (!stored.isEmpty()) {
            const int exact = corp.findRow(stored, 0, 1);
            if (exact >= 1)
                return exact;
        }
        return corp.findName(company, 0, 1);
    };
    int row = -1;
    if (corp.rows() > 1) {
        row = findRow();
        if (row < 1) {
            LoadCustDataFromDB();
            row = findRow();
        }
        fgCorp->setRow(row);
    } else {
        LoadCustDataFromDB();
        row = findRow();
    }
    GetCustList(row >= 1 ? NameIn(corp, row, 0) : company, QString());
}

void CustomerPage::cmdDelStore_Click()
{
    GridModel& ip = *fgIP->grid();
    const int r = fgIP->selectedRow();
    if (!isDataRow(ip, r))
        return;
    const QString corp = NameIn(ip, r, ColCorpName);
    const QString store = NameIn(ip, r, ColCustName);
    if (!SureMsg(RegisterEdits::DeleteStoreQuestion(corp, store), QStringLiteral("刪除客戶"), QStringLiteral("Y")))
        return;
    if (!frmANumKey::AskAccessCode(QStringLiteral("請輸入刪除密碼")))
        return;
    switch (StoreEdits::DeleteStore(corp, store, ip.textMatrix(r, ColRNo))) {
    case StoreEdits::RowOutcome::Done:
        break;
    case StoreEdits::RowOutcome::Gone:
        // The row was read before another console renamed or deleted its
        // store: the grid stays as read, for the clerk to look again.
        WarningBox(gAppTitle, StoreEdits::RenameNotFoundMsg());
        return;
    case StoreEdits::RowOutcome::Failed:
        frmMsg::SHOWMSG(QStringLiteral("刪除客戶失敗"), 3);
        return;
    }
    ip.removeItem(r);
    {
        // The reloaded list's first row becomes current, and its row change
        // would list that company's stores in place of these.
        const QSignalBlocker quiet(fgCorp);
        LoadCustDataFromDB();
    }
    if (ip.rows() <= ip.fixedRows())
        ip.setTag(QString());
    else if (!ip.tag().isEmpty())
        GetCustList(corp, QString());
    highlightListedCompany();
}

void CustomerPage::cmdWarranty_Click()
{
    GridModel& ip = *fgIP->grid();
    const int r = fgIP->selectedRow();
    if (!isDataRow(ip, r) || !gConn)
        return;
    // The key goes into the statements: a whole number, or nothing runs.
    const std::optional<qint64> key = RegisterEdits::WarrantyKey(ip.textMatrix(r, ColRNo));
    if (!key) {
        m_host.DispElaMsg(QStringLiteral("此分店的序號(RNo)不是數字，無法讀寫注意事項"));
        return;
    }
    const QString corp = NameIn(ip, r, ColCorpName);
    const QString store = NameIn(ip, r, ColCustName);
    QString current;
    switch (StoreEdits::ReadWarranty(*gConn, corp, store, *key, &current)) {
    case StoreEdits::RowOutcome::Done:
        break;
    case StoreEdits::RowOutcome::Gone:
        WarningBox(gAppTitle, StoreEdits::RenameNotFoundMsg());
        return;
    case StoreEdits::RowOutcome::Failed:
        return;
    }
    // A remark its store lost meanwhile is asked for again as typed, as a
    // form refused so stays open with its boxes: the clerk may copy it, or
    // give up.
    for (QString preset = current;;) {
        QString typed;
        if (!AskInput(&typed, QStringLiteral("請輸入此客戶的注意事項"), preset))
            return;
        const std::optional<QString> remark = RegisterEdits::NewWarranty(typed);
        if (!remark)
            return;
        switch (StoreEdits::WriteWarranty(*gConn, *remark, *key)) {
        case StoreEdits::RowOutcome::Done:
            if (remark->isEmpty())
                m_host.SetPanelText(QString());
            else
                m_host.DispElaMsg(*remark);
            return;
        case StoreEdits::RowOutcome::Gone:
            WarningBox(gAppTitle, StoreEdits::RenameNotFoundMsg());
            preset = typed;
            break;
        case StoreEdits::RowOutcome::Failed:
            return;
        }
    }
}
