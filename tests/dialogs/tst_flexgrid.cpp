#include "core/GridModel.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "GridClicks.h"
#include "QueuedClicks.h"
#include "ScriptedUi.h"
#include "WindowSystemKeys.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

class TstFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void currentRowFollowsBothWays();
    void heldViewCatchesUpWhenLetGo();
    void keyDiscard_data();
    void keyDiscard();
    void keyCodes();
    void clickAndDoubleClick();
    void tabGoesOnAtTheEnds_data();
    void tabGoesOnAtTheEnds();
    void tabFromTheLastEditGoesOn();
    void focusIsShown_data();
    void focusIsShown();
    void editorsEnterPressesNoButton();
    void escapeReachesTheWindow();
    void mouseBranchesByKeys_data();
    void mouseBranchesByKeys();
    void severalRowsChosen_data();
    void severalRowsChosen();
    void oneRowDrawnIsActedOn();
    void arrowsFromAHiddenKeyColumn_data();
    void arrowsFromAHiddenKeyColumn();
    void frozenColumnsStayInStep();
    void frozenColumnsGiveWay();
    void editsOpenOnlyInSight_data();
    void editsOpenOnlyInSight();
    void plainViewEditsOpenOnlyInSight_data();
    void plainViewEditsOpenOnlyInSight();
    void hiddenRowIsNeverChosen_data();
    void hiddenRowIsNeverChosen();
    void frozenRowsStayInView();
    void autoSearchAndTopRow();
    void widthsAndAutoSize();
    void autoSizeOverManyRows();
    void fittedColumnsFitAgainInANewFont();
    void editChecks();
    void refusedEditKept();
    void refusedEditStands_data();
    void refusedEditStands();
    void clicksQueuedDuringARefusal_data();
    void clicksQueuedDuringARefusal();
    void modelGoesFirst();
    void panelCaptionAndGauge();
    void headerHeightAsPlainHeader_data();
    void headerHeightAsPlainHeader();
    void headerHeightFollowsChanges();
    void frozenHeaderInItsOwnFont();

private:
    static void fill(FlexGrid& g, int n, int cols = 3);
    // Three editable rows that keep refused edits, shown.
    static bool showKeepingRefusals(FlexGrid& g);
    // What a plain header over the same model and in the same font asks for.
    static QSize plainHeaderHint(const FlexGrid& g);
};

QSize TstFlexGrid::plainHeaderHint(const FlexGrid& g)
{
    QHeaderView plain(Qt::Horizontal);
    plain.setFont(g.horizontalHeader()->font());
    plain.setModel(g.grid());
    return plain.sizeHint();
}

bool TstFlexGrid::showKeepingRefusals(FlexGrid& g)
{
    g.resize(400, 300);
    fill(g, 3);
    g.setEditable(true);
    g.setKeepRefusedEdit(true);
    g.show();
    return QTest::qWaitForWindowExposed(&g);
}

void TstFlexGrid::fill(FlexGrid& g, int n, int cols)
{
    QStringList heads;
    for (int c = 0; c < cols; ++c) heads << QString("H%1").arg(c);
    g.setFormatString(heads.join('|'));
    g.setRedraw(false);
    for (int r = 0; r < n; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c) cells << QString("r%1c%2").arg(r + 1).arg(c);
        g.addItem(cells.join('\t'));
    }
    g.setRedraw(true);
}

void TstFlexGrid::currentRowFollowsBothWays()
{
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 20);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy moved(&g, &FlexGrid::afterRowColChange);
    g.setRow(5);
    QCOMPARE(g.currentIndex().row(), 4); // grid row 5 is the fifth data row
    QVERIFY(g.selectionModel()->isSelected(g.currentIndex()));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.last().at(2).toInt(), 5);
    // The operator's keys move the grid's row.
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.row(), 6);
    QCOMPARE(moved.count(), 2);
    // A row removed above the current one: the same row stays current.
    g.removeItem(2);
    QCOMPARE(g.row(), 5);
    QCOMPARE(g.currentIndex().row(), 4);
    QCOMPARE(g.textMatrix(g.row(), 0), QString("r6c0"));
    // The current row removed: the position stays, on the row that followed.
    g.removeItem(5);
    QCOMPARE(g.row(), 5);
    QCOMPARE(g.currentIndex().row(), 4);
    // Cut back to the header: no current row, nothing highlighted.
    g.setRows(1);
    QCOMPARE(g.row(), -1);
    QVERIFY(!g.currentIndex().isValid());
    // A reload through redraw off ends with the first data row current and shown.
    fill(g, 3);
    QCOMPARE(g.row(), 1);
    QCOMPARE(g.currentIndex().row(), 0);
    g.setWholeRowSelection(true);
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 3);
}

// A held view takes in none of the rows and moves its model makes (a log
// written as fast as it can be); let go, it shows the model as it stands:
// every row, and the current row highlighted where the model has it.
void TstFlexGrid::heldViewCatchesUpWhenLetGo()
{
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 5);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setRow(2);
    g.setViewHeld(true);
    for (int i = 0; i < 50; ++i) {
        g.addItem(QString("new%1\tx\ty").arg(i), 1);
        g.setRow(1);
    }
    QCOMPARE(g.model()->rowCount(), 5);
    QCOMPARE(g.row(), 1);
    g.setViewHeld(false);
    QCOMPARE(g.model()->rowCount(), 55);
    QCOMPARE(g.currentIndex().row(), 0);
    QVERIFY(g.selectionModel()->isSelected(g.currentIndex()));
    QCOMPARE(g.textMatrix(g.row(), 0), QString("new49"));
    // Let go, it follows its model again.
    g.setRow(7);
    QCOMPARE(g.currentIndex().row(), 6);
}

void TstFlexGrid::keyDiscard_data()
{
    QTest::addColumn<bool>("discardDown");
    QTest::addColumn<bool>("discardPress");
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("nothing discarded") << false << false << 2;
    QTest::newRow("key down discarded") << true << false << 1;
    QTest::newRow("key press discarded") << false << true << 2; // Down types no character
}

void TstFlexGrid::keyDiscard()
{
    QFETCH(bool, discardDown);
    QFETCH(bool, discardPress);
    QFETCH(int, expectedRow);
    FlexGrid g;
    fill(g, 5);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    QList<int> downs, presses;
    connect(&g, &FlexGrid::keyDown, this, [&](int& code, int) {
        downs << code;
        if (discardDown) code = 0;
    });
    connect(&g, &FlexGrid::keyPress, this, [&](int& ch) {
        presses << ch;
        if (discardPress) ch = 0;
    });
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(downs, QList<int>{Key::Down});
    QVERIFY(presses.isEmpty());
    QCOMPARE(g.row(), expectedRow);
    downs.clear();
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(downs, QList<int>{Key::Return});
    QCOMPARE(presses, discardDown ? QList<int>{} : QList<int>{13});
    presses.clear();
    QTest::keyClick(&g, 'A');
    if (!discardDown)
        QCOMPARE(presses, QList<int>{'A'});
}

void TstFlexGrid::keyCodes()
{
    QCOMPARE(KeyCodeOf(Qt::Key_F8), 119);
    QCOMPARE(KeyCodeOf(Qt::Key_Escape), 27);
    QCOMPARE(KeyCodeOf(Qt::Key_Z), 90);
    QCOMPARE(KeyCodeOf(Qt::Key_5), 53);
    QCOMPARE(QtKeyOf(38), int(Qt::Key_Up));
    QCOMPARE(QtKeyOf(113), int(Qt::Key_F2));
}

void TstFlexGrid::clickAndDoubleClick()
{
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 10);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy clicks(&g, &FlexGrid::click);
    QSignalSpy dbl(&g, &FlexGrid::dblClick);
    const QRect cell = g.visualRect(g.model()->index(3, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(g.row(), 4);
    QCOMPARE(g.col(), 1);
    QCOMPARE(g.mouseRow(), 4);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dbl.count(), 1);
    // A click on the header is a click too; the current row stays.
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(g.mouseRow(), 0);
    QCOMPARE(g.row(), 4);

    // A double click acts on the cell under the pointer: the handler finds
    // that cell current, even when no press made it so; below the rows it
    // acts on nothing.
    int rowSeen = -1, colSeen = -1;
    connect(&g, &FlexGrid::dblClick, &g, [&] {
        rowSeen = g.row();
        colSeen = g.col();
    });
    const QRect other = g.visualRect(g.model()->index(6, 2));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(dbl.count(), 2);
    QCOMPARE(rowSeen, 7);
    QCOMPARE(colSeen, 2);
    g.resize(400, 600);
    const QRect last = g.visualRect(g.model()->index(9, 0));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    QCOMPARE(dbl.count(), 2);
    QCOMPARE(g.row(), 7);
    // Nor is a click below the rows a click: the row clicked last is not
    // clicked again (a handler reading the current row would act on it).
    const int before = clicks.count();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    QCOMPARE(clicks.count(), before);
    QCOMPARE(g.row(), 7);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, last.center());
    QCOMPARE(clicks.count(), before + 1);
}

