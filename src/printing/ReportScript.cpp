/*
 * Records a report as a list of drawing steps and replays them later on a printer. The builder
 * methods append one ReportStep each and touch no printer, so the order of the calls is the order
 * of drawing. Step kinds share the number and text fields, and play() decides by kind which of
 * them to read and which printer call to make.
 */
#include "printing/ReportScript.h"

#include "dialogs/RealUi.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"

#include <QStringList>

namespace {
ReportStep step(ReportStep::Kind kind, double number = 0, const QString& text = QString())
{
    ReportStep s;
    s.kind = kind;
    s.number = number;
    s.text = text;
    return s;
}
} // namespace

void ReportScript::fontSize(double points)
{
    m_steps << step(ReportStep::FontSize, points);
}
void ReportScript::bold(bool on)
{
    m_steps << step(ReportStep::Bold, on ? 1 : 0);
}
void ReportScript::align(int code)
{
    m_steps << step(ReportStep::Align, code);
}
void ReportScript::paragraph(const QString& text)
{
    m_steps << step(ReportStep::Paragraph, 0, text);
}
void ReportScript::moveDown(double twips)
{
    m_steps << step(ReportStep::MoveDown, twips);
}
void ReportScript::tableSep(const QString& seps)
{
    m_steps << step(ReportStep::TableSep, 0, seps);
}
void ReportScript::columns(int n)
{
    m_steps << step(ReportStep::Columns, n);
}

void ReportScript::table(const QString& format, const QString& header, const QString& body, long headerShade,
                         long bodyShade, bool append)
{
    // The format travels in the text field, which paragraphs and separators use too; the kind
    // keeps them apart, so paragraphs() skips tables.
    ReportStep s = step(ReportStep::Table, 0, format);
    s.header = header;
    s.body = body;
    s.headerShade = headerShade;
    s.bodyShade = bodyShade;
    s.append = append;
    m_steps << s;
}

QStringList ReportScript::paragraphs() const
{
    QStringList out;
    for (const ReportStep& s : m_steps)
        if (s.kind == ReportStep::Paragraph)
            out << s.text;
    return out;
}

void ReportScript::play(ReportPrinter& vsp) const
{
    // Playing reads the list without using it up, so the same script can be played again.
    for (const ReportStep& s : m_steps) {
        switch (s.kind) {
        case ReportStep::FontSize:
            vsp.setFontSize(s.number);
            break;
        case ReportStep::Bold:
            vsp.setFontBold(s.number != 0);
            break;
        case ReportStep::Align:
            vsp.setTextAlign(int(s.number));
            break;
        case ReportStep::Paragraph:
            vsp.Paragraph(s.text);
            break;
        case ReportStep::MoveDown:
            // The move is relative to wherever the page position stands at this step: at 1000, a
            // step of 240 gives 1240.
            vsp.setCurrentY(vsp.CurrentY() + s.number);
            break;
        case ReportStep::TableSep:
            vsp.setTableSep(s.text);
            break;
        case ReportStep::Table:
            vsp.AddTable(s.text, s.header, s.body, s.headerShade, s.bodyShade, s.append);
            break;
        case ReportStep::Columns:
            vsp.setColumns(int(s.number));
            break;
        }
    }
}

void ShowReportPreview(const QString& form)
{
    // Any name other than "frmPrint" shows the frmVSPBlank preview.
    if (form == QLatin1String("frmPrint"))
        ShowPreview(*frmPrint::instance());
    else
        ShowPreview(*frmVSPBlank::instance());
}
