// 客戶備註 opened from a store row of the main window while another console
// renames the stores, on SQLite and PostgreSQL: the window shows and changes
// the notes of the row's store only. A row read before another console gave
// its names to another store opens on no notes, and a correction, 刪除, 移動
// or TV6 after the store lost its names while the window was open does
// nothing, the clerk told, the typed text kept; so does a correction, 刪除
// or 移動 of a note another console deleted while the window was open.
#include "ActingUi.h"
#include "GridClicks.h"
#include "StoreRowFixture.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "service/CustNoteSql.h"
#include "service/ServiceOpeners.h"
#include "service/fmCustNote.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace StoreList;

namespace {
// S01's and S02's names swapped as the console's rename does it: each
// store's notes go with it.
const QStringList kSwap{
    QStringLiteral("UPDATE CustData SET CustName = 'x' WHERE CustName = 'S01'"),
    QStringLiteral("UPDATE CustNote SET CustName = 'x' WHERE CustName = 'S01'"),
    QStringLiteral("UPDATE CustData SET CustName = 'S01' WHERE CustName = 'S02'"),
    QStringLiteral("UPDATE CustNote SET CustName = 'S01' WHERE CustName = 'S02'"),
    QStringLiteral("UPDATE CustData SET CustName = 'S02' WHERE CustName = 'x'"),
    QStringLiteral("UPDATE CustNote SET CustName = 'S02' WHERE CustName = 'x'"),
};
// S01 deleted (its notes kept under its names) and a new store filed as S01.
const QStringList kFileAgain{
    QStringLiteral("DELETE FROM CustData WHERE CustName = 'S01'"),
    QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('大同', 'S01', 4)"),
};
const QString kStoreGone = QStringLiteral("找不到此客戶(名稱可能已被他人修改或已刪除)");

void addMeanwhile()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("meanwhile");
}
} // namespace

class TestCustNoteRows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void staleRowOpensOnNoNotes_data();
    void staleRowOpensOnNoNotes();
    void writesOfAStoreGoneWhileOpen_data();
    void writesOfAStoreGoneWhileOpen();
    void changesOfANoteGoneWhileOpen_data();
    void changesOfANoteGoneWhileOpen();

private:
    // Stores S01 to S03 of 大同, a note each (S01's and S02's with a
    // remote-desktop ID), and the main window with S01's row clicked.
    bool open(int kind);
    // Every note as "company/store/type/note", in key order.
    QStringList notes();
    // The texts of every box the clerk was shown.
    static QStringList boxTexts(const ActingUi& ui);
    // 客戶備註 opened by its button on S01's row; once it lists S01's note,
    // meanwhile runs (another console's work), then the clerk types a
    // correction over the note and presses Enter (waiting until taken says
    // so), or presses 刪除, 移動 (to the next type) or TV6 on it.
    struct ClerkRun {
        bool came = false; // the clerk's turn came
        QString listed; // S01's note as listed
        QStringList afterMeanwhile; // notes() once meanwhile was done
        QString cell; // the note's cell after the action
    };
    ClerkRun actOnListedNote(ActingUi& ui, const QString& action, const std::function<void()>& meanwhile,
                             const std::function<bool(const ClerkRun&)>& taken);
    CustomerPage* page() const { return m_w->page0; }
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
};

void TestCustNoteRows::init()
{
    m_env = std::make_unique<TestEnv>();
    gUserID = QStringLiteral("tester");
    SetOperatorName(QStringLiteral("amy"));
}

void TestCustNoteRows::cleanup()
{
    FormOpeners::clear();
    gMainForm = nullptr;
    delete m_w;
    m_w = nullptr;
    m_env.reset();
}

