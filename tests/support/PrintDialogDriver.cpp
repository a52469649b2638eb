/*
 * Queues steps through chained calls and plays them against the real print dialog while that
 * dialog blocks in its own event loop. The builder methods append entries, each with the dialog
 * class it waits for, and touch no window. serve() starts a repeating timer, then opens the
 * dialog; a tick runs at most one step, and only when the modal dialog on top is of the class that
 * the next entry names. A step that does not find its widget does nothing but still counts as run.
 * finish() belongs at the end of the chain, since it closes the print dialog.
 */
#include "PrintDialogDriver.h"

#include "PrintJobs.h"
#include "dialogs/RealUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const QString kPrintDialog = QStringLiteral("QPrintDialog");
const QString kProperties = QStringLiteral("QPrintPropertiesDialog");

// Null when the dialog has no descendant of that type and object name, so callers test the result
// before using it.
template <class T>
T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

void click(QAbstractButton* b)
{
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
}

// Looks at direct children only, so a button box nested deeper in one of the dialog's panes is not
// taken for the dialog's own.
QDialogButtonBox* ownButtons(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// The lower half (copies, page range, options) shows behind "Options >>",
// on the tab that holds the widget.
void showOptions(QWidget* dialog, QWidget* on)
{
    // The button is pressed only while the pane is hidden: it toggles, and a second press would
    // fold the pane away again.
    QWidget* pane = dialog->findChild<QWidget*>(QStringLiteral("QPrintSettingsOutput"));
    if (pane && !pane->isVisible())
        if (QDialogButtonBox* box = ownButtons(dialog))
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::ResetRole)
                    click(b);
    if (auto* tabs = child<QTabWidget>(dialog, "tabs"))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(on))
                tabs->setCurrentIndex(i);
}

// Replaces what the box holds. The old text is selected first so that Delete clears all of it;
// otherwise a 3 typed into a box showing 1 could end up as 13 or 31.
void type(QWidget* box, const QString& text)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// Only stores the step; it runs later, inside serve(). The steps therefore capture their arguments
// by value, as a reference to a caller's argument could be dead by then.
PrintDialogDriver& PrintDialogDriver::onPrintDialog(Step step)
{
    m_steps.append({kPrintDialog, std::move(step)});
    return *this;
}

PrintDialogDriver& PrintDialogDriver::choosePrinter(const QString& name)
{
    return onPrintDialog([name](QWidget* d) {
        // findText gives -1 for a name not in the list, and the combo box is then left with no
        // entry chosen.
        if (auto* printers = child<QComboBox>(d, "printers"))
            printers->setCurrentIndex(printers->findText(name));
    });
}

PrintDialogDriver& PrintDialogDriver::copies(int n)
{
    return onPrintDialog([n](QWidget* d) {
        if (auto* spin = child<QSpinBox>(d, "copies")) {
            showOptions(d, spin);
            type(spin, QString::number(n));
        }
    });
}

PrintDialogDriver& PrintDialogDriver::pages(const QString& ranges)
{
    return onPrintDialog([ranges](QWidget* d) {
        auto* radio = child<QRadioButton>(d, "pagesRadioButton");
        auto* edit = child<QLineEdit>(d, "pagesLineEdit");
        // Both widgets must be there, or nothing is pressed or typed. The radio button comes
        // first, so the range is typed with the "pages" choice already made.
        if (radio && edit) {
            showOptions(d, radio);
            click(radio);
            type(edit, ranges);
        }
    });
}

PrintDialogDriver& PrintDialogDriver::currentPage()
{
    return onPrintDialog([](QWidget* d) {
        if (auto* radio = child<QRadioButton>(d, "printCurrentPage")) {
            showOptions(d, radio);
            click(radio);
        }
    });
}

PrintDialogDriver& PrintDialogDriver::reverse()
{
    return onPrintDialog([](QWidget* d) {
        if (auto* box = child<QCheckBox>(d, "reverse")) {
            showOptions(d, box);
            // A click toggles the box, so calling reverse() twice in one chain puts the order
            // back.
            click(box);
        }
    });
}

