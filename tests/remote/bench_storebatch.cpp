// Benchmark: the batch over stores against 200 test agents listening on
// the loopback addresses 127.0.0.2 .. 127.0.0.201, one port for all (a
// batch uses one system code). Each store logs in, answers a SELECT (saved
// to its result file) and an UPDATE. Prints stores per second; the run is
// cut off after 120 s.
#include "ScriptedUi.h"
#include "TestAgent.h"

#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "remote/AgentSession.h"
#include "remote/StoreBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kStores = 200;
const QChar kSep(30);

// All agents on one port; false when some address would not take it.
bool startAgents(std::vector<std::unique_ptr<TestAgent>>& agents)
{
    // The first agent asks for port 0 and takes the port the system gives; the others must then
    // bind that same number on their own addresses. If one address refuses it, all agents are
    // dropped and another port is tried, five rounds at most.
    for (int attempt = 0; attempt < 5; ++attempt) {
        agents.clear();
        quint16 port = 0;
        bool all = true;
        for (int i = 0; i < kStores && all; ++i) {
            auto a = std::make_unique<TestAgent>();
            const QHostAddress addr(QStringLiteral("127.0.0.%1").arg(i + 2));
            all = a->start(addr, port);
            if (!all)
                break;
            port = a->port();
            a->setSeparator(kSep);
            // The SELECT answer is a record set of three rows and three columns, split by the same
            // character that Record_End names in the INI file main writes.
            a->scriptAlways(QStringLiteral("Select"),
                            TestAgent::reply(TestAgent::frame(
                                QStringLiteral("SELECT"), QStringLiteral("00"), 3,
                                TestAgent::recordSet({"RNo", "Name", "Qty"}, {{"1", "a", "1"}, {"2", "b", "2"}, {"3", "c", "3"}},
                                                     kSep, QStringLiteral("N\tC\tN"), 3))));
            a->scriptAlways(QStringLiteral("SERVER"),
                            TestAgent::reply(TestAgent::frame(QStringLiteral("SERVER"), QStringLiteral("00"), 3)));
            agents.push_back(std::move(a));
        }
        if (all)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    gIniFile = dir.filePath("TOV.INI");
    gLogFile = dir.filePath("TOV.LOG");
    gErrFile = dir.filePath("TOV.ERR");
    {
        // Leaving the block closes the file, so its text is on disk before the session is made.
        QFile ini(gIniFile);
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("[PARAM]\r\nRecord_End=30\r\n");
    }
    UserSettings::setBaseFolder(dir.path());
    ScriptedUi ui;
    // Nobody sits at this run, so a frmSure question gets yes by default.
    ui.setDefault(QStringLiteral("frmSure"), true);

    std::vector<std::unique_ptr<TestAgent>> agents;
    if (!startAgents(agents)) {
        std::printf("bench_storebatch: could not bind %d loopback addresses on one port\n", kStores);
        return 1;
    }

    AgentSession session;
    GridModel sql, log, list;
    list.setFormatString(QString::fromUtf8("key|客戶|分店|IP|密碼|狀態"));
    session.setSqlGrid(&sql);
    session.setLogGrid(&log);
    session.setReplyTimeLimitMs(5000);
    // Row 0 holds the captions, so store i lands in row i + 1; its status cell starts empty.
    for (int i = 0; i < kStores; ++i)
        list.addRow({QString::number(i + 1), QStringLiteral("Corp"), QStringLiteral("S%1").arg(i + 1),
                     QStringLiteral("127.0.0.%1").arg(i + 2), QStringLiteral("7249"), QString()});

    StoreBatchRun run(session, list);
    run.setLoginWaitMs(3000);
    StoreBatchRun::Script script;
    script.statements = {QStringLiteral("select * from Sale "), QStringLiteral("update Sale set Qty = 1 ")};
    script.dataFolder = dir.filePath("data");
    QDir().mkpath(script.dataFolder);
    script.systemCode = QStringLiteral("QJ62");
    script.port = agents.front()->port();

    QTimer cutOff;
    cutOff.setSingleShot(true);
    // The timer can fire only while run() turns the event loop; cancel() is called from inside
    // that run, not after it.
    QObject::connect(&cutOff, &QTimer::timeout, [&run] { run.cancel(); });
    cutOff.start(120000);

    QElapsedTimer t;
    t.start();
    run.run(script);
    const double seconds = t.elapsed() / 1000.0;

    int ok = 0;
    // The caption row is skipped, and each comparison adds 0 or 1.
    for (int r = 1; r < list.rows(); ++r)
        ok += list.textMatrix(r, StoreBatch::ColStatus) == QLatin1String("OK....");
    const int files = int(QDir(script.dataFolder).entryList(QDir::Files).size());
    // The rate counts only the stores that ended OK: 150 of 200 in 10 s prints 15.0 stores/s, not
    // 20.0.
    std::printf("bench_storebatch: %d stores (%d OK, %d result files) in %.2f s: %.1f stores/s\n", kStores, ok,
                files, seconds, seconds > 0 ? ok / seconds : 0.0);
    // The setting is static and points into dir, which is deleted when main returns.
    UserSettings::setBaseFolder(QString());
    return ok == kStores ? 0 : 1;
}
