// Web-query accounts and grants on SQLite and PostgreSQL: a new account
// with its grants, an existing one keeping its password, head-office
// stores, cancels, the login link, a grant held in other letters than
// the register's, and an account another console made meanwhile.
#include "app/Globals.h"
#include "console/CustomerPage.h"
#include "console/MqUsers.h"
#include "console/fmTOV.h"
#include "service/SmsText.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/SqlText.h"
#include "dialogs/FlexGrid.h"
#include "GridClicks.h"
#include "ActingUi.h"
#include "HeldTransaction.h"
#include "StoreRowFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QTest>

namespace {
QString one(DbConnection& c, const QString& sql)
{
    return TestDb::firstText(c, sql);
}
}

// The tests reach the code on three levels: the SQL and message texts alone, MqUsers::Run called
// directly, and fmTOV with its MQ設定 button clicked. Each database test opens a TestEnv of its own
// and fills the tables it needs, so none leans on rows another left behind. Dialogs are answered
// from the test, either with ready answers set before the call or, with ActingUi, by functions run
// while the dialog is up.
class TestMqUsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No database is needed here: the texts are compared whole, blanks included, so a changed
    // space fails as well. The quote in a'b has to come out doubled, or it would end the SQL
    // literal early.
    void texts()
    {
        QCOMPARE(MqUsers::userSql(QStringLiteral("a'b")),
                 QStringLiteral(" select * From MQUser  where userID = 'a''b'"));
        // The last argument goes into the statement bare, since it is an SQL expression and not a
        // value: getDate() here, now() below. Within quotes it would be taken as plain text.
        QCOMPARE(
            MqUsers::insertUserSql(QStringLiteral("acct"), QStringLiteral("pw"), QStringLiteral("getDate()")),
            QStringLiteral(
                "insert into MQUser ( UserID, LoginPWD, Remark,FileDate ) values ( 'acct','pw' ,  '' , getDate())"));
        QCOMPARE(MqUsers::rightSql(QStringLiteral("a"), QStringLiteral("C"), QStringLiteral("S")),
                 QStringLiteral("select * from MQRight  where UserID = 'a'   and CorpName = 'C'   and CustName = 'S'"));
        QCOMPARE(MqUsers::insertRightSql(QStringLiteral("a"), QStringLiteral("C"), QStringLiteral("S"),
                                         QStringLiteral("WNE"), QStringLiteral("now()")),
                 QStringLiteral("insert into MQRight ( UserID, CorpName, CustName , Remark,FileDate ) values ( "
                                "'a','C','S','WNE' , now())"));
        // 台北總部 shows that the mark may follow other text, HQ1 that other text may follow it.
        // Capitals matter, as the small hq is refused; runs() relies on the same split when it
        // counts the head-office questions.
        QVERIFY(MqUsers::isHeadOffice(QStringLiteral("台北總部")));
        QVERIFY(MqUsers::isHeadOffice(QStringLiteral("總公司")));
        QVERIFY(MqUsers::isHeadOffice(QStringLiteral("HQ1")));
        QVERIFY(!MqUsers::isHeadOffice(QStringLiteral("hq")));
        // In a query string a plain & would start the next parameter and a # would cut off the
        // rest as a fragment, so both are percent-encoded: a&b becomes a%26b and p#1 becomes
        // p%231.
        QCOMPARE(MqUsers::loginLink(QStringLiteral("mq"), QStringLiteral("a&b"), QStringLiteral("p#1")),
                 QStringLiteral("查詢網址: http://mq:3580/MQ/MQLogin.php?u=a%26b&p=p%231"));
        QCOMPARE(MqUsers::closingMessage(false, QStringLiteral("a"), QStringLiteral("p")),
                 QStringLiteral("\r\n帳號:a\r\n密碼:p\r\n是否傳送簡訊通知?"));
    }

    // The login link sent by SMS: whatever the account and password hold,
    // the send log shows the link whole with the password masked.
    void linkMaskedInSendLog_data()
    {
        // Every password below holds the unbroken piece cret, which is what the test looks for in
        // the log text at the end. A new row has to keep to that, and its account must not contain
        // the piece.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("TAB in password") << QStringLiteral("acct") << QStringLiteral("se\tcret");
        QTest::newRow("CR LF in password") << QStringLiteral("acct") << QStringLiteral("se\r\ncret");
        QTest::newRow("LF first") << QStringLiteral("acct") << QStringLiteral("\nsecret");
        QTest::newRow("TAB in account") << QStringLiteral("ac\tct") << QStringLiteral("secret");
        QTest::newRow("CR LF in account") << QStringLiteral("ac\r\nct") << QStringLiteral("secret");
        QTest::newRow("both, and blanks") << QStringLiteral("a c\rt") << QStringLiteral(" se cret\t");
        QTest::newRow("& and # and %") << QStringLiteral("a&p=x") << QStringLiteral("s%26&#cret");
        QTest::newRow("wide characters") << QStringLiteral("帳號") << QStringLiteral("密碼secret");
    }
    void linkMaskedInSendLog()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        const QString link = MqUsers::loginLink(QStringLiteral("mq"), account, password);
        // A second line follows the link, as a message may hold more than the link. The mask has
        // to stop at the line break and leave the text after it readable.
        const QString text = link + QStringLiteral("\r\n<王傳>");
        // This finds the parameter, and not part of the account, because an & in the account is
        // encoded. Left plain, the account a&p=x would match first and the masked part would start
        // too early.
        const qsizetype p = link.indexOf(QStringLiteral("&p="));
        QVERIFY(p > 0);
        // The 3 is the length of &p=, so this counts the password as it stands in the link,
        // encoded: p#1 is written p%231 and would give five stars.
        const qsizetype shownLength = link.size() - p - 3;
        QCOMPARE(SmsText::forLog(text),
                 link.left(p + 3) + QString(shownLength, QLatin1Char('*')) + QStringLiteral("\r\n<王傳>"));
        QVERIFY(!SmsText::forLog(text).contains(QStringLiteral("cret")));
    }

    void runs_data() { TestDb::addDatabaseRows(); }
    void runs()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        ScriptedUi& ui = env.ui();
        QVERIFY(TestDb::addStores(*c, {{"A", "北店"}, {"A", "總部"}, {"B", "hq"}})); // the stores selected

        // A new account: its password asked, then a grant per store.
        ui.answer(QStringLiteral("frmInput"), true, {{QStringLiteral("text"), QStringLiteral(" it's ")}});
        ui.answer(QStringLiteral("frmSure"), true); // head office: may query the head office
        // Run asks its questions while it works, so both answers are laid ready first: the text
        // for the password box, and the one yes for the head-office question about 總部.
        MqUsers::Outcome out = MqUsers::Run(*c, QStringLiteral("acct"), {{"A", "北店"}, {"A", "總部"}});
        QVERIFY(out.done);
        QVERIFY(out.written);
        // The answer had blanks around it: they are trimmed, while the quote inside is kept. The
        // next line reads the same value back from the table, which shows that the quote got
        // through the insert.
        QCOMPARE(out.password, QStringLiteral("it's"));
        QCOMPARE(one(*c, QStringLiteral("SELECT LoginPWD FROM MQUser WHERE UserID = 'acct'")), QStringLiteral("it's"));
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight")), QStringLiteral("2"));
        QCOMPARE(one(*c, QStringLiteral("SELECT Remark FROM MQRight WHERE CustName = '總部'")), QStringLiteral("WNE"));
        QCOMPARE(one(*c, QStringLiteral("SELECT Remark FROM MQRight WHERE CustName = '北店'")), QString());
        QCOMPARE(ui.requestsOf(QStringLiteral("frmInput")).first().args.value(QStringLiteral("prompt")).toString(),
                 QStringLiteral("請輸入使用者密碼(新增)"));

        // An existing account keeps its password; an existing grant is asked about, nothing written.
        ui.clear();
        ui.answer(QStringLiteral("frmSure"), false);
        // The same account again, with a store it was already granted. Its password comes back
        // from MQUser without a question, and done is true while written is false: the run went
        // through but changed nothing.
        out = MqUsers::Run(*c, QStringLiteral("acct"), {{"A", "總部"}});
        QVERIFY(out.done);
        QVERIFY(!out.written);
        QCOMPARE(out.password, QStringLiteral("it's"));
        QCOMPARE(ui.count(QStringLiteral("frmInput")), 0);
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight")), QStringLiteral("2"));

        // No store selected: nothing written; "hq" is no head office.
        out = MqUsers::Run(*c, QStringLiteral("acct"), {});
        QVERIFY(out.done && !out.written);
        ui.clear();
        // No answer is prepared for frmSure because it must not come up: the small hq is not taken
        // for a head office, so the grant is made with an empty Remark, as for 北店.
        out = MqUsers::Run(*c, QStringLiteral("acct"), {{"B", "hq"}});
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QCOMPARE(one(*c, QStringLiteral("SELECT Remark FROM MQRight WHERE CustName = 'hq'")), QString());

        // A cancelled password writes nothing.
        ui.answer(QStringLiteral("frmInput"), false);
        // The account named other does not exist, so Run has to ask for its password. The cancel
        // ends the run before the insert, and MQUser keeps the single row of acct.
        out = MqUsers::Run(*c, QStringLiteral("other"), {{"A", "北店"}});
        QVERIFY(!out.done);
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQUser")), QStringLiteral("1"));
    }

    void grantInOtherLetters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp"); // the grant as it was written
        QTest::addColumn<QString>("store");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: both names in capitals", db)
                << kind << QStringLiteral("ACME") << QStringLiteral("SHOP A");
            QTest::addRow("%s: the company in other letters", db)
                << kind << QStringLiteral("Acme") << QStringLiteral("Shop A");
        }
    }
    // MQ設定 on a store whose grant the account holds in other letters: the
    // grant is there, nothing is written.
    void grantInOtherLetters()
    {
        // With the usual collations, = in PostgreSQL tells capitals from small letters. A lookup
        // by plain = would miss the grant written as ACME and add a second one for acme, and the
        // count at the end would be 2.
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, store);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        QVERIFY(c->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop A', 1)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO MQUser (UserID, LoginPWD) VALUES ('acct', 'pw')")));
        QVERIFY(c->execute(
            QStringLiteral("INSERT INTO MQRight (UserID, CorpName, CustName, Remark) VALUES ('acct', %1, %2, '')")
                .arg(Quot(corp), Quot(store))));
        fmTOV w;
        w.setProgramEnder([] {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Row 0 is the heading, so row 1 is the only company. The click fills the store grid,
        // which then has its heading and one store, 2 rows in all.
        ClickGridCell(w.page0->fgCorp, 1, 0);
        QCOMPARE(w.page0->fgIP->rows(), 2);
        ClickGridCell(w.page0->fgIP, 1, 3);
        ScriptedUi& ui = env.ui();
        // Requests recorded while the window opened and the grids were clicked are dropped, so the
        // counts below belong to the button alone.
        ui.clear();
        ui.answer(QStringLiteral("frmInput"), true, {{QStringLiteral("text"), QStringLiteral("acct")}});
        ui.answer(QStringLiteral("frmSure"), false);
        QTest::mouseClick(w.page0->cmdSetMQ, Qt::LeftButton);
        QCOMPARE(ui.count(QStringLiteral("frmInput")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("\r\n帳號:acct\r\n密碼:pw\r\n是否傳送簡訊通知?"));
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight")), QStringLiteral("1"));
    }

    void storeGoneSinceListed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: renamed", db)
                << kind << QStringLiteral("UPDATE CustData SET CustName = 'Shop B' WHERE CustName = 'Shop A'");
            QTest::addRow("%s: deleted", db)
                << kind << QStringLiteral("DELETE FROM CustData WHERE CustName = 'Shop A'");
        }
    }
    // The store grid listed the store before another console renamed or
    // deleted it: MQ設定 grants nothing under the names no store has, says
    // so, and does not report the update as done.
    void storeGoneSinceListed()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        QVERIFY(c->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop A', 1)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO MQUser (UserID, LoginPWD) VALUES ('acct', 'pw')")));
        fmTOV w;
        w.setProgramEnder([] {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickGridCell(w.page0->fgCorp, 1, 0);
        ClickGridCell(w.page0->fgIP, 1, 3);
        // This has to come after the click on the store: run earlier, the grid would list the new
        // state and Shop A could not be chosen.
        QVERIFY(c->execute(meanwhile));
        ScriptedUi& ui = env.ui();
        ui.clear();
        ui.answer(QStringLiteral("frmInput"), true, {{QStringLiteral("text"), QStringLiteral("acct")}});
        // A default and not a single answer, as the test leaves open whether and how often frmSure
        // comes. The loop below only checks that none of these questions speaks of an update done.
        ui.setDefault(QStringLiteral("frmSure"), false);
        QTest::mouseClick(w.page0->cmdSetMQ, Qt::LeftButton);
        // value(0) gives an empty request when there was no warning, so the comparison fails with
        // both texts shown instead of reading past the end.
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("下列分店找不到(名稱可能已被他人修改或已刪除),未設定MQ權限,請重新查詢分店後再設定:"
                                "\r\nacme-Shop A"));
        for (const UiRequest& r : ui.requestsOf(QStringLiteral("frmSure")))
            QVERIFY(!r.args.value(QStringLiteral("msg")).toString().contains(QStringLiteral("更新MQ資料完成")));
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight")), QStringLiteral("0"));
        QVERIFY(w.isEnabled());
    }

    void grantsOnlyForStoresListed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<QStringList>("granted"); // the stores with a grant afterwards
        QTest::addColumn<QString>("goneLines"); // in the grid's order, the last listed first
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            // The statements run in this order: the second store turns from Shop B to Shop X, then
            // the third from Shop C to Shop B. A Shop B is thus still found by name, but it is the
            // store the clerk saw as Shop C, so neither is granted and Shop A alone is left.
            QTest::addRow("%s: two names swapped", db)
                << kind
                << QStringList{QStringLiteral("UPDATE CustData SET CustName = 'Shop X' WHERE CustName = 'Shop B'"),
                               QStringLiteral("UPDATE CustData SET CustName = 'Shop B' WHERE CustName = 'Shop C'")}
                << QStringList{QStringLiteral("Shop A")} << QStringLiteral("\r\nacme-Shop C\r\nacme-Shop B");
            // Shop B is renamed and a fourth store is entered under the freed name. The clerk
            // chose the old one, so Shop B is reported and gets no grant, while Shop A and Shop C
            // are unchanged and get theirs.
            QTest::addRow("%s: a new store under the old name", db)
                << kind
                << QStringList{QStringLiteral("UPDATE CustData SET CustName = 'Shop X' WHERE CustName = 'Shop B'"),
                               QStringLiteral(
                                   "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop B', 4)")}
                << QStringList{QStringLiteral("Shop A"), QStringLiteral("Shop C")} << QStringLiteral("\r\nacme-Shop B");
        }
    }
    // Three stores selected; another console renames one and gives its name
    // to another store before MQ設定 is pressed: only the stores the grid
    // listed get a grant, none goes to the store that took the name, and the
    // clerk reads which stores got none and that the others were granted,
    // then the closing question.
    void grantsOnlyForStoresListed()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, meanwhile);
        QFETCH(QStringList, granted);
        QFETCH(QString, goneLines);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        QVERIFY(
            c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop A', 1), "
                                      "('acme', 'Shop B', 2), ('acme', 'Shop C', 3)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO MQUser (UserID, LoginPWD) VALUES ('acct', 'pw')")));
        fmTOV w;
        w.setProgramEnder([] {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickGridCell(w.page0->fgCorp, 1, 0);
        QCOMPARE(w.page0->fgIP->rows(), 4);
        ClickGridCell(w.page0->fgIP, 1, 3);
        // Select adds each row to what is chosen already, and Rows widens the single index to its
        // whole row. After the loop all three stores are selected, as if a clerk had marked the
        // list.
        QItemSelectionModel* sel = w.page0->fgIP->selectionModel();
        for (int qtRow = 0; qtRow < w.page0->fgIP->model()->rowCount(); ++qtRow)
            sel->select(w.page0->fgIP->model()->index(qtRow, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (const QString& sql : meanwhile)
            QVERIFY2(c->execute(sql), qPrintable(sql));
        ScriptedUi& ui = env.ui();
        ui.clear();
        ui.answer(QStringLiteral("frmInput"), true, {{QStringLiteral("text"), QStringLiteral("acct")}});
        ui.setDefault(QStringLiteral("frmSure"), false);
        QTest::mouseClick(w.page0->cmdSetMQ, Qt::LeftButton);

        QStringList rights;
        RecordSet rs = c->query(QStringLiteral("SELECT CustName FROM MQRight ORDER BY CustName"));
        QVERIFY(rs.isOpen());
        for (; !rs.eof(); rs.moveNext())
            rights << rs.text(0);
        QCOMPARE(rights, granted);
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("下列分店找不到(名稱可能已被他人修改或已刪除),未設定MQ權限,請重新查詢分店後再設定:")
                     + goneLines + QStringLiteral("\r\n其他選取的分店已設定完成"));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).value(0).args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("更新MQ資料完成!!\r\n帳號:acct\r\n密碼:pw\r\n是否傳送簡訊通知?"));
        QVERIFY(w.isEnabled());
    }

    void noStoreLeftMakesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accountThere"); // acct has an account already
        QTest::addColumn<bool>("whileAsked"); // the names swapped as the password is asked, else before MQ設定
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: a new account, the names swapped before", db) << kind << false << false;
            QTest::addRow("%s: a new account, the names swapped as its password is asked", db) << kind << false << true;
            // An account already there is not combined with a swap while the password is asked:
            // for such an account the password box does not come up, so there is no such moment to
            // test.
            QTest::addRow("%s: an account there, the names swapped before", db) << kind << true << false;
        }
    }
    // Shop B and Shop A chosen in the store grid (it lists the last first); another console swaps their
    // names on a connection of its own. With no chosen store left to grant,
    // MQ設定 makes nothing: no account, no grant, no closing question and no
    // SMS offer; the clerk reads which stores got none.
    void noStoreLeftMakesNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, accountThere);
        QFETCH(bool, whileAsked);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        QVERIFY(c->execute(QStringLiteral(
            "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('acme', 'Shop A', 1), ('acme', 'Shop B', 2)")));
        if (accountThere)
            QVERIFY(c->execute(QStringLiteral("INSERT INTO MQUser (UserID, LoginPWD) VALUES ('acct', 'pw')")));
        const QString users = one(*c, QStringLiteral("SELECT COUNT(*) FROM MQUser"));
        fmTOV w;
        w.setProgramEnder([] {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickGridCell(w.page0->fgCorp, 1, 0);
        QCOMPARE(w.page0->fgIP->rows(), 3);
        ClickGridCell(w.page0->fgIP, 1, 3);
        // Shift with the down key widens the selection from row 1 to row 2; the check after it
        // makes sure that both stores, and not the heading, are chosen.
        QTest::keyClick(w.page0->fgIP, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.page0->fgIP->selectedRows(), QList<int>({1, 2}));
        // The detour over x keeps the two stores apart. Renaming Shop A straight to Shop B would
        // leave two rows of that name, and the next statement would change both. An empty text
        // from otherConsole means that all went well. A failed check in a lambda leaves only the
        // lambda: the test is marked as failed but runs on.
        const auto swap = [&env] {
            QCOMPARE(
                env.otherConsole({QStringLiteral("UPDATE CustData SET CustName = 'x' WHERE CustName = 'Shop A'"),
                                  QStringLiteral("UPDATE CustData SET CustName = 'Shop A' WHERE CustName = 'Shop B'"),
                                  QStringLiteral("UPDATE CustData SET CustName = 'Shop B' WHERE CustName = 'x'")}),
                QString());
        };
        if (!whileAsked)
            swap();
        // The swap has to happen while the password box is up, so the answers are functions run at
        // the moment of asking. The counter tells the boxes apart: the first wants the account,
        // the second the password.
        ActingUi ui;
        int asked = 0;
        ui.actions.insert(QStringLiteral("frmInput"), [&](const UiRequest&) {
            if (++asked == 1)
                return UiAnswer{true, {{QStringLiteral("text"), QStringLiteral("acct")}}};
            swap(); // the password box is up
            return UiAnswer{true, {{QStringLiteral("text"), QStringLiteral("secret")}}};
        });
        // With a yes here, a closing question that came up after all would also lead on towards
        // the SMS offer, so the counts of frmSure and openForm at the end both have something to
        // catch.
        ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{true, {}}; });
        QTest::mouseClick(w.page0->cmdSetMQ, Qt::LeftButton);

        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQUser")), users);
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight")), QStringLiteral("0"));
        // No password is asked for an account that no store would be granted to.
        QCOMPARE(asked, whileAsked ? 2 : 1);
        QStringList warnings;
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("warning"))
                warnings << r.args.value(QStringLiteral("text")).toString();
        QCOMPARE(warnings,
                 QStringList{QStringLiteral("下列分店找不到(名稱可能已被他人修改或已刪除),未設定MQ權限,"
                                            "請重新查詢分店後再設定:\r\nacme-Shop B\r\nacme-Shop A")});
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        QVERIFY(w.isEnabled());
    }
    void accountMadeMeanwhile_data()
    {
        TestDb::addDatabaseCases("meanwhile",
                                 {{"nothing meanwhile", QString()},
                                  {"made while the password is asked", "while asked"},
                                  {"made by a save at the same moment", "at once"}});
    }
    // Clerk A chooses a store, MQ設定, account mqX; while "請輸入使用者密碼
    // (新增)" is up, another console makes mqX with pwB (saved by then, or
    // still being saved when A presses 確定). A types pwA: mqX stays one
    // row with pwB, which A is shown in the closing question and would
    // send; the store is granted. With nothing meanwhile mqX is made with pwA.
    void accountMadeMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::Kind(kind)), qPrintable(env.error()));
        DbConnection* c = env.central();
        QVERIFY(TestDb::addStores(*c, {{"acme", "Shop A"}}));
        std::unique_ptr<fmTOV> w(StoreRowFixture::mainWindow());
        // Declared after w, so it runs before w is destroyed, also when a failed check returns
        // early: gMainForm is not left pointing to a deleted window.
        const auto noMainForm = qScopeGuard([] { gMainForm = nullptr; });
        QVERIFY(StoreRowFixture::clickStoreRow(w.get(), QStringLiteral("acme"), QStringLiteral("Shop A")));

        // The other console's making of the account, as the program sends it.
        const QString make = MqUsers::insertUserSql(QStringLiteral("mqX"), QStringLiteral("pwB"), c->dialect().nowFunc);
        // The lock on the key mqX is taken before the insert. A save of the same key from this
        // console then has to wait until the other transaction ends, and does not insert a second
        // row beside it.
        const QStringList otherSave{
            KeyLockSQL(c->dialect(), QStringLiteral("MQUser"), QStringLiteral("UserID"), Quot(QStringLiteral("mqX"))),
            make};
        // Kept outside the function below: the transaction is begun while the password box is up,
        // but has to stay open into this console's save and is finished after the click.
        std::unique_ptr<HeldTransaction> atOnce;
        ActingUi ui;
        int asked = 0;
        ui.actions.insert(QStringLiteral("frmInput"), [&](const UiRequest&) {
            if (++asked == 1)
                return UiAnswer{true, {{QStringLiteral("text"), QStringLiteral("mqX")}}};
            if (meanwhile == QLatin1String("while asked"))
                StoreRowFixture::otherConsole(env, {make});
            if (meanwhile == QLatin1String("at once")) {
                // Held until this console's save waits for it.
                atOnce = kind == ScratchDb::SQLite
                    ? std::make_unique<HeldTransaction>(env.centralConnText(), QStringList{make}, c)
                    : std::make_unique<HeldTransaction>(env.centralConnText(), otherSave);
                // Without the other transaction in place the case would prove nothing, so the box
                // then returns an empty answer instead of pwA.
                if (!atOnce->waitHeld())
                    return UiAnswer{};
            }
            return UiAnswer{true, {{QStringLiteral("text"), QStringLiteral("pwA")}}};
        });
        ui.actions.insert(QStringLiteral("frmSure"), [](const UiRequest&) { return UiAnswer{false, {}}; });
        QTest::mouseClick(w->page0->cmdSetMQ, Qt::LeftButton);
        if (atOnce) {
            QVERIFY2(atOnce->finish(), qPrintable(atOnce->error()));
        }

        // pwB wins in both cases where the other console makes the account; the typed pwA counts
        // only when nothing came between.
        const QString password = meanwhile.isEmpty() ? QStringLiteral("pwA") : QStringLiteral("pwB");
        QCOMPARE(asked, 2);
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQUser WHERE UserID = 'mqX'")), QStringLiteral("1"));
        QCOMPARE(one(*c, QStringLiteral("SELECT LoginPWD FROM MQUser WHERE UserID = 'mqX'")), password);
        QCOMPARE(one(*c, QStringLiteral("SELECT COUNT(*) FROM MQRight WHERE UserID = 'mqX' AND CustName = 'Shop A'")),
                 QStringLiteral("1"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        // The clerk would send this text on, so it has to show the password that is in the table,
        // not the one just typed.
        for (const UiRequest& r : ui.requests)
            if (r.dialog == QLatin1String("frmSure"))
                QCOMPARE(r.args.value(QStringLiteral("msg")).toString(),
                         QStringLiteral("更新MQ資料完成!!\r\n帳號:mqX\r\n密碼:") + password
                             + QStringLiteral("\r\n是否傳送簡訊通知?"));
        QVERIFY(w->isEnabled());
    }
};

// The tests open a real window and click in it, which needs a QApplication; QTEST_MAIN makes one
// and runs the slots. The include after it brings in the moc output, needed because a class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMqUsers)
#include "tst_mqusers.moc"
