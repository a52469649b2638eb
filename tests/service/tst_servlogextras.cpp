// The service-log window's extras without the window, on SQLite and
// PostgreSQL: the history list by store, category and type with its colours
// and texts; the copy with the day's reservation; the staff notice; the
// picture page; the repair slip (the viewer launches are tested through the
// window, in tst_servlogtools).
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ExtProgram.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "service/RepairSlip.h"
#include "service/ServLogExtras.h"

#include <QFile>
#include <QTest>

namespace {
// Decodes the literal as UTF-8, so the Chinese texts below arrive as the characters seen in this
// source.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Stores one log with fixed texts: the remarks are p, f, r and c, the user is Bob and the service
// user Amy, which the tests rely on when they compare. An empty closeDate makes an open log. A
// QVERIFY that fails here leaves only this helper; the calling test is marked failed but runs on.
void addLog(const QString& corp, const QString& cust, const QString& type, const QString& recDate,
            const QString& closeDate, const QString& servNo = QString())
{
    // The statement holds %6 without quotes, so the value must bring its own, or be the bare word
    // NULL. A quoted empty text would not be found by a test for Is Null.
    const QString close = closeDate.isEmpty() ? QStringLiteral("NULL") : Quot(closeDate);
    QVERIFY(TestDb::addStores(*gConn, {{corp, cust}}));
    // All values go into a single arg() call, which replaces the markers in one pass; in chained
    // calls a value containing a percent sign and a digit could be filled again.
    QVERIFY(gConn->execute(
        QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, CloseDate, ProcessRmk, "
                       "FollowRmk, Remark, Contact, UserID, ServiceUser) VALUES (%1, %2, %3, %4, %5, %6, 'p', 'f', "
                       "'r', 'c', 'Bob', 'Amy')")
            .arg(Quot(servNo), Quot(corp), Quot(cust), Quot(type), Quot(recDate), close)));
}

// Gives the first value of the result as text, so counts are compared with "1" or "0" and not with
// numbers.
QString one(const QString& sql)
{
    return TestDb::firstText(*gConn, sql);
}

// Row 0 is the fixed heading and the logs start at row 1. A list of two logs therefore has rows()
// equal to 3.
void setUpHistoryList(GridModel& g)
{
    g.setCols(6);
    g.setRows(1);
    g.setFixedRows(1);
}
} // namespace

// The slots run in the order declared here, and a slot whose name ends in _data supplies the table
// for the test of the same name.
class TestServLogExtras : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void historyTexts();
    void typeFor_data();
    void typeFor();
    void noteText_data();
    void noteText();
    void rowChange_data();
    void rowChange();
    void history_data();
    void history();

    void copy_data();
    void copy();
    void copyFailures();
    void copyWithoutNumber();

    void notice();
    void staffNumber_data();
    void staffNumber();
    void picture();

    void slipPrinter_data();
    void slipPrinter();
    void slipLayout();

private:
    std::unique_ptr<TestEnv> m_env;
};

// QtTest calls this before each test function and also before each row of a data table, so each
// run has an environment of its own. No central database is opened here; the tests that need one
// open the kind they want.
void TestServLogExtras::init()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    gAppName = QStringLiteral("TOV");
}

// Runs after a failed test too. The printer list and the environment variable belong to the whole
// process and would otherwise reach the next test. Passing nullopt withdraws the injected list,
// while an empty list, as slipLayout uses, means that no printer is installed.
void TestServLogExtras::cleanup()
{
    ReportPrinter::setInstalledPrinters(std::nullopt);
    qunsetenv("TOV_STANDIN_RECORD");
    m_env.reset();
}

