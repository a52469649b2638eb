#pragma once
// The plain report preview: nothing is stamped on the pages unless the
// footer switch is on; besides the CSV save it exports the mirrored rows to
// an Excel workbook, new or filled into the site's sample workbook.
#include "printing/PreviewForm.h"

class GridModel;

class frmVSPBlank : public PreviewForm {
    Q_OBJECT
public:
    static frmVSPBlank* instance();
    explicit frmVSPBlank(QWidget* parent = nullptr);

    bool FOOTER_PAGENO = false;

    void ResetPage(int pvFGCols = 0);
    // A new workbook: sheet REPORT, header row F0.., every grid row as text.
    QString Save2XLS(GridModel* pFG, const QString& psFileName);
    // A copy of the sample: the grid rows appended to its REPORT sheet.
    QString Save2SampleXLS(GridModel* pFG, const QString& psFileName);
    // The sample workbook beside the program.
    static QString samplePath();

public Q_SLOTS:
    void cmdSaveXLS_Click();
    void cmdSaveDoc_Click() override;

private:
    void footer();
    void cantOpen(const QString& path, const QString& tag, const QString& why);
    // An export that failed: stopped at a row (stoppedAt >= 0, the rows
    // before it written) or not written at all.
    void exportFailed(const QString& path, const QString& tag, const QString& why, qsizetype stoppedAt);
};
