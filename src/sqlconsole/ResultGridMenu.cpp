/*
 * Every tool here starts from the grid as it stands at the click: grid() gives the model, row 0
 * its captions, and data rows count from 1. The values go through the text helpers or one of the
 * forms, and the result lands on the clipboard, at the cursor or at the top of the command box.
 * fgSQL_MouseDown sets the visible items from the grid's tag before the menu can be shown, so the
 * click handlers rely on that choice and check only what they need themselves. The functions
 * supplied by the main window may be left unset; an empty text, an empty list or 0 then stands in.
 * The script and column change tools also leave their SQL in the shared gSQL.
 */
#include "sqlconsole/ResultGridMenu.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmMsg.h"
#include "sqlconsole/CompDb.h"
#include "sqlconsole/GridSqlText.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/fmCompDB.h"
#include "sqlconsole/fmUpdateDB.h"
#include "sqlconsole/fmUpdateField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTextCursor>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// CR LF must go first: with the lone CR replaced before it, "A\r\nB" would become "A\n\nB", a line
// too many.
QString withLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Blanks off both ends, nothing else (line ends stay).
QString trimBlanks(const QString& text)
{
    // A text of blanks alone ends with a equal to b: three blanks give a = 3 and b = 3, so mid(3,
    // 0) is empty. The second loop stops at a and cannot run past the start.
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == QLatin1Char(' '))
        ++a;
    while (b > a && text[b - 1] == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

// The menu owns the action it makes, so nobody deletes the returned pointer. The object name lets
// the item be found by name, apart from its caption.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QAction* separator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

void PutAtTopSelected(SqlCommandBox* box, const QString& text, qsizetype selectLength)
{
    // The earlier text is read before setText replaces it. setText loads the document anew, so the
    // undo history starts over here.
    const QString old = box->text();
    box->setText(text + old);
    // The caller counts a line end as two characters, the document as one position, so the
    // selected part is measured after conversion: "A\r\nB" with selectLength 4 gives a length of
    // 3. A selectLength beyond the text is cut by left() to the whole text.
    const int length = int(withLf(text.left(selectLength)).size());
    QTextCursor c(box->document());
    // The anchor is set at 0 and the cursor moved to the end of the part, so typing straight away
    // replaces just that part and leaves the earlier text.
    c.setPosition(0);
    c.setPosition(length, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

ResultGridMenu::ResultGridMenu(FlexGrid* fgSQL, SqlCommandBox* txtSQL, QWidget* menuParent)
    : QObject(menuParent)
    , m_fgSQL(fgSQL)
    , m_txtSQL(txtSQL)
{
    // A top-level menu that is only ever shown as a popup.
    pupData = new QMenu(menuParent);
    pupData->setObjectName(QStringLiteral("pupData"));
    pupSumByColumn = item(pupData, "pupSumByColumn", QStringLiteral("依指定欄位加總"));
    pup01 = separator(pupData, "pup01");
    pupCopy = item(pupData, "pupCopy", QStringLiteral("複製(剪貼簿)"));
    pupCopyC = item(pupData, "pupCopyC", QStringLiteral("複製成條件(剪貼簿)"));
    // SetItemsFor does not list this item, so a mouse press leaves it hidden.
    pupCopyC->setVisible(false);
    pupCopyC->setEnabled(false);
    pupCopyCommand = item(pupData, "pupCopyCommand", QStringLiteral("複製(指令欄)"));
    pupCopyCommandC = item(pupData, "pupCopyCommandC", QStringLiteral("複製成條件"));
    pupUPDField = item(pupData, "pupUPDField", QStringLiteral("修改欄位定義"));
    pupGenSQL = item(pupData, "pupGenSQL", QStringLiteral("產生SQL指令碼"));
    pup02 = separator(pupData, "pup02");
    pupUpdateDB = item(pupData, "pupUpdateDB", QStringLiteral("新增/更改記錄"));
    pupCompDB = item(pupData, "pupCompDB", QStringLiteral("資料庫差異比較"));

    connect(pupSumByColumn, &QAction::triggered, this, &ResultGridMenu::pupSumByColumn_Click);
    connect(pupCopy, &QAction::triggered, this, &ResultGridMenu::pupCopy_Click);
    connect(pupCopyC, &QAction::triggered, this, &ResultGridMenu::pupCopyC_Click);
    connect(pupCopyCommand, &QAction::triggered, this, &ResultGridMenu::pupCopyCommand_Click);
    connect(pupCopyCommandC, &QAction::triggered, this, &ResultGridMenu::pupCopyCommandC_Click);
    connect(pupUPDField, &QAction::triggered, this, &ResultGridMenu::pupUPDField_Click);
    connect(pupGenSQL, &QAction::triggered, this, &ResultGridMenu::pupGenSQL_Click);
    connect(pupUpdateDB, &QAction::triggered, this, &ResultGridMenu::pupUpdateDB_Click);
    connect(pupCompDB, &QAction::triggered, this, &ResultGridMenu::pupCompDB_Click);

    // With this object as the context, the connection ends when the object is destroyed, and the
    // lambda cannot run on a dead menu.
    connect(m_fgSQL, &FlexGrid::mouseDown, this,
            [this](int button, int shift, const QPoint& at) { fgSQL_MouseDown(button, shift, at); });
}

ResultGridMenu::~ResultGridMenu() = default;

// Asked for on each use and handed out by reference, so the tools read the live model, not a copy.
GridModel& ResultGridMenu::grid() const
{
    return *m_fgSQL->grid();
}

// ---- the menu -------------------------------------------------------------------

void ResultGridMenu::SetItemsFor(const QString& gridTag)
{
    // Only the first six characters count, in capitals: "SCHEMA_ORDERS" is a schema reply,
    // "schema_ORDERS" is not. The column sum stands in neither list and stays on offer for both
    // kinds.
    const bool schema = gridTag.left(6) == QLatin1String("SCHEMA");
    for (QAction* a : {pupUPDField, pupGenSQL, pupCompDB})
        a->setVisible(schema);
    for (QAction* a : {pupCopy, pupCopyCommand, pupCopyCommandC, pupUpdateDB})
        a->setVisible(!schema);
}

void ResultGridMenu::fgSQL_MouseDown(int button, int, const QPoint& globalPos)
{
    SetItemsFor(grid().tag());
    if (button != 2)
        return;
    // popup() returns at once, so the signal goes out while the menu is still open and before an
    // item is chosen.
    pupData->popup(globalPos);
    emit popupShown();
}

// ---- copy ---------------------------------------------------------------------------

void ResultGridMenu::CopyData(const QString& mode)
{
    // One row means captions without data. The test on r and c below also covers a grid with no
    // current cell, and keeps a caption from being copied as a value.
    const GridModel& g = grid();
    if (g.rows() == 1)
        return;
    const int r = g.row();
    const int c = g.col();
    if (r < 1 || c < 0)
        return;
    const QString tag = loginTag ? loginTag() : QString();
    // The value is formed first, from the column's data, the login tag and the cell; modes 2 and 4
    // then build the condition from the column's caption and that formed value, not from the raw
    // cell.
    QString text = CopyValue(g.colData(c).toString(), tag, g.textMatrix(r, c));
    if (mode == QLatin1String("2") || mode == QLatin1String("4"))
        text = CopyCondition(g.textMatrix(0, c), text);
    if (mode == QLatin1String("1") || mode == QLatin1String("2")) {
        // The clipboard takes the text with its line ends as they are; only the way into the
        // command box turns them into LF.
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->setText(text);
    } else if (mode == QLatin1String("3") || mode == QLatin1String("4")) {
        // The text goes in at the cursor and replaces a selection, if there is one; the rest of
        // the command box stays.
        m_txtSQL->insertPlainText(withLf(text));
    }
}

void ResultGridMenu::pupCopy_Click() { CopyData(QStringLiteral("1")); }
void ResultGridMenu::pupCopyC_Click() { CopyData(QStringLiteral("2")); }
void ResultGridMenu::pupCopyCommand_Click() { CopyData(QStringLiteral("3")); }
void ResultGridMenu::pupCopyCommandC_Click() { CopyData(QStringLiteral("4")); }

// ---- column sum ---------------------------------------------------------------------

void ResultGridMenu::pupSumByColumn_Click()
{
    const GridModel& g = grid();
    if (g.rows() == 1)
        return;
    const int c = g.col();
    if (c < 0)
        return;
    qint64 total = 0;
    // The sum starts below the captions and runs over every data row, whichever row is current.
    // The first cell that cannot be taken as an amount, or that takes the total out of range, ends
    // the run with error 6, and no partial sum is shown.
    for (int i = 1; i < g.rows(); ++i) {
        qint64 amount = 0;
        if (!AmountOf(g.textMatrix(i, c), &amount) || !AddAmount(total, amount)) {
            ErrMsg(QStringLiteral("fmTOV_pupSumByColumn_Click"), 6, QStringLiteral("Overflow"));
            return;
        }
    }
    // The decimal sign follows the system's regional setting; a locale that gives none falls back
    // to a point.
    const QString point = QLocale::system().decimalPoint();
    gMsg = SumMessage(total, point.isEmpty() ? QLatin1Char('.') : point.at(0));
    frmMsg::SHOWMSG(gMsg);
}

// ---- generators -----------------------------------------------------------------------

void ResultGridMenu::pupGenSQL_Click()
{
    const GridModel& g = grid();
    QList<SchemaColumn> columns;
    // Column 0 is passed over: a schema column is made from cells 1, 2 and 3 of its row.
    for (int i = 1; i < g.rows(); ++i)
        columns.append({g.textMatrix(i, 1), g.textMatrix(i, 2), g.textMatrix(i, 3)});
    const QString script = TableScript(g.tag(), columns);
    // Without a script neither gSQL nor the command box is touched.
    if (script.isEmpty())
        return;
    // The script stays in the shared SQL text afterwards.
    gSQL = script;
    PutAtTopSelected(m_txtSQL, gSQL, gSQL.size());
}

QString ResultGridMenu::ConnectionGoneText()
{
    return QStringLiteral("分店連線已中斷或更換，這些資料已不屬於目前的連線，指令未產生，請重新查詢");
}

void ResultGridMenu::pupUpdateDB_Click()
{
    const GridModel& g = grid();
    // An empty first caption means there is no reply to take the fields from.
    if (g.textMatrix(0, 0).isEmpty())
        return;
    // A new record unless a row is drawn chosen.
    const int r = m_fgSQL->selectedRow();
    const bool withRecord = r >= 1;
    const QString tag = g.tag();
    // The table is what follows the first underscore, so later ones stay in the name:
    // "X_ORDERS_OLD" gives cut = 1 and the table "ORDERS_OLD". A tag without one gives an empty
    // table name.
    const qsizetype cut = tag.indexOf(QLatin1Char('_'));
    const QString table = cut < 0 ? QString() : tag.mid(cut + 1);

    const auto live = [this] { return liveConnection ? liveConnection() : quint64(0); };
    // The connection number is taken before the form opens, to be compared once it has closed. A 0
    // here means no store was logged in, and then the comparison is skipped.
    const quint64 readOn = live();
    fmUpdateDB* form = fmUpdateDB::instance();
    form->Prepare(table, targetDBType ? targetDBType() : QString(), withRecord);
    // Prepare has to come first, as the fields are added to the form it has set up. For a new
    // record the captions and column data go in with empty values. The RNO column, in any letters,
    // fills its own box and does not become a field.
    for (int c = 0; c < g.cols(); ++c) {
        const QString caption = g.textMatrix(0, c);
        const QString value = withRecord ? g.textMatrix(r, c) : QString();
        if (caption.toUpper() == QLatin1String("RNO"))
            form->txtRNo->setText(value);
        else
            form->AddField(caption, value, g.colData(c).toString());
    }
    form->ShowModal();
    const QString statement = trimBlanks(form->gvSQL);
    if (statement.isEmpty())
        return;
    // The store the rows came from went while the form was open: its
    // values are not to be sent on to whichever store is connected next.
    if (readOn != 0 && live() != readOn) {
        WarningBox(gAppTitle, ConnectionGoneText());
        return;
    }
    // The length is that of the untrimmed text; where blanks came off, it is larger than the
    // statement and PutAtTopSelected selects the statement whole.
    PutAtTopSelected(m_txtSQL, statement, form->gvSQL.size());
}

void ResultGridMenu::pupUPDField_Click()
{
    const GridModel& g = grid();
    // The row drawn chosen counts here, not the current cell; captions and rows past the end are
    // turned away.
    const int r = m_fgSQL->selectedRow();
    if (r < 1 || r >= g.rows())
        return;
    // The form is given the row's first four cells and gSQL; when it returns false the command box
    // stays as it was.
    if (!fmUpdateField::instance()->ShowForm(g.textMatrix(r, 0), g.textMatrix(r, 1), g.textMatrix(r, 2),
                                             g.textMatrix(r, 3), gSQL))
        return;
    // The added line end puts the earlier text on a line of its own and stays outside the
    // selection, as only gSQL's own length is passed.
    PutAtTopSelected(m_txtSQL, gSQL + kCrLf, gSQL.size());
}

void ResultGridMenu::pupCompDB_Click()
{
    QString table;
    // SchemaMode both decides whether the tag can be compared and fills in the table name, so the
    // form is not opened with a name that was never set.
    if (!CompDb::SchemaMode(grid().tag(), &table))
        return;
    fmCompDB* form = fmCompDB::instance();
    form->ShowForm(grid(), table, tableNames ? tableNames() : QStringList(), formCaption ? formCaption() : QString(),
                   systemCode ? systemCode() : QString());
    if (form->mBufferSQL.isEmpty())
        return;
    // The script goes in front, nothing selected.
    m_txtSQL->setText(form->mBufferSQL + m_txtSQL->text());
    // A fresh cursor at position 0 without an anchor drops any selection and brings the start of
    // the script into view.
    QTextCursor c(m_txtSQL->document());
    c.setPosition(0);
    m_txtSQL->setTextCursor(c);
}
