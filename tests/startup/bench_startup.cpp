// Start-up: the time from starting the program to its main window shown, on
// an embedded SQLite database, next to a bare Qt main window started the
// same way in the same run (median of several starts each), and a main
// window showing one line of Chinese text, the least a window with text pays.
// The windows are shown on an X server, as on a desktop: the one the
// benchmark was given (QT_QPA_PLATFORM=xcb and a display), else a private
// Xvfb; with neither, on the platform it runs on, and it says so.
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {
// A private X server for the run: Xvfb picks a free display itself and
// writes its number when it is ready for clients.
class PrivateXServer {
public:
    PrivateXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(xvfb,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24")});
        QByteArray out;
        while (!out.contains('\n') && m_server.waitForReadyRead(10000))
            out += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok && m_server.state() == QProcess::Running)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~PrivateXServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    QString display() const { return m_display; } // empty when none started

private:
    QProcess m_server;
    QString m_display;
};

// Milliseconds from start to "shown"; -1 when it never came.
double startOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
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

    // Where the windows are shown.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<PrivateXServer> xserver;
    QString shownOn;
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("xcb")
        && !env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        shownOn = QStringLiteral("on the X server of display %1").arg(env.value(QStringLiteral("DISPLAY")));
    } else if (xserver = std::make_unique<PrivateXServer>(); !xserver->display().isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), xserver->display());
        shownOn = QStringLiteral("on an X server (a private Xvfb, display %1)").arg(xserver->display());
    } else {
        shownOn = QStringLiteral("with no X server (no Xvfb installed): on the \"%1\" platform, "
                                 "not the measure of a desktop start")
                      .arg(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default")));
    }

    constexpr int kRuns = 25; // a start varies by a few milliseconds: enough runs for a steady median
    QList<double> tov, bare, text;
    startOnce(program, {}, env); // the first start warms the caches
    // Each round starts the three in an order of its own: a start runs a
    // little faster or slower by what ran just before it.
    QRandomGenerator order(35);
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 3> kinds{0, 1, 2};
        std::shuffle(kinds.begin(), kinds.end(), order);
        for (int kind : kinds) {
            if (kind == 0)
                bare << startOnce(program, {QStringLiteral("--bare")}, env);
            else if (kind == 1)
                text << startOnce(program, {QStringLiteral("--bare-text")}, env);
            else
                tov << startOnce(program, {}, env);
        }
    }
    const double t = median(tov), b = median(bare), x = median(text);
    if (t < 0 || b < 0 || x < 0) {
        std::printf("bench_startup: a start never showed its window, %s\n", qPrintable(shownOn));
        return 1;
    }
    std::printf("bench_startup: windows shown %s\n", qPrintable(shownOn));
    std::printf("bench_startup: start to main window shown, median of %d: %.0f ms (slowest %.0f ms); "
                "a bare Qt main window: %.0f ms; ratio %.2fx; "
                "a main window with one line of Chinese text: %.0f ms (ratio to it %.2fx)\n",
                kRuns, t, *std::max_element(tov.begin(), tov.end()), b, t / b, x, t / x);
    return 0;
}
