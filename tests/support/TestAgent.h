#pragma once
// A stand-in store agent for tests: a TCP server on 127.0.0.1 that speaks
// the agent protocol in code page 950. Requests are answered from a script
// (word -> action), else from an SQLite store database for "Select" and
// "SERVER", else with a failing status. Actions can misbehave: delay, stay
// silent, split a frame across writes (anywhere, also inside a double-byte
// character), glue two frames into one write, send short frames, close the
// connection, or refuse connections altogether.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class TestAgent : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString apid;     // characters 1-4
        QString word;     // 5-10
        QString dbCode;   // 11-12
        QString text;     // 13 onward
        QByteArray raw;   // the frame's bytes, Chr(3) included
    };
    struct Action {
        enum Kind { Reply, Silent, Close };
        Kind kind = Reply;
        QList<QByteArray> writes; // each sent by one write, in order
        int delayMs = 0;          // before the first write
        int gapMs = 30;           // between writes
    };

    explicit TestAgent(QObject* parent = nullptr);
    ~TestAgent() override;

    bool start();                 // listens on 127.0.0.1, a free port
    // Listens on one address (another loopback address, for many agents on
    // one port) and port (0: a free one).
    bool start(const QHostAddress& address, quint16 port);
    quint16 port() const;
    void setRefuseConnections(bool on); // stop listening: connects are refused

    // Login: the password it accepts and the payload of its "00" reply.
    void setPassword(const QString& pwd) { m_password = pwd; }
    void setLoginPayload(const QString& payload) { m_loginPayload = payload; }
    // The record separator of its record sets.
    void setSeparator(QChar sep) { m_sep = sep; }
    // Answers "Select" and "SERVER" from this SQLite file (with getdate()
    // and the other functions the program registers on SQLite).
    bool setStoreDatabase(const QString& sqliteFile);

    // The next request with this word (case-insensitive) gets this action
    // (queued per word; once used, an action is gone).
    void script(const QString& word, const Action& action);
    // Every request with this word, when its queue is empty.
    void scriptAlways(const QString& word, const Action& action);

    // Writes bytes to the connected client now (unsolicited frames).
    void sendRaw(const QByteArray& bytes);
    void closeClient();

    QList<Request> requests;      // every request received, in order
    int connections = 0;

    // ---- frames and actions --------------------------------------------
    // A reply frame: 4 blanks, word, status, count (6 characters), payload, Chr(3).
    static QByteArray frame(const QString& word, const QString& status, const QString& count,
                            const QString& payload);
    static QByteArray frame(const QString& word, const QString& status = QStringLiteral("00"), long count = 0,
                            const QString& payload = QString());
    static Action reply(const QByteArray& bytes, int delayMs = 0);
    // The bytes cut at the given offsets, one write per piece.
    static Action split(const QByteArray& bytes, const QList<int>& offsets);
    // The bytes cut inside the first double-byte character.
    static Action splitInsideCharacter(const QByteArray& bytes);
    static Action silent();
    static Action close(int delayMs = 0);
    // A record-set payload: header, optional type record, rows, optional trailer.
    static QString recordSet(const QStringList& header, const QList<QStringList>& rows, QChar sep,
                             const QString& types = QString(), int trailer = -1);

signals:
    void requestReceived(const TestAgent::Request& request);

private:
    void onNewConnection();
    void onReadyRead();
    void handle(const Request& req);
    void perform(const Action& action);
    Action answerFromStore(const Request& req);

    QTcpServer* m_server = nullptr;
    QTcpSocket* m_client = nullptr;
    QByteArray m_buf;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_password = QStringLiteral("7249");
    QString m_loginPayload = QStringLiteral("SQL5.2_IDMENU");
    QChar m_sep = QLatin1Char(';');
    QString m_dbName;
    QList<QPair<QString, Action>> m_queue;
    QList<QPair<QString, Action>> m_always;
};
