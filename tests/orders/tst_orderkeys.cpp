// The order window under the operator's keys and clicks: Escape keeps the
// typed order, the rest of a double click that picked a name in a picker
// over the window never reaches the order grid below, a refused quantity
// keeps its message while its editor is open again and stops 新增 and 更新
// while it stands, and the shared window opened for another order starts
// without the last one's message.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmCombo.h"
#include "orders/OrderRules.h"
#include "orders/fmOrder.h"
#include "CentralFixture.h"
#include "ApartClicks.h"
#include "QueuedClicks.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "WindowSystemKeys.h"

#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QRegularExpression>
#include <QTest>

using namespace OrderRules;

namespace {

using Fixture = OrderFixture;

QPoint cellCentre(FlexGrid* g, int gridRow, int col)
{
    const QModelIndex i = g->model()->index(gridRow - g->fixedRows(), col);
    return g->visualRect(i).center();
}

// The queued steps of an edit (the commit after Enter, the editor a
// refusal opens again) run.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Typing into the quantity of a row as the operator does: a click on the
// cell, the first key opens the editor, the others go to it, then Enter.
void typeQuantity(fmOrder& form, int row, const QString& text)
{
    ClickGridCell(form.fgList, row, ColQty);
    QTest::keyClicks(form.fgList, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

// Three products at 10 in the catalogue.
void threeProducts(CentralFixture& f)
{
    for (int i = 1; i <= 3; ++i)
        f.code(QStringLiteral("ProdList"), QStringLiteral("P0%1").arg(i), QStringLiteral("item %1").arg(i),
               QStringLiteral("10"));
}

// 4 of the first product, then "9x" typed over the second's quantity and
// left in its editor.
void typeABadSecondQuantity(fmOrder& form)
{
    typeQuantity(form, 1, QStringLiteral("4"));
    ClickGridCell(form.fgList, 2, ColQty);
    QTest::keyClicks(form.fgList, QStringLiteral("9"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
}

// 修改訂單: the shared window loaded with the order and shown in front.
bool showOrder(fmOrder& form, const QString& orderNo)
{
    form.loadOrder(orderNo);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// 訂購耗材 for store S1 of company A: a new order on its window, shown in front.
bool showNewOrder(fmOrder& form)
{
    form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Two products, and an order of 5 of the first for each of the companies A
// and B, saved as the day's -001 and -002; false when one was not saved.
bool saveOrdersOfAAndB(CentralFixture& f)
{
    f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), QStringLiteral("10"));
    f.code(QStringLiteral("ProdList"), QStringLiteral("P02"), QStringLiteral("item 2"), QStringLiteral("20"));
    for (const QString& corp : {QStringLiteral("A"), QStringLiteral("B")}) {
        fmOrder form(*f.conn);
        form.loadNew(corp, QString(), QString(), QString());
        QString typed = QStringLiteral("5");
        bool cancel = false;
        form.fgList_ValidateEdit(1, ColQty, typed, cancel);
        form.grid().setTextMatrix(1, ColQty, typed);
        form.cmdAddNew_Click();
        if (!form.isHidden())
            return false;
    }
    return true;
}

} // namespace

class TestOrderKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    // Escape on the grid, in 備註 or on the window: the window stays with
    // the typed quantity and remark.
    void escapeKeepsTheOrder_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("grid") << "fgList";
        QTest::newRow("remark") << "txtRemark";
        QTest::newRow("customer") << "txtCorpName";
    }
    void escapeKeepsTheOrder()
    {
        QFETCH(QString, where);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), QStringLiteral("10"));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QString typed = QStringLiteral("6");
        bool cancel = false;
        form.fgList_ValidateEdit(1, ColQty, typed, cancel);
        QVERIFY(!cancel);
        form.grid().setTextMatrix(1, ColQty, typed);
        form.txtRemark->setText(QStringLiteral("急件"));
        QWidget* target = form.findChild<QWidget*>(where);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(form.isVisible());
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("6"));
        QCOMPARE(form.txtRemark->text(), QStringLiteral("急件"));
    }

    // A double click on a name in the picker: the first click picks and
    // closes the picker, the rest lands where the picker was, on the
    // quantity of the current line; that line keeps its 6.
    void pickerDoubleClickStaysInThePicker()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), QStringLiteral("10"));
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("P01"), QStringLiteral("6"), QString());
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.grid().setTextMatrix(1, ColQty, QStringLiteral("6"));
        form.grid().setCurrentCell(1, ColQty);

        frmCombo picker(&form);
        GridModel& list = frmCombo::list();
        list.setRows(1);
        list.addRow({QStringLiteral("amy")});
        list.addRow({QStringLiteral("ben")});
        picker.prepare({});
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        FlexGrid* names = picker.fgCode();
        QPoint at = cellCentre(names, 1, 0);
        // The picker over the window, its first name over the line's quantity.
        const QPoint qty = cellCentre(form.fgList, 1, ColQty);
        picker.move(picker.pos() + form.fgList->viewport()->mapToGlobal(qty) - names->viewport()->mapToGlobal(at));
        QCoreApplication::processEvents();
        at = names->viewport()->mapFromGlobal(form.fgList->viewport()->mapToGlobal(qty));
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!picker.isVisible());
        QVERIFY(picker.answer().ok);

        // The second press of the double click, at the same place on the screen.
        QWidget* below = form.fgList->viewport();
        QTest::mousePress(below, Qt::LeftButton, {}, qty);
        QTest::mouseDClick(below, Qt::LeftButton, {}, qty);
        QTest::mouseRelease(below, Qt::LeftButton, {}, qty);
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("6"));

        // A double click of its own on the grid still adds a pack.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mousePress(below, Qt::LeftButton, {}, qty);
        QTest::mouseRelease(below, Qt::LeftButton, {}, qty);
        QTest::mouseDClick(below, Qt::LeftButton, {}, qty);
        QTest::mouseRelease(below, Qt::LeftButton, {}, qty);
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("12"));
    }

    // A refused quantity: the editor opens again with what was typed, and
    // the refusal's message stays on the status line beside it.
    void refusedQuantityKeepsItsMessage_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "10"
                                 << "abc"
                                 << "數量只可以為數字";
        QTest::newRow("price finer than the hundredth") << "0.125"
                                                        << "8"
                                                        << "單價超過兩位小數,請先修正耗材價格";
    }
    void refusedQuantityKeepsItsMessage()
    {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), price);
        f.code(QStringLiteral("ProdList"), QStringLiteral("P02"), QStringLiteral("item 2"), QStringLiteral("10"));
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        typeQuantity(form, 1, typed);
        QVERIFY(form.fgList->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);
        QCOMPARE(form.elaMsg->caption(), message);
        QVERIFY(form.grid().textMatrix(1, ColQty).isEmpty());
        // Mended in the editor: taken, and the next edit starts with a clean line.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QVERIFY(!form.fgList->isEditing());
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("0"));
        typeQuantity(form, 2, QStringLiteral("3"));
        QCOMPARE(form.grid().textMatrix(2, ColQty), QStringLiteral("3"));
        QVERIFY(form.elaMsg->caption().isEmpty());
    }

    // Why a quantity was refused leaves the status line once a quantity is
    // taken in its editor, or when Esc gives the refused one up.
    void refusedQuantityMessageLeaves_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("then"); // typed over the refused text with Enter; "" for Esc
        QTest::addColumn<QString>("qty");
        QTest::newRow("letters, then Esc") << "10"
                                           << "abc"
                                           << "數量只可以為數字"
                                           << ""
                                           << "";
        QTest::newRow("letters, then mended") << "10"
                                              << "abc"
                                              << "數量只可以為數字"
                                              << "3"
                                              << "3";
        QTest::newRow("amount past its column, then Esc") << "9"
                                                          << "2147483647"
                                                          << "金額超出範圍"
                                                          << ""
                                                          << "";
        QTest::newRow("amount past its column, then mended") << "9"
                                                             << "2147483647"
                                                             << "金額超出範圍"
                                                             << "2"
                                                             << "2";
    }
    void refusedQuantityMessageLeaves()
    {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, then);
        QFETCH(QString, qty);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), price);
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        typeQuantity(form, 1, typed);
        QCOMPARE(form.elaMsg->caption(), message);
        QVERIFY(form.fgList->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        TypeOverOrGiveUp(editor, then);
        settle();
        QVERIFY(!form.fgList->isEditing());
        QVERIFY(form.isVisible());
        QCOMPARE(form.grid().textMatrix(1, ColQty), qty);
        QCOMPARE(form.elaMsg->caption(), QString());
    }

    // A refused quantity stands in its editor: 新增 or 更新 writes nothing
    // and says the refusal again. Esc in that editor puts the cell back and
    // ends the refusal: the order is saved with its other lines.
    void refusedQuantityStopsTheSave_data()
    {
        QTest::addColumn<bool>("existing"); // 更新 on a loaded order, else 新增
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // the typed text taken with Enter, else left in its editor
        QTest::addColumn<bool>("escape"); // then Esc in the refused editor
        QTest::addColumn<QString>("message"); // empty: saved
        for (bool existing : {false, true}) {
            const char* how = existing ? "update" : "new";
            QTest::addRow("%s: letters", how) << existing << "abc" << true << false << "數量只可以為數字";
            QTest::addRow("%s: past the range", how) << existing << "2147483648" << true << false << "數量超出範圍";
            QTest::addRow("%s: letters never taken", how) << existing << "abc" << false << false << "數量只可以為數字";
            QTest::addRow("%s: refused, then Esc", how) << existing << "abc" << true << true << "";
        }
    }
    void refusedQuantityStopsTheSave()
    {
        QFETCH(bool, existing);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(bool, escape);
        QFETCH(QString, message);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), QStringLiteral("10"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P02"), QStringLiteral("item 2"), QStringLiteral("20"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P03"), QStringLiteral("item 3"), QStringLiteral("30"));
        const QString orderNo = dayKey(QDate::currentDate()) + QStringLiteral("-001");
        if (existing) {
            fmOrder first(*f.conn);
            first.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
            for (int row : {1, 2}) {
                QString qty = QString::number(row + 1);
                bool cancel = false;
                first.fgList_ValidateEdit(row, ColQty, qty, cancel);
                first.grid().setTextMatrix(row, ColQty, qty);
            }
            first.cmdAddNew_Click();
            QVERIFY(first.isHidden());
            QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("80"));
        }
        const int questionsBefore = m_env->ui().count(QStringLiteral("question"));
        fmOrder form(*f.conn);
        if (existing)
            form.loadOrder(orderNo);
        else
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        typeQuantity(form, 1, QStringLiteral("4"));
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("4"));
        ClickGridCell(form.fgList, 3, ColQty);
        QTest::keyClicks(form.fgList, typed.left(1));
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        if (enter) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            QCOMPARE(form.elaMsg->caption(), escape ? QStringLiteral("數量只可以為數字") : message);
        }
        QVERIFY(form.fgList->isEditing());
        if (escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            QVERIFY(!form.fgList->isEditing());
            QVERIFY(form.grid().textMatrix(3, ColQty).isEmpty());
        }
        QTest::mouseClick(existing ? form.cmdUPD : form.cmdAddNew, Qt::LeftButton);
        settle();
        const QString lines = QStringLiteral("SELECT COUNT(*) FROM PM_I");
        const QString p01 = QStringLiteral("SELECT Qty FROM PM_I WHERE STKNo = 'P01'");
        if (message.isEmpty()) {
            QVERIFY(form.isHidden());
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("1"));
            QCOMPARE(f.one(p01), QStringLiteral("4"));
            QCOMPARE(f.one(lines), existing ? QStringLiteral("2") : QStringLiteral("1"));
            QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")),
                     existing ? QStringLiteral("100") : QStringLiteral("40"));
            return;
        }
        // Nothing written, nothing asked; the refused text stays in its editor.
        QVERIFY(form.isVisible());
        QCOMPARE(form.elaMsg->caption(), message);
        QCOMPARE(m_env->ui().count(QStringLiteral("question")), questionsBefore);
        if (existing) {
            QCOMPARE(f.one(p01), QStringLiteral("2"));
            QCOMPARE(f.one(lines), QStringLiteral("2"));
            QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("80"));
        } else {
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
            QCOMPARE(f.one(lines), QStringLiteral("0"));
        }
        QVERIFY(form.fgList->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);
    }

    // 離開 does not check the quantity being typed: a click on it, as a
    // window system delivers it, closes the window whether the quantity was
    // refused already (Enter) or is refused as its editor is left, and
    // nothing is saved.
    void exitLeavesARefusedQuantity_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("refused with Enter") << true;
        QTest::newRow("left in its editor") << false;
    }
    void exitLeavesARefusedQuantity()
    {
        QFETCH(bool, enter);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("item 1"), QStringLiteral("10"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P02"), QStringLiteral("item 2"), QStringLiteral("20"));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        typeQuantity(form, 1, QStringLiteral("4"));
        ClickGridCell(form.fgList, 2, ColQty);
        QTest::keyClicks(form.fgList, QStringLiteral("a"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bc"));
        ClickAwayFromEdit(form.fgList, form.cmdCancel, enter);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(form.grid().textMatrix(2, ColQty).isEmpty());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
    }

    // A quantity the order form refuses on a new order, and clicks that come
    // while the refusal is said: a double click on another line's quantity
    // (its first press ends the edit), or Enter and a click on another line.
    // The refusal is said, then the clicks come, on a sound window: the
    // refused quantity stands in its editor again, the lines typed before are
    // all there, and the order saves once it is mended.
    void clicksQueuedDuringARefusal_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double click on another line") << false << true;
        QTest::newRow("Enter, a click on another line") << true << false;
        QTest::newRow("Enter, a double click on another line") << true << true;
    }
    void clicksQueuedDuringARefusal()
    {
        QFETCH(bool, enter);
        QFETCH(bool, doubleClick);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot filter events")));
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        threeProducts(f);
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        typeABadSecondQuantity(form);
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Within a fifth of a second, while the refusal is said.
        const int soon = enter ? 50 : 0;
        if (doubleClick)
            CellDoubleClickIn(soon, form.fgList, 3, ColQty);
        else
            CellClickIn(soon, form.fgList, 3, ColQty);
        QVERIFY(AwaitClicks());
        QVERIFY(form.isVisible());
        QVERIFY(!form.elaMsg->caption().isEmpty());
        QVERIFY(form.fgList->hasRefusedEdit());
        QCOMPARE(form.fgList->row(), 2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("9x"));
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("4"));
        QVERIFY(form.grid().textMatrix(2, ColQty).isEmpty());
        // Mended, and the order saves with both lines.
        TypeOverOrGiveUp(editor, QStringLiteral("9"));
        settle();
        QVERIFY(!form.fgList->hasRefusedEdit());
        QCOMPARE(form.grid().textMatrix(2, ColQty), QStringLiteral("9"));
        m_env->ui().answer(QStringLiteral("question"), true); // a small order: saved all the same
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        QVERIFY(form.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE Qty IN (4, 9)")), QStringLiteral("2"));
    }

    // A quantity refused ("9x" and Enter), then a double click on 客服人員
    // within a fifth of a second or half a second later. The refused
    // quantity keeps the keys as a box's refused value does: no staff picker
    // opens and the focus stays in the quantity's editor, where Esc gives
    // the quantity up or what is typed next takes its place; the order then
    // saves with the lines as typed.
    void doubleClickElsewhereWhileAQuantityIsRefused_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("then"); // typed over the refused quantity; "" for Esc
        for (int ms : {40, 500}) {
            QTest::addRow("%d ms later, then Esc", ms) << ms << "";
            QTest::addRow("%d ms later, then typed", ms) << ms << "7";
        }
    }
    void doubleClickElsewhereWhileAQuantityIsRefused()
    {
        QFETCH(int, ms);
        QFETCH(QString, then);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        threeProducts(f);
        f.code(QStringLiteral("UserID"), QStringLiteral("U1"), QStringLiteral("amy"), QString());
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        typeABadSecondQuantity(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        DoubleClickIn(ms, form.txtUser);
        QVERIFY(AwaitClicks());
        settle();
        QCOMPARE(m_env->ui().count(QStringLiteral("frmCombo")), 0);
        QVERIFY(form.fgList->hasRefusedEdit());
        QCOMPARE(form.fgList->row(), 2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && form.fgList->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("9x"));
        if (then.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Escape);
            settle();
            QVERIFY(!form.fgList->isEditing());
            QVERIFY(!form.fgList->hasRefusedEdit());
        } else {
            QTest::keyClicks(editor, then);
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
            QVERIFY(!form.fgList->hasRefusedEdit());
        }
        QCOMPARE(form.grid().textMatrix(2, ColQty), then);
        m_env->ui().answer(QStringLiteral("question"), true); // a small order: saved all the same
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        QVERIFY(form.isHidden());
        const QString lines = QString::number(then.isEmpty() ? 1 : 2);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), lines);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE Qty IN (4, 7)")), lines);
    }

    // The shared window: an update refused for one order, 離開, then another
    // untouched order opened on the same window shows no old message.
    void sharedWindowStartsClean()
    {
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(saveOrdersOfAAndB(f));
        const QString day = dayKey(QDate::currentDate());
        fmOrder shared(*f.conn);
        QVERIFY(showOrder(shared, day + QStringLiteral("-001")));
        // Shipped meanwhile by another operator.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE PM_H SET SendDate = %1 WHERE OrderNo = %2")
                                    .arg(QuotDate(QStringLiteral("2024/05/06")), Quot(day + QStringLiteral("-001")))));
        typeQuantity(shared, 2, QStringLiteral("4"));
        QTest::mouseClick(shared.cmdUPD, Qt::LeftButton);
        QCOMPARE(shared.elaMsg->caption(), QStringLiteral("此訂單已被其他人員出貨或修改,未更新,請重新查詢"));
        QTest::mouseClick(shared.cmdCancel, Qt::LeftButton);
        QVERIFY(shared.isHidden());
        // 修改訂單 on the other order: the same window, loaded and shown again.
        QVERIFY(showOrder(shared, day + QStringLiteral("-002")));
        QCOMPARE(shared.txtCorpName->text(), QStringLiteral("B"));
        QVERIFY(shared.elaMsg->caption().isEmpty());
    }

    // The shared window left (離開 or the close box) while a quantity stood
    // refused, then opened for another order: no editor of the last order is
    // left open, nothing stands refused, and 更新 writes the order.
    void sharedWindowDropsARefusedEdit_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("離開") << false;
        QTest::newRow("close box") << true;
    }
    void sharedWindowDropsARefusedEdit()
    {
        QFETCH(bool, closeBox);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(saveOrdersOfAAndB(f));
        const QString day = dayKey(QDate::currentDate());
        fmOrder shared(*f.conn);
        QVERIFY(showOrder(shared, day + QStringLiteral("-001")));
        typeQuantity(shared, 2, QStringLiteral("abc"));
        QVERIFY(shared.fgList->isEditing());
        if (closeBox)
            shared.close();
        else
            QTest::mouseClick(shared.cmdCancel, Qt::LeftButton);
        settle();
        QVERIFY(shared.isHidden());

        QVERIFY(showOrder(shared, day + QStringLiteral("-002")));
        settle();
        QVERIFY(!shared.fgList->isEditing());
        QVERIFY(shared.elaMsg->caption().isEmpty());
        typeQuantity(shared, 2, QStringLiteral("4"));
        QCOMPARE(shared.grid().textMatrix(2, ColQty), QStringLiteral("4"));
        QTest::mouseClick(shared.cmdUPD, Qt::LeftButton);
        settle();
        QVERIFY(shared.isHidden());
        const QString b = Quot(day + QStringLiteral("-002"));
        QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE OrderNo = %1 AND STKNo = 'P02'").arg(b)),
                 QStringLiteral("4"));
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H WHERE OrderNo = %1").arg(b)), QStringLiteral("130"));
        // The first order as it was.
        const QString a = Quot(day + QStringLiteral("-001"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE OrderNo = %1").arg(a)), QStringLiteral("1"));
    }

    // Quantities typed with Enter as the window system hands the keys over:
    // the Enter that takes a quantity is the cell's alone, and goes on to the
    // next line's quantity; it presses no button of the window (客戶叫貨記錄
    // is its first), and the quantity typed next lands on the next line.
    void quantityEnterGoesOnToTheNextLine_data()
    {
        QTest::addColumn<int>("first"); // the line typed on first
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("two lines") << 1 << QStringList{"20", "5"};
        QTest::newRow("three lines, from the first") << 1 << QStringList{"7", "30", "4"};
        QTest::newRow("from the second") << 2 << QStringList{"12", "3"};
    }
    void quantityEnterGoesOnToTheNextLine()
    {
        QFETCH(int, first);
        QFETCH(QStringList, typed);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        threeProducts(f);
        f.code(QStringLiteral("ProdList"), QStringLiteral("P04"), QStringLiteral("item 4"), QStringLiteral("10"));
        ScriptedUi& ui = m_env->ui();
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        ClickGridCell(form.fgList, first, ColQty);
        for (int i = 0; i < typed.size(); ++i) {
            WindowKeyClicks(&form, typed.at(i));
            WindowKeyClick(&form, Qt::Key_Return, {}, QStringLiteral("\r"));
            QTRY_COMPARE_WITH_TIMEOUT(form.grid().textMatrix(first + i, ColQty), typed.at(i), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(form.grid().row(), first + i + 1, 5000);
            QCOMPARE(form.grid().col(), int(ColQty));
            QCOMPARE(QApplication::focusWidget(), form.fgList);
        }
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);
        int amount = 0;
        for (const QString& q : typed)
            amount += q.toInt() * 10;
        QCOMPARE(form.txtTotalAmt->text(), QLocale(QLocale::English).toString(amount));
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestOrderKeys)
#include "tst_orderkeys.moc"
