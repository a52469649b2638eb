// The back-office customer link on SQLite and PostgreSQL: the store's
// mailing data shown, filled from the back office by number, and saved,
// never over a link another console changed meanwhile.
#include "app/Globals.h"
#include "contracts/ContractOpeners.h"
#include "contracts/GavoLink.h"
#include "contracts/fmGAVOInput.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/FormConventions.h"
#include "CentralFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Drives the customer link window and its statements against one central store row and its
// back-office customer. The fixture adds a back office to CentralFixture, and its ok flag must be
// checked before either connection is used. A test seeds rows, calls prepare to load a store into
// the form, edits the boxes, and saves. Leaving the number box starts the look-up, so focus order
// matters, and a save goes through only if the row is still as the form knows it. Results are read
// from the boxes, the recorded messages and the stored row.
struct Fixture : CentralFixture {
    // Declared before back, so that the connection is closed before its scratch database is
    // destroyed.
    std::unique_ptr<ScratchDb> backDb;
    std::unique_ptr<DbConnection> back;
    Fixture(TestEnv& e, int kind) : CentralFixture(e, kind)
    {
        // The base constructor has already set ok. After a failure there, back stays null.
        if (!ok)
            return;
        const bool pg = kind == ScratchDb::PostgreSQL;
        backDb = std::make_unique<ScratchDb>(
            ScratchDb::Kind(kind), pg ? QStringList{QStringLiteral("db/postgresql/backoffice.sql")} : QStringList());
        // A null connection stands for a back office that could not be made, and ok follows from
        // it.
        back = backDb->ok() ? backDb->connect() : nullptr;
        ok = back != nullptr;
        if (ok && !pg)
            ok = back->execute(
                QStringLiteral("CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno VARCHAR(20) "
                               "NOT NULL, CustName VARCHAR(100) DEFAULT '', Zip VARCHAR(10) DEFAULT '', "
                               "BillAddr1 VARCHAR(100) DEFAULT '', BillAddr2 VARCHAR(100) DEFAULT '', "
                               "Title VARCHAR(100) DEFAULT '')"));
        if (ok)
            SetDBType(back.get());
    }
    // Adds a store with fixed mailing data, so tests can recognise untouched values: ZIP '100' and
    // second address line 'a2'. Returns false when the database refuses the row, which link uses
    // to check for duplicates.
    bool store(const QString& corp, const QString& cust, const QString& custNo, const QString& receiver)
    {
        return conn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, MailReceiver, ZIP, "
                           "BillAddr1, BillAddr2, CustTitle) VALUES (%1, %2, 1, %3, %4, '100', 'a1', "
                           "'a2', 'title')")
                .arg(Quot(corp), Quot(cust), Quot(custNo), Quot(receiver)));
    }
    // Adds a customer whose ZIP, '300', differs from the stores' '100', so a filled box shows
    // where its value came from. A null title is stored as NULL, which an empty one would not be.
    bool customer(const QString& no, const QString& title)
    {
        return back->execute(QStringLiteral("INSERT INTO cust (custno, Zip, BillAddr1, BillAddr2, Title) VALUES "
                                            "(%1, '300', '新竹市', '光復路1號', %2)")
                                 .arg(Quot(no), title.isNull() ? QStringLiteral("NULL") : Quot(title)));
    }
};

void leaveCustNo(fmGAVOInput& form)
{
    // Runs the number box's check directly, as if focus had left it, so the window need not be
    // shown or active.
    form.txtCustNo->findChild<FieldCheck*>()->validate();
}
} // namespace

