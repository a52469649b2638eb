/*
 * Runs a modal dialog that lists workstations in a grid, edits the displayed one through boxes and
 * hands the connection values of a chosen one back. begin() resets the state and has QryData()
 * read the store keys and then the rows; DispData() copies the current row into the boxes, and
 * both saving and selecting take their values from the boxes, not from the grid. Selecting fills
 * the result members and sets m_selected, without which end() copies nothing, so the order is
 * begin(), the show, end(). The store keys read with the list stay in m_storeKeys, and later
 * writes and look-ups use them to name the store a row was listed for.
 */
#include "remote/fmWSINFO.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/Ui.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmMsg.h"
#include "core/Dialect.h"
#include "records/fdWSINFO.h"
#include "remote/WsInfo.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The trailing constants give the same colours in blue, green, red order: C0 FF FF there is red
// FF, green FF, blue C0 here.
const QColor kBoxColor(0xFF, 0xFF, 0xC0);     // &H00C0FFFF
const QColor kCheckColor(0xFF, 0xC0, 0xFF);   // &H00FFC0FF

// Sets both roles because an edit field fills itself from Base while a check box shows Window; the
// Window colour is only painted behind a widget when autoFillBackground is on.
void paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

// Builds the dialog on the first call, under gMainForm as it is at that moment, and returns the
// same object afterwards. Members and boxes therefore survive from one opening to the next until
// begin() resets them.
fmWSINFO& fmWSINFO::instance()
{
    static fmWSINFO* form = nullptr;
    if (!form)
        form = new fmWSINFO(gMainForm);
    return *form;
}

