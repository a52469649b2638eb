// The command log page as the operator meets it with long store replies in
// the log: it opens, and shows a clicked row, at once; the log keeps every
// text whole.
#include "GridClicks.h"
#include "WorkTimer.h"

#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/CommandLogPage.h"

#include <QAbstractItemModel>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class TestCommandLogPage : public QObject {
    Q_OBJECT
private slots:
    void longRepliesShowAtOnce_data();
    void longRepliesShowAtOnce();
    void longCommandsShowAtOnce_data();
    void longCommandsShowAtOnce();
    void aRunTakesAsLongInSight();
    void aRunShownAsItStands();
};

namespace {
// Commands logged as a script's run logs them: each added when it is sent
// and completed when its reply has come, the event loop turning between as
// the sender's wait turns it.
void logRun(CommandLog& commands, int count, const QString& tag)
{
    for (int i = 0; i < count; ++i) {
        const int h = commands.add(QStringLiteral("全家-台北店"), QStringLiteral("SERVER"), QStringLiteral("Send"),
                                   QStringLiteral("INSERT INTO SALE (SaleNo, Qty) VALUES ('%1%2', 1)").arg(tag).arg(i));
        QCoreApplication::processEvents();
        commands.complete(h, QStringLiteral("Success"), QStringLiteral("執行完成，共有1筆記錄被變更"));
        QCoreApplication::processEvents();
    }
}
} // namespace

// A run of commands costs about as much work with the log in sight as out
// of it (the page used to take in and draw every row as it was logged, a
// run taking seven times as long), and as much with a long log as with a
// short one.
void TestCommandLogPage::aRunTakesAsLongInSight()
{
    constexpr int kRun = 1500;
    AgentSession session;
    GridModel log;
    session.setLogGrid(&log);
    CommandLog& commands = *session.commandLog();
    QWidget window;
    auto* page = new CommandLogPage(session, &log, &window);
    page->resize(1000, 700);
    window.resize(1000, 700);
    page->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    WorkTimer t;
    t.start();
    logRun(commands, kRun, QStringLiteral("A"));
    const qint64 outOfSight = t.elapsed();

    page->show();
    QTRY_COMPARE(page->fgLog->model()->rowCount(), kRun);
    t.restart();
    logRun(commands, kRun, QStringLiteral("B"));
    const qint64 inSight = t.elapsed();

    page->hide();
    t.restart();
    logRun(commands, kRun, QStringLiteral("C"));
    const qint64 later = t.elapsed();

    const QString figures = QStringLiteral("%1 commands: out of sight %2 ms, in sight %3 ms, out of sight with %4 "
                                           "rows logged before %5 ms")
                                .arg(kRun)
                                .arg(outOfSight)
                                .arg(inSight)
                                .arg(2 * kRun)
                                .arg(later);
    QVERIFY2(inSight <= outOfSight * 3 / 2 + 300, qPrintable(figures));
    QVERIFY2(later <= outOfSight * 3 / 2 + 300, qPrintable(figures));
    QCOMPARE(log.rows(), 1 + 3 * kRun);
}

// During a run the page shows the log as it stands a few times a second and
// when the run ends: the newest row current, in view and in the boxes,
// completed. A click during a run shows the row clicked at once.
void TestCommandLogPage::aRunShownAsItStands()
{
    AgentSession session;
    GridModel log;
    session.setLogGrid(&log);
    CommandLog& commands = *session.commandLog();
    CommandLogPage page(session, &log);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    logRun(commands, 300, QStringLiteral("A"));
    QTRY_COMPARE(page.fgLog->model()->rowCount(), 300);
    QTRY_COMPARE(page.txtCommand->toPlainText(), QStringLiteral("INSERT INTO SALE (SaleNo, Qty) VALUES ('A299', 1)"));
    QTRY_COMPARE(page.txtMsg->text(), QStringLiteral("執行完成，共有1筆記錄被變更"));
    QCOMPARE(page.fgLog->row(), 1);
    QCOMPARE(page.fgLog->topRow(), 1);
    QVERIFY(!page.txtTime2->text().isEmpty());

    // A click in the middle of a run.
    logRun(commands, 20, QStringLiteral("B"));
    ClickGridCell(page.fgLog, 3, 0);
    QCOMPARE(page.fgLog->row(), 3);
    QCOMPARE(page.txtCommand->toPlainText(), log.textMatrix(3, CommandLog::ColSQL));
    QCOMPARE(page.txtCommand->toPlainText(), QStringLiteral("INSERT INTO SALE (SaleNo, Qty) VALUES ('B17', 1)"));
    // One command after the run: shown as it is logged.
    const int h = commands.add(QStringLiteral("全家-台北店"), QStringLiteral("Select"), QStringLiteral("Send"),
                               QStringLiteral("select 1 "));
    QCOMPARE(page.txtCommand->toPlainText(), QStringLiteral("select 1 "));
    commands.complete(h, QStringLiteral("Success"), QStringLiteral("資料筆數：1"));
    QCOMPARE(page.txtMsg->text(), QStringLiteral("資料筆數：1"));
}

