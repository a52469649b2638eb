// Special prices and a store's order history: the outline, the product's
// prices, the search, the update with its failures on SQLite and
// PostgreSQL, and the history window's reads.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "orders/OrderData.h"
#include "orders/OrderRules.h"
#include "orders/PriceOutline.h"
#include "orders/SetPriceRules.h"
#include "orders/fmCustRecQry.h"
#include "orders/fmSetPrice.h"
#include "CentralFixture.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

using namespace SetPriceRules;

namespace {
// Adds the store register and the price table read-back to the shared database fixture. The tests
// fill the tables through store() and code(), let the window or the outline work on the same
// connection, and then compare prices() with what should be left. The arguments of code() land in
// CodeType, Code, Dscp and Remark, so a special price is a row with the company in CodeType, the
// store in Remark and the price in Dscp.
struct Fixture : CentralFixture {
    using CentralFixture::CentralFixture;
    void store(const QString& corp, const QString& cust)
    {
        // A failed QVERIFY marks the running test as failed but returns from this helper alone, so
        // the calling test goes on to its next line.
        QVERIFY(conn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES (%1, %2)").arg(Quot(corp), Quot(cust))));
    }
    // The price rows of P01 as "company/store=price", sorted.
    QStringList prices()
    {
        QStringList out;
        // Products and order units share this table with the prices, so P01's own ProdList and
        // OrderUnit rows are left out; otherwise the list would also hold "ProdList/10=Paper". A
        // NULL Remark is written as "NULL" further down, to tell it from the empty Remark of a
        // company's price.
        RecordSet rs = conn->query(QStringLiteral("SELECT CodeType, Remark, Dscp FROM xxCODE WHERE Code = 'P01' AND "
                                                  "CodeType NOT IN ('ProdList', 'OrderUnit')"));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            out << rs.text(0) + QLatin1Char('/') + (rs.isNull(1) ? QStringLiteral("NULL") : rs.text(1))
                    + QLatin1Char('=') + rs.text(2);
        // The query has no ORDER BY, so the two databases may return the rows in different orders.
        // Sorting lets one expected list serve both.
        out.sort();
        return out;
    }
    // Acme (North, South), Best (Mall, Northgate), and product P01.
    void register_()
    {
        // The companies are interleaved and the stores are not in name order, so the outline
        // cannot pass by keeping the order of insertion. It has to gather each company's stores
        // and list them by descending name: South before North, Northgate before Mall.
        for (const auto& [corp, cust] : QList<std::pair<QString, QString>>{
                 {"Acme", "North"}, {"Best", "Northgate"}, {"Acme", "South"}, {"Best", "Mall"}})
            store(corp, cust);
        code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("Paper"), QStringLiteral("10"));
        code(QStringLiteral("OrderUnit"), QStringLiteral("P01"), QStringLiteral("6"), QString());
    }
};

// The names of the rows the outline shows, trimmed.
QStringList shown(const PriceOutline& o, const GridModel& g)
{
    // Row 0 is the heading, so the walk starts at 1. Trimming removes the four spaces that indent
    // a store under its company, which lets the expected lists use the bare names.
    QStringList names;
    for (int r = 1; r < g.rows(); ++r)
        if (!o.hidden(r))
            names << g.textMatrix(r, ColName).trimmed();
    return names;
}

// Finds the first data row whose trimmed name is exactly the given one, or returns -1. Rows hidden
// by a collapse or a search are found too, and "North" does not match "Northgate". Collapsing and
// searching hide rows without removing them, so a number found once stays usable for the rest of a
// test.
int rowNamed(const GridModel& g, const QString& name)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, ColName).trimmed() == name)
            return r;
    return -1;
}

// 大同餐飲 (台中店, 台北店), 鼎泰 (信義店) and product P01.
void restaurants(Fixture& f)
{
    for (const auto& [corp, cust] :
         QList<std::pair<QString, QString>>{{"大同餐飲", "台中店"}, {"大同餐飲", "台北店"}, {"鼎泰", "信義店"}})
        f.store(corp, cust);
    // With just P01 in the catalogue, the order form's first data row is this product. No special
    // price exists yet, so what a test later finds under another CodeType was put there by that
    // test.
    f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("Paper"), QStringLiteral("10"));
}

// The window opened and shown in front, with P01 picked by a double click as
// the clerk picks it.
bool openWithProduct(ScriptedUi& ui, fmSetPrice& form)
{
    form.load();
    form.show();
    form.activateWindow();
    // Key events and focus changes reach a widget reliably when its window is active, so the
    // helper gives up here rather than let later clicks fail for an unrelated reason.
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    // The answer must be queued before the double click, because the click handler asks for the
    // product dialog and goes on with its result before mouseDClick returns.
    ui.answer(QStringLiteral("frmCode"), true, {{"code", "P01"}, {"dscp", "Paper"}});
    QTest::mouseDClick(form.txtSTKNo, Qt::LeftButton);
    return form.txtSTKNo->text() == QLatin1String("P01");
}

// The colour most of a cell is painted in, as the grid shows it now.
QColor cellColour(FlexGrid* grid, int row, int col)
{
    // The picture is taken from the viewport as painted, so selection colours, the current row's
    // look and any focus frame are all in it. The row number counts the heading as 0, and qtRow()
    // turns it into the row of the Qt model before the cell's rectangle is asked for.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(grid->grid()->qtRow(row), col));
    QHash<QRgb, int> counts;
    // Counts every pixel of the cell by colour. The background covers more of a cell than the
    // strokes of its text, so the most frequent colour is the background. A cell without a visible
    // rectangle adds no pixels, and the result is then black.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int n = -1;
    // Starting from -1 lets the first colour win at once; after that a colour must be strictly
    // more frequent to replace it. The comma keeps both assignments under the one condition, so
    // the colour and its count move together.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > n)
            most = it.key(), n = it.value();
    // Building a QColor from a QRgb ignores the alpha part, so the result compares equal to an
    // opaque palette colour of the same red, green and blue.
    return QColor(most);
}
} // namespace

