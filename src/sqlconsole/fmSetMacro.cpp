#include "sqlconsole/fmSetMacro.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/CellEditDelegate.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>


QString ValidateMacroEdit(const QStringList& names, int row, int column, const QString& typed,
                          QString* converted)
{
    const QString text = typed.trimmed().toUpper();
    if (converted)
        *converted = text;
    if (column != 0) {
        // A text is one line: pasted over lines, its line end would end a
        // "--" comment the clerk names it in, and the rest would be sent.
        const bool oneLine = !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
        return oneLine && MacroTextReadsBack(text) ? QString() : QStringLiteral("巨集內容格式錯誤，請寫在一行內");
    }
    // Names compare without regard to letter case: a file holding [x] and
    // [X] is refused as not saying which one is meant.
    for (qsizetype r = 0; r < names.size(); ++r) {
        if (names.at(r).trimmed().compare(text, Qt::CaseInsensitive) == 0) {
            if (r != row)
                return QStringLiteral("巨集名稱重複");
            break;
        }
    }
    if (!text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return QStringLiteral("巨集名稱錯誤，要使用中括號");
    return QString();
}

// Puts every finished cell edit through the editor's check; a refused edit
// leaves the cell as it was and opens the editor again on the typed text.
class MacroCellDelegate : public CellEditDelegate {
public:
    explicit MacroCellDelegate(fmSetMacro* form) : CellEditDelegate(form->fgList), m_form(form)
    {
        refusedEdit().setKeeps(true);
    }

    // The form is going away: an editor still open reports to nobody.
    void detach() { m_form = nullptr; }

    // The Tab an editor passes on to the grid as it takes its edit moves on
    // to the next cell (a Tab between edits leaves the grid).
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (!m_form || !key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return CellEditDelegate::eventFilter(object, event);
        const QPointer<fmSetMacro> form = m_form;
        form->m_tabFromEditor = true;
        const bool taken = CellEditDelegate::eventFilter(object, event);
        if (form)
            form->m_tabFromEditor = false;
        return taken;
    }

protected:
    Verdict checkEdit(QWidget* editor, QAbstractItemModel*, const QModelIndex& index, QString& typed) const override
    {
        if (!qobject_cast<QLineEdit*>(editor) || !m_form)
            return Verdict::Gone;
        return m_form->fgList_ValidateEdit(index.row(), index.column(), typed) ? Verdict::Taken : Verdict::Refused;
    }

    void editTaken(const QModelIndex&) const override
    {
        if (m_form)
            m_form->fgList_AfterEdit();
    }

private:
    fmSetMacro* m_form;
};

fmSetMacro::fmSetMacro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("巨集設定"));
    setObjectName(QStringLiteral("fmSetMacro"));
    auto* heading = new QLabel(QStringLiteral("巨集設定"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont hf = heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.5);
    hf.setBold(true);
    heading->setFont(hf);

    fgList = new QTableWidget(0, 2, this);
    fgList->setObjectName(QStringLiteral("fgList"));
    fgList->setHorizontalHeaderLabels({QStringLiteral("巨集名稱"), QStringLiteral("巨集內容")});
    fgList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    fgList->verticalHeader()->hide();
    // The macro drawn chosen is the one 刪除 removes; Tab goes on to the buttons.
    KeepRowChoice(*fgList, RowChoice::One);
    fgList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    KeepEditsInSight(*fgList);
    m_delegate = new MacroCellDelegate(this);
    fgList->setItemDelegate(m_delegate);
    fgList->installEventFilter(this);

    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    // 取消 checks nothing: it gives up an edit that stands refused, and acts.
    cmdCancel->setProperty("CausesValidation", false);
    cmdOK = new QPushButton(QStringLiteral("確定"), this);
    cmdDeleteMacro = new QPushButton(QStringLiteral("刪除"), this);
    cmdAddMacro = new QPushButton(QStringLiteral("新增"), this);
    for (QPushButton* b : {cmdCancel, cmdOK, cmdDeleteMacro, cmdAddMacro})
        b->setAutoDefault(false);
    elaMsg = new QLabel(this);
    elaMsg->setFrameShape(QFrame::Panel);
    elaMsg->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDeleteMacro);
    buttons->addWidget(cmdAddMacro);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fgList, 1);
    layout->addLayout(buttons);
    layout->addWidget(elaMsg);
    resize(560, 420);
    setFixedSize(size());

    connect(cmdCancel, &QPushButton::clicked, this, &fmSetMacro::cmdCancel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &fmSetMacro::cmdOK_Click);
    connect(cmdDeleteMacro, &QPushButton::clicked, this, &fmSetMacro::cmdDeleteMacro_Click);
    connect(cmdAddMacro, &QPushButton::clicked, this, &fmSetMacro::cmdAddMacro_Click);
}

fmSetMacro::~fmSetMacro()
{
    // The grid is destroyed after this form's own part; a cell editor open
    // then commits its text through the delegate, which must not call back
    // into a form that no longer exists.
    m_delegate->detach();
}

void fmSetMacro::fillGrid(const SqlMacros& macros)
{
    m_delegate->refusedEdit().drop();
    fgList->setRowCount(0);
    fgList->setRowCount(int(macros.size()));
    for (int r = 0; r < macros.size(); ++r) {
        fgList->setItem(r, 0, new QTableWidgetItem(macros.at(r).name));
        fgList->setItem(r, 1, new QTableWidgetItem(macros.at(r).text));
    }
    fgList->resizeColumnsToContents();
}

