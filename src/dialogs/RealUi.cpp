/*
 * Answers the program's UI requests with real boxes and dialogs. A request names its dialog; serve
 * looks that name up in one table of handlers, takes the hourglass off while the handler runs, and
 * returns its answer. The table is shared by every RealUi object and starts with the built-in
 * handlers, to which registerHandler adds others or replaces them. The message and file handlers
 * ask on behalf of the window AskedBy finds, so that window is their parent. install must run
 * before requests made through Ui can reach this object.
 */
#include "dialogs/RealUi.h"

#include "app/Globals.h"
#include "core/FileUtil.h"
#include "core/FormOpeners.h"
#include "dialogs/FormWindows.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmSure.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>

namespace {
void addBuiltIns(QHash<QString, RealUi::Handler>& h);

// Built on first use, so registration works at any moment of the start, and the built-ins are
// always in before a registered handler, which therefore replaces a built-in of the same name.
QHash<QString, RealUi::Handler>& handlers()
{
    static QHash<QString, RealUi::Handler> h = [] {
        QHash<QString, RealUi::Handler> built;
        // Fills a local table: a call to registerHandler from here would enter handlers() again
        // while its static is still being initialised.
        addBuiltIns(built);
        return built;
    }();
    return h;
}

QString arg(const UiRequest& r, const char* name, const QString& fallback = QString())
{
    // The fallback stands in for a missing argument only. One that is present but empty stays
    // empty, which is why okBox tests its title again.
    return r.args.value(QLatin1String(name), fallback).toString();
}

// The file dialogs return an empty path when cancelled, so an empty path means not ok and the
// answer then carries no "path" value.
UiAnswer pathAnswer(const QString& path)
{
    UiAnswer a;
    a.ok = !path.isEmpty();
    if (a.ok)
        a.values.insert(QStringLiteral("path"), path);
    return a;
}

// A box with OK alone and the given icon.
UiAnswer okBox(QMessageBox::Icon icon, const UiRequest& r)
{
    QString text = arg(r, "text");
    // Stored messages break lines with CR LF; the box needs the bare LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = BreakableText(text);
    const QString title = arg(r, "title", gAppTitle);
    // Declared before the box and so destroyed after it: the box is gone by the time the asking
    // window gets its turn back.
    const AskedBy asker;
    QMessageBox box(icon, title.isEmpty() ? gAppTitle : title, text, QMessageBox::Ok, asker.window());
    box.setEnabled(true); // over a window disabled while it works
    box.exec();
    return UiAnswer{true, {{QStringLiteral("answer"), 1}}};
}

void addBuiltIns(QHash<QString, RealUi::Handler>& h)
{
    h.insert(QStringLiteral("beep"), [](const UiRequest&) {
        QApplication::beep();
        return UiAnswer{true, {}};
    });
    h.insert(QStringLiteral("warning"), [](const UiRequest& r) { return okBox(QMessageBox::Warning, r); });
    h.insert(QStringLiteral("critical"), [](const UiRequest& r) { return okBox(QMessageBox::Critical, r); });
    h.insert(QStringLiteral("information"), [](const UiRequest& r) {
        const QString title = arg(r, "title", gAppTitle);
        const AskedBy asker;
        QMessageBox box(QMessageBox::Information, title, BreakableText(arg(r, "text")), QMessageBox::Ok,
                        asker.window());
        box.setEnabled(true);
        box.exec();
        return UiAnswer{true, {{QStringLiteral("answer"), 1}}};
    });
    // Yes and No with the question icon; ok when Yes was pressed. "default"
    // "no" makes No the button Enter presses.
    h.insert(QStringLiteral("question"), [](const UiRequest& r) {
        const QString title = arg(r, "title", gAppTitle);
        const AskedBy asker;
        QMessageBox box(QMessageBox::Question, title, BreakableText(arg(r, "text")), QMessageBox::Yes | QMessageBox::No,
                        asker.window());
        // Only the exact text "no" picks No; a missing or different "default" leaves Enter on Yes.
        box.setDefaultButton(arg(r, "default") == QLatin1String("no") ? QMessageBox::No : QMessageBox::Yes);
        box.setEnabled(true);
        return UiAnswer{box.exec() == QMessageBox::Yes, {}};
    });
    h.insert(QStringLiteral("openFile"), [](const UiRequest& r) {
        const AskedBy asker;
        return pathAnswer(QFileDialog::getOpenFileName(asker.window(), arg(r, "title"), arg(r, "dir"),
                                                       RealUi::fileDialogFilter(arg(r, "filter"))));
    });
    h.insert(QStringLiteral("saveFile"), [](const UiRequest& r) {
        const AskedBy asker;
        QFileDialog dialog(asker.window(), arg(r, "title"), arg(r, "dir"), RealUi::fileDialogFilter(arg(r, "filter")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog itself puts the chosen type's extension on a name typed
        // without one, so it asks before replacing the file really written.
        dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
        // The signal comes only when the type is changed, so the suffix of the type shown first
        // has to be set separately, above.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& type) { dialog.setDefaultSuffix(FilterSuffix(type)); });
        if (dialog.exec() != QDialog::Accepted)
            return UiAnswer{};
        // value(0) gives an empty text for an empty list, which pathAnswer turns into a refusal.
        UiAnswer a = pathAnswer(dialog.selectedFiles().value(0));
        if (a.ok)
            a.values.insert(QStringLiteral("filter"), dialog.selectedNameFilter());
        return a;
    });
    h.insert(QStringLiteral("folder"), [](const UiRequest& r) {
        const AskedBy asker;
        return pathAnswer(QFileDialog::getExistingDirectory(asker.window(), arg(r, "title"), arg(r, "dir")));
    });
    // Feature forms, through the openers their folders registered.
    h.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    h.insert(QStringLiteral("frmSure"), [](const UiRequest& r) {
        // The one frmSure instance serves every caller; this lends it to the asking window until
        // the handler returns, after the answer has been taken.
        const ShownOverAsker over(frmSure::instance());
        const bool ok = frmSure::instance()->SHOWMSG(
            arg(r, "msg"), arg(r, "title", QStringLiteral("訊息視窗")), arg(r, "return", QStringLiteral("Y")), nullptr,
            arg(r, "okTitle", QStringLiteral("確定")), arg(r, "cancelTitle", QStringLiteral("取消")),
            r.args.value(QStringLiteral("shortSize"), false).toBool());
        return UiAnswer{ok, {}};
    });
}
}

UiAnswer RealUi::serve(const UiRequest& request)
{
    const auto it = handlers().constFind(request.dialog);
    // An unknown name, or one registered with an empty function, gets a default answer and shows
    // nothing.
    if (it == handlers().constEnd() || !*it)
        return {};
    // A beep shows no window, so the hourglass can stay where it is.
    if (request.dialog == QLatin1String("beep"))
        return (*it)(request);
    // The hourglass never sits over a box: the pointers set over a running
    // operation come off while the box shows and go back after it.
    QList<QCursor> pointers;
    // Override pointers form a stack, read here from the top down. Prepending turns the order
    // round: with A set first and B over it, the list ends as A, B, and setting them again in that
    // order puts B back on top.
    while (const QCursor* c = QApplication::overrideCursor()) {
        pointers.prepend(*c);
        QApplication::restoreOverrideCursor();
    }
    const UiAnswer answer = (*it)(request);
    for (const QCursor& c : std::as_const(pointers))
        QApplication::setOverrideCursor(c);
    return answer;
}

void RealUi::registerHandler(const QString& dialog, Handler handler)
{
    handlers().insert(dialog, std::move(handler));
}

bool RealUi::hasHandler(const QString& dialog) { return handlers().contains(dialog); }

UiAnswer RealUi::serveReal(const UiRequest& request)
{
    // The handlers do not belong to the object, so a temporary one answers just as the installed
    // one does, without touching what Ui has installed.
    RealUi real;
    return real.serve(request);
}

RealUi* RealUi::install()
{
    static RealUi real;
    // The comma expression runs registerSharedDialogs once, on the first call, and gives the
    // static its value. Later calls only install the same object again.
    static const bool shared = (registerSharedDialogs(), true);
    Q_UNUSED(shared);
    Ui::install(&real);
    return &real;
}

QString RealUi::fileDialogFilter(const QString& filter)
{
    // A text without a bar, or one with ";;" or a parenthesis, is taken to be in Qt's form already
    // and goes back unchanged.
    if (!filter.contains(QLatin1Char('|')) || filter.contains(QLatin1String(";;")) || filter.contains(QLatin1Char('(')))
        return filter;
    QStringList parts = filter.split(QLatin1Char('|'));
    // A closing bar leaves an empty last part; kept, it would become a nameless type at the end of
    // the list.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList out;
    // Parts go in pairs, description then patterns: "Text|*.txt;*.log|All|*.*" becomes "Text
    // (*.txt *.log);;All (*.*)". A last description without a partner reads an empty pattern from
    // value() and is listed alone.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.value(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (patterns.isEmpty())
            out << description;
        else
            out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
