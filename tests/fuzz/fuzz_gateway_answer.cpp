// The SMS gateway's answer body: read as a whole number, the first one in
// it, or failure. A body that reads as done (0) holds a "0" not led by
// another digit.
#include "FuzzSupport.h"
#include "service/SmsGateway.h"

#include <QRegularExpression>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = Fuzz::bytes(data, std::min<size_t>(size, HttpSmsGateway::kMaxAnswerBytes));
    const int result = HttpSmsGateway::resultOf(body);
    if (result == 0)
        FUZZ_CHECK(body.contains('0'));
    if (!body.isEmpty() && !QString::fromUtf8(body).contains(QRegularExpression(QStringLiteral("\\d"))))
        FUZZ_CHECK(result == -1);
    return 0;
}
