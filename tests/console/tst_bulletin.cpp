// The daily bulletin on SQLite and PostgreSQL: a new day inserts, an
// existing note is updated, empty notes, quotes, the two lists; the same
// under a Republic-of-China display calendar.
#include "app/Globals.h"
#include "console/Bulletin.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QTest>

class TestBulletin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { gCalendar = QStringLiteral("YYYY/MM/DD"); }

    void texts()
    {
        Dialect d;
        const QDate day(2024, 5, 1);
        QCOMPARE(Bulletin::updateSql(QStringLiteral("O'Neil"), 7),
                 QStringLiteral("Update Bulletin Set BNote = 'O''Neil' , UpdDate = getdate()  Where RNo = 7"));
        QVERIFY(Bulletin::insertSql(day, QStringLiteral("x"))
                    .startsWith(QStringLiteral("INSERT INTO Bulletin ( DateB, DateE, BNote, FileDate ) values  ( ")));
        QVERIFY(Bulletin::insertSql(day, QStringLiteral("x")).endsWith(QStringLiteral(", 'x', getdate() ) ")));
        QVERIFY(Bulletin::listSql(day).startsWith(
            QStringLiteral("Select DateB, BNote, FileDate  From Bulletin Where DateB >= ")));
        QVERIFY(Bulletin::listSql(day).endsWith(QStringLiteral("   Order By DateB ")));
        QVERIFY(Bulletin::findDaySql(day).contains(QStringLiteral("2024/05/01")));
    }

    void days_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("calendar");
        QTest::newRow("sqlite") << int(ScratchDb::SQLite) << "YYYY/MM/DD";
        QTest::newRow("sqlite, ROC calendar") << int(ScratchDb::SQLite) << "CC/MM/DD";
        QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL) << "YYYY/MM/DD";
        QTest::newRow("postgresql, ROC calendar") << int(ScratchDb::PostgreSQL) << "CC/MM/DD";
    }
    void days()
    {
        QFETCH(int, kind);
        QFETCH(QString, calendar);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        gCalendar = calendar;
        const QDate today(2024, 5, 1);

        // A new day inserts one row with DateB = DateE.
        Bulletin::DayNote d = Bulletin::findDay(*c, today);
        QVERIFY(d.ok);
        QCOMPARE(d.key, 0);
        QVERIFY(Bulletin::saveDay(*c, today, d.key, QStringLiteral(" It's on ")));
        d = Bulletin::findDay(*c, today);
        QVERIFY(d.key > 0);
        QCOMPARE(d.note, QStringLiteral("It's on"));
        QCOMPARE(Bulletin::noteOf(*c, today, QStringLiteral("InitForm")), QStringLiteral("It's on"));
        RecordSet rs = c->query(QStringLiteral(
            "SELECT COUNT(*) FROM Bulletin WHERE DateB = DateE AND FileDate IS NOT NULL AND UpdDate IS NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();

        // An existing note is updated; FileDate stays, UpdDate is set.
        QVERIFY(Bulletin::saveDay(*c, today, d.key, QString()));
        rs = c->query(
            QStringLiteral("SELECT COUNT(*) FROM Bulletin WHERE UpdDate IS NOT NULL AND FileDate IS NOT NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();
        QCOMPARE(Bulletin::findDay(*c, today).note, QString());
        QCOMPARE(Bulletin::noteOf(*c, today.addDays(1), QStringLiteral("InitForm")), QString());

        // The lists: from a day on, in day order.
        QVERIFY(Bulletin::saveDay(*c, today.addDays(3), 0, QStringLiteral("later")));
        QVERIFY(Bulletin::saveDay(*c, today.addDays(-70), 0, QStringLiteral("long ago")));
        QVERIFY(Bulletin::saveDay(*c, today.addDays(-10), 0, QStringLiteral("recent")));
        QStringList notes;
        for (RecordSet l = c->query(Bulletin::listSql(today)); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"", "later"}));
        notes.clear();
        for (RecordSet l = c->query(Bulletin::listSql(today.addDays(-61))); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"recent", "", "later"}));
    }
};

QTEST_MAIN(TestBulletin)
#include "tst_bulletin.moc"
