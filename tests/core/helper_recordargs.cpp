// A stand-in for a started program: writes its arguments (one JSON array)
// to the file named by TOV_RECORD_ARGS, waits TOV_RECORD_SLEEP_MS
// milliseconds and ends with the exit code TOV_RECORD_EXIT.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

int main(int argc, char** argv)
{
    QJsonArray args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QString out = qEnvironmentVariable("TOV_RECORD_ARGS");
    if (!out.isEmpty()) {
        QFile f(out);
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(args).toJson(QJsonDocument::Compact));
    }
    const int sleepMs = qEnvironmentVariableIntValue("TOV_RECORD_SLEEP_MS");
    if (sleepMs > 0)
        QThread::msleep(sleepMs);
    return qEnvironmentVariableIntValue("TOV_RECORD_EXIT");
}