// Compares the complete statements, so a changed blank or letter case fails as well. No database
// is needed because only texts and colours are built.
void TestServLogExtras::historyTexts()
{
    using namespace ServLogHistory;
    // The part shared by both kinds of list. "Where 1 = 1" lets each filter be appended with a
    // leading And, whichever comes first.
    const QString head
        = u("Select s.RNo  , c.Dscp ,s.ServiceUser , s.UserID , s.RecDate , s.CloseDate  From ServiceLog "
            "s Left Join xxCode c On s.ServType = c.Code and c.CodeType = 'ServType'  Where 1 = 1 ");
    // An empty type selects by store. The apostrophe in O'Hara has to be doubled, or the literal
    // would end after the O.
    QCOMPARE(queryLogSql(QString(), u("全家"), u("O'Hara")),
             head + u(" And CorpName = '全家' And CustName = 'O''Hara' Order by s.recdate desc "));
    // With a type given, the store is left out of the statement: neither x nor y appears. The type
    // 7' is two characters long, so two characters of ServType are compared, and its apostrophe is
    // doubled within the quotes.
    QCOMPARE(queryLogSql(u("7'"), u("x"), u("y")), head + u(" And left(ServType,2) = '7''' Order by s.recdate desc "));
    QCOMPARE(recDataSql(42), u("Select  ProcessRmk , FollowRmk , Remark , contact From ServiceLog Where Rno = 42"));
    // These colours carry red in the lowest byte, then green, then blue. 0x0000FFFF is thus red
    // plus green, which is yellow, for a log without a close date; a closed one is white.
    QCOMPARE(rowColour(QString()), VbColor(0x0000FFFF));
    QCOMPARE(rowColour(u("2024/01/02")), VbColor(0x00FFFFFF));
}

// Index 0 asks for the category, the first two characters of the box; index 1 asks for the whole
// type.
void TestServLogExtras::typeFor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("type");
    QTest::newRow("category") << 0 << "799"
                              << "79";
    QTest::newRow("type") << 1 << "799"
                          << "799";
    QTest::newRow("blanks trimmed") << 1 << " 799 "
                                    << "799";
    // A text shorter than two characters is taken as it is and not padded or refused.
    QTest::newRow("one character, category") << 0 << "7"
                                             << "7";
    // Blanks alone count as no type. queryLog would read the empty result as a request for the
    // store's own logs.
    QTest::newRow("empty") << 0 << "  "
                           << "";
}

void TestServLogExtras::typeFor()
{
    QFETCH(int, index);
    QFETCH(QString, box);
    QFETCH(QString, type);
    QCOMPARE(ServLogHistory::typeFor(index, box), type);
}

// The contact is joined to the remark by two blanks and its caption. Whether there is a contact is
// judged without its blanks, but the text itself is appended with them.
void TestServLogExtras::noteText_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("note");
    QTest::newRow("with contact") << "r1"
                                  << " Ann " << u("r1  聯絡人: Ann ");
    // Three blanks count as no contact, so the caption is dropped too and the remark stands alone.
    QTest::newRow("blank contact") << "r1"
                                   << "   "
                                   << "r1";
    // The two separating blanks stay in front of the caption even when there is no remark before
    // them.
    QTest::newRow("no remark") << ""
                               << "Ann" << u("  聯絡人:Ann");
}

void TestServLogExtras::noteText()
{
    QFETCH(QString, remark);
    QFETCH(QString, contact);
    QFETCH(QString, note);
    QCOMPARE(ServLogHistory::noteText(remark, contact), note);
}

// The rows column counts the heading. A move shows a log only if it ends on a different row, below
// the heading and inside the list.
void TestServLogExtras::rowChange_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("oldRow");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<bool>("shows");
    QTest::newRow("another row") << 3 << 1 << 2 << true;
    QTest::newRow("column in the same row") << 3 << 2 << 2 << false;
    QTest::newRow("heading") << 3 << 1 << 0 << false;
    // With one row there is just the heading at index 0, so row 1 does not exist and must not be
    // looked up.
    QTest::newRow("heading only") << 1 << 0 << 1 << false;
}

void TestServLogExtras::rowChange()
{
    QFETCH(int, rows);
    QFETCH(int, oldRow);
    QFETCH(int, newRow);
    QFETCH(bool, shows);
    QCOMPARE(ServLogHistory::showsOtherRow(rows, oldRow, newRow), shows);
}

// Supplies the kind column that history() fetches, so the whole test runs once for each database.
void TestServLogExtras::history_data()
{
    TestDb::addDatabaseRows();
}

