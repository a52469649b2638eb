/*
 * Runs a table-maintenance dialog: a page of fields above a grid of records, driven by buttons and
 * by keys that press those buttons. m_mode governs the flow: enterMode enables the buttons for it,
 * and the confirm, cancel and grid handlers branch on it. Records go from the query into the grid,
 * and DataDisp copies the current grid row to the fields; a saved record is read back into the
 * grid. Fields must be added before Form_Load, which hooks the widgets existing then and runs the
 * first query. Mode changes clear the status line, so messages are set after them.
 */
#include "maintenance/MaintFrame.h"

#include "app/Globals.h"
#include "core/ConnText.h"
#include "core/GridModel.h"
#include "core/MsgCatalog.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/Twips.h"
#include "maintenance/MaintData.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "core/ErrorLog.h"
#include "core/Err.h"

using namespace Maint;

namespace {

// A Yes/No question titled with the program's title; true for Yes.
bool askYesNo(const QString& text, bool defaultYes)
{
    return YesNoBox(gAppTitle, text, defaultYes);
}

// The first key with a value wins, in the order listed: SERVER=a with DATABASE=b gives a. With
// none of them the result is empty.
QString dataSourceOf(const QString& connText)
{
    for (const char* key : {"Data Source", "SERVER", "DATABASE"}) {
        const QString v = ConnTextValue(connText, QString::fromLatin1(key));
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

} // namespace

// The path depends on the program alone, so every form of one program shares the file. With
// gAppPath C:/App/Bin and gAppName Foo, cleanPath folds the .. and gives C:/App/DAT/FgFoo.Ptmp.
QString MaintFrame::layoutFilePath()
{
    return QDir::cleanPath(gAppPath + QStringLiteral("/../DAT/Fg") + gAppName + QStringLiteral(".Ptmp"));
}

// Builds the widgets but loads nothing, which leaves room before Form_Load for addField and
// addButton. m_table is set in the initializer list because buildUi reads its code and title.
MaintFrame::MaintFrame(DbConnection& conn, const MaintTable& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conn(conn), m_table(table)
{
    setObjectName(table.formName);
    setWindowTitle(table.formName);
    setModal(true);
    buildUi();
}

MaintFrame::~MaintFrame() = default;

void MaintFrame::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    elaHead = new ElasticPanel(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    auto* head = new QHBoxLayout(elaHead);
    for (int i = 0; i < 3; ++i) {
        lblHead[i] = new QLabel(elaHead);
        lblHead[i]->setObjectName(QStringLiteral("lblHead_%1").arg(i));
    }
    lblHead[0]->setText(m_table.formCode);
    lblHead[1]->setText(m_table.title);
    lblHead[1]->setAlignment(Qt::AlignCenter);
    QFont big = lblHead[1]->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblHead[1]->setFont(big);
    lblHead[2]->setText(QStringLiteral("2000/00/00"));
    head->addWidget(lblHead[0]);
    head->addWidget(lblHead[1], 1);
    head->addWidget(lblHead[2]);
    outer->addWidget(elaHead);

    auto* middle = new QHBoxLayout;
    elaMain = new ElasticPanel(this);
    elaMain->setObjectName(QStringLiteral("elaMain"));
    auto* mainL = new QVBoxLayout(elaMain);
    elapage[0] = new QWidget(elaMain);
    elapage[0]->setObjectName(QStringLiteral("elapage_0"));
    elapage[1] = new QWidget(elaMain);
    elapage[1]->setObjectName(QStringLiteral("elapage_1"));
    fgList = NamedGrid(elapage[1], "fgList");
    auto* gridL = new QVBoxLayout(elapage[1]);
    gridL->setContentsMargins(0, 0, 0, 0);
    gridL->addWidget(fgList);
    mainL->addWidget(elapage[0]);
    mainL->addWidget(elapage[1], 1);
    middle->addWidget(elaMain, 1);

    elaCBar = new ElasticPanel(this);
    elaCBar->setObjectName(QStringLiteral("elaCBar"));
    auto* bar = new QVBoxLayout(elaCBar);
    cmdAddNew = NamedButton(elaCBar, "cmdAddNew", QStringLiteral("&A新增"));
    cmdQuery = NamedButton(elaCBar, "cmdQuery", QStringLiteral("&Q查詢"));
    cmdUpdate = NamedButton(elaCBar, "cmdUpdate", QStringLiteral("&U修正"));
    cmdDelete = NamedButton(elaCBar, "cmdDelete", QStringLiteral("&D刪除"));
    cmdPrint = NamedButton(elaCBar, "cmdPrint", QStringLiteral("&P列印"));
    cmdBrowse = NamedButton(elaCBar, "cmdBrowse", QStringLiteral("&B瀏覽"));
    cmdPrevious = NamedButton(elaCBar, "cmdPrevious", QStringLiteral("◀"));
    cmdNext = NamedButton(elaCBar, "cmdNext", QStringLiteral("▶"));
    cmdFirst = NamedButton(elaCBar, "cmdFirst", QStringLiteral("|◀"));
    cmdLast = NamedButton(elaCBar, "cmdLast", QStringLiteral("▶|"));
    cmdExec = NamedButton(elaCBar, "cmdExec", QStringLiteral("&Y確認"));
    cmdCancel = NamedButton(elaCBar, "cmdCancel", QStringLiteral("&X取消"));
    for (QPushButton* b : {cmdAddNew, cmdQuery, cmdUpdate, cmdDelete, cmdPrint, cmdBrowse})
        bar->addWidget(b);
    auto pair = [bar](QPushButton* a, QPushButton* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        bar->addLayout(row);
    };
    pair(cmdPrevious, cmdNext);
    pair(cmdFirst, cmdLast);
    bar->addStretch(1);
    bar->addWidget(cmdExec);
    bar->addWidget(cmdCancel);
    cmdBrowse->setEnabled(false);
    middle->addWidget(elaCBar);
    outer->addLayout(middle, 1);

    elaSBar = new ElasticPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* status = new QHBoxLayout(elaSBar);
    status->setContentsMargins(2, 2, 2, 2);
    lblMode = new QLabel(QStringLiteral("作業模式"), elaSBar);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setMinimumWidth(TwipsToPx(1200));
    elaMsg = new ElasticPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(TwipsToPx(330));
    lblStatus = new QLabel(QStringLiteral("連線狀態"), elaSBar);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cmdExit = NamedButton(elaSBar, "cmdExit", QStringLiteral("&Z結束"));
    status->addWidget(lblMode);
    status->addWidget(elaMsg, 1);
    status->addWidget(lblStatus);
    status->addWidget(cmdExit);
    outer->addWidget(elaSBar);

    pupFGMenu = new QMenu(this);
    pupFGMenu->setObjectName(QStringLiteral("pupFGMenu"));
    mnuFGReset = pupFGMenu->addAction(QStringLiteral("重設瀏覽視窗"));
    mnuFGReset->setObjectName(QStringLiteral("mnuFGReset"));

    // These leave a field without checking it.
    for (QWidget* w :
         {static_cast<QWidget*>(cmdAddNew), static_cast<QWidget*>(cmdQuery), static_cast<QWidget*>(cmdCancel),
          static_cast<QWidget*>(cmdExit), static_cast<QWidget*>(elaSBar), static_cast<QWidget*>(elaMsg)})
        w->setProperty("CausesValidation", false);

    // The map serves both enterMode, which enables buttons by mask, and eventFilter, which presses
    // them by key. A button left out of it gets neither.
    const std::pair<Button, QPushButton*> buttons[]
        = {{AddNew, cmdAddNew}, {Query, cmdQuery}, {Update, cmdUpdate},     {Delete, cmdDelete},
           {Print, cmdPrint},   {First, cmdFirst}, {Previous, cmdPrevious}, {Next, cmdNext},
           {Last, cmdLast},     {Exec, cmdExec},   {Cancel, cmdCancel}};
    for (const auto& [b, w] : buttons)
        m_buttons.insert(b, w);

    connect(cmdAddNew, &QPushButton::clicked, this, &MaintFrame::cmdAddNew_Click);
    connect(cmdQuery, &QPushButton::clicked, this, &MaintFrame::cmdQuery_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &MaintFrame::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &MaintFrame::cmdDelete_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &MaintFrame::cmdPrint_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &MaintFrame::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &MaintFrame::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &MaintFrame::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &MaintFrame::cmdLast_Click);
    connect(cmdExec, &QPushButton::clicked, this, &MaintFrame::cmdExec_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &MaintFrame::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &MaintFrame::cmdExit_Click);
    // The fields follow the grid through this connection: navigate only sets the row and leaves
    // the refill to it.
    connect(&list(), &GridModel::currentChanged, this,
            [this](int, int, int newRow, int) { fgList_RowColChange(newRow); });
    connect(fgList, &FlexGrid::click, this, &MaintFrame::fgList_Click);
    connect(fgList, &FlexGrid::mouseDown, this, [this](int button, int, const QPoint& at) {
        if (button == 2)
            pupFGMenu->popup(at);
    });
    elaMsg->installEventFilter(this);
}

GridModel& MaintFrame::list() const
{
    return *fgList->grid();
}

// Looks the box up by object name on each call; null when the field page has no line edit of that
// name.
QLineEdit* MaintFrame::field(const QString& name) const
{
    return elapage[0]->findChild<QLineEdit*>(name);
}

QPushButton* MaintFrame::button(Button b) const
{
    return m_buttons.value(b);
}

namespace {
// The field page is never narrower than the form's fields and buttons at
// their places, whatever room the command bar beside it takes.
void keepOnPage(QWidget* control)
{
    // QRect::right() is one pixel short of the real edge, hence the + 1: a control at 100 with
    // width 50 has right() 149 and its edge at 150. The minimum only grows, so the order in which
    // controls are added does not matter.
    QWidget* page = control->parentWidget();
    const int right = control->geometry().right() + 1 + TwipsToPx(60);
    if (page->minimumWidth() < right)
        page->setMinimumWidth(right);
}
} // namespace

// Places a box and its label in twips. The label starts at left - 1230 and ends 45 before the box:
// left 1500 puts it from 270 to 1455. Without tabStop a field can be clicked into, but Tab passes
// over it.
QLineEdit* MaintFrame::addField(const char* name, const QString& label, bool tabStop, int left, int top, int width)
{
    auto* lbl = new QLabel(label, elapage[0]);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl->setGeometry(TwipsToPx(left - 1230), TwipsToPx(top), TwipsToPx(1185), TwipsToPx(330));
    QLineEdit* box = NamedBox(elapage[0], name);
    box->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(330));
    box->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    keepOnPage(box);
    return box;
}

QPushButton* MaintFrame::addButton(const char* name, const QString& caption, int left, int top, int width, int height)
{
    QPushButton* b = NamedButton(elapage[0], name, caption);
    b->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
    keepOnPage(b);
    return b;
}


void MaintFrame::setFieldPageHeight(int twips)
{
    elapage[0]->setFixedHeight(TwipsToPx(twips));
}

void MaintFrame::setStatus(const QString& text)
{
    gMsg = text;
    elaMsg->setCaption(text);
}

// ---- load -----------------------------------------------------------------

void MaintFrame::Form_Load()
{
    const QFileInfo program(QDir(gAppPath).filePath(gAppName + QStringLiteral(".exe")));
    const QFileInfo plain(QDir(gAppPath).filePath(gAppName));
    for (const QFileInfo& f : {program, plain}) {
        if (!gAppName.isEmpty() && f.isFile()) {
            lblHead[0]->setToolTip(QStringLiteral("檔案日期:")
                                   + f.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
            break;
        }
    }
    // QVersionNumber gives 0 for absent parts, so 2.5 shows as V2.5.0.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    lblHead[1]->setToolTip(
        QStringLiteral("V%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()));
    lblHead[2]->setText(DBDateDisp(QDate::currentDate()));
    lblStatus->setText(gUserID);
    lblStatus->setToolTip(dataSourceOf(gConnStr));
    lblMode->clear();
    lblMode->setToolTip(gDBType);

    SelectTextOnEntry(elapage[0]);
    InstallKeyToTab(elapage[0]);
    // The form sees every key before its controls.
    installEventFilter(this);
    // Only widgets that exist now are covered. Qt runs the filter installed last first, so this
    // comes after the two helpers above to stay ahead of any filter they set.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    PaintPending();
    InitForm();
}

// Leaves the grid with its header row alone, then queries. SetInitMode has to come first:
// ExecQuery moves on to Browse only when rows came back, so an empty table or a failed statement
// leaves the form in Init.
void MaintFrame::InitForm()
{
    list().setFormatString(m_table.header);
    list().setRows(1);
    for (int c : m_table.leftAlignedCols)
        list().setColAlignment(c, GridModel::AlignLeft);
    SetInitMode();
    ExecQuery();
}

// ---- modes ----------------------------------------------------------------

void MaintFrame::enterMode(Mode mode)
{
    // m_mode is set before modeWord() is asked for its text. The mask works bit by bit: with First
    // | Last, those two are enabled and the other mapped buttons disabled.
    clearStatus();
    m_mode = mode;
    lblMode->setText(LocalMsg(modeWord()));
    const unsigned on = enabledButtons(mode);
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(on & it.key());
    cmdExit->setEnabled(true);
    cmdBrowse->setEnabled(false);
}

void MaintFrame::SetInitMode()
{
    ClearForm(this);
    SetViewMode(this);
    enterMode(Mode::Init);
    EnableEdit(false);
    cmdAddNew->setFocus();
}

void MaintFrame::SetBrowseMode()
{
    SetViewMode(this);
    enterMode(Mode::Browse);
    EnableEdit(false);
}

void MaintFrame::SetADDNEWMODE()
{
    ClearForm(this);
    SetEditMode(this);
    enterMode(Mode::AddNew);
    EnableEdit(true);
}

void MaintFrame::SetUpdateMode()
{
    SetEditMode(this);
    enterMode(Mode::Update);
    EnableEdit(true);
}

void MaintFrame::SetPrintCfgMode()
{
    enterMode(Mode::PrintCfg);
    // Taken before picking starts, because the clerk may drag columns and ExecPrint hides some in
    // this same grid. restoreLayout reads m_saved and not the file, so a failed write is reported
    // and picking still goes on.
    m_saved = snapshot();
    // The folder DAT is made on first use (a new installation has none).
    const QString path = layoutFilePath();
    // QSaveFile writes aside and replaces the target at commit(), so a failed write leaves an
    // earlier file whole.
    QSaveFile file(path);
    const QByteArray bytes = layoutToBytes(m_saved);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.commit())
        ErrMsg(QStringLiteral("SetPrintCfgMode"), 75, QStringLiteral("無法寫入格線版面檔:") + path);
    setPickingColumns(true);
    EnableEdit(false);
    cmdExec->setFocus();
}

// The grid is enabled exactly when editing is off. While a record is typed the clerk cannot pick
// another row, so the current row stays the one being changed, or the one a cancelled add returns
// to.
void MaintFrame::EnableEdit(bool on)
{
    clearStatus();
    fgList->setEnabled(!on);
    for (const QString& name : m_table.editOnlyButtons) {
        if (auto* b = elapage[0]->findChild<QPushButton*>(name))
            b->setEnabled(on);
    }
    if (on) {
        if (QLineEdit* first = field(m_table.firstField))
            first->setFocus();
    }
}

// ---- list -----------------------------------------------------------------

bool MaintFrame::ExecQuery()
{
    clearStatus();
    gSQL = m_table.baseSql + m_table.orderClause;
    if (!MaintData::query(list(), gSQL))
        return false;
    fgList->autoSize(0, list().cols() - 1);
    if (list().rows() > 1) {
        list().setRow(1);
        SetBrowseMode();
        // Called outright because fgList_RowColChange ignores row 1 when m_lastRow is already 1,
        // though the row may now hold another record. It follows SetBrowseMode, which would wipe
        // the position text.
        DataDisp();
    }
    return true;
}

// Field c takes grid column c, so m_table.fields must follow the column order of the query. The
// header is not counted: row 3 in a grid of 11 rows passes 3 and 10 to rowPositionText. Without a
// current data row the fields stay as they were.
void MaintFrame::DataDisp()
{
    clearStatus();
    WaitPointer wait;
    const GridModel& g = list();
    const int r = g.row();
    if (g.rows() > 1 && r >= 1) {
        for (int c = 0; c < m_table.fields.size(); ++c) {
            if (QLineEdit* box = field(m_table.fields[c]))
                box->setText(g.textMatrix(r, c));
        }
        m_lastRow = r;
        setStatus(rowPositionText(r, g.rows() - 1));
    }
}

// Outside Browse the fields may hold typed values, or the grid is being rebuilt, and a refill
// would overwrite them. A move along the same row is dropped through m_lastRow.
void MaintFrame::fgList_RowColChange(int newRow)
{
    if (m_mode != Mode::Browse || newRow < 1 || newRow == m_lastRow)
        return;
    DataDisp();
}

// Row 0 is the header. In PrintCfg a header click picks a column and must not sort.
void MaintFrame::fgList_Click()
{
    if (fgList->mouseRow() != 0 || fgList->mouseCol() < 0)
        return;
    if (m_mode == Mode::Init || m_mode == Mode::Browse)
        sortBy(fgList->mouseCol());
}

// Sorts by copying the data rows out and writing their texts back in the new order. A second click
// on the same column turns the direction; another column starts ascending.
void MaintFrame::sortBy(int col)
{
    GridModel& g = list();
    if (g.rows() < 2)
        return;
    m_sortAscending = col == m_sortCol ? !m_sortAscending : true;
    m_sortCol = col;
    QStringList keys;
    QList<QStringList> rows;
    for (int r = 1; r < g.rows(); ++r) {
        keys << g.textMatrix(r, col);
        rows << g.rowTexts(r);
    }
    const QList<int> order = sortedOrder(keys, m_sortAscending);
    g.setRedraw(false);
    // order holds indexes into rows, which start at 0 while the data rows start at 1: an order of
    // 2, 0, 1 puts old row 3 into row 1.
    for (int i = 0; i < order.size(); ++i) {
        const QStringList& cells = rows[order[i]];
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(i + 1, c, cells[c]);
    }
    g.setRedraw(true);
    m_lastRow = 0;
    g.setRow(1);
    DataDisp();
}

bool MaintFrame::recordKey(qint64* key) const
{
    const QLineEdit* box = field(m_table.fields.value(0));
    return box && keyOf(box->text(), key);
}

// Takes the texts from the grid and not from the fields, which may have been edited since. This is
// the form in which MaintData compares a row. Empty when no data row is current.
QStringList MaintFrame::shownRow() const
{
    const GridModel& g = list();
    const int row = g.row();
    return row >= g.fixedRows() && row < g.rows() ? g.rowTexts(row) : QStringList();
}

// Reads the saved record back by the key in the first field, so after an add that box must already
// hold the new number. It must run before the mode leaves AddNew, because the mode decides whether
// a row is appended or the current one replaced.
void MaintFrame::RefreshFGListRow()
{
    // Only a key of digits goes into the statement.
    qint64 key = 0;
    if (!recordKey(&key)) {
        ErrLog(QStringLiteral("RefreshFGListRow"), 13,
               QStringLiteral("記錄序號不是數字:") + field(m_table.fields.value(0))->text());
        return;
    }
    gSQL = m_table.baseSql + QStringLiteral(" Where RNo = ") + QString::number(key);
    if (MaintData::reloadRow(list(), gSQL, m_mode == Mode::AddNew)) {
        // The fields show the row as stored, the stamps the database just
        // wrote among them, as the grid row does.
        DataDisp();
        return;
    }
    // Nothing reloaded: the fields keep what was typed.
    m_lastRow = list().row();
    setStatus(rowPositionText(list().row(), list().rows() - 1));
}

// ---- buttons --------------------------------------------------------------

void MaintFrame::cmdAddNew_Click()
{
    clearStatus();
    SetADDNEWMODE();
}

void MaintFrame::cmdUpdate_Click()
{
    clearStatus();
    SetUpdateMode();
}

void MaintFrame::cmdQuery_Click()
{
    clearStatus();
    WaitPointer wait;
    cmdQuery->setEnabled(false);
    const bool ok = ExecQuery();
    cmdQuery->setEnabled(true);
    if (!ok)
        cmdQuery->setFocus();
}

void MaintFrame::navigate(Button b)
{
    clearStatus();
    // The Maint:: prefix reaches the free function that the member of the same name hides. It
    // answers with a message key or with the row to go to.
    const Move m = Maint::navigate(b, list().row(), list().rows());
    if (!m.msgKey.isEmpty())
        setStatus(LocalMsg(m.msgKey));
    else if (m.row > 0)
        fgList->setRow(m.row);
}

void MaintFrame::cmdFirst_Click()
{
    navigate(First);
}
void MaintFrame::cmdPrevious_Click()
{
    navigate(Previous);
}
void MaintFrame::cmdNext_Click()
{
    navigate(Next);
}
void MaintFrame::cmdLast_Click()
{
    navigate(Last);
}

bool MaintFrame::DataCheck()
{
    clearStatus();
    return true;
}

void MaintFrame::cmdExec_Click()
{
    clearStatus();
    WaitPointer wait;
    // Disabled for the run so that a second press cannot store the record twice. After a save or a
    // print SetBrowseMode sets the buttons; after a failed save the mode stays, so the button is
    // enabled again by hand.
    cmdExec->setEnabled(false);
    switch (m_mode) {
    case Mode::AddNew:
    case Mode::Update: {
        const bool adding = m_mode == Mode::AddNew;
        Saved saved;
        if (adding)
            saved.kind = ExecAddNew() ? Saved::Done : Saved::Failed;
        else
            saved = ExecUpdate();
        if (saved.kind == Saved::Done) {
            RefreshFGListRow();
            SetBrowseMode();
            setStatus(LocalMsg(adding ? QStringLiteral("ADDED") : QStringLiteral("UPDATED")));
        } else {
            // A refusal says why nothing was stored; the typed values stay
            // for the clerk to take elsewhere or to 取消.
            setStatus(saved.kind == Saved::Refused ? saved.refusal : LocalMsg(QStringLiteral("ErrorIO")));
            cmdExec->setEnabled(true);
            backToTypedField();
        }
        break;
    }
    case Mode::PrintCfg: {
        const bool printed = ExecPrint();
        // Waits until printing is done, because ExecPrint renders the live grid with its hidden
        // columns. The mode is still PrintCfg, so row changes during the refill do not touch the
        // fields.
        restoreLayout();
        setPickingColumns(false);
        SetBrowseMode();
        setStatus(LocalMsg(printed ? QStringLiteral("PrintOK") : QStringLiteral("ErrorPrint")));
        break;
    }
    default:
        break;
    }
}

// The grid still holds the record as listed, so undoing means copying its current row back over
// the typed values. An add into an empty list has no row to return to and goes to Init.
void MaintFrame::cmdCancel_Click()
{
    clearStatus();
    switch (m_mode) {
    case Mode::AddNew:
        if (list().rows() < 2) {
            SetInitMode();
        } else {
            DataDisp();
            SetBrowseMode();
        }
        break;
    case Mode::Update:
        DataDisp();
        SetBrowseMode();
        break;
    case Mode::PrintCfg:
        restoreLayout();
        setPickingColumns(false);
        SetBrowseMode();
        break;
    default:
        break;
    }
}

bool MaintFrame::ExecDelete()
{
    return MaintData::deleteRow(m_table.table, field(m_table.fields.value(0))->text());
}

void MaintFrame::cmdDelete_Click()
{
    clearStatus();
    cmdDelete->setEnabled(false);
    if (list().rows() < 2) {
        setStatus(LocalMsg(QStringLiteral("NoDataToDelete")));
        return;
    }
    if (askYesNo(LocalMsg(QStringLiteral("ConfirmDelete")), true)) {
        if (!ExecDelete()) {
            CriticalBox(gAppTitle, LocalMsg(QStringLiteral("ErrorDelRec")));
        } else {
            const int removed = list().row();
            list().removeItem(removed);
            if (list().rows() < 2) {
                SetInitMode();
                return;
            }
            fgList->setRow(rowAfterDelete(removed, list().rows()));
            // The rows below moved up, so the row number can equal m_lastRow while the record
            // differs: after row 3 goes, old row 4 is row 3. fgList_RowColChange would skip that,
            // hence the direct call.
            DataDisp();
            fgList->setFocus();
        }
    }
    cmdDelete->setEnabled(true);
}

void MaintFrame::cmdPrint_Click()
{
    clearStatus();
    WaitPointer wait;
    if (askYesNo(QStringLiteral("是否要選擇列印欄位?"), false)) {
        SetPrintCfgMode();
        setStatus(QStringLiteral("請點選標題區選擇要列印的欄位"));
    } else {
        ExecPrint();
    }
}

bool MaintFrame::ExecPrint()
{
    clearStatus();
    if (m_mode == Mode::PrintCfg) {
        QList<int> picked;
        // selectedIndexes() returns one entry per cell, so a picked column turns up once for each
        // selected row and is kept once.
        for (const QModelIndex& i : fgList->selectionModel()->selectedIndexes()) {
            if (!picked.contains(i.column()))
                picked << i.column();
        }
        // Nothing picked prints the whole grid.
        if (!picked.isEmpty()) {
            // Hides columns in the live grid: with 0 and 2 picked out of four, 1 and 3 go.
            // cmdExec_Click brings them back with restoreLayout.
            for (int c = 0; c < list().cols(); ++c)
                list().setColHidden(c, !picked.contains(c));
        }
        fgList->setSelectionBehavior(QAbstractItemView::SelectItems);
        fgList->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    frmPrint* p = frmPrint::instance();
    p->ResetPage();
    p->fvHeader = QStringLiteral("基本資料列印");
    p->fvProgID = gAppName;
    p->vsp->StartDoc();
    p->vsp->RenderControl(fgList);
    p->vsp->EndDoc();
    ShowPrintPreview();
    return true;
}

// Hides the dialog without destroying it; in Qt this also ends a running exec() loop.
void MaintFrame::cmdExit_Click()
{
    clearStatus();
    hide();
}

void MaintFrame::closeEvent(QCloseEvent* e)
{
    // The close box does what Exit does.
    e->ignore();
    cmdExit_Click();
}

// ---- print column pick ------------------------------------------------------

void MaintFrame::setPickingColumns(bool on)
{
    // Switches the grid between picking whole columns and its normal single selection. The
    // selection is cleared when picking starts, or a cell chosen earlier would count as a picked
    // column in ExecPrint.
    QHeaderView* h = fgList->horizontalHeader();
    h->setSectionsMovable(on);
    h->setSectionsClickable(on);
    fgList->setSelectionBehavior(on ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectItems);
    fgList->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    if (on)
        fgList->clearSelection();
}

// order is indexed by place on screen and holds the logical column, while widths and hidden go by
// logical column. Dragging column 2 to the front of three gives order 2, 0, 1.
GridLayout MaintFrame::snapshot() const
{
    const GridModel& g = list();
    GridLayout l;
    l.fixedRows = g.fixedRows();
    for (int r = 0; r < g.rows(); ++r)
        l.rows << g.rowTexts(r);
    const QHeaderView* h = fgList->horizontalHeader();
    for (int v = 0; v < g.cols(); ++v)
        l.order << h->logicalIndex(v);
    for (int c = 0; c < g.cols(); ++c) {
        l.widths << g.colWidth(c);
        l.hidden << g.colHidden(c);
    }
    l.row = g.row();
    return l;
}

void MaintFrame::restore(const GridLayout& l)
{
    GridModel& g = list();
    const int cols = l.widths.size();
    g.setRedraw(false);
    g.setRows(l.fixedRows);
    g.setCols(cols);
    g.setFixedRows(l.fixedRows);
    for (int r = 0; r < l.rows.size(); ++r) {
        if (r < l.fixedRows) {
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r, c, l.rows[r].value(c));
        } else {
            g.addRow(l.rows[r]);
        }
    }
    for (int c = 0; c < cols; ++c) {
        g.setColWidth(c, l.widths[c]);
        g.setColHidden(c, l.hidden[c]);
    }
    g.setRedraw(true);
    QHeaderView* h = fgList->horizontalHeader();
    // Works from the left, so the places before v are settled and not disturbed. From 2, 0, 1 back
    // to 0, 1, 2: moving column 0 to place 0 gives 0, 2, 1, then moving column 1 to place 1
    // finishes it.
    for (int v = 0; v < l.order.size(); ++v)
        h->moveSection(h->visualIndex(l.order[v]), v);
    if (l.row >= 1 && l.row < g.rows())
        fgList->setRow(l.row);
}

void MaintFrame::restoreLayout()
{
    restore(m_saved);
}

// ---- keys and clicks ----------------------------------------------------------

void MaintFrame::backToTypedField()
{
    // A check that named the field to mend has put the focus there.
    QWidget* now = focusWidget();
    if (now && elapage[0]->isAncestorOf(now) && qobject_cast<QLineEdit*>(now))
        return;
    // The box last entered is used only if it can take the focus; with none, or one disabled or
    // hidden, the form's first field serves.
    QWidget* to = m_typedIn;
    if (!to || !to->isEnabled() || !to->isVisibleTo(this))
        to = field(m_table.firstField);
    if (to)
        to->setFocus();
}

bool MaintFrame::eventFilter(QObject* o, QEvent* e)
{
    if (o == elaMsg && e->type() == QEvent::MouseButtonPress) {
        clearStatus();
        return false;
    }
    if (e->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(o)
        && elapage[0]->isAncestorOf(static_cast<QWidget*>(o)))
        m_typedIn = static_cast<QWidget*>(o);
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const unsigned b = buttonForKey(KeyCodeOf(k));
    QPushButton* w = b ? m_buttons.value(b) : nullptr;
    // A key without a button, or whose button is disabled in the current mode, goes on to the
    // control, so a field being edited can still use it.
    if (!w || !w->isEnabled())
        return QDialog::eventFilter(o, e);
    w->click();
    // A key the frame acted on goes no further: a navigation key would move
    // the grid a second time, and one passed on to the form would act again.
    return true;
}
