/*
 * Checks the path helpers, the completion of saved file names, opening through the shell, waiting
 * for a started program, the delay and the folder choice. It works on real files in a temporary
 * folder, real child processes and the Qt event queue. Dialogs are answered by ScriptedUi, opened
 * addresses land in a handler object, and the started program is a helper steered by environment
 * variables for its record file, exit code and sleeping time. init() resets those variables, so a
 * test sets what it needs before it calls ShellWait().
 */
#include "app/Globals.h"
#include "core/FileUtil.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QTest>

// Stands in for the browser and the file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of opening; shellOpen() checks the entries by index.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, so it has to stay a slot that takes a single QUrl.
    void open(const QUrl& url) { urls << url; }
};

class TestFileUtil : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString recorder()
    {
        return TestDb::binaryDir() + QStringLiteral("/tests/core/core_helper_recordargs");
    }
    QStringList recordedArgs() const
    {
        QFile f(m_dir.filePath(QStringLiteral("args.json")));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList out;
        for (const auto v : QJsonDocument::fromJson(f.readAll()).array())
            out << v.toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(recorder()), "build core_helper_recordargs first"); }
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("args.json")));
        qputenv("TOV_RECORD_ARGS", m_dir.filePath(QStringLiteral("args.json")).toLocal8Bit());
        // Cleared here and not at the end of the tests that set them: a failed check returns early
        // and would leave the exit code or the sleep for the next test.
        qunsetenv("TOV_RECORD_EXIT");
        qunsetenv("TOV_RECORD_SLEEP_MS");
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("noExt");
        QTest::newRow("backslashes") << "C:\\Data\\a.txt" << "C:\\Data" << "a.txt" << "C:\\Data\\a";
        // Only the last extension goes: "x.b.sql" becomes "x.b".
        QTest::newRow("slashes") << "/home/tov/sql/x.b.sql" << "/home/tov/sql" << "x.b.sql" << "/home/tov/sql/x.b";
        // Both kinds of separator count, and the last one of either kind ends the folder.
        QTest::newRow("mixed") << "C:\\Data/sub\\a.txt" << "C:\\Data/sub" << "a.txt" << "C:\\Data/sub\\a";
        QTest::newRow("bare name") << "a.txt" << "" << "a.txt" << "a";
        // A separator in the very first place does not split the path: the folder is empty and the
        // name keeps the backslash.
        QTest::newRow("leading separator") << "\\a.txt" << "" << "\\a.txt" << "\\a";
        // GetFileNameNoExt() looks for the last dot in the whole path, so with none in the name
        // the cut falls in the folder, after "C:\Old".
        QTest::newRow("dot in folder only") << "C:\\Old.Files\\readme" << "C:\\Old.Files" << "readme" << "C:\\Old";
        QTest::newRow("no extension") << "readme" << "" << "readme" << "readme";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, noExt);
        QCOMPARE(GetPath(path), folder);
        QCOMPARE(GetFileName(path), name);
        QCOMPARE(GetFileNameNoExt(path), noExt);
    }

    void addSep_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("expected");
        QTest::newRow("added") << "C:\\Data" << "\\" << "C:\\Data\\";
        QTest::newRow("kept") << "C:\\Data\\" << "\\" << "C:\\Data\\";
        QTest::newRow("slash") << "/data" << "/" << "/data/";
        // An empty path stays empty; a separator added to it would turn "no folder" into the root.
        QTest::newRow("empty") << "" << "\\" << "";
    }
    void addSep()
    {
        QFETCH(QString, path);
        QFETCH(QString, sep);
        QFETCH(QString, expected);
        QCOMPARE(AddSep(path, sep), expected);
    }

    // A save dialog's chosen type puts its extension on a name without one.
    void savedFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("saved");
        // The extension is taken from the pattern in the parentheses, here "*.csv", not from the
        // words before it.
        QTest::newRow("csv type, bare name") << "/tmp/報表"
                                             << "csv檔案(*.csv)"
                                             << "/tmp/報表.csv";
        QTest::newRow("csv type, name with csv") << "/tmp/a.csv"
                                                 << "csv檔案(*.csv)"
                                                 << "/tmp/a.csv";
        // A name that already has an extension keeps it, even when it does not match the chosen
        // type.
        QTest::newRow("csv type, other extension") << "/tmp/a.txt"
                                                   << "csv檔案(*.csv)"
                                                   << "/tmp/a.txt";
        // Only a dot after the last separator counts as an extension, so "v1.2" does not stop
        // ".csv" from being added.
        QTest::newRow("csv type, dot in the folder only") << "/tmp/v1.2/a"
                                                          << "csv檔案(*.csv)"
                                                          << "/tmp/v1.2/a.csv";
        QTest::newRow("csv type, backslash folder") << "C:\\out\\a"
                                                    << "csv檔案(*.csv)"
                                                    << "C:\\out\\a.csv";
        QTest::newRow("csv type, spaced pattern") << "/tmp/a"
                                                  << "csv檔案 (*.csv)"
                                                  << "/tmp/a.csv";
        QTest::newRow("xlsx type") << "/tmp/a"
                                   << "xlsx檔案(*.xlsx)"
                                   << "/tmp/a.xlsx";
        // The older form, with a bar between text and pattern, is understood as well.
        QTest::newRow("bar form") << "/tmp/a"
                                  << "資料檔|*.txt"
                                  << "/tmp/a.txt";
        QTest::newRow("first of two patterns") << "/tmp/a"
                                               << "文字檔 (*.txt *.csv)"
                                               << "/tmp/a.txt";
        QTest::newRow("all files") << "/tmp/a"
                                   << "所有檔案(*)"
                                   << "/tmp/a";
        // "*.*" has a dot but names no real extension, so nothing is added.
        QTest::newRow("all files, star dot star") << "/tmp/a"
                                                  << "所有檔案|*.*"
                                                  << "/tmp/a";
        QTest::newRow("no type") << "/tmp/a"
                                 << ""
                                 << "/tmp/a";
        // A path that ends in a separator has no file name to complete.
        QTest::newRow("folder only") << "/tmp/"
                                     << "csv檔案(*.csv)"
                                     << "/tmp/";
        QTest::newRow("nothing chosen") << ""
                                        << "csv檔案(*.csv)"
                                        << "";
    }
    void savedFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QString, saved);
        QCOMPARE(SavedFileName(path, type), saved);
    }

    // Through the seam: the type the dialog says was chosen, else its first.
    void askSaveFileNameTakesTheChosenType()
    {
        ScriptedUi ui;
        const QString filter = QStringLiteral("csv檔案(*.csv);;所有檔案(*)");
        // This answer names no type, so the first one in the filter, csv, gives the extension.
        ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), QStringLiteral("/tmp/a")}});
        QCOMPARE(AskSaveFileName(QString(), QString(), filter), QStringLiteral("/tmp/a.csv"));
        // Here the dialog reports "all files" as the chosen type, which leaves the name bare
        // although csv comes first.
        ui.answer(QStringLiteral("saveFile"), true,
                  {{QStringLiteral("path"), QStringLiteral("/tmp/a")},
                   {QStringLiteral("filter"), QStringLiteral("所有檔案(*)")}});
        QCOMPARE(AskSaveFileName(QString(), QString(), filter), QStringLiteral("/tmp/a"));
        ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), QStringLiteral("/tmp/a")}});
        QCOMPARE(AskSaveFileName(QString(), QString(), QStringLiteral("資料檔|*.txt|所有檔案|*.*|")),
                 QStringLiteral("/tmp/a.txt"));
        // The three queued answers are used up, so this call gets none and returns an empty name.
        QCOMPARE(AskSaveFileName(QString(), QString(), filter), QString()); // cancelled
    }

    void existence()
    {
        const QString file = m_dir.filePath(QStringLiteral("f.txt"));
        QFile f(file);
        // Opening for writing creates the file; it stays empty, which is enough for FileExists().
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(FileExists(file));
        QVERIFY(!DirExists(file));
        QVERIFY(DirExists(m_dir.path()));
        // The two checks exclude each other: a folder is not a file, and above a file is not a
        // folder.
        QVERIFY(!FileExists(m_dir.path()));
        QVERIFY(!FileExists(m_dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!DirExists(m_dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!FileExists(QString()));
        QVERIFY(!DirExists(QString()));
    }

    void shellOpen()
    {
        UrlCatcher catcher;
        // Sends openings of this scheme to the catcher instead of the desktop, so no browser
        // starts. Local files travel as "file" addresses and need their own handler.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

        // The result follows the Windows ShellExecute convention: above 32 is success, 32 or less
        // is an error.
        QVERIFY(ShellOpen(QStringLiteral("http://10.1.1.5:3000/images/240501-001"), 9) > 32);
        const QString file = m_dir.filePath(QStringLiteral("data file.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(ShellOpen(file) > 32);
        // A bare name is looked for in the program's folder.
        gAppPath = m_dir.path();
        // Resolved against gAppPath, this is the file opened just before, so the second and third
        // caught addresses are equal.
        QVERIFY(ShellOpen(QStringLiteral("data file.csv")) > 32);
        QVERIFY(ShellOpen(m_dir.filePath(QStringLiteral("missing.csv"))) <= 32);

        // Four calls but three addresses: the missing file is turned down before it reaches the
        // handler.
        QCOMPARE(catcher.urls.size(), 3);
        QCOMPARE(catcher.urls[0], QUrl(QStringLiteral("http://10.1.1.5:3000/images/240501-001")));
        QCOMPARE(catcher.urls[1], QUrl::fromLocalFile(file));
        QCOMPARE(catcher.urls[2], QUrl::fromLocalFile(file));
        // Gives both schemes back to the desktop, so later openings do not go to this test's
        // catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void shellWaitArgumentsAndExitCode()
    {
        qputenv("TOV_RECORD_EXIT", "7");
        // Blanks, quotes and shell characters reach the program untouched.
        const QStringList args{QStringLiteral("-w"), QStringLiteral("3000"), QStringLiteral("a b"),
                               QStringLiteral("x; rm -rf ~"), QStringLiteral("\"q\" $(id)"), QStringLiteral("中文")};
        // ShellWait() returns the exit code of the started program, here the 7 set above.
        QCOMPARE(ShellWait(recorder(), args, -1), 7);
        QCOMPARE(recordedArgs(), args);
        qputenv("TOV_RECORD_EXIT", "0");
        QCOMPARE(ShellWait(recorder()), 0);
        // An empty list shows that the helper ran again and replaced the six arguments of the
        // first run; the marker text would mean no record at all.
        QCOMPARE(recordedArgs(), QStringList());
    }

    void shellWaitMissingProgram()
    {
        QCOMPARE(ShellWait(m_dir.filePath(QStringLiteral("no-such-program"))), kShellWaitNotFound);
        // An empty program name gives the same result as a path where nothing lies.
        QCOMPARE(ShellWait(QString()), kShellWaitNotFound);
        // Pins the number itself, so that a change of the constant is noticed.
        QCOMPARE(kShellWaitNotFound, -2147221451);
    }

    // The window keeps serving events while the started program runs.
    void shellWaitKeepsEventsFlowing()
    {
        qputenv("TOV_RECORD_SLEEP_MS", "600");
        int fired = 0;
        // Due after 100 ms, while the helper sleeps for 600. It can fire only if ShellWait()
        // handles events as it waits; a plain blocking wait would leave the count at 0.
        QTimer::singleShot(100, [&] { ++fired; });
        QElapsedTimer t;
        t.start();
        QCOMPARE(ShellWait(recorder()), 0);
        // Shows that the call lasted as long as the program; the 50 ms below 600 allow for coarse
        // timing.
        QVERIFY(t.elapsed() >= 550);
        QCOMPARE(fired, 1);
    }

    void delaySleepsWithoutEvents()
    {
        int fired = 0;
        // A timer of 0 ms fires as soon as events are handled, so a count still at 0 after Delay()
        // proves that none were.
        QTimer::singleShot(0, [&] { ++fired; });
        QElapsedTimer t;
        t.start();
        Delay(0.2f);
        // 0.2 seconds are 200 ms, with 10 ms allowed for rounding.
        QVERIFY(t.elapsed() >= 190);
        QCOMPARE(fired, 0);
        // The timer was only waiting: one round of events fires it.
        QCoreApplication::processEvents();
        QCOMPARE(fired, 1);
    }

    void selectDir()
    {
        ScriptedUi ui;
        // A plain object with a "text" property is enough, since SelectDir() reads and writes the
        // box through that property.
        QObject box;
        box.setProperty("text", QStringLiteral("/old"));
        ui.answer(QStringLiteral("folder"), true, {{QStringLiteral("path"), QStringLiteral("/data/sql/")}});
        SelectDir(nullptr, &box);
        // The separator at the end of the chosen folder is dropped.
        QCOMPARE(box.property("text").toString(), QStringLiteral("/data/sql"));
        const UiRequest r = ui.requestsOf(QStringLiteral("folder")).first();
        QCOMPARE(r.args.value(QStringLiteral("title")).toString(), QStringLiteral("選擇轉入檔案目錄"));
        // The old text of the box is where the dialog starts.
        QCOMPARE(r.args.value(QStringLiteral("dir")).toString(), QStringLiteral("/old"));

        // A cancelled dialog leaves the box as it was.
        ui.answer(QStringLiteral("folder"), false);
        SelectDir(nullptr, &box);
        QCOMPARE(box.property("text").toString(), QStringLiteral("/data/sql"));

        // The root keeps its only separator; dropping it would leave an empty path.
        ui.answer(QStringLiteral("folder"), true, {{QStringLiteral("path"), QStringLiteral("/")}});
        QCOMPARE(BrowseFolder(QStringLiteral("t")), QStringLiteral("/"));
    }
};

QTEST_MAIN(TestFileUtil)
#include "tst_fileutil.moc"
