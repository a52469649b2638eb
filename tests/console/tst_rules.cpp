// The main window's rules as values: the store-list statements, the row
// colours, the page guards, the exit's update trigger and the settings
// texts.
#include "console/MainWindowRules.h"
#include "console/ResultGridTools.h"
#include "console/StoreList.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"

#include <QTest>

using namespace StoreList;
using namespace MainWindow;

// The whole text is compared, so the column order and the blanks count. It ends in a blank, which
// is why the expected statements have two before "Where".
static const QString kSelect = QStringLiteral(
    "Select CorpName , ListNo , CustNo,  CustName , IPAddr , PWD , TEL1 ,Contact, MCDateE, MCAmt, EMail , ADSL , "
    "Remark , RNo , HubLocation , vncpwd ,FileDate ,AP7CID From CustData ");

// Checks functions that take plain values and return text, colours or flags, so no database or
// window is opened. Most tests come as a pair, a _data slot with the rows and a slot that runs
// once for each. Days are passed in rather than read from the clock, which keeps the limits exact
// whenever the tests run.
class TestRules : public QObject {
    Q_OBJECT
private slots:
    void custListSql_data();
    void custListSql();
    void otherSql();
    void contractColour_data();
    void contractColour();
    void storeAge_data();
    void storeAge();
    void pageGuards_data();
    void pageGuards();
    void exitTrigger_data();
    void exitTrigger();
    void settingsTexts();
    void cellTexts();
    void freezeToggles();
};

void TestRules::custListSql_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // PostgreSQL is told where a store without a list order goes, as the
    // others put it.
    QTest::addColumn<QString>("postgres");
    const QString byList = QStringLiteral(" Order by ListNo Desc ");
    // PostgreSQL sorts NULL as the highest value, SQLite and SQL Server as the lowest. Descending,
    // the unlisted stores would therefore come first on PostgreSQL unless told otherwise.
    const QString byListPg = QStringLiteral(" Order by ListNo Desc NULLS LAST ");
    const QString byCorp = QStringLiteral(" Order by CorpName , ListNo Desc ");
    // Ascending, the difference is the other way round, so CorpName needs NULLS FIRST while
    // ListNo, descending, needs NULLS LAST.
    const QString byCorpPg = QStringLiteral(" Order by CorpName NULLS FIRST , ListNo Desc NULLS LAST ");
    const QString company = kSelect + QStringLiteral(" Where CorpName = '全家 O''Neil'");
    // A company wins over the filter, which must not show up in the statement. The name loses its
    // trailing blank and its quote is doubled.
    QTest::newRow("company") << QStringLiteral("全家 O'Neil ") << QStringLiteral("where 1=0") << QDate(2024, 5, 2)
                             << company + byList << company + byListPg;
    const QString filter = kSelect + QStringLiteral(" where TEL1 like '%123%'");
    // With no company the filter is appended just as it is given, including its own "where".
    QTest::newRow("filter") << QString() << QStringLiteral(" where TEL1 like '%123%'") << QDate(2024, 5, 2)
                            << filter + byList << filter + byListPg;
    QTest::newRow("no filter") << QString() << QString() << QDate(2024, 5, 2) << kSelect + byList << kSelect + byListPg;
    const QString leap = kSelect + QStringLiteral(" where filedate >= '2024/02/29 00:00:00'");
    // Recent means from one calendar month back, at midnight. February has no 31st, so 31 March
    // 2024 goes back to the 29th, and in 2023 to the 28th. The filter is ignored here too, and the
    // order starts with the company because several can be listed.
    QTest::newRow("recent, leap year") << RecentCorp() << QStringLiteral("where 1=0") << QDate(2024, 3, 31)
                                       << leap + byCorp << leap + byCorpPg;
    const QString common = kSelect + QStringLiteral(" where filedate >= '2023/02/28 00:00:00'");
    QTest::newRow("recent, common year") << RecentCorp() << QString() << QDate(2023, 3, 31) << common + byCorp
                                         << common + byCorpPg;
    const QString january = kSelect + QStringLiteral(" where filedate >= '2023/12/15 00:00:00'");
    // Going back from January also has to lower the year.
    QTest::newRow("recent, January") << RecentCorp() << QString() << QDate(2024, 1, 15) << january + byCorp
                                     << january + byCorpPg;
}

