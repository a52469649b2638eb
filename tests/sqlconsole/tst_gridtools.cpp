// The result grid's tools offscreen: the popup's items, copying, the column
// sum, the table script, and the two generator forms opened from the grid
// with the modal show answered by the test.
#include "ActingUi.h"
#include "GridClicks.h"
#include "QueuedClicks.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "sqlconsole/GridSqlText.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/fmUpdateDB.h"
#include "sqlconsole/fmUpdateField.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QTextCursor>
#include <QPointer>
#include <QTimer>

// Drives the popup menu of the result grid and the two forms it opens, and checks the command box,
// the clipboard, the notices and the global texts afterwards. init builds a fresh window, grid,
// box and menu for each test, fillData or fillSchema loads a reply, and triggering a menu action
// does the work. A modal show is answered by the function stored in m_ui->actions under the form's
// name, which acts as the user and returns the answer. The forms themselves are shared instances
// that outlive a test, so a test has to prepare them, and leave them, in a state the next one can
// use.
class TestGridTools : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void popupItems_data();
    void popupItems();
    void rightButtonOnly();
    void copyToClipboard();
    void copyIntoCommandBox();
    void copyDoesNothing_data();
    void copyDoesNothing();
    void copyWithoutFixedRow();
    void columnSum();
    void columnSumManyRows();
    void columnSumOverflow();
    void tableScript();
    void tableScriptOtherTags();
    void recordUpdate();
    void recordInsertCopiesTheRecord();
    void recordForNewRecord();
    void recordIsTheRowDrawnChosen_data();
    void recordIsTheRowDrawnChosen();
    void recordChecks();
    void recordStaleKeyEmptied();
    void recordCancelAndFrameClose();
    void recordNoRowsDoesNothing();
    void recordInsertWithoutFields();
    void refusedEditStaysInEdit();
    void clicksQueuedDuringARefusal_data();
    void clicksQueuedDuringARefusal();
    void buttonsWaitWhileAValueIsRefused_data();
    void buttonsWaitWhileAValueIsRefused();
    void typedValuesLandInTheirFields_data();
    void typedValuesLandInTheirFields();
    void keysGoOnFromTheFieldGrid_data();
    void keysGoOnFromTheFieldGrid();
    void columnStatement();
    void columnStatementTypes();
    void columnNumericCheck();
    void columnNoRow();

private:
    void fillData(int rows = 3);
    void fillSchema(const QString& tag);
    QTemporaryDir* m_dir = nullptr;
    ActingUi* m_ui = nullptr;
    // Parent of the grid, the box and the menu, which are deleted with it and not one by one.
    QWidget* m_window = nullptr;
    FlexGrid* m_grid = nullptr;
    SqlCommandBox* m_box = nullptr;
    ResultGridMenu* m_menu = nullptr;
    // Read by the menu through a callback at the moment of use, so a test can change it, or
    // m_dbType, after the menu is made.
    QString m_loginTag;
    QString m_dbType;
};

// The error and log files lie in a folder made for this test alone, so a test that reads gErrFile
// finds only its own entries.
void TestGridTools::init()
{
    m_dir = new QTemporaryDir;
    gAppPath = m_dir->path();
    gErrFile = m_dir->filePath("TOV.ERR");
    gLogFile = m_dir->filePath("TOV.LOG");
    m_ui = new ActingUi;
    m_window = new QWidget;
    m_grid = new FlexGrid(m_window);
    m_box = new SqlCommandBox(m_window);
    m_menu = new ResultGridMenu(m_grid, m_box, m_window);
    m_loginTag = QStringLiteral("SQL5.2");
    m_dbType = QStringLiteral("SQL");
    // The callbacks capture this and read the members when they are called; copying the strings
    // here would freeze the values set above.
    m_menu->loginTag = [this] { return m_loginTag; };
    m_menu->targetDBType = [this] { return m_dbType; };
}

// The window goes first because it takes the grid, the box and the menu with it while the ui
// object still exists. The folder goes last, since deleting the QTemporaryDir removes the files in
// it.
void TestGridTools::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_ui;
    m_ui = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// RNo | CustName (C) | Qty (N) | Born (D) | FILEDATE (D) | UPDDATE (D)
void TestGridTools::fillData(int rows)
{
    GridModel& g = *m_grid->grid();
    g.setCols(6);
    // Only the caption row is left, so the records added below start at row 1 on every call.
    g.setRows(1);
    const QStringList caps{"RNo", "CustName", "Qty", "Born", "FILEDATE", "UPDDATE"};
    const QStringList types{"N", "C", "N", "D", "D", "D"};
    for (int c = 0; c < 6; ++c) {
        g.setTextMatrix(0, c, caps[c]);
        g.setColData(c, types[c]);
    }
    // The count includes the caption row: the default 3 gives the records 11 and 12 in rows 1 and
    // 2, and fillData(1) gives captions only. The blanks inside the cells are there on purpose, to
    // show which paths trim them.
    for (int r = 1; r < rows; ++r)
        g.addRow({QString::number(10 + r), QStringLiteral("O'Neil "), QStringLiteral(" 12 "),
                  QStringLiteral(" 2024/05/01 "), QStringLiteral("2024/01/01"), QStringLiteral("2024/01/02")});
    // The table name CUST, which the statements use, comes from the part after the underscore.
    g.setTag(QStringLiteral("HAVETYPE_CUST"));
}

// A column listing as the schema tools read it. The tag is a parameter because it decides whether
// the schema tools apply, and which table name they write.
void TestGridTools::fillSchema(const QString& tag)
{
    GridModel& g = *m_grid->grid();
    g.setCols(5);
    g.setRows(1);
    const QStringList caps{"TABLE_NAME", "COLUMN_NAME", "TYPE_NAME", "LENGTH", "NULLABLE"};
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(0, c, caps[c]);
    g.addRow({"T", "rno", "int", "4", "NO"});
    g.addRow({"T", "Name", "nvarchar", "50", "YES"});
    g.addRow({"T", "Code", "CHAR", "", "NO"});
    // The type text carries its own precision, so the script must copy it as it stands and not add
    // the length 9.
    g.addRow({"T", "Amt", "decimal(18,2)", "9", "YES"});
    g.setTag(tag);
}

// ---- popup -----------------------------------------------------------------------

void TestGridTools::popupItems_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("schema");
    QTest::newRow("typed schema") << "SCHEMA_CUSTDATA" << true;
    // A bare "SCHEMA" brings up the schema items too, although generating a script from it does
    // nothing, as tableScriptOtherTags shows.
    QTest::newRow("schema from the table list") << "SCHEMA" << true;
    QTest::newRow("select reply") << "HAVETYPE_T" << false;
    QTest::newRow("no tag") << "" << false;
}

