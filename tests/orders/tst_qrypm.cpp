// The order query: its criteria by a table of exact texts, the list, its
// totals and lines, sorting and the row buttons on SQLite and PostgreSQL,
// and the two order reports as the document records them.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/StatusLine.h"
#include "orders/OrderOpeners.h"
#include "orders/QryPMData.h"
#include "orders/QryPMRules.h"
#include "orders/fmQryPM.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "ActingUi.h"
#include "CentralFixture.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace QryPMRules;

namespace {
// Dialects for the criteria tests, which compare SQL text only and need no connection. The same
// criteria give different text on the two systems in two places: the function that lowers the
// staff name, and the test for a missing ship date.
const Dialect kSqlite = DialectForKey(QStringLiteral("SQLITE3"));
const Dialect kPg = DialectForKey(QStringLiteral("POSTGRE"));

// Test data for the orders. A row goes in through written(), which files the store it names first,
// so order() and line() share one path. line() depends on order() having run for the same number,
// because it reads the names back from PM_H.
struct Fixture : CentralFixture {
    using CentralFixture::CentralFixture;
    // A row under a store's names, the store filed first. An order of a
    // company alone has no store in the register: its rows go in under a
    // store of the company deleted afterwards.
    void written(const QString& corp, const QString& cust, const QString& sql)
    {
        // The temporary store is filed under a name of its own, while the SQL handed in still
        // carries the empty store name. The DELETE matches both company and store, so other stores
        // of the same company stay registered.
        const QString filed = cust.isEmpty() ? QStringLiteral("(for the while)") : cust;
        // The same pair comes here again for each further order or line of a store, so addStores
        // has to accept names that are already filed.
        QVERIFY(TestDb::addStores(*conn, {{corp, filed}}));
        QVERIFY2(conn->execute(sql), qPrintable(sql));
        if (cust.isEmpty())
            QVERIFY(conn->execute(QStringLiteral("DELETE FROM CustData WHERE CorpName = %1 AND CustName = %2")
                                      .arg(Quot(corp), Quot(filed))));
    }
    // Dates left out go through QuotDate as empty strings, and such an order counts as not shipped
    // or as having no order date. The receipt date is 2024/05/01 for each order, which is the date
    // expected near the end of a list row, and the clerk is 'amy'.
    void order(const QString& no, const QString& corp, const QString& cust, int total, const QString& sendDate,
               const QString& orderDate = QString(), const QString& remark = QString(), const QString& mark = QString())
    {
        // Each arg() call fills the lowest placeholders still open, so the calls have to follow
        // the numbering: the three names take %1 to %3, the total %4, and the dates and remarks %5
        // to %9.
        written(corp, cust,
                QStringLiteral("INSERT INTO PM_H (OrderNo, CorpName, CustName, TotalAmt, SendDate, "
                               "OrderDate, RecDate, Remark, GAVOMark, UserID) VALUES (%1, %2, %3, %4, %5, "
                               "%6, %7, %8, %9, 'amy')")
                    .arg(Quot(no), Quot(corp), Quot(cust))
                    .arg(total)
                    .arg(QuotDate(sendDate), QuotDate(orderDate), QuotDate(QStringLiteral("2024/05/01")), Quot(remark),
                         Quot(mark)));
    }
    // A line under its order's names, as orders are written.
    void line(const QString& no, int listNo, const QString& code, const QString& name, const QString& price, int qty,
              int orderQty, int amt)
    {
        // The names come from the order header rather than from parameters, so a line cannot
        // disagree with its order. An order without a store passes an empty name on, and written()
        // files and deletes the temporary store once more.
        const QString header = QStringLiteral(" FROM PM_H WHERE OrderNo = ") + Quot(no);
        const QString corp = one(QStringLiteral("SELECT CorpName") + header);
        const QString cust = one(QStringLiteral("SELECT CustName") + header);
        written(corp, cust,
                QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, Price, Qty, "
                               "OrderQty, Amt) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                    .arg(Quot(no), Quot(corp), Quot(cust))
                    .arg(listNo)
                    .arg(Quot(code), Quot(name), price)
                    .arg(qty)
                    .arg(orderQty)
                    .arg(amt));
    }
    // One company in three spellings, as older orders keep it, and another.
    void spellings()
    {
        // BETA stands between the spellings of ACME by order number, so a sort by company has to
        // move it. N1 and N4 also share a store in two spellings, North and north, while N2
        // belongs to another store of the same company.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        order(QStringLiteral("N1"), QStringLiteral("ACME"), QStringLiteral("North"), 100, today);
        order(QStringLiteral("N2"), QStringLiteral("Acme"), QStringLiteral("South"), 200, today);
        order(QStringLiteral("N3"), QStringLiteral("BETA"), QStringLiteral("One"), 300, today);
        order(QStringLiteral("N4"), QStringLiteral("acme"), QStringLiteral("north"), 400, today);
    }
    void product(const QString& code, const QString& name)
    {
        // The catalogue name lives in Dscp under the code type ProdList. The summary report prints
        // this name and not the one on the order line, which is why the reports test gives P1 a
        // different text in each place.
        QVERIFY(
            conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ProdList', %1, "
                                         "%2, '10')")
                              .arg(Quot(code), Quot(name))));
    }
};

