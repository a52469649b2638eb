// The sample workbook reader: any bytes as Report.xlsx. A sample taken
// gives a workbook that is itself a sound sample; a refused one writes
// nothing.
#include "FuzzSupport.h"
#include "printing/XlsxExport.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("Report.xlsx"));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    const QString again = dir.filePath(QStringLiteral("again.xlsx"));
    QFile::remove(out);
    QFile::remove(again);
    {
        QFile f(sample);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const QList<QStringList> rows{{QStringLiteral("S001"), QStringLiteral("新光 <&>")},
                                  {QString(), QStringLiteral("x")}};
    QString error;
    bool badSample = false;
    if (Xlsx::appendToSample(sample, out, rows, 2, &error, &badSample)) {
        FUZZ_CHECK(Xlsx::appendToSample(out, again, rows, 2, &error, &badSample));
    } else {
        FUZZ_CHECK(!QFile::exists(out));
    }
    return 0;
}
