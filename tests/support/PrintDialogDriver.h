#pragma once
// Qt's own print dialog, shown for real and driven as the clerk does: the
// test seam passes the program's "printDialog" request on to the real
// dialog (RealUi::serveReal), and each step acts on the dialog on top once
// it is there: the print dialog, the properties dialog it opens, the print
// dialog again. A dialog still open after the cap is closed, so a test never
// waits on a window; done() then says the steps did not all run.
#include "core/Ui.h"

#include <QList>
#include <QString>
#include <functional>

class PrintJobs;
class QWidget;

class PrintDialogDriver {
public:
    using Step = std::function<void(QWidget* dialog)>;

    // The steps on the print dialog, in order.
    PrintDialogDriver& choosePrinter(const QString& name);
    PrintDialogDriver& copies(int n);
    PrintDialogDriver& pages(const QString& ranges); // "2-3", "1,3"
    PrintDialogDriver& currentPage();
    PrintDialogDriver& reverse();
    PrintDialogDriver& toFile(const QString& path); // "Print to File (PDF)"
    PrintDialogDriver& landscape(); // through "Properties"
    // Presses the dialog's Print (or, when `print` is false, Cancel).
    PrintDialogDriver& finish(bool print = true);

    // The real dialog's answer to the request, with the steps run on it.
    UiAnswer serve(const UiRequest& request, int capMs = 30000);
    bool done() const { return m_next == m_steps.size(); }
    // What the dialog showed when it opened: its page range's bounds and
    // copies, and the printer it had chosen.
    int shownMaxPage() const { return m_maxPage; }
    int shownCopies() const { return m_shownCopies; }
    QString shownPrinter() const { return m_shownPrinter; }

private:
    struct Entry {
        QString className; // the dialog the step waits for
        Step step;
    };
    PrintDialogDriver& onPrintDialog(Step step);
    QList<Entry> m_steps;
    qsizetype m_next = 0;
    int m_maxPage = 0;
    int m_shownCopies = 0;
    QString m_shownPrinter;
};

// What is wrong with a print that should have reached no queue: "" when no
// job of the program went to the spooler and one warning box among the seam's
// requests, saying `told`, was the clerk's word of it.
QString NothingPrintedButTold(PrintJobs& jobs, const QList<UiRequest>& asked, const QString& told);
