// The shipment report form and its four reports: the filter by a table of
// exact texts, the reports as the document records them on SQLite and
// PostgreSQL (also for names in other letters than the tables hold), and
// the form's criteria, products and previews.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "shipping/ShipmentReports.h"
#include "shipping/ShipmentReportRules.h"
#include "shipping/ShippingOpeners.h"
#include "shipping/fmQryPM2.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

using namespace ShipmentReportRules;
using ShipmentReports::Kind;
using ShipmentReports::Product;

namespace {
// Checks the shipment reports at three levels: the SQL and heading texts as plain strings, the
// report scripts built from a scratch database, and the form that picks criteria and products.
// Each test gets a new TestEnv; a Fixture opens its central database and files the rows, so its ok
// flag is tested before any row goes in. The built reports are read back as recorded steps,
// through tablesOf() and bodies(), rather than as printed pages. The form tests count the windows
// requested through the scripted seam. The calendar setting is global, so cleanup() puts it back
// after each test.
const Dialect kSqlite = DialectForKey(QStringLiteral("SQLITE3"));
const Dialect kPg = DialectForKey(QStringLiteral("POSTGRE"));

struct Fixture {
    TestEnv& env;
    bool ok = false;
    DbConnection* conn = nullptr;
    // The initialisers run in the order the members are declared, so openCentral() has finished
    // before central() is asked for the connection. Keep ok declared above conn.
    Fixture(TestEnv& e, int kind) : env(e), ok(e.openCentral(ScratchDb::Kind(kind))), conn(e.central()) { }
    // A line under a store's names, the store filed first (the names in
    // other letters find it). An order of a company alone has no store in
    // the register: its lines go in under a store of the company, deleted
    // afterwards.
    void line(const QString& corp, const QString& cust, const QString& code, const QString& name,
              const QString& sendDate, int qty, int amt)
    {
        // An empty store name is replaced by the placeholder in the register only; the shipment
        // line below still stores the empty name.
        QVERIFY(TestDb::addStores(*conn, {{corp, cust.isEmpty() ? QStringLiteral("(for the while)") : cust}}));
        // The five-text arg() fills %1 to %5 in one pass, and the two numbers then take %6 and %7.
        // Every line shares the order number 'N', so the expected rows cannot depend on it.
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, STKNo, STKName, SendDate, "
                                             "Qty, Amt) VALUES ('N', %1, %2, %3, %4, %5, %6, %7)")
                                  .arg(Quot(corp), Quot(cust), Quot(code), Quot(name), QuotDate(sendDate))
                                  .arg(qty)
                                  .arg(amt)));
        if (cust.isEmpty())
            QVERIFY(conn->execute(
                QStringLiteral("DELETE FROM CustData WHERE CorpName = %1 AND CustName = '(for the while)'")
                    .arg(Quot(corp))));
    }
    void product(const QString& code, const QString& name)
    {
        // The list of products is kept as codes of type 'ProdList', apart from the shipment lines,
        // so a product can be listed whether or not it was shipped.
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ProdList', %1, %2)")
                                  .arg(Quot(code), Quot(name))));
    }
    // P1 shipped to two stores on two days, P2 only unshipped, P3 shipped at 0.
    void shipments()
    {
        // This line and the next share store, day and product, so a grouped report must join them
        // into one row: 2 + 1 = 3 pieces, 200 + 100 = 300.
        line("A", "S1", "P1", "Paper", "2024/03/02", 2, 200);
        line("A", "S1", "P1", "Paper", "2024/03/02", 1, 100);
        // The earliest day is filed after a later one, so a report sorted by date cannot pass
        // merely by keeping the order of entry.
        line("A", "S2", "P1", "Paper", "2024/03/01", 3, 1200);
        // Same code under another name, and no store. The one-table report groups by code and name
        // and gives it its own row; the other reports count it under P1.
        line("B", "", "P1", "Paper roll", "2024/03/05", 1, 50);
        // No send date means not shipped: these 5 pieces and 500 must not reach any total.
        line("A", "S1", "P2", "Ink", QString(), 5, 500);
        line("A", "S1", "P3", "Tape", "2024/03/03", 0, 0);
        product("P1", "Paper");
        product("P2", "Ink");
        product("P3", "Tape");
    }
};