void TestServLogExtras::history()
{
    QFETCH(int, kind);
    // Comes before the database is opened, so a machine without PostgreSQL reports the row as
    // skipped and not as failed.
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)), qPrintable(m_env->error()));
    QVERIFY(gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '799', '未歸類問題')")));
    // The same code under another CodeType. If the join did not also compare CodeType, each 799
    // log would come out twice and the row counts below would be wrong.
    QVERIFY(gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('APID', '799', 'not a type')")));
    // The five logs are not inserted in date order, so the expected lists come about only by
    // sorting. The last one, type 7, shares just the first character with category 79 and has to
    // stay out of it.
    addLog(u("A"), u("S1"), u("799"), u("2024/01/03"), QString());
    addLog(u("A"), u("S1"), u("601"), u("2024/01/01"), u("2024/01/02"));
    addLog(u("B"), u("S2"), u("791"), u("2024/01/05"), u("2024/01/06"));
    addLog(u("B"), u("S2"), u("799"), u("2024/01/04"), QString());
    addLog(u("C"), u("S3"), u("7"), u("2024/01/07"), QString());

    using namespace ServLogHistory;
    GridModel list;
    setUpHistoryList(list);
    // The store's own logs, newest planned date first; open ones yellow.
    QVERIFY(queryLog(list, QString(), u("A"), u("S1")));
    // The heading and the two logs of store A/S1; the logs of B and C are left out.
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.textMatrix(1, ColType), u("未歸類問題"));
    QCOMPARE(list.textMatrix(1, ColServiceUser), u("Amy"));
    QCOMPARE(list.textMatrix(1, ColUser), u("Bob"));
    QCOMPARE(list.textMatrix(1, ColRecDate), u("2024/01/03"));
    QCOMPARE(list.textMatrix(1, ColCloseDate), QString());
    QCOMPARE(list.textMatrix(2, ColType), QString()); // not in the code table
    QCOMPARE(list.textMatrix(2, ColCloseDate), u("2024/01/02"));
    QCOMPARE(list.rowBackColor(1), VbColor(0x0000FFFF));
    QCOMPARE(list.rowBackColor(2), VbColor(0x00FFFFFF));

    // By category from "799": every type beginning "79", of every store.
    QVERIFY(queryLog(list, ServLogHistory::typeFor(0, u("799")), u("A"), u("S1")));
    // Starts at row 1 to pass over the heading. The dates identify the logs, as each of the five
    // has a different one.
    QStringList dates;
    for (int r = 1; r < list.rows(); ++r)
        dates << list.textMatrix(r, ColRecDate);
    QCOMPARE(dates, QStringList({u("2024/01/05"), u("2024/01/04"), u("2024/01/03")}));
    // By type: only "799".
    QVERIFY(queryLog(list, ServLogHistory::typeFor(1, u("799")), u("A"), u("S1")));
    // The heading and the 799 logs of 01/04 and 01/03. The store is still passed in but no longer
    // narrows the list: the first row belongs to store B.
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.textMatrix(1, ColRecDate), u("2024/01/04"));
    // A store without logs: the heading alone.
    QVERIFY(!queryLog(list, QString(), u("Z"), u("Z")));
    // The rows of the previous query must be gone; queryLog replaces the list's content and
    // returns false when it finds no log.
    QCOMPARE(list.rows(), 1);

    // The texts of a log, of a vanished one, and of a key that is no number.
    const QString rno = one(u("Select RNo From ServiceLog Where ServType = '601'"));
    // The found flag tells a log whose texts are all empty from one that no longer exists.
    RecData d = getRecData(*gConn, rno);
    QVERIFY(d.found);
    // The joined letters check all four fields and their order at once, since addLog gives each
    // remark its own letter.
    QCOMPARE(d.processRmk + d.followRmk + d.remark + d.contact, u("pfrc"));
    QVERIFY(gConn->execute(u("Delete From ServiceLog Where RNo = ") + rno));
    QVERIFY(!getRecData(*gConn, rno).found);
    // Four logs are still stored and would satisfy this text if it were read as a condition, so
    // found can be false only if the key is refused as a number.
    QVERIFY(!getRecData(*gConn, u("1 or 1=1")).found);
    // A vanished log and a key that is no number are ordinary answers and must not leave an entry
    // in TOV.ERR.
    QVERIFY(!QFile::exists(m_env->filePath("TOV.ERR")));
}

