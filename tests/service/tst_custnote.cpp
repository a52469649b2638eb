// Customer notes on SQLite and PostgreSQL: loads per type, the edit check
// and store, the entry rows, delete and move, the recorder and the merge
// switch kept per user.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/RealUi.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmMsg.h"
#include "service/CustNoteSql.h"
#include "service/fmCustNote.h"
#include "records/fdCustNote.h"
#include "ActingUi.h"
#include "HeldTransaction.h"
#include "QueuedClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "WindowSystemMouse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// The central database of the test's environment, as gConn.
struct Fixture {
    TestEnv& env;
    bool ok = false;
    DbConnection* conn = nullptr;
    // Store S1 of company A is in the register: its notes are written.
    Fixture(TestEnv& e, int kind) : env(e), ok(e.openCentral(ScratchDb::Kind(kind))), conn(e.central())
    {
        ok = ok && conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S1')"));
    }
    void note(const QString& corp, const QString& store, const QString& text, const QString& type,
              const QString& date = QStringLiteral("2024/01/02"))
    {
        const QString t = type == QLatin1String("NULL") ? type : Quot(type);
        QVERIFY(
            conn->execute(QStringLiteral("INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID, NoteType) "
                                         "VALUES (%1, %2, %3, %4, 'amy', %5)")
                              .arg(Quot(corp), Quot(store), Quot(date), Quot(text), t)));
    }
    QString one(const QString& sql) { return TestDb::firstText(*conn, sql); }
    // The notes stored with their types ("note/type"), in the order they were entered.
    QStringList notesWithTypes()
    {
        QStringList all;
        for (RecordSet rs = conn->query(QStringLiteral("SELECT Note, NoteType FROM CustNote ORDER BY RNo")); !rs.eof();
             rs.moveNext())
            all << rs.text(0) + QLatin1Char('/') + rs.text(1);
        return all;
    }
    // The notes stored, in the order they were entered.
    QStringList notes()
    {
        QStringList all;
        for (RecordSet rs = conn->query(QStringLiteral("SELECT Note FROM CustNote ORDER BY RNo")); !rs.eof();
             rs.moveNext())
            all << rs.text(0);
        return all;
    }
};

// The notes of store S1 of company A, with the recorder chosen, shown in front.
bool showNotes(fmCustNote& form, const QString& recorder)
{
    form.load(QStringLiteral("A"), QStringLiteral("S1"));
    form.txtUserID->setText(recorder);
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}

// The clerk's keys, each to the control that has the focus when it comes,
// and what each sets off run before the next one (keys some 100 ms apart).
void typeApart(const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        RunQueuedSteps();
    }
}

void keyApart(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    RunQueuedSteps();
}

// The middle of a cell's part on its own line, on the screen: where equal
// neighbouring cells are drawn as one, the part beside that line.
QPoint besideLine(FlexGrid* g, int row, int col)
{
    const int q = g->grid()->qtRow(row);
    const QPoint local(g->columnViewportPosition(col) + g->columnWidth(col) / 2,
                       g->rowViewportPosition(q) + g->verticalHeader()->sectionSize(q) / 2);
    return g->viewport()->mapToGlobal(local);
}

// What a column of the grid shows, line by line: "x" where a line's part of
// the cell holds text, "." where it is blank; between two lines "-" where a
// grid line parts them, " " where none does.
QString drawnColumn(FlexGrid* g, int col)
{
    const QImage img = g->viewport()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const auto at = [&](int x, int y) { return img.pixel(int(x * dpr), int(y * dpr)); };
    const int x = g->columnViewportPosition(col);
    const int w = g->columnWidth(col) - 1; // the last pixel is the grid line
    QString out;
    for (int row = g->fixedRows(); row < g->rows(); ++row) {
        const int q = g->grid()->qtRow(row);
        const int y = g->rowViewportPosition(q);
        const int h = g->verticalHeader()->sectionSize(q) - 1;
        const QRgb back = at(x + 1, y + 1);
        if (row > g->fixedRows())
            out += at(x + 1, y - 1) != at(x + 1, y - 2) ? QLatin1Char('-') : QLatin1Char(' ');
        bool text = false;
        for (int yy = y; yy < y + h && !text; ++yy)
            for (int xx = x; xx < x + w && !text; ++xx)
                text = at(xx, yy) != back;
        out += text ? QLatin1Char('x') : QLatin1Char('.');
    }
    return out;
}

// The back colour of a line's part of a cell.
QRgb partBack(FlexGrid* g, int row, int col)
{
    const QImage img = g->viewport()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const int q = g->grid()->qtRow(row);
    return img.pixel(int((g->columnViewportPosition(col) + 1) * dpr), int((g->rowViewportPosition(q) + 1) * dpr));
}

// A note's cell double-clicked: its editor opens with the note in it.
void openNote(FlexGrid* g, int row)
{
    const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(row), 3)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}
} // namespace

class TestCustNote : public QObject {
    Q_OBJECT
    // Each test its own program folder, settings and UI seam.
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void texts()
    {
        QCOMPARE(CustNoteSql::loadSql(QStringLiteral("A"), QStringLiteral("B"), 0),
                 QStringLiteral(
                     "Select RNo , RecDate , UserID , Note From CustNote  Where CorpName = 'A'   And "
                     "CustName = 'B'   And ( NoteType = ''or notetype is null )   Order by RecDate , UserID ,RNo "));
        QCOMPARE(CustNoteSql::typeClause(2), QStringLiteral("   And NoteType = 'PARAM' "));
        QCOMPARE(CustNoteSql::updateSql(QStringLiteral("O'Neil"), 5),
                 QStringLiteral("Update CustNote set Note = 'O''Neil' Where RNo = 5"));
        QCOMPARE(CustNoteSql::deleteSql(5), QStringLiteral("Delete from CustNote  Where RNo = 5"));
        QCOMPARE(CustNoteSql::moveSql(QString(), 5), QStringLiteral("update CustNote set notetype = '' Where RNo = 5"));
        QCOMPARE(CustNoteSql::recorderSql(),
                 QStringLiteral("Select  dscp From xxcode  Where codetype = 'UserID'    Order by Code "));
    }

    void check_data()
    {
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("check");
        const QString fifty(50, QLatin1Char('x'));
        QTest::newRow("50 stored") << "amy" << fifty << int(CustNoteSql::Check::Ok);
        QTest::newRow("51 refused") << "amy" << fifty + "x" << int(CustNoteSql::Check::TooLong);
        QTest::newRow("non-BMP counts one")
            << "amy" << QString(49, QLatin1Char('x')) + QStringLiteral("😀") << int(CustNoteSql::Check::Ok);
        QTest::newRow("empty") << "amy"
                               << "" << int(CustNoteSql::Check::Empty);
        QTest::newRow("no recorder") << "  "
                                     << "abc" << int(CustNoteSql::Check::NoRecorder);
        QTest::newRow("no recorder wins over empty") << ""
                                                     << "" << int(CustNoteSql::Check::NoRecorder);
    }
    void check()
    {
        QFETCH(QString, recorder);
        QFETCH(QString, text);
        QFETCH(int, check);
        QCOMPARE(int(CustNoteSql::checkNote(recorder, text)), check);
    }

