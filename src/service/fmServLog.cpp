/*
 * Enters, shows and changes one service log in a single reused window. ShowForm presets a new log
 * and shows it modeless; ShowFormUPD loads a stored one and runs modal, with the caller's keys for
 * stepping to its neighbours. The boxes are the working copy: loadNew or GetData fills them,
 * MoveData turns them into a record, and cmdOK_Click or cmdUPD_Click writes it. mvStore has to
 * follow the company and store boxes, because the writes use it. Keys and clicks on the fields
 * pass through eventFilter to the pickers or to the next field.
 */
#include "service/fmServLog.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/basADODB.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmPickServType.h"
#include "dialogs/frmSelect.h"
#include "service/ServLogData.h"
#include "service/ServLogSql.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/MainForm.h"
#include "core/VbColor.h"
#include "records/fdServiceLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 kShowOnlyColor = 0x00FFC0C0; // light blue

// A QPointer turns null by itself when the window is deleted on close, so instance() then builds a
// new one and current() never returns a dangling pointer.
QPointer<fmServLog> g_form;

void paintBack(QWidget* w, quint32 vb)
{
    QPalette p = w->palette();
    // Text boxes paint their background with Base, other widgets with Window or Button; setting
    // all three lets one helper serve both kinds.
    p.setColor(QPalette::Base, VbColor(vb));
    p.setColor(QPalette::Window, VbColor(vb));
    p.setColor(QPalette::Button, VbColor(vb));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLineEdit* lineBox(QWidget* parent, const char* name, bool showOnly)
{
    auto* b = NamedBox(parent, name);
    paintBack(b, showOnly ? kShowOnlyColor : kEditBackColor);
    // isFieldStop reads this property, so Enter, Up and Down pass over the box. The colour alone
    // has no such effect.
    b->setProperty("ShowOnly", showOnly);
    return b;
}

} // namespace

fmServLog* fmServLog::current()
{
    return g_form.data();
}

fmServLog* fmServLog::instance()
{
    if (!g_form) {
        g_form = new fmServLog(gMainForm);
        // Runs once per window, after the constructor has made the grids and panels it sets up and
        // before the caller gets the pointer.
        g_form->InitForm();
    }
    return g_form.data();
}

fmServLog::fmServLog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("fmServLog"));
    // Closing destroys the window, so no field text, baseline or store key carries over to the
    // next one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("新增客服記錄"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    // buildHead creates elaHead, so it must run before the layout takes the panel; the same goes
    // for buildStatus and elaSBar. The wiring comes last because it connects widgets from all the
    // build steps.
    buildHead();
    outer->addWidget(elaHead);

    auto* middle = new QWidget(this);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    vsElastic1 = new ElasticPanel(middle);
    vsElastic1->setObjectName(QStringLiteral("vsElastic1"));
    vsElastic2 = new ElasticPanel(middle);
    vsElastic2->setObjectName(QStringLiteral("vsElastic2"));
    // Both panels share cell (0, 0), and visibility decides which one is seen: the entry fields or
    // the list of past logs.
    stack->addWidget(vsElastic1, 0, 0);
    stack->addWidget(vsElastic2, 0, 0);
    buildEntry();
    buildHistory();
    outer->addWidget(middle, 1);

    buildStatus();
    outer->addWidget(elaSBar);
    wireFields();
    wireExtras();
    resize(900, 640);
}

fmServLog::~fmServLog() = default;

void fmServLog::buildHead()
{
    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    auto* row = new QHBoxLayout(elaHead);
    row->setContentsMargins(4, 2, 4, 2);
    cmdPrev = NamedButton(elaHead, "cmdPrev", QStringLiteral("◀"));
    cmdNext = NamedButton(elaHead, "cmdNext", QStringLiteral("▶"));
    cmdSwitchByType[0] = NamedButton(elaHead, "cmdSwitchByType_0", QStringLiteral("依類別檢視"));
    cmdSwitchByType[1] = NamedButton(elaHead, "cmdSwitchByType_1", QStringLiteral("依類型檢視"));
    cmdReturn = NamedButton(elaHead, "cmdReturn", QStringLiteral("主畫面"));
    cmdCopy = NamedButton(elaHead, "cmdCopy", QStringLiteral("複製"));
    cmdSwith = NamedButton(elaHead, "cmdSwith", QStringLiteral("檢視過往記錄"));
    row->addWidget(cmdPrev);
    row->addWidget(cmdNext);
    row->addStretch();
    row->addWidget(cmdSwitchByType[0]);
    row->addWidget(cmdSwitchByType[1]);
    row->addWidget(cmdSwith);
    row->addWidget(cmdCopy);
    row->addWidget(cmdReturn);
    KeepPlaceWhenHidden(cmdPrev);
    KeepPlaceWhenHidden(cmdNext);
}