namespace {
// A box, a grid that moves by Tab (a fixed column and two of values) and a
// box, in a window of their own.
struct TabWindow {
    QDialog window;
    QLineEdit* before = new QLineEdit(&window);
    FlexGrid* grid = new FlexGrid(&window);
    QLineEdit* after = new QLineEdit(&window);
    explicit TabWindow(int rows)
    {
        before->setObjectName("before");
        grid->setObjectName("grid");
        after->setObjectName("after");
        auto* v = new QVBoxLayout(&window);
        v->addWidget(before);
        v->addWidget(grid);
        v->addWidget(after);
        grid->setFormatString("name|v1|v2");
        for (int r = 1; r <= rows; ++r)
            grid->addItem(QString("f%1\ta%1\tb%1").arg(r));
        grid->setFixedCols(1);
        grid->setEditable(true);
        grid->setTabKeyNavigation(true);
        window.resize(400, 300);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
};
} // namespace

// Tab and Shift+Tab go from cell to cell in a grid that moves by Tab, and
// at its ends (or in a grid with no row) on to the next control, as
// Ctrl+Tab does from anywhere in it: no key is kept in the grid.
void TstFlexGrid::tabGoesOnAtTheEnds_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<int>("colAfter");
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Tab inside") << 2 << 1 << 1 << 0 << "grid" << 1 << 2;
    QTest::newRow("Tab to the next row") << 2 << 1 << 2 << 0 << "grid" << 2 << 1;
    QTest::newRow("Tab at the last cell") << 2 << 2 << 2 << 0 << "after" << 2 << 2;
    QTest::newRow("Shift+Tab inside") << 2 << 2 << 1 << shift << "grid" << 1 << 2;
    QTest::newRow("Shift+Tab at the first cell") << 2 << 1 << 1 << shift << "before" << 1 << 1;
    QTest::newRow("Tab in an empty grid") << 0 << -1 << -1 << 0 << "after" << -1 << -1;
    QTest::newRow("Shift+Tab in an empty grid") << 0 << -1 << -1 << shift << "before" << -1 << -1;
    QTest::newRow("Ctrl+Tab inside") << 2 << 1 << 1 << ctrl << "after" << 1 << 1;
    QTest::newRow("Ctrl+Shift+Tab inside") << 2 << 2 << 1 << (ctrl | shift) << "before" << 2 << 1;
}

void TstFlexGrid::tabGoesOnAtTheEnds()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(int, rowAfter);
    QFETCH(int, colAfter);
    TabWindow w(rows);
    QVERIFY(w.show());
    if (row >= 0)
        w.grid->setCurrentCell(row, col);
    w.grid->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w.grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    if (rowAfter >= 0) {
        QCOMPARE(w.grid->row(), rowAfter);
        QCOMPARE(w.grid->col(), colAfter);
    }
    QVERIFY(!w.grid->isEditing());
}

// A value typed into the last cell and left with Tab is taken, and the
// focus goes on to the next control.
// The Enter that takes a cell's edit is the editor's alone: a window whose
// Enter on the grid goes on to the next control (as a Tab) does not take it
// as its own too, so the focus stays in the grid and the next value typed
// goes to the cell, never to the button after the grid, whose Enter would
// press it.
void TstFlexGrid::editorsEnterPressesNoButton()
{
    QDialog window;
    auto* grid = new FlexGrid(&window);
    auto* button = new QPushButton(QStringLiteral("客戶叫貨記錄"), &window);
    button->setAutoDefault(false);
    auto* v = new QVBoxLayout(&window);
    v->addWidget(grid);
    v->addWidget(button);
    grid->setFormatString("name|qty");
    grid->addItem("a\t");
    grid->addItem("b\t");
    grid->setFixedCols(1);
    grid->setEditable(true);
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(grid, &FlexGrid::keyDown, grid, [](int& code, int) {
        if (code == Key::Return)
            KeyToTab(code);
    });
    connect(grid, &FlexGrid::keyPress, grid, [](int& ch) {
        if (ch == Key::Return)
            ch = 0;
    });
    QSignalSpy pressed(button, &QPushButton::clicked);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    for (const QString& typed : {QStringLiteral("7"), QStringLiteral("8")}) {
        WindowKeyClicks(&window, typed);
        WindowKeyClick(&window, Qt::Key_Return, {}, QStringLiteral("\r"));
        QTRY_COMPARE(grid->textMatrix(1, 1), typed);
        QTRY_VERIFY(!grid->isEditing());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(QApplication::focusWidget(), grid);
    }
    QCOMPARE(pressed.count(), 0);
}

void TstFlexGrid::tabFromTheLastEditGoesOn()
{
    TabWindow w(2);
    QVERIFY(w.show());
    w.grid->setCurrentCell(2, 2);
    w.grid->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w.grid);
    // The first key opens the cell's editor, the next goes to it.
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTRY_VERIFY(w.grid->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), w.after);
    QCOMPARE(w.grid->textMatrix(2, 2), QString("77"));
    QVERIFY(!w.grid->isEditing());
}

// The grid that holds the focus shows it, however the focus came: its
// current cell framed (in the grid or in the part of it that stays in view),
// or, with no cell to frame, the whole of its cells' area; with the focus
// elsewhere it is drawn as before. A plain list of a form that chooses its
// rows as the grid does shows it the same.
void TstFlexGrid::focusIsShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reason");
    for (const char* kind : {"rows", "whole rows", "frozen column", "caption only", "nothing at all", "plain list"}) {
        QTest::newRow(qPrintable(QString("%1, by a click").arg(kind))) << QString(kind) << int(Qt::MouseFocusReason);
        QTest::newRow(qPrintable(QString("%1, by Tab").arg(kind))) << QString(kind) << int(Qt::TabFocusReason);
    }
}

void TstFlexGrid::focusIsShown()
{
    QFETCH(QString, kind);
    QFETCH(int, reason);
    QDialog window;
    auto* other = new QLineEdit(&window);
    QTableView* view = nullptr;
    QTableView* cellsIn = nullptr; // the view the current cell shows in
    QModelIndex cell;
    if (kind == "plain list") {
        auto* list = new QTableWidget(3, 2, &window);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                list->setItem(r, c, new QTableWidgetItem(QString("m%1%2").arg(r).arg(c)));
        KeepRowChoice(*list, RowChoice::One);
        list->setCurrentCell(1, 1);
        view = cellsIn = list;
        cell = list->model()->index(1, 1);
    } else {
        auto* grid = new FlexGrid(&window);
        view = cellsIn = grid;
        if (kind != "nothing at all")
            grid->setFormatString("name|v1|v2");
        if (kind != "caption only" && kind != "nothing at all") {
            for (int r = 1; r <= 3; ++r)
                grid->addItem(QString("f%1\ta%1\tb%1").arg(r));
            grid->setWholeRowSelection(kind == "whole rows");
            if (kind == "frozen column") {
                grid->setFrozenCols(1);
                grid->setCurrentCell(2, 0);
                cellsIn = grid->frozenView();
            } else {
                grid->setCurrentCell(2, 1);
            }
            cell = grid->grid()->index(1, grid->col());
        }
    }
    auto* v = new QVBoxLayout(&window);
    v->addWidget(other);
    v->addWidget(view);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Inside the frame: the cell's left edge, or the left edge of the area.
    const QRect rect = cell.isValid() ? cellsIn->visualRect(cell) : cellsIn->viewport()->rect();
    QVERIFY(rect.isValid());
    const QPoint probe = cellsIn->viewport()->mapTo(view, QPoint(rect.left() + 1, rect.center().y()));
    auto drawn = [&] { return view->grab().toImage().pixelColor(probe * view->devicePixelRatioF()); };

    other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), other);
    const QColor without = drawn();
    if (reason == Qt::TabFocusReason)
        QTest::keyClick(other, Qt::Key_Tab);
    else
        view->setFocus(Qt::FocusReason(reason));
    QTRY_COMPARE(QApplication::focusWidget(), view);
    const QColor with = drawn();
    const int apart = std::abs(with.red() - without.red()) + std::abs(with.green() - without.green())
        + std::abs(with.blue() - without.blue());
    QVERIFY2(apart > 150, qPrintable(QString("with the focus %1, without %2").arg(with.name(), without.name())));
    other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), other);
    QCOMPARE(drawn(), without);
}

// Escape in a grid is the window's: where it has a role there, it closes.
void TstFlexGrid::escapeReachesTheWindow()
{
    TabWindow w(2);
    GiveEscapeRole(&w.window);
    QVERIFY(w.show());
    w.grid->setCurrentCell(1, 1);
    w.grid->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w.grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!w.window.isVisible());
}

// What the mouse does on a row, the keys do on the current row: Enter the
// double click (or the click, where there is no double click), F8 the
// double click, the menu key and Shift+F10 the right button. A key a
// handler took, an open editor or the heading row alone acts on nothing.
void TstFlexGrid::mouseBranchesByKeys_data()
{
    QTest::addColumn<QString>("wired"); // d: double click, c: click, r: right button
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("seen"); // the signals that came: d, c, r, h (a heading's click)
    const int enter = Qt::Key_Return;
    QTest::newRow("Enter: the double click") << "dcr" << 3 << enter << 0 << "d";
    QTest::newRow("Enter: the click without a double click") << "cr" << 3 << enter << 0 << "c";
    QTest::newRow("number pad Enter") << "d" << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "d";
    QTest::newRow("Enter: nothing wired") << "r" << 3 << enter << 0 << "";
    QTest::newRow("Enter on the heading row alone") << "dc" << 0 << enter << 0 << "";
    QTest::newRow("F8: the double click") << "dc" << 3 << int(Qt::Key_F8) << 0 << "d";
    QTest::newRow("F8: no click of its own") << "c" << 3 << int(Qt::Key_F8) << 0 << "";
    QTest::newRow("menu key: the right button") << "dcr" << 3 << int(Qt::Key_Menu) << 0 << "r";
    QTest::newRow("Shift+F10: the right button") << "dcr" << 3 << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "r";
    QTest::newRow("F10 alone") << "dcr" << 3 << int(Qt::Key_F10) << 0 << "";
    QTest::newRow("Enter a handler took") << "dcrk" << 3 << enter << 0 << "";
    QTest::newRow("Ctrl+Enter: the click on the heading") << "dcr" << 3 << enter << int(Qt::ControlModifier) << "h";
}

