// The session's receive path: any bytes, cut into chunks the input itself
// chooses, as they would come from a store's socket, with no request in
// flight. Every complete frame is read and nothing else is lost: what stays
// buffered is exactly what follows the last Chr(3), unless the input passed
// the limit and the connection was closed with the buffer emptied.
#include "FuzzSupport.h"
#include "app/Globals.h"
#include "core/GridModel.h"
#include "remote/AgentSession.h"

#include <QTemporaryDir>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ensureApp();
    static QTemporaryDir dir;
    gIniFile = dir.filePath(QStringLiteral("TOV.INI"));
    gLogFile = dir.filePath(QStringLiteral("TOV.LOG"));
    gErrFile = dir.filePath(QStringLiteral("TOV.ERR"));

    GridModel sql, log;
    AgentSession session;
    session.setSqlGrid(&sql);
    session.setLogGrid(&log);
    session.setSystemCode(QStringLiteral("QJ62"));

    // The first byte picks the record separator, then each chunk is led by
    // its length byte.
    if (size == 0)
        return 0;
    session.setRecordSeparator(data[0] % 2 ? QLatin1Char(';') : QChar(30));
    QByteArray all;
    size_t at = 1;
    bool open = true;
    while (at < size && open) {
        const size_t want = size_t(data[at]) + 1;
        ++at;
        const size_t len = std::min(want, size - at);
        const QByteArray chunk = Fuzz::bytes(data + at, len);
        at += len;
        all += chunk;
        open = session.takeBytes(chunk);
        if (want % 3 == 0) // sometimes frames are read between chunks
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (open) {
        const qsizetype tail = all.size() - (all.lastIndexOf('\x03') + 1);
        FUZZ_CHECK(session.pendingBytes() == tail);
    } else {
        FUZZ_CHECK(session.pendingBytes() == 0);
    }
    return 0;
}
