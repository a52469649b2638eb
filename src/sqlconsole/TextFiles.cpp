/*
 * Converts text to and from file bytes and reads, replaces or appends to files with them. Errors
 * while opening, reading or writing go through fail, which sets Err() even when the caller passes
 * no failure pointer. A false result with an empty *failure means there was nothing to do, such as
 * a missing file or an empty text.
 */
#include "sqlconsole/TextFiles.h"

#include "app/Cp950.h"
#include "core/Err.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void fail(QString* failure, const QString& why)
{
    Err().raise(75, why); // path/file access error
    if (failure)
        *failure = why;
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    return Cp950::decodeFile(bytes);
}

QByteArray EncodeTextFile(const QString& text)
{
    bool fits = false;
    const QByteArray bytes = Cp950::encode(text, &fits);
    // Code page 950 bytes that would read back as UTF-8 are written as UTF-8 too.
    if (fits && Cp950::decodeFile(bytes) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool LoadText(const QString& fileName, QString& text, QString* failure)
{
    if (failure)
        failure->clear();
    const QFileInfo info(fileName);
    // A folder counts as missing too, and neither case raises an error.
    if (fileName.isEmpty() || !info.exists() || !info.isFile())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(failure, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before an error, so only this check tells a cut-off read
    // from a whole one.
    if (f.error() != QFileDevice::NoError) {
        fail(failure, f.errorString());
        return false;
    }
    const QString all = DecodeTextFile(bytes);

    // The caller's text is replaced only from here on, after the whole file has been read.
    text.clear();
    text.reserve(all.size() + 16);
    qsizetype start = 0;
    const qsizetype n = all.size();
    // For "A\rB\r\nC" the CR at 1 gives "A" and sets start to 2; the CR at 3 gives "B", skips its
    // LF and sets start to 5; the rest, "C", is added below.
    for (qsizetype i = 0; i < n; ++i) {
        if (all.at(i) != QLatin1Char('\r'))
            continue;
        text += QStringView(all).mid(start, i - start);
        text += QLatin1String("\r\n");
        if (i + 1 < n && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A file that ends in a line end has start equal to n here, so no blank line is added.
    if (start < n) {
        text += QStringView(all).mid(start);
        text += QLatin1String("\r\n");
    }
    return true;
}

bool SaveText(const QString& fileName, const QString& text, QString* failure)
{
    if (failure)
        failure->clear();
    if (fileName.isEmpty() || text.isEmpty())
        return false;
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        fail(failure, f.errorString());
        return false;
    }
    const QByteArray bytes = EncodeTextFile(text + QLatin1String("\r\n"));
    if (f.write(bytes) != bytes.size()) {
        // The reason is taken before cancelWriting, since later calls on the file may change it.
        const QString why = f.errorString();
        f.cancelWriting();
        fail(failure, why);
        return false;
    }
    // The old file is replaced only by this commit, so it can still fail after a full write.
    if (!f.commit()) {
        fail(failure, f.errorString());
        return false;
    }
    return true;
}

bool AppendToFile(const QString& fileName, const QByteArray& bytes, QString* failure)
{
    if (failure)
        failure->clear();
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        fail(failure, f.errorString());
        return false;
    }
    const qint64 before = f.size();
    const qint64 written = f.write(bytes);
    // Qt buffers writes, so a full disk may show only on the flush. If 40 of 60 bytes reach a file
    // of 100, the resize below cuts it back to 100.
    const bool flushed = f.flush();
    if (written != bytes.size() || !flushed) {
        const QString why = f.errorString();
        f.resize(before);
        f.close();
        fail(failure, why);
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        fail(failure, f.errorString());
        return false;
    }
    return true;
}
