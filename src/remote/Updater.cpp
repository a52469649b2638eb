/*
 * Updates two things: a store's agent, through commands sent over its session, and this program
 * with its help file, from a shared folder. ProgramUpdate::Run takes its paths from a Places
 * value, which CurrentPlaces fills from the settings, and compares file times to decide what to
 * copy. Each new file is written under a temporary name first and put in place only when complete.
 * Copied files take over the share's time, which is what the next comparison relies on.
 */
#include "remote/Updater.h"

#include "app/Globals.h"
#include "core/ErrorLog.h"
#include "remote/AgentSession.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

// ---- the agent update ---------------------------------------------------------------

const UserSettings::Key kAgentUpdateServer = {"TOV", "Settings", "AgentUpdateServer", ""};
const UserSettings::Key kAgentUpdateLogin = {"TOV", "Settings", "AgentUpdateLogin", "plumb"};
const UserSettings::Key kAgentUpdatePassword = {"TOV", "Settings", "AgentUpdatePassword", "plumb"};

QStringList AgentUpdateCommands(const QDateTime& now, const QString& server, const QString& login,
                                const QString& password)
{
    // Twelve digits down to the second, so each update sets the old agent aside under a name of
    // its own. The rename comes first to free the name QJTCPSrv.exe for the download, and the
    // restart comes last to load it.
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    return {QStringLiteral("rename  c:\\QJTCPSrv\\QJTCPSrv.exe , c:\\QJTCPSrv\\QJTCPSrv_") + stamp
                + QStringLiteral(".exe"),
            QStringLiteral("FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , ") + server + QStringLiteral(" , ") + login
                + QStringLiteral(" , ") + password,
            QStringLiteral("RESTART ")};
}

bool RunAgentUpdate(AgentSession& session, const QDateTime& now, const QString& server, const QString& login,
                    const QString& password)
{
    const QStringList commands = AgentUpdateCommands(now, server, login, password);
    for (int i = 0; i < commands.size(); ++i) {
        // The pause grows with the position: no event turn before the first command, one before
        // the second, two before the third. A false from ExecSQL ends the run, so no restart is
        // sent after a failed download command.
        for (int turn = 0; turn < i; ++turn)
            QCoreApplication::processEvents();
        QString command = commands.at(i);
        if (!session.ExecSQL(command))
            return false;
    }
    return true;
}

// ---- the program update --------------------------------------------------------------

namespace ProgramUpdate {

const UserSettings::Key kShareFolder = {"TOV", "Settings", "UpdateShare", ""};
const UserSettings::Key kExcludedPrefix = {"TOV", "Settings", "UpdateExcludedPrefix", ""};
const UserSettings::Key kShareProgram = {"TOV", "Settings", "UpdateProgramName", "TOV"};

QString BackupName() { return QStringLiteral("TOV00.EXE"); }
QString HelpName() { return QStringLiteral("TOVHelp.txt"); }

QString TimeText(const QDateTime& t)
{
    // Fixed width with the largest unit first, so comparing two texts as strings compares the
    // times. An invalid time gives "", which sorts before any real one.
    return t.isValid() ? t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

namespace {

void log(const QString& text)
{
    ::WriteLog(QStringLiteral("程式更新: ") + text);
}

QString timeTextOf(const QString& path)
{
    const QFileInfo f(path);
    return f.exists() ? TimeText(f.lastModified()) : QString();
}

bool shareIsNewer(const QString& shareFile, const QString& localFile)
{
    // Works to the second. A missing local file gives "" and so counts as older, while equal times
    // count as not newer, which keeps a file just copied from being copied again.
    return timeTextOf(shareFile) > timeTextOf(localFile);
}

// Copies from into to (already open), hashing what it copies.
bool copyInto(const QString& from, QIODevice& to, QCryptographicHash* hash, QString* why)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = from + QStringLiteral(": ") + in.errorString();
        return false;
    }
    QByteArray chunk;
    // Reads 65536 bytes at a time. An empty chunk means either the end of the file or a read
    // error, so in.error() has to be asked after the loop. On failure the target holds a partial
    // copy, which the caller must discard.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (hash)
            hash->addData(chunk);
        if (to.write(chunk) != chunk.size()) {
            *why = to.errorString();
            return false;
        }
    }
    if (in.error() != QFile::NoError) {
        *why = from + QStringLiteral(": ") + in.errorString();
        return false;
    }
    return true;
}

