/*
 * Keeps one modeless window in which the clerk filters service records, fills the filter boxes by
 * typing or from pickers, and opens a listed record in the service-log window. ShowForm takes the
 * kept window from instance(), which builds it and runs Form_Load when there is none, then applies
 * the caller's presets and shows it. The constructor wires the fields: eventFilter turns
 * double-clicks and F8 into openPicker, and the Validate methods run as leave checks. After a
 * pick, tabOn() moves the focus along the tab order set in the constructor. Row 0 of fgList is the
 * heading, so records start at row 1.
 */
#include "service/fmQryServ.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FormOpeners.h"
#include "service/fmServLog.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "core/basADODB.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "printing/Fonts.h"
#include "service/QryServRules.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr quint32 kBoxBack = 0x00C0FFFF;
constexpr quint32 kCheckBack = 0x00C0C0FF;

// The QPointer turns null by itself when the window is destroyed, whether by its own close or
// together with its parent gMainForm, so no dangling pointer is handed out. The reference lets
// instance() store a new window in the same static.
QPointer<fmQryServ>& keptWindow()
{
    static QPointer<fmQryServ> form;
    return form;
}

QFont fieldFont()
{
    return QFont(MapFontFamily(QStringLiteral("新細明體")), 12);
}

QFont buttonFont()
{
    return QFont(MapFontFamily(QStringLiteral("Arial")), 12);
}

} // namespace

// ------------------------------------------------------------------ opening

fmQryServ* fmQryServ::existing()
{
    // Null while no window exists; unlike instance(), this does not make one, so the caller has to
    // test the result.
    return keptWindow();
}

// made may be null; otherwise it is set to true when this call built the window and to false when
// a kept one was found.
fmQryServ* fmQryServ::instance(bool* made)
{
    QPointer<fmQryServ>& form = keptWindow();
    // Noted before the window is built, because the assignment below makes form non-null and the
    // answer for made would be lost.
    const bool make = !form;
    if (make) {
        form = new fmQryServ(gMainForm);
        // Runs once per window, right after construction: the grid's headings and columns are set
        // here, before a caller can apply presets or show the window.
        form->Form_Load();
    }
    if (made)
        *made = make;
    return form;
}

// The presets go in before the window is shown, so the clerk does not see the former filter first.
// An open window is reused and only brought to the front.
void fmQryServ::ShowForm(const QString& pvCorpName, const QString& pvCustName, const QString& pvAPID, bool pbInit)
{
    fmQryServ* form = instance();
    form->applyPresets(pvCorpName, pvCustName, pvAPID, pbInit);
    // The flag belongs to the window object, so each newly built window starts maximized, while a
    // later call uses show() and leaves the size and state the clerk has given it.
    if (!form->m_shownOnce) {
        form->m_shownOnce = true;
        form->showMaximized();
    } else {
        form->show();
    }
    form->raise();
    form->activateWindow();
}

// init reapplies the fonts, whatever comes of the filter. presetChanges then decides from the
// given names and the boxes' present contents whether the filter is replaced; when it says no, the
// boxes, checks and listed records all stay as they are.
void fmQryServ::applyPresets(const QString& corpName, const QString& custName, const QString& apid, bool init)
{
    if (init)
        ApplyFont(this, true);
    if (!QryServRules::presetChanges(init, corpName, custName, apid, NameIn(txtCorpName), NameIn(txtCustName),
                                     txtAPID->text()))
        return;
    ClearForm(this);
    chkFollowFlag->setChecked(false);
    chkToday->setChecked(false);
    // The listed records were found with the filter just wiped, so they go with it.
    clearList();
    // The names are written after the clearing, which would otherwise take them away again.
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
}

// ------------------------------------------------------------------- layout

