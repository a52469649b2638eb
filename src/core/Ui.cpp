#include "core/Ui.h"

#include "core/FileUtil.h"

namespace {
class SilentUi final : public Ui {
public:
    UiAnswer run(const UiRequest&) override { return {}; }
};
SilentUi silentUi;
Ui* current = &silentUi;
}

Ui::~Ui() = default;

Ui& Ui::instance() { return *current; }

Ui* Ui::install(Ui* ui)
{
    Ui* previous = current;
    current = ui ? ui : &silentUi;
    return previous;
}

void Beep() { Ui::instance().run({QStringLiteral("beep"), {}}); }

static int okBox(const char* kind, const QString& title, const QString& text)
{
    UiAnswer a = Ui::instance().run({QString::fromLatin1(kind),
                                     {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}}});
    return a.values.value(QStringLiteral("answer"), 1).toInt();
}

int WarningBox(const QString& title, const QString& text) { return okBox("warning", title, text); }

int CriticalBox(const QString& title, const QString& text) { return okBox("critical", title, text); }

bool YesNoBox(const QString& title, const QString& text, bool defaultYes)
{
    return Ui::instance()
        .run({QStringLiteral("question"),
              {{QStringLiteral("title"), title},
               {QStringLiteral("text"), text},
               {QStringLiteral("default"), defaultYes ? QStringLiteral("yes") : QStringLiteral("no")}}})
        .ok;
}

static QString askPath(const char* kind, const QString& title, const QString& dir, const QString& filter)
{
    UiAnswer a = Ui::instance().run({QString::fromLatin1(kind),
                                     {{QStringLiteral("title"), title},
                                      {QStringLiteral("dir"), dir},
                                      {QStringLiteral("filter"), filter}}});
    return a.ok ? a.values.value(QStringLiteral("path")).toString() : QString();
}

QString AskOpenFileName(const QString& title, const QString& dir, const QString& filter)
{
    return askPath("openFile", title, dir, filter);
}

QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter)
{
    const UiAnswer a = Ui::instance().run(
        {QStringLiteral("saveFile"),
         {{QStringLiteral("title"), title}, {QStringLiteral("dir"), dir}, {QStringLiteral("filter"), filter}}});
    if (!a.ok)
        return QString();
    // A dialog that does not say which type was chosen left the first one.
    QString firstType = filter.section(QStringLiteral(";;"), 0, 0);
    if (!filter.contains(QStringLiteral(";;")) && filter.contains(QLatin1Char('|')))
        firstType = filter.section(QLatin1Char('|'), 0, 1);
    return SavedFileName(a.values.value(QStringLiteral("path")).toString(),
                         a.values.value(QStringLiteral("filter"), firstType).toString());
}

QString AskFolder(const QString& title, const QString& dir)
{
    return askPath("folder", title, dir, QString());
}

bool SureMsg(const QString& msg, const QString& title, const QString& ret, const QString& okTitle,
             const QString& cancelTitle, bool shortSize)
{
    return Ui::instance()
        .run({QStringLiteral("frmSure"),
              {{QStringLiteral("msg"), msg},
               {QStringLiteral("title"), title},
               {QStringLiteral("return"), ret},
               {QStringLiteral("okTitle"), okTitle},
               {QStringLiteral("cancelTitle"), cancelTitle},
               {QStringLiteral("shortSize"), shortSize}}})
        .ok;
}
