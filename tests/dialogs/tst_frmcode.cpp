/*
 * Checks three code pickers on two levels against a scratch SQLite database holding five codes.
 * The static functions run or take a query, load a list and ask the Ui for a window; a ScriptedUi
 * records that request and supplies the answer, so no window opens. The real windows are then
 * prepared, shown and driven by keys and clicks, and answer() gives the pick. The lists are static
 * and outlive a window, so a test first cuts its list to the header or relies on rows it loaded
 * itself. The global connection has to be in place before the first query.
 */
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmPickF1.h"
#include "dialogs/frmPickF2.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The code pickers against a scratch central database: what reaches the
// caller's boxes, the shared loader, and the real windows driven by keys
// and clicks.
class TestFrmCode : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDb> m_db;
    // Declared after m_db on purpose to be kept that way: members are destroyed in reverse order,
    // so the connection goes before the database it came from.
    std::unique_ptr<DbConnection> m_conn;

    // The ordering ties codes to rows: 10 to 50 stand in grid rows 1 to 5, below the header.
    const QString kServType = QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE CodeType = 'ServType' ORDER BY Code");

    // Grid rows count the fixed header rows but the model does not, so with one header row grid
    // row 3 is model row 2. The click goes to the viewport because visualRect() is in viewport
    // coordinates and item views take their mouse events there.
    static void clickRow(FlexGrid* g, int gridRow)
    {
        const QModelIndex i = g->model()->index(gridRow - g->fixedRows(), 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<ScratchDb>(ScratchDb::SQLite, QStringList{QStringLiteral("db/sqlite/central.sql")});
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_conn = m_db->connect();
        // Only a borrowed pointer: m_conn keeps the ownership, and cleanupTestCase clears the
        // global before the connection is destroyed.
        gConn = m_conn.get();
        SetDBType(m_conn.get());
        // arg() replaces each %1 at once, so i = 1 inserts code 10 with the description 類型10 and
        // the remark 0910.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(m_conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES "
                                                   "('ServType', '%1', '類型%1', '09%1')").arg(i * 10)));
    }
    void cleanupTestCase() { gConn = nullptr; }

    void loaderKeepsColumns()
    {
        GridModel g;
        g.setCols(3);
        int count = 0;
        QVERIFY(frmCode::FGLoad_NoRedraw(g, kServType, &count));
        // Five records plus the header row make 6, and the count handed back includes the header
        // as well.
        QCOMPARE(g.rows(), 6);
        QCOMPARE(count, 6);
        QCOMPARE(g.rowData(1), 9);
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("類型10"));
        // Four fields: the list keeps its three columns.
        QVERIFY(frmCode::FGLoad_NoRedraw(g, QStringLiteral("SELECT Code, Dscp, Remark, CodeType FROM xxCODE")));
        // The loader never widens the list: the fourth field, CodeType, is dropped and Remark
        // fills the last column.
        QCOMPARE(g.cols(), 3);
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("0910"));
        // No record: false, and the list is cut to its header.
        count = -1;
        QVERIFY(!frmCode::FGLoad_NoRedraw(g, QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE 1 = 0"), &count));
        QCOMPARE(g.rows(), 1);
        // The count is written only when records were loaded; the -1 set before the call survives
        // an empty result.
        QCOMPARE(count, -1);
    }

    // Runs through the outcomes in turn: no record, failing query, closed window, pick into two
    // boxes and pick into one. The boxes start with old texts so that an unwanted write shows up.
    void showPickFillsBoxesOnlyOnAPick()
    {
        ScriptedUi ui;
        QLineEdit code(QStringLiteral("old")), dscp(QStringLiteral("old d"));
        // No row: no window, boxes untouched, false.
        QVERIFY(!frmCode::ShowPick(QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE CodeType = 'none'"), &code, &dscp));
        QCOMPARE(ui.count(QStringLiteral("frmCode")), 0);
        QCOMPARE(code.text(), QStringLiteral("old"));
        // The static result is empty after a call that found nothing, so a caller reading fvCode
        // gets no earlier pick.
        QCOMPARE(frmCode::fvCode, QString());
        // A failing query is reported once and opens nothing.
        QVERIFY(!frmCode::ShowPick(QStringLiteral("SELECT nothing FROM nowhere"), &code, &dscp));
        QCOMPARE(ui.count(QStringLiteral("frmCode")), 0);
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // Closed without a pick: false (not true, as the window was shown).
        ui.answer(QStringLiteral("frmCode"), false);
        // The two null QVariants stand for omitted headings, so the request carries no label1,
        // while the height is passed on as given.
        QVERIFY(!frmCode::ShowPick(kServType, &code, &dscp, QVariant(), QVariant(), 6000));
        QCOMPARE(code.text(), QStringLiteral("old"));
        const UiRequest r = ui.requestsOf(QStringLiteral("frmCode")).last();
        // The rows in the request are data rows; the header is not among them.
        QCOMPARE(r.args.value("rows").toList().size(), 5);
        QCOMPARE(r.args.value("height").toInt(), 6000);
        QVERIFY(!r.args.contains("label1"));
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "20"}, {"dscp", "類型20"}});
        QVERIFY(frmCode::ShowPick(kServType, &code, &dscp));
        QCOMPARE(code.text(), QStringLiteral("20"));
        QCOMPARE(dscp.text(), QStringLiteral("類型20"));
        QCOMPARE(frmCode::fvCode, QStringLiteral("20"));
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "30"}, {"dscp", "類型30"}});
        // A null box is skipped, so the description box still shows 類型20 from the pick before.
        QVERIFY(frmCode::ShowPick(kServType, &code, nullptr));
        QCOMPARE(code.text(), QStringLiteral("30"));
        QCOMPARE(dscp.text(), QStringLiteral("類型20"));
    }

    void codeWindowPicksByClickAndKey()
    {
        frmCode box;
        GridModel& m = frmCode::list();
        // The list is shared with the static functions and may hold rows of an earlier test.
        m.setRows(1);
        QVERIFY(frmCode::FGLoad_NoRedraw(m, QStringLiteral("SELECT Code FROM xxCODE ORDER BY Code")));
        // Only the first heading is given, so the second keeps its loaded text.
        box.prepare({{"label1", "類別"}});
        QCOMPARE(m.textMatrix(0, 0), QStringLiteral("類別"));
        QCOMPARE(m.textMatrix(0, 1), QStringLiteral("說明"));
        box.show();
        clickRow(box.fgCode(), 3);
        QVERIFY(!box.isVisible());
        UiAnswer a = box.answer();
        QVERIFY(a.ok);
        QCOMPARE(a.values.value("code").toString(), QStringLiteral("30"));
        QCOMPARE(a.values.value("dscp").toString(), QString()); // single-field query

        // The list is not reloaded: a second use shows the same rows, and an empty argument map is
        // enough to start it.
        box.prepare({});
        box.show();
        // Sets the current row without picking; Space then takes it, and grid row 2 holds code 20.
        box.fgCode()->setRow(2);
        QTest::keyClick(box.fgCode(), Qt::Key_Escape);
        QVERIFY(box.isVisible()); // Escape does nothing
        QTest::keyClick(box.fgCode(), Qt::Key_Space);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.answer().values.value("code").toString(), QStringLiteral("20"));

        // The close box: no pick, headings back as loaded.
        box.prepare({{"height", 4000}});
        QCOMPARE(box.heightTwips(), 4000);
        box.show();
        box.close();
        QVERIFY(!box.answer().ok);
        QCOMPARE(m.textMatrix(0, 0), QStringLiteral("代碼"));
        QCOMPARE(box.heightTwips(), frmCode::kHeight); // the caller's height went with the window
    }

    // The corner picker hands its result back through the statics PickCode and PickDscp, which
    // keep their values between calls. The order of the calls below therefore matters: the
    // cancelled one checks what is left of the pick before it.
    void cornerPickerValues()
    {
        ScriptedUi ui;
        GridModel& m = frmPickF2::list();
        m.setRows(1);
        // A tab separates the columns, so this row gets the code 0 and the description PDF.
        m.addItem(QStringLiteral("0\tPDF"));
        m.addItem(QStringLiteral("1\tLaser"));
        ui.answer(QStringLiteral("frmPickF2"), true, {{"code", "1"}, {"dscp", "Laser"}});
        QVERIFY(frmPickF2::PickList(QStringLiteral(""), QStringLiteral("印表機名稱")));
        QCOMPARE(frmPickF2::PickDscp, QStringLiteral("Laser"));
        UiRequest r = ui.requests.last();
        QCOMPARE(r.args.value("op").toString(), QStringLiteral("PickList"));
        QCOMPARE(r.args.value("rows").toList().size(), 2);
        QCOMPARE(r.args.value("head1").toString(), QString());

        // Cancel after an earlier pick: PickCode emptied, PickDscp kept.
        RecordSet rs = gConn->query(QStringLiteral("SELECT Dscp, Remark FROM xxCODE WHERE CodeType = 'ServType' ORDER BY Code"));
        ui.answer(QStringLiteral("frmPickF2"), false);
        QVERIFY(!frmPickF2::PickRST(rs, QStringLiteral("人員"), QStringLiteral("手機號")));
        QCOMPARE(frmPickF2::PickCode, QString());
        QCOMPARE(frmPickF2::PickDscp, QStringLiteral("Laser"));
        // The five records have replaced the two printer rows, even though the window was then
        // cancelled.
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 5);
        // An empty record set keeps the previous rows and still shows the window.
        RecordSet none = gConn->query(QStringLiteral("SELECT Dscp, Remark FROM xxCODE WHERE 1 = 0"));
        ui.answer(QStringLiteral("frmPickF2"), false);
        QVERIFY(!frmPickF2::PickRST(none));
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 5);
    }

    void cornerWindowHeadingsAndCancel()
    {
        frmPickF2 box;
        GridModel& m = frmPickF2::list();
        m.setRows(1);
        m.addItem(QStringLiteral("0\tPDF"));
        m.addItem(QStringLiteral("1\tLaser"));
        box.prepare({{"op", "PickList"}, {"head1", ""}, {"head2", "印表機名稱"}});
        QCOMPARE(m.textMatrix(0, 0), QString());
        QCOMPARE(m.textMatrix(0, 1), QStringLiteral("印表機名稱"));
        box.prepare({{"op", "PickList"}}); // omitted headings keep their text
        QCOMPARE(m.textMatrix(0, 1), QStringLiteral("印表機名稱"));
        box.show();
        box.fgCode()->setRow(2);
        // Return takes the current row, and row 2 below the header is the Laser line.
        QTest::keyClick(box.fgCode(), Qt::Key_Return);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.answer().values.value("dscp").toString(), QStringLiteral("Laser"));
        // Without headings PickRST falls back to 代碼, whereas PickList just above kept the texts
        // already there.
        box.prepare({{"op", "PickRST"}});
        QCOMPARE(m.textMatrix(0, 0), QStringLiteral("代碼"));
        box.show();
        QTest::mouseClick(box.cmdCancel(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QVERIFY(!box.answer().ok);
        box.prepare({{"op", "PickList"}, {"head1", ""}, {"head2", "印表機名稱"}});
        box.show();
        QTest::keyClick(box.fgCode(), Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        QVERIFY(!box.answer().ok);
        QCOMPARE(m.textMatrix(0, 1), QStringLiteral("印表機名稱")); // Escape only hides
        // The close box unloads: the next use starts from the loaded headings.
        box.show();
        box.close();
        QVERIFY(!box.answer().ok);
        QCOMPARE(m.textMatrix(0, 0), QStringLiteral("代碼"));
        QCOMPARE(m.textMatrix(0, 1), QStringLiteral("說明"));
    }

    // The one-column picker writes into a string instead of a text box. An empty record set opens
    // no window, unlike the corner picker, which shows its previous rows.
    void oneColumnPicker()
    {
        ScriptedUi ui;
        QString item = QStringLiteral("kept");
        RecordSet none = gConn->query(QStringLiteral("SELECT Dscp FROM xxCODE WHERE 1 = 0"));
        QVERIFY(!frmPickF1::PickItem(none, &item));
        QCOMPARE(ui.count(QStringLiteral("frmPickF1")), 0);
        RecordSet rs = gConn->query(QStringLiteral("SELECT Dscp FROM xxCODE ORDER BY Code"));
        ui.answer(QStringLiteral("frmPickF1"), true, {{"item", "類型40"}});
        QVERIFY(frmPickF1::PickItem(rs, &item));
        QCOMPARE(item, QStringLiteral("類型40"));
        QCOMPARE(ui.requests.last().args.value("rows").toList().size(), 5);

        // This real window shows the five rows that the scripted PickItem above loaded into the
        // shared list.
        frmPickF1 box;
        box.prepare({});
        box.show();
        // Row 1 gives 類型20, the second record: this grid has no header row, so fixedRows() is 0
        // and rows count from zero.
        clickRow(box.fgCode(), 1);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.answer().values.value("item").toString(), QStringLiteral("類型20"));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmCode)
#include "tst_frmcode.moc"
