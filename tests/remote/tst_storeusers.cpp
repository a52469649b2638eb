// The store-side operators and program rights: the statement texts byte for
// byte, the panel's checks, the stored passwords read back, the rights-flag
// dialog offscreen, and the page against the test agent over TCP with an
// SQLite store database (ID_User, ID_Grp, ID_Prog, ID_Right).
#include "AgentFixture.h"
#include "GridClicks.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "remote/AgentSession.h"
#include "remote/IdMenuPage.h"
#include "remote/StoreUsers.h"
#include "remote/fmSetAuthority.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace StoreUsers;

namespace {
const QChar kSep(30);
// Decodes as UTF-8 explicitly, so the expected Chinese texts compare correctly only while this
// source is saved and compiled as UTF-8.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Stands in for the window around the page. Messages are kept in order, so a test can ask for the
// first, the last or the number of times one came, while the panel text holds just the latest
// value.
class FakeHost : public IdMenuHost {
public:
    void DispElaMsg(const QString& text) override { messages << text; }
    void SetPanelText(const QString& text) override { panel = text; }
    QStringList messages;
    QString panel;
};

// The flags stand in the order R, A, D, U, Q, P, C, the order of the columns in the rights
// statements. The mix differs from both presets (run gives Y Y - - - Y -, edit gives Y six times
// and then empty), so a free statement that used a preset by mistake would not match.
const RightFlags kFree = {QStringLiteral("Y"), QString(),           QStringLiteral("Y"), QString(),
                          QString(),           QStringLiteral("Y"), QStringLiteral("Y")};
} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for data-driven ones
// around each row, so no test sees the store, grids or requests of an earlier one. The text tests
// use the fixture only indirectly; the page tests must call connectPage() first.
class TestStoreUsers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // ---- texts and rules ----
    void operatorTexts();
    void rightTexts_data();
    void rightTexts();
    void addChecks_data();
    void addChecks();
    void readBack_data();
    void readBack();
    void readBackOfForeignValue();
    void storeNow_data();
    void storeNow();
    void flagRules_data();
    void flagRules();

    // ---- the dialog ----
    void dialogPresetsAndReadBack();
    void dialogRefusesAndKeepsFocus_data();
    void dialogRefusesAndKeepsFocus();
    void dialogCancelAndCloseBox();

    // ---- the page against the agent ----
    void operatorFrames();
    void addRefusalsSendNothing();
    void groupInsertRefused();
    void updateAndDeleteGuards();
    void rightsFrames();
    void rightsButtonsNeedAProgramRow();
    void secondCommandRefused();
    void rowsOfAnotherConnection_data();
    void rowsOfAnotherConnection();
    void centralSqliteStoreSql();

private:
    // Reports failure as a bool because a QVERIFY inside a helper would only leave the helper.
    // Callers wrap the call in QVERIFY so that the test itself stops.
    bool connectPage();
    QList<TestAgent::Request> sent() const; // requests after the login
    QString storeValue(const QString& sql) const;
    void clickUser(int row);

    // Owns the scripted UI, the agent, the session and the console grid. The raw pointers below
    // point into it and are valid only between init() and cleanup().
    std::unique_ptr<SessionFixture> m_f;
    // The fixture's parts.
    ScriptedUi* m_ui = nullptr;
    TestAgent* m_agent = nullptr;
    AgentSession* m_s = nullptr;
    GridModel* m_sql = nullptr;
    // The page is built with a reference to this host, so the host is created before the page and
    // must be destroyed after it.
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<IdMenuPage> m_page;
    // Path of the seeded SQLite file. The tests open it on connections of their own to look at or
    // change the store without going through the page.
    QString m_storeDb;
};

void TestStoreUsers::init()
{
    // A new fixture for each test or data row also gives an empty request list and an empty record
    // of dialogs, which the exact counts further down rely on.
    m_f = std::make_unique<SessionFixture>(kSep);
    QVERIFY2(m_f->ok(), qPrintable(m_f->error()));
    m_ui = &m_f->ui();
    m_agent = &m_f->agent;
    m_s = &m_f->session;
    m_sql = &m_f->sql;
    // This is a global, and centralSqliteStoreSql() changes it through SetDBType(), so it is put
    // back before each test.
    gNowFunc = QStringLiteral("getDate()");
}

void TestStoreUsers::cleanup()
{
    // The page goes first because it refers to both the host and the session. The fixture, which
    // owns the session, goes last, after the pointers into it have been cleared.
    m_page.reset();
    m_host.reset();
    m_s = nullptr;
    m_sql = nullptr;
    m_agent = nullptr;
    m_ui = nullptr;
    m_f.reset();
}

// ---- texts and rules -------------------------------------------------------------------

void TestStoreUsers::operatorTexts()
{
    // The uneven blanks are part of the expected text. The comparison is exact, so a tidied blank
    // here or in the statement builder breaks the test.
    QCOMPARE(QueryUserSQL(),
             QString("SELECT U.RNo, G.GrpID , G.GrpName , UserID , UserName , UserPwd From ID_User  U  Left Join "
                     "ID_Grp G on u.GrpID = G.GrpID  Order By U.GrpID ,  U.UserID  "));
    // Blanks around the code and the name are cut, and the quote in the name is doubled: "O'Neil "
    // becomes 'O''Neil'.
    QCOMPARE(
        AddGroupSQL(" G1 ", "O'Neil ", "getDate()"),
        QString("Insert into id_grp ( GrpID, GrpName, Remark, FileDate ) values ( 'G1' ,'O''Neil' ,'' ,getDate() )"));
    // The password argument is already in its stored form and goes into the text as it is. The
    // scrambling happens before the statement is built.
    QCOMPARE(AddUserSQL("G1", "U1", u("王小明"), "630070006C007800", "getDate()"),
             u("Insert into id_user ( GrpID ,UserID ,UserName , UserPWD , FileDate ) values ( 'G1' ,'U1' ,'王小明' "
               ",'630070006C007800' ,getDate() )"));
    // The flag before the time function says whether the password changed. With false, UserPwd is
    // still written, but PwdUpdDate is left out.
    QCOMPARE(UpdateUserSQL("G1", "U1", "Ann", "630070006C007800", false, "getDate()", 12),
             QString("Update id_user set   UserID = 'U1' , UserName = 'Ann' , GrpID = 'G1' , UserPwd = "
                     "'630070006C007800' , UpdDate =  getDate() Where RNO = 12"));
    // With true, PwdUpdDate and UpdDate both get the time function passed in. An empty password is
    // written as an empty string.
    QCOMPARE(UpdateUserSQL("G1", "U1", "Ann", "", true, "now()", 12),
             QString("Update id_user set   UserID = 'U1' , UserName = 'Ann' , GrpID = 'G1' , UserPwd = '' , "
                     "PwdUpdDate = now() , UpdDate =  now() Where RNO = 12"));
    QCOMPARE(DeleteUserSQL(5), QString("Delete from  id_user  Where Rno = 5"));
    // The group condition belongs to the join and not to a WHERE clause, so a program without a
    // rights row for this group is still listed, with empty flags and no RNo. The quote in G'1 is
    // doubled here too.
    QCOMPARE(QueryRightSQL("G'1"),
             QString("SELECT R.RNo , P.APID , P.ProgID,P.ProgName , R.RFlag, R.AFlag, R.DFlag, R.UFlag, R.QFlag, "
                     "R.PFlag , R.CFlag From ID_Prog P  Left Join ID_Right R on ( P.ProgID = R.ProgID and P.APID = "
                     "R.APID )   and ( R.GrpID = 'G''1'    or R.GrpID is null )  Order By P.APID , P.ProgID  "));
    QCOMPARE(RemoveRightSQL(7), QString("Delete from ID_Right  Where rno = 7"));
    // An empty key text gives 0, the value with which SetRightSQL() inserts instead of updating. A
    // leading blank does no harm.
    QCOMPARE(KeyOf(""), 0L);
    QCOMPARE(KeyOf(" 17"), 17L);
}

