// The settings page's clearing of follow-up marks on SQLite and PostgreSQL:
// the logs completed on or before the picked day lose their mark, later and
// open ones keep it, and a cancelled pick or confirmation changes nothing;
// the same with a Republic-of-China calendar.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "console/SettingsPage.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QPushButton>
#include <QTest>

// Clicks the settings page's clearing button, or calls its handler, with scripted dialog answers,
// and then reads the marks back from a scratch central database. One test checks only the text of
// the statement and opens neither a database nor a window. The others open the database first,
// fill it with makeLogs, then build the window and compare flags() with the expected marks. The
// calendar is a global shared by the whole process, so it is saved before each test and put back
// afterwards.
class TestRemoveFlag : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updateText();
    void clearing_data();
    void clearing();
    void cancelled_data();
    void cancelled();

private:
    void makeLogs();
    QString flags() const;
    std::unique_ptr<TestEnv> m_env;
    fmTOV* m_w = nullptr;
    QString m_calendar;
};

void TestRemoveFlag::init()
{
    m_env = std::make_unique<TestEnv>();
    QVERIFY(m_env->ok());
    m_calendar = gCalendar;
}

void TestRemoveFlag::cleanup()
{
    // The window goes before m_env, which holds the scripted dialogs and the database setup it
    // worked with. Deleting null is harmless, so tests that made no window need no check.
    delete m_w;
    // A following test may make no window, and cleanup would then delete the old pointer a second
    // time.
    m_w = nullptr;
    gCalendar = m_calendar;
    m_env.reset();
}

void TestRemoveFlag::updateText()
{
    // The bound is inclusive, so a log closed at 2024/03/05 00:00:00 is taken. An open log has a
    // NULL CloseDate and fails the comparison, and a NULL mark fails the <> test, so neither is
    // touched.
    QCOMPARE(RemoveFlagSql(QDate(2024, 3, 5)),
             QStringLiteral("update ServiceLog set FollowFlag = ''  where CloseDate <='2024/03/05 00:00:00'   and  "
                            "FollowFlag <> ''  "));
}

// Logs 1..6 of store S1 of company K by RNo: completed on the day (Y), the
// day after (Y), open (Y), early with "N", early and already cleared, early
// with a NULL mark.
void TestRemoveFlag::makeLogs()
{
    // Only A and D should change. D's "N" shows that whatever is not empty counts as a mark, not
    // just "Y".
    const char* rows[] = {
        "('K', 'S1', 'A', '2024/03/05 00:00:00', 'Y')",
        "('K', 'S1', 'B', '2024/03/06 00:00:00', 'Y')",
        "('K', 'S1', 'C', NULL, 'Y')",
        "('K', 'S1', 'D', '2024/01/01 00:00:00', 'N')",
        "('K', 'S1', 'E', '2024/01/01 00:00:00', '')",
        "('K', 'S1', 'F', '2024/01/01 00:00:00', NULL)",
    };
    QVERIFY(TestDb::addStores(*gConn, {{QStringLiteral("K"), QStringLiteral("S1")}}));
    // One insert per row, in array order, lets RNo follow that order, which flags() relies on.
    for (const char* r : rows)
        QVERIFY(gConn->execute(
            QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, ServNo, CloseDate, FollowFlag) VALUES ")
            + QString::fromLatin1(r)));
}

QString TestRemoveFlag::flags() const
{
    QStringList out;
    RecordSet rs = gConn->query(QStringLiteral("Select FollowFlag From ServiceLog Order by RNo"));
    // NULL is spelled out so that it differs from an empty mark: a cleared log gives nothing
    // between the commas, an untouched F gives "null".
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        out << (rs.isNull(0) ? QStringLiteral("null") : rs.text(0));
    return out.join(QLatin1Char(','));
}

