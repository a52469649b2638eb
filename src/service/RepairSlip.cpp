#include "service/RepairSlip.h"

#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

namespace RepairSlip {

const UserSettings::Key kSlipPrinter = {"QJ6", "KP", "CPrinter", ""};

QString choosePrinter(const QString& stored, const QString& mainPrinter, const QStringList& installed)
{
    if (!mainPrinter.isEmpty() && installed.contains(mainPrinter))
        return mainPrinter;
    if (!stored.isEmpty() && installed.contains(stored))
        return stored;
    return QString();
}

QList<QStringList> lines(const Values& v)
{
    return {
        {QStringLiteral("客戶"), v.corpName},      {QStringLiteral("分店"), v.custName},
        {QStringLiteral("客服"), v.serviceUser},   {QStringLiteral("描述"), v.processRmk},
        {QStringLiteral("過程"), v.followRmk},     {QStringLiteral("聯絡人"), v.contact},
        {QStringLiteral("處理日"), v.processDate},
    };
}

int previewFit(double pageWidth)
{
    return pageWidth > 5000 ? 0 : 1;
}

namespace {

constexpr double kLeft = 350; // twips, the slip's left margin (and as much on the right)
constexpr double kLabelWidth = 800;
constexpr double kValueWidth = 2700; // on a sheet wide enough
constexpr double kNarrowestValue = 1000;

} // namespace

void lay(ReportPrinter& vsp, const QString& device, const Values& v)
{
    if (!device.isEmpty())
        vsp.setDevice(device);
    // The slip is laid out on its printer's own paper (an A4 sheet, an 80 mm
    // roll), upright; the reports that share the preview keep theirs.
    const QPageSize reportPaper = vsp.Paper();
    const int reportOrientation = vsp.Orientation();
    vsp.setPaper(vsp.DevicePaper());
    vsp.setOrientation(0);
    vsp.setDisplayMode(previewFit(vsp.PageWidth()));
    vsp.StartDoc();
    vsp.setTextAlign(6);
    vsp.setMarginLeft(kLeft);
    vsp.Paragraph(QString());
    vsp.setFontBold(true);
    vsp.setFontSize(14);
    vsp.setTextAlign(6);
    vsp.Paragraph(QStringLiteral("澄岳系統_送修單"));
    vsp.setCurrentY(vsp.CurrentY() + 100);
    vsp.setFontSize(10);
    vsp.setTextAlign(6);
    vsp.setFontBold(false);
    // The value takes what a narrow paper leaves beside the label, inside
    // the margin on either side.
    const int valueWidth = qRound(qBound(kNarrowestValue, vsp.PageWidth() - 2 * kLeft - kLabelWidth, kValueWidth));
    const QString format = QStringLiteral("<%1").arg(qRound(kLabelWidth)) + vsp.colSep()
        + QStringLiteral("<%1").arg(valueWidth) + vsp.rowSep();
    // Each value is a cell of its own, so a "|" or ";" typed in a box stays
    // in the value instead of starting a further cell or row.
    for (const QStringList& line : lines(v))
        vsp.AddTable(format, TableRows{}, TableRows{line}, 0, 0, true);
    vsp.EndDoc();
    vsp.setPaper(reportPaper);
    vsp.setOrientation(reportOrientation);
}

void prepare(frmVSPBlank& form, const QString& mainPrinter, const Values& v)
{
    const QString device = choosePrinter(UserSettings::text(kSlipPrinter), mainPrinter, ReportPrinter::printerNames());
    form.FOOTER_PAGENO = false;
    lay(*form.vsp, device, v);
}

} // namespace RepairSlip
