#include "app/basBase.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>

#include <pwd.h>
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

SingleInstance::SingleInstance(const QString& name)
    : m_lock(std::make_unique<QLockFile>(lockFileFor(name)))
{
    // A live holder keeps the lock for good; only a dead holder's lock is stale.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (m_first)
        m_lock->unlock();
}

QString SingleInstance::lockPath() const { return m_lock->fileName(); }
