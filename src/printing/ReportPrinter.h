#pragma once
// The print-and-preview engine behind every report form. Reports draw on it
// with a current position, fonts, alignment codes, paragraphs and tables
// from report table strings; it keeps what was laid out as a list of pages
// of drawing items (positions in twips from the paper's top-left corner),
// which the preview shows, a printer prints, a PDF file takes, and tests
// read back.
//
// Alignment codes: 0..14 as three per row (left, centred, right); the row
// (top, bottom, baseline, ...) is not used: text always hangs from the
// current y. So 0, 3, 6 are left; 1, 4, 7 centred; 2, 5, 8 right.
#include "printing/TableString.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPageSize>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class QPainter;
class QWidget;
class QFontMetricsF;

struct PrintItem {
    enum Kind : quint8 { Text, Line, Box, Picture };
    Kind kind = Text;
    QRectF rect;            // twips; a line runs from topLeft to bottomRight
    QString text;
    QFont font;             // pixel size in twips
    QColor color;           // text or line colour
    QColor fill;            // box fill; invalid for none
    bool frame = false;     // box drawn with its frame
    bool clip = false;      // text cut at its rect (a column that does not wrap)
    float ascent = 0;       // text: baseline below the rect's top
    QImage image;
};

struct PrintPage {
    QSizeF size;            // twips
    QList<PrintItem> items;
};

// One print job: what the print dialog chose, or, without the dialog, the
// device with its defaults. The pages keep the paper they were laid out on;
// the job puts each on a sheet of the queue's paper (below), whole.
struct PrintJobSetup {
    QString printer; // the queue; "" for the engine's device
    QString outputFile; // a PDF file in place of a queue
    // 1-based; none: every page. An empty list is a range that named no
    // page of the document: nothing prints.
    std::optional<QList<int>> pages;
    bool reverse = false; // the last page first
    int copies = 0; // 0: as the queue's defaults (lpoptions) say
    bool collate = true;
    // The sheet: without one, the page's own paper where the queue has it,
    // else the queue's default paper; a page's own paper for a file.
    std::optional<QPageSize> paper;
    std::optional<int> orientation; // of the sheet, 0 portrait, 1 landscape; none: as the page lies
    QList<QPair<QString, QString>> options; // further spooler options the dialog set
};

class ReportPrinter : public QObject {
    Q_OBJECT
public:
    explicit ReportPrinter(QObject* parent = nullptr);
    ~ReportPrinter() override;

    // --- document ---
    void StartDoc();               // discards the previous document
    void NewPage();
    void EndDoc();                 // emits endDoc() before it returns
    bool isDocOpen() const { return m_docOpen; }
    int PageCount() const { return int(m_pages.size()); }
    int PreviewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    const PrintPage& page(int n) const;          // 1-based
    QStringList pageTexts(int n) const;          // text items in drawing order
    const PrintItem* findText(int page, const QString& text) const;

    // --- overlay: draw on a finished page ---
    void StartOverlay(int page);
    void EndOverlay();

