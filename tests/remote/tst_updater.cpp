// The two self-updates: the agent's three commands against the test agent
// with a fixed clock, and the program update from a share in temporary
// folders (newer, equal, help missing, excluded folder, checksums, a copy
// that cannot be completed).
#include "ScriptedUi.h"
#include "TestAgent.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "remote/AgentSession.h"
#include "remote/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Flushes before setting the time, because buffered bytes written later would move the
// modification time on again, and the update tests depend on exact times. A failed QVERIFY leaves
// just this helper; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void agentUpdate_data();
    void agentUpdate();
    void programUpdate_data();
    void programUpdate();
    void copyThatCannotComplete();
    void timeText();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
};

// QtTest runs this before each data row, so a row starts with an empty folder and its own ini, log
// and error files; what one row logs cannot satisfy the log check of another.
void TestUpdater::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    gIniFile = m_dir->filePath("TOV.INI");
    gLogFile = m_dir->filePath("TOV.LOG");
    gErrFile = m_dir->filePath("TOV.ERR");
    UserSettings::setBaseFolder(m_dir->path());
    m_ui = std::make_unique<ScriptedUi>();
}

// The base folder is cleared before the temporary folder is deleted, so the settings do not point
// into a folder that is gone.
void TestUpdater::cleanup()
{
    m_ui.reset();
    UserSettings::setBaseFolder(QString());
    m_dir.reset();
}

// sent counts the commands that reach the agent, the refused one included: a refused FTPGET still
// means RENAME and FTPGET, so 2. A refused RSTART means all 3 were sent and the update
// nevertheless reports failure.
void TestUpdater::agentUpdate_data()
{
    QTest::addColumn<QString>("failing");  // the word whose reply fails ("" none)
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("ok");
    QTest::newRow("all three") << "" << 3 << true;
    QTest::newRow("rename refused") << "RENAME" << 1 << false;
    QTest::newRow("fetch refused") << "FTPGET" << 2 << false;
    QTest::newRow("restart refused") << "RSTART" << 3 << false;
}

void TestUpdater::agentUpdate()
{
    QFETCH(QString, failing);
    QFETCH(int, sent);
    QFETCH(bool, ok);
    TestAgent agent;
    QVERIFY(agent.start());
    for (const char* w : {"RENAME", "FTPGET", "RSTART"})
        agent.scriptAlways(w, TestAgent::reply(TestAgent::frame(w, failing == w ? "99" : "00", 0, "x")));
    AgentSession s;
    GridModel sql, log;
    s.setSqlGrid(&sql);
    s.setLogGrid(&log);
    s.setReplyTimeLimitMs(5000);
    s.setStore("ABC", "North", "127.0.0.1", "7249");
    QVERIFY(s.setSystemCode("QJ62"));
    s.setPort(QString::number(agent.port()));
    QVERIFY(s.ConnectTCP());
    QElapsedTimer t;
    t.start();
    while (!s.loggedIn() && t.elapsed() < 5000)
        QTest::qWait(10);
    QVERIFY(s.loggedIn());

    // The fixed clock makes the backup name in the RENAME frame predictable: year, month, day,
    // hour, minute and second, two digits each, give 240501093005.
    const QDateTime clock(QDate(2024, 5, 1), QTime(9, 30, 5));
    QCOMPARE(RunAgentUpdate(s, clock, "10.0.0.9", "plumb", "plumb"), ok);
    // TCPCNT requests are left out because they are not among the update's three commands; the
    // rest keep the order in which the agent received them.
    QList<QByteArray> frames;
    for (const TestAgent::Request& r : agent.requests)
        if (r.word != "TCPCNT")
            frames << r.raw;
    const QList<QByteArray> all = {
        "QJ62RENAME01rename  c:\\QJTCPSrv\\QJTCPSrv.exe , c:\\QJTCPSrv\\QJTCPSrv_240501093005.exe\x03",
        "QJ62FTPGET01FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , plumb\x03",
        "QJ62RSTART01RESTART \x03"};
    // Comparing with the first sent frames checks the bytes and also that nothing follows a
    // refused command: with sent = 1 a further FTPGET frame would make the lists differ.
    QCOMPARE(frames, all.mid(0, sent));
}

// The program and the help file are judged apart: in the equal row the program stays while the
// help, 30 seconds newer on the share, is replaced. A wrong checksum holds back just the program,
// an excluded folder holds back both.
void TestUpdater::programUpdate_data()
{
    QTest::addColumn<int>("shareAge");      // seconds the share's program is newer (<0 older, 0 equal)
    QTest::addColumn<QString>("sum");       // "", "match", "mismatch"
    QTest::addColumn<bool>("shareHelp");
    QTest::addColumn<bool>("localHelp");
    QTest::addColumn<QString>("prefix");    // excluded prefix ("LOCAL": the program's own folder)
    QTest::addColumn<bool>("program");      // replaced
    QTest::addColumn<bool>("help");         // replaced
    QTest::newRow("newer") << 60 << "" << true << true << "" << true << true;
    QTest::newRow("equal") << 0 << "" << true << true << "" << false << true;
    QTest::newRow("older") << -60 << "" << true << true << "" << false << true;
    QTest::newRow("help missing on share") << 60 << "" << false << true << "" << true << false;
    QTest::newRow("no local help") << 0 << "" << true << false << "" << false << true;
    QTest::newRow("excluded folder") << 60 << "" << true << true << "LOCAL" << false << false;
    QTest::newRow("other prefix") << 60 << "" << true << true << "//office-srv" << true << true;
    QTest::newRow("matching checksum") << 60 << "match" << true << true << "" << true << true;
    QTest::newRow("mismatching checksum") << 60 << "mismatch" << true << true << "" << false << true;
}

