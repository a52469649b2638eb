/*
 * Splits and builds paths, tests for files and folders, and hands documents, web addresses and
 * programs to the desktop. The functions that split or extend a path work on its text alone and do
 * not touch the disk. ShellOpen returns once the desktop has answered, while ShellWait keeps its
 * caller until the program ends but goes on serving window events; Delay serves none. SelectDir
 * ties a text box to BrowseFolder.
 */
#include "core/FileUtil.h"

#include "app/Globals.h"
#include "core/Ui.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

int lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// Results in the manner of the desktop shell: above 32 is success.
constexpr int kOpenDone = 33;
constexpr int kOpenFileNotFound = 2;
constexpr int kOpenNoAssociation = 31;

} // namespace

QString GetPath(const QString& path)
{
    // In "C:\data\a.csv" the last separator is at 7, so left(7) gives "C:\data". No separator, or
    // one only at index 0, gives "".
    const int p = lastSeparator(path);
    return p <= 0 ? QString() : path.left(p);
}

QString GetFileName(const QString& path)
{
    const int p = lastSeparator(path);
    return p <= 0 ? path : path.mid(p + 1);
}

QString GetFileNameNoExt(const QString& path)
{
    const int p = path.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? path : path.left(p);
}

QString FilterSuffix(const QString& fileType)
{
    QString patterns = fileType;
    const qsizetype open = fileType.lastIndexOf(QLatin1Char('('));
    const qsizetype close = fileType.lastIndexOf(QLatin1Char(')'));
    // Parentheses win over "|": in "csv檔案(*.csv)|*.txt" the pattern comes from inside them. With
    // neither, the whole text is taken as the pattern.
    if (open >= 0 && close > open)
        patterns = fileType.mid(open + 1, close - open - 1);
    else if (fileType.contains(QLatin1Char('|')))
        patterns = fileType.section(QLatin1Char('|'), 1, 1);
    static const QRegularExpression split(QStringLiteral("[;\\s]+"));
    const QString first = patterns.split(split, Qt::SkipEmptyParts).value(0);
    // Accepts one plain extension: "*.csv" captures "csv", while "*.*", "*" and "*.tar.gz" do not
    // match and give "".
    static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
    const QRegularExpressionMatch m = oneExtension.match(first);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString SavedFileName(const QString& path, const QString& fileType)
{
    const QString suffix = FilterSuffix(fileType);
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // The name alone is tested for a dot, so one in a folder does not count: "v1.2/report" with
    // type csv becomes "v1.2/report.csv".
    const QString name = path.mid(sep + 1);
    if (suffix.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

bool DirExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

QString AddSep(const QString& path, const QString& separator)
{
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

int NormalizeStyle(int style, int whenOutside)
{
    return (style < 0 || style > 6) ? whenOutside : style;
}

int ShellOpen(const QString& document, int style)
{
    NormalizeStyle(style, vbMinimizedNoFocus); // the desktop places the window itself
    // A web address names its scheme; a one-letter "scheme" is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(document).hasMatch()) {
        url = QUrl(document, QUrl::StrictMode);
        if (!url.isValid())
            return kOpenFileNotFound;
    } else {
        // A bare file name is looked for in the program's folder, as the
        // working folder then is the program's.
        QString file = document;
        if (GetPath(document).isEmpty() && QFileInfo(document).isRelative() && !gAppPath.isEmpty())
            file = QDir(gAppPath).filePath(document);
        const QFileInfo fi(file);
        if (!fi.exists())
            return kOpenFileNotFound;
        // The path is made absolute because a file URL carries no working folder to resolve a
        // relative one against.
        url = QUrl::fromLocalFile(fi.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url) ? kOpenDone : kOpenNoAssociation;
}

int ShellWait(const QString& program, const QStringList& arguments, int style)
{
    NormalizeStyle(style, vbMinimizedNoFocus); // the desktop places the window itself
    if (program.isEmpty())
        return kShellWaitNotFound;
    QProcess p;
    // The program's output goes straight to this process's own streams, so none collects in p
    // unread.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(-1))
        return kShellWaitNotFound;
    p.closeWriteChannel(); // nothing is typed into it
    // The windows keep repainting and serving events while the program runs.
    while (p.state() != QProcess::NotRunning) {
        // Each round waits up to 100 ms for the end and then serves events for up to 50 ms. Those
        // events can run the caller's own handlers again before ShellWait returns.
        if (p.waitForFinished(100))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (p.exitStatus() == QProcess::CrashExit)
        return -1;
    return p.exitCode();
}

void Delay(float seconds)
{
    const double ms = double(seconds) * 1000.0;
    // Skips zero, negative and sub-millisecond waits; casting a negative value to unsigned long
    // would be undefined. 0.5 seconds gives 500 ms.
    if (ms >= 1.0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QString BrowseFolder(const QString& title, const QString& startDir)
{
    const QString picked = AskFolder(title, startDir);
    if (picked.isEmpty())
        return QString();
    // No closing separator, except for the root itself.
    return QDir::cleanPath(picked);
}

void SelectDir(QObject* /*form: the seam owns the dialog's placement*/, QObject* textBox)
{
    // The box's present text is where the dialog starts. Without a box the dialog still opens and
    // the choice is dropped.
    const QString current = textBox ? textBox->property("text").toString() : QString();
    const QString folder = BrowseFolder(QStringLiteral("選擇轉入檔案目錄"), current);
    if (!folder.isEmpty() && textBox)
        textBox->setProperty("text", folder);
}