void fmServLog::buildEntry()
{
    QWidget* p = vsElastic1;
    auto* g = new QGridLayout(p);
    g->setContentsMargins(6, 6, 6, 6);
    auto label = [p](const QString& caption, const char* name = nullptr) {
        auto* l = new QLabel(caption, p);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };

    // These three boxes are hidden and only carry values between loading and saving: the record
    // key, the log number and the short form of the processing kind.
    txtRno = lineBox(p, "txtRno", true);
    txtRno->setVisible(false);
    txtServNo = lineBox(p, "txtServNo", true);
    txtServNo->setVisible(false);
    txtProcessType = lineBox(p, "txtProcessType", false);
    txtProcessType->setVisible(false);

    cmdServType = NamedButton(p, "cmdServType", QStringLiteral("[問題類型]"));
    txtCorpName = lineBox(p, "txtCorpName", true);
    txtCorpName->setReadOnly(true);
    txtCustName = lineBox(p, "txtCustName", true);
    txtCustName->setReadOnly(true);
    txtAPID = lineBox(p, "txtAPID", false);
    txtAPName = lineBox(p, "txtAPName", true);
    txtAPName->setReadOnly(true);
    txtRecDate = lineBox(p, "txtRecDate", true);
    txtRecTime = lineBox(p, "txtRecTime", true);
    txtServType = lineBox(p, "txtServType", false);
    txtServTypeD = lineBox(p, "txtServTypeD", false);
    chkFollowFlag = NamedCheck(p, "chkFollowFlag", QStringLiteral("後續追蹤"));
    // The check boxes wear the show-only colour but get no ShowOnly property here, so Enter and
    // the arrow keys still stop at them.
    paintBack(chkFollowFlag, kShowOnlyColor);
    chkCaseFlag = NamedCheck(p, "chkCaseFlag", QStringLiteral("重要案件"));
    paintBack(chkCaseFlag, kShowOnlyColor);
    txtProcessTypeD = lineBox(p, "txtProcessTypeD", false);
    txtUser = lineBox(p, "txtUser", false);
    txtServiceUser = lineBox(p, "txtServiceUser", false);
    txtProcessRmk = new QPlainTextEdit(p);
    txtProcessRmk->setObjectName(QStringLiteral("txtProcessRmk"));
    paintBack(txtProcessRmk, kEditBackColor);
    txtFollowRmk = new QPlainTextEdit(p);
    txtFollowRmk->setObjectName(QStringLiteral("txtFollowRmk"));
    paintBack(txtFollowRmk, kEditBackColor);
    txtRemark = lineBox(p, "txtRemark", false);
    txtContact = lineBox(p, "txtContact", false);
    txtProcessDate = lineBox(p, "txtProcessDate", false);
    txtCloseDate = lineBox(p, "txtCloseDate", false);

    // Shown only: no stop for Tab, unless a double click on the box picks
    // (the company, the store, the system by name) or lists the change
    // trail, which F8 does there for the keyboard.
    txtRecTime->setFocusPolicy(Qt::ClickFocus);

    Label10 = label(QStringLiteral("預定處理日"), "Label10");
    Label13 = label(QStringLiteral("完成日期"), "Label13");
    for (QLabel* l : {Label10, Label13}) {
        l->setStyleSheet(QStringLiteral("color: #0000FF; font-weight: bold;"));
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the click is caught as a mouse release in
        // eventFilter.
        l->installEventFilter(this);
    }
    Label11 = label(QStringLiteral("登錄時間"), "Label11");
    Label11->installEventFilter(this);
    GiveClickKeys(Label10, false);
    GiveClickKeys(Label13, false);
    GiveClickKeys(Label11, true);
    lblNote = label(QStringLiteral("備註(車號:)"), "lblNote");

    cmdSMS = NamedButton(p, "cmdSMS", QStringLiteral("傳訊"));
    cmdPic = NamedButton(p, "cmdPic", QStringLiteral("圖片"));
    cmdRemark = NamedButton(p, "cmdRemark", QStringLiteral("備註"));
    cmdOK = NamedButton(p, "cmdOK", QStringLiteral("新增"));
    cmdUPD = NamedButton(p, "cmdUPD", QStringLiteral("更新"));
    cmdPrint1 = NamedButton(p, "cmdPrint1", QStringLiteral("送修單"));
    cmdVNC = NamedButton(p, "cmdVNC", QStringLiteral("VNC連線"));
    fgMemo = NamedGrid(p, "fgMemo");
    fgNote = NamedGrid(p, "fgNote");

    int r = 0;
    g->addWidget(cmdServType, r, 0);
    g->addWidget(label(QStringLiteral("客戶名稱")), r, 1);
    g->addWidget(txtCorpName, r, 2);
    g->addWidget(label(QStringLiteral("分店名稱")), r, 3);
    g->addWidget(txtCustName, r, 4);
    ++r;
    g->addWidget(label(QStringLiteral("系統")), r, 1);
    g->addWidget(txtAPID, r, 2);
    g->addWidget(txtAPName, r, 3, 1, 2);
    ++r;
    g->addWidget(Label11, r, 1);
    g->addWidget(txtRecDate, r, 2);
    g->addWidget(txtRecTime, r, 3);
    g->addWidget(chkCaseFlag, r, 4);
    ++r;
    g->addWidget(label(QStringLiteral("問題類型")), r, 1);
    g->addWidget(txtServType, r, 2);
    g->addWidget(txtServTypeD, r, 3);
    g->addWidget(chkFollowFlag, r, 4);
    ++r;
    g->addWidget(label(QStringLiteral("處理方式")), r, 1);
    g->addWidget(txtProcessTypeD, r, 2);
    g->addWidget(label(QStringLiteral("處理人員")), r, 3);
    g->addWidget(txtUser, r, 4);
    ++r;
    g->addWidget(label(QStringLiteral("客服人員")), r, 1);
    g->addWidget(txtServiceUser, r, 2);
    ++r;
    g->addWidget(label(QStringLiteral("問題描述")), r, 1);
    g->addWidget(txtProcessRmk, r, 2, 1, 3);
    ++r;
    g->addWidget(label(QStringLiteral("處理過程")), r, 1);
    g->addWidget(txtFollowRmk, r, 2, 1, 3);
    ++r;
    g->addWidget(lblNote, r, 1);
    g->addWidget(txtRemark, r, 2);
    g->addWidget(label(QStringLiteral("聯絡人")), r, 3);
    g->addWidget(txtContact, r, 4);
    ++r;
    g->addWidget(Label10, r, 1);
    g->addWidget(txtProcessDate, r, 2);
    g->addWidget(Label13, r, 3);
    g->addWidget(txtCloseDate, r, 4);
    ++r;
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdSMS, cmdPic, cmdRemark, cmdVNC, cmdPrint1, cmdUPD, cmdOK})
        buttons->addWidget(b);
    g->addLayout(buttons, r, 0, 1, 5);
    ++r;
    g->addWidget(fgMemo, 0, 5, 5, 1);
    // The two grids fill column 5 beside the fields. r is 11 here, so the memo grid takes rows 0
    // to 4 and the note grid 11 - 5 = 6 rows, from row 5 down to the button row 10.
    g->addWidget(fgNote, 5, 5, r - 5, 1);
    g->setColumnStretch(5, 1);

    // Tab order: the problem-type button first, then the fields, then the buttons.
    // The labels that act come after the buttons. Enter, Up and Down go
    // from field to field over the boxes that only show (navigate).
    const QList<QWidget*> order
        = {cmdServType,   txtCorpName,  txtCustName,   txtAPID,     txtAPName,       txtRecDate,   txtRecTime,
           txtServType,   txtServTypeD, chkFollowFlag, chkCaseFlag, txtProcessTypeD, txtUser,      txtServiceUser,
           txtProcessRmk, txtFollowRmk, txtRemark,     txtContact,  txtProcessDate,  txtCloseDate, cmdUPD,
           cmdOK,         cmdPrint1,    Label10,       Label13,     Label11};
    // Linking each widget to the one before it makes a single chain. moveOn and navigate walk this
    // same chain, so a new field must be put in the list or Enter and Tab reach it in the wrong
    // place.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    KeepButtonPlaces(p);
}

