// Lays out a 1,000-page table report the way the list reports draw it
// (heading, shaded column titles, one appended row per record, page stamps)
// and writes it to PDF; prints the pages and rows per second of each step.
#include "ScriptedUi.h"
#include "app/Globals.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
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
    while (v->PageCount() < 1000) {
        const QString line = QStringLiteral("S%1|新光三越百貨|台北信義店第%2分店|POS|發票機無法列印, 已更換色帶|2024/05/%3|王小明;")
                                 .arg(row, 8, 10, QLatin1Char('0'))
                                 .arg(row % 50)
                                 .arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
        v->AddTable(format, titles, line, 65535, 0, true);
        f.AddFGLine(line);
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
    return pages >= 1000 ? 0 : 1;
}