void TestRules::custListSql()
{
    QFETCH(QString, company);
    QFETCH(QString, filter);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QFETCH(QString, postgres);
    // These two keys must give the very same text; only PostgreSQL's differs, in its ORDER BY.
    for (const char* key : {"SQLITE3", "SQLOLED"})
        QCOMPARE(SQL_GetCustList(company, filter, today, DialectForKey(QLatin1String(key))), expected);
    QCOMPARE(SQL_GetCustList(company, filter, today, DialectForKey(QStringLiteral("POSTGRE"))), postgres);
}

void TestRules::otherSql()
{
    QCOMPARE(SQL_LoadCustData(), QStringLiteral("Select distinct CorpName from CustData  Order by CorpName "));
    // Both values are written into the statement as literals: the quote in the company is doubled
    // and the blanks around the store name are trimmed.
    QCOMPARE(SQL_CheckCust(QStringLiteral("A'B"), QStringLiteral(" 店 ")),
             QStringLiteral("Select * from CustData  Where CorpName = 'A''B'   And CustName = '店'"));
    QCOMPARE(SQL_WarrantyRemark(QStringLiteral("42")),
             QStringLiteral("select warrantyrmk from custdata where rno =  42"));
    // The key column is the grid's text: nothing but a number reaches the statement.
    QCOMPARE(SQL_WarrantyRemark(QStringLiteral("1; delete from custdata")),
             QStringLiteral("select warrantyrmk from custdata where rno =  1"));
    // The second argument limits the numbers per statement. Three numbers at 2 each give one
    // statement for C1 and C'2 and a short one for C3, in the order given.
    const QStringList bo = SQL_BackOfficeCols({QStringLiteral("C1"), QStringLiteral("C'2"), QStringLiteral("C3")}, 2);
    QCOMPARE(bo, QStringList({QStringLiteral("Select custno , csales , bno1 , bno2 from cust where custno in ('C1' , 'C''2')"),
                              QStringLiteral("Select custno , csales , bno1 , bno2 from cust where custno in ('C3')")}));
    // No numbers give no statement at all, rather than one with an empty list.
    QVERIFY(SQL_BackOfficeCols({}).isEmpty());
}

// The day a register cell stands for, read as the register reads a date
// cell the driver did not hand over as a date.
static QDate dayOf(const QVariant& v)
{
    QDateTime stamp;
    // A null or unreadable cell becomes an invalid QDate, which the rules under test must take as
    // no colour and not old.
    return (!v.isNull() && ReadsAsDate(v, &stamp)) ? stamp.date() : QDate();
}