void keepTime(const QString& path, const QDateTime& when)
{
    // ReadWrite opens the file without truncating it, and setFileTime needs it open. Left with the
    // time of copying, the local file would hide a later share version dated before that moment.
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

// The expected SHA-256 (lower-case hex) from a sha256sum line; "" when the
// file holds none.
QString expectedSum(const QString& sumFile)
{
    QFile f(sumFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Takes the first word, so the file name after the sum is ignored. Lower case is needed
    // because toHex, on the other side of the comparison, yields lower-case digits.
    const QString first = QString::fromLatin1(f.read(4096)).simplified().section(QLatin1Char(' '), 0, 0);
    return first.toLower();
}

bool updateProgram(const QString& share, const QString& local, QString* why)
{
    const QFileInfo localInfo(local);
    // The temporary file lies beside the program, so that the final step is a rename within one
    // folder and not a copy across drives.
    QTemporaryFile temp(localInfo.absolutePath() + QLatin1Char('/') + localInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *why = QStringLiteral("無法建立暫存檔: ") + temp.errorString();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The flush brings out late write errors, such as a full disk, before the old program is
    // touched. It leaves why empty, hence the fallback to temp's own error text.
    if (!copyInto(share, temp, &hash, why) || !temp.flush()) {
        if (why->isEmpty())
            *why = temp.errorString();
        return false;
    }
    const QString sumFile = share + QStringLiteral(".sha256");
    if (QFileInfo(sumFile).isFile()) {
        // A sum file that is empty or cannot be opened gives "", which never equals the 64 hex
        // digits of a SHA-256, so the update is refused.
        const QString want = expectedSum(sumFile);
        const QString got = QString::fromLatin1(hash.result().toHex());
        if (want != got) {
            *why = QStringLiteral("檢查碼不符，程式未更新 (") + sumFile + QStringLiteral(": ") + want
                   + QStringLiteral(", 更新檔: ") + got + QLatin1Char(')');
            return false;
        }
    }
    // Temporary files are created for their owner alone, so the replaced program's permissions are
    // carried over, plus the right to execute.
    temp.setPermissions(localInfo.exists() ? QFile::permissions(local) | QFileDevice::ExeOwner
                                           : QFile::permissions(share));
    // Closed before the rename because Windows does not rename a file that is held open this way.
    temp.close();
    const QString backup = QDir(localInfo.absolutePath()).filePath(BackupName());
    if (localInfo.exists()) {
        // QFile::rename does not overwrite, so an earlier backup has to go first. A running
        // program can be renamed but, on Windows, not deleted, which is why it is moved aside
        // here.
        QFile::remove(backup);
        if (!QFile::rename(local, backup)) {
            *why = QStringLiteral("無法保留原程式為 ") + backup;
            return false;
        }
    }
    if (!QFile::rename(temp.fileName(), local)) {
        *why = QStringLiteral("無法換上新程式 ") + local;
        if (localInfo.exists())
            QFile::rename(backup, local);
        return false;
    }
    // On the early returns above, the destructor deletes the temporary file. From here on its
    // content is the installed program, so automatic removal is switched off.
    temp.setAutoRemove(false);
    keepTime(local, QFileInfo(share).lastModified());
    return true;
}

bool updateHelp(const QString& share, const QString& local, QString* why)
{
    QSaveFile out(local);
    if (!out.open(QIODevice::WriteOnly)) {
        *why = out.errorString();
        return false;
    }
    // QSaveFile replaces the local file only on commit, so a failed copy leaves the old help text
    // as it was. keepTime must follow the commit, which puts a new file in place.
    if (!copyInto(share, out, nullptr, why) || !out.commit()) {
        if (why->isEmpty())
            *why = out.errorString();
        out.cancelWriting();
        return false;
    }
    keepTime(local, QFileInfo(share).lastModified());
    return true;
}

} // namespace

Result Run(const Places& p)
{
    Result r;
    const QFileInfo program(p.programFile);
    const QString folder = program.absolutePath();
    // A plain text prefix, compared without regard to case. absolutePath uses forward slashes, so
    // the setting must too: "c:/dev" excludes "C:/Dev/TOV".
    if (!p.excludedPrefix.isEmpty() && folder.toUpper().startsWith(p.excludedPrefix.toUpper())) {
        r.stoppedBecause = QStringLiteral("excluded");
        return r;
    }
    if (p.shareFolder.isEmpty() || !QFileInfo(p.shareFolder).isDir()) {
        r.stoppedBecause = QStringLiteral("no share");
        return r;
    }
    const QDir local(folder);
    const QDir share(p.shareFolder);
    // Removes the program set aside by an earlier update, which by now is normally no longer
    // running. The backup therefore lasts only until the next run that gets this far.
    if (QFileInfo(local.filePath(BackupName())).isFile())
        QFile::remove(local.filePath(BackupName()));

    const QString shareProgram = share.filePath(p.shareProgramName);
    if (!p.shareProgramName.isEmpty() && QFileInfo(shareProgram).isFile()
        && shareIsNewer(shareProgram, p.programFile)) {
        QString why;
        r.programReplaced = updateProgram(shareProgram, p.programFile, &why);
        if (r.programReplaced)
            log(shareProgram + QStringLiteral(" -> ") + p.programFile);
        else
            log(why);
        QCoreApplication::processEvents();
    }

    const QString shareHelp = share.filePath(HelpName());
    const QString localHelp = local.filePath(HelpName());
    if (!QFileInfo(shareHelp).isFile()) {
        // The program step is already done by now, so programReplaced can be true together with
        // this reason.
        r.stoppedBecause = QStringLiteral("no help on the share");
        return r;
    }
    if (!QFileInfo(localHelp).exists() || shareIsNewer(shareHelp, localHelp)) {
        QString why;
        r.helpReplaced = updateHelp(shareHelp, localHelp, &why);
        if (!r.helpReplaced)
            log(why);
        QCoreApplication::processEvents();
    }
    return r;
}

Places CurrentPlaces()
{
    // Trimming makes a setting of blanks count as empty: such a prefix excludes nothing, such a
    // share ends Run with "no share", and such a program name skips the program step.
    Places p;
    p.programFile = QCoreApplication::applicationFilePath();
    p.shareFolder = UserSettings::text(kShareFolder).trimmed();
    p.excludedPrefix = UserSettings::text(kExcludedPrefix).trimmed();
    p.shareProgramName = UserSettings::text(kShareProgram).trimmed();
    return p;
}

} // namespace ProgramUpdate
