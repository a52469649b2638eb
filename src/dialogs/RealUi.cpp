#include "dialogs/RealUi.h"

#include "app/Globals.h"
#include "core/FormOpeners.h"
#include "dialogs/SharedDialogs.h"
#include "dialogs/frmSure.h"
#include "dialogs/MainForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>

namespace {
void addBuiltIns(QHash<QString, RealUi::Handler>& h);

QHash<QString, RealUi::Handler>& handlers()
{
    static QHash<QString, RealUi::Handler> h = [] {
        QHash<QString, RealUi::Handler> built;
        addBuiltIns(built);
        return built;
    }();
    return h;
}

QString arg(const UiRequest& r, const char* name, const QString& fallback = QString())
{
    return r.args.value(QLatin1String(name), fallback).toString();
}

QWidget* parentWindow()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return gMainForm;
}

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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = arg(r, "title", gAppTitle);
    QMessageBox box(icon, title.isEmpty() ? gAppTitle : title, text, QMessageBox::Ok, parentWindow());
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
        QMessageBox box(QMessageBox::Information, title, arg(r, "text"), QMessageBox::Ok, parentWindow());
        box.exec();
        return UiAnswer{true, {{QStringLiteral("answer"), 1}}};
    });
    h.insert(QStringLiteral("yesNo"), [](const UiRequest& r) {
        const QString title = arg(r, "title", gAppTitle);
        const auto answer = QMessageBox::question(parentWindow(), title.isEmpty() ? gAppTitle : title, arg(r, "text"),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return UiAnswer{answer == QMessageBox::Yes, {}};
    });
    h.insert(QStringLiteral("openFile"), [](const UiRequest& r) {
        return pathAnswer(QFileDialog::getOpenFileName(parentWindow(), arg(r, "title"), arg(r, "dir"),
                                                       RealUi::fileDialogFilter(arg(r, "filter"))));
    });
    h.insert(QStringLiteral("saveFile"), [](const UiRequest& r) {
        return pathAnswer(QFileDialog::getSaveFileName(parentWindow(), arg(r, "title"), arg(r, "dir"),
                                                       RealUi::fileDialogFilter(arg(r, "filter"))));
    });
    h.insert(QStringLiteral("folder"), [](const UiRequest& r) {
        return pathAnswer(QFileDialog::getExistingDirectory(parentWindow(), arg(r, "title"), arg(r, "dir")));
    });
    // Feature forms, through the openers their folders registered.
    h.insert(QStringLiteral("openForm"), [](const UiRequest& r) { return FormOpeners::serve(r); });
    h.insert(QStringLiteral("frmSure"), [](const UiRequest& r) {
        const bool ok = frmSure::instance()->SHOWMSG(
            arg(r, "msg"), arg(r, "title", QStringLiteral("訊息視窗")), arg(r, "return", QStringLiteral("Y")), nullptr,
            arg(r, "okTitle", QStringLiteral("確定")), arg(r, "cancelTitle", QStringLiteral("取消")),
            r.args.value(QStringLiteral("shortSize"), false).toBool());
        return UiAnswer{ok, {}};
    });
}
}

UiAnswer RealUi::run(const UiRequest& request)
{
    const auto it = handlers().constFind(request.dialog);
    if (it == handlers().constEnd() || !*it)
        return {};
    return (*it)(request);
}

void RealUi::registerHandler(const QString& dialog, Handler handler)
{
    handlers().insert(dialog, std::move(handler));
}

bool RealUi::hasHandler(const QString& dialog) { return handlers().contains(dialog); }

RealUi* RealUi::install()
{
    static RealUi real;
    static const bool shared = (registerSharedDialogs(), true);
    Q_UNUSED(shared);
    Ui::install(&real);
    return &real;
}

QString RealUi::fileDialogFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')) || filter.contains(QLatin1String(";;")) || filter.contains(QLatin1Char('(')))
        return filter;
    QStringList parts = filter.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList out;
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
