/*
 * Checks how numbers are drawn from a series, how codes and parameters are looked up and how the
 * application log is written, first as plain texts and then on real databases. The text tests need
 * no connection. drawSeries() and lookupsAndLog() run once per database kind, open a scratch
 * central database through TestEnv and then prepare or read rows through the global gConn. Two
 * tests bring in a second party: a transaction that holds the SQLite file, and a pair of helper
 * processes that draw from one series at once.
 */
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/basADODB.h"
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

// Number series, code and parameter lookups, the application log.
class TestNumbers : public QObject {
    Q_OBJECT


private Q_SLOTS:
    // The number is padded to three digits behind a dash; from 1000 on the dash goes, so
    // 240101-999 is followed by 2401011000, still ten characters, and 12345 gives eleven.
    void numberText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "240101-001";
        QTest::newRow("999") << 999 << "240101-999";
        QTest::newRow("1000") << 1000 << "2401011000";
        QTest::newRow("12345") << 12345 << "24010112345";
    }
    void numberText()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(NumberText(QStringLiteral("240101"), number), text);
    }

    void wayByDialect()
    {
        QCOMPARE(NumberWayFor(DialectForKey(QStringLiteral("SQLOLED"))), NumberWay::StoredProcedure);
        QCOMPARE(NumberWayFor(DialectForKey(QStringLiteral("POSTGRE"))), NumberWay::PgFunction);
        QCOMPARE(NumberWayFor(DialectForKey(QStringLiteral("MICROSO"))), NumberWay::NumberTable);
        // SQLite cannot run a stored procedure: it draws from the table.
        QCOMPARE(NumberWayFor(DialectForKey(QStringLiteral("SQLITE3"))), NumberWay::NumberTable);
    }

    void statementTexts()
    {
        QCOMPARE(SQL_getnonext(QStringLiteral("O"), QStringLiteral("240101")),
                 QStringLiteral("Select * From getnonext( 'O', '240101' )"));
        QCOMPARE(SQL_getCodeDscp(QStringLiteral("APID"), QStringLiteral("01"), QStringLiteral("MS_SQL")),
                 QStringLiteral("Select *  from xxCODE  WHERE CodeType = 'APID'   AND Code = '01'"));
        // For PG_SQL both sides are in capitals: the column through upper(), the argument already
        // in the text, so apid is sent as 'APID'. The MS_SQL text leaves the column bare.
        QCOMPARE(SQL_getCodeDscp(QStringLiteral("apid"), QStringLiteral("01"), QStringLiteral("PG_SQL")),
                 QStringLiteral("Select *  from xxCODE  WHERE upper(CodeType) = 'APID'   AND Code = '01'"));
        QCOMPARE(SQL_getParamValue(QStringLiteral("OrderAmtLimit"), QStringLiteral("PG_SQL")),
                 QStringLiteral("Select *  from xxPARAM WHERE upper(ParamID) = 'ORDERAMTLIMIT'"));
        // The invalid QVariant is the remark: the Remark column and its value both drop out of the
        // statement, while the next case, with a remark, has them. The quote in a'b is doubled,
        // and the time function goes in unquoted so that the server evaluates it.
        QCOMPARE(SQL_WriteAPLog(QStringLiteral("TOV"), QStringLiteral("DeleteStore"), QStringLiteral("a'b"), QVariant(),
                                QStringLiteral("u1"), QStringLiteral("PC1"), QStringLiteral("now()")),
                 QStringLiteral("INSERT INTO xxAPLOG (  UserID,  LoginWS,  ProgID,  ActionID,  LogMsg,  FileDate  ) "
                                "VALUES ( 'u1', 'PC1', 'TOV', 'DeleteStore', 'a''b', now()) "));
        QCOMPARE(SQL_WriteAPLog(QStringLiteral("TOV"), QStringLiteral("X"), QStringLiteral("m"), QStringLiteral("r"),
                                QStringLiteral("u1"), QStringLiteral("PC1"), QStringLiteral("getDate()")),
                 QStringLiteral("INSERT INTO xxAPLOG (  UserID,  LoginWS,  ProgID,  ActionID,  LogMsg,  Remark,  FileDate  ) "
                                "VALUES ( 'u1', 'PC1', 'TOV', 'X', 'm', 'r', getDate()) "));
    }

    void drawSeries_data() { TestDb::addDatabaseRows(); }
    void drawSeries()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        long n = 0;
        QString text;
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
        QCOMPARE(n, 1L);
        QCOMPARE(text, QStringLiteral("240101-001"));
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
        QCOMPARE(n, 2L);
        QCOMPARE(text, QStringLiteral("240101-002"));
        // Another period and another series start at 1 again.
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240102"), n, text));
        QCOMPARE(text, QStringLiteral("240102-001"));
        // A null series code is a series of its own: it starts at 1 although O has already given 1
        // and 2 for the same period.
        QVERIFY(getXXNo(QString(), QStringLiteral("240101"), n, text));
        QCOMPARE(n, 1L);
        // Past 999 the text has four digits.
        QVERIFY(gConn->execute(QStringLiteral("UPDATE xxNO SET NoNext = 999 WHERE NoCode = 'O' AND NoBy = '240101'")));
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
        QCOMPARE(text, QStringLiteral("240101-999"));
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
        QCOMPARE(text, QStringLiteral("2401011000"));
    }

    // SQLite: another program holds the file past the command time-out. The
    // draw waits the time-out once, not once per retry, records the
    // time-out in the error file, and writes no row (the application log
    // row would wait for the same lock again); let go, the series goes on.
    void drawUnderAnotherProgramsLock_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
        QTest::newRow("WAL") << QStringLiteral("wal");
    }
    void drawUnderAnotherProgramsLock()
    {
        QFETCH(QString, journal);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::SQLite), qPrintable(env.error()));
        QCOMPARE(TestDb::firstText(*gConn, QStringLiteral("PRAGMA journal_mode = ") + journal), journal);
        // With one second, a single wait takes at least 1000 ms while fifty would take about 50 s,
        // well past the 20 s limit checked below.
        gConn->setCommandTimeout(1);
        long n = 0;
        QString text;
        {
            HeldTransaction other(env.centralConnText(), {}, nullptr);
            // The lock may not be held yet when the constructor returns. done() ends the wait
            // early if taking it fails; the next line then tells the two apart and shows the
            // error.
            QTRY_VERIFY_WITH_TIMEOUT(other.held() || other.done(), 30000);
            QVERIFY2(other.held(), qPrintable(other.error()));
            QElapsedTimer waited;
            waited.start();
            QVERIFY(!getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
            const qint64 ms = waited.elapsed();
            // Fifty tries would take fifty time-outs.
            QVERIFY2(ms >= 1000 && ms < 20000, qPrintable(QString::number(ms)));
            QCOMPARE(Err().number, kErrCommandTimeout);
            QVERIFY2(other.finish(), qPrintable(other.error()));
        }
        QFile errors(gErrFile);
        QVERIFY(errors.open(QIODevice::ReadOnly));
        QVERIFY(errors.readAll().contains("57014"));
        QCOMPARE(TestDb::firstText(*gConn, QStringLiteral("SELECT COUNT(*) FROM xxAPLOG")), QStringLiteral("0"));
        // No series row was left behind, so the draw that follows starts at 001 and not at 002.
        QCOMPARE(TestDb::firstText(*gConn, QStringLiteral("SELECT COUNT(*) FROM xxNO")), QStringLiteral("0"));
        QVERIFY(getXXNo(QStringLiteral("O"), QStringLiteral("240101"), n, text));
        QCOMPARE(text, QStringLiteral("240101-001"));
    }

    // Two consoles drawing from one series at once get distinct numbers.
    void concurrentDraws_data() { TestDb::addDatabaseRows(); }
    // Separate processes share nothing in memory, so only the database can keep their numbers
    // apart.
    void concurrentDraws()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/core_helper_drawnumbers");
        QProcess a, b;
        const QStringList args{db.connText(), QStringLiteral("1000"), QStringLiteral("BILL"), QStringLiteral("202405")};
        a.start(helper, args);
        b.start(helper, args);
        QVERIFY(a.waitForFinished(240000));
        QVERIFY(b.waitForFinished(240000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<QString> seen;
        const QStringList lines = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2000);
        // The number is the part of the line before the first space; one given twice would fall
        // together in the set and leave fewer than 2000 entries for the 2000 lines.
        for (const QString& l : lines)
            seen.insert(l.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(seen.size(), 2000);
        QVERIFY(seen.contains(QStringLiteral("1")) && seen.contains(QStringLiteral("2000")));
    }

    void lookupsAndLog_data() { TestDb::addDatabaseRows(); }
    void lookupsAndLog()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        ScriptedUi& ui = env.ui();
        // The schema may come with rows of this code type, so both spellings are removed first;
        // otherwise a seeded 01 could answer in place of the row added below.
        QVERIFY(gConn->execute(QStringLiteral("DELETE FROM xxCODE WHERE CodeType IN ('APID', 'apid')")));
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('apid', '01', '前台', 'r1')")));
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamName, ParamValue) VALUES ('OrderAmtLimit', 'n', '2000')")));
        QVERIFY(gConn->execute(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamName, ParamValue) VALUES ('Empty', 'n', '')")));

        QString dscp, remark;
        // The code type is found in any letter case: the code table compares
        // it so (a special price's company is kept in it), and PostgreSQL's
        // statement compares it in capitals besides.
        QVERIFY(getCodeDscp(QStringLiteral("APID"), QStringLiteral("01"), dscp, &remark));
        QVERIFY(getCodeDscp(QStringLiteral("apid"), QStringLiteral("01"), dscp, &remark));
        QCOMPARE(dscp, QStringLiteral("前台"));
        QCOMPARE(remark, QStringLiteral("r1"));
        // A code that is not found leaves the caller's text as it was, so a default set before the
        // call survives. The remark pointer may be left out, as here.
        dscp = QStringLiteral("kept");
        QVERIFY(!getCodeDscp(QStringLiteral("apid"), QStringLiteral("02"), dscp));
        QCOMPARE(dscp, QStringLiteral("kept"));

        QString value;
        QVERIFY(getParamValue(QStringLiteral("OrderAmtLimit"), value));
        QCOMPARE(value, QStringLiteral("2000"));
        // Unlike a missing code, an empty parameter clears the caller's text: the call returns
        // false and "x" becomes an empty string, although the row exists.
        value = QStringLiteral("x");
        QVERIFY(!getParamValue(QStringLiteral("Empty"), value));
        QCOMPARE(value, QString());
        QVERIFY(!getParamValue(QStringLiteral("Missing"), value));

        // WriteAPLog() has no argument for the user or the workstation, so these globals must be
        // set before it is called; the row read back below holds staff1 from here.
        gUserID = QStringLiteral("staff1");
        gWSName = QStringLiteral("PC1");
        WriteAPLog(QStringLiteral("TOV"), QStringLiteral("UpdateCustName"), QStringLiteral("O'Neil 店"));
        WriteAPLog(QStringLiteral("TOV"), QStringLiteral("DeleteStore"), QStringLiteral("m"), QStringLiteral("備註"));
        RecordSet rs = gConn->query(QStringLiteral("SELECT LogMsg, Remark, UserID, LoginWS, FileDate FROM xxAPLOG ORDER BY RNo"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(0), QStringLiteral("O'Neil 店"));
        QCOMPARE(rs.text(2), QStringLiteral("staff1"));
        QVERIFY(!rs.text(4).isEmpty());
        rs.moveNext();
        QCOMPARE(rs.text(1), QStringLiteral("備註"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