void TstFlexGrid::mouseBranchesByKeys()
{
    QFETCH(QString, wired);
    QFETCH(int, rows);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, seen);
    FlexGrid g;
    g.resize(400, 300);
    fill(g, rows);
    QString got;
    int rowSeen = -1;
    if (wired.contains('d'))
        connect(&g, &FlexGrid::dblClick, &g, [&] {
            got += 'd';
            rowSeen = g.mouseRow();
        });
    if (wired.contains('c'))
        connect(&g, &FlexGrid::click, &g, [&] {
            got += g.mouseRow() == 0 ? 'h' : 'c';
            rowSeen = g.mouseRow() == 0 ? 2 : g.mouseRow(); // a heading's click names no row
        });
    if (wired.contains('r'))
        connect(&g, &FlexGrid::mouseDown, &g, [&](int button, int, const QPoint& at) {
            got += button == 2 ? QString('r') : QString('?');
            rowSeen = g.mouseRow();
            QVERIFY(g.viewport()->rect().contains(g.viewport()->mapFromGlobal(at)));
        });
    if (wired.contains('k'))
        connect(&g, &FlexGrid::keyDown, &g, [](int& code, int) {
            if (code == Key::Return)
                code = 0;
        });
    g.show();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    if (rows > 0)
        g.setCurrentCell(2, 1);
    g.setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), &g);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (seen.isEmpty()) {
        // What a key sets off runs once the events posted so far have.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(got, QString());
        return;
    }
    QTRY_COMPARE(got, seen);
    QCOMPARE(rowSeen, 2);
    QCOMPARE(g.row(), 2);
}

// A grid that takes several rows: each way the operator chooses a run of
// rows, drawn chosen and reported; a press below the rows keeps the choice.
void TstFlexGrid::severalRowsChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("drag") << "drag" << QList<int>{2, 3, 4};
    QTest::newRow("shift click") << "shift click" << QList<int>{2, 3, 4};
    QTest::newRow("shift down") << "shift down" << QList<int>{2, 3, 4};
    QTest::newRow("shift up") << "shift up" << QList<int>{2, 3, 4};
    QTest::newRow("ctrl click") << "ctrl click" << QList<int>{2, 4};
    QTest::newRow("ctrl click again") << "ctrl click again" << QList<int>{};
    QTest::newRow("plain click") << "plain click" << QList<int>{3};
}

void TstFlexGrid::severalRowsChosen()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, rows);
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* g = new FlexGrid(&w);
    lay->addWidget(g);
    fill(*g, 6, 4);
    g->grid()->setColHidden(0, true); // a key column, as the lists have
    g->setRowChoice(RowChoice::Several);
    w.resize(420, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    g->setFocus();
    if (how == "drag") {
        DragGridCells(g, 2, 4, 1);
    } else if (how == "shift click") {
        ClickGridCell(g, 2, 1);
        ClickGridCell(g, 4, 2, Qt::ShiftModifier);
    } else if (how == "shift down") {
        ClickGridCell(g, 2, 1);
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
    } else if (how == "shift up") {
        ClickGridCell(g, 4, 1);
        QTest::keyClick(g, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_Up, Qt::ShiftModifier);
    } else if (how == "ctrl click") {
        ClickGridCell(g, 2, 1);
        ClickGridCell(g, 4, 1, Qt::ControlModifier);
    } else if (how == "ctrl click again") {
        ClickGridCell(g, 2, 1);
        ClickGridCell(g, 2, 1, Qt::ControlModifier);
    } else {
        DragGridCells(g, 1, 4, 1);
        ClickGridCell(g, 3, 2);
        QCOMPARE(g->row(), 3);
    }
    QCOMPARE(g->selectedRows(), rows);
    // The current row counts as chosen only when drawn so.
    QCOMPARE(g->selectedRow(), rows.contains(g->row()) ? g->row() : -1);
    // Below the rows, with or without Ctrl, the choice stays as it is.
    ClickBelowGridRows(g);
    QCOMPARE(g->selectedRows(), rows);
    ClickBelowGridRows(g, Qt::ControlModifier);
    QCOMPARE(g->selectedRows(), rows);
    // A hidden row is not chosen, whatever the selection holds; the cursor
    // leaving the one row chosen chooses the next row shown.
    if (!rows.isEmpty()) {
        g->setGridRowHidden(rows.first(), true);
        QCOMPARE(g->selectedRows(), rows.size() > 1 ? rows.mid(1) : QList<int>{rows.first() + 1});
    }
}

// A grid of one row draws the current row chosen whatever takes the
// selection off it, and that is the row its buttons act on; a press below
// the rows, in the grid or in its frozen columns, leaves it.
void TstFlexGrid::oneRowDrawnIsActedOn()
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* g = new FlexGrid(&w);
    auto* next = new QPushButton(QStringLiteral("next"), &w);
    lay->addWidget(g);
    lay->addWidget(next);
    fill(*g, 4, 4);
    w.resize(420, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClickGridCell(g, 2, 1);
    QCOMPARE(g->selectedRow(), 2);
    ClickBelowGridRows(g);
    QCOMPARE(g->selectedRow(), 2);
    ClickGridCell(g, 2, 1, Qt::ControlModifier);
    QCOMPARE(g->selectedRow(), 2);
    g->clearSelection();
    QCOMPARE(g->selectedRow(), 2);
    QCOMPARE(g->selectedRows(), QList<int>{2});
    g->setFrozenCols(1);
    ClickBelowGridRows(g->frozenView());
    QCOMPARE(g->selectedRow(), 2);
    QCOMPARE(g->row(), 2);
    // Tab leaves a grid that does not move by Tab, the row still chosen.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(g->selectedRow(), 2);
    QTest::keyClick(next, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), g);
    QCOMPARE(g->selectedRow(), 2);

    // A plain table view of a form: a press below its rows keeps its
    // choice, and only a row drawn chosen counts.
    QTableView plain;
    plain.setModel(g->model());
    KeepRowChoice(plain, RowChoice::One);
    plain.resize(420, 400);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    plain.setCurrentIndex(plain.model()->index(1, 1));
    QCOMPARE(ChosenRow(plain), 1);
    ClickBelowGridRows(&plain);
    QCOMPARE(ChosenRow(plain), 1);
    plain.selectionModel()->setCurrentIndex(plain.model()->index(2, 1), QItemSelectionModel::NoUpdate);
    QCOMPARE(ChosenRow(plain), -1);
}

// A loader that leaves the current cell in a hidden key column: no line is
// drawn chosen (none is), and the arrows move from the first press, as
// from the shown column beside it.
void TstFlexGrid::arrowsFromAHiddenKeyColumn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("wholeRows");
    QTest::addColumn<int>("to");
    QTest::newRow("Down") << int(Qt::Key_Down) << false << 3;
    QTest::newRow("Up") << int(Qt::Key_Up) << false << 1;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << 5;
    QTest::newRow("Down, whole rows") << int(Qt::Key_Down) << true << 3;
}

void TstFlexGrid::arrowsFromAHiddenKeyColumn()
{
    QFETCH(int, key);
    QFETCH(bool, wholeRows);
    QFETCH(int, to);
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 5, 3);
    g.grid()->setColHidden(0, true);
    g.setWholeRowSelection(wholeRows);
    g.setCurrentCell(2, 0);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    // Whole rows draw the row chosen through its shown cells.
    QCOMPARE(g.selectedRow(), wholeRows ? 2 : -1);
    QTest::keyClick(&g, Qt::Key(key));
    QCOMPARE(g.row(), to);
    QCOMPARE(g.col(), 1);
    QCOMPARE(g.selectedRow(), to);
    QCOMPARE(g.selectedRows(), QList<int>{to});
}