void fmServLog::buildHistory()
{
    auto* v = new QVBoxLayout(vsElastic2);
    v->setContentsMargins(2, 2, 2, 2);
    fgList = NamedGrid(vsElastic2, "fgList");
    v->addWidget(fgList);
}

void fmServLog::buildStatus()
{
    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* row = new QHBoxLayout(elaSBar);
    row->setContentsMargins(2, 2, 2, 2);
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(24);
    cmdCancel = NamedButton(elaSBar, "cmdCancel", QStringLiteral("取消"));
    cmdCancel->setProperty("CausesValidation", false);
    row->addWidget(elaMsg, 1);
    row->addWidget(cmdCancel);
}

void fmServLog::wireFields()
{
    connect(cmdOK, &QPushButton::clicked, this, &fmServLog::cmdOK_Click);
    connect(cmdUPD, &QPushButton::clicked, this, &fmServLog::cmdUPD_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmServLog::cmdCancel_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &fmServLog::cmdReturn_Click);
    connect(cmdNext, &QPushButton::clicked, this, &fmServLog::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &fmServLog::cmdPrev_Click);
    connect(cmdServType, &QPushButton::clicked, this, &fmServLog::cmdServType_Click);
    connect(cmdSwith, &QPushButton::clicked, this, &fmServLog::cmdSwith_Click);
    wireFieldEvents();
}

// ---- loading -------------------------------------------------------------------

void fmServLog::InitForm()
{
    cmdSwith->setText(QStringLiteral("檢視過往記錄"));
    // The Tag tells which panel is up: cmdCancel_Click and closeEvent compare it with "VIEW" to
    // know whether the past logs are showing. It starts out as the entry view.
    cmdSwith->setProperty("Tag", QStringLiteral("SERVLOG"));
    mvViewMode = QStringLiteral("SERVLOG");
    vsElastic2->setVisible(false);
    vsElastic1->setVisible(true);
    frmPickServType::instance();

    GridModel& list = *fgList->grid();
    list.setCols(6);
    list.setRows(1);
    list.setFixedCols(0);
    list.setFixedRows(1);
    list.setFormatString(QStringLiteral("RNO|問題類型|客服人員|處理人員|處理日|完成日"));
    // The six headings, setCols(6) and the loop below have to agree. Column 0 holds the record
    // number for the code and stays hidden from the user.
    list.setColHidden(0, true);
    list.setColHidden(2, true);
    list.setColWidth(1, 1900);
    list.setColWidth(3, 1050);
    list.setColWidth(4, 1200);
    list.setColWidth(5, 1200);
    for (int c = 0; c < 6; ++c) {
        list.setFixedAlignment(c, GridModel::AlignCenter);
        list.setColAlignment(c, GridModel::AlignLeft);
    }

    GridModel& memo = *fgMemo->grid();
    // The memo and note grids have no heading, so their row 0 is data and zero rows means empty.
    memo.setFixedRows(0);
    memo.setFixedCols(0);
    memo.setCols(2);
    memo.setRows(0);
    memo.setColAlignment(0, GridModel::AlignLeft);
    memo.setColAlignment(1, GridModel::AlignLeft);

    GridModel& note = *fgNote->grid();
    note.setFixedRows(0);
    note.setFixedCols(0);
    note.setCols(1);
    note.setRows(0);
    note.setColAlignment(0, GridModel::AlignLeft);
}

bool fmServLog::ShowForm(const QString& pvCorpName, const QString& pvCustName, const QString& pvAPID, qint64 storeRNo)
{
    fmServLog* f = instance();
    f->loadNew(pvCorpName, pvCustName, pvAPID, storeRNo);
    // Set before show(), because the activation that follows is what centres the window and puts
    // the focus on the first button.
    f->m_activatePending = true;
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}

bool fmServLog::entryOpen()
{
    const fmServLog* open = current();
    // Existing isn't enough: a window that is hidden but not yet deleted doesn't count as open.
    return open && open->isVisible();
}

bool fmServLog::ShowFormUPD(const QVariant& pvRNo, const QStringList& keys, int row)
{
    // A new log being entered keeps its entries: it only comes to the front.
    if (entryOpen()) {
        fmServLog* open = current();
        open->m_activatePending = true;
        open->raise();
        open->activateWindow();
        return true;
    }
    fmServLog* f = instance();
    f->loadUPD(pvRNo, keys, row);
    // The window deletes itself once it is closed and exec returns, so f must not be used after
    // this call.
    f->exec();
    return true;
}

