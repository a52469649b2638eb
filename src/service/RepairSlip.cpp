#include "service/RepairSlip.h"

#include "printing/ReportPrinter.h"
#include "printing/TableString.h"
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

// One labelled line: the value's lines in rows that each fit the room left
// on the page, the label on the first; a value longer than the page goes on
// at the top of the next, so every line of it is on a sheet.
void addLine(ReportPrinter& vsp, const QString& format, const QString& label, const QString& value, double valueWidth)
{
    const QStringList lines = vsp.CellLines(value, valueWidth);
    qsizetype done = 0;
    bool first = true;
    while (first || done < lines.size()) {
        int fit = 0;
        while (done + fit < lines.size() && vsp.RowHeight(fit + 1) <= vsp.RoomLeft())
            ++fit;
        const bool topOfPage = vsp.CurrentY() <= vsp.MarginTop();
        if (fit == 0 && !(first && lines.isEmpty()) && !topOfPage) {
            vsp.NewPage();
            continue;
        }
        // A page too short for one line still takes one.
        const qsizetype take = qMax<qsizetype>(fit, lines.isEmpty() ? 0 : 1);
        const QString chunk = lines.mid(done, take).join(QLatin1Char('\n'));
        vsp.AddTable(format, TableRows{}, TableRows{{first ? label : QString(), chunk}}, 0, 0, true);
        done += take;
        first = false;
    }
}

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
        addLine(vsp, format, line.at(0), line.at(1), valueWidth);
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