class TestGavoInput : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Each data row gets a fresh environment. The test's own fixture and form are locals, so they
    // are gone before cleanup destroys it.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void texts()
    {
        QCOMPARE(GavoLink::storeSql(QStringLiteral("甲"), QStringLiteral("O'Neil")),
                 QStringLiteral("select * from custdata  where corpname = '甲'   and custname = 'O''Neil'"));
        QCOMPARE(GavoLink::lookupSql(QStringLiteral("C01")),
                 QStringLiteral("select * from cust where custno =  'C01'"));
        // The number is trimmed on its way into the statement, " C01 " to 'C01', and the null
        // title is written as '' and not as NULL.
        const GavoLink::Mailing m{QStringLiteral(" C01 "),  QStringLiteral("王"),     QStringLiteral("100"),
                                  QStringLiteral("台北市"), QStringLiteral("中山路"), QString()};
        QCOMPARE(GavoLink::saveSql(QStringLiteral("甲"), QStringLiteral("O'Neil"), m),
                 QStringLiteral(
                     "update custdata set  custno = 'C01', mailreceiver = '王', zip = '100', billaddr1 = '台北市', "
                     "BillAddr2 ='中山路', CustTitle ='' where corpname = '甲'  and custname = 'O''Neil'"));
    }

    void link_data() { TestDb::addDatabaseRows(); }
    void link()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        ScriptedUi& ui = m_env->ui();
        // The refused second store differs from this one only in the case of its letters, so names
        // are unique regardless of case.
        QVERIFY(f.store("甲", "O'Neil店", "C00", "舊收件人"));
        // The register holds one store of a name, so a second is refused.
        QVERIFY(!f.store("甲", "o'neil店", "", ""));
        QVERIFY(f.store("乙", "二店", "", ""));
        QVERIFY(f.customer("C01", "新收件人"));
        QVERIFY(f.customer("C02", QString()));
        fmGAVOInput form(*f.conn);

        // Empty names and unknown stores show nothing.
        QVERIFY(!form.prepare(QString(), QStringLiteral("二店"), f.back.get()));
        // An empty name is turned away silently, whereas the unknown store below is reported to
        // the clerk.
        QCOMPARE(ui.requests.size(), 0);
        QVERIFY(!form.prepare(QStringLiteral("乙"), QStringLiteral("無此店"), f.back.get()));
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("無法找到此客戶的資料:乙-無此店"));

        QVERIFY(form.prepare(QStringLiteral("甲"), QStringLiteral("O'Neil店"), f.back.get()));
        QCOMPARE(form.txtCustNo->text(), QStringLiteral("C00"));
        QCOMPARE(form.txtContact->text(), QStringLiteral("舊收件人"));
        QCOMPARE(form.txtCustTitle->text(), QStringLiteral("title"));
        // The two names are the key in the save's where clause, so the corporation's name is
        // locked while the number stays open to change.
        QVERIFY(form.txtCorpName->isReadOnly() && !form.txtCustNo->isReadOnly());
        // An unknown number changes nothing; a known one fills four boxes.
        form.txtCustNo->setText(QStringLiteral("C99"));
        // A value found in neither database, so an unwanted fill by the look-up would show.
        form.txtZIP->setText(QStringLiteral("typed"));
        leaveCustNo(form);
        QCOMPARE(form.txtZIP->text(), QStringLiteral("typed"));
        // Typing a number and pressing "存檔": the look-up runs as the focus leaves.
        form.show();
        // Focus can only leave a box in a window that is shown and active, and activation takes
        // time, so the test waits until the box really has the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.txtCustNo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.txtCustNo);
        form.txtCustNo->setText(QStringLiteral("C01"));
        // The click first takes focus from the number box, which runs the look-up, and only then
        // saves. The boxes therefore hold the back office's values by the time they are written.
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.txtZIP->text(), QStringLiteral("300"));
        QCOMPARE(form.txtBillAddr1->text(), QStringLiteral("新竹市"));
        QCOMPARE(form.txtBillAddr2->text(), QStringLiteral("光復路1號"));
        // The customer's Title goes into the recipient box. The store's own title box is not one
        // of the four that are filled and keeps "title".
        QCOMPARE(form.txtContact->text(), QStringLiteral("新收件人"));
        QCOMPARE(form.txtCustTitle->text(), QStringLiteral("title"));
        // Saved into the store's row, the back office's values included.
        form.cmdSave_Click();
        // The second save of the same form succeeds, so its own earlier save does not count as a
        // change by someone else.
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(), QStringLiteral("存檔完成"));
        QCOMPARE(
            f.one("SELECT COUNT(*) FROM CustData WHERE CustNo = 'C01' AND MailReceiver = '新收件人' AND ZIP = '300' "
                  "AND BillAddr2 = '光復路1號' AND CustTitle = 'title'"),
            QStringLiteral("1"));
        // A Null title empties the recipient; blanks look nothing up and save ''.
        form.txtCustNo->setText(QStringLiteral("C02"));
        leaveCustNo(form);
        QCOMPARE(form.txtContact->text(), QString());
        // Three blanks trim to nothing, so no look-up runs and the ZIP typed next survives. The
        // save then stores an empty number.
        form.txtCustNo->setText(QStringLiteral("   "));
        form.txtZIP->setText(QStringLiteral("kept"));
        leaveCustNo(form);
        QCOMPARE(form.txtZIP->text(), QStringLiteral("kept"));
        form.cmdSave_Click();
        QCOMPARE(f.one("SELECT COUNT(*) FROM CustData WHERE CustNo = '' AND ZIP = 'kept'"), QStringLiteral("1"));

        // A store gone meanwhile: said so, nothing claimed saved.
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM CustData WHERE CorpName = '甲'")));
        // Counted beforehand to show that exactly one message follows, the "not found" one, with
        // no "存檔完成" beside it.
        const int saved = ui.count("frmSure");
        form.cmdSave_Click();
        QCOMPARE(ui.count("frmSure"), saved + 1);
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("無法找到此客戶的資料:甲-O'Neil店"));

        // Without a back office: opens and saves, no look-up.
        QVERIFY(form.prepare(QStringLiteral("乙"), QStringLiteral("二店"), nullptr));
        form.txtCustNo->setText(QStringLiteral("C01"));
        leaveCustNo(form);
        // C01 exists in the back office with ZIP 300, so the store's own 100 shows that no look-up
        // took place.
        QCOMPARE(form.txtZIP->text(), QStringLiteral("100"));
        form.cmdSave_Click();
        QCOMPARE(f.one("SELECT CustNo FROM CustData WHERE CorpName = '乙'"), QStringLiteral("C01"));
        // Holds for the whole test: every refusal above was told through frmSure, never as a
        // warning.
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }

    void linkChangedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("changed");
        // Two databases by two cases give four rows. The kind is stored as int because that is the
        // type of the column the test fetches.
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile", db) << kind << false;
            QTest::addRow("%s: changed meanwhile", db) << kind << true;
        }
    }
    // The window open on a store when another console links the store to
    // another customer (C55, its recipient); the clerk types a second
    // address line ("2F") and 存檔. The save rewrites the whole link, so nothing
    // is written over what the clerk never saw: told in the program's
    // words, the window stays with what was typed. Unchanged, it is saved.
    void linkChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(bool, changed);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        ScriptedUi& ui = m_env->ui();
        QVERIFY(f.store("甲", "一店", "C00", "林"));
        fmGAVOInput form(*f.conn);
        // The form takes its picture of the row here, C00/林/a2, so the other console's update has
        // to come after this line. No back office is passed, which keeps look-ups out of the test.
        QVERIFY(form.prepare(QStringLiteral("甲"), QStringLiteral("一店"), nullptr));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // An empty string back from otherConsole means its statement ran without error.
        if (changed)
            QCOMPARE(m_env->otherConsole({QStringLiteral("UPDATE CustData SET CustNo = 'C55', MailReceiver = '陳' "
                                                         "WHERE CustName = '一店'")}),
                     QString());
        form.txtBillAddr2->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.txtBillAddr2);
        // Selecting first makes the typed text replace "a2" and not extend it.
        form.txtBillAddr2->selectAll();
        QTest::keyClicks(form.txtBillAddr2, QStringLiteral("2F"));
        // Drops the earlier requests, so the counts below belong to this save alone.
        ui.clear();
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        // Joins the three columns into one value, to compare the link as a whole. The table holds
        // a single store, so no where clause is needed.
        const QString link = QStringLiteral("SELECT CustNo || '/' || MailReceiver || '/' || BillAddr2 FROM CustData");
        if (!changed) {
            QVERIFY(!form.isVisible());
            // The recipient is written back as loaded, and only the second address line differs.
            QCOMPARE(f.one(link), QStringLiteral("C00/林/2F"));
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            return;
        }
        QVERIFY(form.isVisible());
        // value(0) gives an empty request when there is no warning, so the comparison fails
        // cleanly instead of reading past the list.
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("此筆資料已被他人修改,資料未存檔,請重新查詢"));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QCOMPARE(form.txtBillAddr2->text(), QStringLiteral("2F"));
        QCOMPARE(form.txtCustNo->text(), QStringLiteral("C00"));
        // The row is entirely the other console's: neither the clerk's "2F" nor the old C00 got
        // in, not even in part.
        QCOMPARE(f.one(link), QStringLiteral("C55/陳/a2"));
        form.hide();
    }

    // F4's opener: after "存檔" the store grid's customer-number cell of the
    // row F4 was pressed on shows the number saved; "離開" leaves it.
    void gridFollowsSave_data() { TestDb::addDatabaseRows(); }
    void gridFollowsSave()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        QVERIFY(f.store("甲", "一店", "C00", "林"));
        FormOpeners::clear();
        Contracts::registerOpeners();
        GridModel grid;
        grid.setCols(3);
        grid.setRows(3);
        grid.setFixedRows(1);
        // Row 2 stands for the row F4 was pressed on. Row 1 stays empty, to show at the end that
        // no other row is written.
        grid.setTextMatrix(2, 1, QStringLiteral("C00"));
        const QVariantMap extra{{QStringLiteral("fgIP"), QVariant::fromValue<QObject*>(&grid)},
                                {QStringLiteral("row"), 2},
                                {QStringLiteral("custNoCol"), 1}};
        auto openF4 = [&](const std::function<void(fmGAVOInput*)>& clerk) {
            // The opener shows the window modally and does not return until it closes, so the
            // clerk's actions are queued beforehand and run inside the window's own event loop.
            // Hiding a window that is still open ends that loop; otherwise the test would hang.
            QTimer::singleShot(0, [clerk] {
                auto* form = qobject_cast<fmGAVOInput*>(QApplication::activeModalWidget());
                QVERIFY(form);
                clerk(form);
                if (form->isVisible())
                    form->hide();
            });
            CurrentStore store;
            store.corpName = QStringLiteral("甲");
            store.custName = QStringLiteral("一店");
            QVariantMap args = extra;
            // Merges the store's names into the grid arguments, so the opener gets both from one
            // map.
            args.insert(store.toArgs());
            args.insert(QStringLiteral("form"), QStringLiteral("fmGAVOInput.ShowForm"));
            QVERIFY(FormOpeners::serve({QStringLiteral("openForm"), args}).ok);
        };
        // Left without saving: the cell keeps its number.
        openF4([](fmGAVOInput* form) {
            // The X changes the box but is never saved, so the cell must not simply follow what
            // was typed.
            form->txtCustNo->setFocus();
            QTest::keyClicks(form->txtCustNo, QStringLiteral("X"));
            QTest::mouseClick(form->cmdExit, Qt::LeftButton);
        });
        QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("C00"));
        // Saved: the cell shows the number as stored.
        openF4([](fmGAVOInput* form) {
            form->txtCustNo->setFocus();
            form->txtCustNo->selectAll();
            // Typed with blanks around it, so the checks below can tell the stored number, "C77",
            // from the typed one.
            QTest::keyClicks(form->txtCustNo, QStringLiteral(" C77 "));
            QTest::mouseClick(form->cmdSave, Qt::LeftButton);
        });
        QCOMPARE(f.one(QStringLiteral("SELECT CustNo FROM CustData WHERE CustName = '一店'")), QStringLiteral("C77"));
        QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("C77"));
        QCOMPARE(grid.textMatrix(1, 1), QString());
        FormOpeners::clear();
        // The opener's form is a shared instance that remains after the window closes. It is
        // deleted here, while the fixture's databases still exist.
        delete fmGAVOInput::instance();
    }
};

QTEST_MAIN(TestGavoInput)
#include "tst_gavoinput.moc"