// Three states of the day's reservation on each database: none, one still free, and one whose
// number a log already carries. Only the free one may be used for the copy.
void TestServLogExtras::copy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reserved"); // the day's reservation before the copy
    QTest::addColumn<bool>("reservedUsed"); // a log already carries it
    QTest::newRow("sqlite, no reservation") << int(ScratchDb::SQLite) << "" << false;
    QTest::newRow("sqlite, unused reservation") << int(ScratchDb::SQLite) << "R-1" << false;
    QTest::newRow("sqlite, used reservation") << int(ScratchDb::SQLite) << "R-1" << true;
    QTest::newRow("postgresql, no reservation") << int(ScratchDb::PostgreSQL) << "" << false;
    QTest::newRow("postgresql, unused reservation") << int(ScratchDb::PostgreSQL) << "R-1" << false;
    QTest::newRow("postgresql, used reservation") << int(ScratchDb::PostgreSQL) << "R-1" << true;
}

void TestServLogExtras::copy()
{
    QFETCH(int, kind);
    QFETCH(QString, reserved);
    QFETCH(bool, reservedUsed);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)), qPrintable(m_env->error()));
    QVERIFY(TestDb::addStores(*gConn, {{u("A"), u("S1")}})); // the window's store
    using namespace ServLogCopy;
    const QDate day(2024, 3, 5);
    // Two digits each for year, month and day: 5 March 2024 gives 240305. The same key names the
    // reservation and begins the numbers drawn that day.
    QCOMPARE(dayKey(day), u("240305"));
    if (!reserved.isEmpty())
        QVERIFY(setReservation(dayKey(day), reserved));
    // Makes the reservation stale: R-1 is still reserved although a stored log carries it, so the
    // copy has to draw another number.
    if (reservedUsed)
        addLog(u("A"), u("S1"), u("799"), u("2024/03/01"), QString(), reserved);

    // What the window's boxes hold: a closed log without follow-up.
    int moves = 0;
    // Stands in for the window's transfer and counts its calls. ServiceUser, CloseDate and
    // FollowFlag are given values that the copy has to replace, so a plain transfer of the boxes
    // would fail the checks below.
    auto moveData = [&moves](ServiceLogRec& r) {
        ++moves;
        r.CorpName = u("A");
        r.CustName = u("S1");
        r.ServType = u("799");
        r.ProcessRmk = u("desc");
        r.UserID = u("Bob");
        r.ServiceUser = u("Amy");
        r.RecDate = u("2024/03/05");
        r.CloseDate = u("2024/03/06");
        r.FollowFlag = u("N");
        r.CaseFlag = u("Y");
        return true;
    };
    // The day is handed in, which keeps the expected number prefix independent of the date on
    // which the test runs.
    const Outcome first = copyLog(*gConn, moveData, day);
    // Compared as int so that a mismatch prints both values.
    QCOMPARE(int(first.result), int(Result::Copied));
    QCOMPARE(resultText(first.result), u("成功複製此客服紀錄"));
    // A free reservation is used unchanged, so the number is R-1 without the day's prefix. In the
    // other two cases a new number is drawn and starts with 240305.
    if (!reserved.isEmpty() && !reservedUsed)
        QCOMPARE(first.servNo, reserved);
    else
        QVERIFY(first.servNo.startsWith(u("240305")));
    // Once the log is saved the number is used up; a reservation left behind would be offered to
    // the next copy.
    QVERIFY(reservation(dayKey(day)).isEmpty());
    // The common end of the queries below, bound to the log just written because the stale case
    // holds a second log.
    const QString row = u(" From ServiceLog Where RNo = ") + QString::number(first.rno);
    QCOMPARE(one(u("Select ServNo") + row), first.servNo);
    // The copy is a new open task: follow-up goes from N to Y, and the service user from Amy to
    // Bob, the copied log's UserID. The case flag and the description pass through unchanged.
    QCOMPARE(one(u("Select FollowFlag") + row), u("Y"));
    QCOMPARE(one(u("Select ServiceUser") + row), u("Bob"));
    QCOMPARE(one(u("Select UserID") + row), u("Bob"));
    QCOMPARE(one(u("Select CaseFlag") + row), u("Y"));
    QCOMPARE(one(u("Select ProcessRmk") + row), u("desc"));
    // Lets the database test for NULL, since a close date stored as an empty text would look the
    // same when read as text.
    QCOMPARE(one(u("Select count(*)") + row + u(" And CloseDate Is Null")), u("1"));

    // A second copy: a number of its own.
    const Outcome second = copyLog(*gConn, moveData, day);
    QCOMPARE(int(second.result), int(Result::Copied));
    QVERIFY(second.servNo != first.servNo);
    // One transfer for each copy, also in the run where the reserved number was refused and a
    // second one had to be drawn.
    QCOMPARE(moves, 2);
    // Counts over the whole table: the number must sit on exactly one log.
    QCOMPARE(one(u("Select count(*) From ServiceLog Where ServNo = ") + Quot(second.servNo)), u("1"));
    QVERIFY(!QFile::exists(m_env->filePath("TOV.ERR")));
}

