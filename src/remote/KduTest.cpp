/*
 * Tests a partner host over TCP in two rounds, each on its own connection: first the word ECHO,
 * then the test line carried by a TestKind. Runner::run drives both rounds through connectAndWait
 * and then SEND_TCPCMD, in that order, because connecting is what clears the reader of old bytes.
 * Replies come in through the readyRead handler set up in the constructor, which feeds FrameReader
 * and sets m_replyIn or m_tooLong. The waits spin a local event loop and judge the outcome by the
 * socket state or by those flags.
 */
#include "remote/KduTest.h"

#include "app/Cp950.h"
#include "core/Err.h"
#include "core/ErrorLog.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace KduTest {

namespace {
// Ends a request and a reply alike, so requestFrame and FrameReader::feed must agree on it.
const char kEtx = '\x03';
const QString kCrLf = QStringLiteral("\r\n");

QString ymd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

QByteArray requestFrame(const QString& message)
{
    return QByteArrayLiteral("00") + Cp950::encode(message) + kEtx;
}

// The three empty strings at the end keep their places: the line ends in "0900123123,,,".
QString appLine(const QDate& today, const QString& partnerCode)
{
    const QString d = ymd(today);
    return QStringList{QStringLiteral("QueryClientInfoPhone"),
                       QStringLiteral("norvane"),
                       partnerCode,
                       QStringLiteral("001"),
                       d,
                       d,
                       d,
                       QStringLiteral("0900123123"),
                       QString(),
                       QString(),
                       QString()}
        .join(QLatin1Char(','));
}

QString ticketLine(const QDate& today)
{
    const QString d = ymd(today);
    return QStringList{QStringLiteral("Norvane"),   d,
                       QStringLiteral("1"),         d,
                       QStringLiteral("0"),         QStringLiteral("0"),
                       QStringLiteral("1"),         QStringLiteral("00000"),
                       QStringLiteral("123456789"), QStringLiteral("XXXXX")}
        .join(QLatin1Char(','));
}

// Fractions are cut off each time before subtracting, so 10:00:00.900 to 10:00:01.100 gives "1"
// although 0.2 s went by. A clock set back during the test gives a negative number.
QString wholeSeconds(const QDateTime& start, const QDateTime& now)
{
    // Clock times counted in whole seconds, as their difference.
    const qint64 a = start.toSecsSinceEpoch();
    const qint64 b = now.toSecsSinceEpoch();
    return QString::number(b - a);
}

FrameReader::Fed FrameReader::feed(const QByteArray& bytes)
{
    const qsizetype etx = bytes.indexOf(kEtx);
    // Checked before anything is appended, so m_partial itself stays within the bound. The Chr(3)
    // isn't counted: a frame of exactly kMaxReplyBytes still passes.
    if (m_partial.size() + (etx < 0 ? bytes.size() : etx) > kMaxReplyBytes) {
        m_partial = QByteArray();
        return Fed::TooLong;
    }
    if (etx < 0) {
        m_partial += bytes;
        return Fed::Partial;
    }
    const QString frame = Cp950::decode(m_partial + bytes.left(etx));
    m_partial = QByteArray();
    // Positions count decoded characters, not bytes. "0099abc" gives code "99" and text "99abc"; a
    // frame of two characters or fewer leaves both empty.
    m_code = frame.mid(2, 2);
    m_text = frame.mid(2);
    return Fed::Frame;
}

// Code and text of the last complete frame stay, so they are only meaningful after SEND_TCPCMD has
// returned true.
void FrameReader::reset()
{
    m_partial.clear();
}

// The date is fixed into the line here, so a kind kept past midnight still sends the earlier day.
TestKind appTest(const QDate& today, const QString& partnerCode)
{
    TestKind k;
    k.port = 3700;
    k.line = appLine(today, partnerCode);
    k.failure = QStringLiteral("測試連禾風主機失敗!!");
    k.success = QStringLiteral("測試連禾風主機成功,共費時");
    k.noReply = QStringLiteral("測試禾風主機時,未得到回應!!");
    k.errorTag = QStringLiteral("fmKDUTest_cmdTopSpinTest_Click");
    return k;
}

TestKind ticketTest(const QDate& today)
{
    TestKind k;
    k.port = 3701;
    k.line = ticketLine(today);
    k.failure = QStringLiteral("測試連松材主機失敗!!");
    k.success = QStringLiteral("測試連松材主機成功,共費時");
    k.noReply = QStringLiteral("測試松林主機時,未得到回應!!");
    k.errorTag = QStringLiteral("fmKDUTest_cmdTest_Click");
    return k;
}

Runner::Runner(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    // The socket holds no more than one reply's worth before it is read.
    m_socket->setReadBufferSize(FrameReader::kMaxReplyBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = m_socket->readAll();
        switch (m_reader.feed(bytes)) {
        case FrameReader::Fed::Frame:
            m_replyIn = true;
            break;
        case FrameReader::Fed::TooLong:
            // No partner sends a status text this long: stop reading it.
            m_tooLong = true;
            // m_tooLong is set first because abort() emits disconnected, which ends the wait in
            // SEND_TCPCMD.
            m_socket->abort();
            break;
        case FrameReader::Fed::Partial:
            break;
        }
    });
}

