// Benchmark: one script of 2 MB (5,000 INSERTs, each with its GO line)
// sent by the main window to the stand-in store agent by the two paths a
// clerk has: 批次執行 on the console page (the connected store) and 開始執行
// on the batch page (the batch over stores, three stores listed). Each path
// runs with the command log (作業記錄) out of sight, then with that page
// shown, then out of sight again once the log holds every row of the runs
// before. Prints the seconds and statements per second of each run, the
// ratio of the batch over stores to 批次執行, of each run shown to the same
// run out of sight, and of the last runs to the first; and the time from
// 執行 of the whole script as one command to its arrival at the store, of
// 執行 of a macro at the expansion limit (1,000,000 characters) until the
// window is free, and of a click on its row of 作業記錄. Every statement
// must arrive once, in order, at every store, by every run.
#include "WindowFixture.h"

#include "console/CustomerPage.h"
#include "console/MainWindowRules.h"
#include "console/PageTabs.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "dialogs/FlexGrid.h"
#include "remote/StoreBatch.h"
#include "remote/CommandLogPage.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/SqlConsole.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {
constexpr int kStatements = 5000;

QString statement(int i)
{
    return QStringLiteral("INSERT INTO SALE (SaleNo, ProdNo, ProdName, Qty, Price, Amt, Remark) VALUES ('S%1', "
                          "'P%2', '%3', %4, 100, %5, '%6')")
        .arg(i, 8, 10, QLatin1Char('0'))
        .arg(i % 977, 5, 10, QLatin1Char('0'))
        .arg(QStringLiteral("印表機碳粉匣與色帶組合包裝"))
        .arg(i % 7 + 1)
        .arg((i % 7 + 1) * 100)
        .arg(QString(260, QLatin1Char('r')));
}

