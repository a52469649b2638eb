/*
 * Shows the connected store's operators and the rights of the chosen operator's group, and turns
 * the buttons' clicks into SQL for that store. Entering the page empties it and loads the
 * operators, or raises m_loadPending so that loadWhenFree does it after the session's current
 * request. A click on an operator fills the boxes, and those boxes, the hidden txtRNo and the
 * selected rights row are what the commands work from. m_usersOn and m_rightsOn hold the
 * connection each grid was read on; commands compare them with the present connection before
 * sending, because a row key means nothing in another store. All SQL goes through send.
 */
#include "remote/IdMenuPage.h"

#include "app/Globals.h"
#include "core/AskInput.h"
#include "core/GridModel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/RealUi.h"
#include "remote/AgentSession.h"
#include "remote/fmSetAuthority.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StoreUsers;

IdMenuHost::~IdMenuHost() = default;

IdMenuPage::IdMenuPage(AgentSession& session, IdMenuHost& host, QWidget* parent)
    : QWidget(parent), m_session(session), m_host(host)
{
    setObjectName(QStringLiteral("page7"));
    // Registered only where no handler stands under this name yet, so one put there earlier stays
    // in force.
    if (!RealUi::hasHandler(QStringLiteral("fmSetAuthority")))
        RegisterSetAuthorityUi();

    auto* panel = new QGroupBox(this);
    txtUserID = NamedBox(panel, "txtUserID");
    txtUserName = NamedBox(panel, "txtUserName");
    txtGrpID = NamedBox(panel, "txtGrpID");
    txtPassword = NamedBox(panel, "txtPassword");
    cmdUPDID_User = NamedButton(panel, "cmdUPDID_User", QStringLiteral("新增作業人員"));
    auto* pl = new QHBoxLayout(panel);
    pl->addWidget(new QLabel(QStringLiteral("代號"), panel));
    pl->addWidget(txtUserID);
    pl->addWidget(new QLabel(QStringLiteral("名稱"), panel));
    pl->addWidget(txtUserName);
    pl->addWidget(new QLabel(QStringLiteral("組別"), panel));
    pl->addWidget(txtGrpID);
    pl->addWidget(new QLabel(QStringLiteral("密碼"), panel));
    pl->addWidget(txtPassword);
    pl->addWidget(cmdUPDID_User);
    // Holds the row key of the operator in the boxes. It is hidden because the clerk has no use
    // for it, but cmdUpdateUser_Click finds its row by it and refuseOtherConnection takes a filled
    // one for a selection.
    txtRNo = NamedBox(this, "txtRNo");
    txtRNo->hide();
    fgUser = NamedGrid(this, "fgUser");
    fgRight = NamedGrid(this, "fgRight");
    fgUser->grid()->setFormatString(QString::fromUtf8(kUserHeader));
    fgRight->grid()->setFormatString(QString::fromUtf8(kRightHeader));
    cmdDeleteUser = NamedButton(this, "cmdDeleteUser", QStringLiteral("刪除人員"));
    cmdUpdateUser = NamedButton(this, "cmdUpdateUser", QStringLiteral("修改人員"));
    cmdDelAuthority = NamedButton(this, "cmdDelAuthority", QStringLiteral("移除權限"));
    cmdEditAuthority = NamedButton(this, "cmdEditAuthority", QStringLiteral("編輯設定"));
    cmdRunAuthority = NamedButton(this, "cmdRunAuthority", QStringLiteral("執行設定"));
    cmdSetAuthority = NamedButton(this, "cmdSetAuthority", QStringLiteral("權限設定"));
    auto* userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdDeleteUser);
    userButtons->addWidget(cmdUpdateUser);
    userButtons->addStretch();
    auto* rightButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdDelAuthority, cmdEditAuthority, cmdRunAuthority, cmdSetAuthority})
        rightButtons->addWidget(b);
    rightButtons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(panel);
    v->addWidget(fgUser, 1);
    v->addLayout(userButtons);
    v->addWidget(fgRight, 2);
    v->addLayout(rightButtons);

    connect(fgUser, &FlexGrid::click, this, &IdMenuPage::fgUser_Click);
    connect(cmdUPDID_User, &QPushButton::clicked, this, &IdMenuPage::cmdUPDID_User_Click);
    connect(cmdUpdateUser, &QPushButton::clicked, this, &IdMenuPage::cmdUpdateUser_Click);
    connect(cmdDeleteUser, &QPushButton::clicked, this, &IdMenuPage::cmdDeleteUser_Click);
    connect(cmdRunAuthority, &QPushButton::clicked, this, &IdMenuPage::cmdRunAuthority_Click);
    connect(cmdEditAuthority, &QPushButton::clicked, this, &IdMenuPage::cmdEditAuthority_Click);
    connect(cmdSetAuthority, &QPushButton::clicked, this, &IdMenuPage::cmdSetAuthority_Click);
    connect(cmdDelAuthority, &QPushButton::clicked, this, &IdMenuPage::cmdDelAuthority_Click);
    // Queued: the sender whose request ended still has its outcome to see.
    connect(&m_session, &AgentSession::requestEnded, this, &IdMenuPage::loadWhenFree, Qt::QueuedConnection);
    // A direct call, unlike the queued one above, so the old store's rows go at once;
    // connectionChanged itself puts off the new load.
    connect(&m_session, &AgentSession::lampChanged, this, &IdMenuPage::connectionChanged);
    // A load held back while a box waits for the clerk's answer.
    m_retry.setSingleShot(true);
    // Single-shot, so each look that still finds a box open has to start it again: a box left open
    // for one second is looked at about five times.
    m_retry.setInterval(200);
    connect(&m_retry, &QTimer::timeout, this, &IdMenuPage::loadWhenFree);
}

