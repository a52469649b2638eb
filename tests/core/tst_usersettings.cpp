/*
 * Checks the settings store against real files on disk: name matching, file permissions, defaults,
 * exact text round trips and the choice of folder. The base folder is static state shared by all
 * tests, so init points it into a new temporary directory before each one and cleanup clears it
 * afterwards. The tests write and read back through UserSettings, and look at the file itself
 * where its content or mode matters.
 */
#include "core/UserSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// The file's mode bits as the system keeps them.
int modeOf(const QString& path)
{
    // A failed stat gives -1, which no real mode equals, so a missing file fails the comparison.
    // The mask drops the file type bits: 0100644 becomes 0644.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}
}

class TestUserSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
private Q_SLOTS:
    // Qt Test calls init before every test slot and cleanup after it, even when a check has
    // failed, so no test sees settings left by another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Only the temporary directory exists at this point, not "conf" inside it.
        // newFolderOwnerOnly relies on that to see the folder being created by a write.
        UserSettings::setBaseFolder(m_dir->filePath(QStringLiteral("conf")));
    }
    void cleanup() { UserSettings::setBaseFolder(QString()); }

    void namesIgnoreCase()
    {
        QVERIFY(UserSettings::setValue(QStringLiteral("DUnMere"), QStringLiteral("tov"),
                                       QStringLiteral("SQLPath"), QStringLiteral("/data/sql")));
        QCOMPARE(UserSettings::text(QStringLiteral("DUNMERE"), QStringLiteral("TOV"), QStringLiteral("sqlpath")),
                 QStringLiteral("/data/sql"));
        // Writing under another spelling replaces the one value, it does not add a second.
        QVERIFY(UserSettings::setValue(QStringLiteral("DUNMERE"), QStringLiteral("TOV"),
                                       QStringLiteral("SQLPATH"), QStringLiteral("/data/sql2")));
        QCOMPARE(UserSettings::text(QStringLiteral("dunmere"), QStringLiteral("Tov"), QStringLiteral("SqlPath")),
                 QStringLiteral("/data/sql2"));
        QFile f(UserSettings::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The new value "/data/sql2" also contains "/data/sql", so a leftover first entry would
        // make the count 2.
        QCOMPARE(f.readAll().count("/data/sql"), 1);
        QVERIFY(UserSettings::contains(QStringLiteral("dUnMeRe"), QStringLiteral("TOV"), QStringLiteral("SQLPath")));
        UserSettings::remove(QStringLiteral("DUNMERE"), QStringLiteral("tov"), QStringLiteral("sqlpath"));
        QVERIFY(!UserSettings::contains(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("SQLPath")));
        QCOMPARE(UserSettings::text(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("SQLPath"),
                                    QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
    }

    void ownerOnlyFile()
    {
        // A file left readable by others from before is tightened on the next write.
        QDir().mkpath(UserSettings::baseFolder());
        // Opening for writing creates the empty file, which needs the folder made just before. It
        // then gets mode 0644, so the later 0600 can only come from setText.
        QFile pre(UserSettings::filePath());
        QVERIFY(pre.open(QIODevice::WriteOnly));
        pre.close();
        QFile::setPermissions(UserSettings::filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QVERIFY(UserSettings::setText(UserSettings::kGAVODB, QStringLiteral("PWD=secret")));
        QCOMPARE(modeOf(UserSettings::filePath()), 0600);
        // A second write must keep the mode too, for example if saving replaces the file.
        QVERIFY(UserSettings::setText(UserSettings::kGAVODB, QStringLiteral("PWD=other")));
        QCOMPARE(modeOf(UserSettings::filePath()), 0600);
    }

    void newFolderOwnerOnly()
    {
        QVERIFY(UserSettings::setText(UserSettings::kAccessCode, QStringLiteral("1234")));
        QCOMPARE(modeOf(UserSettings::filePath()), 0600);
        // The folder needs the owner's execute bit to be entered, hence 0700 rather than 0600.
        QCOMPARE(modeOf(UserSettings::baseFolder()), 0700);
    }

    void wellKnownDefaults()
    {
        QCOMPARE(AccessCode(), QStringLiteral("7249"));
        QCOMPARE(ScramblerKey(), QStringLiteral("RB_LOM"));
        QCOMPARE(TeamViewerPath(), QStringLiteral("/usr/bin/teamviewer"));
        QCOMPARE(UserSettings::text(UserSettings::kGAVODB), QString());
        QVERIFY(!QFile::exists(UserSettings::filePath())); // reading writes nothing
        QVERIFY(UserSettings::setText(UserSettings::kAccessCode, QStringLiteral("0000")));
        QCOMPARE(AccessCode(), QStringLiteral("0000"));
        // Spelling the names out ties kAccessCode to this section and key, again in mixed case.
        QCOMPARE(UserSettings::text(QStringLiteral("tov"), QStringLiteral("SETTINGS"), QStringLiteral("accesscode")),
                 QStringLiteral("0000"));
    }

    // Connection texts hold ";", "=", "," and braces; they come back as one text.
    void connectionTextRoundTrip()
    {
        const QString conn = QStringLiteral(
            "DRIVER={PostgreSQL Unicode};SERVER=10.0.0.1;PORT=5432;DATABASE=gavo;UID=a,b;PWD=7249;備註=中文 \"x\"");
        QVERIFY(UserSettings::setText(UserSettings::kGAVODB, conn));
        QCOMPARE(UserSettings::text(QStringLiteral("DUnMere"), QStringLiteral("TOV"), QStringLiteral("GAVODB")), conn);
        // A value split at the comma in "a,b" would be a list, and toString on a list of several
        // entries gives an empty text.
        QCOMPARE(UserSettings::value(QStringLiteral("DUNMERE"), QStringLiteral("TOV"), QStringLiteral("GAVODB")).toString(),
                 conn);
    }

    void environmentChoosesFolder()
    {
        // The folder set by init has to be cleared first, so that the environment variable
        // decides.
        UserSettings::setBaseFolder(QString());
        const QByteArray old = qgetenv("TOV_USER_SETTINGS_DIR");
        qputenv("TOV_USER_SETTINGS_DIR", m_dir->filePath(QStringLiteral("env")).toUtf8());
        QCOMPARE(UserSettings::baseFolder(), m_dir->filePath(QStringLiteral("env")));
        QVERIFY(UserSettings::setValue(QStringLiteral("TOV"), QStringLiteral("fmX"), QStringLiteral("chk"), 1));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("env/UserSettings.ini"))));
        qputenv("TOV_USER_SETTINGS_DIR", old);
    }
};

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