void fmServLog::loadNew(const QString& corpName, const QString& custName, const QString& apid, qint64 storeRNo)
{
    mbUpdateMode = false;
    mvIPAddr.clear();
    mvVNCPWD.clear();
    cmdVNC->setVisible(false);
    setWindowTitle(QStringLiteral("新增客服記錄"));
    cmdOK->setVisible(true);
    cmdUPD->setVisible(false);
    cmdNext->setVisible(false);
    cmdPrev->setVisible(false);
    chkFollowFlag->setChecked(true);
    // The service person starts as the current operator; txtServiceUser_DblClick changes that
    // operator, so the next new log starts with the name picked there.
    txtServiceUser->setText(OperatorName());
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    // Read right after the names are set, since cmdOK_Click hands mvStore to the write and
    // GetCustData looks up the store by its key.
    mvStore = ServLogData::readStore(corpName, custName, storeRNo);
    txtAPID->setText(apid);
    QString name;
    // The lookup's text is used only when it reports success; an unknown system leaves the name
    // box empty instead of showing an old name.
    txtAPName->setText(getCodeDscp(QStringLiteral("APID"), apid, name) ? name : QString());
    txtRecDate->setText(DBDateDisp(QDate::currentDate()));
    txtRecTime->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    // The hidden box gets the short form that is saved, the visible one the full wording. The
    // short form is the first two characters of the wording, as in txtProcessTypeD_DblClick.
    txtProcessType->setText(QStringLiteral("線上"));
    txtProcessTypeD->setText(QStringLiteral("線上處理"));
    // Takes the company and store from their boxes and the key from mvStore, so all three must be
    // set by now.
    GetCustData();
    txtServType->setText(QStringLiteral("799"));
    txtServTypeD->setText(QStringLiteral("未歸類問題"));
    txtProcessDate->setText(txtRecDate->text());
    txtUser->setText(txtServiceUser->text());
    takeBaselines();
    QString contact;
    // The box is written only when an earlier contact was found.
    if (ServLogData::newestContact(NameIn(txtCorpName), NameIn(txtCustName), &contact))
        txtContact->setText(contact);
}

void fmServLog::loadUPD(const QVariant& rno, const QStringList& keys, int row)
{
    mbUpdateMode = true;
    mvIPAddr.clear();
    mvVNCPWD.clear();
    // The keys are kept as a copy of the caller's list, so stepping with the arrow buttons doesn't
    // depend on the caller's grid. The row counts from 1, below the heading.
    mvCallerKeys = keys;
    mbHasCaller = true;
    mvCallerRow = row;
    setWindowTitle(QStringLiteral("客服記錄"));
    cmdOK->setVisible(false);
    cmdUPD->setVisible(true);
    cmdNext->setVisible(true);
    cmdPrev->setVisible(true);
    // Fills all the boxes from the stored record; unlike loadNew, no presets are needed first.
    GetData(rno);
}

void fmServLog::takeBaselines()
{
    // The Tag keeps the values as loaded. cmdUPD_Click compares them with the boxes to write the
    // change trail, so this must run after both boxes are filled and not again while the user
    // edits.
    txtUser->setProperty("Tag", txtUser->text());
    txtProcessDate->setProperty("Tag", txtProcessDate->text());
}

void fmServLog::GetCustData()
{
    GridModel& memo = *fgMemo->grid();
    // Emptied before anything is looked up, so every way out leaves either this store's rows or
    // none.
    memo.setRows(0);
    const QString corp = NameIn(txtCorpName);
    const QString cust = NameIn(txtCustName);
    // The store the window read, by its key, while the boxes name it.
    const qint64 key = SameStoreNames(corp, cust, mvStore.corp, mvStore.cust) ? mvStore.rno : 0;
    // With either name empty nothing is read, and the default result takes the not-found path
    // below.
    const ServLogData::CustInfo c
        = corp.isEmpty() || cust.isEmpty() ? ServLogData::CustInfo() : ServLogData::readCust(corp, cust, key);
    if (!c.found) {
        // Never leave another store's notes, address and password behind,
        // also when the log names no store.
        fgNote->grid()->setRows(0);
        mvIPAddr.clear();
        mvVNCPWD.clear();
        cmdVNC->setVisible(false);
        return;
    }
    mvIPAddr = c.ipAddr;
    mvVNCPWD = c.vncPwd;
    // The VNC button shows only for a store with an address.
    cmdVNC->setVisible(!mvIPAddr.isEmpty());
    memo.addRow({QStringLiteral("連絡人"), c.contact});
    memo.addRow({QStringLiteral("連絡電話1"), c.tel1});
    memo.addRow({QStringLiteral("連絡電話2"), c.tel2});
    memo.addRow({QStringLiteral("備註"), c.remark});
    fgMemo->autoSize(0, 1);
    ServLogData::loadNotes(*fgNote->grid(), NameIn(txtCorpName), NameIn(txtCustName));
    // With two or more notes the first row is made current.
    if (fgNote->grid()->rows() > 1)
        fgNote->setRow(0);
}

ServLogSql::Entry fmServLog::entry() const
{
    // A snapshot of the boxes for the SQL side. The processing kind comes from the hidden box and
    // not from the wording on screen; the wording of the problem type is left out because MoveData
    // handles it separately.
    ServLogSql::Entry e;
    e.corpName = NameIn(txtCorpName);
    e.custName = NameIn(txtCustName);
    e.apid = txtAPID->text();
    e.servType = txtServType->text();
    e.processType = txtProcessType->text();
    e.processRmk = txtProcessRmk->toPlainText();
    e.followRmk = txtFollowRmk->toPlainText();
    e.remark = txtRemark->text();
    e.contact = txtContact->text();
    e.user = txtUser->text();
    e.serviceUser = txtServiceUser->text();
    e.processDate = txtProcessDate->text();
    e.closeDate = txtCloseDate->text();
    e.followFlag = chkFollowFlag->isChecked();
    e.caseFlag = chkCaseFlag->isChecked();
    return e;
}

