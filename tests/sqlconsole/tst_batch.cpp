// The script batch against a stand-in agent session: what is sent, with
// which word and database code, the command-log rows and the status texts.
#include "FakeSender.h"
#include "sqlconsole/ScriptBatch.h"

#include <QTest>

// Each test passes a script to run() and then reads what FakeSender recorded: the statements sent,
// the log rows and the batch mode switches, besides the returned counters and the collected status
// texts.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void threeStatements_data();
    void threeStatements();
    void emptyScriptSendsNothing();
    void nothingAfterTheLastGoIsSent_data();
    void nothingAfterTheLastGoIsSent();
    void unsendableStatementsAreReported();
    void failureDoesNotStopTheRun();
    void notSentStopsTheRun();
    void macrosExpandBeforeTheWordTest();
};

// Status texts are appended and the list is not cleared first, so a test that calls this twice
// with one list sees both runs in it. The caller owns the fake and must queue its replies
// beforehand.
static ScriptBatchResult run(const QString& text, FakeSender& fake, QStringList* status,
                             const SqlMacros& macros = {})
{
    return RunScriptBatch(text, macros, fake, [status](const QString& s) { *status << s; });
}

void TestBatch::threeStatements_data()
{
    QTest::addColumn<QString>("script");
    // GO is written in both letter cases here, and both must end a statement.
    QTest::newRow("final GO")
        << "select * from A\r\nGO\r\nupdate B set x = 1\r\ngo\r\ncreate table C (a int)\r\nGO\r\n";
}

void TestBatch::threeStatements()
{
    QFETCH(QString, script);
    FakeSender fake;
    // Replies are handed out in the order queued, so the first answers the select, the second the
    // update and the third the create.
    fake.replies << FakeSender::ok("資料筆數：2") << FakeSender::ok("執行完成，共有3筆記錄被變更")
                 << FakeSender::ok("執行完成");
    QStringList status;
    const ScriptBatchResult r = run(script, fake, &status);

    QCOMPARE(fake.sent.size(), 3);
    // A select travels under its own word with database code 01 and leaves the count setting
    // alone. The other two go as SERVER with code 00: the update switches counting on, the create
    // switches it off.
    QCOMPARE(fake.sent[0].word, QString("Select"));
    QCOMPARE(fake.sent[0].dbCode, QString("01"));
    // The line break before GO has become one blank, which is why the expected texts end in a
    // space.
    QCOMPARE(fake.sent[0].text, QString("select * from A "));
    QCOMPARE(int(fake.sent[0].count), int(AgentSender::Count::Keep));
    QCOMPARE(fake.sent[1].word, QString("SERVER"));
    QCOMPARE(fake.sent[1].dbCode, QString("00"));
    QCOMPARE(fake.sent[1].text, QString("update B set x = 1 "));
    QCOMPARE(int(fake.sent[1].count), int(AgentSender::Count::On));
    QCOMPARE(fake.sent[2].word, QString("SERVER"));
    QCOMPARE(fake.sent[2].dbCode, QString("00"));
    QCOMPARE(fake.sent[2].text, QString("create table C (a int) "));
    QCOMPARE(int(fake.sent[2].count), int(AgentSender::Count::Off));

    QCOMPARE(fake.log.size(), 3);
    QCOMPARE(fake.log[0].word, QString("Select"));
    QCOMPARE(fake.log[0].statement, QString("select * from A "));
    QCOMPARE(fake.log[0].status, QString("Success"));
    QCOMPARE(fake.log[0].message, QString("資料筆數：2"));
    QCOMPARE(fake.log[1].message, QString("執行完成，共有3筆記錄被變更"));
    QCOMPARE(fake.log[2].status, QString("Success"));

    QCOMPARE(status, (QStringList{"執行中....", "執行完成"}));
    // Batch mode is switched on once for the whole run and off at its end, not once per statement.
    QCOMPARE(fake.batchModes, (QList<bool>{true, false}));
    QCOMPARE(r.succeeded, 3);
    QVERIFY(!r.stopped);
}

void TestBatch::emptyScriptSendsNothing()
{
    FakeSender fake;
    QStringList status;
    // Blanks and line breaks alone end the call before any status text or batch mode switch.
    run("  \r\n  ", fake, &status);
    QVERIFY(fake.sent.isEmpty());
    QVERIFY(status.isEmpty());
    QVERIFY(fake.batchModes.isEmpty());

    // Comments and GO lines only: the run happens and sends nothing.
    run("-- x\r\nGO\r\nGO", fake, &status);
    QVERIFY(fake.sent.isEmpty());
    QVERIFY(fake.log.isEmpty());
    QCOMPARE(status.last(), QString("執行完成"));
}

// Only a GO line ends a statement: what stands under the last one (a
// statement not finished, or not to run yet) is never sent, and a script
// without any GO line sends nothing, the run still ending as it does.
void TestBatch::nothingAfterTheLastGoIsSent_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("statement under the last GO")
        << QString::fromUtf8("select * from A\r\nGO\r\nDELETE FROM PRODUCT WHERE PRODNO='A003' -- 還沒寫完,先不送")
        << QStringList{"select * from A "};
    // Two of the three statements are followed by a GO line; the create table at the end is not,
    // so it is left out.
    QTest::newRow("no final GO") << "select * from A\r\nGO\r\nupdate B set x = 1\r\ngo\r\ncreate table C (a int)"
                                 << QStringList{"select * from A ", "update B set x = 1 "};
    QTest::newRow("no GO at all") << "DELETE FROM PRODUCT" << QStringList{};
    // A GO behind a comment mark is part of a comment and ends nothing.
    QTest::newRow("no GO, statement over lines") << "update B\r\nset x = 1\r\n-- GO" << QStringList{};
}