bool TestCustNoteRows::open(int kind)
{
    if (!m_env->openCentral(ScratchDb::Kind(kind)))
        return false;
    DbConnection& c = *m_env->central();
    for (int i = 1; i <= 3; ++i) {
        if (!c.execute(
                QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('大同', 'S0%1', %1)").arg(i))
            || !c.execute(QStringLiteral("INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID, NoteType) "
                                         "VALUES ('大同', 'S0%1', '2024/01/02', 'S0%1 TV:%2', 'amy', '')")
                              .arg(i)
                              .arg(QString(9, QChar(u'0' + i)))))
            return false;
    }
    FormOpeners::clear();
    Service::registerOpeners();
    m_w = StoreRowFixture::mainWindow();
    return StoreRowFixture::clickStoreRow(m_w, QStringLiteral("大同"), QStringLiteral("S01"));
}


QStringList TestCustNoteRows::notes()
{
    QStringList out;
    RecordSet rs = m_env->central()->query(
        QStringLiteral("SELECT CorpName || '/' || CustName || '/' || COALESCE(NoteType, '') || '/' || Note "
                       "FROM CustNote ORDER BY RNo"));
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        out << rs.text(0);
    return out;
}

QStringList TestCustNoteRows::boxTexts(const ActingUi& ui)
{
    QStringList out;
    for (const UiRequest& r : ui.requests)
        for (const char* arg : {"text", "msg"})
            if (r.args.contains(QLatin1String(arg)))
                out << r.args.value(QLatin1String(arg)).toString();
    return out;
}

void TestCustNoteRows::staleRowOpensOnNoNotes_data()
{
    addMeanwhile();
    QTest::addColumn<bool>("byButton"); // 客戶備註 pressed, else the window opened with the row's store by another way
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const bool byButton : {true, false}) {
            const char* how = byButton ? "客戶備註" : "opened with the row's store";
            QTest::addRow("%s, %s: S01's and S02's names swapped", db, how) << kind << kSwap << byButton;
            QTest::addRow("%s, %s: S01 deleted and filed again", db, how) << kind << kFileAgain << byButton;
        }
    }
}

// S01's row was read; another console then gave its names to another store.
// 客戶備註 lists none of that store's notes: the clerk is told the store is
// gone, and no note of any store changes.
void TestCustNoteRows::staleRowOpensOnNoNotes()
{
    QFETCH(int, kind);
    QFETCH(QStringList, meanwhile);
    QFETCH(bool, byButton);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));
    const CurrentStore row = page()->selectedStore();
    QVERIFY(row.rNo > 0);
    StoreRowFixture::otherConsole(*m_env, meanwhile);
    const QStringList before = notes();

    ActingUi ui;
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    QStringList listed; // what a window that came up showed, then left
    bool clerkCame = false;
    QTimer::singleShot(0, this, [&] {
        clerkCame = true;
        auto* form = qobject_cast<fmCustNote*>(QApplication::activeModalWidget());
        if (!form)
            return;
        const GridModel& m = *form->fgNote[0]->grid();
        for (int r = 1; r < m.rows(); ++r)
            listed << m.textMatrix(r, 3);
        QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    });
    if (byButton)
        QTest::mouseClick(page()->cmdCustNote, Qt::LeftButton);
    else
        OpenForm(QStringLiteral("fmCustNote.ShowForm"), row);
    QTRY_VERIFY(clerkCame);

    QCOMPARE(listed, QStringList());
    const QStringList boxes = boxTexts(ui);
    QVERIFY2(!boxes.filter(kStoreGone).isEmpty(), qPrintable(boxes.join(u'|')));
    QCOMPARE(notes(), before);
}

void TestCustNoteRows::writesOfAStoreGoneWhileOpen_data()
{
    addMeanwhile();
    QTest::addColumn<QString>("action");
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const char* action : {"correction", "刪除", "移動", "TV6"}) {
            QTest::addRow("%s, %s: names swapped", db, action) << kind << kSwap << QString::fromUtf8(action);
            QTest::addRow("%s, %s: deleted and filed again", db, action)
                << kind << kFileAgain << QString::fromUtf8(action);
        }
    }
}

// 客戶備註 opened on S01's row lists S01's note; another console then gives
// S01's names to another store. A correction typed over the note, 刪除 or
// 移動 (to ZEV) of it, confirmed, writes nothing: the clerk is told the
// store is gone, and the typed text stays in its cell; TV6 starts no
// remote desktop with the note's ID.
void TestCustNoteRows::writesOfAStoreGoneWhileOpen()
{
    QFETCH(int, kind);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, action);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));

    ActingUi ui;
    const ClerkRun run = actOnListedNote(
        ui, action, [&] { StoreRowFixture::otherConsole(*m_env, meanwhile); },
        [&](const ClerkRun&) { return !ui.notices().isEmpty(); });
    QVERIFY(run.came);
    const QString& listed = run.listed;
    const QStringList& afterMeanwhile = run.afterMeanwhile;
    const QString& cell = run.cell;

    QCOMPARE(listed, QStringLiteral("S01 TV:111111111"));
    QCOMPARE(notes(), afterMeanwhile);
    QCOMPARE(ui.count(QStringLiteral("frmInput")), 0); // no remote-desktop ID asked for
    if (action == QLatin1String("TV6")) {
        const QStringList boxes = boxTexts(ui);
        QVERIFY2(!boxes.filter(kStoreGone).isEmpty(), qPrintable(boxes.join(u'|')));
        QCOMPARE(cell, listed);
        return;
    }
    QCOMPARE(ui.notices().value(0), CustNoteSql::storeGoneMessage());
    QCOMPARE(cell, action == QLatin1String("correction") ? QStringLiteral("changed") : listed);
}

