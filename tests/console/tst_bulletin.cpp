// The daily bulletin on SQLite and PostgreSQL: a new day inserts, an
// existing note is updated, empty notes, quotes, the two lists; the same
// under a Republic-of-China display calendar; and the title's edit of a
// day whose note another console deleted or filed meanwhile.
#include "ActingUi.h"
#include "HeldTransaction.h"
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
        QCOMPARE(Bulletin::saveDay(*c, today, d.key, QStringLiteral(" It's on "), kTag).outcome,
                 Bulletin::DaySaved::Done);
        d = Bulletin::findDay(*c, today);
        QVERIFY(d.key > 0);
        QCOMPARE(d.note, QStringLiteral("It's on"));
        QCOMPARE(Bulletin::noteOf(*c, today, QStringLiteral("InitForm")), QStringLiteral("It's on"));
        RecordSet rs = c->query(QStringLiteral(
            "SELECT COUNT(*) FROM Bulletin WHERE DateB = DateE AND FileDate IS NOT NULL AND UpdDate IS NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();

        // An existing note is updated; FileDate stays, UpdDate is set.
        QCOMPARE(Bulletin::saveDay(*c, today, d.key, QString(), kTag).outcome, Bulletin::DaySaved::Done);
        rs = c->query(
            QStringLiteral("SELECT COUNT(*) FROM Bulletin WHERE UpdDate IS NOT NULL AND FileDate IS NOT NULL"));
        QCOMPARE(rs.text(0), QStringLiteral("1"));
        rs.close();
        QCOMPARE(Bulletin::findDay(*c, today).note, QString());
        QCOMPARE(Bulletin::noteOf(*c, today.addDays(1), QStringLiteral("InitForm")), QString());

        // The lists: from a day on, in day order.
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(3), 0, QStringLiteral("later"), kTag).outcome,
                 Bulletin::DaySaved::Done);
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(-70), 0, QStringLiteral("long ago"), kTag).outcome,
                 Bulletin::DaySaved::Done);
        QCOMPARE(Bulletin::saveDay(*c, today.addDays(-10), 0, QStringLiteral("recent"), kTag).outcome,
                 Bulletin::DaySaved::Done);
        QStringList notes;
        for (RecordSet l = c->query(Bulletin::listSql(today)); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"", "later"}));
        notes.clear();
        for (RecordSet l = c->query(Bulletin::listSql(today.addDays(-61))); l.isOpen() && !l.eof(); l.moveNext())
            notes << l.text(1);
        QCOMPARE(notes, QStringList({"recent", "", "later"}));
    }

    void editOfADayChangedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("noteThere"); // the day has a note (舊公告) when the clerk starts
        QTest::addColumn<QString>("meanwhile"); // "", "deleted", "filed", "filed at once"
        QTest::addColumn<bool>("saveAgain"); // 確定 once more in the box shown again
        QTest::addColumn<QStringList>("stored"); // the day's rows afterwards
        QTest::addColumn<bool>("titled"); // the title shows what the clerk typed
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile, over a note", db)
                << kind << true << QString() << false << QStringList{"BullA3"} << true;
            QTest::addRow("%s: nothing meanwhile, a day without a note", db)
                << kind << false << QString() << false << QStringList{"BullA3"} << true;
            QTest::addRow("%s: deleted as the note is typed, then left", db)
                << kind << true << "deleted" << false << QStringList() << false;
            QTest::addRow("%s: deleted as the note is typed, then saved", db)
                << kind << true << "deleted" << true << QStringList{"BullA3"} << true;
            QTest::addRow("%s: filed as the note is typed, then left", db)
                << kind << false << "filed" << false << QStringList{"BullB3"} << false;
            QTest::addRow("%s: filed as the note is typed, then saved over it", db)
                << kind << false << "filed" << true << QStringList{"BullA3"} << true;
            QTest::addRow("%s: deleted and filed anew as the note is typed", db)
                << kind << true << "filed" << false << QStringList{"BullB3"} << false;
            QTest::addRow("%s: filed by a save at the same moment", db)
                << kind << false << "filed at once" << false << QStringList{"BullB3"} << false;
        }
    }
    // The clerk double-clicks the title, picks today and types BullA3;
    // meanwhile another console deletes the day's note, or files its own
    // (BullB3; committed while the box is up, or still being saved when
    // 確定 is pressed). A day is one row: nothing is written over what the
    // clerk did not see, never a second row for the day, the clerk is told
    // (with the other note) and the box comes again with what was typed,
    // saved then over the day as it stands. With nothing done meanwhile
    // the note is stored at once. The title takes the note only once saved.
    void editOfADayChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, noteThere);
        QFETCH(QString, meanwhile);
        QFETCH(bool, saveAgain);
        QFETCH(QStringList, stored);
        QFETCH(bool, titled);
        TOV_SKIP_WITHOUT_PG(kind);
        m_env = std::make_unique<TestEnv>();
        TestEnv& env = *m_env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        const QDate today = QDate::currentDate();
        if (noteThere)
            QCOMPARE(Bulletin::saveDay(*env.central(), today, 0, QStringLiteral("舊公告"), kTag).outcome,
                     Bulletin::DaySaved::Done);
        m_w = StoreRowFixture::mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        const QString title = m_w->lblHead[1]->text();
        if (noteThere)
            QCOMPARE(title, QStringLiteral("舊公告"));

        // The other console's save, as the program sends it.
        const QStringList otherSave{
            KeyLockSQL(env.central()->dialect(), QStringLiteral("Bulletin"), QStringLiteral("DateB"), QuotDate(today)),
            Bulletin::insertSql(today, QStringLiteral("BullB3"))};
        std::unique_ptr<HeldTransaction> atOnce;
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmFgDate"), [&](const UiRequest&) {
            return UiAnswer{true, {{"date", today}, {"text", DBDateDisp(today)}}};
        });
        int asked = 0;
        ui.actions.insert(QStringLiteral("frmInput"), [&](const UiRequest&) {
            if (++asked == 1) {
                if (meanwhile == QLatin1String("deleted"))
                    StoreRowFixture::otherConsole(env, {QStringLiteral("DELETE FROM Bulletin")});
                if (meanwhile == QLatin1String("filed")) {
                    if (noteThere)
                        StoreRowFixture::otherConsole(env, {QStringLiteral("DELETE FROM Bulletin")});
                    StoreRowFixture::otherConsole(env, {otherSave.last()});
                }
                if (meanwhile == QLatin1String("filed at once")) {
                    // Held until this console's save waits for it.
                    atOnce = kind == ScratchDb::SQLite
                        ? std::make_unique<HeldTransaction>(env.centralConnText(), QStringList{otherSave.last()},
                                                            env.central())
                        : std::make_unique<HeldTransaction>(env.centralConnText(), otherSave);
                    // Its thread runs the statements; nothing of this
                    // console's runs meanwhile, as a box is up.
                    if (!atOnce->waitHeld())
                        return UiAnswer{};
                }
                return UiAnswer{true, {{"text", QStringLiteral("BullA3")}}};
            }
            return saveAgain ? UiAnswer{true, {{"text", QStringLiteral("BullA3")}}} : UiAnswer{};
        });
        QTest::mouseDClick(m_w->lblHead[1], Qt::LeftButton);
        if (atOnce) {
            QVERIFY2(atOnce->finish(), qPrintable(atOnce->error()));
        }

        QStringList rows;
        RecordSet rs = env.central()->query(QStringLiteral("SELECT BNote FROM Bulletin"));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            rows << rs.text(0);
        rs.close();
        QCOMPARE(rows, stored);
        QCOMPARE(m_w->lblHead[1]->text(), titled ? QStringLiteral("BullA3") : title);
        QStringList warnings;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("warning"))
                warnings << r.args.value(QStringLiteral("text")).toString();
        if (meanwhile.isEmpty()) {
            QCOMPARE(asked, 1);
            QCOMPARE(warnings, QStringList());
            return;
        }
        QCOMPARE(warnings,
                 QStringList{meanwhile == QLatin1String("deleted")
                                 ? QStringLiteral("找不到此日的公告(可能已被他人刪除),公告未存檔,請重新輸入")
                                 : Bulletin::takenText(QStringLiteral("BullB3"))});
        // The box again, with what the clerk typed.
        QCOMPARE(asked, 2);
        QList<UiRequest> boxes;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmInput"))
                boxes << r;
        QCOMPARE(boxes.value(1).args.value(QStringLiteral("default")).toString(), QStringLiteral("BullA3"));
    }

private:
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

QTEST_MAIN(TestBulletin)
#include "tst_bulletin.moc"