void TestGridTools::popupItems()
{
    QFETCH(QString, tag);
    QFETCH(bool, schema);
    // Sets the items without opening the menu, so their visible flags can be read with no window
    // on screen.
    m_menu->SetItemsFor(tag);
    QStringList visible;
    for (QAction* a : m_menu->pupData->actions())
        if (a->isVisible())
            visible << (a->isSeparator() ? QStringLiteral("-") : a->text());
    const QStringList expected = schema
        ? QStringList{"依指定欄位加總", "-", "修改欄位定義", "產生SQL指令碼", "-", "資料庫差異比較"}
        : QStringList{"依指定欄位加總", "-", "複製(剪貼簿)", "複製(指令欄)", "複製成條件", "-", "新增/更改記錄"};
    QCOMPARE(visible, expected);
    // This item stays in the menu but is hidden and disabled for every tag tested here. Its work
    // is reached only by calling CopyData("2"), as copyToClipboard does.
    QVERIFY(!m_menu->pupCopyC->isVisible());
    QVERIFY(!m_menu->pupCopyC->isEnabled());
    // The order of the items as the menu holds them.
    QStringList names;
    for (QAction* a : m_menu->pupData->actions())
        names << a->objectName();
    // The object names are compared over hidden items too, so a moved item is noticed even when
    // the current tag does not show it.
    QCOMPARE(names, (QStringList{"pupSumByColumn", "pup01", "pupCopy", "pupCopyC", "pupCopyCommand",
                                 "pupCopyCommandC", "pupUPDField", "pupGenSQL", "pup02", "pupUpdateDB", "pupCompDB"}));
}

// The items are chosen on a press of either button, but the popup opens for the right one only.
// The tag is changed between the two presses to prove that the second one chose again.
void TestGridTools::rightButtonOnly()
{
    fillData();
    m_window->resize(600, 400);
    m_grid->setGeometry(0, 0, 600, 300);
    m_window->show();
    // The cell's rectangle is taken from the laid out view, so the window has to be up before the
    // point is computed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy shown(m_menu, &ResultGridMenu::popupShown);
    const QPoint cell = m_grid->visualRect(m_grid->grid()->index(0, 1)).center();
    m_grid->grid()->setTag(QStringLiteral("SCHEMA_T"));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(shown.count(), 0);
    QVERIFY(!m_menu->pupData->isVisible());
    // Every press sets the items, whatever the button.
    QVERIFY(m_menu->pupGenSQL->isVisible());
    QVERIFY(!m_menu->pupCopy->isVisible());
    m_grid->grid()->setTag(QStringLiteral("HAVETYPE_T"));
    // Only the press is sent, and the signal must have come by the time it returns. The menu
    // itself may appear a little later, hence the waiting check on it.
    QTest::mousePress(m_grid->viewport(), Qt::RightButton, {}, cell);
    QCOMPARE(shown.count(), 1);
    QVERIFY(m_menu->pupCopy->isVisible());
    QTRY_VERIFY(m_menu->pupData->isVisible());
    // An open popup takes the mouse and the keys of the application, which would disturb the tests
    // after this one.
    m_menu->pupData->hide();
}

// ---- copy -----------------------------------------------------------------------------

void TestGridTools::copyToClipboard()
{
    fillData();
    GridModel& g = *m_grid->grid();
    QClipboard* cb = QGuiApplication::clipboard();
    struct Case {
        int col;
        QString loginTag;
        QString value;
    };
    // Column 3 is a date, 1 a text and 2 a number. Only the tag starting with SQL turns the date
    // into a trimmed, quoted text; the empty tag and "MDB" keep its blanks between # signs.
    const QList<Case> cases{{3, "SQL5.2", "'2024/05/01'"}, {3, "", "# 2024/05/01 #"}, {3, "MDB", "# 2024/05/01 #"},
                            {1, "", "'O''Neil'"},        {2, "SQL", " 12 "}};
    for (const Case& c : cases) {
        m_loginTag = c.loginTag;
        g.setCurrentCell(1, c.col);
        m_menu->pupCopy->trigger();
        QCOMPARE(cb->text(), c.value);
    }
    // The condition mode of the clipboard still works when called.
    g.setCurrentCell(2, 2);
    // No visible item leads to this mode, so it is called directly. Of the two blanks after "=",
    // one belongs to the condition and one to the cell " 12 ".
    m_menu->CopyData(QStringLiteral("2"));
    QCOMPARE(cb->text(), QStringLiteral(" Qty =  12 "));
}

void TestGridTools::copyIntoCommandBox()
{
    fillData();
    GridModel& g = *m_grid->grid();
    // A value without blanks, so that the blanks in the expected text come from the condition
    // alone.
    g.setTextMatrix(1, 2, QStringLiteral("5"));
    m_box->setText(QStringLiteral("SELECT * FROM T WHERE"));
    QTextCursor c = m_box->textCursor();
    // Setting the text does not put the cursor at its end, and the copy is inserted at the cursor.
    c.movePosition(QTextCursor::End);
    m_box->setTextCursor(c);
    g.setCurrentCell(1, 2);
    m_menu->pupCopyCommandC->trigger();
    // No blank was typed after WHERE; the one before Qty comes with the condition.
    QCOMPARE(m_box->text(), QStringLiteral("SELECT * FROM T WHERE Qty = 5"));
    // Over a selection: the selection is replaced.
    c.setPosition(0);
    // Positions 0 to 6 cover the word SELECT, which the copied value then replaces.
    c.setPosition(6, QTextCursor::KeepAnchor);
    m_box->setTextCursor(c);
    g.setCurrentCell(1, 1);
    m_menu->pupCopyCommand->trigger();
    QCOMPARE(m_box->text(), QStringLiteral("'O''Neil' * FROM T WHERE Qty = 5"));
}

// Both rows describe a grid without a record: one still has its caption row, the other has neither
// rows nor columns.
void TestGridTools::copyDoesNothing_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("captions only") << 1;
    QTest::newRow("emptied grid") << 0;
}

void TestGridTools::copyDoesNothing()
{
    QFETCH(int, rows);
    fillData();
    GridModel& g = *m_grid->grid();
    if (rows == 0) {
        g.setRows(0);
        g.setCols(0);
    } else {
        g.setRows(1);
    }
    // Known texts are set first, so an action that wrote an empty string would be noticed as well.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_box->setText(QStringLiteral("box"));
    for (QAction* a : {m_menu->pupCopy, m_menu->pupCopyCommand, m_menu->pupCopyCommandC})
        a->trigger();
    // The sum also does nothing without a record; not even a total of 0 is shown.
    m_menu->pupSumByColumn->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(m_box->text(), QStringLiteral("box"));
    QCOMPARE(m_ui->count("frmMsg"), 0);
}

void TestGridTools::copyWithoutFixedRow()
{
    // A listing reply without a fixed row: its row 0 is still the captions.
    GridModel& g = *m_grid->grid();
    g.setFixedRows(0);
    g.setCols(2);
    // With no fixed row the captions are ordinary row 0, added like the others. The menu must
    // therefore skip row 0 by its number and not rely on the count of fixed rows.
    g.setRows(0);
    g.addRow({"Name", "Value"});
    g.addRow({"A", "5"});
    g.addRow({"B", "7"});
    g.setCurrentCell(0, 1);
    m_box->setText(QString());
    m_menu->pupCopyCommandC->trigger();
    QCOMPARE(m_box->text(), QString()); // the caption row is not copied
    g.setCurrentCell(2, 1);
    m_menu->pupCopyCommandC->trigger();
    QCOMPARE(m_box->text(), QStringLiteral(" Value = 7"));
    // The total is 5 + 7. The caption "Value" would count as 0 if it were read, so this shows that
    // the records are summed from the right row on, not that the caption is skipped.
    m_menu->pupSumByColumn->trigger();
    QCOMPARE(m_ui->notices(), QStringList{QStringLiteral("加總結果：12")});
}

// ---- sum ------------------------------------------------------------------------------

