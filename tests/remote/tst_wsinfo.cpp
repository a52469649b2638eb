// The workstation register: its statement texts and rules, and the dialog
// on SQLite and PostgreSQL driven through begin()/end() and its buttons,
// also for a company and store named in other letters than the tables hold,
// and an update of a row another console changed or deleted meanwhile.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "remote/WsInfo.h"
#include "remote/fmWSINFO.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "GridClicks.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The test's environment with the central database as gConn.
struct Fixture {
    // Declared before ok and conn because the constructor initialises both from it, and members
    // are initialised in the order of declaration.
    TestEnv env;
    bool ok = false;
    DbConnection* conn = nullptr;
    explicit Fixture(int kind) : ok(env.openCentral(ScratchDb::Kind(kind))), conn(env.central()) { }
    // Several tests file a store with its address first, then call this for the same store and
    // expect that address back; adding the store must therefore leave an existing one as it is.
    // Remark is not set, so checks on an untouched row expect it empty.
    void ws(const QString& corp, const QString& store, const QString& computer,
            const QString& ftp = QStringLiteral("N"))
    {
        // A workstation is filed under a store of the register.
        QVERIFY(TestDb::addStores(*conn, {{corp, store}}));
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO WSINFO (CorpName, CustName, ComputerName, QJTCPSrv, "
                                             "FTPServer, DBServer) VALUES (%1, %2, %3, 'pw', %4, 'N')")
                                  .arg(Quot(corp), Quot(store), Quot(computer), Quot(ftp))));
    }
    QString one(const QString& sql) { return TestDb::firstText(*conn, sql); }
};
} // namespace

class TestWsInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The texts are compared to the last space, so a change in spacing fails here as well as a
    // change in meaning. An apostrophe in a name is doubled (A'B becomes 'A''B'), and an empty
    // store name leaves out the CustName condition, which is how the whole company is listed.
    void statements()
    {
        QCOMPARE(WsInfo::qryDataSql(QStringLiteral("A'B"), QString()),
                 QStringLiteral("Select RNo , CorpName , CustName , ComputerName , POSID , WSIP , VNCPort , VNCPWD , "
                                "QJTCPSrv , QMATCPSrv , RJPTCPSrv , GAVOTCPSrv , WNETCPSrv , Remark , FTPServer , "
                                "DBServer  From WSINFO Where CorpName = 'A''B' order by CorpName , CustName "));
        QVERIFY(
            WsInfo::qryDataSql(QStringLiteral("A"), QStringLiteral("S"))
                .endsWith(QStringLiteral(" Where CorpName = 'A'   And CustName = 'S' order by CorpName , CustName ")));
        QVERIFY(WsInfo::refreshSql(12).endsWith(QStringLiteral("From WSINFO Where RNo = 12")));
        QCOMPARE(WsInfo::addressSql(QStringLiteral("A"), QStringLiteral("S")),
                 QStringLiteral("Select ipaddr from CustData  Where CorpName = 'A'   And CustName = 'S'"));
        QCOMPARE(WsInfo::storePickSql(QStringLiteral("A")),
                 QStringLiteral("Select Distinct CustName From CustData  Where CorpName = 'A'"));
        // Three cases of the head: a store named as its company shows the name once, another store
        // is put behind the company, and an empty store shows the company alone.
        QCOMPARE(WsInfo::headCaption(QStringLiteral("ABC"), QStringLiteral("ABC")), QStringLiteral("ABC-工作站資訊"));
        QCOMPARE(WsInfo::headCaption(QStringLiteral("ABC"), QStringLiteral("北店")),
                 QStringLiteral("ABC北店-工作站資訊"));
        QCOMPARE(WsInfo::headCaption(QStringLiteral("ABC"), QString()), QStringLiteral("ABC-工作站資訊"));
    }

    // A flag counts as set when the cell, without surrounding blanks and in either letter case, is
    // exactly Y; YES therefore does not tick the box.
    void flags_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("y") << "y" << true;
        QTest::newRow(" Y ") << " Y " << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("YES") << "YES" << false;
    }
    void flags()
    {
        QFETCH(QString, cell);
        QFETCH(bool, ticked);
        QCOMPARE(WsInfo::flagTicked(cell), ticked);
    }

    // A later filled box wins over an earlier one: with a in box 0 and e in box 4 the result is
    // 3504 and e. The ports do not follow the box numbers, since box 3 gives 3505 and box 4 gives
    // 3504. With all boxes empty both results are empty.
    void chooseService_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("password");
        QTest::newRow("0 and 4: last wins") << QStringList{"a", "", "", "", "e"} << "3504"
                                            << "e";
        QTest::newRow("only 3") << QStringList{"", "", "", "d", ""} << "3505"
                                << "d";
        QTest::newRow("only 2") << QStringList{"", "", "c", "", ""} << "3503"
                                << "c";
        QTest::newRow("none") << QStringList{"", "", "", "", ""} << ""
                              << "";
    }
    void chooseService()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, port);
        QFETCH(QString, password);
        const WsInfo::ServiceChoice c = WsInfo::chooseService(boxes);
        QCOMPARE(c.port, port);
        QCOMPARE(c.password, password);
    }

    void showForm_data() { TestDb::addDatabaseRows(); }
    // One form is opened three times in a row, for a store, for the company and for a store
    // without workstations, so the checks also show that begin() replaces what the opening before
    // it left in the boxes, list and columns.
    void showForm()
    {
        QFETCH(int, kind);
        // Stands before the Fixture so that a PostgreSQL row without a server is skipped instead
        // of failing when the database is opened.
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.ws(QStringLiteral("ABC"), QStringLiteral("ABC"), QStringLiteral("PC1"));
        f.ws(QStringLiteral("ABC"), QStringLiteral("北店"), QStringLiteral("PC2"), QStringLiteral("y"));
        // Belongs to another company and must not turn up: the company list below has 3 rows, the
        // heading plus PC1 and PC2.
        f.ws(QStringLiteral("XYZ"), QStringLiteral("X1"), QStringLiteral("PC9"));

        fmWSINFO form;
        // One store: the name once in the head, the store column hidden.
        QVERIFY(form.begin(QStringLiteral("ABC"), QStringLiteral("ABC")));
        QCOMPARE(form.lblHead->text(), QStringLiteral("ABC-工作站資訊"));
        QCOMPARE(form.list().rows(), 2);
        QVERIFY(form.list().colHidden(WsInfo::ColCustName));
        QVERIFY(form.list().colHidden(WsInfo::ColRNo));
        QVERIFY(form.list().colHidden(WsInfo::ColCorpName));
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("PC1"));
        // With one store opened, its box is left out of the Tab order; opened for the whole
        // company, the same box is back in it.
        QVERIFY(!(form.txtCustName->focusPolicy() & Qt::TabFocus));
        QCOMPARE(form.list().frozenCols(), 4);

        // The whole company: the store column shown, stores in order.
        QVERIFY(form.begin(QStringLiteral("ABC"), QString()));
        QCOMPARE(form.lblHead->text(), QStringLiteral("ABC-工作站資訊"));
        QCOMPARE(form.list().rows(), 3);
        QVERIFY(!form.list().colHidden(WsInfo::ColCustName));
        QVERIFY(form.txtCustName->focusPolicy() & Qt::TabFocus);
        QCOMPARE(form.list().textMatrix(2, WsInfo::ColComputerName), QStringLiteral("PC2"));
        // "y" ticks the box, and a save writes "Y".
        form.list().setRow(2);
        // The click handler loads the current line into the boxes, so the row has to be set first;
        // the update then writes the boxes back to PC2.
        form.fgList_Click();
        QVERIFY(form.chkFTPServer->isChecked());
        form.cmdUpdate_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT FTPServer FROM WSINFO WHERE ComputerName = 'PC2'")), QStringLiteral("Y"));

        // A store without workstations: only the heading row.
        QVERIFY(form.begin(QStringLiteral("ABC"), QStringLiteral("南店")));
        // begin() still succeeds here. The boxes take the names it was given, and the workstation
        // name and the tick left from PC2 are gone.
        QCOMPARE(form.list().rows(), 1);
        QCOMPARE(form.txtCustName->text(), QStringLiteral("南店"));
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("ABC"));
        QVERIFY(form.txtComputerName->text().isEmpty());
        QVERIFY(!form.chkFTPServer->isChecked());
    }

    void addThenUpdate_data() { TestDb::addDatabaseRows(); }
    // Follows the record key through the dialog: an add must put the new row's RNo into txtRNo,
    // because the update picks the row to write by that box. If the old key stayed, the remark
    // would land on OLD.
    void addThenUpdate()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("OLD"));
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), QStringLiteral("S1"));
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("OLD"));

        // Just the name is changed, so the add takes the other boxes as they stand and leaves OLD
        // in place; the list then holds the heading, OLD and NEW, and NEW is the current line.
        form.txtComputerName->setText(QStringLiteral("NEW"));
        form.cmdAddNew_Click();
        QCOMPARE(form.list().rows(), 3);
        QCOMPARE(form.list().textMatrix(2, WsInfo::ColComputerName), QStringLiteral("NEW"));
        QCOMPARE(form.list().row(), 2);
        QCOMPARE(form.txtRNo->text(), form.list().textMatrix(2, WsInfo::ColRNo));

        // The update now changes the new row, never the one shown before.
        form.txtRemark->setText(QStringLiteral("O'Neil"));
        // The apostrophe has to survive both the statement and the refreshed list line, which is
        // why the remark is checked in the table and in the grid.
        form.cmdUpdate_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM WSINFO WHERE ComputerName = 'NEW'")),
                 QStringLiteral("O'Neil"));
        QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM WSINFO WHERE ComputerName = 'OLD'")), QString());
        QCOMPARE(form.list().textMatrix(2, WsInfo::ColRemark), QStringLiteral("O'Neil"));
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 0);

        // An update without a displayed row fails visibly.
        form.txtRNo->clear();
        form.cmdUpdate_Click();
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).last().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("無法更新工作站資訊"));
    }

    void updateOfARowChangedMeanwhile_data()
    {
        TestDb::addDatabaseCases(
            "meanwhile",
            {{"nothing meanwhile", QString()}, {"changed meanwhile", "changed"}, {"deleted meanwhile", "deleted"}});
    }
    // The window shows workstation OLD; another console renames it THEIRS,
    // or deletes it; the clerk types a remark and presses 更新. The update
    // rewrites every column, so nothing is written over what the clerk
    // never saw: told in the program's words, the boxes keep what was
    // typed. Unchanged, the row takes the remark.
    void updateOfARowChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("OLD"));
        fmWSINFO form;
        QVERIFY(form.begin(QStringLiteral("ABC"), QStringLiteral("S1")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (meanwhile == QLatin1String("changed"))
            QCOMPARE(f.env.otherConsole({QStringLiteral("UPDATE WSINFO SET ComputerName = 'THEIRS'")}), QString());
        if (meanwhile == QLatin1String("deleted"))
            QCOMPARE(f.env.otherConsole({QStringLiteral("DELETE FROM WSINFO")}), QString());
        // Typed with keys and clicked with the mouse, so the test also covers the button's
        // connection to its handler, which a direct call of cmdUpdate_Click() would pass by.
        form.txtRemark->setFocus();
        QTest::keyClicks(form.txtRemark, QStringLiteral("typed"));
        // Drops the requests made so far, so that the counts below belong to this one press.
        ui.clear();
        QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
        if (meanwhile.isEmpty()) {
            QCOMPARE(f.one(QStringLiteral("SELECT ComputerName || '/' || Remark FROM WSINFO")),
                     QStringLiteral("OLD/typed"));
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            form.hide();
            return;
        }
        // value(0) yields an empty request when no warning came, so the comparison fails instead
        // of reading past the end of the list. The reason is expected as a warning, the general
        // message as frmMsg.
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 RefusalText(meanwhile == QLatin1String("changed") ? kErrRowChanged : kErrRowGone));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmMsg")).value(0).args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("無法更新工作站資訊"));
        QCOMPARE(form.txtRemark->text(), QStringLiteral("typed"));
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("OLD"));
        // Counts by remark so that the check fits both cases: the renamed row must not carry it,
        // and a deleted row must not have been filed again.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO WHERE Remark = 'typed'")), QStringLiteral("0"));
        if (meanwhile == QLatin1String("changed"))
            QCOMPARE(f.one(QStringLiteral("SELECT ComputerName FROM WSINFO")), QStringLiteral("THEIRS"));
        form.hide();
    }

    // The register read the store's names when the window opened; another
    // console then renamed the store (its workstations with it) or deleted
    // it. 新增 files no workstation under the old names and 更新 does not
    // write them back over the row the rename moved; the boxes keep what was
    // typed.
    void storeGoneSinceOpening_data()
    {
        // A case is one text of statements parted by semicolons, which the test splits and runs
        // one by one; the texts must therefore hold no semicolon inside a value.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: renamed", db) << kind
                                             << QStringLiteral("UPDATE CustData SET CustName = 'S2' WHERE CustName = "
                                                               "'S1';UPDATE WSINFO SET CustName = 'S2'");
            QTest::addRow("%s: deleted", db) << kind << QStringLiteral("DELETE FROM CustData WHERE CustName = 'S1'");
        }
    }
    // Both buttons are pressed in one run, first the add and then the update, so the messages
    // gathered at the end must come in that order.
    void storeGoneSinceOpening()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        QVERIFY(TestDb::addStores(*f.conn, {{QStringLiteral("ABC"), QStringLiteral("S1")}}));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("OLD"));
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), QStringLiteral("S1"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString& sql : meanwhile.split(QLatin1Char(';')))
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        // Read after the change and before the buttons, so it is ABC/S2 after the rename and
        // ABC/S1 after the delete. The same text at the end proves that the update did not put the
        // old names back.
        const QString names = f.one(QStringLiteral("SELECT CorpName || '/' || CustName FROM WSINFO"));
        form.txtComputerName->setText(QStringLiteral("NEW"));
        QTest::mouseClick(form.cmdAddNew, Qt::LeftButton);
        form.txtRemark->setText(QStringLiteral("typed"));
        QTest::mouseClick(form.cmdUpdate, Qt::LeftButton);
        // A store deleted earlier keeps its rows, and a save that leaves
        // their names as they are still goes through.
        const bool deleted = meanwhile.startsWith(QLatin1String("DELETE"));
        // After the rename the row's names differ from those in the boxes and both presses are
        // refused, giving two messages. After the delete the names agree, so just the add is
        // refused and the update stores the remark.
        QStringList refused{QStringLiteral("無法新增工作站資訊")};
        if (!deleted)
            refused << QStringLiteral("無法更新工作站資訊");
        QStringList shown;
        for (const UiRequest& r : ui.requestsOf(QStringLiteral("frmMsg")))
            shown << r.args.value(QStringLiteral("msg")).toString();
        QCOMPARE(shown, refused);
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), refused.size());
        for (const UiRequest& r : boxes)
            QCOMPARE(r.args.value(QStringLiteral("text")).toString(), RefusalText(kErrStoreNotInRegister));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), QStringLiteral("1"));
        QCOMPARE(f.one(QStringLiteral("SELECT CorpName || '/' || CustName FROM WSINFO")), names);
        QCOMPARE(f.one(QStringLiteral("SELECT Remark FROM WSINFO")), deleted ? QStringLiteral("typed") : QString());
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("NEW"));
        QCOMPARE(form.txtRemark->text(), QStringLiteral("typed"));
        form.hide();
    }

    // Another console renamed the store S1 the window was opened for (its
    // workstation with it) and gave S1 to another store, or to a new one:
    // neither 新增 nor 更新 files a workstation under that other store; the
    // clerk is told and keeps what was typed. Opened for the whole company,
    // the listed row is held the same way.
    void storeTakenSinceOpening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("openedFor"); // the store; empty: the company
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("typedCorp"); // the company box retyped so, "" for none
        // moved ends with a semicolon so that one more statement can follow; neither finished text
        // ends with one, which would make an empty last statement when split.
        const QString moved = QStringLiteral("UPDATE CustData SET CustName = 'S2' WHERE CustName = 'S1';"
                                             "UPDATE WSINFO SET CustName = 'S2' WHERE CustName = 'S1';");
        // First S1 becomes S2, then S9 becomes S1. The order matters: S9 renamed first would leave
        // two stores called S1, and the rename of S1 would then take both.
        const QString swap = moved + QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S9'");
        const QString added = moved + QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('ABC', 'S1')");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            // Two databases, two ways of opening, two buttons and three cases give 24 rows; the
            // row name says which combination failed.
            for (const QString& opened : {QStringLiteral("S1"), QString()}) {
                const char* o = opened.isEmpty() ? "company" : "store";
                for (const bool isNew : {true, false}) {
                    const char* b = isNew ? "新增" : "更新";
                    QTest::addRow("%s, %s, swapped, %s", db, o, b) << kind << opened << swap << isNew << QString();
                    QTest::addRow("%s, %s, new store, %s", db, o, b) << kind << opened << added << isNew << QString();
                    // The company retyped in small letters is still the store read.
                    QTest::addRow("%s, %s, swapped, company retyped, %s", db, o, b)
                        << kind << opened << swap << isNew << QStringLiteral("abc");
                }
            }
        }
    }
    // After the statements the register holds a store S1 again, so a look-up by name would accept
    // what stands in the boxes. The expected refusal therefore has to rest on more than the names:
    // on which store the dialog read when it opened.
    void storeTakenSinceOpening()
    {
        QFETCH(int, kind);
        QFETCH(QString, openedFor);
        QFETCH(QString, meanwhile);
        QFETCH(bool, isNew);
        QFETCH(QString, typedCorp);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        // S9 has to be in the register for the swap, whose last statement gives its entry the name
        // S1.
        QVERIFY(TestDb::addStores(*f.conn, {{QStringLiteral("ABC"), QStringLiteral("S9")}}));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("OLD"));
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), openedFor);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Opened for the company too, the first listed row fills the store box, so both ways of
        // opening start from S1.
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
        if (!typedCorp.isEmpty()) {
            form.txtCorpName->clear();
            QTest::keyClicks(form.txtCorpName, typedCorp);
            QCOMPARE(form.txtCorpName->text(), typedCorp);
        }
        for (const QString& sql : meanwhile.split(QLatin1Char(';')))
            QVERIFY2(f.conn->execute(sql), qPrintable(sql));

        form.txtComputerName->clear();
        QTest::keyClicks(form.txtComputerName, QStringLiteral("NEW"));
        QTest::keyClicks(form.txtRemark, QStringLiteral("typed"));
        QTest::mouseClick(isNew ? form.cmdAddNew : form.cmdUpdate, Qt::LeftButton);

        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), QStringLiteral("1"));
        // The row has followed its store to S2 and is otherwise as filed. COALESCE is needed
        // because joining a NULL remark with || would make the whole text NULL.
        QCOMPARE(
            f.one(QStringLiteral("SELECT CustName || '/' || ComputerName || '/' || COALESCE(Remark, '') FROM WSINFO")),
            QStringLiteral("S2/OLD/"));
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().args.value(QStringLiteral("text")).toString(), RefusalText(kErrStoreNotInRegister));
        QCOMPARE(ui.count(QStringLiteral("frmMsg")), 1);
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("NEW"));
        QCOMPARE(form.txtRemark->text(), QStringLiteral("typed"));
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
        form.hide();
    }

    // The dialog lists store S1's workstation PC1 (opened for S1, or for
    // the whole company); another console then gives S1's names to another
    // store (S1's and S2's names swapped, the workstations going with their
    // stores, or S1 deleted and a new store filed as S1). 選擇 on PC1 hands
    // back no other store's address, and 刪除 deletes nothing: the clerk is
    // told the store is gone, and the dialog stays open.
    void actsOnlyForTheStoreListed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("openedFor"); // the store; empty: the company
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<bool>("select"); // 選擇, else 刪除
        // The swap goes through the spare name x: S1 to x, S2 to S1, x to S2, with CustData and
        // WSINFO changed in step. Renaming S1 straight to S2 would merge the two stores'
        // workstations, and the next rename would move them all.
        const QStringList swap{QStringLiteral("UPDATE CustData SET CustName = 'x' WHERE CustName = 'S1'"),
                               QStringLiteral("UPDATE WSINFO SET CustName = 'x' WHERE CustName = 'S1'"),
                               QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S2'"),
                               QStringLiteral("UPDATE WSINFO SET CustName = 'S1' WHERE CustName = 'S2'"),
                               QStringLiteral("UPDATE CustData SET CustName = 'S2' WHERE CustName = 'x'"),
                               QStringLiteral("UPDATE WSINFO SET CustName = 'S2' WHERE CustName = 'x'")};
        // PC1 stays filed under S1 here, and the new S1 has an address of its own, so a look-up by
        // name would find a plausible but wrong address.
        const QStringList fileAgain{
            QStringLiteral("DELETE FROM CustData WHERE CustName = 'S1'"),
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr) VALUES ('ABC', 'S1', '10.0.0.9')")};
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            for (const QString& opened : {QStringLiteral("S1"), QString()}) {
                const char* o = opened.isEmpty() ? "company" : "store";
                for (const bool select : {true, false}) {
                    const char* b = select ? "選擇" : "刪除";
                    // The control rows: without a change both buttons must do their work, which
                    // shows that the refusals in the other rows come from the change.
                    QTest::addRow("%s, %s, nothing meanwhile, %s", db, o, b)
                        << kind << opened << QStringList() << select;
                    QTest::addRow("%s, %s, swapped, %s", db, o, b) << kind << opened << swap << select;
                    QTest::addRow("%s, %s, filed again, %s", db, o, b) << kind << opened << fileAgain << select;
                }
            }
        }
    }
    void actsOnlyForTheStoreListed()
    {
        QFETCH(int, kind);
        QFETCH(QString, openedFor);
        QFETCH(QStringList, meanwhile);
        QFETCH(bool, select);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        QVERIFY(f.conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr) VALUES "
                                               "('ABC', 'S1', '10.0.0.1'), ('ABC', 'S2', '10.0.0.2')")));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("PC1"));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S2"), QStringLiteral("PC2"));
        fmWSINFO form;
        QVERIFY(form.begin(QStringLiteral("ABC"), openedFor));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int row = form.list().findRow(QStringLiteral("PC1"), WsInfo::ColComputerName, 1);
        QVERIFY(row >= 1);
        // A real click on the cell selects the line, which the delete asks for; after opening, the
        // first line is shown but does not count as chosen.
        ClickGridCell(form.fgList, row, WsInfo::ColComputerName);
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
        QCOMPARE(f.env.otherConsole(meanwhile), QString());
        // Counted after the other console's change, so a later difference could come from the
        // button alone.
        const QString rows = f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO"));
        QTest::mouseClick(select ? form.cmdSelect : form.cmdDelete, Qt::LeftButton);

        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        if (meanwhile.isEmpty()) {
            QCOMPARE(boxes.size(), 0);
            if (select) {
                QVERIFY(form.selected());
                QString c, s, port, vncPort, vncPwd, address, pwd;
                form.end(c, s, port, vncPort, vncPwd, address, pwd);
                QCOMPARE(address, QStringLiteral("10.0.0.1"));
            } else {
                QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO WHERE ComputerName = 'PC1'")),
                         QStringLiteral("0"));
            }
            form.hide();
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().args.value(QStringLiteral("text")).toString(), RefusalText(kErrStoreNotInRegister));
        QVERIFY(!form.selected());
        QVERIFY(form.isVisible());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), rows);
        if (!select) {
            // A refused delete leaves PC1 on its line in the list, and the status line names the
            // failed action.
            QCOMPARE(form.statusText(), QStringLiteral("無法刪除工作站資訊"));
            QCOMPARE(form.list().findRow(QStringLiteral("PC1"), WsInfo::ColComputerName, 1), row);
        }
        form.hide();
    }

    // A caller that hands the store's key with its names (as a store row
    // does) gets no dialog where another console has since given those
    // names to another store: the clerk is told, nothing is listed.
    void openedWithAStaleKey_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meanwhile");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: nothing meanwhile", db) << kind << QString();
            QTest::addRow("%s: renamed, another store given the names", db)
                << kind
                << QStringLiteral("UPDATE CustData SET CustName = 'S9' WHERE CustName = 'S1';"
                                  "INSERT INTO CustData (CorpName, CustName) VALUES ('ABC', 'S1')");
        }
    }
    void openedWithAStaleKey()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("PC1"));
        // The key is read before the change and stays with the store through the rename.
        // Afterwards S1 names a new entry, so the name and the key given to begin() no longer
        // belong to the same store.
        const qint64 key = f.one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = 'S1'")).toLongLong();
        if (!meanwhile.isEmpty())
            for (const QString& sql : meanwhile.split(QLatin1Char(';')))
                QVERIFY2(f.conn->execute(sql), qPrintable(sql));
        fmWSINFO form;
        const bool opened = form.begin(QStringLiteral("ABC"), QStringLiteral("S1"), key);
        QCOMPARE(opened, meanwhile.isEmpty());
        // The list counts its heading: 2 is the heading with PC1, 1 the heading alone.
        QCOMPARE(form.list().rows(), meanwhile.isEmpty() ? 2 : 1);
        const QList<UiRequest> boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), meanwhile.isEmpty() ? 0 : 1);
        if (!boxes.isEmpty())
            QCOMPARE(boxes.first().args.value(QStringLiteral("text")).toString(), RefusalText(kErrStoreNotInRegister));
    }

    void deleteOnly_data() { TestDb::addDatabaseRows(); }
    // Walks the delete through its states in one dialog: a line shown but not taken, a line taken,
    // an empty list. The status text is the same for the first and the last, so the row count
    // tells them apart.
    void deleteOnly()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("PC1"), QStringLiteral("Y"));
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), QStringLiteral("S1"));
        QVERIFY(form.chkFTPServer->isChecked());
        // Opened, the boxes show the first workstation, but its line is current
        // in the hidden key column and shows as not selected: nothing goes.
        form.cmdDelete_Click();
        QCOMPARE(form.statusText(), QStringLiteral("請選擇一筆記錄"));
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), QStringLiteral("1"));
        // The clerk takes the line.
        form.list().setCurrentCell(1, WsInfo::ColComputerName);
        form.cmdDelete_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM WSINFO")), QStringLiteral("0"));
        QCOMPARE(form.list().rows(), 1);
        // The record key has to go with the names: a key left in txtRNo would let a later update
        // aim at the deleted row.
        for (QLineEdit* b : {form.txtCorpName, form.txtCustName, form.txtComputerName, form.txtRNo})
            QVERIFY(b->text().isEmpty());
        QVERIFY(!form.chkFTPServer->isChecked());
        // Nothing left: the delete asks for a row.
        form.cmdDelete_Click();
        QCOMPARE(form.statusText(), QStringLiteral("請選擇一筆記錄"));
        // The labels give the held names back.
        form.Label1_Click();
        // The delete emptied the boxes, but the company and store given to begin() are still held,
        // and the labels fill them in from there.
        form.Label2_Click();
        QCOMPARE(form.txtCorpName->text(), QStringLiteral("ABC"));
        QCOMPARE(form.txtCustName->text(), QStringLiteral("S1"));
    }

    void select_data() { TestDb::addDatabaseRows(); }
    // One form and one set of variables run through several openings, so the test also shows what
    // end() overwrites and what it leaves: a choice writes empty results over old ones, an exit
    // leaves the variables alone.
    void select()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        QVERIFY(f.conn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr) VALUES ('ABC', 'S1', '10.1.2.3')")));
        f.ws(QStringLiteral("ABC"), QStringLiteral("S1"), QStringLiteral("PC1"));

        QString corp = QStringLiteral("ABC"), store = QStringLiteral("S1"), port, vncPort, vncPwd, ip, pwd;
        fmWSINFO form;
        form.begin(corp, store);
        // What counts is the text in the boxes at the time of the choice, not the stored row: box
        // 0 changes from pw to a, box 4 is filled with e, and the later box wins with port 3504.
        form.txtTCPSrv[0]->setText(QStringLiteral("a"));
        form.txtTCPSrv[4]->setText(QStringLiteral("e"));
        form.txtVNCPort->setText(QStringLiteral("5901"));
        form.Label7_Click();
        QCOMPARE(form.txtVNCPWD->text(), QStringLiteral("5901"));
        form.cmdSelect_Click();
        form.end(corp, store, port, vncPort, vncPwd, ip, pwd);
        QCOMPARE(port, QStringLiteral("3504"));
        QCOMPARE(pwd, QStringLiteral("e"));
        QCOMPARE(ip, QStringLiteral("10.1.2.3"));
        QCOMPARE(vncPort, QStringLiteral("5901"));
        QCOMPARE(vncPwd, QStringLiteral("5901"));

        // All service boxes empty: empty port and password after the earlier choice;
        // a store not in the register gives an empty address.
        form.begin(corp, store);
        // begin() has filled the boxes from the row again, so each is emptied to reach the case
        // with no service at all.
        for (auto* b : form.txtTCPSrv)
            b->clear();
        // The typed name, not the listed row's, decides which store is looked up and is handed
        // back in store.
        form.txtCustName->setText(QStringLiteral("無此店"));
        form.cmdSelect_Click();
        form.end(corp, store, port, vncPort, vncPwd, ip, pwd);
        QCOMPARE(port, QString());
        QCOMPARE(pwd, QString());
        QCOMPARE(ip, QString());
        QCOMPARE(store, QStringLiteral("無此店"));

        // A service label puts the access code in its box.
        form.lblTCPSrv_Click(2);
        QCOMPARE(form.txtTCPSrv[2]->text(), QStringLiteral("7249"));

        // A failed address look-up is reported and selects nothing.
        f.env.ui().setDefault(QStringLiteral("warning"), true);
        form.begin(corp, QStringLiteral("S1"));
        // With CustData renamed the address statement fails. The table gets its name back before
        // the checks, so a failing check does not leave the register without it.
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustData RENAME TO CustDataX")));
        form.cmdSelect_Click();
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustDataX RENAME TO CustData")));
        QCOMPARE(f.env.ui().count(QStringLiteral("warning")), 1);
        // The warning names the handler in which the error came up, so the text is searched for
        // that name and not compared whole.
        QVERIFY(f.env.ui()
                    .requestsOf(QStringLiteral("warning"))
                    .first()
                    .args.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("fmWSINFO_cmdSelect_Click")));
        ip = QStringLiteral("kept");
        // After the failed choice nothing counts as selected, so leaving the dialog must leave ip
        // as it was.
        form.cmdExit_Click();
        form.end(corp, store, port, vncPort, vncPwd, ip, pwd);
        QCOMPARE(ip, QStringLiteral("kept"));
    }

    void emptyGridThenExit_data() { TestDb::addDatabaseRows(); }
    // Seven different starting values, so that a value written by end(), or put into the wrong
    // argument, shows in the one comparison at the end. The store has no workstation, and the
    // choice says so in the status line.
    void emptyGridThenExit()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        QString corp = QStringLiteral("ABC"), store = QStringLiteral("S1"), port = QStringLiteral("p0"),
                vncPort = QStringLiteral("v0"), vncPwd = QStringLiteral("w0"), ip = QStringLiteral("i0"),
                pwd = QStringLiteral("x0");
        fmWSINFO form;
        QVERIFY(form.begin(corp, store));
        form.cmdSelect_Click();
        QCOMPARE(form.statusText(), QStringLiteral("無工作站可供選擇"));
        form.cmdExit_Click();
        form.end(corp, store, port, vncPort, vncPwd, ip, pwd);
        QCOMPARE(QStringList({corp, store, port, vncPort, vncPwd, ip, pwd}),
                 QStringList({"ABC", "S1", "p0", "v0", "w0", "i0", "x0"}));
    }

    // The head shows the company as the caller spelled it, abc in the first case. In the last case
    // the store abc equals the company ABC apart from letter case, so the name appears once, in
    // the company's spelling. The first case lists 3 workstations: those of North, 南店 and Abc.
    void namesInOtherLetters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corp"); // as the caller names them
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("listed"); // workstations listed
        QTest::addColumn<QString>("computer"); // the one clicked and chosen
        QTest::addColumn<QString>("ip"); // the address handed back
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: the company in small letters", db)
                << kind << QStringLiteral("abc") << QString() << QStringLiteral("abc-工作站資訊") << 3
                << QStringLiteral("PC1") << QStringLiteral("10.7.7.7");
            QTest::addRow("%s: the store in small letters", db)
                << kind << QStringLiteral("ABC") << QStringLiteral("north") << QStringLiteral("ABCnorth-工作站資訊")
                << 1 << QStringLiteral("PC1") << QStringLiteral("10.7.7.7");
            QTest::addRow("%s: a store named as its company, in other letters", db)
                << kind << QStringLiteral("ABC") << QStringLiteral("abc") << QStringLiteral("ABC-工作站資訊") << 1
                << QStringLiteral("PC3") << QStringLiteral("10.8.8.8");
        }
    }
    // The dialog opened for names in other letters than the tables hold
    // them lists the workstations of that company and store, and 選擇 on
    // one hands back the store's address.
    void namesInOtherLetters()
    {
        QFETCH(int, kind);
        QFETCH(QString, corp);
        QFETCH(QString, store);
        QFETCH(QString, head);
        QFETCH(int, listed);
        QFETCH(QString, computer);
        QFETCH(QString, ip);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        // The addresses are filed before ws() adds the workstations, and differ between North and
        // Abc so that a mix-up of the two shows.
        QVERIFY(f.conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr) VALUES "
                                               "('ABC', 'North', '10.7.7.7')")));
        QVERIFY(f.conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr) VALUES "
                                               "('ABC', 'Abc', '10.8.8.8')")));
        f.ws(QStringLiteral("ABC"), QStringLiteral("North"), QStringLiteral("PC1"));
        f.ws(QStringLiteral("ABC"), QStringLiteral("南店"), QStringLiteral("PC2"));
        f.ws(QStringLiteral("ABC"), QStringLiteral("Abc"), QStringLiteral("PC3"));
        // The same store name under another company: it must stay out of both the company's and
        // the store's list.
        f.ws(QStringLiteral("XYZ"), QStringLiteral("North"), QStringLiteral("PC9"));

        fmWSINFO form;
        QVERIFY(form.begin(corp, store));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.lblHead->text(), head);
        QCOMPARE(form.list().rows() - 1, listed);
        const int row = form.list().findRow(computer, WsInfo::ColComputerName, 1);
        QVERIFY(row >= 1);
        ClickGridCell(form.fgList, row, WsInfo::ColComputerName);
        QCOMPARE(form.txtComputerName->text(), computer);
        QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
        QVERIFY(form.selected());
        QString c = corp, s = store, port, vncPort, vncPwd, address, pwd;
        form.end(c, s, port, vncPort, vncPwd, address, pwd);
        QCOMPARE(address, ip);
        // ws() fills QJTCPSrv alone, and a password in that box gives port 3501.
        QCOMPARE(port, QStringLiteral("3501"));
    }

    // Runs on a scripted dialog answer and no Fixture. Opened for the whole company, the form
    // holds no store name to give back, so Label2 asks with frmCombo instead; compare deleteOnly,
    // where it fills in S1. The answer has to be queued before the click.
    void storePick()
    {
        ScriptedUi ui;
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("北店")}});
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), QString());
        form.txtCustName->clear();
        form.Label2_Click();
        QCOMPARE(ui.count(QStringLiteral("frmCombo")), 1);
        QCOMPARE(form.txtCustName->text(), QStringLiteral("北店"));
    }

    // Return and Down move on to the next field, from a text box as from a check box, and Up moves
    // back. Return must not close the dialog either, which the visibility check at the end covers.
    void keys()
    {
        ScriptedUi ui;
        fmWSINFO form;
        form.begin(QStringLiteral("ABC"), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui.clear();
        auto focusAfter = [&](QWidget* from, Qt::Key key) {
            from->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClick(from, key);
            // A key may move the focus by way of posted events, which may post more; several
            // rounds are run before the focus is read.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            return QApplication::focusWidget();
        };
        QCOMPARE(focusAfter(form.txtComputerName, Qt::Key_Return), form.txtPosID);
        QCOMPARE(focusAfter(form.txtPosID, Qt::Key_Up), form.txtComputerName);
        QCOMPARE(focusAfter(form.txtComputerName, Qt::Key_Down), form.txtPosID);
        QCOMPARE(focusAfter(form.chkFTPServer, Qt::Key_Down), form.chkDBServer);
        QCOMPARE(focusAfter(form.chkFTPServer, Qt::Key_Return), form.chkDBServer);
        QVERIFY(form.isVisible());
        QVERIFY(form.txtPosID->text().isEmpty());
        QCOMPARE(ui.count(QStringLiteral("beep")), 0);
        form.hide();
    }

    // A keyboard clerk reaches the list with Tab and loads a workstation
    // into the boxes with the arrow keys and Enter, as a click does.
    void rowByKeys_data() { TestDb::addDatabaseRows(); }
    void rowByKeys()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.ws(QStringLiteral("ABC"), QStringLiteral("ABC"), QStringLiteral("PC1"));
        f.ws(QStringLiteral("ABC"), QStringLiteral("北店"), QStringLiteral("PC2"), QStringLiteral("y"));
        fmWSINFO form;
        QVERIFY(form.begin(QStringLiteral("ABC"), QString()));
        form.show();
        form.activateWindow();
        // Waits for the active window and not merely a shown one, since Qt reports no focus widget
        // while no window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.txtComputerName->text(), QStringLiteral("PC1"));
        if (!QApplication::focusWidget())
            QTest::keyClick(&form, Qt::Key_Tab);
        // Walks the Tab order as a clerk would. The limit of 60 presses ends the loop if the list
        // is not in that order, and the next check then fails.
        for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != form.fgList; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.fgList));
        form.list().setRow(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(form.list().row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Tried repeatedly, because the boxes may fill after the event loop has run. PC2 was filed
        // with a small y, so the ticked box also shows that more than the name was loaded.
        QTRY_COMPARE(form.txtComputerName->text(), QStringLiteral("PC2"));
        QVERIFY(form.chkFTPServer->isChecked());
        form.hide();
    }
};

// Supplies main() with the QApplication the dialogs need; the .moc include that follows is
// required because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWsInfo)
#include "tst_wsinfo.moc"