PrintDialogDriver& PrintDialogDriver::toFile(const QString& path)
{
    return onPrintDialog([path](QWidget* d) {
        auto* printers = child<QComboBox>(d, "printers");
        if (!printers)
            return;
        // The last entry after the printers.
        printers->setCurrentIndex(printers->count() - 1);
        if (auto* name = child<QLineEdit>(d, "filename"))
            type(name, path);
    });
}

PrintDialogDriver& PrintDialogDriver::landscape()
{
    // "Properties" opens a dialog of its own (a modal loop): pressed once
    // this step has returned.
    onPrintDialog([](QWidget* d) {
        // The button is the timer's context too, so a press still waiting is dropped if the button
        // is destroyed first.
        if (auto* properties = child<QAbstractButton>(d, "properties"))
            QTimer::singleShot(0, properties, [properties] { click(properties); });
    });
    // Offscreen, a mouse click does not reach a dialog opened from a modal
    // dialog; the buttons are pressed as the keyboard presses them.
    m_steps.append({kProperties, [](QWidget* d) {
                        if (auto* radio = child<QRadioButton>(d, "landscape"))
                            radio->click();
                        if (QDialogButtonBox* box = d->findChild<QDialogButtonBox*>())
                            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                                ok->click();
                    }});
    // Two entries were added, one for each dialog. A print dialog step queued after them waits
    // until the properties dialog has closed and the print dialog is on top again.
    return *this;
}

PrintDialogDriver& PrintDialogDriver::finish(bool print)
{
    return onPrintDialog([print](QWidget* d) {
        if (QDialogButtonBox* box = ownButtons(d))
            click(box->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
    });
}

// Starts from the first step at each call, so one driver can serve several requests with the same
// steps. The values shown by the dialog stay from the call before if no print dialog step runs.
UiAnswer PrintDialogDriver::serve(const UiRequest& request, int capMs)
{
    m_next = 0;
    QWidget* last = nullptr;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        // Checked before anything else, and again at each later tick, so a dialog that appears
        // after the cap is closed as well.
        if (clock.elapsed() > capMs) {
            // Every dialog still up goes, a box the dialog put up (a page
            // range it refuses) as well.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        if (!top || m_next >= m_steps.size())
            return;
        const Entry& e = m_steps.at(m_next);
        // A click reaches a dialog once it is on screen.
        if (!top->inherits(e.className.toLatin1().constData()) || !top->windowHandle()
            || !top->windowHandle()->isExposed())
            return;
        // Read before the first step acts, so these are the dialog's opening values and not what
        // copies() or choosePrinter() made of them.
        if (e.className == kPrintDialog && !last) {
            if (auto* to = child<QSpinBox>(top, "to"))
                m_maxPage = to->maximum();
            if (auto* spin = child<QSpinBox>(top, "copies"))
                m_shownCopies = spin->value();
            if (auto* printers = child<QComboBox>(top, "printers"))
                m_shownPrinter = printers->currentText();
        }
        // Moved on before the step runs: if the step turns the event loop, a tick arriving then
        // sees the next entry and cannot run this one twice.
        last = top;
        ++m_next;
        e.step(top);
    });
    poll.start();
    // Blocks until the dialog has closed. The poll must already be started, as its ticks come from
    // the event loop that runs in here.
    const UiAnswer answer = RealUi::serveReal(request);
    poll.stop();
    return answer;
}

// Gives the first thing found wrong, in the order jobs, number of boxes, text. It calls
// jobs.sent(), which marks those jobs as seen, so a second call no longer reports them.
QString NothingPrintedButTold(PrintJobs& jobs, const QList<UiRequest>& asked, const QString& told)
{
    const QStringList sent = jobs.sent();
    if (!sent.isEmpty())
        return QStringLiteral("jobs sent: ") + sent.join(QLatin1Char(' '));
    QList<UiRequest> boxes;
    for (const UiRequest& r : asked)
        if (r.dialog == QStringLiteral("warning"))
            boxes.append(r);
    if (boxes.size() != 1)
        return QStringLiteral("%1 warning boxes").arg(boxes.size());
    const QString text = boxes.first().args.value(QStringLiteral("text")).toString();
    return text.contains(told) ? QString() : QStringLiteral("the box said: ") + text;
}