fmQryServ::fmQryServ(QWidget* parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmQryServ"));
    setWindowTitle(QStringLiteral("客服記錄查詢"));
    setModal(false);
    // The close box ends the window; the next opening makes it anew.
    setAttribute(Qt::WA_DeleteOnClose);

    auto button = [this](const QString& caption, const char* name, QWidget* parentWidget) {
        auto* b = NamedButton(parentWidget, name, caption);
        b->setFont(buttonFont());
        return b;
    };
    auto label = [](const QString& caption, QWidget* parentWidget) {
        auto* l = new QLabel(caption, parentWidget);
        l->setFont(fieldFont());
        return l;
    };
    auto check = [](const QString& caption, const char* name, QWidget* parentWidget) {
        auto* c = NamedCheck(parentWidget, name, caption);
        c->setFont(fieldFont());
        // A child widget does not paint its palette's Window colour unless it fills its own
        // background, so without this line the colour set below would not show behind the caption.
        c->setAutoFillBackground(true);
        QPalette p = c->palette();
        p.setColor(QPalette::Window, VbColor(kCheckBack));
        p.setColor(QPalette::Button, VbColor(kCheckBack));
        c->setPalette(p);
        c->setChecked(false);
        return c;
    };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    // Head bar: the title and the statistics button at the right.
    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    auto* head = new QHBoxLayout(elaHead);
    lblHead1 = new QLabel(QStringLiteral("客服記錄查詢"), elaHead);
    lblHead1->setObjectName(QStringLiteral("lblHead_1"));
    lblHead1->setFont(QFont(MapFontFamily(QStringLiteral("標楷體")), 18));
    lblHead1->setAlignment(Qt::AlignCenter);
    cmdRpt = button(QStringLiteral("客服次數統計表"), "cmdRpt", elaHead);
    head->addWidget(lblHead1, 1);
    head->addWidget(cmdRpt);
    outer->addWidget(elaHead);

    // Filter panel: five rows.
    vsElastic2 = new ElasticPanel(this);
    vsElastic2->setObjectName(QStringLiteral("vsElastic2"));
    auto* g = new QGridLayout(vsElastic2);
    auto box = [this](const char* name, QWidget* parentWidget, bool readOnly = false) {
        auto* e = NamedBox(parentWidget, name);
        e->setFont(fieldFont());
        e->setReadOnly(readOnly);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, VbColor(kBoxBack));
        e->setPalette(p);
        // This is how double-clicks and F8 in a box reach eventFilter and from there openPicker.
        // The read-only name boxes are watched too, but openPicker has no picker for them and
        // returns false.
        e->installEventFilter(this);
        return e;
    };
    txtCorpName = box("txtCorpName", vsElastic2);
    txtCustName = box("txtCustName", vsElastic2);
    chkFollowFlag = check(QStringLiteral("後續追蹤"), "chkFollowFlag", vsElastic2);
    chkNotClosed = check(QStringLiteral("未完成案件"), "chkNotClosed", vsElastic2);
    txtAPID = box("txtAPID", vsElastic2);
    txtAPName = box("txtAPName", vsElastic2, true);
    txtRecDateB = box("txtRecDateB", vsElastic2);
    txtRecDateE = box("txtRecDateE", vsElastic2);
    txtServType = box("txtServType", vsElastic2);
    txtServTypeD = box("txtServTypeD", vsElastic2, true);
    txtCloseDateB = box("txtCloseDateB", vsElastic2);
    txtCloseDateE = box("txtCloseDateE", vsElastic2);
    txtProcessTypeD = box("txtProcessTypeD", vsElastic2);
    txtProcessType = box("txtProcessType", vsElastic2);
    txtRemark = box("txtRemark", vsElastic2);
    txtUser = box("txtUser", vsElastic2);
    txtText = box("txtText", vsElastic2);
    chkOrder = check(QStringLiteral("依日期/客戶排序"), "chkOrder", vsElastic2);
    chkToday = check(QStringLiteral("只查當日/未排"), "chkToday", vsElastic2);
    chkCaseFlag = check(QStringLiteral("重要案件"), "chkCaseFlag", vsElastic2);
    chkNoQry1 = check(QStringLiteral("不含問題類型第一碼為0"), "chkNoQry1", vsElastic2);
    cmdQry = button(QStringLiteral("查詢"), "cmdQry", vsElastic2);
    cmdClear = button(QStringLiteral("清除"), "cmdClear", vsElastic2);
    cmdPrint = button(QStringLiteral("列印"), "cmdPrint", vsElastic2);
    // Holds the code that belongs to the name shown in txtProcessTypeD: the picker fills both
    // boxes, and txtProcessTypeD_Validate empties this one when the name is emptied.
    txtProcessType->hide();
    chkNoQry1->hide();

    // Row 1
    g->addWidget(label(QStringLiteral("客戶名稱"), vsElastic2), 0, 0);
    g->addWidget(txtCorpName, 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("分店名稱"), vsElastic2), 0, 3);
    g->addWidget(txtCustName, 0, 4, 1, 3);
    g->addWidget(chkFollowFlag, 0, 7);
    g->addWidget(chkNotClosed, 0, 8);
    // Row 2
    g->addWidget(label(QStringLiteral("系統"), vsElastic2), 1, 0);
    g->addWidget(txtAPID, 1, 1);
    g->addWidget(txtAPName, 1, 2);
    g->addWidget(label(QStringLiteral("處理日期"), vsElastic2), 1, 3);
    g->addWidget(txtRecDateB, 1, 4);
    g->addWidget(label(QStringLiteral("～"), vsElastic2), 1, 5);
    g->addWidget(txtRecDateE, 1, 6);
    // Row 3
    g->addWidget(label(QStringLiteral("問題類型"), vsElastic2), 2, 0);
    g->addWidget(txtServType, 2, 1);
    g->addWidget(txtServTypeD, 2, 2);
    g->addWidget(label(QStringLiteral("完成日期"), vsElastic2), 2, 3);
    g->addWidget(txtCloseDateB, 2, 4);
    g->addWidget(label(QStringLiteral("～"), vsElastic2), 2, 5);
    g->addWidget(txtCloseDateE, 2, 6);
    g->addWidget(txtProcessType, 2, 7);
    g->addWidget(chkNoQry1, 2, 8);
    // Row 4
    auto* row4 = new QHBoxLayout;
    // The fourth row has a layout of its own, spanning all nine grid columns, so its boxes share
    // the width by their stretch factors and not by the columns above. txtText, with 2, gets twice
    // the share of each of the others.
    row4->addWidget(label(QStringLiteral("處理方式"), vsElastic2));
    row4->addWidget(txtProcessTypeD, 1);
    row4->addWidget(label(QStringLiteral("備註"), vsElastic2));
    row4->addWidget(txtRemark, 1);
    row4->addWidget(label(QStringLiteral("客服人員"), vsElastic2));
    row4->addWidget(txtUser, 1);
    row4->addWidget(label(QStringLiteral("內容"), vsElastic2));
    row4->addWidget(txtText, 2);
    g->addLayout(row4, 3, 0, 1, 9);
    // Row 5
    auto* row5 = new QHBoxLayout;
    row5->addWidget(chkOrder);
    row5->addWidget(chkToday);
    row5->addWidget(chkCaseFlag);
    row5->addStretch();
    row5->addWidget(cmdQry);
    row5->addWidget(cmdClear);
    row5->addWidget(cmdPrint);
    g->addLayout(row5, 4, 0, 1, 9);
    outer->addWidget(vsElastic2);

    // Result list.
    fgList = NamedGrid(this, "fgList");
    fgList->setWholeRowSelection(true);
    outer->addWidget(fgList, 1);

    // Bottom bar.
    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* bottom = new QHBoxLayout(elaSBar);
    bottom->setContentsMargins(2, 2, 2, 2);
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setFont(fieldFont());
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elaMsg->setMinimumHeight(TwipsToPx(375));
    cmdCancel = button(QStringLiteral("離開"), "cmdCancel", elaSBar);
    bottom->addWidget(elaMsg, 1);
    bottom->addWidget(cmdCancel);
    outer->addWidget(elaSBar);

    // The focus order Enter follows.
    const QList<QWidget*> order
        = {txtCorpName, txtCustName, chkFollowFlag, chkNotClosed,  txtAPID,       txtAPName,       txtRecDateB,
           txtRecDateE, txtServType, txtServTypeD,  txtCloseDateB, txtCloseDateE, txtProcessTypeD, txtRemark,
           txtUser,     chkOrder,    cmdQry,        cmdClear,      cmdPrint,      fgList,          cmdCancel,
           chkToday,    chkCaseFlag, cmdRpt,        txtText};
    // setTabOrder links just one pair, so the chain is built from neighbours, starting at index 1.
    // The order is not that of the screen: txtText sits in the fourth row but comes last. tabOn()
    // follows this chain too.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Field keys: the text selected on entry; Enter, Down and Up move
    // between fields in every box but the free text.
    SelectTextOnEntry(this);
    // findChildren sees only the boxes that exist by now, so a new box has to be created above
    // this loop to get the key handling.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != txtText)
            InstallKeyToTab(e);
    // Only these three checks send their keys through chk_KeyDown; the other checks keep the plain
    // QCheckBox keys.
    for (QCheckBox* c : {chkFollowFlag, chkNotClosed, chkNoQry1})
        c->installEventFilter(this);

    // Leave checks.
    FieldCheck::attach(txtAPID, [this](QWidget*) { return txtAPID_Validate(); });
    FieldCheck::attach(txtServType, [this](QWidget*) { return txtServType_Validate(); });
    FieldCheck::attach(txtProcessTypeD, [this](QWidget*) { return txtProcessTypeD_Validate(); });
    FieldCheck::attach(txtRemark, [this](QWidget*) { return txtRemark_Validate(); });
    // d is captured by value: the check runs long after the loop has ended, when a reference to
    // the loop variable would dangle.
    for (QLineEdit* d : {txtRecDateB, txtRecDateE, txtCloseDateB, txtCloseDateE})
        FieldCheck::attach(d, [this, d](QWidget*) { return dateBox_Validate(d); });

    connect(fgList, &FlexGrid::dblClick, this, &fmQryServ::fgList_DblClick);
    connect(cmdQry, &QPushButton::clicked, this, &fmQryServ::cmdQry_Click);
    connect(cmdClear, &QPushButton::clicked, this, &fmQryServ::cmdClear_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fmQryServ::cmdPrint_Click);
    connect(cmdRpt, &QPushButton::clicked, this, &fmQryServ::cmdRpt_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmQryServ::cmdCancel_Click);

    resize(TwipsToPx(15360), TwipsToPx(10000));
}

