#pragma once
// The two self-updates: the store agent's (three agent commands sent over
// the connected store's session) and the console's own at exit (the
// program and its help text copied from the office's update share).
#include "core/UserSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class AgentSession;

// ---- the agent update ("UPDQJTCPSRV") -------------------------------------------
// Site values: the FTP server the agent fetches its new program from, and
// the account it uses there.
extern const UserSettings::Key kAgentUpdateServer;   // TOV / Settings / AgentUpdateServer, ""
extern const UserSettings::Key kAgentUpdateLogin;    // TOV / Settings / AgentUpdateLogin, "plumb"
extern const UserSettings::Key kAgentUpdatePassword; // TOV / Settings / AgentUpdatePassword, "plumb"

// The three commands, in order: rename the running program with the time
// stamp "yyMMddhhmmss", fetch the new one, restart.
QStringList AgentUpdateCommands(const QDateTime& now, const QString& server, const QString& login,
                                const QString& password);
// Sends them through the session's ExecSQL, each after the previous one's
// success, yielding to the event loop once before the second and twice
// before the third. True only when all three succeeded.
bool RunAgentUpdate(AgentSession& session, const QDateTime& now, const QString& server, const QString& login,
                    const QString& password);

// ---- the program update at exit ---------------------------------------------------
namespace ProgramUpdate {

// Site values: the update share (a mounted folder), the folder prefix under
// which a program never updates itself, and the program's file name on the share.
extern const UserSettings::Key kShareFolder;    // TOV / Settings / UpdateShare, ""
extern const UserSettings::Key kExcludedPrefix; // TOV / Settings / UpdateExcludedPrefix, ""
extern const UserSettings::Key kShareProgram;   // TOV / Settings / UpdateProgramName, "TOV"

// The backup name of the previous program, in the program's folder.
QString BackupName();   // "TOV00.EXE"
QString HelpName();     // "TOVHelp.txt"

// A file's time as the update compares it: "yyyy/MM/dd HH:mm:ss".
QString TimeText(const QDateTime& t);

struct Places {
    QString programFile;      // the running program
    QString shareFolder;
    QString excludedPrefix;
    QString shareProgramName;
};

struct Result {
    bool programReplaced = false;
    bool helpReplaced = false;
    QString stoppedBecause;   // why the update stopped early ("" when it ran through)
};

// Updates the program and its help text from the share. The program is
// replaced only when the share's copy is newer; a checksum file beside it
// (its name + ".sha256", as sha256sum writes it) must match, else nothing
// is replaced and the log file says why. Each copy goes through a temporary
// file that replaces the old one only when complete; the previous program
// is kept as BackupName(). Failures are logged and never stop the exit.
Result Run(const Places& places);

// The places from the settings and the running program.
Places CurrentPlaces();

} // namespace ProgramUpdate