// The two failures build on each other: the number that the first leaves reserved is the one that
// blocks the second.
void TestServLogExtras::copyFailures()
{
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)),
             qPrintable(m_env->error()));
    using namespace ServLogCopy;
    const QDate day(2024, 3, 5);
    const QString d = dayKey(day);

    // The window's own transfer fails: the drawn number stays reserved, nothing written.
    Outcome out = copyLog(
        *gConn, [](ServiceLogRec&) { return false; }, day);
    QCOMPARE(int(out.result), int(Result::MoveFailed));
    // A failed transfer has no message of its own here, unlike a failed draw, which has one below.
    QCOMPARE(resultText(out.result), QString());
    // Keeping the number lets the next attempt use it, as the unused reservation rows of copy()
    // show, and no gap arises in the series.
    QCOMPARE(reservation(d), out.servNo);
    QCOMPARE(one(u("Select count(*) From ServiceLog")), u("0"));

    // The reservation is taken by a log and the series fails: the copy stops
    // instead of checking the same number for ever.
    addLog(u("A"), u("S1"), u("799"), u("2024/03/01"), QString(), out.servNo);
    // Without this table no further number can be drawn on SQLite, while the reserved one is
    // already taken.
    QVERIFY(gConn->execute(u("DROP TABLE xxNO")));
    // A standing answer for warnings raised by the failing draw, so the test does not depend on
    // how many there are.
    m_env->ui().setDefault(u("warning"), true);
    out = copyLog(
        *gConn, [](ServiceLogRec&) { return true; }, day);
    QCOMPARE(int(out.result), int(Result::DrawFailed));
    QCOMPARE(resultText(out.result), u("無法複製此客服紀錄"));
    QVERIFY(!reservation(d).isEmpty());
    // The single log is the one added above; the copy wrote none.
    QCOMPARE(one(u("Select count(*) From ServiceLog")), u("1"));
}

// A server series that answers without a number text: the copy stops with
// its message instead of saving a log without a number or, when such a log
// exists, checking the empty number for ever.
void TestServLogExtras::copyWithoutNumber()
{
    // The number comes from a server function that the test replaces, which is possible only on
    // PostgreSQL.
    TOV_REQUIRE_PG();
    QVERIFY2(m_env->openCentral(ScratchDb::PostgreSQL, TestDb::centralSchema(ScratchDb::PostgreSQL)),
             qPrintable(m_env->error()));
    // Arguments and result columns are declared in full because PostgreSQL refuses to replace a
    // function with a different return type. The answer is a proper row with number 1 but a NULL
    // text, so the call itself succeeds.
    QVERIFY(gConn->execute(u("CREATE OR REPLACE FUNCTION getnonext(pnocode varchar, pnoby varchar) "
                             "RETURNS TABLE (pnonext integer, pnonextstr varchar) "
                             "LANGUAGE sql AS 'SELECT 1, CAST(NULL AS varchar)'")));
    using namespace ServLogCopy;
    const QDate day(2024, 3, 5);
    // Fills in the store and reports success, so the missing number is the only possible cause of
    // the failure.
    auto moveData = [](ServiceLogRec& r) {
        r.CorpName = u("A");
        r.CustName = u("S1");
        return true;
    };
    Outcome out = copyLog(*gConn, moveData, day);
    QCOMPARE(int(out.result), int(Result::DrawFailed));
    QCOMPARE(resultText(out.result), u("無法複製此客服紀錄"));
    QCOMPARE(one(u("Select count(*) From ServiceLog")), u("0"));
    // An empty number must not be kept as the day's reservation either.
    QVERIFY(reservation(dayKey(day)).isEmpty());

    // This log carries the empty text as its number, which makes an empty number look taken in the
    // second attempt.
    addLog(u("A"), u("S1"), u("799"), u("2024/03/01"), QString(), QString());
    out = copyLog(*gConn, moveData, day);
    QCOMPARE(int(out.result), int(Result::DrawFailed));
    QCOMPARE(one(u("Select count(*) From ServiceLog")), u("1"));
}

