/*
 * Runs the grid loaders on scratch SQLite and PostgreSQL databases and checks texts, row counts,
 * row data and the current row, then looks up a customer's address across two databases. Fixture
 * opens the database, makes its connection the global gConn, announces its type through
 * SetDBType() and fills a small table; the loaders take only a grid and a statement, so the
 * fixture has to exist before they are called. The calendar and the date separator are globals
 * too, set before a test because they decide how dates read.
 */
#include "app/Globals.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QTemporaryDir>
#include <QTest>

// Grid loaders on both databases, and the back-office address lookup.
class TestGridLoaders : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared before the connection so that it is destroyed after it: the connection closes
        // first, then the scratch database goes.
        ScratchDb db;
        std::unique_ptr<DbConnection> conn;
        explicit Fixture(int kind) : db(ScratchDb::Kind(kind))
        {
            // Leaves the connection null; a test checks db.ok() right after building the fixture
            // and stops there with the error text.
            if (!db.ok())
                return;
            conn = db.connect();
            gConn = conn.get();
            SetDBType(conn.get());
            const bool pg = kind == ScratchDb::PostgreSQL;
            // The two forms differ in the numbered key and the date types. Both number RNo by
            // themselves, so the inserts leave it out.
            conn->execute(pg ? QStringLiteral("CREATE TABLE t (RNo SERIAL, Name VARCHAR(20), ServDate DATE, FileDate TIMESTAMP, Amt INTEGER)")
                             : QStringLiteral("CREATE TABLE t (RNo INTEGER PRIMARY KEY, Name VARCHAR(20), ServDate DATETIME, FileDate DATETIME, Amt INTEGER)"));
            conn->execute(QStringLiteral("INSERT INTO t (Name, ServDate, FileDate, Amt) VALUES ('甲', '2024/05/01', '2024/05/01 13:45:07', 10)"));
            // The second record has no dates, for the check that Null shows as an empty cell.
            conn->execute(QStringLiteral("INSERT INTO t (Name, ServDate, FileDate, Amt) VALUES ('乙', NULL, NULL, 20)"));
        }
        // gConn is a bare pointer to the connection owned here, so it is cleared before the
        // members are destroyed.
        ~Fixture() { gConn = nullptr; }
    };

