#include "service/fmCustNote.h"

#include "app/Globals.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/MainForm.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/ExtProgram.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmMsg.h"
#include "records/RecordSql.h"
#include "records/fdCustNote.h"
#include "records/fdCustData.h"
#include "service/CustNoteSql.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
const QColor kNewRowColor(0xFF, 0xFF, 0xC0); // &H00C0FFFF
const QColor kWhite(0xFF, 0xFF, 0xFF);
constexpr int kColKey = 0;
constexpr int kColDate = 1;
constexpr int kColUser = 2;
constexpr int kColNote = 3;

void colourText(QLineEdit* box, const QColor& c)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::Base, Qt::white);
    box->setPalette(p);
}

void showNotice(const QString& text)
{
    gMsg = text;
    frmMsg::SHOWMSG(text, 10);
}
} // namespace

bool fmCustNote::ShowForm(const QString& pvCorpName, const QString& pvCustName, qint64 storeRNo)
{
    fmCustNote form(gMainForm);
    if (form.load(pvCorpName, pvCustName, storeRNo))
        form.exec();
    return true;
}

fmCustNote::fmCustNote(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("fmCustNote"));
    setWindowTitle(QStringLiteral("客戶備註"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtCorpName = NamedBox(this, "txtCorpName");
    colourText(txtCorpName, QColor(0xFF, 0, 0));
    txtCustName = NamedBox(this, "txtCustName");
    txtCustName->setReadOnly(true);
    colourText(txtCustName, QColor(0xFF, 0, 0));
    cmdUserID = new QPushButton(QStringLiteral("記錄人"), this);
    cmdUserID->setObjectName(QStringLiteral("cmdUserID"));
    txtUserID = NamedBox(this, "txtUserID");
    txtUserID->setReadOnly(true);
    colourText(txtUserID, QColor(0, 0, 0xC0));
    chkMerge = NamedCheck(this, "chkMerge", QStringLiteral("合併顯示"));
    head->addWidget(new QLabel(QStringLiteral("客戶名稱"), this), 0, 0);
    head->addWidget(txtCorpName, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("分店名稱"), this), 0, 2);
    head->addWidget(txtCustName, 0, 3);
    head->addWidget(cmdUserID, 1, 0);
    head->addWidget(txtUserID, 1, 1);
    head->addWidget(chkMerge, 1, 3);
    outer->addLayout(head);

    tabPage = new QTabWidget(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    for (int i = 0; i < CustNoteSql::kTypeCount; ++i) {
        fgNote[i] = new FlexGrid(tabPage);
        fgNote[i]->setObjectName(QStringLiteral("fgNote_%1").arg(i));
        fgNote[i]->grid()->setTag(CustNoteSql::typeCode(i));
        tabPage->addTab(fgNote[i], CustNoteSql::caption(i));
        FlexGrid* g = fgNote[i];
        // Enter, and Tab in a note's editor, go from note to note; the date
        // and recorder only show. Between edits Tab and Shift+Tab leave the
        // grid for the buttons, the note still chosen.
        g->setTabKeyNavigation(true);
        g->setTabOnlyInEdits(true);
        g->setTabStopCols({kColNote});
        connect(g, &FlexGrid::beforeEdit, this, [](int, int col, bool& cancel) {
            if (col < kColNote)
                cancel = true;
        });
        connect(g, &FlexGrid::validateEdit, this, [this, i](int row, int col, QString& text, bool& cancel) {
            fgNote_ValidateEdit(i, row, col, text, cancel);
        });
        // Enter or Tab that took a stored note goes on from it, once: the
        // editor had the key, so the grid's key-down never saw it. Shift+Tab
        // and a click elsewhere leave the cursor to the grid and the click.
        connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this, i](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                    const QPointer<QWidget> stored = std::exchange(m_storedBy[i], nullptr);
                    if (hint == QAbstractItemDelegate::SubmitModelCache && editor && editor == stored)
                        fgNote_Enter(i);
                });
        connect(g, &FlexGrid::keyDown, this, [this, i, g](int& keyCode, int) {
            if (keyCode == 13) {
                keyCode = 0;
                // An open editor's Enter is the editor's: taking the note
                // moves on once it is stored.
                if (!g->isEditing())
                    fgNote_Enter(i);
            } else if (keyCode == Key::F1 && !g->isEditing()) {
                // F1 stands for Alt+Down, the key that opens a cell's list.
                keyCode = 0;
                QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier));
            }
        });
        connect(g, &FlexGrid::keyPress, this, [](int& charCode) {
            if (charCode == 13)
                charCode = 0;
        });
    }
    outer->addWidget(tabPage, 1);

    auto* bottom = new QHBoxLayout;
    chkDisplayUserID = NamedCheck(this, "chkDisplayUserID", QStringLiteral("顯示記錄人"));
    chkDisplayRecDate = NamedCheck(this, "chkDisplayRecDate", QStringLiteral("顯示記錄日期"));
    auto button = [this](const QString& caption, const char* name) { return NamedButton(this, name, caption); };
    cmdTV6 = button(QStringLiteral("TV6"), "cmdTV6");
    cmdMove = button(QStringLiteral("移動"), "cmdMove");
    cboNoteType = new QComboBox(this);
    cboNoteType->setObjectName(QStringLiteral("cboNoteType"));
    cboNoteType->setEditable(false);
    cmdDelete = button(QStringLiteral("刪除"), "cmdDelete");
    cmdExit = button(QStringLiteral("離開"), "cmdExit");
    cmdUserID->setAutoDefault(false);
    bottom->addWidget(chkDisplayRecDate);
    bottom->addWidget(chkDisplayUserID);
    bottom->addStretch();
    bottom->addWidget(cmdTV6);
    bottom->addWidget(cmdMove);
    bottom->addWidget(cboNoteType);
    bottom->addWidget(cmdDelete);
    bottom->addWidget(cmdExit);
    outer->addLayout(bottom);

    connect(chkDisplayRecDate, &QCheckBox::toggled, this, &fmCustNote::FormatGrid);
    connect(chkDisplayUserID, &QCheckBox::toggled, this, &fmCustNote::FormatGrid);
    connect(chkMerge, &QCheckBox::toggled, this, &fmCustNote::chkMerge_Changed);
    connect(cmdDelete, &QPushButton::clicked, this, &fmCustNote::cmdDelete_Click);
    connect(cmdMove, &QPushButton::clicked, this, &fmCustNote::cmdMove_Click);
    connect(cmdTV6, &QPushButton::clicked, this, &fmCustNote::cmdTV6_Click);
    connect(cmdUserID, &QPushButton::clicked, this, &fmCustNote::cmdUserID_Click);
    connect(cmdExit, &QPushButton::clicked, this, &fmCustNote::cmdExit_Click);
    resize(760, 520);
}

