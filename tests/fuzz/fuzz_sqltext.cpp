// Dates, numbers and SQL literals: any text through the date recognition,
// the date boxes' conversions, the agent's number reader and Quot.
#include "FuzzSupport.h"
#include "app/Globals.h"
#include "core/SqlText.h"
#include "remote/AgentProtocol.h"

#include <QDateTime>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::utf8(data, size);

    QDateTime dt;
    bool hasTime = false;
    if (ParseDateText(text, &dt, &hasTime))
        FUZZ_CHECK(dt.isValid());
    for (const char* calendar : {"YYYY/MM/DD", "CC/MM/DD", "YYYYMMDD"}) {
        gCalendar = QString::fromLatin1(calendar);
        dateAddSep(text);
        DBDateDisp(text);
        DBDateDisp(text, QStringLiteral("yyyy-MM-dd"));
        DBDateSave(text);
    }
    const QString literal = QuotDate(text);
    FUZZ_CHECK(literal == QLatin1String("NULL") || !literal.contains(QLatin1Char(';')));

    const double n = Agent::ReadNumber(text);
    const long whole = Agent::ReadWholeNumber(text);
    FUZZ_CHECK(std::isnan(n) || whole == 0 || std::fabs(double(whole) - n) <= 0.5 + 1e-9 * std::fabs(n));
    FUZZ_CHECK(whole >= -2147483648L && whole <= 2147483647L);

    // Quot cannot be broken out of: one quote at each end, every quote
    // inside doubled, and the inside read back is the text (outer blanks
    // dropped).
    const QString q = Quot(text);
    FUZZ_CHECK(q.size() >= 2 && q.startsWith(QLatin1Char('\'')) && q.endsWith(QLatin1Char('\'')));
    const QString inside = q.mid(1, q.size() - 2);
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside.at(i) == QLatin1Char('\'')) {
            FUZZ_CHECK(i + 1 < inside.size() && inside.at(i + 1) == QLatin1Char('\''));
            ++i;
        }
    }
    QString back = inside;
    back.replace(QStringLiteral("''"), QStringLiteral("'"));
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    FUZZ_CHECK(back == text.mid(b, e - b));
    return 0;
}
