#include "core/Db.h"
#include "core/SqlText.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "HeldTransaction.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace {
// PostgreSQL's code for a statement the server cancelled, as its time-out does.
constexpr long kQueryCanceled = 57014;
}

// What the program relies on of the database client, on both databases the
// tests use: the round trip, scripts, time-outs, the prepared one-parameter
// command, type codes and Null, failures as a number and a description.
class TestDbClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data() { TestDb::addDatabaseRows(); }
    void roundTrip()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->isOpen());
        QVERIFY(RunSqlScript(*c,
                             QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20));\n"
                                            "INSERT INTO t VALUES (1, '中文');\nINSERT INTO t VALUES (2, NULL);\n")));
        int n = -1;
        QVERIFY(c->execute(QStringLiteral("UPDATE t SET a = a + 10"), &n));
        QCOMPARE(n, 2);
        RecordSet rs = c->query(QStringLiteral("SELECT a, b FROM t ORDER BY a"));
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.fieldCount(), 2);
        QCOMPARE(rs.fieldName(1).toLower(), QStringLiteral("b"));
        QCOMPARE(rs.text(QStringLiteral("B")), QStringLiteral("中文"));
        rs.moveNext();
        QVERIFY(rs.isNull(1));
        rs.moveNext();
        QVERIFY(rs.eof());
        QVERIFY(!c->execute(QStringLiteral("SELECT * FROM no_such_table")));
        QVERIFY(Err().number != 0);
        QVERIFY(!Err().description.isEmpty());
    }
    void splitKeepsTriggerBodies()
    {
        const QStringList s
            = SplitSqlScript(QStringLiteral("-- c\nCREATE TABLE a (x int);\nCREATE TRIGGER t AFTER INSERT ON a BEGIN\n "
                                            "UPDATE a SET x = 1;\nEND;\nSELECT 1;\n"));
        QCOMPARE(s.size(), 3);
        QVERIFY(s[1].endsWith(QLatin1String("END;")));
        QCOMPARE(s[2], QStringLiteral("SELECT 1"));
    }

    void preparedCommandRunsRepeatedly_data() { TestDb::addDatabaseRows(); }
    void preparedCommandRunsRepeatedly()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE Msg (MsgID VARCHAR(30), MsgText VARCHAR(200))")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO Msg VALUES ('ADDED', '新增 %%1'), ('NULLTXT', NULL)")));
        const QString sql = QStringLiteral("Select * From Msg Where MsgID = ?");
        RecordSet a = c->queryWithParam(sql, QStringLiteral("ADDED"));
        QVERIFY(a.isOpen() && !a.eof());
        QCOMPARE(a.text(QStringLiteral("MsgText")), QStringLiteral("新增 %%1"));
        RecordSet b = c->queryWithParam(sql, QStringLiteral("NULLTXT"));
        QVERIFY(!b.eof());
        QVERIFY(b.isNull(b.fieldIndex(QStringLiteral("msgtext"))));
        QCOMPARE(b.text(QStringLiteral("MsgText")), QString());
        // A key with a quote is a value, never SQL.
        RecordSet c3 = c->queryWithParam(sql, QStringLiteral("x' OR '1'='1"));
        QVERIFY(c3.isOpen() && c3.eof());
    }

    void dateTypeCodes_data() { TestDb::addDatabaseRows(); }
    void dateTypeCodes()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        if (kind == ScratchDb::SQLite)
            QSKIP("SQLite keeps dates as text");
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        RecordSet rs = c->query(QStringLiteral("SELECT CAST('2024-05-01' AS DATE) AS d, "
                                               "CAST('2024-05-01 13:45:07' AS TIMESTAMP) AS t, 'x' AS s, 5 AS n"));
        QVERIFY(rs.isOpen());
        QVERIFY(IsDateType(rs.fieldType(0)));
        QVERIFY(IsDateType(rs.fieldType(1)));
        QVERIFY(!IsDateType(rs.fieldType(2)));
        QVERIFY(!IsDateType(rs.fieldType(3)));
    }

    // PostgreSQL's values are read as the server sent them where that gives
    // what the driver's value gives: text() and dateTime() agree with value()
    // for every kind of value, rows after the first included.
    void readInPlaceAgreesWithValue_data()
    {
        QTest::addColumn<QString>("expr");
        const char* exprs[] = {"CAST(NULL AS VARCHAR(5))",
                               "''",
                               "'中文 x'",
                               "'é ü ñ'",
                               "'a😀b 𠀋'",
                               "'abcdefgh'",
                               "'0123456789abcdef中文'",
                               "'abcdefgh' || chr(65279) || 'ijklmnop'",
                               "'abcdefghijklmnopqrstuvwxyz' || chr(233)",
                               "'abcdefghijklmnopqrstuvwxyz0123456789'",
                               "'abcdefghijkl' || chr(233) || 'mnopqrstu'",
                               "'abcdefghijklmnopqrst' || chr(233) || 'u'",
                               "'abcdefghijklmnopqrstuvw' || chr(233)",
                               "'ab' || chr(233)",
                               "'abc'",
                               "'x' || chr(65279) || 'y'",
                               "chr(65279) || 'bom'",
                               "CAST('it''s' AS VARCHAR(9))",
                               "CAST('ab' AS CHAR(4))",
                               "CAST('t' AS TEXT)",
                               "CAST(-32768 AS SMALLINT)",
                               "CAST(0 AS INTEGER)",
                               "CAST(-2147483648 AS INTEGER)",
                               "CAST(9223372036854775807 AS BIGINT)",
                               "CAST(-9223372036854775808 AS BIGINT)",
                               "CAST(NULL AS INTEGER)",
                               "CAST(1.50 AS NUMERIC(6,2))",
                               "CAST(2.5 AS DOUBLE PRECISION)",
                               "TRUE",
                               "DATE '2024-02-29'",
                               "DATE '2000-02-29'",
                               "DATE '1900-03-01'",
                               "DATE '0001-01-01'",
                               "DATE '9999-12-31'",
                               "DATE '1999-12-31'",
                               "DATE '2100-03-01'",
                               "DATE '2023-03-01'",
                               "TIMESTAMP '2000-03-01 00:00:01'",
                               "DATE '0099-01-01'",
                               "DATE '2023-02-28 BC'",
                               "CAST('infinity' AS DATE)",
                               "CAST(NULL AS DATE)",
                               "TIMESTAMP '2024-05-01 00:00:00'",
                               "TIMESTAMP '2024-05-01 13:45:07'",
                               "TIMESTAMP '2024-05-01 23:59:59.5'",
                               "TIMESTAMP '2024-05-01 24:00:00'",
                               "TIMESTAMP '0099-12-31 08:00:00'",
                               "TIMESTAMP '2024-05-01 10:00:00 BC'",
                               "CAST('-infinity' AS TIMESTAMP)",
                               "CAST(NULL AS TIMESTAMP)",
                               "CAST('2024-05-01 10:00:00+08' AS TIMESTAMPTZ)",
                               "CAST('13:45:07' AS TIME)",
                               "CAST(TIMESTAMP '2024-05-01 13:45:07' AS TIMESTAMP(0))"};
        for (const char* e : exprs)
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void readInPlaceAgreesWithValue()
    {
        QFETCH(QString, expr);
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        RecordSet rs = c->query(QStringLiteral("SELECT 1, %1 UNION ALL SELECT 2, %1 ORDER BY 1").arg(expr));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        for (int row = 0; row < 2; ++row, rs.moveNext()) {
            QVERIFY(!rs.eof());
            const QVariant v = rs.value(1);
            QCOMPARE(rs.text(1), v.toString());
            QDate expectDay;
            QTime expectTime(0, 0);
            if (v.typeId() == QMetaType::QDate) {
                expectDay = v.toDate();
            } else if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
                expectDay = v.toDateTime().date();
                expectTime = v.toDateTime().time();
            }
            QDate day;
            QTime time;
            QCOMPARE(rs.dateTime(1, &day, &time), expectDay.isValid());
            if (expectDay.isValid()) {
                QCOMPARE(day, expectDay);
                QCOMPARE(time, expectTime);
            }
            // Appended after what a row holds already.
            QString cells = QStringLiteral("a\t");
            rs.appendText(1, cells);
            QCOMPARE(cells, QStringLiteral("a\t") + v.toString());
            rs.appendText(1, cells, u'\t');
            QCOMPARE(cells, QStringLiteral("a\t") + v.toString() + QLatin1Char('\t') + v.toString());
            // A run of a row's cells in one step, after a row already there:
            // the same texts, each after its TAB but the row's first cell.
            const int run[] = {1, 0, 1};
            quint32 ends[4] = {};
            for (const int col : {0, 1}) {
                QString cellsOfRow = QStringLiteral("before");
                rs.appendTexts(run, 3, cellsOfRow, 6, col, ends);
                const QString gap = col > 0 ? QStringLiteral("\t") : QString();
                const QString expected
                    = gap + v.toString() + QLatin1Char('\t') + rs.text(0) + QLatin1Char('\t') + v.toString();
                QCOMPARE(cellsOfRow, QStringLiteral("before") + expected);
                QCOMPARE(ends[col], quint32(gap.size() + v.toString().size()));
                QCOMPARE(ends[col + 2], quint32(expected.size()));
            }
            qint64 n = 0;
            const int type = rs.fieldType(1);
            const bool whole = type == adSmallInt || type == adInteger || type == adBigInt;
            QCOMPARE(rs.integer(1, &n), rs.readsInPlace(1) && !v.isNull() && whole);
            if (whole && !v.isNull())
                QCOMPARE(n, v.toLongLong());
            // The stored layouts copied from the server's text are those
            // StoredDateText writes of what dateTime() reads.
            using L = RecordSet::DateLayout;
            for (const L layout : {L::Day, L::DayAndTime, L::DayAndTimeUnlessMidnight}) {
                QString out = QStringLiteral("x");
                QDate copiedDay;
                const bool copied = rs.appendStoredDate(1, out, layout, &copiedDay);
                // The same in a run of dates, where a Null date is "".
                QString dates = QStringLiteral("x");
                quint32 end = 0;
                const int written = rs.appendStoredDates(1, 1, &layout, dates, u'\t', &end);
                const bool nullDate = v.isNull() && rs.readsInPlace(1) && IsDateType(type);
                QCOMPARE(written, copied || nullDate ? 1 : 0);
                QCOMPARE(dates, written ? QStringLiteral("x\t") + out.mid(1) : QStringLiteral("x"));
                if (written)
                    QCOMPARE(end, quint32(dates.size()));
                if (!copied) {
                    QCOMPARE(out, QStringLiteral("x"));
                    continue;
                }
                QVERIFY(expectDay.isValid());
                const bool withTime
                    = layout == L::DayAndTime || (layout == L::DayAndTimeUnlessMidnight && expectTime != QTime(0, 0));
                QCOMPARE(out, QStringLiteral("x") + StoredDateText(expectDay, expectTime, withTime));
                QCOMPARE(copiedDay, expectDay);
            }
        }
        QVERIFY(rs.eof());
    }

    // The command time-out limits a statement; 0 means no limit.
    // Values the driver converts follow the record set from row to row,
    // whichever rows were read and however many were passed over.
    void convertedValuesFollowTheRow()
    {
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        RecordSet rs
            = c->query(QStringLiteral("SELECT g AS n, CAST(g AS NUMERIC(6,2)), 'r' || g FROM generate_series(1, 6) g "
                                      "ORDER BY n"));
        QVERIFY2(rs.isOpen(), qPrintable(Err().description));
        QVERIFY(!rs.readsInPlace(1));
        for (int g = 1; g <= 6; ++g, rs.moveNext()) {
            QVERIFY(!rs.eof());
            if (g == 2 || g == 3)
                continue; // passed over unread
            QCOMPARE(rs.text(2), QStringLiteral("r%1").arg(g));
            QCOMPARE(rs.value(1).toDouble(), double(g));
            QCOMPARE(rs.value(0).toInt(), g);
            QCOMPARE(rs.text(1), rs.value(1).toString());
        }
        QVERIFY(rs.eof());
        QVERIFY(!rs.value(1).isValid());
        QCOMPARE(rs.text(2), QString());
        rs.moveNext();
        QVERIFY(rs.eof());
    }

    // The server ends a statement that runs past the time-out and says so;
    // the statement sleeps far longer than the time-out, so only the
    // time-out can end it, whatever the test process is doing meanwhile.
    void commandTimeout()
    {
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        c->setCommandTimeout(1);
        Err().clear();
        QVERIFY(!c->execute(QStringLiteral("SELECT pg_sleep(60)")));
        QCOMPARE(Err().number, kQueryCanceled);
        QVERIFY2(Err().description.contains(QStringLiteral("statement timeout")), qPrintable(Err().description));
        c->setCommandTimeout(0);
        QVERIFY(c->execute(QStringLiteral("SELECT pg_sleep(1.2)")));

        // Set before the open, applied by it.
        DbConnection d;
        d.setConnectionString(db.connText());
        d.setCommandTimeout(1);
        QVERIFY(d.open());
        Err().clear();
        QVERIFY(!d.execute(QStringLiteral("SELECT pg_sleep(60)")));
        QCOMPARE(Err().number, kQueryCanceled);
        QVERIFY2(Err().description.contains(QStringLiteral("statement timeout")), qPrintable(Err().description));
    }

    // SQLite: while another program holds the file, a statement waits for
    // its lock as the command time-out says: a lock held for a moment is
    // waited for, and the write then goes in; one held past the time-out
    // ends the wait after it with PostgreSQL's time-out, nothing written.
    // Reads wait too where the lock shuts them out (a rollback journal).
    // A commit waits for the readers it must outlast.
    void sqliteWaitsForALockAsTheCommandTimeoutSays_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
        QTest::newRow("WAL") << QStringLiteral("wal");
    }
    void sqliteWaitsForALockAsTheCommandTimeoutSays()
    {
        QFETCH(QString, journal);
        const bool wal = journal == QLatin1String("wal");
        ScratchDb db{ScratchDb::SQLite};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->isOpen());
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("PRAGMA journal_mode = ") + journal), journal);
        QVERIFY(c->execute(QStringLiteral("CREATE TABLE t (a INTEGER)")));
        const auto rows = [&] { return TestDb::firstText(*c, QStringLiteral("SELECT group_concat(a) FROM t")); };

        // Held for a moment: the other program lets go once this one waits.
        c->setCommandTimeout(120);
        {
            HeldTransaction other(db.connText(), {QStringLiteral("INSERT INTO t VALUES (1)")}, c.get());
            QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
            QVERIFY2(other.held(), qPrintable(other.error()));
            QVERIFY2(c->beginTransaction(), qPrintable(Err().description));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO t VALUES (2)")));
            QVERIFY(c->commit());
            QVERIFY2(other.finish(), qPrintable(other.error()));
        }
        QCOMPARE(rows(), QStringLiteral("1,2"));
        QVERIFY(c->lockWaits() > 0);

        // Held past the time-out.
        c->setCommandTimeout(1);
        {
            HeldTransaction other(db.connText(), {}, nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
            QVERIFY2(other.held(), qPrintable(other.error()));
            const auto timesOut = [&](const std::function<bool()>& step, const char* what) {
                Err().clear();
                QElapsedTimer waited;
                waited.start();
                QVERIFY2(!step(), what);
                const qint64 ms = waited.elapsed();
                QCOMPARE(Err().number, kErrCommandTimeout);
                QVERIFY2(Err().description.contains(QStringLiteral("statement timeout")),
                         qPrintable(Err().description));
                // The whole time-out, and not far past it (the cap only
                // allows for a stalled machine).
                QVERIFY2(ms >= 1000 && ms < 60000, qPrintable(QString::number(ms)));
            };
            timesOut([&] { return c->beginTransaction(); }, "transaction");
            timesOut([&] { return c->execute(QStringLiteral("INSERT INTO t VALUES (3)")); }, "insert");
            timesOut([&] { return c->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {3}, nullptr); },
                     "insert with a bound value");
            if (!wal)
                timesOut([&] { return c->query(QStringLiteral("SELECT a FROM t")).isOpen(); }, "read");
            else
                QCOMPARE(rows(), QStringLiteral("1,2"));
            QVERIFY2(other.finish(), qPrintable(other.error()));
        }
        QCOMPARE(rows(), QStringLiteral("1,2"));

        // A reader's transaction open on another connection: the commit
        // waits for it to end (rollback journal) and gives up with the
        // time-out, nothing written; WAL lets the commit through.
        DbConnection reader;
        reader.setConnectionString(db.connText());
        QVERIFY(reader.open());
        QVERIFY(reader.execute(QStringLiteral("BEGIN DEFERRED")));
        QCOMPARE(TestDb::firstText(reader, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2"));
        QVERIFY(c->beginTransaction());
        QVERIFY(c->execute(QStringLiteral("INSERT INTO t VALUES (4)")));
        Err().clear();
        QCOMPARE(c->commit(), wal);
        if (!wal) {
            QCOMPARE(Err().number, kErrCommandTimeout);
            c->rollbackAfterFailure();
        }
        QVERIFY(reader.rollback());
        QCOMPARE(rows(), wal ? QStringLiteral("1,2,4") : QStringLiteral("1,2"));
    }

    void failuresCarryNumberAndText()
    {
        DbConnection c;
        Err().clear();
        QVERIFY(!c.execute(QStringLiteral("SELECT 1")));
        QCOMPARE(Err().number, 3704L);
        c.setConnectionString(QString());
        Err().clear();
        QVERIFY(!c.open());
        QVERIFY(Err().number != 0);
        QVERIFY(!Err().description.isEmpty());
        QVERIFY(!c.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDbClient)
#include "tst_dbclient.moc"
