/*
 * Plays the store's side of the protocol on the test's event loop. Bytes from the newest client
 * gather in m_buf; each stretch ended by Chr(3) becomes a Request that is logged, signalled and
 * passed to handle. There a one-shot scripted action wins over a standing one, and only then come
 * the login check and the store database. Timers carry out the chosen action, so its bytes leave
 * once control is back in the event loop, while sendRaw writes at once.
 */
#include "TestAgent.h"

#include "app/Cp950.h"
#include "core/SqliteFunctions.h"

#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

TestAgent::TestAgent(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestAgent::onNewConnection);
}

TestAgent::~TestAgent()
{
    // The temporary QSqlDatabase is gone before removeDatabase runs; one still held there would
    // keep the connection in use.
    if (!m_dbName.isEmpty()) {
        QSqlDatabase::database(m_dbName, false).close();
        QSqlDatabase::removeDatabase(m_dbName);
    }
}

bool TestAgent::start()
{
    return start(QHostAddress(QHostAddress::LocalHost), 0);
}

bool TestAgent::start(const QHostAddress& address, quint16 port)
{
    m_address = address;
    m_port = port;
    if (!m_server->listen(m_address, m_port))
        return false;
    // Port 0 lets the system choose; the number it chose is kept so that
    // setRefuseConnections(false) listens on the same one again.
    m_port = m_server->serverPort();
    return true;
}

quint16 TestAgent::port() const
{
    return m_port;
}

void TestAgent::setRefuseConnections(bool on)
{
    if (on)
        m_server->close();
    else if (!m_server->isListening())
        m_server->listen(m_address, m_port);
}

bool TestAgent::setStoreDatabase(const QString& sqliteFile)
{
    m_dbName = QStringLiteral("testagent_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_dbName);
    db.setDatabaseName(sqliteFile);
    // A store's statements call getDate() and the like, as on its own server.
    return db.open() && RegisterSqliteFunctions(db);
}

void TestAgent::script(const QString& word, const Action& action)
{
    m_queue.append({word.toUpper(), action});
}

void TestAgent::scriptAlways(const QString& word, const Action& action)
{
    m_always.append({word.toUpper(), action});
}

void TestAgent::sendRaw(const QByteArray& bytes)
{
    if (m_client) {
        m_client->write(bytes);
        m_client->flush();
    }
}

void TestAgent::closeClient()
{
    if (m_client)
        m_client->close();
}

void TestAgent::onNewConnection()
{
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        ++connections;
        // The newer client replaces the older, and the buffer is emptied so that half a request
        // from the old one does not run into the new one's first.
        if (m_client)
            m_client->deleteLater();
        m_client = s;
        m_buf.clear();
        connect(s, &QTcpSocket::readyRead, this, &TestAgent::onReadyRead);
    }
}

void TestAgent::onReadyRead()
{
    auto* s = qobject_cast<QTcpSocket*>(sender());
    if (!s || s != m_client)
        return;
    m_buf += s->readAll();
    for (;;) {
        // One read may bring half a frame or several; what is incomplete waits for more bytes. The
        // search can work on bytes because no double-byte character of code page 950 contains 03.
        const qsizetype end = m_buf.indexOf('\x03');
        if (end < 0)
            break;
        const QByteArray raw = m_buf.left(end + 1);
        m_buf.remove(0, end + 1);
        const QString text = Cp950::decode(raw.left(raw.size() - 1));
        Request req;
        // The fields are cut by characters, after decoding: "    SELECT01SELECT 1" gives four
        // blanks, SELECT, 01 and SELECT 1. A short request leaves its later fields empty.
        req.apid = text.left(4);
        req.word = text.mid(4, 6);
        req.dbCode = text.mid(10, 2);
        req.text = text.mid(12);
        req.raw = raw;
        requests.append(req);
        // A directly connected slot runs before handle, so it can still script the answer to this
        // request.
        emit requestReceived(req);
        handle(req);
    }
}

void TestAgent::handle(const Request& req)
{
    const QString w = req.word.toUpper();
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue[i].first == w) {
            const Action a = m_queue.takeAt(i).second;
            perform(a);
            return;
        }
    }
    for (const auto& p : m_always) {
        if (p.first == w) {
            perform(p.second);
            return;
        }
    }
    if (w == QLatin1String("TCPCNT")) {
        if (req.text == m_password)
            perform(reply(frame(QStringLiteral("TCPCNT"), QStringLiteral("00"), 0, m_loginPayload)));
        else
            perform(reply(frame(QStringLiteral("TCPCNT"), QStringLiteral("99"), 0, QStringLiteral("密碼錯誤"))));
        return;
    }
    perform(answerFromStore(req));
}