fmQryServ::~fmQryServ() = default;

void fmQryServ::Form_Load()
{
    // Read first, because salesColumnShown below decides from this text whether the sales column
    // appears.
    mvGAVOConnStr = UserSettings::text(UserSettings::kGAVODB);
    GridModel& m = *fgList->grid();
    const QStringList headings = QryServRules::listHeadings();
    m.setRows(1);
    m.setFixedRows(1);
    m.setFixedCols(0);
    m.setCols(QryServRules::kListCols);
    // headings.value(c) gives an empty text when the list has fewer headings than there are
    // columns, where indexing would run past its end.
    for (int c = 0; c < QryServRules::kListCols; ++c) {
        m.setTextMatrix(0, c, headings.value(c));
        m.setFixedAlignment(c, GridModel::AlignCenter);
        m.setColHidden(c, false);
    }
    // Has to follow the loop above, which unhides every column.
    for (int c : QryServRules::hiddenColumns())
        m.setColHidden(c, true);
    // Set last, so that for the sales column this decision overrides whatever the two loops have
    // set.
    m.setColHidden(QryServRules::kColSales, !QryServRules::salesColumnShown(mvGAVOConnStr));
    clearList();
}

void fmQryServ::clearList()
{
    // One row is the heading; cutting to it drops the records and keeps the column titles.
    // fgList_DblClick then finds nothing to open.
    fgList->grid()->setRows(1);
}

