#pragma once
// The titled report preview: every page starts with a title and up to five
// head lines, and the page's body starts under them.
#include "printing/PreviewForm.h"

class frmVSPTOV : public PreviewForm {
    Q_OBJECT
public:
    explicit frmVSPTOV(QWidget* parent = nullptr);

    QString fvTitle;
    QString fvHeadLine1, fvHeadLine2, fvHeadLine3, fvHeadLine4, fvHeadLine5;
    double fvDefMarginTop = 750;   // twips: where every page's heading starts

private:
    void heading();
};
