// Start-up: the time from starting the program to its main window shown, on
// an embedded SQLite database, next to a bare Qt main window started the
// same way in the same run (median of several starts each), and a main
// window showing one line of Chinese text, the least a window with text pays.
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {
// Milliseconds from start to "shown"; -1 when it never came.
double startOnce(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double ms = -1;
    while (p.waitForReadyRead(20000)) {
        if (p.readAllStandardOutput().contains("shown")) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!p.waitForFinished(10000))
        p.kill();
    p.waitForFinished(2000);
    return ms;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString helper = QDir(TestDb::binaryDir()).filePath(QStringLiteral("tests/startup/startup_helper_startupshown"));
    if (!QFile::exists(helper)) {
        std::printf("bench_startup: helper program not built\n");
        return 1;
    }
    QTemporaryDir dir;
    // A program name of its own, so no other copy on this computer interferes.
    const QString name = QStringLiteral("TOVB%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString program = dir.filePath(name);
    QFile::copy(helper, program);
    QFile ini(dir.filePath(name + QStringLiteral(".INI")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    // The central database with its tables and codes: on an empty one the
    // first window shown would be the start-up's error box, not the main window.
    ScratchDb central(ScratchDb::SQLite,
                      TestDb::centralSchema(ScratchDb::SQLite) << QStringLiteral("db/sqlite/seed.sql"));
    if (!central.ok()) {
        std::printf("bench_startup: %s\n", qPrintable(central.error()));
        return 1;
    }
    ini.write("[PARAM]\r\nGCNT=" + central.connText().toUtf8() + "\r\n");
    ini.close();
    QFile::copy(QDir(TestDb::binaryDir()).filePath(QStringLiteral("bin/IDMSG.db")), dir.filePath(QStringLiteral("IDMSG.db")));

    constexpr int kRuns = 15; // a start varies by a few milliseconds: enough runs for a steady median
    QList<double> tov, bare, text;
    startOnce(program, {}); // the first start warms the caches
    // Each round starts the three in an order of its own: a start runs a
    // little faster or slower by what ran just before it.
    QRandomGenerator order(35);
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> kinds{0, 1, 2};
        std::shuffle(kinds.begin(), kinds.end(), order);
        for (int kind : kinds) {
            if (kind == 0)
                bare << startOnce(program, {QStringLiteral("--bare")});
            else if (kind == 1)
                text << startOnce(program, {QStringLiteral("--bare-text")});
            else
                tov << startOnce(program, {});
        }
    }
    const double t = median(tov), b = median(bare), x = median(text);
    if (t < 0 || b < 0 || x < 0) {
        std::printf("bench_startup: a start never showed its window\n");
        return 1;
    }
    std::printf("bench_startup: start to main window shown, median of %d: %.0f ms (slowest %.0f ms); "
                "a bare Qt main window: %.0f ms; ratio %.2fx; "
                "a main window with one line of Chinese text: %.0f ms (ratio to it %.2fx)\n",
                kRuns, t, *std::max_element(tov.begin(), tov.end()), b, t / b, x, t / x);
    return 0;
}
