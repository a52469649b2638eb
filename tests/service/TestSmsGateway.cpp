/*
 * Collects the bytes of each loopback connection in its own buffer until a whole HTTP request has
 * arrived, then serve() logs it in requests and plays the next entry of script. Everything is
 * driven by socket signals, so an event loop must be running. Fill script before the client sends,
 * as an entry is taken when its request is complete.
 */
#include "TestSmsGateway.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

TestSmsGateway::TestSmsGateway()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                *buffer += s->readAll();
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                int length = 0;
                for (const QByteArray& line : head.split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                }
                // A 100-byte head with a content length of 20 waits for 124 bytes, the 4 being the
                // blank-line separator.
                if (buffer->size() < end + 4 + length)
                    return;
                const QByteArray body = buffer->mid(end + 4, length);
                // Cleared before serve(), because abort() there can emit disconnected at once and
                // delete the buffer; head and body are copies.
                buffer->clear();
                serve(s, head, body);
            });
            connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                delete buffer;
                s->deleteLater();
            });
        }
    });
}

void TestSmsGateway::serve(QTcpSocket* s, const QByteArray& head, const QByteArray& body)
{
    const QList<QByteArray> first = head.split('\n').value(0).trimmed().split(' ');
    Request r;
    r.method = QString::fromLatin1(first.value(0));
    const QUrl url(QString::fromLatin1(first.value(1)));
    r.path = url.path();
    const QUrlQuery query(r.method == QLatin1String("POST") ? QString::fromLatin1(body) : url.query());
    r.number = query.queryItemValue(QStringLiteral("number"), QUrl::FullyDecoded);
    r.text = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    r.password = query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    requests << r;
    // Taken after the request is logged, so dropped and silent requests are recorded too.
    const Answer a = script.isEmpty() ? Answer{} : script.takeFirst();
    switch (a.kind) {
    case Kind::Body:
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
        // Closes only once the pending bytes are written, unlike abort().
        s->disconnectFromHost();
        break;
    case Kind::HttpError:
        s->write("HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Length: 1\r\n\r\n0");
        s->disconnectFromHost();
        break;
    case Kind::Drop:
        s->abort();
        break;
    // The socket stays open, leaving the client to reach its own timeout.
    case Kind::Silent:
        break;
    }
}
