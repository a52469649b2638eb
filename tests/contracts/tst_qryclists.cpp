// The contract lists: the window's period and date rules by tables, which
// stores each of the six lists holds on SQLite and PostgreSQL, the AM
// list's cut-off, the expiring list's range, and the month list's month
// column and back-office company codes.
#include "app/Globals.h"
#include "contracts/QryCLists.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "QryCFixture.h"

#include <QSet>
#include <QTest>

using QryCLists::List;
// Checks the contract lists in three layers: the period and date functions alone, the exact
// statement texts for the SQL Server and PostgreSQL dialects without a database, and the lists as
// loaded from real tables. The database tests share one path: contract() builds store rows, the
// fixture stores them, prepare() shapes an empty grid, QryCLists::load() fills it, and listed()
// reads the store names back for comparison with names(). The current day is passed in as a value,
// so no result depends on the clock.
Q_DECLARE_METATYPE(QryCLists::List)

namespace {

// Gathers the store names below the fixed rows into a set, so a comparison ignores row order and
// would not notice a store listed twice. Sort order is checked only through the texts in
// statements().
QSet<QString> listed(const GridModel& g)
{
    QSet<QString> names;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        names << g.textMatrix(r, QryCLists::kColCustName);
    return names;
}

// Turns a blank-separated text into the set that listed() is compared with, so a store name used
// in these tests must not contain a blank.
QSet<QString> names(const QString& spaced)
{
    QSet<QString> s;
    for (const QString& n : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        s << n;
    return s;
}

// Leaves the grid with its header row alone and one column per '|' part of the header text. A grid
// must pass through here before its first load.
void prepare(GridModel& g)
{
    const QStringList header = QryCLists::gridHeader().split(QLatin1Char('|'));
    g.setFixedRows(1);
    g.setRows(1);
    g.setCols(int(header.size()));
}

// By default builds a store that every list would take on its date, amount and month, so a test
// varies just the field it is about. The remark is a QVariant because a null remark and an empty
// one must stay apart: some lists take the one and drop the other.
StoreRow contract(const QString& cust, const QVariant& remark, const QString& dateE = QStringLiteral("2026/12/15"),
                  const QString& corp = QStringLiteral("C1"))
{
    StoreRow s;
    s.corp = corp;
    s.cust = cust;
    s.remark = remark;
    s.dateE = dateE;
    s.amt = QStringLiteral("AM100");
    // Index 2 is M03, which the grid shows in column 6.
    s.months[2] = QStringLiteral("V");
    s.custNo = cust;
    return s;
}

// The default range, December 2026, encloses contract()'s default end date of 2026/12/15, and the
// fixed day 2027-01-10 lies after it, so the same store counts both as expiring in the range and
// as expired.
QryCLists::Input input(const QString& year, const QString& month, const QString& dateB = QStringLiteral("2026/12/01"),
                       const QString& dateE = QStringLiteral("2026/12/31"))
{
    return {year, month, dateB, dateE, QDate(2027, 1, 10)};
}

} // namespace

class TestQryCLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The period offered is the month after today's, while the range runs from the first of this
    // month to the first of the next, not to this month's last day.
    void defaults_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("dateB");
        QTest::addColumn<QString>("dateE");
        QTest::newRow("December") << QDate(2026, 12, 13) << "2027"
                                  << "1"
                                  << "2026/12/01"
                                  << "2027/01/01";
        // February has no 31st, so this row fails if the next month is reached by a step that
        // overflows into March.
        QTest::newRow("31 January") << QDate(2027, 1, 31) << "2027"
                                    << "2"
                                    << "2027/01/01"
                                    << "2027/02/01";
    }
    void defaults()
    {
        QFETCH(QDate, today);
        const QryCLists::Period p = QryCLists::defaults(today);
        QTEST(p.year, "year");
        QTEST(p.month, "month");
        QTEST(p.dateB, "dateB");
        QTEST(p.dateE, "dateE");
        // The range texts read back as the same days in the lists.
        QString shown;
        QVERIFY(QryCLists::checkDate(p.dateB, &shown));
        QCOMPARE(shown, p.dateB);
    }

    // Unlike defaults(), the range here ends on the month's own last day. Months outside 1 to 12
    // give false and leave both texts empty.
    void monthRange_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("dateB");
        QTest::addColumn<QString>("dateE");
        QTest::newRow("leap February") << 2024 << 2 << true << "2024/02/01"
                                       << "2024/02/29";
        QTest::newRow("July") << 2025 << 7 << true << "2025/07/01"
                              << "2025/07/31";
        QTest::newRow("December") << 2025 << 12 << true << "2025/12/01"
                                  << "2025/12/31";
        QTest::newRow("13") << 2025 << 13 << false << ""
                            << "";
        QTest::newRow("0") << 2025 << 0 << false << ""
                           << "";
    }
    // The two texts start out null, and a null QString compares equal to "", so the rejected rows
    // also show that nothing was written to them.
    void monthRange()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QString b, e;
        QTEST(QryCLists::monthRange(year, month, &b, &e), "changed");
        QTEST(b, "dateB");
        QTEST(e, "dateE");
    }

    // A text can be a number without being a month: 13 is numeric with value 13 but fails as a
    // month, and 2.6 is read as 3 yet is no month either, since rounding is not accepted there.
    void periodNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("month");
        QTest::newRow("empty") << "" << false << 0 << false;
        QTest::newRow("blank") << "  " << false << 0 << false;
        QTest::newRow("letter") << "x" << false << 0 << false;
        QTest::newRow("3") << "3" << true << 3 << true;
        QTest::newRow("03") << "03" << true << 3 << true;
        QTest::newRow("13") << "13" << true << 13 << false;
        QTest::newRow("2.6 rounds") << "2.6" << true << 3 << false;
    }
    void periodNumbers()
    {
        QFETCH(QString, text);
        int v = 0, m = 0;
        QTEST(QryCLists::periodNumber(text, &v), "numeric");
        QTEST(v, "value");
        QTEST(QryCLists::monthOf(text, &m), "month");
    }

    // Slashes are put in only where the text is digits alone: 20240105 becomes 2024/01/05, while
    // 2024/1/5 stays unpadded. Empty text is accepted, and a refused text leaves the shown one
    // empty.
    void dates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight digits") << "20240105" << true << "2024/01/05";
        QTest::newRow("six digits") << "240105" << true << "24/01/05";
        QTest::newRow("separators kept") << "2024/1/5" << true << "2024/1/5";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("letters") << "abcd" << false << "";
        QTest::newRow("no such day") << "20240230" << false << "";
    }
    void dates()
    {
        QFETCH(QString, typed);
        QString shown;
        QTEST(QryCLists::checkDate(typed, &shown), "accepted");
        QTEST(shown, "shown");
    }

    // The cut-off is the first day after the chosen month and is used with "<", so the whole month
    // is included. Month numbers outside the year are counted on: 13 of 2026 is January 2027,
    // giving 2027-02-01, and 0 is December 2025, giving 2026-01-01.
    void amCutOff()
    {
        QCOMPARE(QryCLists::amCutOff("2026", "12"), QDate(2027, 1, 1));
        QCOMPARE(QryCLists::amCutOff("2026", "13"), QDate(2027, 2, 1));
        QCOMPARE(QryCLists::amCutOff("2026", "0"), QDate(2026, 1, 1));
        QVERIFY(!QryCLists::amCutOff("2026", "x").isValid());
    }

    // The texts are compared character by character, doubled blanks included, so even a change of
    // spacing in listSql() has to be repeated here.
    void statements()
    {
        // SQL Server: the list texts as the window writes them (its collation
        // ignores case and sorts Null first).
        const Dialect mssql = DialectForKey(QStringLiteral("SQLOLED"));
        // The lists share their columns up to M10; what follows M12 differs, such as RNo for the
        // AM list and CustNo for the month list.
        const QString head = " Select CorpName, CustName, MCDateE, MCAmt, M01, M02, M03, "
                             " M04, M05, M06, M07, M08, M09, M10, ";
        QCOMPARE(QryCLists::listSql(List::AccountUse, input("2026", "12"), mssql),
                 head
                     + " M11, M12, Remark ,'','' from Custdata where (CorpName <> '00.澄岳'  and CorpName <> '閉店' "
                       " and not (ReMark like '閉#%')  and not (ReMark like '保外#%')  and not (ReMark like 'HQ#%')  "
                       "and not (ReMark like '不#%'))  order by MCDateE, CorpName, CustName ");
        QCOMPARE(QryCLists::listSql(List::AllCust, input("2026", "12"), mssql),
                 head
                     + " M11, M12, Remark ,'','' from Custdata where (CorpName <> '00.澄岳'  and CorpName <> '閉店' "
                       " and not (ReMark like '閉#%'))  order by CorpName, CustName ");
        // The pattern '%保外#' has no closing %, so only a remark ending in the marker is dropped. A
        // null remark needs its own "is null" branch, because NOT over a LIKE on null is null and
        // would drop the row.
        QCOMPARE(
            QryCLists::listSql(List::AM, input("2026", "12"), mssql),
            head
                + " M11, M12, Remark,'','', RNo from Custdata Where CorpName <> '00.澄岳' and CorpName <> '閉店'  and "
                  "MCAmt like 'AM%'   and ((MCDateE < '2027/01/01 00:00:00' )  or MCDateE is null )  and (not "
                  "(remark like '%閉#%' or remark like '%保外#')   or remark is  null)  order by CorpName, "
                  "CustName ");
        // Month "03" selects the column M03. There is no "is null" branch for the remark here, so
        // a store with a null remark is left out.
        QCOMPARE(QryCLists::listSql(List::Month, input("2026", "03"), mssql),
                 head
                     + " M11, M12, Remark , '' , CustNo from Custdata where CorpName <> '00.澄岳' and CorpName <> "
                       "'閉店'  and not (MCDateE IS NULL OR MCDateE = '')  and not (remark like '%閉#%' or remark like "
                       "'%保外#%')  and M03 <> ''   order by CorpName, CustName ");
        // Year and month are empty because this list compares the end date with the day passed in,
        // 2027-01-10.
        QCOMPARE(QryCLists::listSql(List::NewCust, input("", ""), mssql),
                 head
                     + " M11, M12, Remark,'','' from Custdata Where CorpName <> '00.澄岳' and CorpName <> '閉店'  and "
                       "MCDateE < '2027/01/10 00:00:00' and  (not (remark like '%閉#%' ) or  remark is  null)  order "
                       "by CorpName, CustName ");
        // The unreadable start date "x" becomes NULL in the statement, and a comparison with NULL
        // is not true for any row.
        QVERIFY(QryCLists::listSql(List::CustQry, input("", "", "x", "2026/12/31"), mssql)
                    .contains(" and ((MCDateE <= '2026/12/31 00:00:00' and MCDateE >= NULL ) "));

        // PostgreSQL: the markers in any letters, the stores without an end
        // date first.
        const Dialect pg = DialectForKey(QStringLiteral("POSTGRE"));
        // LIKE respects case on PostgreSQL, hence lower() on both sides, and an ascending sort
        // there puts nulls last unless NULLS FIRST is given.
        QCOMPARE(QryCLists::listSql(List::AccountUse, input("2026", "12"), pg),
                 head
                     + " M11, M12, Remark ,'','' from Custdata where (CorpName <> '00.澄岳'  and CorpName <> '閉店' "
                       " and not (lower(ReMark) like lower('閉#%'))  and not (lower(ReMark) like lower('保外#%'))  and "
                       "not (lower(ReMark) like lower('HQ#%'))  and not (lower(ReMark) like lower('不#%')))  order by "
                       "MCDateE NULLS FIRST, CorpName NULLS FIRST, CustName NULLS FIRST ");
        QCOMPARE(
            QryCLists::listSql(List::AM, input("2026", "12"), pg),
            head
                + " M11, M12, Remark,'','', RNo from Custdata Where CorpName <> '00.澄岳' and CorpName <> '閉店'  and "
                  "lower(MCAmt) like lower('AM%')   and ((MCDateE < '2027/01/01 00:00:00' )  or MCDateE is null )  "
                  "and (not (lower(remark) like lower('%閉#%') or lower(remark) like lower('%保外#'))   or remark is  "
                  "null)  order by CorpName NULLS FIRST, CustName NULLS FIRST ");
        // The end date is tested for null alone here, without the SQL Server text's comparison
        // with '', which PostgreSQL cannot read as a date.
        QCOMPARE(QryCLists::listSql(List::Month, input("2026", "03"), pg),
                 head
                     + " M11, M12, Remark , '' , CustNo from Custdata where CorpName <> '00.澄岳' and CorpName <> "
                       "'閉店'  and not (MCDateE IS NULL)  and not (lower(remark) like lower('%閉#%') or lower(remark) "
                       "like lower('%保外#%'))  and M03 <> ''   order by CorpName NULLS FIRST, CustName NULLS FIRST ");
    }

    // ---- on the databases ----------------------------------------------------------

    void membership_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<List>("list");
        QTest::addColumn<QString>("expected");
        // The expected names follow from where each pattern is anchored. The remark "x閉#y" passes
        // '閉#%' in the accounting and full lists but is caught by '%閉#%' in the other four.
        // "closed", "own" and "shut" are expected in no list.
        const struct {
            List list;
            const char* name;
            const char* expected;
        } lists[] = {
            {List::AccountUse, "accounting", "empty inClosed endOut"},
            {List::AllCust, "all", "empty inClosed startOut endOut HQ not"},
            {List::AM, "AM", "null empty startOut HQ not"},
            {List::CustQry, "expiring", "null empty startOut HQ not"},
            {List::Month, "month", "empty HQ not"},
            {List::NewCust, "expired", "null empty startOut endOut HQ not"},
        };
        // Six lists on two databases make twelve rows.
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)})
            for (const auto& l : lists)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind == ScratchDb::SQLite ? "sqlite" : "pg",
                                                                     QString::fromUtf8(l.name))))
                    << kind << l.list << QString::fromUtf8(l.expected);
    }
    void membership()
    {
        QFETCH(int, kind);
        QFETCH(List, list);
        QFETCH(QString, expected);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        // The first eight stores differ in their remark alone, the last two in their company name,
        // so a wrong result points to one condition.
        for (const StoreRow& s :
             {contract("null", QVariant()), contract("empty", QString()), contract("closed", QStringLiteral("閉#x")),
              contract("inClosed", QStringLiteral("x閉#y")), contract("startOut", QStringLiteral("保外#x")),
              contract("endOut", QStringLiteral("x保外#")), contract("HQ", QStringLiteral("HQ#x")),
              contract("not", QStringLiteral("不#x")),
              contract("own", QString(), QStringLiteral("2026/12/15"), QStringLiteral("00.澄岳")),
              contract("shut", QString(), QStringLiteral("2026/12/15"), QStringLiteral("閉店"))})
            QVERIFY(fx.store(s));
        GridModel g;
        prepare(g);
        // For March 2027 the AM cut-off is 2027-04-01 and the month column is M03, so all ten
        // stores pass the date, amount and month tests and only remark and company name decide.
        const auto out = QryCLists::load(list, input("2027", "3"), g, nullptr);
        QCOMPARE(int(out), int(QryCLists::Outcome::Listed));
        QCOMPARE(listed(g), names(expected));
        // The AM list carries its stores' keys in a column past the others.
        QCOMPARE(g.cols(), list == List::AM ? QryCLists::kColRNo + 1 : QryCLists::kCols);
    }

    void ranges_data() { TestDb::addDatabaseRows(); }
    // One grid serves all the loads, so each check also proves that the rows of the load before
    // were replaced.
    void ranges()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        // The end dates sit on both sides of the AM cut-off, and "open" has none.
        for (const StoreRow& s : {contract("dec31", QString(), "2026/12/31"), contract("jan1", QString(), "2027/01/01"),
                                  contract("open", QString(), QString())})
            QVERIFY(fx.store(s));
        GridModel g;
        prepare(g);
        // The AM list for December 2026 takes contracts ending before 2027/01/01.
        QCOMPARE(int(QryCLists::load(List::AM, input("2026", "12"), g, nullptr)), int(QryCLists::Outcome::Listed));
        QCOMPARE(listed(g), names("dec31 open"));
        // Each store's register key comes with its names, never shown.
        QVERIFY(g.colHidden(QryCLists::kColRNo));
        // Looking the key up by name works because each store name occurs once in this test.
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            QCOMPARE(g.textMatrix(r, QryCLists::kColRNo),
                     TestDb::firstText(fx.conn(),
                                       QStringLiteral("SELECT RNo FROM CustData WHERE CustName = ")
                                           + Quot(g.textMatrix(r, QryCLists::kColCustName))));
        // The expiring list with one day as its range: that day at midnight.
        QryCLists::load(List::CustQry, input("", "", "2026/12/31", "2026/12/31"), g, nullptr);
        QCOMPARE(listed(g), names("dec31 open"));
        // An invalid range date matches no end date.
        QryCLists::load(List::CustQry, input("", "", "x", "2027/12/31"), g, nullptr);
        // "dec31" lies below the upper bound of 2027/12/31, so it is the invalid start date that
        // drops it, while "open" comes in for having no end date.
        QCOMPARE(listed(g), names("open"));
        // Nothing found: empty, no failure.
        const QryCLists::Input early{QString(), QString(), QString(), QString(), QDate(2020, 1, 1)};
        // On 2020-01-01 neither dated contract has expired, and a missing end date does not
        // satisfy "<", so "open" is not listed either.
        QCOMPARE(int(QryCLists::load(List::NewCust, early, g, nullptr)), int(QryCLists::Outcome::Empty));
        QCOMPARE(g.rows(), 1);
    }

    void monthList_data() { TestDb::addDatabaseRows(); }
    // The steps build on one another: the same grid keeps its hidden columns from load to load, so
    // their order matters.
    void monthList()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        StoreRow a = contract("known", QStringLiteral("r1"));
        StoreRow b = contract("unknown", QStringLiteral("r2"));
        StoreRow c = contract("noNumber", QStringLiteral("r3"));
        // Without a customer number there is nothing to look up in the back office, so this store
        // keeps its remark in column 16 even when one is open.
        c.custNo.clear();
        StoreRow d = contract("otherMonth", QStringLiteral("r4"));
        // An empty M03 keeps this store out of the March list; it appears only once the month test
        // falls away.
        d.months[2].clear();
        for (const StoreRow& s : {a, b, c, d})
            QVERIFY(fx.store(s));
        GridModel g;
        prepare(g);

        // Without a back office column 16 holds the remarks.
        QCOMPARE(int(QryCLists::load(List::Month, input("2026", "3"), g, nullptr)), int(QryCLists::Outcome::Listed));
        QCOMPARE(listed(g), names("known unknown noNumber"));
        // Month m stands in column m + 3, so for March column 6 is the one left visible.
        for (int col = 4; col <= 15; ++col)
            QCOMPARE(g.colHidden(col), col != 6);
        QVERIFY(!g.colHidden(QryCLists::kColCustNo));
        QVERIFY(g.colHidden(QryCLists::kColSales));
        QCOMPARE(g.textMatrix(g.findRow("known", 1), 16), QStringLiteral("r1"));

        // With one: the company code, empty for a number it does not know.
        QVERIFY2(fx.openBackOffice(), qPrintable(fx.error()));
        // Only "known" gets a back-office record, which leaves "unknown" as a store whose number
        // finds no match.
        QVERIFY(fx.cust("known", "amy", "F01"));
        QryCLists::load(List::Month, input("2026", "3"), g, fx.backOffice());
        QCOMPARE(g.textMatrix(g.findRow("known", 1), 16), QStringLiteral("F01"));
        QCOMPARE(g.textMatrix(g.findRow("unknown", 1), 16), QString());
        QCOMPARE(g.textMatrix(g.findRow("noNumber", 1), 16), QStringLiteral("r3"));

        // Month 13: no month column and no month test.
        QryCLists::load(List::Month, input("2026", "13"), g, nullptr);
        QCOMPARE(listed(g), names("known unknown noNumber otherMonth"));
        for (int col = 4; col <= 15; ++col)
            QVERIFY(g.colHidden(col));

        // Another list shows the months again and hides the number.
        QryCLists::load(List::AllCust, input("2026", "13"), g, nullptr);
        // The grid arrives here with all twelve month columns hidden by the month 13 run, so this
        // fails if a list relies on their earlier state.
        for (int col = 4; col <= 15; ++col)
            QVERIFY(!g.colHidden(col));
        QVERIFY(g.colHidden(QryCLists::kColCustNo));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file rather than in a header.
QTEST_MAIN(TestQryCLists)
#include "tst_qryclists.moc"
