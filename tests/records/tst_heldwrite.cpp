// A form's row written for the store it holds (WriteForHeldStore) while
// another console renames that store, on SQLite (rollback journal and WAL)
// and PostgreSQL: a rename that comes between the hold and the write waits
// for the write and then carries the new row along with the store; the
// write neither fails nor lands under names no store has.
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "records/fdCustData.h"
#include "records/fdCustNote.h"
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

class TestHeldWrite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void renameBetweenHoldAndWrite_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("journal");
        QTest::newRow("sqlite, rollback journal") << int(ScratchDb::SQLite) << QStringLiteral("delete");
        QTest::newRow("sqlite, WAL") << int(ScratchDb::SQLite) << QStringLiteral("wal");
        QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL) << QString();
    }
    void renameBetweenHoldAndWrite()
    {
        QFETCH(int, kind);
        QFETCH(QString, journal);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi ui;
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->isOpen());
        SetDBType(c.get());
        if (!journal.isEmpty())
            QCOMPARE(TestDb::firstText(*c, QStringLiteral("PRAGMA journal_mode = ") + journal), journal);
        c->setCommandTimeout(120);
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("Acme"), QStringLiteral("One")}}));
        const QStringList rename{
            QStringLiteral("UPDATE CustData SET CustName = 'Two' WHERE CorpName = 'Acme' AND CustName = 'One'"),
            QStringLiteral("UPDATE CustNote SET CustName = 'Two' WHERE CorpName = 'Acme' AND CustName = 'One'")};

        // PostgreSQL shows the sessions that wait for a lock.
        DbConnection watcher;
        watcher.setConnectionString(db.connText());
        QVERIFY(watcher.open());
        std::unique_ptr<HeldTransaction> renaming;
        const auto renameWaits = [&] {
            if (kind == ScratchDb::SQLite)
                return renaming->waiting();
            return TestDb::firstText(watcher,
                                     QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                    "current_database() AND wait_event_type = 'Lock'"))
                       .toInt()
                > 0;
        };

        CustNoteRec r;
        r.CorpName = QStringLiteral("Acme");
        r.CustName = QStringLiteral("One");
        r.RecDate = QStringLiteral("2024/01/02");
        r.Note = QStringLiteral("call back");
        r.UserID = QStringLiteral("amy");
        bool renameCame = false;
        Err().clear();
        const HeldWrite written = WriteForHeldStore(
            *c,
            [&] {
                const StoreHeld held = HoldFormStore(*c, r.CorpName, r.CustName, 0);
                // The rename starts now, and the write goes on once the
                // rename waits for a lock, or has run through.
                renaming = kind == ScratchDb::SQLite ? std::make_unique<HeldTransaction>(db.connText(), rename, nullptr)
                                                     : std::make_unique<HeldTransaction>(db.connText(), rename);
                for (QDeadlineTimer cap(60000); !renameCame && !cap.hasExpired(); QThread::msleep(20))
                    renameCame = renameWaits() || renaming->held() || renaming->done();
                return held;
            },
            [&] { return ADD_CustNote(r, *c); });
        QVERIFY(renameCame);
        QVERIFY2(written == HeldWrite::Written, qPrintable(Err().description));
        QVERIFY2(renaming->finish(), qPrintable(renaming->error()));
        QCOMPARE(
            TestDb::firstText(*c, QStringLiteral("SELECT CorpName || '/' || CustName || '/' || Note FROM CustNote")),
            QStringLiteral("Acme/Two/call back"));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("1"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeldWrite)
#include "tst_heldwrite.moc"