    // --- text ---
    void Text(const QString& text);               // stays on the line
    void Paragraph(const QString& text);          // ends the line
    double CurrentX() const { return m_x; }
    double CurrentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }
    int TextAlign() const { return m_textAlign; }
    void setTextAlign(int code) { m_textAlign = code; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name);
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return m_font.italic(); }
    void setFontItalic(bool on);
    bool FontUnderline() const { return m_font.underline(); }
    void setFontUnderline(bool on);
    QColor TextColor() const { return m_textColor; }
    void setTextColor(const QColor& c) { m_textColor = c; }
    // Off: a text wider than the column stays on one line, cut at the
    // column's edges (a rule of dashes across the page).
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    int LineSpacing() const { return m_lineSpacing; }       // per cent
    void setLineSpacing(int percent) { m_lineSpacing = percent > 0 ? percent : 100; }
    double lineHeight() const;                               // of the current font

    // --- page ---
    double MarginLeft() const { return m_marginLeft; }
    double MarginTop() const { return m_marginTop; }
    double MarginRight() const { return m_marginRight; }
    double MarginBottom() const { return m_marginBottom; }
    void setMarginLeft(double v) { m_marginLeft = v; }
    void setMarginTop(double v) { m_marginTop = v; }
    void setMarginRight(double v) { m_marginRight = v; }
    void setMarginBottom(double v) { m_marginBottom = v; }
    int Orientation() const { return m_orientation; }        // 0 portrait, 1 landscape
    void setOrientation(int o) { m_orientation = o == 1 ? 1 : 0; }
    // The paper documents are laid out on: A4, as the reports draw, unless a
    // caller sets another (a slip takes its printer's own). A size without
    // a size (a paper the system does not name) stays A4.
    QPageSize Paper() const { return m_paper; }
    void setPaper(const QPageSize& paper);
    // The paper the device (or the system's default printer) prints on; A4
    // when it tells none.
    QPageSize DevicePaper() const;
    double PageWidth() const;                                // twips, as oriented
    double PageHeight() const;
    int Zoom() const { return m_zoom; }
    void setZoom(int percent);
    int DisplayMode() const { return m_displayMode; } // 3 zoom as set, 0 whole page, 1 page width
    void setDisplayMode(int mode);
    int Columns() const { return m_columns; }                // text columns on a page
    void setColumns(int n) { m_columns = qBound(1, n, 8); }
    void DrawPicture(const QImage& image, double x1, double y1, double x2, double y2);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x1, double y1, double x2, double y2, const QColor& fill = QColor());
    // A Code 39 symbol of the data as filled bars (vector, no frame) from
    // (x, y), each module `module` twips wide and the bars `height` tall, in
    // the text colour. Returns the symbol's width, or -1 (nothing drawn) when
    // the data has no Code 39 form.
    double DrawCode39(const QString& data, double x, double y, double module, double height);

    // --- tables ---
    QString TableSep() const { return QString(m_colSep) + m_rowSep; }
    void setTableSep(const QString& seps);
    QChar colSep() const { return m_colSep; }
    QChar rowSep() const { return m_rowSep; }
    int TableBorder() const { return m_tableBorder; }        // 0 none, else every line
    void setTableBorder(int b) { m_tableBorder = b; }
    // Shades are colour values (&H00BBGGRR); 0 and below leave a row unshaded.
    void AddTable(const QString& format, const QString& header, const QString& body,
                  long headerShade = 0, long bodyShade = 0, bool append = false);
    // The same with cells held as lists, so a separator inside a text stays there.
    void AddTable(const QString& format, const TableRows& header, const TableRows& body,
                  long headerShade = 0, long bodyShade = 0, bool append = false);

    // --- whole texts and controls ---
    bool PrintFile(const QString& path);       // a text file, one paragraph per line
    void RenderControl(QWidget* control);       // a grid in full, else the widget's image

    // --- printers ---
    static QStringList printerNames();
    // Replaces the system's printer list (hosts with no print system, tests).
    static void setInstalledPrinters(const std::optional<QStringList>& names);
    int NDevices() const { return int(printerNames().size()); }
    QString Devices(int i) const;
    QString Device() const { return m_device; }
    void setDevice(const QString& name) { m_device = name; }
    // When set, printing writes this PDF file instead of using the printer.
    QString OutputFileName() const { return m_outputFile; }
    void setOutputFileName(const QString& path) { m_outputFile = path; }
    // Prints pages from..to (1-based; 0 for the first and last page) on
    // the device with its defaults. False with PrintError() saying why.
    bool PrintDoc(int fromPage = 0, int toPage = 0);
    // Prints as the job says: to its queue (the spooler must take the job:
    // a queue that is gone or refuses it is an error, never another queue)
    // or to its PDF file.
    bool Print(const PrintJobSetup& job);
    // Why the last print failed ("" after a print that succeeded).
    QString PrintError() const { return m_printError; }
    // The last print failed for want of a usable printer (none at all, or
    // the chosen one missing), not of a file.
    bool PrinterMissing() const { return m_noPrinter; }
    // "" when every page of the job goes on its sheet at its own size;
    // otherwise, for the clerk, which paper the pages were laid out on and
    // which they will be made smaller to fit.
    QString SheetWarning(const PrintJobSetup& job) const;
    bool writePdf(const QString& path, int fromPage = 0, int toPage = 0, QString* error = nullptr);
    // Kind 1: page set-up (the paper and orientation of later documents);
    // kind 2: the print dialog, whose choices fill *job (the printer chosen
    // becomes the device). True when confirmed.
    bool PrintDialog(int kind, PrintJobSetup* job = nullptr);
    // A job from the print dialog's answer (UI seam request "printDialog")
    // for a document of `pageCount` pages.
    static PrintJobSetup jobFromAnswer(const QVariantMap& values, int pageCount);
    // The pages of a document of `pageCount` pages that a page range names
    // ("2", "2-5", "1,3"), each once, in order. A range running past the
    // end gives the pages the document has. A range that cannot be read
    // (page 0, a range written backwards "3-1", an empty text, anything but
    // page numbers) gives none, as does one naming no page of the document:
    // nothing is printed then rather than the whole document.
    static QList<int> PagesInRange(const QString& range, int pageCount);
    static QList<int> PagesInRange(int fromPage, int toPage, int pageCount);

    // Paints page n scaled so that 1 twip is `scale` device units.
    void renderPage(QPainter* painter, int n, double scale) const;
    static QColor shadeColor(long value);

