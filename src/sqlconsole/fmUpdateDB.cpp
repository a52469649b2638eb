/*
 * Lets the operator edit the fields of one record in a grid and turns them into an INSERT or
 * UPDATE text, left in gvSQL; nothing here executes it. The opener gets the shared form from
 * instance(), calls Prepare(), then AddField() for each field, then ShowModal(). Prepare() must
 * come first because it empties the grid and the starting values that AddField() fills side by
 * side. An empty gvSQL afterwards means there is no statement to run. The buttons hide the form
 * for reuse, while closing it by its frame makes instance() build a new one.
 */
#include "sqlconsole/fmUpdateDB.h"

#include "app/Globals.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmMsg.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ColType is hidden from the operator, yet its letter steers the check of a value and goes into
// fields().
enum Col { ColName = 0, ColValue = 1, ColType = 2 };

// The form is a child of the main form and may be deleted with it. QPointer then turns null, and
// instance() builds a new form instead of returning a dead pointer.
QPointer<fmUpdateDB>& theForm()
{
    static QPointer<fmUpdateDB> form;
    return form;
}

void registerModalShow()
{
    static const bool done = [] {
        RealUi::registerHandler(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
            // The form is looked up at each request, since an earlier one may have been replaced.
            // The answer is true even after a cancel; the outcome is in gvSQL.
            fmUpdateDB::instance()->exec();
            return UiAnswer{true, {}};
        });
        return true;
    }();
    Q_UNUSED(done);
}

bool isStamp(const QString& name, const char* stamp)
{
    // Only the field name is put in capitals, so the stamp must be passed in capitals: "FileDate"
    // matches "FILEDATE".
    return name.toUpper() == QLatin1String(stamp);
}

} // namespace

QString CheckFieldValue(const QString& typeLetter, const QString& text)
{
    const QString letter = typeLetter.trimmed();
    const QString value = text.trimmed().toUpper();
    // An empty result means accepted. Without a type letter there is nothing to check, and letters
    // other than D and N pass as well.
    if (letter.isEmpty())
        return QString();
    // A date is refused only when both readers fail, so a form that just one of them knows is
    // accepted.
    if (letter == QLatin1String("D") && !ParseDateText(value) && DBDateSave(value).isEmpty())
        return QStringLiteral("日期格式錯誤");
    if (letter == QLatin1String("N") && !IsNumericText(value))
        return QStringLiteral("必需為數字");
    return QString();
}

fmUpdateDB* fmUpdateDB::instance()
{
    QPointer<fmUpdateDB>& form = theForm();
    // A closed form is deleted here, at the next use, because exec() is still running on it during
    // closeEvent().
    if (form && form->m_unloaded) {
        delete form.data();
        form.clear();
    }
    if (!form) {
        registerModalShow();
        form = new fmUpdateDB(gMainForm);
        form->Form_Load();
    }
    return form.data();
}