void TestGridTools::columnSum()
{
    GridModel& g = *m_grid->grid();
    g.setCols(2);
    g.setRows(1);
    // The cells count 10 + 2.5 + 0 + 0 + 1 = 13.5, because "1,000" is read only up to its comma.
    for (const char* v : {"10", "2.5", "abc", "", "1,000"})
        g.addRow({"x", QString::fromLatin1(v)});
    g.setCurrentCell(1, 1);
    // gMsg is global and may still hold the text of an earlier test, so it is emptied before the
    // sum sets it.
    gMsg.clear();
    m_menu->pupSumByColumn->trigger();
    QCOMPARE(m_ui->notices(), QStringList{QStringLiteral("加總結果：13.5")});
    QCOMPARE(gMsg, QStringLiteral("加總結果：13.5"));
    // Default duration: no seconds asked for.
    QVERIFY(m_ui->requests.last().args.value(QStringLiteral("seconds")).toInt() <= 3);
}

// More rows than a signed 16-bit counter can number (32767), with the current cell beyond that
// limit as well. The total is 40000 * 0.25 = 10000.
void TestGridTools::columnSumManyRows()
{
    GridModel& g = *m_grid->grid();
    g.setCols(1);
    g.setRows(1);
    // Redrawing is off while the rows are added, so the grid does not update itself for each of
    // the 40000.
    g.setRedraw(false);
    for (int i = 0; i < 40000; ++i)
        g.addRow({QStringLiteral("0.25")});
    g.setRedraw(true);
    g.setCurrentCell(39999, 0);
    m_menu->pupSumByColumn->trigger();
    QCOMPARE(m_ui->notices(), QStringList{QStringLiteral("加總結果：10000")});
}

// Each cell fits an amount, but their sum passes 922337203685477.5807. No partial total may be
// shown; the failure goes to the error file under the name of the handler.
void TestGridTools::columnSumOverflow()
{
    GridModel& g = *m_grid->grid();
    g.setCols(1);
    g.setRows(1);
    g.addRow({QStringLiteral("900000000000000")});
    g.addRow({QStringLiteral("900000000000000")});
    g.setCurrentCell(1, 0);
    m_menu->pupSumByColumn->trigger();
    QCOMPARE(m_ui->count("frmMsg"), 0);
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(err.readAll()).contains(QStringLiteral("fmTOV_pupSumByColumn_Click")));
}

// ---- table script ----------------------------------------------------------------------

void TestGridTools::tableScript()
{
    fillSchema(QStringLiteral("SCHEMA_T"));
    m_box->setText(QStringLiteral("old text"));
    m_menu->pupGenSQL->trigger();
    // The same script as the text function builds, here with a fourth column whose type text
    // already holds "(18,2)". The length 9 must not follow it.
    const QString script = QStringLiteral("CREATE TABLE T ( RNo int IDENTITY (1, 1) NOT NULL , \r\n"
                                          " Name nvarchar (50)  Null , \r\n"
                                          " Code CHAR (0)  Null , \r\n"
                                          " Amt decimal(18,2) Null , \r\n"
                                          " CONSTRAINT [T_PK] PRIMARY KEY ([RNo]))\r\n"
                                          "GO\r\n\r\n");
    // The script goes in front of what the box held and is left selected, so it can be told apart
    // from the older text behind it. The same script is kept in gSQL.
    QCOMPARE(m_box->text(), script + QStringLiteral("old text"));
    QCOMPARE(m_box->selectedText(), script);
    QCOMPARE(m_box->textCursor().selectionStart(), 0);
    QCOMPARE(gSQL, script);
    // Run again: the newer script first.
    m_grid->grid()->setTag(QStringLiteral("SCHEMA_U"));
    m_menu->pupGenSQL->trigger();
    QVERIFY(m_box->text().startsWith(QStringLiteral("CREATE TABLE U (")));
    QVERIFY(m_box->text().endsWith(script + QStringLiteral("old text")));
    QVERIFY(m_box->selectedText().startsWith(QStringLiteral("CREATE TABLE U (")));
    QVERIFY(m_box->selectedText().endsWith(QStringLiteral("[U_PK] PRIMARY KEY ([RNo]))\r\nGO\r\n\r\n")));
}

void TestGridTools::tableScriptOtherTags()
{
    fillSchema(QStringLiteral("SCHEMA"));
    m_box->setText(QStringLiteral("old"));
    // A marker in the global text shows that a tag without a table name leaves gSQL untouched,
    // instead of emptying it.
    gSQL = QStringLiteral("kept");
    m_menu->pupGenSQL->trigger();
    QCOMPARE(m_box->text(), QStringLiteral("old"));
    QCOMPARE(gSQL, QStringLiteral("kept"));
}

// ---- record statements --------------------------------------------------------------------

void TestGridTools::recordUpdate()
{
    fillData();
    m_grid->grid()->setCurrentCell(1, 2);
    m_box->setText(QStringLiteral("old"));
    fmUpdateDB* seen = nullptr;
    // Runs inside the trigger call below, while the menu waits for the modal form, so capturing
    // locals by reference holds. The checks sit in an inner lambda without a result because the
    // QtTest macros leave a failed function with a plain return, which a lambda returning UiAnswer
    // could not compile. A failed check therefore ends only the inner lambda, and the clicks after
    // it still run.
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [&](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        seen = f;
        GridModel& list = *f->fgList->grid();
        // The form as the opener filled it.
        [&] {
            QCOMPARE(f->txtTableName->text(), QStringLiteral("CUST"));
            QCOMPARE(f->txtRNo->text(), QStringLiteral("11"));
            QCOMPARE(f->mvDBType, QStringLiteral("SQL"));
            QVERIFY(f->gvSQL.isEmpty());
            QVERIFY(!f->cmdUpdate->isHidden());
            // One caption row and five fields. RNo is not listed as a field; its value stands in
            // txtRNo as the key.
            QCOMPARE(list.rows(), 6);
            QCOMPARE(list.textMatrix(1, 0), QStringLiteral("CustName"));
            QCOMPARE(list.textMatrix(1, 1), QStringLiteral("O'Neil "));
            QCOMPARE(list.textMatrix(1, 2), QStringLiteral("C"));
            // Column 2 keeps the type letter that the statement and the value check need, out of
            // the user's sight.
            QVERIFY(list.colHidden(2));
            // Rows 4 and 5 are FILEDATE and UPDDATE. They are hidden because GetDate() fills them,
            // yet they stay in the list so that the statement knows the table has them.
            QVERIFY(f->fgList->gridRowHidden(4));
            QVERIFY(f->fgList->gridRowHidden(5));
            QVERIFY(!f->fgList->gridRowHidden(1));
        }();
        list.setTextMatrix(1, 1, QStringLiteral("XYZ"));
        f->cmdUpdate->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QVERIFY(seen);
    // Only the changed field and the stamp are written. The key 11 is that of row 1, the current
    // one when the menu was used.
    const QString statement = QStringLiteral("Update CUST Set CustName = 'XYZ' ,UPDDATE = GetDate()  Where RNO =  11\r\n");
    QCOMPARE(m_box->text(), statement + QStringLiteral("old"));
    QCOMPARE(m_box->selectedText(), statement);
    QVERIFY(seen->isHidden());
}

void TestGridTools::recordInsertCopiesTheRecord()
{
    fillData();
    // Row 2 is current, so the new record starts as a copy of record 12, whose key does not go
    // into the insert.
    m_grid->grid()->setCurrentCell(2, 0);
    m_box->setText(QString());
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB::instance()->cmdAddNew->click();
        return UiAnswer{true, {}};
    });
    // Changed after the grid was filled and still in force, as the type is asked for when the form
    // opens. It puts the date between # signs, while FILEDATE is GetDate() all the same.
    m_dbType = QStringLiteral("MDB");
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_box->text(),
             QStringLiteral("Insert into CUST (CustName ,Qty ,Born ,FILEDATE  ) Values ( 'O''Neil' ,12 ,# 2024/05/01 # "
                            ",GetDate()   ) \r\n"));
}

