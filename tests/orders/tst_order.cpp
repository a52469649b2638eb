// The order form: quantities, packs and checks by tables; the catalogue,
// special prices, saving, updating and deleting on SQLite and PostgreSQL;
// the window offscreen.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "core/FormOpeners.h"
#include "orders/OrderData.h"
#include "orders/OrderOpeners.h"
#include "orders/OrderRules.h"
#include "orders/fmOrder.h"
#include "records/fdPM_H.h"
#include "ActingUi.h"
#include "CentralFixture.h"
#include "GridClicks.h"
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTableView>
#include <QTest>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <thread>

using namespace OrderRules;

namespace {
// The text colour of a product priced specially. Visual Basic colours keep red in the lowest byte,
// so 0xFF is full red.
const QColor kRed = VbColor(0x000000FF);

// Adds the products to the stores of OrderFixture. catalogue() has to run before a form or grid
// reads its rows, and firstOrder() needs the catalogue in place.
struct Fixture : OrderFixture {
    using OrderFixture::OrderFixture;
    // Products P01..P12 at 10 x their number, packs of 6 for P01.
    void catalogue()
    {
        // The number is padded to two digits so that sorting by code keeps P10 after P09. Grid row
        // i is then product i at price 10 x i, and the tests address products by row: row 7 is P07
        // at 70.
        for (int i = 1; i <= 12; ++i)
            code(QStringLiteral("ProdList"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("item %1").arg(i), QString::number(i * 10));
        // The pack size stands in the description of an OrderUnit row with the product's code. The
        // other products have no such row and so no pack.
        code(QStringLiteral("OrderUnit"), QStringLiteral("P01"), QStringLiteral("6"), QString());
    }
    // The day's first order: company A, store S1, 4 of P03 and 10 of P07.
    void firstOrder();
};

// Hands the text straight to the form's check without opening an editor, for tests that are about
// what follows from a quantity. The text must be one the form accepts. The copy is needed because
// the handler takes its text by reference and may change it.
void typeQty(fmOrder& form, int row, const QString& text)
{
    QString t = text;
    bool cancel = false;
    form.fgList_ValidateEdit(row, ColQty, t, cancel);
    QVERIFY(!cancel);
}

// Typing into the current cell as the operator does: the first key opens
// the editor, the others go to it.
void typeInCell(FlexGrid* g, const QString& text)
{
    QTest::keyClicks(g, text.left(1));
    // The focus widget is asked for after the first key, when the editor has taken the focus. For
    // a text of one character nothing is left to send.
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// The queued steps of an edit (the commit after Enter, the editor a
// refusal opens again) run.
void settle()
{
    // Several rounds, because a queued step can queue the next one, which a single round need not
    // reach.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A double click on a scrolling cell as the operator makes it.
void doubleClickCell(FlexGrid* g, int gridRow, int col)
{
    // Grid rows count the heading while the model's rows start below it: with one fixed row, grid
    // row 3 is model row 2.
    const QModelIndex i = g->model()->index(gridRow - g->fixedRows(), col);
    // The clicks go to a point of the viewport, so the cell has to be scrolled into view before
    // its place is measured.
    static_cast<QTableView*>(g)->scrollTo(i);
    const QPoint at = g->visualRect(i).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
    // Waits until the double-click interval has passed, so that a following click is not joined to
    // this one. Tests that double-click twice in a row depend on it.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
}

// A new order of company 甲 on its window, shown in front.
bool showNewOrder(fmOrder& form)
{
    // The store is left blank, so the order is for the company as a whole, which the register also
    // holds for 甲.
    form.loadNew(QStringLiteral("甲"), QString(), QString(), QString());
    form.show();
    form.activateWindow();
    // Keys typed by the tests go to the focus widget, so the window must be active first; a caller
    // checks the result before typing.
    return QTest::qWaitForWindowActive(&form);
}

// The first part of the order numbers given today: on 9 March 2024 it is 240309 and the day's
// first order is 240309-001.
QString dayKeyToday()
{
    return dayKey(QDate::currentDate());
}

// Saves 4 x 30 + 10 x 70 = 820. That is within the limit of 1,000, so the form asks before it
// saves, and a caller sets the answer to "question" to yes beforehand. On a database without
// orders the number is today's -001.
void Fixture::firstOrder()
{
    fmOrder form(*conn);
    form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
    typeQty(form, 3, QStringLiteral("4"));
    typeQty(form, 7, QStringLiteral("10"));
    form.cmdAddNew_Click();
}
} // namespace

// A function whose name ends in _data fills the rows for the test of the same name, and the test
// fetches its values from the current row. Most database tests take the kind of database this way
// and run the same steps on both.
class TestOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each row of a test, so a row starts with an environment of its own
    // and the day's numbers begin at -001 again.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        m_env.reset();
        // rocDates sets this global to another calendar. It is put back here and not in that test,
        // because cleanup also runs after a check has failed and ended the test early.
        gCalendar = QStringLiteral("YYYY/MM/DD");
    }