bool fmServLog::MoveData(ServiceLogRec& r)
{
    // The problem type is secured first, with its code and wording, so no log is filled with a
    // type that couldn't be stored. On false the record is left unfilled and the caller must not
    // write it.
    if (!ServLogData::ensureServType(txtServType->text(), txtServTypeD->text())) {
        showMessage(QStringLiteral("無法將此項問題類別存檔"));
        return false;
    }
    ServLogSql::fillRecord(r, entry());
    return true;
}

bool fmServLog::GetData(const QVariant& pvRNo)
{
    ServiceLogRec r;
    QString state;
    // A failed read returns before any box is touched, so the log shown so far stays complete.
    if (!ServLogData::readLog(pvRNo.toLongLong(), &r, &state))
        return false;
    // Kept from the same read that fills the boxes; cmdUPD_Click passes it to the write together
    // with the changed record.
    mvReadState = state;
    // The record's RecDate belongs in the processing-date box. The entry date and time shown above
    // it come from FileDate.
    txtProcessDate->setText(DBDateDisp(r.RecDate));
    QDateTime filed;
    ReadsAsDate(r.FileDate, &filed);
    // An unreadable FileDate leaves the date and time boxes empty. The time is shown with seconds
    // here, while a new log shows hours and minutes only.
    txtRecDate->setText(filed.isValid() ? DBDateDisp(filed.toString(QStringLiteral("yyyy/MM/dd"))) : QString());
    txtRecTime->setText(filed.isValid() ? filed.toString(QStringLiteral("HH:mm:ss")) : QString());
    txtRno->setText(QString::number(r.RNo));
    txtServNo->setText(r.ServNo);
    txtCorpName->setText(r.CorpName);
    txtCustName->setText(r.CustName);
    // A log whose store was already gone keeps its names and stays editable.
    mvStore = ServLogData::readStore(r.CorpName, r.CustName, 0, false);
    txtAPID->setText(r.APID);
    txtServType->setText(r.ServType);
    txtProcessType->setText(r.ProcessType);
    txtProcessRmk->setPlainText(r.ProcessRmk);
    txtFollowRmk->setPlainText(r.FollowRmk);
    txtRemark->setText(r.Remark);
    txtContact->setText(r.Contact);
    txtUser->setText(r.UserID);
    txtServiceUser->setText(r.ServiceUser);
    txtCloseDate->setText(DBDateDisp(r.CloseDate));
    // Only an exact "Y" ticks the box; an empty or other value reads as not set.
    chkFollowFlag->setChecked(r.FollowFlag == QLatin1String("Y"));
    chkCaseFlag->setChecked(r.CaseFlag == QLatin1String("Y"));
    QString d;
    txtAPName->setText(getCodeDscp(QStringLiteral("APID"), r.APID, d) ? d : QString());
    d.clear();
    txtServTypeD->setText(getCodeDscp(QStringLiteral("ServType"), r.ServType, d) ? d : QString());
    // A stored log shows the short processing kind in the visible box as well, so "線上" appears
    // where a new log says "線上處理".
    txtProcessTypeD->setText(r.ProcessType);
    // Taken from the boxes just filled. After a step to another log the comparison starts afresh
    // with that log's values.
    takeBaselines();
    // Comes after the names and mvStore are set, so the store's notes, address and VNC button
    // belong to the log now shown.
    GetCustData();
    return true;
}

QString fmServLog::userBaseline() const
{
    return txtUser->property("Tag").toString();
}

QString fmServLog::processDateBaseline() const
{
    return txtProcessDate->property("Tag").toString();
}

void fmServLog::showMessage(const QString& text)
{
    // gMsg holds the same text as the panel, as the other messages of the program do.
    gMsg = text;
    DispElaMsg(*elaMsg, text);
}

// ---- commands ------------------------------------------------------------------

void fmServLog::cmdOK_Click()
{
    // Worked out once, so the number is reserved and released under the same day even if midnight
    // passes during the save.
    const QString day = ServLogSql::dayKey(QDate::currentDate());
    QString number;
    // The connection is tested before it is dereferenced; without one, or without a reserved
    // number, nothing is written and the entries stay on screen.
    if (!gConn
        || ServLogData::reserveNumber(*gConn, day, "fmServLog_cmdOK_Click", &number)
            != ServLogData::Reserve::Reserved) {
        showMessage(QStringLiteral("無法新增此客服紀錄"));
        return;
    }
    ServiceLogRec r;
    r.ServNo = number;
    if (!MoveData(r))
        return;
    // true asks for a new record; cmdUPD_Click passes false. The store read earlier goes along,
    // and StoreGone reports that it no longer exists.
    const ServLogData::Written written = ServLogData::writeLog(*gConn, r, true, mvStore, "fmADDServLog_cmdOK_Click");
    if (written != ServLogData::Written::Written) {
        if (written == ServLogData::Written::StoreGone)
            ServLogData::tellStoreGone();
        showMessage(QStringLiteral("無法新增此客服紀錄"));
        return;
    }
    // Reached only after the record is written, so the reserved number isn't given back before a
    // log uses it.
    ServLogData::releaseReservation(day);
    closeWindow();
}

void fmServLog::cmdUPD_Click()
{
    // An update needs a problem type and is refused before any record is built.
    if (txtServType->text().isEmpty()) {
        showMessage(QStringLiteral("請指定問題類型"));
        return;
    }
    ServiceLogRec r;
    r.ServNo = txtServNo->text();
    // The hidden boxes tell which record is changed. An empty or non-numeric text gives 0.
    r.RNo = txtRno->text().trimmed().toLongLong();
    if (!MoveData(r))
        return;
    // A missing connection is treated as a failed write, so both end in the same message below.
    const ServLogData::Written written = gConn
        ? ServLogData::writeLog(*gConn, r, false, mvStore, "fmServLog_cmdUPD_Click", mvReadState)
        : ServLogData::Written::Failed;
    if (written != ServLogData::Written::Written) {
        if (written == ServLogData::Written::StoreGone)
            ServLogData::tellStoreGone();
        showMessage(QStringLiteral("無法更新此客服紀錄"));
        return;
    }
    // The trail is written only after the log itself, so it never records a change that wasn't
    // saved. It compares the user and the processing date with the values at load.
    ServLogData::writeTrail(
        ServLogSql::trailMessages(userBaseline(), txtUser->text(), processDateBaseline(), txtProcessDate->text()),
        NameIn(txtCorpName), NameIn(txtCustName));
    closeWindow();
}