void TestGridTools::recordForNewRecord()
{
    fillData(1); // captions only
    m_box->setText(QStringLiteral("old"));
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        [&] {
            // With no record there is no key to update by, so only adding is offered.
            QVERIFY(f->cmdUpdate->isHidden());
            QCOMPARE(f->txtRNo->text(), QString());
            QCOMPARE(f->fgList->grid()->textMatrix(1, 1), QString());
        }();
        f->cmdAddNew->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    // The empty fields become '' for text, 0 for the number and '' for the date, as the type is
    // SQL here.
    QCOMPARE(m_box->text(),
             QStringLiteral("Insert into CUST (CustName ,Qty ,Born ,FILEDATE  ) Values ( '' ,0 ,'' ,GetDate()   ) \r\nold"));
}

// 新增/更改記錄 opens the row drawn chosen for update, and a new record
// when none is drawn chosen, as the clerk sees the grid: a click on a row
// and then on the empty space below keeps that row chosen; a Ctrl+click on
// it again too; a cursor the loader left in a hidden column chooses none.
void TestGridTools::recordIsTheRowDrawnChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("rno"); // the record opened; empty: a new one
    QTest::newRow("a click, then below the rows") << "below"
                                                  << "12";
    QTest::newRow("a Ctrl+click on the row again") << "ctrl"
                                                   << "12";
    QTest::newRow("the cursor in a hidden column") << "hidden"
                                                   << "";
}

void TestGridTools::recordIsTheRowDrawnChosen()
{
    QFETCH(QString, how);
    QFETCH(QString, rno);
    // Four rows with the captions: the records 11, 12 and 13. Row 2, used in all the cases, is
    // record 12.
    fillData(4);
    // The layout gives the grid a real size with empty space below its rows, which one of the
    // cases clicks on.
    auto* layout = new QVBoxLayout(m_window);
    layout->addWidget(m_grid);
    layout->addWidget(m_box);
    m_window->resize(600, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    if (how == QLatin1String("hidden")) {
        m_grid->grid()->setColHidden(0, true);
        // Sets the cursor without a click, as a loader does. It stands on row 2, but in a column
        // nobody can see.
        m_grid->setCurrentCell(2, 0);
    } else {
        ClickGridCell(m_grid, 2, 1);
        if (how == QLatin1String("below"))
            ClickBelowGridRows(m_grid);
        else
            ClickGridCell(m_grid, 2, 1, Qt::ControlModifier);
    }
    // The dash differs from both expected results, so a form that never opened is not mistaken for
    // one opened for a new record, whose key is empty.
    QString opened = QStringLiteral("-");
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [&opened](const UiRequest&) {
        opened = fmUpdateDB::instance()->txtRNo->text();
        return UiAnswer{false, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(opened, rno);
}

void TestGridTools::recordChecks()
{
    fillData();
    m_grid->grid()->setCurrentCell(1, 1);
    m_box->setText(QStringLiteral("old"));
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        // The table name is asked for; the form stays.
        f->txtTableName->setText(QStringLiteral("  "));
        // A name of blanks counts as none. Each button asks for it once, which makes the two equal
        // notices checked after the form has closed.
        f->cmdAddNew->click();
        f->cmdUpdate->click();
        [&] { QVERIFY(f->gvSQL.isEmpty()); }();
        // Values by type letter.
        [&] {
            // The arguments are row, column and the new text, and false refuses it. Row 3 is Born,
            // a date, row 2 is Qty, a number, and row 1 is text, which takes anything. 2024/02/29
            // passes because 2024 is a leap year.
            QVERIFY(!f->fgList_ValidateEdit(3, 1, QStringLiteral("2024/13/45")));
            QCOMPARE(f->elaMsg->caption(), QStringLiteral("日期格式錯誤"));
            QVERIFY(!f->fgList_ValidateEdit(2, 1, QStringLiteral("12a")));
            QCOMPARE(f->elaMsg->caption(), QStringLiteral("必需為數字"));
            QVERIFY(f->fgList_ValidateEdit(2, 1, QStringLiteral("1,234")));
            QVERIFY(f->fgList_ValidateEdit(3, 1, QStringLiteral("2024/02/29")));
            QVERIFY(f->fgList_ValidateEdit(1, 1, QStringLiteral("anything")));
        }();
        f->txtTableName->setText(QStringLiteral("T"));
        // The checks above were called directly and stored nothing, so the value is written here
        // by hand. It differs from " 12 " and comes out as 1234, without its comma.
        f->fgList->grid()->setTextMatrix(2, 1, QStringLiteral("1,234"));
        f->cmdUpdate->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_ui->notices(), (QStringList{"請輸入Table Name", "請輸入Table Name"}));
    QCOMPARE(m_box->text(),
             QStringLiteral("Update T Set Qty = 1234 ,UPDDATE = GetDate()  Where RNO =  11\r\nold"));

    // A table without an UPDDATE field and nothing changed: no statement.
    GridModel& g = *m_grid->grid();
    // Five columns cut off UPDDATE, the last one. FILEDATE remains, but it does not count as a
    // change.
    g.setCols(5);
    // The two notices from the first part would otherwise be counted with the new one.
    m_ui->requests.clear();
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB::instance()->cmdUpdate->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_ui->notices(), QStringList{"無更改的資料"});
    QCOMPARE(m_box->text(),
             QStringLiteral("Update T Set Qty = 1234 ,UPDDATE = GetDate()  Where RNO =  11\r\nold"));
}

void TestGridTools::recordStaleKeyEmptied()
{
    fillData();
    m_grid->grid()->setCurrentCell(1, 1);
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB::instance()->cmdCancel->click();
        return UiAnswer{true, {}};
    });
    // This first use leaves the key 11 in the shared form, even though it is cancelled. That is
    // the leftover the second use must not pick up.
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(fmUpdateDB::instance()->txtRNo->text(), QStringLiteral("11"));
    // A reply without an RNO column: the key of the earlier record is gone.
    GridModel& g = *m_grid->grid();
    g.setCols(0);
    g.setCols(2);
    g.setTextMatrix(0, 0, QStringLiteral("CustName"));
    g.setTextMatrix(0, 1, QStringLiteral("UPDDATE"));
    g.setTextMatrix(1, 0, QStringLiteral("ABC"));
    g.setCurrentCell(1, 0);
    m_box->setText(QString());
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        [&] { QCOMPARE(f->txtRNo->text(), QString()); }();
        f->cmdUpdate->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    // No key follows "RNO =", which leaves the condition unfinished. With the old 11 still in the
    // box, the statement would have pointed at a record of the earlier reply.
    QCOMPARE(m_box->text(), QStringLiteral("Update CUST Set UPDDATE = GetDate()  Where RNO =  \r\n"));
}

