// A stand-in for the remote-desktop viewer: appends one JSON line to the
// file named by TOV_VIEWER_RECORD with its arguments, its standard input
// and the bytes of the file named after "-passwd".
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    }
    QFile out(qEnvironmentVariable("TOV_VIEWER_RECORD"));
    if (out.open(QIODevice::Append))
        out.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    return 0;
}
