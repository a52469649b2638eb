// The service-log list and the count statistics: the detail texts by a
// table, the list laid out on the preview's engine and in its mirror rows
// (head lines, detail lines, hidden rows, the titles atop each page), and
// the month counts on SQLite and PostgreSQL.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"
#include "service/ServReport.h"
#include "TestEnv.h"

#include <QTest>

namespace {

// The members are built first and the constructor body then sets ok from the opening of the
// scratch database. A test checks ok before it uses the other methods, because they all go through
// conn(), which dereferences env.central() without a test of its own.
struct Fixture {
    TestEnv env;
    int kind;
    explicit Fixture(int k) : kind(k) { ok = env.openCentral(ScratchDb::Kind(k), TestDb::centralSchema(k)); }
    bool ok = false;
    DbConnection& conn() { return *env.central(); }
    // A QVERIFY that fails in this helper marks the running test as failed but returns only from
    // the helper, so the test goes on with its next line. All values are filled in by one arg()
    // call, so a percent mark inside a value is not taken for a placeholder.
    void store(const QString& corp, const QString& cust, const QString& tel, const QString& contact)
    {
        QVERIFY(conn().execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, TEL1, Contact) VALUES (%1, %2, %3, %4)")
                .arg(Quot(corp), Quot(cust), Quot(tel), Quot(contact))));
    }
    // Adds the store before its log. stats() calls this many times for the same company and store,
    // so addStores has to report success for a pair it has already been given.
    void log(const QString& corp, const QString& cust, const QString& type, const QString& fileDate)
    {
        // The text NULL goes into the statement without quotes and becomes an SQL null. Any other
        // type, an empty one included, becomes a quoted literal.
        const QString t = type == QLatin1String("NULL") ? type : Quot(type);
        QVERIFY(TestDb::addStores(conn(), {{corp, cust}}));
        QVERIFY(conn().execute(QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, ServType, FileDate) VALUES "
                                              "(%1, %2, %3, %4)")
                                   .arg(Quot(corp), Quot(cust), t, QuotDate(fileDate))));
    }
};

// A list as the query leaves it: the caption row and one row per log.
struct ListRow {
    // The tests fill this by position, so the order of the fields matters: a new field in the
    // middle would shift the dates and the contact in each braced row without a compile error.
    QString servNo, corp, cust, processRmk, followRmk, recDate, closeDate, contact;
};
// Cuts the grid back to its caption row and then appends, so the first log lands in row 1 and the
// fourth in row 4. list() relies on this when it hides a log by its row number.
void fillList(GridModel& g, const QList<ListRow>& rows)
{
    g.setCols(ServQuery::ColCount);
    g.setFixedRows(1);
    g.setRows(1);
    for (const ListRow& r : rows) {
        // The list starts with ColCount empty strings, so a column that is not assigned below
        // reaches the report as empty text and the indexed assignments stay in range.
        QStringList cells(ServQuery::ColCount);
        cells[ServQuery::ColServNo] = r.servNo;
        cells[ServQuery::ColCorpName] = r.corp;
        cells[ServQuery::ColCustName] = r.cust;
        cells[ServQuery::ColAPID] = QStringLiteral("POS");
        cells[ServQuery::ColServTypeDscp] = QStringLiteral("當機");
        cells[ServQuery::ColProcessRmk] = r.processRmk;
        cells[ServQuery::ColFollowRmk] = r.followRmk;
        cells[ServQuery::ColUserID] = QStringLiteral("amy");
        cells[ServQuery::ColRecDate] = r.recDate;
        cells[ServQuery::ColCloseDate] = r.closeDate;
        cells[ServQuery::ColContact] = r.contact;
        g.addRow(cells);
    }
}

// Cuts empty cells from the end of each row, so an expected row can be written without padding up
// to the column count. Empty cells between filled ones stay: the missing close date in a head line
// still shows as "". A wholly empty row becomes an empty list and still counts as a row.
QList<QStringList> mirrorRows(const frmPrint& f)
{
    QList<QStringList> out;
    const GridModel* m = f.mirror();
    for (int r = 0; r < m->rows(); ++r) {
        QStringList cells = m->rowTexts(r);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells;
    }
    return out;
}

// detailText puts this break before the follow-up heading, before the follow-up text and before
// the log's contact, even when no text stands ahead of it.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

class TestServReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first four columns are the arguments of detailText in their order, the last is the text
    // expected. Each row leaves out different parts, to show which separators belong to which
    // part.
    void detail_data()
    {
        QTest::addColumn<QString>("processRmk");
        QTest::addColumn<QString>("followRmk");
        QTest::addColumn<QString>("storeContact");
        QTest::addColumn<QString>("logContact");
        QTest::addColumn<QString>("text");
        // What storeContact gives when the register has neither a contact nor a telephone. The
        // rows pass on this value instead of a literal, and detailText must add nothing for it,
        // not even empty brackets.
        const QString none = ServReport::storeContact(QString(), QString());
        // Blanks count as nothing: a follow-up of two spaces and a log contact of one space
        // produce neither a heading nor a contact line. printList depends on this empty result to
        // leave out the detail line.
        QTest::newRow("nothing to say") << ""
                                        << "  " << none << " "
                                        << "";
        QTest::newRow("trailing line breaks cut, inner kept") << " a\r\nb\r\n\r\n "
                                                              << "" << none << ""
                                                              << "a\r\nb";
        // The heading comes with its leading break although the process remark is empty, and the
        // line feed at the end of the follow-up is cut.
        QTest::newRow("follow-up alone") << ""
                                         << "再訪\n"
                                         << none << "" << kCrLf + "處理過程:" + kCrLf + "再訪";
        QTest::newRow("store contact appended directly") << "換機"
                                                         << "" << ServReport::storeContact("陳", "02-1") << ""
                                                         << "換機(陳  02-1)";
        // The two spaces between contact and telephone stay when the contact is empty, so the
        // bracket opens with them.
        QTest::newRow("telephone alone") << ""
                                         << "" << ServReport::storeContact("", "02-1") << ""
                                         << "(  02-1)";
        QTest::newRow("log contact") << "換機"
                                     << "" << none << " 林 "
                                     << "換機" + kCrLf + "連絡人：林";
        // Fixes the order of the parts: process remark, follow-up under its heading, the store's
        // contact in brackets on the same line as the follow-up, and last the log's own contact on
        // a new line.
        QTest::newRow("all four") << "a"
                                  << "b" << ServReport::storeContact("陳", "1") << "林"
                                  << "a" + kCrLf + "處理過程:" + kCrLf + "b(陳  1)" + kCrLf + "連絡人：林";
    }
    void detail()
    {
        QFETCH(QString, processRmk);
        QFETCH(QString, followRmk);
        QFETCH(QString, storeContact);
        QFETCH(QString, logContact);
        QFETCH(QString, text);
        QCOMPARE(ServReport::detailText(processRmk, followRmk, storeContact, logContact), text);
    }

    void list_data() { TestDb::addDatabaseRows(); }
    // Fills a grid by hand instead of running the query, so only the store contacts come from the
    // database. The result is checked twice: row by row in the mirror, then as text on the
    // laid-out page.
    void list()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        // S1 has a contact and a telephone, S2 is registered with both empty, and S9, used by the
        // third log, is not registered. The last two must both print without brackets.
        fx.store(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("02-1"), QStringLiteral("陳"));
        fx.store(QStringLiteral("A"), QStringLiteral("S2"), QString(), QString());
        GridModel g;
        fillList(g,
                 {
                     {"N1", "A", "S1", "換機|重開;完成", "", "2024/01/10", "2024/01/11", ""},
                     {"N2", "A", "S2", "", "", "2024/01/12", "", ""}, // nothing to say: head line only
                     {"N3", "A", "S9", "", "再訪", "2024/01/13", "", "林"}, // not in the register
                     {"N4", "A", "S1", "hidden", "", "2024/01/14", "", ""},
                 });
        frmPrint form;
        // A line from an earlier report. It must be gone after printList, since the comparison
        // below expects the report title as the first mirror row.
        form.AddFGLine(QStringList{QStringLiteral("left over")});
        // The predicate gets grid row numbers, and the caption is row 0, so 4 means the log N4.
        auto hidden = [](int row) { return row == 4; };
        QVERIFY(ServReport::printList(form, g, hidden, fx.conn()));
        QCOMPARE(form.fvHeader, QStringLiteral("客服記錄表"));
        QCOMPARE(form.fvProgID, QStringLiteral("TOV(A)"));
        QCOMPARE(form.mirror()->cols(), 7);
        const QStringList titles = ServReport::listTitles();
        // A log gives a head line that carries its close date, then a detail line that starts with
        // its record date. N2 has no detail text, so its record date 2024/01/12 appears nowhere.
        // N4 is hidden and leaves neither line.
        QCOMPARE(mirrorRows(form),
                 QList<QStringList>({{"客服記錄表"},
                                     titles,
                                     {"N1", "A", "S1", "POS", "當機", "2024/01/11", "amy"},
                                     {"2024/01/10", "換機|重開;完成(陳  02-1)"},
                                     {"N2", "A", "S2", "POS", "當機", "", "amy"},
                                     {"N3", "A", "S9", "POS", "當機", "", "amy"},
                                     {"2024/01/13", kCrLf + "處理過程:" + kCrLf + "再訪" + kCrLf + "連絡人：林"}}));
        // On the page the remark's separators stay inside its cell.
        ReportPrinter& vsp = *form.vsp;
        QCOMPARE(vsp.PageCount(), 1);
        QVERIFY(vsp.findText(1, QStringLiteral("換機|重開;完成(陳  02-1)")));
        QVERIFY(!vsp.findText(1, QStringLiteral("hidden")));
        // The column titles are drawn once per page, so on this single page the first title is
        // found exactly once.
        QCOMPARE(vsp.pageTexts(1).count(QStringLiteral("客服單號")), 1);
        QCOMPARE(fx.env.ui().count(QStringLiteral("warning")), 0);
    }

    // With only the caption row in the grid, printList reports success but does not touch the
    // form: the earlier header stays and no page is made. A caller therefore can't take true to
    // mean that there is something to show.
    void emptyList()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)));
        frmPrint form;
        form.fvHeader = QStringLiteral("earlier");
        GridModel g;
        fillList(g, {});
        QVERIFY(ServReport::printList(form, g, {}, *env.central()));
        QCOMPARE(form.fvHeader, QStringLiteral("earlier"));
        QCOMPARE(form.vsp->PageCount(), 0);
    }

    // Store S1 is not registered here and the remarks are empty, so each of the 160 logs takes one
    // head line and nothing else. Their numbers run from N000 to N159.
    void titlesOnEveryPage()
    {
        TestEnv env;
        QVERIFY(env.openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)));
        QList<ListRow> rows;
        // Head lines alone, so every page break comes at one.
        for (int i = 0; i < 160; ++i)
            rows << ListRow{
                QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), "A", "S1", "", "", "2024/01/10", "", ""};
        frmPrint form;
        GridModel g;
        fillList(g, rows);
        QVERIFY(ServReport::printList(form, g, {}, *env.central()));
        ReportPrinter& vsp = *form.vsp;
        // Three pages are the least that give a page with a break on both sides. With fewer, the
        // loop below would check only the first and the last page.
        QVERIFY2(vsp.PageCount() >= 3, qPrintable(QString::number(vsp.PageCount())));
        for (int p = 1; p <= vsp.PageCount(); ++p) {
            const QStringList texts = vsp.pageTexts(p);
            // These are positions in the page's list of texts, not coordinates, so the check is
            // that the title comes earlier in that list than the first log number.
            const qsizetype title = texts.indexOf(QStringLiteral("客服單號"));
            QVERIFY2(title >= 0, qPrintable(QStringLiteral("page %1").arg(p)));
            // Above the page's first log.
            const auto firstLog = std::find_if(texts.cbegin(), texts.cend(), [](const QString& t) {
                // A log number is N and three digits, four characters in all, which tells it from
                // other texts on the page.
                return t.startsWith(QLatin1Char('N')) && t.size() == 4;
            });
            QVERIFY(firstLog != texts.cend());
            QVERIFY(title < firstLog - texts.cbegin());
            const PrintItem* item = vsp.findText(p, QStringLiteral("客服單號"));
            QVERIFY(item);
        }
    }

    void period_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDate>("end");
        // An empty box gives a fixed year, not the current one, so the expected dates don't depend
        // on the day the test runs.
        QTest::newRow("empty") << "" << true << "2018/01/01" << QDate(2018, 12, 31);
        // The period ends with the last day of the start's own year. It stays within one year,
        // which lets the statistics group by month number alone.
        QTest::newRow("mid-March") << "2019/03/15" << true << "2019/03/15" << QDate(2019, 12, 31);
        // Text that is no date is handed back unchanged with ok false and a null end date.
        QTest::newRow("no date") << "abc" << false << "abc" << QDate();
    }
    void period()
    {
        QFETCH(QString, box);
        QFETCH(bool, ok);
        QFETCH(QString, start);
        QFETCH(QDate, end);
        const ServReport::Period p = ServReport::periodOf(box);
        QCOMPARE(p.ok, ok);
        QCOMPARE(p.startText, start);
        QCOMPARE(p.end, end);
    }

    // Compares whole statements, so spacing counts too. The apostrophe in the company name shows
    // the quoting: A's has to arrive as 'A''s'.
    void monthSql()
    {
        const Dialect d = DialectForKey(QStringLiteral("SQLITE3"));
        const ServReport::Period p = ServReport::periodOf(QStringLiteral("2019/03/15"));
        // The end date is carried to 23:59:59, so logs of the last day are counted whatever their
        // time.
        const QString head = QStringLiteral(
            " select month(filedate) as m , count(*) as tt from servicelog where filedate >=  '2019/03/15 00:00:00'   "
            "and filedate <=  '2019/12/31 23:59:59'  and corpname =  'A''s'");
        // Without a type the statement leaves out type 789. Only a caller who asks for 789 by name
        // gets those logs, as in the next comparison.
        QCOMPARE(ServReport::monthCountSql(p, "A's", "", "", d),
                 head + " and ServType <> '789'  group by month(filedate)");
        // A type asked for is compared with both sides lowered on this dialect, so upper and lower
        // case match.
        QCOMPARE(ServReport::monthCountSql(p, "A's", "S1", "789", d),
                 head + "  and custname =  'S1' and tov_lower(ServType) = tov_lower('789') group by month(filedate)");
        // SQL Server's collation ignores case: the piece as written.
        QCOMPARE(ServReport::monthCountSql(p, "A's", "", "10a", DialectForKey(QStringLiteral("SQLOLED"))),
                 head + " and ServType = '10a' group by month(filedate)");
        QCOMPARE(
            ServReport::storesSql(p, "A's", "", d),
            QStringLiteral(" select distinct custname from servicelog where filedate >=  '2019/03/15 00:00:00'   "
                           "and filedate <=  '2019/12/31 23:59:59'  and corpname =  'A''s' and ServType <> '789' "));
    }

    void stats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rows"); // name: the twelve months and the total
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const QString db = kind == ScratchDb::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
            // With no type given, the 789 log is left out and the 7890 log is kept. Company A then
            // has two logs in March (S1 and S2), one in April and one in December, total 4. S3 has
            // no log in the period and gets no row.
            QTest::newRow(qPrintable(db + ": company and stores"))
                << kind << ""
                << ""
                << QStringList{"A 0 0 2 1 0 0 0 0 0 0 0 1 4", "S1 0 0 1 1 0 0 0 0 0 0 0 1 3",
                               "S2 0 0 1 0 0 0 0 0 0 0 0 0 1"};
            // When a store is named, its row stands alone and no company row comes before it.
            QTest::newRow(qPrintable(db + ": one store")) << kind << "S1"
                                                          << "" << QStringList{"S1 0 0 1 1 0 0 0 0 0 0 0 1 3"};
            // Only one log has this type exactly, so 7890 must not match by its beginning, and S2
            // drops out because none of its logs match.
            QTest::newRow(qPrintable(db + ": type 789 exactly"))
                << kind << ""
                << "789" << QStringList{"A 0 0 0 1 0 0 0 0 0 0 0 0 1", "S1 0 0 0 1 0 0 0 0 0 0 0 0 1"};
        }
    }
    void stats()
    {
        QFETCH(int, kind);
        QFETCH(QString, store);
        QFETCH(QString, type);
        QFETCH(QStringList, rows);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        // This log and the next lie one second apart on either side of the period's start. The one
        // at 2019/12/31 23:59:59 and the S3 log do the same at its end.
        fx.log("A", "S1", "101", "2019/03/14 23:59:59"); // before the start
        fx.log("A", "S1", "101", "2019/03/15 00:00:00");
        fx.log("A", "S1", "101", "2019/12/31 23:59:59");
        fx.log("A", "S1", "789", "2019/04/02 10:00:00");
        fx.log("A", "S1", "7890", "2019/04/02 10:00:00"); // not the type 789
        fx.log("A", "S2", "101", "2019/03/20 10:00:00"); // March only, printed after S1
        fx.log("A", "S3", "101", "2020/01/01 00:00:00"); // next year: no row
        fx.log("B", "S1", "101", "2019/05/01 00:00:00"); // another company
        const ServReport::Period p = ServReport::periodOf(QStringLiteral("2019/03/15"));
        QList<ServReport::StatRow> out;
        QVERIFY(ServReport::statRows(fx.conn(), p, QStringLiteral("A"), store, type, out));
        QStringList got;
        for (const ServReport::StatRow& r : std::as_const(out)) {
            qint64 sum = 0;
            for (qint64 m : r.months)
                sum += m;
            // The total is checked against the sum of the months for each row, apart from the
            // comparison of the printed cells below.
            QCOMPARE(r.total, sum);
            QStringList c = r.cells();
            got << c.join(QLatin1Char(' '));
        }
        // The first row stays where it is and is compared there, so a company row that came after
        // its stores would fail. Only the rows behind it are sorted.
        QStringList want = rows;
        // The stores come in the order the database gives them.
        std::sort(got.begin() + 1, got.end());
        QCOMPARE(got, want);
    }

    void statsFullWidth_data() { TestDb::addDatabaseRows(); }
    void statsFullWidth()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        // One log doubled sixteen times gives 2 to the power 16, which is 65,536. Cut to 16 bits
        // that would read as 0.
        fx.log("A", "S1", "101", "2019/05/01 10:00:00");
        // Doubled sixteen times: 65,536 logs in May, beyond a 16-bit count.
        for (int i = 0; i < 16; ++i)
            QVERIFY(fx.conn().execute(QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, ServType, FileDate) "
                                                     "SELECT CorpName, CustName, ServType, FileDate FROM ServiceLog")));
        QList<ServReport::StatRow> out;
        QVERIFY(ServReport::statRows(fx.conn(), ServReport::periodOf(QString::fromLatin1("2019/01/01")),
                                     QStringLiteral("A"), QString(), QString(), out));
        QCOMPARE(out.size(), 2);
        // The months are indexed from zero, so 4 is May. Row 0 is the company and row 1 its only
        // store.
        QCOMPARE(out[0].months[4], qint64(65536));
        QCOMPARE(out[1].total, qint64(65536));
    }

    // The form starts in the state a printed list leaves: seven columns, the program name with its
    // suffix and a line in the mirror. printStats has to replace all of it. No database is opened,
    // because the row is filled by hand.
    void statsPrinted()
    {
        TestEnv env;
        frmPrint form;
        form.ResetPage(7);
        form.fvProgID = QStringLiteral("TOV(A)");
        form.AddFGLine(QStringList{QStringLiteral("earlier")});
        const ServReport::Period p = ServReport::periodOf(QString());
        ServReport::StatRow big;
        big.name = QStringLiteral("A");
        // 40000 is above 32,767, the largest signed 16-bit number, and must still be printed in
        // full.
        big.months[0] = 40000;
        big.total = 40000;
        ServReport::printStats(form, p, QStringLiteral("A"), QString(), {big});
        QCOMPARE(form.fvHeader, QStringLiteral("客服次數統計表"));
        QCOMPARE(form.fvProgID, QStringLiteral("TOV"));
        // The statistics go straight to the page, so the mirror ends up empty, without the earlier
        // line.
        QCOMPARE(form.mirror()->rows(), 0);
        QCOMPARE(form.vsp->Orientation(), 1);
        // No store was given, so the text ends after the dash.
        QVERIFY(form.vsp->findText(1, QStringLiteral("客戶：A - ")));
        QVERIFY(form.vsp->findText(1, QStringLiteral("客服日期：2018/01/01 - 2018/12/31")));
        QVERIFY(form.vsp->findText(1, QStringLiteral("40000")));
        QVERIFY(form.vsp->findText(1, QStringLiteral("十二月")));
    }
};

QTEST_MAIN(TestServReport)
#include "tst_servreport.moc"