IdMenuPage::~IdMenuPage() = default;

QString IdMenuPage::WaitingText()
{
    return QStringLiteral("前一個指令尚未完成，完成後即載入作業人員");
}

QString IdMenuPage::OtherConnectionText()
{
    return QStringLiteral("分店連線已更換，作業人員已重新載入，請重新選擇");
}

// Whether the load was put off can be read from m_loadPending afterwards, as refuseOtherConnection
// does.
void IdMenuPage::EnterPage()
{
    // What the page showed was read before, perhaps from another store: it
    // goes first, whether or not the store can be asked now.
    emptyPage();
    if (m_session.busy()) {
        // The page switch does not wait: the session's end of that request
        // brings the page back (loadWhenFree).
        m_loadPending = true;
        m_host.DispElaMsg(WaitingText());
        return;
    }
    m_loadPending = false;
    QueryUser();
}

void IdMenuPage::emptyPage()
{
    GridModel& users = *fgUser->grid();
    users.setRows(users.fixedRows());
    // With a heading row in the grid, row 0 lies below fixedRows, which fgUser_Click takes for no
    // operator chosen.
    users.setRow(0);
    clearSelection();
    GridModel& right = *fgRight->grid();
    right.setFormatString(QString::fromUtf8(kRightHeader));
    right.setRows(right.fixedRows());
    // The tag names the group whose rights are shown. Left standing, it would make fgUser_Click
    // skip the query for an operator of the same group and leave the grid empty.
    right.setTag(QString());
    // Empty, it still shows its headings whole, in the page's font by now.
    fgRight->autoSize(0, right.cols() - 1);
}

// Runs at the end of any request, so m_loadPending decides whether there is anything to do. The
// flag is lowered when the load starts or the page is out of sight; the other returns leave it up
// so that a later call can still load.
void IdMenuPage::loadWhenFree()
{
    // Another command went out meanwhile: its end comes back here.
    if (!m_loadPending || m_session.busy())
        return;
    // The clerk has left the page: entering it again reads it.
    if (!isVisible()) {
        m_loadPending = false;
        return;
    }
    // No store to ask now (the connection went, a batch is between stores):
    // the next request's end, or the next login, tries again.
    if (!m_session.loggedIn() || m_session.menuDB().isEmpty())
        return;
    // A box or dialog waits for the clerk (a batch's question among them):
    // the load would hold the window, and the box with it, until the store
    // answers. It comes once the box has closed.
    if (QApplication::activeModalWidget()) {
        m_retry.start();
        return;
    }
    // Lowered before the query: the query's own end comes back here through requestEnded, and a
    // flag still up would load the list again.
    m_loadPending = false;
    QueryUser();
}

