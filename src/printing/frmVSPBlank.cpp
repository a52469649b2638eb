/*
 * Previews plain reports and saves their mirrored rows as an Excel workbook. ResetPage prepares
 * the engine and the mirror grid; when the document ends, footer adds the print time and page
 * numbers if FOOTER_PAGENO is on. The save button turns the grid into rows of text and passes them
 * to the Xlsx functions, filling the sample workbook if there is one and writing a new workbook
 * otherwise. Failures come back as a reason and a row index, which decide the message shown.
 */
#include "printing/frmVSPBlank.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "printing/ReportPrinter.h"
#include "printing/XlsxExport.h"
#include "printing/frmPrint.h"
#include "dialogs/MainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>

frmVSPBlank* frmVSPBlank::instance()
{
    // Becomes null when the form is deleted with its parent, and the next call then creates a new
    // one.
    static QPointer<frmVSPBlank> shared;
    if (!shared)
        shared = new frmVSPBlank(gMainForm);
    return shared;
}

frmVSPBlank::frmVSPBlank(QWidget* parent)
    : PreviewForm(QStringLiteral("frmVSPBlank"), Mirror | ExcelSave, parent)
{
    setObjectName(QStringLiteral("frmVSPBlank"));
    vsp->setZoom(80);
    vsp->setPreviewPage(1);
    vsp->setDisplayMode(3);
    connect(vsp, &ReportPrinter::endDoc, this, &frmVSPBlank::footer);
    connect(cmdSaveXLS, &QPushButton::clicked, this, &frmVSPBlank::cmdSaveXLS_Click);
    resetMirror(0);
}

void frmVSPBlank::ResetPage(int pvFGCols)
{
    // The constructor sets only zoom, preview page and display mode, so the separator, margins,
    // font and table border a report relies on come from this method.
    vsp->setTableSep(QStringLiteral("|;"));
    vsp->setMarginTop(1200);
    vsp->setMarginBottom(1000);
    vsp->setFontName(QStringLiteral("細明體"));
    vsp->setFontSize(10);
    vsp->setFontBold(false);
    vsp->setZoom(80);
    vsp->setPreviewPage(1);
    vsp->setTableBorder(7);
    vsp->setTextAlign(6);
    vsp->setDisplayMode(3);
    vsp->setColumns(1);
    resetMirror(pvFGCols);
}

void frmVSPBlank::footer()
{
    // Read each time a document ends, so the switch must be set before EndDoc to affect that
    // document.
    if (!FOOTER_PAGENO)
        return;
    const int n = vsp->PageCount();
    // Only the settings changed below are kept and put back; the font name is left alone, so the
    // footer prints in the report's own font.
    const bool bold = vsp->FontBold();
    const double size = vsp->FontSize();
    const int align = vsp->TextAlign();
    const QString stamp = frmPrint::printTime();
    for (int i = 1; i <= n; ++i) {
        vsp->StartOverlay(i);
        const double y = vsp->page(i).size.height() - vsp->MarginBottom() + 150;
        vsp->setFontBold(true);
        vsp->setFontSize(8);
        vsp->setTextAlign(0);
        vsp->setCurrentX(vsp->MarginLeft());
        vsp->setCurrentY(y);
        vsp->Text(QStringLiteral("列印時間: ") + stamp);
        vsp->setTextAlign(2);
        vsp->setCurrentY(y);
        vsp->Text(QStringLiteral("頁次:%1/%2").arg(i).arg(n));
        vsp->EndOverlay();
    }
    vsp->setFontBold(bold);
    vsp->setFontSize(size);
    vsp->setTextAlign(align);
}

QString frmVSPBlank::samplePath()
{
    return QDir(gAppPath).filePath(QStringLiteral("Report.xlsx"));
}

static QList<QStringList> rowsOf(const GridModel* g)
{
    QList<QStringList> rows;
    rows.reserve(g->rows());
    // Starts at row 0, so a heading row held in the grid is exported like the others. The grid
    // must not be null; the callers check that first.
    for (int r = 0; r < g->rows(); ++r)
        rows.append(g->rowTexts(r));
    return rows;
}

