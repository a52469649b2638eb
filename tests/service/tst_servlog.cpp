// The service-log window: statement texts and decisions by tables; on
// SQLite and PostgreSQL a new log with its defaults, store panel and notes,
// the day's number reservation, the update with its change trail and the
// browsing over the caller's list, an update of a log another console
// changed or deleted meanwhile; offscreen the pickers answered by the
// scripted seam, the keys of the fields and the opener's road to a stored row.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/basADODB.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "records/fdServiceLog.h"
#include "service/ServLogData.h"
#include "service/ServLogSql.h"
#include "service/ServiceOpeners.h"
#include "service/fmServLog.h"
#include "HeldTransaction.h"
#include "QueuedClicks.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}
QString todayKey()
{
    return QDate::currentDate().toString(QStringLiteral("yyMMdd"));
}

struct Fixture {
    TestEnv env;
    int kind;
    bool ok = false;
    explicit Fixture(int k) : kind(k)
    {
        ok = env.openCentral(ScratchDb::Kind(k), TestDb::centralSchema(k));
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gUserID = QStringLiteral("tester");
        gWSName = QStringLiteral("PC-1");
    }
    ~Fixture()
    {
        if (fmServLog* f = fmServLog::current())
            delete f;
    }
    DbConnection& conn() { return *env.central(); }
    void exec(const QString& sql) { QVERIFY2(conn().execute(sql), qPrintable(sql)); }
    void store(const QString& corp, const QString& cust, int listNo, const QString& ip = QString(),
               const QString& vnc = QString())
    {
        exec(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, TEL1, TEL2, Contact, Remark, IPAddr, "
                            "VNCPWD) VALUES (%1, %2, %3, 't1', 't2', 'ann', 'rem', %4, %5)")
                 .arg(Quot(corp), Quot(cust))
                 .arg(listNo)
                 .arg(Quot(ip), Quot(vnc)));
    }
    void note(const QString& corp, const QString& cust, const QString& text)
    {
        exec(QStringLiteral("INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID) VALUES (%1, %2, "
                            "'2024/01/02', %3, 'amy')")
                 .arg(Quot(corp), Quot(cust), Quot(text)));
    }
    void code(const QString& type, const QString& code, const QString& dscp)
    {
        exec(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES (%1, %2, %3)")
                 .arg(Quot(type), Quot(code), Quot(dscp)));
    }
    qint64 log(const QString& corp, const QString& cust, const QString& contact, const QString& user = "amy",
               const QString& recDate = "2024/03/01")
    {
        ServiceLogRec r;
        r.CorpName = corp;
        r.CustName = cust;
        r.Contact = contact;
        r.UserID = user;
        r.ServType = QStringLiteral("799");
        r.RecDate = recDate;
        r.FollowFlag = QStringLiteral("Y");
        r.CaseFlag = QStringLiteral("N");
        r.ServNo = QStringLiteral("X-") + contact;
        if (!ADD_ServiceLog(r, conn()))
            return 0;
        return r.RNo;
    }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql, QStringLiteral("<null>")); }
    int count(const QString& sql) { return one(sql).toInt(); }
    QString reservation() { return UserSettings::text(QStringLiteral("TOV"), QStringLiteral("TOV"), todayKey()); }
};

void closedNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestServLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        QTest::newRow("newest log") << ServLogSql::newestLogSql(
            "A", "B") << "Select * From ServiceLog  Where  CorpName = 'A'   And CustName = 'B' Order By RNo Desc ";
        QTest::newRow("store row") << ServLogSql::custDataSql("A", "O'B")
                                   << "Select Tel1 , Tel2 , Remark , Contact , IPAddr , VNCPWD from Custdata where "
                                      "CorpName = 'A'   And CustName =  'O''B'";
        QTest::newRow("notes")
            << ServLogSql::custNoteSql("A", "B")
            << "Select Note From CustNote  Where CorpName = 'A'   And CustName = 'B' Order by RecDate , UserID ,RNo ";
        QTest::newRow("head store") << ServLogSql::headStoreSql("A")
                                    << "Select CustName from Custdata where CorpName = 'A'   And ListNo = 0 ";
        QTest::newRow("type code") << ServLogSql::servTypeCodeSql("9X")
                                   << "Select * from xxcode  Where CodeType = 'ServType'    And Code = '9X'";
        QTest::newRow("companies") << ServLogSql::corpPickSql() << " Select Distinct CorpName From CustData ";
        QTest::newRow("stores") << ServLogSql::storePickSql("A")
                                << "Select Distinct CustName From CustData  Where CorpName = 'A'";
        QTest::newRow("systems") << ServLogSql::apidPickSql(true)
                                 << "Select Code , dscp From xxcode  Where codetype = 'APID'  order by code ";
        QTest::newRow("systems by name") << ServLogSql::apidPickSql(false)
                                         << "Select Code , dscp From xxcode  Where codetype = 'APID' ";
        QTest::newRow("types") << ServLogSql::servTypePickSql()
                               << "Select Code , dscp From xxcode  Where codetype = 'ServType'  order by code ";
        QTest::newRow("kinds") << ServLogSql::processTypePickSql()
                               << "Select Code , dscp From xxcode  Where codetype = 'ProcessType'  order by code ";
        QTest::newRow("staff") << ServLogSql::staffPickSql()
                               << "Select  dscp From xxcode  Where codetype = 'UserID'    Order by Code ";
        QTest::newRow("remarks")
            << ServLogSql::remarkPickSql()
            << "Select dscp From xxCode   Where codetype = 'ServRemark'    And dscp <> ''  Order by Code ";
        QTest::newRow("trail")
            << ServLogSql::trailListSql(QDate(2024, 3, 5))
            << "SELECT LoginWS, ProgID, ActionID , Remark, LogMsg, FileDate, RNo, UserID From xxAPLOG "
               "where filedate >= '2024/03/05'   And ProgID = '記錄修改'  order by filedate";
        QTest::newRow("log") << ServLogSql::logSql(42).right(30) << "From ServiceLog  Where RNo =42";
    }
    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void trail_data()
    {
        QTest::addColumn<QString>("userBase");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dateBase");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("nothing") << "amy"
                                 << "amy"
                                 << "2024/01/02"
                                 << "2024/01/02" << QStringList();
        QTest::newRow("staff then date") << "amy"
                                         << "bob"
                                         << "2024/01/02"
                                         << "2024/01/03"
                                         << QStringList{"修改處理人員:amy=>bob", "修改處理日期:2024/01/02=>2024/01/03"};
        QTest::newRow("case counts") << "amy"
                                     << "Amy"
                                     << ""
                                     << "" << QStringList{"修改處理人員:amy=>Amy"};
        QTest::newRow("date emptied") << "amy"
                                      << "amy"
                                      << "2024/01/02"
                                      << "" << QStringList{"修改處理日期:2024/01/02=>"};
    }
    void trail()
    {
        QFETCH(QString, userBase);
        QFETCH(QString, user);
        QFETCH(QString, dateBase);
        QFETCH(QString, date);
        QFETCH(QStringList, want);
        QCOMPARE(ServLogSql::trailMessages(userBase, user, dateBase, date), want);
    }

    void browse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("want");
        QTest::newRow("heading only") << 1 << 1 << 1 << -1;
        QTest::newRow("one row next") << 1 << 1 << 2 << 1;
        QTest::newRow("one row prev") << 1 << -1 << 2 << 1;
        QTest::newRow("last to first") << 3 << 1 << 4 << 1;
        QTest::newRow("first to last") << 1 << -1 << 4 << 3;
        QTest::newRow("middle") << 2 << 1 << 4 << 3;
    }
    void browse()
    {
        QFETCH(int, row);
        QFETCH(int, step);
        QFETCH(int, rows);
        QFETCH(int, want);
        QCOMPARE(ServLogSql::browseRow(row, step, rows), want);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("closeDate");
        QTest::newRow("blanks") << "YYYY/MM/DD"
                                << "   " << true << ""
                                << "   ";
        QTest::newRow("day") << "YYYY/MM/DD"
                             << "2024/03/05" << true << "2024/03/05"
                             << "2024/03/05";
        QTest::newRow("13th month") << "YYYY/MM/DD"
                                    << "2024/13/05" << false << ""
                                    << "2024/13/05";
        QTest::newRow("words") << "YYYY/MM/DD"
                               << "abc" << false << ""
                               << "abc";
        QTest::newRow("roc shown") << "CC/MM/DD"
                                   << "113/03/05" << true << "2024/03/05"
                                   << "2024/03/05";
        QTest::newRow("roc, toggle text") << "CC/MM/DD"
                                          << "2024/03/05" << true << "2024/03/05"
                                          << "2024/03/05";
        QTest::newRow("short day") << "YYYY/MM/DD"
                                   << "2024/3/5" << true << "2024/03/05"
                                   << "2024/3/5";
        QTest::newRow("two-digit year") << "YYYY/MM/DD"
                                        << "24/03/15" << true << "2024/03/15"
                                        << "24/03/15";
        QTest::newRow("roc, short gregorian day") << "CC/MM/DD"
                                                  << "2024/3/5" << true << "2024/03/05"
                                                  << "2024/03/05";
        QTest::newRow("roc, two-digit year not taken as 20xx") << "CC/MM/DD"
                                                               << "99/3/5" << true << "2010/03/05"
                                                               << "2010/03/05";
        QTest::newRow("roc, three-digit short year") << "CC/MM/DD"
                                                     << "113/3/5" << true << "2024/03/05"
                                                     << "2024/03/05";
        QTest::newRow("roc, no such day") << "CC/MM/DD"
                                          << "113/2/30" << false << ""
                                          << "";
        // Blanks around a typed day are dropped before its form is read.
        QTest::newRow("roc, leading blank") << "CC/MM/DD"
                                            << " 1130305" << true << "2024/03/05"
                                            << "2024/03/05";
        QTest::newRow("roc, two-digit year and a blank") << "CC/MM/DD"
                                                         << " 99/03/05" << true << "2010/03/05"
                                                         << "2010/03/05";
        QTest::newRow("roc, five digits and a blank") << "CCMMDD"
                                                      << "05051 " << false << ""
                                                      << "";
        QTest::newRow("roc, empty") << "CC/MM/DD"
                                    << "" << true << ""
                                    << "";
    }
    void dates()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, closeDate);
        gCalendar = calendar;
        QCOMPARE(ServLogSql::acceptsDate(text), accepted);
        QCOMPARE(ServLogSql::storableDate(text), stored);
        QCOMPARE(ServLogSql::closeDateValue(text).toString(), closeDate);
        gCalendar = QStringLiteral("YYYY/MM/DD");
        QCOMPARE(ServLogSql::toggledDate(QStringLiteral(" x "), QDate(2024, 1, 2)), QString());
        QCOMPARE(ServLogSql::toggledDate(QStringLiteral("  "), QDate(2024, 1, 2)), QStringLiteral("2024/01/02"));
    }

    // ---- on both databases ---------------------------------------------------

    void newLog_data() { TestDb::addDatabaseRows(); }
    void newLog()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.store("A", "H", 0);
        f.store("A", "S1", 1, "10.0.0.5", "pw");
        f.note("A", "H", "head note");
        f.note("A", "S1", "own note");
        f.code("APID", "POS", "收銀系統");
        f.log("A", "S1", "older");
        f.log("A", "S1", "");
        SetOperatorName(QStringLiteral("kim"));

        fmServLog* w = fmServLog::instance();
        w->loadNew("A", "S1", "POS");
        QCOMPARE(w->windowTitle(), QStringLiteral("新增客服記錄"));
        QVERIFY(!w->cmdOK->isHidden() && w->cmdUPD->isHidden() && w->cmdNext->isHidden() && w->cmdPrev->isHidden());
        QVERIFY(w->chkFollowFlag->isChecked());
        QCOMPARE(w->txtServiceUser->text(), QStringLiteral("kim"));
        QCOMPARE(w->txtUser->text(), QStringLiteral("kim"));
        QCOMPARE(w->txtAPName->text(), QStringLiteral("收銀系統"));
        QCOMPARE(w->txtRecDate->text(), today());
        QCOMPARE(w->txtProcessDate->text(), today());
        QCOMPARE(w->txtProcessType->text(), QStringLiteral("線上"));
        QCOMPARE(w->txtProcessTypeD->text(), QStringLiteral("線上處理"));
        QCOMPARE(w->txtServType->text(), QStringLiteral("799"));
        QCOMPARE(w->txtServTypeD->text(), QStringLiteral("未歸類問題"));
        QCOMPARE(w->txtContact->text(), QString()); // the newest log's contact, even empty
        QCOMPARE(w->userBaseline(), QStringLiteral("kim"));
        QCOMPARE(w->processDateBaseline(), today());
        // The store panel: four contact rows, own notes, head store's in cyan.
        const GridModel& memo = *w->fgMemo->grid();
        QCOMPARE(memo.rows(), 4);
        QCOMPARE(memo.rowTexts(1), (QStringList{"連絡電話1", "t1"}));
        QCOMPARE(memo.rowTexts(3), (QStringList{"備註", "rem"}));
        const GridModel& notes = *w->fgNote->grid();
        QCOMPARE(notes.rows(), 2);
        QCOMPARE(notes.textMatrix(0, 0), QStringLiteral("own note"));
        QCOMPARE(notes.textMatrix(1, 0), QStringLiteral("head note"));
        QCOMPARE(notes.cellBackColor(1, 0), QColor(0x00, 0xFF, 0xFF));
        QVERIFY(notes.cellBackColor(0, 0) != QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(w->mvIPAddr, QStringLiteral("10.0.0.5"));
        QCOMPARE(w->mvVNCPWD, QStringLiteral("pw"));
        QVERIFY(!w->cmdVNC->isHidden());

        // Save: the first save of the day draws and then frees the reservation.
        w->txtProcessRmk->setPlainText(QStringLiteral("當機"));
        w->cmdOK_Click();
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.reservation(), QString());
        const QString where = QStringLiteral(" From ServiceLog Where ProcessRmk = '當機'");
        QVERIFY(f.one("Select ServNo" + where).startsWith(todayKey()));
        QCOMPARE(f.one("Select FollowFlag" + where), QStringLiteral("Y"));
        QCOMPARE(f.one("Select CaseFlag" + where), QStringLiteral("N"));
        QCOMPARE(f.one("Select RecTime" + where), QString());
        QCOMPARE(f.one("Select CloseDate" + where), QStringLiteral("<null>"));
        QVERIFY(f.one("Select FileDate" + where) != QStringLiteral("<null>"));
        QVERIFY(f.one("Select RecDate" + where).startsWith(today().left(4)));
        QCOMPARE(f.one("Select ProcessType" + where), QStringLiteral("線上"));
        QCOMPARE(f.one("Select ServiceUser" + where), QStringLiteral("kim"));

        // The head store shows its notes once, uncoloured; a store without
        // logs keeps the contact box; a store missing from the register clears.
        w = fmServLog::instance();
        w->txtContact->setText(QStringLiteral("typed"));
        w->loadNew("A", "H", "POS");
        QCOMPARE(w->fgNote->grid()->rows(), 1);
        QCOMPARE(w->txtContact->text(), QStringLiteral("typed"));
        QVERIFY(w->cmdVNC->isHidden());
        w->loadNew("A", "S1", "POS");
        QVERIFY(!w->cmdVNC->isHidden());
        w->txtCustName->setText(QStringLiteral("gone"));
        w->GetCustData();
        QCOMPARE(w->fgNote->grid()->rows(), 0);
        QCOMPARE(w->fgMemo->grid()->rows(), 0);
        QVERIFY(w->mvIPAddr.isEmpty() && w->mvVNCPWD.isEmpty());
        QVERIFY(w->cmdVNC->isHidden());
    }

    // Browsing from a store's log to a log saved without a store leaves
    // nothing of the first store: no notes, no address, no password.
    void browseToLogWithoutStore()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.store("A", "S1", 0, "10.0.0.5", "pw");
        f.note("A", "S1", "own note");
        const qint64 a = f.log("A", "S1", "c1");
        // A log without a store's names, which no store of the register
        // has (one written so by an earlier version, say).
        const qint64 b = f.log("", "", "c2");
        fmServLog* w = fmServLog::instance();
        w->loadUPD(QString::number(a), {QString::number(a), QString::number(b)}, 1);
        QCOMPARE(w->mvIPAddr, QStringLiteral("10.0.0.5"));
        QCOMPARE(w->fgNote->grid()->rows(), 1);
        w->cmdNext_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c2"));
        QVERIFY(w->mvIPAddr.isEmpty() && w->mvVNCPWD.isEmpty());
        QVERIFY(w->cmdVNC->isHidden());
        QCOMPARE(w->fgNote->grid()->rows(), 0);
        QCOMPARE(w->fgMemo->grid()->rows(), 0);
    }

    void reservation_data() { TestDb::addDatabaseRows(); }
    void reservation()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.env.ui().setDefault(QStringLiteral("warning"), true);
        f.store("A", "S1", 0);
        // Another day's reservation is never read.
        UserSettings::setValue("TOV", "TOV", QDate::currentDate().addDays(-1).toString("yyMMdd"), "OLD-001");

        fmServLog* w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        w->txtServType->setText(QStringLiteral("9Z"));
        w->txtServTypeD->setText(QStringLiteral("新類型"));
        // The insert fails while the number's check still runs.
        f.exec(QStringLiteral("ALTER TABLE ServiceLog RENAME COLUMN Contact TO ContactX"));
        w->cmdOK_Click();
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("無法新增此客服紀錄"));
        const QString kept = f.reservation();
        QVERIFY(kept.startsWith(todayKey()));
        // The new problem type is added even though the insert failed.
        QCOMPARE(f.one("Select Dscp From xxCODE Where CodeType = 'ServType' And Code = '9Z'"),
                 QStringLiteral("新類型"));
        f.exec(QStringLiteral("ALTER TABLE ServiceLog RENAME COLUMN ContactX TO Contact"));
        w->cmdOK_Click();
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.one("Select ServNo From ServiceLog Where ServType = '9Z'"), kept);
        QCOMPARE(f.count("Select Count(*) From xxCODE Where Code = '9Z'"), 1);
        QCOMPARE(f.reservation(), QString());

        // A reservation kept although its log was written (the insert went
        // through, reading its key did not) is not used a second time.
        UserSettings::setValue("TOV", "TOV", todayKey(), kept);
        w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        w->txtRemark->setText(QStringLiteral("second"));
        w->cmdOK_Click();
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.count("Select Count(*) From ServiceLog Where ServNo = " + Quot(kept)), 1);
        const QString second = f.one("Select ServNo From ServiceLog Where Remark = 'second'");
        QVERIFY2(second.startsWith(todayKey()) && second != kept, qPrintable(second));
        QCOMPARE(f.reservation(), QString());

        // A failing series refuses the save and reserves nothing.
        f.exec(kind == ScratchDb::SQLite ? QStringLiteral("DROP TABLE xxNO")
                                         : QStringLiteral("DROP FUNCTION getnonext(varchar, varchar)"));
        w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        w->txtRemark->setText(QStringLiteral("no number"));
        w->cmdOK_Click();
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("無法新增此客服紀錄"));
        QVERIFY(fmServLog::current());
        QCOMPARE(f.reservation(), QString());
        QVERIFY(!UserSettings::contains("TOV", "TOV", todayKey()));
        QCOMPARE(f.count("Select Count(*) From ServiceLog Where Remark = 'no number'"), 0);
        QCOMPARE(w->txtRemark->text(), QStringLiteral("no number"));
    }

    void update_data() { TestDb::addDatabaseRows(); }
    void update()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.env.ui().setDefault(QStringLiteral("warning"), true);
        f.store("A", "S1", 1);
        f.code("ServType", "799", "未歸類問題");
        const qint64 a = f.log("A", "S1", "c1", "amy", "2024/03/01");
        const qint64 b = f.log("A", "S1", "c2", "bob", "2024/03/02");
        const qint64 c = f.log("A", "S1", "c3", "cat", "2024/03/03");
        const QStringList keys{QString::number(a), QString::number(b), QString::number(c)};

        fmServLog* w = fmServLog::instance();
        w->loadUPD(QString::number(b), keys, 2);
        QCOMPARE(w->windowTitle(), QStringLiteral("客服記錄"));
        QVERIFY(w->cmdOK->isHidden() && !w->cmdUPD->isHidden() && !w->cmdNext->isHidden());
        QCOMPARE(w->txtUser->text(), QStringLiteral("bob"));
        QCOMPARE(w->txtProcessDate->text(), QStringLiteral("2024/03/02"));
        QCOMPARE(w->txtServTypeD->text(), QStringLiteral("未歸類問題"));
        QCOMPARE(w->txtRecTime->text().size(), 8);
        QCOMPARE(w->txtRno->text(), QString::number(b));
        // Browsing wraps around the caller's list.
        w->cmdNext_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c3"));
        w->cmdNext_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c1"));
        w->cmdPrev_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c3"));
        QCOMPARE(w->userBaseline(), QStringLiteral("cat"));

        // Empty problem type refused; blanks pass and store ''.
        w->txtServType->setText(QString());
        w->cmdUPD_Click();
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("請指定問題類型"));
        // Only other fields changed, staff set back: no trail row.
        w->txtServType->setText(QStringLiteral("  "));
        w->txtUser->setText(QStringLiteral("zed"));
        w->txtUser->setText(QStringLiteral("cat"));
        w->txtCloseDate->setText(QStringLiteral("2024/03/09"));
        w->cmdUPD_Click();
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.count("Select Count(*) From xxAPLOG"), 0);
        QCOMPARE(f.one(QStringLiteral("Select ServType From ServiceLog Where RNo = %1").arg(c)), QString());
        QVERIFY(f.one(QStringLiteral("Select CloseDate From ServiceLog Where RNo = %1").arg(c)).startsWith("2024"));

        // Staff and date changed: two rows, staff first.
        w = fmServLog::instance();
        w->loadUPD(QString::number(a), keys, 1);
        w->txtUser->setText(QStringLiteral("dan"));
        w->txtProcessDate->setText(QStringLiteral("2024/04/01"));
        w->cmdUPD_Click();
        closedNow();
        RecordSet rs = f.conn().query("Select LogMsg, ProgID, ActionID, Remark From xxAPLOG Order By RNo");
        QVERIFY(rs.isOpen() && !rs.eof());
        QCOMPARE(rs.text(0), QStringLiteral("修改處理人員:amy=>dan"));
        QCOMPARE(rs.text(1), QStringLiteral("記錄修改"));
        QCOMPARE(rs.text(2), today());
        QCOMPARE(rs.text(3), QStringLiteral("A-S1"));
        rs.moveNext();
        QCOMPARE(rs.text(0), QStringLiteral("修改處理日期:2024/03/01=>2024/04/01"));
        rs.moveNext();
        QVERIFY(rs.eof());
        QCOMPARE(f.one(QStringLiteral("Select UserID From ServiceLog Where RNo = %1").arg(a)), QStringLiteral("dan"));
        QVERIFY(f.one(QStringLiteral("Select CloseDate From ServiceLog Where RNo = %1").arg(a)) == "<null>");

        // A log deleted meanwhile: refused, no trail.
        w = fmServLog::instance();
        w->loadUPD(QString::number(b), keys, 2);
        f.exec(QStringLiteral("DELETE FROM ServiceLog Where RNo = %1").arg(b));
        w->txtUser->setText(QStringLiteral("eve"));
        w->cmdUPD_Click();
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("無法更新此客服紀錄"));
        QCOMPARE(f.count("Select Count(*) From xxAPLOG"), 2);
        // A key without a row leaves the window as it was.
        QVERIFY(!w->GetData(999999));
        QCOMPARE(w->txtUser->text(), QStringLiteral("eve"));
        // One-row list: both directions reload it.
        w->loadUPD(QString::number(c), {QString::number(c)}, 1);
        w->txtContact->setText(QStringLiteral("typed"));
        w->cmdNext_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c3"));
        w->txtContact->setText(QStringLiteral("typed"));
        w->cmdPrev_Click();
        QCOMPARE(w->txtContact->text(), QStringLiteral("c3"));
    }

    // Republic-of-China display: both date boxes are stored as days, the
    // label toggle's text too, and the trail list starts at the day itself;
    // short days are stored as the days they name.
    void rocDates()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.store("A", "S1", 0);
        gCalendar = QStringLiteral("CC/MM/DD");
        fmServLog* w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        QCOMPARE(w->txtRecDate->text(), DBDateDisp(QDate::currentDate()));
        w->txtProcessDate->setText(QString());
        w->Label10_Click();
        w->txtCloseDate->setText(QStringLiteral("113/03/05"));
        w->txtRemark->setText(QStringLiteral("roc"));
        w->txtRecDate_DblClick();
        QVERIFY2(gSQL.contains(QStringLiteral("filedate >= '") + today() + "'"), qPrintable(gSQL));
        w->cmdOK_Click();
        closedNow();
        gCalendar = QStringLiteral("YYYY/MM/DD");
        QVERIFY(!fmServLog::current());
        QVERIFY(f.one("Select RecDate From ServiceLog Where Remark = 'roc'").startsWith(today()));
        QVERIFY(f.one("Select CloseDate From ServiceLog Where Remark = 'roc'").startsWith("2024/03/05"));

        // Short days the date check accepts are stored as those days, under
        // either display.
        const struct {
            const char* calendar;
            const char* planned;
            const char* closed;
            const char* remark;
            const char* wantPlanned;
            const char* wantClosed;
        } shortDays[] = {
            {"YYYY/MM/DD", "2024/3/5", "24/03/15", "short", "2024/03/05", "2024/03/15"},
            {"CC/MM/DD", "99/3/5", "99/3/6", "short roc", "2010/03/05", "2010/03/06"},
        };
        for (const auto& c : shortDays) {
            gCalendar = QLatin1String(c.calendar);
            w = fmServLog::instance();
            w->loadNew("A", "S1", "");
            w->txtProcessDate->setText(QLatin1String(c.planned));
            w->txtCloseDate->setText(QLatin1String(c.closed));
            w->txtRemark->setText(QLatin1String(c.remark));
            w->cmdOK_Click();
            closedNow();
            gCalendar = QStringLiteral("YYYY/MM/DD");
            const QString where = QStringLiteral(" From ServiceLog Where Remark = '%1'").arg(QLatin1String(c.remark));
            QVERIFY2(f.one("Select RecDate" + where).startsWith(QLatin1String(c.wantPlanned)), c.calendar);
            QVERIFY2(f.one("Select CloseDate" + where).startsWith(QLatin1String(c.wantClosed)), c.calendar);
        }
    }

    // ---- pickers and keys (SQLite) -------------------------------------------

    void pickers()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 0);
        f.code("ProcessType", "01", "到府處理");
        f.code("UserID", "u1", "amy");
        f.code("APID", "POS", "收銀");
        f.code("ServType", "100", "當機");
        SetOperatorName(QStringLiteral("kim"));
        fmServLog* w = fmServLog::instance();
        w->loadNew("", "", "");

        // Company picker cancelled: the store becomes the company's first store.
        w->txtCorpName->setText(QStringLiteral("A"));
        ui.answer(QStringLiteral("frmCombo"), false);
        w->txtCorpName_DblClick();
        QCOMPARE(w->txtCustName->text(), QStringLiteral("S1"));
        QCOMPARE(ui.requestsOf("frmCombo").size(), 1);
        // The processing kind: the first two characters, even when cancelled.
        w->txtProcessTypeD->setText(QStringLiteral("手動輸入"));
        ui.answer(QStringLiteral("frmCode"), false);
        w->txtProcessTypeD_DblClick();
        QCOMPARE(w->txtProcessType->text(), QStringLiteral("手動"));
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "01"}, {"dscp", "到府處理"}});
        w->txtProcessTypeD_DblClick();
        QCOMPARE(w->txtProcessType->text(), QStringLiteral("到府"));
        // The service-staff picker keeps the operator name even when cancelled.
        w->txtServiceUser->setText(QString());
        ui.answer(QStringLiteral("frmCombo"), false);
        w->txtServiceUser_DblClick();
        QCOMPARE(OperatorName(), QString());
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", "amy"}});
        w->txtServiceUser_DblClick();
        QCOMPARE(OperatorName(), QStringLiteral("amy"));
        // No canned remarks: the message, the remark untouched.
        w->txtRemark->setText(QStringLiteral("keep"));
        w->txtRemark_DblClick();
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("請建立代碼(ServRemark)"));
        f.code("ServRemark", "1", "車號");
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", "車號"}});
        w->txtRemark_DblClick();
        QCOMPARE(w->txtRemark->text(), QStringLiteral("車號"));
        // The button grid.
        ui.answer(QStringLiteral("frmPickServType"), true, {{"item", "當機"}, {"key", "100"}});
        w->cmdServType_Click();
        QCOMPARE(w->txtServType->text(), QStringLiteral("100"));
        QCOMPARE(w->txtServTypeD->text(), QStringLiteral("當機"));
        // The label toggles.
        w->txtProcessDate->setText(QStringLiteral("bad"));
        w->Label10_Click();
        QCOMPARE(w->txtProcessDate->text(), QString());
        w->Label10_Click();
        QCOMPARE(w->txtProcessDate->text(), today());
        w->Label13_Click();
        QCOMPARE(w->txtCloseDate->text(), today());
        // The trail list: no dialog when empty, then the rows.
        w->txtRecDate_DblClick();
        QCOMPARE(ui.count(QStringLiteral("frmSelect")), 0);
        WriteAPLog(QStringLiteral("記錄修改"), today(), QStringLiteral("修改處理人員:a=>b"), QStringLiteral("A-S1"));
        ui.answer(QStringLiteral("frmSelect"), false);
        w->Label11_DblClick();
        QCOMPARE(ui.count(QStringLiteral("frmSelect")), 1);
        QCOMPARE(ui.requestsOf("frmSelect").first().args.value("title").toString(), QStringLiteral("輔助輸入視窗"));
    }

    // A date the window refuses as another field is clicked, and 取消 or
    // the close box within a fifth of a second (the clerk is quicker than
    // the refusal): the refusal is said first, then the window closes and
    // goes, and nothing is written.
    void closedWhileADateIsRefused_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("取消") << false;
        QTest::newRow("close box") << true;
    }
    void closedWhileADateIsRefused()
    {
        QFETCH(bool, closeBox);
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        f.store("A", "S1", 0);
        fmServLog* w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QPointer<fmServLog> alive(w);
        w->txtProcessDate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtProcessDate));
        QTest::keyClick(w->txtProcessDate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->txtProcessDate, QStringLiteral("2026/13/45"));
        // Another field clicked, and within a fifth of a second 取消 or the
        // close box, while the refusal is said.
        ClickIn(0, w->txtContact);
        if (closeBox)
            CloseBoxIn(60, w);
        else
            ClickIn(60, w->cmdCancel);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(f.env.ui().count(QStringLiteral("beep")) >= 2);
        QCOMPARE(TestDb::firstText(f.conn(), QStringLiteral("SELECT COUNT(*) FROM ServiceLog")), QStringLiteral("0"));
    }

    void keys()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 0);
        fmServLog* w = fmServLog::instance();
        w->loadNew("", "", "");
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Shown: the focus starts on the problem-type button.
        QCOMPARE(QApplication::focusWidget(), w->cmdServType);

        // F8 on the company, cancelled: the company's first store, focused.
        w->txtCorpName->setText(QStringLiteral("A"));
        w->txtCorpName->setFocus();
        ui.answer(QStringLiteral("frmCombo"), false);
        QTest::keyClick(w->txtCorpName, Qt::Key_F8);
        QCOMPARE(w->txtCustName->text(), QStringLiteral("S1"));
        QCOMPARE(QApplication::focusWidget(), w->txtCustName);
        ui.clear();

        // Space in a date box opens the calendar, is never typed and moves on.
        w->txtProcessDate->setFocus();
        w->txtProcessDate->setText(QString());
        ui.answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 5, 6)}, {"text", "2024/05/06"}});
        QTest::keyClick(w->txtProcessDate, Qt::Key_Space);
        QCOMPARE(ui.count(QStringLiteral("frmFgDate")), 1);
        QCOMPARE(w->txtProcessDate->text(), QStringLiteral("2024/05/06"));
        QCOMPARE(QApplication::focusWidget(), w->txtCloseDate);
        // A 13th month keeps the focus with the message.
        w->txtCloseDate->setText(QStringLiteral("2024/13/01"));
        ui.answer(QStringLiteral("frmFgDate"), false);
        QTest::keyClick(w->txtCloseDate, Qt::Key_Space);
        QCOMPARE(w->txtCloseDate->text(), QStringLiteral("2024/13/01"));
        QCOMPARE(QApplication::focusWidget(), w->txtCloseDate);
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("日期格式錯誤"));
        w->txtCloseDate->setText(QStringLiteral("  "));
        QTest::keyClick(w->txtCloseDate, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != w->txtCloseDate);

        // F8 in the remark box does nothing; in the staff box it opens the picker.
        const int before = int(ui.requests.size());
        w->txtRemark->setFocus();
        QTest::keyClick(w->txtRemark, Qt::Key_F8);
        QCOMPARE(int(ui.requests.size()), before);
        ui.answer(QStringLiteral("frmCombo"), false);
        w->txtUser->setFocus();
        QTest::keyClick(w->txtUser, Qt::Key_F8);
        QCOMPARE(ui.count(QStringLiteral("frmCombo")), 1);

        // The follow-up box: Space toggles, letters do nothing, Enter moves on, Up back.
        w->chkFollowFlag->setFocus();
        const bool was = w->chkFollowFlag->isChecked();
        QTest::keyClick(w->chkFollowFlag, Qt::Key_Space);
        QCOMPARE(w->chkFollowFlag->isChecked(), !was);
        QTest::keyClick(w->chkFollowFlag, Qt::Key_A);
        QCOMPARE(w->chkFollowFlag->isChecked(), !was);
        QTest::keyClick(w->chkFollowFlag, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w->txtServTypeD);
        // Enter walks from the system code straight to the problem type.
        w->txtAPID->setFocus();
        QTest::keyClick(w->txtAPID, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtServType);
        QVERIFY(w->txtAPID->text().isEmpty());
        // Escape keeps the window and what was typed, from a box or the window.
        w->txtRemark->setText(QStringLiteral("typed"));
        w->txtRemark->setFocus();
        QTest::keyClick(w->txtRemark, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        const QPointer<fmServLog> open(w);
        closedNow();
        QVERIFY(open && fmServLog::current() == w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtRemark->text(), QStringLiteral("typed"));
        w->close();
    }

    // A log entered by the keys alone: Tab reaches 重要案件, Space ticks it
    // and Enter moves on; Tab goes on to 新增, whose Enter saves the log
    // with CaseFlag Y. F8 reaches what double clicks reach: the remark
    // picker, and the change trail on the registration date, which Tab
    // reaches, while Enter goes from field to field over the boxes that
    // only show.
    void keyboardOnly()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 0);
        f.code("ServRemark", "R1", "車號AB-12");
        f.exec(QStringLiteral("INSERT INTO xxAPLOG (UserID, LoginWS, ProgID, ActionID, LogMsg, Remark, FileDate) "
                              "VALUES ('amy', 'PC-2', '記錄修改', %1, '修改處理人員:a=>b', 'A-S1', %2)")
                   .arg(Quot(today()), Quot(today() + QStringLiteral(" 10:00:00"))));
        fmServLog* w = fmServLog::instance();
        w->loadNew("A", "S1", "");
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->cmdServType);
        auto tabTo = [](QWidget* target) {
            for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == target;
        };
        // The registration date: F8 lists the change trail.
        QVERIFY(tabTo(w->txtRecDate));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTRY_COMPARE(ui.count(QStringLiteral("frmSelect")), 1);
        // 重要案件: Space ticks it, Enter moves on.
        QVERIFY(tabTo(w->chkCaseFlag));
        QVERIFY(!w->chkCaseFlag->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w->chkCaseFlag->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtProcessTypeD);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w->chkCaseFlag);
        // The remark: F8 opens its picker, as a double click does.
        QVERIFY(tabTo(w->txtRemark));
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", QStringLiteral("車號AB-12")}});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTRY_COMPARE(ui.count(QStringLiteral("frmCombo")), 1);
        // Enter from the system code goes to the problem type, over the
        // boxes that only show.
        w->txtAPID->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtServType);
        // The problem description, then on to 新增 and Enter.
        QVERIFY(tabTo(w->txtProcessRmk));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("keys"));
        QVERIFY(tabTo(w->cmdOK));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.one("Select CaseFlag From ServiceLog Where ProcessRmk = 'keys'"), QStringLiteral("Y"));
    }

    // The main window's button reaches the opener; the log is entered
    // through pickers answered by the seam and lands in the table.
    // The window read the store's names when it opened; another console
    // then renamed or deleted the store, or gave its old names to another
    // store (the two stores' names swapped, or a new store under them). A
    // new log (or a copy) is filed for no store but the one read, and 更新 of
    // a log (opened from the query) does not write the old names back over
    // the log the rename moved: nothing is written, the clerk is told, and
    // the window keeps what was typed. The log of a store deleted before it
    // was opened is still saved under its names.
    void storeRenamedOrDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("press"); // "new", "update" or "copy"
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("before"); // committed before the window opens
        const auto rename = [](const char* from, const char* to) {
            return QStringLiteral("UPDATE CustData SET CustName = '%2' WHERE CustName = '%1';"
                                  "UPDATE ServiceLog SET CustName = '%2' WHERE CustName = '%1'")
                .arg(QLatin1String(from), QLatin1String(to));
        };
        const QString swap = rename("S1", "S9") + QLatin1Char(';') + rename("S2", "S1");
        const QString newStore = rename("S1", "S9")
            + QStringLiteral(";INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('A', 'S1', 3)");
        const QString deleted = QStringLiteral("DELETE FROM CustData WHERE CustName = 'S1'");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: new log, store renamed", db) << kind << "new" << rename("S1", "S9") << QString();
            QTest::addRow("%s: new log, store deleted", db) << kind << "new" << deleted << QString();
            QTest::addRow("%s: new log, names swapped", db) << kind << "new" << swap << QString();
            QTest::addRow("%s: new log, new store under the names", db) << kind << "new" << newStore << QString();
            QTest::addRow("%s: saved log, store renamed", db) << kind << "update" << rename("S1", "S9") << QString();
            QTest::addRow("%s: saved log, names swapped", db) << kind << "update" << swap << QString();
            QTest::addRow("%s: saved log, new store under the names", db) << kind << "update" << newStore << QString();
            QTest::addRow("%s: copy, names swapped", db) << kind << "copy" << swap << QString();
            QTest::addRow("%s: saved log of a store deleted before", db) << kind << "update" << QString() << deleted;
        }
    }
    void storeRenamedOrDeletedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, press);
        QFETCH(QString, meanwhile);
        QFETCH(QString, before);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 1);
        f.store("A", "S2", 2);
        f.code("ServType", "799", "未歸類問題");
        const qint64 saved = f.log("A", "S1", "c1");
        if (!before.isEmpty())
            f.exec(before);
        fmServLog* w = fmServLog::instance();
        if (press == QLatin1String("new"))
            w->loadNew("A", "S1", "POS");
        else
            w->loadUPD(QString::number(saved), {QString::number(saved)}, 1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (const QString& sql : meanwhile.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            f.exec(sql);
        w->txtProcessRmk->setPlainText(QStringLiteral("當機"));
        ui.clear();
        QTest::mouseClick(press == QLatin1String("new")          ? w->cmdOK
                              : press == QLatin1String("update") ? w->cmdUPD
                                                                 : w->cmdCopy,
                          Qt::LeftButton);
        const QPointer<fmServLog> open(w);
        closedNow();
        if (meanwhile.isEmpty()) {
            // Its rows stay editable: saved under the names it has.
            QVERIFY(!open);
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            QCOMPARE(f.one(QStringLiteral("Select CustName From ServiceLog Where ProcessRmk = '當機'")),
                     QStringLiteral("S1"));
            return;
        }
        QVERIFY(open && fmServLog::current() == w);
        QVERIFY(w->isVisible());
        const QString refused = press == QLatin1String("new") ? QStringLiteral("無法新增此客服紀錄")
            : press == QLatin1String("update")                ? QStringLiteral("無法更新此客服紀錄")
                                                              : QStringLiteral("無法複製此客服紀錄");
        QCOMPARE(w->elaMsg->caption(), refused);
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 RefusalText(kErrStoreNotInRegister));
        QCOMPARE(w->txtProcessRmk->toPlainText(), QStringLiteral("當機"));
        QCOMPARE(f.count("Select Count(*) From ServiceLog"), 1);
        QCOMPARE(f.count("Select Count(*) From ServiceLog Where ProcessRmk = '當機'"), 0);
        // Nothing under the old names, whoever holds them now.
        QCOMPARE(f.count("Select Count(*) From ServiceLog Where CustName = 'S1'"),
                 meanwhile.startsWith(QLatin1String("DELETE")) ? 1 : 0);
        w->hide();
    }

    void updateOfALogChangedMeanwhile_data()
    {
        TestDb::addDatabaseCases(
            "meanwhile",
            {{"nothing meanwhile", QString()}, {"closed meanwhile", "closed"}, {"deleted meanwhile", "deleted"}});
    }
    // Clerk A opens an open log; another console closes it (完成日期 and
    // 處理過程 "B結案說明") or deletes it; A types a 備註 ("A note") and
    // presses 更新.
    // An update rewrites every column, so nothing is stored over what A
    // never saw: A is told in the program's words, the window stays open
    // with what A typed, and the log is as the other console left it (no
    // trail). An unchanged log is saved and the window closes.
    void updateOfALogChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 1);
        f.code("ServType", "799", "未歸類問題");
        const qint64 saved = f.log("A", "S1", "c1");
        fmServLog* w = fmServLog::instance();
        w->loadUPD(QString::number(saved), {QString::number(saved)}, 1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->txtCloseDate->text(), QString());
        if (meanwhile == QLatin1String("closed"))
            QCOMPARE(
                f.env.otherConsole({QStringLiteral("UPDATE ServiceLog SET CloseDate = %1, FollowRmk = 'B結案說明', "
                                                   "UpdDate = %2 WHERE RNo = %3")
                                        .arg(QuotDate(QStringLiteral("2026/12/18")), f.conn().dialect().nowFunc)
                                        .arg(saved)}),
                QString());
        if (meanwhile == QLatin1String("deleted"))
            QCOMPARE(f.env.otherConsole({QStringLiteral("DELETE FROM ServiceLog WHERE RNo = %1").arg(saved)}),
                     QString());
        w->txtRemark->setFocus();
        QTest::keyClicks(w->txtRemark, QStringLiteral("A note"));
        ui.clear();
        const QPointer<fmServLog> open(w);
        QTest::mouseClick(w->cmdUPD, Qt::LeftButton);
        closedNow();
        const QString where = QStringLiteral(" From ServiceLog Where RNo = %1").arg(saved);
        if (meanwhile.isEmpty()) {
            QVERIFY(!open);
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            QCOMPARE(f.one(QStringLiteral("Select Remark") + where), QStringLiteral("A note"));
            return;
        }
        QVERIFY(open && w->isVisible());
        QCOMPARE(w->elaMsg->caption(), QStringLiteral("無法更新此客服紀錄"));
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 meanwhile == QLatin1String("closed")
                     ? QStringLiteral("此筆資料已被他人修改,資料未存檔,請重新查詢")
                     : QStringLiteral("找不到此筆資料(可能已被他人刪除),資料未存檔,請重新查詢"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QCOMPARE(w->txtRemark->text(), QStringLiteral("A note"));
        QCOMPARE(f.count("Select Count(*) From xxAPLOG"), 0);
        if (meanwhile == QLatin1String("deleted")) {
            QCOMPARE(f.count("Select Count(*) From ServiceLog"), 0);
        } else {
            QCOMPARE(f.one(QStringLiteral("Select FollowRmk") + where), QStringLiteral("B結案說明"));
            QVERIFY(f.one(QStringLiteral("Select CloseDate") + where).startsWith(QLatin1String("2026")));
            QCOMPARE(f.one(QStringLiteral("Select Remark") + where), QString());
        }
        w->hide();
    }

    // Another program holds the database while the clerk saves a log: the
    // save waits for it. Let go in a moment, the log is saved and the window
    // closes; held past the command time-out, the save ends after it with
    // the time-out box, PostgreSQL's on both databases, the window keeps
    // what was typed and the log is as it was. SQLite: the whole file held
    // (rollback journal and WAL); PostgreSQL: the log's row.
    void aSaveWaitsForAnotherProgramsLock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("letGo"); // in a moment, or only after the time-out
        for (bool letGo : {true, false}) {
            const char* held = letGo ? "let go in a moment" : "held past the time-out";
            QTest::addRow("sqlite, rollback journal: %s", held) << int(ScratchDb::SQLite) << "delete" << letGo;
            QTest::addRow("sqlite, WAL: %s", held) << int(ScratchDb::SQLite) << "wal" << letGo;
            QTest::addRow("postgresql: %s", held) << int(ScratchDb::PostgreSQL) << QString() << letGo;
        }
    }
    void aSaveWaitsForAnotherProgramsLock()
    {
        QFETCH(int, kind);
        QFETCH(QString, journal);
        QFETCH(bool, letGo);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(kind);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        if (!journal.isEmpty())
            QCOMPARE(f.one(QStringLiteral("PRAGMA journal_mode = ") + journal), journal);
        f.store("A", "S1", 1);
        f.code("ServType", "799", "未歸類問題");
        const qint64 saved = f.log("A", "S1", "c1");
        fmServLog* w = fmServLog::instance();
        w->loadUPD(QString::number(saved), {QString::number(saved)}, 1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClicks(w->txtProcessRmk, QStringLiteral("reboot"));

        // Let go once the save waits for it (the cap of a stalled machine
        // is far above the wait), or held until the test lets it go.
        f.conn().setCommandTimeout(letGo ? 120 : 1);
        std::unique_ptr<HeldTransaction> other;
        if (kind == ScratchDb::SQLite)
            other = std::make_unique<HeldTransaction>(f.env.centralConnText(), QStringList{},
                                                      letGo ? &f.conn() : nullptr);
        else
            other = std::make_unique<HeldTransaction>(
                f.env.centralConnText(),
                // The row held, as it was read: a change of it would refuse the save.
                QStringList{QStringLiteral("UPDATE ServiceLog SET Contact = Contact WHERE RNo = %1").arg(saved)},
                letGo ? 1 : 2);
        QTRY_VERIFY_WITH_TIMEOUT(other->held() || other->done(), 30000);
        QVERIFY2(other->held(), qPrintable(other->error()));
        ui.clear();
        const QPointer<fmServLog> open(w);
        QTest::mouseClick(w->cmdUPD, Qt::LeftButton);
        closedNow();
        QVERIFY2(other->finish(), qPrintable(other->error()));
        const QString remark = QStringLiteral("Select ProcessRmk From ServiceLog Where RNo = %1").arg(saved);
        if (letGo) {
            QVERIFY(!open);
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            QCOMPARE(f.one(remark), QStringLiteral("reboot"));
            return;
        }
        QVERIFY(open && w->isVisible());
        const QString box
            = ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString();
        QVERIFY2(box.contains(QStringLiteral("執行錯誤, 代碼:  57014"))
                     && box.contains(QStringLiteral("statement timeout")),
                 qPrintable(box));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // A rollback journal shuts reads out too: the type check's read is
        // the step that waited.
        QCOMPARE(w->elaMsg->caption(),
                 journal == QLatin1String("delete") ? QStringLiteral("無法將此項問題類別存檔")
                                                    : QStringLiteral("無法更新此客服紀錄"));
        QCOMPARE(w->txtProcessRmk->toPlainText(), QStringLiteral("reboot"));
        QVERIFY(f.one(remark) != QStringLiteral("reboot"));
        // Saved once the lock is gone.
        f.conn().setCommandTimeout(300);
        QTest::mouseClick(w->cmdUPD, Qt::LeftButton);
        closedNow();
        QVERIFY(!open);
        QCOMPARE(f.one(remark), QStringLiteral("reboot"));
    }

    void opener()
    {
        Fixture f(ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(f.env.error()));
        ScriptedUi& ui = f.env.ui();
        f.store("A", "S1", 0);
        f.code("UserID", "u1", "amy");
        f.code("ServType", "100", "當機");
        FormOpeners::clear();
        Service::registerOpeners();
        CurrentStore store;
        store.corpName = QStringLiteral("A");
        store.custName = QStringLiteral("S1");
        store.systemCode = QStringLiteral("POS");
        QVariantMap args = store.toArgs();
        args[QStringLiteral("form")] = QStringLiteral("fmServLog.ShowForm");
        args[QStringLiteral("firstTime")] = true;
        QVERIFY(FormOpeners::serve({QStringLiteral("openForm"), args}).ok);
        fmServLog* w = fmServLog::current();
        QVERIFY(w && w->isVisible());
        ui.answer(QStringLiteral("frmCombo"), true, {{"item", "amy"}});
        w->txtUser_DblClick();
        ui.answer(QStringLiteral("frmCode"), true, {{"code", "100"}, {"dscp", "當機"}});
        w->txtServType_DblClick();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        closedNow();
        QVERIFY(!fmServLog::current());
        QCOMPARE(f.one("Select UserID From ServiceLog Where CustName = 'S1' And ServType = '100'"),
                 QStringLiteral("amy"));
        FormOpeners::clear();
    }
};

QTEST_MAIN(TestServLog)
#include "tst_servlog.moc"