// A form's own model goes before the form's controls do: the grid, laid
// out again as the form hides, reads an empty model of its own and never
// the one gone.
void TstFlexGrid::modelGoesFirst()
{
    auto* model = new GridModel;
    QWidget form;
    auto* g = new FlexGrid(model, &form);
    form.resize(300, 200);
    fill(*g, 20, 6);
    g->setFrozenCols(2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const void* gone = model;
    delete model;
    QVERIFY(static_cast<const void*>(g->grid()) != gone);
    QCOMPARE(g->grid()->parent(), g);
    QCOMPARE(g->grid()->rows(), g->grid()->fixedRows());
    form.resize(400, 300);
    form.hide();
}

void TstFlexGrid::frozenColumnsStayInStep()
{
    FlexGrid g;
    // Room beside the frozen columns for the first scrolling one, which
    // they would otherwise give way to.
    g.resize(500, 200);
    fill(g, 200, 12);
    for (int c = 0; c < 12; ++c) g.setColWidth(c, 1500);
    g.grid()->setColHidden(1, true);
    g.setFrozenCols(3);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTableView* fz = g.frozenView();
    QVERIFY(fz->isVisible());
    QVERIFY(!fz->isColumnHidden(0));
    QVERIFY(fz->isColumnHidden(1)); // hidden stays hidden
    QVERIFY(!fz->isColumnHidden(2));
    QVERIFY(fz->isColumnHidden(3));
    QCOMPARE(fz->width(), 2 * TwipsToPx(1500));
    // Sideways the frozen view stays; up and down it follows the grid.
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    QCOMPARE(fz->geometry().left(), g.frameWidth());
    g.verticalScrollBar()->setValue(50);
    QCOMPARE(fz->verticalScrollBar()->value(), 50);
    fz->verticalScrollBar()->setValue(80);
    QCOMPARE(g.verticalScrollBar()->value(), 80);
    QCOMPARE(g.topRow(), 81);
    // A click in the frozen part moves the grid's row and is the grid's click.
    QSignalSpy clicks(&g, &FlexGrid::click);
    const QRect cell = fz->visualRect(g.model()->index(82, 0));
    QTest::mouseClick(fz->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(g.row(), 83);
    QCOMPARE(g.col(), 0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(g.mouseRow(), 83);
    // Widths and row heights follow.
    g.setColWidth(0, 3000);
    QCOMPARE(fz->columnWidth(0), TwipsToPx(3000));
    QCOMPARE(fz->width(), TwipsToPx(3000) + TwipsToPx(1500));
    g.setRowHeight(90, 600);
    QCOMPARE(fz->rowHeight(89), TwipsToPx(600));
    // Unfreezing hides it; a reload keeps the count.
    g.setFrozenCols(0);
    QVERIFY(!fz->isVisible());
    g.setFrozenCols(2);
    fill(g, 5, 12);
    QCOMPARE(g.frozenCols(), 2);
    QVERIFY(fz->isVisible());
    // Fixed columns are frozen as well.
    g.setFrozenCols(0);
    g.setFixedCols(1);
    QVERIFY(fz->isVisible());
    QVERIFY(fz->isColumnHidden(2));
}

// Fixed and frozen columns wider together than the grid: the widest give
// way to one width on screen (the layout keeps its widths), so the first
// scrolling column is wholly in view at every scroll, and a cell cut so
// shows its whole text as its tip. A window too small even for their least
// widths hides the scrolling cells under them: a line chosen only there is
// not drawn chosen and counts as none.
void TstFlexGrid::frozenColumnsGiveWay()
{
    FlexGrid g;
    const QString longText = QStringLiteral("澄岳國際資訊科技股份有限公司台北營業處第一業務部");
    g.setFormatString(QStringLiteral("客戶|日期|耗材名稱|數量|備註|單價"));
    for (int r = 0; r < 30; ++r)
        g.addItem(QStringList{longText, QStringLiteral("3/5"), longText.left(20), QStringLiteral("1"),
                              QStringLiteral("x"), QStringLiteral("9")}
                      .join(QLatin1Char('\t')));
    g.setColWidth(0, 6000);
    g.setColWidth(1, 600);
    g.setColWidth(2, 4500);
    for (int c = 3; c < 6; ++c)
        g.setColWidth(c, 1200);
    g.setFixedCols(1);
    g.setFrozenCols(2);
    g.resize(420, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTableView* fz = g.frozenView();
    const auto firstScrollingInView = [&] {
        const QRect cell = g.visualRect(g.model()->index(5, 3));
        return cell.left() >= fz->width() && cell.right() < g.viewport()->width();
    };
    QVERIFY(firstScrollingInView());
    // The two widest gave way to one width; the narrow one and the layout keep theirs.
    QVERIFY(fz->columnWidth(0) < TwipsToPx(6000));
    QCOMPARE(fz->columnWidth(2), fz->columnWidth(0));
    QCOMPARE(fz->columnWidth(1), TwipsToPx(600));
    QCOMPARE(g.columnWidth(0), fz->columnWidth(0));
    QCOMPARE(g.colWidth(0), 6000);
    QCOMPARE(fz->width(), fz->columnWidth(0) + fz->columnWidth(1) + fz->columnWidth(2));
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    static_cast<QTableView&>(g).scrollTo(g.model()->index(5, 3));
    QVERIFY(firstScrollingInView());
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    QVERIFY(g.visualRect(g.model()->index(5, 5)).right() < g.viewport()->width());
    // A cut cell's whole text in its tip.
    QToolTip::hideText();
    const QRect cut = fz->visualRect(g.model()->index(4, 0));
    QHelpEvent tip(QEvent::ToolTip, cut.center(), fz->viewport()->mapToGlobal(cut.center()));
    QCoreApplication::sendEvent(fz->viewport(), &tip);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longText);
    QToolTip::hideText();
    // Room enough again: the layout's widths.
    g.resize(1400, 300);
    QTRY_COMPARE(fz->columnWidth(0), TwipsToPx(6000));
    QCOMPARE(fz->columnWidth(2), TwipsToPx(4500));
    QVERIFY(firstScrollingInView());

    // Too small for the least widths: the line chosen only in a scrolling
    // cell is drawn chosen nowhere.
    g.setCurrentCell(6, 3);
    QCOMPARE(g.selectedRows(), QList<int>{6});
    QCOMPARE(g.selectedRow(), 6);
    g.resize(60, 300);
    QTRY_VERIFY(fz->width() >= g.viewport()->width());
    QCOMPARE(g.selectedRows(), QList<int>{});
    QCOMPARE(g.selectedRow(), -1);
    g.resize(600, 300);
    QTRY_COMPARE(g.selectedRows(), QList<int>{6});
    QVERIFY(firstScrollingInView());
}

void TstFlexGrid::editsOpenOnlyInSight_data()
{
    QTest::addColumn<int>("frozenCols"); // after one fixed column
    QTest::addColumn<int>("frozenRows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("scroll"); // "h": sideways to the end, "v": down to row 30, "" none
    // Qt::Key_F2, 0: the text typed opens the editor, -1: an input method's text does
    QTest::addColumn<int>("key");
    // What moves the grid once the editor is open: "wheel down", "wheel
    // sideways" (until the cell lies under the frozen columns), "smaller"
    // (the window), "unmaximised" (the window, restored), "" nothing.
    QTest::addColumn<QString>("moved");
    QTest::addColumn<bool>("inputMethod"); // the next text comes through an input method
    QTest::addColumn<bool>("edits");
    const int f2 = Qt::Key_F2;
    QTest::newRow("in view") << 2 << 0 << 500 << 5 << 4 << "" << 0 << "" << false << true;
    QTest::newRow("under the frozen columns") << 2 << 0 << 500 << 5 << 4 << "h" << 0 << "" << false << true;
    QTest::newRow("under the frozen columns, F2") << 2 << 0 << 500 << 5 << 5 << "h" << f2 << "" << false << true;
    QTest::newRow("left of the view") << 0 << 0 << 500 << 5 << 1 << "h" << 0 << "" << false << true;
    QTest::newRow("above the view") << 2 << 0 << 500 << 5 << 4 << "v" << 0 << "" << false << true;
    QTest::newRow("above the view, input method") << 2 << 0 << 500 << 5 << 4 << "v" << -1 << "" << false << true;
    QTest::newRow("frozen column above the view") << 2 << 0 << 500 << 5 << 2 << "v" << 0 << "" << false << true;
    QTest::newRow("under the frozen rows") << 2 << 2 << 500 << 31 << 4 << "v" << 0 << "" << false << true;
    QTest::newRow("under the frozen rows and columns") << 2 << 2 << 500 << 31 << 4 << "hv" << f2 << "" << false << true;
    QTest::newRow("no room beside the frozen columns") << 2 << 0 << 60 << 5 << 4 << "" << 0 << "" << false << false;
    QTest::newRow("open, wheel down") << 2 << 0 << 500 << 5 << 4 << "" << 0 << "wheel down" << false << true;
    QTest::newRow("open, wheel down, input method")
        << 2 << 0 << 500 << 5 << 4 << "" << f2 << "wheel down" << true << true;
    QTest::newRow("open, wheel sideways") << 2 << 0 << 500 << 5 << 4 << "" << f2 << "wheel sideways" << false << true;
    QTest::newRow("open in the frozen columns, wheel down")
        << 2 << 0 << 500 << 5 << 2 << "" << 0 << "wheel down" << false << true;
    QTest::newRow("open in the frozen rows, wheel sideways")
        << 2 << 2 << 500 << 1 << 6 << "" << 0 << "wheel sideways" << false << true;
    QTest::newRow("open under the frozen rows, wheel down")
        << 2 << 2 << 500 << 5 << 4 << "" << 0 << "wheel down" << false << true;
    QTest::newRow("open, smaller window") << 2 << 0 << 500 << 6 << 4 << "" << 0 << "smaller" << false << true;
    QTest::newRow("open, restored from maximised")
        << 2 << 0 << 500 << 12 << 4 << "" << 0 << "unmaximised" << true << true;
}

// The clerk chose a cell, then scrolled the grid (its scroll bars, the
// wheel) until the cell lies out of view or under the fixed and frozen
// columns or rows, and types: the cell comes back into view before its
// editor opens, the editor lies where the clerk sees it, and what is typed
// goes into that cell. Where the cell cannot be seen at any scroll (a
// window narrower than the frozen columns), the keys edit nothing. An
// editor already open goes out of view with its cell as the grid moves
// (the wheel, the window made smaller or restored); the next key, or the
// next text of an input method, brings it back into view before it is
// typed, and Enter stores what the clerk saw typed.
void TstFlexGrid::editsOpenOnlyInSight()
{
    QFETCH(int, frozenCols);
    QFETCH(int, frozenRows);
    QFETCH(int, width);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, scroll);
    QFETCH(int, key);
    QFETCH(QString, moved);
    QFETCH(bool, inputMethod);
    QFETCH(bool, edits);
    FlexGrid g;
    g.resize(width, 220);
    fill(g, 60, 12);
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, 1500);
    g.setFixedCols(1);
    g.setFrozenCols(frozenCols);
    g.setFrozenRows(frozenRows);
    g.setEditable(true);
    int asked = 0;
    connect(&g, &FlexGrid::beforeEdit, this, [&](int, int, bool&) { ++asked; });
    if (moved == QStringLiteral("unmaximised")) {
        g.showMaximized();
        QTRY_VERIFY(g.height() > 400);
    } else {
        g.show();
    }
    g.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    g.setCurrentCell(row, col);
    if (scroll.contains(QLatin1Char('h')))
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    if (scroll.contains(QLatin1Char('v')))
        g.verticalScrollBar()->setValue(30);
    const QString before = g.textMatrix(row, col);
    // Where the cell can be seen, in the grid's coordinates.
    const auto room = [&] {
        QRect r = g.viewport()->geometry();
        if (g.frozenView()->isVisible() && col >= g.fixedCols() + g.frozenCols())
            r.setLeft(g.frozenView()->geometry().right() + 1);
        if (g.frozenRowsView()->isVisible() && row > g.fixedRows() + g.frozenRows() - 1)
            r.setTop(g.frozenRowsView()->geometry().bottom() + 1);
        return r;
    };
    if (key > 0)
        WindowKeyClick(&g, Qt::Key(key));
    else if (key < 0)
        WindowInputMethodCommit(QStringLiteral("中"));
    else
        WindowKeyClick(&g, Qt::Key_0, {}, QStringLiteral("0"));
    if (!edits) {
        QVERIFY(!g.isEditing());
        WindowKeyClicks(&g, QStringLiteral("999"));
        WindowKeyClick(&g, Qt::Key_Return);
        QVERIFY(!g.isEditing());
        QCOMPARE(asked, 4); // each key, so a refusal of the owner's would show
        QCOMPARE(g.textMatrix(row, col), before);
        return;
    }
    QTRY_VERIFY(g.isEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && g.isAncestorOf(editor));
    const auto at = [&] { return QRect(editor->mapTo(&g, QPoint(0, 0)), editor->size()); };
    const auto where = [&] {
        const QRect r = at();
        return QStringLiteral("editor at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(room().contains(at()), qPrintable(where()));
    QVERIFY(editor->isVisible());
    if (key)
        WindowKeyClick(&g, Qt::Key_0, {}, QStringLiteral("0")); // F2 opens on the text chosen whole
    if (moved.startsWith(QStringLiteral("wheel"))) {
        const QPoint angle = moved == QStringLiteral("wheel down") ? QPoint(0, -120) : QPoint(-120, 0);
        QVERIFY(TurnWheelUntil(&g, angle, [&] { return !room().intersects(at()); }));
    } else if (moved == QStringLiteral("smaller")) {
        g.resize(width, 100);
        QTRY_VERIFY2(!room().intersects(at()), qPrintable(where()));
    } else if (moved == QStringLiteral("unmaximised")) {
        g.showNormal();
        QTRY_VERIFY2(!room().intersects(at()), qPrintable(where()));
    }
    // The next text, after the grid moved: the editor comes back first.
    const QString next = inputMethod ? QStringLiteral("中") : QStringLiteral("9");
    if (inputMethod)
        WindowInputMethodCommit(next);
    else
        WindowKeyClick(&g, Qt::Key_9, {}, next);
    QVERIFY2(room().contains(at()), qPrintable(where()));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("0") + next);
    WindowKeyClicks(&g, QStringLiteral("99"));
    WindowKeyClick(&g, Qt::Key_Return);
    QTRY_VERIFY(!g.isEditing());
    QCOMPARE(g.textMatrix(row, col), QStringLiteral("0") + next + QStringLiteral("99"));
    QCOMPARE(asked, 1);
    QCOMPARE(g.row(), row);
    QCOMPARE(g.col(), col);
}

// Text typed into what has the focus: Latin letters as key presses, the
// others (Chinese) as an input method's committed text.
static void typeText(QWidget* window, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            WindowKeyClicks(window, QString(c));
        else
            WindowInputMethodCommit(QString(c));
    }
}

void TstFlexGrid::plainViewEditsOpenOnlyInSight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("wide"); // the cell's column wider than the view
    QTest::addColumn<QString>("away"); // the view scrolled "down" or "sideways" to its end, or ""
    QTest::addColumn<QString>("opens"); // "x" typed, "F2", "中" committed by an input method, "double click"
    QTest::addColumn<QString>("moved"); // once the editor is open: "wheel down", "smaller" (the window), ""
    QTest::addColumn<QString>("typed"); // then, and Enter; "" Esc
    QTest::addColumn<QString>("stored");
    const auto add = [](const char* name, int row, int col, bool wide, const char* away, const char* opens,
                        const char* moved, const char* typed, const char* stored) {
        QTest::newRow(name) << row << col << wide << QString::fromUtf8(away) << QString::fromUtf8(opens)
                            << QString::fromUtf8(moved) << QString::fromUtf8(typed) << QString::fromUtf8(stored);
    };
    add("typed, scrolled away", 2, 1, false, "down", "x", "", "yz", "xyz");
    add("F2, scrolled away, given up", 3, 0, false, "down", "F2", "", "", "r3c0");
    add("input method, scrolled away", 2, 1, false, "down", "中", "", "xyz", "xyz");
    add("wide, typed, scrolled sideways", 2, 1, true, "sideways", "x", "", "yz", "xyz");
    add("wide, F2, scrolled sideways", 2, 1, true, "sideways", "F2", "", "xyz", "xyz");
    add("wide, input method, scrolled away", 2, 1, true, "down", "中", "", "xyz", "xyz");
    add("open, wheel down", 2, 1, false, "", "x", "wheel down", "yz", "xyz");
    add("open, wheel down, input method", 2, 0, false, "", "F2", "wheel down", "中x", "中x");
    add("open, smaller window", 4, 1, false, "", "x", "smaller", "yz", "xyz");
    add("wide, double click past its start", 2, 1, true, "sideways", "double click", "", "xyz", "xyz");
}

// A plain view of a form whose cells are edited keeps its edits in sight
// the same way, for every way text arrives (a key, F2, an input method's
// text): the cell scrolled away comes back into view before its editor
// opens, one wider than the view shows its start, and an editor left open
// while the view moved comes back with the next text typed into it.
void TstFlexGrid::plainViewEditsOpenOnlyInSight()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, wide);
    QFETCH(QString, away);
    QFETCH(QString, opens);
    QFETCH(QString, moved);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QTableWidget t(60, 2);
    t.resize(300, 200);
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 2; ++c)
            t.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    if (wide) {
        t.item(7, col)->setText(QStringLiteral("SELECT ") + QString(120, QLatin1Char('X')));
        t.resizeColumnsToContents();
    }
    t.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                      | QAbstractItemView::AnyKeyPressed);
    KeepEditsInSight(t);
    t.show();
    t.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    t.setFocus();
    t.setCurrentCell(row, col);
    QTableWidgetItem* item = t.item(row, col);
    if (wide)
        QVERIFY(t.columnWidth(col) > t.viewport()->width());
    if (away == QStringLiteral("down"))
        t.verticalScrollBar()->setValue(t.verticalScrollBar()->maximum());
    else if (away == QStringLiteral("sideways"))
        t.horizontalScrollBar()->setValue(t.horizontalScrollBar()->maximum());
    if (!away.isEmpty())
        QVERIFY(t.visualItemRect(item).left() < 0 || !t.viewport()->rect().intersects(t.visualItemRect(item)));
    if (opens == QStringLiteral("F2")) {
        WindowKeyClick(&t, Qt::Key_F2);
    } else if (opens == QStringLiteral("double click")) {
        const QPoint shown = (t.visualItemRect(item) & t.viewport()->rect()).center();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, shown);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, shown);
    } else {
        typeText(&t, opens);
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && t.isAncestorOf(editor));
    // Where the clerk sees the editor: its start inside the view, and the
    // whole of it where the view has the room; and where it types (a line
    // box works out where it shows its text as it paints: the checks wait
    // for that).
    const auto at = [&] { return QRect(editor->mapTo(t.viewport(), QPoint(0, 0)), editor->size()); };
    const auto startSeen = [&] {
        const QRect r = at();
        const QRect view = t.viewport()->rect();
        const QRect typing = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return view.contains(QRect(r.topLeft(), QSize(std::min(r.width(), view.width() - r.left()), r.height())))
            && view.contains(editor->mapTo(t.viewport(), typing.center()));
    };
    // A double click opens the editor where the cell lies; the keys then
    // bring it into view.
    if (opens != QStringLiteral("double click"))
        QTRY_VERIFY(startSeen());
    if (moved == QStringLiteral("wheel down")) {
        QVERIFY(TurnWheelUntil(&t, QPoint(0, -120), [&] { return !t.viewport()->rect().intersects(at()); }));
    } else if (moved == QStringLiteral("smaller")) {
        t.resize(300, 90);
        QTRY_VERIFY(!t.viewport()->rect().intersects(at()));
    }
    if (typed.isEmpty()) {
        WindowKeyClick(&t, Qt::Key_Escape);
    } else {
        typeText(&t, typed.left(1));
        QTRY_VERIFY(startSeen());
        QVERIFY(editor->isVisible());
        typeText(&t, typed.mid(1));
        QTRY_VERIFY(startSeen());
        WindowKeyClick(&t, Qt::Key_Return);
    }
    QTRY_COMPARE(QApplication::focusWidget(), &t);
    QCOMPARE(item->text(), stored);
}

