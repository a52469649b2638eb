/*
 * Reads and writes per-user settings in one INI file, opening it anew for each access. Names pass
 * through clean() and locate(), which turn them into a path in the spelling already stored, so
 * reads, writes and removals in any letter case meet the same entry. Writes first prepare an
 * owner-only file, then sync, then raise the generation count that caching readers compare. The
 * functions at the end are fixed lookups built on the same text() and setValue().
 */
#include "core/UserSettings.h"

#include "app/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>

namespace UserSettings {

// A const at namespace scope is normally private to its source file. The extern declarations in
// the included header are what make these visible to other files.
const Key kAccessCode{"TOV", "Settings", "AccessCode", "7249"};
const Key kScramblerKey{"TOV", "Settings", "ScramblerKey", "RB_LOM"};
const Key kTeamViewerPath{"TOV", "Settings", "TeamViewerPath", "/usr/bin/teamviewer"};
const Key kGAVODB{"DUNMERE", "TOV", "GAVODB", ""};
const Key kPartnerTestHost{"TOV", "KDUTest", "Host", ""};
const Key kPartnerAppCode{"TOV", "KDUTest", "PartnerCode", "8053"};

namespace {

// Empty means no folder was set, and baseFolder() goes on to the environment variable and then the
// default.
QString g_base;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The store was case-insensitive on the office's first platform, and the
// program writes the same names in several spellings: every name is looked
// up without regard to case, and the first spelling written is kept.
QString findChild(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// The stored path "application/section/key" of a setting, using the
// spellings already in the store; "" for a part that is not there yet.
struct Located {
    QString app, section, key;
    QString path() const { return app + QLatin1Char('/') + section + QLatin1Char('/') + key; }
};

// QSettings takes "/" and "\" as group separators; a name must stay one level.
QString clean(const QString& name)
{
    QString n = name.trimmed();
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    n.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return n.isEmpty() ? QStringLiteral("_") : n;
}

// A part found in the store takes the stored spelling; one not found keeps the caller's cleaned
// spelling, which a write then creates. With "DUNMERE" stored, a lookup of "DUnMere" yields a path
// starting with "DUNMERE".
Located locate(QSettings& s, const QString& application, const QString& section, const QString& key)
{
    Located out{clean(application), clean(section), clean(key)};
    const QString app = findChild(s.childGroups(), out.app);
    // Without the application group there can be no section or key below it to look for.
    if (app.isEmpty())
        return out;
    out.app = app;
    s.beginGroup(app);
    const QString sec = findChild(s.childGroups(), out.section);
    if (!sec.isEmpty()) {
        out.section = sec;
        s.beginGroup(sec);
        const QString k = findChild(s.childKeys(), out.key);
        if (!k.isEmpty())
            out.key = k;
        s.endGroup();
    }
    // Each beginGroup needs its endGroup: the caller uses the full path from the root, and a group
    // left open would be put in front of it.
    s.endGroup();
    return out;
}

// Creates the folder (owner only) and an empty file with owner-only rights
// before QSettings writes: its safe-save keeps the rights of the file it
// replaces, so the text never sits in a file others can read.
void prepareFile(const QString& file)
{
    const QFileInfo fi(file);
    QDir dir = fi.dir();
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        QFile::setPermissions(dir.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner);
    }
    // Opening with WriteOnly empties a file, so this is done only when none exists; otherwise the
    // stored settings would be lost.
    if (!fi.exists()) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    // Applied to an existing file too, so rights that were widened in the meantime are narrowed
    // before the next write.
    QFile::setPermissions(file, kOwnerOnly);
}

} // namespace

QString baseFolder()
{
    if (!g_base.isEmpty())
        return g_base;
    const QString env = qEnvironmentVariable("TOV_USER_SETTINGS_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/TOV");
}

namespace {
// Starts at 1, so a reader can hold 0 to mean that it has read nothing yet. The relaxed operations
// keep the count itself atomic but order no other memory between threads.
std::atomic<quint64> g_generation{1};
void changed()
{
    g_generation.fetch_add(1, std::memory_order_relaxed);
}
}

quint64 generation()
{
    return g_generation.load(std::memory_order_relaxed);
}

void setBaseFolder(const QString& folder)
{
    g_base = folder;
    changed();
}

QString filePath() { return baseFolder() + QStringLiteral("/UserSettings.ini"); }

// The default is returned only when the entry is absent. An entry stored as an empty string comes
// back empty; remove() is what brings the default back.
QVariant value(const QString& application, const QString& section, const QString& key,
               const QVariant& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(locate(s, application, section, key).path(), defaultValue);
}

QString text(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue)
{
    return value(application, section, key, defaultValue).toString();
}

bool contains(const QString& application, const QString& section, const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.contains(locate(s, application, section, key).path());
}

bool setValue(const QString& application, const QString& section, const QString& key,
              const QVariant& v)
{
    const QString file = filePath();
    prepareFile(file);
    bool ok = false;
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(locate(s, application, section, key).path(), v);
        // Writes now instead of at destruction, so that status() on the next line can report a
        // failed write to the caller.
        s.sync();
        ok = s.status() == QSettings::NoError;
    }
    // Comes after the sync, so a reader that sees the new number and reads again finds the new
    // value. The count also rises when the write failed, which costs a reader no more than one
    // extra read.
    changed();
    // The save may have put a new file in place of the old one, so the rights are set once more.
    QFile::setPermissions(file, kOwnerOnly);
    return ok;
}