// Each setting is tried with key 0, which must give an INSERT, and with key 7, which must give an
// UPDATE limited to RNo = 7.
void TestStoreUsers::rightTexts_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<long>("key");
    QTest::addColumn<QString>("expected");
    // The column holds plain ints, so RightSetting needs no metatype declaration. rightTexts()
    // casts the value back.
    const int run = int(RightSetting::Run), edit = int(RightSetting::Edit), free = int(RightSetting::Free);
    // The shared start stops after QFlag because the texts differ from there on: the presets have
    // three blanks before CFlag, the free setting has two.
    const QString ins = "INSERT INTO ID_RIGHT (  GrpID,  APID,   ProgID, RFlag,  AFlag,  DFlag,  UFlag,  QFlag, ";
    const QString upd = "UPDATE ID_RIGHT SET  GrpID = 'G1',  APID = 'QJ',  ProgID = 'P01', ";
    QTest::newRow("run insert")
        << run << 0L
        << "INSERT INTO ID_RIGHT (  GrpID,  APID,   ProgID, RFlag,  AFlag,  DFlag,  UFlag,  QFlag,  PFlag,   CFlag   "
           ") VALUES ( 'G1', 'QJ', 'P01',  'Y',  'Y',  '',  '',  '',  'Y',  '') ";
    // The plus binds tighter than the stream operator, so the prefix and the rest are joined into
    // one string before it is added as the column's value.
    QTest::newRow("run update") << run << 7L
                                << upd
            + " RFlag =  'Y',  AFlag =  'Y',  DFlag =  '',  UFlag =  '',  QFlag =  '',  PFlag =  'Y',   CFlag =  '' "
              "  WHERE RNo = 7";
    QTest::newRow("edit insert") << edit << 0L
                                 << ins
            + " PFlag,   CFlag   ) VALUES ( 'G1', 'QJ', 'P01',  'Y',  'Y',  'Y',  'Y',  'Y',  'Y',  '') ";
    QTest::newRow("edit update") << edit << 7L
                                 << upd
            + " RFlag =  'Y',  AFlag =  'Y',  DFlag =  'Y',  UFlag =  'Y',  QFlag =  'Y',  PFlag =  'Y',   CFlag = "
              " ''   WHERE RNo = 7";
    // The values follow kFree: Y, empty, Y, empty, empty, Y, Y. Unlike the presets, this form has
    // a single blank between the values.
    QTest::newRow("free insert") << free << 0L
                                 << ins
            + " PFlag,  CFlag   ) VALUES ( 'G1', 'QJ', 'P01', 'Y', '', 'Y', '', '', 'Y', 'Y') ";
    QTest::newRow("free update") << free << 7L
                                 << upd
            + " RFlag =  'Y',  AFlag =  '',  DFlag =  'Y',  UFlag =  '',  QFlag =  '',  PFlag =  'Y',  CFlag =  "
              "'Y'  WHERE RNo = 7";
}

void TestStoreUsers::rightTexts()
{
    QFETCH(int, setting);
    QFETCH(long, key);
    QFETCH(QString, expected);
    // The presets never read the flags they are given.
    const RightFlags flags
        = RightSetting(setting) == RightSetting::Free ? kFree : RightFlags{"x", "x", "x", "x", "x", "x", "x"};
    // The group, application and program are the same for all rows, so a difference can only come
    // from the setting, the flags or the key.
    QCOMPARE(SetRightSQL(RightSetting(setting), "G1", "QJ", "P01", flags, key), expected);
}

// The rows show the order of the checks. With everything empty the group is reported first, then
// the operator code, then the name, and the password is looked at last.
void TestStoreUsers::addChecks_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("userID");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("no group") << ""
                              << ""
                              << ""
                              << "" << u("沒有設定組別");
    QTest::newRow("no operator code") << "G1"
                                      << ""
                                      << ""
                                      << "" << u("沒有設定使用者代號");
    QTest::newRow("no name") << "G1"
                             << "U1"
                             << ""
                             << "" << u("沒有設定使用者名稱");
    // The limit includes ten characters: this row passes with an empty message, and the next, one
    // character longer, is refused.
    QTest::newRow("10 characters") << "G1"
                                   << "U1"
                                   << "Ann"
                                   << "1234567890"
                                   << "";
    QTest::newRow("11 characters") << "G1"
                                   << "U1"
                                   << "Ann"
                                   << "12345678901" << u("密碼長度不可超過10個字元");
    // An operator may be added without a password. Only the group, the code and the name are
    // required.
    QTest::newRow("empty password") << "G1"
                                    << "U1"
                                    << "Ann"
                                    << ""
                                    << "";
    // Two characters are well within the length limit, so the refusal must come from the
    // characters themselves.
    QTest::newRow("not ASCII") << "G1"
                               << "U1"
                               << "Ann" << u("密碼") << PasswordNotStorableText();
}

void TestStoreUsers::addChecks()
{
    QFETCH(QString, group);
    QFETCH(QString, userID);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QCOMPARE(CheckNewUser(group, userID, name, password), message);
}

