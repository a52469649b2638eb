// A stand-in for ping, ftp and the remote-desktop viewer: appends one JSON
// line to the file named by TOV_STANDIN_RECORD with its arguments, its
// standard input, and the bytes and permissions of the file named after
// "-passwd" (while it runs); prints a line; waits TOV_STANDIN_SLEEP_MS.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QJsonArray args;
    QString passwd;
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
        if (QByteArray(argv[i]) == "-passwd" && i + 1 < argc)
            passwd = QString::fromLocal8Bit(argv[i + 1]);
    }
    QFile in;
    QByteArray input;
    if (in.open(stdin, QIODevice::ReadOnly))
        input = in.readAll();
    QJsonObject o;
    o["args"] = args;
    o["stdin"] = QString::fromUtf8(input);
    if (!passwd.isEmpty()) {
        QFile f(passwd);
        if (f.open(QIODevice::ReadOnly))
            o["passwd"] = QString::fromLatin1(f.readAll().toHex());
        o["passwdPerms"] = int(QFileInfo(passwd).permissions());
        o["dirPerms"] = int(QFileInfo(QFileInfo(passwd).absolutePath()).permissions());
        o["dir"] = QFileInfo(passwd).absolutePath();
    }
    const QString out = qEnvironmentVariable("TOV_STANDIN_RECORD");
    if (!out.isEmpty()) {
        QFile f(out);
        if (f.open(QIODevice::Append))
            f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    }
    std::printf("standin ran with %d arguments\n", argc - 1);
    std::fflush(stdout);
    const int sleepMs = qEnvironmentVariableIntValue("TOV_STANDIN_SLEEP_MS");
    if (sleepMs > 0)
        QThread::msleep(sleepMs);
    return 0;
}
