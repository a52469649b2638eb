/*
 * Sets up the shared preview's engine and stamps each page once a report is finished. A report
 * calls ResetPage, draws on vsp and ends the document; the endDoc signal then runs stampPages,
 * which goes back over the pages as overlays. Stamping waits for the end because the page text
 * needs the total count. The title, program number and company name are read at that moment, so
 * they must be set before EndDoc.
 */
#include "printing/frmPrint.h"

#include "app/Globals.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/Ui.h"
#include "printing/ReportPrinter.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

frmPrint* frmPrint::instance()
{
    // The QPointer turns null when the form is deleted, for instance along with its parent
    // gMainForm, so the next call builds a new form instead of returning a dangling pointer.
    static QPointer<frmPrint> shared;
    if (!shared)
        shared = new frmPrint(gMainForm);
    return shared;
}

frmPrint::frmPrint(QWidget* parent)
    : PreviewForm(QStringLiteral("frmPrint"), Mirror, parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    imgLogo = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32).toImage()
                  .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!gLogoFile.isEmpty()) {
        const QString file = QDir(gAppPath).filePath(gLogoFile);
        // A logo that cannot be read leaves the built-in icon in place.
        QImage img;
        if (FileExists(file) && img.load(file))
            imgLogo = img;
    }
    applyCommon();
    vsp->setTableBorder(7);
    vsp->setDisplayMode(3);
    connect(vsp, &ReportPrinter::endDoc, this, &frmPrint::stampPages);
    resetMirror(0);
}

void frmPrint::applyCommon()
{
    vsp->setTableSep(QStringLiteral("#;"));
    vsp->setMarginTop(1200);
    vsp->setMarginBottom(1000);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    vsp->setZoom(80);
    vsp->setPreviewPage(1);
}

void frmPrint::ResetPage(int pvFGCols)
{
    // Brings font size and zoom back to 10 and 80 after PrintTXT, which sets them to 9 and 45.
    applyCommon();
    vsp->setFontBold(false);
    vsp->setTableBorder(7);
    vsp->setTextAlign(6);
    vsp->setDisplayMode(3);
    vsp->setColumns(1);
    resetMirror(pvFGCols);
}

QString frmPrint::printTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

void frmPrint::stampPages()
{
    const int n = vsp->PageCount();
    if (n == 0)
        return;
    // The report's own font and alignment come back after the stamps.
    const QString font = vsp->FontName();
    const double size = vsp->FontSize();
    const bool bold = vsp->FontBold();
    const int align = vsp->TextAlign();
    // Taken once before the loop, so all pages of a document carry the same time.
    const QString stamp = printTime();
    // Converts pixels to twips, 1440 to the inch; 0.0254 turns dots per metre into dots per inch,
    // and an image without a resolution counts as 96. A 32-pixel logo at 96 dpi is 32 * 1440 / 96
    // = 480 twips wide, so it spans 800 to 1280.
    const double dpi = imgLogo.dotsPerMeterX() > 0 ? imgLogo.dotsPerMeterX() * 0.0254 : 96.0;
    const double logoW = imgLogo.width() * 1440.0 / dpi, logoH = imgLogo.height() * 1440.0 / dpi;
    for (int i = 1; i <= n; ++i) {
        vsp->StartOverlay(i);
        const double left = vsp->MarginLeft();
        // The footer sits 150 twips inside the bottom margin, below the body: a page 16838 high
        // with a margin of 1000 gives 15988.
        const double footY = vsp->page(i).size.height() - vsp->MarginBottom() + 150;
        vsp->setFontName(QStringLiteral("標楷體"));
        vsp->setFontSize(12);
        vsp->setFontBold(false);
        vsp->setTextAlign(1);
        vsp->setCurrentX(left);
        vsp->setCurrentY(400);
        vsp->Text(gCustName);

        vsp->setFontSize(15);
        vsp->setFontBold(true);
        vsp->setCurrentX(left);
        vsp->setCurrentY(700);
        vsp->Text(fvHeader);

        vsp->setFontSize(8);
        vsp->setTextAlign(2);
        vsp->setCurrentY(vsp->MarginTop() - 300);
        vsp->Text(QStringLiteral("列印時間: ") + stamp);

        vsp->setTextAlign(0);
        vsp->setCurrentX(left);
        vsp->setCurrentY(footY);
        vsp->Text(QStringLiteral("程式編號:") + fvProgID);
        vsp->setTextAlign(1);
        // The height is set again before each footer text, so the three share one line wherever
        // the previous Text left the position.
        vsp->setCurrentY(footY);
        vsp->Text(gCustName);
        vsp->setTextAlign(2);
        vsp->setCurrentY(footY);
        vsp->Text(QStringLiteral("頁次:%1/%2").arg(i).arg(n));

        if (!imgLogo.isNull())
            vsp->DrawPicture(imgLogo, 800, 500, 800 + logoW, 500 + logoH);
        vsp->EndOverlay();
    }
    vsp->setFontName(font);
    vsp->setFontSize(size);
    vsp->setFontBold(bold);
    vsp->setTextAlign(align);
}

void frmPrint::PrintTXT(const QString& text, const QString& pvPaperType)
{
    // The match is exact: other text, the empty default included, selects orientation 0.
    vsp->setOrientation(pvPaperType == QLatin1String("Landscape") ? 1 : 0);
    vsp->setZoom(45);
    vsp->setMarginLeft(1200);
    vsp->setMarginRight(1200);
    vsp->setFontSize(9);
    vsp->StartDoc();
    vsp->Text(text);
    vsp->EndDoc();
    show();
}

const QStringList& frmPrint::a4Printers()
{
    static const QStringList names{
        QStringLiteral("CPrinter"), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
        QStringLiteral("P4"), QStringLiteral("P5"), QStringLiteral("P6"), QStringLiteral("P7"),
        QStringLiteral("PK"), QStringLiteral("PB"), QStringLiteral("PL1"), QStringLiteral("PL2"),
        QStringLiteral("PL3"), QStringLiteral("PL4"), QStringLiteral("PL5"), QStringLiteral("PL6"),
        QStringLiteral("PL7")};
    return names;
}

void frmPrint::CheckSysPrinter()
{
    const QString name = vsp->Device();
    // Compares the whole name with case, so "p1" is warned about although "P1" is listed. The
    // warning does not stop the report.
    if (a4Printers().contains(name, Qt::CaseSensitive))
        return;
    gMsg = QStringLiteral("系統預設印表機好像設錯了") + QStringLiteral("\n") + name + QStringLiteral(":不是A4印表機");
    SureMsg(gMsg, QStringLiteral("訊息視窗"), QStringLiteral("N"));
}

void ShowPrintPreview()
{
    ShowPreview(*frmPrint::instance());
}