fmCustNote::~fmCustNote() = default;

FlexGrid* fmCustNote::currentGrid() const
{
    const int i = tabPage->currentIndex();
    return fgNote[(i >= 0 && i < CustNoteSql::kTypeCount) ? i : 0];
}

bool fmCustNote::load(const QString& corpName, const QString& custName, qint64 storeRNo)
{
    txtCorpName->setText(corpName);
    txtCustName->setText(custName);
    m_store = {NameIn(txtCorpName), NameIn(txtCustName), storeRNo};
    txtUserID->setText(OperatorName());
    chkMerge->setChecked(
        UserSettings::text(QStringLiteral("DUnMere"), ProgramSection(), QStringLiteral("chkMerge")).toInt() != 0);
    cboNoteType->clear();
    for (int i = 0; i < CustNoteSql::kTypeCount; ++i)
        cboNoteType->addItem(CustNoteSql::caption(i), i);
    cboNoteType->setCurrentIndex(0);
    InitGrid();
    tabPage->setCurrentIndex(0);
    const bool listed = GetData();
    CenterForm(this);
    return listed;
}

void fmCustNote::InitGrid()
{
    for (FlexGrid* g : fgNote) {
        GridModel& m = *g->grid();
        m.setFormatString(QStringLiteral("^RNO|^記錄日|^記錄人|^記錄事項"));
        m.setFixedCols(0);
        m.setRows(1);
        for (int c = 0; c < 4; ++c) {
            m.setColAlignment(c, GridModel::AlignLeft);
            m.setFixedAlignment(c, GridModel::AlignCenter);
        }
        m.setColHidden(kColKey, true);
        // Equal neighbouring dates and recorders may be drawn as one cell
        // (合併顯示); each note stays a line of its own.
        g->setMergeCol(kColDate, true);
        g->setMergeCol(kColUser, true);
        g->setEditable(true);
        g->autoSize(0, 3);
    }
}

