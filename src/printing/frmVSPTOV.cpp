/*
 * Draws the title and the non-empty head lines whenever the engine starts a page, then moves the
 * top margin below them so the body begins there. The texts must be set before the first page
 * starts.
 */
#include "printing/frmVSPTOV.h"

#include "printing/ReportPrinter.h"

frmVSPTOV::frmVSPTOV(QWidget* parent)
    : PreviewForm(QStringLiteral("frmVSPTOV"), Plain, parent)
{
    setObjectName(QStringLiteral("frmVSPTOV"));
    vsp->setPreviewPage(1);
    vsp->setZoom(80);
    vsp->setDisplayMode(3);
    fvDefMarginTop = 750;
    vsp->setMarginTop(fvDefMarginTop);
    connect(vsp, &ReportPrinter::newPage, this, &frmVSPTOV::heading);
}

void frmVSPTOV::heading()
{
    // The previous page's heading left the margin lowered, so it returns to the default before
    // this one is drawn.
    vsp->setMarginTop(fvDefMarginTop);
    vsp->setCurrentX(vsp->MarginLeft());
    vsp->setCurrentY(fvDefMarginTop);
    vsp->setTextAlign(1);
    vsp->setFontSize(16);
    vsp->Paragraph(fvTitle);
    vsp->setCurrentY(vsp->CurrentY() + 100);
    vsp->setTextAlign(6);
    vsp->setFontSize(12);
    bool any = false;
    for (const QString* line : {&fvHeadLine1, &fvHeadLine2, &fvHeadLine3, &fvHeadLine4, &fvHeadLine5}) {
        if (line->isEmpty())
            continue;
        vsp->Paragraph(*line);
        any = true;
    }
    if (any)
        vsp->setCurrentY(vsp->CurrentY() + 200);
    vsp->setMarginTop(vsp->CurrentY());
}