// The current day in the slashed form the date boxes take. It is worked out at run time because
// loadCustomer() filters from the day the test runs, so a fixed date would drop out of its list.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

// Shows the form and waits until it is the active window, since a widget gets the keyboard focus
// only in an active window. Returns false when the wait runs out, and the caller has to check
// that.
bool showActive(QWidget& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The texts of one column from top to bottom. Row 0 holds the headings, so reading starts at 1 and
// a grid without orders gives an empty list. Column 0 holds the order numbers, which makes it the
// shortest check of which orders are listed and in what sequence.
QStringList column(const GridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}
} // namespace

// The criteria and text tests call the rule functions directly, totals() and reports() call the
// data functions on a scratch database, and the rest drive the form. Slots with a "kind" column
// run once per database and skip PostgreSQL where none is set up.
class TestQryPM : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of its data, so no row sees
    // the scripted answers or requests of another.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        // gCalendar is a global that rocCriteria() changes. Setting it back here rather than in
        // that test means it is restored even when a comparison fails and leaves the test early.
        m_env.reset();
        gCalendar = QStringLiteral("YYYY/MM/DD");
    }

    void criteria_data()
    {
        // The seven boxes stand in the same sequence as the first seven fields of Criteria,
        // because criteria() hands them over by position. with(i, v) fills a single box and leaves
        // the other six empty, so a row shows the clause of that box alone.
        QTest::addColumn<QStringList>("boxes"); // corp, cust, user, sendB, sendE, orderB, orderE
        QTest::addColumn<bool>("noSend");
        QTest::addColumn<bool>("pg");
        QTest::addColumn<QString>("sql");
        const QStringList none(7);
        auto with = [&](int i, const QString& v) {
            QStringList b = none;
            b[i] = v;
            return b;
        };
        QTest::newRow("nothing") << none << false << false << "";
        // The value is trimmed and its apostrophe doubled: "O'Neil " with a trailing space becomes
        // 'O''Neil'.
        QTest::newRow("company with apostrophe") << with(0, "O'Neil ") << false << false << " And CorpName = 'O''Neil'";
        QTest::newRow("store") << with(1, "S1") << false << false << " And CustName = 'S1'";
        // The staff clause lowers both sides in the SQL itself. The company and store clauses are
        // plain equality, and yet namesTypedInAnotherCase() finds other spellings, so for those
        // names the letter case is not settled by this text.
        QTest::newRow("staff") << with(2, "amy") << false << false << " And tov_lower(UserID) = tov_lower('amy')";
        QTest::newRow("staff, PostgreSQL") << with(2, "amy") << false << true << " And lower(UserID) = lower('amy')";
        // Two spaces are not an empty box, so the clause is written, and trimming then leaves ''.
        // Whether a box counts is therefore decided before its text is trimmed.
        QTest::newRow("blank company in force") << with(0, "  ") << false << false << " And CorpName = ''";
        // Both ends of a range are written as midnight of the day and include it, so a date stored
        // without a time of day matches when it equals either limit.
        QTest::newRow("ship from") << with(3, "2024/01/05") << false << false
                                   << " And SendDate >= '2024/01/05 00:00:00'";
        QTest::newRow("ship to") << with(4, "2024/01/06") << false << false << " And SendDate <= '2024/01/06 00:00:00'";
        QTest::newRow("order from") << with(5, "2024/02/01") << false << false
                                    << " And OrderDate >= '2024/02/01 00:00:00'";
        QTest::newRow("order to") << with(6, "2024/02/02") << false << false
                                  << " And OrderDate <= '2024/02/02 00:00:00'";
        // Text that is not a date becomes NULL instead of dropping the clause. A comparison with
        // NULL is never true in SQL, so the query finds no orders rather than ignoring what was
        // typed.
        QTest::newRow("no date") << with(3, "abc") << false << false << " And SendDate >= NULL";
        // Where dates are kept as text, a missing date can be NULL or an empty string, so both are
        // asked for. The PostgreSQL row below leaves out the second test, since its date types
        // reject an empty string.
        QTest::newRow("not shipped, text dates")
            << none << true << false << " And ( SendDate is null or SendDate = '' )";
        QTest::newRow("not shipped, PostgreSQL") << none << true << true << " And ( SendDate is null )";
        // Fixes the sequence of the clauses. Each begins with " And ", so they join without
        // separators. A ship date range and "not shipped" are both written when both are set: the
        // function does not choose between them, and it is the form that empties the dates when
        // the box is ticked.
        QTest::newRow("all")
            << QStringList({"A", "B", "C", "2024/01/01", "2024/01/31", "2024/02/01", "2024/02/29"}) << true << false
            << " And CorpName = 'A' And CustName = 'B' And tov_lower(UserID) = tov_lower('C') And SendDate >= "
               "'2024/01/01 "
               "00:00:00' And SendDate <= '2024/01/31 00:00:00' And OrderDate >= '2024/02/01 00:00:00' "
               "And OrderDate <= '2024/02/29 00:00:00' And ( SendDate is null or SendDate = '' )";
    }
    void criteria()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, noSend);
        QFETCH(bool, pg);
        QFETCH(QString, sql);
        // Filled by position from eight values, seven of them strings. Reordering the fields of
        // Criteria would still compile but put texts in the wrong boxes, so the rows of
        // criteria_data() have to change with it.
        Criteria c{boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], boxes[6], noSend};
        QCOMPARE(criteriaSql(c, pg ? kPg : kSqlite), sql);
    }

    // Under a Republic-of-China calendar the boxes are read as shown, and a
    // plain date (what ShowQryCust puts in) still reads.
    void rocCriteria()
    {
        // Year 113 of this calendar is 113 + 1911 = 2024, so 113/01/05 becomes 2024/01/05. The end
        // date already has a four-digit year and must come through without the 1911 added.
        gCalendar = QStringLiteral("CC/MM/DD");
        Criteria c;
        c.sendDateB = QStringLiteral("113/01/05");
        c.sendDateE = QStringLiteral("2024/01/06");
        QCOMPARE(criteriaSql(c, kSqlite),
                 QStringLiteral(" And SendDate >= '2024/01/05 00:00:00' And SendDate <= '2024/01/06 00:00:00'"));
    }

    void texts()
    {
        QCOMPARE(orderListSql({QStringLiteral("A-1"), QStringLiteral("B'2")}),
                 QStringLiteral(" Where OrderNo in ('A-1','B''2')"));
        // The text is compared to the letter, double spaces included. "Order by" follows the
        // number without a space, which SQL accepts because the closing quote ends the literal.
        QCOMPARE(detailLinesSql(QStringLiteral("N1")),
                 QStringLiteral(
                     "Select STKNo , STKName , price  , Qty , Amt from pm_i Where OrderNo = 'N1'Order by listno "));
        // Empty parts give no line at all, and a company without a store stands without a dash.
        // The tax is 5 percent rounded to whole units: 1234 gives 61.7, shown as 62.
        QCOMPARE(detailHeading(QStringLiteral("A"), QString(), QString(), QString(), Money(1234), QString()),
                 QStringList({"客戶：A", "金額：1,234", "稅金：62"}));
        // With everything filled in, all six lines appear in this sequence. The tax on 10 is 0.5
        // and shows as 1, so a half is rounded up.
        QCOMPARE(detailHeading(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("2024/01/02"),
                               QStringLiteral("2024/01/03"), Money(10), QStringLiteral("r")),
                 QStringList(
                     {"客戶：A-S", "訂貨日期：2024/01/02", "送貨日期：2024/01/03", "金額：10", "稅金：1", "備註：r"}));
        Criteria c;
        // No criteria, no heading. Unlike the detail heading, the company line here keeps its dash
        // when the store is empty, and a range with only an end date keeps the dash before it.
        QVERIFY(summaryHeading(c).isEmpty());
        c.corpName = QStringLiteral("A");
        c.orderDateE = QStringLiteral("2024/02/01");
        c.noSend = true;
        QCOMPARE(summaryHeading(c), QStringList({"客戶：A - ", "訂單日期： - 2024/02/01", "類型：未送貨"}));
        // A quantity of "0" gives way to the second value, the ordered quantity. Any other
        // quantity, here "3", is shown as it is.
        QCOMPARE(shownQty(QStringLiteral("0"), QStringLiteral("7")), QStringLiteral("7"));
        QCOMPARE(shownQty(QStringLiteral("3"), QStringLiteral("7")), QStringLiteral("3"));
    }

    void query_data() { TestDb::addDatabaseRows(); }
    void query()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The four orders are shipped today, not at all, in 2020 and tomorrow, so each ship date
        // criterion below separates them differently. N2 alone has an order date.
        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        f.order(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("S1"), 1115, today(), QString(),
                QStringLiteral("rem"), QString());
        f.order(QStringLiteral("N2"), QStringLiteral("A"), QStringLiteral("S2"), 100, QString(),
                QStringLiteral("2024/06/01"), QStringLiteral("rem"), QStringLiteral("[M]"));
        f.order(QStringLiteral("N3"), QStringLiteral("B"), QString(), 0, QStringLiteral("2020/01/01"));
        f.order(QStringLiteral("N4"), QStringLiteral("A"), QStringLiteral("S1"), 5, tomorrow);
        f.line(QStringLiteral("N1"), 2, QStringLiteral("P2"), QStringLiteral("Ink"), QStringLiteral("12"), 0, 7, 84);
        f.line(QStringLiteral("N1"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("10"), 3, 3,
               1027);

        fmQryPM form(*f.conn);
        form.loadEmpty();
        // The limit equals the order date of N2, which shows that the first day is included. The
        // other orders have no order date and drop out, leaving the heading row and one order.
        form.txtOrderDateB->setText(QStringLiteral("2024/06/01"));
        form.cmdQry_Click();
        const GridModel& g = *form.fgOrder->grid();
        QCOMPARE(g.rows(), 2);
        // The last column holds the mark "[M]" although N2 also has the remark "rem". N1 has no
        // mark and shows its remark in that column further down.
        QCOMPARE(g.rowTexts(1),
                 QStringList({"N2", "A", "S2", "2024/06/01", "", "100", "5", "105", "2024/05/01", "[M]"}));
        form.cmdClear_Click();
        QVERIFY(form.txtOrderDateB->text().isEmpty());
        QCOMPARE(g.rows(), 2); // the grids keep their rows
        form.txtCorpName->setText(QStringLiteral("A"));
        // Of the orders of company A, N1 shipped today is within the limit, N4 shipped tomorrow is
        // past it, and N2 has no ship date.
        form.txtSendDateE->setText(today());
        form.cmdQry_Click();
        QCOMPARE(column(g, 0), QStringList({"N1"}));
        form.txtSendDateE->clear();
        form.chkNoSend->setChecked(true);
        form.cmdQry_Click();
        QCOMPARE(column(g, 0), QStringList({"N2"}));
        form.chkNoSend->setChecked(false);
        form.txtCorpName->clear();
        form.cmdQry_Click();
        QCOMPARE(column(g, 0), QStringList({"N1", "N2", "N3", "N4"}));
        // Tax is rounded per order: 1115 gives 55.75 and so 56, 100 gives 5, and 5 gives 0.25 and
        // so 0. The gross column adds it to the net amount, 1115 + 56 = 1,171.
        QCOMPARE(column(g, OColTax), QStringList({"56", "5", "0", "0"}));
        QCOMPARE(column(g, OColGross), QStringList({"1,171", "105", "0", "5"}));
        QCOMPARE(g.textMatrix(1, OColMark), QStringLiteral("rem"));
        QCOMPARE(g.rowForeColor(1), QColor(0xFF, 0, 0));
        QVERIFY(!g.rowForeColor(2).isValid());
        // Net is 1115 + 100 + 0 + 5 = 1,220, tax is 56 + 5 + 0 + 0 = 61, and together they make
        // 1,281.
        QCOMPARE(form.txtTotalAmt->text(), QStringLiteral("1,220"));
        QCOMPARE(form.txtTotalTAX->text(), QStringLiteral("61"));
        QCOMPARE(form.txtTotalAmtInTax->text(), QStringLiteral("1,281"));
        // A fresh list has its first order current in the hidden number
        // column, where no line shows as selected: the row buttons do nothing.
        ui.clear();
        // The requests recorded so far were cleared just before, so the count of zero speaks for
        // these three buttons alone.
        form.cmdUpdate_Click();
        form.cmdQryCustOrder_Click();
        form.cmdPrintPM_Click();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        // The current order's lines; Qty 0 shows OrderQty.
        form.fgOrder->setRow(1);
        // Making row 1 current has loaded its lines without a call from the test. The reference
        // stays good through the later reloads because the grid refills the same model.
        const GridModel& items = *form.fgItem->grid();
        QCOMPARE(items.rows(), 3);
        QCOMPARE(items.rowTexts(1), QStringList({"P1", "Paper", "10", "3", "1,027"}));
        QCOMPARE(items.rowTexts(2), QStringList({"P2", "Ink", "12", "7", "84"}));
        // Sorting empties the lines and leaves no order current.
        form.fgOrder_Sort(OColGross);
        // The amounts are compared as numbers: 0, 5, 105, 1,171. Compared as text, "1,171" would
        // come before "105" and "5" would be last.
        QCOMPARE(column(g, 0), QStringList({"N3", "N4", "N2", "N1"}));
        QCOMPARE(items.rows(), 1);
        QCOMPARE(g.row(), 0);
        // The colour belongs to the order and not to the position: N1 has moved from row 1 to row
        // 4 and took its red along.
        QCOMPARE(g.rowForeColor(4), QColor(0xFF, 0, 0));
        form.fgOrder_Sort(OColGross);
        QCOMPARE(column(g, 0), QStringList({"N1", "N2", "N4", "N3"}));
        // The row buttons on the header row do nothing.
        ui.clear();
        form.cmdUpdate_Click();
        form.cmdQryCustOrder_Click();
        form.cmdPrintPM_Click();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        QVERIFY(form.elaMsg->caption().isEmpty());
        // On an order the clerk took: the order form, then the query again
        // with no row current.
        form.fgOrder->setCurrentCell(2, OColCorp);
        // A true answer stands for an order form closed with changes taken, and this makes the
        // button run the query again. The reload shows in two ways: the sort by gross is gone, N3
        // stands before N4 again, and no row is current.
        ui.answer(QStringLiteral("openForm"), true);
        form.cmdUpdate_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("openForm")).last().args.value(QStringLiteral("form")).toString(),
                 QStringLiteral("fmOrder.ShowForm"));
        QCOMPARE(ui.requestsOf(QStringLiteral("openForm")).last().args.value(QStringLiteral("orderNo")).toString(),
                 QStringLiteral("N2"));
        QCOMPARE(column(g, 0), QStringList({"N1", "N2", "N3", "N4"}));
        QCOMPARE(g.row(), 0);
        // A row has to be chosen again after the reload. The cell is in the company column because
        // a current cell in the hidden number column leaves the row buttons without effect.
        form.fgOrder->setCurrentCell(1, OColCorp);
        form.cmdQryCustOrder_Click();
        const QVariantMap history = ui.requestsOf(QStringLiteral("openForm")).last().args;
        QCOMPARE(history.value(QStringLiteral("form")).toString(), QStringLiteral("fmCustRecQry.FormShow"));
        QCOMPARE(CurrentStore::fromArgs(history).custName, QStringLiteral("S1"));
        // The delivery slip is the shipment posting's: it gets the row as shown.
        form.cmdPrintPM_Click();
        // The request carries the amounts and dates as the grid shows them, so gross is the text
        // "1,171". The items leave out the heading row, hence the minus one. The status panel
        // travels along as a QObject pointer so that whoever serves the request can write its
        // message there.
        const QVariantMap slip = ui.requestsOf(QStringLiteral("openForm")).last().args;
        QCOMPARE(slip.value(QStringLiteral("form")).toString(), QStringLiteral("fmQryPM.cmdPrintPM"));
        QCOMPARE(slip.value(QStringLiteral("orderNo")).toString(), QStringLiteral("N1"));
        QCOMPARE(slip.value(QStringLiteral("gross")).toString(), g.textMatrix(1, OColGross));
        QCOMPARE(slip.value(QStringLiteral("shipDate")).toString(), g.textMatrix(1, OColSendDate));
        QCOMPARE(slip.value(QStringLiteral("items")).toList().size(), form.fgItem->rows() - 1);
        QCOMPARE(slip.value(QStringLiteral("elaMsg")).value<QObject*>(), static_cast<QObject*>(form.elaMsg));
        // Nobody serves it in this test: the button says so.
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("not available yet"));

        // The store's orders shipped today or later, none open.
        form.loadCustomer(QStringLiteral("A"), QStringLiteral("S1"));
        // The form itself puts today into the start of the ship range. N1 and N4 are the store's
        // orders from today on. The call with empty names after it ends with the same list.
        QCOMPARE(form.txtSendDateB->text(), today());
        QCOMPARE(column(g, 0), QStringList({"N1", "N4"}));
        form.loadCustomer(QString(), QString());
        QCOMPARE(column(g, 0), QStringList({"N1", "N4"}));
        // Nothing found.
        form.txtCorpName->setText(QStringLiteral("nobody"));
        form.cmdQry_Click();
        // An empty result leaves the heading row alone and sets each of the three totals to "0",
        // which joined together read "000".
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無資料"));
        QCOMPARE(g.rows(), 1);
        QCOMPARE(form.txtTotalAmt->text() + form.txtTotalTAX->text() + form.txtTotalAmtInTax->text(),
                 QStringLiteral("000"));
        // Ticking 尚未出貨 empties the ship dates.
        form.txtSendDateE->setText(today());
        // The handler is called directly after the box is set. Emptying both dates matters because
        // criteriaSql() would otherwise join the date limits and "not shipped" in one query.
        form.chkNoSend->setChecked(true);
        form.chkNoSend_Click();
        QVERIFY(form.txtSendDateB->text().isEmpty() && form.txtSendDateE->text().isEmpty());
    }

    void totals()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.order(QStringLiteral("N1"), QStringLiteral("A"), QString(), 1115, QString());
        f.order(QStringLiteral("N2"), QStringLiteral("A"), QString(), 100, QString());
        GridModel g;
        // runQuery() fills a grid whose columns are already laid out, so layoutOrders() comes
        // first. This checks the returned sums without a form: 1115 + 100 = 1,215 net and 56 + 5 =
        // 61 tax.
        QryPMData::layoutOrders(g);
        const QryPMData::Totals t = QryPMData::runQuery(*f.conn, g, Criteria());
        QCOMPARE(t.rows, 2);
        QCOMPARE(MoneyRules::shown(t.net), QStringLiteral("1,215"));
        QCOMPARE(MoneyRules::shown(t.tax), QStringLiteral("61"));
        QCOMPARE(MoneyRules::shown(t.net + t.tax), QStringLiteral("1,276"));
        QCOMPARE(column(g, OColGross), QStringList({"1,171", "105"}));
    }

    void reports_data() { TestDb::addDatabaseRows(); }
    void reports()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The header amounts differ on purpose from the sums of the lines: N1 says 1234 while its
        // lines make 619. The expected texts thus show which figure a report takes from the order
        // and which from its lines.
        f.order(QStringLiteral("N1"), QStringLiteral("A"), QString(), 1234, QString());
        f.order(QStringLiteral("N2"), QStringLiteral("A"), QStringLiteral("S"), 50, QStringLiteral("2024/03/02"),
                QStringLiteral("2024/03/01"), QStringLiteral("note"));
        f.order(QStringLiteral("N3"), QStringLiteral("B"), QStringLiteral("T"), 70, QString());
        f.line(QStringLiteral("N1"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("35"), 2, 0, 617);
        f.line(QStringLiteral("N1"), 2, QStringLiteral("P9"), QStringLiteral("Old"), QStringLiteral("4"), 3, 0, 2);
        f.line(QStringLiteral("N3"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("35"), 2, 0,
               1881);
        f.product(QStringLiteral("P1"), QStringLiteral("Paper A4"));

        // The detail report: N2 has no lines and is skipped, N3 still prints.
        QryPMData::Report d = QryPMData::detailReport(*f.conn, Criteria());
        QCOMPARE(int(d.outcome), int(QryPMData::Outcome::Ok));
        // The amount and tax of each order come from its header, so 70 gives 3.5 and shows as 4.
        // The closing total adds the lines printed, 617 + 2 + 1881 = 2,500, and not the header
        // amounts.
        QCOMPARE(
            d.script.paragraphs(),
            QStringList({"客戶：A", "金額：1,234", "稅金：62", "客戶：B-T", "金額：70", "稅金：4", "總金額：2,500"}));
        QList<ReportStep> tables;
        for (const ReportStep& s : d.script.steps())
            if (s.kind == ReportStep::Table)
                tables << s;
        // Five tables: a heading and two lines for N1, a heading and one line for N3. The heading
        // opens a new table with the column names as its shaded body. The lines are appended to it
        // and carry the same names as their header.
        QCOMPARE(tables.size(), 5);
        QCOMPARE(tables[0].text, QStringLiteral("<1200|<4500|>1200|>1200|>1500;"));
        QVERIFY(tables[0].header.isEmpty());
        QCOMPARE(tables[0].body, QStringLiteral("編號|耗材名稱|單價|數量|金額;"));
        QCOMPARE(tables[0].bodyShade, 65535L);
        QVERIFY(!tables[0].append);
        QCOMPARE(tables[1].body, QStringLiteral("P1|Paper|35|2|617;"));
        QCOMPARE(tables[1].header, QStringLiteral("編號|耗材名稱|單價|數量|金額;"));
        QCOMPARE(tables[1].headerShade, 65535L);
        QVERIFY(tables[1].append);
        QCOMPARE(tables[2].body, QStringLiteral("P9|Old|4|3|2;"));
        QCOMPARE(d.total, Money(2500));
        // 尚未出貨 and the dates.
        Criteria open;
        // The criteria are printed ahead of the first order, so their line is the first paragraph.
        open.noSend = true;
        d = QryPMData::detailReport(*f.conn, open);
        QCOMPARE(d.script.paragraphs().first(), QStringLiteral("類型：未送貨"));
        Criteria shipped;
        shipped.custName = QStringLiteral("S");
        // N2 now has a line and is no longer skipped. The line stays in the database and counts in
        // the summary further down.
        f.line(QStringLiteral("N2"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("35"), 1, 0, 35);
        d = QryPMData::detailReport(*f.conn, shipped);
        // A store given without a company adds no criteria line, so the report begins with the
        // order itself. The tax on 50 is 2.5, shown as 3, and the closing total is the single line
        // of 35.
        QCOMPARE(d.script.paragraphs(),
                 QStringList({"客戶：A-S", "訂貨日期：2024/03/01", "送貨日期：2024/03/02", "金額：50", "稅金：3",
                              "備註：note", "總金額：35"}));
        Criteria nobody;
        nobody.corpName = QStringLiteral("Z");
        QCOMPARE(int(QryPMData::detailReport(*f.conn, nobody).outcome), int(QryPMData::Outcome::NoData));
        QCOMPARE(int(QryPMData::summaryReport(*f.conn, nobody).outcome), int(QryPMData::Outcome::NoData));

        // The summary: shares of the total, a code not in the catalogue unnamed.
        QryPMData::Report s = QryPMData::summaryReport(*f.conn, Criteria());
        QCOMPARE(int(s.outcome), int(QryPMData::Outcome::Ok));
        QList<ReportStep> rows;
        for (const ReportStep& st : s.script.steps())
            if (st.kind == ReportStep::Table)
                rows << st;
        // One heading and one row per product. Here the heading step has an empty body and carries
        // the column names in its header, unlike the heading of the detail report.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].text, QStringLiteral("<1200|<4500|>1200|>1500|>1000;"));
        QCOMPARE(rows[0].header, QStringLiteral("編號|耗材名稱|數量|金額|比率;"));
        QVERIFY(rows[0].body.isEmpty());
        QCOMPARE(rows[0].headerShade, 65535L);
        // P1 is summed over three orders: quantity 2 + 2 + 1 = 5 and amount 617 + 1881 + 35 =
        // 2533. Its share is 2533 / 2535 = 99.92%, and P9 with 2 / 2535 has 0.08%.
        QCOMPARE(rows[1].body, QStringLiteral("P1|Paper A4|5|2533|99.92%;"));
        QCOMPARE(rows[2].body, QStringLiteral("P9||3|2|0.08%;"));
        QCOMPARE(s.script.paragraphs().last(), QStringLiteral("總金額：2,535"));
        // A total of 0 gives shares of 0%; orders without lines say so.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE PM_I SET Amt = 0")));
        s = QryPMData::summaryReport(*f.conn, Criteria());
        QCOMPARE(s.script.steps().last().kind, ReportStep::Paragraph);
        bool zero = true;
        for (const ReportStep& st : s.script.steps())
            if (st.kind == ReportStep::Table && st.append)
                zero = zero && st.body.endsWith(QStringLiteral("|0%;"));
        QVERIFY(zero);
        Criteria onlyB;
        onlyB.corpName = QStringLiteral("B");
        // N3 is the only order of company B. Without its line the query still finds an order but
        // nothing to sum, which is reported as NoLines and kept apart from NoData, where no order
        // matched.
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM PM_I WHERE OrderNo = 'N3'")));
        QCOMPARE(int(QryPMData::summaryReport(*f.conn, onlyB).outcome), int(QryPMData::Outcome::NoLines));
    }

    // The report drawn on the shared preview: title, shading and pages.
    void preview()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.order(QStringLiteral("N1"), QStringLiteral("A"), QString(), 1234, QString());
        f.line(QStringLiteral("N1"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("35"), 2, 0, 617);
        fmQryPM form(*f.conn);
        form.loadEmpty();
        form.cmdPrint_Click();
        // The preview window is a single shared instance, so the test fetches it after the button
        // has filled it. The total on the page is the 617 of the line, not the 1234 of the order.
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
        frmPrint* p = frmPrint::instance();
        QCOMPARE(p->fvHeader, QStringLiteral("耗材訂貨明細表"));
        QVERIFY(p->vsp->findText(1, QStringLiteral("總金額：617")));
        QVERIFY(p->vsp->findText(1, QStringLiteral("Paper")));
        // A report without data puts its message on the status line and does not open the preview,
        // so the count stays at 1.
        form.txtCorpName->setText(QStringLiteral("Z"));
        form.cmdPrintSum_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("無資料"));
        QCOMPARE(m_env->ui().count(QStringLiteral("frmPrint")), 1);
    }

    // What the status line said of the last list or order (nothing found,
    // an order never shipped) goes with a new 查詢 that lists orders.
    void newQueryDropsOldMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("notShipped"); // the message of 列印出貨單 on an order never shipped, else 無資料
        // The kind is cast to int because the column is declared as int, and Qt Test requires the
        // value's type to match the column's.
        for (const auto& [name, kind] : {std::pair{"sqlite", ScratchDb::SQLite}, {"pg", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s nothing found", name) << int(kind) << false;
            QTest::addRow("%s never shipped", name) << int(kind) << true;
        }
    }
    void newQueryDropsOldMessages()
    {
        QFETCH(int, kind);
        QFETCH(bool, notShipped);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.order(QStringLiteral("N1"), QStringLiteral("A"), QStringLiteral("S1"), 100, QString(),
                QStringLiteral("2024/06/01"));
        f.line(QStringLiteral("N1"), 1, QStringLiteral("P1"), QStringLiteral("Paper"), QStringLiteral("10"), 0, 10,
               100);
        fmQryPM form(*f.conn);
        form.loadEmpty();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const GridModel& g = *form.fgOrder->grid();
        if (notShipped) {
            QTest::mouseClick(form.cmdQry, Qt::LeftButton);
            QCOMPARE(g.rows(), 2);
            ClickGridCell(form.fgOrder, 1, OColCorp);
            // The delivery slip's opener, as the shipping folder serves it
            // for an order without a ship date.
            ActingUi acting;
            // Takes the place of the slip's opener and does what the request allows: it finds the
            // status panel among the arguments and writes to it when the ship date is empty. The
            // true in the answer says that the request was served, and the opener's message is
            // what remains on the panel.
            acting.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) {
                auto* panel = qobject_cast<ElasticPanel*>(r.args.value(QStringLiteral("elaMsg")).value<QObject*>());
                if (panel && r.args.value(QStringLiteral("shipDate")).toString().isEmpty())
                    DispElaMsg(*panel, QStringLiteral("未做過出貨登錄,無法印出貨單"));
                return UiAnswer{true, {}};
            });
            QTest::mouseClick(form.cmdPrintPM, Qt::LeftButton);
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("未做過出貨登錄,無法印出貨單"));
        } else {
            // Produces the other message through the keyboard: a name without orders, then the box
            // emptied again, so that the shared query below has no criteria and finds N1.
            form.txtCorpName->setFocus();
            QTest::keyClicks(form.txtCorpName, QStringLiteral("nobody"));
            QTest::mouseClick(form.cmdQry, Qt::LeftButton);
            QCOMPARE(g.rows(), 1);
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("無資料"));
            form.txtCorpName->setFocus();
            form.txtCorpName->selectAll();
            QTest::keyClick(form.txtCorpName, Qt::Key_Backspace);
        }
        // Both branches end here with a message still showing. The query lists one order, and the
        // status line has to be empty afterwards.
        QTest::mouseClick(form.cmdQry, Qt::LeftButton);
        QCOMPARE(g.rows(), 2);
        QCOMPARE(form.elaMsg->caption(), QString());
    }

    // A company or store typed in another letter case than the orders keep
    // it finds the orders of every spelling, as the register compares names.
    void namesTypedInAnotherCase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("cust");
        QTest::addColumn<QStringList>("orders");
        // The expected orders follow from spellings(): "acme" covers N1, N2 and N4, while either
        // spelling of the north store leaves N1 and N4, since N2 belongs to South.
        for (const auto& [name, kind] : {std::pair{"sqlite", ScratchDb::SQLite}, {"pg", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s company in small letters", name) << int(kind) << "acme"
                                                               << "" << QStringList({"N1", "N2", "N4"});
            QTest::addRow("%s store in capitals", name) << int(kind) << "Acme"
                                                        << "NORTH" << QStringList({"N1", "N4"});
            QTest::addRow("%s store alone", name) << int(kind) << ""
                                                  << "north" << QStringList({"N1", "N4"});
        }
    }
    void namesTypedInAnotherCase()
    {
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, cust);
        QFETCH(QStringList, orders);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.spellings();
        fmQryPM form(*f.conn);
        form.loadEmpty();
        QVERIFY(showActive(form));
        // Each text is typed as a user would, and typing waits until the box really has the focus.
        // An empty text types nothing and leaves that box out of the query.
        for (const auto& [box, text] : {std::pair{form.txtCorpName, corp}, std::pair{form.txtCustName, cust}}) {
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            QTest::keyClicks(box, text);
        }
        QTest::mouseClick(form.cmdQry, Qt::LeftButton);
        QCOMPARE(column(*form.fgOrder->grid(), 0), orders);
        QVERIFY(form.elaMsg->caption().isEmpty());
    }

    // A click on the company or store heading keeps the orders of one name,
    // in whatever letter case, together and in the order they had; a second
    // click turns the names round.
    void sortKeepsANameTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<QStringList>("down");
        // Turning round reverses the names but not the orders within a name: company down is N3
        // and then N1, N2, N4, not N4, N2, N1. By store the sequence is North, One, South, so N1
        // and N4 come first going up and last going down, still in that order.
        for (const auto& [name, kind] : {std::pair{"sqlite", ScratchDb::SQLite}, {"pg", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s company", name) << int(kind) << int(OColCorp) << QStringList({"N1", "N2", "N4", "N3"})
                                              << QStringList({"N3", "N1", "N2", "N4"});
            QTest::addRow("%s store", name) << int(kind) << int(OColCust) << QStringList({"N1", "N4", "N3", "N2"})
                                            << QStringList({"N2", "N3", "N1", "N4"});
        }
    }
    void sortKeepsANameTogether()
    {
        QFETCH(int, kind);
        QFETCH(int, col);
        QFETCH(QStringList, up);
        QFETCH(QStringList, down);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.spellings();
        fmQryPM form(*f.conn);
        form.loadEmpty();
        QVERIFY(showActive(form));
        QTest::mouseClick(form.cmdQry, Qt::LeftButton);
        const GridModel& g = *form.fgOrder->grid();
        // The starting sequence is by order number. It is checked first because the expected
        // results rely on equal names keeping it.
        QCOMPARE(column(g, 0), QStringList({"N1", "N2", "N3", "N4"}));
        ClickGridHeading(form.fgOrder, col);
        QCOMPARE(column(g, 0), up);
        ClickGridHeading(form.fgOrder, col);
        QCOMPARE(column(g, 0), down);
    }

    void openers()
    {
        // The registry of openers is global. It is emptied first so that the checks can succeed
        // only through registerOpeners(), and again at the end so that nothing stays registered
        // after the test.
        FormOpeners::clear();
        Orders::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmQryPM.ShowForm")));
        QVERIFY(FormOpeners::has(QStringLiteral("fmQryPM.ShowQryCust")));
        FormOpeners::clear();
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestQryPM)
#include "tst_qrypm.moc"