void fmServLog::cmdCancel_Click()
{
    // While past logs are showing, cancel works as the switch button and doesn't close the window.
    if (cmdSwith->property("Tag").toString() == QLatin1String("VIEW")) {
        cmdSwith_Click();
        return;
    }
    closeWindow();
}

void fmServLog::cmdReturn_Click()
{
    // The names are read into locals first, because the jump needs them after the window has been
    // hidden.
    const QString corp = NameIn(txtCorpName);
    const QString cust = NameIn(txtCustName);
    hide();
    // The slot is called by name, so the compiler doesn't check it: renaming JumpToCust or
    // changing its two string parameters would fail only at run time.
    if (gMainForm)
        QMetaObject::invokeMethod(gMainForm, "JumpToCust", Q_ARG(QString, corp), Q_ARG(QString, cust));
    // Qt delivers the close event to a hidden window too, so it is still destroyed here.
    closeWindow();
}

void fmServLog::cmdNext_Click()
{
    browse(1);
}

void fmServLog::cmdPrev_Click()
{
    browse(-1);
}

void fmServLog::browse(int step)
{
    if (!mbHasCaller)
        return;
    // The row count passed includes the heading: 5 keys make 6 rows. A negative result means there
    // is no row to go to, and the current log stays.
    const int row = ServLogSql::browseRow(mvCallerRow, step, int(mvCallerKeys.size()) + 1);
    if (row < 0)
        return;
    mvCallerRow = row;
    // Rows start at 1 and keys at 0, so row 4 reads key 3. An index outside the list gives an
    // empty text and so key 0.
    GetData(mvCallerKeys.value(row - 1).trimmed().toLongLong());
}

void fmServLog::closeWindow()
{
    // Tells closeEvent that the close was asked for by the code, so it skips the switch back from
    // the past logs.
    m_closing = true;
    close();
}

void fmServLog::cmdServType_Click()
{
    gSQL = ServLogSql::servTypePickSql();
    // Both are needed: the pick has to run and the user has to confirm it. Code and wording are
    // then set together, so they always match.
    if (frmPickServType::Pick(gSQL) && frmPickServType::mbOK) {
        txtServType->setText(frmPickServType::fvItemKey);
        txtServTypeD->setText(frmPickServType::fvItem);
    }
}

// ---- pickers -------------------------------------------------------------------

void fmServLog::txtCorpName_DblClick()
{
    gSQL = ServLogSql::corpPickSql();
    frmCombo::ShowPick(gSQL, txtCorpName);
    if (NameIn(txtCorpName).isEmpty())
        return;
    RecordSet rs = gConn ? gConn->query(ServLogSql::storePickSql(NameIn(txtCorpName))) : RecordSet();
    // A new company makes the old store meaningless, so the first store of the company is put in,
    // or nothing when it has none.
    txtCustName->setText(rs.isOpen() && !rs.eof() ? rs.text(0) : QString());
    rs.close();
    // Read again with key 0, since the earlier key belongs to the former store; otherwise the log
    // would be saved against it.
    mvStore = ServLogData::readStore(NameIn(txtCorpName), NameIn(txtCustName), 0);
    txtCustName->setFocus(Qt::OtherFocusReason);
}

void fmServLog::txtCustName_DblClick()
{
    gSQL = ServLogSql::storePickSql(NameIn(txtCorpName));
    // The store is read again only after a real pick; otherwise mvStore still fits the name in the
    // box.
    if (frmCombo::ShowPick(gSQL, txtCustName))
        mvStore = ServLogData::readStore(NameIn(txtCorpName), NameIn(txtCustName), 0);
    txtAPID->setFocus(Qt::OtherFocusReason);
}

void fmServLog::txtAPID_DblClick()
{
    gSQL = ServLogSql::apidPickSql(true);
    frmCode::ShowPick(gSQL, txtAPID, txtAPName);
    // The system name and the entry date and time only show, so the focus passes them and lands on
    // the problem type.
    moveOn(txtAPID);
}

void fmServLog::txtAPName_DblClick()
{
    gSQL = ServLogSql::apidPickSql(false);
    frmCode::ShowPick(gSQL, txtAPID, txtAPName);
}

void fmServLog::txtServType_DblClick()
{
    gSQL = ServLogSql::servTypePickSql();
    frmCode::ShowPick(gSQL, txtServType, txtServTypeD, QVariant(), QVariant(), PxToTwips(height()));
    // The pick fills both code and wording, so the focus skips the wording box and goes to the
    // processing kind.
    txtProcessTypeD->setFocus(Qt::OtherFocusReason);
}

void fmServLog::txtServTypeD_DblClick()
{
    gSQL = ServLogSql::servTypePickSql();
    frmCode::ShowPick(gSQL, txtServType, txtServTypeD);
    txtProcessTypeD->setFocus(Qt::OtherFocusReason);
}

void fmServLog::txtProcessTypeD_DblClick()
{
    gSQL = ServLogSql::processTypePickSql();
    frmCode::ShowPick(gSQL, txtProcessType, txtProcessTypeD);
    // The saved form is cut from the wording, replacing what the picker put in the hidden box:
    // "線上處理" becomes "線上".
    txtProcessType->setText(txtProcessTypeD->text().left(2));
    moveOn(txtProcessTypeD);
}

void fmServLog::txtUser_DblClick()
{
    gSQL = ServLogSql::staffPickSql();
    frmCombo::ShowPick(gSQL, txtUser);
    moveOn(txtUser);
}