void TestRules::contractColour_data()
{
    QTest::addColumn<QVariant>("mcDateE");
    QTest::addColumn<QString>("mcAmt");
    QTest::addColumn<quint32>("expected"); // 0: none
    // Has to be the same day as the one contractColour() passes, or the day counts in the row
    // names no longer hold.
    const QDate today(2024, 5, 31);
    // The colour starts on the 31st day after the end date: 1 May to 31 May is 30 days and still
    // plain, 30 April is 31 and coloured.
    QTest::newRow("30 days after") << QVariant(QStringLiteral("2024/05/01")) << QStringLiteral("1200") << 0u;
    QTest::newRow("31 days after") << QVariant(QStringLiteral("2024/04/30")) << QStringLiteral("1200") << 0x00C0C0FFu;
    QTest::newRow("[B] 30 days") << QVariant(QStringLiteral("2024/05/01")) << QStringLiteral("[B]1200") << 0u;
    // The "[B]" mark changes the colour but not the limit. The values are in Visual Basic's order,
    // blue-green-red from the high byte, so 0x00C0C0FF is a light red and 0x00C000C0 a purple.
    QTest::newRow("[B] 31 days") << QVariant(QStringLiteral("2024/04/30")) << QStringLiteral("[B]1200") << 0x00C000C0u;
    QTest::newRow("[b] is not [B]") << QVariant(QStringLiteral("2024/04/30")) << QStringLiteral("[b]") << 0x00C0C0FFu;
    // Calendar days are counted, not elapsed hours: one minute before midnight on 30 April still
    // counts as 31 days. An empty amount simply has no mark.
    QTest::newRow("date value with time") << QVariant(QDateTime(QDate(2024, 4, 30), QTime(23, 59))) << QString()
                                          << 0x00C0C0FFu;
    QTest::newRow("date value 30 days") << QVariant(QDate(2024, 5, 1)) << QStringLiteral("[B]") << 0u;
    QTest::newRow("future") << QVariant(QStringLiteral("2025/01/01")) << QStringLiteral("[B]") << 0u;
    // With "[B]" set, this row and the next two show that the mark alone brings no colour without
    // a readable date.
    QTest::newRow("empty") << QVariant(QString()) << QStringLiteral("[B]") << 0u;
    QTest::newRow("null") << QVariant() << QStringLiteral("[B]") << 0u;
    QTest::newRow("not a date") << QVariant(QStringLiteral("N/A")) << QStringLiteral("[B]") << 0u;
}

void TestRules::contractColour()
{
    QFETCH(QVariant, mcDateE);
    QFETCH(QString, mcAmt);
    QFETCH(quint32, expected);
    // The register passes the day the cell reads as.
    const QColor c = ContractBackColor(dayOf(mcDateE), mcAmt, QDate(2024, 5, 31));
    // Zero would be black as a colour value, so "no colour" is checked as an invalid QColor rather
    // than by its number.
    if (expected == 0)
        QVERIFY(!c.isValid());
    else
        QCOMPARE(VbColorValue(c), expected);
}

void TestRules::storeAge_data()
{
    QTest::addColumn<QVariant>("fileDate");
    QTest::addColumn<bool>("old");
    const QDate today(2024, 5, 31);
    // The limit is 1825 days, five times 365, with leap days not allowed for. From 31 May 2024
    // that is 2 June 2019, still not old, while 1 June 2019 is. The times of day lie close to
    // midnight to show that they play no part.
    QTest::newRow("1825 days") << QVariant(today.addDays(-1825).toString("yyyy/MM/dd 23:59:59")) << false;
    QTest::newRow("1826 days") << QVariant(today.addDays(-1826).toString("yyyy/MM/dd 00:00:01")) << true;
    QTest::newRow("1826 days, date value") << QVariant(QDateTime(today.addDays(-1826), QTime(23, 0))) << true;
    QTest::newRow("1825 days, date value") << QVariant(today.addDays(-1825)) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("not a date") << QVariant(QStringLiteral("yesterday")) << false;
}

void TestRules::storeAge()
{
    QFETCH(QVariant, fileDate);
    QFETCH(bool, old);
    QCOMPARE(IsOldStore(dayOf(fileDate), QDate(2024, 5, 31)), old);
    // In the blue-green-red order this is pure blue.
    QCOMPARE(VbColorValue(OldStoreColor()), 0x00FF0000u);
}

void TestRules::pageGuards_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("menuDB");
    QTest::addColumn<QString>("message"); // "" = allowed
    const QString login = QStringLiteral("請先與分店連線..");
    const QString menu = QStringLiteral("客戶端的TCPSRV無法連到MENU資料庫");
    QTest::newRow("1 without login") << 1 << false << QStringLiteral("IDMENU") << login;
    // Page 7 needs both a login and a menu database. When both are missing, the login message must
    // win, since it is checked first.
    QTest::newRow("7 without login") << 7 << false << QString() << login;
    QTest::newRow("7 without login, menu db") << 7 << false << QStringLiteral("IDMENU") << login;
    // Page 1 needs the login only, so the empty menu database does not matter.
    QTest::newRow("1 logged in") << 1 << true << QString() << QString();
    QTest::newRow("7 without menu db") << 7 << true << QString() << menu;
    QTest::newRow("7 logged in with menu db") << 7 << true << QStringLiteral("IDMENU") << QString();
    // The other pages open even with neither condition met.
    for (int p : {0, 2, 3, 4, 5, 6, 8})
        QTest::newRow(qPrintable(QStringLiteral("page %1 unguarded").arg(p))) << p << false << QString() << QString();
}