void remove(const QString& application, const QString& section, const QString& key)
{
    const QString file = filePath();
    // With no file there is nothing to remove; returning here avoids creating one and leaves
    // generation() as it was.
    if (!QFileInfo::exists(file))
        return;
    {
        QSettings s(file, QSettings::IniFormat);
        s.remove(locate(s, application, section, key).path());
        s.sync();
    }
    changed();
    QFile::setPermissions(file, kOwnerOnly);
}

QString text(const Key& k)
{
    return text(QString::fromLatin1(k.application), QString::fromLatin1(k.section),
                QString::fromLatin1(k.key), QString::fromUtf8(k.defaultValue));
}

bool setText(const Key& k, const QString& v)
{
    return setValue(QString::fromLatin1(k.application), QString::fromLatin1(k.section),
                    QString::fromLatin1(k.key), v);
}

// For ViewerCommand with "要執行的程式" and "無法執行" this gives "要執行的程式未設定(設定值 ViewerCommand)，無法執行". Only
// the key's name is shown, not its application or section.
QString MissingText(const Key& k, const QString& what, const QString& notDone)
{
    return what + QStringLiteral("未設定(設定值 ") + QString::fromLatin1(k.key) + QStringLiteral(")，") + notDone;
}

} // namespace UserSettings

QString AccessCode() { return UserSettings::text(UserSettings::kAccessCode); }
QString ScramblerKey() { return UserSettings::text(UserSettings::kScramblerKey); }
QString TeamViewerPath() { return UserSettings::text(UserSettings::kTeamViewerPath); }

// Until gAppName is set, names are kept under "TOV"; a value saved then is not found once the
// section has changed.
QString ProgramSection()
{
    return gAppName.isEmpty() ? QStringLiteral("TOV") : gAppName;
}

QString HandlerName()
{
    return UserSettings::text(QStringLiteral("DUnMere"), ProgramSection(), QStringLiteral("UserName"));
}

bool SetHandlerName(const QString& name)
{
    return UserSettings::setValue(QStringLiteral("DUnMere"), ProgramSection(), QStringLiteral("UserName"), name);
}

QString OperatorName()
{
    return UserSettings::text(QStringLiteral("TOV"), ProgramSection(), QStringLiteral("UserName"));
}

bool SetOperatorName(const QString& name)
{
    return UserSettings::setValue(QStringLiteral("TOV"), ProgramSection(), QStringLiteral("UserName"), name);
}