bool fmSetMacro::LoadForm()
{
    elaMsg->clear();
    SqlMacros macros;
    m_loaded.clear();
    m_refusedLines.clear();
    if (!ReadMacroFile(MacroFilePath(gAppPath), macros, nullptr, &m_refusedLines)) {
        ErrMsg(QStringLiteral("Form1_ShowForm"));
        fillGrid({});
        return false;
    }
    m_loaded = macros;
    fillGrid(macros);
    if (!m_refusedLines.isEmpty())
        SureMsg(RefusedMacroLinesText(m_refusedLines) + QStringLiteral("，確定時保留在檔案中，仍不載入"),
                QStringLiteral("訊息視窗"), QStringLiteral("N"));
    return true;
}

void fmSetMacro::ShowForm()
{
    if (!LoadForm())
        return;
    // The operator's console font.
    const QString app = ProgramSection();
    const QString fontName = UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontName"));
    const double fontSize
        = FontPointsOf(UserSettings::text(app, QStringLiteral("txtSQL"), QStringLiteral("FontSize"))).value_or(0);
    if (!fontName.isEmpty() || fontSize > 0) {
        QFont f = font();
        if (!fontName.isEmpty())
            f.setFamily(fontName);
        if (fontSize > 0)
            f.setPointSizeF(fontSize);
        fgList->setFont(f);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    exec();
}

SqlMacros fmSetMacro::gridMacros() const
{
    SqlMacros out;
    for (int r = 0; r < fgList->rowCount(); ++r) {
        SqlMacro m;
        m.name = fgList->item(r, 0) ? fgList->item(r, 0)->text() : QString();
        m.text = fgList->item(r, 1) ? fgList->item(r, 1)->text() : QString();
        out << m;
    }
    return out;
}

QString fmSetMacro::statusText() const
{
    return elaMsg->text();
}

bool fmSetMacro::lastRowNamed() const
{
    const int last = fgList->rowCount() - 1;
    if (last < 0)
        return false;
    const QTableWidgetItem* it = fgList->item(last, 0);
    return it && !it->text().trimmed().isEmpty();
}

void fmSetMacro::addEmptyRow()
{
    const int r = fgList->rowCount();
    fgList->insertRow(r);
    fgList->setItem(r, 0, new QTableWidgetItem);
    fgList->setItem(r, 1, new QTableWidgetItem);
}

void fmSetMacro::cmdAddMacro_Click()
{
    // At most one unnamed row waits at the end.
    if (fgList->rowCount() == 0 || lastRowNamed())
        addEmptyRow();
}

void fmSetMacro::cmdDeleteMacro_Click()
{
    const int row = ChosenRow(*fgList);
    if (row >= 0 && row < fgList->rowCount())
        fgList->removeRow(row);
}

bool fmSetMacro::fgList_ValidateEdit(int row, int column, const QString& typed)
{
    elaMsg->clear();
    QStringList names;
    for (int r = 0; r < fgList->rowCount(); ++r)
        names << (fgList->item(r, 0) ? fgList->item(r, 0)->text() : QString());
    QString converted;
    const QString refusal = ValidateMacroEdit(names, row, column, typed, &converted);
    if (!refusal.isEmpty()) {
        elaMsg->setText(refusal);
        m_refusal = refusal;
        return false;
    }
    QTableWidgetItem* it = fgList->item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        fgList->setItem(row, column, it);
    }
    it->setText(converted);
    return true;
}

void fmSetMacro::fgList_AfterEdit()
{
    fgList->resizeColumnsToContents();
}

void fmSetMacro::fgList_KeyDown_Enter()
{
    if (fgList->currentColumn() == 1 && fgList->rowCount() > 0 && lastRowNamed())
        addEmptyRow();
    // Then on to the next cell, as Tab goes.
    MoveByTab(*fgList, true);
}

bool fmSetMacro::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its editor takes the keys (the delegate ends
    // the edit on Enter), so what reaches the grid is a key between edits.
    if (watched == fgList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            fgList_KeyDown_Enter();
            return true; // the grid does not act on Enter itself
        }
        // A cell editor's Tab goes on to the next cell and stays at the
        // grid's ends, where the table's own Tab would go round to the other
        // end and the next text replace a macro there. Between edits Tab
        // leaves the grid for the buttons, the macro still chosen.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (m_tabFromEditor)
                MoveByTab(*fgList, forward);
            else
                focusNextPrevChild(forward);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void fmSetMacro::cmdOK_Click()
{
    // A refused cell still in its editor is not saved around: its row
    // would go unnamed (and be dropped) or keep its old text.
    if (m_delegate->refusedEdit().stands()) {
        elaMsg->setText(m_refusal);
        return;
    }
    const QString path = MacroFilePath(gAppPath);
    const bool hadRows = fgList->rowCount() > 0;
    for (int r = fgList->rowCount() - 1; r >= 0; --r) {
        const QTableWidgetItem* it = fgList->item(r, 0);
        if (!it || it->text().trimmed().isEmpty())
            fgList->removeRow(r);
    }
    const SqlMacros macros = gridMacros();
    const bool edited = macros != m_loaded;
    if (hadRows || !m_refusedLines.isEmpty()) {
        // A file the clerk did not edit stays as it is, lines and all.
        if ((edited || !QFile::exists(path)) && !WriteMacroFile(path, macros, nullptr, m_refusedLines)) {
            ErrMsg(QStringLiteral("fmSetMacro_cmdOK_Click"));
            return; // stays open; nothing lost
        }
    } else if (QFile::exists(path) && !QFile::remove(path)) {
        Err().raise(75, path);
        ErrMsg(QStringLiteral("fmSetMacro_cmdOK_Click"));
        return;
    }
    accept();
}

void fmSetMacro::cmdCancel_Click()
{
    reject();
}