void frmVSPBlank::cantOpen(const QString& path, const QString& tag, const QString& why)
{
    // The reason goes to the error file; the operator sees which file failed.
    ErrLog(tag, 1004, why);
    gMsg = QStringLiteral("無法開啟輸出檔:") + path;
    SureMsg(gMsg, QString(), QStringLiteral("N"));
}

void frmVSPBlank::exportFailed(const QString& path, const QString& tag, const QString& why, qsizetype stoppedAt)
{
    // A row the workbook cannot hold ends the export there: the rows before
    // it are in the file, and the clerk is told which cell stopped it.
    if (stoppedAt >= 0)
        ErrMsg(tag, 1004, why + QStringLiteral("\r\n") + path);
    else
        cantOpen(path, tag, why);
}

QString frmVSPBlank::Save2XLS(GridModel* pFG, const QString& psFileName)
{
    // Without a grid nothing is written or reported. The result is an empty string on success and
    // failure alike, so a caller cannot tell them apart by it.
    if (!pFG)
        return QString();
    QString why;
    qsizetype stoppedAt = -1;
    if (!Xlsx::writeNew(psFileName, rowsOf(pFG), pFG->cols(), &why, &stoppedAt))
        exportFailed(psFileName, QStringLiteral("frmVSPBlank_Save2XLS"), why, stoppedAt);
    return QString();
}

QString frmVSPBlank::Save2SampleXLS(GridModel* pFG, const QString& psFileName)
{
    if (!pFG)
        return QString();
    QString why;
    qsizetype stoppedAt = -1;
    // The same path is both sample and target, so the file grows with each call: 5 rows and a grid
    // of 3 give 8, and a second call gives 11. No sampleFault is asked for, so a damaged file is
    // reported through cantOpen.
    if (!Xlsx::appendToSample(psFileName, psFileName, rowsOf(pFG), pFG->cols(), &why, nullptr, &stoppedAt))
        exportFailed(psFileName, QStringLiteral("frmVSPBlank_Save2SampleXLS"), why, stoppedAt);
    return QString();
}

void frmVSPBlank::cmdSaveXLS_Click()
{
    const QString path = AskSaveFileName(QString(), proposedName(),
                                         QStringLiteral("xlsx檔案(*.xlsx);;所有檔案(*)"));
    // A cancelled dialog gives an empty path. A bare name such as "a.xlsx", with no slash of
    // either kind, is also dropped without a message, so no file lands in whatever directory is
    // current.
    if (path.isEmpty() || !(path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))))
        return;
    const QString sample = samplePath();
    if (FileExists(sample) && mirror()) {
        // Every save starts from the sample itself; the chosen file is
        // replaced only by a workbook written whole, so a damaged sample
        // or a failed write leaves the operator's earlier file as it was.
        QString why;
        bool badSample = false;
        qsizetype stoppedAt = -1;
        if (!Xlsx::appendToSample(sample, path, rowsOf(mirror()), mirror()->cols(), &why, &badSample, &stoppedAt)) {
            // The message names the sample, since choosing another target would not help.
            if (badSample) {
                ErrLog(QStringLiteral("frmVSPBlank_cmdSaveXLS_Click"), 1004, why);
                gMsg = QStringLiteral("範本檔無法使用:") + sample;
                SureMsg(gMsg, QString(), QStringLiteral("N"));
            } else {
                // A row index of 0 or more means the target was written up to that row; the tag in
                // the error record tells this case from a file not written at all.
                exportFailed(path,
                             stoppedAt >= 0 ? QStringLiteral("frmVSPBlank_Save2SampleXLS")
                                            : QStringLiteral("frmVSPBlank_cmdSaveXLS_Click"),
                             why, stoppedAt);
            }
        }
    } else {
        // Also reached when there is no mirror grid; Save2XLS then returns without creating a
        // file.
        Save2XLS(mirror(), path);
    }
    // A file dialog can change the process's current directory, so it goes back to the program's
    // folder, after a failed export too.
    QDir::setCurrent(gAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : gAppPath);
}

void frmVSPBlank::cmdSaveDoc_Click()
{
    if (!saveDocAs())
        return;
    QDir::setCurrent(gAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : gAppPath);
}
