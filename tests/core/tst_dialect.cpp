/*
 * Checks how the program adapts its SQL to the database it talks to, and how it reads, masks and
 * opens connection texts. A connection text is reduced to a short key, the key selects a dialect,
 * and the dialect then shapes date tests, sort orders, caseless matches, key locks and isolation
 * statements. Many tests compare only the produced text; others run it on scratch SQLite and
 * PostgreSQL databases to show that it behaves the same there. The program-wide connection and
 * dialect values are shared state, so init and cleanup reset them around every test, and a test
 * that needs them sets gConn first and then calls SetDBType.
 */
#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/ConnText.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "core/SqlText.h"
#include "core/SqliteFunctions.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// SQL dialects, connection texts, ConnectADO and DelByRNo.
class TestDialect : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Any kind other than SQLite gets the PostgreSQL script, so a new kind of scratch database
    // needs its own branch here. The paths are relative and depend on where they are resolved
    // from.
    static QStringList centralSchema(int kind)
    {
        return {kind == ScratchDb::SQLite ? QStringLiteral("db/sqlite/central.sql")
                                          : QStringLiteral("db/postgresql/central.sql")};
    }
    // Gives an empty string when the file cannot be opened. A check that some text is absent would
    // then pass for the wrong reason, so pair it with a check for text that must be there, as
    // connectADO does.
    QString errFileText() const
    {
        QFile f(gErrFile);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return Cp950::decode(f.readAll());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row of one, so no row sees
    // the globals left by the row before it.
    void init()
    {
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
        // The temporary directory lives as long as the test object, so without this an entry
        // written by an earlier test could satisfy a later search of the error file.
        QFile::remove(gErrFile);
        gConn = nullptr;
        gDBType.clear();
        gNowFunc.clear();
        gDateQuote = QStringLiteral("'");
        gNewIDSQL.clear();
    }
    // gConn is a plain pointer to a connection owned by a local variable of the test, which is
    // gone by now. Clearing it here also covers a test that a failed check ended early.
    void cleanup() { gConn = nullptr; }

    // The seven rows of the dialect table, and the texts that choose each.
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dbType");
        QTest::addColumn<QString>("nowFunc");
        QTest::addColumn<QString>("dateQuote");
        QTest::addColumn<QString>("newID");
        const QString sqliteNow = QStringLiteral("strftime('%Y/%m/%d %H:%M:%S' , 'now', 'localtime')");
        // The blanks at both ends of these texts are part of what is compared, here and in the two
        // texts below.
        const QString identity = QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ");
        const QString lastval = QStringLiteral(" SELECT lastval() AS NewRNo ");
        const QString rowid = QStringLiteral(" SELECT last_insert_rowid() AS NewRNo ");
        QTest::newRow("SQLITE3") << "Provider=SQLite3;Data Source=/tmp/tov.db" << "SQLITE" << sqliteNow << "'" << rowid;
        QTest::newRow("SQLITE3 odbc") << "DRIVER={SQLite3 ODBC Driver};Database=/tmp/tov.db" << "SQLITE" << sqliteNow << "'" << rowid;
        QTest::newRow("SQLOLED") << "Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=TOV;User ID=sa;Password=x"
                                 << "MS_SQL" << "getDate()" << "'" << identity;
        QTest::newRow("SQLOLED odbc sql server") << "DRIVER={SQL Server};SERVER=srv;DATABASE=TOV;UID=sa;PWD=x"
                                                 << "MS_SQL" << "getDate()" << "'" << identity;
        QTest::newRow("SQLOLED odbc freetds") << "DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=TOV"
                                              << "MS_SQL" << "getDate()" << "'" << identity;
        QTest::newRow("SQLOLED odbc 17") << "DRIVER={ODBC Driver 17 for SQL Server};SERVER=srv"
                                         << "MS_SQL" << "getDate()" << "'" << identity;
        // For Oracle the date quote is no character but the name of the function that has to wrap
        // the literal.
        QTest::newRow("MSDAORA") << "Provider=MSDAORA.1;Data Source=orcl;User ID=a;Password=b"
                                 << "ORACLE" << "SYSDATE" << "TO_DATE" << identity;
        // A DSN names neither provider nor driver, so the text counts as MSDASQL, and that key
        // stands for PostgreSQL. An ODBC driver that is not recognised ends up in the same place.
        QTest::newRow("MSDASQL dsn") << "DSN=backoffice;UID=a;PWD=b" << "PG_SQL" << "now()" << "'" << lastval;
        QTest::newRow("MICROSO jet") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb"
                                     << "ACCESS" << "now()" << "#" << identity;
        QTest::newRow("POSTGRE odbc") << "DRIVER={PostgreSQL Unicode};SERVER=h;PORT=5432;DATABASE=GAVO;UID=u;PWD=p"
                                      << "PG_SQL" << "now()" << "'" << lastval;
        QTest::newRow("POSTGRE lower case") << "DRIVER={postgresql ansi};SERVER=h;DATABASE=GAVO"
                                            << "PG_SQL" << "now()" << "'" << lastval;
        QTest::newRow("POSTGRE provider") << "Provider=PostgreSQL OLE DB Provider;Data Source=h;location=GAVO"
                                          << "PG_SQL" << "now()" << "'" << lastval;
        // Neither this provider nor the one below has a row in the table: ABC is looked up whole,
        // SQLNCLI11 as its first seven characters, SQLNCLI. Both fall back to SQL_DB, which still
        // uses getDate().
        QTest::newRow("other: short provider") << "Provider=ABC;Data Source=x" << "SQL_DB" << "getDate()" << "'" << identity;
        QTest::newRow("other: native client") << "Provider=SQLNCLI11;Data Source=srv" << "SQL_DB" << "getDate()" << "'" << identity;
    }
    void rows()
    {
        QFETCH(QString, text);
        const Dialect d = DialectForConnText(text);
        // QTEST compares with the named column of the current data row, so no QFETCH is needed for
        // the expected values.
        QTEST(d.dbType, "dbType");
        QTEST(d.nowFunc, "nowFunc");
        QTEST(d.dateQuote, "dateQuote");
        QTEST(d.newIDSQL, "newID");
    }

    // The key rule itself, including the texts the old rule misread.
    void keys_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // The driver name stands at index 0 here and in the next row. A search that takes only
        // positions above 0 as a hit would miss it and leave MSDASQL.
        QTest::newRow("PostgreSQL at the very start") << "MSDASQL" << "PostgreSQL Unicode;SERVER=h" << "POSTGRE";
        QTest::newRow("SQLite3 at the very start") << "MSDASQL" << "SQLite3;Database=a.db" << "SQLITE3";
        // Keys are at most seven upper-case characters: SQLOLEDB.1 becomes SQLOLED, while Abc in
        // the next row is shorter and is used whole as ABC.
        QTest::newRow("provider cut to seven") << "SQLOLEDB.1" << "Provider=SQLOLEDB.1" << "SQLOLED";
        QTest::newRow("short provider whole") << "Abc" << "Provider=Abc" << "ABC";
        QTest::newRow("empty provider") << "" << "x=y" << "";
        QTest::newRow("unknown odbc driver stays odbc") << "MSDASQL" << "DRIVER={Some Driver};SERVER=h" << "MSDASQL";
        // A driver named in the text overrides the MSDASQL provider: FreeTDS leads to the SQL
        // Server key, although an unknown driver would stay with MSDASQL.
        QTest::newRow("freetds is not postgresql") << "MSDASQL" << "DRIVER={FreeTDS};SERVER=h" << "SQLOLED";
    }
    void keys()
    {
        QFETCH(QString, provider);
        QFETCH(QString, text);
        QTEST(DialectKey(provider, text), "key");
    }

    // Globals follow gConn only; another connection keeps its own values.
    void setDBTypeOwnsPerConnection()
    {
        ScriptedUi ui;
        ScratchDb central{ScratchDb::SQLite};
        QVERIFY2(central.ok(), qPrintable(central.error()));
        auto c = central.connect();
        // SetDBType without an argument works on gConn, so the pointer has to be set first. It
        // then fills both the connection's own dialect and the global copies.
        gConn = c.get();
        SetDBType();
        QCOMPARE(gDBType, QStringLiteral("SQLITE"));
        QCOMPARE(c->dialect().dbType, QStringLiteral("SQLITE"));
        QCOMPARE(gNewIDSQL, QStringLiteral(" SELECT last_insert_rowid() AS NewRNo "));

        // A PostgreSQL text is used so that a wrong write to the globals would show: gDBType would
        // change from SQLITE to PG_SQL.
        DbConnection other;
        other.setConnectionString(QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=h;DATABASE=GAVO"));
        SetDBType(&other); // not opened: decided from the text
        QCOMPARE(other.dialect().dbType, QStringLiteral("PG_SQL"));
        QCOMPARE(gDBType, QStringLiteral("SQLITE"));
        QCOMPARE(gNowFunc, c->dialect().nowFunc);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }

    void setDBTypeWithoutConnection()
    {
        ScriptedUi ui;
        // Given a value beforehand, so that the check below can tell "left alone" from "cleared".
        gDBType = QStringLiteral("MS_SQL");
        SetDBType();
        QCOMPARE(gDBType, QStringLiteral("MS_SQL"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // The failure is told twice, once as a warning to the user and once in the error file
        // under the name of the procedure.
        QVERIFY(errFileText().contains(QStringLiteral("basADODB_SetDBType")));
    }

    // The empty-date test runs on each database and finds Null (and '' where
    // a date column can hold it).
    void emptyDateTest_data() { TestDb::addDatabaseRows(); }
    void emptyDateTest()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), centralSchema(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        // The dialect has to be decided before it is read below, since its current-time expression
        // goes into the INSERT statements.
        SetDBType(c.get());
        const Dialect& d = c->dialect();
        // The orders name no store, and so are held to none.
        QVERIFY(c->execute(QStringLiteral("INSERT INTO PM_H (OrderNo, SendDate, FileDate) VALUES ('A', NULL, %1)").arg(d.nowFunc)));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO PM_H (OrderNo, SendDate, FileDate) VALUES ('B', '2024/01/05 00:00:00', %1)").arg(d.nowFunc)));
        // Row A has a Null date and is the one empty date on PostgreSQL. SQLite also takes row C
        // with an empty text, which PostgreSQL refuses as a date, so two are expected there.
        int expectEmpty = 1;
        if (kind == ScratchDb::SQLite) {
            QVERIFY(c->execute(QStringLiteral("INSERT INTO PM_H (OrderNo, SendDate) VALUES ('C', '')")));
            expectEmpty = 2;
        }
        RecordSet rs = c->query(QStringLiteral("SELECT count(*) FROM PM_H WHERE ") + EmptyDateTest(QStringLiteral("SendDate"), d));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.value(0).toInt(), expectEmpty);
        // The opposite test has to leave out both kinds of empty date. Only B may come back, and
        // the end of the record set after it proves that there is no second row.
        rs = c->query(QStringLiteral("SELECT OrderNo FROM PM_H WHERE ") + NotEmptyDateTest(QStringLiteral("SendDate"), d));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.text(0), QStringLiteral("B"));
        rs.moveNext();
        QVERIFY(rs.eof());
    }

    // The current-time expression and QuotDate literals compare as dates.
    void nowComparesWithDateLiterals_data() { TestDb::addDatabaseRows(); }
    void nowComparesWithDateLiterals()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), centralSchema(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        SetDBType(c.get());
        QVERIFY(c->execute(QStringLiteral("INSERT INTO xxAPLOG (UserID, FileDate) VALUES ('u', %1)").arg(c->dialect().nowFunc)));
        const QDate today = QDate::currentDate();
        // The two limits lie just outside today and are themselves excluded: on 2024/03/05 they
        // are 2024/03/04 23:59:59 and 2024/03/06 00:00:00, so any time of that day lies between
        // them.
        const QString from = today.addDays(-1).toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 23:59:59");
        const QString to = today.addDays(1).toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 00:00:00");
        RecordSet rs = c->query(QStringLiteral("SELECT count(*) FROM xxAPLOG WHERE FileDate > '%1' AND FileDate < '%2'").arg(from, to));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.value(0).toInt(), 1);
        // SQLite keeps dates as text and compares them character by character, so the stored form
        // must have the same slashes and leading zeros as the literals. Written with dashes,
        // 2024-03-05 would sort below 2024/03/04, because a dash comes before a slash.
        if (kind == ScratchDb::SQLite) {
            rs = c->query(QStringLiteral("SELECT FileDate FROM xxAPLOG"));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(rs.text(0)).hasMatch());
        }
    }

    // Functions of the program's SQL that SQLite lacks, on both databases.
    void sqlFunctions_data() { TestDb::addDatabaseRows(); }
    void sqlFunctions()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), centralSchema(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        // The bulletin writes SQL Server's getdate() whatever the dialect.
        QVERIFY2(c->execute(QStringLiteral("INSERT INTO Bulletin ( DateB, DateE, BNote, FileDate ) values  ( '2024/03/05 00:00:00', "
                                           "'2024/03/05 00:00:00', '值班', getdate() ) ")),
                 qPrintable(Err().description));
        // The log names no store, and so is held to none.
        QVERIFY(c->execute(QStringLiteral("INSERT INTO ServiceLog (ServType, FileDate) VALUES ('601安裝', '2024/03/05 10:00:00')")));
        // The date 2024/03/05 has to come apart as 3, 2024 and 5, and left has to count
        // characters, not bytes: the note starts with a Chinese character that takes three bytes
        // in UTF-8.
        RecordSet rs = c->query(QStringLiteral("SELECT month(DateB), year(DateB), day(DateB), left(BNote, 1) FROM Bulletin"));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.value(0).toInt(), 3);
        QCOMPARE(rs.value(1).toInt(), 2024);
        QCOMPARE(rs.value(2).toInt(), 5);
        QCOMPARE(rs.text(3), QStringLiteral("值"));
        rs = c->query(QStringLiteral(" select month(filedate) as m , count(*) as tt from servicelog where filedate >=  '2024/03/01 00:00:00'"
                                     "   and filedate <=  '2024/03/31 23:59:59' group by month(filedate)"));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.value(QStringLiteral("m")).toInt(), 3);
        QCOMPARE(rs.value(QStringLiteral("tt")).toInt(), 1);
        // The letter case and the blanks around the arguments vary on purpose. For the stored
        // text, the first three characters are 601, the first one is 6 and the last two are the
        // Chinese ones, so all four conditions hold and one row is counted.
        rs = c->query(QStringLiteral("SELECT count(*) FROM ServiceLog WHERE left(ServType,3) = '601' And Left(ServType ,1) <> '0' "
                                     "And right(ServType, 2) = '安裝' And substring(ServType,1, 1) <> '1'"));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QCOMPARE(rs.value(0).toInt(), 1);
        if (kind == ScratchDb::SQLite) {
            // A Null argument gives Null, and so does a text that is no date, where an error would
            // make the whole statement fail.
            rs = c->query(QStringLiteral("SELECT getdate(), month(NULL), month('no date'), left(NULL, 2)"));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(rs.text(0)).hasMatch());
            QVERIFY(rs.isNull(1));
            QVERIFY(rs.isNull(2));
            QVERIFY(rs.isNull(3));
        }
    }

    // Text compared in any letter case: folded on the databases that tell
    // the cases apart, as written where the collation ignores case.
    void caselessMatch_data()
    {
        // The operator is passed with one blank before it and two after it, and the expected texts
        // keep them: the function wraps the two operands and leaves the operator as it is.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("PostgreSQL") << "POSTGRE"
                                    << "lower(s.Remark) Like  lower('%AB%')";
        QTest::newRow("PostgreSQL by ODBC") << "MSDASQL"
                                            << "lower(s.Remark) Like  lower('%AB%')";
        QTest::newRow("Oracle") << "MSDAORA"
                                << "lower(s.Remark) Like  lower('%AB%')";
        // SQLite's own lower() folds only ASCII letters unless it is extended, so a function of
        // the program is called in its place.
        QTest::newRow("SQLite") << "SQLITE3"
                                << "tov_lower(s.Remark) Like  tov_lower('%AB%')";
        QTest::newRow("SQL Server as written") << "SQLOLED"
                                               << "s.Remark Like  '%AB%'";
        QTest::newRow("Access as written") << "MICROSO"
                                           << "s.Remark Like  '%AB%'";
        QTest::newRow("other as written") << "ABC"
                                          << "s.Remark Like  '%AB%'";
    }
    void caselessMatch()
    {
        QFETCH(QString, key);
        // Both sides must be folded with the same function. If only the column were, a pattern
        // with capitals such as %AB% could never match.
        QTEST(CaselessMatch(QStringLiteral("s.Remark"), QStringLiteral(" Like  "), QStringLiteral("'%AB%'"),
                            DialectForKey(key)),
              "text");
    }

    // Where a sort puts the rows without a value: first going up, last going
    // down, told only to the databases that would put them elsewhere.
    void nullsFirstOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("text");
        // Uneven blanks around the commas and at the end show that each addition goes directly
        // behind its key and the blanks after it survive.
        const char* form = " Order by s.RecDate  , s.UserID, s.CloseDate   , ProcessType ";
        QTest::newRow("keys keep their blanks")
            << "POSTGRE" << form
            << " Order by s.RecDate NULLS FIRST  , s.UserID NULLS FIRST, s.CloseDate "
               "NULLS FIRST   , ProcessType NULLS FIRST ";
        QTest::newRow("Oracle too") << "MSDAORA"
                                    << " order by code "
                                    << " order by code NULLS FIRST ";
        // Each key is judged by its own direction: the descending one gets NULLS LAST, the one
        // after it has no direction, counts as ascending and gets NULLS FIRST.
        QTest::newRow("descending keys last") << "POSTGRE"
                                              << " order by i.FileDate Desc , i.ListNo "
                                              << " order by i.FileDate Desc NULLS LAST , i.ListNo NULLS FIRST ";
        QTest::newRow("ascending said") << "POSTGRE"
                                        << " ORDER BY a ASC"
                                        << " ORDER BY a ASC NULLS FIRST";
        // A key that already says where its Nulls go is left as it is, whatever it says. A second
        // NULLS clause would be a syntax error.
        QTest::newRow("already told") << "POSTGRE"
                                      << " order by a nulls last , b"
                                      << " order by a nulls last , b NULLS FIRST";
        // The literal holds both the words "order by" and a comma, and the real clause follows its
        // closing quote without a blank. The scan has to step over quoted text and still recognise
        // the clause right behind it.
        QTest::newRow("whole statement, quote before")
            << "POSTGRE"
            << "Select a From t Where x = 'order by, y'Order by listno "
            << "Select a From t Where x = 'order by, y'Order by listno NULLS FIRST ";
        // The comma inside the parentheses separates arguments, not sort keys, so the call gets
        // one addition behind its closing parenthesis.
        QTest::newRow("blanks between the words") << "POSTGRE"
                                                  << " order  by  f(a, b) , c"
                                                  << " order  by  f(a, b) NULLS FIRST , c NULLS FIRST";
        // Only a sort outside all parentheses is changed, as it alone decides the order of the
        // rows returned.
        QTest::newRow("inner sort of a sub-query untouched")
            << "POSTGRE"
            << "select x from (select x from t order by y) q order by x"
            << "select x from (select x from t order by y) q order by x NULLS FIRST";
        QTest::newRow("group by is no sort") << "POSTGRE"
                                             << " group by a "
                                             << " group by a ";
        QTest::newRow("no sort") << "POSTGRE"
                                 << "select 1"
                                 << "select 1";
        // These three already treat Null as the lowest value, so it comes first going up and last
        // going down without being told. PostgreSQL and Oracle treat it as the highest.
        QTest::newRow("SQLite as written") << "SQLITE3" << form << form;
        QTest::newRow("SQL Server as written") << "SQLOLED" << form << form;
        QTest::newRow("Access as written") << "MICROSO" << form << form;
    }
    void nullsFirstOrder()
    {
        QFETCH(QString, key);
        QFETCH(QString, clause);
        QTEST(NullsFirstOrder(clause, DialectForKey(key)), "text");
    }

    // The same rows, in the same order, on both databases: letters of any
    // script in any case, and the rows without a date first (last going down).
    void caselessAndNullsOnTheDatabase_data() { TestDb::addDatabaseRows(); }
    void caselessAndNullsOnTheDatabase()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), centralSchema(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        SetDBType(c.get());
        const Dialect& d = c->dialect();
        // The logs name no store, and so are held to none.
        struct Row {
            const char *no, *rmk, *rec;
        };
        // The rows come in pairs that differ in letter case only, in plain, accented and
        // full-width letters. One of the first pair and one of the second have no date, while the
        // full-width pair shares a date so that ServNo has to break the tie.
        const Row rows[] = {{"1", "abc", "2024/01/02"}, {"2", "ABC 換機", nullptr},    {"3", "ÄRGER", "2024/01/01"},
                            {"4", "ärger", nullptr},    {"5", "ＰＯＳ", "2024/01/03"}, {"6", "ｐｏｓ", "2024/01/03"},
                            {"7", "xyz", "2024/01/04"}};
        for (const Row& r : rows)
            QVERIFY2(
                c->execute(QStringLiteral("INSERT INTO ServiceLog (ServNo, ProcessRmk, RecDate) VALUES ('%1', %2, %3)")
                               .arg(QLatin1String(r.no), Quot(QString::fromUtf8(r.rmk)),
                                    r.rec ? QuotDate(QString::fromLatin1(r.rec), d) : QStringLiteral("NULL"))),
                qPrintable(Err().description));
        // Returns the numbers in the order the database gives them. A failed query returns its
        // error text as the single entry, so the comparison prints it; QVERIFY cannot be used
        // here, because it leaves with a plain return and this lambda has a value to give back.
        const auto numbers = [&](const QString& where, const QString& order) {
            QStringList out;
            RecordSet rs
                = c->query(QStringLiteral("SELECT ServNo FROM ServiceLog WHERE ") + where + NullsFirstOrder(order, d));
            if (!rs.isOpen())
                return QStringList{Err().description};
            for (; !rs.eof(); rs.moveNext())
                out << rs.text(0);
            return out;
        };
        // ServNo as the second key makes the order certain where dates are equal or absent.
        const QString byDate = QStringLiteral(" ORDER BY RecDate, ServNo");
        // Matches rows 1 and 2. Row 2 has no date, so it comes before row 1.
        QCOMPARE(numbers(CaselessMatch(QStringLiteral("ProcessRmk"), QStringLiteral(" like "),
                                       Quot(QStringLiteral("%Abc%")), d),
                         byDate),
                 QStringList({"2", "1"}));
        // An equality test folds as well: the pattern has a small accented letter and capitals
        // after it, and still finds both spellings. Row 4 leads because it has no date.
        QCOMPARE(numbers(CaselessMatch(QStringLiteral("ProcessRmk"), QStringLiteral(" = "),
                                       Quot(QStringLiteral("äRGER")), d),
                         byDate),
                 QStringList({"4", "3"}));
        // Full-width letters have upper and lower case too. Rows 5 and 6 share a date, so their
        // numbers decide.
        QCOMPARE(numbers(CaselessMatch(QStringLiteral("ProcessRmk"), QStringLiteral(" like "),
                                       Quot(QString::fromUtf8("ｐＯ%")), d),
                         byDate),
                 QStringList({"5", "6"}));
        // Without a date come 2 and 4, then 3 from January 1, 1 from January 2, 5 and 6 from
        // January 3, and 7 from January 4.
        QCOMPARE(numbers(QStringLiteral("1 = 1"), byDate), QStringList({"2", "4", "3", "1", "5", "6", "7"}));
        // Going down, the dates turn round and the rows without one move to the end. Equal dates
        // still run by rising ServNo, as that key is not descending.
        QCOMPARE(numbers(QStringLiteral("1 = 1"), QStringLiteral(" ORDER BY RecDate DESC, ServNo")),
                 QStringList({"7", "5", "6", "1", "3", "2", "4"}));
    }

    // Only calls of left/right are renamed for SQLite; joins, literals and
    // names stay as written.
    void sqliteRewrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        // The prefix goes in front of the word as it was written, so Left becomes tov_Left with
        // its capital kept.
        QTest::newRow("call") << "where Left(ServType ,1) <> '0'" << "where tov_Left(ServType ,1) <> '0'";
        QTest::newRow("call with blank") << "select right (a, 2)" << "select tov_right (a, 2)";
        // A join has no opening parenthesis behind the word, which is how it is told from a call.
        QTest::newRow("join") << "from a LEFT JOIN b on a.x = b.x left outer join c" << "from a LEFT JOIN b on a.x = b.x left outer join c";
        // Nothing inside single or double quotes may be changed, as that would alter data or a
        // column name.
        QTest::newRow("literal") << "select 'left(' , \"right(\" from t" << "select 'left(' , \"right(\" from t";
        // The doubled quote is part of the literal and does not end it. Taken as an end, it would
        // turn inside and outside round, and the real call behind the literal would be missed.
        QTest::newRow("quote in literal") << "select 'it''s left(' , left(x,1)" << "select 'it''s left(' , tov_left(x,1)";
        // The word has to stand alone: it may not be the start of a longer name, nor follow a dot.
        QTest::newRow("longer word") << "select leftover(x), t.left(x)" << "select leftover(x), t.left(x)";
    }
    void sqliteRewrite()
    {
        QFETCH(QString, sql);
        QTEST(RewriteForSqlite(sql), "sqlite");
    }

    // DelByRNo: nothing runs for a key below 1, a non-number is refused, and
    // only exactly one deleted row counts.
    void delByRNo_data() { TestDb::addDatabaseRows(); }
    void delByRNo()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi ui;
        ScratchDb db{ScratchDb::Kind(kind), centralSchema(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        // DelByRNo is given no connection and works on gConn, so this has to be set before the
        // first call.
        gConn = c.get();
        SetDBType();
        // The database numbers these rows itself, P0 as 1, P1 as 2 and P2 as 3, and the deletions
        // below count on it.
        for (int i = 0; i < 3; ++i)
            QVERIFY(c->execute(QStringLiteral("INSERT INTO xxPARAM (ParamID, FileDate) VALUES ('P%1', %2)").arg(i).arg(gNowFunc)));
        // No key protects this table, so two rows can share number 5 and one call deletes both.
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE twice (RNo integer)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO twice (RNo) VALUES (5)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO twice (RNo) VALUES (5)")));

        // Keys below 1 send nothing: a missing table would otherwise fail loudly.
        for (const QVariant& k : {QVariant(0), QVariant(QStringLiteral("")), QVariant(-3), QVariant(QStringLiteral(" -1 ")),
                                  QVariant(), QVariant(QStringLiteral("0.5"))})
            QVERIFY(!DelByRNo(QStringLiteral("NoSuchTable"), k));
        // Empty, Null and 0.5 count as below 1 and are dropped in silence. No warning also proves
        // that no statement was sent, since the last check of this test shows that a missing table
        // causes one.
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);

        // A key that is not a whole number never reaches the statement.
        for (const QString& k : {QStringLiteral("1 OR 1=1"), QStringLiteral("abc"), QStringLiteral("2.5"), QStringLiteral("1;DELETE FROM xxPARAM")})
            QVERIFY(!DelByRNo(QStringLiteral("xxPARAM"), k));
        // One warning for each of the four keys. Unlike 0.5, the text 2.5 is not below 1, so it is
        // refused as no whole number instead of being passed over.
        QCOMPARE(ui.count(QStringLiteral("warning")), 4);
        QVERIFY(errFileText().contains(QStringLiteral("DelByRNo")));
        RecordSet rs = c->query(QStringLiteral("SELECT count(*) FROM xxPARAM"));
        QCOMPARE(rs.value(0).toInt(), 3);

        QVERIFY(DelByRNo(QStringLiteral("xxPARAM"), 2));
        QCOMPARE(gRecAffected, 1L);
        // Blanks around a number in text form are allowed.
        QVERIFY(DelByRNo(QStringLiteral("xxPARAM"), QStringLiteral(" 3 ")));
        QVERIFY(!DelByRNo(QStringLiteral("xxPARAM"), 2)); // already gone
        QCOMPARE(gRecAffected, 0L);
        // A result of false does not mean that nothing was deleted: both rows are gone, and only
        // gRecAffected tells this case from a key that was not found.
        QVERIFY(!DelByRNo(QStringLiteral("twice"), 5)); // two rows went: not "exactly one"
        QCOMPARE(gRecAffected, 2L);
        rs = c->query(QStringLiteral("SELECT ParamID FROM xxPARAM"));
        // Numbers 2 and 3 were deleted, which leaves the row that was inserted first.
        QCOMPARE(rs.text(0), QStringLiteral("P0"));

        ui.clear();
        QVERIFY(!DelByRNo(QStringLiteral("NoSuchTable"), 1)); // a failing statement is reported
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
    }

    // The key lock a save takes before it checks that a key is free, read
    // as SQL Server reads it (no SQL Server runs here): out of autocommit its
    // ODBC driver opens the transaction with the first statement of a kind
    // that opens one (a SELECT from a table; not EXEC or DECLARE), so the
    // lock is one SELECT of the table's key with the update and hold hints;
    // the key goes in as given, whatever it holds. Only SQL Server and
    // PostgreSQL lock; the others leave the statement out.
    void keyLock_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("locks");
        QTest::newRow("SQL Server") << "SQLOLED" << true;
        QTest::newRow("PostgreSQL") << "POSTGRE" << true;
        QTest::newRow("PostgreSQL by ODBC") << "MSDASQL" << true;
        QTest::newRow("SQLite") << "SQLITE3" << false;
        QTest::newRow("Access") << "MICROSO" << false;
        QTest::newRow("Oracle") << "MSDAORA" << false;
        QTest::newRow("other") << "ABC" << false;
    }
    void keyLock()
    {
        QFETCH(QString, key);
        QFETCH(bool, locks);
        const Dialect d = DialectForKey(key);
        // The key holds a quote and two placeholders in the style of QString::arg. If the
        // statement were filled in by one arg call after another, %1 or %3 inside the key would be
        // replaced by a later value.
        const QString literal = Quot(QStringLiteral("24'%1%3-001"));
        const QString sql = KeyLockSQL(d, QStringLiteral("PM_H"), QStringLiteral("OrderNo"), literal);
        QCOMPARE(!sql.isEmpty(), locks);
        // The other dialects are checked only for having a statement or not; what follows looks at
        // the form for SQL Server.
        if (d.dbType != QLatin1String("MS_SQL"))
            return;
        static const QRegularExpression literalText(QStringLiteral("N?'(?:[^']|'')*'"));
        // Literals are emptied in a copy, so that the search for a semicolon or an @ sees the
        // statement's own code and not characters that belong to the key.
        QString code = sql;
        code.replace(literalText, QStringLiteral("''"));
        QVERIFY2(!code.contains(QLatin1Char(';')) && !code.contains(QLatin1Char('@')), qPrintable(sql));
        // Anchored at both ends, so that nothing may stand before the SELECT or after the key. The
        // first group catches the hints, the second the key literal.
        static const QRegularExpression shape(QStringLiteral("^\\s*SELECT\\b[^;]*\\bFROM\\s+PM_H\\s+WITH\\s*\\(([^)]*)"
                                                             "\\)\\s+WHERE\\s+OrderNo\\s*=\\s*('(?:[^']|'')*')\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Matched against the full statement, not the emptied copy, because the literal caught
        // here is compared with the one passed in.
        const QRegularExpressionMatch m = shape.match(sql);
        QVERIFY2(m.hasMatch(), qPrintable(sql));
        QStringList hints;
        // The hints may come in any order and letter case.
        for (const QString& h : m.captured(1).split(QLatin1Char(',')))
            hints << h.trimmed().toUpper();
        // UPDLOCK makes two savers of one key exclude each other, which shared locks would not do.
        // HOLDLOCK keeps the lock until the transaction ends and also covers a key that has no row
        // yet.
        QVERIFY2(hints.contains(QStringLiteral("UPDLOCK")) && hints.contains(QStringLiteral("HOLDLOCK")),
                 qPrintable(sql));
        QCOMPARE(m.captured(2), literal);
    }

    // On PostgreSQL the key lock holds for the transaction: a second
    // connection's lock on the same key waits (here until its lock time-out),
    // on another key it does not, and after the first commits it is had.
    void keyLockWaitsOnPostgreSQL()
    {
        TOV_REQUIRE_PG();
        ScratchDb db(ScratchDb::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<DbConnection> a = db.connect(), b = db.connect();
        QVERIFY(a && b);
        const Dialect d = DialectForKey(QStringLiteral("POSTGRE"));
        auto lock = [&](DbConnection& c, const QString& no) {
            return c.execute(KeyLockSQL(d, QStringLiteral("PM_H"), QStringLiteral("OrderNo"), Quot(no)));
        };
        // Both connections are used from this one thread, so without a limit the second lock would
        // wait forever for a commit that comes later in the same function. It is set outside a
        // transaction, because a rollback would undo it.
        QVERIFY(b->execute(QStringLiteral("SET lock_timeout = '200ms'")));
        // The lock lasts as long as the transaction that took it, so it has to be taken inside
        // one.
        QVERIFY(a->beginTransaction());
        QVERIFY(lock(*a, QStringLiteral("241215-001")));
        QVERIFY(b->beginTransaction());
        QVERIFY(!lock(*b, QStringLiteral("241215-001")));
        QVERIFY2(Err().description.contains(QStringLiteral("lock timeout")), qPrintable(Err().description));
        // After the failed lock, PostgreSQL refuses further statements in this transaction until
        // it is rolled back.
        QVERIFY(b->rollback());
        QVERIFY(b->beginTransaction());
        // The first connection still holds its lock, so success here shows that the lock covers
        // one key and not the whole table.
        QVERIFY(lock(*b, QStringLiteral("241215-002")));
        QVERIFY(b->rollback());
        // The commit releases the first key, and the same request that timed out before now
        // succeeds.
        QVERIFY(a->commit());
        QVERIFY(b->beginTransaction());
        QVERIFY(lock(*b, QStringLiteral("241215-001")));
        QVERIFY(b->commit());
    }

    // The statement that puts a save's transaction at READ COMMITTED: run on
    // PostgreSQL alone. SQL Server's level is the session's and stays READ
    // COMMITTED unless the session itself changes it; SQLite and the others
    // run nothing.
    void readCommitted_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql");
        // A null QString equals an empty one in the comparison, so either may be returned for "no
        // statement".
        const QString none;
        const QString pg = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
        QTest::newRow("PostgreSQL") << "POSTGRE" << pg;
        QTest::newRow("PostgreSQL by ODBC") << "MSDASQL" << pg;
        QTest::newRow("SQL Server") << "SQLOLED" << none;
        QTest::newRow("SQLite") << "SQLITE3" << none;
        QTest::newRow("Access") << "MICROSO" << none;
        QTest::newRow("Oracle") << "MSDAORA" << none;
        QTest::newRow("other") << "ABC" << none;
    }
    void readCommitted()
    {
        QFETCH(QString, key);
        QFETCH(QString, sql);
        QCOMPARE(ReadCommittedSQL(DialectForKey(key)), sql);
    }

    // On a PostgreSQL database whose sessions start at repeatable read, a
    // transaction begun for a save runs at READ COMMITTED; one begun plainly
    // keeps the database's level.
    void readCommittedOnRepeatableReadServer()
    {
        TOV_REQUIRE_PG();
        ScratchDb db(ScratchDb::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Done before connecting, because a database's default settings reach only the sessions
        // that start afterwards.
        QVERIFY2(db.setDefaultIsolation(QStringLiteral("repeatable read")), qPrintable(db.error()));
        std::unique_ptr<DbConnection> c = db.connect();
        QVERIFY(c && c->isOpen());
        SetDBType(c.get());
        const QString level = QStringLiteral("SHOW transaction_isolation");
        // The control case: it proves that the changed default is in force, without which the
        // check after beginReadCommitted would show nothing.
        QVERIFY(c->beginTransaction());
        QCOMPARE(TestDb::firstText(*c, level), QStringLiteral("repeatable read"));
        QVERIFY(c->rollback());
        QVERIFY(c->beginReadCommitted());
        QCOMPARE(TestDb::firstText(*c, level), QStringLiteral("read committed"));
        // Creates and commits a table to show that the transaction is usable after the level was
        // set; the count of 0 then proves that the table is there.
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE t (n integer)")));
        QVERIFY(c->commit());
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("0"));
    }

    // ConnectADO: a new connection each call, its own dialect, the password
    // masked in the error file.
    void connectADO()
    {
        ScriptedUi ui;
        std::unique_ptr<DbConnection> conn;
        // Points at a local port where no server is expected, so that the open fails.
        const QString bad = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=secret123");
        QVERIFY(!ConnectADO(bad, conn));
        // The connection object is handed over even when it could not be opened, so a caller must
        // go by the result or isOpen() and not by the pointer.
        QVERIFY(conn);
        QVERIFY(!conn->isOpen());
        QCOMPARE(conn->connectionTimeout(), 9);
        // Read once and searched three times: the first two checks prove that the entry was
        // written, which gives the check for the absent password its meaning.
        const QString err = errFileText();
        QVERIFY(err.contains(QStringLiteral("ConnectADO:DRIVER={PostgreSQL Unicode}")));
        QVERIFY(err.contains(QStringLiteral("PWD=****")));
        QVERIFY(!err.contains(QStringLiteral("secret123")));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0); // recorded only

        // An SQLite file that is not there is no database: none is made.
        const QString file = m_dir.filePath(QStringLiteral("other.db"));
        QVERIFY(!ConnectADO(TestDb::sqliteConnText(file), conn, 5));
        QVERIFY(!QFileInfo::exists(file));
        {
            // Opening a DbConnection directly does create the file, which ConnectADO refuses to
            // do. The block ends its life, so that the next call finds an existing file that
            // nobody holds open.
            DbConnection made;
            made.setConnectionString(TestDb::sqliteConnText(file));
            QVERIFY(made.open() && made.execute(QStringLiteral("CREATE TABLE t (a int)")));
        }
        QVERIFY(ConnectADO(TestDb::sqliteConnText(file), conn, 5));
        QVERIFY(conn->isOpen());
        // The third argument becomes the command time-out.
        QCOMPARE(conn->commandTimeout(), 5);
        QCOMPARE(conn->dialect().dbType, QStringLiteral("SQLITE"));
        QVERIFY(gDBType.isEmpty()); // the program-wide values are gConn's alone
        // A plain condition and not a skip, so the SQLite half of this test still counts where no
        // PostgreSQL server is available.
        if (TestDb::pgAvailable()) {
            std::unique_ptr<DbConnection> pg;
            QVERIFY2(ConnectADO(TestDb::pgConnText(QStringLiteral("postgres")), pg), qPrintable(Err().description));
            QCOMPARE(pg->driverName(), QStringLiteral("QPSQL"));
            QCOMPARE(pg->dialect().newIDSQL, QStringLiteral(" SELECT lastval() AS NewRNo "));
        }
    }

    void maskConnText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("odbc") << "DRIVER={x};UID=u;PWD=p1;SERVER=s" << "DRIVER={x};UID=u;PWD=****;SERVER=s";
        QTest::newRow("ole db") << "Provider=SQLOLEDB;Password=p;User ID=u" << "Provider=SQLOLEDB;Password=****;User ID=u";
        // The semicolon inside the braces belongs to the password. Cutting at it would leave the
        // second half readable.
        QTest::newRow("braced with separator") << "PWD={a;b};UID=u" << "PWD=****;UID=u";
        // Key names are found in any letter case and with blanks around them. The text up to the
        // equals sign is kept, while the blank behind it is replaced along with the value.
        QTest::newRow("lower case, blanks") << "uid=u; pwd = x" << "uid=u; pwd =****";
        QTest::newRow("none") << "Provider=SQLite3;Data Source=a.db" << "Provider=SQLite3;Data Source=a.db";
        // The doubled brace stands for one brace within the password, so masking goes on to the
        // single one that closes the value. Stopping at the first would show the rest.
        QTest::newRow("braced with escaped brace") << "DRIVER={SQL Server};PWD={gavo}}SecretD;x};UID=u"
                                                   << "DRIVER={SQL Server};PWD=****;UID=u";
        // Without a closing brace there is no telling where the password ends, so everything to
        // the end of the text is masked.
        QTest::newRow("unclosed brace") << "UID=u;PWD={abc;def" << "UID=u;PWD=****";
        // The key does not start with the word Password here, but its value is masked like the
        // others.
        QTest::newRow("jet database password") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=s3;Mode=Read"
                                               << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;Jet OLEDB:Database Password=****;Mode=Read";
        QTest::newRow("every password key") << "Password=a;PWD=b;Jet OLEDB:New Database Password=c"
                                            << "Password=****;PWD=****;Jet OLEDB:New Database Password=****";
    }
    void maskConnText()
    {
        QFETCH(QString, text);
        QTEST(MaskConnText(text), "masked");
    }

    // ODBC braces: "}}" is a brace inside the value, which may hold ";" and "=".
    void connTextBraces()
    {
        const QString text = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=h;PWD={gavo}}SecretD;x};UID={a=b}");
        QCOMPARE(ConnTextValue(text, "PWD"), QStringLiteral("gavo}SecretD;x"));
        QCOMPARE(ConnTextValue(text, "UID"), QStringLiteral("a=b"));
        QCOMPARE(ConnTextValue(text, "DRIVER"), QStringLiteral("PostgreSQL Unicode"));
        // The semicolon before these characters lies inside the braced password, so they do not
        // begin a new entry and no value is found.
        QCOMPARE(ConnTextValue(text, "x}"), QString());
        ConnTextInfo info;
        QString error;
        QVERIFY(ParseConnText(QStringLiteral("Provider=SQLOLEDB;Data Source=s;User ID=sa;Password={p}};w}"), &info, &error));
        // The password goes into another connection text, so it is braced again and its inner
        // brace stays doubled. Written plainly, its semicolon would end the entry early.
        QCOMPARE(info.database, QStringLiteral("DRIVER={FreeTDS};SERVER=s;UID=sa;PWD={p}};w};ClientCharset=UTF-8"));
    }

    // Which Qt driver serves a connection text, and what it is given.
    void connTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("provider");
        QTest::newRow("sqlite") << "Provider=SQLite3;Data Source=/tmp/TOV.db" << "QSQLITE" << "/tmp/TOV.db" << "SQLite3";
        // Qt's PostgreSQL driver takes host, port, user and password separately, so only the
        // database name is expected here; connTexts checks the other parts.
        QTest::newRow("postgresql odbc") << "DRIVER={PostgreSQL Unicode};SERVER=db1;PORT=5433;DATABASE=GAVO;UID=u;PWD=p"
                                         << "QPSQL" << "GAVO" << "MSDASQL";
        // OLE DB names turn into ODBC ones in a fixed order, and srv,1433 is split into SERVER=srv
        // and PORT=1433. Persist Security Info has no counterpart and is dropped.
        QTest::newRow("sql server ole db")
            << "Provider=SQLOLEDB.1;Password={p;w};Persist Security Info=True;User ID=sa;Initial Catalog=TOV;Data Source=srv,1433"
            << "QODBC" << "DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=TOV;UID=sa;PWD={p;w};ClientCharset=UTF-8" << "SQLOLEDB.1";
        // The driver is replaced by FreeTDS, but a server with an instance name is passed on whole
        // and gets no port.
        QTest::newRow("sql server odbc") << "DRIVER={SQL Server};SERVER=srv\\SQLEXPRESS;DATABASE=TOV;UID=sa;PWD=p"
                                         << "QODBC" << "DRIVER={FreeTDS};SERVER=srv\\SQLEXPRESS;DATABASE=TOV;UID=sa;PWD=p;ClientCharset=UTF-8"
                                         << "MSDASQL";
        // The FreeTDS driver and the character set are for SQL Server only; any other ODBC driver
        // gets its text back untouched.
        QTest::newRow("other driver unchanged") << "DRIVER={MySQL ODBC 8.0 Unicode Driver};SERVER=h;DATABASE=d;UID=u"
                                                << "QODBC" << "DRIVER={MySQL ODBC 8.0 Unicode Driver};SERVER=h;DATABASE=d;UID=u"
                                                << "MSDASQL";
        // The source name goes first and without its key, because Qt's ODBC driver puts DSN= in
        // front of a text that names no driver or server.
        QTest::newRow("dsn") << "DSN=gavo;UID=u;PWD=p" << "QODBC" << "gavo;UID=u;PWD=p" << "MSDASQL";
        // The source name is moved to the front wherever it stood, and the provider entry is left
        // out.
        QTest::newRow("dsn behind provider") << "Provider=MSDASQL.1;Persist Security Info=False;DSN=gavo"
                                             << "QODBC" << "gavo;Persist Security Info=False" << "MSDASQL.1";
    }
    void connTexts()
    {
        QFETCH(QString, text);
        ConnTextInfo info;
        QString error;
        QVERIFY(ParseConnText(text, &info, &error));
        QTEST(info.driver, "driver");
        QTEST(info.database, "database");
        QTEST(info.provider, "provider");
        // These values are those of the one PostgreSQL row above. Another row for this driver with
        // a different host or user would need them as columns.
        if (info.driver == QLatin1String("QPSQL")) {
            QCOMPARE(info.host, QStringLiteral("db1"));
            QCOMPARE(info.port, 5433);
            QCOMPARE(info.user, QStringLiteral("u"));
            QCOMPARE(info.password, QStringLiteral("p"));
        }
    }
};

// Runs the tests under a QCoreApplication, so they need no display. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