void TestRemoveFlag::clearing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sqlite") << int(ScratchDb::SQLite) << "YYYY/MM/DD"
                            << "2024/03/05";
    // 2024 less 1911 is year 113. Only the text shown to the operator differs between the
    // calendars; the marks expected are the same.
    QTest::newRow("sqlite, ROC calendar") << int(ScratchDb::SQLite) << "CC/MM/DD"
                                          << "113/03/05";
    QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL) << "YYYY/MM/DD"
                                << "2024/03/05";
    QTest::newRow("postgresql, ROC calendar") << int(ScratchDb::PostgreSQL) << "CC/MM/DD"
                                              << "113/03/05";
}

void TestRemoveFlag::clearing()
{
    QFETCH(int, kind);
    QFETCH(QString, calendar);
    QFETCH(QString, shown);
    TOV_SKIP_WITHOUT_PG(kind);
    QVERIFY2(m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)), qPrintable(m_env->error()));
    gCalendar = calendar;
    makeLogs();
    m_w = new fmTOV;
    // Ending the program is replaced by nothing, so the window cannot take the test process down
    // with it.
    m_w->setProgramEnder([] {});
    m_w->show();
    ScriptedUi& ui = m_env->ui();
    ui.setDefault("frmSure", true);
    // The answer carries the day both as a date and as text. The statement has to use the date:
    // compared as text, "113/03/05" sorts before every "2024/..." value, and nothing would be
    // cleared.
    ui.setDefault("frmFgDate", true, {{"date", QDate(2024, 3, 5)}, {"text", shown}});

    QTest::mouseClick(m_w->page8()->cmdRemoveFlag, Qt::LeftButton);
    QCOMPARE(ui.count("frmFgDate"), 1);
    const UiRequest sure = ui.requestsOf("frmSure").value(0);
    QCOMPARE(sure.args.value("msg").toString(),
             QStringLiteral("要取消完成日期在") + shown + QStringLiteral("之前的追蹤標記嗎?"));
    QCOMPARE(sure.args.value("title").toString(), QStringLiteral("訊息視窗"));
    // A and D are emptied; B is later, C is open, E was empty already and F stays NULL.
    QCOMPARE(flags(), QStringLiteral(",Y,Y,,,null"));
    QCOMPARE(ui.requestsOf("frmMsg").value(0).args.value("msg").toString(), QStringLiteral("作業完成"));

    // A second run matches nothing, and still says so.
    QTest::mouseClick(m_w->page8()->cmdRemoveFlag, Qt::LeftButton);
    QCOMPARE(flags(), QStringLiteral(",Y,Y,,,null"));
    QCOMPARE(ui.count("frmMsg"), 2);
    QVERIFY(!QFile::exists(m_env->filePath("TOV.ERR")));
}

void TestRemoveFlag::cancelled_data()
{
    QTest::addColumn<bool>("picked");
    QTest::newRow("no day picked") << false;
    // Here a day is picked and the question that follows is refused.
    QTest::newRow("confirmation cancelled") << true;
}

void TestRemoveFlag::cancelled()
{
    QFETCH(bool, picked);
    QVERIFY2(m_env->openCentral(ScratchDb::SQLite, TestDb::centralSchema(ScratchDb::SQLite)),
             qPrintable(m_env->error()));
    makeLogs();
    m_w = new fmTOV;
    m_w->setProgramEnder([] {});
    ScriptedUi& ui = m_env->ui();
    ui.answer("frmFgDate", picked, {{"date", QDate(2024, 3, 5)}});
    ui.answer("frmSure", false);
    // The handler is called directly, as the window is not shown in this test.
    m_w->page8()->cmdRemoveFlag_Click();
    // Without a day the handler must stop before it asks anything.
    QCOMPARE(ui.count("frmSure"), picked ? 1 : 0);
    QCOMPARE(ui.count("frmMsg"), 0);
    QCOMPARE(flags(), QStringLiteral("Y,Y,Y,N,,null"));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestRemoveFlag)
#include "tst_removeflag.moc"
