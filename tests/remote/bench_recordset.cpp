// A large record-set reply: 100,000 rows of 10 columns of code page 950
// text with Chinese, from the received frame bytes into the result grid, the
// path a SELECT reply takes. Next to it, in the same run, the C library's
// iconv converting the same bytes from code page 950 to UTF-8; the figure
// that matters is the ratio. Also the grid's bytes per row and the peak
// memory of the fill against the reply's size.
#include "app/Cp950.h"
#include "core/GridModel.h"
#include "remote/AgentGrid.h"
#include "remote/AgentProtocol.h"
#include "remote/AgentSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <iconv.h>
#include <malloc.h>
#include <vector>

namespace {

// Resident and peak resident memory in bytes (VmRSS, VmHWM).
qint64 statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double iconvMs(const QByteArray& bytes, int runs, size_t* outBytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP950");
    if (cd == iconv_t(-1))
        return -1;
    std::vector<char> out(size_t(bytes.size()) * 3 + 16);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char* o = out.data();
        size_t oLeft = out.size();
        QElapsedTimer t;
        t.start();
        iconv(cd, &in, &inLeft, &o, &oLeft);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        *outBytes = out.size() - oLeft;
    }
    iconv_close(cd);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = 100000, cols = 10;
    const char sep = 30;

    // The frame is put together from pieces encoded once, so building it
    // costs no more memory than the frame itself.
    const QByteArray city = Cp950::encode(QStringLiteral("台北市中山區"));
    const QByteArray testData = Cp950::encode(QStringLiteral("測試資料"));
    const QByteArray remark = Cp950::encode(QStringLiteral("備註說明文字與門市地址"));
    const QByteArray names = Cp950::encode(QStringLiteral("許功蓋"));
    const QByteArray store = Cp950::encode(QStringLiteral("店"));
    QByteArray frame;
    frame.reserve(rows * 80 + 1024);
    frame += "    Select00" + QByteArray::number(rows).rightJustified(6, '0');
    for (int c = 0; c < cols; ++c)
        frame += (c ? "\t" : "") + Cp950::encode(QStringLiteral("欄位%1").arg(c));
    frame += sep;
    frame += "DBType_C\tC\tN\tD\tC\tC\tN\tC\tC\tC";
    for (int r = 0; r < rows; ++r) {
        frame += sep;
        frame += store + QByteArray::number(r) + '\t' + city + '\t' + QByteArray::number(r * 7) + "\t2024/01/"
            + QByteArray::number(r % 28 + 1).rightJustified(2, '0') + '\t' + testData + "\tPOS"
            + QByteArray::number(r % 100) + '\t' + QByteArray::number(r % 1000) + ".50\t" + remark
            + "\tABCDEFGHIJ\t" + names;
    }
    frame += sep;
    frame += "RECORD_" + QByteArray::number(rows);
    const QByteArray wire = frame + Agent::kETX;
    const double mb = wire.size() / (1024.0 * 1024.0);
    const double utf16Bytes = 2.0 * Cp950::decode(frame).size();

    size_t utf8Size = 0;
    const double iconvTime = iconvMs(frame, 10, &utf8Size);

    // The reply path, best of a few runs into a fresh grid each time; the
    // memory figures come from the first run.
    double best = 1e9, first = 0;
    double gridPerRow = 0, peakRatio = 0;
    bool ok = true;
    for (int run = 0; run < 5; ++run) {
        auto grid = std::make_unique<GridModel>();
        AgentSession session;
        session.setResultGrid(grid.get());
        session.setRecordSeparator(QChar(sep));
        // A buffer of its own, as the socket's is.
        QByteArray buffer(wire.constData(), wire.size());
        malloc_trim(0);
        const size_t heapBefore = heapInUse();
        const qint64 rssBefore = statusKb("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        QByteArray frameBytes;
        const bool handled = Agent::CutFrame(buffer, &frameBytes) && session.ProcessFrame(frameBytes);
        const double ms = t.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        if (run == 0) {
            first = ms;
            gridPerRow = double(heapInUse() - heapBefore) / rows;
            peakRatio = (statusKb("VmHWM:") - rssBefore) * 1024.0 / wire.size();
        }
        ok = ok && handled && grid->rows() == rows + 1 && grid->cols() == cols
            && grid->textMatrix(rows, 9) == QStringLiteral("許功蓋") && grid->textMatrix(rows, 0) == QStringLiteral("店%1").arg(rows - 1)
            && grid->tag() == QLatin1String("HAVETYPE") && session.retMsg() == QStringLiteral("資料筆數：%1").arg(rows);
    }

    std::printf("record-set reply: %.1f MB, %d rows x %d columns, bytes to filled grid: %.1f ms (best of 5; first %.1f ms)%s\n",
                mb, rows, cols, best, first, ok ? "" : " (WRONG RESULT)");
    std::printf("  iconv(3) CP950 -> UTF-8 on the same bytes: %.1f ms (best of 10); ratio %.2fx\n", iconvTime,
                iconvTime > 0 ? best / iconvTime : 0.0);
    std::printf("  grid: %.0f bytes per row (%.0f bytes per row on the wire, %.0f as UTF-16): %.2fx the UTF-16 size\n",
                gridPerRow, double(wire.size()) / rows, utf16Bytes / rows, gridPerRow * rows / utf16Bytes);
    std::printf("  peak memory of the fill: %.1fx the reply\n", peakRatio);
    return ok ? 0 : 1;
}
