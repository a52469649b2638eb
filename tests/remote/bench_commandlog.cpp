// Benchmark: the command log page with eleven store replies of 2 MB each
// (an error text of many lines, as a store's database writes a dump into
// its message). Prints how long the page takes to open (made, shown and
// drawn), to open again, to show a row clicked with its boxes, and to log
// one more command while the long rows are in the log.
#include "GridClicks.h"

#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/CommandLog.h"
#include "remote/CommandLogPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <algorithm>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr int kRows = 11;

    QString refusal;
    for (int i = 0; refusal.size() < 2 * 1024 * 1024; ++i)
        refusal += QStringLiteral("第%1行：資料表 PRODUCT 的欄位 PRODNO 不可為 NULL (SQLState 23000)\r\n").arg(i);

    AgentSession session;
    GridModel log;
    session.setLogGrid(&log);
    CommandLog* commands = session.commandLog();
    for (int i = 0; i < kRows; ++i) {
        const int h = commands->add(QStringLiteral("全家-台北店"), QStringLiteral("SERVER"), QStringLiteral("Send"),
                                    QStringLiteral("delete from PRODUCT where PRODNO = 'A%1'").arg(i));
        commands->complete(h, QStringLiteral("Failure"), refusal);
    }

    QTextStream out(stdout);
    QElapsedTimer t;
    t.start();
    CommandLogPage page(session, &log);
    page.resize(1000, 700);
    page.show();
    page.grab();
    const qint64 openMs = t.elapsed();

    page.hide();
    t.restart();
    page.show();
    page.grab();
    const qint64 reopenMs = t.elapsed();

    qint64 slowestClickMs = 0;
    t.restart();
    for (int r = kRows; r >= 1; --r) {
        QElapsedTimer one;
        one.start();
        ClickGridCell(page.fgLog, r, 0);
        page.grab();
        slowestClickMs = std::max(slowestClickMs, one.elapsed());
    }
    const qint64 clicksMs = t.elapsed();

    t.restart();
    const int h = commands->add(QStringLiteral("全家-台北店"), QStringLiteral("SELECT"), QStringLiteral("Send"),
                                QStringLiteral("select * from PRODUCT"));
    commands->complete(h, QStringLiteral("Success"), QStringLiteral("資料筆數：2"));
    page.grab();
    const qint64 nextMs = t.elapsed();

    if (log.textMatrix(kRows + 1, CommandLog::ColMessage) != refusal || page.fgLog->rows() != kRows + 2) {
        out << "bench_commandlog: the log lost its texts\n";
        return 1;
    }
    out << "bench_commandlog: " << kRows << " rows of " << refusal.size() << " characters: page opened in " << openMs
        << " ms, opened again in " << reopenMs << " ms, " << kRows << " rows clicked in " << clicksMs << " ms (slowest "
        << slowestClickMs << " ms), next command logged in " << nextMs << " ms\n";
    return 0;
}