// A seam that notes, at each warning box, whether the window took clicks
// and whether the hourglass showed.
class WatchingUi : public ScriptedUi {
public:
    // Set by the test and not owned. While it is null, the enabled state is noted as false.
    QWidget* window = nullptr;
    QList<bool> enabledAtBox;
    QList<bool> hourglassAtBox;
    // The state is noted before the request is passed on, so it is that of the moment the box
    // opens. The answer is still the base class's.
    UiAnswer serve(const UiRequest& r) override
    {
        if (r.dialog == QLatin1String("warning")) {
            enabledAtBox << (window && window->isEnabled());
            // Qt returns null when no override cursor is set, hence the check before the shape is
            // read.
            const QCursor* c = QGuiApplication::overrideCursor();
            hourglassAtBox << (c && c->shape() == Qt::WaitCursor);
        }
        return ScriptedUi::serve(r);
    }
};

// Picks the table steps out of a script in their recorded order. The reports record each row as a
// table of its own, so the result holds the heading table followed by the rows.
QList<ReportStep> tablesOf(const ReportScript& s)
{
    QList<ReportStep> out;
    for (const ReportStep& st : s.steps())
        if (st.kind == ReportStep::Table)
            out << st;
    return out;
}

QStringList bodies(const ReportScript& s)
{
    QStringList out;
    for (const ReportStep& st : tablesOf(s))
        out << st.body;
    return out;
}

// The same codes and names as Fixture::shipments() files, in list order. Passed to build() as the
// chosen products; kAll[0] stands for P1 alone.
const QList<Product> kAll = {{"P1", "Paper"}, {"P2", "Ink"}, {"P3", "Tape"}};
} // namespace

