/*
 * Checks the message catalogue against small SQLite files built in one temporary folder, and
 * against the one the build produces. The open catalogue and the error file are shared by the
 * whole process, so before each test function and data row init() points gErrFile into the folder,
 * deletes that file and closes the catalogue. A test then opens a catalogue by path or through the
 * settings file and looks keys up with IDMSG() and LocalMsg(); some also read the error file to
 * see whether a lookup left a record.
 */
#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/MsgCatalog.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The message catalogue: file naming, lookups and the "%%1".."%%3" rules.
class TestMsgCatalog : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Builds a catalogue and returns its path, or a null string when the file cannot be opened.
    // The connection is local to this call, so it has gone out of scope before the caller opens
    // the catalogue.
    QString makeCatalogue(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // placeholders() asks for cat.db once per data row; with the file of the row before still
        // there, CREATE TABLE would fail.
        QFile::remove(path);
        DbConnection c;
        c.setConnectionString(TestDb::sqliteConnText(path));
        if (!c.open())
            return QString();
        c.execute(QStringLiteral("CREATE TABLE Msg (MsgID VARCHAR(30) PRIMARY KEY, MsgText VARCHAR(255))"));
        c.execute(QStringLiteral("INSERT INTO Msg VALUES ('TWO', '%%1 和 %%1 之後 %%2')"));
        c.execute(QStringLiteral("INSERT INTO Msg VALUES ('ALL', '%%1/%%2/%%3/%%1')"));
        c.execute(QStringLiteral("INSERT INTO Msg VALUES ('NULLTEXT', NULL)"));
        // This key is exactly 30 characters, the declared width of MsgID, so the 33-character key
        // ending in XYZ finds it only if the lookup cuts the key first.
        c.execute(QStringLiteral("INSERT INTO Msg VALUES ('A23456789012345678901234567890', 'thirty')"));
        return path;
    }
    // A missing file and an empty one both give an empty string, so after init() has deleted the
    // file, empty means nothing was recorded.
    QString errFileText() const
    {
        QFile f(gErrFile);
        return f.open(QIODevice::ReadOnly) ? Cp950::decode(f.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
        QFile::remove(gErrFile);
        CloseMsgDB();
    }
    void cleanupTestCase() { CloseMsgDB(); }

    void path_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("path");
        QTest::newRow("default") << "" << "/opt/tov/IDMSG.db";
        QTest::newRow("mdb name") << "IDMSG.MDB" << "/opt/tov/IDMSG.db";
        QTest::newRow("lower-case mdb") << "msg2.mdb" << "/opt/tov/msg2.db";
        QTest::newRow("other name kept") << "talk.db" << "/opt/tov/talk.db";
        QTest::newRow("absolute still behind the folder") << "/etc/IDMSG.MDB" << "/opt/tov//etc/IDMSG.db";
    }
    void path()
    {
        QFETCH(QString, setting);
        QTEST(MsgCatalogPath(setting, QStringLiteral("/opt/tov")), "path");
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("v1");
        QTest::addColumn<QVariant>("v2");
        QTest::addColumn<QVariant>("v3");
        QTest::addColumn<QString>("text");
        // An invalid QVariant means the value is not given; it differs from QVariant(""), which
        // replaces its placeholder with nothing.
        const QVariant none;
        QTest::newRow("no values") << "TWO" << none << none << none << "%%1 和 %%1 之後 %%2";
        QTest::newRow("first only: every %%1, %%2 stays") << "TWO" << QVariant("甲") << none << none << "甲 和 甲 之後 %%2";
        QTest::newRow("second alone replaces nothing") << "TWO" << none << QVariant("乙") << none << "%%1 和 %%1 之後 %%2";
        QTest::newRow("first and second") << "TWO" << QVariant("a") << QVariant("b") << none << "a 和 a 之後 b";
        // A value is used only when those before it are given: with v2 absent, "c" is ignored and
        // %%1/%%2/%%3/%%1 becomes a/%%2/%%3/a.
        QTest::newRow("third needs both") << "ALL" << QVariant("a") << none << QVariant("c") << "a/%%2/%%3/a";
        QTest::newRow("all three") << "ALL" << QVariant("a") << QVariant("b") << QVariant(3) << "a/b/3/a";
        QTest::newRow("empty first value counts as given") << "ALL" << QVariant("") << QVariant("b") << none << "/b/%%3/";
        QTest::newRow("missing key comes back") << "NoSuchKey" << QVariant("a") << none << none << "NoSuchKey";
        QTest::newRow("null text") << "NULLTEXT" << none << none << none << "";
        QTest::newRow("key cut to 30") << "A23456789012345678901234567890XYZ" << none << none << none << "thirty";
    }
    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, v1);
        QFETCH(QVariant, v2);
        QFETCH(QVariant, v3);
        QFETCH(QString, text);
        QVERIFY(OpenMsgDB(makeCatalogue(QStringLiteral("cat.db"))));
        QCOMPARE(IDMSG(key, v1, v2, v3), text);
        QCOMPARE(LocalMsg(key, v1, v2, v3), text);
        // Even the missing key leaves no record while a catalogue is open; missingFile() shows the
        // lookups that do leave one.
        QVERIFY(errFileText().isEmpty());
    }

    // A missing file: one box naming the path, then every lookup is "" with a record.
    void missingFile()
    {
        ScriptedUi ui;
        const QString path = m_dir.filePath(QStringLiteral("absent.db"));
        QVERIFY(!OpenMsgDB(path));
        QCOMPARE(ui.count(QStringLiteral("information")), 1);
        QCOMPARE(ui.requestsOf(QStringLiteral("information")).first().args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("Error Open MSGDB:") + path);
        QCOMPARE(gMsg, QStringLiteral("Error Open MSGDB:") + path);
        QCOMPARE(IDMSG(QStringLiteral("ADDED")), QString());
        QCOMPARE(LocalMsg(QStringLiteral("ADDED"), QStringLiteral("x")), QString());
        const QString err = errFileText();
        QVERIFY(err.contains(QStringLiteral("(IDMSG)")));
        QVERIFY(err.contains(QStringLiteral("(LocalMsg)")));
        // A folder of that name is not a catalogue.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.db")));
        // folder.db exists by now, so a bare test for existence would let it pass; the refusal
        // shows a second box.
        QVERIFY(!OpenMsgDB(m_dir.filePath(QStringLiteral("folder.db"))));
        QCOMPARE(ui.count(QStringLiteral("information")), 2);
    }

    // InitMsgDB takes the name from the settings file, beside the program.
    void initFromSettings()
    {
        ScriptedUi ui;
        makeCatalogue(QStringLiteral("MYMSG.db"));
        gAppPath = m_dir.path();
        gIniFile = m_dir.filePath(QStringLiteral("TOV.INI"));
        QFile ini(gIniFile);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The setting names MYMSG.MDB while the file on disk is MYMSG.db, so opening works only if
        // the ending is changed as in path_data().
        ini.write("[PARAM]\r\nIDMSG=MYMSG.MDB\r\n");
        ini.close();
        QVERIFY(InitMsgDB());
        QVERIFY(MsgDBOpen());
        QCOMPARE(IDMSG(QStringLiteral("ALL"), 1, 2, 3), QStringLiteral("1/2/3/1"));
        QCOMPARE(ui.count(QStringLiteral("information")), 0);
    }

    // The catalogue the build ships holds a text for every key the forms use.
    void shippedCatalogue()
    {
        const QString path = QDir(TestDb::binaryDir()).filePath(QStringLiteral("bin/IDMSG.db"));
        if (!QFile::exists(path))
            QSKIP("the build's IDMSG.db is not there");
        QVERIFY(OpenMsgDB(path));
        const QStringList keys = {"INITMODE", "BROWSEMODE", "ADDNEWMODE", "UPDATEMODE", "PRINTCFGMODE", "ADDED", "UPDATED",
                                  "ErrorIO", "PrintOK", "ErrorPrint", "RecBOF", "RecEOF", "NoDataToDelete", "ConfirmDelete",
                                  "ErrorDelRec", "ErrorDate"};
        for (const QString& k : keys) {
            const QString t = LocalMsg(k);
            // Both outcomes of a failed lookup are ruled out: an empty text, and the key itself,
            // which is what comes back for a key with no row.
            QVERIFY2(!t.isEmpty() && t != k, qPrintable(k));
        }
    }
};

QTEST_GUILESS_MAIN(TestMsgCatalog)
#include "tst_msgcatalog.moc"
