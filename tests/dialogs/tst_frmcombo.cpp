/*
 * Tests a list picker that shows ten rows a page and a selection list with OK and Cancel. The
 * paging rule is checked first as a plain function, then through the real window with its page
 * button; keys, clicks and the static request functions follow, the latter answered by a
 * ScriptedUi. Both pickers keep their rows in static lists, so each test fills or cuts the list
 * before it prepares a window. The database holds three staff codes and serves the query-based
 * calls.
 */
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmSelect.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The paged list picker and the selection list: paging, taking a row,
// leaving, and the values they hand back.
class TestFrmCombo : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDb> m_db;
    std::unique_ptr<DbConnection> m_conn;

    // Leaves the header and n data rows, so rows() becomes n + 1. Cutting to one row first drops
    // what an earlier test left; row 7, for instance, holds 店7 and 7.
    static void fill(GridModel& m, int n)
    {
        m.setCols(2);
        m.setRows(1);
        for (int i = 1; i <= n; ++i)
            m.addItem(QStringLiteral("店%1\t%1").arg(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<ScratchDb>(ScratchDb::SQLite, QStringList{QStringLiteral("db/sqlite/central.sql")});
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_conn = m_db->connect();
        // The global only borrows the connection; cleanupTestCase resets it before the owner goes
        // away.
        gConn = m_conn.get();
        SetDBType(m_conn.get());
        for (int i = 1; i <= 3; ++i)
            QVERIFY(m_conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES "
                                                   "('UserID', '%1', '員工%1')").arg(i)));
    }
    void cleanupTestCase() { gConn = nullptr; }

    // The rows column counts the header, so 25 records appear as 26. The next page starts ten rows
    // further down if that row exists, otherwise at row 1 again.
    void pagingStep_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("next");
        QTest::newRow("1 of 25") << 1 << 26 << 11;
        QTest::newRow("11 of 25") << 11 << 26 << 21;
        // 21 + 10 = 31 lies past the last record, row 25, so the paging wraps to the first page.
        QTest::newRow("21 of 25") << 21 << 26 << 1;
        // Ten records fill one page exactly. Row 11 does not exist, so the step stays on row 1 and
        // shows no empty page.
        QTest::newRow("10 rows") << 1 << 11 << 1;
        // One record more and row 11 exists, which gives a second page with a single row.
        QTest::newRow("11 rows") << 1 << 12 << 11;
    }
    void pagingStep()
    {
        QFETCH(int, top);
        QFETCH(int, rows);
        QFETCH(int, next);
        QCOMPARE(frmCombo::NextTopRow(top, rows), next);
    }

    void pagesOfTwentyFiveRows()
    {
        fill(frmCombo::list(), 25);
        frmCombo box;
        box.prepare({});
        box.show();
        QCOMPARE(box.topRow(), 1);
        QList<int> tops, sizes;
        // Each pass reads the page before clicking, so the four readings show the start and the
        // effect of three clicks. The third page holds rows 21 to 25, hence 5, and the last
        // reading shows the wrap.
        for (int i = 0; i < 4; ++i) {
            tops << box.topRow();
            sizes << int(box.pageRows().size());
            QTest::mouseClick(box.cmdBottom(), Qt::LeftButton);
        }
        QCOMPARE(tops, (QList<int>{1, 11, 21, 1}));
        QCOMPARE(sizes, (QList<int>{10, 10, 5, 10}));
        QVERIFY(box.isVisible());
    }

    void keysAndClicks()
    {
        fill(frmCombo::list(), 3);
        frmCombo box;
        box.prepare({});
        box.show();
        box.fgCode()->setRow(2);
        // Space, letters and Escape leave the window open and take nothing.
        QTest::keyClicks(box.fgCode(), QStringLiteral(" sx"));
        QTest::keyClick(box.fgCode(), Qt::Key_Escape);
        // Escape is sent to the grid and then to the window itself, so neither route may close it.
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(box.isVisible());
        // Item views normally jump to a row that matches typed letters; the current row must not
        // have moved, or Return would take another entry.
        QCOMPARE(box.fgCode()->row(), 2);
        QTest::keyClick(box.fgCode(), Qt::Key_Return);
        QVERIFY(!box.isVisible());
        UiAnswer a = box.answer();
        QVERIFY(a.ok);
        QCOMPARE(a.values.value("item").toString(), QStringLiteral("店2"));
        // The answer carries both columns of the row, the second one as item2.
        QCOMPARE(a.values.value("item2").toString(), QStringLiteral("2"));

        box.prepare({});
        box.show();
        const QModelIndex i = box.fgCode()->model()->index(2, 0); // grid row 3
        QTest::mouseClick(box.fgCode()->viewport(), Qt::LeftButton, {}, box.fgCode()->visualRect(i).center());
        QVERIFY(!box.isVisible());
        QCOMPARE(box.answer().values.value("item").toString(), QStringLiteral("店3"));

        box.prepare({});
        box.show();
        QTest::mouseClick(box.cmdCancel(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QVERIFY(!box.answer().ok);
    }

    // The answers are scripted, so what is tested is the work around the window: loading the list,
    // building the request and writing the result into the caller's box or string.
    void showPickThroughTheSeam()
    {
        ScriptedUi ui;
        QLineEdit staff(QStringLiteral("old"));
        const QString sql = QStringLiteral("SELECT Dscp FROM xxcode WHERE CodeType = 'UserID' ORDER BY Code");
        ui.answer(QStringLiteral("frmCombo"), false);
        QVERIFY(!frmCombo::ShowPick(sql, &staff));
        QCOMPARE(staff.text(), QStringLiteral("old"));
        // Three staff records were loaded although the request was declined, and the call with an
        // empty query below relies on these rows.
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 3);
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", "員工2"}});
        QVERIFY(frmCombo::ShowPick(QString(), &staff)); // the previous list again
        QCOMPARE(staff.text(), QStringLiteral("員工2"));
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 3);
        // A query with no row still opens the list, header only.
        ui.answer(QStringLiteral("frmCombo"), false);
        QVERIFY(!frmCombo::ShowPick(QStringLiteral("SELECT Dscp FROM xxcode WHERE 1 = 0"), &staff));
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 0);

        // The lower-case table name works because SQLite ignores case in table names.
        RecordSet rs = gConn->query(QStringLiteral("SELECT Dscp FROM xxcode ORDER BY Code"));
        QString item = QStringLiteral("kept");
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", "員工1"}});
        // The second output may be null and is then skipped; the last argument becomes the heading
        // of the first column.
        QVERIFY(frmCombo::PickRST(rs, &item, nullptr, QStringLiteral("類型")));
        QCOMPARE(item, QStringLiteral("員工1"));
        QCOMPARE(frmCombo::list().textMatrix(0, 0), QStringLiteral("類型"));
        QCOMPARE(frmCombo::list().colWidth(0), 2500);
    }

    // ---- the selection list ----

    void selectOkWithoutRowAsks()
    {
        ScriptedUi ui;
        // With just the header left there is no row for OK to take.
        frmSelect::list().setRows(1);
        frmSelect box;
        box.prepare({{"op", "PickList"}});
        box.show();
        QTest::mouseClick(box.cmdOK(), Qt::LeftButton);
        QVERIFY(box.isVisible());
        // The prompt is itself a Ui request, so the ScriptedUi catches it and no second window
        // blocks the test.
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        const UiRequest r = ui.requestsOf(QStringLiteral("frmSure")).first();
        QCOMPARE(r.args.value("msg").toString(), QStringLiteral("請選擇一筆資料, 或按[取消]"));
        QCOMPARE(r.args.value("return").toString(), QStringLiteral("N"));
        QCOMPARE(r.args.value("title").toString(), QString());
        QCOMPARE(gMsg, QStringLiteral("請選擇一筆資料, 或按[取消]"));
        // OK without a row kept the window open, so the test has to hide it itself.
        box.hide();
    }

    void selectRecordSet()
    {
        ScriptedUi ui;
        RecordSet none = gConn->query(QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE 1 = 0"));
        QVERIFY(!frmSelect::PickRST(none));
        // Without records PickRST returns false before it asks for a window.
        QCOMPARE(ui.count(QStringLiteral("frmSelect")), 0);

        RecordSet rs = gConn->query(QStringLiteral("SELECT Code, Dscp, CodeType FROM xxCODE ORDER BY Code"));
        ui.answer(QStringLiteral("frmSelect"), false);
        QVERIFY(!frmSelect::PickRST(rs, QVariant(), QVariant(), true));
        const UiRequest r = ui.requests.last();
        // The title was omitted, so this is the default one.
        QCOMPARE(r.args.value("title").toString(), QStringLiteral("輔助輸入視窗"));
        QCOMPARE(r.args.value("singleButton").toBool(), true);
        // Lowered before the comparison so that the check does not depend on the case in which the
        // column name is reported.
        QCOMPARE(r.args.value("fields").toStringList().first().toLower(), QStringLiteral("code"));

        // Single-button mode: OK hidden; a double click still confirms.
        frmSelect box;
        // The recorded request feeds the real window, so it is tested with exactly the arguments
        // that PickRST builds.
        box.prepare(r.args);
        QCOMPARE(box.windowTitle(), QStringLiteral("輔助輸入視窗"));
        box.show();
        QVERIFY(box.cmdOK()->isHidden());
        // Model row 1 is the second record, code 2, because the header is not part of the model.
        const QModelIndex i = box.fgCode()->model()->index(1, 0);
        QTest::mouseDClick(box.fgCode()->viewport(), Qt::LeftButton, {}, box.fgCode()->visualRect(i).center());
        QVERIFY(!box.isVisible());
        QVERIFY(box.answer().ok);
        // The real window itself sets the static results; the static function that asked for the
        // scripted window is not involved here.
        QCOMPARE(frmSelect::PickCode, QStringLiteral("2"));
        QCOMPARE(frmSelect::PickDscp, QStringLiteral("員工2"));

        // Escape keeps PickDscp; Cancel empties both.
        box.prepare({{"op", "PickList"}});
        box.show();
        QTest::keyClick(box.fgCode(), Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        QVERIFY(!box.answer().ok);
        QCOMPARE(frmSelect::PickDscp, QStringLiteral("員工2"));
        // The previous request had hidden OK, so prepare() must bring the button back when the
        // flag is false.
        box.prepare({{"op", "PickRST"}, {"title", "T"}, {"singleButton", false}});
        box.show();
        QVERIFY(!box.cmdOK()->isHidden());
        QTest::mouseClick(box.cmdCancel(), Qt::LeftButton);
        QVERIFY(!box.answer().ok);
        QCOMPARE(frmSelect::PickCode, QString());
        QCOMPARE(frmSelect::PickDscp, QString());
    }

    // The column count follows the latest line, not the widest: four tabs give 5 columns, then one
    // tab cuts the list to 2. The row count is the header plus the two lines.
    void selectAddLineSetsColumns()
    {
        frmSelect::list().setRows(1);
        frmSelect::AddLine(QStringLiteral("a\tb\tc\td\te"));
        QCOMPARE(frmSelect::list().cols(), 5);
        frmSelect::AddLine(QStringLiteral("f\tg"));
        QCOMPARE(frmSelect::list().cols(), 2);
        QCOMPARE(frmSelect::list().rows(), 3);
    }
};

// Creates the application object and runs the private slots in the order of their declaration,
// each data row as a run of its own.
QTEST_MAIN(TestFrmCombo)
#include "tst_frmcombo.moc"