void TestRules::pageGuards()
{
    QFETCH(int, page);
    QFETCH(bool, loggedIn);
    QFETCH(QString, menuDB);
    QFETCH(QString, message);
    const PageGuard g = CheckPageSwitch(page, loggedIn, menuDB);
    // The verdict and its text are checked separately, so a refusal without a message fails as
    // well as a wrong message.
    QCOMPARE(g == PageGuard::Allow, message.isEmpty());
    QCOMPARE(PageGuardText(g), message);
}

void TestRules::exitTrigger_data()
{
    QTest::addColumn<QString>("conn");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("office");
    const QString c = QStringLiteral("Provider=SQLOLEDB;Data Source=192.168.10.5;Initial Catalog=TOV");
    // The closing dot belongs to the prefix: without it, an address in 192.168.100 would match
    // too.
    QTest::newRow("address prefix") << c << QStringLiteral("192.168.10.") << QStringLiteral("ZZ") << true;
    QTest::newRow("host word, any case") << QStringLiteral("Server=dmSRV;") << QString() << QStringLiteral("DM") << true;
    QTest::newRow("neither") << c << QStringLiteral("10.0.0.") << QStringLiteral("XQ") << false;
    // A marker found at the very start of the connection string does not count; it has to stand
    // further in.
    QTest::newRow("at the first character only") << QStringLiteral("dm;Server=x") << QString() << QStringLiteral("DM")
                                                 << false;
    // An empty text is found in every string, so unset markers have to be left out, or each
    // connection would pass for the office's.
    QTest::newRow("markers unset") << c << QString() << QString() << false;
}

void TestRules::exitTrigger()
{
    QFETCH(QString, conn);
    QFETCH(QString, net);
    QFETCH(QString, host);
    QFETCH(bool, office);
    QCOMPARE(IsOfficeConnection(conn, net, host), office);
    // An unset answer counts as yes. Otherwise the single letter decides, and a longer word such
    // as "YES" is not taken for it.
    QVERIFY(SelfUpdateWanted(QString()));
    QVERIFY(SelfUpdateWanted(QStringLiteral("y")));
    QVERIFY(!SelfUpdateWanted(QStringLiteral("n")));
    QVERIFY(!SelfUpdateWanted(QStringLiteral("YES")));
}

void TestRules::settingsTexts()
{
    // Only the server, user and password vary; the driver, database and port are fixed in the
    // text.
    QCOMPARE(GavoConnectionString(QStringLiteral("10.1.1.9"), QStringLiteral("gv"), QStringLiteral("7249")),
             QStringLiteral("DRIVER={PostgreSQL Unicode};DATABASE=GAVO;SERVER=10.1.1.9;PORT=5432;UID=gv;PWD=7249;"));
    // Commas and semicolons both separate names. Each name is trimmed and put in capitals, and the
    // empty piece between the two semicolons is dropped.
    const QStringList editors = ContractEditors(QStringLiteral(" pc-01 ,PC-02;; acct "));
    QCOMPARE(editors, QStringList({QStringLiteral("PC-01"), QStringLiteral("PC-02"), QStringLiteral("ACCT")}));
    QVERIFY(MayEditContract(QStringLiteral("pc-02"), editors));
    QVERIFY(!MayEditContract(QStringLiteral("PC-03"), editors));
    // An empty setting must name nobody. If it were kept as one empty name, a computer without a
    // name would match it.
    QVERIFY(!MayEditContract(QString(), ContractEditors(QString())));
    // The captions and the column format are single texts split at "|", so adding a page or a
    // column means changing both the text and its count.
    QCOMPARE(TabCaptions().split('|').size(), int(PageCount));
    QCOMPARE(QString::fromUtf8(kFgIPFormat).split('|').size(), int(ColCount));
    // The parts are read as numbers, which drops the leading zeros: 05 becomes 5 and 0013 becomes
    // 13. Missing parts read as 0.
    QCOMPARE(VersionTooltip(QStringLiteral("2.05.0013")), QStringLiteral("V2.5.13"));
    QCOMPARE(VersionTooltip(QString()), QStringLiteral("V0.0.0"));
}