// The stored form takes four hex digits for each character, so "1234" becomes sixteen digits and
// an empty password stays empty.
void TestStoreUsers::readBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1234") << "630070006C007800"
                          << "1234";
    QTest::newRow("7249") << "650070006B007500"
                          << "7249";
    QTest::newRow("empty") << ""
                           << "";
    // A character equal to its key character is stored as four zeros.
    QTest::newRow("key character") << "0000"
                                   << "R";
}

void TestStoreUsers::readBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(ShownPassword(stored), shown);
    // Scrambling the shown text must give the stored text again, so both directions are checked
    // from one row. The empty value is covered by the separate check below.
    if (!shown.isEmpty())
        QCOMPARE(StoredPassword(shown), stored);
    // A null string must behave like an empty one and give an empty stored value.
    QCOMPARE(StoredPassword(QString()), QString());
}

void TestStoreUsers::readBackOfForeignValue()
{
    // A value the scrambler did not make (a password kept in clear) shows
    // garbled, and nothing is reported.
    const QString shown = ShownPassword("12345678");
    // Eight digits are read four at a time, which gives two characters.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown != "12" && shown != "12345678");
    // Reading such a value must raise no warning box, and the check below makes sure no error file
    // was written either.
    QCOMPARE(m_ui->count("warning"), 0);
    QVERIFY(!QFile::exists(gErrFile));
}

// Only ORA, PGS and ACC have an answer of their own here. The code SQL, an empty code and an
// unknown code all give getDate().
void TestStoreUsers::storeNow_data()
{
    QTest::addColumn<QString>("storeDB");
    QTest::addColumn<QString>("now");
    QTest::newRow("SQL") << "SQL"
                         << "getDate()";
    QTest::newRow("none") << ""
                          << "getDate()";
    QTest::newRow("unknown") << "XYZ"
                             << "getDate()";
    QTest::newRow("Oracle") << "ORA"
                            << "SYSDATE";
    QTest::newRow("PostgreSQL") << "PGS"
                                << "now()";
    QTest::newRow("Access") << "ACC"
                            << "now()";
}

void TestStoreUsers::storeNow()
{
    QFETCH(QString, storeDB);
    QFETCH(QString, now);
    QCOMPARE(StoreNowFunc(storeDB), now);
}

// Each text is tried against two rules: whether it may be entered, and what the flag button turns
// it into. A single blank counts as empty in both.
void TestStoreUsers::flagRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("toggled");
    QTest::newRow("empty") << ""
                           << ""
                           << "Y";
    QTest::newRow("blank") << " "
                           << ""
                           << "Y";
    QTest::newRow("Y") << "Y"
                       << ""
                       << "";
    // The entry is not trimmed before the check. " Y" has two characters and is refused for its
    // length, not for its content.
    QTest::newRow("blank Y") << " Y" << u("只可以輸入一碼字母") << "";
    QTest::newRow("YY") << "YY" << u("只可以輸入一碼字母") << "";
    // The comparison is case-sensitive, so a lower-case y is not taken as Y.
    QTest::newRow("lower y") << "y" << u("權限只能輸入Y或空白") << "";
    QTest::newRow("N") << "N" << u("權限只能輸入Y或空白") << "";
}

void TestStoreUsers::flagRules()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(QString, toggled);
    // An empty refusal means the text is accepted. The toggle is checked for refused texts as
    // well, since a flag button can be pressed whatever the box holds.
    QCOMPARE(CheckFlagText(text), refusal);
    QCOMPARE(ToggledFlag(text), toggled);
}

// ---- the dialog ---------------------------------------------------------------------------

void TestStoreUsers::dialogPresetsAndReadBack()
{
    fmSetAuthority f;
    // Stored flags may carry blanks. The checks below show " Y" arriving in its box as "Y" and " "
    // as empty, while the "N" is kept although nobody could type it.
    f.setFlags({" Y", "", " ", "N", "Y", "", "Y "});
    // The boxes are filled from the flags here, before the window is shown, so their contents can
    // be checked straight away.
    f.prepareShow();
    QCOMPARE(f.lblHead->text(), u("設定權限"));
    QCOMPARE(f.cmdOK->text(), u("確認"));
    QCOMPARE(f.cmdCancel->text(), u("取消"));
    // The buttons and boxes are indexed in the order R, A, D, U, Q, P, C, so index 6 is the C
    // flag.
    QCOMPARE(f.cmdFlag[6]->text(), u("審核權限"));
    QCOMPARE(f.txtFlag[0]->text(), QString("Y"));
    QCOMPARE(f.txtFlag[2]->text(), QString());
    QCOMPARE(f.txtFlag[3]->text(), QString("N"));
    f.show();
    // The simulated clicks further down need a window that is really on screen, also on the
    // offscreen platform.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The toggles: empty becomes Y, anything else empty.
    QTest::mouseClick(f.cmdFlag[1], Qt::LeftButton);
    // This box held Y, so the click empties it, while the click before it turned an empty box into
    // Y.
    QTest::mouseClick(f.cmdFlag[4], Qt::LeftButton);
    QCOMPARE(f.txtFlag[1]->text(), QString("Y"));
    QCOMPARE(f.txtFlag[4]->text(), QString());
    // A single blank typed is accepted and read back empty.
    f.txtFlag[5]->setFocus();
    f.txtFlag[5]->setText(" ");
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(f.isHidden());
    // OK hides the dialog and finishShow() then returns true, which makes the edited values the
    // result. Box 0 comes back as Y, box 1 as Y from its button, box 4 empty from its button, and
    // box 5 empty from the typed blank.
    QVERIFY(f.finishShow());
    // A stored "N" nobody entered comes back unchanged.
    QCOMPARE(f.flags(), (RightFlags{"Y", "Y", "", "N", "", "", "Y"}));
}

// The "N" row completes the case of a stored N. Left alone it passes through the dialog, but once
// the box has been entered and is left again it is refused like any other wrong letter.
void TestStoreUsers::dialogRefusesAndKeepsFocus_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank Y") << " Y" << u("只可以輸入一碼字母");
    QTest::newRow("lower y") << "y" << u("權限只能輸入Y或空白");
    QTest::newRow("preset N entered") << "N" << u("權限只能輸入Y或空白");
}