void TestCommandLogPage::longRepliesShowAtOnce_data()
{
    QTest::addColumn<QString>("line"); // repeated to 2 MB; %1 its number
    QTest::newRow("lines") << QStringLiteral("第%1行：資料表 PRODUCT 的欄位 PRODNO 不可為 NULL (SQLState 23000)\r\n");
    QTest::newRow("one line") << QStringLiteral("Violation_of_PRIMARY_KEY_constraint_PK_PRODUCT.");
}

// Eleven commands refused with 2 MB each. The bounds are generous (each
// took many seconds while the grid and the boxes laid the whole texts out).
void TestCommandLogPage::longRepliesShowAtOnce()
{
    QFETCH(QString, line);
    constexpr int kRows = 11;
    QString refusal;
    for (int i = 0; refusal.size() < 2 * 1024 * 1024; ++i)
        refusal += line.contains(QLatin1String("%1")) ? line.arg(i) : line;
    AgentSession session;
    GridModel log;
    session.setLogGrid(&log);
    CommandLog* commands = session.commandLog();
    for (int i = 0; i < kRows; ++i) {
        const int h = commands->add(QStringLiteral("全家-台北店"), QStringLiteral("SERVER"), QStringLiteral("Send"),
                                    QStringLiteral("delete from PRODUCT where PRODNO = 'A%1'").arg(i));
        QVERIFY(commands->complete(h, QStringLiteral("Failure"), refusal));
    }

    WorkTimer t;
    t.start();
    CommandLogPage page(session, &log);
    page.resize(1000, 700);
    page.show();
    page.grab();
    QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));

    for (int r = kRows; r >= 1; --r) {
        t.restart();
        ClickGridCell(page.fgLog, r, 0);
        page.grab();
        QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("row %1: %2 ms").arg(r).arg(t.elapsed())));
        QCOMPARE(page.fgLog->row(), r);
        QCOMPARE(page.txtCommand->toPlainText(),
                 QStringLiteral("delete from PRODUCT where PRODNO = 'A%1'").arg(kRows - r));
        // The box shows the beginning and says the rest is left out.
        QCOMPARE(page.txtMsg->text(), LineText(refusal));
        QVERIFY(page.txtMsg->text().startsWith(refusal.left(200)));
        QVERIFY(page.txtMsg->text().endsWith(QStringLiteral("……(以下省略)")));
    }
    // The log keeps every text whole.
    for (int r = 1; r <= kRows; ++r)
        QCOMPARE(log.textMatrix(r, CommandLog::ColMessage), refusal);
}

// Commands of a million characters, sent as one line (a macro at the
// expansion limit, a script of 5,000 INSERTs joined by 執行): logging one
// and each later click on its row show at once (the Command box used to lay
// the whole line out for over a minute). The box shows the beginning and
// says the rest is left out; a copy of all it shows is the whole command,
// and the log keeps it whole.
void TestCommandLogPage::longCommandsShowAtOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("one unbroken text") << "SELECT '" + QString(1000000 - 9, QLatin1Char('X')) + "'";
    QString script;
    for (int i = 0; script.size() < 1000000; ++i)
        script += QStringLiteral("INSERT INTO SALE (SaleNo, Qty) VALUES ('S%1', 1) ").arg(i, 8, 10, QLatin1Char('0'));
    QTest::newRow("a script's statements on one line") << script;
}

void TestCommandLogPage::longCommandsShowAtOnce()
{
    QFETCH(QString, command);
    AgentSession session;
    GridModel log;
    session.setLogGrid(&log);
    CommandLogPage page(session, &log);
    page.resize(1000, 700);
    page.show();
    page.grab();
    CommandLog* commands = session.commandLog();

    WorkTimer t;
    t.start();
    const int h
        = commands->add(QStringLiteral("全家-台北店"), QStringLiteral("SERVER"), QStringLiteral("Send"), command);
    QVERIFY(commands->complete(h, QStringLiteral("Success"), QStringLiteral("執行完成")));
    QCoreApplication::processEvents();
    page.grab();
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    const int next = commands->add(QStringLiteral("全家-台北店"), QStringLiteral("Select"), QStringLiteral("Send"),
                                   QStringLiteral("select 1 "));
    QVERIFY(commands->complete(next, QStringLiteral("Success"), QStringLiteral("資料筆數：1")));
    QCoreApplication::processEvents();
    for (int click = 0; click < 2; ++click) {
        for (const int r : {2, 1}) {
            t.restart();
            ClickGridCell(page.fgLog, r, 0);
            page.grab();
            QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("row %1: %2 ms").arg(r).arg(t.elapsed())));
        }
    }
    ClickGridCell(page.fgLog, 2, 0);
    const QString shown = page.txtCommand->toPlainText();
    QVERIFY(shown.size() < 100000);
    QVERIFY(command.startsWith(shown.chopped(QStringLiteral("……(以下省略)").size())));
    QVERIFY(shown.endsWith(QStringLiteral("……(以下省略)")));
    page.txtCommand->selectAll();
    page.txtCommand->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), command);
    QCOMPARE(log.textMatrix(2, CommandLog::ColSQL), command);
    ClickGridCell(page.fgLog, 1, 0);
    QCOMPARE(page.txtCommand->toPlainText(), QStringLiteral("select 1 "));
}

QTEST_MAIN(TestCommandLogPage)
#include "tst_commandlogpage.moc"
