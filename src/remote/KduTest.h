#pragma once
// The partner-app communication test: its frames, its two test lines, the
// reply reader and the run of one test over its own TCP socket. No widgets;
// fmKDUTest shows it.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;

namespace KduTest {

// "00" + message + Chr(3), in code page 950.
QByteArray requestFrame(const QString& message);
// The test line of the partner app (port 3700), with the partner's code.
QString appLine(const QDate& today, const QString& partnerCode);
// The test line of the ticketing service (port 3701).
QString ticketLine(const QDate& today);
// Whole seconds between two clock times, as a plain number.
QString wholeSeconds(const QDateTime& start, const QDateTime& now);

// Collects arriving bytes into reply frames: a frame is what came before
// the first Chr(3); the rest of that arrival is dropped. The bytes are cut
// before decoding, so a double-byte character split between arrivals
// comes out whole. A reply is a short status text: one that grows past
// kMaxReplyBytes without its Chr(3) is given up and nothing of it is kept.
class FrameReader {
public:
    static constexpr qsizetype kMaxReplyBytes = 1024 * 1024;
    enum class Fed { Partial, Frame, TooLong };

    Fed feed(const QByteArray& bytes);
    void reset(); // forgets a partial frame
    QString code() const { return m_code; } // characters 3-4
    QString text() const { return m_text; } // from character 3 on
    bool hasPartial() const { return !m_partial.isEmpty(); }
    qsizetype partialBytes() const { return m_partial.size(); }

private:
    QByteArray m_partial;
    QString m_code;
    QString m_text;
};

// What one button's test says and where it goes.
struct TestKind {
    quint16 port = 0;
    QString line; // the test line
    QString failure; // reply code "99"
    QString success; // other code, followed by seconds and "秒"
    QString noReply;
    QString errorTag;
};
TestKind appTest(const QDate& today, const QString& partnerCode); // "禾風APP通訊測試"
TestKind ticketTest(const QDate& today); // "松林及禾風票券通訊測試"

// Runs a test: connect, ECHO, connect again, the test line; returns the
// report ("" when nothing was logged). Waits run the event loop; their
// limits and the clock can be set for tests.
class Runner : public QObject {
    Q_OBJECT
public:
    explicit Runner(QObject* parent = nullptr);
    ~Runner() override;

    int connectLimitMs = 50000; // connect wait (more than 50 whole seconds)
    int replyLimitMs = 30000; // 300 turns of 0.1 s
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QString run(const QString& host, const TestKind& kind);
    // Sends one request and waits for its reply; true with *reply when one came.
    bool SEND_TCPCMD(const QString& message, QString* reply);
    QString replyCode() const { return m_reader.code(); }
    // The last reply grew past the reader's bound; the connection was closed.
    bool replyTooLong() const { return m_tooLong; }
    const FrameReader& reader() const { return m_reader; }
    void close();
    bool running() const { return m_running; }

private:
    bool connectAndWait(const QString& host, quint16 port);

    QTcpSocket* m_socket = nullptr;
    FrameReader m_reader;
    bool m_replyIn = false;
    bool m_tooLong = false;
    bool m_running = false;
};

} // namespace KduTest
