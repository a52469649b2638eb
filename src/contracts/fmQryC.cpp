/*
 * Builds the contract query window and carries its work from the fields to the grid and on to
 * paper. The constructor creates the widgets and Form_Load then lays out the grid, so they run in
 * that order, once for each window made. Each list button goes through runList, which gathers the
 * period and range, has QryCLists fill fgList and leaves the list kind in cmdPrint's Tag. The
 * print buttons later read that same grid and Tag, so a print shows what the last list left there
 * and queries nothing in this code.
 */
#include "contracts/fmQryC.h"

#include "app/Globals.h"
#include "contracts/QryCLists.h"
#include "contracts/QryCPrint.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "dialogs/frmFgDate.h"
#include "printing/Fonts.h"
#include "printing/frmPrint.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>

using QryCLists::List;

namespace {

// Geometry here is given in twips, the unit of the form's layout. Position and size are each
// converted on their own, so edges that meet in twips may differ by a rounding pixel on screen.
QRect twipsRect(int x, int y, int w, int h)
{
    return QRect(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h));
}

// The family goes through MapFontFamily first, so a Windows font name can be given here. The size
// is set as a real number because one caller needs 11.25 points.
QFont namedFont(const char* family, double points)
{
    QFont f(MapFontFamily(QString::fromUtf8(family)));
    f.setPointSizeF(points);
    return f;
}

// The role must suit the widget: Window for labels, Button for push buttons, Base for the text
// area of a line edit. Automatic filling is switched on because a label otherwise lets its parent
// show through and the Window color would not appear.
void paint(QWidget* w, QPalette::ColorRole role, quint32 color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(role, VbColor(color));
    w->setPalette(p);
}

} // namespace

// ------------------------------------------------------------------ opening

fmQryC* fmQryC::instance()
{
    // A QPointer turns null when the window is deleted, by SetQuery or along with its parent. The
    // next call then builds and loads a new one instead of returning a dangling pointer.
    static QPointer<fmQryC> form;
    if (!form) {
        form = new fmQryC(gMainForm);
        form->Form_Load();
    }
    return form;
}

void fmQryC::ShowForm()
{
    fmQryC* form = instance();
    form->applyDefaults(QDate::currentDate());
    form->exec();
}

// Unlike ShowForm this applies no defaults, so a kept window opens with the period and range it
// already holds. On success that window is destroyed, and its grid, list kind and row marking go
// with it.
bool fmQryC::SetQuery(const QVariant& value, QVariant& result1, QVariant& result2)
{
    Q_UNUSED(value);
    QPointer<fmQryC> form = instance();
    form->setProperty("Tag", QStringLiteral("Cancel"));
    form->exec();
    // exec() runs an event loop in which the window can be destroyed, for instance with its
    // parent. The guarded pointer shows this, and the results are then left untouched.
    if (!form) {
        ErrMsg(QStringLiteral("SetQuery"), 91, QStringLiteral("Object variable not set"));
        return false;
    }
    result1 = QVariant();
    result2 = QVariant();
    // Deleting also clears the pointer kept in instance(), so the next opening starts with a fresh
    // window.
    delete form.data();
    return true;
}

// Clearing the kind cuts the tie between the print button and the previous list, although the rows
// of that list stay in the grid.
void fmQryC::applyDefaults(const QDate& today)
{
    const QryCLists::Period p = QryCLists::defaults(today);
    setListKind(QString());
    txtYear->setText(p.year);
    txtMonth->setText(p.month);
    txtDateB->setText(p.dateB);
    txtDateE->setText(p.dateE);
}

// ------------------------------------------------------------------- layout

