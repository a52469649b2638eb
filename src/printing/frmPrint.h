#pragma once
// The shared report preview: reports draw on its engine `vsp`, mirror their
// rows into `fgList` and end the document; the form then stamps every page
// with the company, the title, the print time, the program number, the page
// number and the logo.
#include "printing/PreviewForm.h"

#include <QImage>

class frmPrint : public PreviewForm {
    Q_OBJECT
public:
    // The one instance most reports share, created on first use.
    static frmPrint* instance();
    explicit frmPrint(QWidget* parent = nullptr);

    // Report defaults back; the mirror grid emptied, pvFGCols columns wide
    // with "存檔" shown, or 100 columns with it hidden when no count is given.
    void ResetPage(int pvFGCols = 0);
    void PrintTXT(const QString& text, const QString& pvPaperType = QString()) override;
    using PreviewForm::PrintTXT;
    // Warns when the current printer is not one of the office's A4 printers.
    void CheckSysPrinter();

    QImage imgLogo;          // stamped on every page

    // The office's A4 printers.
    static const QStringList& a4Printers();
    // The time text of the stamps ("general date").
    static QString printTime();

private:
    void stampPages();
    void applyCommon();
};

// Shows the shared instance's preview modally through the UI seam (request
// "frmPrint"), so tests record it instead of waiting on a window.
void ShowPrintPreview();