// Runs the special price window, its outline and the order history window against scratch
// databases. Qt Test calls each private slot as a test, feeding it the rows of the slot with the
// same name and "_data" where there is one. Most tests follow one path: fill the tables, load the
// window, pick a product through a scripted dialog, choose rows, press the update button, then
// check the status text, the table and the grid. The environment in m_env supplies the scripted
// answers and the databases and must outlive both fixture and window.
class TestSetPrice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so stores, prices and
    // queued dialog answers from one run cannot reach the next.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // By now the test function has returned and its local fixture and window are gone, so nothing
    // still uses the environment when it is destroyed.
    void cleanup() { m_env.reset(); }

    void texts()
    {
        // The apostrophe in O'Neil must be doubled, or it would end the SQL string early.
        QCOMPARE(
            deleteSql(QStringLiteral("O'Neil"), QStringLiteral("P01"), QStringLiteral("S1")),
            QStringLiteral("Delete from xxcode  Where Codetype = 'O''Neil'   And Code = 'P01'   And Remark = 'S1'"));
        // An empty store means the company's own price. That row may hold an empty Remark or a
        // NULL one, and the equality alone would not match NULL, so the condition asks for both.
        QCOMPARE(
            deleteSql(QStringLiteral("A"), QStringLiteral("P01"), QString()),
            QStringLiteral("Delete from xxcode  Where Codetype = 'A'   And Code = 'P01'   And ( Remark = '' or Remark "
                           "is null )"));
        QCOMPARE(productPricesSql(QStringLiteral("P01")),
                 QStringLiteral("Select CodeType as CorpName  , Dscp as Price  , Remark as CustName From xxcode  Where "
                                "Code = 'P01'"));
        // An empty price is valid because it is the request to remove a price. Zero is refused, so
        // it cannot be used for that purpose.
        QCOMPARE(int(checkPrice(QStringLiteral(""))), int(PriceCheck::Ok));
        QCOMPARE(int(checkPrice(QStringLiteral("12a"))), int(PriceCheck::NotNumber));
        QCOMPARE(int(checkPrice(QStringLiteral("0"))), int(PriceCheck::NotPositive));
        QCOMPARE(int(checkPrice(QStringLiteral("-1"))), int(PriceCheck::NotPositive));
        // Spaces around the number do not count against it.
        QCOMPARE(int(checkPrice(QStringLiteral(" 35.50 "))), int(PriceCheck::Ok));
        // Finer than the hundredth: refused, not rounded.
        QCOMPARE(int(checkPrice(QStringLiteral("0.125"))), int(PriceCheck::TooFine));
        QCOMPARE(int(checkPrice(QStringLiteral("35.501"))), int(PriceCheck::TooFine));
        // Fineness is judged by value and not by the number of digits typed: 35.5000 equals 35.50
        // and passes, while 35.501 has a real third decimal and is refused.
        QCOMPARE(int(checkPrice(QStringLiteral("35.5000"))), int(PriceCheck::Ok));
        QCOMPARE(checkMessage(PriceCheck::TooFine), QStringLiteral("耗材價格最多只能有兩位小數"));
        // 2023 has no 29 February, so one year back from 29 February 2024 falls on the 28th. A day
        // later, 1 March 2024 gives 1 March 2023. The time is midnight, so the whole of the bound
        // day lies inside the year.
        QCOMPARE(OrderHistoryRules::yearBound(QDate(2024, 2, 29)), QDateTime(QDate(2023, 2, 28), QTime(0, 0)));
        QCOMPARE(OrderHistoryRules::yearBound(QDate(2024, 3, 1)), QDateTime(QDate(2023, 3, 1), QTime(0, 0)));
        QCOMPARE(
            OrderHistoryRules::ordersSql(QStringLiteral("A"), QStringLiteral("B")),
            QStringLiteral("Select OrderNo , RecDate From PM_H  Where CorpName = 'A'   And CustName = 'B' order by "
                           "FileDate Desc "));
    }

    void outline()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.register_();
        // A company with an apostrophe in its name checks that loading the outline copes with the
        // quote.
        f.store(QStringLiteral("O'Neil"), QStringLiteral("X"));
        fmSetPrice form(*f.conn);
        form.load();
        const GridModel& g = *form.fgList->grid();
        // One heading, three companies and five stores make nine rows, counted whether they are
        // visible or not.
        QCOMPARE(g.rows(), 9);
        // The columns are name, price, key and company. The key joins company and store with "#",
        // so a company's key ends in a bare "#". The company column is filled on store rows and
        // left empty on the company's own row.
        QCOMPARE(g.rowTexts(1), QStringList({"Acme", "", "Acme#", ""}));
        QCOMPARE(g.rowTexts(2), QStringList({"    South", "", "Acme#South", "Acme"}));
        QCOMPARE(g.rowTexts(3), QStringList({"    North", "", "Acme#North", "Acme"}));
        QCOMPARE(g.textMatrix(4, ColName), QStringLiteral("Best"));
        QCOMPARE(g.textMatrix(5, ColName), QStringLiteral("    Northgate"));
        QCOMPARE(g.textMatrix(7, ColName), QStringLiteral("O'Neil"));
        // The row data holds the outline level, 0 for a company and 1 for a store.
        QCOMPARE(g.rowData(1), 0);
        QCOMPARE(g.rowData(2), 1);
        QVERIFY(g.colHidden(ColKey) && g.colHidden(ColCompany));
        QCOMPARE(g.tag(), QStringLiteral("VIEW"));
        // The outline opens collapsed, with the store rows present in the grid but hidden. The
        // next check confirms that the widget hides the row as well as the outline's own record of
        // it.
        QCOMPARE(shown(form.outline(), g), QStringList({"Acme", "Best", "O'Neil"}));
        QVERIFY(form.fgList->gridRowHidden(2));
        // A click opens a company; a store row names its company.
        form.fgList_Click(1);
        QCOMPARE(shown(form.outline(), g), QStringList({"Acme", "South", "North", "Best", "O'Neil"}));
        QVERIFY(!form.fgList->gridRowHidden(2));
        form.fgList_Click(3);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("客戶名：Acme"));
        // Opening Acme also chose it, so the company and its store North are now both chosen.
        QCOMPARE(form.outline().selectedRows(), QList<int>({1, 3}));
        // A second click on the company undoes both effects of the first: it is no longer chosen
        // and its stores are hidden. North, in row 3, was chosen by a click of its own and is not
        // cleared with it.
        form.fgList_Click(1);
        QCOMPARE(shown(form.outline(), g), QStringList({"Acme", "Best", "O'Neil"}));
        // Collapsed rows keep their selection.
        QCOMPARE(form.outline().selectedRows(), QList<int>({3}));
    }

    // A server that compares names without case gives one company for
    // "ACME" and "Acme"; every store comes under it, none is lost.
    void outlineWithoutCase_data() { TestDb::addDatabaseRows(); }
    void outlineWithoutCase()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        if (f.pg()) {
            // The und-u-ks-level2 locale compares letters and accents but not case, and PostgreSQL
            // must be told that such a collation is not deterministic. A server built without ICU
            // refuses the statement, and the test is then skipped, not failed.
            if (!f.conn->execute(QStringLiteral("CREATE COLLATION nocase_names (provider = icu, "
                                                "locale = 'und-u-ks-level2', deterministic = false)")))
                QSKIP("this server has no ICU collations");
            // PostgreSQL changes no column a trigger names.
            QVERIFY(f.conn->execute(QStringLiteral("DROP TRIGGER tov_store_names ON CustData")));
            QVERIFY(f.conn->execute(
                QStringLiteral("ALTER TABLE CustData ALTER COLUMN CorpName TYPE varchar(50) COLLATE nocase_names")));
        } else {
            // The register's table again, with its company compared without case.
            QVERIFY(f.conn->execute(QStringLiteral("DROP TABLE CustData")));
            // SQLite cannot change the collation of an existing column, so the table is dropped
            // and created again. This has to come before the stores are added, since dropping the
            // table discards its rows.
            QVERIFY(f.conn->execute(QStringLiteral("CREATE TABLE CustData (RNo INTEGER PRIMARY KEY AUTOINCREMENT, "
                                                   "CorpName VARCHAR(50) COLLATE NOCASE, CustName VARCHAR(50))")));
        }
        f.store(QStringLiteral("Acme"), QStringLiteral("North"));
        f.store(QStringLiteral("ACME"), QStringLiteral("South"));
        f.store(QStringLiteral("Best"), QStringLiteral("Mall"));
        GridModel g;
        // The outline works on a bare grid model with no window. The columns are laid out first,
        // then the register is read into them.
        PriceOutline o(g);
        o.layoutGrid();
        QVERIFY(o.load(*f.conn));
        // Five data rows without the heading: one company for both spellings with its two stores,
        // then Best with Mall. Treating the spellings as two companies would give six.
        QCOMPARE(o.dataRows(), 5);
        const QString company = g.textMatrix(1, ColName);
        // Either spelling may become the company's heading, so the name is compared in lower case.
        // Both stores must then report exactly the heading's spelling as their company, although
        // one of them was registered under the other.
        QCOMPARE(company.toLower(), QStringLiteral("acme"));
        QCOMPARE(g.rowTexts(2).mid(0, 1), QStringList{"    South"});
        QCOMPARE(g.rowTexts(3).mid(0, 1), QStringList{"    North"});
        QCOMPARE(o.companyOf(2), company);
        QCOMPARE(o.companyOf(3), company);
        QCOMPARE(g.textMatrix(4, ColName), QStringLiteral("Best"));
        QCOMPARE(o.storeOf(5), QStringLiteral("Mall"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // A match in a company's name brings up the company with all its stores. A match in a
        // store's name brings up that store alone, without its company row, as the next two cases
        // show.
        QTest::newRow("part of a company") << "cm" << QStringList({"Acme", "South", "North"});
        QTest::newRow("part of a store") << "gate" << QStringList({"Northgate"});
        QTest::newRow("stores of two companies") << "North" << QStringList({"North", "Northgate"});
        // The search respects letter case, so "north" finds neither North nor Northgate.
        QTest::newRow("letter case") << "north" << QStringList();
        // An empty text after a search returns to the outline with every company collapsed,
        // including Acme, which the test had opened before.
        QTest::newRow("empty after a search") << "" << QStringList({"Acme", "Best"});
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.register_();
        fmSetPrice form(*f.conn);
        form.load();
        const GridModel& g = *form.fgList->grid();
        // An empty text in the outline does nothing.
        form.fgList_Click(1);
        form.cmdFind_Click();
        QCOMPARE(form.outline().tag(), QStringLiteral("VIEW"));
        QCOMPARE(shown(form.outline(), g), QStringList({"Acme", "South", "North", "Best"}));
        // This first search puts the outline into its FIND state. The text under test is then
        // tried from there and must look through all rows, not just the one left visible: "cm" has
        // to find Acme although the search for Mall hid it.
        form.txtFindText->setText(QStringLiteral("Mall"));
        form.cmdFind_Click();
        QCOMPARE(form.outline().tag(), QStringLiteral("FIND"));
        form.txtFindText->setText(text);
        form.cmdFind_Click();
        QCOMPARE(shown(form.outline(), g), rows);
        QCOMPARE(form.outline().tag(), text.isEmpty() ? QStringLiteral("VIEW") : QStringLiteral("FIND"));
    }

    // The rows supply the kind column, which chooses the database the test below runs on.
    void update_data() { TestDb::addDatabaseRows(); }
    void update()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.register_();
        // The prices cover a company's own price, a store's price, a company price kept with a
        // NULL Remark, and a price of another product. The last one must neither show up under P01
        // nor be touched by its updates.
        f.code(QStringLiteral("Acme"), QStringLiteral("P01"), QStringLiteral("30"), QString());
        f.code(QStringLiteral("Acme"), QStringLiteral("P01"), QStringLiteral("25"), QStringLiteral("North"));
        f.code(QStringLiteral("Best"), QStringLiteral("P01"), QStringLiteral("50"), QStringLiteral("NULL"));
        f.code(QStringLiteral("Best"), QStringLiteral("P02"), QStringLiteral("7"), QStringLiteral("Mall"));
        fmSetPrice form(*f.conn);
        form.load();
        const GridModel& g = *form.fgList->grid();
        // The row numbers are taken once, while the stores are still collapsed, and stay right
        // through all the clicks and searches that follow.
        const int acme = rowNamed(g, "Acme"), north = rowNamed(g, "North"), south = rowNamed(g, "South");
        const int best = rowNamed(g, "Best"), mall = rowNamed(g, "Mall");

        // No product, no selection.
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("請選擇一種耗材"));
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "P01"}, {"dscp", "Paper"}});
        form.txtSTKNo_DblClick();
        QCOMPARE(form.txtSTKName->text(), QStringLiteral("Paper"));
        QCOMPARE(g.textMatrix(acme, ColPrice), QStringLiteral("30"));
        QCOMPARE(g.textMatrix(north, ColPrice), QStringLiteral("25"));
        QCOMPARE(g.textMatrix(best, ColPrice), QStringLiteral("50"));
        // South has no price of its own, and the grid leaves it empty instead of showing Acme's
        // 30. Mall is empty too, because its 7 belongs to P02.
        QVERIFY(g.textMatrix(south, ColPrice).isEmpty());
        QVERIFY(g.textMatrix(mall, ColPrice).isEmpty());
        // No row is chosen yet, and still the price is what is complained about: the price is
        // checked before the chosen rows are counted. A valid price with nothing chosen then
        // reports zero customers and writes nothing.
        form.txtPrice->setText(QStringLiteral("-1"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("你在開玩笑嗎?"));
        form.txtPrice->setText(QStringLiteral("35.50"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：0"));
        // A price finer than the hundredth is refused.
        form.txtPrice->setText(QStringLiteral("0.125"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("耗材價格最多只能有兩位小數"));
        QCOMPARE(f.prices(), QStringList({"Acme/=30", "Acme/North=25", "Best/NULL=50"}));
        form.txtPrice->setText(QStringLiteral("35.50"));

        // A company row and a store collapsed under its company.
        form.fgList_Click(acme); // selected, opened
        form.fgList_Click(acme); // closed again: selection stays off
        form.fgList_Click(acme); // selected, opened
        form.fgList_Click(best); // selected, opened
        form.fgList_Click(mall);
        form.fgList_Click(best); // unselected, closed: Mall stays selected
        // Acme was clicked three times and ends up chosen and open; Best was clicked twice and
        // ends up not chosen and closed. Mall was chosen between the two clicks on Best and
        // remains chosen while hidden.
        QCOMPARE(form.outline().selectedRows(), QList<int>({acme, mall}));
        QVERIFY(form.outline().hidden(mall));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：2"));
        // 35.50 is stored as 35.5, without the trailing zero. Choosing a company writes the
        // company's own row and not its stores, so North keeps 25. Best was not chosen, so its row
        // with the NULL Remark stays.
        QCOMPARE(f.prices(), QStringList({"Acme/=35.5", "Acme/North=25", "Best/Mall=35.5", "Best/NULL=50"}));
        QCOMPARE(g.textMatrix(acme, ColPrice), QStringLiteral("35.5"));
        QCOMPARE(g.textMatrix(north, ColPrice), QStringLiteral("25"));
        QCOMPARE(g.textMatrix(mall, ColPrice), QStringLiteral("35.5"));

        // Rows hidden by a search are written too; a NULL-remark row is replaced.
        form.fgList_Click(best); // selected
        form.txtFindText->setText(QStringLiteral("North"));
        form.cmdFind_Click();
        // The search for North hides Acme and Best, yet the choice belongs to the rows and not to
        // what is visible, so the update below writes Acme, Best and Mall.
        QVERIFY(form.outline().hidden(acme) && form.outline().hidden(best));
        form.txtPrice->setText(QStringLiteral("40"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：3"));
        // Best's 50 under the NULL Remark is gone and a single row with an empty Remark has taken
        // its place, so the company does not end up with two prices.
        QCOMPARE(f.prices(), QStringList({"Acme/=40", "Acme/North=25", "Best/=40", "Best/Mall=40"}));

        // The order form prices with what was written.
        {
            GridModel order;
            OrderData data(*f.conn, order);
            data.layoutGrid();
            QVERIFY(data.loadCatalogue());
            // Northgate has no price of its own, so the order form falls back to Best's 40.
            QVERIFY(data.applySpecialPrices(QStringLiteral("Best"), QStringLiteral("Northgate")));
            QCOMPARE(order.textMatrix(1, OrderRules::ColPrice), QStringLiteral("40"));
        }

        // An empty price removes.
        form.txtPrice->clear();
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：3"));
        // The three rows are still chosen after the updates, so their prices are removed. North
        // was never chosen and keeps its 25.
        QCOMPARE(f.prices(), QStringList({"Acme/North=25"}));
        QVERIFY(g.textMatrix(acme, ColPrice).isEmpty());
        QVERIFY(g.textMatrix(mall, ColPrice).isEmpty());
        QCOMPARE(f.one(QStringLiteral("SELECT Dscp FROM xxCODE WHERE Code = 'P02'")), QStringLiteral("7"));
    }

    // A click on no data row (below the last row, on the heading) leaves the
    // chosen rows as they were: the company and its store chosen stay chosen
    // and 更新 writes both.
    // By the keys alone: F8 in the product box picks the product (its
    // double click), Enter on a company opens it to its stores and chooses
    // it, Enter on a store chooses the store, and 更新 writes the price for
    // the rows chosen.
    void byKeys()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        restaurants(f);
        fmSetPrice form(*f.conn);
        form.load();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The window must open with the focus in the product box, so that the clerk can press F8
        // at once. The check waits because focus arrives with window events.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.txtSTKNo));
        m_env->ui().answer(QStringLiteral("frmCode"), true, {{"code", "P01"}, {"dscp", "Paper"}});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTRY_COMPARE(form.txtSTKNo->text(), QStringLiteral("P01"));
        const GridModel& g = *form.fgList->grid();
        const int corp = rowNamed(g, "大同餐飲");
        form.fgList->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.fgList));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        // The loop is bounded by the number of rows, so a grid that does not react to the keys
        // ends in the comparison below and not in an endless loop. Ctrl+Home before it gives the
        // walk a known start.
        for (int i = 0; i < g.rows() && g.row() != corp; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g.row(), corp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(form.outline().selectedRows(), QList<int>({corp}));
        const int taichung = rowNamed(g, "台中店");
        QVERIFY(taichung > corp);
        for (int i = 0; i < g.rows() && g.row() != taichung; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(form.outline().selectedRows(), QList<int>({corp, taichung}));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("客戶名：大同餐飲"));
        // Tab is pressed until the price box is reached, without fixing how many controls lie
        // between. After 20 presses the comparison below fails if the box cannot be reached by
        // Tab.
        for (int i = 0; i < 20 && QApplication::focusWidget() != form.txtPrice; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.txtPrice));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
        for (int i = 0; i < 20 && QApplication::focusWidget() != form.cmdUPD; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.cmdUPD));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：2"));
    }

    void strayClick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("onHeading"); // else in the empty part below the rows
        // Each database gets both places to click, and its name goes into the row's label so that
        // a failure tells which one it was.
        for (const auto& [name, kind] : {std::pair{"sqlite", ScratchDb::SQLite}, {"pg", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s below the last row", name) << int(kind) << false;
            QTest::addRow("%s on the heading", name) << int(kind) << true;
        }
    }
    void strayClick()
    {
        QFETCH(int, kind);
        QFETCH(bool, onHeading);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        restaurants(f);
        fmSetPrice form(*f.conn);
        QVERIFY(openWithProduct(m_env->ui(), form));
        const GridModel& g = *form.fgList->grid();
        const int corp = rowNamed(g, "大同餐飲"), taichung = rowNamed(g, "台中店");
        ClickGridCell(form.fgList, corp, ColName); // chosen, opened
        ClickGridCell(form.fgList, taichung, ColName);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("客戶名：大同餐飲"));
        QCOMPARE(form.outline().selectedRows(), QList<int>({corp, taichung}));
        // Remembers which rows are visible, so that the stray click can be shown neither to open
        // nor to close a company.
        const QStringList rows = shown(form.outline(), g);

        if (onHeading) {
            ClickGridHeading(form.fgList, ColName);
        } else {
            // 鼎泰 is collapsed, so its row is the last one visible. The point lies one row height
            // below that row's bottom edge: with rows 20 pixels high and a bottom edge at 99, the
            // click goes to 119. The check that follows makes sure this is still inside the
            // viewport, since a click outside it would prove nothing.
            const QRect last = form.fgList->visualRect(g.index(g.qtRow(rowNamed(g, "鼎泰")), ColName));
            const QPoint below(last.center().x(), last.bottom() + last.height());
            QVERIFY(below.y() < form.fgList->viewport()->height());
            QTest::mouseClick(form.fgList->viewport(), Qt::LeftButton, {}, below);
        }
        QCOMPARE(form.outline().selectedRows(), QList<int>({corp, taichung}));
        QCOMPARE(shown(form.outline(), g), rows);
        // A click on the heading empties the status panel and does no more;
        // below the rows there is no click at all.
        QCOMPARE(form.elaMsg->caption(), onHeading ? QString() : QStringLiteral("客戶名：大同餐飲"));

        form.txtPrice->setFocus();
        QTest::keyClicks(form.txtPrice, QStringLiteral("40"));
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：2"));
        // Counting everything but the product's own row shows that exactly the two chosen rows
        // were written, and none for 台北店 or 鼎泰.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM xxCODE WHERE Code = 'P01' AND CodeType <> 'ProdList'")),
                 QStringLiteral("2"));
        QCOMPARE(f.one(QStringLiteral("SELECT Dscp FROM xxCODE WHERE CodeType = '大同餐飲' AND Code = 'P01' AND "
                                      "Remark = ''")),
                 QStringLiteral("40"));
        QCOMPARE(f.one(QStringLiteral("SELECT Dscp FROM xxCODE WHERE CodeType = '大同餐飲' AND Code = 'P01' AND "
                                      "Remark = '台中店'")),
                 QStringLiteral("40"));
    }

    // A chosen row looks chosen, also as the row clicked last; the row
    // clicked last and not chosen looks like any row not chosen. Looked at
    // as the clerk goes on to the price, the grid's focus frame gone.
    void chosenRowsLook_data() { TestDb::addDatabaseRows(); }
    void chosenRowsLook()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        restaurants(f);
        fmSetPrice form(*f.conn);
        QVERIFY(openWithProduct(m_env->ui(), form));
        const GridModel& g = *form.fgList->grid();
        const int corp = rowNamed(g, "大同餐飲"), taichung = rowNamed(g, "台中店"), taipei = rowNamed(g, "台北店");
        // The palette's base colour stands for a row that is not chosen. It is first compared with
        // 鼎泰, which is neither chosen nor current, so that the later comparisons rest on a colour
        // the grid really paints.
        const QColor plain = form.fgList->viewport()->palette().color(QPalette::Base);
        QCOMPARE(cellColour(form.fgList, rowNamed(g, "鼎泰"), ColName), plain);
        // Just opened: the first row is current and not chosen.
        QCOMPARE(form.fgList->row(), corp);
        QCOMPARE(cellColour(form.fgList, corp, ColName), plain);

        ClickGridCell(form.fgList, corp, ColName);
        ClickGridCell(form.fgList, taichung, ColName);
        // Clicking the price box takes the focus away from the grid, so its focus frame cannot
        // affect the measured colours.
        QTest::mouseClick(form.txtPrice, Qt::LeftButton);
        QCOMPARE(form.fgList->row(), taichung);
        const QColor chosen = cellColour(form.fgList, corp, ColName); // chosen, another row current
        QVERIFY(chosen != plain);
        QCOMPARE(cellColour(form.fgList, taichung, ColName), chosen); // chosen and current

        // The first click chooses 台北店 and the second takes the choice back. The row stays current,
        // which is the one state where being current could be mistaken for being chosen.
        ClickGridCell(form.fgList, taipei, ColName);
        ClickGridCell(form.fgList, taipei, ColName);
        QTest::mouseClick(form.txtPrice, Qt::LeftButton);
        QCOMPARE(form.fgList->row(), taipei);
        QCOMPARE(form.outline().selectedRows(), QList<int>({corp, taichung}));
        QCOMPARE(cellColour(form.fgList, taipei, ColName), plain); // current, not chosen
        QCOMPARE(cellColour(form.fgList, taichung, ColName), chosen);
    }

    // The outline read the register when the window opened; another console
    // then renamed or deleted a chosen store, gave its old names to another
    // store (two stores' names swapped, or a new store under them), or
    // renamed its company. 更新 writes no price under names the register no
    // longer holds, nor for another store: it stops at that row and names
    // it, the rows before it are updated as ever, and the clerk reads how
    // many were updated and how many were not.
    void storeGoneSinceOpening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("goneCust"); // the row it stops at ("" the company's)
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("after"); // chosen rows after the one it stops at
        QTest::addColumn<QStringList>("prices");
        // The rename changes the register and the price table together, so the existing price of
        // 30 moves to the new name. The statements are joined with semicolons and split at them
        // again in the test, so no name used here may contain one.
        const QString rename = QStringLiteral("UPDATE CustData SET CustName = '台中二店' WHERE CustName = '台中店';"
                                              "UPDATE xxCODE SET Remark = '台中二店' WHERE Remark = '台中店'");
        for (const auto& [name, kind] : {std::pair{"sqlite", ScratchDb::SQLite}, {"pg", ScratchDb::PostgreSQL}}) {
            // The company's row comes before the store's and is still valid, so one row is written
            // and none is left after the stop. The renamed store keeps its 30.
            QTest::addRow("%s: store renamed", name) << int(kind) << rename << QStringLiteral("台中店") << 1 << 0
                                                     << QStringList({"大同餐飲/=40", "大同餐飲/台中二店=30"});
            QTest::addRow("%s: store deleted", name)
                << int(kind) << QStringLiteral("DELETE FROM CustData WHERE CustName = '台中店'")
                << QStringLiteral("台中店") << 1 << 0 << QStringList({"大同餐飲/=40", "大同餐飲/台中店=30"});
            // The name 台中店 is still in the register but now belongs to what was 台北店. Looking the
            // name up would find a store, so the update has to recognise that it is not the one
            // the outline read.
            QTest::addRow("%s: names swapped", name)
                << int(kind)
                << rename + QStringLiteral(";UPDATE CustData SET CustName = '台中店' WHERE CustName = '台北店'")
                << QStringLiteral("台中店") << 1 << 0 << QStringList({"大同餐飲/=40", "大同餐飲/台中二店=30"});
            // As with the swapped names, company and store are both found again, but on a newly
            // inserted register row. The update must stop there too.
            QTest::addRow("%s: new store under the names", name)
                << int(kind)
                << rename + QStringLiteral(";INSERT INTO CustData (CorpName, CustName) VALUES ('大同餐飲', '台中店')")
                << QStringLiteral("台中店") << 1 << 0 << QStringList({"大同餐飲/=40", "大同餐飲/台中二店=30"});
            // Here the first chosen row, the company's own, is already gone. Nothing is written,
            // one chosen row remains after it, and the empty store name makes the message name the
            // company alone.
            QTest::addRow("%s: company renamed", name)
                << int(kind)
                << QStringLiteral("UPDATE CustData SET CorpName = '大同' WHERE CorpName = '大同餐飲';"
                                  "UPDATE xxCODE SET CodeType = '大同' WHERE CodeType = '大同餐飲'")
                << QString() << 0 << 1 << QStringList({"大同/台中店=30"});
        }
    }
    void storeGoneSinceOpening()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        QFETCH(QString, goneCust);
        QFETCH(int, written);
        QFETCH(int, after);
        QFETCH(QStringList, prices);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        restaurants(f);
        f.code(QStringLiteral("大同餐飲"), QStringLiteral("P01"), QStringLiteral("30"), QStringLiteral("台中店"));
        fmSetPrice form(*f.conn);
        QVERIFY(openWithProduct(m_env->ui(), form));
        const GridModel& g = *form.fgList->grid();
        ClickGridCell(form.fgList, rowNamed(g, "大同餐飲"), ColName); // chosen, opened
        ClickGridCell(form.fgList, rowNamed(g, "台中店"), ColName);
        // The changes are made behind the window's back, after the rows were chosen, so the
        // outline still shows the names it read when it was loaded.
        for (const QString& sql : meanwhile.split(QLatin1Char(';')))
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        form.txtPrice->setFocus();
        QTest::keyClicks(form.txtPrice, QStringLiteral("40"));
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), storeGoneMessage(QStringLiteral("大同餐飲"), goneCust, written, after));
        QCOMPARE(f.prices(), prices);
        // The typed price stays in its box after the stop. The grid still lists the old names,
        // with 40 on the company if it was written and 30 on the store that was not.
        QCOMPARE(form.txtPrice->text(), QStringLiteral("40"));
        QCOMPARE(g.textMatrix(rowNamed(g, "台中店"), ColPrice), QStringLiteral("30"));
        QCOMPARE(g.textMatrix(rowNamed(g, "大同餐飲"), ColPrice), written > 0 ? QStringLiteral("40") : QString());
    }

    // What the clerk reads when 更新 stops at a store no longer in the
    // register: what was written before it and what was left.
    void storeGoneMessageSaysWhatWasWritten_data()
    {
        QTest::addColumn<QString>("cust");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("text");
        // The message is put together from the counts. The number updated leads when it is above
        // zero, the number of rows after the stop is mentioned when there are any, and with
        // neither the text just says that the price was not updated. An empty store name leaves
        // out the dash and the store.
        QTest::newRow("first row, alone") << "台中店" << 0 << 0
                                          << "找不到客戶(大同餐飲-台中店),名稱可能已被他人修改或已刪除,特殊價格未更新,"
                                             "請重新開啟特殊價格設定";
        QTest::newRow("after the company's row")
            << "台中店" << 1 << 0
            << "更新客戶數量：1,找不到客戶(大同餐飲-台中店),名稱可能已被他人修改或已"
               "刪除,此客戶的特殊價格未更新,請重新開啟特殊價格設定";
        QTest::newRow("the company, rows after it")
            << "" << 0 << 2
            << "找不到客戶(大同餐飲),名稱可能已被他人修改或已刪除,此客戶及其後2個"
               "客戶的特殊價格未更新,請重新開啟特殊價格設定";
        QTest::newRow("rows before and after")
            << "台中店" << 3 << 1
            << "更新客戶數量：3,找不到客戶(大同餐飲-台中店),名稱可能已被他人修改或已刪"
               "除,此客戶及其後1個客戶的特殊價格未更新,請重新開啟特殊價格設定";
    }
    void storeGoneMessageSaysWhatWasWritten()
    {
        QFETCH(QString, cust);
        QFETCH(int, written);
        QFETCH(int, after);
        QFETCH(QString, text);
        QCOMPARE(storeGoneMessage(QStringLiteral("大同餐飲"), cust, written, after), text);
    }

    void failedInsert_data() { TestDb::addDatabaseRows(); }
    void failedInsert()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.register_();
        f.store(QStringLiteral("Cole"), QStringLiteral("One"));
        // All three companies start at 30, so the result shows for each whether its price was
        // replaced, kept after a failure or not reached.
        for (const char* corp : {"Acme", "Best", "Cole"})
            f.code(QLatin1String(corp), QStringLiteral("P01"), QStringLiteral("30"), QString());
        fmSetPrice form(*f.conn);
        form.load();
        const GridModel& g = *form.fgList->grid();
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "P01"}, {"dscp", "Paper"}});
        form.txtSTKNo_DblClick();
        // The rows are chosen directly in the outline. How clicks choose rows is not at issue
        // here, and the window is never shown.
        for (const char* corp : {"Acme", "Best", "Cole"})
            form.outline().setSelected(rowNamed(g, QLatin1String(corp)), true);
        // The refusal is set up after the prices of 30 were added; earlier it would have blocked
        // Best's own starting row.
        f.refuseInserts(QStringLiteral("xxCODE"), QStringLiteral("CodeType"), QStringLiteral("Best"));
        form.txtPrice->setText(QStringLiteral("40"));
        form.cmdUPD_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔失敗"));
        // Each row is settled on its own: Acme, written before the failure, keeps its 40. Best
        // still has its old 30, so a refused insert does not cost the company the price it was to
        // replace. The update stops there, and Cole is not tried.
        QCOMPARE(f.prices(), QStringList({"Acme/=40", "Best/=30", "Cole/=30"}));
        QCOMPARE(g.textMatrix(rowNamed(g, "Acme"), ColPrice), QStringLiteral("40"));
        QCOMPARE(g.textMatrix(rowNamed(g, "Best"), ColPrice), QStringLiteral("30"));
        QCOMPARE(g.textMatrix(rowNamed(g, "Cole"), ColPrice), QStringLiteral("30"));
    }

    // Prices kept under the company or a store spelled in another letter
    // case (as the outline wrote them while each spelling was a company of
    // its own) are that company's and store's: the order form prices every
    // spelling's store with them, the outline shows them, and an update
    // replaces them rather than keeping a second price beside the new one.
    void pricesOfEverySpelling_data() { TestDb::addDatabaseRows(); }
    void pricesOfEverySpelling()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.store(QStringLiteral("ACME"), QStringLiteral("North"));
        f.store(QStringLiteral("Acme"), QStringLiteral("South"));
        f.code(QStringLiteral("ProdList"), QStringLiteral("P01"), QStringLiteral("Paper"), QStringLiteral("10"));
        f.code(QStringLiteral("ACME"), QStringLiteral("P01"), QStringLiteral("30"), QString());
        // Both parts of the name differ from other rows: the company is spelled Acme here and ACME
        // for the company price, and the store is SOUTH here but South in the register.
        f.code(QStringLiteral("Acme"), QStringLiteral("P01"), QStringLiteral("25"), QStringLiteral("SOUTH"));
        // Builds a fresh order form model on each call, so it sees the prices as they are in the
        // database at that moment. A failed load returns a text that no price can equal, which
        // makes the comparison show the failure. Row 1 is P01, the one product in the catalogue.
        auto orderPrice = [&f](const char* corp, const char* cust) {
            GridModel order;
            OrderData data(*f.conn, order);
            data.layoutGrid();
            if (!data.loadCatalogue() || !data.applySpecialPrices(QString::fromLatin1(corp), QString::fromLatin1(cust)))
                return QStringLiteral("<failed>");
            return order.textMatrix(1, OrderRules::ColPrice);
        };
        // North has no price of its own and gets the company's 30, whichever way the names are
        // spelled. South's own 25 goes before the company's price, although it is kept under
        // another spelling.
        QCOMPARE(orderPrice("ACME", "North"), QStringLiteral("30"));
        QCOMPARE(orderPrice("acme", "NORTH"), QStringLiteral("30"));
        QCOMPARE(orderPrice("Acme", "South"), QStringLiteral("25"));
        // The prices of P01, the names folded.
        auto prices = [&f] {
            QStringList out;
            for (const QString& p : f.prices())
                out << p.toLower();
            return out;
        };

        fmSetPrice form(*f.conn);
        QVERIFY(openWithProduct(m_env->ui(), form));
        const GridModel& g = *form.fgList->grid();
        QCOMPARE(g.rows(), 4); // one company and its two stores
        // The company may be headed by either spelling, so its row is given by position: with one
        // company in the outline it is the first data row.
        const int corp = 1, north = rowNamed(g, "North"), south = rowNamed(g, "South");
        QCOMPARE(g.textMatrix(corp, ColPrice), QStringLiteral("30"));
        QVERIFY(g.textMatrix(north, ColPrice).isEmpty());
        QCOMPARE(g.textMatrix(south, ColPrice), QStringLiteral("25"));

        // The company and South, with no price: both prices go.
        ClickGridCell(form.fgList, corp, ColName); // chosen, opened
        ClickGridCell(form.fgList, south, ColName);
        // The price box has not been filled, so this update removes the prices. Both rows go
        // although they were stored under different spellings.
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：2"));
        QCOMPARE(prices(), QStringList());
        // The company alone at 35: one price, for every store.
        ClickGridCell(form.fgList, south, ColName);
        form.txtPrice->setFocus();
        QTest::keyClicks(form.txtPrice, QStringLiteral("35"));
        QTest::mouseClick(form.cmdUPD, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("更新客戶數量：1"));
        QCOMPARE(prices(), QStringList({"acme/=35"}));
        QCOMPARE(orderPrice("Acme", "South"), QStringLiteral("35"));
        QCOMPARE(orderPrice("ACME", "north"), QStringLiteral("35"));
    }

    void history_data() { TestDb::addDatabaseRows(); }
    void history()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.store(QStringLiteral("A"), QStringLiteral("S1"));
        // Adds an order header for company A. Of its two dates, RecDate is the date the window
        // shows and FileDate decides which order is the latest. The four texts are filled in by
        // one arg() call, so a percent sign inside one of them is not taken for a placeholder.
        auto header = [&](const QString& no, const QString& cust, const QString& recDate, const QString& fileDate) {
            QVERIFY(f.conn->execute(
                QStringLiteral(
                    "INSERT INTO PM_H (OrderNo, CorpName, CustName, RecDate, FileDate) VALUES (%1, 'A', %2, %3, %4)")
                    .arg(Quot(no), Quot(cust), QuotDate(recDate), QuotDate(fileDate))));
        };
        auto line = [&](const QString& no, int listNo, const QString& code, const QString& name,
                        const QString& fileDate) {
            QVERIFY(
                f.conn->execute(QStringLiteral("INSERT INTO PM_I (OrderNo, CorpName, CustName, ListNo, STKNo, STKName, "
                                               "Price, Qty, FileDate) VALUES (%1, 'A', 'S1', %2, %3, %4, 12, 3, %5)")
                                    .arg(Quot(no))
                                    .arg(listNo)
                                    .arg(Quot(code), Quot(name), QuotDate(fileDate))));
        };
        const QDate today = QDate::currentDate();
        // Dates are counted back from today because the window reads the year that ends today;
        // fixed dates would drift out of it.
        auto day = [&](int back) { return today.addDays(-back).toString(QStringLiteral("yyyy/MM/dd")); };
        // The older header carries the later order date; the latest header has no lines.
        header(QStringLiteral("N1"), QStringLiteral("S1"), day(1), day(30));
        // Filed 20 days ago, N2 is the latest order although its order date is 40 days back,
        // against 30 and 1 for N1. The last date shown must therefore be the one from 40 days ago.
        header(QStringLiteral("N2"), QStringLiteral("S1"), day(40), day(20) + QStringLiteral(" 10:00:00"));
        header(QStringLiteral("N3"), QStringLiteral("S1"), day(500), day(500));
        line(QStringLiteral("N1"), 2, QStringLiteral("P02"), QStringLiteral("Ink"), day(30));
        line(QStringLiteral("N1"), 1, QStringLiteral("P01"), QStringLiteral("Paper"), day(30));
        line(QStringLiteral("N3"), 1, QStringLiteral("P01"), QStringLiteral("Paper roll"), day(500));

        fmCustRecQry none;
        // Without names, load() returns false and brings up no message. An unknown store also
        // returns false, but there the clerk is told for ten seconds that it has no orders.
        QVERIFY(!none.load(QString(), QString()));
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);
        fmCustRecQry empty;
        QVERIFY(!empty.load(QStringLiteral("A"), QStringLiteral("S9")));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("該客戶沒有叫過耗材"));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("seconds")).toInt(), 10);

        fmCustRecQry form;
        QVERIFY(form.load(QStringLiteral("A"), QStringLiteral("S1")));
        QCOMPARE(form.lblCustName->text(), QStringLiteral("A - S1"));
        QCOMPARE(form.txtLastDate->text(), DBDateDisp(today.addDays(-40)));
        // Just the heading: the list covers the latest order, N2, and that order has no lines.
        QCOMPARE(form.fgList->grid()->rows(), 1);
        const GridModel& products = *form.fgSTKList->grid();
        // The heading and three products: Paper and Paper roll under P01, and Ink under P02. Paper
        // roll comes from the order 500 days ago, so this list is not limited to the last year.
        QCOMPARE(products.rows(), 4);
        // One product under two names is listed twice.
        QStringList twice = {products.textMatrix(1, 1), products.textMatrix(2, 1)};
        twice.sort();
        QCOMPARE(twice, QStringList({"Paper", "Paper roll"}));
        QCOMPARE(products.textMatrix(3, 0), QStringLiteral("P02"));
        const GridModel& year = *form.fgYearList->grid();
        // The heading and the two lines of N1. N3 lies 500 days back and N2 has no lines. The date
        // shown is N1's order date of yesterday, not the day it was filed.
        QCOMPARE(year.rows(), 3);
        QCOMPARE(year.rowTexts(1).mid(1), QStringList({"P01", "Paper", "12", "3"}));
        QCOMPARE(year.textMatrix(1, 0), DBDateDisp(today.addDays(-1)));
        QCOMPARE(year.textMatrix(2, 1), QStringLiteral("P02"));
        QCOMPARE(form.windowTitle(), QStringLiteral("客戶叫貨記錄"));

        // The year's bound on the day itself is included.
        const QDateTime bound = OrderHistoryRules::yearBound(QDate(2024, 2, 29));
        header(QStringLiteral("N4"), QStringLiteral("S1"), QStringLiteral("2023/02/28"), day(600));
        header(QStringLiteral("N5"), QStringLiteral("S1"), QStringLiteral("2023/02/27 23:59:59"), day(600));
        line(QStringLiteral("N4"), 1, QStringLiteral("P04"), QStringLiteral("Tape"), day(600));
        line(QStringLiteral("N5"), 1, QStringLiteral("P05"), QStringLiteral("Glue"), day(600));
        RecordSet rs = f.conn->query(OrderHistoryRules::yearLinesSql(QStringLiteral("A"), QStringLiteral("S1"), bound));
        QStringList codes;
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            codes << rs.text(1);
        // The query also returns the lines of N1, which are later than this bound, so the test
        // looks for the two codes instead of comparing the whole list.
        QVERIFY(codes.contains(QStringLiteral("P04")));
        QVERIFY(!codes.contains(QStringLiteral("P05")));
    }
};

// Supplies main() with the application object the windows need. The moc file is included after it
// because the test class, with its Q_OBJECT, is declared in this source file and not in a header.
QTEST_MAIN(TestSetPrice)
#include "tst_setprice.moc"
