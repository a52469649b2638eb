#include "printing/ReportScript.h"

#include "dialogs/RealUi.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"

#include <QStringList>

void ReportScript::fontSize(double points)
{
    ReportStep s;
    s.kind = ReportStep::FontSize;
    s.number = points;
    m_steps << s;
}

void ReportScript::bold(bool on)
{
    ReportStep s;
    s.kind = ReportStep::Bold;
    s.number = on ? 1 : 0;
    m_steps << s;
}

void ReportScript::align(int code)
{
    ReportStep s;
    s.kind = ReportStep::Align;
    s.number = code;
    m_steps << s;
}

void ReportScript::paragraph(const QString& text)
{
    ReportStep s;
    s.kind = ReportStep::Paragraph;
    s.text = text;
    m_steps << s;
}

void ReportScript::moveDown(double twips)
{
    ReportStep s;
    s.kind = ReportStep::MoveDown;
    s.number = twips;
    m_steps << s;
}

void ReportScript::tableSep(const QString& seps)
{
    ReportStep s;
    s.kind = ReportStep::TableSep;
    s.text = seps;
    m_steps << s;
}

void ReportScript::table(const QString& format, const QString& header, const QString& body, long headerShade,
                         long bodyShade, bool append)
{
    ReportStep s;
    s.kind = ReportStep::Table;
    s.text = format;
    s.header = header;
    s.body = body;
    s.headerShade = headerShade;
    s.bodyShade = bodyShade;
    s.append = append;
    m_steps << s;
}

void ReportScript::columns(int n)
{
    ReportStep s;
    s.kind = ReportStep::Columns;
    s.number = n;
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
    static const bool registered = [] {
        RealUi::registerHandler(QStringLiteral("frmPrint"), [](const UiRequest&) {
            frmPrint::instance()->ShowModal();
            return UiAnswer{true, {}};
        });
        RealUi::registerHandler(QStringLiteral("frmVSPBlank"), [](const UiRequest&) {
            frmVSPBlank::instance()->ShowModal();
            return UiAnswer{true, {}};
        });
        return true;
    }();
    Q_UNUSED(registered);
    Ui::instance().run({form, {}});
}