    void loads_data() { TestDb::addDatabaseRows(); }
    void loads()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(TestDb::addStores(*f.conn, {{QStringLiteral("A"), QStringLiteral("A")}})); // the head store
        f.note(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("head"), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("empty type"), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("null type"), QStringLiteral("NULL"),
               QStringLiteral("2024/01/01"));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("it's ZEV"), QStringLiteral("ZEV"));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("equipment"), QStringLiteral("EQUIT"));

        fmCustNote form;
        form.load(QStringLiteral("A"), QStringLiteral("S1"));
        const GridModel& other = *form.fgNote[0]->grid();
        QCOMPARE(other.rows(), 4); // two notes and the entry row
        QCOMPARE(other.textMatrix(1, 3), QStringLiteral("null type"));
        QCOMPARE(other.textMatrix(2, 3), QStringLiteral("empty type"));
        QVERIFY(other.textMatrix(3, 0).isEmpty());
        QCOMPARE(other.textMatrix(3, 1), today());
        QCOMPARE(other.cellBackColor(3, 3), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(other.cellBackColor(1, 3), QColor(Qt::white));
        QCOMPARE(form.fgNote[1]->grid()->textMatrix(1, 3), QStringLiteral("it's ZEV"));
        QCOMPARE(form.fgNote[4]->grid()->rows(), 3);
        QCOMPARE(form.fgNote[2]->grid()->rows(), 2);
        // Only the note column shows at first.
        QVERIFY(other.colHidden(0) && other.colHidden(1) && other.colHidden(2) && !other.colHidden(3));
        form.chkDisplayRecDate->setChecked(true);
        QVERIFY(!other.colHidden(1));
        // The head store's notes stay with the head store.
        fmCustNote head;
        head.load(QStringLiteral("A"), QStringLiteral("A"));
        QCOMPARE(head.fgNote[0]->grid()->rows(), 3);
        QCOMPARE(head.fgNote[0]->grid()->textMatrix(1, 3), QStringLiteral("head"));
    }

    void editing_data() { TestDb::addDatabaseRows(); }
    void editing()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("old"), QStringLiteral("ZEV"));
        fmCustNote form;
        form.load(QStringLiteral("A"), QStringLiteral("S1"));
        GridModel& zev = *form.fgNote[1]->grid();
        QCOMPARE(zev.rows(), 3);

        // No recorder: new and old notes refused, nothing stored, not cancelled.
        QString text = QStringLiteral("new");
        bool cancel = false;
        form.fgNote_ValidateEdit(1, 2, 3, text, cancel);
        QVERIFY(!cancel);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("請先指定記錄人"));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("seconds")).toInt(), 10);
        form.fgNote_ValidateEdit(1, 1, 3, text, cancel);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("1"));
        QCOMPARE(f.one(QStringLiteral("SELECT Note FROM CustNote")), QStringLiteral("old"));

        // With a recorder: "  abc  " stored as "abc" on the entry row, which
        // becomes a data row; Enter then opens the next entry row there.
        form.txtUserID->setText(QStringLiteral("bob"));
        zev.setCurrentCell(2, 3);
        text = QStringLiteral("  it's new  ");
        form.fgNote_ValidateEdit(1, 2, 3, text, cancel);
        QVERIFY(!cancel);
        QCOMPARE(text, QStringLiteral("it's new"));
        zev.setTextMatrix(2, 3, text);
        QCOMPARE(f.one(QStringLiteral("SELECT Note FROM CustNote WHERE UserID = 'bob'")), QStringLiteral("it's new"));
        QCOMPARE(f.one(QStringLiteral("SELECT NoteType FROM CustNote WHERE UserID = 'bob'")), QStringLiteral("ZEV"));
        QCOMPARE(zev.textMatrix(2, 0), f.one(QStringLiteral("SELECT RNo FROM CustNote WHERE UserID = 'bob'")));
        QCOMPARE(zev.textMatrix(2, 2), QStringLiteral("bob"));
        form.fgNote_Enter(1); // the Enter that took it
        QCOMPARE(zev.rows(), 4);
        QCOMPARE(zev.row(), 3);
        QCOMPARE(zev.col(), 3);
        // Enter on the unsaved entry row adds nothing.
        form.fgNote_Enter(1);
        QCOMPARE(zev.rows(), 4);

        // A correction keeps date and recorder; emptied text reverts; 51 refused.
        text = QStringLiteral("fixed");
        form.fgNote_ValidateEdit(1, 1, 3, text, cancel);
        QCOMPARE(
            f.one(QStringLiteral("SELECT Note || '/' || UserID || '/' || RecDate FROM CustNote WHERE Note = 'fixed'")),
            QStringLiteral("fixed/amy/2024/01/02"));
        text = QStringLiteral("   ");
        form.fgNote_ValidateEdit(1, 1, 3, text, cancel);
        QVERIFY(cancel);
        cancel = false;
        text = QString(51, QLatin1Char('y'));
        form.fgNote_ValidateEdit(1, 1, 3, text, cancel);
        QVERIFY(!cancel);
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote WHERE Note LIKE 'yyy%'")), QStringLiteral("0"));

        // A failed insert keeps the entry row; editing it again retries.
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNote RENAME TO CustNoteAway")));
        text = QStringLiteral("retry me");
        form.fgNote_ValidateEdit(1, 3, 3, text, cancel);
        QVERIFY(zev.textMatrix(3, 0).isEmpty());
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("新增記錄失敗!!"));
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNoteAway RENAME TO CustNote")));
        form.fgNote_ValidateEdit(1, 3, 3, text, cancel);
        QVERIFY(!zev.textMatrix(3, 0).isEmpty());
    }

    // A note that is not the last row, double-clicked, End, a character
    // and Enter: the edit is checked and stored once, and the box a check
    // shows (a modal one runs the events queued before it) leaves the
    // window whole, its editor closed and the cell as the check left it.
    void enterOnANote_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("refuseUpdates");
        QTest::addColumn<QString>("box"); // the box shown, empty for none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString fifty(50, QLatin1Char('n'));
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: no recorder", db) << kind << ""
                                                 << "one" << false << "frmMsg"
                                                 << "請先指定記錄人"
                                                 << "one";
            QTest::addRow("%s: past 50", db) << kind << "amy" << fifty << false << "frmMsg"
                                             << "客戶備註長度不可以超過50個字元" << fifty;
            QTest::addRow("%s: update refused", db) << kind << "amy"
                                                    << "one" << true << "warning"
                                                    << ""
                                                    << "one";
            QTest::addRow("%s: stored", db) << kind << "amy"
                                            << "one" << false << ""
                                            << ""
                                            << "onex";
        }
    }
    void enterOnANote()
    {
        QFETCH(int, kind);
        QFETCH(QString, recorder);
        QFETCH(QString, note);
        QFETCH(bool, refuseUpdates);
        QFETCH(QString, box);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TOV_SKIP_WITHOUT_PG(kind);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), note, QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("two"), QString());
        // Boxes are modal: the events queued before one run while it is up.
        ActingUi ui;
        const auto modal = [](const UiRequest&) {
            QEventLoop up;
            QTimer::singleShot(20, &up, &QEventLoop::quit);
            up.exec();
            return UiAnswer{true, {}};
        };
        ui.actions.insert(QStringLiteral("frmMsg"), modal);
        ui.actions.insert(QStringLiteral("warning"), modal);
        fmCustNote form;
        QVERIFY(showNotes(form, recorder));
        if (refuseUpdates)
            QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNote RENAME TO CustNoteAway")));

        FlexGrid* g = form.fgNote[0];
        const QModelIndex cell = g->model()->index(g->grid()->qtRow(1), 3);
        const QPoint at = g->visualRect(cell).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        RunQueuedSteps();

        QVERIFY(form.isVisible());
        QVERIFY(!g->isEditing());
        QCOMPARE(ui.count(QStringLiteral("frmMsg")) + ui.count(QStringLiteral("warning")), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(ui.count(box), 1);
        if (!message.isEmpty())
            QCOMPARE(ui.notices(), QStringList{message});
        if (refuseUpdates)
            QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNoteAway RENAME TO CustNote")));
        QCOMPARE(f.one(QStringLiteral("SELECT Note FROM CustNote ORDER BY RNo")), stored);
        // The cell keeps what was typed.
        QCOMPARE(g->textMatrix(1, 3), note + QStringLiteral("x"));
        QCOMPARE(g->rows(), 4);
    }

    // A note the window refuses (no recorder, past 50 characters, the
    // insert refused) is said in the real notice, which takes the keys until
    // Enter or Tab closes it; the note was left with Enter or Tab. Then the
    // keys go on in the note grid, on the refused note's cell: what the clerk
    // types next goes into the note, never into 客戶名稱.
    void keysStayOnTheNoteAfterARefusal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<int>("row"); // 3: the entry row; 1: a note
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refuseInserts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("leaveKey");
        QTest::addColumn<int>("closeKey");
        const QString long51(51, QLatin1Char('n'));
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            for (const auto& [key, name] :
                 {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Tab), "Tab"}}) {
                QTest::addRow("%s: no recorder, %s", db, name)
                    << kind << "" << 3 << "new" << false << "請先指定記錄人" << key << key;
                QTest::addRow("%s: past 50, %s", db, name)
                    << kind << "amy" << 3 << long51 << false << "客戶備註長度不可以超過50個字元" << key << key;
                QTest::addRow("%s: insert refused, %s", db, name)
                    << kind << "amy" << 3 << "new" << true << "新增記錄失敗!!" << key << key;
            }
            QTest::addRow("%s: no recorder on a note", db)
                << kind << "" << 1 << "new" << false << "請先指定記錄人" << int(Qt::Key_Return) << int(Qt::Key_Tab);
            // Tab out of a note with a note after it opens no editor there
            // to be refused in turn.
            QTest::addRow("%s: no recorder on a note, Tab", db)
                << kind << "" << 1 << "new" << false << "請先指定記錄人" << int(Qt::Key_Tab) << int(Qt::Key_Return);
            QTest::addRow("%s: past 50 on the last note, Tab", db)
                << kind << "amy" << 2 << long51 << false << "客戶備註長度不可以超過50個字元" << int(Qt::Key_Tab)
                << int(Qt::Key_Tab);
        }
    }
    void keysStayOnTheNoteAfterARefusal()
    {
        QFETCH(int, kind);
        QFETCH(QString, recorder);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, refuseInserts);
        QFETCH(QString, message);
        QFETCH(int, leaveKey);
        QFETCH(int, closeKey);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("one"), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("two"), QString());
        // The real notice, closed by the clerk's key once it shows.
        registerSharedDialogs();
        RealUi real;
        ActingUi ui;
        QStringList said;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<frmMsg*>(w) && w->isVisible() && w->isActiveWindow()) {
                    closer.stop();
                    QTest::keyClick(w, Qt::Key(closeKey));
                    return;
                }
        });
        ui.actions.insert(QStringLiteral("frmMsg"), [&](const UiRequest& r) {
            said << r.args.value(QStringLiteral("msg")).toString();
            closer.start();
            return real.run(r);
        });
        ui.actions.insert(QStringLiteral("beep"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, recorder));
        if (refuseInserts)
            QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNote RENAME TO CustNoteAway")));

        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 4);
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(row), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveKey));
        QTRY_COMPARE(said, QStringList{message});
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&form));
        QVERIFY(!closer.isActive());
        // A Tab that left the note has moved the cursor on; the window brings
        // the keys back to the refused note in a step of its own once the edit
        // is through. On a window system the window can be active again, with
        // the grid focused, before that step has run: wait for the row itself.
        QTRY_VERIFY(form.isActiveWindow());
        QTRY_COMPARE_WITH_TIMEOUT(g->row(), row, 10000);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->col(), 3);
        // The clerk's next keys: the note's cell takes them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        QVERIFY(g->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("A"));
        // Said once: no cell the clerk never typed in was checked.
        QCOMPARE(said, QStringList{message});
        if (refuseInserts)
            QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustNoteAway RENAME TO CustNote")));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("2"));
        QCOMPARE(f.one(QStringLiteral("SELECT Note FROM CustNote ORDER BY RNo")), QStringLiteral("one"));
    }

    // Another console renamed the store after this window read it, or then
    // gave its old names to another store (the names of two stores swapped,
    // or a new store under them): the note typed in the entry row is
    // refused with a notice, not written under names no store has nor for
    // another store, and the row stays an entry row. On PostgreSQL the save
    // waits for a rename in progress and then finds the names gone.
    void noteForAStoreRenamedElsewhere_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("meanwhile");
        const QStringList rename{
            QStringLiteral("UPDATE CustData SET CustName = 'S2' WHERE CorpName = 'A' AND CustName = 'S1'"),
            QStringLiteral("UPDATE CustNote SET CustName = 'S2' WHERE CorpName = 'A' AND CustName = 'S1'")};
        const QStringList swap = rename
            + QStringList{
                QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CorpName = 'A' AND CustName = 'S3'")};
        const QStringList newStore
            = rename + QStringList{QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S1')")};
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: store renamed", db) << kind << rename;
            QTest::addRow("%s: names swapped", db) << kind << swap;
            QTest::addRow("%s: new store under the names", db) << kind << newStore;
        }
    }
    void noteForAStoreRenamedElsewhere()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(f.conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S3')")));
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmMsg"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        {
            DbConnection other;
            other.setConnectionString(m_env->centralConnText());
            QVERIFY(other.open());
            for (const QString& sql : meanwhile)
                QVERIFY(other.execute(sql));
        }
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 2);
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(1), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("call back"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(ui.notices(), QStringList{CustNoteSql::storeGoneMessage()});
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("0"));
        QVERIFY(g->textMatrix(1, 0).isEmpty());
        QCOMPARE(g->rows(), 2);

        if (kind != ScratchDb::PostgreSQL || meanwhile.size() != 2)
            return;
        // Renamed back, and again by the other console while this one saves.
        const QStringList& rename = meanwhile;
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S2'")));
        HeldTransaction renaming(m_env->centralConnText(), rename);
        QTRY_VERIFY_WITH_TIMEOUT(renaming.held() || renaming.done(), 30000);
        QVERIFY2(renaming.held(), qPrintable(renaming.error()));
        CustNoteRec r;
        r.CorpName = QStringLiteral("A");
        r.CustName = QStringLiteral("S1");
        r.Note = QStringLiteral("meanwhile");
        r.UserID = QStringLiteral("amy");
        QCOMPARE(int(CustNoteSql::addNote(*f.conn, r)), int(CustNoteSql::Added::StoreGone));
        QVERIFY2(renaming.finish(), qPrintable(renaming.error()));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("0"));
        // The store under its names: written.
        QVERIFY(f.conn->execute(QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S2'")));
        QCOMPARE(int(CustNoteSql::addNote(*f.conn, r)), int(CustNoteSql::Added::Saved));
        QCOMPARE(f.one(QStringLiteral("SELECT CustName FROM CustNote")), QStringLiteral("S1"));
    }

    // The company box retyped in other letters ("a" for "A": the same notes,
    // as names compare without letter case) still names the store read, by
    // its key: after another console swapped its names with another store's
    // the note is refused with the notice, not written for that store;
    // without the swap it is the read store's.
    void retypedCompanyIsTheStoreRead_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("swapped");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: names swapped", db) << kind << true;
            QTest::addRow("%s: names kept", db) << kind << false;
        }
    }
    void retypedCompanyIsTheStoreRead()
    {
        QFETCH(int, kind);
        QFETCH(bool, swapped);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(f.conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S3')")));
        const QString s1 = f.one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = 'S1'"));
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmMsg"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        QTest::mouseClick(form.txtCorpName, Qt::LeftButton);
        QTest::keyClick(form.txtCorpName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.txtCorpName, QStringLiteral("a"));
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("a"));
        if (swapped) {
            DbConnection other;
            other.setConnectionString(m_env->centralConnText());
            QVERIFY(other.open());
            for (const char* sql : {"UPDATE CustData SET CustName = 'SX' WHERE CustName = 'S1'",
                                    "UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S3'",
                                    "UPDATE CustData SET CustName = 'S3' WHERE CustName = 'SX'"})
                QVERIFY(other.execute(QString::fromLatin1(sql)));
        }
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 2);
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(1), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("call back"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (swapped) {
            QTRY_COMPARE(ui.notices(), QStringList{CustNoteSql::storeGoneMessage()});
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("0"));
            QVERIFY(g->textMatrix(1, 0).isEmpty());
            return;
        }
        QTRY_COMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("1"));
        QVERIFY(ui.notices().isEmpty());
        // The note is the read store's: its names are that store's in any letters.
        QCOMPARE(f.one(QStringLiteral("SELECT d.RNo FROM CustNote n, CustData d "
                                      "WHERE d.CorpName = n.CorpName AND d.CustName = n.CustName")),
                 s1);
    }

    // A note corrected and left with Tab: the correction is stored, and Tab
    // takes the keys on without opening the next row's editor, so no row the
    // clerk never typed in is checked. No notice shows, and a click on
    // 顯示記錄日期 then ticks it.
    void tabLeavesACorrection_data() { TestDb::addDatabaseRows(); }
    void tabLeavesACorrection()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("one"), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("two"), QString());
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmMsg"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 4);
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(2), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("two fixed"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(f.one(QStringLiteral("SELECT Note FROM CustNote WHERE Note LIKE 'two%'")),
                     QStringLiteral("two fixed"));
        QCoreApplication::processEvents();
        QVERIFY(!g->isEditing());
        QTest::mouseClick(form.chkDisplayRecDate, Qt::LeftButton);
        QVERIFY(form.chkDisplayRecDate->isChecked());
        QCoreApplication::processEvents();
        QCOMPARE(ui.notices(), QStringList());
        QVERIFY(!g->isEditing());
        QCOMPARE(g->textMatrix(2, 3), QStringLiteral("two fixed"));
        QVERIFY(g->textMatrix(3, 0).isEmpty());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("2"));
    }

    // The notice of a note refused as Enter or Tab left it, double-clicked
    // where it lies over other notes, as the window system hands the clicks
    // over: the first click closes it, and the rest of the double click
    // reaches no note row under it, as with every notice; the keys stay on
    // the refused note.
    void noticeTakesTheWholeDoubleClick_data()
    {
        QTest::addColumn<int>("leaveKey");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void noticeTakesTheWholeDoubleClick()
    {
        QFETCH(int, leaveKey);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // Notes long enough to lie under the middle of the screen, where the notice shows.
        for (int i = 1; i <= 30; ++i)
            f.note(QStringLiteral("A"), QStringLiteral("S1"),
                   QStringLiteral("note %1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(40, QLatin1Char('n')),
                   QString());
        registerSharedDialogs();
        RealUi real;
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmMsg"), [&](const UiRequest& r) { return real.run(r); });
        ui.actions.insert(QStringLiteral("beep"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QString())); // no recorder chosen: a note is refused
        FlexGrid* g = form.fgNote[0];
        const int refused = 2;
        const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(refused), 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(g->isEditing());

        // The clerk double-clicks the notice as soon as it is up.
        WindowSystemMouse mouse;
        mouse.below = &form;
        QPoint under;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* n = qobject_cast<frmMsg*>(QApplication::activeModalWidget());
            // Up means placed and in front: a window system may move a box
            // it has just mapped, and the clerk aims at where it stands.
            if (!n || !n->isVisible() || !n->isActiveWindow() || !under.isNull())
                return;
            QWidget* on = n->txtMsg()->viewport();
            under = on->mapToGlobal(on->rect().center());
            mouse.doubleClick(under, 80);
        });
        poll.start();
        QSignalSpy pressed(g, &FlexGrid::mouseDown);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveKey));
        QTRY_VERIFY(mouse.secondDone());
        poll.stop();
        RunQueuedSteps();
        QCOMPARE(ui.notices(), QStringList{QStringLiteral("請先指定記錄人")});
        // The notice lay over another note.
        const QModelIndex below = g->indexAt(g->viewport()->mapFromGlobal(under));
        QVERIFY(below.isValid());
        QVERIFY(g->grid()->gridRow(below.row()) != refused);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(g->row(), refused);
        QCOMPARE(g->col(), 3);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
    }

    // A note corrected and left with Enter, Tab or Shift+Tab is stored, and
    // the keys go on to the next (previous) note: what the clerk types next
    // lands there, never over the note just stored. Tab passes over the
    // date and recorder when they show; at the first note Shift+Tab leaves the grid.
    void keysGoOnFromAStoredNote_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shown"); // date and recorder shown
        QTest::addColumn<int>("to"); // the row the keys go on in; -1: out of the grid
        QTest::addColumn<QString>("next"); // typed there, with Enter
        QTest::addColumn<QStringList>("notes"); // stored, in key order
        const int tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        const int enter = Qt::Key_Return;
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: Enter", db)
                << kind << 2 << enter << false << 3 << "qq" << QStringList{"n1", "n2x", "qq"};
            QTest::addRow("%s: Tab", db) << kind << 2 << tab << false << 3 << "qq" << QStringList{"n1", "n2x", "qq"};
            QTest::addRow("%s: Shift+Tab", db)
                << kind << 2 << back << false << 1 << "qq" << QStringList{"qq", "n2x", "n3"};
            QTest::addRow("%s: Tab, date and recorder shown", db)
                << kind << 2 << tab << true << 3 << "qq" << QStringList{"n1", "n2x", "qq"};
            QTest::addRow("%s: Shift+Tab, date and recorder shown", db)
                << kind << 2 << back << true << 1 << "qq" << QStringList{"qq", "n2x", "n3"};
            QTest::addRow("%s: Tab on the last note", db)
                << kind << 3 << tab << false << 4 << "qq" << QStringList{"n1", "n2", "n3x", "qq"};
            QTest::addRow("%s: Enter on the last note", db)
                << kind << 3 << enter << false << 4 << "qq" << QStringList{"n1", "n2", "n3x", "qq"};
            // The grid's first cell: the note is stored and the keys go on
            // to the control before the grid, as in every grid.
            QTest::addRow("%s: Shift+Tab on the first note", db)
                << kind << 1 << back << false << -1 << "" << QStringList{"n1x", "n2", "n3"};
        }
    }
    void keysGoOnFromAStoredNote()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(bool, shown);
        QFETCH(int, to);
        QFETCH(QString, next);
        QFETCH(QStringList, notes);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        for (const char* n : {"n1", "n2", "n3"})
            f.note(QStringLiteral("A"), QStringLiteral("S1"), QString::fromLatin1(n), QString());
        ActingUi ui;
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        form.chkDisplayRecDate->setChecked(shown);
        form.chkDisplayUserID->setChecked(shown);
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 5);
        openNote(g, row);
        QVERIFY(g->isEditing());
        keyApart(Qt::Key_A, Qt::ControlModifier);
        typeApart(g->textMatrix(row, 3) + QLatin1Char('x'));
        keyApart(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);

        QVERIFY(!g->isEditing());
        if (to < 0) {
            QVERIFY(QApplication::focusWidget() != g && !g->isAncestorOf(QApplication::focusWidget()));
            QVERIFY(QApplication::focusWidget()->window() == form.window());
        } else {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            QCOMPARE(g->row(), to);
            QCOMPARE(g->col(), 3);
        }
        if (!next.isEmpty()) {
            typeApart(next);
            keyApart(Qt::Key_Return);
        }
        QCOMPARE(ui.notices(), QStringList());
        QCOMPARE(f.notes(), notes);
        QCOMPARE(g->rows(), notes.size() + 2);
        QVERIFY(g->textMatrix(g->rows() - 1, 0).isEmpty());
    }

    // New notes typed into the entry row one after another, each ended with
    // Tab (or Enter): each is stored, and the keys go on in the new entry
    // row, never to the boxes below the grid.
    void eachNewNoteIsStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: Tab", db) << kind << int(Qt::Key_Tab);
            QTest::addRow("%s: Enter", db) << kind << int(Qt::Key_Return);
        }
    }
    void eachNewNoteIsStored()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("old"), QString());
        ActingUi ui;
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        FlexGrid* g = form.fgNote[0];
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(g->grid()->qtRow(2), 3)).center());
        QCOMPARE(g->row(), 2);
        typeApart(QStringLiteral("note1"));
        keyApart(Qt::Key(key));
        typeApart(QStringLiteral("note2"));
        keyApart(Qt::Key(key));
        typeApart(QStringLiteral("note3"));
        keyApart(Qt::Key_Return);

        QCOMPARE(ui.notices(), QStringList());
        QCOMPARE(f.notes(), (QStringList{"old", "note1", "note2", "note3"}));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote WHERE UserID = 'amy' AND NoteType = ''")),
                 QStringLiteral("4"));
        QVERIFY(!form.chkDisplayRecDate->isChecked());
        QVERIFY(!form.chkDisplayUserID->isChecked());
        QCOMPARE(g->rows(), 6);
        QCOMPARE(g->textMatrix(4, 3), QStringLiteral("note3"));
        QVERIFY(g->textMatrix(5, 0).isEmpty());
        QCOMPARE(g->row(), 5);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
    }

    // One click on 離開 or 刪除 while a note is being corrected, its press
    // and release coming apart as the window system hands them over: the
    // note is stored and the button does what it does, in that one click;
    // 刪除 asks about the note being corrected. A refused note's notice
    // takes the rest of the click, and the keys stay on the note; the next
    // click on the button works.
    void oneClickWhileANoteIsEdited_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<bool>("sure"); // the answer to 刪除's question
        QTest::addColumn<int>("asked"); // 刪除's questions
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("notes");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: 離開", db) << kind << "cmdExit"
                                          << "amy" << false << 0 << true << QStringList{"n1x", "n2"};
            QTest::addRow("%s: 刪除, 確定", db) << kind << "cmdDelete"
                                                << "amy" << true << 1 << false << QStringList{"n2"};
            QTest::addRow("%s: 刪除, 取消", db) << kind << "cmdDelete"
                                                << "amy" << false << 1 << false << QStringList{"n1x", "n2"};
            QTest::addRow("%s: refused, 離開", db) << kind << "cmdExit"
                                                   << "" << false << 0 << false << QStringList{"n1", "n2"};
            QTest::addRow("%s: refused, 刪除", db) << kind << "cmdDelete"
                                                   << "" << true << 0 << false << QStringList{"n1", "n2"};
        }
    }
    void oneClickWhileANoteIsEdited()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, recorder);
        QFETCH(bool, sure);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        QFETCH(QStringList, notes);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("n1"), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("n2"), QString());
        fmCustNote form;
        auto* b = form.findChild<QPushButton*>(button);
        QVERIFY(b);
        WindowSystemMouse mouse;
        mouse.below = &form;
        QPoint at;
        // The real notice: the button comes up while it is up, then the
        // clerk closes it with Enter.
        registerSharedDialogs();
        RealUi real;
        ActingUi ui;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* notice = qobject_cast<frmMsg*>(QApplication::activeModalWidget());
            if (!notice || !notice->isVisible())
                return;
            closer.stop();
            mouse.release(at);
            QTest::keyClick(notice, Qt::Key_Return);
        });
        ui.actions.insert(QStringLiteral("frmMsg"), [&](const UiRequest& r) {
            closer.start();
            return real.run(r);
        });
        ui.actions.insert(QStringLiteral("beep"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        ui.actions.insert(QStringLiteral("frmSure"), [sure](const UiRequest&) { return UiAnswer{sure, {}}; });
        QVERIFY(showNotes(form, recorder));
        FlexGrid* g = form.fgNote[0];
        openNote(g, 1);
        QVERIFY(g->isEditing());
        keyApart(Qt::Key_A, Qt::ControlModifier);
        typeApart(QStringLiteral("n1x"));
        at = b->mapToGlobal(b->rect().center());
        mouse.press(at);
        RunQueuedSteps();
        if (!closer.isActive() && ui.notices().isEmpty())
            mouse.release(at);
        RunQueuedSteps();

        QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &form);
        QCOMPARE(form.isHidden(), closed);
        QCOMPARE(ui.count(QStringLiteral("frmSure")), asked);
        if (asked)
            QCOMPARE(ui.requests.constLast().args.value(QStringLiteral("msg")).toString(),
                     QStringLiteral("確定要刪除這個記錄嗎?"));
        QCOMPARE(ui.notices(), recorder.isEmpty() ? QStringList{QStringLiteral("請先指定記錄人")} : QStringList());
        QCOMPARE(f.notes(), notes);
        if (recorder.isEmpty()) {
            // The keys stay on the refused note; the next click is the clerk's.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            QCOMPARE(g->row(), 1);
            QVERIFY(!form.isHidden());
            mouse.press(at);
            RunQueuedSteps();
            mouse.release(at);
            RunQueuedSteps();
            QCOMPARE(form.isHidden(), button == QLatin1String("cmdExit"));
            QCOMPARE(ui.count(QStringLiteral("frmSure")), button == QLatin1String("cmdDelete") ? 1 : 0);
        }
    }

    void deleteAndMove_data() { TestDb::addDatabaseRows(); }
    void deleteAndMove()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("one"), QStringLiteral("ZEV"));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("two"), QStringLiteral("ZEV"));
        fmCustNote form;
        form.load(QStringLiteral("A"), QStringLiteral("S1"));
        form.tabPage->setCurrentIndex(1);
        GridModel& zev = *form.fgNote[1]->grid();

        // The entry row: delete and move only clear its text.
        zev.setTextMatrix(3, 3, QStringLiteral("typed"));
        zev.setCurrentCell(3, 3);
        form.cmdDelete_Click();
        QVERIFY(zev.textMatrix(3, 3).isEmpty());
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);

        // Move "one" to 其它: stored as ''.
        zev.setCurrentCell(1, 3);
        form.cboNoteType->setCurrentIndex(0);
        ui.answer(QStringLiteral("frmSure"), true);
        form.cmdMove_Click();
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("確定要移動這個記錄嗎?"));
        QCOMPARE(f.one(QStringLiteral("SELECT NoteType FROM CustNote WHERE Note = 'one'")), QString());
        QCOMPARE(form.fgNote[0]->grid()->textMatrix(1, 3), QStringLiteral("one"));
        QCOMPARE(form.tabPage->currentIndex(), 1);

        // Delete "two", cancelled then confirmed.
        zev.setCurrentCell(1, 3);
        ui.answer(QStringLiteral("frmSure"), false);
        form.cmdDelete_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("2"));
        ui.answer(QStringLiteral("frmSure"), true);
        form.cmdDelete_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustNote")), QStringLiteral("1"));
        QCOMPARE(zev.rows(), 2);
    }

    void recorderAndMerge()
    {
        ScriptedUi& ui = m_env->ui();
        // The order form's operator is another value.
        UserSettings::setValue(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName"),
                               QStringLiteral("order"));
        {
            fmCustNote form;
            form.load(QStringLiteral("A"), QStringLiteral("S1"));
            QVERIFY(form.txtUserID->text().isEmpty());
            // A cancelled pick still stores the box's text.
            form.txtUserID->setText(QStringLiteral("kept"));
            ui.answer(QStringLiteral("frmCombo"), false);
            form.cmdUserID_Click();
            form.chkMerge->setChecked(true);
        }
        QCOMPARE(UserSettings::text(QStringLiteral("TOV"), QStringLiteral("TOV"), QStringLiteral("UserName")),
                 QStringLiteral("kept"));
        fmCustNote again;
        again.load(QStringLiteral("A"), QStringLiteral("S1"));
        QCOMPARE(again.txtUserID->text(), QStringLiteral("kept"));
        QVERIFY(again.chkMerge->isChecked());
        QVERIFY(!again.chkDisplayRecDate->isChecked());
        UserSettings::remove(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("UserName"));
    }

    // 合併顯示 draws equal neighbouring dates and recorders as one cell: one
    // text in the middle of their lines, no grid line between them; the note
    // column never merges, and cleared nothing merges. The line taken in a
    // merged cell shows as taken alone.
    void mergedDrawing()
    {
        fmCustNote form;
        form.InitGrid();
        FlexGrid* g = form.fgNote[0];
        GridModel& m = *g->grid();
        m.addItem(QStringLiteral("1\t2024/01/01\tamy\ta"));
        m.addItem(QStringLiteral("2\t2024/01/01\tbob\ta"));
        m.addItem(QStringLiteral("3\t2024/01/01\tbob\ta"));
        m.addItem(QStringLiteral("4\t2024/01/02\tbob\tb"));
        form.chkDisplayRecDate->setChecked(true);
        form.chkDisplayUserID->setChecked(true);
        form.tabPage->setCurrentIndex(0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        g->clearFocus();
        g->setCurrentCell(4, 3);

        form.chkMerge->setChecked(true);
        QCOMPARE(drawnColumn(g, 1), QStringLiteral(". x .-x"));
        QCOMPARE(drawnColumn(g, 2), QStringLiteral("x-. x ."));
        QCOMPARE(drawnColumn(g, 3), QStringLiteral("x-x-x-x"));
        // The third line's date taken: its part alone shows it.
        g->setCurrentCell(3, 1);
        QCOMPARE(drawnColumn(g, 1), QStringLiteral(". x .-x"));
        QVERIFY(partBack(g, 3, 1) != partBack(g, 1, 1));
        QCOMPARE(partBack(g, 2, 1), partBack(g, 1, 1));

        form.chkMerge->setChecked(false);
        QCOMPARE(drawnColumn(g, 1), QStringLiteral("x-x-x-x"));
        QCOMPARE(drawnColumn(g, 2), QStringLiteral("x-x-x-x"));
    }

    // 合併顯示 ticked, as the clerk left it, with the dates and recorders
    // shown: today's three notes and the entry row below them show one date,
    // the notes one recorder. A click beside a line (on its part of the
    // merged date or recorder) takes that line alone: the next Tab or Enter
    // goes to its note and what is typed there is stored for that line (a new
    // note on the entry row); 刪除, 移動 and TV6 act on its note.
    void aClickBesideAMergedLineTakesThatLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col"); // 1 the date, 2 the recorder
        QTest::addColumn<QString>("act"); // keys, then "zz" and Enter; or a button clicked
        QTest::addColumn<QStringList>("notes"); // stored, in key order: note/type
        QTest::addColumn<QString>("offered"); // the ID TV6 offers
        const QString n1 = QStringLiteral("TV:111111111/");
        const QString n2 = QStringLiteral("TV:222222222/");
        const QString n3 = QStringLiteral("TV:333333333/");
        const QString zz = QStringLiteral("zz/");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: the entry line's date, Tab", db)
                << kind << 4 << 1 << "Tab" << QStringList{n1, n2, n3, zz} << "";
            QTest::addRow("%s: the entry line's date, Enter", db)
                << kind << 4 << 1 << "Enter" << QStringList{n1, n2, n3, zz} << "";
            QTest::addRow("%s: a middle line's date, Tab", db)
                << kind << 2 << 1 << "Tab" << QStringList{n1, zz, n3} << "";
            QTest::addRow("%s: a middle line's recorder, Enter", db)
                << kind << 2 << 2 << "Enter" << QStringList{n1, zz, n3} << "";
            QTest::addRow("%s: a middle line's date, Down, Tab", db)
                << kind << 2 << 1 << "Down, Tab" << QStringList{n1, n2, zz} << "";
            QTest::addRow("%s: the last note's date, Tab", db)
                << kind << 3 << 1 << "Tab" << QStringList{n1, n2, zz} << "";
            QTest::addRow("%s: 刪除 beside a middle line", db)
                << kind << 2 << 1 << "cmdDelete" << QStringList{n1, n3} << "";
            QTest::addRow("%s: 刪除 beside the last note's recorder", db)
                << kind << 3 << 2 << "cmdDelete" << QStringList{n1, n2} << "";
            QTest::addRow("%s: 移動 beside a middle line", db)
                << kind << 2 << 2 << "cmdMove" << QStringList{n1, QStringLiteral("TV:222222222/ZEV"), n3} << "";
            QTest::addRow("%s: TV6 beside a middle line", db)
                << kind << 2 << 1 << "cmdTV6" << QStringList{n1, n2, n3} << "222222222";
        }
    }
    void aClickBesideAMergedLineTakesThatLine()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, act);
        QFETCH(QStringList, notes);
        QFETCH(QString, offered);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        for (const char* id : {"111111111", "222222222", "333333333"})
            f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("TV:") + QLatin1String(id), QString(),
                   today());
        UserSettings::setValue(QStringLiteral("DUnMere"), ProgramSection(), QStringLiteral("chkMerge"),
                               QStringLiteral("1"));
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        QVERIFY(form.chkMerge->isChecked());
        QTest::mouseClick(form.chkDisplayRecDate, Qt::LeftButton);
        QTest::mouseClick(form.chkDisplayUserID, Qt::LeftButton);
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 5);
        QCOMPARE(drawnColumn(g, 1), QStringLiteral(". x x ."));
        WindowSystemMouse mouse;
        mouse.below = &form;
        const QPoint at = besideLine(g, row, col);
        mouse.press(at);
        mouse.release(at);
        RunQueuedSteps();

        QCOMPARE(g->row(), row);
        QCOMPARE(g->col(), col);
        // That line alone shows as taken.
        const QModelIndexList taken = g->selectionModel()->selectedIndexes();
        QCOMPARE(taken.size(), 1);
        QVERIFY(g->visualRect(taken.first()).contains(g->viewport()->mapFromGlobal(at)));
        QVERIFY(g->visualRect(taken.first()).height() < g->verticalHeader()->sectionSize(g->grid()->qtRow(row)));
        if (act == QLatin1String("Tab") || act == QLatin1String("Enter") || act == QLatin1String("Down, Tab")) {
            // Down goes on to the next line, as beside lines drawn apart.
            const int to = act == QLatin1String("Down, Tab") ? row + 1 : row;
            if (to != row)
                keyApart(Qt::Key_Down);
            if (act != QLatin1String("Enter")) {
                // Tab leaves the grid with the line still taken; Shift+Tab
                // comes back to it, and Enter goes on to its note.
                keyApart(Qt::Key_Tab);
                QVERIFY(QApplication::focusWidget() != g);
                QCOMPARE(g->selectedRow(), to);
                keyApart(Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            }
            keyApart(Qt::Key_Return);
            QCOMPARE(g->row(), to);
            QCOMPARE(g->col(), 3);
            typeApart(QStringLiteral("zz"));
            keyApart(Qt::Key_Return);
        } else {
            if (act == QLatin1String("cmdMove")) {
                form.cboNoteType->setFocus();
                keyApart(Qt::Key_Down);
                QCOMPARE(form.cboNoteType->currentText(), QStringLiteral("ZEV"));
            }
            auto* b = form.findChild<QPushButton*>(act);
            QVERIFY(b);
            const QPoint on = b->mapToGlobal(b->rect().center());
            mouse.press(on);
            mouse.release(on);
            RunQueuedSteps();
        }
        QCOMPARE(ui.notices(), QStringList());
        QCOMPARE(f.notesWithTypes(), notes);
        QString offeredId;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmInput") && offeredId.isEmpty())
                offeredId = r.args.value(QStringLiteral("default")).toString();
        QCOMPARE(offeredId, offered);
    }

    // A note refused for want of a recorder stays in its cell; once a
    // recorder is picked, Enter on that cell stores it (and goes on as after
    // any stored note), and 離開 stores it before the window goes. With the
    // recorder still missing, 離開 says so again and stores nothing.
    void refusedNoteStoredOnceItsCauseIsGone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row"); // 2: the entry row; 1: a note
        QTest::addColumn<bool>("pick"); // a recorder picked after the refusal
        QTest::addColumn<QString>("last"); // "Enter" on the note's cell, or a button
        QTest::addColumn<QStringList>("notes"); // stored after, note/recorder
        QTest::addColumn<int>("said"); // the refusals said
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: entry row, Enter", db)
                << kind << 2 << true << "Enter" << QStringList{"one/amy", "new/bob"} << 1;
            QTest::addRow("%s: entry row, 離開", db)
                << kind << 2 << true << "cmdExit" << QStringList{"one/amy", "new/bob"} << 1;
            QTest::addRow("%s: entry row, 離開 without a recorder", db)
                << kind << 2 << false << "cmdExit" << QStringList{"one/amy"} << 2;
            QTest::addRow("%s: a note, Enter", db) << kind << 1 << true << "Enter" << QStringList{"new/amy"} << 1;
            QTest::addRow("%s: a note, 離開", db) << kind << 1 << true << "cmdExit" << QStringList{"new/amy"} << 1;
        }
    }
    void refusedNoteStoredOnceItsCauseIsGone()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(bool, pick);
        QFETCH(QString, last);
        QFETCH(QStringList, notes);
        QFETCH(int, said);
        TOV_SKIP_WITHOUT_PG(kind);
        ScriptedUi& ui = m_env->ui();
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("one"), QString());
        fmCustNote form;
        QVERIFY(showNotes(form, QString()));
        FlexGrid* g = form.fgNote[0];
        QCOMPARE(g->rows(), 3);
        openNote(g, row);
        QVERIFY(g->isEditing());
        keyApart(Qt::Key_A, Qt::ControlModifier);
        typeApart(QStringLiteral("new"));
        keyApart(Qt::Key_Return);
        const auto notices = [&ui] {
            QStringList out;
            for (const UiRequest& r : ui.requestsOf(QStringLiteral("frmMsg")))
                out << r.args.value(QStringLiteral("msg")).toString();
            return out;
        };
        QCOMPARE(notices(), QStringList{QStringLiteral("請先指定記錄人")});
        QCOMPARE(g->textMatrix(row, 3), QStringLiteral("new"));
        if (pick) {
            ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("bob")}});
            QTest::mouseClick(form.cmdUserID, Qt::LeftButton);
            RunQueuedSteps();
            QCOMPARE(form.txtUserID->text(), QStringLiteral("bob"));
        }
        if (last == QLatin1String("Enter")) {
            // Back on the note's cell, as the clerk clicks it.
            const QPoint at = g->visualRect(g->model()->index(g->grid()->qtRow(row), 3)).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            RunQueuedSteps();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
            QVERIFY(!g->isEditing());
            keyApart(Qt::Key_Return);
            // On from the stored note, as after any note stored with Enter.
            QCOMPARE(g->row(), row == 2 ? 3 : 2);
            QCOMPARE(g->rows(), row == 2 ? 4 : 3);
        } else {
            auto* b = form.findChild<QPushButton*>(last);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
            RunQueuedSteps();
            QVERIFY(form.isHidden());
        }
        QStringList stored;
        for (RecordSet rs = f.conn->query(QStringLiteral("SELECT Note, UserID FROM CustNote ORDER BY RNo")); !rs.eof();
             rs.moveNext())
            stored << rs.text(0) + QLatin1Char('/') + rs.text(1);
        QCOMPARE(stored, notes);
        QCOMPARE(notices(), QStringList(said, QStringLiteral("請先指定記錄人")));
    }

    // 刪除, 移動 and TV6 act on the note the clerk sees selected, and with
    // none nothing happens: not right after opening, not after a 刪除 or
    // 移動 has loaded the notes again, not on a tab just brought to the front
    // (each grid then has its first line current in the hidden key column,
    // where no line shows as selected). Steps: "row N" clicks note N of the
    // tab in front, "tab N" clicks that tab, a button's name clicks it.
    void buttonsActOnlyOnTheNoteSeenSelected_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("notes"); // stored, in key order: note/type
        QTest::addColumn<int>("asked"); // questions put
        QTest::addColumn<QString>("offered"); // the ID TV6 offers
        const QString n1 = QStringLiteral("TV:111111111/");
        const QString n2 = QStringLiteral("TV:222222222/");
        const QString n3 = QStringLiteral("TV:333333333/");
        const QString z1 = QStringLiteral("TV:444444444/ZEV");
        const QStringList all{n1, n2, n3, z1};
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: opened, 刪除", db) << kind << QStringList{"cmdDelete"} << all << 0 << "";
            QTest::addRow("%s: opened, 移動", db) << kind << QStringList{"cmdMove"} << all << 0 << "";
            QTest::addRow("%s: opened, TV6", db) << kind << QStringList{"cmdTV6"} << all << 0 << "";
            QTest::addRow("%s: 刪除 again after the reload", db)
                << kind << QStringList{"row 1", "cmdDelete", "cmdDelete"} << QStringList{n2, n3, z1} << 1 << "";
            QTest::addRow("%s: 刪除 after 移動 reloaded", db)
                << kind << QStringList{"row 1", "cmdMove", "cmdDelete"}
                << QStringList{QStringLiteral("TV:111111111/ZEV"), n2, n3, z1} << 1 << "";
            QTest::addRow("%s: TV6 after 移動 reloaded", db)
                << kind << QStringList{"row 1", "cmdMove", "cmdTV6"}
                << QStringList{QStringLiteral("TV:111111111/ZEV"), n2, n3, z1} << 1 << "";
            QTest::addRow("%s: a tab just brought up, 刪除", db)
                << kind << QStringList{"tab 1", "cmdDelete"} << all << 0 << "";
            QTest::addRow("%s: a tab just brought up, TV6", db)
                << kind << QStringList{"tab 1", "cmdTV6"} << all << 0 << "";
            QTest::addRow("%s: a note clicked, 刪除", db)
                << kind << QStringList{"row 2", "cmdDelete"} << QStringList{n1, n3, z1} << 1 << "";
            QTest::addRow("%s: a note clicked, 移動", db)
                << kind << QStringList{"row 2", "cmdMove"}
                << QStringList{n1, QStringLiteral("TV:222222222/ZEV"), n3, z1} << 1 << "";
            QTest::addRow("%s: a note clicked, TV6", db)
                << kind << QStringList{"row 2", "cmdTV6"} << all << 0 << "222222222";
            QTest::addRow("%s: a note clicked on another tab, 刪除", db)
                << kind << QStringList{"tab 1", "row 1", "cmdDelete"} << QStringList{n1, n2, n3} << 1 << "";
        }
    }
    void buttonsActOnlyOnTheNoteSeenSelected()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, notes);
        QFETCH(int, asked);
        QFETCH(QString, offered);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        for (const char* id : {"111111111", "222222222", "333333333"})
            f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("TV:") + QLatin1String(id), QString());
        f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("TV:444444444"), QStringLiteral("ZEV"));
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        // 移動 would take a note to ZEV.
        form.cboNoteType->setFocus();
        keyApart(Qt::Key_Down);
        QCOMPARE(form.cboNoteType->currentText(), QStringLiteral("ZEV"));
        for (const QString& step : steps) {
            const QStringList parts = step.split(QLatin1Char(' '));
            if (parts.first() == QLatin1String("row")) {
                FlexGrid* g = form.currentGrid();
                const QModelIndex cell = g->model()->index(g->grid()->qtRow(parts.last().toInt()), 3);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
            } else if (parts.first() == QLatin1String("tab")) {
                QTabBar* bar = form.tabPage->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(parts.last().toInt()).center());
            } else {
                auto* b = form.findChild<QPushButton*>(step);
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton);
            }
            RunQueuedSteps();
        }
        QCOMPARE(f.notesWithTypes(), notes);
        QCOMPARE(ui.count(QStringLiteral("frmSure")), asked);
        QString offeredId;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmInput") && offeredId.isEmpty())
                offeredId = r.args.value(QStringLiteral("default")).toString();
        QCOMPARE(offeredId, offered);
    }

    // With the keys alone: Down right after the window opens chooses the
    // next note (the loader leaves the cursor in the hidden key column), and
    // Tab leaves the grid for the buttons with that note still chosen; the
    // button pressed with Space acts on it.
    void keysAloneReachTheButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("notes"); // stored after, in key order
        QTest::addColumn<QString>("offered"); // the ID TV6 offers
        const QStringList all{"TV:111111111", "TV:222222222", "TV:333333333"};
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: 刪除", db) << kind << "cmdDelete" << QStringList{all[0], all[2]} << "";
            QTest::addRow("%s: TV6", db) << kind << "cmdTV6" << all << "222222222";
        }
    }
    void keysAloneReachTheButtons()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QStringList, notes);
        QFETCH(QString, offered);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        for (const char* id : {"111111111", "222222222", "333333333"})
            f.note(QStringLiteral("A"), QStringLiteral("S1"), QStringLiteral("TV:") + QLatin1String(id), QString());
        ActingUi ui;
        ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        fmCustNote form;
        QVERIFY(showNotes(form, QStringLiteral("amy")));
        FlexGrid* g = form.currentGrid();
        g->setFocus();
        keyApart(Qt::Key_Down);
        QCOMPARE(g->selectedRow(), 2);
        auto* target = form.findChild<QPushButton*>(button);
        QVERIFY(target);
        for (int i = 0; i < 16 && QApplication::focusWidget() != target; ++i)
            keyApart(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        QCOMPARE(g->selectedRow(), 2);
        keyApart(Qt::Key_Space);
        QCOMPARE(f.notes(), notes);
        QString offeredId;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmInput") && offeredId.isEmpty())
                offeredId = r.args.value(QStringLiteral("default")).toString();
        QCOMPARE(offeredId, offered);
        // Shift+Tab goes back the same way, out of the grid's reach too.
        for (int i = 0; i < 16 && QApplication::focusWidget() != g; ++i)
            keyApart(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
    }

    // F1 on a note grid sends Alt+Down, the key of a cell's list; F1 itself
    // goes no further.
    void f1OpensTheList()
    {
        struct Keys : QObject {
            QList<QPair<int, Qt::KeyboardModifiers>> seen;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress) {
                    auto* k = static_cast<QKeyEvent*>(e);
                    seen.append({k->key(), k->modifiers()});
                }
                return false;
            }
        } keys;
        fmCustNote form;
        form.InitGrid();
        FlexGrid* g = form.fgNote[0];
        g->grid()->addItem(QStringLiteral("1\t2024/01/01\tamy\ta"));
        g->installEventFilter(&keys);
        QTest::keyClick(g, Qt::Key_F1);
        QCoreApplication::processEvents();
        g->removeEventFilter(&keys);
        QCOMPARE(keys.seen.size(), 2);
        QCOMPARE(keys.seen.at(0).first, int(Qt::Key_F1));
        QCOMPARE(keys.seen.at(1).first, int(Qt::Key_Down));
        QCOMPARE(keys.seen.at(1).second, Qt::KeyboardModifiers(Qt::AltModifier));
    }
};

QTEST_MAIN(TestCustNote)
#include "tst_custnote.moc"