fmQryC::fmQryC(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmQryC"));
    setWindowTitle(QStringLiteral("合約查詢"));
    setFont(namedFont("Times New Roman", 12));
    setFixedSize(TwipsToPx(14085), TwipsToPx(9210));

    elaMain = new ElasticPanel(this);
    elaMain->setObjectName(QStringLiteral("elaMain"));
    elaMain->setGeometry(twipsRect(0, 0, 14085, 8670));

    // The three helpers parent their widgets to elaMain, so it must exist before they are called
    // and the rectangles count from its corner. Only box installs the event filter, which is how
    // the four fields get their Enter and double-click handling.
    auto label = [this](const QString& caption, const QRect& place) {
        auto* l = new QLabel(caption, elaMain);
        l->setGeometry(place);
        return l;
    };
    auto box = [this](const char* name, const QRect& place) {
        QLineEdit* e = NamedBox(elaMain, name);
        e->setGeometry(place);
        e->installEventFilter(this);
        return e;
    };
    auto button = [this](const char* name, const QString& caption, const QRect& place) {
        QPushButton* b = NamedButton(elaMain, name, caption);
        b->setGeometry(place);
        return b;
    };

    Label3 = label(QStringLiteral("查詢西元年月"), twipsRect(0, 405, 1500, 270));
    QFont underlined = namedFont("新細明體", 11.25);
    underlined.setUnderline(true);
    Label3->setFont(underlined);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtYear = box("txtYear", twipsRect(1620, 360, 990, 360));
    txtMonth = box("txtMonth", twipsRect(2700, 360, 420, 360));
    for (QLineEdit* e : {txtYear, txtMonth})
        e->setAlignment(Qt::AlignRight);
    Label2 = label(QStringLiteral("(年/月)"), twipsRect(3210, 405, 705, 255));
    Label2->resize(Label2->size().expandedTo(Label2->sizeHint())); // whole at the form's font
    paint(Label2, QPalette::Window, 0x009EE7BA);
    cmdAMList = button("cmdAMList", QStringLiteral("AM客戶查詢"), twipsRect(4560, 210, 1815, 765));
    cmdPrintAM = button("cmdPrintAM", QStringLiteral("月繳費單列印"), twipsRect(6570, 210, 1845, 735));
    for (QPushButton* b : {cmdAMList, cmdPrintAM})
        paint(b, QPalette::Button, 0x00FFFF00);
    // Stays hidden until runList has an AM list with at least one data row, since the slips are
    // made from rows marked in that list.
    cmdPrintAM->hide();
    cmdAccountUse = button("cmdAccountUse", QStringLiteral("會計用客戶表"), twipsRect(9930, 270, 1845, 855));
    cmdAllCustQry = button("cmdAllCustQry", QStringLiteral("所有客戶合約 一覽表"), twipsRect(11910, 270, 1845, 855));
    WrapCaption(cmdAllCustQry);
    cmdCustQry = button("cmdCustQry", QStringLiteral("客戶合約到期查詢"), twipsRect(120, 1170, 2205, 855));
    txtDateB = box("txtDateB", twipsRect(2385, 1395, 1935, 450));
    Label9 = label(QStringLiteral("～"), twipsRect(4335, 1425, 375, 375));
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setFont(namedFont("新細明體", 12));
    txtDateE = box("txtDateE", twipsRect(4725, 1380, 1980, 450));
    for (QLineEdit* e : {txtDateB, txtDateE}) {
        e->setFont(namedFont("新細明體", 12));
        paint(e, QPalette::Base, kEditBackColor);
    }
    cmdNewCustQry = button("cmdNewCustQry", QStringLiteral("合約過期客戶查詢"), twipsRect(8160, 1290, 2265, 855));
    cmdMonthQry = button("cmdMonthQry", QStringLiteral("當月應收客戶資料"), twipsRect(10620, 1290, 1275, 855));
    WrapCaption(cmdMonthQry);
    cmdPrint = button("cmdPrint", QStringLiteral("列印"), twipsRect(12000, 1380, 1845, 735));
    cmdPrintA = button("cmdPrintA", QStringLiteral("保外客戶表"), twipsRect(120, 2100, 2205, 855));
    cmdPrintB = button("cmdPrintB", QStringLiteral("保外客戶服務記錄表"), twipsRect(2430, 2100, 2625, 855));
    cmdPrint2 = button("cmdPrint2", QStringLiteral("新簽名單"), twipsRect(12030, 2190, 1845, 735));
    fgList = NamedGrid(elaMain, "fgList");
    fgList->setGeometry(twipsRect(240, 3105, 13635, 5415));

    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    // The two panels fill the form's height exactly: 8670 for elaMain plus 540 here is 9210. A
    // change to one needs the same change in the other or in the fixed size.
    elaSBar->setGeometry(twipsRect(0, 8670, 14085, 540));
    lblMode = new QLabel(elaSBar);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setGeometry(twipsRect(120, 105, 1545, 330));
    lblMode->setFrameShape(QFrame::Box);
    lblMode->setAlignment(Qt::AlignCenter);
    paint(lblMode, QPalette::Window, kViewBackColor);
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setGeometry(twipsRect(1785, 75, 11040, 405));
    elaMsg->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdExit = NamedButton(elaSBar, "cmdExit", QStringLiteral("&Z結束"));
    cmdExit->setGeometry(twipsRect(12870, 60, 1080, 450));
    cmdExit->setFont(namedFont("細明體", 12));
    paint(cmdExit, QPalette::Button, kViewBackColor);
    // Leaving a field for the exit button checks nothing: the window can
    // always be closed.
    cmdExit->setProperty("CausesValidation", false);

    // setTabOrder links neighbours pair by pair, so the list must hold widgets already created,
    // and a new one has to be put in its place here. The order does not follow the layout: the
    // four fields come first.
    const QList<QWidget*> order
        = {txtYear,       txtMonth,  txtDateB,      txtDateE,  elaSBar,   elaMain,     cmdAllCustQry,
           elaMsg,        fgList,    cmdNewCustQry, cmdPrint,  cmdExit,   cmdMonthQry, cmdCustQry,
           cmdAccountUse, cmdAMList, cmdPrintAM,    cmdPrintA, cmdPrintB, cmdPrint2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    SelectTextOnEntry(this);
    for (QLineEdit* e : {txtYear, txtMonth, txtDateB, txtDateE})
        InstallKeyToTab(e);
    // Each check is bound to its own box, so one method serves both fields of a pair and knows
    // which of them is being left.
    for (QLineEdit* e : {txtYear, txtMonth})
        FieldCheck::attach(e, [this, e](QWidget*) { return period_Validate(e); });
    for (QLineEdit* e : {txtDateB, txtDateE})
        FieldCheck::attach(e, [this, e](QWidget*) { return date_Validate(e); });

    connect(cmdAccountUse, &QPushButton::clicked, this, &fmQryC::cmdAccountUse_Click);
    connect(cmdAllCustQry, &QPushButton::clicked, this, &fmQryC::cmdAllCustQry_Click);
    connect(cmdAMList, &QPushButton::clicked, this, &fmQryC::cmdAMList_Click);
    connect(cmdCustQry, &QPushButton::clicked, this, &fmQryC::cmdCustQry_Click);
    connect(cmdMonthQry, &QPushButton::clicked, this, &fmQryC::cmdMonthQry_Click);
    connect(cmdNewCustQry, &QPushButton::clicked, this, &fmQryC::cmdNewCustQry_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fmQryC::cmdPrint_Click);
    connect(cmdPrint2, &QPushButton::clicked, this, &fmQryC::cmdPrint2_Click);
    connect(cmdPrintA, &QPushButton::clicked, this, &fmQryC::cmdPrintA_Click);
    connect(cmdPrintB, &QPushButton::clicked, this, &fmQryC::cmdPrintB_Click);
    connect(cmdPrintAM, &QPushButton::clicked, this, &fmQryC::cmdPrintAM_Click);
    connect(cmdExit, &QPushButton::clicked, this, &fmQryC::cmdExit_Click);
}

fmQryC::~fmQryC() = default;

// Leaves just the fixed header row, so rows() equal to fixedRows() means an empty list; runList
// and the slip print test for that.
void fmQryC::Form_Load()
{
    ClearForm(this);
    GridModel& g = *fgList->grid();
    g.setRows(1);
    g.setFixedRows(1);
    g.setCols(0);
    const QStringList header = QryCLists::gridHeader().split(QLatin1Char('|'));
    g.setCols(int(header.size()));
    for (int c = 0; c < header.size(); ++c)
        g.setTextMatrix(0, c, header.at(c));
    // Hidden columns remain in the model, so code can still read them by column number.
    g.setColHidden(QryCLists::kColCustNo, true);
    g.setColHidden(QryCLists::kColSales, true);
}

QString fmQryC::listKind() const
{
    return cmdPrint->property("Tag").toString();
}

void fmQryC::setListKind(const QString& kind)
{
    cmdPrint->setProperty("Tag", kind);
}

// Outside the Marks mode a selection is just where the cursor stands, so it yields no rows.
// Without this test an ordinary selected cell would count as a store to bill.
QList<int> fmQryC::markedRows() const
{
    if (fgList->rowChoice() != RowChoice::Marks)
        return {};
    return fgList->selectedRows();
}

// ------------------------------------------------------------------ closing

void fmQryC::cmdExit_Click()
{
    // Hiding a modal QDialog ends its exec(), so this also returns control to ShowForm or
    // SetQuery.
    hide();
}

void fmQryC::closeEvent(QCloseEvent* e)
{
    // A close request only hides: the window and its list stay for the next
    // opening.
    e->ignore();
    hide();
}

// --------------------------------------------------------------- field keys

bool fmQryC::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return QDialog::eventFilter(o, e);
    // Consuming the event keeps the line edit from selecting a word while the date picker opens.
    if (e->type() == QEvent::MouseButtonDblClick && (box == txtDateB || box == txtDateE)) {
        date_DblClick(box);
        return true;
    }
    // The Enter character never reaches the box; KeyToTab moves on.
    if (e->type() == QEvent::KeyPress && KeyCodeOf(static_cast<QKeyEvent*>(e)) == Key::Return)
        return true;
    return QDialog::eventFilter(o, e);
}