void TestRules::cellTexts()
{
    QCOMPARE(CellText(QVariant()), QString());
    // A time of exactly midnight is left out, so a stored day without a time shows as the day
    // alone.
    QCOMPARE(CellText(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), QStringLiteral("2024/01/02"));
    QCOMPARE(CellText(QDateTime(QDate(2024, 1, 2), QTime(8, 5, 1))), QStringLiteral("2024/01/02 08:05:01"));
    // Text is passed through as it stands, even where it looks like a date: no zeros are filled
    // in.
    QCOMPARE(CellText(QStringLiteral("2024/1/2")), QStringLiteral("2024/1/2"));
    // Dates given as date and time read as the values do.
    const QDate days[] = {QDate(2024, 1, 2), QDate(99, 12, 31), QDate(9999, 12, 31), QDate(-5, 3, 1)};
    // One millisecond past midnight is not midnight, although its hours, minutes and seconds are
    // all zero. Both functions must treat it alike, as they must the years 99, 9999 and -5 above,
    // which do not fit a plain four-digit pattern or lie at its end.
    const QTime times[] = {QTime(0, 0), QTime(0, 0, 0, 1), QTime(8, 5, 1), QTime(23, 59, 59, 999)};
    for (const QDate& d : days) {
        QCOMPARE(DateTimeCellText(d, QTime(0, 0)), CellText(d));
        for (const QTime& t : times)
            QCOMPARE(DateTimeCellText(d, t), CellText(QDateTime(d, t)));
    }
    QCOMPARE(NumberText(QStringLiteral(" 12")), QStringLiteral("12"));
    // The leading digits are kept and the rest is dropped; with no digits in front, the result is
    // "0" and never empty.
    QCOMPARE(NumberText(QStringLiteral("7abc")), QStringLiteral("7"));
    QCOMPARE(NumberText(QString()), QStringLiteral("0"));
    QCOMPARE(NumberText(QStringLiteral("x")), QStringLiteral("0"));
}

void TestRules::freezeToggles()
{
    GridModel g;
    g.setFormatString(QStringLiteral("a|b|c"));
    // With no records there is nothing to freeze, and the toggle reports that it changed nothing.
    QVERIFY(!ToggleFrozenCols(g, false).changed); // header only
    g.addItem(QStringLiteral("1\t2\t3"));
    g.addItem(QStringLiteral("4\t5\t6"));
    // The current cell decides how much is frozen; from here both toggles below freeze 2.
    g.setCurrentCell(2, 1);
    // The second argument is the present state, so false freezes and true releases. The caption
    // returned names the next action: after freezing it offers the release.
    FreezeToggle t = ToggleFrozenCols(g, false);
    QVERIFY(t.changed && t.frozen);
    QCOMPARE(t.caption, QStringLiteral("解除凍結欄位"));
    QCOMPARE(g.frozenCols(), 2);
    t = ToggleFrozenCols(g, true);
    QCOMPARE(t.caption, QStringLiteral("凍結欄位"));
    QCOMPARE(g.frozenCols(), 0);
    t = ToggleFrozenRows(g, false);
    QCOMPARE(t.caption, QStringLiteral("解除凍結記錄"));
    QCOMPARE(g.frozenRows(), 2);
    // Releasing goes back to 0, whatever the current cell is at that moment.
    t = ToggleFrozenRows(g, true);
    QCOMPARE(t.caption, QStringLiteral("凍結記錄"));
    QCOMPARE(g.frozenRows(), 0);
}

// Nothing here makes a widget, so a core application is enough and the tests need no display.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
