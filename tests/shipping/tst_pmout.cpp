// The shipment posting on SQLite and PostgreSQL: the open-order query, the
// quantity edits, "取消出貨", the posting of PM_H and PM_I, the back-office
// sales slips, the delivery slips and their reprint, the bills' export to
// sales slips, and the form's checks in their order.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/Twips.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "shipping/BillSaleExport.h"
#include "shipping/SaleSlip.h"
#include "shipping/ShipmentPosting.h"
#include "shipping/ShippingOpeners.h"
#include "shipping/fmPMOut.h"
#include "ApartClicks.h"
#include "QueuedClicks.h"
#include "GridClicks.h"
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "WindowSystemKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <QWindow>

namespace {
using P = ShipmentPosting;

// A central database as gConn and a back office of the same kind, named by
// the operator's GAVODB setting.
struct Fixture {
    TestEnv& env;
    std::unique_ptr<ScratchDb> bo;
    std::unique_ptr<DbConnection> boConn;
    DbConnection* conn = nullptr;
    bool ok = false;
    Fixture(TestEnv& e, int kind) : env(e)
    {
        if (!e.openCentral(ScratchDb::Kind(kind)))
            return;
        conn = e.central();
        bo = std::make_unique<ScratchDb>(ScratchDb::Kind(kind),
                                         QStringList{kind == ScratchDb::SQLite ? "tests/records/backoffice_sqlite.sql"
                                                                               : "db/postgresql/backoffice.sql"});
        if (!bo->ok())
            return;
        boConn = bo->connect();
        SetDBType(boConn.get());
        UserSettings::setText(UserSettings::kGAVODB, bo->connText());
        ok = boConn != nullptr;
    }
    // A row under a store's names, the store filed first. An order of a
    // company alone has no store in the register: its rows go in under a
    // store of the company deleted afterwards.
    void written(const QString& corp, const QString& store, const QString& sql)
    {
        const QString filed = store.isEmpty() ? QStringLiteral("(for the while)") : store;
        QVERIFY(TestDb::addStores(*conn, {{corp, filed}}));
        QVERIFY2(conn->execute(sql), qPrintable(sql));
        if (store.isEmpty())
            QVERIFY(conn->execute(QStringLiteral("DELETE FROM CustData WHERE CorpName = %1 AND CustName = %2")
                                      .arg(Quot(corp), Quot(filed))));
    }
    void order(const QString& no, const QString& corp, const QString& store, const QString& orderDate, int total,
               const QString& remark = QString(), const QString& gavoNo = QString(),
               const QString& gavoMark = QString(), const QString& sendDate = QString())
    {
        const QString od = QuotDate(orderDate, conn->dialect());
        const QString sd = QuotDate(sendDate, conn->dialect());
        written(corp, store,
                QStringLiteral(
                    "INSERT INTO PM_H (OrderNo, CorpName, CustName, OrderDate, SendDate, TotalAmt, Remark, GAVONo, "
                    "GAVOMark) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(Quot(no), Quot(corp), Quot(store), od, sd, QString::number(total), Quot(remark), Quot(gavoNo),
                         Quot(gavoMark)));
    }
    // A line under its order's names, as orders are written.
    void item(const QString& no, int listNo, const QString& code, const QString& name, int qty, int price)
    {
        const QString header = QStringLiteral(" FROM PM_H WHERE OrderNo = ") + Quot(no);
        const QString corp = one(QStringLiteral("SELECT CorpName") + header);
        const QString store = one(QStringLiteral("SELECT CustName") + header);
        written(corp, store,
                QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, Qty, Price, "
                               "Amt) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(Quot(no), Quot(corp), Quot(store), QString::number(listNo), Quot(code), Quot(name),
                         QString::number(qty), QString::number(price), QString::number(qty * price)));
    }
    QString one(DbConnection& c, const QString& sql) { return TestDb::firstText(c, sql); }
    QString one(const QString& sql) { return one(*conn, sql); }
    QStringList column(DbConnection& c, const QString& sql)
    {
        QStringList out;
        RecordSet rs = c.query(sql);
        for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.text(i);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Two open orders of 5 March (three lines and one), one without a date,
    // one shipped, one without lines.
    void standard()
    {
        order(QStringLiteral("O1"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("2024/03/05"), 950,
              QStringLiteral("[]"), QStringLiteral("G1"), QStringLiteral("[ABC]"));
        item(QStringLiteral("O1"), 1, QStringLiteral("X01@01"), QStringLiteral("紙捲"), 2, 100);
        item(QStringLiteral("O1"), 2, QStringLiteral("X02"), QStringLiteral("色帶"), 3, 50);
        item(QStringLiteral("O1"), 3, QStringLiteral("X03"), QStringLiteral("標籤"), 5, 120);
        order(QStringLiteral("O2"), QStringLiteral("丙"), QString(), QString(), 80, QStringLiteral("月結30天"));
        item(QStringLiteral("O2"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 80);
        order(QStringLiteral("O3"), QStringLiteral("丁"), QString(), QStringLiteral("2024/03/09"), 10);
        item(QStringLiteral("O3"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 10);
        order(QStringLiteral("O4"), QStringLiteral("戊"), QString(), QStringLiteral("2024/03/05"), 10, QString(),
              QString(), QString(), QStringLiteral("2024/03/01"));
        item(QStringLiteral("O4"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 10);
        order(QStringLiteral("O5"), QStringLiteral("己"), QString(), QStringLiteral("2024/03/05"), 0);
    }
};

QStringList orderNos(const GridModel& g, const P& p)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        if (p.isHeader(r))
            out << g.textMatrix(r, P::ColOrderNo);
    return out;
}

// A click on a cell as the operator meets it: on the frozen overlay for the
// fixed columns, else on the grid itself.
void clickCell(FlexGrid* g, int row, int col, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex i = g->model()->index(g->grid()->qtRow(row), col);
    QTableView* view = g;
    if (col < g->grid()->fixedCols() + g->frozenCols() && g->frozenView()->isVisible())
        view = g->frozenView();
    view->scrollTo(i);
    const QRect cell = view->visualRect(i);
    QVERIFY(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The queued steps of an edit (the commit after Enter, the editor a
// refusal opens again) run.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Typing into the current cell as the operator does: the first key opens
// the editor, the others go to it.
void typeInCell(FlexGrid* g, const QString& text)
{
    QTest::keyClicks(g, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

int rowOf(const GridModel& g, const P& p, const QString& order, int line)
{
    int seen = 0;
    for (int r = 1; r < g.rows(); ++r)
        if (p.rowMark(r) == order && ++seen == line)
            return r;
    return -1;
}

// The posting window as the operator finds it after 查詢: shown, active, its
// orders listed (under the handler's name where one is given).
bool showListed(fmPMOut& form, const QString& user = QString())
{
    form.prepare();
    if (!user.isEmpty())
        form.txtUser->setText(user);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    form.cmdQry_Click();
    return true;
}
} // namespace

class TestPMOut : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        FormOpeners::clear();
    }
    void cleanup()
    {
        m_env.reset();
        gDateSep = QStringLiteral("/");
    }

    void query_data() { TestDb::addDatabaseRows(); }
    void query()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.standard();
        GridModel g;
        P p(g);
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.rowTexts(0).join(QLatin1Char('|')), P::header());
        QVERIFY(g.colHidden(P::ColOrderNo) && g.colHidden(P::ColStkNo) && g.colHidden(P::ColPrice)
                && g.colHidden(P::ColRNo) && g.colHidden(P::ColRemark));
        QCOMPARE(g.fixedCols(), 8);
        bool failed = true;
        // Every open order with lines, without a date.
        QVERIFY(p.query(*f.conn, QString(), &failed));
        QVERIFY(!failed);
        QCOMPARE(orderNos(g, p), (QStringList{"O1", "O2", "O3"}));
        const int h1 = 1;
        QCOMPARE(g.textMatrix(h1, P::ColCustomer), QStringLiteral("甲-乙"));
        QCOMPARE(g.textMatrix(h1, P::ColOrderDate), QStringLiteral("2024/03/05"));
        QCOMPARE(g.textMatrix(h1, P::ColAmount), QStringLiteral("950"));
        QCOMPARE(g.textMatrix(h1, P::ColRemark), QStringLiteral("[]"));
        const int l3 = rowOf(g, p, "O1", 3);
        QCOMPARE(g.rowTexts(l3).mid(P::ColStkNo, 6), (QStringList{"X03", "標籤", "120", "600", "5", "5"}));
        QCOMPARE(g.textMatrix(rowOf(g, p, "O2", 0 + 1) - 1, P::ColCustomer), QStringLiteral("丙"));
        // A date: that date's open orders and those without one.
        QVERIFY(p.query(*f.conn, QStringLiteral("2024/03/05"), &failed));
        QCOMPARE(orderNos(g, p), (QStringList{"O1", "O2"}));
        // A date with none of its own still lists the undated order; a shipped one never.
        f.conn->execute(QStringLiteral("DELETE FROM PM_H WHERE OrderNo = 'O2'"));
        QVERIFY(!p.query(*f.conn, QStringLiteral("2024/03/06"), &failed));
        QVERIFY(!failed);
        QCOMPARE(g.rows(), 1);
    }

    void edits_data() { TestDb::addDatabaseRows(); }
    void edits()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        GridModel g;
        P p(g);
        bool failed = false;
        QVERIFY(p.query(*f.conn, QString(), &failed));
        const int l1 = rowOf(g, p, "O1", 1);
        QVERIFY(p.mayEdit(l1, P::ColShipQty));
        QVERIFY(!p.mayEdit(l1, P::ColAmount));
        QVERIFY(!p.mayEdit(1, P::ColShipQty)); // a header row has no quantity of its own
        QVERIFY(p.setShipQuantity(l1, QStringLiteral("2.9")));
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("2"));
        QCOMPARE(g.textMatrix(l1, P::ColAmount), QStringLiteral("200"));
        QVERIFY(p.setShipQuantity(l1, QStringLiteral("12")));
        QCOMPARE(g.textMatrix(l1, P::ColAmount), QStringLiteral("1,200"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("1,950"));
        QVERIFY(!p.setShipQuantity(l1, QStringLiteral("abc")));
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("12"));
        QVERIFY(!p.setShipQuantity(1, QStringLiteral("0")));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("1,950"));

        // "取消出貨" over lines of two orders, a header row among them.
        const int o2Header = rowOf(g, p, "O2", 1) - 1;
        p.clearShipment({1, rowOf(g, p, "O1", 2), rowOf(g, p, "O2", 1)});
        QCOMPARE(g.textMatrix(rowOf(g, p, "O1", 2), P::ColShipQty), QStringLiteral("0"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("1,800"));
        QCOMPARE(g.textMatrix(o2Header, P::ColAmount), QStringLiteral("0"));
        QVERIFY(!p.CalTotalAmt(QStringLiteral("none")));
    }

    void posting_data() { TestDb::addDatabaseRows(); }
    void posting()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        GridModel g;
        P p(g);
        bool failed = false;
        QVERIFY(p.query(*f.conn, QString(), &failed));
        QVERIFY(p.setShipQuantity(rowOf(g, p, "O1", 2), QStringLiteral("0")));
        p.clearShipment({rowOf(g, p, "O3", 1)}); // O3 ships nothing and stays open
        // Another console posts O2 meanwhile.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE PM_H SET SendDate = '2024/03/04' WHERE OrderNo = 'O2'")));
        const P::Posting done = p.post(*f.conn, QStringLiteral("2024/03/05"), QStringLiteral("amy"));
        QVERIFY(done.ok);
        QCOMPARE(done.posted, (QList<int>{1}));
        QCOMPARE(done.alreadyShipped, QStringList{"O2"});
        QCOMPARE(f.column(*f.conn, "SELECT TotalAmt, UpdUserID FROM PM_H WHERE OrderNo = 'O1'"),
                 QStringList{"800|amy"});
        QCOMPARE(f.column(*f.conn, "SELECT Qty, Amt, OrderQty FROM PM_I WHERE OrderNo = 'O1' ORDER BY ListNo"),
                 (QStringList{"2|200|2", "0|0|3", "5|600|5"}));
        QVERIFY(f.one("SELECT SendDate FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 2").startsWith("2024"));
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE OrderNo = 'O3' AND SendDate IS NULL"), QStringLiteral("1"));
        QCOMPARE(f.one("SELECT Qty FROM PM_I WHERE OrderNo = 'O2'"), QStringLiteral("1")); // untouched
        // The same grid posted again writes nothing more.
        const P::Posting again = p.post(*f.conn, QStringLiteral("2024/03/06"), QStringLiteral("bob"));
        QVERIFY(again.posted.isEmpty());
        QCOMPARE(f.one("SELECT UpdUserID FROM PM_H WHERE OrderNo = 'O1'"), QStringLiteral("amy"));
    }

    void slips_data() { TestDb::addDatabaseRows(); }
    void slips()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        QVERIFY(f.conn->execute("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('甲', '乙', 'C001')"));
        QVERIFY(f.boConn->execute("INSERT INTO stk (stkno, Unit, DSpec, UQty, STKFlag, LType, BuyPrice) "
                                  "VALUES ('X01', '卷', '80mm', 10, 'Y', 'A', 30)"));
        // The first number of the day is taken in the back office already.
        QVERIFY(f.boConn->execute("INSERT INTO SALE (SinNo, ItemNo) VALUES ('001R240305-001', 1)"));
        const QList<SaleSlip::Line> lines{
            {"X01@01", 10, Money(30), Money(300)}, {"Y9", 5, Money(100), Money(500)}, {"X02", 0, Money(7), Money(0)}};
        const SaleSlip::Slip slip = SaleSlip::consumablesSlip(QDate(2024, 3, 5), "甲", "乙", "O1", "amy", lines);
        const SaleSlip::Result r = SaleSlip::write(slip, *f.conn, *f.boConn);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.sinNo, QStringLiteral("001R240305-002"));
        QCOMPARE(f.column(*f.boConn, "SELECT SINNO, DeptNo, SuppNO, SlipType, Remark, UserID FROM SALE_H"),
                 QStringList{"001R240305-002|001|C001|9|O1|amy"});
        QCOMPARE(f.column(*f.boConn,
                          "SELECT ItemNo, STKNo, CAST(InQty AS INTEGER), CAST(InAmt AS INTEGER), Unit, "
                          "CAST(COSTAMT AS INTEGER) FROM SALE WHERE SinNo = '001R240305-002' ORDER BY ItemNo"),
                 (QStringList{"1|X01|10|300|卷|300", "2|Y9|5|500||0", "3|X02|0|0||0", "4|TAX|1|40||0"}));

