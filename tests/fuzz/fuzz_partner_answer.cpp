// The partner test's answer: any bytes, in arrivals the input cuts. The
// reader never keeps more than its bound, a frame is what came before the
// first Chr(3) since the last frame (code and text read from it), and an
// answer past the bound is given up whole.
#include "FuzzSupport.h"
#include "app/Cp950.h"
#include "remote/KduTest.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Reader = KduTest::FrameReader;
    Reader reader;
    QByteArray since; // bytes fed since the last frame or give-up
    size_t at = 0;
    while (at < size) {
        // Each arrival is led by a byte: its length, or with the high bit a
        // run of filler large enough to reach the bound in a few arrivals.
        const uint8_t lead = data[at++];
        QByteArray bytes;
        if (lead & 0x80) {
            bytes = QByteArray(qsizetype(lead & 0x7f) * 16 * 1024, 'x');
        } else {
            const size_t len = std::min<size_t>(lead, size - at);
            bytes = Fuzz::bytes(data + at, len);
            at += len;
        }
        const qsizetype etx = bytes.indexOf('\x03');
        const bool over = since.size() + (etx < 0 ? bytes.size() : etx) > Reader::kMaxReplyBytes;
        const Reader::Fed fed = reader.feed(bytes);
        if (over) {
            FUZZ_CHECK(fed == Reader::Fed::TooLong);
            since.clear();
        } else if (etx < 0) {
            FUZZ_CHECK(fed == Reader::Fed::Partial);
            since += bytes;
        } else {
            FUZZ_CHECK(fed == Reader::Fed::Frame);
            const QString frame = Cp950::decode(since + bytes.left(etx));
            FUZZ_CHECK(reader.text() == frame.mid(2));
            FUZZ_CHECK(reader.code() == frame.mid(2, 2));
            since.clear();
        }
        FUZZ_CHECK(reader.partialBytes() == since.size());
        FUZZ_CHECK(reader.partialBytes() <= Reader::kMaxReplyBytes);
    }
    return 0;
}
