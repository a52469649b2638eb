#pragma once
// The repair slip of a service log: seven labelled one-row tables under the
// title, on the plain report preview, to the repair-slip printer.
#include "core/UserSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportPrinter;
class frmVSPBlank;

namespace RepairSlip {

// QJ6 / KP / CPrinter: the printer stored for slips (only read here).
extern const UserSettings::Key kSlipPrinter;

// The device the slip goes to: the main window's printer when installed,
// else the stored slip printer when installed, else "" (the device stays).
QString choosePrinter(const QString& stored, const QString& mainPrinter, const QStringList& installed);

// The boxes as shown at the moment of printing.
struct Values {
    QString corpName;
    QString custName;
    QString serviceUser;
    QString processRmk;
    QString followRmk;
    QString contact;
    QString processDate;
};
// The seven lines, each a label cell and a value cell kept whole.
QList<QStringList> lines(const Values& v);

// The preview's fit for a page width in twips: the whole page (0) for a
// page wider than 5000 twips, the page width (1) for a narrower one.
int previewFit(double pageWidth);

// Lays the slip out on the engine: device (when not empty), fit, the
// document from start to end.
void lay(ReportPrinter& vsp, const QString& device, const Values& v);

// The steps before the modal preview on the plain preview form: the device
// chosen from the main window's printer and the stored slip printer among
// the installed ones, no page stamps, the slip laid out.
void prepare(frmVSPBlank& form, const QString& mainPrinter, const Values& v);

} // namespace RepairSlip