// Builds the widgets, the focus order, the signal connections and an empty grid. No rows are read
// here; begin() does that for each opening.
fmWSINFO::fmWSINFO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmWSINFO"));
    setWindowTitle(QStringLiteral("工作站資訊"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    lblHead = new QLabel(QStringLiteral("工作站資訊"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setAlignment(Qt::AlignCenter);
    QFont headFont(QStringLiteral("標楷體"));
    headFont.setPointSize(18);
    lblHead->setFont(headFont);
    outer->addWidget(lblHead);

    // Tab reaches the list: Enter on a row loads it as a click does.
    fgList = NamedGrid(this, "fgList");
    outer->addWidget(fgList, 1);

    auto* edit = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    edit->addLayout(boxes, 1);
    outer->addLayout(edit);

    auto makeBox = [this](const char* name) {
        auto* b = NamedBox(this, name);
        paint(b, kBoxColor);
        return b;
    };
    // A null name leaves the object name unset, for plain captions and for the service labels,
    // which get an indexed name afterwards.
    auto makeLabel = [this](const QString& caption, const char* name) {
        auto* l = new QLabel(caption, this);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // Never laid out or shown: it carries the key of the displayed row, and save() decides from it
    // which row an update goes to.
    txtRNo = NamedBox(this, "txtRNo");
    txtRNo->hide();
    txtCorpName = makeBox("txtCorpName");
    txtCustName = makeBox("txtCustName");
    txtComputerName = makeBox("txtComputerName");
    txtPosID = makeBox("txtPosID");
    txtWSIP = makeBox("txtWSIP");
    txtVNCPort = makeBox("txtVNCPort");
    txtVNCPWD = makeBox("txtVNCPWD");
    Label1 = makeLabel(QStringLiteral("客戶名稱"), "Label1");
    Label2 = makeLabel(QStringLiteral("分店名稱"), "Label2");
    Label7 = makeLabel(QStringLiteral("VNC密碼"), "Label7");

    // r is the layout row; the r++ in the last widget of a line moves on to the next. The fixed
    // boxes take rows 0 to 3, so the services start at row 4.
    int r = 0;
    boxes->addWidget(Label1, r, 0);
    boxes->addWidget(txtCorpName, r, 1);
    boxes->addWidget(Label2, r, 2);
    boxes->addWidget(txtCustName, r++, 3);
    boxes->addWidget(makeLabel(QStringLiteral("電腦名稱"), nullptr), r, 0);
    boxes->addWidget(txtComputerName, r, 1);
    boxes->addWidget(makeLabel(QStringLiteral("工作站代號"), nullptr), r, 2);
    boxes->addWidget(txtPosID, r++, 3);
    boxes->addWidget(makeLabel(QStringLiteral("IP位址"), nullptr), r, 0);
    boxes->addWidget(txtWSIP, r, 1);
    boxes->addWidget(makeLabel(QStringLiteral("VNC連接埠"), nullptr), r, 2);
    boxes->addWidget(txtVNCPort, r++, 3);
    boxes->addWidget(Label7, r, 0);
    boxes->addWidget(txtVNCPWD, r++, 1);
    // The label and box arrays have 5 entries, so WsInfo::kServiceCount must not grow beyond that
    // without enlarging them.
    for (int i = 0; i < WsInfo::kServiceCount; ++i) {
        const QString name = QString::fromLatin1(WsInfo::service(i).name);
        lblTCPSrv[i] = makeLabel(name, nullptr);
        lblTCPSrv[i]->setObjectName(QStringLiteral("lblTCPSrv_%1").arg(i));
        txtTCPSrv[i] = makeBox("txtTCPSrv");
        txtTCPSrv[i]->setObjectName(QStringLiteral("txtTCPSrv_%1").arg(i));
        txtTCPSrv[i]->setProperty("Tag", QString::fromLatin1(WsInfo::service(i).port));
        // Two services share a layout row, each a label with its box to the right. Index 3 gives
        // row r + 1 with columns 2 and 3; index 4 gives row r + 2 with columns 0 and 1.
        boxes->addWidget(lblTCPSrv[i], r + i / 2, (i % 2) * 2);
        boxes->addWidget(txtTCPSrv[i], r + i / 2, (i % 2) * 2 + 1);
    }
    // Five services at two to a row fill three rows, so the remark lands on row 4 + 3 = 7. A
    // seventh service would need a fourth row here.
    r += 3;
    txtRemark = makeBox("txtRemark");
    boxes->addWidget(makeLabel(QStringLiteral("備註"), nullptr), r, 0);
    boxes->addWidget(txtRemark, r++, 1, 1, 3);
    chkFTPServer = NamedCheck(this, "chkFTPServer", QStringLiteral("FTP Server"));
    paint(chkFTPServer, kCheckColor);
    chkDBServer = NamedCheck(this, "chkDBServer", QStringLiteral("DB Server"));
    paint(chkDBServer, kCheckColor);
    boxes->addWidget(chkFTPServer, r, 1);
    boxes->addWidget(chkDBServer, r, 3);

    auto* buttons = new QVBoxLayout;
    auto makeButton = [this, buttons](const QString& caption, const char* name) {
        auto* b = NamedButton(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    cmdSelect = makeButton(QStringLiteral("選擇"), "cmdSelect");
    cmdUpdate = makeButton(QStringLiteral("更新"), "cmdUpdate");
    cmdAddNew = makeButton(QStringLiteral("新增"), "cmdAddNew");
    cmdDelete = makeButton(QStringLiteral("刪除"), "cmdDelete");
    buttons->addStretch();
    edit->addLayout(buttons);

    auto* status = new QHBoxLayout;
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(28);
    status->addWidget(elaMsg, 1);
    cmdExit = NamedButton(this, "cmdExit", QStringLiteral("離開"));
    status->addWidget(cmdExit);
    outer->addLayout(status);

    // Focus order: the boxes top to bottom, then the check boxes.
    QList<QWidget*> order{txtCorpName, txtCustName, txtComputerName, txtPosID, txtWSIP, txtVNCPort, txtVNCPWD};
    for (auto* b : txtTCPSrv)
        order << b;
    order << txtRemark << chkFTPServer << chkDBServer;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Qt asks the filter installed last first, so this dialog's eventFilter() sees a key before
    // any filter that InstallKeyToTab() put on the widget, and can stop it there for the check
    // boxes.
    for (QWidget* w : order) {
        InstallKeyToTab(w);
        w->installEventFilter(this); // Enter swallowed
    }
    SelectTextOnEntry(this);

    // The labels that fill their boxes act on a click, and on Enter after
    // the buttons in the tab order.
    QWidget* last = cmdExit;
    QList<QLabel*> acting{Label1, Label2, Label7};
    for (QLabel* l : lblTCPSrv)
        acting << l;
    // A QLabel has no clicked signal, so eventFilter() has to recognise the mouse release on each
    // of these. The tab chain runs from cmdExit through Label1, Label2 and Label7 to the service
    // labels.
    for (QLabel* l : acting) {
        l->installEventFilter(this);
        GiveClickKeys(l, false);
        setTabOrder(last, l);
        last = l;
    }

    connect(cmdSelect, &QPushButton::clicked, this, &fmWSINFO::cmdSelect_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &fmWSINFO::cmdUpdate_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &fmWSINFO::cmdAddNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &fmWSINFO::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &fmWSINFO::cmdExit_Click);
    connect(fgList, &FlexGrid::click, this, &fmWSINFO::fgList_Click);

    // The list: one heading row of 16 centred headings, no data rows; the
    // key and company hidden; key to computer name frozen.
    GridModel& g = list();
    g.setFormatString(WsInfo::formatString());
    g.setFixedCols(0);
    // The heading counts as a row, so an empty list has rows() == 1 and the tests for data in this
    // class compare with 1, not 0.
    g.setRows(1);
    g.setColHidden(WsInfo::ColRNo, true);
    g.setColHidden(WsInfo::ColCorpName, true);
    g.setFrozenCols(4);
    resize(900, 640);
}

fmWSINFO::~fmWSINFO() = default;

// Const only for the dialog: the model handed out can be changed, so const methods must take care
// to read it only.
GridModel& fmWSINFO::list() const { return *fgList->grid(); }

QString fmWSINFO::statusText() const { return elaMsg->caption(); }

// Row 0 is the heading. With rows() == 3, rows 1 and 2 pass while -1, 0 and 3 are refused, which
// also covers a search that found nothing.
bool fmWSINFO::isDataRow(int row) const
{
    return row >= 1 && row < list().rows();
}

// True says that the dialog was shown, not that something was chosen; selected() tells that. The
// result of exec() is ignored because the buttons end the show with hide(), and m_selected carries
// the outcome.
bool fmWSINFO::ShowForm(QString& pvCorpName, QString& pvCustName, QString& pvTCPSrv, QString& pvVNCPort,
                        QString& pvVNCPWD, QString& pvIP, QString& pvPWD, qint64 storeRNo)
{
    if (!begin(pvCorpName, pvCustName, storeRNo))
        return false;
    exec();
    end(pvCorpName, pvCustName, pvTCPSrv, pvVNCPort, pvVNCPWD, pvIP, pvPWD);
    return true;
}

bool fmWSINFO::begin(const QString& corpName, const QString& custName, qint64 storeRNo)
{
    // Must be reset for each opening because the dialog is reused; otherwise leaving with cmdExit
    // would hand back the choice of an earlier opening.
    m_selected = false;
    // Comes before the names are put in the boxes below, since it would wipe them.
    clearBoxes();
    gMsg.clear();
    m_corp = corpName;
    m_store = custName;
    m_storeRNo = storeRNo;
    // An empty store name means all stores of the company: the store column is then shown and its
    // box can be reached by Tab. For one store the column is hidden, though its cells are still
    // read, and the box takes focus by mouse only.
    const bool allStores = m_store.isEmpty();
    list().setColHidden(WsInfo::ColCustName, !allStores);
    txtCustName->setFocusPolicy(allStores ? Qt::StrongFocus : Qt::ClickFocus);
    lblHead->setText(WsInfo::headCaption(m_corp, m_store));
    txtCustName->setText(m_store);
    txtCorpName->setText(m_corp);
    SetEditMode(this);
    // Reads m_corp, m_store and m_storeRNo, so they have to be set by now.
    if (!QryData())
        return false;
    // With no rows the boxes keep just the company and store names set above, ready for a first
    // workstation to be typed in.
    if (list().rows() > 1) {
        list().setRow(1);
        DispData();
    }
    return true;
}

// Without a choice the caller's strings stay as they were. After one, pvCustName receives the
// store of the chosen workstation, which in an all-stores list replaces the empty name passed in.
void fmWSINFO::end(QString& pvCorpName, QString& pvCustName, QString& pvTCPSrv, QString& pvVNCPort,
                   QString& pvVNCPWD, QString& pvIP, QString& pvPWD) const
{
    if (!m_selected)
        return;
    pvCorpName = m_corp;
    pvCustName = m_store;
    pvTCPSrv = m_port;
    pvVNCPort = m_vncPort;
    pvVNCPWD = m_vncPwd;
    pvIP = m_address;
    pvPWD = m_password;
}

bool fmWSINFO::QryData()
{
    // The keys first: see WsInfo::StoreKeys.
    if (gConn) {
        switch (WsInfo::readStoreKeys(*gConn, m_corp, m_store, m_storeRNo, &m_storeKeys)) {
        case WsInfo::Found::Found:
            break;
        case WsInfo::Found::StoreGone:
            // The workstations under the names are another store's now.
            list().setRows(1);
            WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
            return false;
        case WsInfo::Found::Failed:
            // A failed key read is reported but does not stop the opening: the rows are still
            // loaded and the result is true. Only StoreGone returns false.
            ErrMsg(QStringLiteral("fmWSINFO_QryData"));
            break;
        }
    }
    gSQL = WsInfo::qryDataSql(m_corp, m_store);
    LoadFG(list(), gSQL);
    // Done after the load because the widths depend on the texts now in the cells.
    fgList->autoSize(0, WsInfo::ColumnCount - 1);
    return true;
}

// txtRNo has to be emptied along with the visible boxes: save() takes the key from it, and a
// leftover would send an update to a row that is no longer displayed.
void fmWSINFO::clearBoxes()
{
    ClearForm(this);
    txtRNo->clear();
    chkFTPServer->setChecked(false);
    chkDBServer->setChecked(false);
}

// Copies the grid's current row into the boxes, overwriting unsaved typing. When the current row
// is the heading or out of range, only the status line changes and the boxes keep their contents.
void fmWSINFO::DispData()
{
    const GridModel& g = list();
    const int r = g.row();
    if (!isDataRow(r)) {
        DispElaMsg(*elaMsg, QStringLiteral("請選擇一筆記錄"));
        return;
    }
    auto cell = [&](int c) { return g.textMatrix(r, c); };
    txtRNo->setText(cell(WsInfo::ColRNo));
    txtCorpName->setText(cell(WsInfo::ColCorpName));
    txtCustName->setText(cell(WsInfo::ColCustName));
    txtComputerName->setText(cell(WsInfo::ColComputerName));
    txtPosID->setText(cell(WsInfo::ColPosID));
    txtWSIP->setText(cell(WsInfo::ColWSIP));
    txtVNCPort->setText(cell(WsInfo::ColVNCPort));
    txtVNCPWD->setText(cell(WsInfo::ColVNCPWD));
    // The service columns follow one another in box order, starting at ColQJTCPSrv: box 2 is
    // filled from ColQJTCPSrv + 2.
    for (int i = 0; i < WsInfo::kServiceCount; ++i)
        txtTCPSrv[i]->setText(cell(WsInfo::ColQJTCPSrv + i));
    txtRemark->setText(cell(WsInfo::ColRemark));
    chkFTPServer->setChecked(WsInfo::flagTicked(cell(WsInfo::ColFTPServer)));
    chkDBServer->setChecked(WsInfo::flagTicked(cell(WsInfo::ColDBServer)));
}

namespace {
// The boxes as a record; the grid's service order is not the record's, so
// every service box goes to its own field.
WSINFORec recordOf(const fmWSINFO& f)
{
    WSINFORec r;
    qint64 key = 0;
    // A text that keyOf() does not accept becomes 0, which save() refuses for an update.
    r.RNo = WsInfo::keyOf(f.txtRNo->text(), &key) ? key : 0;
    r.CorpName = NameIn(f.txtCorpName);
    r.CustName = NameIn(f.txtCustName);
    r.ComputerName = f.txtComputerName->text();
    r.POSID = f.txtPosID->text();
    r.WSIP = f.txtWSIP->text();
    r.VNCPort = f.txtVNCPort->text();
    r.VNCPWD = f.txtVNCPWD->text();
    // Box order (see WsInfo::service): QJ, QMA, RJP, GAVO, WNE.
    r.QJTCPSrv = f.txtTCPSrv[0]->text();
    r.QMATCPSrv = f.txtTCPSrv[1]->text();
    r.RJPTCPSrv = f.txtTCPSrv[2]->text();
    r.GAVOTCPSrv = f.txtTCPSrv[3]->text();
    r.WNETCPSrv = f.txtTCPSrv[4]->text();
    r.Remark = f.txtRemark->text();
    r.FTPServer = f.chkFTPServer->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    r.DBServer = f.chkDBServer->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    return r;
}
} // namespace

// Brings one written row back from the database into the grid instead of reloading the list. A
// negative row number means failure; it is reported, and the current row and the boxes stay as
// they are.
void fmWSINFO::refreshData(qint64 key, bool makeCurrent)
{
    if (!gConn)
        return;
    const int row = WsInfo::refreshRow(list(), *gConn, key);
    if (row < 0) {
        ErrMsg(QStringLiteral("fmWSINFO_RefershData"));
        return;
    }
    fgList->autoSize(0, WsInfo::ColumnCount - 1);
    if (makeCurrent) {
        // The boxes already hold what was just saved, so only the key has to follow the new
        // current row.
        list().setRow(row);
        txtRNo->setText(QString::number(key));
    }
}

// Writes the boxes as a new row or over the displayed one, then refreshes that row in the grid.
// The names the row was listed under are kept apart from the typed ones, since the clerk may have
// changed the store in the box.
void fmWSINFO::save(bool isNew)
{
    if (!gConn)
        return;
    WSINFORec r = recordOf(*this);
    // An update names the row shown by its key; without one there is no row
    // to write over.
    if (!isNew && r.RNo <= 0) {
        frmMsg::SHOWMSG(QStringLiteral("無法更新工作站資訊"), 3);
        return;
    }
    // The names the boxes were filled with: the displayed row's, else the
    // ones the window was opened for.
    QString readCorp = m_corp, readStore = m_store;
    // Looks the row up by its key rather than taking the grid's current row, so the comparison
    // below concerns the row that the boxes came from. The search starts below the heading.
    const int shown = list().findRow(txtRNo->text().trimmed(), WsInfo::ColRNo, list().fixedRows());
    // The empty key is tested by itself so that it can never count as a listed row, even if a
    // blank cell matched it.
    const bool listed = !txtRNo->text().trimmed().isEmpty() && isDataRow(shown);
    if (listed) {
        readCorp = NameIn(list(), shown, WsInfo::ColCorpName);
        readStore = NameIn(list(), shown, WsInfo::ColCustName);
    }
    const qint64 storeRNo = WsInfo::keyFor(m_storeKeys, m_corp, readCorp, readStore, r);
    // An update writes over the row only as the list showed it.
    const QStringList shownRow = !isNew && listed ? list().rowTexts(shown) : QStringList();
    // shownRow is empty for a new row or one not in the list. After an add, the refresh below
    // relies on r.RNo being the new row's key, whereas recordOf() had filled it from the displayed
    // row.
    const WsInfo::Saved saved = WsInfo::saveRow(*gConn, r, isNew, storeRNo, shownRow);
    if (saved == WsInfo::Saved::StoreGone)
        WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
    // StoreGone comes through here as well, so the clerk gets the reason first and then the
    // general refusal. The boxes are left alone and the typed values can be corrected and saved
    // again.
    if (saved != WsInfo::Saved::Written) {
        frmMsg::SHOWMSG(isNew ? QStringLiteral("無法新增工作站資訊") : QStringLiteral("無法更新工作站資訊"), 3);
        return;
    }
    // A new row becomes the displayed one, so a following "更新" changes it
    // and not the row shown before.
    refreshData(r.RNo, isNew);
}

// The boxes are taken as they stand, so a displayed row can serve as the pattern for a new one;
// its key is not required.
void fmWSINFO::cmdAddNew_Click()
{
    save(true);
}

void fmWSINFO::cmdUpdate_Click()
{
    save(false);
}

// Deletes in the database first and takes the line out of the grid only once that is confirmed, so
// a refusal leaves the list as it was.
void fmWSINFO::cmdDelete_Click()
{
    GridModel& g = list();
    // Only the line the clerk sees selected: on opening the first one is
    // shown in the boxes but current in the hidden key column.
    const int r = fgList->selectedRow();
    if (!isDataRow(r)) {
        DispElaMsg(*elaMsg, QStringLiteral("請選擇一筆記錄"));
        return;
    }
    const QString key = g.textMatrix(r, WsInfo::ColRNo).trimmed();
    // A line with an empty key runs no statement; it is just removed from the grid below.
    if (!key.isEmpty()) {
        // Held as an update of the row is: for the store it was listed for.
        const QString corp = NameIn(g, r, WsInfo::ColCorpName);
        const QString store = NameIn(g, r, WsInfo::ColCustName);
        // Nothing was typed for a deletion, so the record carries the listed names and keyFor() is
        // given the same names twice.
        WSINFORec listed;
        listed.CorpName = corp;
        listed.CustName = store;
        const qint64 storeRNo = WsInfo::keyFor(m_storeKeys, m_corp, corp, store, listed);
        // Without a connection the result counts as Failed, which keeps the line in the grid.
        const WsInfo::Saved gone
            = gConn ? WsInfo::deleteRow(*gConn, key.toLongLong(), corp, store, storeRNo) : WsInfo::Saved::Failed;
        if (gone == WsInfo::Saved::StoreGone)
            WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
        if (gone != WsInfo::Saved::Written) {
            DispElaMsg(*elaMsg, QStringLiteral("無法刪除工作站資訊"));
            return;
        }
    }
    g.removeItem(r);
    // Whichever line was deleted, the first remaining one is displayed next. After the last one
    // the current row goes back to the heading and the boxes are cleared, key included.
    if (g.rows() > 1) {
        g.setRow(1);
        DispData();
    } else {
        g.setRow(0);
        clearBoxes();
    }
}

// Takes the values from the boxes, so typing that was never saved goes along with the choice.
// Every refusal returns before a result member is touched.
void fmWSINFO::cmdSelect_Click()
{
    GridModel& g = list();
    if (g.rows() <= 1) {
        DispElaMsg(*elaMsg, QStringLiteral("無工作站可供選擇"));
        return;
    }
    if (!isDataRow(g.row())) {
        DispElaMsg(*elaMsg, QStringLiteral("請先選擇一個工作站"));
        return;
    }
    // A failed look-up is reported and selects nothing: an empty address
    // would only fail later, without a word. A store listed is found by the
    // key read with the list, never by whichever store has its names now.
    QString address;
    const QString store = NameIn(txtCustName);
    if (gConn) {
        // A store missing from the keys read with the list is passed as 0, leaving only its names
        // to find it by.
        switch (WsInfo::storeAddress(*gConn, m_corp, store, m_storeKeys.value(NameKey(store), 0), &address)) {
        case WsInfo::Found::Found:
            break;
        case WsInfo::Found::StoreGone:
            WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
            return;
        case WsInfo::Found::Failed:
            ErrMsg(QStringLiteral("fmWSINFO_cmdSelect_Click"));
            return;
        }
    }
    // Collected in box order, which is the order of WsInfo::service().
    QStringList services;
    for (auto* b : txtTCPSrv)
        services << b->text();
    const WsInfo::ServiceChoice choice = WsInfo::chooseService(services);
    m_port = choice.port;
    m_password = choice.password;
    m_store = NameIn(txtCustName);
    m_address = address;
    m_vncPort = txtVNCPort->text();
    m_vncPwd = txtVNCPWD->text();
    // Set only after all result members are filled. Hiding the dialog then ends exec(), and
    // ShowForm() goes on to end().
    m_selected = true;
    hide();
}

// m_selected is still false from begin(), so end() leaves the caller's values alone.
void fmWSINFO::cmdExit_Click()
{
    hide();
}

// The rows test keeps a click on an empty list from raising the prompt to select a record.
void fmWSINFO::fgList_Click()
{
    if (list().rows() > 1)
        DispData();
}

void fmWSINFO::Label1_Click()
{
    txtCorpName->setText(m_corp);
}

// When the dialog was opened for one store, its name is put back. Otherwise a pick list of the
// company's stores fills the box.
void fmWSINFO::Label2_Click()
{
    if (!m_store.isEmpty()) {
        txtCustName->setText(m_store);
        return;
    }
    frmCombo::ShowPick(WsInfo::storePickSql(m_corp), txtCustName);
}

// Changes the box only; the stored row keeps its value until it is saved.
void fmWSINFO::Label7_Click()
{
    txtVNCPWD->setText(txtVNCPort->text());
}

void fmWSINFO::lblTCPSrv_Click(int index)
{
    if (index >= 0 && index < WsInfo::kServiceCount)
        txtTCPSrv[index]->setText(AccessCode());
}

// Turns a left-button release on an acting label into its click method and gives the check boxes
// their own key handling. Returning true ends the event there; everything else goes on to QDialog.
bool fmWSINFO::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == Label1) { Label1_Click(); return true; }
        if (o == Label2) { Label2_Click(); return true; }
        if (o == Label7) { Label7_Click(); return true; }
        for (int i = 0; i < WsInfo::kServiceCount; ++i) {
            if (o == lblTCPSrv[i]) {
                lblTCPSrv_Click(i);
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves on (KeyToTab) and types nothing, without a beep. A
        // check box would move the focus itself on the arrows as well, so
        // it gets the one move of the field rule and nothing else.
        if (o == chkFTPServer || o == chkDBServer) {
            // 0 stands for a key not handled here, so Space, for one, still reaches the check box
            // and toggles it.
            int code = 0;
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: code = 13; break;
            case Qt::Key_Down: code = 40; break;
            case Qt::Key_Up: code = 38; break;
            default: break;
            }
            if (code) {
                KeyToTab(code);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void fmWSINFO::keyPressEvent(QKeyEvent* e)
{
    // Enter never presses a button or closes the dialog; Esc hides it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // QDialog would answer Enter by clicking its default button, so the event is accepted
        // without being passed to it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Centred at each showing rather than once in the constructor, because the same dialog is opened
// again and again.
void fmWSINFO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CenterForm(this);
}
