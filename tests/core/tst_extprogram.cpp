/*
 * Checks how a customer note is parsed into a remote ID and a password, and how TeamViewer() turns
 * that note and the user's two answers into a started program. The settings name a recording
 * helper as the program, and the tests read back the JSON argument list it leaves, so they compare
 * what reached the process. Dialogs are answered by ScriptedUi from answers queued before the
 * call. init() points the settings at a temporary folder and deletes the old record, so a test
 * starts with no argument file.
 */
#include "app/Globals.h"
#include "core/ExtProgram.h"
#include "core/UserSettings.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

class TestExtProgram : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString recorder()
    {
        return TestDb::binaryDir() + QStringLiteral("/tests/core/core_helper_recordargs");
    }
    QString argsFile() const { return m_dir.filePath(QStringLiteral("args.json")); }
    QStringList recordedArgs() const
    {
        QFile f(argsFile());
        // The marker tells a program that never ran from one started without arguments, which
        // would give an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not started>")};
        QStringList out;
        for (const auto v : QJsonDocument::fromJson(f.readAll()).array())
            out << v.toString();
        return out;
    }
    // Queues one reply for the input dialog. TeamViewer() asks for the ID first and the password
    // second, so the calls must come in that order.
    static void answerInput(ScriptedUi& ui, bool ok, const QString& text = QString())
    {
        ui.answer(QStringLiteral("frmInput"), ok, {{QStringLiteral("text"), text}});
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so a helper that was not built shows
    // up as one clear message.
    void initTestCase() { QVERIFY2(QFile::exists(recorder()), "build core_helper_recordargs first"); }
    void init()
    {
        // Comes before the two settings calls below, so that they act on the temporary folder.
        UserSettings::setBaseFolder(m_dir.filePath(QStringLiteral("conf")));
        QVERIFY(UserSettings::setText(UserSettings::kTeamViewerPath, recorder()));
        // A test below stores 1357 here. Without the removal that value would stay and break the
        // later test that expects the fallback 7249.
        UserSettings::remove(QStringLiteral("TOV"), QStringLiteral("Settings"), QStringLiteral("AccessCode"));
        QFile::remove(argsFile());
        // The started helper inherits this environment, which is how it learns where to write.
        qputenv("TOV_RECORD_ARGS", argsFile().toLocal8Bit());
    }
    void cleanupTestCase() { UserSettings::setBaseFolder(QString()); }

    void parseNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::newRow("TV and PWD") << "門市 TV:123456789 PWD:a1b2 其他" << "123456789" << "a1b2";
        QTest::newRow("TV6") << "TV6:987654321" << "987654321" << "7249";
        QTest::newRow("lower case") << "tv6:555666777 pwd:wxyz" << "555666777" << "wxyz";
        // No blank is needed between the parts: the ID ends after nine characters, just where
        // "Pwd:" begins.
        QTest::newRow("mixed case") << "Tv:111222333Pwd:9876" << "111222333" << "9876";
        // "TV:" wins over "TV6:" even when it stands later in the note.
        QTest::newRow("TV before TV6") << "TV6:000000000 TV:123123123" << "123123123" << "7249";
        // The ID is cut by length, not by content: "1234", a blank and "PWD:" make nine
        // characters. The password is searched for on its own and is still found.
        QTest::newRow("nine characters, whatever they are") << "TV:1234 PWD:12" << "1234 PWD:" << "12";
        // With fewer than nine characters left, the ID is what remains.
        QTest::newRow("note ends early") << "x TV:1234" << "1234" << "7249";
        QTest::newRow("no markers") << "只是備註" << "" << "7249";
        QTest::newRow("empty") << "" << "" << "7249";
    }
    void parseNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, id);
        QFETCH(QString, password);
        const TeamViewerNote n = ParseTeamViewerNote(note);
        QCOMPARE(n.id, id);
        QCOMPARE(n.password, password);
    }

    void defaultPasswordIsTheAccessCodeSetting()
    {
        QVERIFY(UserSettings::setText(UserSettings::kAccessCode, QStringLiteral("1357")));
        QCOMPARE(ParseTeamViewerNote(QStringLiteral("TV:123456789")).password, QStringLiteral("1357"));
    }

    void launchesWithArgumentList()
    {
        ScriptedUi ui;
        // The blanks around the ID are trimmed before it is passed on.
        answerInput(ui, true, QStringLiteral(" 123456789 "));
        // The password goes on as typed and stays one argument, although it holds a blank and a
        // semicolon.
        answerInput(ui, true, QStringLiteral("p w;d"));
        TeamViewer(QStringLiteral("tv:123456789 PWD:a1b2"));
        QCOMPARE(recordedArgs(), (QStringList{QStringLiteral("-i"), QStringLiteral("123456789"),
                                              QStringLiteral("--Password"), QStringLiteral("p w;d")}));
        const QList<UiRequest> asks = ui.requestsOf(QStringLiteral("frmInput"));
        QCOMPARE(asks.size(), 2);
        QCOMPARE(asks[0].args.value(QStringLiteral("prompt")).toString(), QStringLiteral("TV6連線ID:"));
        QCOMPARE(asks[0].args.value(QStringLiteral("default")).toString(), QStringLiteral("123456789"));
        QVERIFY(!asks[0].args.contains(QStringLiteral("title"))); // the program's title
        QCOMPARE(asks[1].args.value(QStringLiteral("prompt")).toString(), QStringLiteral("確認連線密碼:"));
        QCOMPARE(asks[1].args.value(QStringLiteral("default")).toString(), QStringLiteral("a1b2"));
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
    }

    void emptyPasswordPassedOn()
    {
        ScriptedUi ui;
        answerInput(ui, true, QStringLiteral("123456789"));
        // An accepted empty password differs from a cancelled one: the program still starts, and
        // an empty argument follows "--Password".
        answerInput(ui, true, QString());
        TeamViewer(QString());
        QCOMPARE(recordedArgs(), (QStringList{QStringLiteral("-i"), QStringLiteral("123456789"),
                                              QStringLiteral("--Password"), QString()}));
        QCOMPARE(ui.requestsOf(QStringLiteral("frmInput"))[1].args.value(QStringLiteral("default")).toString(),
                 QStringLiteral("7249"));
    }

    void stopsWithoutStarting_data()
    {
        QTest::addColumn<bool>("idOk");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("pwdOk");
        QTest::addColumn<int>("asks");
        // The last column counts the input dialogs shown; 1 means the password was never asked
        // for, so its queued answer stays unused.
        QTest::newRow("ID cancelled") << false << "123456789" << true << 1;
        // Two blanks are trimmed to nothing and stop the call just as a cancel does.
        QTest::newRow("ID left empty") << true << "  " << true << 1;
        QTest::newRow("password cancelled") << true << "123456789" << false << 2;
    }
    void stopsWithoutStarting()
    {
        QFETCH(bool, idOk);
        QFETCH(QString, id);
        QFETCH(bool, pwdOk);
        QFETCH(int, asks);
        ScriptedUi ui;
        answerInput(ui, idOk, id);
        answerInput(ui, pwdOk, QStringLiteral("7249"));
        TeamViewer(QStringLiteral("TV:123456789"));
        // init() deleted the file, so finding it here would mean the program had been started.
        QVERIFY(!QFile::exists(argsFile()));
        QCOMPARE(ui.count(QStringLiteral("frmInput")), asks);
        QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
    }

    void missingProgram()
    {
        // The folder does not exist either, so nothing can be started from this path.
        const QString missing = m_dir.filePath(QStringLiteral("nowhere/teamviewer"));
        QVERIFY(UserSettings::setText(UserSettings::kTeamViewerPath, missing));
        ScriptedUi ui;
        answerInput(ui, true, QStringLiteral("123456789"));
        ui.setDefault(QStringLiteral("frmSure"), true);
        TeamViewer(QStringLiteral("TV:123456789"));
        QCOMPARE(ui.count(QStringLiteral("frmInput")), 1); // the password is not asked
        const QList<UiRequest> sure = ui.requestsOf(QStringLiteral("frmSure"));
        QCOMPARE(sure.size(), 1);
        // The message is the fixed text followed directly by the full path, and the same text is
        // left in gMsg.
        QCOMPARE(sure[0].args.value(QStringLiteral("msg")).toString(), QStringLiteral("無法呼叫") + missing);
        QCOMPARE(sure[0].args.value(QStringLiteral("title")).toString(), QString());
        QCOMPARE(sure[0].args.value(QStringLiteral("return")).toString(), QStringLiteral("N"));
        QCOMPARE(gMsg, QStringLiteral("無法呼叫") + missing);
    }
};

QTEST_MAIN(TestExtProgram)
#include "tst_extprogram.moc"