Runner::~Runner() = default;

// abort() drops unsent data and leaves the socket unconnected at once, so connectToHost can follow
// directly.
void Runner::close()
{
    m_socket->abort();
}

// Expects an unconnected socket, hence the close() before each call in run. When the limit passes,
// the attempt is still pending and the caller has to close it.
bool Runner::connectAndWait(const QString& host, quint16 port)
{
    // A fresh connection never inherits a partial reply of an earlier one.
    m_reader.reset();
    m_replyIn = false;
    m_tooLong = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    // A refused or failed connection ends the wait at once.
    connect(m_socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    m_socket->connectToHost(host, port);
    // The loop is entered only while the attempt is under way; if it had already ended, no signal
    // would come to quit the loop before the limit.
    if (m_socket->state() != QAbstractSocket::ConnectedState
        && m_socket->state() != QAbstractSocket::UnconnectedState) {
        limit.start(connectLimitMs);
        loop.exec();
    }
    disconnect(m_socket, nullptr, &loop, nullptr);
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

// False covers a missing connection, the time limit, a disconnect and an overlong reply; only the
// last leaves m_tooLong set, which is how run tells them apart. *reply is written only on success.
bool Runner::SEND_TCPCMD(const QString& message, QString* reply)
{
    m_replyIn = false;
    m_tooLong = false;
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        Err().raise(40006, QStringLiteral("Wrong protocol or connection state for the requested transaction"));
        ErrMsg(QStringLiteral("basSOCKET_SEND_TCPCMD"));
        return false;
    }
    m_socket->write(requestFrame(message));
    m_socket->flush();
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Queued, so the check runs after the constructor's handler has read the bytes and set the
    // flags. A partial frame sets neither and the wait goes on.
    QMetaObject::Connection arrived = connect(
        m_socket, &QTcpSocket::readyRead, &loop,
        [this, &loop] {
            if (m_replyIn || m_tooLong)
                loop.quit();
        },
        Qt::QueuedConnection);
    connect(m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    if (!m_replyIn && !m_tooLong) {
        limit.start(replyLimitMs);
        loop.exec();
    }
    disconnect(arrived);
    disconnect(m_socket, nullptr, &loop, nullptr);
    // Decided by the flag and not by what ended the loop: a reply that arrived just before the
    // host disconnected still counts.
    if (!m_replyIn)
        return false;
    if (reply)
        *reply = m_reader.text();
    return true;
}

QString Runner::run(const QString& host, const TestKind& kind)
{
    m_running = true;
    QString log;
    auto addLine = [&log](const QString& text) { log += kCrLf + text; };

    close();
    // Taken before connecting, so the reported seconds include the connection time as well as the
    // reply.
    QDateTime start = clock();
    if (!connectAndWait(host, kind.port)) {
        log = QStringLiteral("連線逾時!!");
    } else {
        QString reply;
        if (!SEND_TCPCMD(QStringLiteral("ECHO"), &reply)) {
            // An overlong answer is no answer to ECHO either.
            addLine(QStringLiteral("ECHO未得到回應!!"));
        } else {
            addLine(QStringLiteral("測試澄岳連線服務作業成功,共費時") + wholeSeconds(start, clock())
                    + QStringLiteral("秒"));
            close();
            start = clock();
            if (!connectAndWait(host, kind.port)) {
                // Assigned, not appended: the ECHO success line is dropped and the report is this
                // text alone.
                log = QStringLiteral("連線逾時!!");
            } else {
                // Together with the break addLine puts in front, this leaves an empty line between
                // the ECHO result and the test result.
                log += kCrLf;
                const bool replied = SEND_TCPCMD(kind.line, &reply);
                // Silence gets noReply; an overlong reply counts as failure, like code "99". The
                // code is looked at only when a reply came, since otherwise it would still be that
                // of the ECHO reply.
                if (!replied && !m_tooLong)
                    addLine(kind.noReply);
                else if (!replied || m_reader.code() == QLatin1String("99"))
                    addLine(kind.failure);
                else
                    addLine(kind.success + wholeSeconds(start, clock()) + QStringLiteral("秒"));
            }
        }
    }
    close();
    m_running = false;
    return log;
}

} // namespace KduTest
