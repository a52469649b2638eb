// The daily bulletin on SQLite and PostgreSQL: a new day inserts, an
// existing note is updated, empty notes, quotes, the two lists; the same
// under a Republic-of-China display calendar; and the title's edit of a
// note another console deleted meanwhile.
#include "ActingUi.h"
#include "StoreRowFixture.h"
#include "app/Globals.h"
#include "console/Bulletin.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"
#include "dialogs/MainForm.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QLabel>
#include <QTest>

namespace {
const QString kTag = QStringLiteral("tst_bulletin");
}

class TestBulletin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gMainForm = nullptr;
        delete m_w;
        m_w = nullptr;
        m_env.reset();
    }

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
        QCOMPARE(Bulletin::saveDay(*c, today, d.key, QStringLiteral(" It's on "), kTag), RowOutcome::Done);
        d = Bulletin::findDay(*c, today);
        QVERIFY(d.key > 0);
        QCOMPARE(d.note, QStringLiteral("It's on"));
        QCOMPARE(Bulletin::noteOf(*c, today, QStringLiteral("InitForm")), QStringLiteral("It's on"));
        RecordSet rs = c->query(QStringLiteral(
            "SELECT COUNT(*) FROM Bulletin WHERE DateB = DateE AND FileDate IS NOT NULL AND UpdDate IS NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();

        // An existing note is updated; FileDate stays, UpdDate is set.
        QCOMPARE(Bulletin::saveDay(*c, today, d.key, QString(), kTag), RowOutcome::Done);
        rs = c->query(
            QStringLiteral("SELECT COUNT(*) FROM Bulletin WHERE UpdDate IS NOT NULL AND FileDate IS NOT NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();
        QCOMPARE(Bulletin::findDay(*c, today).note, QString());
        QCOMPARE(Bulletin::noteOf(*c, today.addDays(1), QStringLiteral("InitForm")), QString());

        // The lists: from a day on, in day order.
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(3), 0, QStringLiteral("later"), kTag), RowOutcome::Done);
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(-70), 0, QStringLiteral("long ago"), kTag), RowOutcome::Done);
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(-10), 0, QStringLiteral("recent"), kTag), RowOutcome::Done);
        QStringList notes;
        for (RecordSet l = c->query(Bulletin::listSql(today)); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"", "later"}));
        notes.clear();
        for (RecordSet l = c->query(Bulletin::listSql(today.addDays(-61))); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"recent", "", "later"}));
    }

    void editOfANoteDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleted");
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile", db) << kind << false;
            QTest::addRow("%s: deleted as the note is typed", db) << kind << true;
        }
    }
    // The clerk double-clicks the title, picks today and types a new note
    // over today's; meanwhile another console deletes today's note. Nothing
    // is written, the title keeps what it showed, and the clerk is told.
    // With nothing done meanwhile the note is stored and takes the title.
    void editOfANoteDeletedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, deleted);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env = std::make_unique<TestEnv>();
        TestEnv& env = *m_env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        const QDate today = QDate::currentDate();
        QCOMPARE(Bulletin::saveDay(*env.central(), today, 0, QStringLiteral("舊公告"), kTag), RowOutcome::Done);
        m_w = StoreRowFixture::mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("舊公告"));

        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmFgDate"), [&](const UiRequest&) {
            return UiAnswer{true, {{"date", today}, {"text", DBDateDisp(today)}}};
        });
        ui.actions.insert(QStringLiteral("frmInput"), [&](const UiRequest&) {
            if (deleted)
                StoreRowFixture::otherConsole(env, {QStringLiteral("DELETE FROM Bulletin")});
            return UiAnswer{true, {{"text", QStringLiteral("新公告")}}};
        });
        QTest::mouseDClick(m_w->lblHead[1], Qt::LeftButton);
        QCOMPARE(ui.count(QStringLiteral("frmInput")), 1);

        RecordSet rs = env.central()->query(QStringLiteral("SELECT BNote FROM Bulletin"));
        QStringList stored;
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            stored << rs.text(0);
        rs.close();
        QStringList warnings;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("warning"))
                warnings << r.args.value(QStringLiteral("text")).toString();
        if (!deleted) {
            QCOMPARE(stored, QStringList{QStringLiteral("新公告")});
            QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("新公告"));
            QCOMPARE(warnings, QStringList());
            return;
        }
        QCOMPARE(stored, QStringList());
        QCOMPARE(m_w->lblHead[1]->text(), QStringLiteral("舊公告"));
        QCOMPARE(warnings, QStringList{QStringLiteral("找不到此日的公告(可能已被他人刪除),公告未存檔,請重新輸入")});
    }

private:
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

QTEST_MAIN(TestBulletin)
#include "tst_bulletin.moc"