// A row hidden (a view switch, a collapsed group) is never the current one:
// the cursor goes on to the next row shown, chosen, or back to the last one
// shown above; where the operator chose other rows still shown, to the
// nearest of them, that choice kept. rows: chosen rows before, "*" marking
// the current; hide: rows hidden in that order.
void TstFlexGrid::hiddenRowIsNeverChosen_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QList<int>>("chosen"); // the last is clicked last (current)
    QTest::addColumn<QList<int>>("hide");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("chosenAfter");
    const int one = int(RowChoice::One), several = int(RowChoice::Several);
    QTest::newRow("one: the first row") << one << QList<int>{1} << QList<int>{1} << 2 << QList<int>{2};
    QTest::newRow("one: rows from the top, top first")
        << one << QList<int>{1} << QList<int>{1, 2, 3} << 4 << QList<int>{4};
    QTest::newRow("one: rows from the top, bottom first")
        << one << QList<int>{1} << QList<int>{3, 2, 1} << 4 << QList<int>{4};
    QTest::newRow("one: the last row") << one << QList<int>{6} << QList<int>{6} << 5 << QList<int>{5};
    QTest::newRow("one: every row") << one << QList<int>{3} << QList<int>{1, 2, 3, 4, 5, 6} << 6 << QList<int>{};
    QTest::newRow("several: the one chosen") << several << QList<int>{2} << QList<int>{2} << 3 << QList<int>{3};
    QTest::newRow("several: others chosen stay")
        << several << QList<int>{2, 5, 4} << QList<int>{4} << 5 << QList<int>{2, 5};
    QTest::newRow("several: the nearest above") << several << QList<int>{2, 5} << QList<int>{5} << 2 << QList<int>{2};
    QTest::newRow("several: a row not current") << several << QList<int>{2, 5} << QList<int>{2} << 5 << QList<int>{5};
}