void IdMenuPage::connectionChanged()
{
    if (!isVisible())
        return;
    // The list counts as current only while logged in on the connection it was read on: read on
    // connection 3 with 4 now logged in, it is foreign. With the same store but a load still
    // pending, the code goes on to queue that load without emptying the page.
    const bool sameStore = m_session.loggedIn() && m_usersOn == m_session.connectionId();
    if (sameStore && !m_loadPending)
        return;
    // What the page shows belongs to a store that is no longer the one
    // connected (closed, lost, another store connecting or logged in):
    // it goes, and the store logged in next is read.
    if (!sameStore)
        emptyPage();
    // Raised even with nobody logged in, so that the next login, which comes through here again,
    // finds the load still owed.
    m_loadPending = true;
    // Not from inside the login reply's handling: once it has returned.
    if (m_session.loggedIn())
        QMetaObject::invokeMethod(this, &IdMenuPage::loadWhenFree, Qt::QueuedConnection);
}

// Call it before using anything shown on the page; on true the caller must stop, since the rows
// and boxes it was about to use have been emptied. A page with no rows and no selection is not
// refused, so an operator can be typed in on an empty list.
bool IdMenuPage::refuseOtherConnection()
{
    const quint64 now = m_session.connectionId();
    const GridModel& users = *fgUser->grid();
    const GridModel& rights = *fgRight->grid();
    // The boxes count as well as the rows, because txtRNo can hold a key of the old store even
    // when the list is empty.
    const bool usersGone = (users.rows() > users.fixedRows() || !txtRNo->text().isEmpty()) && m_usersOn != now;
    const bool rightsGone = rights.rows() > rights.fixedRows() && m_rightsOn != now;
    if (!usersGone && !rightsGone)
        return false;
    EnterPage();
    // With the load put off, EnterPage has just shown its waiting text, which this message would
    // cover.
    if (!m_loadPending)
        m_host.DispElaMsg(OtherConnectionText());
    return true;
}

QString IdMenuPage::NowFunc() const
{
    return StoreNowFunc(m_session.storeDB());
}

// True means refused, with the reason already shown; the caller just returns.
bool IdMenuPage::refuseWhileBusy()
{
    if (!m_session.busy())
        return false;
    m_host.DispElaMsg(AgentSession::BusyText());
    return true;
}

// Runs one command, its result going into target or, without one, into the grid the session
// already uses. The session's own grid is put back as soon as ExecSQL returns, on failure too, so
// later commands from elsewhere do not write into this page. The callers read target straight
// after, so they rely on the rows being in by then.
bool IdMenuPage::send(const QString& sql, GridModel* target)
{
    GridModel* console = m_session.sqlGrid();
    if (target)
        m_session.setResultGrid(target);
    QString text = sql;
    const bool ok = m_session.ExecSQL(text, QStringLiteral("04"));
    m_session.setResultGrid(console);
    return ok;
}

// ---- operators --------------------------------------------------------------------

void IdMenuPage::QueryUser()
{
    if (refuseWhileBusy())
        return;
    BusyWindow busy(this);
    m_host.DispElaMsg(QStringLiteral("查詢作業人員"));
    GridModel& g = *fgUser->grid();
    g.setRows(g.fixedRows());
    // Taken before the send: should the connection change meanwhile, the list counts as the old
    // connection's and is refused, instead of passing for the new one's.
    m_usersOn = m_session.connectionId();
    send(QueryUserSQL(), &g);
    fgUser->autoSize(0, g.cols() - 1);
    g.setRow(0);
    // Set again after the result is in, so the headings are the page's own whatever the query left
    // in the heading row.
    g.setFormatString(QString::fromUtf8(kUserHeader));
    // The grid keeps passwords in their shown form from here on. fgUser_Click copies that form
    // into the box, and the commands turn it back with StoredPassword before writing.
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        g.setTextMatrix(r, UserColPassword, ShownPassword(g.textMatrix(r, UserColPassword)));
    fgUser->autoSize(0, g.cols() - 1);
    m_host.SetPanelText(QString());
}

void IdMenuPage::fgUser_Click()
{
    const GridModel& g = *fgUser->grid();
    const int r = g.row();
    if (g.rows() <= g.fixedRows() || r < g.fixedRows() || r >= g.rows())
        return;
    // After a refusal the list has been emptied or read anew, so r no longer points at the row
    // that was clicked.
    if (refuseOtherConnection())
        return;
    txtRNo->setText(g.textMatrix(r, UserColRNo));
    txtGrpID->setText(g.textMatrix(r, UserColGrpID));
    txtUserID->setText(g.textMatrix(r, UserColUserID));
    txtUserName->setText(g.textMatrix(r, UserColUserName));
    const QString password = g.textMatrix(r, UserColPassword);
    txtPassword->setText(password);
    // The password as loaded, kept beside the editable text so that cmdUpdateUser_Click can tell
    // whether the clerk changed it.
    txtPassword->setProperty("Tag", password);
    // Rights belong to the group, not the operator: going from one operator of group A to another
    // of group A sends nothing, going on to one of group B queries.
    if (txtGrpID->text() != fgRight->grid()->tag()) {
        QueryRight(txtGrpID->text());
        fgRight->setRow(0);
    }
}

