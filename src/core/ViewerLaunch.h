#pragma once
// Starting the remote-desktop viewer and the other store programs named in
// the per-user settings: a program and argument list with {name}
// placeholders filled in per argument, never a shell. The viewer's password
// goes in an owner-only file in an owner-only temporary folder that goes
// when the viewer ends (on standard input when the command has no
// {passwordfile}); never on the command line or in a log. The main window's
// store tools and the service-log window start the viewer through here.
#include "core/UserSettings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ViewerLaunch {

// TOV / Settings / ViewerCommand, "vncviewer -passwd {passwordfile} {host}::{port}".
extern const UserSettings::Key kViewerCommand;

// An address that can be passed as one argument: not empty, not starting
// with "-", without blanks or control characters.
bool IsSafeAddress(const QString& address);
// A setting's command: parts separated by blanks, a part holding blanks in
// double quotes.
QStringList SplitCommand(const QString& text);
// Each part with its {name} placeholders replaced.
QStringList FillCommand(const QStringList& parts, const QHash<QString, QString>& values);
// The command as one line, for the log.
QString CommandText(const QStringList& command);
// True when the command's program is an executable file (a bare name is
// looked up in PATH).
bool ProgramFound(const QStringList& command);
// "" when the command's program is found; otherwise the operator's message
// naming the program and the setting that names it.
QString MissingProgramText(const QStringList& command, const UserSettings::Key& setting);
// The viewer's password: the store's VNC password, trimmed, else the port.
QString ViewerPassword(const QString& vncPassword, const QString& portText);
// The viewer command of the settings for a host and port.
QStringList ViewerCommand(const QString& host, const QString& port);

} // namespace ViewerLaunch

// Starts viewers and keeps each one's password folder until it ends.
class ViewerLauncher : public QObject {
    Q_OBJECT
public:
    explicit ViewerLauncher(QObject* parent = nullptr);
    // A viewer still open goes with its launcher, so its password folder
    // does not outlive both.
    ~ViewerLauncher() override;

    // Starts the viewer without waiting for it; command may hold
    // {passwordfile}. False with *error when the password file or the
    // program cannot be made or started.
    bool start(const QStringList& command, const QString& password, QString* error);
    int running() const { return int(m_viewers.size()); }

private:
    struct Viewer;
    QList<Viewer*> m_viewers;
};