void TestBatch::nothingAfterTheLastGoIsSent()
{
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    FakeSender fake;
    QStringList status;
    const ScriptBatchResult r = run(script, fake, &status);
    QStringList texts;
    for (const auto& s : fake.sent)
        texts << s.text;
    QCOMPARE(texts, sent);
    QCOMPARE(fake.log.size(), sent.size());
    QCOMPARE(r.succeeded, int(sent.size()));
    // The unfinished tail is not counted as skipped either: it leaves no log row and no number in
    // the closing status text.
    QCOMPARE(r.skipped, 0);
    QCOMPARE(status, (QStringList{"執行中....", "執行完成"}));
    QCOMPARE(fake.batchModes, (QList<bool>{true, false}));
}

void TestBatch::unsendableStatementsAreReported()
{
    FakeSender fake;
    QStringList status;
    // The first and third statements are refused by the batch itself and the one between them is
    // sent. That makes one entry in sent, but three log rows in script order, two of them Skipped.
    const ScriptBatchResult r = run("DROP TABLE T\r\nGO\r\nselect 1\r\nGO\r\nLSFILE c:\\\r\nGO", fake, &status);
    QCOMPARE(fake.sent.size(), 1);
    QCOMPARE(fake.sent[0].text, QString("select 1 "));
    QCOMPARE(r.skipped, 2);
    QCOMPARE(fake.log.size(), 3);
    QCOMPARE(fake.log[0].statement, QString("DROP TABLE T "));
    QCOMPARE(fake.log[0].status, QString("Skipped"));
    QCOMPARE(fake.log[0].message, QString("本程式不支援這個SQL指令"));
    QCOMPARE(fake.log[2].status, QString("Skipped"));
    // The closing text carries the number of skipped statements, here 2.
    QCOMPARE(status.last(), QString("執行完成，2個指令未執行"));
}

void TestBatch::failureDoesNotStopTheRun()
{
    FakeSender fake;
    // The first reply has its sent flag set and code 99. A status like that is logged as Failure
    // and the run goes on to the second update.
    fake.replies << FakeSender::failed("Invalid object name 'X'") << FakeSender::ok();
    QStringList status;
    const ScriptBatchResult r = run("update X set a = 1\r\nGO\r\nupdate Y set b = 2\r\nGO", fake, &status);
    QCOMPARE(fake.sent.size(), 2);
    QCOMPARE(fake.sent[1].text, QString("update Y set b = 2 "));
    QCOMPARE(fake.log[0].status, QString("Failure"));
    QCOMPARE(fake.log[0].message, QString("Invalid object name 'X'"));
    QCOMPARE(fake.log[1].status, QString("Success"));
    QCOMPARE(r.failed, 1);
    QCOMPARE(r.succeeded, 1);
}

void TestBatch::notSentStopsTheRun()
{
    FakeSender fake;
    // With refuseAll the returned status is not marked as sent, which ends the run at the first
    // statement: one log row, and select 2 is not tried.
    fake.refuseAll = true;
    QStringList status;
    const ScriptBatchResult r = run("select 1\r\nGO\r\nselect 2\r\nGO", fake, &status);
    QVERIFY(r.stopped);
    QCOMPARE(r.stopMessage, QString("未連線"));
    QCOMPARE(fake.log.size(), 1);
    QCOMPARE(fake.log[0].status, QString("Failure"));
    // Batch mode must be switched off on this early exit too.
    QCOMPARE(fake.batchModes, (QList<bool>{true, false}));
    QVERIFY(!status.contains("執行完成"));
}

void TestBatch::macrosExpandBeforeTheWordTest()
{
    FakeSender fake;
    QStringList status;
    // [T1] is used in the script as [t1], so names match in any letter case. [A] contains itself
    // and could be expanded without end.
    const SqlMacros macros{{"[T1]", "SELECT * FROM CUSTDATA"}, {"[A]", "[A] X"}};
    const ScriptBatchResult r = run("-- c\r\n[t1]\r\nwhere 1=1\r\nGO\r\n[a]\r\nGO", fake, &status, macros);
    QCOMPARE(fake.sent.size(), 1);
    QCOMPARE(fake.sent[0].word, QString("Select"));
    // The comment line is gone and the macro's text stands in its place, so the first word tested
    // is SELECT and not [t1].
    QCOMPARE(fake.sent[0].text, QString("SELECT * FROM CUSTDATA where 1=1 "));
    // The self-naming macro is logged as not sent, with its message.
    QCOMPARE(r.skipped, 1);
    QCOMPARE(fake.log.last().status, QString("Skipped"));
    // The log keeps the statement as the script had it, [a], not a partly expanded text.
    QCOMPARE(fake.log.last().statement, QString("[a] "));
    QVERIFY(fake.log.last().message.contains("[A]"));
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
