#pragma once
// A report composed as a list of steps before it is drawn: the font, the
// alignment, paragraphs, moves down the page and tables, in the order the
// report draws them. Reports that build their steps from queries keep that
// work apart from the drawing, and tests read the steps as the document
// records them. play() draws the steps on an open document.
#include <QList>
#include <QString>

class ReportPrinter;

struct ReportStep {
    enum Kind { FontSize, Bold, Align, Paragraph, MoveDown, TableSep, Table, Columns };
    Kind kind = Paragraph;
    QString text; // paragraph; table separators; table format
    QString header; // table header rows
    QString body; // table body rows
    double number = 0; // font size, alignment code, twips, column count, bold (1/0)
    long headerShade = 0;
    long bodyShade = 0;
    bool append = false;
    bool operator==(const ReportStep&) const = default;
};

class ReportScript {
public:
    void fontSize(double points);
    void bold(bool on);
    void align(int code);
    void paragraph(const QString& text);
    void moveDown(double twips);
    void tableSep(const QString& seps);
    void table(const QString& format, const QString& header, const QString& body, long headerShade = 0,
               long bodyShade = 0, bool append = false);
    void columns(int n);

    const QList<ReportStep>& steps() const { return m_steps; }
    // The paragraphs in order (what a reader of the page sees as lines).
    QStringList paragraphs() const;
    void play(ReportPrinter& vsp) const;

private:
    QList<ReportStep> m_steps;
};

// Shows a report preview ("frmPrint" or "frmVSPBlank") modally through the
// UI seam, so tests never wait on it.
void ShowReportPreview(const QString& form);