// Runs each time the window becomes active, not only at the first showing. A maximized or
// full-screen window is left alone, since centring has a meaning only for a normal one.
void fmQryServ::Form_Activate()
{
    if (isMaximized() || isFullScreen())
        return;
    CenterForm(this);
}

void fmQryServ::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // ActivationChange comes both when the window gains and when it loses activation, so
    // isActiveWindow() picks out the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void fmQryServ::keyPressEvent(QKeyEvent* e)
{
    // Escape does not leave the window; "離開" does.
    if (e->key() == Qt::Key_Escape) {
        // QDialog itself answers Escape with reject(), so the key has to be taken here before the
        // base class sees it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --------------------------------------------------------------- field keys

bool fmQryServ::eventFilter(QObject* o, QEvent* e)
{
    // True stops the event, false lets the widget handle it. A check's key is stopped only when
    // chk_KeyDown says it has dealt with it.
    if (auto* c = qobject_cast<QCheckBox*>(o)) {
        if (e->type() == QEvent::KeyPress && chk_KeyDown(c, KeyCodeOf(static_cast<QKeyEvent*>(e))))
            return true;
        return QDialog::eventFilter(o, e);
    }
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return QDialog::eventFilter(o, e);
    // In a box without a picker openPicker returns false, and the double-click goes on to the box,
    // where it selects a word as usual.
    if (e->type() == QEvent::MouseButtonDblClick && openPicker(box, false))
        return true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = KeyCodeOf(k);
        // F8 counts only with an empty shift mask. When it opens nothing, it passes on like any
        // other key.
        if (code == Key::F8 && ShiftMaskOf(k) == 0 && openPicker(box, true))
            return true;
        // The Enter character never reaches the box (KeyToTab moves on).
        if (box != txtText && code == Key::Return)
            return true;
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ pickers

bool fmQryServ::openPicker(QLineEdit* box, bool byF8)
{
    // Finds the picker that belongs to the box. txtRemark and the two end dates open by
    // double-click only: F8 in txtRecDateE fails the last test and returns false, while a
    // double-click there opens the date picker. True means the box has a picker, not that
    // something was picked, so the event is used up even when the picker was cancelled or
    // txtCustName had no company to list for.
    if (box == txtCorpName)
        txtCorpName_DblClick();
    else if (box == txtCustName)
        txtCustName_DblClick();
    else if (box == txtAPID)
        txtAPID_DblClick();
    else if (box == txtServType)
        txtServType_DblClick();
    else if (box == txtProcessTypeD)
        txtProcessTypeD_DblClick();
    else if (box == txtUser)
        txtUser_DblClick();
    else if (box == txtRemark && !byF8)
        txtRemark_DblClick();
    else if ((box == txtRecDateB || box == txtCloseDateB) || ((box == txtRecDateE || box == txtCloseDateE) && !byF8))
        dateBox_DblClick(box);
    else
        return false;
    return true;
}

void fmQryServ::tabOn()
{
    // The picker was a window of its own: this one takes the keys again.
    activateWindow();
    // The move starts from the widget that has the focus, which is the box whose picker was
    // opened. After a pick in txtCorpName the keys are thus in txtCustName, and leaving the box
    // sets off its leave check, if it has one.
    focusNextPrevChild(true);
}

void fmQryServ::txtCorpName_DblClick()
{
    // The picker's outcome is not looked at here, so the focus moves on even if nothing was
    // chosen. The other pickers that call ShowPick work the same way.
    frmCombo::ShowPick(QryServRules::corpListSql(), txtCorpName);
    tabOn();
}

void fmQryServ::txtCustName_DblClick()
{
    // The store list is built for one company, so without a company name no picker opens and the
    // focus stays.
    if (NameIn(txtCorpName).isEmpty())
        return;
    frmCombo::ShowPick(QryServRules::custListSql(NameIn(txtCorpName)), txtCustName);
    tabOn();
}

void fmQryServ::txtAPID_DblClick()
{
    frmCode::ShowPick(QryServRules::apidListSql(), txtAPID, txtAPName);
    tabOn();
}

void fmQryServ::txtServType_DblClick()
{
    // The problem types are many: the picker as tall as this window.
    frmCode::ShowPick(QryServRules::servTypeListSql(), txtServType, txtServTypeD, QVariant(), QVariant(),
                      PxToTwips(frameGeometry().height()));
    tabOn();
}

void fmQryServ::txtProcessTypeD_DblClick()
{
    // As in the other code pickers, the code box comes first and the name box second; here the
    // code box is the hidden one.
    frmCode::ShowPick(QryServRules::processTypeListSql(), txtProcessType, txtProcessTypeD);
    tabOn();
}

void fmQryServ::txtUser_DblClick()
{
    frmCombo::ShowPick(QryServRules::userListSql(), txtUser);
    tabOn();
}

void fmQryServ::txtRemark_DblClick()
{
    if (!gConn)
        return;
    // The list is queried here and handed to the picker as an open record set, so a failed query
    // or an empty list ends the method before any window appears.
    RecordSet rs = gConn->query(QryServRules::remarkListSql());
    if (!rs.isOpen() || rs.eof())
        return;
    QString item;
    // A cancelled or empty pick leaves the remark as it was. The focus is not moved on after this
    // picker.
    if (frmCombo::PickRST(rs, &item, nullptr, QStringLiteral("類型")) && !item.isEmpty())
        txtRemark->setText(item);
}

void fmQryServ::dateBox_DblClick(QLineEdit* box)
{
    // The choice comes back in the picker's statics DATEPICKED and PickedDate, so they are read
    // right after it closes. When PickDate returns false the box keeps its text.
    if (!frmFgDate::PickDate())
        return;
    box->setText(QryServRules::pickedDateText(frmFgDate::DATEPICKED, frmFgDate::PickedDate, box == txtRecDateB));
    // The pick is checked as a typed date would be (a Republic-of-China
    // display text becomes the stored form in the first box), also when the
    // window is not active yet and so sees no focus change.
    if (dateBox_Validate(box))
        tabOn();
}

// ------------------------------------------------------------- leave checks

bool fmQryServ::txtAPID_Validate()
{
    // The check never refuses: an unknown code is allowed to stay, and only the name beside it is
    // refreshed.
    showCodeName(QStringLiteral("APID"), txtAPID->text(), txtAPName);
    return true;
}

bool fmQryServ::txtServType_Validate()
{
    showCodeName(QStringLiteral("ServType"), txtServType->text(), txtServTypeD);
    return true;
}

// Sets the name shown for a code, with four outcomes: a blank code empties the name without a
// lookup, a known code shows its name, an unknown code empties the name, and a failed lookup
// leaves the old name.
void fmQryServ::showCodeName(const QString& codeType, const QString& code, QLineEdit* nameBox)
{
    if (code.trimmed().isEmpty()) {
        nameBox->clear();
        return;
    }
    // getCodeDscp returns false for an unknown code and for a failed lookup alike, and the error
    // number tells them apart. Without this clearing, a number left by earlier work would make an
    // unknown code look like a failure and keep the wrong name on show.
    Err().clear();
    QString name;
    if (getCodeDscp(codeType, code, name))
        nameBox->setText(name);
    else if (gConn && Err().number == 0)
        nameBox->clear(); // a code the table does not know: no name, the code stays
    // Otherwise the lookup failed and has been reported: the boxes stay as they were.
}

bool fmQryServ::txtProcessTypeD_Validate()
{
    // The code box is hidden, so emptying the visible name has to drop the code as well; otherwise
    // a code the clerk cannot see would remain.
    if (txtProcessTypeD->text().trimmed().isEmpty())
        txtProcessType->clear();
    return true;
}

bool fmQryServ::txtRemark_Validate()
{
    if (!txtRemark->text().trimmed().isEmpty())
        txtRemark->setText(txtRemark->text().toUpper());
    return true;
}

// Used as the leave check of all four date boxes and by dateBox_DblClick after a pick. A refused
// text stays in the box to be corrected, the message goes to the bottom bar, and false makes
// dateBox_DblClick skip tabOn().
bool fmQryServ::dateBox_Validate(QLineEdit* box)
{
    // The second argument is true for txtRecDateB alone, just as in the pickedDateText call, so a
    // picked text is checked by the same rule it was made for.
    const QryServRules::DateCheck c = QryServRules::checkDate(box->text(), box == txtRecDateB);
    if (c.ok) {
        // checkDate may return the date rewritten. The box is touched only if the text differs,
        // because setText also drops the cursor position and the undo history.
        if (c.text != box->text())
            box->setText(c.text);
        return true;
    }
    DispElaMsg(*elaMsg, QStringLiteral("日期格式錯誤"));
    return false;
}

// ------------------------------------------------------------ opening a log

void fmQryServ::fgList_DblClick()
{
    const GridModel& m = *fgList->grid();
    const int rows = m.rows();
    const int row = fgList->row();
    // Refuses a list with only its heading, a double-click on the heading itself (row 0) and a row
    // outside the list.
    if (rows <= 1 || row < 1 || row > rows - 1)
        return;
    // The keys of all listed records go along, in list order, next to the row. The row stays
    // counted from 1 while the keys count from 0: with a heading and two records, a double-click
    // on the second passes row 2, whose key is keys[1].
    QStringList keys;
    for (int r = 1; r < rows; ++r)
        keys << m.textMatrix(r, QryServRules::kColRNo);
    // The window opening only comes forward with the new log: say why.
    if (fmServLog::entryOpen())
        DispElaMsg(*elaMsg, QStringLiteral("新增中的客服記錄尚未存檔或關閉，請先存檔或關閉後再開啟此記錄"));
    // The log window is opened through its registered name, so the argument names servNo, list and
    // row have to match what that opener reads. The call is made even after the message above, and
    // false is reported as the window not being available.
    if (!OpenForm(QStringLiteral("fmServLog.ShowFormUPD"), CurrentStore(),
                  {{QStringLiteral("servNo"), m.textMatrix(row, QryServRules::kColRNo)},
                   {QStringLiteral("list"), keys},
                   {QStringLiteral("row"), row}}))
        ErrMsg(QStringLiteral("fmQryServ_fgList_DblClick"), 429,
               QStringLiteral("The service-log window is not available"));
}