void TstFlexGrid::hiddenRowIsNeverChosen()
{
    QFETCH(int, how);
    QFETCH(QList<int>, chosen);
    QFETCH(QList<int>, hide);
    QFETCH(int, current);
    QFETCH(QList<int>, chosenAfter);
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 6, 3);
    g.setRowChoice(RowChoice(how));
    g.setWholeRowSelection(true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    for (qsizetype i = 0; i < chosen.size(); ++i)
        ClickGridCell(&g, chosen[i], 1, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    QCOMPARE(g.row(), chosen.last());
    for (int r : hide)
        g.setGridRowHidden(r, true);
    QCOMPARE(g.row(), current);
    QCOMPARE(g.selectedRows(), chosenAfter);
    QCOMPARE(g.selectedRow(), chosenAfter.contains(current) ? current : -1);
    // The keys go on from where the cursor stands.
    if (!chosenAfter.isEmpty() && current < 6 && !hide.contains(current + 1)) {
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), current + 1);
    }
}

void TstFlexGrid::frozenRowsStayInView()
{
    FlexGrid g;
    // Room beside the frozen columns for the first scrolling one.
    g.resize(500, 200);
    fill(g, 200, 12);
    for (int c = 0; c < 12; ++c) g.setColWidth(c, 1500);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTableView* top = g.frozenRowsView();
    QTableView* corner = g.frozenCornerView();
    QVERIFY(!top->isVisible());
    g.setFrozenRows(2);
    QCOMPARE(g.frozenRows(), 2);
    QVERIFY(top->isVisible());
    QVERIFY(!corner->isVisible());
    const int rowH = g.verticalHeader()->sectionSize(0);
    QCOMPARE(top->height(), g.horizontalHeader()->height() + 2 * rowH);
    QCOMPARE(top->width(), g.viewport()->width());
    // Up and down the frozen rows stay; sideways they follow the grid.
    g.verticalScrollBar()->setValue(100);
    QCOMPARE(top->verticalScrollBar()->value(), 0);
    QCOMPARE(top->indexAt(QPoint(5, 2)).row(), 0);
    g.horizontalScrollBar()->setValue(200);
    QCOMPARE(top->horizontalScrollBar()->value(), 200);
    // A row moved to is never left under the frozen rows.
    g.setFocus();
    g.setCurrentCell(150, 0);
    QVERIFY(g.visualRect(g.model()->index(149, 0)).top() >= 2 * rowH);
    const int topBefore = g.verticalScrollBar()->value();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.row(), 145);
    QVERIFY(g.visualRect(g.model()->index(144, 0)).top() >= 2 * rowH);
    QVERIFY(g.visualRect(g.model()->index(144, 0)).bottom() <= g.viewport()->height());
    QVERIFY(g.verticalScrollBar()->value() <= topBefore);
    // Going to a frozen row does not scroll the grid.
    const int v = g.verticalScrollBar()->value();
    g.setRow(1);
    QCOMPARE(g.verticalScrollBar()->value(), v);
    // A click on a frozen row moves the grid's row and is the grid's click.
    QSignalSpy clicks(&g, &FlexGrid::click);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, top->visualRect(g.model()->index(1, 4)).center());
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.col(), 4);
    QCOMPARE(clicks.count(), 1);
    // With frozen columns too, the corner keeps both.
    g.setFrozenCols(2);
    QVERIFY(corner->isVisible());
    QCOMPARE(corner->width(), 2 * TwipsToPx(1500));
    QCOMPARE(corner->height(), top->height());
    QVERIFY(corner->isColumnHidden(2));
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    QCOMPARE(corner->horizontalScrollBar()->value(), 0);
    // Hidden rows and heights follow; unfreezing hides both.
    g.setRowHeight(1, 600);
    QCOMPARE(top->rowHeight(0), TwipsToPx(600));
    QCOMPARE(top->height(), g.horizontalHeader()->height() + TwipsToPx(600) + rowH);
    g.setGridRowHidden(2, true);
    QVERIFY(top->isRowHidden(1));
    QCOMPARE(top->height(), g.horizontalHeader()->height() + TwipsToPx(600));
    g.setFrozenRows(0);
    QVERIFY(!top->isVisible());
    QVERIFY(!corner->isVisible());
    QVERIFY(g.frozenView()->isVisible());
}

void TstFlexGrid::autoSearchAndTopRow()
{
    FlexGrid g;
    g.resize(300, 150);
    g.setFormatString("代碼|說明");
    for (const char* s : {"APID", "ProcessType", "ProdList", "ServType", "UserID"})
        g.addItem(QString::fromLatin1(s) + "\tx");
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setRow(1);
    QTest::keyClicks(&g, "pr");
    QCOMPARE(g.row(), 1); // no search unless asked for
    g.setAutoSearch(true);
    QTest::keyClicks(&g, "pro");
    QCOMPARE(g.row(), 2);
    QTest::keyClicks(&g, "d");
    QCOMPARE(g.row(), 3);
    QTest::keyClicks(&g, "x"); // no match: the row stays
    QCOMPARE(g.row(), 3);

    FlexGrid big;
    big.resize(300, 200);
    fill(big, 100);
    big.show();
    QVERIFY(QTest::qWaitForWindowExposed(&big));
    QCOMPARE(big.topRow(), 1);
    big.setTopRow(11);
    QCOMPARE(big.topRow(), 11);
    big.setTopRow(1);
    QCOMPARE(big.topRow(), 1);
}