void TestUpdater::programUpdate()
{
    QFETCH(int, shareAge);
    QFETCH(QString, sum);
    QFETCH(bool, shareHelp);
    QFETCH(bool, localHelp);
    QFETCH(QString, prefix);
    QFETCH(bool, program);
    QFETCH(bool, help);

    const QDir local(m_dir->filePath("prog"));
    const QDir share(m_dir->filePath("share"));
    QVERIFY(QDir().mkpath(local.path()) && QDir().mkpath(share.path()));
    // A day in the past, so that a replaced program which took over the share's time can be told
    // from one stamped at the moment of copying.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1).addMSecs(-QTime::currentTime().msec());
    const QString prog = local.filePath("TOV");
    writeFile(prog, "old program", t0);
    // The share's copy is not given this permission, so the executable check after a replacement
    // shows that the update itself sees to it.
    QVERIFY(QFile::setPermissions(prog, QFile::permissions(prog) | QFileDevice::ExeOwner));
    // Stands for the backup of an earlier update. It is overwritten by the old program on a
    // replacement, removed when the program stays, and left alone when the folder is excluded.
    writeFile(local.filePath("TOV00.EXE"), "leftover", t0);
    writeFile(share.filePath("TOV"), "new program", t0.addSecs(shareAge));
    if (!sum.isEmpty()) {
        // The mismatch row files a well-formed SHA-256 digest of other content, so the refusal
        // comes from comparing digests and not from an unreadable checksum file.
        const QByteArray digest = QCryptographicHash::hash(sum == "match" ? "new program" : "other", QCryptographicHash::Sha256).toHex();
        writeFile(share.filePath("TOV.sha256"), digest + "  TOV\n", t0);
    }
    if (localHelp)
        writeFile(local.filePath("TOVHelp.txt"), "old help", t0);
    // Beside a local help file the share's is 30 seconds newer and due. Without a local one it is
    // an hour older than t0 and still expected, because a missing file is copied whatever the
    // times.
    if (shareHelp)
        writeFile(share.filePath("TOVHelp.txt"), "new help", localHelp ? t0.addSecs(30) : t0.addSecs(-3600));

    ProgramUpdate::Places p;
    p.programFile = prog;
    p.shareFolder = share.path();
    // LOCAL becomes the first eight characters of the program's folder in small letters: the start
    // of the path is enough to exclude it, and letter case must not matter where those characters
    // hold capitals.
    p.excludedPrefix = prefix == "LOCAL" ? local.path().left(8).toLower() : prefix;
    p.shareProgramName = "TOV";
    const ProgramUpdate::Result r = ProgramUpdate::Run(p);
    QCOMPARE(r.programReplaced, program);
    QCOMPARE(r.helpReplaced, help);

    QCOMPARE(readFile(prog), program ? QByteArray("new program") : QByteArray("old program"));
    QVERIFY(QFileInfo(prog).isExecutable());
    if (program) {
        QCOMPARE(readFile(local.filePath("TOV00.EXE")), QByteArray("old program"));
        QCOMPARE(QFileInfo(prog).lastModified().toSecsSinceEpoch(), t0.addSecs(shareAge).toSecsSinceEpoch());
    } else if (prefix == "LOCAL") {
        QCOMPARE(readFile(local.filePath("TOV00.EXE")), QByteArray("leftover"));
    } else {
        QVERIFY(!QFile::exists(local.filePath("TOV00.EXE")));
    }
    if (help)
        QCOMPARE(readFile(local.filePath("TOVHelp.txt")), QByteArray("new help"));
    else if (localHelp)
        QCOMPARE(readFile(local.filePath("TOVHelp.txt")), QByteArray("old help"));
    // No temporary file is left behind.
    for (const QString& f : local.entryList(QDir::Files))
        QVERIFY2(f == "TOV" || f == "TOV00.EXE" || f == "TOVHelp.txt", qPrintable(f));

    // The log is in code page 950, so it is decoded before the search for the Chinese message.
    if (sum == "mismatch")
        QVERIFY(Cp950::decode(readFile(gLogFile)).contains(u("檢查碼不符")));
}

// The program's name is as long as a file name may be: the temporary file
// beside it cannot be made, so the copy never completes. The old program stays.
void TestUpdater::copyThatCannotComplete()
{
    const QDir local(m_dir->filePath("prog"));
    const QDir share(m_dir->filePath("share"));
    QVERIFY(QDir().mkpath(local.path()) && QDir().mkpath(share.path()));
    const QString name = QString(250, QLatin1Char('T'));
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    writeFile(local.filePath(name), "old program", t0);
    // The share's program is 60 seconds newer and no prefix is excluded, so the update is due and
    // the failed copy is what leaves the old program in place.
    writeFile(share.filePath(name), "new program", t0.addSecs(60));
    ProgramUpdate::Places p;
    p.programFile = local.filePath(name);
    p.shareFolder = share.path();
    p.shareProgramName = name;
    const ProgramUpdate::Result r = ProgramUpdate::Run(p);
    QVERIFY(!r.programReplaced);
    QCOMPARE(readFile(local.filePath(name)), QByteArray("old program"));
    QVERIFY(!QFile::exists(local.filePath("TOV00.EXE")));
    QCOMPARE(local.entryList(QDir::Files).size(), 1);
    QVERIFY(!readFile(gLogFile).isEmpty());

    // No share: nothing happens.
    p.shareFolder = m_dir->filePath("nowhere");
    QCOMPARE(ProgramUpdate::Run(p).stoppedBecause, QString("no share"));
}

void TestUpdater::timeText()
{
    QCOMPARE(ProgramUpdate::TimeText(QDateTime(QDate(2024, 5, 1), QTime(9, 3, 5))), QString("2024/05/01 09:03:05"));
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
