// Connection texts and the command log's FTP line: any text parsed, and
// masked so that no password is left to read.
#include "FuzzSupport.h"
#include "core/ConnText.h"
#include "remote/CommandLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ensureApp();
    const QString text = Fuzz::utf8(data, size);
    ConnTextInfo info;
    QString error;
    ParseConnText(text, &info, &error);

    const QString masked = MaskConnText(text);
    for (const char* key : {"PWD", "Password", "Jet OLEDB:Database Password", "Jet OLEDB:New Database Password"}) {
        const QString value = ConnTextValue(masked, QString::fromLatin1(key));
        FUZZ_CHECK(value.isEmpty() || value == QLatin1String("****"));
    }
    FUZZ_CHECK(MaskConnText(masked) == masked);

    // The FTP password is the sixth field, whatever it holds.
    const QString ftp = QStringLiteral("FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , ");
    FUZZ_CHECK(CommandLog::ShownStatement(ftp + text) == ftp + QStringLiteral("****"));
    return 0;
}