class TestQryPM2 : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row, so the
    // PostgreSQL row does not see what the SQLite row filed.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        m_env.reset();
        // rocDates() switches this global to another calendar. Left that way, the dates typed in
        // later tests would be read by the wrong calendar.
        gCalendar = QStringLiteral("YYYY/MM/DD");
    }

    void filter_data()
    {
        // The four boxes are company, store, first day and last day, in the order of the Criteria
        // fields.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("oneTable");
        QTest::addColumn<bool>("pg");
        QTest::addColumn<QString>("sql");
        // Four empty boxes set no criterion; what remains is the condition that the line was
        // shipped. The one-table form differs by a second blank after Where, and the texts are
        // compared blank for blank.
        QTest::newRow("nothing") << QStringList(4) << false << false << " Where sendDate <> '' ";
        QTest::newRow("one table") << QStringList(4) << true << false << " Where  sendDate <> '' ";
        // PostgreSQL cannot read '' as a date, so there the shipped test is "is not null".
        QTest::newRow("PostgreSQL") << QStringList(4) << false << true << " Where sendDate is not null ";
        QTest::newRow("PostgreSQL one table") << QStringList(4) << true << true << " Where  sendDate is not null ";
        QTest::newRow("company") << QStringList({"O'Neil", "", "", ""}) << false << false
                                 << " Where sendDate <> ''  And CorpName = 'O''Neil'";
        // A box holding a blank is not an empty box: the criterion applies, with the blank trimmed
        // off, and asks for lines without a store name.
        QTest::newRow("blank store in force")
            << QStringList({"", " ", "", ""}) << false << false << " Where sendDate <> ''  And CustName = ''";
        // Both ends are included. The last day is compared at midnight, which matches send dates
        // stored without a time of day.
        QTest::newRow("dates") << QStringList({"", "", "2024/01/31", "2024/02/01"}) << false << false
                               << " Where sendDate <> ''  And SendDate >= '2024/01/31 00:00:00' And SendDate <= "
                                  "'2024/02/01 00:00:00'";
        // A text that is no date becomes NULL. In SQL a comparison with NULL is not true for any
        // row, so this filter finds nothing instead of ignoring the box.
        QTest::newRow("all") << QStringList({"A", "S", "2024/01/31", "x"}) << true << false
                             << " Where  sendDate <> ''  And CorpName = 'A' And CustName = 'S' And SendDate >= "
                                "'2024/01/31 00:00:00' And SendDate <= NULL";
    }
    void filter()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, oneTable);
        QFETCH(bool, pg);
        QFETCH(QString, sql);
        QCOMPARE(filterSql({boxes[0], boxes[1], boxes[2], boxes[3]}, pg ? kPg : kSqlite, oneTable), sql);
    }

    void rocDates()
    {
        gCalendar = QStringLiteral("CC/MM/DD");
        // Year 113 of this calendar is 113 + 1911 = 2024, and the SQL carries the converted year.
        // The end date is empty and adds no condition.
        QCOMPARE(filterSql({QString(), QString(), QStringLiteral("113/01/31"), QString()}, kSqlite),
                 QStringLiteral(" Where sendDate <> ''  And SendDate >= '2024/01/31 00:00:00'"));
    }

    void texts()
    {
        // The apostrophe in P'2 is doubled inside the IN list as well, and the filter text is put
        // in unchanged, its double blanks included.
        QCOMPARE(
            oneTableSql(QStringLiteral(" Where  sendDate <> '' "), {QStringLiteral("P1"), QStringLiteral("P'2")}),
            QStringLiteral("Select STKNo , STKName , Sum(Qty)  as TQty , sum(Amt) as TAmt from PM_I  Where  sendDate "
                           "<> ''  And STKNo IN ('P1','P''2')  Group by STKNo , STKName  Order by STKNo , STKName "));
        QCOMPARE(
            productTotalsSql(QStringLiteral(" Where sendDate <> '' "), QStringLiteral("P1")),
            QStringLiteral("select  Sum(Qty)  as TQty , sum(Amt) as TAmt from PM_I  Where sendDate <> ''  And STKNo "
                           "= 'P1'"));
        // Company and store share one heading line, the two dates another. A pair with one half
        // filled keeps its dash, and a pair with both halves empty gives no line.
        QCOMPARE(headingLines({QStringLiteral("A"), QString(), QString(), QString()}), QStringList({"客戶：A - "}));
        QCOMPARE(headingLines({QString(), QString(), QString(), QStringLiteral("2024/01/02")}),
                 QStringList({"出貨日期： - 2024/01/02"}));
    }

    void reports_data() { TestDb::addDatabaseRows(); }
    void reports()
    {
        QFETCH(int, kind);
        // Skips the PostgreSQL row where no such server is available; the SQLite row still runs.
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.shipments();
        const Criteria none;

        // Detail: P2 (nothing shipped) and P3 (shipped at 0) absent.
        ShipmentReports::Report d = ShipmentReports::build(*f.conn, Kind::Detail, none, kAll);
        QVERIFY(d.show);
        QVERIFY(!d.blankPreview);
        QCOMPARE(d.header, QStringLiteral("耗材出貨明細表"));
        // The product's totals are 200 + 100 + 1200 + 50 = 1,550 and 2 + 1 + 3 + 1 = 7. As P1 is
        // the sole product with an amount, the grand totals are equal to them.
        QCOMPARE(d.script.paragraphs(),
                 QStringList({"耗材編號：P1", "耗材名稱：Paper", "出貨金額：1,550", "出貨數量：7", "總金額：1,550",
                              "總數量：7"}));
        const QList<ReportStep> t = tablesOf(d.script);
        // One heading table and three rows, since the two lines of A, S1 on 2024/03/02 are joined.
        QCOMPARE(t.size(), 4);
        QCOMPARE(t[0].text, QStringLiteral("<1800|<2500|^1500|>1000|>1500;"));
        // The first table prints the captions as its body. The row tables carry the same captions,
        // in the same shade, as their header.
        QVERIFY(t[0].header.isEmpty());
        QCOMPARE(t[0].body, QStringLiteral("客戶|分店|出貨日|數量|金額;"));
        QCOMPARE(t[0].bodyShade, 65535L);
        QVERIFY(t[0].append);
        QCOMPARE(t[1].header, t[0].body);
        QCOMPARE(t[1].headerShade, 65535L);
        // Sorted by company and store before date: S2 follows S1 although it was shipped a day
        // earlier.
        QCOMPARE(bodies(d.script).mid(1),
                 QStringList({"A|S1|2024/03/02|3|300;", "A|S2|2024/03/01|3|1,200;", "B||2024/03/05|1|50;"}));

        // By date: two columns, every chosen product's four lines, rows by stored date.
        ShipmentReports::Report byDate = ShipmentReports::build(*f.conn, Kind::ByDate, none, kAll);
        QVERIFY(byDate.blankPreview);
        QVERIFY(byDate.header.isEmpty());
        // The column setting has to be the first step, so that all the text after it flows in two
        // columns.
        QCOMPARE(byDate.script.steps().first().kind, ReportStep::Columns);
        QCOMPARE(byDate.script.steps().first().number, 2.0);
        QCOMPARE(byDate.script.paragraphs().mid(0, 2), QStringList({"耗材出貨彙總表", "依日期彙總"}));
        QVERIFY(byDate.script.paragraphs().contains(QStringLiteral("出貨金額：0")));
        // The two zeros are P2, never shipped, and P3, shipped at 0. Unlike the detail report,
        // this one prints the lines of both.
        QCOMPARE(byDate.script.paragraphs().count(QStringLiteral("出貨數量：0")), 2);
        // A single caption row for three chosen products: P2 and P3 get their four lines but no
        // table, even though P3 has a shipped line on 2024/03/03.
        QCOMPARE(bodies(byDate.script),
                 QStringList({"出貨日|數量|金額;", "2024/03/01|3|1,200;", "2024/03/02|3|300;", "2024/03/05|1|50;"}));
        QCOMPARE(byDate.script.paragraphs().mid(byDate.script.paragraphs().size() - 2),
                 QStringList({"總金額：1,550", "總數量：7"}));

        // By customer: the four lines not bold.
        ShipmentReports::Report byCust = ShipmentReports::build(*f.conn, Kind::ByCustomer, none, {kAll[0]});
        QCOMPARE(byCust.script.paragraphs().at(1), QStringLiteral("依客戶彙總"));
        QCOMPARE(bodies(byCust.script),
                 QStringList({"客戶|分店|數量|金額;", "A|S1|3|300;", "A|S2|3|1,200;", "B||1|50;"}));
        const QList<ReportStep>& steps = byCust.script.steps();
        qsizetype at = 0;
        // Finds the product's code line, then walks back to the nearest Bold step, which is the
        // setting in force when that line prints. Its number must be 0, bold off.
        while (at < steps.size() && steps[at].text != QStringLiteral("耗材編號：P1"))
            ++at;
        while (at > 0 && steps[at].kind != ReportStep::Bold)
            --at;
        QCOMPARE(steps[at].kind, ReportStep::Bold);
        QCOMPARE(steps[at].number, 0.0);

        // One table: a row per product and name, P3 at 0, the 合計 row.
        ShipmentReports::Report one = ShipmentReports::build(*f.conn, Kind::OneTable, none, kAll);
        QVERIFY(one.show);
        QCOMPARE(one.header, QStringLiteral("耗材出貨彙總表"));
        const QList<ReportStep> ot = tablesOf(one.script);
        // P1 takes two rows because its lines carry two names: Paper at 200 + 100 + 1200 = 1,500
        // and Paper roll at 50. P2 was chosen but not shipped, so it has no row.
        QCOMPARE(bodies(one.script),
                 QStringList({"編號|耗材|數量|金額;", "P1|Paper|6|1,500;", "P1|Paper roll|1|50;", "P3|Tape|0|0;",
                              "合計|7|1,550;"}));
        // The total row has three columns: the code and name columns give way to one wide cell for
        // the caption, while the header above keeps all four captions.
        QCOMPARE(ot.last().text, QStringLiteral("<5700|>1000|>1500;"));
        QCOMPARE(ot.last().header, QStringLiteral("編號|耗材|數量|金額;"));

        // Nothing chosen: zero totals; the one table shows nothing.
        ShipmentReports::Report empty = ShipmentReports::build(*f.conn, Kind::Detail, none, {});
        QCOMPARE(empty.script.paragraphs(), QStringList({"總金額：0", "總數量：0"}));
        QVERIFY(!ShipmentReports::build(*f.conn, Kind::OneTable, none, {}).show);
        Criteria nobody;
        nobody.corpName = QStringLiteral("Z");
        QVERIFY(!ShipmentReports::build(*f.conn, Kind::OneTable, nobody, kAll).show);
        // A filtered detail: heading lines, one store.
        Criteria s2{QStringLiteral("A"), QStringLiteral("S2"), QStringLiteral("2024/03/01"),
                    QStringLiteral("2024/03/01")};
        // First and last day are the same, and the day itself still counts. Of P1's lines this
        // leaves the one of S2, 1200.
        ShipmentReports::Report one2 = ShipmentReports::build(*f.conn, Kind::Detail, s2, kAll);
        QCOMPARE(one2.script.paragraphs().mid(0, 2),
                 QStringList({"客戶：A - S2", "出貨日期：2024/03/01 - 2024/03/01"}));
        QCOMPARE(one2.totalAmt, Money(1200));
    }

    void namesInOtherLetters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp"); // the criteria as typed
        QTest::addColumn<QString>("cust");
        QTest::addColumn<int>("kindOfReport");
        QTest::addColumn<QStringList>("lines"); // the report's rows, in capitals
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            // Lower and mixed case must find the same lines. Shop A gives 2 + 1 = 3 from its two
            // spellings, and BETA's line of 9 must stay out.
            QTest::addRow("%s: by customer, the company in other letters", db)
                << kind << QStringLiteral("Alpha") << QString() << int(Kind::ByCustomer)
                << QStringList{"客戶|分店|數量|金額;", "ALPHA|SHOP A|3|300;", "ALPHA|台北店|4|400;"};
            QTest::addRow("%s: detail, both names in other letters", db)
                << kind << QStringLiteral("alpha") << QStringLiteral("SHOP A") << int(Kind::Detail)
                << QStringList{"客戶|分店|出貨日|數量|金額;", "ALPHA|SHOP A|2024/03/02|3|300;"};
        }
    }
    // A company or store typed in other letters than the lines hold it
    // finds its shipments, and the lines of one store held in two spellings
    // are one row.
    void namesInOtherLetters()
    {
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, cust);
        QFETCH(int, kindOfReport);
        QFETCH(QStringList, lines);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.line("ALPHA", "Shop A", "P1", "Paper", "2024/03/02", 2, 200);
        f.line("alpha", "shop a", "P1", "Paper", "2024/03/02", 1, 100);
        f.line("ALPHA", "台北店", "P1", "Paper", "2024/03/04", 4, 400);
        // The same store name under another company. If the company were not compared, or rows
        // were joined by store alone, its 9 and 900 would show up in the result.
        f.line("BETA", "Shop A", "P1", "Paper", "2024/03/02", 9, 900);
        f.product("P1", "Paper");
        const Criteria c{corp, cust, QString(), QString()};
        const ShipmentReports::Report r = ShipmentReports::build(*f.conn, Kind(kindOfReport), c, {kAll[0]});
        // Which of the two spellings a joined row shows is left open, so the rows are compared in
        // capitals.
        QStringList shown;
        for (const QString& line : bodies(r.script))
            shown << line.toUpper();
        QCOMPARE(shown, lines);
    }

    void window()
    {
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.shipments();
        fmQryPM2 form(*f.conn);
        form.load();
        QVERIFY(form.txtSendDateB->text().isEmpty() && form.txtSendDateE->text().isEmpty());
        const GridModel& g = *form.fgProd->grid();
        // Three products make four rows because row 0 holds the captions; the first product is in
        // row 1.
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.rowTexts(1), QStringList({"P1", "Paper"}));
        QVERIFY(form.chosenProducts().isEmpty());
        // The third product is selected before the first, yet chosenProducts() must give P1 first:
        // it follows the list, not the order of clicks. qtRow() turns a grid row, captions
        // counted, into the model's row.
        form.fgProd->selectionModel()->select(g.index(g.qtRow(3), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.fgProd->selectionModel()->select(g.index(g.qtRow(1), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(form.chosenProducts().size(), 2);
        QCOMPARE(form.chosenProducts().at(0).code, QStringLiteral("P1"));
        form.chkSelectAllProd->setTristate(true);
        // A half-checked box counts as checked: all three products are taken, whatever is selected
        // in the list. Unchecking it below brings the two selected ones back.
        form.chkSelectAllProd->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(form.chosenProducts().size(), 3);
        form.chkSelectAllProd->setCheckState(Qt::Checked);
        QCOMPARE(form.chosenProducts().size(), 3);
        form.chkSelectAllProd->setCheckState(Qt::Unchecked);
        // 清除列印條件 keeps the products.
        form.txtCorpName->setText(QStringLiteral("A"));
        form.txtSendDateB->setText(QStringLiteral("2024/03/01"));
        form.cmdClear_Click();
        QVERIFY(form.txtCorpName->text().isEmpty() && form.txtSendDateB->text().isEmpty());
        QCOMPARE(form.chosenProducts().size(), 2);
        // A store without a company opens no list.
        form.txtCustName_DblClick();
        QCOMPARE(ui.count(QStringLiteral("frmCombo")), 0);
        // The by-date report on the blank preview, two columns a page.
        form.cmdPrintSum_Click();
        QCOMPARE(ui.count(QStringLiteral("frmVSPBlank")), 1);
        QCOMPARE(frmVSPBlank::instance()->vsp->Columns(), 2);
        QVERIFY(frmVSPBlank::instance()->vsp->findText(1, QStringLiteral("依日期彙總")));
        form.cmdPrintSum2_Click();
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        // Nothing chosen: the one table shows nothing.
        form.fgProd->selectionModel()->clearSelection();
        form.cmdPrintSum2_Click();
        // Still 1 from the print before: a report whose show flag is false opens no preview.
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
    }

    // A report takes its time with the hourglass up and the window closed to
    // clicks (seen at the box of a statement that fails on the way); both
    // come back after.
    void busyWhileBuilding()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.shipments();
        fmQryPM2 form(*f.conn);
        form.load();
        const GridModel& g = *form.fgProd->grid();
        form.fgProd->selectionModel()->select(g.index(g.qtRow(1), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Dropped after load() has filled the list. Every report's query now fails and raises a
        // warning box in the middle of the work, the one moment at which the busy state can be
        // seen.
        QVERIFY(f.conn->execute(QStringLiteral("DROP TABLE PM_I")));
        WatchingUi ui;
        ui.window = &form;
        for (auto print : {&fmQryPM2::cmdPrint_Click, &fmQryPM2::cmdPrintSum_Click, &fmQryPM2::cmdPrintSum2_Click,
                           &fmQryPM2::cmdPrintSum3_Click}) {
            (form.*print)();
            QVERIFY(form.isEnabled());
            // Override cursors are stacked in Qt, so each one set must be restored, on the failing
            // path too, or the hourglass would stay.
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        // Exactly four entries, so each report must raise one warning, not one per failed
        // statement.
        QCOMPARE(ui.enabledAtBox, QList<bool>(4, false));
        QCOMPARE(ui.hourglassAtBox, QList<bool>(4, true));
    }

    void openers()
    {
        // The registry is global. Emptying it first shows that registerOpeners() itself adds the
        // entry; emptying it afterwards leaves nothing behind for other tests.
        FormOpeners::clear();
        Shipping::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmQryPM2.ShowForm")));
        FormOpeners::clear();
    }
};

// The form needs a QApplication, which this macro creates as Qt Widgets are in use. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQryPM2)
#include "tst_qrypm2.moc"