void TstFlexGrid::widthsAndAutoSize()
{
    FlexGrid g;
    g.setFormatString("短|一個相當長的欄位標題");
    g.addItem("a\tb");
    g.addItem("一段比標題還要長很多很多的內容文字\tc");
    g.setColWidth(0, 1140);
    QCOMPARE(g.columnWidth(0), TwipsToPx(1140));
    QCOMPARE(g.colWidth(0), 1140);
    g.autoSize(0, 1);
    const QFontMetrics fm(g.font());
    QVERIFY(g.columnWidth(0) >= fm.horizontalAdvance("一段比標題還要長很多很多的內容文字"));
    QVERIFY(g.columnWidth(1) >= QFontMetrics(g.horizontalHeader()->font()).horizontalAdvance("一個相當長的欄位標題"));
    QVERIFY(g.columnWidth(1) < g.columnWidth(0));
    // The operator's widening is the grid's width.
    g.horizontalHeader()->resizeSection(1, 200);
    QCOMPARE(g.colWidth(1), PxToTwips(200));
    g.setRowHeightMin(650);
    QVERIFY(g.rowHeight(1) >= 645);
    g.setFontSize(19.5);
    QCOMPARE(g.font().pointSizeF(), 19.5);
    g.setBackColor(QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(g.backColor(), QColor(0xE0, 0xE0, 0xE0));
}

void TstFlexGrid::autoSizeOverManyRows()
{
    // Among 30,000 short rows, the widest text of each column decides its
    // width wherever it lies: in the middle, the last row, or a row whose
    // own font is larger.
    FlexGrid g;
    GridModel& m = *g.grid();
    m.setFormatString("A|B|C");
    m.setRedraw(false);
    for (int r = 0; r < 30000; ++r)
        m.addRow({QString::number(r % 10), "x", "y"});
    m.setRedraw(true);
    const QString middle = QStringLiteral("一段在中間的很長很長的內容文字");
    const QString last = QStringLiteral("the last row holds the longest text of its column");
    m.setTextMatrix(15000, 0, middle);
    m.setTextMatrix(m.rows() - 1, 1, last);
    QFont big = g.font();
    big.setPointSizeF(big.pointSizeF() * 3);
    m.setTextMatrix(20000, 2, "yyyy");
    m.setCellFont(20000, 2, 20000, 2, big);
    g.autoSize(0, 2);
    const QFontMetrics fm(g.font());
    QVERIFY(g.columnWidth(0) >= fm.horizontalAdvance(middle));
    QVERIFY(g.columnWidth(1) >= fm.horizontalAdvance(last));
    QVERIFY(g.columnWidth(2) >= QFontMetrics(big).horizontalAdvance("yyyy"));
    QVERIFY(g.columnWidth(2) < fm.horizontalAdvance(last));
}

// The operator's font applied to a window whose list was fitted: the fitted
// columns show their texts whole in the new font; a column given its own
// width after fitting keeps it.
void TstFlexGrid::fittedColumnsFitAgainInANewFont()
{
    QWidget form;
    auto* g = new FlexGrid(&form);
    g->setObjectName(QStringLiteral("fgList"));
    g->resize(900, 300);
    GridModel& m = *g->grid();
    m.setFormatString(QStringLiteral("繳費單號|金額|備註"));
    m.addRow({QStringLiteral("20250101A0001"), QStringLiteral("1,200"), QStringLiteral("x")});
    m.addRow({QStringLiteral("20250131B0123"), QStringLiteral("34,500"), QStringLiteral("y")});
    g->autoSize(0, 2);
    g->setColWidth(2, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    ApplyFontValues(&form, false, QString(), QStringLiteral("14"));
    QCOMPARE(g->font().pointSizeF(), 14.0);
    const QFontMetrics cells(g->font());
    const QFontMetrics head(g->horizontalHeader()->font());
    for (int c = 0; c < 2; ++c) {
        QVERIFY2(g->columnWidth(c) >= head.horizontalAdvance(m.textMatrix(0, c)), qPrintable(m.textMatrix(0, c)));
        for (int r = 1; r < m.rows(); ++r)
            QVERIFY2(g->columnWidth(c) >= cells.horizontalAdvance(m.textMatrix(r, c)), qPrintable(m.textMatrix(r, c)));
    }
    QCOMPARE(g->colWidth(2), 600);
}

void TstFlexGrid::editChecks()
{
    FlexGrid g;
    g.resize(400, 300);
    fill(g, 5);
    g.setEditable(true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    int vetoRow = 2;
    connect(&g, &FlexGrid::beforeEdit, this, [&](int row, int, bool& cancel) { cancel = row == vetoRow; });
    connect(&g, &FlexGrid::validateEdit, this, [&](int, int, QString& text, bool& cancel) {
        cancel = text == "bad";
    });
    QSignalSpy after(&g, &FlexGrid::afterEdit);
    g.setFocus();
    g.setCurrentCell(1, 1);
    g.setRow(2);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(!g.isEditing()); // refused before editing
    g.setRow(3);
    g.setCol(1);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.isEditing());
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "bad");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g.isEditing());
    QCOMPARE(g.textMatrix(3, 1), QString("r3c1")); // refused text not written
    QCOMPARE(after.count(), 0);
    QTRY_VERIFY(!g.isEditing()); // the editor closes once the key is through
    QTest::keyClick(&g, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "good");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g.textMatrix(3, 1), QString("good"));
    QCOMPARE(after.count(), 1);
}

// Where refused edits are kept, the editor opened again is the same edit:
// the owner's before-edit step is not asked again (it would take the
// refusal's message away), and the next edit of the cell is a fresh one.
void TstFlexGrid::refusedEditKept()
{
    FlexGrid g;
    QVERIFY(showKeepingRefusals(g));
    int asked = 0;
    connect(&g, &FlexGrid::beforeEdit, this, [&](int, int, bool&) { ++asked; });
    connect(&g, &FlexGrid::validateEdit, this, [&](int, int, QString& text, bool& cancel) { cancel = text == "bad"; });
    g.setFocus();
    g.setCurrentCell(2, 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(g.isEditing() && editor);
    QCOMPARE(asked, 1);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "bad");
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 5; ++i) // the commit, then the editor opened again
        QCoreApplication::processEvents();
    QVERIFY(g.isEditing());
    editor = QApplication::focusWidget();
    QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QString("bad"));
    QCOMPARE(asked, 1);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "good");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g.textMatrix(2, 1), QString("good"));
    QTRY_VERIFY(!g.isEditing());
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.isEditing());
    QCOMPARE(asked, 2);
}

// A refused edit stands from its refusal (in its editor, which Enter left
// open, or already while its editor is about to open again after the
// cursor moved off the cell) until it is taken, given up with Esc or
// cancelEdit, ended by the check, or its cell is cleared or cut; a click
// elsewhere refuses it again and it stands on.
void TstFlexGrid::refusedEditStands_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("moved"); // refused as Down moved the cursor, not with Enter
    QTest::addColumn<bool>("stands");
    QTest::addColumn<QString>("cell");
    QTest::newRow("taken") << "good" << false << false << "good";
    QTest::newRow("Esc") << "esc" << false << false << "r2c1";
    QTest::newRow("ended by the check") << "end" << false << false << "r2c1";
    QTest::newRow("cancelEdit") << "cancel" << false << false << "r2c1";
    QTest::newRow("cancelEdit before it opens again") << "cancel" << true << false << "r2c1";
    QTest::newRow("grid cleared") << "clear" << true << false << "";
    QTest::newRow("rows cut") << "cut" << false << false << "";
    QTest::newRow("a click on another cell") << "click" << false << true << "r2c1";
    QTest::newRow("moved, then taken") << "good" << true << false << "good";
}

void TstFlexGrid::refusedEditStands()
{
    QFETCH(QString, then);
    QFETCH(bool, moved);
    QFETCH(bool, stands);
    QFETCH(QString, cell);
    FlexGrid g;
    QVERIFY(showKeepingRefusals(g));
    connect(&g, &FlexGrid::validateEdit, this, [&](int, int, QString& text, bool& cancel) {
        cancel = text == "bad" || text == "end";
        if (text == "end")
            g.endRefusedEdit();
    });
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto typeOver = [](const QString& text, Qt::Key leave = Qt::Key_Return) {
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, leave);
    };
    g.setFocus();
    g.setCurrentCell(2, 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.isEditing());
    QVERIFY(!g.hasRefusedEdit());
    typeOver("bad", moved ? Qt::Key_Down : Qt::Key_Return);
    if (!moved)
        QCoreApplication::processEvents(); // Enter's commit (a move commits at once)
    QVERIFY(g.hasRefusedEdit());
    // Enter leaves the refused edit in its editor; the cursor moved off
    // the cell closed it, and it opens again.
    QCOMPARE(g.isEditing(), !moved);
    if (moved && then == "good") {
        settle();
        QVERIFY(g.isEditing());
        QVERIFY(g.hasRefusedEdit());
        QCOMPARE(g.row(), 2);
    }
    if (then == "esc") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (then == "good" || then == "end") {
        typeOver(then);
    } else if (then == "cancel") {
        g.cancelEdit();
    } else if (then == "clear") {
        g.clear();
    } else if (then == "cut") {
        g.setRows(2);
    } else if (then == "click") {
        const QRect other = g.visualRect(g.model()->index(0, 2));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, other.center());
    }
    settle();
    QCOMPARE(g.hasRefusedEdit(), stands);
    QCOMPARE(g.isEditing(), stands);
    QCOMPARE(g.textMatrix(2, 1), cell);
    if (stands) {
        QCOMPARE(g.row(), 2);
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QString("bad"));
    }
}

// The clerk types a value the check refuses and, before the refusal is
// through, the window system has more clicks queued: a double click on
// another cell (its first press ends the edit), or Enter and then a click
// on another cell or on a button that loads the grid anew. The check says
// why on the status line and the clicks come after it, each on a grid in a
// sound state: the refused value stands in its cell's editor again (a
// button that checks the field left does nothing meanwhile), or a button
// that checks nothing gave it up and the reload went ahead.
void TstFlexGrid::clicksQueuedDuringARefusal_data()
{
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("click"); // "double": another cell, double; "cell": another cell; "reload"
    QTest::addColumn<bool>("checking"); // the reload button checks the field left
    QTest::addColumn<bool>("stands");
    QTest::newRow("double click on another cell") << false << "double" << true << true;
    QTest::newRow("Enter, a click on another cell") << true << "cell" << true << true;
    QTest::newRow("Enter, a double click on another cell") << true << "double" << true << true;
    QTest::newRow("Enter, a button that loads the grid anew") << true << "reload" << true << true;
    QTest::newRow("Enter, the grid loaded anew unchecked") << true << "reload" << false << false;
}

void TstFlexGrid::clicksQueuedDuringARefusal()
{
    QFETCH(bool, enter);
    QFETCH(QString, click);
    QFETCH(bool, checking);
    QFETCH(bool, stands);
    ScriptedUi ui;
    QWidget window;
    auto* g = new FlexGrid(&window);
    auto* panel = new ElasticPanel(&window);
    panel->setMinimumHeight(20);
    auto* reload = new QPushButton(QStringLiteral("查詢"), &window);
    reload->setProperty("CausesValidation", checking);
    auto* v = new QVBoxLayout(&window);
    v->addWidget(g, 1);
    v->addWidget(panel);
    v->addWidget(reload);
    fill(*g, 3);
    g->setEditable(true);
    g->setKeepRefusedEdit(true);
    connect(reload, &QPushButton::clicked, g, [g] {
        g->setRows(1);
        fill(*g, 4);
    });
    int checks = 0;
    connect(g, &FlexGrid::validateEdit, this, [&](int, int, QString& text, bool& cancel) {
        ++checks;
        cancel = text == "bad";
        if (cancel)
            DispElaMsg(*panel, QStringLiteral("必需為數字"));
    });
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* editor = TypeOverCell(g, 2, 1, QStringLiteral("bad"));
    QVERIFY(editor);
    if (enter)
        QTest::keyClick(editor, Qt::Key_Return);
    if (click == "double")
        QueueCellDoubleClick(g, 3, 1);
    else if (click == "cell")
        QueueCellClick(g, 3, 1);
    else
        QueueClick(reload);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // Why it was refused stands with the refusal.
    QCOMPARE(panel->caption(), stands ? QStringLiteral("必需為數字") : QString());
    QVERIFY(checks >= 1);
    QCOMPARE(g->hasRefusedEdit(), stands);
    QCOMPARE(g->isEditing(), stands);
    QCOMPARE(g->textMatrix(2, 1), QString("r2c1"));
    QCOMPARE(g->textMatrix(3, 1), QString("r3c1"));
    if (stands) {
        QCOMPARE(g->row(), 2);
        QCOMPARE(g->col(), 1);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QCOMPARE(line->text(), QString("bad"));
    } else {
        QCOMPARE(g->rows(), 5);
    }
}