// The notice is corporation, store and contact in brackets, then the description, then the sender.
// Missing parts leave their separators standing, and blanks and line breaks pass through
// untouched.
void TestServLogExtras::notice()
{
    using ServLogRemote::noticeText;
    QCOMPARE(noticeText(u("A"), u("B"), u("C"), u("描述"), u("D")), u("[A-B-C] 描述<D傳>"));
    QCOMPARE(noticeText(u("A"), u("B"), QString(), u("描述"), QString()), u("[A-B-] 描述<傳>"));
    QCOMPARE(noticeText(u(" A"), u("B"), u("C"), u("l1\r\nl2"), u("D")), u("[ A-B-C] l1\r\nl2<D傳>"));
}

void TestServLogExtras::staffNumber_data()
{
    TestDb::addDatabaseRows();
}

// The number is the Remark of the code row whose type is UserID and whose Dscp is the staff
// member's name.
void TestServLogExtras::staffNumber()
{
    QFETCH(int, kind);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)), qPrintable(m_env->error()));
    QVERIFY(
        gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('UserID', 'U1', 'Bob', '0912')")));
    QVERIFY(
        gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('UserID', 'U2', 'Ann', NULL)")));
    // A row with a number but another CodeType: looking up Cy must find nothing, or the filter on
    // the type is lost.
    QVERIFY(
        gConn->execute(u("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ('ServType', 'S', 'Cy', '0999')")));
    QCOMPARE(ServLogRemote::staffNumberSql(u("O'Neil")),
             u("Select * From xxCode  Where CodeType = 'UserID'    And Dscp = 'O''Neil'"));
    QCOMPARE(ServLogRemote::staffNumber(*gConn, u("Bob")), u("0912"));
    // A NULL number, a name of another code type and an unknown name all give an empty text, so a
    // caller needs just one check.
    QCOMPARE(ServLogRemote::staffNumber(*gConn, u("Ann")), QString());
    QCOMPARE(ServLogRemote::staffNumber(*gConn, u("Cy")), QString());
    QCOMPARE(ServLogRemote::staffNumber(*gConn, u("Nobody")), QString());
}

void TestServLogExtras::picture()
{
    QVERIFY(UserSettings::setText(kPictureHost, u("pics.local")));
    // The stored host goes into a fixed address pattern, and the blanks around the service number
    // are cut off before it becomes part of the path.
    QCOMPARE(ServLogRemote::pictureLink(u(" 240305-001 ")), u("http://pics.local:3000/images/240305-001"));
    // Without a number there is no page, and the empty link tells the caller to open nothing.
    QCOMPARE(ServLogRemote::pictureLink(u("  ")), QString());
}

// The main window's printer comes first, then the stored one, and each counts only if it is
// installed. Gone is in neither place of the installed list, Laser and Slip, so it is passed over.
// An empty device means that no choice was made.
void TestServLogExtras::slipPrinter_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mainPrinter");
    QTest::addColumn<QString>("device");
    QTest::newRow("main window's printer wins") << "Slip"
                                                << "Laser"
                                                << "Laser";
    QTest::newRow("main printer not installed") << "Slip"
                                                << "Gone"
                                                << "Slip";
    QTest::newRow("no main printer") << "Slip"
                                     << ""
                                     << "Slip";
    QTest::newRow("stored not installed") << "Gone"
                                          << ""
                                          << "";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
    QTest::newRow("only the main printer") << ""
                                           << "Laser"
                                           << "Laser";
}