        // A failing line leaves no slip at all: a second "X02" line breaks a
        // unique index made for the test, after the header went in.
        const SaleSlip::Slip tiny
            = SaleSlip::consumablesSlip(QDate(2024, 3, 5), "丙", "", "O2", "amy", {{"X02", 1, Money(10), Money(10)}});
        QCOMPARE(tiny.tax, Money(1));
        QVERIFY(f.boConn->execute("CREATE UNIQUE INDEX UQ_test_line ON SALE (STKNo)"));
        const SaleSlip::Result broken = SaleSlip::write(tiny, *f.conn, *f.boConn);
        QVERIFY(!broken.ok);
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE_H"), QStringLiteral("1"));
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE WHERE SinNo <> '001R240305-002'"), QStringLiteral("1"));
    }

    void billExport_data() { TestDb::addDatabaseRows(); }
    void billExport()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        QVERIFY(TestDb::addStores(*f.conn, {{"甲", "乙"}, {"甲", "丙"}}));
        QVERIFY(
            f.conn->execute("INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) VALUES ('B1', '甲', '乙', 1000)"));
        QVERIFY(
            f.conn->execute("INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) VALUES ('B2', '甲', '丙', 105)"));
        const QString b1 = f.one("SELECT RNo FROM Bill WHERE BillNo = 'B1'");
        const QString b2 = f.one("SELECT RNo FROM Bill WHERE BillNo = 'B2'");
        auto row = [](int gridRow, const QString& rno, const QString& billNo, const QString& cust,
                      const QString& amount, const QString& type, const QString& saleNo) {
            return QVariantMap{{"gridRow", gridRow}, {"rno", rno},       {"billNo", billNo},
                               {"corpName", "甲"},   {"custName", cust}, {"billMonth", "202403"},
                               {"amount", amount},   {"billType", type}, {"billDate", "2024/03/05"},
                               {"saleNo", saleNo}};
        };
        GridModel grid;
        grid.setCols(3);
        grid.setRows(5);
        ScriptedUi& ui = m_env->ui();
        ui.answer(QStringLiteral("frmSure"), false); // the re-export of row 4 is declined
        ui.setDefault(QStringLiteral("frmSure"), true);
        // Row 3 shows a number B2 does not hold: B2 is exported without a
        // question. Row 4, B2 again, shows none while B2 holds that slip's
        // number by then: the clerk is asked with it.
        const QVariantMap extra{
            {"rows",
             QVariantList{row(1, b1, "B1", "乙", "1,000", "EV", ""), row(2, b2, "B2", "丙", "105", "PS", ""),
                          row(3, b2, "B2", "丙", "105", "EV", "001R1"), row(4, b2, "B2", "丙", "105", "EV", "")}},
            {"fgList", QVariant::fromValue<QObject*>(&grid)},
            {"saleNoCol", 2}};
        QVERIFY(Shipping::exportBillsToSales(extra));
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("frmSure"));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().args.value("msg").toString(),
                 QStringLiteral("交費單號:B2\r\n銷貨單號:001R240305-002\r\n已轉過銷貨單，是否要再轉一次？"));
        QCOMPARE(boxes.last().args.value("msg").toString(), QStringLiteral("已轉入銷貨單,共2筆"));
        QCOMPARE(grid.textMatrix(1, 2), QStringLiteral("001R240305-001"));
        QCOMPARE(grid.textMatrix(3, 2), QStringLiteral("001R240305-002"));
        QCOMPARE(grid.textMatrix(4, 2), QStringLiteral("001R240305-002"));
        QCOMPARE(f.one("SELECT SaleNo FROM Bill WHERE BillNo = 'B2'"), QStringLiteral("001R240305-002"));
        QCOMPARE(f.one("SELECT SaleNo FROM Bill WHERE BillNo = 'B1'"), QStringLiteral("001R240305-001"));
        QCOMPARE(f.column(*f.boConn, "SELECT SinNo, STKNo, CAST(InAmt AS INTEGER) FROM SALE ORDER BY SinNo, ItemNo"),
                 (QStringList{"001R240305-001|A63|952", "001R240305-001|TAX|48", "001R240305-002|A63|100",
                              "001R240305-002|TAX|5"}));
        QCOMPARE(f.one(*f.boConn, "SELECT Remark FROM SALE_H WHERE SINNO = '001R240305-001'"),
                 QStringLiteral("電子發票:202403"));

        // An unreachable back office writes nothing.
        UserSettings::setText(UserSettings::kGAVODB, TestDb::sqliteConnText(QStringLiteral("/nonexistent/x/y.db")));
        QVERIFY(Shipping::exportBillsToSales(extra));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).last().args.value("msg").toString(),
                 QStringLiteral("無法連線到GAVO資料庫,不能自動產生銷貨單"));
    }

    // "轉入銷售單" of two bills listed before another console deleted the
    // first: read before its slip, it gets none; the clerk is told which
    // bill is gone and the run stops there, so no bill or grid row shows a
    // number. With nothing done meanwhile both bills keep their slips.
    void billExportOfADeletedBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleted");
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile", db) << kind << false;
            QTest::addRow("%s: the first bill deleted", db) << kind << true;
        }
    }
    void billExportOfADeletedBill()
    {
        QFETCH(int, kind);
        QFETCH(bool, deleted);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        QVERIFY(TestDb::addStores(*f.conn, {{"甲", "乙"}, {"甲", "丙"}}));
        QVERIFY(
            f.conn->execute("INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) VALUES ('B1', '甲', '乙', 1000)"));
        QVERIFY(
            f.conn->execute("INSERT INTO Bill (BillNo, CorpName, CustName, PayAmt) VALUES ('B2', '甲', '丙', 105)"));
        const QString b1 = f.one("SELECT RNo FROM Bill WHERE BillNo = 'B1'");
        const QString b2 = f.one("SELECT RNo FROM Bill WHERE BillNo = 'B2'");
        auto row
            = [](int gridRow, const QString& rno, const QString& billNo, const QString& cust, const QString& amount) {
                  return QVariantMap{{"gridRow", gridRow}, {"rno", rno},       {"billNo", billNo},
                                     {"corpName", "甲"},   {"custName", cust}, {"billMonth", "202403"},
                                     {"amount", amount},   {"billType", "EV"}, {"billDate", "2024/03/05"},
                                     {"saleNo", ""}};
              };
        GridModel grid;
        grid.setCols(3);
        grid.setRows(3);
        const QVariantMap extra{{"rows", QVariantList{row(1, b1, "B1", "乙", "1,000"), row(2, b2, "B2", "丙", "105")}},
                                {"fgList", QVariant::fromValue<QObject*>(&grid)},
                                {"saleNoCol", 2}};
        if (deleted)
            QCOMPARE(m_env->otherConsole({QStringLiteral("DELETE FROM Bill WHERE RNo = ") + b1}), QString());
        ScriptedUi& ui = m_env->ui();
        QVERIFY(Shipping::exportBillsToSales(extra));
        const QStringList saleNos = f.column(*f.conn, "SELECT BillNo, SaleNo FROM Bill ORDER BY RNo");
        if (!deleted) {
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).last().args.value("msg").toString(),
                     QStringLiteral("已轉入銷貨單,共2筆"));
            QCOMPARE(saleNos, (QStringList{"B1|001R240305-001", "B2|001R240305-002"}));
            QCOMPARE(grid.textMatrix(1, 2), QStringLiteral("001R240305-001"));
            return;
        }
        const QList<UiRequest> warnings = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().args.value("text").toString(),
                 QStringLiteral("找不到此帳單(可能已被他人刪除),未轉入銷貨單:B1"));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QCOMPARE(saleNos, QStringList{"B2|"});
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE_H"), QStringLiteral("0"));
        QCOMPARE(grid.textMatrix(1, 2), QString());
        QCOMPARE(grid.textMatrix(2, 2), QString());
    }

    void form_data() { TestDb::addDatabaseRows(); }
    void form()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        QVERIFY(!form.chkAutoGAVO->isChecked());
        QVERIFY(form.txtUser->text().isEmpty());
        QCOMPARE(form.txtSendDate->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
        QCOMPARE(form.fgList->rows(), 1);
        // The date boxes: eight digits get their separators, a text that is no date is refused.
        form.txtOrderDate->setText(QStringLiteral("20240305"));
        QVERIFY(form.txtOrderDate->findChild<FieldCheck*>()->validate());
        QCOMPARE(form.txtOrderDate->text(), QStringLiteral("2024/03/05"));
        form.txtOrderDate->setText(QStringLiteral("abc"));
        QVERIFY(!form.txtOrderDate->findChild<FieldCheck*>()->validate());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("日期格式錯誤"));
        form.txtOrderDate->clear();

        form.cmdOK_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value("msg").toString(),
                 QStringLiteral("你在開玩笑嗎?"));
        form.txtOrderDate->setText(QStringLiteral("2024/03/05"));
        form.cmdQry_Click();
        QCOMPARE(form.fgList->rows(), 7); // O1 with three lines, O2 with one
        QVERIFY(form.cmdOK->isVisibleTo(&form));

        // The ship date is looked at before the switch and the handler.
        form.chkAutoGAVO->setChecked(true);
        form.txtSendDate->clear();
        form.cmdOK_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("請輸入出貨日期"));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        // No back office: 取消 writes nothing and keeps the switch.
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        UserSettings::setText(UserSettings::kGAVODB, QString());
        ui.answer(QStringLiteral("frmSure"), false);
        form.cmdOK_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).last().args.value("msg").toString(),
                 QStringLiteral("未設定GAVO資料庫的連線字串,不能自動產生銷貨單,是否要繼續作業?"));
        QVERIFY(form.chkAutoGAVO->isChecked());
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NOT NULL"), QStringLiteral("1"));
        // 確定 clears the switch for good; then the handler is asked for.
        ui.answer(QStringLiteral("frmSure"), true);
        form.cmdOK_Click();
        QVERIFY(!form.chkAutoGAVO->isChecked());
        QCOMPARE(UserSettings::text("DUnMere", "TOV", "chkAutoGAVO"), QStringLiteral("0"));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("經手人一定要輸入"));

        form.txtUser->setText(QStringLiteral("amy"));
        form.cmdOK_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(form.fgList->rows(), 1);
        QVERIFY(!form.cmdOK->isVisibleTo(&form));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        // Two slips, each numbered from 1; O2's remark asks for the fax back.
        ReportPrinter& vsp = *frmPrint::instance()->vsp;
        QCOMPARE(vsp.PageCount(), 2);
        const QStringList page1 = vsp.pageTexts(1);
        QVERIFY(page1.contains(QStringLiteral("客戶寶號：甲-乙   (G1)")));
        QVERIFY(page1.contains(QStringLiteral("  備  註：[ABC]")));
        QVERIFY(page1.contains(QStringLiteral("訂單金額：950")));
        const QStringList page2 = vsp.pageTexts(2);
        QVERIFY(page2.contains(QStringLiteral("1")));
        QVERIFY(!page2.contains(QStringLiteral("4")));
        QVERIFY(page2.contains(QStringLiteral("收到貨後請簽名回傳到 (02)2903-6148 謝謝!")));

        // A stored switch "1" is ticked at the next opening; the handler is kept.
        UserSettings::setValue("DUnMere", "TOV", "chkAutoGAVO", "1");
        UserSettings::setValue("DUnMere", "TOV", "UserName", "bob");
        form.prepare();
        QVERIFY(form.chkAutoGAVO->isChecked());
        QCOMPARE(form.txtUser->text(), QStringLiteral("bob"));
    }

    // Another console swapped the names of the two stores after the list was
    // read (their orders going with them): 確認 posts each order by its key,
    // and its delivery slip names the store the order is posted for, as the
    // order's row now names it, not the store the list showed.
    void slipNamesTheStoreOfThePostedOrder_data() { TestDb::addDatabaseRows(); }
    void slipNamesTheStoreOfThePostedOrder()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O10"), QStringLiteral("甲"), QStringLiteral("S10"), QStringLiteral("2024/03/05"), 100,
                QString(), QStringLiteral("G10"));
        f.item(QStringLiteral("O10"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 100);
        f.order(QStringLiteral("O11"), QStringLiteral("甲"), QStringLiteral("S11"), QStringLiteral("2024/03/05"), 50,
                QString(), QStringLiteral("G11"));
        f.item(QStringLiteral("O11"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 50);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        form.txtOrderDate->setText(QStringLiteral("2024/03/05"));
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        form.txtUser->setText(QStringLiteral("amy"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.cmdQry, Qt::LeftButton);
        const GridModel& g = *form.fgList->grid();
        QStringList listed;
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, P::ColOrderNo).startsWith(QLatin1Char('O')))
                listed << g.textMatrix(r, P::ColOrderNo) + QLatin1Char(' ') + g.textMatrix(r, P::ColCustomer);
        QCOMPARE(listed, (QStringList{"O10 甲-S10", "O11 甲-S11"}));
        for (const char* step :
             {"SX' WHERE CustName = 'S10", "S10' WHERE CustName = 'S11", "S11' WHERE CustName = 'SX"})
            for (const char* table : {"CustData", "PM_H", "PM_I"})
                QVERIFY(f.conn->execute(QStringLiteral("UPDATE %1 SET CustName = '%2'")
                                            .arg(QLatin1String(table), QString::fromUtf8(step))));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.column(*f.conn, "SELECT OrderNo, CustName FROM PM_H WHERE SendDate IS NOT NULL ORDER BY OrderNo"),
                 (QStringList{"O10|S11", "O11|S10"}));
        ReportPrinter& vsp = *frmPrint::instance()->vsp;
        QCOMPARE(vsp.PageCount(), 2);
        QStringList customers;
        for (int page = 1; page <= 2; ++page)
            for (const QString& text : vsp.pageTexts(page))
                if (text.startsWith(QStringLiteral("客戶寶號")))
                    customers << text;
        customers.sort();
        QCOMPARE(customers,
                 (QStringList{QStringLiteral("客戶寶號：甲-S10   (G11)"), QStringLiteral("客戶寶號：甲-S11   (G10)")}));
    }

    void postingWithSlips_data() { TestDb::addDatabaseRows(); }
    void postingWithSlips()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        form.chkAutoGAVO->setChecked(true);
        form.txtOrderDate->setText(QStringLiteral("2024/03/05"));
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        form.txtUser->setText(QStringLiteral("amy"));
        form.cmdQry_Click();
        form.cmdOK_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.column(*f.boConn, "SELECT SINNO, Remark FROM SALE_H ORDER BY SINNO"),
                 (QStringList{"001R240305-001|O1", "001R240305-002|O2"}));
        QCOMPARE(f.one(*f.boConn, "SELECT STKNo FROM SALE WHERE ItemNo = 1 AND SinNo = '001R240305-001'"),
                 QStringLiteral("X01"));
    }

    void reprint_data() { TestDb::addDatabaseRows(); }
    void reprint()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O7"), QStringLiteral("甲"), QString(), QString(), 1000, QStringLiteral("下午送"),
                QStringLiteral("G7"), QString(), QStringLiteral("2024/03/05"));
        f.order(QStringLiteral("O8"), QStringLiteral("乙"), QStringLiteral("丙"), QString(), 100, QStringLiteral("急"),
                QString(), QString(), QStringLiteral("2024/03/05"));
        QVERIFY(f.boConn->execute("INSERT INTO cust (custno, CustMark) VALUES ('G7', '月結')"));
        // O7's stored lines as its posting left them.
        f.item(QStringLiteral("O7"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 2, 100);
        f.item(QStringLiteral("O7"), 2, QStringLiteral("X02"), QStringLiteral("色帶"), 0, 50);
        f.item(QStringLiteral("O7"), 3, QStringLiteral("X03"), QStringLiteral("標籤"), 10, 80);
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        ElasticPanel panel;
        const QVariantList items{QStringList{"紙捲", "100", "2", "200"}, QStringList{"色帶", "50", "0", "0"},
                                 QStringList{"標籤", "80", "10", "800"}};
        QVariantMap extra{{"orderNo", "O7"},  {"company", "甲"},
                          {"store", ""},      {"shipDate", "2024/03/05"},
                          {"total", "1,000"}, {"tax", "50"},
                          {"gross", "1,050"}, {"mark", "下午送"},
                          {"items", items},   {"elaMsg", QVariant::fromValue<QObject*>(&panel)}};
        QVERIFY(Shipping::reprintDeliverySlip(extra));
        ReportPrinter& vsp = *frmPrint::instance()->vsp;
        QStringList texts = vsp.pageTexts(1);
        QVERIFY(texts.contains(QStringLiteral("客戶寶號：甲-   (G7)")));
        QVERIFY(texts.contains(QStringLiteral("    備註：月結-下午送")));
        QVERIFY(texts.contains(QStringLiteral("收到貨後請簽名回傳到2903-6148")));
        QVERIFY(texts.contains(QStringLiteral("標籤")) && !texts.contains(QStringLiteral("色帶")));
        QVERIFY(texts.contains(QStringLiteral("2"))); // the second printed line is numbered 2, no gap
        // An order without a mark shows its remark once.
        extra["orderNo"] = "O8";
        extra["mark"] = "急";
        QVERIFY(Shipping::reprintDeliverySlip(extra));
        texts = vsp.pageTexts(1);
        QVERIFY(texts.contains(QStringLiteral("    備註：急")));
        // Never shipped: the status line says so and nothing is printed.
        extra["shipDate"] = "";
        QVERIFY(Shipping::reprintDeliverySlip(extra));
        QCOMPARE(panel.caption(), QStringLiteral("未做過出貨登錄,無法印出貨單"));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 2);
    }

    // The reprint lists what was shipped: the query shows the ordered
    // quantity of a line shipped at 0, the slip leaves that line out and
    // takes the shipped quantities of the others.
    void reprintShipped_data() { TestDb::addDatabaseRows(); }
    void reprintShipped()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O9"), QStringLiteral("甲"), QString(), QString(), 240, QString(), QString(), QString(),
                QStringLiteral("2024/03/05"));
        f.item(QStringLiteral("O9"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 0, 100);
        f.item(QStringLiteral("O9"), 2, QStringLiteral("X03"), QStringLiteral("標籤"), 3, 80);
        QVERIFY(f.conn->execute("UPDATE PM_I SET OrderQty = 7 WHERE STKNo = 'X01'"));
        QVERIFY(f.conn->execute("UPDATE PM_I SET OrderQty = 4 WHERE STKNo = 'X03'"));
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        ElasticPanel panel;
        // The rows as the order query shows them.
        const QVariantList items{QStringList{"紙捲", "100", "7", "0"}, QStringList{"標籤", "80", "3", "240"}};
        const QVariantMap extra{{"orderNo", "O9"}, {"company", "甲"},
                                {"store", ""},     {"shipDate", "2024/03/05"},
                                {"total", "240"},  {"tax", "12"},
                                {"gross", "252"},  {"mark", ""},
                                {"items", items},  {"elaMsg", QVariant::fromValue<QObject*>(&panel)}};
        QVERIFY(Shipping::reprintDeliverySlip(extra));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        const QStringList texts = frmPrint::instance()->vsp->pageTexts(1);
        QVERIFY(!texts.contains(QStringLiteral("紙捲")));
        QVERIFY(!texts.contains(QStringLiteral("7")));
        QVERIFY(texts.contains(QStringLiteral("標籤")));
        QVERIFY(texts.contains(QStringLiteral("3")));
    }

    // Lines changed after the listing: the order is rolled back whole and
    // named; an order deleted meanwhile is named as deleted.
    void postingChangedLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("outcome");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            auto row = [&](const char* name, const char* sql, const char* outcome) {
                QTest::addRow("%s: %s", db, name) << kind << QString::fromUtf8(sql) << QString::fromUtf8(outcome);
            };
            row("a line deleted, another added",
                "DELETE FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 2;"
                "INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, Qty, Price, Amt) "
                "VALUES ('O1', '甲', '乙', 4, 'X09', 'new', 1, 10, 10)",
                "changed");
            row("a line added",
                "INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, Qty, Price, Amt) "
                "VALUES ('O1', '甲', '乙', 4, 'X09', 1, 10, 10)",
                "changed");
            row("a quantity changed", "UPDATE PM_I SET Qty = 9, Amt = 900 WHERE OrderNo = 'O1' AND ListNo = 1",
                "changed");
            // The amounts and the slip come from the listed price.
            row("a price changed",
                "UPDATE PM_I SET Price = Price + 1, Amt = Amt + Qty WHERE OrderNo = 'O1' AND ListNo = 1", "changed");
            row("a name changed", "UPDATE PM_I SET STKName = 'renamed' WHERE OrderNo = 'O1' AND ListNo = 1", "changed");
            row("the order deleted", "DELETE FROM PM_H WHERE OrderNo = 'O1';DELETE FROM PM_I WHERE OrderNo = 'O1'",
                "deleted");
        }
    }
    void postingChangedLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        QFETCH(QString, outcome);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        GridModel g;
        P p(g);
        bool failed = false;
        QVERIFY(p.query(*f.conn, QString(), &failed));
        for (const QString& sql : meanwhile.split(QLatin1Char(';')))
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        const QStringList linesBefore
            = f.column(*f.conn, "SELECT RNo, Qty, Amt, SendDate FROM PM_I WHERE OrderNo = 'O1' ORDER BY RNo");
        const P::Posting done = p.post(*f.conn, QStringLiteral("2024/03/05"), QStringLiteral("amy"));
        QVERIFY(done.ok);
        QCOMPARE(done.changed, outcome == QLatin1String("changed") ? QStringList{"O1"} : QStringList());
        QCOMPARE(done.deleted, outcome == QLatin1String("deleted") ? QStringList{"O1"} : QStringList());
        QVERIFY(done.alreadyShipped.isEmpty());
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE OrderNo = 'O1' AND SendDate IS NOT NULL"), QStringLiteral("0"));
        QCOMPARE(f.column(*f.conn, "SELECT RNo, Qty, Amt, SendDate FROM PM_I WHERE OrderNo = 'O1' ORDER BY RNo"),
                 linesBefore);
        // The other orders go on.
        QCOMPARE(f.one("SELECT UpdUserID FROM PM_H WHERE OrderNo = 'O2'"), QStringLiteral("amy"));
        QVERIFY(!done.posted.contains(1));
    }

    // Another console holds an order (its posting, or an update of its
    // lines, not yet committed) when this posting comes to it: the posting
    // waits, then names the order as shipped or changed, leaves it as the
    // other console wrote it and goes on with the rest, also where the
    // server starts its transactions at repeatable read.
    void postingWaitsForAnotherConsole_data()
    {
        QTest::addColumn<QString>("isolation");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("outcome");
        for (const char* isolation : {"read committed", "repeatable read"}) {
            QTest::addRow("%s: posted", isolation)
                << isolation << "UPDATE PM_H SET SendDate = '2024-03-04', UpdUserID = 'bob' WHERE OrderNo = 'O1'"
                << "shipped";
            QTest::addRow("%s: lines changed", isolation)
                << isolation
                << "UPDATE PM_H SET CloseFlag = CloseFlag WHERE OrderNo = 'O1';"
                   "UPDATE PM_I SET Qty = 9, Amt = 900 WHERE OrderNo = 'O1' AND ListNo = 1"
                << "changed";
        }
    }
    void postingWaitsForAnotherConsole()
    {
        QFETCH(QString, isolation);
        QFETCH(QString, meanwhile);
        QFETCH(QString, outcome);
        TOV_REQUIRE_PG();
        Fixture f(*m_env, ScratchDb::PostgreSQL);
        QVERIFY(f.ok);
        f.standard();
        QVERIFY2(m_env->centralDb()->setDefaultIsolation(isolation), qPrintable(m_env->centralDb()->error()));
        QVERIFY(f.conn->open());
        QCOMPARE(f.one("SHOW transaction_isolation"), isolation);
        GridModel g;
        P p(g);
        bool failed = false;
        QVERIFY(p.query(*f.conn, QString(), &failed));

        HeldTransaction other(m_env->centralConnText(), meanwhile.split(QLatin1Char(';')));
        QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 10000);
        QVERIFY2(other.held(), qPrintable(other.error()));
        const P::Posting done = p.post(*f.conn, QStringLiteral("2024/03/05"), QStringLiteral("amy"));
        QVERIFY2(other.finish(), qPrintable(other.error()));

        QVERIFY(done.ok);
        QCOMPARE(done.alreadyShipped, outcome == QLatin1String("shipped") ? QStringList{"O1"} : QStringList());
        QCOMPARE(done.changed, outcome == QLatin1String("changed") ? QStringList{"O1"} : QStringList());
        QVERIFY(done.deleted.isEmpty());
        QVERIFY(!done.posted.contains(1));
        QCOMPARE(f.one("SELECT UpdUserID FROM PM_H WHERE OrderNo = 'O1'"),
                 outcome == QLatin1String("shipped") ? QStringLiteral("bob") : QString());
        if (outcome == QLatin1String("changed")) {
            QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE OrderNo = 'O1' AND SendDate IS NOT NULL"),
                     QStringLiteral("0"));
            QCOMPARE(f.one("SELECT Qty FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 1"), QStringLiteral("9"));
        }
        // The posting shipped no line of O1.
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_I WHERE OrderNo = 'O1' AND SendDate IS NOT NULL"), QStringLiteral("0"));
        // The other orders go on.
        QCOMPARE(f.one("SELECT UpdUserID FROM PM_H WHERE OrderNo = 'O2'"), QStringLiteral("amy"));
    }

    // The closing message names the orders that were not posted, by why.
    void postingNamesSkipped()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        form.txtUser->setText(QStringLiteral("amy"));
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        form.cmdQry_Click();
        QVERIFY(f.conn->execute("DELETE FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 2"));
        QVERIFY(f.conn->execute("DELETE FROM PM_H WHERE OrderNo = 'O2'"));
        QVERIFY(f.conn->execute("UPDATE PM_H SET SendDate = '2024/03/04' WHERE OrderNo = 'O3'"));
        form.cmdOK_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value("msg").toString(),
                 QStringLiteral("下列訂單已出貨,未再處理:O3\n下列訂單已被其他人員修改,未出貨:O1\n"
                                "下列訂單已被刪除,未出貨:O2"));
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate = '2024/03/05'"), QStringLiteral("0"));
    }

    // The ship date is read as the date boxes read it: under the separator
    // "-" the orders and the sales slip get the day, and the slip's number
    // the day's period.
    void shipDateSeparator_data() { TestDb::addDatabaseRows(); }
    void shipDateSeparator()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        gDateSep = QStringLiteral("-");
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        QCOMPARE(form.txtSendDate->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        form.chkAutoGAVO->setChecked(true);
        form.txtOrderDate->setText(QStringLiteral("2024-03-05"));
        form.txtSendDate->setText(QStringLiteral("2024-03-07"));
        form.txtUser->setText(QStringLiteral("amy"));
        form.cmdQry_Click();
        form.cmdOK_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.column(*f.boConn, "SELECT SINNO FROM SALE_H ORDER BY SINNO"),
                 (QStringList{"001R240307-001", "001R240307-002"}));
        RecordSet rs = f.boConn->query(QStringLiteral("SELECT SinDate FROM SALE_H"));
        QDateTime day;
        QVERIFY(rs.isOpen() && !rs.eof() && ReadsAsDate(rs.value(0), &day));
        QCOMPARE(day.date(), QDate(2024, 3, 7));
        rs.close();
        RecordSet sent = f.conn->query(QStringLiteral("SELECT SendDate FROM PM_H WHERE OrderNo = 'O1'"));
        QVERIFY(sent.isOpen() && !sent.eof() && ReadsAsDate(sent.value(0), &day));
        QCOMPARE(day.date(), QDate(2024, 3, 7));
    }

    // Amounts never wrap: a quantity whose amount or order total leaves the
    // columns that keep them is refused and changes nothing.
    void postingAmountsInRange()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O1"), QStringLiteral("甲"), QString(), QString(), 100);
        f.item(QStringLiteral("O1"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 1, 50);
        f.item(QStringLiteral("O1"), 2, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 20);
        GridModel g;
        P p(g);
        bool failed = false;
        QVERIFY(p.query(*f.conn, QString(), &failed));
        const int big = rowOf(g, p, "O1", 1), other = rowOf(g, p, "O1", 2);
        MoneyRules::ColumnFit why = MoneyRules::ColumnFit::Fits;
        QVERIFY(!p.setShipQuantity(big, QStringLiteral("2000000000"), &why));
        QCOMPARE(int(why), int(MoneyRules::ColumnFit::Amount));
        QCOMPARE(g.textMatrix(big, P::ColShipQty), QStringLiteral("1"));
        QCOMPARE(g.textMatrix(big, P::ColAmount), QStringLiteral("50"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("100"));
        // Each line in range, their sum not.
        QVERIFY(p.setShipQuantity(big, QStringLiteral("42949672"))); // 2,147,483,600
        QVERIFY(p.setShipQuantity(other, QStringLiteral("2"))); // 40
        QVERIFY(!p.setShipQuantity(other, QStringLiteral("3"), &why)); // 60: one past the column
        QCOMPARE(int(why), int(MoneyRules::ColumnFit::Amount));
        QCOMPARE(g.textMatrix(other, P::ColShipQty), QStringLiteral("2"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("2,147,483,640"));
    }

    // What the clerk types into 出貨數量 must fit the columns that keep it:
    // refused with its message as typed, and "確認" then posts nothing.
    void typedPastColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            // O1's first line is priced 100, its others come to 750.
            QTest::addRow("%s: the line's amount", db) << kind << "2147483647"
                                                       << "金額超出範圍";
            QTest::addRow("%s: the quantity", db) << kind << "2147483648"
                                                  << "數量超出範圍";
            QTest::addRow("%s: the order's total", db) << kind << "21474836"
                                                       << "金額超出範圍";
        }
    }
    void typedPastColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(form.elaMsg->caption(), message);
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("2"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("950"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();
        QCOMPARE(form.elaMsg->caption(), message);
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NOT NULL"), QStringLiteral("1")); // O4 only
        QCOMPARE(f.one("SELECT Qty FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 1"), QStringLiteral("2"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 0);
    }

    // The sales slip's figures must fit the back office's columns (SALE:
    // numeric(12,2), the cost amount numeric(14,2)): a slip that does not
    // is refused with its message and nothing of it is written.
    void slipPastColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qlonglong>("qty");
        QTest::addColumn<qlonglong>("price");
        QTest::addColumn<QString>("error");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            // X01 costs 1,000,000 in stk.
            QTest::addRow("%s: cost amount 1,000,000,000,000", db)
                << kind << 1000000LL << 1LL << "成本金額超出範圍:X01";
            QTest::addRow("%s: price 10,000,000,000", db) << kind << 0LL << 10000000000LL << "銷貨單金額超出範圍";
            QTest::addRow("%s: cost amount within", db) << kind << 999999LL << 1LL << "";
        }
    }
    void slipPastColumns()
    {
        QFETCH(int, kind);
        QFETCH(qlonglong, qty);
        QFETCH(qlonglong, price);
        QFETCH(QString, error);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        ScriptedUi& ui = m_env->ui();
        QVERIFY(f.boConn->execute("INSERT INTO stk (stkno, Unit, BuyPrice) VALUES ('X01', '卷', 1000000)"));
        const Money amount = Money(qint64(price)) * qty;
        const SaleSlip::Slip slip = SaleSlip::consumablesSlip(QDate(2024, 3, 5), "甲", "乙", "O1", "amy",
                                                              {{"X01", qty, Money(qint64(price)), amount}});
        const SaleSlip::Result r = SaleSlip::write(slip, *f.conn, *f.boConn);
        QCOMPARE(r.error, error);
        QCOMPARE(r.ok, error.isEmpty());
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE_H"), error.isEmpty() ? QStringLiteral("1") : "0");
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE"), error.isEmpty() ? QStringLiteral("2") : "0");
        if (error.isEmpty())
            QCOMPARE(f.one(*f.boConn, "SELECT CAST(COSTAMT AS BIGINT) FROM SALE WHERE ItemNo = 1"),
                     QStringLiteral("999999000000"));
    }

    // Posted with the switch on, an order whose slip would not fit the back
    // office is posted and its slip refused: the report names the article,
    // and no slip row is written.
    void postingSlipPastColumns_data() { TestDb::addDatabaseRows(); }
    void postingSlipPastColumns()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O1"), QStringLiteral("甲"), QString(), QString(), 100);
        f.item(QStringLiteral("O1"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 1, 100);
        QVERIFY(f.boConn->execute("INSERT INTO stk (stkno, Unit, BuyPrice) VALUES ('X01', '卷', 1000000)"));
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.prepare();
        form.chkAutoGAVO->setChecked(true);
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        form.txtUser->setText(QStringLiteral("amy"));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cmdQry_Click();
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("1000000")); // 100,000,000: within PM_I and PM_H
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("100,000,000"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();
        QCOMPARE(f.one("SELECT TotalAmt FROM PM_H WHERE OrderNo = 'O1'"), QStringLiteral("100000000"));
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), 1);
        const QString report = boxes.first().args.value(QStringLiteral("text")).toString();
        QVERIFY2(report.contains(QStringLiteral("成本金額超出範圍:X01")), qPrintable(report));
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE_H"), QStringLiteral("0"));
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE"), QStringLiteral("0"));
    }

    // The back office refuses a row of one order's sales slip with
    // "自動產生銷貨單" ticked. Every order the run posted is listed no more,
    // so one box names each one left without its sales slip, with the slip
    // number drawn for it, and names no error code (the list has none; the
    // refusals keep theirs in the error file); the other orders still get
    // their slips and the goods their delivery slips, and the status line
    // claims no success.
    void postingWithoutSomeSlips_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refused"); // "statement table column value"
        QTest::addColumn<QStringList>("slips"); // SALE_H: SINNO|Remark
        QTest::addColumn<QStringList>("report"); // the box's lines; "…" stands for the database's text
        const QString head = QStringLiteral("下列訂單已出貨,但銷貨單未產生,請在GAVO補開:");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            QTest::addRow("%s: the first order's header", db)
                << kind << "INSERT SALE_H Remark O1" << QStringList{"001R240305-002|O2", "001R240305-003|O3"}
                << QStringList{head, "O1 已取銷貨單號:001R240305-001 原因:…"};
            QTest::addRow("%s: a middle order's header", db)
                << kind << "INSERT SALE_H Remark O2" << QStringList{"001R240305-001|O1", "001R240305-003|O3"}
                << QStringList{head, "O2 已取銷貨單號:001R240305-002 原因:…"};
            // After the header went in: nothing of that slip stays.
            QTest::addRow("%s: a line of the first order", db)
                << kind << "INSERT SALE STKNo X03" << QStringList{"001R240305-002|O2", "001R240305-003|O3"}
                << QStringList{head, "O1 已取銷貨單號:001R240305-001 原因:…"};
            // Every order has a line refused: each one in the one box, in grid order.
            QTest::addRow("%s: every order's lines", db)
                << kind << "INSERT SALE STKNo X02" << QStringList{}
                << QStringList{head, "O1 已取銷貨單號:001R240305-001 原因:…", "O2 已取銷貨單號:001R240305-002 原因:…",
                               "O3 已取銷貨單號:001R240305-003 原因:…"};
        }
    }
    void postingWithoutSomeSlips()
    {
        QFETCH(int, kind);
        QFETCH(QString, refused);
        QFETCH(QStringList, slips);
        QFETCH(QStringList, report);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        const QStringList r = refused.split(QLatin1Char(' '));
        QVERIFY(TestDb::refuseRows(*f.boConn, kind, r.at(1), r.at(2), r.at(3), r.at(0)));
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const QStringList all{"O1", "O2", "O3"};
        QCOMPARE(orderNos(*form.fgList->grid(), form.posting()), all);
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        QTest::mouseClick(form.chkAutoGAVO, Qt::LeftButton);
        QVERIFY(form.chkAutoGAVO->isChecked());
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();

        QCOMPARE(f.column(*f.conn, "SELECT OrderNo FROM PM_H WHERE UpdUserID = 'amy' ORDER BY OrderNo"), all);
        QCOMPARE(f.column(*f.conn, "SELECT DISTINCT OrderNo FROM PM_I WHERE SendDate IS NOT NULL ORDER BY OrderNo"),
                 all);
        QCOMPARE(f.column(*f.boConn, "SELECT SINNO, Remark FROM SALE_H ORDER BY SINNO"), slips);
        QStringList slipNos;
        for (const QString& slip : slips)
            slipNos << slip.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(f.column(*f.boConn, "SELECT DISTINCT SinNo FROM SALE ORDER BY SinNo"), slipNos);

        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), 1);
        // The box is the report alone, one line each.
        QStringList pieces = report.join(QStringLiteral("\n")).split(QStringLiteral("…"));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression expected(QStringLiteral("^") + pieces.join(QStringLiteral("[^\\n]*refused[^\\n]*"))
                                          + QStringLiteral("$"));
        const QString text = boxes.first().args.value(QStringLiteral("text")).toString();
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(frmPrint::instance()->vsp->PageCount(), 3);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成,但有銷貨單未產生"));
    }

    // The central database refuses an order's posting part way, with the
    // switch off or on. The orders posted before it are listed no more, and
    // the run made no delivery slip (nor any sales slip): the one box names
    // each of them after the database's error, whatever the switch says. The
    // grid drops only the orders the run settled; the others stay, and once
    // the cause is mended a second 確認 posts them and prints their slips.
    void postingStoppedPartWay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("autoSlips");
        QTest::addColumn<QString>("refused"); // the order whose lines the database refuses
        QTest::addColumn<QString>("meanwhile"); // what another console does after the listing
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QStringList>("report"); // after "訊息: "; "…" stands for the database's text
        QTest::addColumn<QStringList>("left"); // the orders still in the grid
        const QString noSlip = QStringLiteral("下列訂單已出貨,但銷貨單未產生,請在GAVO補開:");
        const QString noDelivery = QStringLiteral("下列訂單已出貨,但未印出貨單,請在耗材訂貨單查詢按簽收單補印:");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "pg";
            QTest::addRow("%s, switch off: the second order", db)
                << kind << false << "O2" << QString() << QStringList{"O1"} << QStringList{"…", noDelivery, "O1"}
                << QStringList{"O2", "O3"};
            QTest::addRow("%s, switch off: the third order", db)
                << kind << false << "O3" << QString() << QStringList{"O1", "O2"}
                << QStringList{"…", noDelivery, "O1", "O2"} << QStringList{"O3"};
            QTest::addRow("%s, switch on: the second order", db)
                << kind << true << "O2" << QString() << QStringList{"O1"}
                << QStringList{"…", noSlip, "O1", noDelivery, "O1"} << QStringList{"O2", "O3"};
            // Nothing posted, but an order passed over is named and leaves the grid.
            QTest::addRow("%s, switch off: the second order, the first shipped meanwhile", db)
                << kind << false << "O2"
                << "UPDATE PM_H SET SendDate = '2024/03/04' WHERE OrderNo = 'O1'" << QStringList{}
                << QStringList{"…", "下列訂單已出貨,未再處理:O1"} << QStringList{"O2", "O3"};
        }
    }
    void postingStoppedPartWay()
    {
        QFETCH(int, kind);
        QFETCH(bool, autoSlips);
        QFETCH(QString, refused);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, posted);
        QFETCH(QStringList, report);
        QFETCH(QStringList, left);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        QVERIFY(TestDb::refuseRows(*f.conn, kind, QStringLiteral("PM_I"), QStringLiteral("OrderNo"), refused,
                                   QStringLiteral("UPDATE")));
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const GridModel& g = *form.fgList->grid();
        QCOMPARE(orderNos(g, form.posting()), (QStringList{"O1", "O2", "O3"}));
        if (!meanwhile.isEmpty())
            QVERIFY(f.conn->execute(meanwhile));
        form.txtSendDate->setText(QStringLiteral("2024/03/05"));
        if (autoSlips)
            QTest::mouseClick(form.chkAutoGAVO, Qt::LeftButton);
        QCOMPARE(form.chkAutoGAVO->isChecked(), autoSlips);
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();

        QCOMPARE(f.column(*f.conn, "SELECT OrderNo FROM PM_H WHERE UpdUserID = 'amy' ORDER BY OrderNo"), posted);
        QCOMPARE(f.column(*f.conn, "SELECT DISTINCT OrderNo FROM PM_I WHERE SendDate IS NOT NULL ORDER BY OrderNo"),
                 posted);
        QCOMPARE(f.one(*f.boConn, "SELECT COUNT(*) FROM SALE_H"), QStringLiteral("0"));
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 0);
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), 1);
        // The report follows "訊息: " in the box, its first line indented.
        QStringList pieces = report.join(QStringLiteral("\r\n")).split(QStringLiteral("…"));
        for (QString& piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression expected(QStringLiteral("訊息: \\r\\n     ")
                                          + pieces.join(QStringLiteral("[\\s\\S]*refused[\\s\\S]*?"))
                                          + QStringLiteral("\\r\\n\\r\\n$"));
        const QString text = boxes.first().args.value(QStringLiteral("text")).toString();
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(form.elaMsg->caption(), QString());
        QCOMPARE(orderNos(g, form.posting()), left);
        QVERIFY(form.cmdOK->isVisible());

        // The cause mended, the same window posts the rest.
        QVERIFY(TestDb::allowRows(*f.conn, kind, QStringLiteral("PM_I")));
        form.txtUser->setText(QStringLiteral("bob"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();
        QCOMPARE(f.column(*f.conn, "SELECT OrderNo FROM PM_H WHERE UpdUserID = 'bob' ORDER BY OrderNo"), left);
        QCOMPARE(f.column(*f.conn, "SELECT OrderNo FROM PM_H WHERE UpdUserID = 'amy' ORDER BY OrderNo"), posted);
        QCOMPARE(f.column(*f.boConn, "SELECT Remark FROM SALE_H ORDER BY SINNO"), autoSlips ? left : QStringList());
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 1);
        QCOMPARE(frmPrint::instance()->vsp->PageCount(), int(left.size()));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QVERIFY(!form.posting().hasDataRows());
    }

    // The posting grid as the operator meets it: Enter, and Tab, move to the
    // next quantity; F1 opens no list (there is none) and moves nothing.
    void gridKeys()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1), l2 = rowOf(g, p, "O1", 2), o2 = rowOf(g, p, "O2", 1);
        clickCell(form.fgList, l1, P::ColShipQty);
        QCOMPARE(form.fgList->row(), l1);
        QTest::keyClick(form.fgList, Qt::Key_F1);
        QCOMPARE(form.fgList->row(), l1);
        QVERIFY(!form.fgList->isEditing());
        QTest::keyClick(form.fgList, Qt::Key_Return);
        QCOMPARE(form.fgList->row(), l2);
        QCOMPARE(form.fgList->col(), int(P::ColShipQty));
        QVERIFY(!form.fgList->isEditing());
        // Tab on the grid moves as Enter does, and the keys stay in the grid.
        clickCell(form.fgList, l1, P::ColShipQty);
        QTest::keyClick(form.fgList, Qt::Key_Tab);
        QCOMPARE(form.fgList->row(), l2);
        QCOMPARE(form.fgList->col(), int(P::ColShipQty));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.fgList));
        // From the last line of an order to the next row (the next order's header).
        clickCell(form.fgList, rowOf(g, p, "O1", 3), P::ColShipQty);
        QTest::keyClick(form.fgList, Qt::Key_Return);
        QCOMPARE(form.fgList->row(), o2 - 1);
        // Enter on an edit takes the quantity.
        clickCell(form.fgList, l2, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(g.textMatrix(l2, P::ColShipQty), QStringLiteral("1"));
    }

    // Enter that takes a typed quantity moves on to the next line's
    // quantity, as Enter on a cell does: the next digits go there.
    void enterAfterAnEditMovesOn()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1), l2 = rowOf(g, p, "O1", 2), l3 = rowOf(g, p, "O1", 3);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QVERIFY(!form.fgList->isEditing());
        QCOMPARE(form.fgList->row(), l2);
        QCOMPARE(form.fgList->col(), int(P::ColShipQty));
        typeInCell(form.fgList, QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("1"));
        QCOMPARE(g.textMatrix(l2, P::ColShipQty), QStringLiteral("2"));
        QCOMPARE(form.fgList->row(), l3);
        // A refused quantity stays where it was typed.
        typeInCell(form.fgList, QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QVERIFY(form.fgList->isEditing());
        QCOMPARE(form.fgList->row(), l3);
        QCOMPARE(g.textMatrix(l3, P::ColShipQty), QStringLiteral("5"));
    }

    // Enter or Tab after a typed quantity goes on to the next line's
    // quantity, passing over the next order's header row, so the next
    // digits go to that line. From the last line Enter stays, and Tab goes
    // on to 送貨日期, as Tab at a grid's end does. Orders O1 and O2 of one
    // line, O3 of two.
    void enterOrTabPassesOverHeaders_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("fromOrder");
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<QString>("toOrder");
        QTest::addColumn<int>("toLine");
        for (const auto& [key, how] : {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Tab), "Tab"}}) {
            QTest::addRow("%s: one-line order to the next", how) << key << "O1" << 1 << "O2" << 1;
            QTest::addRow("%s: to an order of two lines", how) << key << "O2" << 1 << "O3" << 1;
            QTest::addRow("%s: within an order", how) << key << "O3" << 1 << "O3" << 2;
        }
        QTest::addRow("Enter: last line stays") << int(Qt::Key_Return) << "O3" << 2 << "O3" << 2;
        QTest::addRow("Tab: last line on to 送貨日期") << int(Qt::Key_Tab) << "O3" << 2 << QString() << 0;
    }
    void enterOrTabPassesOverHeaders()
    {
        QFETCH(int, key);
        QFETCH(QString, fromOrder);
        QFETCH(int, fromLine);
        QFETCH(QString, toOrder);
        QFETCH(int, toLine);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O1"), QStringLiteral("甲"), QString(), QString(), 100);
        f.item(QStringLiteral("O1"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 1, 100);
        f.order(QStringLiteral("O2"), QStringLiteral("乙"), QString(), QString(), 20);
        f.item(QStringLiteral("O2"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 1, 20);
        f.order(QStringLiteral("O3"), QStringLiteral("丙"), QString(), QString(), 50);
        f.item(QStringLiteral("O3"), 1, QStringLiteral("X01"), QStringLiteral("紙捲"), 3, 10);
        f.item(QStringLiteral("O3"), 2, QStringLiteral("X02"), QStringLiteral("色帶"), 2, 10);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int from = rowOf(g, p, fromOrder, fromLine);
        const QString sendDate = form.txtSendDate->text();
        clickCell(form.fgList, from, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("90"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        settle();
        if (toOrder.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.txtSendDate));
            QCOMPARE(g.textMatrix(from, P::ColShipQty), QStringLiteral("90"));
            QVERIFY(!form.fgList->isEditing());
            QCOMPARE(form.txtSendDate->text(), sendDate);
            return;
        }
        const int to = rowOf(g, p, toOrder, toLine);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.fgList));
        QCOMPARE(form.fgList->row(), to);
        QCOMPARE(form.fgList->col(), int(P::ColShipQty));
        QVERIFY(!form.fgList->isEditing());
        typeInCell(form.fgList, QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        settle();
        QCOMPARE(g.textMatrix(to, P::ColShipQty), QStringLiteral("5"));
        if (to != from)
            QCOMPARE(g.textMatrix(from, P::ColShipQty), QStringLiteral("90"));
        QCOMPARE(form.txtSendDate->text(), sendDate);
        QVERIFY(form.elaMsg->caption().isEmpty());
    }

    // Keys typed on a header row's 出貨數量 are refused with their message,
    // leave the cursor where they were typed (only Enter moves it, to the
    // line below) and change no cell of the grid, whatever follows them.
    void keysOnAHeaderRow_data()
    {
        QTest::addColumn<QString>("keys"); // "\n" stands for Enter
        QTest::addColumn<int>("rowsDown");
        QTest::newRow("a digit another line begins with") << "5" << 0;
        QTest::newRow("digits") << "59" << 0;
        QTest::newRow("a digit and Enter") << "5\n" << 1;
        QTest::newRow("a letter") << "a" << 0;
    }
    void keysOnAHeaderRow()
    {
        QFETCH(QString, keys);
        QFETCH(int, rowsDown);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        auto cells = [&g] {
            QStringList all;
            for (int r = 0; r < g.rows(); ++r)
                for (int c = 0; c < g.cols(); ++c)
                    all << g.textMatrix(r, c);
            return all;
        };
        const QStringList before = cells();
        const int header = rowOf(g, p, "O2", 1) - 1;
        QVERIFY(p.isHeader(header));
        clickCell(form.fgList, header, P::ColShipQty);
        QCOMPARE(form.fgList->row(), header);
        for (const QChar k : keys) {
            if (k == QLatin1Char('\n'))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(k));
            settle();
        }
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("本欄位不能修改編輯.."));
        QVERIFY(!form.fgList->isEditing());
        QCOMPARE(form.fgList->row(), header + rowsDown);
        QCOMPARE(cells(), before);
    }

    // Once the grid has the focus the keys go on from it, listed or empty:
    // Tab at its last cell, Shift+Tab at its first, Ctrl+Tab anywhere, Enter
    // at the last cell (Enter sends Tab); on from there Tab reaches 離開,
    // whose Enter closes the window.
    void keysLeaveTheGrid_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("at"); // first, middle or last cell
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus");
        const int tab = Qt::Key_Tab;
        QTest::newRow("Tab at the last cell") << true << "last" << tab << 0 << "txtSendDate";
        QTest::newRow("Enter at the last cell") << true << "last" << int(Qt::Key_Return) << 0 << "txtSendDate";
        QTest::newRow("Shift+Tab at the first cell")
            << true << "first" << tab << int(Qt::ShiftModifier) << "chkAutoGAVO";
        QTest::newRow("Ctrl+Tab inside") << true << "middle" << tab << int(Qt::ControlModifier) << "txtSendDate";
        QTest::newRow("Ctrl+Shift+Tab inside")
            << true << "middle" << tab << int(Qt::ControlModifier | Qt::ShiftModifier) << "chkAutoGAVO";
        QTest::newRow("Tab in an empty grid") << false << "" << tab << 0 << "txtSendDate";
        QTest::newRow("Enter in an empty grid") << false << "" << int(Qt::Key_Return) << 0 << "txtSendDate";
        QTest::newRow("Shift+Tab in an empty grid") << false << "" << tab << int(Qt::ShiftModifier) << "chkAutoGAVO";
    }
    void keysLeaveTheGrid()
    {
        QFETCH(bool, listed);
        QFETCH(QString, at);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        if (listed)
            f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const GridModel& g = *form.fgList->grid();
        QCOMPARE(g.rows() > 1, listed);
        if (listed)
            form.fgList->setCurrentCell(at == "first" ? 1 : at == "last" ? g.rows() - 1 : 2, P::ColShipQty);
        form.fgList->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.fgList));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        settle();
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!form.fgList->isEditing());
        // On with Tab alone to 離開 (through the grid's cells, from before
        // it), which Enter presses.
        for (int i = 0; i < 60 && QApplication::focusWidget() != form.cmdExit; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.cmdExit));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(form.isHidden());
    }

    // The posting window's keys never sit on 離開 unasked: reopened after
    // 離開, after 確認 hid itself, and after the notice of orders deleted
    // meanwhile, a date typed goes into the planned date and Enter leaves
    // the window open.
    void keysNeverOnExit_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("reopened after 離開") << "exit";
        QTest::newRow("after 確認") << "post";
        QTest::newRow("after the notice of deleted orders") << "deleted";
    }
    void keysNeverOnExit()
    {
        QFETCH(QString, step);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        QCOMPARE(form.focusWidget(), form.txtOrderDate);
        if (step == QLatin1String("exit")) {
            QTest::mouseClick(form.cmdExit, Qt::LeftButton);
            QVERIFY(form.isHidden());
            // Back in the console's window, which opens the posting again.
            QWidget console;
            console.show();
            console.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&console));
            QVERIFY(showListed(form, QStringLiteral("amy")));
        } else {
            if (step == QLatin1String("deleted"))
                QVERIFY(f.conn->execute("DELETE FROM PM_H WHERE OrderNo = 'O2'"));
            QTest::mouseClick(form.cmdOK, Qt::LeftButton);
            settle();
            QVERIFY(form.cmdOK->isHidden());
            QCOMPARE(f.one("SELECT UpdUserID FROM PM_H WHERE OrderNo = 'O1'"), QStringLiteral("amy"));
            if (step == QLatin1String("deleted"))
                QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value("msg").toString(),
                         QStringLiteral("下列訂單已被刪除,未出貨:O2"));
        }
        // The window's keys go to its focus widget.
        QVERIFY(form.focusWidget() == form.txtOrderDate || form.focusWidget() == form.fgList);
        QWindow* window = form.windowHandle();
        for (const char c : QByteArrayLiteral("20240305"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        settle();
        QVERIFY(form.isVisible());
        QCOMPARE(form.txtOrderDate->text(), QStringLiteral("2024/03/05"));
    }

    // A refused quantity: its message stays while the editor is open again,
    // and "確認" posts nothing while it stands.
    void refusedQuantity()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QVERIFY(form.fgList->isEditing());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("數量只可以為數字"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        settle();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("數量只可以為數字"));
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NOT NULL"), QStringLiteral("1")); // O4 only
        QCOMPARE(ui.count(QStringLiteral("frmPrint")), 0);
        // Mended in the editor that stayed open, the posting goes.
        QVERIFY(form.fgList->isEditing());
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : form.fgList->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("1"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.one("SELECT Qty FROM PM_I WHERE OrderNo = 'O1' AND ListNo = 1"), QStringLiteral("1"));
    }

    // 離開 does not check the quantity being typed: a click on it, as a
    // window system delivers it, closes the window whether the quantity was
    // refused already (Enter) or is refused as its editor is left, and
    // nothing is posted.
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
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1);
        const QString before = g.textMatrix(l1, P::ColShipQty);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("abc"));
        ClickAwayFromEdit(form.fgList, form.cmdExit, enter);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), before);
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NOT NULL"), QStringLiteral("1")); // O4 only
    }

    // A quantity the posting refuses, and clicks that come while the refusal
    // is said: a double click on another line's quantity (its first
    // press ends the edit), or Enter and a click on another line or on 查詢.
    // The refusal is said, then the clicks come, on a sound window: the
    // refused quantity stands in its editor again, and no line changed (查詢
    // checks the cell left, so its click is held back while the quantity
    // stands refused, as a box's refused value holds the focus).
    void clicksQueuedDuringARefusal_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("click");
        QTest::newRow("double click on another line") << false << "double";
        QTest::newRow("Enter, a click on another line") << true << "cell";
        QTest::newRow("Enter, 查詢") << true << "query";
    }
    void clicksQueuedDuringARefusal()
    {
        QFETCH(bool, enter);
        QFETCH(QString, click);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot filter events")));
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1);
        const int l3 = rowOf(g, p, "O1", 3);
        const QString first = g.textMatrix(l1, P::ColShipQty);
        const QString third = g.textMatrix(l3, P::ColShipQty);
        clickCell(form.fgList, l1, P::ColShipQty);
        typeInCell(form.fgList, QStringLiteral("9x"));
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Within a fifth of a second, while the refusal is said.
        const int soon = enter ? 50 : 0;
        if (click == "double")
            CellDoubleClickIn(soon, form.fgList, l3, P::ColShipQty);
        else if (click == "cell")
            CellClickIn(soon, form.fgList, l3, P::ColShipQty);
        else
            ClickIn(soon, form.cmdQry);
        QVERIFY(AwaitClicks());
        QVERIFY(form.isVisible());
        QVERIFY(form.fgList->hasRefusedEdit());
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), first);
        QCOMPARE(g.textMatrix(l3, P::ColShipQty), third);
        QVERIFY(!form.elaMsg->caption().isEmpty());
        QCOMPARE(form.fgList->row(), l1);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("9x"));
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE SendDate IS NOT NULL"), QStringLiteral("1")); // O4 only
    }

    // A new 查詢 after a posting: the status line no longer says the
    // posting is done.
    void newQueryDropsTheDoneMessage_data() { TestDb::addDatabaseRows(); }
    void newQueryDropsTheDoneMessage()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        m_env->ui().setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        f.order(QStringLiteral("O6"), QStringLiteral("庚"), QString(), QStringLiteral("2024/03/05"), 10);
        f.item(QStringLiteral("O6"), 1, QStringLiteral("X02"), QStringLiteral("色帶"), 1, 10);
        QTest::mouseClick(form.cmdQry, Qt::LeftButton);
        QVERIFY(orderNos(*form.fgList->grid(), form.posting()).contains(QStringLiteral("O6")));
        QCOMPARE(form.elaMsg->caption(), QString());
    }

    // "取消出貨" over lines picked with Ctrl+click in the name column.
    void clearPickedLines()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY(f.ok);
        f.standard();
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int l1 = rowOf(g, p, "O1", 1), l3 = rowOf(g, p, "O1", 3), o2 = rowOf(g, p, "O2", 1);
        clickCell(form.fgList, l1, P::ColStkName);
        clickCell(form.fgList, l3, P::ColStkName, Qt::ControlModifier);
        clickCell(form.fgList, o2, P::ColStkName, Qt::ControlModifier);
        QTest::mouseClick(form.cmdClear, Qt::LeftButton);
        QCOMPARE(g.textMatrix(l1, P::ColShipQty), QStringLiteral("0"));
        QCOMPARE(g.textMatrix(l3, P::ColShipQty), QStringLiteral("0"));
        QCOMPARE(g.textMatrix(o2, P::ColShipQty), QStringLiteral("0"));
        QCOMPARE(g.textMatrix(rowOf(g, p, "O1", 2), P::ColShipQty), QStringLiteral("3"));
        QCOMPARE(g.textMatrix(1, P::ColAmount), QStringLiteral("150"));
    }

    // "取消出貨" acts on the lines drawn chosen and on no other: a line
    // Ctrl+clicked off is passed over and its order ships; a click below
    // the lines keeps the line chosen, and that line is cleared.
    void clearOnlyLinesDrawnChosen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ctrlClickAgain");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: Ctrl+click on the line again", db) << kind << true;
            QTest::addRow("%s: a click below the lines", db) << kind << false;
        }
    }
    void clearOnlyLinesDrawnChosen()
    {
        QFETCH(int, kind);
        QFETCH(bool, ctrlClickAgain);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.standard();
        m_env->ui().setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        const P& p = form.posting();
        const GridModel& g = *form.fgList->grid();
        const int o2 = rowOf(g, p, "O2", 1);
        clickCell(form.fgList, o2, P::ColStkName);
        if (ctrlClickAgain) {
            clickCell(form.fgList, o2, P::ColStkName, Qt::ControlModifier);
            QCOMPARE(form.fgList->selectedRows(), QList<int>{});
        } else {
            ClickBelowGridRows(form.fgList);
            QCOMPARE(form.fgList->selectedRows(), QList<int>{o2});
        }
        QTest::mouseClick(form.cmdClear, Qt::LeftButton);
        QCOMPARE(g.textMatrix(o2, P::ColShipQty), ctrlClickAgain ? QStringLiteral("1") : QStringLiteral("0"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.one("SELECT COUNT(*) FROM PM_H WHERE OrderNo = 'O2' AND SendDate IS NULL"),
                 ctrlClickAgain ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // 出貨數量 typed with its editor open while the list moves (the wheel,
    // the window made smaller): the next key brings the line back into view
    // before it is typed, the clerk sees the quantity as it is typed, and
    // the posting ships it for that line.
    void quantityEditorMovedAway_data()
    {
        TestDb::addDatabaseCases("moved", {{"wheel down", "wheel down"}, {"smaller window", "smaller window"}});
    }
    void quantityEditorMovedAway()
    {
        QFETCH(int, kind);
        QFETCH(QString, moved);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        f.order(QStringLiteral("O1"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("2024/03/05"), 4800);
        for (int line = 1; line <= 24; ++line)
            f.item(QStringLiteral("O1"), line, QStringLiteral("X%1").arg(line, 2, 10, QLatin1Char('0')),
                   QStringLiteral("紙捲%1").arg(line), 20, 10);
        m_env->ui().setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.resize(800, 520);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        FlexGrid* g = form.fgList;
        const P& p = form.posting();
        const GridModel& m = *g->grid();
        const auto cellAt = [&](int row) { return g->visualRect(g->model()->index(m.qtRow(row), P::ColShipQty)); };
        // The first line, or the one on the list's last line in view.
        int line = 1;
        if (moved == QStringLiteral("smaller window"))
            for (int n = 24; n > 1 && line == 1; --n)
                if (g->viewport()->rect().contains(cellAt(rowOf(m, p, "O1", n))))
                    line = n;
        const int row = rowOf(m, p, "O1", line);
        clickCell(g, row, P::ColShipQty);
        QCOMPARE(g->row(), row);
        WindowKeyClick(&form, Qt::Key_1, {}, QStringLiteral("1"));
        QTRY_VERIFY(g->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        const auto seen = [&] { return EditorInView(g, editor); };
        QVERIFY(seen());
        QVERIFY(MoveEditorOutOfView(g, &form, editor, moved));
        WindowKeyClick(&form, Qt::Key_2, {}, QStringLiteral("2"));
        QVERIFY(seen());
        QCOMPARE(editor->text(), QStringLiteral("12"));
        WindowKeyClick(&form, Qt::Key_Return);
        settle();
        QTRY_VERIFY(!g->isEditing());
        QCOMPARE(m.textMatrix(row, P::ColShipQty), QStringLiteral("12"));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.one(QStringLiteral("SELECT Qty FROM PM_I WHERE OrderNo = 'O1' AND ListNo = %1").arg(line)),
                 QStringLiteral("12"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM PM_I WHERE OrderNo = 'O1' AND Qty = 12")),
                 QStringLiteral("1"));
    }

    // A window narrower than the fixed columns' long names: 出貨數量 lies
    // wholly in view beside them (the widest give way, their whole text in
    // a tool tip), the clerk reaches it by Enter and by a click where it is
    // drawn, a line counts as chosen as it is drawn, and the quantities
    // typed are posted.
    void quantityInViewBesideLongNames_data() { TestDb::addDatabaseRows(); }
    void quantityInViewBesideLongNames()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY(f.ok);
        const QString corp = QStringLiteral("澄岳國際資訊科技股份有限公司台北營業處第一業務部");
        const QString store = QStringLiteral("忠孝東路四段二百一十六巷旗艦門市");
        const QString product = QStringLiteral("熱感應收銀紙捲五十七毫米乘六十毫米一箱一百捲裝");
        f.order(QStringLiteral("O1"), corp, store, QString(), 400);
        f.item(QStringLiteral("O1"), 1, QStringLiteral("X01"), product, 3, 100);
        f.item(QStringLiteral("O1"), 2, QStringLiteral("X02"), product + QStringLiteral("藍色"), 2, 50);
        m_env->ui().setDefault(QStringLiteral("frmPrint"), true);
        fmPMOut form(*f.conn);
        form.resize(480, 400);
        QVERIFY(showListed(form, QStringLiteral("amy")));
        FlexGrid* g = form.fgList;
        QTableView* fixed = g->frozenView();
        const P& p = form.posting();
        const GridModel& m = *g->grid();
        const int l1 = rowOf(m, p, "O1", 1), l2 = rowOf(m, p, "O1", 2);
        QVERIFY(fixed->isVisible());
        QVERIFY(TwipsToPx(g->colWidth(P::ColCustomer)) + TwipsToPx(g->colWidth(P::ColStkName))
                > g->viewport()->width());
        const auto quantity = [&](int row) { return g->visualRect(g->model()->index(m.qtRow(row), P::ColShipQty)); };
        const auto inView = [&](int row) {
            const QRect cell = quantity(row);
            return cell.isValid() && cell.left() >= fixed->width() && cell.right() < g->viewport()->width();
        };
        QVERIFY(inView(l1));
        // The long names gave way; the customer's is whole in its tip.
        QVERIFY(fixed->columnWidth(P::ColCustomer) < TwipsToPx(g->colWidth(P::ColCustomer)));
        QVERIFY(fixed->columnWidth(P::ColStkName) < TwipsToPx(g->colWidth(P::ColStkName)));
        QToolTip::hideText();
        const QRect name = fixed->visualRect(g->model()->index(m.qtRow(1), P::ColCustomer));
        QHelpEvent tip(QEvent::ToolTip, name.center(), fixed->viewport()->mapToGlobal(name.center()));
        QCoreApplication::sendEvent(fixed->viewport(), &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), corp + QLatin1Char('-') + store);
        QToolTip::hideText();

        // Enter from the first line's product goes to its quantity, drawn
        // chosen; the typed quantity moves on to the next line's.
        ClickWhereSeen(fixed->viewport(), fixed->visualRect(g->model()->index(m.qtRow(l1), P::ColStkName)).center());
        QCOMPARE(g->row(), l1);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->col(), int(P::ColShipQty));
        QVERIFY(inView(l1));
        QCOMPARE(g->selectedRows(), QList<int>{l1});
        typeInCell(g, QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(g->row(), l2);
        QVERIFY(inView(l2));
        // A click where the second line's quantity is drawn takes it.
        ClickWhereSeen(fixed->viewport(), fixed->visualRect(g->model()->index(m.qtRow(l1), P::ColStkName)).center());
        ClickWhereSeen(g->viewport(), quantity(l2).center());
        QCOMPARE(g->row(), l2);
        QCOMPARE(g->col(), int(P::ColShipQty));
        QCOMPARE(g->selectedRows(), QList<int>{l2});
        typeInCell(g, QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(m.textMatrix(l2, P::ColShipQty), QStringLiteral("2"));

        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("出貨登錄完成"));
        QCOMPARE(f.column(*f.conn,
                          QStringLiteral("SELECT ListNo, Qty, Amt FROM PM_I WHERE OrderNo = 'O1' "
                                         "ORDER BY ListNo")),
                 (QStringList{"1|1|100", "2|2|100"}));
        QCOMPARE(f.one(QStringLiteral("SELECT TotalAmt FROM PM_H WHERE OrderNo = 'O1'")), QStringLiteral("200"));
    }

    void openers()
    {
        Shipping::registerOpeners();
        for (const char* op : {"fmPMOut.ShowForm", "fmQryPM.cmdPrintPM", "fmQueryBill.cmdExportSale"})
            QVERIFY(FormOpeners::has(QString::fromLatin1(op)));
        FormOpeners::clear();
    }
};

QTEST_MAIN(TestPMOut)
#include "tst_pmout.moc"
