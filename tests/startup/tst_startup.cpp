#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/basBase.h"
#include "startup/bmTOV.h"
#include "core/Db.h"
#include "dialogs/MainForm.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <QTest>

#include <unistd.h>

// The start procedure, in process with the scripted UI, and the one-copy
// rule with two guards and with two processes.
class TestStartUp : public QObject {
    Q_OBJECT
    QString m_startDir;

    static void writeText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static void writeSize(const QString& path, qint64 size)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
    }
    // An SQLite database with nothing of the program's in it yet.
    static void writeDatabase(const QString& path)
    {
        DbConnection c;
        c.setConnectionString(TestDb::sqliteConnText(path));
        QVERIFY(c.open());
        QVERIFY(c.execute(QStringLiteral("PRAGMA user_version = 1")));
    }
    // What is in the folder, but the log and error files the start may write.
    static QStringList folderEntries(const QString& folder)
    {
        QStringList names
            = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("TOV.LOG"));
        names.removeAll(QStringLiteral("TOV.ERR"));
        return names;
    }

private Q_SLOTS:
    void initTestCase() { m_startDir = QDir::currentPath(); }
    void cleanup()
    {
        EndTOV();
        QDir::setCurrent(m_startDir);
    }

    void initGlobalReadsSettings()
    {
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("TOV.INI")),
                  "[param]\r\ncustname=登曼\r\nCalendar=\r\nDateSep=\r\nLogoFile=logo.bmp\r\n"
                  "DefUserID=abcdefghijklmnopqrstuvwxy\r\n");
        writeSize(dir.filePath(QStringLiteral("TOV.ERR")), 102401);
        writeSize(dir.filePath(QStringLiteral("TOV.LOG")), 102400);
        gAppName = QStringLiteral("TOV");
        gDateQuote = QStringLiteral("#");
        InitGlobal(QStringLiteral("TOV.INI"), dir.path());
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(gIniFile, QDir(dir.path()).filePath(QStringLiteral("TOV.INI")));
        QCOMPARE(gLogFile, QDir(dir.path()).filePath(QStringLiteral("TOV.LOG")));
        QCOMPARE(gErrFile, QDir(dir.path()).filePath(QStringLiteral("TOV.ERR")));
        QVERIFY(!QFile::exists(gErrFile));
        QVERIFY(QFile::exists(gLogFile));
        QCOMPARE(gCustName, QStringLiteral("登曼"));
        QCOMPARE(gCalendar, QStringLiteral("YYYY/MM/DD"));
        QCOMPARE(gDateSep, QStringLiteral("/"));
        QCOMPARE(gLogoFile, QStringLiteral("logo.bmp"));
        QCOMPARE(gUserID, QStringLiteral("abcdefghijklmnopqrstuvwxy")); // used whole
        QCOMPARE(gWSName, GetPCName());
        QCOMPARE(gDateQuote, QStringLiteral("'"));

        writeText(gIniFile, "[PARAM]\r\nCalendar=CC/MM/DD\r\n");
        InitGlobal(QStringLiteral("TOV.INI"), dir.path());
        QCOMPARE(gCalendar, QStringLiteral("CC/MM/DD"));
        QCOMPARE(gUserID, GetWinUser().left(20));
        QVERIFY(!gUserID.isEmpty());
    }

    // A bad GCNT: the fatal message through the confirmation box, no window.
    void badConnectionEnds_data()
    {
        QTest::addColumn<QString>("gcnt");
        QTest::newRow("missing") << QString();
        QTest::newRow("no such folder") << QStringLiteral("Provider=SQLite3;Data Source=/no/such/folder/TOV.db");
        QTest::newRow("no server") << QStringLiteral(
            "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=tov;PWD=x");
    }
    void badConnectionEnds()
    {
        QFETCH(QString, gcnt);
        QTemporaryDir dir;
        QByteArray ini = "[PARAM]\r\n";
        if (!gcnt.isEmpty())
            ini += "GCNT=" + gcnt.toUtf8() + "\r\n";
        writeText(dir.filePath(QStringLiteral("TOV.INI")), ini);
        ScriptedUi ui;
        QVERIFY(!StartTOV(dir.filePath(QStringLiteral("TOV"))));
        const auto boxes = ui.requestsOf(QStringLiteral("frmSure"));
        QCOMPARE(boxes.size(), 1);
        const QVariantMap a = boxes[0].args;
        QCOMPARE(a.value(QStringLiteral("msg")).toString(), QStringLiteral("連接資料庫失敗,系統結束..."));
        QCOMPARE(gMsg, QStringLiteral("連接資料庫失敗,系統結束..."));
        QCOMPARE(a.value(QStringLiteral("title")).toString(), QStringLiteral("訊息視窗"));
        QCOMPARE(a.value(QStringLiteral("return")).toString(), QStringLiteral("N"));
        QCOMPARE(a.value(QStringLiteral("okTitle")).toString(), QStringLiteral("確定"));
        QCOMPARE(a.value(QStringLiteral("cancelTitle")).toString(), QStringLiteral("取消"));
        QCOMPARE(a.value(QStringLiteral("shortSize")).toBool(), false);
        QVERIFY(!gMainForm);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0); // nothing reported from the open on
    }

    // A GCNT naming an SQLite file that is not there (a typo, a value cut at
    // 255 characters) ends the program as any failed open does: no empty
    // database is made in its place for the main window to open on.
    void missingDatabaseFileEnds_data()
    {
        QTest::addColumn<QString>("file"); // relative to the program's folder
        QTest::addColumn<bool>("cut"); // the value is longer than 255 characters
        QTest::newRow("typo, relative") << QStringLiteral("TOV_.db") << false;
        QTest::newRow("typo, full path") << QStringLiteral("%1/TOV_.db") << false;
        QTest::newRow("cut at 255 characters") << QStringLiteral("%1/%2/TOV.db") << true;
    }
    void missingDatabaseFileEnds()
    {
        QFETCH(QString, file);
        QFETCH(bool, cut);
        QTemporaryDir dir;
        const QString prefix = QStringLiteral("Provider=SQLite3;Data Source=");
        QString source = file.contains(QLatin1String("%1")) ? file.arg(dir.path()) : file;
        QString meant; // the database file the clerk has, for the cut value
        if (cut) {
            // A folder name that makes the whole value 3 characters too long,
            // so "TOV.db" is read as "TOV" in a folder that is there.
            const int folderLength = 255 + 3 - int(prefix.size() + dir.path().size() + 2 + 6);
            QVERIFY(folderLength > 0 && folderLength < 250);
            const QString folder = QString(folderLength, QLatin1Char('d'));
            QVERIFY(QDir(dir.path()).mkdir(folder));
            source = file.arg(dir.path(), folder);
            meant = source;
            writeText(meant, QByteArray());
            source.chop(3);
        }
        writeText(dir.filePath(QStringLiteral("TOV.INI")),
                  "[PARAM]\r\nGCNT=" + (prefix + (cut ? meant : source)).toUtf8() + "\r\n");
        ScriptedUi ui;
        QVERIFY(!StartTOV(dir.filePath(QStringLiteral("TOV"))));
        QCOMPARE(gConnStr, prefix + source);
        const auto boxes = ui.requestsOf(QStringLiteral("frmSure"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].args.value(QStringLiteral("msg")).toString(), QStringLiteral("連接資料庫失敗,系統結束..."));
        QVERIFY(!gMainForm);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).absoluteFilePath(source)));
        if (cut)
            QCOMPARE(QFileInfo(meant).size(), 0); // the clerk's file untouched
    }

    // A GCNT naming a file the program cannot use as its central database
    // ends it as a failed open does, however the name is spelt (a path, or a
    // "file:" URI with its query, escapes or fragment): a file that is no
    // database (a text, a program) or an empty one would open and fail
    // every statement under the main window, a missing one would be made.
    // Nothing is made in the folder, and the file there keeps its bytes and
    // its time.
    void unusableDatabaseFileEnds_data()
    {
        QTest::addColumn<QString>("source"); // %1: the program's folder
        QTest::addColumn<QString>("file"); // what is there under the name TOV.db
        QTest::newRow("text") << QStringLiteral("TOV.db") << QStringLiteral("text");
        QTest::newRow("text, full path") << QStringLiteral("%1/TOV.db") << QStringLiteral("text");
        QTest::newRow("text, file: URI with a query")
            << QStringLiteral("file:TOV.db?cache=shared") << QStringLiteral("text");
        QTest::newRow("program") << QStringLiteral("TOV.db") << QStringLiteral("program");
        QTest::newRow("empty") << QStringLiteral("TOV.db") << QStringLiteral("empty");
        QTest::newRow("empty, file:// URI") << QStringLiteral("file://%1/TOV.db") << QStringLiteral("empty");
        QTest::newRow("empty, URI asking to write")
            << QStringLiteral("file:%1/TOV.db?mode=rw") << QStringLiteral("empty");
        QTest::newRow("missing, file: URI") << QStringLiteral("file:TOV.db") << QStringLiteral("none");
        QTest::newRow("missing, URI asking to create")
            << QStringLiteral("file:%1/TOV.db?mode=rwc&cache=private") << QStringLiteral("none");
        QTest::newRow("missing, localhost URI")
            << QStringLiteral("file://localhost%1/TOV.db") << QStringLiteral("none");
        QTest::newRow("missing, escaped, fragment") << QStringLiteral("file:T%4FV.db#top") << QStringLiteral("none");
    }
    void unusableDatabaseFileEnds()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TOV.db"));
        if (file == QLatin1String("text"))
            writeText(path, "RNo,CorpName,CustName\r\n1,Alpha Mart,總店\r\n");
        else if (file == QLatin1String("program"))
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), path));
        else if (file == QLatin1String("empty"))
            writeText(path, QByteArray());
        const QDateTime stamp(QDate(2024, 5, 1), QTime(13, 45, 7));
        QByteArray bytes;
        if (file != QLatin1String("none")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            bytes = f.readAll();
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QString gcnt
            = TestDb::sqliteConnText(source.contains(QLatin1String("%1")) ? source.arg(dir.path()) : source);
        writeText(dir.filePath(QStringLiteral("TOV.INI")), "[PARAM]\r\nGCNT=" + gcnt.toUtf8() + "\r\n");
        const QStringList before = folderEntries(dir.path());

        ScriptedUi ui;
        QVERIFY(!StartTOV(dir.filePath(QStringLiteral("TOV"))));
        QCOMPARE(gConnStr, gcnt);
        const auto boxes = ui.requestsOf(QStringLiteral("frmSure"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].args.value(QStringLiteral("msg")).toString(), QStringLiteral("連接資料庫失敗,系統結束..."));
        QVERIFY(!gMainForm);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        EndTOV();
        QCOMPARE(folderEntries(dir.path()), before);
        if (file != QLatin1String("none")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
            QCOMPARE(QFileInfo(path).lastModified(), stamp);
        }
    }

    // A database the program may only read, with a transaction left in its
    // journal by a run that stopped in the middle (a power cut): the library
    // would have to roll it back before it reads anything, and cannot write.
    // The start ends as a failed open does, before any window, and leaves the
    // file and its journal as they were, for whoever may roll it back. The
    // same file without a journal is read as before.
    void readOnlyDatabaseWithJournal_data()
    {
        QTest::addColumn<QString>("source"); // %1: the program's folder
        QTest::addColumn<bool>("fileReadOnly"); // the file's own permissions
        QTest::addColumn<bool>("journal");
        QTest::newRow("URI read-only, journal") << QStringLiteral("file:%1/TOV.db?mode=ro") << false << true;
        QTest::newRow("file read-only, journal") << QStringLiteral("%1/TOV.db") << true << true;
        QTest::newRow("URI read-only, no journal") << QStringLiteral("file:%1/TOV.db?mode=ro") << false << false;
    }
    void readOnlyDatabaseWithJournal()
    {
        QFETCH(QString, source);
        QFETCH(bool, fileReadOnly);
        QFETCH(bool, journal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TOV.db"));
        const QString journalPath = path + QStringLiteral("-journal");
        {
            // A copy of a database and its journal taken in the middle of a
            // transaction large enough to reach the file: the journal is hot.
            QTemporaryDir work;
            const QString running = work.filePath(QStringLiteral("running.db"));
            DbConnection c;
            c.setConnectionString(TestDb::sqliteConnText(running));
            QVERIFY(c.open());
            QVERIFY(c.execute(QStringLiteral("CREATE TABLE t (a text)")));
            QVERIFY(c.execute(QStringLiteral("INSERT INTO t VALUES ('x')")));
            if (!journal) // the file as it was before the transaction
                QVERIFY(QFile::copy(running, path));
            QVERIFY(c.execute(QStringLiteral("PRAGMA cache_size = 1")));
            QVERIFY(c.execute(QStringLiteral("BEGIN")));
            QVERIFY(c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < 200) INSERT INTO t SELECT hex(randomblob(250)) FROM n")));
            if (journal) {
                QVERIFY(QFile::copy(running, path));
                QVERIFY(QFile::copy(running + QStringLiteral("-journal"), journalPath));
            }
            QVERIFY(c.execute(QStringLiteral("ROLLBACK")));
        }
        if (journal) {
            QFile j(journalPath);
            QVERIFY(j.open(QIODevice::ReadOnly));
            QCOMPARE(j.read(4), QByteArray::fromHex("d9d505f9")); // written through: a hot journal
        }
        if (fileReadOnly && ::geteuid() == 0)
            QSKIP("the administrator writes any file whatever its permissions");
        const QDateTime stamp(QDate(2024, 5, 1), QTime(13, 45, 7));
        QMap<QString, QByteArray> bytes;
        for (const QString& f : {path, journalPath}) {
            QFile file(f);
            if (!file.open(QIODevice::ReadWrite))
                continue;
            bytes.insert(f, file.readAll());
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        if (fileReadOnly)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const auto writable
            = qScopeGuard([&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); });
        const QString gcnt = TestDb::sqliteConnText(source.arg(dir.path()));
        writeText(dir.filePath(QStringLiteral("TOV.INI")), "[PARAM]\r\nGCNT=" + gcnt.toUtf8() + "\r\n");
        const QStringList before = folderEntries(dir.path());

        ScriptedUi ui;
        const bool started = StartTOV(dir.filePath(QStringLiteral("TOV")));
        if (journal) {
            QCOMPARE(ui.count(QStringLiteral("warning")), 0);
            QVERIFY(!started);
            const auto boxes = ui.requestsOf(QStringLiteral("frmSure"));
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].args.value(QStringLiteral("msg")).toString(),
                     QStringLiteral("連接資料庫失敗,系統結束..."));
            QVERIFY(!gMainForm);
        } else {
            QVERIFY(started);
            QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
            QVERIFY(gMainForm && gMainForm->isVisible());
            RecordSet rs = gConn->query(QStringLiteral("SELECT count(*) FROM t"));
            QVERIFY(rs.isOpen() && !rs.eof());
        }
        EndTOV();
        QCOMPARE(folderEntries(dir.path()), before);
        for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
            QFile f(it.key());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.readAll() == it.value(), qPrintable(it.key()));
            QCOMPARE(QFileInfo(it.key()).lastModified(), stamp);
        }
    }

    // A database file in any spelling opens, for writing, and the main
    // window shows on it; so does a database in memory.
    void goodConnectionShowsMainWindow_data()
    {
        QTest::addColumn<QString>("source"); // %1: the program's folder
        QTest::newRow("full path") << QStringLiteral("%1/TOV.db");
        QTest::newRow("relative") << QStringLiteral("TOV.db");
        QTest::newRow("file: URI with a query") << QStringLiteral("file:%1/TOV.db?cache=shared");
        QTest::newRow("in memory") << QStringLiteral(":memory:");
    }
    void goodConnectionShowsMainWindow()
    {
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString dbFile = dir.filePath(QStringLiteral("TOV.db"));
        writeDatabase(dbFile);
        const QString gcnt
            = TestDb::sqliteConnText(source.contains(QLatin1String("%1")) ? source.arg(dir.path()) : source);
        writeText(dir.filePath(QStringLiteral("TOV.INI")), "[PARAM]\r\nGCNT=" + gcnt.toUtf8() + "\r\nCustName=X\r\n");
        ScriptedUi ui;
        QVERIFY(StartTOV(dir.filePath(QStringLiteral("TOV"))));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
        QVERIFY(gMainForm);
        QVERIFY(gMainForm->isVisible());
        QVERIFY(gMainForm->inherits("fmTOV"));
        QVERIFY(gConn && gConn->isOpen());
        QCOMPARE(gConn->connectionTimeout(), 600);
        QCOMPARE(gConn->commandTimeout(), 300);
        QCOMPARE(gConnStr, gcnt);
        QCOMPARE(gDBType, QStringLiteral("SQLITE"));
        QVERIFY(gConn->execute(QStringLiteral("CREATE TABLE t (a integer)"))); // opened for writing
        if (source != QLatin1String(":memory:")) { // into the file named
            DbConnection file;
            file.setConnectionString(TestDb::sqliteConnText(dbFile));
            QVERIFY(file.open());
            RecordSet rs = file.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'"));
            QVERIFY(rs.isOpen() && !rs.eof());
            QCOMPARE(rs.value(0).toInt(), 1);
        }
        QCOMPARE(gAppPath, dir.path());
        QCOMPARE(gCustName, QStringLiteral("X"));
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
        // Qt's own boxes speak the program's language.
        {
            QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
            QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        }
        EndTOV();
        QVERIFY(!gMainForm);
        QVERIFY(!gConn);
    }

    // Without Qt's catalogue the program goes on in English and says why
    // in one line of its log.
    void missingQtTranslation()
    {
        QTemporaryDir dir;
        gLogFile = dir.filePath(QStringLiteral("TOV.LOG"));
        QVERIFY(!LoadQtTranslation(dir.filePath(QStringLiteral("none"))));
        QFile log(gLogFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("qtbase_zh_TW.qm"));
        // The catalogue Qt installed with the program is found.
        QVERIFY(LoadQtTranslation());
    }

    void secondGuardIsRefused()
    {
        const QString name = QStringLiteral("tovtest-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        {
            SingleInstance first(name);
            QVERIFY(first.isFirst());
            SingleInstance second(name);
            QVERIFY(!second.isFirst());
        }
        {
            SingleInstance again(name); // the first copy ended: the next one runs
            QVERIFY(again.isFirst());
            QVERIFY(QFile::exists(again.lockPath()));
        }
        // A copy that died left its file behind: nobody holds it, so the
        // next copy runs.
        const QString lock = SingleInstance(name + QStringLiteral("-probe")).lockPath();
        const QString left = QFileInfo(lock).dir().filePath(name + QStringLiteral(".instance.lock"));
        writeText(left, "4242\nTOV\n");
        {
            SingleInstance afterCrash(name);
            QVERIFY(afterCrash.isFirst());
            QCOMPARE(afterCrash.lockPath(), left);
        }
        // A link put in the file's place in the shared folder is not
        // followed: nothing is made where it points.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        QVERIFY(QFile::link(target, left));
        {
            SingleInstance linked(name);
            QVERIFY(!linked.isFirst());
        }
        QVERIFY(!QFile::exists(target));
        QVERIFY(QFile::remove(left));
    }

    // The program as a process, through to its main window (the helper
    // ends as soon as the window has shown): the fonts are read on a thread
    // of their own meanwhile, and the program ends cleanly after.
    void programShowsItsMainWindow()
    {
        const QString helper
            = QDir(TestDb::binaryDir()).filePath(QStringLiteral("tests/startup/startup_helper_startupshown"));
        if (!QFile::exists(helper))
            QSKIP("helper program not built");
        QTemporaryDir dir;
        const QString name = QStringLiteral("TOVS%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        const QString program = dir.filePath(name);
        QVERIFY(QFile::copy(helper, program));
        ScratchDb central(ScratchDb::SQLite,
                          TestDb::centralSchema(ScratchDb::SQLite) << QStringLiteral("db/sqlite/seed.sql"));
        QVERIFY2(central.ok(), qPrintable(central.error()));
        writeText(dir.filePath(name + QStringLiteral(".INI")),
                  "[PARAM]\r\nGCNT=" + central.connText().toUtf8() + "\r\n");
        QVERIFY(QFile::copy(QDir(TestDb::binaryDir()).filePath(QStringLiteral("bin/IDMSG.db")),
                            dir.filePath(QStringLiteral("IDMSG.db"))));

        QProcess p;
        p.start(program, {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("shown"));
    }

    // Two real processes of the program: the second ends at once, the first
    // keeps running.
    void secondProcessEndsAtOnce()
    {
        const QString helper = QDir(TestDb::binaryDir()).filePath(QStringLiteral("tests/startup/startup_helper_tov"));
        if (!QFile::exists(helper))
            QSKIP("helper program not built");
        QTemporaryDir dir;
        // A program name of its own, so no other copy on this computer interferes.
        const QString name = QStringLiteral("TOVT%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        const QString program = dir.filePath(name);
        QVERIFY(QFile::copy(helper, program));
        writeDatabase(dir.filePath(QStringLiteral("TOV.db")));
        writeText(dir.filePath(name + QStringLiteral(".INI")),
                  "[PARAM]\r\nGCNT=" + TestDb::sqliteConnText(dir.filePath(QStringLiteral("TOV.db"))).toUtf8() + "\r\n");
        const SingleInstance probe(name + QStringLiteral("-probe"));
        const QString lock = QFileInfo(probe.lockPath()).dir().filePath(name + QStringLiteral(".instance.lock"));

        QProcess first;
        first.start(program, {});
        QVERIFY(first.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 10000);
        QTest::qWait(300);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        QElapsedTimer t;
        t.start();
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(t.elapsed() < 8000);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished(5000);
        QFile::remove(lock); // a killed copy leaves its file
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