// Looks through the loaded operators, by exact text; a group that none of them belongs to is not
// found, and cmdUPDID_User_Click then treats it as new.
bool IdMenuPage::findGroup(const QString& group) const
{
    const GridModel& g = *fgUser->grid();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.textMatrix(r, UserColGrpID) == group)
            return true;
    return false;
}

// The key and the password tag go together with the visible boxes: a key left in txtRNo would let
// an update reach an operator no longer shown, and would still count as a selection in
// refuseOtherConnection.
void IdMenuPage::clearSelection()
{
    txtGrpID->clear();
    txtUserID->clear();
    txtPassword->clear();
    txtUserName->clear();
    txtPassword->setProperty("Tag", QString());
    txtRNo->clear();
}

void IdMenuPage::cmdUPDID_User_Click()
{
    const QString group = txtGrpID->text().trimmed();
    const QString userID = txtUserID->text().trimmed();
    const QString userName = txtUserName->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    const QString refusal = CheckNewUser(group, userID, userName, password);
    if (!refusal.isEmpty()) {
        m_host.DispElaMsg(refusal);
        return;
    }
    // Busy is asked first, because refuseOtherConnection may empty the page and start a load of
    // its own.
    if (refuseWhileBusy() || refuseOtherConnection())
        return;
    BusyWindow busy(this);
    const QString stored = StoredPassword(password);
    const QString now = NowFunc();
    // An unknown group is added before its operator. Cancelling the name sends nothing and leaves
    // the boxes as typed; a failed group insert stops before the operator is sent.
    if (!findGroup(group)) {
        QString groupName;
        if (!AskInput(&groupName, QStringLiteral("請輸入組別名稱"), QString(), gAppTitle))
            return;
        if (!send(AddGroupSQL(group, groupName, now))) {
            m_host.DispElaMsg(QStringLiteral("新增組別失敗"));
            return;
        }
    }
    if (send(AddUserSQL(group, userID, userName, stored, now)))
        m_host.DispElaMsg(QStringLiteral("成功新增作業人員"));
    else
        m_host.DispElaMsg(QStringLiteral("新增作業人員失敗"));
    // The boxes are emptied whether or not the operator went in, and the list is read again to
    // show what the store now holds.
    clearSelection();
    QueryUser();
}

void IdMenuPage::cmdUpdateUser_Click()
{
    if (refuseWhileBusy() || refuseOtherConnection())
        return;
    BusyWindow busy(this);
    const GridModel& g = *fgUser->grid();
    if (g.rows() <= g.fixedRows()) {
        m_host.DispElaMsg(QStringLiteral("目前無作業人員"));
        return;
    }
    const QString group = txtGrpID->text();
    const QString userID = txtUserID->text();
    const QString userName = txtUserName->text();
    const QString password = txtPassword->text();
    // The row is found by the key that fgUser_Click put in the hidden box, not by the grid's
    // current row, so the ID, name and group in the boxes may all have been edited.
    const long key = KeyOf(txtRNo->text());
    if (key == 0) {
        m_host.DispElaMsg(QStringLiteral("請選擇一位作業人員"));
        return;
    }
    if (!PasswordStorable(password)) {
        m_host.DispElaMsg(PasswordNotStorableText());
        return;
    }
    // Both sides are in the shown form and untrimmed, so even an added blank counts as a change.
    const bool changed = password != txtPassword->property("Tag").toString();
    const QString sql = UpdateUserSQL(group, userID, userName, StoredPassword(password), changed, NowFunc(), key);
    if (send(sql))
        m_host.DispElaMsg(QStringLiteral("成功修改作業人員"));
    else
        m_host.DispElaMsg(QStringLiteral("修改作業人員失敗"));
    QueryUser();
    clearSelection();
}