// The statements the agent got after the login, from the first index on.
QStringList arrived(const TestAgent& agent, qsizetype from)
{
    QStringList out;
    for (qsizetype i = from; i < agent.requests.size(); ++i) {
        const TestAgent::Request& r = agent.requests.at(i);
        if (r.word == QLatin1String("SERVER"))
            out << r.text.trimmed();
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    WindowFixture f(QChar(30));
    if (!f.ok() || !f.openCentral() || !f.addStore()) {
        std::printf("bench_scriptpaths: %s\n", qPrintable(f.error()));
        return 1;
    }
    f.agent.scriptAlways(
        QStringLiteral("Select"),
        TestAgent::reply(TestAgent::frame(
            QStringLiteral("SELECT"), QStringLiteral("00"), 1,
            TestAgent::recordSet({QStringLiteral("X")}, {{QStringLiteral("1")}}, QChar(30), QStringLiteral("N"), 1))));
    f.agent.scriptAlways(QStringLiteral("SERVER"),
                         TestAgent::reply(TestAgent::frame(QStringLiteral("SERVER"), QStringLiteral("00"), 1)));
    QString script;
    QStringList expected;
    for (int i = 0; i < kStatements; ++i) {
        const QString s = statement(i);
        expected << s;
        script += s + QStringLiteral("\r\nGO\r\n");
    }
    fmTOV* w = f.makeWindow();
    w->page1();
    w->page3();
    w->page6(); // the command log page, once visited
    if (!f.pickStoreAndConnect()) {
        std::printf("bench_scriptpaths: the store did not log in\n");
        return 1;
    }
    // Two more stores of the company at the same agent, and all three
    // listed for the batch.
    constexpr int kStores = 3;
    for (const char* store : {"台中店", "高雄店"})
        if (!f.central().execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, IPAddr, PWD, "
                                                "FileDate) VALUES ('測試公司', '%1', 0, '127.0.0.1', '7249', "
                                                "'2024/01/01 00:00:00')")
                                     .arg(QString::fromUtf8(store)))) {
            std::printf("bench_scriptpaths: %s\n", qPrintable(f.error()));
            return 1;
        }
    w->page0->GetCustList(QStringLiteral("測試公司"), QString());
    for (int row = 1; row <= kStores; ++row)
        ClickGridCell(w->page0->fgIP, row, StoreList::ColCorpName);
    QStringList expectedAtStores;
    for (int i = 0; i < kStores; ++i)
        expectedAtStores << expected;

    bool whole = true;
    QElapsedTimer t;
    // The script written on its page and the run started with the page
    // shownPage in sight: 批次執行 on the console page, or 開始執行 on the
    // batch page for the stores listed.
    enum Path { Console, Stores };
    const auto run = [&](Path path, int shownPage) {
        w->tabPage->switchTo(path == Console ? MainWindow::PageSQL : MainWindow::PageBatch);
        (path == Console ? w->console->txtSQL() : w->console->txtSQLBatch())->setText(script);
        w->tabPage->switchTo(shownPage);
        const qsizetype from = f.agent.requests.size();
        t.restart();
        (path == Console ? w->console->cmdBatchExec() : w->cmdExecBatch)->click();
        const double seconds = t.elapsed() / 1000.0;
        whole = whole && arrived(f.agent, from) == (path == Console ? expected : expectedAtStores);
        return seconds;
    };
    const double consoleHidden = run(Console, MainWindow::PageSQL);
    const double storesHidden = run(Stores, MainWindow::PageBatch);
    const double consoleShown = run(Console, MainWindow::PageLog);
    const double storesShown = run(Stores, MainWindow::PageLog);
    const int logRows = w->page6()->fgLog->rows() - 1;
    const double consoleLater = run(Console, MainWindow::PageSQL);
    const double storesLater = run(Stores, MainWindow::PageBatch);

    // 執行 of the whole script: one command of the joined lines, to the
    // store the batch left connected.
    w->tabPage->switchTo(MainWindow::PageSQL);
    w->console->txtSQL()->setText(script);
    qint64 arrivalMs = -1;
    QObject context;
    QObject::connect(&f.agent, &TestAgent::requestReceived, &context, [&](const TestAgent::Request&) {
        if (arrivalMs < 0)
            arrivalMs = t.elapsed();
    });
    t.restart();
    QTest::mouseClick(w->console->cmdQryDB(), Qt::LeftButton);
    const qint64 executeMs = t.elapsed();

    // A macro at the expansion limit, and its row of 作業記錄 clicked.
    const QString big = QStringLiteral("SELECT '") + QString(1000000 - 9, QLatin1Char('X')) + QLatin1Char('\'');
    if (!WriteMacroFile(MacroFilePath(gAppPath), {{QStringLiteral("[BIG]"), big}}))
        return 1;
    w->console->ReloadMacros(true);
    w->console->txtSQL()->setText(QStringLiteral("[big]"));
    t.restart();
    QTest::mouseClick(w->console->cmdQryDB(), Qt::LeftButton);
    w->grab();
    const qint64 macroMs = t.elapsed();
    const bool macroWhole = f.agent.requests.last().text.trimmed() == big;
    w->tabPage->switchTo(MainWindow::PageLog);
    t.restart();
    ClickGridCell(w->page6()->fgLog, 2, 0);
    ClickGridCell(w->page6()->fgLog, 1, 0);
    w->grab();
    const qint64 clickMs = t.elapsed();

    std::printf("bench_scriptpaths: %d statements, %lld characters; the batch over %d stores\n", kStatements,
                static_cast<long long>(script.size()), kStores);
    const auto line = [](const char* what, double seconds, int statements) {
        std::printf("bench_scriptpaths: %s %.2f s (%.0f statements/s)\n", what, seconds, statements / seconds);
    };
    line("批次執行, 作業記錄 out of sight:", consoleHidden, kStatements);
    line("批次執行, 作業記錄 shown:", consoleShown, kStatements);
    line("批次執行, out of sight again:", consoleLater, kStatements);
    line("batch over stores, 作業記錄 out of sight:", storesHidden, kStatements * kStores);
    line("batch over stores, 作業記錄 shown:", storesShown, kStatements * kStores);
    line("batch over stores, out of sight again:", storesLater, kStatements * kStores);
    std::printf("bench_scriptpaths: batch over stores / 批次執行 = %.2f (per store %.2f)\n",
                storesHidden / consoleHidden, storesHidden / kStores / consoleHidden);
    std::printf("bench_scriptpaths: shown / out of sight: 批次執行 %.2f, batch over stores %.2f\n",
                consoleShown / consoleHidden, storesShown / storesHidden);
    std::printf("bench_scriptpaths: out of sight again, with %d rows in 作業記錄 before, / the first runs: 批次執行 "
                "%.2f, batch over stores %.2f\n",
                logRows, consoleLater / consoleHidden, storesLater / storesHidden);
    if (!whole)
        std::printf("bench_scriptpaths: NOT every statement arrived once, in order\n");
    std::printf(
        "bench_scriptpaths: 執行 of the script as one command: at the store after %lld ms, done after %lld ms\n",
        static_cast<long long>(arrivalMs), static_cast<long long>(executeMs));
    std::printf("bench_scriptpaths: 執行 of a macro of %lld characters: sent%s, window free after %lld ms; its row "
                "of 作業記錄 and the next clicked in %lld ms\n",
                static_cast<long long>(big.size()), macroWhole ? " whole" : " NOT whole",
                static_cast<long long>(macroMs), static_cast<long long>(clickMs));
    return whole && arrivalMs >= 0 && macroWhole ? 0 : 1;
}
