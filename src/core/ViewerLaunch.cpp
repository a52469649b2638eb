/*
 * Builds command lines from settings text and runs the viewer with its password kept off the
 * command line. A command is split into parts first and its placeholders are filled afterwards;
 * {passwordfile} stays in place until start() has written the file. The launcher lists each
 * started viewer and, when it ends, deletes its record together with the temporary folder.
 */
#include "core/ViewerLaunch.h"

#include "core/VncPassword.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace ViewerLaunch {

const UserSettings::Key kViewerCommand
    = {"TOV", "Settings", "ViewerCommand", "vncviewer -passwd {passwordfile} {host}::{port}"};

bool IsSafeAddress(const QString& address)
{
    // A leading "-" would make the called program take the address for an option.
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Quotes only switch blank-splitting off and on and are dropped. inPart marks a part as begun even
// when it has no characters, so "" yields an empty argument. A quote left open runs to the end of
// the text.
QStringList SplitCommand(const QString& text)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    bool inPart = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inPart = true;
        } else if (c.isSpace() && !quoted) {
            if (inPart)
                parts << current;
            current.clear();
            inPart = false;
        } else {
            current += c;
            inPart = true;
        }
    }
    if (inPart)
        parts << current;
    return parts;
}

// Filling after the split keeps a value with blanks inside its one argument. Placeholders without
// a value stay as they are, which lets {passwordfile} through to start().
QStringList FillCommand(const QStringList& parts, const QHash<QString, QString>& values)
{
    QStringList out;
    for (QString p : parts) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            p.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        out << p;
    }
    return out;
}

QString CommandText(const QStringList& command)
{
    return command.join(QLatin1Char(' '));
}

bool ProgramFound(const QStringList& command)
{
    if (command.isEmpty())
        return false;
    const QString program = command.first();
    // A name with a slash is a path and is tested directly; PATH is searched only for a bare name.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo f(program);
        return f.isFile() && f.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString MissingProgramText(const QStringList& command, const UserSettings::Key& setting)
{
    if (ProgramFound(command))
        return QString();
    const QString key = QString::fromLatin1(setting.key);
    if (command.isEmpty())
        return UserSettings::MissingText(setting, QStringLiteral("要執行的程式"), QStringLiteral("無法執行"));
    return QStringLiteral("找不到程式 ") + command.first() + QStringLiteral("，請安裝此程式，或在設定值 ") + key
        + QStringLiteral(" 指定要執行的程式");
}

QString ViewerPassword(const QString& vncPassword, const QString& portText)
{
    const QString p = vncPassword.trimmed();
    return p.isEmpty() ? portText : p;
}

QStringList ViewerCommand(const QString& host, const QString& port)
{
    return FillCommand(SplitCommand(UserSettings::text(kViewerCommand)),
                       {{QStringLiteral("host"), host}, {QStringLiteral("port"), port}});
}

} // namespace ViewerLaunch

// Deleting a Viewer removes its folder and the password file in it, so it has to live as long as
// the process may read that file.
struct ViewerLauncher::Viewer {
    QProcess process;
    std::unique_ptr<QTemporaryDir> folder; // owner-only; holds the password file
};

ViewerLauncher::ViewerLauncher(QObject* parent) : QObject(parent) { }

ViewerLauncher::~ViewerLauncher()
{
    for (Viewer* v : std::as_const(m_viewers)) {
        // Disconnected first, because the wait below can emit finished, whose handler would change
        // m_viewers during this loop.
        v->process.disconnect();
        if (v->process.state() != QProcess::NotRunning) {
            v->process.kill();
            v->process.waitForFinished(2000);
        }
        delete v;
    }
}

bool ViewerLauncher::start(const QStringList& command, const QString& password, QString* error)
{
    if (command.isEmpty()) {
        *error = QStringLiteral("沒有設定遠端桌面程式");
        return false;
    }
    auto* v = new Viewer;
    QStringList args = command.mid(1);
    QByteArray input;
    const QString mark = QStringLiteral("{passwordfile}");
    // Only the arguments are searched, not the program name. The line feed between them keeps a
    // mark from being formed across two arguments.
    if (args.join(QLatin1Char('\n')).contains(mark)) {
        v->folder = std::make_unique<QTemporaryDir>(); // created 0700
        const QString path = v->folder->isValid() ? v->folder->filePath(QStringLiteral("passwd")) : QString();
        QFile f(path);
        const QByteArray bytes = Vnc::PasswordFileBytes(password);
        // The flush brings a write error to light, such as a full disk, before the viewer is
        // started with an incomplete file.
        if (path.isEmpty() || !f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || f.write(bytes) != bytes.size() || !f.flush()) {
            *error = QStringLiteral("無法建立密碼檔: ") + (path.isEmpty() ? v->folder->errorString() : f.errorString());
            delete v;
            return false;
        }
        f.close();
        for (QString& a : args)
            a.replace(mark, path);
    } else {
        input = password.toUtf8() + '\n';
    }
    // The viewer's output goes straight to this program's own output, so no pipe has to be read
    // here.
    v->process.setProcessChannelMode(QProcess::ForwardedChannels);
    v->process.start(command.first(), args);
    // Waits at most five seconds for the start, not for the viewer's end. On failure, deleting v
    // also removes the password file.
    if (!v->process.waitForStarted(5000)) {
        *error = QStringLiteral("無法執行: ") + command.first() + QStringLiteral(" (") + v->process.errorString()
            + QLatin1Char(')');
        delete v;
        return false;
    }
    if (!input.isEmpty())
        v->process.write(input);
    // Closes once pending data is written, so a viewer reading standard input gets the password
    // line and then the end of input.
    v->process.closeWriteChannel();
    m_viewers << v;
    // The viewer leaves the list at once, so running() no longer counts it while its deletion is
    // still queued.
    connect(&v->process, &QProcess::finished, this, [this, v] {
        m_viewers.removeOne(v);
        v->process.disconnect();
        // The process object is inside v: let its signal return first.
        QMetaObject::invokeMethod(
            this, [v] { delete v; }, Qt::QueuedConnection);
    });
    return true;
}