TestAgent::Action TestAgent::answerFromStore(const Request& req)
{
    const QString w = req.word.toUpper();
    if (m_dbName.isEmpty() || (w != QLatin1String("SELECT") && w != QLatin1String("SERVER")))
        return reply(frame(req.word, QStringLiteral("98"), 0, QStringLiteral("不支援的指令：") + req.word));
    QSqlQuery q(QSqlDatabase::database(m_dbName));
    if (!q.exec(req.text))
        return reply(frame(req.word, QStringLiteral("01"), 0, q.lastError().text()));
    if (w == QLatin1String("SERVER"))
        return reply(frame(req.word, QStringLiteral("00"), q.numRowsAffected(), QString()));
    // The names come from the statement's record, so a SELECT without rows still sends its header,
    // with count 000000 and the trailer RECORD_0.
    const QSqlRecord rec = q.record();
    QStringList header;
    for (int i = 0; i < rec.count(); ++i)
        header << rec.fieldName(i);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < rec.count(); ++i)
            r << q.value(i).toString();
        rows << r;
    }
    return reply(frame(req.word, QStringLiteral("00"), long(rows.size()),
                       recordSet(header, rows, m_sep, QString(), int(rows.size()))));
}

void TestAgent::perform(const Action& action)
{
    if (action.kind == Action::Silent)
        return;
    QTcpSocket* s = m_client;
    if (!s)
        return;
    if (action.kind == Action::Close) {
        QTimer::singleShot(action.delayMs, s, [s] { s->close(); });
        return;
    }
    // With no delay and a gap of 30, three pieces leave at 0, 30 and 60 ms. The socket is the
    // timers' context, so they lapse if it is deleted, and each keeps its own copy of the piece.
    int at = action.delayMs;
    for (const QByteArray& piece : action.writes) {
        QTimer::singleShot(at, s, [s, piece] {
            if (s->state() != QAbstractSocket::ConnectedState)
                return; // the console closed the connection
            s->write(piece);
            s->flush();
        });
        at += action.gapMs;
    }
}

QByteArray TestAgent::frame(const QString& word, const QString& status, const QString& count,
                            const QString& payload)
{
    return Cp950::encode(QStringLiteral("    ") + word + status + count + payload) + QByteArray(1, '\x03');
}

QByteArray TestAgent::frame(const QString& word, const QString& status, long count, const QString& payload)
{
    // 7 becomes 000007; a number longer than six digits is not cut. The overload taking text sends
    // the count as given.
    return frame(word, status, QString::number(count).rightJustified(6, QLatin1Char('0')), payload);
}

TestAgent::Action TestAgent::reply(const QByteArray& bytes, int delayMs)
{
    Action a;
    a.writes = {bytes};
    a.delayMs = delayMs;
    return a;
}

TestAgent::Action TestAgent::split(const QByteArray& bytes, const QList<int>& offsets)
{
    Action a;
    int from = 0;
    // Offsets count from the start of bytes and must ascend: ten bytes cut at 3 and 7 give pieces
    // of 3, 4 and 3.
    for (int off : offsets) {
        a.writes.append(bytes.mid(from, off - from));
        from = off;
    }
    a.writes.append(bytes.mid(from));
    return a;
}

TestAgent::Action TestAgent::splitInsideCharacter(const QByteArray& bytes)
{
    // Reading from the front, the first byte from 0x81 up is a lead byte, so a cut right after it
    // parts it from its trail byte. Text without one is cut in half.
    for (int i = 0; i < bytes.size(); ++i)
        if (quint8(bytes[i]) >= 0x81)
            return split(bytes, {i + 1});
    return split(bytes, {int(bytes.size()) / 2});
}

TestAgent::Action TestAgent::silent()
{
    Action a;
    a.kind = Action::Silent;
    return a;
}

TestAgent::Action TestAgent::close(int delayMs)
{
    Action a;
    a.kind = Action::Close;
    a.delayMs = delayMs;
    return a;
}

QString TestAgent::recordSet(const QStringList& header, const QList<QStringList>& rows, QChar sep,
                             const QString& types, int trailer)
{
    QStringList records;
    records << header.join(QLatin1Char('\t'));
    if (!types.isEmpty())
        records << QStringLiteral("DBType_") + types;
    for (const QStringList& r : rows)
        records << r.join(QLatin1Char('\t'));
    // The trailer is not checked against the rows, so a test can announce a wrong count; a
    // negative one leaves the record out.
    if (trailer >= 0)
        records << QStringLiteral("RECORD_") + QString::number(trailer);
    return records.join(sep);
}