signals:
    void endDoc();
    void newPage();
    void previewChanged();

private:
    struct Cursor;
    void ensureDoc();
    void beginPage();
    void breakColumn();
    double columnLeft() const;
    double columnRight() const;
    double bottomLimit() const;
    void emitLines(const QString& text, bool endLine);
    void placeLine(const QString& line, bool endLine);
    QStringList wrap(const QString& text, double width, const QFont& font, const QFontMetricsF& fm) const;
    // The current font's width of a text and a text wrapped to a width,
    // each measured once: a report repeats its texts row after row.
    double advance(const QString& text);
    QStringList wrapped(const QString& text, double width);
    void addItem(PrintItem&& item);
    void updateFont();
    // A report's own table keeps the widths its format gives while it stays
    // on the paper; a grid printed as the screen shows it keeps inside the
    // margins.
    enum class TableFit { Paper, Margins };
    void layoutTable(const TableFormat& format, const TableRows& header, const TableRows& body, long headerShade,
                     long bodyShade, bool append, TableFit fit);
    struct Placed;
    QList<Placed> placePages(const PrintJobSetup& job, QString* queue) const;
    bool renderSheets(const QList<Placed>& placed, const QString& path, QString* error) const;

    QList<PrintPage> m_pages;
    bool m_docOpen = false;
    bool m_inNewPage = false;
    int m_overlayPage = 0;          // 0 when not in an overlay
    std::unique_ptr<Cursor> m_saved;
    int m_previewPage = 1;

    double m_x = 0, m_y = 0;
    int m_column = 0;
    int m_textAlign = 6;
    QString m_fontName;
    double m_fontSize = 10;
    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    struct Measures {
        QHash<QString, double> advance;
        QHash<QString, QStringList> wrapped;   // text, NUL, width
    };
    QHash<QString, Measures> m_measures;   // by font key
    Measures* m_fontMeasures = nullptr;    // the current font's
    QColor m_textColor = Qt::black;
    int m_lineSpacing = 100;
    bool m_wordWrap = true;

    double m_marginLeft = 1440, m_marginTop = 1440, m_marginRight = 1440, m_marginBottom = 1440;
    int m_orientation = 0;
    QPageSize m_paper = QPageSize(QPageSize::A4);
    int m_zoom = 100;
    int m_displayMode = 3;
    int m_columns = 1;
    QChar m_colSep = QLatin1Char('|');
    QChar m_rowSep = QLatin1Char(';');
    int m_tableBorder = 7;

    QString m_device;
    QString m_outputFile;
    QString m_printError;
    bool m_noPrinter = false;
};
