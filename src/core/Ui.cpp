/*
 * Carries requests for boxes, file dialogs and beeps to the installed seam, and trims long texts
 * for display. The free functions pack their arguments into a UiRequest and pass it to run(),
 * which shortens a box's text where needed, logs the whole of a cut one and lets the installed
 * object's serve() answer. They then read the answer's ok flag or its values, some with a fallback
 * for a value the answer leaves out. The seam in force is a single pointer shared by all callers,
 * so install() changes the target of the requests that follow.
 */
#include "core/Ui.h"

#include "app/Globals.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"

#include <QFileInfo>

namespace {
// The empty answer is not ok and holds no values: YesNoBox and SureMsg then return false, the path
// functions an empty string, and the OK boxes their fallback of 1.
class SilentUi final : public Ui {
protected:
    UiAnswer serve(const UiRequest&) override { return {}; }
};
SilentUi silentUi;
Ui* current = &silentUi;

// The argument that holds the text a box shows; none for other requests.
QString shownTextKey(const QString& dialog)
{
    if (dialog == QLatin1String("frmSure") || dialog == QLatin1String("frmMsg"))
        return QStringLiteral("msg");
    if (dialog == QLatin1String("warning") || dialog == QLatin1String("critical")
        || dialog == QLatin1String("information") || dialog == QLatin1String("question"))
        return QStringLiteral("text");
    return QString();
}
}

Ui::~Ui() = default;

Ui& Ui::instance() { return *current; }

// The result may be the silent default itself, so a caller can pass it back later to restore what
// was there. Null also selects the silent default, which keeps current non-null for instance().
Ui* Ui::install(Ui* ui)
{
    Ui* previous = current;
    current = ui ? ui : &silentUi;
    return previous;
}

UiAnswer Ui::run(const UiRequest& request)
{
    const QString key = shownTextKey(request.dialog);
    if (key.isEmpty())
        return serve(request);
    const QString text = request.args.value(key).toString();
    bool cut = false;
    const QString shown = BoxText(text, &cut);
    if (!cut)
        return serve(request);
    // A request without "inErrorFile" reads as false here and is logged. The flag keeps a box that
    // reports an entry of the error file from adding the same text again.
    if (!request.args.value(QStringLiteral("inErrorFile")).toBool())
        ErrLog(QStringLiteral("Ui_") + request.dialog, 0, text);
    // The caller's request is const and keeps its whole text; only this copy carries the shortened
    // one.
    UiRequest held = request;
    held.args.insert(key, shown);
    return serve(held);
}

namespace {
// The end of the first maxLines lines and maxChars characters (line ends
// not counted) of text, never inside a character; -1 when the text fits.
qsizetype fittingEnd(const QString& text, int maxLines, qsizetype maxChars)
{
    const qsizetype n = text.size();
    qsizetype chars = 0;
    int lines = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            // i is the first character over the limit, so text up to i is kept. If i - 1 holds the
            // first half of a surrogate pair, the cut moves back one to leave the pair out whole.
            if (++chars > maxChars)
                return i > 0 && text.at(i - 1).isHighSurrogate() ? i - 1 : i;
            continue;
        }
        const qsizetype lineEnd = i;
        // CR LF counts as one line end; without the skip each such line would count twice.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        // A line end that closes the text opens no further line: 20 lines that each end in a line
        // break still fit in 20.
        if (++lines > maxLines && i + 1 < n)
            return lineEnd;
    }
    return -1;
}
}

QString BoxText(const QString& text, bool* cut)
{
    if (cut)
        *cut = false;
    if (fittingEnd(text, kBoxLines, kBoxChars) < 0)
        return text;
    if (cut)
        *cut = true;
    // The mark is on a line of its own and counts with the rest, so what a
    // box shows is held as it stands.
    const QString file = QFileInfo(gErrFile).fileName();
    const QString mark = QStringLiteral("……(以下省略")
        + (file.isEmpty() ? QString() : QStringLiteral("，全文記在錯誤檔 ") + file) + QLatin1Char(')');
    // One line and the mark's length are set aside. With no error file name the mark has 8
    // characters, leaving 19 lines and 592 characters for the text. A text over the full limits is
    // also over these smaller ones, so end is never -1 here.
    const qsizetype end = fittingEnd(text, kBoxLines - 1, qMax<qsizetype>(0, kBoxChars - mark.size()));
    return text.left(end) + QStringLiteral("\r\n") + mark;
}

QString LineText(const QString& text, int chars)
{
    if (text.size() <= chars)
        return text;
    // The mark comes on top of the limit: at 1000, a longer text gives up to 1000 characters plus
    // the 8 of the mark. chars must be at least 1, because the character before the cut is looked
    // at.
    qsizetype end = chars;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("……(以下省略)");
}

QString BreakableText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / kBreakChars);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out.append(c);
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        // 70 letters in a row get a break after the 30th and the 60th. None is added at the end of
        // the text or before a blank, and one due inside a surrogate pair waits for the pair's
        // second half, which is why the test is >= and not ==.
        if (++run >= kBreakChars && !c.isHighSurrogate() && i + 1 < text.size() && !text.at(i + 1).isSpace()) {
            out.append(QChar(0x200B));
            run = 0;
        }
    }
    return out;
}

void Beep() { Ui::instance().run({QStringLiteral("beep"), {}}); }

static int okBox(const char* kind, const QString& title, const QString& text)
{
    UiAnswer a = Ui::instance().run({QString::fromLatin1(kind),
                                     {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}}});
    // An answer that names no button counts as OK (1), whatever its ok flag says.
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

QString AskSaveFileName(const QString& title, const QString& dir, const QString& filter, SaveName how)
{
    QVariantMap args{
        {QStringLiteral("title"), title}, {QStringLiteral("dir"), dir}, {QStringLiteral("filter"), filter}};
    if (how == SaveName::AsTyped)
        args.insert(QStringLiteral("asTyped"), true);
    const UiAnswer a = Ui::instance().run({QStringLiteral("saveFile"), args});
    if (!a.ok)
        return QString();
    if (how == SaveName::AsTyped)
        return a.values.value(QStringLiteral("path")).toString();
    // A dialog that does not say which type was chosen left the first one.
    QString firstType = filter.section(QStringLiteral(";;"), 0, 0);
    // A filter may also be written as "name|pattern" pairs. The first type is then the first two
    // fields: "A|*.a|B|*.b" gives "A|*.a".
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
