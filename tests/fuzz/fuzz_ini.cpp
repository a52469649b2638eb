// The settings file reader and the one rule for reading text files: any
// bytes as an INI file, and the text read saved and read again.
#include "FuzzSupport.h"
#include "app/Cp950.h"
#include "app/IniFile.h"
#include "sqlconsole/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = Cp950::decodeFile(input);
    FUZZ_CHECK(!text.startsWith(QChar(0xFEFF)) || input.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"));

    // A key the file names itself (the first "=" line), and the usual ones.
    QString key = QStringLiteral("GCNT");
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0)
        key = text.left(eq).section(QLatin1Char('\n'), -1).trimmed();
    for (const QString& section : {QStringLiteral("PARAM"), QStringLiteral("SYSTEM")}) {
        for (const QString& k : {key, QStringLiteral("GCNT")}) {
            const QString value = IniFile::lookup(text, section, k);
            FUZZ_CHECK(Cp950::encode(value).size() <= 255);
            FUZZ_CHECK(IniFile::cutToBytes(value) == value);
        }
    }

    // Whatever was read is saved so that it reads back the same.
    FUZZ_CHECK(DecodeTextFile(EncodeTextFile(text)) == text);
    return 0;
}
