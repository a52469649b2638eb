// The SQL console's text rules and Macro.csv: any bytes as a macro file and
// as a typed statement or script.
#include "FuzzSupport.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlText.h"
#include "sqlconsole/TextFiles.h"

static bool sameMacros(const SqlMacros& a, const SqlMacros& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).name != b.at(i).name || a.at(i).text != b.at(i).text)
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeTextFile(Fuzz::bytes(data, size));

    // Macro.csv: what was read is written and read back the same, the
    // refused lines too, refused again with their texts (a file whose first
    // macro is the header's text loses it on the way).
    MacroFileLines refused;
    const SqlMacros macros = ParseMacroCsv(text, &refused);
    MacroFileLines refusedAgain;
    const SqlMacros again = ParseMacroCsv(DecodeTextFile(FormatMacroCsv(macros, refused)), &refusedAgain);
    if (macros.isEmpty() || macros.first().name != QStringLiteral("巨集名稱")) {
        FUZZ_CHECK(sameMacros(macros, again));
        FUZZ_CHECK(refused.size() == refusedAgain.size());
        for (qsizetype i = 0; i < refused.size() && i < refusedAgain.size(); ++i)
            FUZZ_CHECK(refused.at(i).text == refusedAgain.at(i).text);
    }

    // The text as typed, expanded with the macros it brought and with a
    // fixed set; an expansion stays within its limit.
    const SqlMacros fixed{
        {"[T1]", "SELECT * FROM CUSTDATA"}, {"[W]", "WHERE [K]"}, {"[K]", "RNO = 1"}, {"[A]", "x [A]"}};
    for (const SqlMacros& set : {macros, fixed}) {
        QString error;
        const QString out = CheckMacro(text, set, &error);
        FUZZ_CHECK(out.size() <= 1000000 + 1000000);
        FUZZ_CHECK(error.isEmpty() || out.isEmpty());
    }

    QString line = text;
    CheckSQL(line);
    FUZZ_CHECK(!line.contains(QLatin1String("\r\n")));
    for (const QString& statement : SplitScript(text)) {
        FUZZ_CHECK(!statement.isEmpty());
        FUZZ_CHECK(!IsGoLine(statement));
        BatchWordOf(statement);
    }
    IsUpdateKeyword(text);
    return 0;
}