bool fmCustNote::GetData()
{
    for (QSet<int>& rows : m_unsaved)
        rows.clear();
    if (!gConn)
        return false;
    // The notes of the store read, found by its key: where another console
    // has since given its names to another store, those are that store's
    // notes. Names typed into the company box are the store that has them
    // now, kept by its key from here on.
    CustNoteSql::NoteStore store{NameIn(txtCorpName), NameIn(txtCustName), 0};
    if (SameStoreNames(store.corp, store.cust, m_store.corp, m_store.cust))
        store.rno = m_store.rno;
    const CustNoteSql::Found found = CustNoteSql::findStore(*gConn, &store);
    m_store = store;
    if (found != CustNoteSql::Found::Found) {
        for (FlexGrid* g : fgNote)
            g->grid()->setRows(1);
        if (found == CustNoteSql::Found::Gone)
            refuseStoreGone();
        else
            ErrMsg(QStringLiteral("fmCustNote_GetData"));
        return false;
    }
    for (int i = 0; i < CustNoteSql::kTypeCount; ++i) {
        gSQL = CustNoteSql::loadSql(NameIn(txtCorpName), NameIn(txtCustName), i);
        LoadFG(*fgNote[i]->grid(), gSQL);
    }
    AddNewRow(-1);
    FormatGrid();
    return true;
}

void fmCustNote::refuseStoreGone()
{
    WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
}

void fmCustNote::FormatGrid()
{
    for (FlexGrid* g : fgNote) {
        GridModel& m = *g->grid();
        m.setColHidden(kColDate, !chkDisplayRecDate->isChecked());
        m.setColHidden(kColUser, !chkDisplayUserID->isChecked());
        g->setMergeCells(chkMerge->isChecked());
        g->autoSize(0, 3);
    }
}