void TestStoreUsers::dialogRefusesAndKeepsFocus()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    fmSetAuthority f;
    f.prepareShow();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The application has a focus widget only while one of its windows is active, and activation
    // arrives through the event loop. That is why the focus is polled below and not compared at
    // once.
    f.activateWindow();
    f.txtFlag[2]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.txtFlag[2]);
    f.txtFlag[2]->setText(typed);
    // Tab tries to leave the box, which is what starts the check. The refused box must keep the
    // focus.
    QTest::keyClick(f.txtFlag[2], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.txtFlag[2]);
    QTRY_COMPARE(f.elaMsg->caption(), message);
    // The refused text is left fully selected, so that typing again replaces it.
    QCOMPARE(f.txtFlag[2]->selectedText(), typed);
    // OK takes no effect while the box is refused.
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(f.isVisible());
    QCOMPARE(QApplication::focusWidget(), f.txtFlag[2]);
    // Corrected, it lets OK through.
    f.txtFlag[2]->setText("Y");
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QVERIFY(f.isHidden());
    QVERIFY(f.finishShow());
    // Box 2 belongs to the D flag, and finishShow() has copied its corrected text into the field.
    QCOMPARE(f.fvDFlag, QString("Y"));
}

void TestStoreUsers::dialogCancelAndCloseBox()
{
    // The Cancel button and the window's close box must behave alike, so both go through the same
    // steps.
    for (const bool closeBox : {false, true}) {
        fmSetAuthority f;
        f.setFlags({"Y", "", "", "", "", "", ""});
        f.prepareShow();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The two clicks change what the boxes show: the first flag is emptied and the second
        // becomes Y. Since neither way out confirms them, flags() must still return the values set
        // at the start.
        QTest::mouseClick(f.cmdFlag[0], Qt::LeftButton);
        QTest::mouseClick(f.cmdFlag[1], Qt::LeftButton);
        if (closeBox)
            f.close();
        else
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QVERIFY(f.isHidden());
        QVERIFY(!f.finishShow());
        QCOMPARE(f.flags(), (RightFlags{"Y", "", "", "", "", "", ""}));
    }
    // Through the seam: cancelled leaves the caller's flags.
    RightFlags flags{"Y", "", "", "", "", "", ""};
    // The scripted UI answers in place of a real dialog. The answer has to be queued before the
    // call that asks for it.
    m_ui->answer("fmSetAuthority", false);
    QVERIFY(!AskRightFlags(flags));
    QCOMPARE(flags[0], QString("Y"));
    // The request is recorded together with its arguments, which shows that the current flags were
    // handed to the dialog.
    const UiRequest r = m_ui->requestsOf("fmSetAuthority").first();
    QCOMPARE(r.args.value("fvRFlag").toString(), QString("Y"));
}

// ---- the page against the agent ----------------------------------------------------------

bool TestStoreUsers::connectPage()
{
    // The seed is one group with one operator, three programs in two applications, and one rights
    // row, for group A on P02. The tests rely on these numbers: the seeded operator and rights row
    // have RNo 1, so the next insert into either table gets 2.
    const char* statements[] = {
        "create table ID_User (RNo integer primary key autoincrement, GrpID text, UserID text, UserName text, "
        "UserPwd text, PwdUpdDate text, UpdDate text, FileDate text)",
        "create table ID_Grp (GrpID text, GrpName text, Remark text, FileDate text)",
        "create table ID_Prog (APID text, ProgID text, ProgName text)",
        "create table ID_Right (RNo integer primary key autoincrement, GrpID text, APID text, ProgID text, "
        "RFlag text, AFlag text, DFlag text, UFlag text, QFlag text, PFlag text, CFlag text)",
        "insert into ID_Grp values ('A', 'Managers', '', '2024/01/01 00:00:00')",
        "insert into ID_User (GrpID, UserID, UserName, UserPwd) values ('A', 'boss', 'Boss', '650070006B007500')",
        "insert into ID_Prog values ('QJ', 'P01', 'Sales'), ('QJ', 'P02', 'Stock'), ('AB', 'X1', 'Other')",
        "insert into ID_Right (GrpID, APID, ProgID, RFlag, AFlag, DFlag, UFlag, QFlag, PFlag, CFlag) values "
        "('A', 'QJ', 'P02', 'Y', '', '', '', 'Y', '', '')",
    };
    QStringList texts;
    for (const char* s : statements)
        texts << QString::fromUtf8(s);
    // The store must be filled before the login. An empty path means that seeding failed.
    m_storeDb = m_f->seedStore("idmenu.db", texts);
    if (m_storeDb.isEmpty())
        return false;
    m_host = std::make_unique<FakeHost>();
    m_page = std::make_unique<IdMenuPage>(*m_s, *m_host);
    // As in the window: the page shows once a store is logged in.
    if (!m_f->connect())
        return false;
    // Focus changes, clicks and the enabled state are checked on this page later, so it has to be
    // on screen before a test goes on.
    m_page->show();
    return QTest::qWaitForWindowExposed(m_page.get());
}

QList<TestAgent::Request> TestStoreUsers::sent() const
{
    QList<TestAgent::Request> out;
    // Login requests are left out, so index 0 is the first statement the page sent, and a second
    // login in a test does not shift the counts.
    for (const TestAgent::Request& r : m_agent->requests)
        if (r.word != QLatin1String("TCPCNT"))
            out << r;
    return out;
}

QString TestStoreUsers::storeValue(const QString& sql) const
{
    QString v;
    {
        // This is a connection of its own on the store file, so the value read is what was really
        // written and not what the page shows. A failed query, a missing row and a NULL all come
        // back as an empty string.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "peek-idmenu");
        db.setDatabaseName(m_storeDb);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0).toString();
        }
    }
    // Qt requires every database and query object of a connection to be gone before it is removed,
    // which is why the code above sits in a block of its own.
    QSqlDatabase::removeDatabase("peek-idmenu");
    return v;
}

void TestStoreUsers::clickUser(int row)
{
    // Selects the row in code and then calls the click handler directly, without mouse events. Row
    // 0 is the header, so the first operator is row 1.
    m_page->fgUser->setRow(row);
    m_page->fgUser_Click();
}

