// Agent frames and record sets: the bytes a store agent sends, cut into
// frames and decoded as every kind of reply; and request frames built from
// any text.
#include "FuzzSupport.h"
#include "app/Cp950.h"
#include "remote/AgentProtocol.h"

using namespace Agent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);

    // Cutting keeps every byte: the frames, each with its Chr(3) back, and
    // the rest give the input again; no frame and no rest holds a Chr(3).
    QByteArray buffer = input;
    QList<QByteArray> frames;
    QByteArray joined;
    for (QByteArray f; CutFrame(buffer, &f);) {
        FUZZ_CHECK(!f.contains(kETX));
        joined += f + kETX;
        frames << f;
    }
    FUZZ_CHECK(!buffer.contains(kETX));
    FUZZ_CHECK(joined + buffer == input);

    for (const QByteArray& f : frames) {
        const QString frame = DecodeFrame(f);
        FUZZ_CHECK(frame == Cp950::decodeWithCodec(f));
        const Reply reply = ReadReply(frame);
        const QChar separators[] = {QLatin1Char(';'), QChar(30), frame.isEmpty() ? QLatin1Char('|') : frame.back()};
        for (QChar sep : separators) {
            // The session decodes only what fits; what fits decodes into
            // no more cells than counted.
            constexpr qint64 kLimit = 1000000;
            if (!RecordSetFits(reply.payload, sep, kLimit))
                continue;
            const RecordSet rs = DecodeRecordSet(reply.payload, sep);
            qint64 cells = 0;
            for (const QStringList& row : rs.rows) {
                FUZZ_CHECK(row.size() == rs.columns);
                cells += row.size();
            }
            FUZZ_CHECK(cells <= RecordSetCells(reply.payload, sep));
            // The one-pass reader of the frame's bytes refuses what the text's
            // count refuses and cuts the rest as the text.
            const QString fText = Cp950::decodeWithCodec(f);
            bool refused = false;
            const RecordSet fromBytes = DecodeRecordSetBytes(f, sep, kLimit, &refused);
            FUZZ_CHECK(refused == !RecordSetFits(fText, sep, kLimit));
            if (!refused) {
                const RecordSet fromText = DecodeRecordSet(fText, sep);
                FUZZ_CHECK(fromBytes.rows.size() == fromText.rows.size() && fromBytes.columns == fromText.columns
                           && fromBytes.types == fromText.types && fromBytes.trailer == fromText.trailer);
                for (qsizetype r = 0; r < fromBytes.rows.size(); ++r)
                    FUZZ_CHECK(fromBytes.rows[r] == fromText.rows[r]);
            }
            FUZZ_CHECK(rs.types.isEmpty() || rs.types.size() == rs.columns);
            RecordSetMessage(reply.wordUpper(), rs);
            if (RecordSetCells(reply.payload, sep, 4) > kLimit)
                continue;
            const RecordSet files = DecodeFileList(reply.payload, sep);
            for (const QStringList& row : files.rows)
                FUZZ_CHECK(row.size() == files.columns);
            DecodeTableList(reply.payload, sep);
        }
        ReadLogin(reply.payload);
        PlainReplyMessage(reply.wordUpper(), reply, true);
    }

    // A request frame holds exactly one Chr(3), its last byte, whatever the
    // text; a text that cannot be framed gives no bytes.
    const QString text = QString::fromUtf8(input);
    FrameError error = FrameError::None;
    const QByteArray request
        = ComposeFrame(QStringLiteral("POS"), QStringLiteral("Select"), QStringLiteral("01"), text, &error);
    if (error == FrameError::None) {
        FUZZ_CHECK(request.count(kETX) == 1);
        FUZZ_CHECK(request.endsWith(kETX));
    } else {
        FUZZ_CHECK(request.isEmpty());
    }
    const CommandPlan plan = PlanCommand(text, QStringLiteral("5.1"));
    if (plan.outcome == CommandPlan::Send) {
        const QByteArray planned
            = ComposeFrame(QStringLiteral("POS"), plan.wireWord, QStringLiteral("01"), plan.text, &error);
        FUZZ_CHECK(error != FrameError::None || planned.count(kETX) == 1);
    }
    return 0;
}