void TestGridTools::recordCancelAndFrameClose()
{
    fillData();
    m_grid->grid()->setCurrentCell(1, 1);
    m_box->setText(QStringLiteral("old"));
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB::instance()->cmdCancel->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_box->text(), QStringLiteral("old"));

    // Closed by its frame: nothing comes back and the next use loads it afresh.
    fmUpdateDB* first = fmUpdateDB::instance();
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        // A change is made before closing, so a statement could have been built; closing by the
        // frame must drop it as Cancel does.
        f->fgList->grid()->setTextMatrix(1, 1, QStringLiteral("XYZ"));
        // The modal show is only answered by the test and puts nothing on screen, so the window is
        // shown here to be closed like a real one.
        f->show();
        f->close();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_box->text(), QStringLiteral("old"));
    QVERIFY(first->unloaded());
    // Asking for the instance after a close deletes the unloaded form and makes another. The
    // QPointer turns null at that moment, while "first" is left dangling and must not be used
    // after the next line.
    QPointer<fmUpdateDB> old(first);
    fmUpdateDB* second = fmUpdateDB::instance();
    QVERIFY(!old);
    QVERIFY(second->fgList->grid()->colHidden(2));
    QVERIFY(second->gvSQL.isEmpty());
}

void TestGridTools::recordNoRowsDoesNothing()
{
    GridModel& g = *m_grid->grid();
    g.setRows(0);
    g.setCols(0);
    m_menu->pupUpdateDB->trigger();
    // No request was made at all, so the form was not opened and then closed again; it never came
    // up.
    QCOMPARE(m_ui->count("fmUpdateDB"), 0);
    // An empty first caption does nothing either.
    fillData();
    g.setTextMatrix(0, 0, QString());
    m_menu->pupUpdateDB->trigger();
    QCOMPARE(m_ui->count("fmUpdateDB"), 0);
}

void TestGridTools::recordInsertWithoutFields()
{
    // Only the key and the update stamp: no INSERT can be built.
    GridModel& g = *m_grid->grid();
    g.setCols(2);
    g.setRows(1);
    g.setTextMatrix(0, 0, QStringLiteral("RNO"));
    g.setTextMatrix(0, 1, QStringLiteral("UpdDate"));
    g.addRow({"7", "2024/01/01"});
    // The tag of a reply without type letters, which still names the table T.
    g.setTag(QStringLiteral("_T"));
    g.setCurrentCell(1, 0);
    m_box->setText(QStringLiteral("old"));
    bool stayedOpen = false;
    m_ui->actions.insert(QStringLiteral("fmUpdateDB"), [&](const UiRequest&) {
        fmUpdateDB* f = fmUpdateDB::instance();
        f->show();
        f->cmdAddNew->click();
        // Taken inside the action, since the form is closed by the time the trigger returns. The
        // show above is needed because isVisible is false for a form that is not on screen.
        stayedOpen = f->isVisible() && f->gvSQL.isEmpty();
        f->cmdCancel->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUpdateDB->trigger();
    QVERIFY(stayedOpen);
    QCOMPARE(m_box->text(), QStringLiteral("old"));
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    // The failed insert is recorded under the handler's name in the error file, which belongs to
    // this test alone.
    QVERIFY(QString::fromUtf8(err.readAll()).contains(QStringLiteral("fmUpdateDB_cmdAddNew_Click")));
}

// The shared window shown in front as the clerk comes to it, from the
// console shown first: the window hidden by the last test is made active
// again when shown.
static bool showFromConsole(QWidget& console, fmUpdateDB* f)
{
    console.show();
    console.activateWindow();
    // Activation is granted by the window system and arrives later, so each window is waited for
    // in turn. A false result lets the caller stop before it sends keys to a window without focus.
    if (!QTest::qWaitForWindowActive(&console))
        return false;
    f->show();
    f->activateWindow();
    return QTest::qWaitForWindowActive(f);
}

void TestGridTools::refusedEditStaysInEdit()
{
    // The instance may still hold the fields of an earlier test. Prepare starts it over with a
    // table name and a type, and AddField then adds one row per field with its name, value and
    // letter.
    fmUpdateDB* f = fmUpdateDB::instance();
    f->Prepare(QStringLiteral("T"), QStringLiteral("SQL"), true);
    f->AddField(QStringLiteral("Qty"), QStringLiteral("5"), QStringLiteral("N"));
    f->AddField(QStringLiteral("Name"), QStringLiteral("A"), QStringLiteral("C"));
    // In front before the keys come: a window only shown may not have them yet.
    QWidget console;
    QVERIFY(showFromConsole(console, f));
    FlexGrid* grid = f->fgList;
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->isEditing());
    QWidget* editor = QApplication::focusWidget();
    // Selects the old "5" so that the typed letters replace it instead of joining it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "abc");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f->elaMsg->caption(), QStringLiteral("必需為數字"));
    // Lets the steps queued by the refusal finish first. Checked earlier, the editor could still
    // be open only because nothing had closed it yet.
    RunQueuedSteps();
    QVERIFY(grid->isEditing());
    QCOMPARE(grid->row(), 1);
    // The editor is looked up again and not reused, since the one from before the refusal may have
    // been replaced.
    editor = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("abc"));
    // The refused text lives in the editor alone; the grid keeps its last accepted value.
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("5"));
    line->selectAll();
    QTest::keyClicks(line, "7");
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(grid->textMatrix(1, 1), QStringLiteral("7"));
    QTRY_VERIFY(!grid->isEditing());
    // Enter that takes the value sends Tab as Enter on the grid does: on to
    // the next field's value.
    QTRY_COMPARE(grid->row(), 2);
    QCOMPARE(grid->col(), 1);
    // Enter on the grid moves on to the next field's value.
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QTRY_COMPARE(grid->row(), 2);
    QCOMPARE(grid->col(), 1);
    // Column 0 holds the names, which are not edited, so a cursor set there moves over to the
    // value in the same row.
    grid->setCurrentCell(2, 0);
    QCOMPARE(grid->col(), 1);
    // F1 stands for Alt+Down, which has no list to open here: the cursor stays.
    QTest::keyClick(grid, Qt::Key_F1);
    QTest::qWait(20);
    QCOMPARE(grid->row(), 2);
    f->hide();
}

// A field value refused, and clicks that come while the refusal is said:
// a double click on another field's value (its first press ends the edit),
// or Enter and a click on another value or on 取消. The refusal is said,
// then the clicks come, on a sound window: the refused value stands in its
// editor again, or 取消 closes the window with the edit given up.
void TestGridTools::clicksQueuedDuringARefusal_data()
{
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("click");
    QTest::newRow("double click on another value") << false << "double";
    QTest::newRow("Enter, a click on another value") << true << "cell";
    QTest::newRow("Enter, 取消") << true << "cancel";
}