private Q_SLOTS:
    // CC counts years from 1912 as year 1, so 2024 shows as 2024 - 1911 = 113.
    void init() { gCalendar = QStringLiteral("CC/MM/DD"); gDateSep = QStringLiteral("/"); }
    void cleanup() { gCalendar = QStringLiteral("YYYY/MM/DD"); }

    void loadFG_data() { TestDb::addDatabaseRows(); }
    void loadFG()
    {
        QFETCH(int, kind);
        // Stands before the fixture, which would otherwise try to create a database on a server
        // that may not be there.
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi ui;
        Fixture f(kind);
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        GridModel g;
        g.setFormatString(QStringLiteral("A|B|C|D|E"));
        QVERIFY(LoadFG(g, QStringLiteral("SELECT RNo, Name, ServDate, FileDate, Amt FROM t ORDER BY Amt")));
        // One header row and two records.
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("B")); // header untouched
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("甲"));
        // A date shows in the site's format; the row stamp keeps date and time.
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("113/05/01"));
        QCOMPARE(g.textMatrix(1, 3), QStringLiteral("2024/05/01 13:45:07"));
        QCOMPARE(g.textMatrix(2, 2), QString()); // Null
        QCOMPARE(g.rowData(1), 9);
        // After loading, the first record is the current row.
        QCOMPARE(g.row(), 1);

        // Append keeps the rows; without it the grid starts again.
        QVERIFY(LoadFG(g, QStringLiteral("SELECT RNo, Name, ServDate, FileDate, Amt FROM t WHERE Amt = 10"), true));
        QCOMPARE(g.rows(), 4);
        QVERIFY(LoadFG(g, QStringLiteral("SELECT RNo, Name, ServDate, FileDate, Amt FROM t WHERE Amt = 10")));
        QCOMPARE(g.rows(), 2);
        // No record: only the fixed rows, columns as they were.
        QVERIFY(!LoadFG(g, QStringLiteral("SELECT RNo, Name FROM t WHERE Amt = 99")));
        QCOMPARE(g.rows(), 1);
        // The statement selects two columns, but with no record the grid keeps its five.
        QCOMPARE(g.cols(), 5);
        // An empty result is no error: LoadFG() returns false without a warning.
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);

        // FGLoad shows dates in their default text.
        QVERIFY(FGLoad(g, QStringLiteral("SELECT ServDate FROM t WHERE Amt = 10")));
        // The year stays 2024: FGLoad() does not apply the calendar set in init().
        QCOMPARE(g.textMatrix(1, 0).left(10), QStringLiteral("2024/05/01"));
    }

    // Every kind of cell as the loaders show it: a text holding a TAB stays
    // one cell, a time stamp with fractions of a second and a negative
    // whole number read as the driver's values give them.
    void cellTexts_data() { TestDb::addDatabaseRows(); }
    void cellTexts()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi ui;
        Fixture f(kind);
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        const bool pg = kind == ScratchDb::PostgreSQL;
        // The name holds a real TAB, the character that addItem() splits a row on. Only the
        // PostgreSQL value carries a fraction of a second.
        QVERIFY(f.conn->execute(
            QStringLiteral("INSERT INTO t (Name, ServDate, FileDate, Amt) VALUES ('a\tb', "
                           "'2024/12/31', '%1', -5)")
                .arg(pg ? QStringLiteral("2024/12/31 23:59:58.75") : QStringLiteral("2024/12/31 23:59:58"))));
        const QString sql = QStringLiteral("SELECT Name, ServDate, FileDate, Amt FROM t WHERE Amt = -5");
        GridModel g;
        g.setFormatString(QStringLiteral("A|B|C|D|E"));
        QVERIFY(LoadFG(g, sql));
        // The format string made five columns; a load with records sets the count to the four
        // selected ones.
        QCOMPARE(g.cols(), 4);
        // The fraction is cut, not rounded: 58.75 seconds still read as 58.
        QCOMPARE(g.rowTexts(1),
                 (QStringList{QStringLiteral("a\tb"), QStringLiteral("113/12/31"),
                              QStringLiteral("2024/12/31 23:59:58"), QStringLiteral("-5")}));
        QVERIFY(FGLoad(g, sql));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("2024/12/31"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("2024/12/31 23:59:58"));
        // Several records in place of the current row, each with its row data.
        g.setRow(1);
        // Three records replace row 1, so 2 - 1 + 3 = 4 rows. Sorted downwards the amounts are 20,
        // 10 and -5, which puts the TAB name in row 3, and the last loaded row becomes the current
        // one.
        QVERIFY(FGLoadRow(g, QStringLiteral("SELECT Name, Amt FROM t ORDER BY Amt DESC")));
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.rowTexts(3).first(), QStringLiteral("a\tb"));
        QCOMPARE(g.rowData(2), 9);
        QCOMPARE(g.row(), 3);
    }

    void failingQueryReports()
    {
        ScriptedUi ui;
        Fixture f(ScratchDb::SQLite);
        GridModel g;
        g.setCols(2);
        // addItem() splits at the TAB, so "b" lands in the second column, where it is looked for
        // after the failure.
        g.addItem(QStringLiteral("a\tb"));
        QVERIFY(!LoadFG(g, QStringLiteral("SELECT nothing FROM nowhere")));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // The list keeps what it showed before the failing query.
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("b"));
        // The warning names the loader and repeats the statement, so a report shows which query
        // failed.
        QVERIFY(ui.requestsOf(QStringLiteral("warning"))[0].args.value(QStringLiteral("text")).toString()
                    .contains(QStringLiteral("LoadFG\r\npvSQL:SELECT nothing FROM nowhere")));
    }

    void loadRST_data() { TestDb::addDatabaseRows(); }
    void loadRST()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        GridModel g;
        RecordSet rs = gConn->query(QStringLiteral("SELECT Name, Amt FROM t ORDER BY Amt"));
        // The first record, with amount 10, is now behind, so the grid gets the header and one
        // row.
        rs.moveNext(); // from the current position on
        QVERIFY(FGLoadRST(g, rs));
        QCOMPARE(g.rows(), 2);
        // The header comes from the field names. They are compared in lower case because databases
        // may differ in the case they return.
        QCOMPARE(g.textMatrix(0, 0).toLower(), QStringLiteral("name"));
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("乙"));
        // The loader reads to the end but does not close the record set; that stays with the
        // caller.
        QVERIFY(rs.isOpen() && rs.eof());
        RecordSet closed;
        // A closed record set is refused and the grid keeps its two rows.
        QVERIFY(!FGLoadRST(g, closed));
        QCOMPARE(g.rows(), 2);
    }

    void loadRow()
    {
        ScriptedUi ui;
        Fixture f(ScratchDb::SQLite);
        GridModel g;
        g.setFormatString(QStringLiteral("N|A"));
        g.addItem(QStringLiteral("x\t1"));
        g.addItem(QStringLiteral("y\t2"));
        g.addItem(QStringLiteral("z\t3"));
        // With no current row there is nothing to replace, so the call fails.
        g.setRow(-1);
        QVERIFY(!FGLoadRow(g, QStringLiteral("SELECT Name, Amt FROM t")));
        g.setRow(2);
        // A query without records also fails, and the row stays instead of being removed.
        QVERIFY(!FGLoadRow(g, QStringLiteral("SELECT Name, Amt FROM t WHERE Amt = 99")));
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("y"));
        QVERIFY(FGLoadRow(g, QStringLiteral("SELECT Name, Amt FROM t ORDER BY Amt")));
        // Two records take the place of "y": 4 - 1 + 2 = 5 rows, with "x" and "z" still around
        // them.
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("x"));
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("甲"));
        QCOMPARE(g.textMatrix(3, 0), QStringLiteral("乙"));
        QCOMPARE(g.textMatrix(4, 0), QStringLiteral("z"));
        QCOMPARE(g.row(), 3);
    }

    void backOfficeAddress()
    {
        TOV_REQUIRE_PG();
        ScriptedUi ui;
        QTemporaryDir settings;
        // A new, empty settings folder, so no back-office connection is configured yet.
        UserSettings::setBaseFolder(settings.path());
        std::unique_ptr<DbConnection> none;
        QVERIFY(!ConnectGAVO(none)); // no setting: false, silently
        QCOMPARE(ui.requests.size(), 0);

        // The lookup needs both: the central database gives the customer number for a company and
        // shop name, and the back office gives the address for that number.
        ScratchDb central(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql")});
        ScratchDb office(ScratchDb::PostgreSQL, {QStringLiteral("db/postgresql/backoffice.sql")});
        QVERIFY2(central.ok(), qPrintable(central.error()));
        QVERIFY2(office.ok(), qPrintable(office.error()));
        auto c = central.connect();
        gConn = c.get();
        SetDBType(c.get());
        // The doubled quote is SQL's way to store one. The lookups below pass the name with a
        // single quote, so the quote must survive inside QueryCustAddr().
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('甲公司', 'O''Neil店', 'C001')")));
        UserSettings::setText(UserSettings::kGAVODB, office.connText());
        std::unique_ptr<DbConnection> bo;
        QVERIFY(ConnectGAVO(bo));
        QVERIFY(bo->execute(QStringLiteral("INSERT INTO cust (custno, BillAddr1, BillAddr2, Zip) VALUES ('C001', '台北市', NULL, '100')")));
        // Filled beforehand to show that a failed lookup leaves the caller's text alone.
        QString a1 = QStringLiteral("kept"), a2, zip;
        QVERIFY(!QueryCustAddr(QStringLiteral("甲公司"), QStringLiteral("O'Neil店"), a1, a2, zip, nullptr));
        QCOMPARE(a1, QStringLiteral("kept"));
        QVERIFY(QueryCustAddr(QStringLiteral("甲公司"), QStringLiteral("O'Neil店"), a1, a2, zip, bo.get()));
        QCOMPARE(a1, QStringLiteral("台北市"));
        // The Null in the second address column arrives as an empty text.
        QCOMPARE(a2, QString());
        QCOMPARE(zip, QStringLiteral("100"));
        QVERIFY(!QueryCustAddr(QStringLiteral("甲公司"), QStringLiteral("無此店"), a1, a2, zip, bo.get()));
        bo.reset();
        // The connection behind this pointer ends with the function, so the global is cleared
        // first.
        gConn = nullptr;
        UserSettings::setBaseFolder(QString());
    }
};

QTEST_GUILESS_MAIN(TestGridLoaders)
#include "tst_gridloaders.moc"