void TestStoreUsers::operatorFrames()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    QList<TestAgent::Request> reqs = sent();
    QCOMPARE(reqs.size(), 1);
    // Checks the whole frame as bytes: the header with the command word and the database code, the
    // statement, and the closing byte 3. The statement is plain ASCII, so Latin-1 loses nothing.
    QCOMPARE(reqs[0].raw, QByteArray("QJ62Select04") + QueryUserSQL().toLatin1() + "\x03");
    QCOMPARE(reqs[0].text,
             QString("SELECT U.RNo, G.GrpID , G.GrpName , UserID , UserName , UserPwd From ID_User  U  Left Join "
                     "ID_Grp G on u.GrpID = G.GrpID  Order By U.GrpID ,  U.UserID  "));
    // The reference is taken once and used after each reload, because the page refills this grid
    // model and does not replace it.
    GridModel& users = *m_page->fgUser->grid();
    QCOMPARE(users.rows(), 2);
    QCOMPARE(users.rowTexts(0).join('|'), QString::fromUtf8(kUserHeader));
    // The stored 650070006B007500 is shown in readable form. The row count of 2 above is the
    // header and this one operator.
    QCOMPARE(users.rowTexts(1), (QStringList{"1", "A", "Managers", "boss", "Boss", "7249"}));
    // A load selects no operator; the current row stays on the header.
    QCOMPARE(users.row(), 0);
    QCOMPARE(m_host->messages.first(), u("查詢作業人員"));
    QCOMPARE(m_host->panel, QString());
    // The record sets went to the page's grid; the console's is the target again.
    QCOMPARE(m_s->resultGrid(), m_sql);
    QVERIFY(m_page->isEnabled());

    // Add in a new group: its name is asked, the group goes first.
    m_page->txtGrpID->setText(" G1 ");
    m_page->txtUserID->setText("U1");
    m_page->txtUserName->setText("Ann");
    // When an operator is added, blanks around the password are cut: the insert below stores the
    // form of "1234". The update further down keeps them.
    m_page->txtPassword->setText(" 1234 ");
    m_ui->answer("frmInput", true, {{"text", u("收銀組")}});
    m_page->cmdUPDID_User->click();
    QCOMPARE(m_ui->requestsOf("frmInput").first().args.value("prompt").toString(), u("請輸入組別名稱"));
    reqs = sent();
    // Four requests so far: the first load, the group insert, the operator insert and the reload.
    QCOMPARE(reqs.size(), 4);
    QCOMPARE(reqs[1].word, QString("SERVER"));
    QCOMPARE(reqs[1].dbCode, QString("04"));
    QCOMPARE(reqs[1].text,
             u("Insert into id_grp ( GrpID, GrpName, Remark, FileDate ) values ( 'G1' ,'收銀組' ,'' ,getDate() )"));
    QCOMPARE(reqs[2].text,
             QString("Insert into id_user ( GrpID ,UserID ,UserName , UserPWD , FileDate ) values ( "
                     "'G1' ,'U1' ,'Ann' ,'630070006C007800' ,getDate() )"));
    QCOMPARE(reqs[3].text, QueryUserSQL());
    QVERIFY(m_host->messages.contains(u("成功新增作業人員")));
    QCOMPARE(users.rows(), 3);
    // The new operator has RNo 2, and the group name comes back through the join, so the group row
    // must have been written as well.
    QCOMPARE(users.rowTexts(2), (QStringList{"2", "G1", u("收銀組"), "U1", "Ann", "1234"}));
    for (QLineEdit* b : {m_page->txtGrpID, m_page->txtUserID, m_page->txtUserName, m_page->txtPassword, m_page->txtRNo})
        QVERIFY(b->text().isEmpty());
    // A filled FileDate shows that the store worked out the getDate() in the statement.
    QVERIFY(!storeValue("select FileDate from ID_User where UserID = 'U1'").isEmpty());

    // Add in a group the grid shows: no question, one insert.
    m_page->txtGrpID->setText("G1");
    m_page->txtUserID->setText("U2");
    m_page->txtUserName->setText("Bob");
    m_page->txtPassword->setText("");
    m_page->cmdUPDID_User->click();
    reqs = sent();
    QCOMPARE(reqs.size(), 6);
    // The count stays at the one question of the first add, because G1 is now among the grid's
    // rows. Only the operator insert and the reload were added to the requests.
    QCOMPARE(m_ui->count("frmInput"), 1);
    QCOMPARE(reqs[4].text,
             QString("Insert into id_user ( GrpID ,UserID ,UserName , UserPWD , FileDate ) values ( "
                     "'G1' ,'U2' ,'Bob' ,'' ,getDate() )"));
    QCOMPARE(users.rows(), 4);
    QCOMPARE(users.textMatrix(3, 5), QString());

    // Update without a password change: no PwdUpdDate.
    clickUser(2);
    QCOMPARE(m_page->txtRNo->text(), QString("2"));
    // The click keeps the password as loaded in the Tag property, apart from the editable text.
    // Here the box is left as loaded and the update has no PwdUpdDate; the next update changes it
    // and has one.
    QCOMPARE(m_page->txtPassword->property("Tag").toString(), QString("1234"));
    m_page->txtUserName->setText("Anna");
    m_page->cmdUpdateUser->click();
    reqs = sent();
    QCOMPARE(reqs.last().text, QueryUserSQL());
    // The update is the request before the last, because a successful write is followed by a
    // reload of the operators.
    QCOMPARE(reqs[reqs.size() - 2].text,
             QString("Update id_user set   UserID = 'U1' , UserName = 'Anna' , GrpID = 'G1' , UserPwd = "
                     "'630070006C007800' , UpdDate =  getDate() Where RNO = 2"));
    QVERIFY(m_host->messages.contains(u("成功修改作業人員")));
    QCOMPARE(users.textMatrix(2, 4), QString("Anna"));
    QVERIFY(storeValue("select PwdUpdDate from ID_User where RNo = 2").isEmpty());
    // A successful update empties the boxes, so the operator has to be clicked again before the
    // next change.
    QVERIFY(m_page->txtRNo->text().isEmpty());

    // Update with a changed password, spaces kept: PwdUpdDate written.
    clickUser(2);
    // The trailing blank is the whole difference. It makes this a changed password, and both the
    // statement and the grid must keep it.
    m_page->txtPassword->setText("7249 ");
    m_page->cmdUpdateUser->click();
    reqs = sent();
    QCOMPARE(reqs[reqs.size() - 2].text,
             QString("Update id_user set   UserID = 'U1' , UserName = 'Anna' , GrpID = 'G1' , UserPwd = '%1' , "
                     "PwdUpdDate = getDate() , UpdDate =  getDate() Where RNO = 2")
                 .arg(StoredPassword("7249 ")));
    QCOMPARE(users.textMatrix(2, 5), QString("7249 "));
    QVERIFY(!storeValue("select PwdUpdDate from ID_User where RNo = 2").isEmpty());

    // Delete: no confirmation, the row goes without a reload.
    const int before = int(sent().size());
    // The delete works from the grid's current row, so no click is needed to fill the boxes. Row 3
    // is U2, whose RNo happens to be 3 as well; the number in the statement is the key, not the
    // row.
    m_page->fgUser->setRow(3);
    m_page->cmdDeleteUser->click();
    reqs = sent();
    QCOMPARE(reqs.size(), before + 1);
    QCOMPARE(reqs.last().text, QString("Delete from  id_user  Where Rno = 3"));
    QVERIFY(m_host->messages.contains(u("成功刪除作業人員")));
    QCOMPARE(users.rows(), 3);
    QCOMPARE(storeValue("select count(*) from ID_User"), QString("2"));
    QCOMPARE(m_ui->count("frmSure"), 0);
}