void TestGridTools::clicksQueuedDuringARefusal()
{
    QFETCH(bool, enter);
    QFETCH(QString, click);
    // An event filter that cannot be installed leaves nothing but a warning from Qt, so the
    // warning is turned into a failure here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot filter events")));
    fmUpdateDB* f = fmUpdateDB::instance();
    f->Prepare(QStringLiteral("T"), QStringLiteral("SQL"), true);
    f->AddField(QStringLiteral("Qty"), QStringLiteral("5"), QStringLiteral("N"));
    f->AddField(QStringLiteral("Name"), QStringLiteral("A"), QStringLiteral("C"));
    QWidget console;
    QVERIFY(showFromConsole(console, f));
    FlexGrid* grid = f->fgList;
    QWidget* editor = TypeOverCell(grid, 1, 1, QStringLiteral("9x"));
    QVERIFY(editor);
    if (enter)
        QTest::keyClick(editor, Qt::Key_Return);
    // Within a fifth of a second, while the refusal is said.
    const int soon = enter ? 50 : 0;
    // The double click comes at once because its own first press ends the edit. After Enter the
    // click waits 50 ms, so that it falls into the time in which the refusal is being said.
    if (click == "double")
        CellDoubleClickIn(soon, grid, 2, 1);
    else if (click == "cell")
        CellClickIn(soon, grid, 2, 1);
    else
        ClickIn(soon, f->cmdCancel);
    QVERIFY(AwaitClicks());
    // Neither value may change in any of the cases: "9x" is not stored, and the field that was
    // clicked is not touched.
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("5"));
    QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("A"));
    if (click == "cancel") {
        QVERIFY(f->isHidden());
        QVERIFY(!grid->isEditing());
        // The refused edit has to be given up with the window; left behind in this shared form it
        // would hold up the next use.
        QVERIFY(!grid->hasRefusedEdit());
        return;
    }
    QVERIFY(f->isVisible());
    QCOMPARE(f->elaMsg->caption(), QStringLiteral("必需為數字"));
    QVERIFY(grid->hasRefusedEdit());
    QCOMPARE(grid->row(), 1);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(line && grid->isAncestorOf(line));
    // The user gets back exactly what was typed, not the stored "5", and can mend it.
    QCOMPARE(line->text(), QStringLiteral("9x"));
    // Gives up the edit before hiding, so the shared form has no refused value waiting when the
    // next test takes it.
    QTest::keyClick(line, Qt::Key_Escape);
    f->hide();
}

// A number field's value refused ("9q"), left with Enter, with Tab or not
// at all, and a quick click on 更新Record or 新增Record within a fifth of a
// second or half a second later (its press and release both arrived when
// the window turns to them). The refused value keeps the keys as a box's
// does: the click builds no statement and closes nothing, and the value
// stands in its editor with the focus. Mended, the same click writes it.
void TestGridTools::buttonsWaitWhileAValueIsRefused_data()
{
    QTest::addColumn<int>("leaveKey"); // 0: left in its editor
    QTest::addColumn<bool>("update"); // 更新Record, else 新增Record
    QTest::addColumn<int>("ms");
    // Three ways to leave the value, two buttons and two delays make twelve rows, each with its
    // own name. The 40 ms click falls within the time the refusal is said, the 500 ms click after
    // it.
    for (const auto& [key, how] : {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Tab), "Tab"},
                                   std::pair{0, "left in its editor"}})
        for (bool update : {true, false})
            for (int ms : {40, 500})
                QTest::addRow("%s, %s %d ms later", how, update ? "更新Record" : "新增Record", ms)
                    << key << update << ms;
}

void TestGridTools::buttonsWaitWhileAValueIsRefused()
{
    QFETCH(int, leaveKey);
    QFETCH(bool, update);
    QFETCH(int, ms);
    fmUpdateDB* f = fmUpdateDB::instance();
    f->Prepare(QStringLiteral("T"), QStringLiteral("SQL"), true);
    f->AddField(QStringLiteral("Qty"), QStringLiteral("5"), QStringLiteral("N"));
    f->AddField(QStringLiteral("Name"), QStringLiteral("A"), QStringLiteral("C"));
    f->txtRNo->setText(QStringLiteral("12"));
    QWidget console;
    QVERIFY(showFromConsole(console, f));
    FlexGrid* grid = f->fgList;
    QPushButton* button = update ? f->cmdUpdate : f->cmdAddNew;
    QWidget* editor = TypeOverCell(grid, 1, 1, QStringLiteral("9q"));
    QVERIFY(editor);
    // A leaveKey of 0 sends nothing, and the value is still in its open editor when the click
    // comes.
    if (leaveKey)
        QTest::keyClick(editor, Qt::Key(leaveKey));
    QuickClickIn(ms, button);
    QVERIFY(AwaitClicks());
    // Events that are still posted get their turn, so a late close or a late statement shows up in
    // the checks below.
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    // An empty gvSQL means that no statement was built, neither with the refused text nor with the
    // old value.
    QCOMPARE(f->gvSQL, QString());
    QCOMPARE(f->elaMsg->caption(), QStringLiteral("必需為數字"));
    QVERIFY(grid->hasRefusedEdit());
    QCOMPARE(grid->row(), 1);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(line && grid->isAncestorOf(line));
    QCOMPARE(line->text(), QStringLiteral("9q"));
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("5"));

    // Types 7 over the refused text and leaves the editor, after which the grid must hold the new
    // value and no refusal.
    TypeOverOrGiveUp(line, QStringLiteral("7"));
    QTRY_COMPARE(grid->textMatrix(1, 1), QStringLiteral("7"));
    QVERIFY(!grid->hasRefusedEdit());
    QuickClickIn(0, button);
    QTRY_VERIFY(f->isHidden());
    // The update names Qty alone, since Name is unchanged and the list has no UPDDATE field. The
    // insert writes both fields and does not use the key 12.
    QCOMPARE(f->gvSQL,
             update ? QStringLiteral("Update T Set Qty = 7  Where RNO =  12\r\n")
                    : QStringLiteral("Insert into T (Qty ,Name  ) Values ( 7 ,'A'  ) \r\n"));
}

// Values typed into the field grid as the clerk types them, each left with
// Tab, Shift+Tab or Enter, from a value clicked, a name clicked, or Enter
// pressed with no edit open: every value lands in the field it was typed
// for, the name column is never where the keys go, and 更新Record builds
// the statement of exactly those fields.
void TestGridTools::typedValuesLandInTheirFields_data()
{
    QTest::addColumn<int>("row"); // the field clicked first
    QTest::addColumn<int>("col"); // 0: its name, 1: its value
    QTest::addColumn<QStringList>("keys"); // "Tab", "Shift+Tab", "Enter" or text typed
    QTest::addColumn<QString>("set");
    // The part of the statement between "Set" and the stamp. The closing blank belongs to it,
    // because the test puts ",UPDDATE" straight after it.
    const QString all = QStringLiteral("ProdNo = 'B7' ,ProdName = 'Pen' ,Qty = 44 ");
    QTest::newRow("Tab") << 1 << 1 << QStringList{"B7", "Tab", "Pen", "Tab", "44", "Tab"} << all;
    QTest::newRow("Enter on an open edit")
        << 1 << 1 << QStringList{"B7", "Enter", "Pen", "Enter", "44", "Enter"} << all;
    // Starts at Qty in row 3 and goes upwards, so the values are typed in reverse order and the
    // statement is still the same.
    QTest::newRow("Shift+Tab") << 3 << 1 << QStringList{"44", "Shift+Tab", "Pen", "Shift+Tab", "B7", "Shift+Tab"}
                               << all;
    // The first Enter has no edit to end and only moves on from row 1 to row 2. ProdNo stays as it
    // was and is missing from the statement.
    QTest::newRow("Enter with no edit open")
        << 1 << 1 << QStringList{"Enter", "Pen", "Tab", "44", "Enter"} << QStringLiteral("ProdName = 'Pen' ,Qty = 44 ");
    // Column 0 is the name. The click must lead to the value in that row, so "Pen" goes into
    // ProdName.
    QTest::newRow("a click on a name") << 2 << 0 << QStringList{"Pen", "Tab", "44", "Tab"}
                                       << QStringLiteral("ProdName = 'Pen' ,Qty = 44 ");
    // 27 goes into Qty and Enter moves on to Price, the last visible field. 35 is entered there
    // and Enter stays, so 36 replaces it: Price = 36, and the hidden date fields below are never
    // reached.
    QTest::newRow("on to the last field and no further")
        << 3 << 1 << QStringList{"27", "Enter", "35", "Enter", "36", "Tab"} << QStringLiteral("Qty = 27 ,Price = 36 ");
}

