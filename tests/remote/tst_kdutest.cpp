// The partner-app communication test: frames, test lines and the reply
// reader, and whole tests against a fake partner host on loopback.
#include "app/Cp950.h"
#include "core/FormOpeners.h"
#include "remote/RemoteOpeners.h"
#include "remote/KduTest.h"
#include "remote/fmKDUTest.h"
#include "ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

namespace {
// A partner host that records every request frame and answers each from a
// script: the pieces it sends back (none: no reply).
class FakePartner : public QObject {
public:
    // Called once for each complete frame. It has to be set before the first request arrives,
    // since calling an empty std::function throws.
    std::function<QList<QByteArray>(const QByteArray& request)> script;
    // Frames of all connections in order of arrival, each with its closing Chr(3).
    QList<QByteArray> frames;
    int connections = 0;

    FakePartner()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                ++connections;
                // Each connection has its own buffer, so a half-received frame never mixes with
                // another connection's bytes. It lives on the heap because the handlers outlast
                // this loop; the disconnected handler frees it.
                auto* buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    int etx;
                    // One arrival may hold several frames or only part of one: each is cut off
                    // through its Chr(3), and an unfinished rest waits for the next arrival.
                    while ((etx = buffer->indexOf('\x03')) >= 0) {
                        const QByteArray frame = buffer->left(etx + 1);
                        buffer->remove(0, etx + 1);
                        frames << frame;
                        // Each piece is flushed before the next is written, so that a reply given
                        // in pieces can reach the reader in more than one arrival.
                        for (const QByteArray& piece : script(frame)) {
                            s->write(piece);
                            s->flush();
                            s->waitForBytesWritten(100);
                        }
                    }
                });
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

const QDate kDay(2024, 5, 1);
const QString kCrLf = QStringLiteral("\r\n");

// Works on a copy of the test kind, changing only the port, so that the real request goes to the
// fake host.
KduTest::TestKind onPort(KduTest::TestKind k, quint16 port)
{
    k.port = port;
    return k;
}

// Shortens the waits and stops the clock at 9:00:00 on kDay. With start and end read from the same
// frozen clock, the reports say 0 seconds however slow the machine is. A case with no reply costs
// about the 300 ms of the reply limit.
void fastLimits(KduTest::Runner& r)
{
    r.connectLimitMs = 2000;
    r.replyLimitMs = 300;
    r.clock = [] { return QDateTime(kDay, QTime(9, 0, 0)); };
}
} // namespace

class TestKduTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesAndLines()
    {
        // A request is "00", the text, then Chr(3).
        QCOMPARE(KduTest::requestFrame(QStringLiteral("ECHO")), QByteArray("00ECHO\x03"));
        QCOMPARE(KduTest::appLine(kDay, QStringLiteral("8053")),
                 QStringLiteral("QueryClientInfoPhone,norvane,8053,001,20240501,20240501,20240501,0900123123,,,"));
        QCOMPARE(KduTest::ticketLine(kDay), QStringLiteral("Norvane,20240501,1,20240501,0,0,1,00000,123456789,XXXXX"));
        // The only Chr(3) is the one that ends the frame; one inside the line would cut the
        // request in two at the host.
        QCOMPARE(KduTest::requestFrame(KduTest::ticketLine(kDay)).count('\x03'), 1);
        // From 9:00:00.900 to 9:00:02.100 only 1.2 s pass, yet the result is 2: the seconds shown
        // on the clock, 2 - 0, with the fractions left out.
        const QDateTime t0(kDay, QTime(9, 0, 0, 900));
        QCOMPARE(KduTest::wholeSeconds(t0, QDateTime(kDay, QTime(9, 0, 2, 100))), QStringLiteral("2"));
    }

    void reader()
    {
        using Fed = KduTest::FrameReader::Fed;
        KduTest::FrameReader r;
        // A reply in pieces, one cut inside a double-byte character.
        const QByteArray whole = QByteArray("xx00") + Cp950::encode(QStringLiteral("成功")) + '\x03';
        // Five bytes are "xx00" and the first half of the first Chinese character, so decoding has
        // to wait until the whole frame is there.
        QCOMPARE(r.feed(whole.left(5)), Fed::Partial);
        QVERIFY(r.hasPartial());
        QCOMPARE(r.feed(whole.mid(5)), Fed::Frame);
        // The code is the third and fourth characters of the frame; the text starts at the code
        // and leaves out the two before it.
        QCOMPARE(r.code(), QStringLiteral("00"));
        QCOMPARE(r.text(), QStringLiteral("00成功"));
        QVERIFY(!r.hasPartial());
        // Two frames in one arrival: the first counts, the second is lost.
        QCOMPARE(r.feed(QByteArray("xx99A\x03xx00B\x03")), Fed::Frame);
        QCOMPARE(r.code(), QStringLiteral("99"));
        QCOMPARE(r.text(), QStringLiteral("99A"));
        // Nothing of the second frame may stay behind, or it would be taken for the start of the
        // next reply.
        QVERIFY(!r.hasPartial());
        // A partial frame is forgotten on reset.
        QCOMPARE(r.feed(QByteArray("xx7")), Fed::Partial);
        // Without the reset the next feed would make "xx7xx00", whose code would read "7x".
        r.reset();
        QCOMPARE(r.feed(QByteArray("xx00\x03")), Fed::Frame);
        QCOMPARE(r.code(), QStringLiteral("00"));

        // A reply that grows past the bound is given up whole, with or
        // without its end in the arrival that passes it; the next one reads.
        const QByteArray half(KduTest::FrameReader::kMaxReplyBytes / 2 + 1, 'x');
        // Half is the bound / 2 + 1 bytes: one fits, two are past the bound. With a bound of 10
        // that would be 6 bytes, then 12 and more.
        QCOMPARE(r.feed(half), Fed::Partial);
        QCOMPARE(r.feed(half + "00\x03"), Fed::TooLong);
        QCOMPARE(r.partialBytes(), 0);
        QCOMPARE(r.feed(QByteArray(KduTest::FrameReader::kMaxReplyBytes + 1, 'y')), Fed::TooLong);
        QCOMPARE(r.partialBytes(), 0);
        // Together with its Chr(3) this reply is exactly as long as the bound, which is still
        // allowed. It also shows that the refused bytes before it left nothing behind.
        QCOMPARE(r.feed(QByteArray(KduTest::FrameReader::kMaxReplyBytes - 1, 'z') + '\x03'), Fed::Frame);
        QCOMPARE(r.code(), QStringLiteral("zz"));
    }

    // An empty reply stands for a host that stays silent. The report column is the whole log of
    // one run, line ends included.
    void runs_data()
    {
        QTest::addColumn<QByteArray>("echoReply");
        QTest::addColumn<QByteArray>("lineReply");
        QTest::addColumn<QString>("report");
        const QString echoOk = kCrLf + QStringLiteral("測試澄岳連線服務作業成功,共費時0秒");
        QTest::newRow("success") << QByteArray("xx00\x03") << QByteArray("xx00OK\x03")
                                 << echoOk + kCrLf + kCrLf + QStringLiteral("測試連禾風主機成功,共費時0秒");
        // For ECHO an answer is enough, whatever its code; for the test line the code decides.
        QTest::newRow("99 to ECHO still passes; 99 to the line fails")
            << QByteArray("xx99\x03") << QByteArray("xx99\x03")
            << echoOk + kCrLf + kCrLf + QStringLiteral("測試連禾風主機失敗!!");
        QTest::newRow("no reply to the line") << QByteArray("xx00\x03") << QByteArray()
                                              << echoOk + kCrLf + kCrLf + QStringLiteral("測試禾風主機時,未得到回應!!");
        // The host would answer the test line, but the report ends with the ECHO message.
        QTest::newRow("no reply to ECHO")
            << QByteArray() << QByteArray("xx00\x03") << kCrLf + QStringLiteral("ECHO未得到回應!!");
    }
    void runs()
    {
        QFETCH(QByteArray, echoReply);
        QFETCH(QByteArray, lineReply);
        QFETCH(QString, report);
        FakePartner host;
        // The runner sends ECHO first and the test line after it; the start of the frame tells
        // which of the two replies is due.
        host.script = [&](const QByteArray& f) {
            const QByteArray reply = f.startsWith("00ECHO") ? echoReply : lineReply;
            return reply.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{reply};
        };
        KduTest::Runner runner;
        fastLimits(runner);
        const QString log = runner.run(QStringLiteral("127.0.0.1"),
                                       onPort(KduTest::appTest(kDay, QStringLiteral("8053")), host.port()));
        QCOMPARE(log, report);
        // Checked before first(), which must not be called on an empty list.
        QVERIFY(host.frames.size() >= 1);
        QCOMPARE(host.frames.first(), QByteArray("00ECHO\x03"));
        if (!echoReply.isEmpty()) {
            // ECHO and the test line each come on a connection of their own.
            QCOMPARE(host.connections, 2);
            // value(1) gives an empty array when the second frame is missing, so the comparison
            // fails instead of reading past the end.
            QCOMPARE(
                host.frames.value(1),
                QByteArray("00QueryClientInfoPhone,norvane,8053,001,20240501,20240501,20240501,0900123123,,,\x03"));
        }
    }

    void ticketFrames()
    {
        FakePartner host;
        host.script = [](const QByteArray&) { return QList<QByteArray>{QByteArray("xx00\x03")}; };
        KduTest::Runner runner;
        fastLimits(runner);
        const QString log = runner.run(QStringLiteral("127.0.0.1"), onPort(KduTest::ticketTest(kDay), host.port()));
        QVERIFY(log.endsWith(QStringLiteral("測試連松材主機成功,共費時0秒")));
        // Frame 0 is the ECHO, so the ticket line is at index 1.
        QCOMPARE(host.frames.value(1), QByteArray("00Norvane,20240501,1,20240501,0,0,1,00000,123456789,XXXXX\x03"));
    }

    void splitReply()
    {
        FakePartner host;
        const QByteArray reply = QByteArray("xx00") + Cp950::encode(QStringLiteral("成功")) + '\x03';
        // ECHO and the test line both get the reply cut after its fifth byte, inside the first
        // Chinese character, here over a real socket.
        host.script = [&](const QByteArray&) { return QList<QByteArray>{reply.left(5), reply.mid(5)}; };
        KduTest::Runner runner;
        fastLimits(runner);
        runner.run(QStringLiteral("127.0.0.1"), onPort(KduTest::appTest(kDay, QStringLiteral("8053")), host.port()));
        QCOMPARE(runner.replyCode(), QStringLiteral("00"));
    }

    // A host that answers with megabytes and no end: the test fails at once
    // with its message, the connection goes and the reader keeps nothing.
    void overlongReply_data()
    {
        QTest::addColumn<bool>("atEcho");
        QTest::addColumn<QString>("report");
        QTest::newRow("ECHO") << true << kCrLf + QStringLiteral("ECHO未得到回應!!");
        QTest::newRow("test line") << false
                                   << kCrLf + QStringLiteral("測試澄岳連線服務作業成功,共費時0秒") + kCrLf + kCrLf
                + QStringLiteral("測試連禾風主機失敗!!");
    }
    void overlongReply()
    {
        QFETCH(bool, atEcho);
        QFETCH(QString, report);
        FakePartner host;
        const QByteArray flood(256 * 1024, 'x');
        // The flood answers only the request under test. With atEcho true, the ECHO frame makes
        // both sides equal and gets the flood; with atEcho false, ECHO gets a clean reply and the
        // test line gets the flood.
        host.script = [&](const QByteArray& f) {
            if (f.startsWith("00ECHO") != atEcho)
                return QList<QByteArray>{QByteArray("xx00\x03")};
            return QList<QByteArray>(12, flood); // 3 MB, no Chr(3)
        };
        KduTest::Runner runner;
        fastLimits(runner);
        // Has to come after fastLimits, which sets this limit to 300 ms.
        runner.replyLimitMs = 60000; // the bound must end the wait, not the limit
        const QString log = runner.run(QStringLiteral("127.0.0.1"),
                                       onPort(KduTest::appTest(kDay, QStringLiteral("8053")), host.port()));
        QCOMPARE(log, report);
        // The ECHO message is the same as for a silent host, so this flag is what shows that the
        // bound ended the wait.
        QVERIFY(runner.replyTooLong());
        QCOMPARE(runner.reader().partialBytes(), 0);
    }

    void refusedConnection()
    {
        quint16 freePort = 0;
        {
            // The system picks a free port for the probe; leaving the block closes it, so nobody
            // listens there and a connection is refused.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            freePort = probe.serverPort();
        }
        KduTest::Runner runner;
        // The refusal must end the wait, not the limit: the bound is far
        // below the limit and far above any stall of the test.
        runner.connectLimitMs = 120000;
        QElapsedTimer clock;
        clock.start();
        const QString log
            = runner.run(QStringLiteral("127.0.0.1"), onPort(KduTest::appTest(kDay, QStringLiteral("8053")), freePort));
        // A refusal gives the time-out message too, so only the elapsed time checked next tells
        // the two apart.
        QCOMPARE(log, QStringLiteral("連線逾時!!"));
        QVERIFY(clock.elapsed() < 60000);
    }

    void stalePartialDoesNotLeak()
    {
        FakePartner host;
        int calls = 0;
        // First test: ECHO gets only a partial reply and times out.
        // Second test: clean replies; the code must not be misread.
        host.script = [&](const QByteArray&) {
            // Counts over both runs: 1 is the first ECHO, 2 the second ECHO, 3 the second run's
            // test line.
            ++calls;
            return calls == 1 ? QList<QByteArray>{QByteArray("xx9")} : QList<QByteArray>{QByteArray("xx00\x03")};
        };
        KduTest::Runner runner;
        fastLimits(runner);
        // Both runs use the same runner, and so the same reader, with "xx9" left over from the
        // first one.
        const auto kind = onPort(KduTest::appTest(kDay, QStringLiteral("8053")), host.port());
        QCOMPARE(runner.run(QStringLiteral("127.0.0.1"), kind), kCrLf + QStringLiteral("ECHO未得到回應!!"));
        const QString second = runner.run(QStringLiteral("127.0.0.1"), kind);
        QVERIFY2(second.endsWith(QStringLiteral("測試連禾風主機成功,共費時0秒")), qPrintable(second));
    }

    void opener()
    {
        // The openers are shared by the whole process: cleared first so that the entry found must
        // come from registerOpeners, and cleared again so that no later test finds it.
        FormOpeners::clear();
        Remote::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmKDUTest.ShowForm")));
        FormOpeners::clear();
    }

    void formReports()
    {
        // Stands in for the operator and records the questions asked, so the form's message can be
        // checked without a window waiting for a click.
        ScriptedUi ui;
        FakePartner host;
        host.script = [](const QByteArray&) { return QList<QByteArray>{QByteArray("xx00\x03")}; };
        fmKDUTest form;
        // The form has its own runner, which needs the frozen clock as well for the 0 seconds
        // expected below.
        fastLimits(form.runner());
        form.prepare();

        // A blank host: the message and no connection.
        form.txtIP->setText(QStringLiteral("   "));
        form.cmdTest_Click();
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).first().args.value(QStringLiteral("msg")).toString(),
                 QStringLiteral("請輸入翠嶺公司IP位址"));
        QCOMPARE(host.connections, 0);
        QVERIFY(form.logText().isEmpty());

        // Two tests: two reports, each after the separator; the buttons come back.
        form.txtIP->setText(QStringLiteral(" 127.0.0.1 "));
        // Both tests go to the one fake host, so its connection count covers the two together.
        form.appPort = host.port();
        form.ticketPort = host.port();
        form.cmdTopSpinTest_Click();
        form.cmdTest_Click();
        const QString sep = QStringLiteral("   ------------   ") + kCrLf;
        const QString echo = kCrLf + QStringLiteral("測試澄岳連線服務作業成功,共費時0秒") + kCrLf + kCrLf;
        // The whole log is compared: the app report stands first, the ticket report second, each
        // closed by a line end.
        QCOMPARE(form.logText(),
                 sep + echo + QStringLiteral("測試連禾風主機成功,共費時0秒") + kCrLf + sep + echo
                     + QStringLiteral("測試連松材主機成功,共費時0秒") + kCrLf);
        // Two tests with two connections each, one for ECHO and one for the line.
        QCOMPARE(host.connections, 4);
        for (QPushButton* b : {form.cmdTest, form.cmdTopSpinTest, form.cmdClose}) {
            QVERIFY(b->isEnabled());
            QVERIFY(!b->isHidden());
        }
        // ShowForm empties the log box.
        form.prepare();
        // The log held two reports just before, so prepare() must have emptied it.
        QVERIFY(form.logText().isEmpty());
    }
};

// The form is a widget and needs the application object with widget support that this macro makes.
QTEST_MAIN(TestKduTest)
#include "tst_kdutest.moc"