    // A quantity may have a sign, blanks around it and a decimal part, which is floored. Grouping
    // commas and exponents are refused, as is a number the quantity column cannot hold.
    void quantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("qty");
        QTest::newRow("decimal floored") << "7.9" << true << 7LL;
        QTest::newRow("negative") << "-3" << true << -3LL;
        // Floored towards minus infinity: -2.5 becomes -3, where cutting off the decimals would
        // give -2.
        QTest::newRow("negative decimal floors down") << "-2.5" << true << -3LL;
        QTest::newRow("blanks and sign") << " +12 " << true << 12LL;
        QTest::newRow("leading point") << ".5" << true << 0LL;
        QTest::newRow("letters") << "abc" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("thousands") << "1,000" << false << 0LL;
        QTest::newRow("exponent") << "1e3" << false << 0LL;
        // 99,999,999,999 is a proper number but lies past 2,147,483,647, the largest quantity the
        // column takes.
        QTest::newRow("beyond the column") << "99999999999" << false << 0LL;
    }
    void quantity()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(qlonglong, qty);
        qint64 q = 0;
        QCOMPARE(ReadQuantity(typed, &q), ok);
        // The quantity is compared only when the text was accepted; for a refused text the test
        // expects nothing of it.
        if (ok)
            QCOMPARE(q, qint64(qty));
    }

    // A pack click goes to the next multiple of the pack size strictly above the quantity.
    void packs_data()
    {
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<qlonglong>("pack");
        QTest::addColumn<qlonglong>("next");
        QTest::newRow("0 by 6") << 0LL << 6LL << 6LL;
        QTest::newRow("5 by 6") << 5LL << 6LL << 6LL;
        // A quantity that already is a full pack moves on by one more, which is what lets repeated
        // double clicks count up 6, 12, 18.
        QTest::newRow("6 by 6") << 6LL << 6LL << 12LL;
        QTest::newRow("7 by 6") << 7LL << 6LL << 12LL;
        QTest::newRow("12 by 6") << 12LL << 6LL << 18LL;
        // From below zero the result is one pack. The nearest multiple above -4 would be 0, which
        // orders nothing.
        QTest::newRow("negative by 6") << -4LL << 6LL << 6LL;
        // A pack size of 0 stands for no pack and leaves the quantity as it is.
        QTest::newRow("no pack") << 5LL << 0LL << 5LL;
    }
    void packs()
    {
        QFETCH(qlonglong, qty);
        QFETCH(qlonglong, pack);
        QFETCH(qlonglong, next);
        QCOMPARE(packRounded(qty, pack), qint64(next));
    }

    // The rows also fix the order of the checks. With no products and no company the missing
    // catalogue is reported, and a net of 0 is reported as nothing ordered although it is below
    // the limit too.
    void checks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<int>("net");
        QTest::addColumn<int>("check");
        QTest::newRow("empty catalogue") << 0 << "" << 0 << int(SaveCheck::NoCatalogue);
        QTest::newRow("no company") << 3 << "" << 5000 << int(SaveCheck::NoCompany);
        QTest::newRow("nothing ordered") << 3 << "A" << 0 << int(SaveCheck::NothingOrdered);
        // The limit itself still asks: 1,000 asks and 1,001 does not. Several tests pick their
        // quantities by this, to get the question or to avoid it.
        QTest::newRow("at the limit asks") << 3 << "A" << 1000 << int(SaveCheck::AskLimit);
        QTest::newRow("above the limit") << 3 << "A" << 1001 << int(SaveCheck::Ok);
    }
    void checks()
    {
        QFETCH(int, rows);
        QFETCH(QString, corp);
        QFETCH(int, net);
        QFETCH(int, check);
        QCOMPARE(int(checkSave(rows, corp, Money(net), Money(1000))), check);
    }

    // Compares the generated statements letter for letter, spaces included, so a change of wording
    // in OrderRules has to be repeated here.
    void texts()
    {
        // The company's name is the code type of its special prices, and the apostrophe in it has
        // to be doubled. Rows with a blank or NULL remark hold for the whole company, the others
        // for the store named in the remark.
        QCOMPARE(
            specialPriceSql(QStringLiteral("O'Neil"), QStringLiteral("S1")),
            QStringLiteral(" Select Code , Dscp , Remark From xxcode  Where codetype = 'O''Neil'   and ( Remark = '' "
                           "or remark is null or  Remark = 'S1'   ) order by code , remark "));
        QCOMPARE(
            catalogueSql(),
            QStringLiteral("Select Code , Dscp , Remark From xxCode  Where Codetype = 'ProdList'  Order by Code "));
        // Two statements, one for the header and one for the lines. Other tests run the same pair
        // to play an operator who deletes the order meanwhile.
        QCOMPARE(deleteOrderSql(QStringLiteral("241214-001")),
                 QStringList({QStringLiteral("Delete from PM_H Where orderno = '241214-001'"),
                              QStringLiteral("Delete from PM_I Where orderno = '241214-001'")}));
        QCOMPARE(limitQuestion(Money(1000)), QStringLiteral("訂單金額小於1000，是否要存檔呢?"));
        // 12.5 x 7 is 87.5, shown as the whole amount 88.
        QCOMPARE(lineAmountText(Money::fromCents(1250), 7), QStringLiteral("88"));
        QCOMPARE(amountLimit(false, QString()), Money(1000));
        QCOMPARE(amountLimit(true, QStringLiteral("2500")), Money(2500));
        QCOMPARE(dayKey(QDate(2024, 3, 9)), QStringLiteral("240309"));
    }

    // Supplies the "kind" column the test fetches. The database tests that need no further columns
    // share these rows.
    void catalogue_data() { TestDb::addDatabaseRows(); }
    void catalogue()
    {
        QFETCH(int, kind);
        // Ends the row as skipped where the kind is PostgreSQL and no server is at hand, before a
        // fixture tries to open one.
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // B goes in before A, so that only sorting by code can bring A to row 1. Its remark is no
        // number, and its price becomes 0.
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Ribbon"), QStringLiteral("abc"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Paper"), QStringLiteral("12.5"));
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("A"), QStringLiteral("6"), QString());
        // A pack size for a code that is no product; it must not add a row.
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("Z"), QStringLiteral("9"), QString());
        GridModel g;
        OrderData data(*f.conn, g);
        data.layoutGrid();
        QVERIFY(data.loadCatalogue());
        // The heading and two products.
        QCOMPARE(g.rows(), 3);
        // The first text is the key of the saved line, empty until the order is saved. Then come
        // code, name, pack size and price, and the quantity and amount start empty.
        QCOMPARE(g.rowTexts(1), QStringList({"", "A", "Paper", "6", "12.5", "", ""}));
        QCOMPARE(g.rowTexts(2), QStringList({"", "B", "Ribbon", "", "0", "", ""}));
        QCOMPARE(g.fixedCols(), 6);
        QVERIFY(g.colHidden(ColRNo));
        // 7.9 at 12.5 is 7 for 88; pack rounding from there.
        data.setQuantity(1, 7);
        QCOMPARE(g.textMatrix(1, ColAmt), QStringLiteral("88"));
        // From 7 the next multiple of 6 is 12. The click answers true when it took a pack, and
        // false for row 2, which has no pack size.
        QVERIFY(data.packClick(1));
        QCOMPARE(g.textMatrix(1, ColQty), QStringLiteral("12"));
        QVERIFY(!data.packClick(2));
        // 12 x 12.5 = 150, with nothing from row 2.
        QCOMPARE(data.net(), Money(150));
    }

    void specialPrices_data() { TestDb::addDatabaseRows(); }
    // Follows one product through three sources of a price: the store's own row, then the
    // company's, then the catalogue.
    void specialPrices()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        // In such a row the code is the product, the description the price and the remark the
        // store. P01 costs 90 for all of company A and 80 for S1.
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("90"), QString());
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("80"), QStringLiteral("S1"));
        // A NULL remark is company-wide too and still loses to the store.
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("70"), QStringLiteral("NULL"));
        // PostgreSQL sorts NULL after text in ascending order and SQLite before it, so the store's
        // 60 has to win whichever of the two rows is read first.
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("60"), QStringLiteral("S1"));
        // A special price of 0 does not count as one: P03 keeps its list price of 30 and its
        // colour.
        f.code(QStringLiteral("A"), QStringLiteral("P03"), QStringLiteral("0"), QStringLiteral("S1"));
        // A row of company B, which must not reach an order of A.
        f.code(QStringLiteral("B"), QStringLiteral("P04"), QStringLiteral("5"), QString());
        GridModel g;
        OrderData data(*f.conn, g);
        data.layoutGrid();
        QVERIFY(data.loadCatalogue());
        QVERIFY(data.applySpecialPrices(QStringLiteral("A"), QStringLiteral("S1")));
        QCOMPARE(g.textMatrix(1, ColPrice), QStringLiteral("80"));
        QCOMPARE(g.textMatrix(2, ColPrice), QStringLiteral("60"));
        QCOMPARE(g.textMatrix(3, ColPrice), QStringLiteral("30"));
        QCOMPARE(g.cellForeColor(1, ColName), kRed);
        QCOMPARE(g.cellForeColor(1, ColAmt), kRed);
        // The quantity cell keeps its own colour on a specially priced row.
        QVERIFY(!g.cellForeColor(1, ColQty).isValid());
        QVERIFY(!g.cellForeColor(3, ColName).isValid());
        // A sibling store gets the company's prices.
        data.restoreListPrices();
        // Going back to the list prices also takes the red off.
        QVERIFY(!g.cellForeColor(1, ColName).isValid());
        // S2 has no rows of its own, so the company-wide 90 and 70 apply, the second from the row
        // with the NULL remark.
        QVERIFY(data.applySpecialPrices(QStringLiteral("A"), QStringLiteral("S2")));
        QCOMPARE(g.textMatrix(1, ColPrice), QStringLiteral("90"));
        QCOMPARE(g.textMatrix(2, ColPrice), QStringLiteral("70"));
        QCOMPARE(g.cellForeColor(2, ColCode), kRed);
    }

    void repick_data() { TestDb::addDatabaseRows(); }
    // Picks another company after a quantity was typed: the lines already there have to be priced
    // again and the three totals have to follow.
    void repick()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.code(QStringLiteral("A"), QStringLiteral("P02"), QStringLiteral("5"), QString());
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        QCOMPARE(form.grid().textMatrix(2, ColPrice), QStringLiteral("5"));
        typeQty(form, 2, QStringLiteral("10"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("50"));
        // The picker's answer is queued before the double click, since the handler asks for it at
        // once.
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("B")}});
        form.txtCorpName_DblClick();
        // Picking a company leaves the store's name in its box.
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
        // B has no special price for P02, so the list price of 20 comes back without red. 10 x 20
        // makes 200, the tax of 5 percent 10 and the sum 210.
        QCOMPARE(form.grid().textMatrix(2, ColPrice), QStringLiteral("20"));
        QVERIFY(!form.grid().cellForeColor(2, ColCode).isValid());
        QCOMPARE(form.grid().textMatrix(2, ColAmt), QStringLiteral("200"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("200"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("10"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("210"));
    }

    void saving_data() { TestDb::addDatabaseRows(); }
    // Follows one day's number through a save: reserved at the first press, kept over a refused
    // question, a closed form and a failed write, let go once the order is stored, and followed by
    // -002.
    void saving()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString day = dayKeyToday();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QStringLiteral("C01"));
            QVERIFY(form.txtRemark->text().isEmpty());
            // With no mark given the kept mark is an empty pair of brackets, while the remark box
            // stays empty.
            QCOMPARE(form.keptMark(), QStringLiteral("[]"));
            // Pressed with nothing ordered: the form only shows a message, yet the day's first
            // number is reserved from here on.
            form.cmdAddNew_Click();
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("你太無聊了嗎?"));
            const QString reserved = OrderData::reservation(day);
            QCOMPARE(reserved, day + QStringLiteral("-001"));
            // Exactly the limit asks; No keeps the reservation.
            typeQty(form, 10, QStringLiteral("10")); // 100 x 10
            ui.answer(QStringLiteral("question"), false);
            // Refused at the question, so no header may be written and the reservation has to
            // stay.
            form.cmdAddNew_Click();
            const QList<UiRequest> asked = ui.requestsOf(QStringLiteral("question"));
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].args.value(QStringLiteral("title")).toString(), QStringLiteral("訂單確認"));
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
            form.cmdCancel_Click();
            // Closing the form does not give the number back; the next form of the day takes up
            // the same one.
            QCOMPARE(OrderData::reservation(day), reserved);
        }
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QStringLiteral("C01"));
        typeQty(form, 3, QStringLiteral("4")); // 30 x 4 = 120
        typeQty(form, 7, QStringLiteral("10")); // 70 x 10 = 700
        typeQty(form, 12, QStringLiteral("3.9")); // 120 x 3 = 360
        // The total below leaves out these -100: 120 + 700 + 360 = 1,180.
        typeQty(form, 5, QStringLiteral("-2")); // never saved, so never counted
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,180"));
        // A line that cannot be written leaves nothing, and the retry one header.
        f.refuseInserts(QStringLiteral("PM_I"), QStringLiteral("STKNo"), QStringLiteral("P12"));
        // Lines are written in grid order, so the header, P03 and P07 are already in when P12 is
        // refused. All three have to be rolled back.
        form.cmdAddNew_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("資料寫入失敗"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        // The keys of rolled-back rows must not stay on the form or in the grid, as they would
        // stand for rows that do not exist.
        QVERIFY(form.txtRno->text().isEmpty());
        QVERIFY(form.grid().textMatrix(3, ColRNo).isEmpty());
        // The failed save keeps its number, so the retry gets -001 again and leaves no gap.
        QCOMPARE(OrderData::reservation(day), day + QStringLiteral("-001"));
        f.allowInserts(QStringLiteral("PM_I"));
        // The same form is pressed again with nothing typed anew. This time it closes, and there
        // is one header and not two.
        form.cmdAddNew_Click();
        QVERIFY(form.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("1"));
        // Given up together with the save, so that the next order draws a number of its own.
        QVERIFY(OrderData::reservation(day).isEmpty());
        const QString no = day + QStringLiteral("-001");
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H")), no);
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("1180"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOMark FROM PM_H")), QStringLiteral("[]"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVONo FROM PM_H")), QStringLiteral("C01"));
        QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM PM_H")), QString());
        QCOMPARE(f.one(QStringLiteral("SELECT CloseFlag FROM PM_H")), QStringLiteral("N"));
        QCOMPARE(f.date(QStringLiteral("SELECT RecDate FROM PM_H")), QDate::currentDate());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NULL")), QStringLiteral("1"));
        // The third stored line is grid row 12. Lines are numbered 1, 2, 3 over what is saved and
        // not by grid row, and the typed 3.9 is stored as 3 for 3 x 120 = 360.
        QCOMPARE(f.one(QStringLiteral("SELECT STKNo || ':' || ListNo || ':' || Qty || ':' || Amt FROM PM_I "
                                      "ORDER BY ListNo LIMIT 1 OFFSET 2")),
                 QStringLiteral("P12:3:3:360"));
        // P05 with its quantity of -2 is not among them.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("3"));
        // After a save the form and its lines carry the keys the database gave the rows.
        QCOMPARE(form.txtRno->text(), f.one(QStringLiteral("SELECT RNo FROM PM_H")));
        QCOMPARE(form.grid().textMatrix(3, ColRNo), f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P03'")));
        // The next order draws a new number.
        fmOrder next(*f.conn);
        next.loadNew(QStringLiteral("B"), QString(), QStringLiteral("VIP"), QString());
        QCOMPARE(next.txtRemark->text(), QStringLiteral("[VIP]"));
        // 10 x 120 = 1,200 is above the limit, so no answer has to be queued for this save.
        typeQty(next, 12, QStringLiteral("10"));
        next.cmdAddNew_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'B'")), day + QStringLiteral("-002"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOMark FROM PM_H WHERE CorpName = 'B'")), QStringLiteral("[VIP]"));
    }

    void rocDates_data() { TestDb::addDatabaseRows(); }
    void rocDates()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        // Set before the form is built, so that it shows and reads its dates in this calendar from
        // the start.
        gCalendar = QStringLiteral("CC/MM/DD");
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        // Years count from 1911 here: 99 is 2010. The column must hold the real date.
        form.txtOrderDate->setText(QStringLiteral("99/01/15"));
        typeQty(form, 12, QStringLiteral("10"));
        form.cmdAddNew_Click();
        QCOMPARE(f.date(QStringLiteral("SELECT OrderDate FROM PM_H")), QDate(2010, 1, 15));
        // The day of entry is today's real date whatever calendar the form shows.
        QCOMPARE(f.date(QStringLiteral("SELECT RecDate FROM PM_H")), QDate::currentDate());
        fmOrder edit(*f.conn);
        // Reads the stored date back into the same calendar, then changes it, so that both ways of
        // the conversion are used by an update too.
        edit.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        QCOMPARE(edit.txtOrderDate->text(), QStringLiteral("99/01/15"));
        edit.txtOrderDate->setText(QStringLiteral("99/02/20"));
        edit.cmdUPD_Click();
        QCOMPARE(f.date(QStringLiteral("SELECT OrderDate FROM PM_H")), QDate(2010, 2, 20));
    }

    void updating_data() { TestDb::addDatabaseRows(); }
    // Changes a saved order: one line is taken out, one left alone and one added, with fields on
    // the header that the form must hand through. Then a second form tries to save an order that
    // has gone.
    void updating()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        // The order stays within the limit, at 820 and later 880, so its saves ask and need a
        // standing yes.
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.firstOrder();
        const QString no = dayKeyToday() + QStringLiteral("-001");
        // Shipped meanwhile, with its handler.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE PM_H SET SendDate = %1, UPDUserID = 'bob', GAVOTerm = 'T9'")
                                    .arg(QuotDate(QStringLiteral("2024/05/06")))));
        // Loaded after the shipment was written, so the form knows of it and the update is not
        // refused. The handler and the term must still be there after the save.
        fmOrder form(*f.conn);
        form.loadOrder(no);
        // A saved order can be updated or deleted but not added again. isVisibleTo answers this
        // although the form itself is not shown.
        QVERIFY(form.cmdUPD->isVisibleTo(&form) && form.cmdDelete->isVisibleTo(&form));
        QVERIFY(!form.cmdAddNew->isVisibleTo(&form));
        // 120 + 700 = 820, with a tax of 41 and a sum of 861.
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("820"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("41"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("861"));
        QCOMPARE(form.grid().textMatrix(7, ColQty), QStringLiteral("10"));
        // The line that does not change has to keep its row. Deleting all lines and writing them
        // again would give P07 a new key.
        const QString oldKey = form.grid().textMatrix(7, ColRNo);
        // A quantity of 0 on a saved line deletes its row, while P09 has none yet and is inserted.
        typeQty(form, 3, QStringLiteral("0"));
        typeQty(form, 9, QStringLiteral("2"));
        form.cmdUPD_Click();
        QVERIFY(form.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P03'")), QStringLiteral("0"));
        QVERIFY(form.grid().textMatrix(3, ColRNo).isEmpty());
        QCOMPARE(f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P07'")), oldKey);
        QCOMPARE(f.one(QStringLiteral("SELECT ListNo FROM PM_I WHERE STKNo = 'P09'")), QStringLiteral("2"));
        QCOMPARE(form.grid().textMatrix(9, ColRNo), f.one(QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P09'")));
        // A line added to a shipped order takes the header's shipping date.
        QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_I WHERE STKNo = 'P09'")), QDate(2024, 5, 6));
        QCOMPARE(f.one(QStringLiteral("SELECT UPDUserID FROM PM_H")), QStringLiteral("bob"));
        QCOMPARE(f.one(QStringLiteral("SELECT GAVOTerm FROM PM_H")), QStringLiteral("T9"));
        // 10 x 70 + 2 x 90 = 880.
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("880"));

        // An order another operator deleted meanwhile: one plain message, no
        // error box, nothing written.
        fmOrder again(*f.conn);
        // Read while the order still exists; the delete below then happens behind this form's
        // back.
        again.loadOrder(no);
        typeQty(again, 11, QStringLiteral("1"));
        for (const QString& sql : deleteOrderSql(no))
            QVERIFY(f.conn->execute(sql));
        // Taken before the press, so that only boxes opened by this update are compared.
        const int boxes = ui.count(QStringLiteral("warning"));
        again.cmdUPD_Click();
        QCOMPARE(again.elaMsg->caption(), QStringLiteral("此訂單已被其他人員刪除,未更新,請重新查詢"));
        QCOMPARE(ui.count(QStringLiteral("warning")), boxes);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        // The line typed for the missing order must not seem to be saved.
        QVERIFY(again.grid().textMatrix(11, ColRNo).isEmpty());
    }

    void deleting_data() { TestDb::addDatabaseRows(); }
    void deleting()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
            // 9 x 120 and 1 x 20 make 1,100, above the limit. The save asks nothing, and the
            // answers queued later all go to the delete.
            typeQty(form, 12, QStringLiteral("9"));
            typeQty(form, 2, QStringLiteral("1"));
            form.cmdAddNew_Click();
        }
        fmOrder form(*f.conn);
        form.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        ui.answer(QStringLiteral("question"), false);
        // Answered with no: both lines have to be there still. The second press, answered with
        // yes, takes the header and the lines.
        form.cmdDelete_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("question")).last().args.value(QStringLiteral("title")).toString(),
                 QStringLiteral("刪除訂單"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("2"));
        ui.answer(QStringLiteral("question"), true);
        form.cmdDelete_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        // A number that is no order.
        form.loadOrder(QStringLiteral("nope"));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無法查詢到該訂單"));
        // With no order on the form there is nothing to update or delete, so both buttons go away
        // again.
        QVERIFY(!form.cmdUPD->isVisibleTo(&form) && !form.cmdDelete->isVisibleTo(&form));
    }

    // Builds its rows by hand because a second column is needed beside the kind of database.
    void deletingAnOrderDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleted");
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile", db) << kind << false;
            QTest::addRow("%s: deleted by another operator", db) << kind << true;
        }
    }
    // 刪除 on an order another operator deleted since the window read it:
    // the clerk is told, as an update of it is, the window stays, and no
    // other order goes. With nothing done meanwhile the order goes and the
    // window closes.
    void deletingAnOrderDeletedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, deleted);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.firstOrder();
        {
            // An order of another store with the number -002. It is what shows that the delete
            // takes the one order only.
            fmOrder other(*f.conn);
            other.loadNew(QStringLiteral("B"), QStringLiteral("B1"), QString(), QString());
            typeQty(other, 2, QStringLiteral("1"));
            other.cmdAddNew_Click();
        }
        const QString no = dayKeyToday() + QStringLiteral("-001");
        const QString kept = dayKeyToday() + QStringLiteral("-002");
        QCOMPARE(f.one(QStringLiteral("SELECT CustName FROM PM_H WHERE OrderNo = ") + Quot(kept)),
                 QStringLiteral("B1"));
        fmOrder form(*f.conn);
        form.loadOrder(no);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Runs after the form has read the order. An empty text from the other console means its
        // statements went through.
        if (deleted)
            QCOMPARE(m_env->otherConsole(deleteOrderSql(no)), QString());
        QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
        QCOMPARE(ui.requestsOf(QStringLiteral("question")).last().args.value(QStringLiteral("title")).toString(),
                 QStringLiteral("刪除訂單"));
        // Reads the first header left, which is the other order in both rows: either this form or
        // the other console has deleted -001.
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H")), kept);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE OrderNo = ") + Quot(kept)), QStringLiteral("1"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("1"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        // Only the form differs between the rows. It closes after its own delete and stays open
        // with a message when there was nothing left to delete.
        if (!deleted) {
            QVERIFY(form.isHidden());
            return;
        }
        QVERIFY(form.isVisible());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("此訂單已被其他人員刪除,未更新,請重新查詢"));
    }

    // Unit prices keep their decimals: a line at 12.5 and a special price of
    // 35.5 come back as typed, and the reopened order prices 8 at 35.5 (284).
    void decimalPrices_data() { TestDb::addDatabaseRows(); }
    // Takes a list price and a special price with decimals through saving and reopening.
    void decimalPrices()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Paper"), QStringLiteral("12.5"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Ribbon"), QStringLiteral("40"));
        f.code(QStringLiteral("甲"), QStringLiteral("B"), QStringLiteral("35.5"), QString());
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("甲"), QString(), QString(), QString());
            // The total adds the rounded lines: 38 + 284 = 322, where 37.5 + 284 would be 321.5.
            typeQty(form, 1, QStringLiteral("3")); // 37.5, shown 38
            typeQty(form, 2, QStringLiteral("8")); // 284
            QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("322"));
            form.cmdAddNew_Click();
            QVERIFY(form.isHidden());
        }
        // Compared as amounts and not as text, because a database may write the same price as 12.5
        // or with trailing zeros.
        QCOMPARE(Money::fromText(f.one(QStringLiteral("SELECT Price FROM PM_I WHERE STKNo = 'A'"))),
                 Money::fromCents(1250));
        QCOMPARE(Money::fromText(f.one(QStringLiteral("SELECT Price FROM PM_I WHERE STKNo = 'B'"))),
                 Money::fromCents(3550));
        QCOMPARE(f.one(QStringLiteral("SELECT Amt FROM PM_I WHERE STKNo = 'B'")), QStringLiteral("284"));
        fmOrder edit(*f.conn);
        edit.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        QCOMPARE(edit.grid().textMatrix(1, ColPrice), QStringLiteral("12.5"));
        QCOMPARE(edit.grid().textMatrix(2, ColPrice), QStringLiteral("35.5"));
        // Typed again to have the amount worked out from the price read back: 8 x 35.5 = 284. A
        // price cut to 35 would give 280.
        typeQty(edit, 2, QStringLiteral("8"));
        QCOMPARE(edit.grid().textMatrix(2, ColAmt), QStringLiteral("284"));
        QCOMPARE(edit.txtTotalAmt->text(), QStringLiteral("322"));
    }

    // A price finer than the hundredth is shown as written and prices no
    // line (it would be rounded to 0.13); its quantity is refused.
    void finePrices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fine");
        QTest::newRow("0.125") << "0.125"
                               << "0.125" << true;
        // Zeros at the end do not make a price finer: 12.500 is 12.5 and takes quantities.
        QTest::newRow("trailing zeros") << "12.500"
                                        << "12.5" << false;
        // Only the number at the start of the text is read, and its three decimals still count.
        QTest::newRow("text after the number") << "0.125abc"
                                               << "0.125" << true;
        QTest::newRow("leading point") << ".125"
                                       << "0.125" << true;
        QTest::newRow("whole") << "40"
                               << "40" << false;
    }
    void finePrices()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, fine);
        QCOMPARE(priceText(stored), shown);
        QCOMPARE(finerThanHundredth(shown), fine);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Label"), stored);
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Paper"), QStringLiteral("10"));
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("A"), QStringLiteral("6"), QString());
        // The same as a special price of B.
        f.code(QStringLiteral("甲"), QStringLiteral("B"), stored, QString());
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("甲"), QString(), QString(), QString());
        // Row 1 has the price from the catalogue and row 2 the same text as a special price; both
        // have to be judged alike.
        for (int row : {1, 2}) {
            QCOMPARE(form.grid().textMatrix(row, ColPrice), shown);
            QString typed = QStringLiteral("8");
            bool cancel = false;
            // Cleared so that the message of row 1 cannot stand in for the one expected of row 2.
            form.elaMsg->setCaption(QString());
            // Called directly and not through typeQty, which fails on a refusal.
            form.fgList_ValidateEdit(row, ColQty, typed, cancel);
            QCOMPARE(cancel, fine);
            QCOMPARE(form.elaMsg->caption(), fine ? QStringLiteral("單價超過兩位小數,請先修正耗材價格") : QString());
            QCOMPARE(form.grid().textMatrix(row, ColQty), fine ? QString() : QStringLiteral("8"));
        }
        form.grid().setCurrentCell(1, ColQty);
        // The pack click has to refuse the same price. Where it is taken, the 8 typed before goes
        // to 12, the next multiple of 6. The handler works on the current cell, so that is set
        // first.
        form.fgList_DblClick();
        QCOMPARE(form.grid().textMatrix(1, ColQty), fine ? QString() : QStringLiteral("12"));
    }

    // The upgrade statement of an existing database: a whole-number price
    // column takes decimals afterwards, and the product index is there; it
    // may run twice.
    void upgradeStatement_data() { TestDb::addDatabaseRows(); }
    void upgradeStatement()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        const bool pg = kind == ScratchDb::PostgreSQL;
        // A database of the test's own, made from the schema script, since the steps below take
        // its schema back to an earlier form.
        ScratchDb db(ScratchDb::Kind(kind),
                     {pg ? QStringLiteral("db/postgresql/central.sql") : QStringLiteral("db/sqlite/central.sql")});
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c);
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("A"), QStringLiteral("S1")}}));
        if (pg) {
            // The column as databases made before held it.
            QVERIFY(c->execute(QStringLiteral("DROP INDEX IX_PM_I_STKNo")));
            // Only PostgreSQL needs this step. SQLite keeps 12.5 even in a column declared as a
            // whole number, so there just the index is removed.
            QVERIFY(c->execute(QStringLiteral("ALTER TABLE PM_I ALTER COLUMN Price TYPE integer")));
            QVERIFY(c->execute(
                QStringLiteral("INSERT INTO PM_I (CorpName, CustName, STKNo, Price) VALUES ('A', 'S1', 'A', 12.5)")));
            // Shows that the column really is back to whole numbers: 12.5 is stored as 13. Without
            // it the check after the upgrade could pass on a column that took decimals all along.
            QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT Price FROM PM_I")), QStringLiteral("13"));
            // The price is read again below without a condition, so only the new row may be there.
            QVERIFY(c->execute(QStringLiteral("DELETE FROM PM_I")));
        } else {
            QVERIFY(c->execute(QStringLiteral("DROP INDEX IX_PM_I_STKNo")));
        }
        const QString script
            = pg ? QStringLiteral("db/postgresql/upgrade.sql") : QStringLiteral("db/sqlite/upgrade.sql");
        const QString path = QDir(TestDb::sourceDir()).filePath(script);
        for (int run = 1; run <= 2; ++run) {
            // The script goes through the database's own command tool. The second run meets a
            // column and an index that are already upgraded and has to end with 0 as well.
            const ToolRun upgrade = db.runTool(path);
            QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.output));
        }
        QVERIFY(c->execute(
            QStringLiteral("INSERT INTO PM_I (CorpName, CustName, STKNo, Price) VALUES ('A', 'S1', 'A', 12.5)")));
        QCOMPARE(Money::fromText(TestDb::firstText(*c, QStringLiteral("SELECT Price FROM PM_I"))),
                 Money::fromCents(1250));
        // PostgreSQL folds unquoted names to lower case, so its catalogue has the index in small
        // letters, while SQLite keeps the name as it was written.
        const QString indexSql = pg
            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'ix_pm_i_stkno'")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_PM_I_STKNo'");
        QCOMPARE(TestDb::firstText(*c, indexSql), QStringLiteral("1"));
        // The SQL Server statement is read in tests/core (tst_schema): no server runs here.
    }

    // An update sees what changed since the order was read: a shipment, a
    // handler or lines written meanwhile refuse it with nothing written; a
    // remark changed meanwhile does not.
    void updateSeesChanges_data()
    {
        QTest::addColumn<int>("kind");
        // One or more statements separated by semicolons. {date} and {no} are filled in by the
        // test, because the date literal depends on the database and the number on the day.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("refused");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            auto row = [&](const char* name, const char* sql, bool refused) {
                QTest::addRow("%s: %s", db, name) << kind << QString::fromUtf8(sql) << refused;
            };
            // What a posting leaves behind: the header with date and handler, and a shipped line
            // whose quantity and amount went to 0.
            row("shipped",
                "UPDATE PM_H SET SendDate = {date}, UPDUserID = 'bob';"
                "UPDATE PM_I SET SendDate = {date}, Qty = 0, Amt = 0 WHERE STKNo = 'P03'",
                true);
            row("handler", "UPDATE PM_H SET UPDUserID = 'bob'", true);
            // The amount goes along with the quantity, 9 x 70 = 630, so the line is consistent and
            // differs only from what the form has read.
            row("line quantity", "UPDATE PM_I SET Qty = 9, Amt = 630 WHERE STKNo = 'P07'", true);
            row("line added",
                "INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, Qty, Price, Amt) "
                "VALUES ({no}, 'A', 'S1', 'P05', 1, 50, 50)",
                true);
            row("line deleted", "DELETE FROM PM_I WHERE STKNo = 'P03'", true);
            // The form's own remark then replaces the other one.
            row("remark", "UPDATE PM_H SET Remark = 'other'", false);
        }
    }
    void updateSeesChanges()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        QFETCH(bool, refused);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString no = dayKeyToday() + QStringLiteral("-001");
        f.firstOrder();
        fmOrder form(*f.conn);
        // Has to come before the statements below, so that they count as changes since the order
        // was read.
        form.loadOrder(no);
        for (QString sql : meanwhile.split(QLatin1Char(';'))) {
            sql.replace(QStringLiteral("{date}"), QuotDate(QStringLiteral("2024/05/06")));
            sql.replace(QStringLiteral("{no}"), Quot(no));
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        }
        // Counted after the other operator's statements, so a difference later can only come from
        // this form's update.
        const QString before = f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I"));
        const QString qtyBefore = f.one(QStringLiteral("SELECT SUM(Qty) FROM PM_I"));
        form.txtRemark->setText(QStringLiteral("mine"));
        // A new line for the update to write. With it the order is 930, still asked about and
        // answered with yes.
        typeQty(form, 11, QStringLiteral("1"));
        form.cmdUPD_Click();
        if (refused) {
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("此訂單已被其他人員出貨或修改,未更新,請重新查詢"));
            QVERIFY(!form.isHidden() || !form.result());
            // The remark is the form's change to the header, so it shows whether a refused update
            // wrote any of it.
            QVERIFY(f.one(QStringLiteral("SELECT Remark FROM PM_H")) != QStringLiteral("mine"));
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), before);
            QCOMPARE(f.one(QStringLiteral("SELECT SUM(Qty) FROM PM_I")), qtyBefore);
            QVERIFY(form.grid().textMatrix(11, ColRNo).isEmpty());
            // For the shipment it is checked as well that the posted values were not put back to
            // those the form had read.
            if (meanwhile.contains(QStringLiteral("SendDate"))) {
                QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_H")), QDate(2024, 5, 6));
                QCOMPARE(f.one(QStringLiteral("SELECT UPDUserID FROM PM_H")), QStringLiteral("bob"));
                QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE STKNo = 'P03'")), QStringLiteral("0"));
            }
        } else {
            QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM PM_H")), QStringLiteral("mine"));
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P11'")), QStringLiteral("1"));
        }
    }

    // The header's total is the sum of the lines that are saved: a line
    // below 0 is never saved and never counted.
    void totalOfSavedLines_data() { TestDb::addDatabaseRows(); }
    void totalOfSavedLines()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        typeQty(form, 10, QStringLiteral("20")); // 100 x 20
        typeQty(form, 5, QStringLiteral("-10")); // 50 x -10, not saved
        // The line itself shows its negative amount; the order's total leaves it out.
        QCOMPARE(form.grid().textMatrix(5, ColAmt), QStringLiteral("-500"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("2,000"));
        form.cmdAddNew_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("2000"));
        QCOMPARE(f.one(QStringLiteral("SELECT SUM(Amt) FROM PM_I")), QStringLiteral("2000"));
        // Header and lines agree at 2,000 because P05 is missing from both.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("1"));
    }

    // A reserved number some order already carries (a save that ended before
    // it let the reservation go, or a second console of the same operator)
    // is passed over.
    void reservedNumberChecked_data() { TestDb::addDatabaseRows(); }
    // The number is looked up among the stored orders before it is used, since the reservation is
    // kept in the user's settings and can outlive its order.
    void reservedNumberChecked()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString day = dayKeyToday();
        {
            fmOrder form(*f.conn);
            form.loadNew(QStringLiteral("A"), QString(), QString(), QString());
            // 1,200, so that neither save of this test stops at the amount question.
            typeQty(form, 12, QStringLiteral("10"));
            form.cmdAddNew_Click();
        }
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H")), day + QStringLiteral("-001"));
        // The reservation of the committed order still stands.
        UserSettings::setValue(QStringLiteral("TOV"), QStringLiteral("Order"), day, day + QStringLiteral("-001"));
        fmOrder next(*f.conn);
        next.loadNew(QStringLiteral("B"), QString(), QString(), QString());
        typeQty(next, 12, QStringLiteral("10"));
        next.cmdAddNew_Click();
        QVERIFY(next.isHidden());
        // -001 is reserved but taken, so the save moves on to -002.
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'B'")), day + QStringLiteral("-002"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(DISTINCT OrderNo) FROM PM_H")), QStringLiteral("2"));
        QVERIFY(OrderData::reservation(day).isEmpty());
    }

    // Two consoles of one operator share the reservation: console 1 waits
    // at the amount question while console 2 saves the reserved number;
    // console 1 then saves under the next number.
    void twoConsolesOneNumber_data() { TestDb::addDatabaseRows(); }
    // Plays both consoles in one thread: the second one saves from inside the question the first
    // has open.
    void twoConsolesOneNumber()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        // Console 2 needs a session of its own on the same database. The reservation is shared all
        // the same, because it is in the user's settings.
        std::unique_ptr<DbConnection> second = m_env->centralDb()->connect();
        QVERIFY(second);
        SetDBType(second.get());
        const QString day = dayKeyToday();
        fmOrder console1(*f.conn);
        console1.loadNew(QStringLiteral("A"), QString(), QString(), QString());
        typeQty(console1, 10, QStringLiteral("10")); // 1,000: asks
        fmOrder console2(*second);
        console2.loadNew(QStringLiteral("B"), QString(), QString(), QString());
        typeQty(console2, 12, QStringLiteral("10")); // 1,200
        // Answers questions by running code, where the scripted answers could only say yes or no.
        ActingUi acting;
        QString reservedAtQuestion;
        // Runs while console 1 stands between reserving its number and writing. Console 2's 1,200
        // lies above the limit, so its save asks nothing and does not come back in here.
        acting.actions.insert(QStringLiteral("question"), [&](const UiRequest&) {
            reservedAtQuestion = OrderData::reservation(day);
            console2.cmdAddNew_Click();
            return UiAnswer{true, {}};
        });
        console1.cmdAddNew_Click();
        QCOMPARE(acting.count(QStringLiteral("question")), 1);
        // At the question both consoles have the same number in hand.
        QCOMPARE(reservedAtQuestion, day + QStringLiteral("-001"));
        QVERIFY(console2.isHidden());
        QVERIFY(console1.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'B'")), day + QStringLiteral("-001"));
        // Console 1 asked first but wrote second, so it has to check its number again after the
        // question.
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'A'")), day + QStringLiteral("-002"));
        for (const QString& no : {day + QStringLiteral("-001"), day + QStringLiteral("-002")})
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE OrderNo = ") + Quot(no)),
                     QStringLiteral("1"));
        QVERIFY(OrderData::reservation(day).isEmpty());
    }

    // Two consoles save the day's reserved number at the same moment on a
    // shared server: the first is held between its check of the number and
    // its insert (a trigger that stops its session alone at a lock the test
    // holds) while the second saves. The second waits for the first and takes
    // the next number, also where the server starts its transactions at
    // repeatable read. The first goes on once the second waits, not after a
    // time: a stalled test still sees the same order.
    void twoSavesAtOnceOneNumber_data()
    {
        QTest::addColumn<QString>("isolation");
        QTest::newRow("read committed by default") << "read committed";
        // At this level a transaction keeps the snapshot of its first query. A save that looked up
        // the numbers before waiting would still not see the other's -001 once the wait is over,
        // so this default is tried too.
        QTest::newRow("repeatable read by default") << "repeatable read";
    }
    void twoSavesAtOnceOneNumber()
    {
        QFETCH(QString, isolation);
        TOV_REQUIRE_PG();
        Fixture f(*m_env, ScratchDb::PostgreSQL);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY2(m_env->centralDb()->setDefaultIsolation(isolation), qPrintable(m_env->centralDb()->error()));
        // A new default holds only for sessions opened after it was set, so the connection is
        // opened again and the next check asks the session itself.
        QVERIFY(f.conn->open()); // console 2 on a session under that default; console 1 opens its own
        QCOMPARE(f.one(QStringLiteral("SHOW transaction_isolation")), isolation);
        f.catalogue();
        // Only a session that has set tov.hold stops here; where it was never set, current_setting
        // gives NULL and the insert goes on. The shared lock cannot be had while another session
        // holds the same one exclusively.
        QVERIFY(f.conn->execute(QStringLiteral(
            "CREATE FUNCTION hold_insert() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF current_setting('tov.hold', true) = 'on' THEN PERFORM pg_advisory_xact_lock_shared(76, 4); END IF; "
            "RETURN NEW; END $$")));
        // BEFORE INSERT stops the save at the point wanted: the number is already checked, but no
        // row with it exists yet.
        QVERIFY(f.conn->execute(QStringLiteral(
            "CREATE TRIGGER hold_insert BEFORE INSERT ON PM_H FOR EACH ROW EXECUTE FUNCTION hold_insert()")));
        const QString day = dayKeyToday();
        QString number;
        // Reserved up front, so that both consoles start from -001.
        QVERIFY(OrderData::reserveNumber(*f.conn, day, &number));
        QCOMPARE(number, day + QStringLiteral("-001"));

        // Console 1 on a connection and a thread of its own.
        const QString connText = m_env->centralDb()->connText();
        // Written by console 1's thread and read only after the join, so it needs no lock.
        struct Outcome {
            bool opened = false, saved = false;
            QString orderNo;
        } first;
        // A failed check returns from the test at once, and destroying a std::thread that was not
        // joined ends the program. The destructor joins it on that way out.
        struct JoinOnExit {
            std::thread t;
            ~JoinOnExit()
            {
                if (t.joinable())
                    t.join();
            }
        } console1;
        // The lock console 1 stops at in its insert, held by a session of the
        // test until console 2 waits as well (console 1 waiting at it is the
        // first). Made after console 1's thread, so it lets go before the join.
        HeldTransaction gate(m_env->centralConnText(), {QStringLiteral("SELECT pg_advisory_xact_lock(76, 4)")}, 2);
        // Also stops waiting when the session has ended without the lock, so that its error is
        // reported by the next line and not a time-out.
        QTRY_VERIFY_WITH_TIMEOUT(gate.held() || gate.done(), 30000);
        QVERIFY2(gate.held(), qPrintable(gate.error()));
        // The strings go in as copies; only the result is shared with the test.
        console1.t = std::thread([&first, connText, number, day] {
            DbConnection conn;
            conn.setConnectionString(connText);
            if (!conn.open())
                return;
            // This connection does not come from the fixture, so its SQL dialect has to be chosen
            // from the connection text.
            conn.dialect() = DialectForConnText(connText);
            // Set for this session alone, which is why console 2's insert runs past the trigger.
            first.opened = conn.execute(QStringLiteral("SET tov.hold = 'on'"));
            {
                // The block ends the order data and its grid before the connection they use is
                // closed.
                GridModel grid;
                OrderData data(conn, grid);
                data.layoutGrid();
                // 4 of P03 at 30 make the 120 given as the header's total below.
                if (first.opened && data.loadCatalogue() && data.setQuantity(3, 4)) {
                    PM_HRec h;
                    h.OrderNo = number;
                    h.CorpName = QStringLiteral("A");
                    h.CloseFlag = QStringLiteral("N");
                    h.TotalAmt = Money(qint64(120));
                    first.saved = data.insertOrder(h, day) == OrderData::Update::Written;
                    // Read back from the record, since a save may have to take another number than
                    // the one it was given.
                    first.orderNo = h.OrderNo;
                }
            }
            conn.close();
        });
        // Console 1 has checked its number and waits at the gate in its insert.
        QTRY_COMPARE_WITH_TIMEOUT(f.one(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = "
                                                       "l.database WHERE d.datname = current_database() AND "
                                                       "l.locktype = 'advisory' AND l.classid = 76 AND l.objid = 4 "
                                                       "AND NOT l.granted")),
                                  QStringLiteral("1"), 30000);

        fmOrder console2(*f.conn);
        console2.loadNew(QStringLiteral("B"), QString(), QString(), QString());
        typeQty(console2, 12, QStringLiteral("10")); // 1,200: above the limit, no question
        // This call waits in the test's own thread, so the gate cannot be opened from here. It
        // opens by itself once it sees two sessions waiting.
        console2.cmdAddNew_Click();
        QVERIFY2(gate.finish(), qPrintable(gate.error()));
        // Joined before the results are read.
        console1.t.join();
        QVERIFY(first.opened);
        QVERIFY(first.saved);
        // The first save keeps -001; it is the one that waited that gets -002.
        QCOMPARE(first.orderNo, number);
        QVERIFY(console2.isHidden());
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'A'")), day + QStringLiteral("-001"));
        QCOMPARE(f.one(QStringLiteral("SELECT OrderNo FROM PM_H WHERE CorpName = 'B'")), day + QStringLiteral("-002"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(DISTINCT OrderNo) FROM PM_H")), QStringLiteral("2"));
    }

    // A posting holds the order (its header and a line shipped, not yet
    // committed) when the operator presses 更新: the update waits, then sees
    // the shipment and is refused with nothing of it written, also where the
    // server starts its transactions at repeatable read.
    void updateWaitsForAPosting_data()
    {
        QTest::addColumn<QString>("isolation");
        QTest::newRow("read committed by default") << "read committed";
        // Here PostgreSQL fails a statement that touches a row changed since the transaction's
        // snapshot. The operator must get the same plain message as at the other level and no
        // error box.
        QTest::newRow("repeatable read by default") << "repeatable read";
    }
    void updateWaitsForAPosting()
    {
        QFETCH(QString, isolation);
        TOV_REQUIRE_PG();
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, ScratchDb::PostgreSQL);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString no = dayKeyToday() + QStringLiteral("-001");
        // Saved before the default is changed, so only the update runs under it.
        f.firstOrder();
        QVERIFY2(m_env->centralDb()->setDefaultIsolation(isolation), qPrintable(m_env->centralDb()->error()));
        QVERIFY(f.conn->open());
        QCOMPARE(f.one(QStringLiteral("SHOW transaction_isolation")), isolation);
        fmOrder form(*f.conn);
        form.loadOrder(no);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.txtRemark->setText(QStringLiteral("mine"));
        // Something of each kind for the update to write, a new remark and a new line, so that a
        // partial write would show.
        typeQty(form, 11, QStringLiteral("1"));

        // A session of its own that has changed the header and one line and not yet committed, so
        // the rows are locked when the update comes.
        HeldTransaction posting(m_env->centralConnText(),
                                {QStringLiteral("UPDATE PM_H SET SendDate = '2024-05-06', UPDUserID = 'bob'"),
                                 QStringLiteral("UPDATE PM_I SET SendDate = '2024-05-06', Qty = 0, Amt = 0 "
                                                "WHERE STKNo = 'P07'")});
        QTRY_VERIFY_WITH_TIMEOUT(posting.held() || posting.done(), 10000);
        QVERIFY2(posting.held(), qPrintable(posting.error()));
        // Returns only when the update has had its answer, so the posting has to commit without
        // the help of this thread.
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        QVERIFY2(posting.finish(), qPrintable(posting.error()));

        QCOMPARE(form.elaMsg->caption(), QStringLiteral("此訂單已被其他人員出貨或修改,未更新,請重新查詢"));
        QVERIFY(form.isVisible());
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_H")), QDate(2024, 5, 6));
        QCOMPARE(f.one(QStringLiteral("SELECT UPDUserID FROM PM_H")), QStringLiteral("bob"));
        QVERIFY(f.one(QStringLiteral("SELECT Remark FROM PM_H")) != QStringLiteral("mine"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P11'")), QStringLiteral("0"));
        // The posting's 0 stays and is not replaced by the 10 the form still shows.
        QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE STKNo = 'P07'")), QStringLiteral("0"));
    }

    // The update compares with the rows the form shows: a posting committed
    // while the order is being read (after its lines) refuses the update.
    void updateComparesLoadedRows_data() { TestDb::addDatabaseRows(); }
    // Moves the posting into the middle of loading. Were the rows for comparison read once more
    // after those shown, they would already contain the shipment and the update would go through.
    void updateComparesLoadedRows()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        const QString no = dayKeyToday() + QStringLiteral("-001");
        f.firstOrder();
        // The posting comes over a second connection, as from another console, while the form's
        // own is busy loading.
        std::unique_ptr<DbConnection> poster = m_env->centralDb()->connect();
        QVERIFY(poster);
        SetDBType(poster.get());
        fmOrder form(*f.conn);
        // The lines shown come in as one change of the grid, after their query.
        bool posted = false;
        connect(&form.grid(), &GridModel::dataChanged, this, [&] {
            // The grid reports further changes while it loads and later, and the posting may
            // happen only once.
            if (posted)
                return;
            posted = true;
            const QString date = QuotDate(QStringLiteral("2024/05/06"), poster->dialect());
            // With P07 shipped and emptied only the 120 of P03 are left as the total.
            QVERIFY(poster->execute(
                QStringLiteral("UPDATE PM_H SET SendDate = %1, UPDUserID = 'bob', TotalAmt = 120").arg(date)));
            QVERIFY(poster->execute(
                QStringLiteral("UPDATE PM_I SET SendDate = %1, Qty = 0, Amt = 0 WHERE STKNo = 'P07'").arg(date)));
            QVERIFY(poster->execute(QStringLiteral("UPDATE PM_I SET SendDate = %1 WHERE STKNo = 'P03'").arg(date)));
        });
        QVERIFY(form.DispOrder(no));
        // If the signal never came, nothing was posted and the checks below would say nothing
        // about the case.
        QVERIFY(posted);
        // The form shows the 10 from before the posting, which is what the update has to be
        // measured against.
        QCOMPARE(form.grid().textMatrix(7, ColQty), QStringLiteral("10"));
        form.txtRemark->setText(QStringLiteral("mine"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("此訂單已被其他人員出貨或修改,未更新,請重新查詢"));
        QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_H")), QDate(2024, 5, 6));
        QCOMPARE(f.one(QStringLiteral("SELECT UPDUserID FROM PM_H")), QStringLiteral("bob"));
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("120"));
        QVERIFY(f.one(QStringLiteral("SELECT Remark FROM PM_H")) != QStringLiteral("mine"));
        QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE STKNo = 'P07'")), QStringLiteral("0"));
        QCOMPARE(f.date(QStringLiteral("SELECT SendDate FROM PM_I WHERE STKNo = 'P03'")), QDate(2024, 5, 6));
    }

    // Amounts never wrap: a quantity whose line amount, or whose order
    // total, leaves the range of amounts is refused with the amount message
    // and changes nothing.
    void amountsInRange_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // The product is 10 to the 17th, or 10 to the 19th in hundredths. A signed 64-bit number
        // ends at about 9.2 times 10 to the 18th, so it would wrap.
        QTest::newRow("50,000,000 x 2,000,000,000") << "50000000"
                                                    << "2000000000" << false;
        QTest::newRow("product fits 64 bits, net does not leave room for tax") << "40000000"
                                                                               << "2000000000" << false;
        QTest::newRow("negative past the bottom") << "50000000"
                                                  << "-2000000000" << false;
        // 40 x 50,000,000 is 2,000,000,000, and with the 30 of the other line still below
        // 2,147,483,647.
        QTest::newRow("large but in range") << "50000000"
                                            << "40" << true;
    }
    void amountsInRange()
    {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Big"), price);
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Small"), QStringLiteral("10"));
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        // A line of 30 that is there first, so that a refusal can be seen to leave an existing
        // total alone.
        typeQty(form, 2, QStringLiteral("3"));
        ClickGridCell(form.fgList, 1, ColQty);
        // Goes through the real editor and Enter, since the refusal has to hold for what the
        // operator types and not only for the handler.
        typeInCell(form.fgList, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (taken) {
            QCOMPARE(form.grid().textMatrix(1, ColQty), typed);
            QVERIFY(form.txtTotalAmt->text() != QStringLiteral("30"));
            return;
        }
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("金額超出範圍"));
        // The refused text must be in neither the quantity nor the amount.
        QVERIFY(form.grid().textMatrix(1, ColQty).isEmpty());
        QVERIFY(form.grid().textMatrix(1, ColAmt).isEmpty());
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("30"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
    }

    // Lines each in range whose sum is not: the third is refused.
    void netInRange()
    {
        // Uses the order data without a form. Three products at 1 make quantity and amount the
        // same number.
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Big"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Big"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("C"), QStringLiteral("Big"), QStringLiteral("1"));
        GridModel g;
        OrderData data(*f.conn, g);
        data.layoutGrid();
        QVERIFY(data.loadCatalogue());
        data.setQuantity(1, 1000000000);
        data.setQuantity(2, 1000000000);
        // 3,000,000,000 would pass 2,147,483,647 although the line alone fits, so the row stays
        // empty and the net remains at 2,000,000,000.
        data.setQuantity(3, 1000000000);
        QCOMPARE(g.textMatrix(2, ColQty), QStringLiteral("1000000000"));
        QVERIFY(g.textMatrix(3, ColQty).isEmpty());
        QCOMPARE(data.net(), Money(2000000000LL));
        // Taking one back makes room again.
        data.setQuantity(2, 0);
        // The total is measured with the quantities as they are now: after row 2 went to 0 the
        // same entry is taken.
        data.setQuantity(3, 1000000000);
        QCOMPARE(g.textMatrix(3, ColQty), QStringLiteral("1000000000"));
        QVERIFY(!data.packClick(3)); // no pack size
    }

    // What the clerk types into 數量 must fit the columns that keep it: the
    // quantity and the line's amount are refused with their message as they
    // are typed, and "新增" pressed then writes nothing.
    void typedPastColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            // 2,147,483,647 is the largest quantity the column holds, so it passes; nine times
            // that is too large an amount, and the message speaks of the amount.
            QTest::addRow("%s: 2,147,483,647 x 9", db) << kind << "9"
                                                       << "2147483647"
                                                       << "金額超出範圍";
            // One more than the column holds. The quantity is judged before the amount, which at a
            // price of 1 is just as much too large.
            QTest::addRow("%s: 2,147,483,648 x 1", db) << kind << "1"
                                                       << "2147483648"
                                                       << "數量超出範圍";
            // The quantity fits and 2.5 times it, 2,684,354,560, does not.
            QTest::addRow("%s: 1,073,741,824 x 2.5", db) << kind << "2.5"
                                                         << "1073741824"
                                                         << "金額超出範圍";
        }
    }
    void typedPastColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("Big"), price);
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        ClickGridCell(form.fgList, 1, ColQty);
        typeInCell(form.fgList, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the refusal, before its editor opens again
        QCOMPARE(form.elaMsg->caption(), message);
        // Lets the refused editor open again before the cell is looked at and "新增" is pressed.
        settle();
        QVERIFY(form.grid().textMatrix(1, ColQty).isEmpty());
        QVERIFY(form.txtTotalAmt->text().isEmpty());
        // Pressed with the refused text possibly still in the editor: it must not reach the grid
        // or the order this way either.
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        settle();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("0"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }

    // The order's total stays within its column: the line that would carry
    // it past is refused; given up with Esc, the order saves without it. A
    // pack that would carry the quantity past its column is not taken.
    void totalWithinColumn_data() { TestDb::addDatabaseRows(); }
    // Carries a total to the edge of its column by typing and by packs, then saves what was
    // accepted.
    void totalWithinColumn()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("One"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Two"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("C"), QStringLiteral("Packs"), QStringLiteral("0.5"));
        // One pack is 1,500,000,000 pieces and costs 750,000,000 at 0.5, so the quantity reaches
        // its limit at the second pack well before the amount does.
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("C"), QStringLiteral("1500000000"), QString());
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        ClickGridCell(form.fgList, 1, ColQty);
        typeInCell(form.fgList, QStringLiteral("1400000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,400,000,000"));
        // 1,400,000,000 + 747,483,648 is one past the column.
        ClickGridCell(form.fgList, 2, ColQty);
        typeInCell(form.fgList, QStringLiteral("747483648"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("金額超出範圍"));
        settle();
        QVERIFY(form.grid().textMatrix(2, ColQty).isEmpty());
        // After a refusal the editor is open again for a correction.
        QVERIFY(form.fgList->isEditing());
        // Esc must close the editor alone; the form with the first line has to stay open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QVERIFY(!form.fgList->isEditing());
        QVERIFY(form.isVisible());
        // One pack of 1,500,000,000 at 0.5 fits (2,150,000,000 would not,
        // so the first line goes back to 600,000,000); a second pack would
        // carry the quantity past its column.
        ClickGridCell(form.fgList, 1, ColQty);
        typeInCell(form.fgList, QStringLiteral("600000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        // The total is now 600,000,000 + 750,000,000 = 1,350,000,000.
        doubleClickCell(form.fgList, 3, ColQty);
        QCOMPARE(form.grid().textMatrix(3, ColQty), QStringLiteral("1500000000"));
        // A second pack would make 3,000,000,000 pieces. The click is refused and the first pack
        // stays.
        doubleClickCell(form.fgList, 3, ColQty);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("數量超出範圍"));
        QCOMPARE(form.grid().textMatrix(3, ColQty), QStringLiteral("1500000000"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,350,000,000"));
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        settle();
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H")), QStringLiteral("1350000000"));
        // Rows 1 and 3; the line given up with Esc was not saved.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), QStringLiteral("2"));
        QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE STKNo = 'C'")), QStringLiteral("1500000000"));
        QCOMPARE(f.one(QStringLiteral("SELECT Amt FROM PM_I WHERE STKNo = 'C'")), QStringLiteral("750000000"));
    }

    // A pack refused for the order's total says so on the status line; a
    // pack taken next leaves the status line clean.
    void packRefusalLeavesWhenAPackIsTaken_data() { TestDb::addDatabaseRows(); }
    void packRefusalLeavesWhenAPackIsTaken()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.code(QStringLiteral("ProdList"), QStringLiteral("A"), QStringLiteral("One"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("B"), QStringLiteral("Big packs"), QStringLiteral("1"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("C"), QStringLiteral("Small packs"), QStringLiteral("1"));
        // A pack of 1,000,000,000 fits both columns by itself. Only together with the
        // 1,500,000,000 of row 1 does it pass the total's limit.
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("B"), QStringLiteral("1000000000"), QString());
        f.code(QStringLiteral("OrderUnit"), QStringLiteral("C"), QStringLiteral("10"), QString());
        fmOrder form(*f.conn);
        QVERIFY(showNewOrder(form));
        ClickGridCell(form.fgList, 1, ColQty);
        typeInCell(form.fgList, QStringLiteral("1500000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("1500000000"));
        // Refused for the amount, and the row stays empty.
        doubleClickCell(form.fgList, 2, ColQty);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("金額超出範圍"));
        QVERIFY(form.grid().textMatrix(2, ColQty).isEmpty());
        doubleClickCell(form.fgList, 3, ColQty);
        QCOMPARE(form.grid().textMatrix(3, ColQty), QStringLiteral("10"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,500,000,010"));
        // The message belonged to the pack refused before, so a pack that is taken has to clear
        // it.
        QCOMPARE(form.elaMsg->caption(), QString());
    }

    // The main window opens a new order for A/S1 with the store's
    // back-office number C01 and mark 月結; the clerk picks another company
    // or store with the pickers (a double click on the box) and saves. The
    // order carries the number of the store it is filed for, read as it is
    // saved, and the opening store's mark only for that store.
    void anotherStoreTakesItsNumber_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("picks"); // "corp:" or "cust:" and the name picked, in order
        QTest::addColumn<QString>("saved"); // company/store/GAVONo/GAVOMark
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: nothing picked", db) << kind << QStringList() << "A/S1/C01/[月結]";
            // Picking a company leaves S1 in the store's box, so the order is filed for B/S1,
            // another store with the number C09.
            QTest::addRow("%s: another company", db) << kind << QStringList{"corp:B"} << "B/S1/C09/[]";
            QTest::addRow("%s: another store", db) << kind << QStringList{"cust:S2"} << "A/S2/C02/[]";
            // Back at A/S1 the mark counts again, so the form has to remember it while another
            // company is picked.
            QTest::addRow("%s: back to the store opened for", db)
                << kind << QStringList{"corp:B", "corp:A"} << "A/S1/C01/[月結]";
        }
    }
    // Picks companies and stores as a clerk would, then compares the four fields of the header as
    // one text.
    void anotherStoreTakesItsNumber()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, picks);
        QFETCH(QString, saved);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        // S1 is the only store of A at this point; S2 comes with the next statement and brings its
        // own number.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE CustData SET CustNo = 'C01' WHERE CorpName = 'A'")));
        QVERIFY(f.conn->execute(QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('A', 'S2', 'C02'), ('B', 'S1', 'C09')")));
        // The store's key in the register, handed to the form along with the names.
        const qint64 key
            = f.one(QStringLiteral("SELECT RNo FROM CustData WHERE CorpName = 'A' AND CustName = 'S1'")).toLongLong();
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("月結"), QStringLiteral("C01"), key);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (const QString& pick : picks) {
            // The part before the colon says which box is double-clicked, the part after it what
            // the picker returns.
            const bool corp = pick.startsWith(QLatin1String("corp:"));
            ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), pick.section(QLatin1Char(':'), 1)}});
            QTest::mouseDClick(corp ? form.txtCorpName : form.txtCustName, Qt::LeftButton);
        }
        // 4 x 30 = 120, within the limit, so the save asks and a yes is queued for it.
        typeQty(form, 3, QStringLiteral("4"));
        ui.answer(QStringLiteral("question"), true); // 訂單確認 of an order within the limit
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        QVERIFY2(form.isHidden(), qPrintable(form.elaMsg->caption()));
        // Both databases join text with ||. A NULL in one of the four would make the whole text
        // NULL and fail the comparison.
        QCOMPARE(
            f.one(QStringLiteral("SELECT CorpName || '/' || CustName || '/' || GAVONo || '/' || GAVOMark FROM PM_H")),
            saved);
    }

    // The main window's "耗材" reaches the new-order window through these.
    void openers()
    {
        // Emptied first, so that only what registerOpeners adds can satisfy the checks, and again
        // at the end for the tests that follow.
        FormOpeners::clear();
        Orders::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmOrder.ShowForm_ADD")));
        QVERIFY(FormOpeners::has(QStringLiteral("fmOrder.ShowForm")));
        FormOpeners::clear();
    }

    void emptyCatalogue()
    {
        // The fixture without its catalogue() call, so the database has stores but no products.
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QString(), QString(), QString());
        // Only the heading is left. The company is filled in, so the message below can only come
        // from the missing products.
        QCOMPARE(form.grid().rows(), 1);
        form.cmdAddNew_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無耗材，請檢查代碼檔"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), QStringLiteral("0"));
    }

    // The window as the operator uses it: typed and double-clicked
    // quantities, the totals, edits refused; then a second customer on the
    // same window without the first one's red.
    void window()
    {
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        // One price for S1 alone and one for the whole company, so the first order has both kinds
        // of red.
        f.code(QStringLiteral("A"), QStringLiteral("P01"), QStringLiteral("8"), QStringLiteral("S1"));
        f.code(QStringLiteral("A"), QStringLiteral("P04"), QStringLiteral("35"), QString());
        // Stored before the form loads, which takes the operator's name from here.
        UserSettings::setValue(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName"),
                               QStringLiteral("amy"));
        fmOrder form(*f.conn);
        form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        QCOMPARE(form.txtUser->text(), QStringLiteral("amy"));
        QCOMPARE(form.windowTitle(), QStringLiteral("訂購耗材"));
        QVERIFY(form.txtTotalAmt->text().isEmpty());
        bool cancel = false;
        form.fgList_BeforeEdit(1, ColPrice, cancel);
        // Only the quantity may be edited; another column is refused before an editor opens.
        QVERIFY(cancel);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("本欄位不能修改編輯.."));
        QString typed = QStringLiteral("x1");
        cancel = false;
        form.fgList_ValidateEdit(4, ColQty, typed, cancel);
        QVERIFY(cancel);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("數量只可以為數字"));
        // 3 x 35 = 105 at the company's special price.
        typeQty(form, 4, QStringLiteral("3"));
        form.grid().setCurrentCell(1, ColQty);
        form.fgList_DblClick();
        form.fgList_DblClick();
        // Two double clicks go from empty to 6 and on to 12. 12 x 8 = 96 and 105 make 201; the tax
        // of 10.05 is shown as 10 and the sum as 211.
        QCOMPARE(form.grid().textMatrix(1, ColQty), QStringLiteral("12"));
        QCOMPARE(form.grid().textMatrix(1, ColAmt), QStringLiteral("96"));
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("201"));
        QCOMPARE(form.txtTAX->text(), QStringLiteral("10"));
        QCOMPARE(form.txtSumAmt->text(), QStringLiteral("211"));
        // The operator kept even when the staff picker is cancelled.
        form.txtUser->setText(QStringLiteral("ben"));
        ui.answer(QStringLiteral("frmCombo"), false);
        // The name in the box is stored although the picker returned nothing.
        form.txtUser_DblClick();
        QCOMPARE(UserSettings::text(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName")),
                 QStringLiteral("ben"));
        ui.setDefault(QStringLiteral("question"), true);
        form.cmdAddNew_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT UserID FROM PM_H")), QStringLiteral("ben"));

        // Another company's order on the same window keeps no red of A's.
        {
            fmOrder other(*f.conn);
            other.loadNew(QStringLiteral("B"), QString(), QString(), QString());
            // 60 x 20 = 1,200, an order of B as a whole with only P02 on it.
            typeQty(other, 2, QStringLiteral("60"));
            other.cmdAddNew_Click();
        }
        const QString day = dayKeyToday();
        form.loadOrder(day + QStringLiteral("-001"));
        // A saved line shows the price it was stored with, and without the colour of a special
        // price.
        QCOMPARE(form.grid().cellForeColor(1, ColCode), QColor());
        QCOMPARE(form.grid().textMatrix(1, ColPrice), QStringLiteral("8")); // the stored price
        form.loadOrder(day + QStringLiteral("-002"));
        // P01 and P04 are not on B's order, so they must be back at the list prices of 10 and 40
        // and not at the 8 and 35 of the order shown before.
        QCOMPARE(form.grid().textMatrix(1, ColPrice), QStringLiteral("10"));
        QCOMPARE(form.grid().textMatrix(4, ColPrice), QStringLiteral("40"));
        QVERIFY(form.grid().textMatrix(1, ColQty).isEmpty());
        QVERIFY(!form.grid().cellForeColor(4, ColCode).isValid());
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("B"));
    }

    // The form read the store's names when it opened; another console then
    // renamed or deleted the store, or gave its old names to another store
    // (the two stores' names swapped, or a new store under them). A new order
    // is filed for no store but the one read, and 更新 does not write the old
    // names back over the rows the rename moved: nothing is written, the
    // clerk is told, and what was typed stays on the form.
    void storeRenamedOrDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing"); // 更新 of a saved order, else 新增
        QTest::addColumn<QString>("meanwhile");
        // Renames a store as the program does it, in the register, the headers and the lines, so
        // that saved orders move with their store.
        const auto rename = [](const char* from, const char* to) {
            return QStringLiteral("UPDATE CustData SET CustName = '%2' WHERE CustName = '%1';"
                                  "UPDATE PM_H SET CustName = '%2' WHERE CustName = '%1';"
                                  "UPDATE PM_I SET CustName = '%2' WHERE CustName = '%1'")
                .arg(QLatin1String(from), QLatin1String(to));
        };
        // The order of the two steps matters. S1 has to be out of the way before S2 takes its
        // name, or both stores would end up under one.
        const QString swap = rename("S1", "S9") + QLatin1Char(';') + rename("S2", "S1");
        const QString newStore
            = rename("S1", "S9") + QStringLiteral(";INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S1')");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            QTest::addRow("%s: new order, store renamed", db) << kind << false << rename("S1", "S9");
            QTest::addRow("%s: new order, store deleted", db)
                << kind << false << QStringLiteral("DELETE FROM CustData WHERE CustName = 'S1'");
            // The names typed on the form exist again here but belong to another store, so looking
            // them up in the register is not enough.
            QTest::addRow("%s: new order, names swapped", db) << kind << false << swap;
            QTest::addRow("%s: new order, new store under the names", db) << kind << false << newStore;
            QTest::addRow("%s: saved order, store renamed", db) << kind << true << rename("S1", "S9");
            QTest::addRow("%s: saved order, names swapped", db) << kind << true << swap;
            QTest::addRow("%s: saved order, new store under the names", db) << kind << true << newStore;
        }
    }
    void storeRenamedOrDeletedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The second store, which the swap needs.
        QVERIFY(TestDb::addStores(*f.conn, {{QStringLiteral("A"), QStringLiteral("S2")}}));
        f.catalogue();
        fmOrder form(*f.conn);
        if (existing) {
            f.firstOrder();
            form.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        } else {
            form.loadNew(QStringLiteral("A"), QStringLiteral("S1"), QString(), QString());
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        typeQty(form, 11, QStringLiteral("2"));
        // Counted before the change, which moves orders but adds and removes none.
        const QString headers = f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H"));
        const QString lines = f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I"));
        for (const QString& sql : meanwhile.split(QLatin1Char(';')))
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        // Drops the requests made while the first order was saved, so that the first warning found
        // below is the one of this press.
        ui.clear();
        QTest::mouseClick(existing ? form.cmdUPD : form.cmdAddNew, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("資料寫入失敗"));
        // value(0) gives an empty request when there was no warning, so the comparison fails with
        // a readable difference and not with an index out of range.
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 RefusalText(kErrStoreNotInRegister));
        QVERIFY(form.isVisible());
        // The clerk can correct the store and save again without typing the lines anew.
        QCOMPARE(form.grid().textMatrix(11, ColQty), QStringLiteral("2"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H")), headers);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I")), lines);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P11'")), QStringLiteral("0"));
        // Nothing is stored under the old names, whoever holds them now.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_H WHERE CustName = 'S1'")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE CustName = 'S1'")), QStringLiteral("0"));
        form.hide();
    }

    // 修改訂單 adding a line while another console renames the store: the
    // save has taken the order and waits for a third session's hold on one
    // of its lines when the rename comes, which changes the store's row and
    // then needs the order's. The two wait for each other in one order: the
    // save goes through, then the rename moves the order with the new line.
    void updateAndRenameWaitForEachOther()
    {
        // The case is about row locks of concurrent sessions, so it runs on PostgreSQL only.
        TOV_REQUIRE_PG();
        m_env->ui().setDefault(QStringLiteral("question"), true);
        Fixture f(*m_env, ScratchDb::PostgreSQL);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.catalogue();
        f.firstOrder();
        fmOrder form(*f.conn);
        form.loadOrder(dayKeyToday() + QStringLiteral("-001"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        typeQty(form, 11, QStringLiteral("1"));

        // The third session lets the line go once the save and the rename
        // both wait.
        HeldTransaction line(m_env->centralConnText(),
                             {QStringLiteral("SELECT RNo FROM PM_I WHERE STKNo = 'P03' FOR UPDATE")}, 2);
        QTRY_VERIFY_WITH_TIMEOUT(line.held() || line.done(), 10000);
        QVERIFY2(line.held(), qPrintable(line.error()));
        // The rename starts once the save waits for the line.
        QString renameError;
        // Stays false until the rename has committed, so a thread that gives up early is seen as a
        // failure.
        std::atomic<bool> renamed{false};
        std::thread rename([&, connText = m_env->centralConnText()] {
            // Two connections, because the watching queries must stay outside the rename's
            // transaction.
            DbConnection watcher, renamer;
            watcher.setConnectionString(connText);
            renamer.setConnectionString(connText);
            if (!watcher.open() || !renamer.open()) {
                renameError = QStringLiteral("no connection");
                return;
            }
            const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                   "current_database() AND wait_event_type = 'Lock'");
            // Asks every 20 ms whether a session of this database waits for a lock. The first to
            // do so is the save, so the rename cannot start ahead of it. After two minutes the
            // thread gives up and does not hang the test.
            for (QDeadlineTimer cap(120000); TestDb::firstText(watcher, waiting).toInt() < 1; QThread::msleep(20))
                if (cap.hasExpired()) {
                    renameError = QStringLiteral("the save never waited");
                    return;
                }
            bool ok = renamer.beginTransaction();
            // The register comes first and the orders after it. The save must not hold the order
            // and then wait for the store's row, or the two would wait for each other forever and
            // the server would end one of them.
            for (const char* table : {"CustData", "PM_H", "PM_I"})
                ok = ok
                    && renamer.execute(QStringLiteral("UPDATE %1 SET CustName = 'S9' WHERE CustName = 'S1'")
                                           .arg(QLatin1String(table)));
            ok = ok && renamer.commit();
            if (!ok) {
                // The text of the error is taken before the rollback runs another command on the
                // connection.
                renameError = Err().description;
                renamer.rollback();
            }
            renamed = ok;
        });
        // Blocks this thread until the save is through. No check may stand between the start of
        // the rename's thread and its join, since leaving the test there would destroy a thread
        // that still runs.
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        // Makes renameError readable: the thread writes it without a lock.
        rename.join();
        QVERIFY2(line.finish(), qPrintable(line.error()));

        QVERIFY2(renamed, qPrintable(renameError));
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        QVERIFY(!form.isVisible());
        // The new line carries the new name. It was written as S1 and then moved, so the save came
        // first and the rename found its line.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE STKNo = 'P11' AND CustName = 'S9'")),
                 QStringLiteral("1"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE CustName <> 'S9'")), QStringLiteral("0"));
        QCOMPARE(f.one(QStringLiteral("SELECT CustName FROM PM_H")), QStringLiteral("S9"));
    }
};

QTEST_MAIN(TestOrder)
#include "tst_order.moc"