TestCustNoteRows::ClerkRun TestCustNoteRows::actOnListedNote(ActingUi& ui, const QString& action,
                                                             const std::function<void()>& meanwhile,
                                                             const std::function<bool(const ClerkRun&)>& taken)
{
    ui.actions.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
    ClerkRun run;
    QTimer::singleShot(0, this, [&] {
        run.came = true;
        auto* form = qobject_cast<fmCustNote*>(QApplication::activeModalWidget());
        if (!form)
            return;
        const auto leave = qScopeGuard([form] {
            if (form->isVisible())
                QTest::mouseClick(form->cmdExit, Qt::LeftButton);
        });
        // The keys go where the clerk looks once the window is in front.
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form);
        FlexGrid* g = form->fgNote[0];
        run.listed = g->textMatrix(1, 3);
        meanwhile();
        run.afterMeanwhile = notes();
        if (action == QLatin1String("correction")) {
            QWidget* editor = TypeOverCell(g, 1, 3, QStringLiteral("changed"));
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(taken(run), 10000);
        } else {
            ClickGridCell(g, 1, 3);
            if (action == QStringLiteral("移動")) {
                form->cboNoteType->setFocus();
                QTest::keyClick(form->cboNoteType, Qt::Key_Down);
                QCOMPARE(form->cboNoteType->currentIndex(), 1);
            }
            QPushButton* button = action == QStringLiteral("刪除") ? form->cmdDelete
                : action == QStringLiteral("移動")                 ? form->cmdMove
                                                                   : form->cmdTV6;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        run.cell = g->textMatrix(1, 3);
    });
    QTest::mouseClick(page()->cmdCustNote, Qt::LeftButton);
    run.came = QTest::qWaitFor([&] { return run.came; }, 10000);
    return run;
}

void TestCustNoteRows::changesOfANoteGoneWhileOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("action");
    for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
        const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
        for (const char* action : {"correction", "刪除", "移動"}) {
            QTest::addRow("%s, %s: nothing meanwhile", db, action) << kind << false << QString::fromUtf8(action);
            QTest::addRow("%s, %s: the note deleted", db, action) << kind << true << QString::fromUtf8(action);
        }
    }
}

// 客戶備註 opened on S01's row lists S01's note; another console then
// deletes that note. A correction typed over it, 刪除 or 移動 (to ZEV) of
// it, confirmed, writes nothing anywhere: the clerk is told the note is
// gone; the correction stays in its cell, and after 刪除 or 移動 the list
// shows the notes as they are. With nothing done meanwhile each is written.
void TestCustNoteRows::changesOfANoteGoneWhileOpen()
{
    QFETCH(int, kind);
    QFETCH(bool, deleted);
    QFETCH(QString, action);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(open(kind), qPrintable(m_env->error()));

    ActingUi ui;
    const ClerkRun run = actOnListedNote(
        ui, action,
        [&] {
            if (deleted)
                StoreRowFixture::otherConsole(*m_env, {QStringLiteral("DELETE FROM CustNote WHERE CustName = 'S01'")});
        },
        [&](const ClerkRun& r) { return deleted ? !ui.notices().isEmpty() : notes() != r.afterMeanwhile; });
    QVERIFY(run.came);
    const QString& listed = run.listed;
    const QStringList& afterMeanwhile = run.afterMeanwhile;
    const QString& cell = run.cell;

    const QString s01 = QStringLiteral("大同/S01//S01 TV:111111111");
    QCOMPARE(listed, QStringLiteral("S01 TV:111111111"));
    QCOMPARE(ui.count(QStringLiteral("frmSure")), action == QLatin1String("correction") ? 0 : 1);
    if (!deleted) {
        QStringList written = afterMeanwhile;
        const qsizetype at = written.indexOf(s01);
        QVERIFY(at >= 0);
        if (action == QLatin1String("correction"))
            written[at] = QStringLiteral("大同/S01//changed");
        else if (action == QStringLiteral("移動"))
            written[at] = QStringLiteral("大同/S01/ZEV/S01 TV:111111111");
        else
            written.removeAt(at);
        QCOMPARE(notes(), written);
        QCOMPARE(ui.notices(), QStringList());
        return;
    }
    QVERIFY(!afterMeanwhile.contains(s01));
    QCOMPARE(notes(), afterMeanwhile);
    // Leaving the window tries a refused correction again, and says why again.
    QStringList told = ui.notices();
    told.removeDuplicates();
    QCOMPARE(told, QStringList{CustNoteSql::noteGoneMessage()});
    QCOMPARE(cell, action == QLatin1String("correction") ? QStringLiteral("changed") : QString());
}

QTEST_MAIN(TestCustNoteRows)
#include "tst_custnoterows.moc"