void TestStoreUsers::addRefusalsSendNothing()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    // The first load has already been sent, so the count is taken here and must not move through
    // any of the refusals.
    const int before = int(sent().size());
    struct Case {
        const char* group;
        const char* id;
        const char* name;
        QString password;
        QString message;
    };
    // Each case has a single fault, so the message names it exactly. A lone blank counts as
    // missing for the group and the name, and the last password is only eight characters long, so
    // its refusal comes from the characters and not from the length.
    const Case cases[] = {
        {" ", "U1", "Ann", "", u("沒有設定組別")},
        {"G1", "", "Ann", "", u("沒有設定使用者代號")},
        {"G1", "U1", " ", "", u("沒有設定使用者名稱")},
        {"G1", "U1", "Ann", "12345678901", u("密碼長度不可超過10個字元")},
        {"G1", "U1", "Ann", u("pässwörd"), PasswordNotStorableText()},
    };
    for (const Case& c : cases) {
        m_page->txtGrpID->setText(c.group);
        m_page->txtUserID->setText(c.id);
        m_page->txtUserName->setText(c.name);
        m_page->txtPassword->setText(c.password);
        m_page->cmdUPDID_User->click();
        QCOMPARE(m_host->messages.last(), c.message);
        // A refusal leaves the boxes filled, so the user can correct the one entry.
        QCOMPARE(m_page->txtUserName->text(), QString(c.name));
    }
    // The group-name box cancelled: nothing sent, the boxes as they were.
    m_page->txtGrpID->setText("NEW");
    m_page->txtUserID->setText("U1");
    m_page->txtUserName->setText("Ann");
    // Ten characters just pass the length check and the group is new to the grid, so the add gets
    // as far as asking for the group name.
    m_page->txtPassword->setText("1234567890");
    m_ui->answer("frmInput", false);
    m_page->cmdUPDID_User->click();
    // This one count covers the five refusals above as well as the cancelled question.
    QCOMPARE(int(sent().size()), before);
    QCOMPARE(m_page->txtGrpID->text(), QString("NEW"));
    QVERIFY(m_page->isEnabled());
    // The update refuses what the stored form cannot keep, and has no length limit.
    clickUser(1);
    // Counted after the click, because clicking an operator loads the group's rights and so sends
    // a request of its own.
    const int afterClick = int(sent().size());
    m_page->txtPassword->setText(u("密碼"));
    m_page->cmdUpdateUser->click();
    QCOMPARE(m_host->messages.last(), PasswordNotStorableText());
    QCOMPARE(int(sent().size()), afterClick);
    // Twelve characters are over the limit for a new operator, yet the update writes them.
    m_page->txtPassword->setText("123456789012");
    m_page->cmdUpdateUser->click();
    QCOMPARE(storeValue("select UserPwd from ID_User where RNo = 1"), StoredPassword("123456789012"));
}

void TestStoreUsers::groupInsertRefused()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    // The group exists in ID_Grp without an operator: asked again and refused by the store.
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "idmenu-unique");
        db.setDatabaseName(m_storeDb);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The unique index makes the store refuse a second group B. The page cannot know of the
        // group beforehand, since its grid lists only groups that have an operator.
        QVERIFY(q.exec("create unique index ix_grp on ID_Grp (GrpID)"));
        QVERIFY(q.exec("insert into ID_Grp values ('B', 'Empty', '', '')"));
    }
    QSqlDatabase::removeDatabase("idmenu-unique");
    m_page->txtGrpID->setText("B");
    m_page->txtUserID->setText("U9");
    m_page->txtUserName->setText("Nine");
    m_ui->answer("frmInput", true, {{"text", "Again"}});
    // Gives any warning box raised by the failed statement an answer, so the test does not have to
    // queue one.
    m_ui->setDefault("warning", true);
    m_page->cmdUPDID_User->click();
    QCOMPARE(m_host->messages.last(), u("新增組別失敗"));
    // The group insert is the last request: after its failure neither the operator insert nor a
    // reload follows.
    QVERIFY(sent().last().text.startsWith("Insert into id_grp ( "));
    // The entries stay in the boxes after the failure, and the checks below find the store's and
    // the grid's operators unchanged.
    QCOMPARE(m_page->txtUserID->text(), QString("U9"));
    QCOMPARE(storeValue("select count(*) from ID_User"), QString("1"));
    QCOMPARE(m_page->fgUser->rows(), 2);
}

void TestStoreUsers::updateAndDeleteGuards()
{
    QVERIFY(connectPage());
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "idmenu-empty");
        db.setDatabaseName(m_storeDb);
        QVERIFY(db.open());
        // The query is a temporary that ends with this statement, so nothing still uses the
        // connection when it is removed below.
        QVERIFY(QSqlQuery(db).exec("delete from ID_User"));
    }
    QSqlDatabase::removeDatabase("idmenu-empty");
    m_page->EnterPage();
    // Only the header is left, the state in which update and delete each report that there are no
    // operators.
    QCOMPARE(m_page->fgUser->rows(), 1);
    const int before = int(sent().size());
    m_page->cmdUpdateUser->click();
    QCOMPARE(m_host->messages.last(), u("目前無作業人員"));
    m_page->cmdDeleteUser->click();
    QCOMPARE(m_host->messages.last(), u("目前無作業人員可刪除"));
    // A click on the header loads nothing.
    clickUser(0);
    QVERIFY(m_page->txtRNo->text().isEmpty());
    QCOMPARE(int(sent().size()), before);

    // With operators but none selected.
    m_page->txtGrpID->setText("G1");
    m_page->txtUserID->setText("U1");
    m_page->txtUserName->setText("Ann");
    // G1 is not in the empty grid, so the add asks for a group name and needs this answer.
    m_ui->answer("frmInput", true, {{"text", "G"}});
    m_page->cmdUPDID_User->click();
    QCOMPARE(m_page->fgUser->rows(), 2);
    const int after = int(sent().size());
    // The add has emptied the boxes and reloaded the grid, so no operator is loaded for the update
    // to work on.
    m_page->cmdUpdateUser->click();
    QCOMPARE(m_host->messages.last(), u("請選擇一位作業人員"));
    // The header counts as no selection for the delete too.
    m_page->fgUser->setRow(0);
    m_page->cmdDeleteUser->click();
    QCOMPARE(m_host->messages.last(), u("請選擇一位作業人員"));
    QCOMPARE(int(sent().size()), after);
}

