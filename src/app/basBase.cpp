#include "app/basBase.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString GetWinUser()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

QString GetPCName()
{
    return QSysInfo::machineHostName();
}

namespace {
QString lockFileFor(const QString& name)
{
    // The temporary folder is shared by every user of the computer.
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".instance.lock"));
}
}

// The lock is the kernel's lock on an open file: it goes with the process,
// so a copy that died leaves nothing to clear, and nothing is written or
// flushed to disk on the way to the main window. The holder removes the file
// when it ends; a guard that opened the file just before it was removed
// finds its lock on a file no longer in the folder, and tries again.
SingleInstance::SingleInstance(const QString& name) : m_path(lockFileFor(name))
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The folder is shared: a link put in the file's place is not followed.
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != ELOOP) // another user's file: reading is enough to lock it
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return; // a live copy holds it
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so no other copy can take the old file.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}
