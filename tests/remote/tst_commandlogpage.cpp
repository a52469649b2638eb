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
};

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