void TestStoreUsers::rightsFrames()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    GridModel& rights = *m_page->fgRight->grid();
    // Before an operator is clicked the rights grid has just its header and an empty tag.
    QCOMPARE(rights.rows(), 1);
    QCOMPARE(rights.tag(), QString());

    // The operator's click loads the group's rights, no program selected.
    clickUser(1);
    QCOMPARE(sent().last().text, QueryRightSQL("A"));
    QCOMPARE(sent().last().dbCode, QString("04"));
    // The tag remembers the group whose rights are shown. A second click in the same group can be
    // recognised by it and sends nothing.
    QCOMPARE(rights.tag(), QString("A"));
    QCOMPARE(rights.rowTexts(0).join('|'), QString::fromUtf8(kRightHeader));
    QCOMPARE(rights.rows(), 4);
    // A program without a rights row appears with an empty key and empty flags. The order is by
    // application and program, so X1 is row 1, P01 row 2 and P02 row 3.
    QCOMPARE(rights.rowTexts(1), (QStringList{"", "AB", "X1", "Other", "", "", "", "", "", "", ""}));
    QCOMPARE(rights.rowTexts(3), (QStringList{"1", "QJ", "P02", "Stock", "Y", "", "", "", "Y", "", ""}));
    QCOMPARE(rights.row(), 0);
    QCOMPARE(m_s->resultGrid(), m_sql);
    // The same group again: no reload.
    const int before = int(sent().size());
    clickUser(1);
    QCOMPARE(int(sent().size()), before);

    // The run preset on a program without a row inserts one.
    m_page->fgRight->setRow(2);
    m_page->cmdRunAuthority->click();
    QList<TestAgent::Request> reqs = sent();
    QCOMPARE(reqs[reqs.size() - 2].text,
             QString("INSERT INTO ID_RIGHT (  GrpID,  APID,   ProgID, RFlag,  AFlag,  DFlag,  UFlag,  QFlag,  PFlag, "
                     "  CFlag   ) VALUES ( 'A', 'QJ', 'P01',  'Y',  'Y',  '',  '',  '',  'Y',  '') "));
    QCOMPARE(reqs.last().text, QueryRightSQL("A"));
    // The reload brings back the new row's key, 2 after the seeded 1. The next button needs it to
    // update this row and not insert another.
    QCOMPARE(rights.rowTexts(2), (QStringList{"2", "QJ", "P01", "Sales", "Y", "Y", "", "", "", "Y", ""}));
    // The selection survives the reload, so the following buttons act on the same program without
    // selecting it again.
    QCOMPARE(rights.row(), 2);

    // The edit preset updates it in place.
    m_page->cmdEditAuthority->click();
    reqs = sent();
    QVERIFY(reqs[reqs.size() - 2].text.startsWith("UPDATE ID_RIGHT SET  GrpID = 'A',  APID = 'QJ',  ProgID = 'P01', "));
    QVERIFY(reqs[reqs.size() - 2].text.endsWith(" WHERE RNo = 2"));
    QCOMPARE(rights.rowTexts(2), (QStringList{"2", "QJ", "P01", "Sales", "Y", "Y", "Y", "Y", "Y", "Y", ""}));
    QCOMPARE(rights.row(), 2);

    // The free setting: the dialog gets the row's flags, its answer is written.
    m_ui->answer("fmSetAuthority", true,
                 {{"fvRFlag", ""},
                  {"fvAFlag", "Y"},
                  {"fvDFlag", ""},
                  {"fvUFlag", ""},
                  {"fvQFlag", ""},
                  {"fvPFlag", ""},
                  {"fvCFlag", "Y"}});
    m_page->cmdSetAuthority->click();
    const UiRequest asked = m_ui->requestsOf("fmSetAuthority").last();
    // The dialog was offered the flags of the edit preset before it, with D set and C empty, so
    // they were read from the reloaded row.
    QCOMPARE(asked.args.value("fvDFlag").toString(), QString("Y"));
    QCOMPARE(asked.args.value("fvCFlag").toString(), QString());
    reqs = sent();
    QCOMPARE(reqs[reqs.size() - 2].text,
             QString("UPDATE ID_RIGHT SET  GrpID = 'A',  APID = 'QJ',  ProgID = 'P01',  RFlag =  '',  AFlag =  'Y',  "
                     "DFlag =  '',  UFlag =  '',  QFlag =  '',  PFlag =  '',  CFlag =  'Y'  WHERE RNo = 2"));
    QCOMPARE(rights.rowTexts(2), (QStringList{"2", "QJ", "P01", "Sales", "", "Y", "", "", "", "", "Y"}));

    // Cancelled: nothing sent.
    const int beforeCancel = int(sent().size());
    m_ui->answer("fmSetAuthority", false);
    m_page->cmdSetAuthority->click();
    QCOMPARE(int(sent().size()), beforeCancel);

    // Remove: the row goes; on a program without a row nothing is sent.
    m_page->cmdDelAuthority->click();
    reqs = sent();
    QCOMPARE(reqs[reqs.size() - 2].text, QString("Delete from ID_Right  Where rno = 2"));
    // The program itself stays listed after the delete. Only its key is empty again, which is why
    // a second remove has nothing to send.
    QCOMPARE(rights.textMatrix(2, 0), QString());
    const int beforeRemove = int(sent().size());
    m_page->cmdDelAuthority->click();
    QCOMPARE(int(sent().size()), beforeRemove);
    QVERIFY(m_page->isEnabled());
}

void TestStoreUsers::rightsButtonsNeedAProgramRow()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    clickUser(1);
    const int before = int(sent().size());
    // Row 0 after the click: every button does nothing.
    for (QPushButton* b :
         {m_page->cmdRunAuthority, m_page->cmdEditAuthority, m_page->cmdSetAuthority, m_page->cmdDelAuthority})
        b->click();
    QCOMPARE(int(sent().size()), before);
    QCOMPARE(m_ui->count("fmSetAuthority"), 0);
    // A program row but the group box emptied: nothing either.
    m_page->fgRight->setRow(1);
    m_page->txtGrpID->setText("  ");
    m_page->cmdRunAuthority->click();
    QCOMPARE(int(sent().size()), before);
    // The group box edited: the row is written for the group in the box.
    m_page->txtGrpID->setText("Z");
    m_page->cmdRunAuthority->click();
    // The insert is the request before the last; the reload for group Z follows it and moves the
    // grid's tag to Z.
    QVERIFY(sent()[sent().size() - 2].text.contains("VALUES ( 'Z', 'AB', 'X1', "));
    QCOMPARE(m_page->fgRight->grid()->tag(), QString("Z"));
    // A group without a name queries nothing and forgets its group.
    m_page->QueryRight(QString());
    QCOMPARE(m_page->fgRight->rows(), 1);
    QCOMPARE(m_page->fgRight->grid()->tag(), QString());
}