void TestServLogExtras::slipPrinter()
{
    QFETCH(QString, stored);
    QFETCH(QString, mainPrinter);
    QFETCH(QString, device);
    const QStringList installed{u("Laser"), u("Slip")};
    QCOMPARE(RepairSlip::choosePrinter(stored, mainPrinter, installed), device);

    // The same through the preview form, over the injected printer list.
    ReportPrinter::setInstalledPrinters(installed);
    // The list and the setting are in place before prepare() is called, because it reads both.
    QVERIFY(UserSettings::setText(RepairSlip::kSlipPrinter, stored));
    frmVSPBlank form;
    // Before is not an installed printer, so finding it afterwards proves that prepare() left the
    // device alone when nothing could be chosen.
    form.vsp->setDevice(u("Before"));
    RepairSlip::prepare(form, mainPrinter, {});
    QCOMPARE(form.vsp->Device(), device.isEmpty() ? u("Before") : device);
}

void TestServLogExtras::slipLayout()
{
    using namespace RepairSlip;
    // A wide page gives 0 and narrow ones give 1. The change lies somewhere between 5000 and
    // 12240; these values do not fix the exact limit.
    QCOMPARE(previewFit(12240), 0);
    QCOMPARE(previewFit(5000), 1);
    QCOMPARE(previewFit(4000), 1);

    // No printer at all: the slip still has to be laid out for the preview.
    ReportPrinter::setInstalledPrinters(QStringList());
    frmVSPBlank form;
    form.FOOTER_PAGENO = true; // left on by an earlier report
    // The values are positional, in the order of the seven captions checked below. The description
    // contains a bar and a semicolon, the process text a line break, and the contact is empty.
    const Values v{u("全家"), u("台北店"), u("Amy"), u("a|b;c"), u("line1\r\nline2"), QString(), u("2024/03/05")};
    prepare(form, QString(), v);
    ReportPrinter& vsp = *form.vsp;
    QCOMPARE(vsp.PageCount(), 1);
    QCOMPARE(vsp.DisplayMode(), previewFit(vsp.PageWidth()));
    const QStringList texts = vsp.pageTexts(1);
    const int title = texts.indexOf(u("澄岳系統_送修單"));
    // Has to pass before findText() is used, since its result is dereferenced without a further
    // check.
    QVERIFY(title >= 0);
    const PrintItem* t = vsp.findText(1, u("澄岳系統_送修單"));
    QVERIFY(t->font.bold());
    // Positions are floating point, hence the rounding before the comparison with the left margin
    // of 350.
    QCOMPARE(qRound(t->rect.left()), 350);
    // The seven lines in order, each value kept whole in its cell.
    QStringList labels;
    // Keeps only the captions, in the order in which they were printed. A missing, repeated or
    // misplaced line changes the list and fails the comparison.
    for (const QString& s : texts)
        if (QStringList({u("客戶"), u("分店"), u("客服"), u("描述"), u("過程"), u("聯絡人"), u("處理日")}).contains(s))
            labels << s;
    QCOMPARE(labels, QStringList({u("客戶"), u("分店"), u("客服"), u("描述"), u("過程"), u("聯絡人"), u("處理日")}));
    QVERIFY(texts.contains(u("a|b;c")));
    // A lone b would mean that the bar and the semicolon had been read as table separators and had
    // cut the value into cells.
    QVERIFY(!texts.contains(u("b")));
    // The tables start at the left margin (the cell's text a little inside it).
    const double cell = vsp.findText(1, u("客戶"))->rect.left();
    QVERIFY2(cell >= 350 && cell < 500, qPrintable(QString::number(cell)));
    // No print-time or page stamps.
    for (const QString& s : texts)
        QVERIFY2(!s.startsWith(u("頁次")) && !s.startsWith(u("列印時間")), qPrintable(s));
}

// Generates main(). The moc output is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(TestServLogExtras)
#include "tst_servlogextras.moc"