bool fmCustNote::AddNewRow(int index)
{
    const int first = index < 0 ? 0 : index;
    const int last = index < 0 ? CustNoteSql::kTypeCount - 1 : index;
    for (int i = first; i <= last && i < CustNoteSql::kTypeCount; ++i) {
        FlexGrid* g = fgNote[i];
        GridModel& m = *g->grid();
        if (m.rows() > 1 && m.textMatrix(m.rows() - 1, kColKey).trimmed().isEmpty())
            return false;
        if (m.rows() > 1)
            m.setCellBackColor(1, 0, m.rows() - 1, -1, kWhite);
        const int row = m.addItem(QStringLiteral("\t") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
        m.setCellBackColor(row, 0, row, -1, kNewRowColor);
    }
    return true;
}

bool fmCustNote::entryRow(FlexGrid* grid, int row) const
{
    return grid->grid()->textMatrix(row, kColKey).trimmed().isEmpty();
}

qint64 fmCustNote::keyOf(FlexGrid* grid, int row) const
{
    return qint64(Val(grid->grid()->textMatrix(row, kColKey)));
}

void fmCustNote::fgNote_ValidateEdit(int index, int row, int col, QString& text, bool& cancel)
{
    if (col != kColNote || index < 0 || index >= CustNoteSql::kTypeCount)
        return;
    FlexGrid* g = fgNote[index];
    m_storedBy[index] = nullptr;
    if (!storeNote(index, row, text, &cancel))
        return;
    text = text.trimmed();
    // The editor's Enter or Tab goes on from here once it closes (as if
    // Enter were pressed on the stored cell: on the last row it opens the
    // next entry row). Nothing runs in between: a click that took the edit
    // keeps its button, and its row stays the selected one.
    m_storedBy[index] = g->indexWidget(g->model()->index(g->grid()->qtRow(row), kColNote));
}

bool fmCustNote::storeNote(int index, int row, const QString& typed, bool* cancel)
{
    FlexGrid* g = fgNote[index];
    GridModel& m = *g->grid();
    const QString note = typed.trimmed();
    const CustNoteSql::Check check = CustNoteSql::checkNote(txtUserID->text(), note);
    if (check != CustNoteSql::Check::Ok) {
        if (check == CustNoteSql::Check::Empty)
            *cancel = true;
        else
            m_unsaved[index].insert(row); // the cell keeps showing it
        showNotice(CustNoteSql::message(check));
        keepKeysOnNote(index, row);
        return false;
    }
    if (!gConn)
        return false;
    const qint64 key = keyOf(g, row);
    if (key == 0) {
        CustNoteRec r;
        r.CorpName = NameIn(txtCorpName);
        r.CustName = NameIn(txtCustName);
        r.RecDate = m.textMatrix(row, kColDate);
        r.Note = note;
        r.UserID = txtUserID->text();
        r.NoteType = CustNoteSql::typeCode(index);
        // The company box takes typing: names other than the listed store's
        // are held by the names alone; the listed ones in other letters are
        // still that store.
        const bool asListed = SameStoreNames(r.CorpName, r.CustName, m_store.corp, m_store.cust);
        const CustNoteSql::Added added = CustNoteSql::addNote(*gConn, r, asListed ? m_store.rno : 0);
        if (added != CustNoteSql::Added::Saved) {
            m_unsaved[index].insert(row);
            showNotice(added == CustNoteSql::Added::StoreGone ? CustNoteSql::storeGoneMessage()
                                                              : QStringLiteral("新增記錄失敗!!"));
            keepKeysOnNote(index, row);
            return false;
        }
        m.setTextMatrix(row, kColUser, txtUserID->text());
        m.setTextMatrix(row, kColKey, QString::number(r.RNo));
    } else {
        gSQL = CustNoteSql::updateSql(note, key);
        const CustNoteSql::Added changed
            = CustNoteSql::changeNote(*gConn, m_store, gSQL, QStringLiteral("fmCustNote_fgNote_ValidateEdit"));
        if (changed != CustNoteSql::Added::Saved) {
            m_unsaved[index].insert(row);
            if (changed == CustNoteSql::Added::StoreGone)
                showNotice(CustNoteSql::storeGoneMessage());
            else if (changed == CustNoteSql::Added::NoteGone)
                showNotice(CustNoteSql::noteGoneMessage());
            keepKeysOnNote(index, row);
            return false;
        }
    }
    m_unsaved[index].remove(row);
    return true;
}

bool fmCustNote::storeShownNote(int index, int row)
{
    GridModel& m = *fgNote[index]->grid();
    const QString shown = m.textMatrix(row, kColNote);
    // An entry row's text is never stored yet; a note's, when a refusal
    // left it in the cell.
    const bool unsaved = entryRow(fgNote[index], row) ? !shown.trimmed().isEmpty() : m_unsaved[index].contains(row);
    if (!unsaved)
        return true;
    bool cancel = false;
    if (!storeNote(index, row, shown, &cancel))
        return false;
    m.setTextMatrix(row, kColNote, shown.trimmed());
    return true;
}

void fmCustNote::keepKeysOnNote(int index, int row)
{
    // The notice took the focus from the cell's editor, and the editor is
    // gone when it closes: the window would give its keys to its first box
    // (客戶名稱), where the next note typed would change the company. Once
    // the edit is through, the grid has them again, on the refused note.
    FlexGrid* g = fgNote[index];
    QTimer::singleShot(0, g, [g, row] {
        if (!g->isVisible())
            return;
        if (row > 0 && row < g->rows())
            g->setCurrentCell(row, kColNote);
        g->setFocus(Qt::OtherFocusReason);
    });
}

void fmCustNote::fgNote_Enter(int index)
{
    FlexGrid* g = fgNote[index];
    GridModel& m = *g->grid();
    // A note the window refused stays in its cell: once the cause is gone
    // (a recorder chosen), Enter on it stores it as its editor's Enter would.
    if (m.row() >= m.fixedRows() && m.col() == kColNote && !storeShownNote(index, m.row()))
        return;
    if (m.row() == m.rows() - 1 && m.col() == kColNote) {
        if (AddNewRow(index))
            m.setCurrentCell(m.rows() - 1, kColNote);
        return;
    }
    // Elsewhere Enter is a Tab: on to the next note, staying at the last.
    g->moveByTab(true);
}

qint64 fmCustNote::selectedNoteKey()
{
    FlexGrid* g = currentGrid();
    GridModel& m = *g->grid();
    const int row = g->selectedRow();
    if (row < 1)
        return 0;
    if (entryRow(g, row)) {
        // The entry row is no note yet: only its typed text goes.
        m.setTextMatrix(row, kColNote, QString());
        return 0;
    }
    return keyOf(g, row);
}

void fmCustNote::runAndReload(const QString& question, const QString& sql, const char* tag)
{
    if (!SureMsg(question, QStringLiteral("訊息視窗")))
        return;
    if (!gConn)
        return;
    gSQL = sql;
    switch (CustNoteSql::changeNote(*gConn, m_store, gSQL, QString::fromLatin1(tag))) {
    case CustNoteSql::Added::Saved:
        GetData();
        break;
    case CustNoteSql::Added::StoreGone:
        // The grids stay as they were: the note is still shown where it was.
        showNotice(CustNoteSql::storeGoneMessage());
        break;
    case CustNoteSql::Added::NoteGone:
        // The lists then show the notes as they are, without the gone one.
        showNotice(CustNoteSql::noteGoneMessage());
        GetData();
        break;
    case CustNoteSql::Added::Failed:
        break;
    }
}

void fmCustNote::cmdDelete_Click()
{
    const qint64 key = selectedNoteKey();
    if (key != 0)
        runAndReload(QStringLiteral("確定要刪除這個記錄嗎?"), CustNoteSql::deleteSql(key), "fmCustNote_cmdDelete_Click");
}

void fmCustNote::cmdMove_Click()
{
    const qint64 key = selectedNoteKey();
    if (key == 0)
        return;
    const int target = cboNoteType->currentIndex();
    const QString type = target < 0 ? QString() : CustNoteSql::typeCode(target);
    runAndReload(QStringLiteral("確定要移動這個記錄嗎?"), CustNoteSql::moveSql(type, key), "fmCustNote_cmdMove_Click");
}

void fmCustNote::cmdTV6_Click()
{
    FlexGrid* g = currentGrid();
    const int row = g->selectedRow();
    if (row < 1 || !gConn)
        return;
    // The note's remote-desktop ID is the listed store's: once another
    // console has given its names to another store, the clerk could take
    // it for that store's.
    CustNoteSql::NoteStore store = m_store;
    switch (CustNoteSql::findStore(*gConn, &store)) {
    case CustNoteSql::Found::Found:
        TeamViewer(g->textMatrix(row, kColNote));
        break;
    case CustNoteSql::Found::Gone:
        refuseStoreGone();
        break;
    case CustNoteSql::Found::Failed:
        ErrMsg(QStringLiteral("fmCustNote_cmdTV6_Click"));
        break;
    }
}

void fmCustNote::cmdUserID_Click()
{
    gSQL = CustNoteSql::recorderSql();
    frmCombo::ShowPick(gSQL, txtUserID);
    SetOperatorName(txtUserID->text());
    focusNextPrevChild(true);
}

void fmCustNote::cmdExit_Click()
{
    // A note typed and refused is still in its cell: leaving stores it when
    // it can be stored now, and a refusal says why it is not.
    for (int i = 0; i < CustNoteSql::kTypeCount; ++i)
        for (int r = fgNote[i]->grid()->fixedRows(); r < fgNote[i]->rows(); ++r)
            storeShownNote(i, r);
    hide();
    done(QDialog::Accepted);
}

void fmCustNote::chkMerge_Changed()
{
    UserSettings::setValue(QStringLiteral("DUnMere"), ProgramSection(), QStringLiteral("chkMerge"),
                           chkMerge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    FormatGrid();
}