void TestGridTools::typedValuesLandInTheirFields()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, keys);
    QFETCH(QString, set);
    fmUpdateDB* f = fmUpdateDB::instance();
    f->Prepare(QStringLiteral("Stock"), QStringLiteral("SQL"), true);
    f->AddField(QStringLiteral("ProdNo"), QStringLiteral("A1"), QStringLiteral("C"));
    f->AddField(QStringLiteral("ProdName"), QStringLiteral("Old"), QStringLiteral("C"));
    f->AddField(QStringLiteral("Qty"), QStringLiteral("5"), QStringLiteral("N"));
    f->AddField(QStringLiteral("Price"), QStringLiteral("10"), QStringLiteral("N"));
    f->AddField(QStringLiteral("FILEDATE"), QStringLiteral("2024/01/01"), QStringLiteral("D"));
    f->AddField(QStringLiteral("UPDDATE"), QStringLiteral("2024/01/02"), QStringLiteral("D"));
    f->txtRNo->setText(QStringLiteral("12"));
    QWidget console;
    QVERIFY(showFromConsole(console, f));
    FlexGrid* grid = f->fgList;
    // Where the clerk sees the cell: a name on the fixed column's view.
    QTableView* view = col < grid->fixedCols() ? grid->frozenView() : static_cast<QTableView*>(grid);
    const QModelIndex cell = grid->model()->index(grid->grid()->qtRow(row), col);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    RunQueuedSteps();
    for (const QString& key : keys) {
        // Focus moves between the grid and its editors with every key, so the receiver is looked
        // up each time.
        QWidget* at = QApplication::focusWidget();
        QVERIFY(at);
        if (key == QLatin1String("Tab"))
            QTest::keyClick(at, Qt::Key_Tab);
        else if (key == QLatin1String("Shift+Tab"))
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (key == QLatin1String("Enter"))
            QTest::keyClick(at, Qt::Key_Return);
        else {
            // The first key opens the cell's editor, the others go to it.
            QTest::keyClicks(at, key.left(1));
            QTest::keyClicks(QApplication::focusWidget(), key.mid(1));
        }
        // The move to the next cell is queued behind the key. Without this step the next text
        // could still go to the old cell.
        RunQueuedSteps();
    }
    // An empty caption shows that no value was refused on the way, and the check after it that no
    // edit is left open for the button to wait on.
    QCOMPARE(f->elaMsg->caption(), QString());
    QVERIFY(!grid->isEditing());
    QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
    QTRY_VERIFY(f->isHidden());
    QCOMPARE(f->gvSQL,
             QStringLiteral("Update Stock Set ") + set + QStringLiteral(",UPDDATE = GetDate()  Where RNO =  12\r\n"));
}

// Typed values and the keys go on from the field grid as from any field: a
// value typed at the last field and Tab (or Enter, then Enter) on to the
// buttons, Shift+Tab at the first field back to the table name; from there
// the keys alone reach 更新Record, whose Enter writes the statement.
void TestGridTools::keysGoOnFromTheFieldGrid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("focus"); // where the keys went
    QTest::addColumn<QString>("set");
    QTest::newRow("typed at the last field, Tab")
        << 2 << QStringList{"9", "Tab"} << "cmdCancel" << QStringLiteral("Qty = 9 ");
    // The first Enter stores the 9 and stays, since there is no further field; the second one,
    // with no edit open, goes on to the button.
    QTest::newRow("typed at the last field, Enter, Enter")
        << 2 << QStringList{"9", "Enter", "Enter"} << "cmdCancel" << QStringLiteral("Qty = 9 ");
    QTest::newRow("typed at the first field, Shift+Tab")
        << 1 << QStringList{"Pen", "Shift+Tab"} << "txtTableName" << QStringLiteral("ProdName = 'Pen' ");
}

void TestGridTools::keysGoOnFromTheFieldGrid()
{
    QFETCH(int, row);
    QFETCH(QStringList, keys);
    QFETCH(QString, focus);
    QFETCH(QString, set);
    fmUpdateDB* f = fmUpdateDB::instance();
    f->Prepare(QStringLiteral("Stock"), QStringLiteral("SQL"), true);
    f->AddField(QStringLiteral("ProdName"), QStringLiteral("Old"), QStringLiteral("C"));
    f->AddField(QStringLiteral("Qty"), QStringLiteral("5"), QStringLiteral("N"));
    f->AddField(QStringLiteral("UPDDATE"), QStringLiteral("2024/01/02"), QStringLiteral("D"));
    f->txtRNo->setText(QStringLiteral("12"));
    QWidget console;
    QVERIFY(showFromConsole(console, f));
    FlexGrid* grid = f->fgList;
    grid->setCurrentCell(row, 1);
    grid->setFocus(Qt::TabFocusReason);
    // The keys below go to whatever has the focus, so the test waits until that is the grid
    // itself.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    for (const QString& key : keys) {
        QWidget* at = QApplication::focusWidget();
        QVERIFY(at);
        // Shift+Tab is sent here as Tab with the Shift modifier, while
        // typedValuesLandInTheirFields sends Backtab. Both forms have to work as the step back.
        if (key == QLatin1String("Tab"))
            QTest::keyClick(at, Qt::Key_Tab);
        else if (key == QLatin1String("Shift+Tab"))
            QTest::keyClick(at, Qt::Key_Tab, Qt::ShiftModifier);
        else if (key == QLatin1String("Enter"))
            QTest::keyClick(at, Qt::Key_Return);
        else {
            QTest::keyClicks(at, key.left(1));
            QTest::keyClicks(QApplication::focusWidget(), key.mid(1));
        }
        RunQueuedSteps();
    }
    QVERIFY(QApplication::focusWidget());
    // Compared by object name, as the data rows can only name a widget of a form that does not
    // exist yet when they are built.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(!grid->isEditing());
    // At most eight Tabs, so a focus order that never reaches the button fails the next check
    // instead of looping for ever.
    for (int i = 0; i < 8 && QApplication::focusWidget() != f->cmdUpdate; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->cmdUpdate));
    // Enter on the focused button is enough; no mouse is used in this test after the focus has
    // entered the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f->isHidden());
    QCOMPARE(f->gvSQL,
             QStringLiteral("Update Stock Set ") + set + QStringLiteral(",UPDDATE = GetDate()  Where RNO =  12\r\n"));
}

// ---- column statements ----------------------------------------------------------------------