// Only the box being left can hold the focus, and only when its text is no number. With both boxes
// readable and in range, the date range is overwritten, including dates typed by hand.
bool fmQryC::period_Validate(QLineEdit* box)
{
    int value = 0;
    if (!QryCLists::periodNumber(box->text(), &value))
        return false;
    int y = 0, m = 0;
    // The other box may still be empty or half filled, so the range waits without complaint. A
    // month such as 13 is treated the same way: 2024/13 passes and the old dates stay.
    if (!QryCLists::periodNumber(txtYear->text(), &y) || !QryCLists::periodNumber(txtMonth->text(), &m))
        return true;
    if (m < 1 || m > 12)
        return true;
    QString dateB, dateE;
    // A year like 50 with a valid month is reported, yet the method returns true, so the operator
    // can move on with the dates unchanged. Both ends are written together or not at all.
    if (y < 100 || y > 9999 || !QryCLists::monthRange(y, m, &dateB, &dateE)) {
        ErrMsg(QStringLiteral("fmQryC_") + box->objectName() + QStringLiteral("_Validate"), 5,
               QStringLiteral("Invalid procedure call or argument"));
        return true;
    }
    txtDateB->setText(dateB);
    txtDateE->setText(dateE);
    return true;
}

// A date that passes is replaced by the spelling checkDate returns, and only if that differs, so
// an already normal text is not set again. A rejected one stays as typed.
bool fmQryC::date_Validate(QLineEdit* box)
{
    QString shown;
    if (!QryCLists::checkDate(box->text(), &shown)) {
        DispElaMsg(*elaMsg, QStringLiteral("日期格式錯誤"));
        return false;
    }
    if (shown != box->text())
        box->setText(shown);
    return true;
}