void TestStoreUsers::secondCommandRefused()
{
    QVERIFY(connectPage());
    m_page->EnterPage();
    clickUser(1);
    m_page->fgRight->setRow(2);
    // The store takes its time over the insert.
    m_agent->script("SERVER", TestAgent::reply(TestAgent::frame("SERVER", "00", 1), 400));
    bool during = false;
    int sentDuring = 0;
    // The click does not return until the work is done, but events are still handled while it
    // waits, so this code runs inside the command. It records the state then, and the test checks
    // it afterwards.
    QTimer::singleShot(150, this, [&] {
        during = !m_page->isEnabled();
        sentDuring = int(sent().size());
        // What the disabled buttons would do, and another sender.
        m_page->cmdRunAuthority_Click();
        m_page->QueryUser();
        QString other = "select 1";
        // The session itself refuses a second command, whoever sends it, by returning false.
        QVERIFY(!m_s->ExecSQL(other));
    });
    m_page->cmdRunAuthority->click();
    QVERIFY(during);
    // Two busy messages: one from the rights button and one from QueryUser(). The direct call to
    // the session adds none to the host's list.
    QCOMPARE(m_host->messages.count(AgentSession::BusyText()), 2);
    const QList<TestAgent::Request> reqs = sent();
    // The insert, then the reload; nothing from the wait.
    QCOMPARE(sentDuring, int(reqs.size()) - 1);
    QCOMPARE(reqs.last().text, QueryRightSQL("A"));
    QVERIFY(m_page->isEnabled());
}

void TestStoreUsers::rowsOfAnotherConnection_data()
{
    // The column holds object names, by which the test finds the button on the page. The row names
    // are the captions.
    QTest::addColumn<QString>("button");
    QTest::newRow("刪除人員") << "cmdDeleteUser";
    QTest::newRow("修改人員") << "cmdUpdateUser";
    QTest::newRow("新增作業人員 in a group of the rows") << "cmdUPDID_User";
    QTest::newRow("執行設定") << "cmdRunAuthority";
    QTest::newRow("移除權限") << "cmdDelAuthority";
}

// The rows on the page were read on a connection that has gone since (the
// batch over stores changes the store while the page stays): a button that
// acts on them writes nothing; the page reads the operators again and says so.
void TestStoreUsers::rowsOfAnotherConnection()
{
    QFETCH(QString, button);
    QVERIFY(connectPage());
    m_page->EnterPage();
    // Boss's row, his group's rights, and the program that has a rights row.
    ClickGridCell(m_page->fgUser, 1, UserColUserName);
    QCOMPARE(m_page->txtRNo->text(), QString("1"));
    QCOMPARE(m_page->fgRight->textMatrix(3, RightColProgID), QString("P02"));
    ClickGridCell(m_page->fgRight, 3, RightColProgName);
    // With a new code in the box, the add would be a valid new operator in group A and the update
    // a real change. Neither is stopped by the ordinary input checks.
    m_page->txtUserID->clear();
    QTest::keyClicks(m_page->txtUserID, "U7");

    // The connection changes while the page is hidden, and it is shown
    // again without the page switch's reload (a page shown meanwhile lets
    // the rows go itself): the rows of the earlier connection still stand.
    m_page->hide();
    m_s->cmdClose_Click();
    QVERIFY(m_f->connect());
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QCOMPARE(m_page->fgUser->rows(), 2);
    // Counted after the second login and just before the click, so everything beyond it was caused
    // by the button.
    const int before = int(sent().size());
    auto* pressed = m_page->findChild<QPushButton*>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    const QList<TestAgent::Request> after = sent().mid(before);
    // Exactly one request, the reload of the operators. A write from the old rows would show up
    // here as a second one.
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].text, QueryUserSQL());
    QCOMPARE(m_host->messages.last(), u("分店連線已更換，作業人員已重新載入，請重新選擇"));
    QCOMPARE(m_page->fgUser->rows(), 2);
    // The loaded operator and the rights grid are dropped as well, so no key of the earlier
    // connection can be used by the next click.
    QVERIFY(m_page->txtRNo->text().isEmpty());
    QCOMPARE(m_page->fgRight->rows(), 1);
    QCOMPARE(storeValue("select count(*) from ID_User"), QString("1"));
    // One string carries both facts, the flag and the number of rows: "Y" and 1 give "Y1". SQLite
    // allows a plain column beside count(*).
    QCOMPARE(storeValue("select RFlag || count(*) from ID_Right"), QString("Y1"));
    QVERIFY(m_page->isEnabled());
}

void TestStoreUsers::centralSqliteStoreSql()
{
    // The central database is SQLite; the store says "SQL".
    ScratchDb central(ScratchDb::SQLite);
    QVERIFY2(central.ok(), qPrintable(central.error()));
    std::unique_ptr<DbConnection> conn = central.connect();
    // The global only borrows the connection, which the local pointer owns. It is cleared at the
    // end of the test, before the connection is destroyed.
    gConn = conn.get();
    // Sets the global time function from the central database. The check below confirms it is now
    // an SQLite expression, so the page would show it if it used the global.
    SetDBType(nullptr);
    QVERIFY(gNowFunc.startsWith("strftime"));
    QVERIFY(connectPage());
    QCOMPARE(m_s->storeDB(), QString("SQL"));
    // The page takes the time function from the store's type and not from gNowFunc, which at this
    // point belongs to the central database.
    QCOMPARE(m_page->NowFunc(), QString("getDate()"));
    m_page->EnterPage();
    m_page->txtGrpID->setText("A");
    m_page->txtUserID->setText("U1");
    m_page->txtUserName->setText("Ann");
    m_page->cmdUPDID_User->click();
    // Request 0 is the first load. Group A is already in the grid, so no group insert comes
    // between and request 1 is the operator insert.
    QVERIFY(sent()[1].text.endsWith(",getDate() )"));
    QVERIFY(m_host->messages.contains(u("成功新增作業人員")));
    gConn = nullptr;
}

// Creates the QApplication that the dialog and the page need. The moc file included below belongs
// here because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestStoreUsers)
#include "tst_storeusers.moc"