void TstFlexGrid::panelCaptionAndGauge()
{
    QWidget host;
    host.resize(300, 100);
    auto* p = new ElasticPanel(&host);
    p->setFillParent(true);
    auto* child = new FlexGrid(p);
    child->setGeometry(400, 0, 50, 20);
    QCOMPARE(child->parentWidget(), p);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(p->geometry(), host.contentsRect());
    host.resize(500, 120);
    QCOMPARE(p->size(), QSize(500, 120));
    p->setCaption("資料已存檔");
    QCOMPARE(p->caption(), QString("資料已存檔"));
    p->setFloodPercent(150);
    QCOMPARE(p->floodPercent(), 100);
    p->setFloodPercent(-5);
    QCOMPARE(p->floodPercent(), 0);
    p->setBackColor(Qt::yellow);
    QCOMPARE(p->backColor(), QColor(Qt::yellow));
    p->setFloodPercent(50);
    QImage img = p->grab().toImage();
    QCOMPARE(img.pixelColor(5, 60), p->floodColor());
    QCOMPARE(img.pixelColor(img.width() - 5, 60), QColor(Qt::yellow));
}

void TstFlexGrid::headerHeightAsPlainHeader_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QStringList>("fixedRows"); // format strings, one per fixed row
    QTest::addColumn<int>("sectionFontPoints"); // a font of its own on column 1; 0: none

    const QString ming = QStringLiteral("新細明體");
    const QString kai = QStringLiteral("標楷體");
    QTest::newRow("Chinese") << ming << 12.0 << false << QStringList{"客戶名稱|電話|金額(元)"} << 0;
    QTest::newRow("Latin") << ming << 12.0 << false << QStringList{"Name|Phone|Ag"} << 0;
    QTest::newRow("Chinese and Latin") << ming << 12.0 << false << QStringList{"Name|客戶|No."} << 0;
    QTest::newRow("empty") << ming << 12.0 << false << QStringList{"||"} << 0;
    QTest::newRow("two lines") << ming << 12.0 << false << QStringList{"單號|日期|Qty", "No.|Date|數量"} << 0;
    QTest::newRow("two lines, one empty") << ming << 12.0 << false << QStringList{"單號|日期", "|"} << 0;
    QTest::newRow("bold") << ming << 12.0 << true << QStringList{"客戶名稱|Name"} << 0;
    QTest::newRow("bigger") << kai << 20.0 << false << QStringList{"客戶名稱|Name|"} << 0;
    QTest::newRow("small") << ming << 9.0 << false << QStringList{"客戶|Ag"} << 0;
    QTest::newRow("section font") << ming << 12.0 << false << QStringList{"客戶|電話|Name"} << 18;
    QTest::newRow("application font") << QString() << 0.0 << false << QStringList{"客戶|Name"} << 0;
}

// The grid's header measures its texts once and keeps the sizes; the height
// it asks for is the one a plain header gives for the same texts and font.
void TstFlexGrid::headerHeightAsPlainHeader()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QStringList, fixedRows);
    QFETCH(int, sectionFontPoints);

    FlexGrid g;
    if (!family.isEmpty()) {
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        g.setFont(f);
    }
    g.setFormatString(fixedRows.first());
    g.setFixedRows(int(fixedRows.size()));
    for (int r = 1; r < fixedRows.size(); ++r) {
        const QStringList texts = fixedRows.at(r).split('|');
        for (int c = 0; c < texts.size(); ++c)
            g.setTextMatrix(r, c, texts.at(c));
    }
    if (sectionFontPoints > 0) {
        QFont f(QStringLiteral("標楷體"));
        f.setPointSize(sectionFontPoints);
        g.grid()->setCellFont(0, 1, 0, 1, f);
    }
    g.addItem("a\tb\tc");
    const QSize plain = plainHeaderHint(g);
    QVERIFY(plain.height() > 0);
    QCOMPARE(g.horizontalHeader()->sizeHint(), plain);
    // Asked again (the sizes kept), the same.
    QCOMPARE(g.horizontalHeader()->sizeHint(), plain);

    // As laid out, next to a plain table over the same model.
    QTableView table;
    table.setFont(g.font());
    table.setModel(g.grid());
    g.resize(400, 200);
    table.resize(400, 200);
    g.show();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(g.horizontalHeader()->height(), table.horizontalHeader()->height());
    QCOMPARE(g.rowHeight(0), PxToTwips(table.horizontalHeader()->height()));
    // The frozen columns' own header (the other columns hidden in it) asks
    // for what a plain one does, and is as high as the grid's.
    g.setFixedCols(1);
    QHeaderView* frozen = g.frozenView()->horizontalHeader();
    QHeaderView plainFrozen(Qt::Horizontal);
    plainFrozen.setFont(frozen->font());
    plainFrozen.setModel(g.grid());
    for (int c = 0; c < frozen->count(); ++c)
        plainFrozen.setSectionHidden(c, frozen->isSectionHidden(c));
    QCOMPARE(frozen->sizeHint(), plainFrozen.sizeHint());
    QCOMPARE(frozen->height(), g.horizontalHeader()->height());
}

void TstFlexGrid::headerHeightFollowsChanges()
{
    FlexGrid g;
    QFont f(QStringLiteral("新細明體"));
    f.setPointSize(12);
    g.setFont(f);
    g.setFormatString("Name|Phone");
    g.resize(400, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const int latin = g.horizontalHeader()->height();
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHeaderHint(g));

    // A bigger font: the texts measured again.
    g.setFontSize(20);
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHeaderHint(g));
    QTRY_VERIFY(g.horizontalHeader()->height() > latin);
    g.setFontSize(12);
    QTRY_COMPARE(g.horizontalHeader()->height(), latin);

    // New header texts, then a second fixed row.
    g.setFormatString("客戶名稱|電話|地址");
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHeaderHint(g));
    QCoreApplication::processEvents();
    const int chinese = g.horizontalHeader()->height();
    g.setFixedRows(2);
    g.setTextMatrix(1, 0, "代號");
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHeaderHint(g));
    // The view lays itself out again after the new texts (not at once).
    QTRY_VERIFY(g.horizontalHeader()->height() > chinese);
    g.setFormatString("Name|Phone");
    g.setFixedRows(1);
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHeaderHint(g));
    QTRY_COMPARE(g.horizontalHeader()->height(), latin);

    // The header's own style: measured again in it.
    QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"));
    QVERIFY(windows);
    g.horizontalHeader()->setStyle(windows);
    QHeaderView plain(Qt::Horizontal);
    plain.setStyle(windows);
    plain.setFont(g.horizontalHeader()->font());
    plain.setModel(g.grid());
    QCOMPARE(g.horizontalHeader()->sizeHint(), plain.sizeHint());
    g.horizontalHeader()->setStyle(nullptr);
    plain.setStyle(nullptr);
    delete windows;
}

// The frozen columns' header keeps its sizes with the grid's header (the
// same texts in the same font); given a font of its own it measures in
// that font, and the grid's header, asked again, in its own.
void TstFlexGrid::frozenHeaderInItsOwnFont()
{
    FlexGrid g;
    QFont f(QStringLiteral("新細明體"));
    f.setPointSize(12);
    g.setFont(f);
    g.setFormatString("客戶名稱|電話|Name");
    g.addItem("a\tb\tc");
    g.setFixedCols(1);
    QHeaderView* frozen = g.frozenView()->horizontalHeader();
    const auto plainHint = [&g](const QHeaderView* h) {
        QHeaderView plain(Qt::Horizontal);
        plain.setFont(h->font());
        plain.setModel(g.grid());
        for (int c = 0; c < h->count(); ++c)
            plain.setSectionHidden(c, h->isSectionHidden(c));
        return plain.sizeHint();
    };
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHint(g.horizontalHeader()));
    QCOMPARE(frozen->sizeHint(), plainHint(frozen));

    QFont big = f;
    big.setPointSize(20);
    frozen->setFont(big);
    const QSize bigHint = frozen->sizeHint();
    QCOMPARE(bigHint, plainHint(frozen));
    QVERIFY(bigHint.height() > g.horizontalHeader()->sizeHint().height());
    // The grid's header measured again (its font set anew), then the frozen one.
    g.horizontalHeader()->setFont(f);
    QCOMPARE(g.horizontalHeader()->sizeHint(), plainHint(g.horizontalHeader()));
    frozen->setFont(f);
    frozen->setFont(big);
    QCOMPARE(frozen->sizeHint(), bigHint);
}

QTEST_MAIN(TstFlexGrid)
#include "tst_flexgrid.moc"
