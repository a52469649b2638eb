#pragma once
// What the three report preview forms share: the toolbar (printer choice,
// paging, saves, print page, print all, exit), the print engine `vsp` with
// its on-screen preview, and, on the two forms that have one, the hidden
// mirror grid `fgList` that holds the printed rows for the CSV and Excel
// saves.
#include <QDialog>
#include <QString>
#include <QStringList>

class FlexGrid;
class GridModel;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class ReportPrinter;
class PagePreview;
struct PrintJobSetup;

class PreviewForm : public QDialog {
    Q_OBJECT
public:
    ~PreviewForm() override;

    ReportPrinter* vsp = nullptr;
    QString fvHeader;       // report title; default name of the saved file
    QString fvProgID;       // program number in the footer

    // Mirror grid (frmPrint, frmVSPBlank).
    FlexGrid* fgList = nullptr;
    GridModel* mirror() const;
    // One row per call; a trailing row separator is dropped and the rest is
    // split at the column separator. The list form keeps each text in its cell.
    QString AddFGLine(const QString& pvLine);
    QString AddFGLine(const QStringList& cells);
    // Writes the mirror rows to <folder>/<name>.CSV; nothing when the folder
    // is missing or the name empty.
    QString SaveCSV(const QString& pvPath, const QString& pvFileName = QString());

    bool IsPrinterInstalled(const QString& pvPrinter);
    // Prints a text as one document and shows the form without waiting.
    virtual void PrintTXT(const QString& text, const QString& pvPaperType = QString());
    void PrintTXT(QObject* pTxtCtrl, const QString& pvPaperType = QString());
    // Prints a text file as one document and shows the form without waiting.
    void PrintFile(const QString& pvFileName, const QString& pvPaperType = QString());

    // Modal preview (returns when the operator leaves it).
    int ShowModal();

    // Toolbar.
    QFrame* vsFrame = nullptr;
    QPushButton* cmdSetupPrinter = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdSaveXLS = nullptr;   // frmVSPBlank only
    QPushButton* cmdSaveDoc = nullptr;   // forms with a mirror grid
    QPushButton* cmdPrintPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    PagePreview* preview() const { return m_preview; }

    // "frmPrint", "frmVSPBlank" or "frmVSPTOV": the request ShowPreview sends.
    QString formName() const { return m_formName; }

    // The proposed file name of the saves: the title, else "報表輸出" and the
    // program's name; characters that a file name cannot hold become "_".
    QString proposedName() const;

public Q_SLOTS:
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPrint_Click();
    void cmdPrintPage_Click();
    void cmdSetupPrinter_Click();
    void cmdSetupPage_Click();
    void cmdExit_Click();
    virtual void cmdSaveDoc_Click();

protected:
    // The CSV save behind the button; true when a file was written.
    bool saveDocAs();
    // True when every page goes on the job's sheets at its own size, or the
    // clerk, told which pages will be made smaller, goes on.
    bool sheetsConfirmed(const PrintJobSetup& job);

protected:
    enum Feature { Plain = 0, Mirror = 1, ExcelSave = 2 };
    PreviewForm(const QString& formName, int features, QWidget* parent);

    // The common part of ResetPage: the mirror grid emptied and sized, the
    // save buttons shown with a count and hidden without.
    void resetMirror(int pvFGCols);
    bool eventFilter(QObject* o, QEvent* e) override;
    // Runs a step, reporting Err() with the tag when it raised a failure.
    QString m_formName;

private:
    void buildUi(int features);
    void syncPaging();
    PagePreview* m_preview = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// The page on screen, drawn from the engine's items at the engine's zoom.
class PagePreview : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(ReportPrinter* printer, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void refresh();
    // The fitting size for display mode 0 (whole page in the window).
    void setViewport(const QSize& s) { m_viewport = s; refresh(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double scale() const;
    ReportPrinter* m_printer;
    QSize m_viewport;
};

// Shows a preview form modally through the UI seam, so tests see which
// preview would open (the request is named after the form: "frmPrint",
// "frmVSPBlank", "frmVSPTOV"; arg "form" is the form itself) and never wait
// on it.
void ShowPreview(PreviewForm& form);

// Shows the printer and page set-up dialogs for the engine's requests
// ("printDialog", "pageSetup") on the real UI seam; done once.
void RegisterPrintDialogs();
