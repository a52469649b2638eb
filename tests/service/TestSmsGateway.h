#pragma once
// A stand-in SMS gateway on loopback: an HTTP server that records every
// request (number and text from the query or the form body) and answers
// each from a script: a body, an HTTP error, a dropped connection or
// nothing at all.
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class TestSmsGateway : public QObject {
    Q_OBJECT
public:
    enum class Kind { Body, HttpError, Drop, Silent };
    struct Answer {
        Kind kind = Kind::Body;
        QByteArray body = "0";
    };
    struct Request {
        QString method;
        QString path;
        QString number;
        QString text;
        QString password;
    };

    TestSmsGateway();
    quint16 port() const { return m_server.serverPort(); }
    // Answers in order; when they run out, "0".
    QList<Answer> script;
    QList<Request> requests;

private:
    void serve(QTcpSocket* s, const QByteArray& head, const QByteArray& body);
    QTcpServer m_server;
};