void fmServLog::txtServiceUser_DblClick()
{
    gSQL = ServLogSql::staffPickSql();
    frmCombo::ShowPick(gSQL, txtServiceUser);
    // The choice becomes the program's current operator as well, and loadNew takes the name from
    // there for later logs.
    SetOperatorName(txtServiceUser->text());
    moveOn(txtServiceUser);
}

void fmServLog::txtRemark_DblClick()
{
    gSQL = ServLogSql::remarkPickSql();
    RecordSet rs = gConn ? gConn->query(gSQL) : RecordSet();
    // A missing connection, a failed query and an empty code list all end in the same request to
    // set up the codes.
    if (!rs.isOpen() || rs.eof()) {
        showMessage(QStringLiteral("請建立代碼(ServRemark)"));
        return;
    }
    QString item;
    frmCombo::PickRST(rs, &item, nullptr, QStringLiteral("類型"));
    // Closing the picker without a choice leaves the remark as it was.
    if (!item.isEmpty())
        txtRemark->setText(item);
}

void fmServLog::pickDate(QLineEdit* box)
{
    // DATEPICKED belongs to the last pick, so it is read only when this one succeeded.
    if (frmFgDate::PickDate())
        box->setText(frmFgDate::DATEPICKED);
}

void fmServLog::txtProcessDate_DblClick()
{
    pickDate(txtProcessDate);
}

void fmServLog::txtCloseDate_DblClick()
{
    pickDate(txtCloseDate);
}

void fmServLog::Label10_Click()
{
    txtProcessDate->setText(ServLogSql::toggledDate(txtProcessDate->text(), QDate::currentDate()));
}

void fmServLog::Label13_Click()
{
    txtCloseDate->setText(ServLogSql::toggledDate(txtCloseDate->text(), QDate::currentDate()));
}

void fmServLog::showTrailList(const char* tag)
{
    QDateTime day;
    // The box text is tried first in its stored form, then as it stands. If neither reads as a
    // date, as with a log without a valid FileDate, the trail of today is listed.
    if (!ReadsAsDate(DBDateSave(txtRecDate->text()), &day) && !ReadsAsDate(txtRecDate->text(), &day))
        day = QDateTime(QDate::currentDate(), QTime());
    gSQL = ServLogSql::trailListSql(day.date());
    RecordSet rs = gConn ? gConn->query(gSQL) : RecordSet();
    // An error is reported only when there was a connection and the query still failed. A missing
    // connection or an empty trail just opens no list.
    if (gConn && !rs.isOpen())
        ErrMsg(QLatin1String(tag));
    if (!rs.isOpen() || rs.eof())
        return;
    frmSelect::PickRST(rs);
}

void fmServLog::txtRecDate_DblClick()
{
    showTrailList("fmServLog_txtRecDate_DblClick");
}

void fmServLog::Label11_DblClick()
{
    showTrailList("fmServLog_Label11_DblClick");
}

// ---- keys ----------------------------------------------------------------------

namespace {
// A stop of Enter, Up and Down: a field to fill, not a box that only shows
// (which Tab reaches for its F8) nor a label that acts.
bool isFieldStop(const QWidget* w, const QWidget* window)
{
    // isVisibleTo asks whether the widget would show once the window does, so hidden buttons and
    // the boxes of a hidden panel drop out.
    if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->window() != window)
        return false;
    return !w->property("ShowOnly").toBool() && !qobject_cast<const QLabel*>(w);
}
} // namespace

void fmServLog::moveOn(QWidget* from)
{
    // The focus chain is a ring, so the walk also ends when it comes back to its start. With no
    // other stop found the focus stays where it is.
    QWidget* w = from->nextInFocusChain();
    while (w && w != from && !isFieldStop(w, this))
        w = w->nextInFocusChain();
    if (w && w != from)
        w->setFocus(Qt::TabFocusReason);
}

bool fmServLog::runPicker(QWidget* box)
{
    using Handler = void (fmServLog::*)();
    // The table is shared by the double click and F8. The remark and date boxes aren't in it, so
    // F8 does nothing for them through this path; their double clicks are listed in eventFilter.
    const QPair<QWidget*, Handler> pickers[] = {
        {txtCorpName, &fmServLog::txtCorpName_DblClick},
        {txtCustName, &fmServLog::txtCustName_DblClick},
        {txtAPID, &fmServLog::txtAPID_DblClick},
        {txtAPName, &fmServLog::txtAPName_DblClick},
        {txtServType, &fmServLog::txtServType_DblClick},
        {txtServTypeD, &fmServLog::txtServTypeD_DblClick},
        {txtProcessTypeD, &fmServLog::txtProcessTypeD_DblClick},
        {txtUser, &fmServLog::txtUser_DblClick},
        {txtServiceUser, &fmServLog::txtServiceUser_DblClick},
    };
    for (const auto& [picked, picker] : pickers)
        if (picked == box) {
            (this->*picker)();
            return true;
        }
    return false;
}

bool fmServLog::fieldKeyDown(QWidget* field, int keyCode)
{
    if (field == txtProcessDate || field == txtCloseDate) {
        if (keyCode == Key::Space) {
            // Space opens the calendar here, so it can't be typed into a date. The focus moves on
            // whether or not a date was picked.
            pickDate(static_cast<QLineEdit*>(field));
            moveOn(field);
            return true;
        }
        if (keyCode == Key::Return || keyCode == Key::Down || keyCode == Key::Up) {
            navigate(field, keyCode);
            return true;
        }
        return false;
    }
    if (field == chkFollowFlag || field == chkCaseFlag) {
        auto* box = static_cast<QCheckBox*>(field);
        // Space switches the tick and every other key goes to navigate, which ignores those it
        // doesn't know. All are reported as used, so the check box itself sees none of them.
        if (keyCode == Key::Space)
            box->setChecked(!box->isChecked());
        else
            navigate(field, keyCode);
        return true;
    }
    const bool handled = keyCode == Key::Return || keyCode == Key::Down || keyCode == Key::Up;
    if (handled)
        navigate(field, keyCode);
    // A picker moves the focus by itself, so nothing more is done after it.
    if (keyCode == Key::F8 && runPicker(field))
        return true;
    // The company box takes no key of its own.
    return handled || field == txtCorpName;
}

