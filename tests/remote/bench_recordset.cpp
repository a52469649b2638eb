// Decoding a large record-set reply: 100,000 rows of 10 columns (about
// 10 MB of code page 950 with Chinese text) from the received bytes into
// the result grid, the path a SELECT reply takes. Prints MB per second.
#include "app/Cp950.h"
#include "core/GridModel.h"
#include "remote/AgentGrid.h"
#include "remote/AgentProtocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = 100000, cols = 10;
    const QChar sep(30);

    QStringList records;
    records.reserve(rows + 3);
    QStringList header;
    for (int c = 0; c < cols; ++c)
        header << QStringLiteral("欄位%1").arg(c);
    records << header.join(QLatin1Char('\t'));
    records << QStringLiteral("DBType_C\tC\tN\tD\tC\tC\tN\tC\tC\tC");
    for (int r = 0; r < rows; ++r) {
        records << QStringLiteral("店%1\t台北市中山區\t%2\t2024/01/%3\t測試資料\tPOS%4\t%5.50\t備註說明文字與門市地址\tABCDEFGHIJ\t許功蓋")
                       .arg(r).arg(r * 7).arg(r % 28 + 1, 2, 10, QLatin1Char('0')).arg(r % 100).arg(r % 1000);
    }
    records << QStringLiteral("RECORD_%1").arg(rows);
    const QByteArray bytes = Cp950::encode(QStringLiteral("    Select00") + QString::number(rows).rightJustified(6, QLatin1Char('0'))
                                           + records.join(sep))
        + QByteArray(1, Agent::kETX);
    const double mb = bytes.size() / (1024.0 * 1024.0);

    GridModel grid;
    QElapsedTimer t;
    t.start();
    QByteArray buffer = bytes;
    QByteArray frame;
    const bool cut = Agent::CutFrame(buffer, &frame);
    const Agent::Reply reply = Agent::ReadReply(Agent::DecodeFrame(frame));
    const Agent::RecordSet rs = Agent::DecodeRecordSet(reply.payload, sep);
    Agent::FillRecordSet(grid, rs, reply.wordUpper());
    const qint64 ms = std::max<qint64>(1, t.elapsed());

    const bool ok = cut && buffer.isEmpty() && grid.rows() == rows + 1 && grid.cols() == cols
        && grid.textMatrix(rows, 9) == QStringLiteral("許功蓋") && grid.tag() == QLatin1String("HAVETYPE")
        && Agent::RecordSetMessage(reply.wordUpper(), rs) == QStringLiteral("資料筆數：%1").arg(rows);
    std::printf("record-set reply: %.1f MB, %d rows x %d columns into the grid in %lld ms: %.1f MB/s%s\n", mb, rows,
                cols, static_cast<long long>(ms), mb * 1000.0 / ms, ok ? "" : " (WRONG RESULT)");
    return ok ? 0 : 1;
}
