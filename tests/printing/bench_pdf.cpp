// Lays out a 1,000-page table report the way the list reports draw it
// (heading, shaded column titles, one appended row per record, page stamps)
// and writes it to PDF; prints the pages and rows per second of each step.
// When LibreOffice is installed (soffice on the path), the same table is
// converted to PDF by it in the same run and both times and their ratio are
// printed; without it, the benchmark says so.
#include "ScriptedUi.h"
#include "app/Globals.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ScriptedUi ui;
    gCustName = QStringLiteral("澄岳系統股份有限公司");
    QTemporaryDir dir;
    frmPrint f;
    f.ResetPage(7);
    f.fvHeader = QStringLiteral("客服記錄表");
    ReportPrinter* v = f.vsp;
    const QString format = QStringLiteral("<1200|<1300|<2500|<600|<2200|^1200|<800;");
    const QString titles = QStringLiteral("客服單號|客戶名|分店名|系統|問題類型|完成日期|人員;");

    QElapsedTimer t;
    t.start();
    v->setOrientation(0);
    v->StartDoc();
    v->setTableSep(QStringLiteral("|;"));
    v->setTextAlign(7);
    v->AddTable(format, QString(), titles, 0, 65535, true);
    int row = 0;
    QByteArray csv = titles.chopped(1).replace(QLatin1Char('|'), QLatin1Char(',')).toUtf8() + "\n";
    while (v->PageCount() < 1000) {
        const QString line
            = QStringLiteral("S%1|新光三越百貨|台北信義店第%2分店|POS|發票機無法列印, 已更換色帶|2024/05/%3|王小明;")
                  .arg(row, 8, 10, QLatin1Char('0'))
                  .arg(row % 50)
                  .arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
        v->AddTable(format, titles, line, 65535, 0, true);
        f.AddFGLine(line);
        csv += '"'
            + line.chopped(1)
                  .replace(QLatin1Char('"'), QStringLiteral("\"\""))
                  .replace(QLatin1Char('|'), QStringLiteral("\",\""))
                  .toUtf8()
            + "\"\n";
        ++row;
    }
    v->EndDoc();
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const int pages = v->PageCount();

    t.restart();
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    QString error;
    if (!v->writePdf(pdf, 0, 0, &error)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
        return 1;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;
    std::printf("table report: %d rows on %d pages\n", row, pages);
    std::printf("layout and stamps: %.0f ms, %.0f pages/s, %.0f rows/s\n", layoutMs, pages * 1000.0 / layoutMs,
                row * 1000.0 / layoutMs);
    std::printf("PDF written: %.0f ms, %.0f pages/s, %.0f rows/s, %.1f MB\n", pdfMs, pages * 1000.0 / pdfMs,
                row * 1000.0 / pdfMs, QFileInfo(pdf).size() / 1048576.0);
    std::printf("overall: %.0f ms, %.0f pages/s, %.0f rows/s\n", layoutMs + pdfMs, pages * 1000.0 / (layoutMs + pdfMs),
                row * 1000.0 / (layoutMs + pdfMs));

    // LibreOffice converting the same table (as a CSV file) to PDF.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice: soffice is not installed, no reference time\n");
        return pages >= 1000 ? 0 : 1;
    }
    const QString csvPath = dir.filePath(QStringLiteral("table.csv"));
    QFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size())
        return 1;
    out.close();
    QProcess lo;
    t.restart();
    lo.start(soffice,
             {QStringLiteral("--headless"),
              QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo")),
              QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
              dir.filePath(QStringLiteral("lo-out")), csvPath});
    const bool done = lo.waitForFinished(300000) && lo.exitCode() == 0;
    const double loMs = t.nsecsElapsed() / 1e6;
    const QString loPdf = dir.filePath(QStringLiteral("lo-out/table.pdf"));
    if (!done || !QFileInfo::exists(loPdf)) {
        std::printf("LibreOffice: the conversion failed\n");
        return 1;
    }
    std::printf("LibreOffice converting the same table: %.0f ms, %.1f MB; the program is %.1fx faster\n", loMs,
                QFileInfo(loPdf).size() / 1048576.0, loMs / (layoutMs + pdfMs));
    return pages >= 1000 ? 0 : 1;
}
