#pragma once
// Reaching a store without its agent: ping, the FTP test and the
// remote-desktop viewer. Each is a program and argument list kept in the
// per-user settings, with the placeholders {host}, {port}, {script} and
// {passwordfile} filled in per argument; nothing goes through a shell.
//   ping    "ping -c 4 -W 3 {host}"
//   ftp     "ftp -n {host}", the test script QJSendWNE.txt on standard input
//           (or in place of {script} when the setting names it)
//   viewer  "vncviewer -passwd {passwordfile} {host}::{port}", the password
//           in an owner-only file in an owner-only temporary folder that
//           goes when the viewer ends (on standard input when the setting
//           has no {passwordfile}); never on the command line
// Ping and ftp write into an output window of their own; the viewer runs
// on its own. The address comes from the database, so one that could be
// taken for an option or split into two arguments is refused.
#include "core/UserSettings.h"
#include "core/ViewerLaunch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QProcess;

namespace StoreTools {

extern const UserSettings::Key kPingCommand;  // TOV / Settings / PingCommand
extern const UserSettings::Key kFtpCommand;   // TOV / Settings / FtpCommand
using ViewerLaunch::kViewerCommand; // TOV / Settings / ViewerCommand

enum class Tool { Ping, Ftp, Viewer };

// What the buttons read of the store grid.
struct StoreRow {
    int gridRows = 0;      // header included
    int currentRow = -1;
    QString company;       // column 0
    QString store;         // column 2
    QString address;       // column 3
    QString vncPassword;   // column 14
};

enum class Check {
    Ok,
    NoStores,      // "客戶列表內無客戶"
    NoRow,         // "請選擇一個客戶"
    CompanyLine,   // ping and ftp do nothing, without a message
    NoPort,        // viewer: "請輸入連接埠號碼"
    NoAddress,     // "沒有設定客戶的IP"
    BadAddress,    // "客戶的IP格式不正確"
};
// The checks in the buttons' order; portText only for the viewer.
Check CheckRow(const StoreRow& row, Tool tool, const QString& portText = QString());
QString CheckText(Check check);

using ViewerLaunch::IsSafeAddress;
// The port box's rule: empty, or digits only.
bool IsPortText(const QString& text);

// The command helpers and the viewer's password rule live with the launcher.
using ViewerLaunch::CommandText;
using ViewerLaunch::FillCommand;
using ViewerLaunch::MissingProgramText;
using ViewerLaunch::ProgramFound;
using ViewerLaunch::SplitCommand;
using ViewerLaunch::ViewerPassword;

} // namespace StoreTools

// A program's output as it comes, in a window of its own; the program
// ends when the window closes.
class ProgramOutputWindow : public QWidget {
    Q_OBJECT
public:
    ProgramOutputWindow(const QString& title, QWidget* parent = nullptr);
    ~ProgramOutputWindow() override;

    // Starts the command in folder, writing input to its standard input.
    void start(const QStringList& command, const QByteArray& input, const QString& folder);
    QString text() const;
    bool finished() const { return m_finished; }

    QPlainTextEdit* txtOutput;

signals:
    void programEnded();

private:
    void append(const QByteArray& bytes);
    void end(const QString& line);

    QProcess* m_process;
    bool m_finished = false;
};

// Starts the store tools' programs and keeps what belongs to them (output
// windows, running viewers and their password folders).
class StoreToolRunner : public QObject {
    Q_OBJECT
public:
    explicit StoreToolRunner(QObject* parent = nullptr);
    ~StoreToolRunner() override;

    // Ping or ftp into a new output window (not modal; the window goes when
    // closed). The window is returned for tests.
    ProgramOutputWindow* runInWindow(const QString& title, const QStringList& command, const QByteArray& input,
                                     const QString& folder);
    // Starts the viewer; command may hold {passwordfile}. False with *error
    // when the password file or the program cannot be made or started.
    bool startViewer(const QStringList& command, const QString& password, QString* error);
    int runningViewers() const { return m_viewers.running(); }

private:
    ViewerLauncher m_viewers;
};