// Cancelling the picker leaves the field alone. DATEPICKED is shared by all users of the picker,
// so it is read straight after a successful pick.
void fmQryC::date_DblClick(QLineEdit* box)
{
    if (frmFgDate::PickDate())
        box->setText(frmFgDate::DATEPICKED);
}

// -------------------------------------------------------------------- lists

void fmQryC::runList(List list)
{
    // The month list leaves the previous message standing; the other lists start with an empty
    // message bar.
    if (list != List::Month)
        elaMsg->setCaption(QString());
    // Recorded before loading, so the kind names the list last asked for even when it comes back
    // empty.
    setListKind(QryCLists::kindOf(list));
    QryCLists::Input in;
    in.year = txtYear->text();
    in.month = txtMonth->text();
    // A range typed or picked in the display calendar is compared as the
    // day it names.
    in.dateB = CriteriaDateText(txtDateB->text());
    in.dateE = CriteriaDateText(txtDateE->text());
    in.today = QDate::currentDate();

    // The month list names each store's back-office company; without a
    // reachable back office it shows the remarks.
    std::unique_ptr<DbConnection> backOffice;
    if (list == List::Month) {
        const QString text = UserSettings::text(UserSettings::kGAVODB);
        // Resetting after a failed open makes get() below return null, which tells the loader
        // there is no back office. An open connection lives until this method returns, so it
        // outlasts the load.
        if (!text.isEmpty() && !ConnectADO(text, backOffice, 0))
            backOffice.reset();
    }
    GridModel& g = *fgList->grid();
    const QryCLists::Outcome out = QryCLists::load(list, in, g, backOffice.get());
    if (out == QryCLists::Outcome::Listed) {
        fgList->autoSize(0, g.cols() - 1);
        // Marking whole rows is switched on here and not switched off by the other lists, so the
        // clearing below tests the grid's mode and not the list just run.
        if (list == List::AM) {
            if (g.rows() > g.fixedRows())
                cmdPrintAM->show();
            fgList->setSelectionBehavior(QAbstractItemView::SelectRows);
            fgList->setRowChoice(RowChoice::Marks);
        }
    }
    // The loader makes row 1 current, and under the row marking that marks
    // it: a list starts with no store marked, whatever the operator marks
    // is all that is billed.
    if (fgList->rowChoice() == RowChoice::Marks)
        fgList->clearSelection();
    // An outcome other than Listed or Empty gets no message at this point.
    if (out == QryCLists::Outcome::Empty)
        DispElaMsg(*elaMsg, QStringLiteral("查不到資料"));
}

// The six list slots differ only in the List value they pass; all shared behavior belongs in
// runList.
void fmQryC::cmdAccountUse_Click()
{
    runList(List::AccountUse);
}

void fmQryC::cmdAllCustQry_Click()
{
    runList(List::AllCust);
}

void fmQryC::cmdAMList_Click()
{
    runList(List::AM);
}

void fmQryC::cmdCustQry_Click()
{
    runList(List::CustQry);
}

void fmQryC::cmdMonthQry_Click()
{
    runList(List::Month);
}

void fmQryC::cmdNewCustQry_Click()
{
    runList(List::NewCust);
}

// ------------------------------------------------------------------- prints

void fmQryC::printList(bool newSigningsOnly)
{
    frmPrint form(this);
    QryCPrint::print(form, *fgList->grid(), listKind(), newSigningsOnly);
    ShowPreview(form);
}

void fmQryC::cmdPrint_Click()
{
    printList(false);
}

void fmQryC::cmdPrint2_Click()
{
    printList(true);
}
