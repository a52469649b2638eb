#include "service/fmServLog.h"

#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "core/VbColor.h"
#include "records/fdServiceLog.h"

#include <QCheckBox>
#include <QCloseEvent>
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

QPointer<fmServLog> g_form;

void paintBack(QWidget* w, quint32 vb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, VbColor(vb));
    p.setColor(QPalette::Window, VbColor(vb));
    p.setColor(QPalette::Button, VbColor(vb));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLineEdit* lineBox(QWidget* parent, const char* name, bool showOnly)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    paintBack(b, showOnly ? kShowOnlyColor : kEditBackColor);
    return b;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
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
        g_form->InitForm();
    }
    return g_form.data();
}

fmServLog::fmServLog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("fmServLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("新增客服記錄"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    buildHead();
    outer->addWidget(elaHead);

    auto* middle = new QWidget(this);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    vsElastic1 = new ElasticPanel(middle);
    vsElastic1->setObjectName(QStringLiteral("vsElastic1"));
    vsElastic2 = new ElasticPanel(middle);
    vsElastic2->setObjectName(QStringLiteral("vsElastic2"));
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
    cmdPrev = button(elaHead, QStringLiteral("◀"), "cmdPrev");
    cmdNext = button(elaHead, QStringLiteral("▶"), "cmdNext");
    cmdSwitchByType[0] = button(elaHead, QStringLiteral("依類別檢視"), "cmdSwitchByType_0");
    cmdSwitchByType[1] = button(elaHead, QStringLiteral("依類型檢視"), "cmdSwitchByType_1");
    cmdReturn = button(elaHead, QStringLiteral("主畫面"), "cmdReturn");
    cmdCopy = button(elaHead, QStringLiteral("複製"), "cmdCopy");
    cmdSwith = button(elaHead, QStringLiteral("檢視過往記錄"), "cmdSwith");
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

    txtRno = lineBox(p, "txtRno", true);
    txtRno->setVisible(false);
    txtServNo = lineBox(p, "txtServNo", true);
    txtServNo->setVisible(false);
    txtProcessType = lineBox(p, "txtProcessType", false);
    txtProcessType->setVisible(false);

    cmdServType = button(p, QStringLiteral("[問題類型]"), "cmdServType");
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
    chkFollowFlag = new QCheckBox(QStringLiteral("後續追蹤"), p);
    chkFollowFlag->setObjectName(QStringLiteral("chkFollowFlag"));
    paintBack(chkFollowFlag, kShowOnlyColor);
    chkCaseFlag = new QCheckBox(QStringLiteral("重要案件"), p);
    chkCaseFlag->setObjectName(QStringLiteral("chkCaseFlag"));
    paintBack(chkCaseFlag, kShowOnlyColor);
    chkCaseFlag->setFocusPolicy(Qt::ClickFocus);
    txtProcessTypeD = lineBox(p, "txtProcessTypeD", false);
    txtUser = lineBox(p, "txtUser", false);
    txtServiceUser = lineBox(p, "txtServiceUser", false);
    txtProcessRmk = new QPlainTextEdit(p);
    txtProcessRmk->setObjectName(QStringLiteral("txtProcessRmk"));
    txtProcessRmk->setTabChangesFocus(true);
    paintBack(txtProcessRmk, kEditBackColor);
    txtFollowRmk = new QPlainTextEdit(p);
    txtFollowRmk->setObjectName(QStringLiteral("txtFollowRmk"));
    txtFollowRmk->setTabChangesFocus(true);
    paintBack(txtFollowRmk, kEditBackColor);
    txtRemark = lineBox(p, "txtRemark", false);
    txtContact = lineBox(p, "txtContact", false);
    txtProcessDate = lineBox(p, "txtProcessDate", false);
    txtCloseDate = lineBox(p, "txtCloseDate", false);

    for (QWidget* w :
         {static_cast<QWidget*>(txtCorpName), static_cast<QWidget*>(txtCustName), static_cast<QWidget*>(txtAPName),
          static_cast<QWidget*>(txtRecDate), static_cast<QWidget*>(txtRecTime)})
        w->setFocusPolicy(Qt::ClickFocus);

    Label10 = label(QStringLiteral("預定處理日"), "Label10");
    Label13 = label(QStringLiteral("完成日期"), "Label13");
    for (QLabel* l : {Label10, Label13}) {
        l->setStyleSheet(QStringLiteral("color: #0000FF; font-weight: bold;"));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Label11 = label(QStringLiteral("登錄時間"), "Label11");
    Label11->installEventFilter(this);
    lblNote = label(QStringLiteral("備註(車號:)"), "lblNote");

    cmdSMS = button(p, QStringLiteral("傳訊"), "cmdSMS");
    cmdPic = button(p, QStringLiteral("圖片"), "cmdPic");
    cmdRemark = button(p, QStringLiteral("備註"), "cmdRemark");
    cmdOK = button(p, QStringLiteral("新增"), "cmdOK");
    cmdUPD = button(p, QStringLiteral("更新"), "cmdUPD");
    cmdPrint1 = button(p, QStringLiteral("送修單"), "cmdPrint1");
    cmdVNC = button(p, QStringLiteral("VNC連線"), "cmdVNC");
    fgMemo = new FlexGrid(p);
    fgMemo->setObjectName(QStringLiteral("fgMemo"));
    fgNote = new FlexGrid(p);
    fgNote->setObjectName(QStringLiteral("fgNote"));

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
    g->addWidget(fgNote, 5, 5, r - 5, 1);
    g->setColumnStretch(5, 1);

    // Tab order: the problem-type button first, then the fields, then the buttons.
    const QList<QWidget*> order
        = {cmdServType,    txtCorpName,   txtCustName,  txtAPID,       txtAPName,       txtRecDate,
           txtRecTime,     txtServType,   txtServTypeD, chkFollowFlag, txtProcessTypeD, txtUser,
           txtServiceUser, txtProcessRmk, txtFollowRmk, txtRemark,     txtContact,      txtProcessDate,
           txtCloseDate,   cmdUPD,        cmdOK,        cmdPrint1};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    KeepButtonPlaces(p);
}

void fmServLog::buildHistory()
{
    auto* v = new QVBoxLayout(vsElastic2);
    v->setContentsMargins(2, 2, 2, 2);
    fgList = new FlexGrid(vsElastic2);
    fgList->setObjectName(QStringLiteral("fgList"));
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
    cmdCancel = button(elaSBar, QStringLiteral("取消"), "cmdCancel");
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
}

// ---- behaviour, filled in step by step ---------------------------------------

void fmServLog::InitForm()
{
    cmdSwith->setText(QStringLiteral("檢視過往記錄"));
    cmdSwith->setProperty("Tag", QStringLiteral("SERVLOG"));
    mvViewMode = QStringLiteral("SERVLOG");
    vsElastic2->setVisible(false);
    vsElastic1->setVisible(true);
}

bool fmServLog::ShowForm(const QString& pvCorpName, const QString& pvCustName, const QString& pvAPID)
{
    fmServLog* f = instance();
    f->loadNew(pvCorpName, pvCustName, pvAPID);
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}

bool fmServLog::ShowFormUPD(const QVariant& pvRNo, const QStringList& keys, int row)
{
    if (fmServLog* open = current(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return true;
    }
    fmServLog* f = instance();
    f->loadUPD(pvRNo, keys, row);
    f->exec();
    return true;
}

void fmServLog::loadNew(const QString& corpName, const QString& custName, const QString& apid)
{
    mbUpdateMode = false;
    setWindowTitle(QStringLiteral("新增客服記錄"));
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    txtAPID->setText(apid);
    cmdOK->setVisible(true);
    cmdUPD->setVisible(false);
    cmdNext->setVisible(false);
    cmdPrev->setVisible(false);
}

void fmServLog::loadUPD(const QVariant& rno, const QStringList& keys, int row)
{
    mbUpdateMode = true;
    mvCallerKeys = keys;
    mbHasCaller = true;
    mvCallerRow = row;
    setWindowTitle(QStringLiteral("客服記錄"));
    cmdOK->setVisible(false);
    cmdUPD->setVisible(true);
    cmdNext->setVisible(true);
    cmdPrev->setVisible(true);
    GetData(rno);
}

void fmServLog::GetCustData() { }

bool fmServLog::MoveData(ServiceLogRec&)
{
    return false;
}

bool fmServLog::GetData(const QVariant&)
{
    return false;
}

QString fmServLog::userBaseline() const
{
    return txtUser->property("Tag").toString();
}

QString fmServLog::processDateBaseline() const
{
    return txtProcessDate->property("Tag").toString();
}

void fmServLog::showMessage(const QString&) { }

void fmServLog::cmdOK_Click() { }
void fmServLog::cmdUPD_Click() { }

void fmServLog::cmdCancel_Click()
{
    if (cmdSwith->property("Tag").toString() == QLatin1String("VIEW")) {
        cmdSwith_Click();
        return;
    }
    close();
}

void fmServLog::cmdReturn_Click() { }
void fmServLog::cmdNext_Click() { }
void fmServLog::cmdPrev_Click() { }
void fmServLog::cmdServType_Click() { }

void fmServLog::txtCorpName_DblClick() { }
void fmServLog::txtCustName_DblClick() { }
void fmServLog::txtAPID_DblClick() { }
void fmServLog::txtAPName_DblClick() { }
void fmServLog::txtServType_DblClick() { }
void fmServLog::txtServTypeD_DblClick() { }
void fmServLog::txtProcessTypeD_DblClick() { }
void fmServLog::txtUser_DblClick() { }
void fmServLog::txtServiceUser_DblClick() { }
void fmServLog::txtRemark_DblClick() { }
void fmServLog::txtProcessDate_DblClick() { }
void fmServLog::txtCloseDate_DblClick() { }
void fmServLog::txtRecDate_DblClick() { }
void fmServLog::Label10_Click() { }
void fmServLog::Label11_DblClick() { }
void fmServLog::Label13_Click() { }

bool fmServLog::fieldKeyDown(QWidget*, int)
{
    return false;
}

void fmServLog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
}

void fmServLog::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
}

bool fmServLog::eventFilter(QObject* o, QEvent* e)
{
    return QDialog::eventFilter(o, e);
}

void fmServLog::moveOn(QWidget*) { }
void fmServLog::pickDate(QLineEdit*) { }
void fmServLog::showTrailList(const char*) { }
void fmServLog::browse(int, const char*) { }