void IdMenuPage::cmdDeleteUser_Click()
{
    if (refuseWhileBusy() || refuseOtherConnection())
        return;
    BusyWindow busy(this);
    GridModel& g = *fgUser->grid();
    // Unlike the update, deletion goes by the row selected in the grid, not by the boxes.
    const int r = fgUser->selectedRow();
    if (g.rows() <= g.fixedRows()) {
        m_host.DispElaMsg(QStringLiteral("目前無作業人員可刪除"));
        return;
    }
    if (r < g.fixedRows() || r >= g.rows()) {
        m_host.DispElaMsg(QStringLiteral("請選擇一位作業人員"));
        return;
    }
    const long key = KeyOf(g.textMatrix(r, UserColRNo));
    if (key == 0)
        return;
    if (send(DeleteUserSQL(key))) {
        m_host.DispElaMsg(QStringLiteral("成功刪除作業人員"));
        // The row is taken out here instead of reading the list again; after a failure it stays.
        g.removeItem(r);
    } else {
        m_host.DispElaMsg(QStringLiteral("刪除作業人員失敗"));
    }
}

// ---- rights ---------------------------------------------------------------------------

void IdMenuPage::QueryRight(const QString& group)
{
    // The old rows go before anything else, so that one group's rights do not stand under another
    // group while the query runs or when it is refused.
    GridModel& g = *fgRight->grid();
    g.setRows(g.fixedRows());
    if (group.isEmpty()) {
        // Matches the empty group in the box, so a click on another operator without a group has
        // nothing to query.
        g.setTag(QString());
        return;
    }
    if (refuseWhileBusy())
        return;
    BusyWindow busy(this);
    // Noted before the send for the same reason as m_usersOn in QueryUser.
    m_rightsOn = m_session.connectionId();
    send(QueryRightSQL(group), &g);
    g.setTag(group);
    g.setFormatString(QString::fromUtf8(kRightHeader));
    fgRight->autoSize(0, g.cols() - 1);
}

// Copies the selected row into r, so the command works on values that a reload of the grid cannot
// change. False when no data row is selected or the group box is blank. A key of 0 is left to the
// caller: cmdDelAuthority_Click stops on it, setRight hands it on to SetRightSQL.
bool IdMenuPage::currentRightRow(RightRow& r) const
{
    const GridModel& g = *fgRight->grid();
    r.row = fgRight->selectedRow();
    if (g.rows() <= g.fixedRows() || r.row < g.fixedRows() || r.row >= g.rows() || txtGrpID->text().trimmed().isEmpty())
        return false;
    r.apid = g.textMatrix(r.row, RightColAPID);
    r.progID = g.textMatrix(r.row, RightColProgID);
    r.key = KeyOf(g.textMatrix(r.row, RightColRNo));
    // The seven flags stand side by side, from column RightColFirstFlag to RightColFirstFlag + 6;
    // r.flags keeps that order.
    for (int i = 0; i < 7; ++i)
        r.flags[i] = g.textMatrix(r.row, RightColFirstFlag + i);
    return true;
}

// Calls QueryRight directly, since the group is unchanged and the tag test in fgUser_Click would
// skip it. The row is a position, not a key: after a removal another right may stand there.
void IdMenuPage::reloadRightsAt(int row)
{
    QueryRight(txtGrpID->text());
    fgRight->setRow(row);
    fgRight->setTopRow(row);
}

void IdMenuPage::setRight(RightSetting setting)
{
    RightRow r;
    if (!currentRightRow(r))
        return;
    if (refuseWhileBusy() || refuseOtherConnection())
        return;
    BusyWindow busy(this);
    // Only the free setting asks, and the answers replace the flags read from the row; cancelling
    // sends nothing. The other settings pass the row's flags as they were read.
    if (setting == RightSetting::Free && !AskRightFlags(r.flags))
        return;
    send(SetRightSQL(setting, txtGrpID->text(), r.apid, r.progID, r.flags, r.key));
    // Read again whatever the send returned, so the grid shows the rights the store holds and not
    // the ones asked for.
    reloadRightsAt(r.row);
}

void IdMenuPage::cmdRunAuthority_Click()
{
    setRight(RightSetting::Run);
}

void IdMenuPage::cmdEditAuthority_Click()
{
    setRight(RightSetting::Edit);
}

void IdMenuPage::cmdSetAuthority_Click()
{
    setRight(RightSetting::Free);
}

void IdMenuPage::cmdDelAuthority_Click()
{
    RightRow r;
    // A key of 0 names no stored right, so there is nothing to remove and no message.
    if (!currentRightRow(r) || r.key == 0)
        return;
    if (refuseWhileBusy() || refuseOtherConnection())
        return;
    BusyWindow busy(this);
    send(RemoveRightSQL(r.key));
    reloadRightsAt(r.row);
}