fmUpdateDB::fmUpdateDB(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmUpdateDB"));
    setWindowTitle(QStringLiteral("資料庫更新(SQL指令產生工具)"));
    setModal(true);

    lblHead = new QLabel(QStringLiteral("修改資料庫"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont hf = lblHead->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.5);
    hf.setBold(true);
    lblHead->setFont(hf);
    lblHead->setAlignment(Qt::AlignCenter);

    txtRNo = NamedBox(this, "txtRNo");
    // cmdUpdate_Click() passes this text on as the record's key, so the operator can see it but
    // not type over it.
    txtRNo->setReadOnly(true);
    txtRNo->setFocusPolicy(Qt::NoFocus);
    txtTableName = NamedBox(this, "txtTableName");
    txtTableName->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(VbColor(0x00C0FFFF).name()));

    fgList = NamedGrid(this, "fgList");
    GridModel& g = *fgList->grid();
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Row 0 is the heading, so fields start at row 1 and the field in row r has its starting value
    // at m_originals[r - 1].
    g.setRows(1);
    g.setTextMatrix(0, ColName, QStringLiteral("欄位名稱"));
    g.setTextMatrix(0, ColValue, QStringLiteral("欄位值"));
    g.setTextMatrix(0, ColType, QStringLiteral("DataType"));
    g.setColWidth(ColName, 1995);
    g.setColWidth(ColValue, 1995);
    g.setColWidth(ColType, 1140);
    fgList->setEditable(true);
    fgList->setKeepRefusedEdit(true);
    fgList->setTabKeyNavigation(true);

    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancel must work while a refused value still stands in its editor.
    cmdCancel->setProperty("CausesValidation", false);
    cmdUpdate = new QPushButton(QStringLiteral("更新Record"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdAddNew = new QPushButton(QStringLiteral("新增Record"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    for (QPushButton* b : {cmdCancel, cmdUpdate, cmdAddNew}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a box or
        // the grid could then press one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(28);

    auto* keys = new QHBoxLayout;
    keys->addWidget(new QLabel(QStringLiteral("RNO"), this));
    keys->addWidget(txtRNo);
    keys->addStretch();
    keys->addWidget(new QLabel(QStringLiteral("Table Name"), this));
    keys->addWidget(txtTableName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdAddNew);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHead);
    v->addLayout(keys);
    v->addWidget(fgList, 1);
    v->addLayout(buttons);
    v->addWidget(elaMsg);
    resize(420, 480);

    connect(cmdAddNew, &QPushButton::clicked, this, &fmUpdateDB::cmdAddNew_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &fmUpdateDB::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmUpdateDB::cmdCancel_Click);
    connect(fgList, &FlexGrid::keyDown, this, &fmUpdateDB::fgList_KeyDown);
    connect(fgList, &FlexGrid::keyPress, this, [](int& ch) {
        if (ch == Key::Return)
            ch = 0;
    });
    // The field names are fixed cells: the cursor stays in the value column.
    connect(fgList, &FlexGrid::afterRowColChange, this, [this](int, int, int newRow, int newCol) {
        // Should setCol() raise this signal again, the new column is ColValue and the test fails,
        // so it cannot loop.
        if (newRow >= 1 && newCol == ColName)
            fgList->setCol(ColValue);
    });
    // The text is not altered here: the check works on its own trimmed copy in capitals.
    connect(fgList, &FlexGrid::validateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        cancel = !fgList_ValidateEdit(row, col, text);
    });
    // Enter that takes a value sends Tab as Enter on the grid does (the
    // editor had the key): the next value typed goes to the next field.
    connect(fgList->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Enter closes an editor with this hint; Escape and Tab use others and must not
                // cause a second move. After a refusal the cursor has to stay with the value to be
                // corrected.
                if (hint == QAbstractItemDelegate::SubmitModelCache && !fgList->hasRefusedEdit())
                    fgList->moveByTab(true);
            });
}

fmUpdateDB::~fmUpdateDB() = default;

void fmUpdateDB::Form_Load()
{
    fgList->grid()->setColHidden(ColType, true);
}

// ---- the opener's side ------------------------------------------------------------

void fmUpdateDB::Prepare(const QString& tableName, const QString& dbType, bool withRecord)
{
    // Closing by the frame does not touch gvSQL, so clearing it here keeps an earlier statement
    // from being taken for this one.
    gvSQL.clear();
    txtTableName->setText(tableName);
    fgList->grid()->setRows(1);
    mvDBType = dbType;
    // Without a record there is nothing to update, and only the INSERT is offered.
    cmdUpdate->setVisible(withRecord);
    // A reply without a key column must not leave an earlier record's key.
    txtRNo->clear();
    m_originals.clear();
}

void fmUpdateDB::AddField(const QString& name, const QString& value, const QString& typeLetter)
{
    GridModel& g = *fgList->grid();
    const int row = g.addRow({name, value, typeLetter});
    // The starting value, the UPDATE's measure of a change.
    m_originals.resize(row);
    m_originals[row - 1] = value;
    // The stamp fields are hidden only from view; fields() still includes them.
    if (isStamp(name, "FILEDATE") || isStamp(name, "UPDDATE"))
        fgList->setGridRowHidden(row, true);
}

void fmUpdateDB::ShowModal()
{
    registerModalShow();
    Ui::instance().run({QStringLiteral("fmUpdateDB"), {}});
}

QList<RecordField> fmUpdateDB::fields() const
{
    const GridModel& g = *fgList->grid();
    QList<RecordField> list;
    // Starts below the heading. The value() lookup gives an empty text for a row without a stored
    // starting value, where indexing would be out of range.
    for (int r = 1; r < g.rows(); ++r)
        list.append({g.textMatrix(r, ColName), g.textMatrix(r, ColValue), g.textMatrix(r, ColType).trimmed(),
                     m_originals.value(r - 1)});
    return list;
}

// ---- buttons --------------------------------------------------------------------------

static bool tableNameMissing(const QLineEdit* box)
{
    if (!box->text().trimmed().isEmpty())
        return false;
    // True tells the button to stop, with the form left open and gvSQL as it was.
    gMsg = QStringLiteral("請輸入Table Name");
    frmMsg::SHOWMSG(gMsg);
    return true;
}

void fmUpdateDB::cmdAddNew_Click()
{
    if (tableNameMissing(txtTableName))
        return;
    gvSQL.clear();
    const QString statement = InsertStatement(txtTableName->text(), fields(), mvDBType);
    if (statement.isEmpty()) {
        // No field to write: the form stays open.
        ErrMsg(QStringLiteral("fmUpdateDB_cmdAddNew_Click"), 5, QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    gvSQL = statement;
    // Hiding a dialog ends its exec(), so control goes back to the opener. It does not set
    // m_unloaded, so the same form serves the next call.
    hide();
}

void fmUpdateDB::cmdUpdate_Click()
{
    if (tableNameMissing(txtTableName))
        return;
    gvSQL.clear();
    const QString statement = UpdateStatement(txtTableName->text(), fields(), txtRNo->text(), mvDBType);
    // An unchanged record closes the form after the message, with gvSQL empty, whereas an INSERT
    // without fields keeps it open.
    if (statement.isEmpty()) {
        gMsg = QStringLiteral("無更改的資料");
        frmMsg::SHOWMSG(gMsg);
    } else {
        gvSQL = statement;
    }
    hide();
}

void fmUpdateDB::cmdCancel_Click()
{
    gvSQL.clear();
    hide();
}

// ---- the field grid ---------------------------------------------------------------------

void fmUpdateDB::fgList_KeyDown(int& keyCode, int shift)
{
    // Keys of the cell editor reach the grid too; they are the editor's.
    if (fgList->isEditing())
        return;
    if (keyCode == Key::Down && shift == 4) {
        // Alt+Down opens a cell's drop-down list; the values have none, so
        // it must not move the cursor either.
        keyCode = 0;
    } else if (keyCode == Key::F1) {
        // Posted, so it arrives after this handler has returned, as the Alt+Down handled above.
        QCoreApplication::postEvent(fgList, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier));
    } else if (keyCode == Key::Return) {
        // Enter is a Tab: on to the next value, and from the last one on to the buttons.
        keyCode = 0;
        fgList->tabOn(true);
    }
}

bool fmUpdateDB::fgList_ValidateEdit(int row, int, const QString& text)
{
    // Runs for an edited cell only; a starting value that is never edited goes into the statement
    // without this check.
    const QString message = CheckFieldValue(fgList->grid()->textMatrix(row, ColType), text);
    if (message.isEmpty())
        return true;
    gMsg = message;
    DispElaMsg(*elaMsg, gMsg);
    return false;
}

// ---- showing and closing ------------------------------------------------------------------

void fmUpdateDB::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Done at each showing, so a reused form is centred again.
    CenterForm(this);
}

void fmUpdateDB::closeEvent(QCloseEvent* e)
{
    // Closed by its frame: the form is loaded afresh at its next use.
    m_unloaded = true;
    // The base class rejects the dialog, which ends exec(). The form itself must outlive this
    // call.
    QDialog::closeEvent(e);
}