void fmServLog::navigate(QWidget* field, int keyCode)
{
    if (keyCode == Key::Return || keyCode == Key::Down) {
        moveOn(field);
    } else if (keyCode == Key::Up) {
        // The mirror of moveOn, walking the ring backwards with the same rule for stops.
        QWidget* w = field->previousInFocusChain();
        while (w && w != field && !isFieldStop(w, this))
            w = w->previousInFocusChain();
        if (w && w != field)
            w->setFocus(Qt::BacktabFocusReason);
    }
}

void fmServLog::wireFieldEvents()
{
    // The two multi-line boxes are left out on purpose of their keys: Enter there has to start a
    // new line and the arrows have to move within the text. txtRecDate is in the list for its
    // double click only.
    const QList<QWidget*> keyed
        = {txtCorpName,   txtCustName,    txtAPID,         txtAPName, txtServType,    txtServTypeD,
           chkFollowFlag, chkCaseFlag,    txtProcessTypeD, txtUser,   txtServiceUser, txtRemark,
           txtContact,    txtProcessDate, txtCloseDate,    txtRecDate};
    for (QWidget* w : keyed)
        w->installEventFilter(this);
    for (QLineEdit* box : {txtCorpName, txtCustName, txtAPID, txtAPName, txtServType, txtServTypeD, txtProcessTypeD,
                           txtUser, txtServiceUser, txtRemark, txtContact, txtProcessDate, txtCloseDate})
        SelectTextOnEntry(box);
    SelectTextOnEntry(txtProcessRmk);
    SelectTextOnEntry(txtFollowRmk);
    for (QLineEdit* box : {txtProcessDate, txtCloseDate}) {
        // The check tests a date when its box is left; a refused one shows the message below.
        FieldCheck* check = FieldCheck::attach(
            box, [](QWidget* b) { return ServLogSql::acceptsDate(static_cast<QLineEdit*>(b)->text()); });
        connect(check, &FieldCheck::refused, this, [this](QWidget*) { showMessage(QStringLiteral("日期格式錯誤")); });
    }
}

bool fmServLog::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QDialog::eventFilter(o, e);
    // Only the left button acts on the two date labels, and on release, like a push button.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (w == Label10) {
            Label10_Click();
            return true;
        }
        if (w == Label13) {
            Label13_Click();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The shared picker table is tried first; the second table holds the boxes and the label
        // that react to a double click but not to F8 in runPicker.
        if (runPicker(w))
            return true;
        using Handler = void (fmServLog::*)();
        const QPair<QWidget*, Handler> dbl[] = {
            {txtRemark, &fmServLog::txtRemark_DblClick},       {txtProcessDate, &fmServLog::txtProcessDate_DblClick},
            {txtCloseDate, &fmServLog::txtCloseDate_DblClick}, {txtRecDate, &fmServLog::txtRecDate_DblClick},
            {Label11, &fmServLog::Label11_DblClick},
        };
        for (const auto& [box, handler] : dbl)
            if (box == w) {
                (this->*handler)();
                return true;
            }
    }
    // The entry date box is left out, so its keys aren't treated as field keys here.
    if (e->type() == QEvent::KeyPress && w != txtRecDate) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab passes through untouched, so Qt moves the focus by the order set in buildEntry and
        // the check on leaving a date box takes place.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const int code = KeyCodeOf(k);
        const bool consumed = fieldKeyDown(w, code);
        // Characters the single-line boxes swallow: Enter (and Space in the date boxes).
        const int ch = CharCodeOf(k);
        // Returning true stops the key here. Without it Enter would go on to the dialog, where it
        // can press a default button and save or close by accident.
        if (consumed || ch == Key::Return)
            return true;
        if (ch == Key::Space && (w == txtProcessDate || w == txtCloseDate))
            return true;
        return false;
    }
    // Qt's check box acts on the release of Space, so the release is held back too; the tick was
    // already switched on the press.
    if (e->type() == QEvent::KeyRelease && (w == chkFollowFlag || w == chkCaseFlag))
        return static_cast<QKeyEvent*>(e)->key() != Qt::Key_Tab;
    return QDialog::eventFilter(o, e);
}

// ---- window --------------------------------------------------------------------

bool fmServLog::event(QEvent* e)
{
    // The flag lets this run once per request. Without it each activation would move the window
    // and take the focus from the field being edited.
    if (e->type() == QEvent::WindowActivate && m_activatePending) {
        m_activatePending = false;
        CenterForm(this);
        cmdServType->setFocus(Qt::OtherFocusReason);
    } else if (e->type() == QEvent::WindowDeactivate) {
        // A picker opened from here hands the focus back where the field put it.
        QWidget* modal = QApplication::activeModalWidget();
        // Going to another window or program arms the flag, so coming back centres the window
        // again. The second test covers the modal update, where the active modal widget is this
        // window itself.
        m_activatePending = !modal || modal == this;
    }
    return QDialog::event(e);
}

void fmServLog::keyPressEvent(QKeyEvent* e)
{
    // Escape would throw away what was typed; "取消" and "主畫面" close.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the key and returning keeps it from QDialog, whose own handling of Escape
        // rejects the dialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void fmServLog::closeEvent(QCloseEvent* e)
{
    // Closing by the frame works as "取消" and always closes, from either panel.
    if (!m_closing && cmdSwith->property("Tag").toString() == QLatin1String("VIEW"))
        cmdSwith_Click();
    // Set for every close, including one by the frame, so a further close event doesn't switch the
    // panels again.
    m_closing = true;
    QDialog::closeEvent(e);
    // QDialog may turn the event down while the window is still visible; accepting it afterwards
    // makes the close final.
    e->accept();
}
