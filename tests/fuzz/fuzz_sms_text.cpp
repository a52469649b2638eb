// The SMS text: cut into pieces and shown in the send log. The pieces put
// back together are the text, none is longer than a piece may be, the
// shown text cuts into as many pieces of the same lengths, and a web-query
// login link built from any account and password shows no character of
// the password.
#include "FuzzSupport.h"
#include "console/MqUsers.h"
#include "service/SmsText.h"
#include "service/TextPieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::utf8(data, size);
    const QStringList pieces = SmsText::pieces(text);
    FUZZ_CHECK(pieces.join(QString()) == text);
    for (const QString& p : pieces)
        FUZZ_CHECK(CharCount(p) <= SmsText::kPieceLength && !p.isEmpty());
    const QString shown = SmsText::forLog(text);
    FUZZ_CHECK(CharCount(shown) == CharCount(text));
    const QStringList shownPieces = SmsText::pieces(shown);
    FUZZ_CHECK(shownPieces.size() == pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        FUZZ_CHECK(CharCount(shownPieces.at(i)) == CharCount(pieces.at(i)));

    // The input split at its first NUL into account and password.
    const qsizetype cut = text.indexOf(QChar(0));
    const QString account = cut < 0 ? text : text.left(cut);
    const QString password = cut < 0 ? QString() : text.mid(cut + 1);
    const QString link = MqUsers::loginLink(QStringLiteral("mq"), account, password);
    const QString message = link + QStringLiteral("\r\n<王傳>");
    const qsizetype p = link.indexOf(QStringLiteral("&p="));
    FUZZ_CHECK(p > 0);
    FUZZ_CHECK(SmsText::forLog(message)
               == link.left(p + 3) + QString(link.size() - p - 3, QLatin1Char('*')) + QStringLiteral("\r\n<王傳>"));
    return 0;
}