void TestGridTools::columnStatement()
{
    fillSchema(QStringLiteral("SCHEMA_T"));
    // Row 4 is Amt with the type "decimal(18,2)", which the form has to split into the type, the
    // precision and the scale.
    m_grid->grid()->setCurrentCell(4, 1);
    m_box->setText(QStringLiteral("old"));
    m_ui->actions.insert(QStringLiteral("fmUpdateField"), [](const UiRequest&) {
        fmUpdateField* f = fmUpdateField::instance();
        [&] {
            // True when the menu has opened the form. Prepare alone leaves it false, as
            // columnStatementTypes checks.
            QVERIFY(f->mbReady);
            QCOMPARE(f->cboDataType->currentText(), QStringLiteral("Decimal"));
            QCOMPARE(f->txtPrec->text(), QStringLiteral("18"));
            QCOMPARE(f->txtDecimal->text(), QStringLiteral("2"));
            QVERIFY(!f->txtPrec->isHidden());
            QVERIFY(f->txtSize->isHidden());
            QVERIFY(f->chkAllowNull->isChecked());
        }();
        f->cmdUpdate->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUPDField->trigger();
    const QString statement = QStringLiteral("ALTER Table T Alter Column  [Amt] Decimal(18,2) Null \r\nGO\r\n");
    QCOMPARE(gSQL, statement);
    // An extra line end separates this statement from the old text, unlike the record statements
    // and the table script. It is not part of the selection or of gSQL.
    QCOMPARE(m_box->text(), statement + QStringLiteral("\r\nold"));
    QCOMPARE(m_box->selectedText(), statement);

    // Cancel leaves the box and the shared text alone; "允許Null" keeps its last state.
    m_ui->actions.insert(QStringLiteral("fmUpdateField"), [](const UiRequest&) {
        fmUpdateField* f = fmUpdateField::instance();
        f->chkAllowNull->setChecked(false);
        f->cmdCancel->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUPDField->trigger();
    QCOMPARE(m_box->text(), statement + QStringLiteral("\r\nold"));
    QCOMPARE(gSQL, statement);
    m_grid->grid()->setCurrentCell(2, 1);
    m_ui->actions.insert(QStringLiteral("fmUpdateField"), [](const UiRequest&) {
        fmUpdateField* f = fmUpdateField::instance();
        [&] {
            // Row 2 says YES under NULLABLE and the box is still unticked: it keeps what the last
            // use left and is not filled from the listing.
            QVERIFY(!f->chkAllowNull->isChecked());
            QCOMPARE(f->cboDataType->currentText(), QStringLiteral("NVarChar"));
            QCOMPARE(f->txtSize->text(), QStringLiteral("50"));
            QCOMPARE(f->txtPrec->text(), QString());
        }();
        f->cmdAddNew->click();
        return UiAnswer{true, {}};
    });
    m_menu->pupUPDField->trigger();
    // The new statement stands in front of the earlier one and has no Null, since the box was
    // unticked.
    QVERIFY(m_box->text().startsWith(QStringLiteral("ALTER Table T Add  [Name] NVarChar(50)\r\nGO\r\n\r\nALTER")));
    // The tick outlives this test in the shared form, and columnStatementTypes expects " Null" in
    // its statement, so it is put back.
    fmUpdateField::instance()->chkAllowNull->setChecked(true);
}

void TestGridTools::columnStatementTypes()
{
    fmUpdateField* f = fmUpdateField::instance();
    struct Case {
        QString type, size, selected;
        bool sizeShown, precShown;
    };
    const QList<Case> cases{{"int", "4", "Int", false, false},
                            {"decimal( 18 , 2 )", "9", "Decimal", false, true},
                            {"varchar(50)", "50", "VarChar", true, false},
                            {"money", "8", "Money", false, false},
                            {"datetime", "8", "DateTime", false, false},
                            {"bit", "1", "", false, false}};
    for (const Case& c : cases) {
        f->Prepare(QStringLiteral("T"), QStringLiteral("F"), c.type, c.size);
        // The form is prepared once per case, and the list must still have its six entries and not
        // grow with each call.
        QCOMPARE(f->cboDataType->count(), 6);
        QCOMPARE(f->cboDataType->currentText(), c.selected);
        // The form is not on screen here, where isVisible would be false for every box. isHidden
        // tells whether the box itself was hidden.
        QCOMPARE(!f->txtSize->isHidden(), c.sizeShown);
        QCOMPARE(!f->lblSize->isHidden(), c.sizeShown);
        QCOMPARE(!f->txtPrec->isHidden(), c.precShown);
        QCOMPARE(!f->txtDecimal->isHidden(), c.precShown);
        QVERIFY(!f->mbReady);
    }
    // "bit" picks no entry: the statement has nothing after "] ".
    f->Prepare(QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("bit"), QStringLiteral("1"));
    f->cmdAddNew_Click();
    // One blank follows the bracket and one comes before Null, so the missing type shows as two
    // blanks in a row.
    QCOMPARE(f->mvSQL, QStringLiteral("ALTER Table T Add  [F]  Null \r\nGO\r\n"));
}

void TestGridTools::columnNumericCheck()
{
    fmUpdateField* f = fmUpdateField::instance();
    f->Prepare(QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("decimal(18,2)"), QString());
    struct Case {
        QString text;
        bool taken;
    };
    // An empty box is taken here although IsNumericText refuses an empty text, so a field left
    // blank does not hold the user back.
    for (const Case& c : QList<Case>{{"-5", true}, {"2.5", true}, {"", true}, {"1,000", true}, {"abc", false}}) {
        // Emptied for each case, as an old refusal would otherwise look like one for the text now
        // being tested.
        f->elaMsg->setCaption(QString());
        f->txtPrec->setText(c.text);
        QCOMPARE(f->NumericCheck(f->txtPrec), c.taken);
        QCOMPARE(f->elaMsg->caption(), c.taken ? QString() : QStringLiteral("必需為數字"));
    }
    // Leaving the box with letters keeps the focus there.
    f->txtPrec->setText(QStringLiteral("abc"));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->activateWindow();
    f->txtPrec->setFocus();
    QTRY_VERIFY(f->txtPrec->hasFocus());
    QTest::keyClick(f->txtPrec, Qt::Key_Return);
    // A focus change may come only after the key has been handled. The pause gives it time, so the
    // check does not pass merely because it came too early.
    QTest::qWait(50);
    QTRY_VERIFY(f->txtPrec->hasFocus());
    QCOMPARE(f->elaMsg->caption(), QStringLiteral("必需為數字"));
    f->txtPrec->setText(QStringLiteral("12"));
    QTest::keyClick(f->txtPrec, Qt::Key_Return);
    QTRY_VERIFY(!f->txtPrec->hasFocus());
    f->hide();
}

// Neither the caption row nor a grid without rows describes a column, so the form must not be
// asked for. The count is read once, after both tries.
void TestGridTools::columnNoRow()
{
    fillSchema(QStringLiteral("SCHEMA_T"));
    m_grid->grid()->setCurrentCell(0, 1);
    m_menu->pupUPDField->trigger();
    m_grid->grid()->setRows(0);
    m_menu->pupUPDField->trigger();
    QCOMPARE(m_ui->count("fmUpdateField"), 0);
}

// Creates the QApplication that the widgets, the clipboard and the focus checks need.
QTEST_MAIN(TestGridTools)
#include "tst_gridtools.moc"
