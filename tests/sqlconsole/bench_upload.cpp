// The data page's upload of 10,000 rows to a store, one statement at a time,
// through the agent session to the stand-in agent (on a thread of its own,
// answering every statement at once): the time of the upload, next to a raw
// client in the same run that sends the same frames over its own connection
// and waits for each reply before the next, and the ratio of the two. Each
// side runs three times, the two taking turns, and keeps its best: a single
// upload moves by a tenth with what else the machine does at that moment.
#include "ScriptedUi.h"
#include "TestAgent.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "sqlconsole/DataPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
const int kRows = 10000;
const QChar kSep(30);

// Sends every frame and waits for its reply (up to its Chr(3)); false when
// the connection failed or a reply did not come.
bool rawUpload(quint16 port, const QList<QByteArray>& frames)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(5000))
        return false;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray buf;
    for (const QByteArray& f : frames) {
        s.write(f);
        if (!s.waitForBytesWritten(5000))
            return false;
        while (!buf.contains('\x03')) {
            if (!s.waitForReadyRead(5000))
                return false;
            buf += s.readAll();
        }
        buf.remove(0, buf.indexOf('\x03') + 1);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    {
        QFile ini(gIniFile);
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[PARAM]\r\nRecord_End=30\r\n") < 0)
            return 1;
    }
    // The agent answers on its own thread, so a blocking raw client can
    // talk to it from this one.
    QThread agentThread;
    agentThread.start();
    QObject inThread;
    inThread.moveToThread(&agentThread);
    TestAgent* agent = nullptr;
    bool listening = false;
    QMetaObject::invokeMethod(
        &inThread,
        [&] {
            agent = new TestAgent;
            listening = agent->start();
            agent->setSeparator(kSep);
            agent->scriptAlways(QStringLiteral("SERVER"),
                                TestAgent::reply(TestAgent::frame(QStringLiteral("SERVER"), QStringLiteral("00"), 1)));
        },
        Qt::BlockingQueuedConnection);
    auto stopAgent = [&] {
        QMetaObject::invokeMethod(
            &inThread, [&] { delete agent; }, Qt::BlockingQueuedConnection);
        agentThread.quit();
        agentThread.wait();
    };
    if (!listening) {
        std::printf("bench_upload: the stand-in agent does not listen\n");
        stopAgent();
        return 1;
    }

    int rc = 0;
    {
        GridModel sql, log;
        AgentSession session;
        session.setSqlGrid(&sql);
        session.setLogGrid(&log);
        session.setReplyTimeLimitMs(5000);
        session.setStore(QStringLiteral("測試公司"), QStringLiteral("測試店"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("7249"));
        session.setSystemCode(QStringLiteral("QJ62"));
        session.setPort(QString::number(agent->port()));

        QWidget owner;
        DataPage::Controls c;
        c.fgSQL = new FlexGrid(&sql, &owner);
        c.txtDataFile = new QLineEdit(&owner);
        c.txtTblName = new QLineEdit(QStringLiteral("T"), &owner);
        c.chkCancelUPD = new QCheckBox(&owner);
        c.chkClearData = new QCheckBox(&owner);
        c.cmdFixBCX = new QPushButton(&owner);
        c.fgData = new FlexGrid(&owner);
        c.fgTK = new FlexGrid(&owner);
        DataPage page(c);
        page.setAgent(&session);
        const QString path = env.filePath(QStringLiteral("data.txt"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write("A,B,C\r\n");
            for (int r = 1; r <= kRows; ++r)
                f.write(QStringLiteral("%1,'台北總店%1',#2023/05/30#\r\n").arg(r).toUtf8());
        }
        // One upload by the data page, logged in for it; the frames the
        // store got are kept from the first.
        QList<QByteArray> frames;
        auto upload = [&]() -> double {
            if (!session.loggedIn()) {
                session.ConnectTCP();
                QElapsedTimer login;
                login.start();
                while (!session.loggedIn() && login.elapsed() < 5000)
                    QTest::qWait(5);
            }
            if (!session.loggedIn() || !page.LoadDataFile(path)) {
                std::printf("bench_upload: no login or no data\n");
                return -1;
            }
            qsizetype before = 0;
            QMetaObject::invokeMethod(
                &inThread, [&] { before = agent->requests.size(); }, Qt::BlockingQueuedConnection);
            QElapsedTimer t;
            t.start();
            page.cmdUpLoadData_Click();
            const double ms = t.nsecsElapsed() / 1e6;
            QList<QByteArray> got;
            QMetaObject::invokeMethod(
                &inThread,
                [&] {
                    for (qsizetype i = before; i < agent->requests.size(); ++i)
                        got << agent->requests.at(i).raw;
                },
                Qt::BlockingQueuedConnection);
            session.cmdClose_Click();
            if (got.size() != kRows) {
                std::printf("bench_upload: the store got %lld statements of %d\n", static_cast<long long>(got.size()),
                            kRows);
                return -1;
            }
            if (frames.isEmpty())
                frames = got;
            return ms;
        };
        // The same frames, sent again by the raw client.
        auto raw = [&]() -> double {
            QElapsedTimer t;
            t.start();
            if (!rawUpload(agent->port(), frames)) {
                std::printf("bench_upload: the raw client failed\n");
                return -1;
            }
            return t.nsecsElapsed() / 1e6;
        };
        constexpr int kRounds = 3;
        double best = -1, bestRaw = -1;
        for (int round = 0; round < kRounds && rc == 0; ++round) {
            // The page's upload comes first in the first round: the raw
            // client sends what it sent.
            const bool pageFirst = round % 2 == 0;
            for (int side = 0; side < 2 && rc == 0; ++side) {
                const bool pageNow = (side == 0) == pageFirst;
                const double ms = pageNow ? upload() : raw();
                if (ms < 0) {
                    rc = 1;
                    break;
                }
                double& keep = pageNow ? best : bestRaw;
                keep = keep < 0 ? ms : std::min(keep, ms);
            }
        }
        if (rc == 0) {
            std::printf("bench_upload: %d rows uploaded one at a time: %.0f ms (%.0f rows/s; best of %d)\n", kRows,
                        best, kRows * 1000.0 / best, kRounds);
            std::printf("  a raw client sending the same frames, waiting for each reply: %.0f ms (best of %d); "
                        "ratio %.2fx\n",
                        bestRaw, kRounds, best / bestRaw);
        }
    }
    stopAgent();
    return rc;
}
