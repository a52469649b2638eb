// Contract terms: the cell statements and the e-invoice rules by tables, the
// cell updates and the terms' load and save on SQLite and PostgreSQL, a cell
// and the e-invoice terms saved for a store deleted meanwhile, and the
// window's page following the grid's current row.
#include "app/Globals.h"
#include "billing/EInvData.h"
#include "contracts/ContractOpeners.h"
#include "contracts/MCsetRules.h"
#include "contracts/fmMCset.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/Twips.h"
#include "CentralFixture.h"
#include "GridClicks.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "WindowSystemMouse.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace MCsetRules;

namespace {
// The dialect the statement-text tests pass in. Naming it by its key lets cellSql, saveText and
// saveTextOverReadDate compare whole statements with no database open, which is why their expected
// texts hold getDate() and quoted 'yyyy/mm/dd 00:00:00' dates.
Dialect sqlServer()
{
    return DialectForKey(QStringLiteral("SQLOLED"));
}

// Builds on CentralFixture, from which the tests take ok, conn, one() for a single value as text
// and when() for a date and time. A test checks ok first, since store() and the form both work on
// conn.
struct Fixture : CentralFixture {
    using CentralFixture::CentralFixture;
    // A store with a contract; its RNo.
    QString store(const QString& corp, const QString& cust, const QString& extraCols = QString(),
                  const QString& extraValues = QString())
    {
        // The names go through Quot, while extraCols and extraValues are spliced in as raw SQL.
        // Both must therefore start with a comma and name as many values as columns, as termsStore
        // does. The four strings are given to one arg() call, so a percent sign inside a name is
        // not taken for a place marker. The fixed values (2023/12/31, AM500, Y in March, old) are
        // the ones line() repeats for the grid.
        const bool ran = conn->execute(
            QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, MCDateE, MCAmt, M03, Remark%1) "
                           "VALUES (%2, %3, 1, '2023/12/31 00:00:00', 'AM500', 'Y', 'old'%4)")
                .arg(extraCols, Quot(corp), Quot(cust), extraValues));
        // A failed insert gives an empty key instead of stopping the test. The key is then looked
        // up by CustName alone, so two stores in one test need different names (一店, 二店), or the
        // lookup could find the wrong one.
        if (!ran)
            return QString();
        return one(QStringLiteral("SELECT RNo FROM CustData WHERE CustName = ") + Quot(cust));
    }
};

// The grid line the main window hands over for a store.
QString line(const QString& rno, const QString& corp, const QString& cust)
{
    // Builds the 18 tab-separated fields in the order of gridFormat's titles: key, company, store,
    // contract end, amount, twelve months, remark. Month m lands in field 4 + m, so the Y of March
    // is field 7, which is ColM01 + 2. The values must agree with what store() inserts, since the
    // tests compare the grid's old text with the database.
    QStringList f{rno, corp, cust, QStringLiteral("2023/12/31"), QStringLiteral("AM500")};
    for (int m = 1; m <= 12; ++m)
        f << (m == 3 ? QStringLiteral("Y") : QString());
    f << QStringLiteral("old");
    return f.join(QLatin1Char('\t'));
}

// The check is found as a child object of its box, so a test can run it directly without moving
// the focus. The result is null for a box that has no check; boxChecks relies on that for the
// remark.
FieldCheck* checkOf(QLineEdit* box)
{
    return box->findChild<FieldCheck*>();
}

// A store with e-invoice terms, billed next on 2023/08/01; its RNo.
QString termsStore(Fixture& f)
{
    // The figures belong together: a fee of 3000 for three months opened on 15 May covers 78 of
    // the 92 days from May to July, and 3000 x 78 / 92 is 2543 in whole units. The next period
    // then starts on 1 August, the billing date given here.
    return f.store(QStringLiteral("甲"), QStringLiteral("一店"),
                   QStringLiteral(", EIOpenDate, EIBillDate, EIPeriod, EIFee, EIFirstFee, EIRemark"),
                   QStringLiteral(", '2023/05/15 00:00:00', '2023/08/01 00:00:00', 3, 3000, 2543, 'x'"));
}

// The window shown and in front on the store 甲/一店 of key rno, as the
// main window opens it.
bool openOn(fmMCset& form, const QString& rno)
{
    // The lines go in before prepareShow so that the page has a current row to load. The window
    // must also become active, not merely exposed: QApplication::focusWidget() returns null until
    // then, and the callers' focus checks would wait in vain.
    form.setLines({line(rno, QStringLiteral("甲"), QStringLiteral("一店"))});
    form.prepareShow();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The window on the store's e-invoice page, turned to with a click on its tab.
bool openTermsPage(fmMCset& form, const QString& rno)
{
    // Turns the page the way a clerk does, by the tab bar, instead of setting the index, so the
    // tests start from the focus and checks a real click leaves behind. Tab 1 is the e-invoice
    // page. False means the window did not come up or the click did not turn the page.
    if (!openOn(form, rno))
        return false;
    auto* tabs = form.tabPage->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    return form.tabPage->currentIndex() == 1;
}

// Another console lists the stores due on 2023/08/01 and bills them with
// the fee run, which moves the store's billing date on to 2023/11/01.
bool billElsewhere(TestEnv& env)
{
    // Works on a connection of its own, so the form under test learns of the change only through
    // the database, as it would with two consoles.
    std::unique_ptr<DbConnection> other = env.centralDb()->connect();
    if (!other)
        return false;
    SetDBType(other.get());
    GridModel listed;
    EInvData::layoutGrid(listed);
    // Row 0 of the listing is its heading, so two rows mean exactly one store due. The test
    // database must hold no other store billed on 2023/08/01, or this returns false.
    if (!EInvData::listDue(*other, listed, QDate(2023, 8, 1), QDate(2023, 8, 1), QString()) || listed.rows() != 2)
        return false;
    // Bills the first data row. The new billing date is counted from the old one and not from the
    // day of the run: 2023/08/01 plus the store's three months gives 2023/11/01, although the run
    // is dated 2023/08/20.
    const EInvData::RowResult billed
        = EInvData::billRow(*other, listed.rowTexts(1), QStringLiteral("bob"), QDate(2023, 8, 20), nullptr);
    return billed.result == EInvData::RowResult::Stored;
}

// The box with the keys, text typed over its own, left where it is.
void typeOver(QLineEdit* box, const QString& text)
{
    // The focus is waited for because the keys go to the box directly while its checks hang on
    // focus moves. If the wait fails, the macro records the failure and returns from this helper
    // only; the calling test carries on. Ctrl+A selects the old text so that the first key
    // replaces it. The focus stays in the box, so its leaving check has not run yet when this
    // returns.
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}
} // namespace

// Holds one TestEnv for the running test. The tests with text rules alone do not touch it; the
// others build a Fixture on it and read the scripted messages through ui().
class TestMCset : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each data row as well as before each plain test, so every row
    // starts with a new environment, and counts of beeps and warnings begin again.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Runs after the test function has returned, also when it failed, so the form and the Fixture,
    // which are locals built on the environment, are already gone when it is destroyed.
    void cleanup() { m_env.reset(); }

    // The column numbers are written out here instead of the Col names, which pins the layout
    // itself: 3 is the contract end, 4 the amount, 5 to 16 the months and 17 the remark. A month's
    // field number is its column less 4, so column 5 writes M01 and column 16 writes M12.
    // Renumbering the columns without changing the statements shows up here.
    void cellSql_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sql");
        // The day is typed without leading zeros and must be written in full with midnight as its
        // time, so 2024/3/31 becomes 2024/03/31 00:00:00.
        QTest::newRow("contract end") << 3 << "2024/3/31"
                                      << "Update CustData Set MCDateE = '2024/03/31 00:00:00' Where RNo = 125";
        QTest::newRow("amount trimmed") << 4 << "  AM1500 "
                                        << "Update CustData Set MCAmt = 'AM1500' Where RNo = 125";
        // Clearing a month writes an empty string, not NULL. cellUpdates checks the same against
        // the databases.
        QTest::newRow("January cleared") << 5 << ""
                                         << "Update CustData Set M01 = '' Where RNo = 125";
        QTest::newRow("December") << 16 << "Y"
                                  << "Update CustData Set M12 = 'Y' Where RNo = 125";
        // The apostrophe is doubled inside the literal; the Chinese character and the # must pass
        // through unchanged.
        QTest::newRow("remark quoted") << 17 << "O'Brien 閉#"
                                       << "Update CustData Set Remark = 'O''Brien 閉#' Where RNo = 125";
    }
    // Compares the whole statement, blanks and letter case included, so a change to its wording
    // needs the table changed with it.
    void cellSql()
    {
        QFETCH(int, col);
        QFETCH(QString, value);
        QFETCH(QString, sql);
        QCOMPARE(cellUpdateSql(col, value, QStringLiteral("125"), sqlServer()), sql);
    }

    // An empty cell means different things by column: for the contract end the old date is kept
    // and nothing is written, for a month it is a value to store. The title list is checked here
    // too because its order is what the Col constants index, from RNo at 0 to 備註 at 17.
    void cellChecks()
    {
        QCOMPARE(checkCell(ColMCDateE, QString()), CellEdit::KeepOld);
        QCOMPARE(checkCell(ColMCDateE, QStringLiteral("31.3.2024x")), CellEdit::BadDate);
        QCOMPARE(checkCell(ColMCDateE, QStringLiteral("2024/3/31")), CellEdit::Write);
        QCOMPARE(checkCell(ColM01, QString()), CellEdit::Write);
        QCOMPARE(gridFormat(),
                 QStringLiteral("RNo|區別|店名|合約到期|總金額|01|02|03|04|05|06|07|08|09|10|11|12|備註"));
    }

    // What a box shows after it is left, or the message that keeps the focus.
    void leaving_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight digits") << true << "20230515"
                                      << ""
                                      << "2023/05/15";
        // Six digits are split in pairs and the two-digit year is kept as typed; no century is
        // added to the box's text.
        QTest::newRow("six digits") << true << "230515"
                                    << ""
                                    << "23/05/15";
        // Text that already has slashes is accepted as it stands, without zeros being put in.
        // savedPageShowsStoredTerms depends on this: there the padded form can only come from the
        // reload after the save.
        QTest::newRow("with separators") << true << "2023/5/15"
                                         << ""
                                         << "2023/5/15";
        QTest::newRow("dashes") << true << "2023-05-15"
                                << "日期格式錯誤"
                                << "2023-05-15";
        // The digits have the right count but February has no 31st day, so they are refused and
        // also not split with slashes.
        QTest::newRow("no such day") << true << "20230231"
                                     << "日期格式錯誤"
                                     << "20230231";
        // Blanks count as no date. Leaving such a box is allowed, since whether a date is required
        // is decided later, by checkFirstFee or checkSave.
        QTest::newRow("empty date") << true << "  "
                                    << ""
                                    << "  ";
        QTest::newRow("fraction floored") << false << "2.7"
                                          << ""
                                          << "2";
        // Judged after flooring: 2.7 becomes 2 and passes, while 0.5 becomes 0 and is refused as
        // not above zero. The box still shows 0.5, not the floored value.
        QTest::newRow("below one") << false << "0.5"
                                   << "必需大於零"
                                   << "0.5";
        QTest::newRow("negative") << false << "-3"
                                  << "必需大於零"
                                  << "-3";
        QTest::newRow("letters") << false << "abc"
                                 << "必需為整數"
                                 << "abc";
        QTest::newRow("trailing letters") << false << "12ab"
                                          << "必需為整數"
                                          << "12ab";
        // A thousands separator makes the text no number here, whereas an exponent is read: 1e3 is
        // accepted and rewritten as 1000.
        QTest::newRow("grouping") << false << "1,000"
                                  << "必需為整數"
                                  << "1,000";
        QTest::newRow("exponent") << false << "1e3"
                                  << ""
                                  << "1000";
        QTest::newRow("blanks and sign") << false << " +12 "
                                         << ""
                                         << "12";
        QTest::newRow("empty number") << false << ""
                                      << ""
                                      << "";
    }
    // The output text is compared on refusals as well as on success, so the rules must fill it in
    // both cases.
    void leaving()
    {
        QFETCH(bool, date);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QString out;
        QCOMPARE(date ? checkDate(typed, &out) : checkWhole(typed, &out), message);
        QCOMPARE(out, shown);
    }

    // The first amount is the fee times the days from the open date to the end of the period, over
    // the days of the whole period, which starts on the first of the open date's month. For 15 May
    // and three months that is 78 of 92 days: 3000 x 78 / 92 = 2543.5, cut or rounded in
    // hundredths before that, must come out as 2543.
    void firstPeriod_data()
    {
        QTest::addColumn<QDate>("open");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("fee");
        QTest::addColumn<int>("amount");
        QTest::newRow("mid-month") << QDate(2023, 5, 15) << 3 << 3000 << 2543;
        // Opened on the first of a month, the store uses the whole period, so the fee comes back
        // undiminished.
        QTest::newRow("first of month") << QDate(2023, 5, 1) << 3 << 3000 << 3000;
        // The open day itself is charged: one day of 31 is left, and 500 / 31 is 16.1, hence 16
        // and not 0.
        QTest::newRow("last day") << QDate(2023, 5, 31) << 1 << 500 << 16;
        // Twelve months from February 2024 have 366 days, of which 338 are left from the 29th on.
        // 1200 x 338 / 366 is 1108.2, giving 1108. With 365 days the result would differ.
        QTest::newRow("leap day, a year") << QDate(2024, 2, 29) << 12 << 1200 << 1108;
        QTest::newRow("half rounds up") << QDate(2023, 4, 16) << 1 << 2 << 1; // 2 x 15 / 30 = 1
        QTest::newRow("just below half") << QDate(2023, 5, 31) << 1 << 15 << 0; // 15 / 31
    }
    // Besides the amount, each row tries a period of two thousand million months, which must be
    // refused by the return value rather than worked with a date far out of range.
    void firstPeriod()
    {
        QFETCH(QDate, open);
        QFETCH(int, months);
        QFETCH(int, fee);
        QFETCH(int, amount);
        Money out;
        QVERIFY(firstFee(open, months, Money(fee), &out));
        QCOMPARE(out, Money(amount));
        QVERIFY(!firstFee(open, 2000000000, Money(fee), &out));
    }

    // The rows show the order of the checks. In the second one both the period and the fee are
    // empty and the message is the one for the period, so the period is looked at before the fee.
    // The open date of one blank counts as missing.
    void firstPeriodChecks_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("message");
        QTest::newRow("no open date") << " "
                                      << "3"
                                      << "3000"
                                      << "請輸入上線日期";
        QTest::newRow("no period") << "2023/05/15"
                                   << ""
                                   << ""
                                   << "收款月數必需是大於零的整數";
        QTest::newRow("no fee") << "2023/05/15"
                                << "3"
                                << "0"
                                << "收款金額必需是大於零的整數";
        QTest::newRow("all there") << "2023/05/15"
                                   << "3"
                                   << "3000"
                                   << "";
    }
    // Only the fields this rule needs are filled. Billing date, first amount and key stay empty,
    // and the last row still passes, so the button can be used before the rest of the page is
    // complete.
    void firstPeriodChecks()
    {
        QFETCH(QString, open);
        QFETCH(QString, period);
        QFETCH(QString, fee);
        QFETCH(QString, message);
        EITerms t;
        t.openDate = open;
        t.period = period;
        t.fee = fee;
        QCOMPARE(checkFirstFee(t).message, message);
    }

    // The period and fee the first-period amount can be worked for: beyond
    // them the box's own message, never a cast or a product out of range.
    void firstPeriodLimits_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("months");
        QTest::newRow("ordinary") << "3"
                                  << "3000"
                                  << "" << qint64(3);
        // The same flooring as on leaving the box, applied again to the text, since the rule can
        // be called without the box having been left.
        QTest::newRow("fraction of a month") << "2.7"
                                             << "3000"
                                             << "" << qint64(2);
        // The longest period taken is 120000 months, which is 10000 years; the next row is one
        // month more and is refused with the period's message.
        QTest::newRow("longest period") << "120000"
                                        << "3000"
                                        << "" << qint64(120000);
        QTest::newRow("a month too long") << "120001"
                                          << "3000"
                                          << "收款月數必需是大於零的整數" << qint64(0);
        QTest::newRow("period 1e30") << "1e30"
                                     << "3000"
                                     << "收款月數必需是大於零的整數" << qint64(0);
        // The number has twenty digits, while a signed 64-bit integer ends at about 9.2 x 10^18.
        // It has to be refused while it is still text or a floating value, before any conversion
        // to an integer.
        QTest::newRow("period beyond 64 bits") << "99999999999999999999"
                                               << "3000"
                                               << "收款月數必需是大於零的整數" << qint64(0);
        QTest::newRow("fee beyond an amount") << "3"
                                              << "1000000000000000000000000000000"
                                              << "收款金額必需是大於零的整數" << qint64(0);
        QTest::newRow("fee 1e30") << "3"
                                  << "1e30"
                                  << "收款金額必需是大於零的整數" << qint64(0);
        // An exponent alone is no reason to refuse: 3e3 is 3000 and within range.
        QTest::newRow("fee with an exponent") << "3"
                                              << "3e3"
                                              << "" << qint64(3);
    }
    void firstPeriodLimits()
    {
        QFETCH(QString, period);
        QFETCH(QString, fee);
        QFETCH(QString, message);
        EITerms t;
        t.openDate = QStringLiteral("2023/05/15");
        t.period = period;
        t.fee = fee;
        // Starts at 0 so that a refusal can be seen to leave no number of months behind. That
        // holds for the fee rows too, where the period 3 is good by itself: it must not be handed
        // out when the fee is refused.
        qint64 months = 0;
        Money amount;
        QCOMPARE(firstFeeTerms(t, &months, &amount).message, message);
        QTEST(months, "months");
    }

    // Each factor here passes its own limit, and the product decides. 120000 months are about 3.65
    // million days; 30,000,000,000 in hundredths is 3 x 10^12, and the two multiplied give about
    // 1.1 x 10^19, above the 9.2 x 10^18 of a signed 64-bit integer. Over one year the product is
    // about 1.1 x 10^15 and fits. Both accepted cases open on the first of a month, so the whole
    // fee is expected back.
    void firstPeriodOverflow()
    {
        Money out;
        // 30,000,000,000 over 120,000 months: more than 64 bits hold in hundredths.
        QVERIFY(!firstFee(QDate(2023, 5, 15), 120000, Money(qint64(30000000000)), &out));
        // The same fee over a year, and a small fee over the longest period, are worked.
        QVERIFY(firstFee(QDate(2023, 5, 1), 12, Money(qint64(30000000000)), &out));
        QCOMPARE(out, Money(qint64(30000000000)));
        QVERIFY(firstFee(QDate(2023, 5, 1), 120000, Money(3000), &out));
        QCOMPARE(out, Money(3000));
    }

    void saveText()
    {
        // EITerms is filled by position: open date, billing date, period, fee, first amount, end
        // date, remark, key. Adding or moving a field in it shifts these values without a compile
        // error, as they are all strings.
        EITerms boxes{QStringLiteral("2023/05/15"),
                      QStringLiteral(" 2023/5/15 "),
                      QStringLiteral("3"),
                      QStringLiteral("3000"),
                      QStringLiteral("2543"),
                      QString(),
                      QString(),
                      QStringLiteral("125")};
        EITerms t;
        QString bad;
        QVERIFY(saveTerms(boxes, &t, &bad));
        // Called without a date read, saveSql always writes the billing date and puts no condition
        // on it besides the key. The blanks round 2023/5/15 are gone and its zeros put in. The two
        // empty boxes are stored differently: the end date as NULL, the remark as an empty string.
        QCOMPARE(
            saveSql(t, sqlServer()),
            QStringLiteral("update custdata set  upddate = getDate() , eiopendate = '2023/05/15 00:00:00' , "
                           "eibilldate = '2023/05/15 00:00:00' , eiperiod = 3 , eifee = 3000 , EIFirstFee = 2543 , "
                           "eiEnddate = NULL , eiremark =  '' where rno = 125"));
        // A thirteenth month makes saveTerms fail and hand back the offending text, so a caller
        // can name it. No statement is built from such terms.
        boxes.endDate = QStringLiteral("2024/13/01");
        QVERIFY(!saveTerms(boxes, &t, &bad));
        QCOMPARE(bad, QStringLiteral("2024/13/01"));
    }

    // The save over the billing date the page read: left as read it is not
    // written; changed, only over the whole day read (or over none).
    void saveTextOverReadDate_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("billDate"); // the statement's billing-date part
        QTest::addColumn<QString>("guard");
        // The comparison is by day, not by text: " 2023/8/1 " and 2023/08/01 are the same date, so
        // the column is left out of the statement. If it were written back, it would undo the date
        // a fee run had stored meanwhile.
        QTest::newRow("left as read") << "2023/08/01"
                                      << " 2023/8/1 " << QString() << QString();
        // The guard spans the whole day, from 08/01 up to but not including 08/02, so a stored
        // value with a time of day still counts as the date that was read.
        QTest::newRow("changed") << "2023/08/01"
                                 << "2023/09/01"
                                 << " , eibilldate = '2023/09/01 00:00:00'"
                                 << " and eibilldate >= '2023/08/01 00:00:00' and eibilldate < '2023/08/02 00:00:00'";
        // A comparison with NULL is not true in SQL, so a page that read no date needs "is null"
        // as its condition instead of a range.
        QTest::newRow("none read") << ""
                                   << "2023/09/01"
                                   << " , eibilldate = '2023/09/01 00:00:00'"
                                   << " and eibilldate is null";
    }
    // The terms differ from row to row only in the billing date. The expected statement is put
    // together from fixed parts round the two variable ones, with the guard after the key.
    void saveTextOverReadDate()
    {
        QFETCH(QString, read);
        QFETCH(QString, typed);
        QFETCH(QString, billDate);
        QFETCH(QString, guard);
        EITerms boxes{QStringLiteral("2023/05/15"), typed,     QStringLiteral("3"), QStringLiteral("3000"),
                      QStringLiteral("2543"),       QString(), QStringLiteral("x"), QStringLiteral("125")};
        EITerms t;
        QString bad;
        QVERIFY(saveTerms(boxes, &t, &bad));
        QCOMPARE(saveSql(t, sqlServer(), read),
                 QStringLiteral("update custdata set  upddate = getDate() , eiopendate = '2023/05/15 00:00:00'")
                     + billDate
                     + QStringLiteral(" , eiperiod = 3 , eifee = 3000 , EIFirstFee = 2543 , eiEnddate = NULL , "
                                      "eiremark =  'x' where rno = 125")
                     + guard);
    }

    // The save's checks come in this order, each with its box.
    void saveChecks()
    {
        // Starts with all fields empty. Each round expects the first refusal still open and then
        // fills the field it complained about, which brings out the next. The list of messages and
        // the array of fields must stay in the same order. The missing key comes last and sends
        // the focus to the billing date, as the key is not a thing to type.
        EITerms t;
        const QList<QPair<QString, Box>> expected = {
            {QStringLiteral("請輸入上線日期"), Box::OpenDate},
            {QStringLiteral("請輸入下次收款日期"), Box::BillDate},
            {QStringLiteral("收款月數必需是大於零的整數"), Box::Period},
            {QStringLiteral("收款金額必需是大於零的整數"), Box::Fee},
            {QStringLiteral("首期金額必需是大於零的整數"), Box::FirstAmt},
            {QStringLiteral("請先選擇一個已存檔的客戶"), Box::BillDate},
        };
        QString* fill[] = {&t.openDate, &t.billDate, &t.period, &t.fee, &t.firstAmt, &t.rno};
        // The two dates get a date and the other fields a 1, which is enough to satisfy whole
        // numbers above zero and to stand for a key.
        for (int i = 0; i < expected.size(); ++i) {
            const Refusal r = checkSave(t);
            QCOMPARE(r.message, expected[i].first);
            QCOMPARE(r.focus, expected[i].second);
            *fill[i] = i < 2 ? QStringLiteral("2023/05/15") : QStringLiteral("1");
        }
        QVERIFY(checkSave(t).message.isEmpty());
    }

    void cellUpdates_data() { TestDb::addDatabaseRows(); }
    // Calls the grid's handlers directly on a window that is never shown, so the rules and what
    // reaches the database are tested apart from keyboard and focus. The later tests go through
    // real keys.
    void cellUpdates()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        fmMCset form(*f.conn);
        form.setLines({line(rno, QStringLiteral("甲"), QStringLiteral("一店"))});
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + rno;
        // True when the edit was refused; *shown receives the editor's text.
        auto edit = [&](int col, const QString& typed, QString* shown = nullptr) {
            // Plays the grid's part: the handler gets the text by reference and may put another in
            // its place, and the cell takes it only if the edit was not cancelled. The caller sees
            // the resulting editor text through shown.
            QString text = typed;
            bool cancel = false;
            form.fgList_ValidateEdit(1, col, text, cancel);
            if (!cancel)
                form.fgList->setTextMatrix(1, col, text);
            if (shown)
                *shown = text;
            return cancel;
        };
        QString shown;

        QVERIFY(!edit(ColMCDateE, QStringLiteral("2024/3/31")));
        // The panel line shows the old and new values as they stand in the grid, the new one
        // unpadded as typed, while the database holds the day at midnight.
        QCOMPARE(f.when(QStringLiteral("SELECT MCDateE") + where), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("舊資料:2023/12/31, 新資料:2024/3/31"));
        // Not a date: the old text back, nothing written.
        QVERIFY(edit(ColMCDateE, QStringLiteral("31.3.2024x"), &shown));
        QCOMPARE(shown, QStringLiteral("2024/3/31"));
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("格式錯誤,請輸入YYYY/MM/DD"));
        QCOMPARE(f.when(QStringLiteral("SELECT MCDateE") + where), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
        // Empty: the stored date stays and so does the cell.
        QVERIFY(edit(ColMCDateE, QStringLiteral("  ")));
        QCOMPARE(form.fgList->textMatrix(1, ColMCDateE), QStringLiteral("2024/3/31"));
        QCOMPARE(f.when(QStringLiteral("SELECT MCDateE") + where), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));

        // ColM01 + 2 is March, the one month store() and line() set to Y, so this edit really
        // removes a value. The count that follows tells a stored empty string from NULL, which the
        // text returned by one() need not show.
        QVERIFY(!edit(ColM01 + 2, QString()));
        QCOMPARE(f.one(QStringLiteral("SELECT M03") + where), QString());
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE M03 IS NULL")), QStringLiteral("0"));
        QVERIFY(!edit(ColRemark, QStringLiteral("O'Brien 閉#")));
        QCOMPARE(f.one(QStringLiteral("SELECT Remark") + where), QStringLiteral("O'Brien 閉#"));
        // Blanks are not stored, though the cell keeps what was typed.
        QVERIFY(!edit(ColMCAmt, QStringLiteral("  AM800  ")));
        QCOMPARE(form.fgList->textMatrix(1, ColMCAmt), QStringLiteral("  AM800  "));
        QCOMPARE(f.one(QStringLiteral("SELECT MCAmt") + where), QStringLiteral("AM800"));

        // The key, company and store are not edited.
        for (int col : {ColRNo, ColCorpName, ColCustName}) {
            // The caption is emptied before each column so that the message found afterwards is
            // from this refusal and not left over from the previous column.
            bool cancel = false;
            form.elaMsg->setCaption(QString());
            form.fgList_BeforeEdit(1, col, cancel);
            QVERIFY(cancel);
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("不能修改此欄位!!"));
        }
        // The refusals up to here are told in the panel alone; none of them beeps.
        QCOMPARE(m_env->ui().count(QStringLiteral("beep")), 0);

        // A failing statement: reported, and the cell keeps the stored text.
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustData RENAME TO CustDataAway")));
        QVERIFY(edit(ColM12, QStringLiteral("Y")));
        QVERIFY(form.fgList->textMatrix(1, ColM12).isEmpty());
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 1);
        QVERIFY(f.conn->execute(QStringLiteral("ALTER TABLE CustDataAway RENAME TO CustData")));
    }

    // The window opens on the first store's key column, which has no width:
    // a key typed there opens no editor nobody could see, and the clerk is
    // told the column is not edited; the key is the store's as before.
    void typingOnTheKeyColumnIsRefused_data() { TestDb::addDatabaseRows(); }
    // Uses the shown window because the matter is the key event: typing a character on a cell
    // would normally start an editor. The first checks on row and column fix the starting point,
    // since the test proves nothing if the current cell were already elsewhere.
    void typingOnTheKeyColumnIsRefused()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        fmMCset form(*f.conn);
        QVERIFY(openOn(form, rno));
        FlexGrid* g = form.fgList;
        g->setFocus();
        QCOMPARE(g->row(), 1);
        QCOMPARE(g->col(), int(ColRNo));
        QTest::keyClicks(g, QStringLiteral("7"));
        QVERIFY(!g->isEditing());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("不能修改此欄位!!"));
        QCOMPARE(g->textMatrix(1, ColRNo), rno);
        form.hide();
    }

    // Crosses three cells with two databases and two situations, twelve rows in all. The cells
    // differ in how they are stored: a text, a month's mark and a date. ColM01 + 5 is June,
    // matching M06.
    void cellEditOfADeletedStore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column"); // where CustData holds it
        QTest::addColumn<bool>("deleted");
        const struct {
            const char* name;
            int col;
            const char* typed;
            const char* column;
        } cells[] = {{"總金額", ColMCAmt, "AM3000", "MCAmt"},
                     {"06", ColM01 + 5, "Y", "M06"},
                     {"合約到期", ColMCDateE, "2031/01/31", "MCDateE"}};
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            for (const auto& c : cells) {
                QTest::addRow("%s, %s: nothing meanwhile", db, c.name)
                    << kind << c.col << QString::fromUtf8(c.typed) << QString::fromLatin1(c.column) << false;
                QTest::addRow("%s, %s: deleted and filed again", db, c.name)
                    << kind << c.col << QString::fromUtf8(c.typed) << QString::fromLatin1(c.column) << true;
            }
        }
    }
    // The clerk types over a contract cell of the store's row and presses
    // Enter, after another console deleted the store and filed a new one
    // under its names. Nothing is stored anywhere, the panel says the store
    // is gone, and the editor keeps what was typed until Esc gives it up.
    // With nothing done meanwhile the store's row takes it, and the panel
    // shows the old and the new value.
    void cellEditOfADeletedStore()
    {
        QFETCH(int, kind);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(bool, deleted);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        // A second store of the same company gives values() another row to watch, so a write that
        // hit the wrong store would show.
        QVERIFY(!f.store(QStringLiteral("甲"), QStringLiteral("二店")).isEmpty());
        fmMCset form(*f.conn);
        QVERIFY(openOn(form, rno));
        FlexGrid* g = form.fgList;
        // Taken from the grid before anything is typed. It is compared with the old value in the
        // panel line on success, and with the cell after Esc on refusal.
        const QString before = g->textMatrix(1, col);
        if (deleted)
            QCOMPARE(m_env->otherConsole({QStringLiteral("DELETE FROM CustData WHERE RNo = ") + rno,
                                          QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) "
                                                         "VALUES ('甲', '一店', 4)")}),
                     QString());
        // Each store's value of the column as "RNo=value", in key order.
        const auto values = [&] {
            // Reads straight from the database, not through the form. A query that fails to open
            // ends the loop at once and gives an empty list.
            QStringList out;
            RecordSet rs = f.conn->query(QStringLiteral("SELECT RNo, %1 FROM CustData ORDER BY RNo").arg(column));
            for (; rs.isOpen() && !rs.eof(); rs.moveNext())
                out << rs.text(0) + QLatin1Char('=') + rs.text(1);
            return out;
        };
        // Taken after the other console's work, so the comparisons below show what the edit did
        // and not what that console changed.
        const QStringList valuesNow = values();

        // The click makes the cell current and F2 opens its editor, which takes the focus; that is
        // how the test gets hold of the editor without knowing its name.
        ClickGridCell(g, 1, col);
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isEditing());
        TypeOverOrGiveUp(editor, typed);

        if (!deleted) {
            // The edit may end after the key event has been handled, so its result is waited for,
            // up to ten seconds, before the cell and the panel are read.
            QTRY_VERIFY_WITH_TIMEOUT(!g->isEditing(), 10000);
            QCOMPARE(g->textMatrix(1, col), typed);
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("舊資料:") + before + QStringLiteral(", 新資料:") + typed);
            // The row's store holds it (a date as its database writes one), no other store.
            const QStringList after = values();
            QCOMPARE(after.size(), valuesNow.size());
            // The equals sign is part of the prefix so that key 1 does not also match key 12. For
            // the edited store the first four characters suffice, since each database writes a
            // date in its own form: 2031/01/31 is recognised by 2031. For 06 the whole text is one
            // Y.
            for (qsizetype i = 0; i < after.size(); ++i) {
                if (!after[i].startsWith(rno + QLatin1Char('=')))
                    QCOMPARE(after[i], valuesNow[i]);
                else
                    QVERIFY2(after[i].mid(rno.size() + 1).startsWith(typed.left(4)), qPrintable(after[i]));
            }
            // Guards against a row that passes because nothing was written and the old value
            // happened to start the same way.
            QVERIFY(after != valuesNow);
            form.hide();
            return;
        }
        // The words come from the same refusal text the e-invoice page uses for a store that is
        // gone, so both places stay alike if the wording changes.
        QTRY_COMPARE_WITH_TIMEOUT(form.elaMsg->caption(), RefusalText(kErrStoreNotInRegister), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(g->isEditing(), 10000);
        // The editor is looked up again, as the one held before the refusal need not be the same
        // widget. It must lie inside the grid and still hold the typed text.
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        QCOMPARE(editor->text(), typed);
        QCOMPARE(values(), valuesNow);
        // A store that has gone is an expected refusal and not a database failure, so it raises no
        // warning; compare the end of cellUpdates, where the statement itself fails.
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!g->isEditing(), 10000);
        QCOMPARE(g->textMatrix(1, col), before);
        QCOMPARE(values(), valuesNow);
        form.hide();
    }

    void terms_data() { TestDb::addDatabaseRows(); }
    // Goes through the page's life on one form: load, change of row, first amount, save, save with
    // an emptied date, save on a deleted store, and an empty grid. The steps build on each other,
    // so their order matters.
    void terms()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString fresh = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        const QString set
            = f.store(QStringLiteral("甲"), QStringLiteral("二店"),
                      QStringLiteral(", EIOpenDate, EIBillDate, EIPeriod, EIFee, EIFirstFee, EIRemark"),
                      QStringLiteral(", '2023/05/15 00:00:00', '2023/08/01 00:00:00', 3, 3000, 2543, 'x'"));
        fmMCset form(*f.conn);
        form.setLines({line(fresh, QStringLiteral("甲"), QStringLiteral("一店")),
                       line(set, QStringLiteral("甲"), QStringLiteral("二店"))});
        form.prepareShow();
        // Never given terms: zeros and empty dates.
        QCOMPARE(form.txtCustName->text(), QStringLiteral("一店"));
        // The three texts are joined so that one comparison shows a 0 in each of the period, fee
        // and first amount.
        QCOMPARE(form.txtEIPeriod->text() + form.txtEIFee->text() + form.txtFirstAmt->text(), QStringLiteral("000"));
        QVERIFY(form.txtEIOpenDate->text().isEmpty() && form.txtEIBillDate->text().isEmpty());
        QCOMPARE(form.txtRNo->text(), fresh);
        // Moving to the other row loads it; within the row nothing reloads.
        form.fgList->setCurrentCell(2, 4);
        QCOMPARE(form.txtCustName->text(), QStringLiteral("二店"));
        QCOMPARE(form.txtEIOpenDate->text(), QStringLiteral("2023/05/15"));
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/08/01"));
        QCOMPARE(form.txtFirstAmt->text(), QStringLiteral("2543"));
        form.txtEIRemark->setText(QStringLiteral("typed"));
        form.fgList->setCurrentCell(2, 5);
        QCOMPARE(form.txtEIRemark->text(), QStringLiteral("typed"));
        form.fgList->setCurrentCell(1, 5);
        QCOMPARE(form.txtRNo->text(), fresh);

        // The first period fills an empty billing date first.
        form.txtEIOpenDate->setText(QStringLiteral("2023/05/15"));
        form.txtEIPeriod->setText(QStringLiteral("3"));
        form.txtEIFee->setText(QStringLiteral("3000"));
        form.cmdCalcFirstFee_Click();
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/05/15"));
        QCOMPARE(form.txtFirstAmt->text(), QStringLiteral("2543"));

        // Saved: an end date at midnight, the remark's quote kept.
        form.txtEIEndDate->setText(QStringLiteral("2024/1/2"));
        form.txtEIRemark->setText(QStringLiteral(" it's on "));
        form.cmdSave_Click();
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
        // The window must be usable again once the save is over; the test would otherwise pass on
        // the caption alone with a window left disabled.
        QVERIFY(form.isEnabled());
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + fresh;
        QCOMPARE(f.when(QStringLiteral("SELECT EIEndDate") + where), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        QCOMPARE(f.when(QStringLiteral("SELECT EIOpenDate") + where), QDateTime(QDate(2023, 5, 15), QTime(0, 0)));
        // One comparison for three columns. Joining with || gives NULL if any part is NULL, so a
        // number that was not stored cannot go unnoticed.
        QCOMPARE(f.one(QStringLiteral("SELECT EIPeriod || '/' || EIFee || '/' || EIFirstFee") + where),
                 QStringLiteral("3/3000/2543"));
        // The blanks round the remark are trimmed and its apostrophe survives the quoting.
        QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("it's on"));
        QVERIFY(f.when(QStringLiteral("SELECT UpdDate") + where).isValid());
        // An emptied end date is stored as NULL.
        form.txtEIEndDate->clear();
        form.cmdSave_Click();
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND EIEndDate IS NULL")),
                 QStringLiteral("1"));

        // A key that names no store any more saves nothing and says the
        // store is gone.
        QVERIFY(f.conn->execute(QStringLiteral("DELETE FROM CustData WHERE RNo = ") + fresh));
        form.cmdSave_Click();
        QCOMPARE(form.elaMsg->caption(), RefusalText(kErrStoreNotInRegister));
        // No data row: the page and its key are empty, and the save refuses.
        form.setLines({});
        QVERIFY(form.txtRNo->text().isEmpty() && form.txtCustName->text().isEmpty());
        form.prepareShow();
        QVERIFY(form.txtRNo->text().isEmpty());
    }

    // The page is open on a store when another console's fee run bills it
    // and moves its billing date on. A save of the clerk's other changes
    // keeps the date the run wrote, so the next run does not bill the same
    // period again; a billing date typed over the one read is refused with
    // the stored date shown, and saved when typed again over that one.
    void billedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("billDate"); // typed over the date read; "" left as read
        for (const auto& [name, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            // An empty billDate means the clerk does not touch that box. Both databases get both
            // cases, because the guard on the date is worked by the database.
            QTest::newRow(qPrintable(QStringLiteral("%1, remark only").arg(QLatin1String(name)))) << kind << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1, billing date too").arg(QLatin1String(name))))
                << kind << QStringLiteral("20230901");
        }
    }
    // Three dates are in play: 2023/08/01 as read by the page, 2023/11/01 as stored by the fee
    // run, and 2023/09/01 as typed. The page must be loaded before the run, or it would read the
    // new date and there would be no conflict.
    void billedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, billDate);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno
            = f.store(QStringLiteral("甲"), QStringLiteral("一店"),
                      QStringLiteral(", EIOpenDate, EIBillDate, EIPeriod, EIFee, EIFirstFee, EIRemark"),
                      QStringLiteral(", '2023/05/15 00:00:00', '2023/08/01 00:00:00', 3, 3000, 2543, 'x'"));
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + rno;
        fmMCset form(*f.conn);
        QVERIFY(openTermsPage(form, rno));
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/08/01"));

        // The other console lists the stores due on 2023/08/01 and bills them.
        std::unique_ptr<DbConnection> other = m_env->centralDb()->connect();
        QVERIFY(other);
        SetDBType(other.get());
        GridModel listed;
        // Lays the grid out anew for each listing, so that rows of an earlier call are not
        // counted. It is used again after the save to see whether the store has become due once
        // more.
        auto listDue = [&] {
            EInvData::layoutGrid(listed);
            return EInvData::listDue(*other, listed, QDate(2023, 8, 1), QDate(2023, 8, 1), QString());
        };
        QVERIFY(listDue());
        QCOMPARE(listed.rows(), 2);
        const EInvData::RowResult billed
            = EInvData::billRow(*other, listed.rowTexts(1), QStringLiteral("bob"), QDate(2023, 8, 20), nullptr);
        QCOMPARE(billed.result, EInvData::RowResult::Stored);
        QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 11, 1), QTime(0, 0)));

        // The clerk, still on the terms read before, types and saves.
        if (!billDate.isEmpty()) {
            // The date is typed as eight digits and the box left, so its check runs and puts in
            // the slashes before the save looks at it.
            form.txtEIBillDate->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), form.txtEIBillDate);
            QVERIFY(TypeOverAndLeave(form.txtEIBillDate, billDate));
        }
        form.txtEIRemark->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.txtEIRemark);
        QVERIFY(TypeOverAndLeave(form.txtEIRemark, QStringLiteral("paid by card")));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QVERIFY(form.isEnabled());
        // The date was left as read, so the save does not write it and the run's 2023/11/01 stays.
        // Had 2023/08/01 been written back, the listing would again hold the heading and a store,
        // and the next run would add a second bill.
        if (billDate.isEmpty()) {
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
            QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("paid by card"));
            QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 11, 1), QTime(0, 0)));
            QVERIFY(listDue());
            QCOMPARE(listed.rows(), 1); // the billed period is not due again
            QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM Bill")), QStringLiteral("1"));
        } else {
            // The refusal covers the whole save: the remark typed along with the date is not
            // stored either. The box now holds the stored date, which shows the clerk what would
            // be overwritten.
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("收款日期已被其他人員改為2023/11/01,未存檔"));
            QCOMPARE(QApplication::focusWidget(), form.txtEIBillDate);
            QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/11/01"));
            QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("x"));
            QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 11, 1), QTime(0, 0)));
            // Typed again over the stored date, it is the clerk's to save.
            QVERIFY(TypeOverAndLeave(form.txtEIBillDate, billDate));
            QTest::mouseClick(form.cmdSave, Qt::LeftButton);
            QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
            // The second attempt succeeds because the refusal made 2023/11/01 the date read, so
            // the guard now asks for the value that is really stored. The remark typed earlier was
            // kept on the page and goes in with it.
            QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("paid by card"));
            QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 9, 1), QTime(0, 0)));
        }
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        form.hide();
    }

    void eInvoiceSaveOfAStoreGone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("meanwhile"); // another console's statements, %1 the store's key
        QTest::addColumn<QString>("word"); // the status line's word on 存檔
        // The statements carry %1 where the key goes, since the store is created later, in the
        // test itself.
        const QStringList deleted{QStringLiteral("DELETE FROM CustData WHERE RNo = %1")};
        const QStringList filedAgain{QStringLiteral("DELETE FROM CustData WHERE RNo = %1"),
                                     QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo) VALUES "
                                                    "('甲', '一店', 4)")};
        // The key still exists after a renaming, yet the save must say the store is gone. So the
        // save goes by the names the page was opened with as well as by the key.
        const QStringList renamed{QStringLiteral("UPDATE CustData SET CustName = '三店' WHERE RNo = %1")};
        const QString gone = RefusalText(kErrStoreNotInRegister);
        for (const auto& [db, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            QTest::addRow("%s: nothing meanwhile", db) << kind << QStringList() << QStringLiteral("存檔完成");
            QTest::addRow("%s: deleted", db) << kind << deleted << gone;
            QTest::addRow("%s: deleted and filed again", db) << kind << filedAgain << gone;
            QTest::addRow("%s: renamed", db) << kind << renamed << gone;
        }
    }
    // The e-invoice page open on a store when another console deletes it
    // (files another under its names, or renames it); the clerk types a fee
    // and a remark and clicks 存檔. Nothing is stored anywhere; the status
    // line says the store is gone (the words the contract cells use, not
    // those of a page opened on no store), the focus does not jump to
    // 收款日期 and the boxes keep what was typed. A page opened on no store
    // still says "請先選擇一個已存檔的客戶".
    void eInvoiceSaveOfAStoreGone()
    {
        // The page is loaded first and the other console acts afterwards, so the key and names the
        // save uses are out of date, except in the row where nothing happens.
        QFETCH(int, kind);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, word);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = termsStore(f);
        fmMCset form(*f.conn);
        QVERIFY(openTermsPage(form, rno));
        QStringList statements;
        for (const QString& sql : meanwhile)
            statements << sql.arg(rno);
        QCOMPARE(m_env->otherConsole(statements), QString());

        // Neither of the two boxes changed here is the billing date. A jump of the focus to that
        // box after the save could then come from the refusal alone.
        form.txtEIFee->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.txtEIFee);
        QVERIFY(TypeOverAndLeave(form.txtEIFee, QStringLiteral("3600")));
        form.txtEIRemark->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.txtEIRemark);
        QVERIFY(TypeOverAndLeave(form.txtEIRemark, QStringLiteral("typed")));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), word);
        QVERIFY(form.isEnabled());
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        // Without interference the same steps must store both values. This shows that the refusals
        // in the other rows are due to the other console and not to what was typed.
        if (meanwhile.isEmpty()) {
            QCOMPARE(f.one(QStringLiteral("SELECT EIFee || '/' || EIRemark FROM CustData WHERE RNo = ") + rno),
                     QStringLiteral("3600/typed"));
            form.hide();
            return;
        }
        QVERIFY(QApplication::focusWidget() != form.txtEIBillDate);
        QCOMPARE(form.txtEIFee->text(), QStringLiteral("3600"));
        QCOMPARE(form.txtEIRemark->text(), QStringLiteral("typed"));
        // Searches the whole table and not just the old key, so it would also find the values in a
        // store filed again under the same names or in the renamed one.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE EIRemark = 'typed' OR EIFee = 3600")),
                 QStringLiteral("0"));

        // A page opened on no store keeps its own word.
        form.setLines({});
        form.prepareShow();
        QVERIFY(form.txtRNo->text().isEmpty());
        form.txtEIOpenDate->setText(QStringLiteral("2023/05/15"));
        form.txtEIBillDate->setText(QStringLiteral("2023/08/01"));
        form.txtEIPeriod->setText(QStringLiteral("3"));
        form.txtEIFee->setText(QStringLiteral("3000"));
        form.txtFirstAmt->setText(QStringLiteral("2543"));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("請先選擇一個已存檔的客戶"));
        QCOMPARE(QApplication::focusWidget(), form.txtEIBillDate);
        form.hide();
    }

    // After "存檔完成" the page shows the row as stored: the billing date the
    // fee run moved on meanwhile (the save left the date as read), and the
    // terms in the form they were stored in.
    void savedPageShowsStoredTerms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("billedMeanwhile");
        QTest::addColumn<QString>("openTyped"); // "" left as read
        QTest::addColumn<QString>("remarkTyped");
        QTest::addColumn<QString>("openShown");
        QTest::addColumn<QString>("billShown");
        QTest::addColumn<QString>("remarkShown");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            // The clerk changes the remark only. The page still shows 2023/08/01 before the save,
            // so 2023/11/01 can appear in the box only if the page is read again afterwards.
            QTest::newRow(qPrintable(QStringLiteral("%1, billed meanwhile").arg(QLatin1String(name))))
                << kind << true << QString() << "paid by card"
                << "2023/05/15"
                << "2023/11/01"
                << "paid by card";
            // 2023/5/15 passes the box's check unchanged, and the remark has blanks at both ends.
            // The page must show both as stored, padded and trimmed.
            QTest::newRow(qPrintable(QStringLiteral("%1, typed loosely").arg(QLatin1String(name))))
                << kind << false << "2023/5/15"
                << "  paid by card  "
                << "2023/05/15"
                << "2023/08/01"
                << "paid by card";
        }
    }
    // The fee run comes after the page is loaded and before anything is typed, the order in which
    // the page's date goes stale.
    void savedPageShowsStoredTerms()
    {
        QFETCH(int, kind);
        QFETCH(bool, billedMeanwhile);
        QFETCH(QString, openTyped);
        QFETCH(QString, remarkTyped);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = termsStore(f);
        fmMCset form(*f.conn);
        QVERIFY(openTermsPage(form, rno));
        if (billedMeanwhile)
            QVERIFY(billElsewhere(*m_env));
        if (!openTyped.isEmpty()) {
            typeOver(form.txtEIOpenDate, openTyped);
            // Tab leaves the box, so the open date has gone through its check before the save. The
            // remark has no such check and is left by the click on the button.
            QTest::keyClick(form.txtEIOpenDate, Qt::Key_Tab);
        }
        typeOver(form.txtEIRemark, remarkTyped);
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + rno;
        QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("paid by card"));
        QTEST(form.txtEIOpenDate->text(), "openShown");
        QTEST(form.txtEIBillDate->text(), "billShown");
        QTEST(form.txtEIRemark->text(), "remarkShown");
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        form.hide();
    }

    // The clerk typed a billing date over the one read, the other console's
    // fee run moved the stored one on, and the clerk double-clicks "存檔":
    // the first click is refused with the stored date put back in the box,
    // and the rest of the double click does nothing, however late the
    // window system hands it over (a save that waited on the fee run's
    // lock). The refusal stays shown, nothing is written, and the date typed
    // again is saved by the next click.
    void doubleClickOnRefusedSave_data()
    {
        // The interval is read from the platform's settings and not fixed, so the late row is late
        // wherever the test runs: the second click arrives 300 ms beyond the interval, though its
        // own time stamps still lie 80 ms after the first. Telling a double click by the time of
        // arrival would take it for a new click and save over the date just shown.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gap"); // ms between the two clicks
        QTest::addColumn<int>("late"); // ms the second is handed over later than its times say
        for (const auto& [name, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            const QString db = QLatin1String(name);
            QTest::newRow(qPrintable(db + QStringLiteral(", 80 ms"))) << kind << 80 << 0;
            QTest::newRow(qPrintable(db + QStringLiteral(", 250 ms"))) << kind << 250 << 0;
            QTest::newRow(qPrintable(db + QStringLiteral(", 80 ms, handed over late"))) << kind << 80 << interval + 300;
        }
    }
    // The danger is the second click: the first refusal puts 2023/11/01 in the box and makes it
    // the date read, so another save straight after it would succeed and replace the refusal with
    // 存檔完成 before the clerk could read it.
    void doubleClickOnRefusedSave()
    {
        QFETCH(int, kind);
        QFETCH(int, gap);
        QFETCH(int, late);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = termsStore(f);
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + rno;
        fmMCset form(*f.conn);
        QVERIFY(openTermsPage(form, rno));
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/08/01"));
        QVERIFY(billElsewhere(*m_env));

        // The billing date is typed last and its box keeps the focus, so the first click on the
        // button is also what leaves the box and runs its check.
        typeOver(form.txtEIRemark, QStringLiteral("paid by card"));
        typeOver(form.txtEIBillDate, QStringLiteral("20230901"));
        WindowSystemMouse mouse;
        mouse.below = &form;
        // The centre of the button in screen coordinates, kept for the double click and for the
        // single one further down.
        const QPoint save = form.cmdSave->mapToGlobal(form.cmdSave->rect().center());
        mouse.doubleClick(save, gap, QPoint(), late);
        // The assertions have to wait until the second click has been handed over. Checked
        // earlier, they would see the first click's refusal and miss what the second one did.
        QTRY_VERIFY(mouse.secondDone());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("收款日期已被其他人員改為2023/11/01,未存檔"));
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/11/01"));
        QCOMPARE(QApplication::focusWidget(), form.txtEIBillDate);
        QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("x"));
        QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 11, 1), QTime(0, 0)));

        // The clerk types the date again and clicks once.
        QVERIFY(TypeOverAndLeave(form.txtEIBillDate, QStringLiteral("20230901")));
        // A plain press and release after the date was typed anew. It has to count as a click of
        // its own, so the guard against the double click must not swallow it.
        mouse.press(save);
        mouse.release(save);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
        QCOMPARE(f.one(QStringLiteral("SELECT EIRemark") + where), QStringLiteral("paid by card"));
        QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2023, 9, 1), QTime(0, 0)));
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/09/01"));
        // Still the one bill of the fee run: saving terms creates none, and the date the clerk
        // chose has replaced the run's.
        QCOMPARE(f.one(QStringLiteral("SELECT COUNT(*) FROM Bill")), QStringLiteral("1"));
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        form.hide();
    }

    // Leaving the boxes: the open date fills an empty billing date, refused
    // values keep their text and say why.
    void boxChecks()
    {
        // Mostly runs the checks by hand on a window not yet shown and with no lines set, so the
        // page starts with an empty billing date. SQLite is enough, as the rules do not depend on
        // the database.
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        fmMCset form(*f.conn);
        form.txtEIOpenDate->setText(QStringLiteral("20230515"));
        QVERIFY(checkOf(form.txtEIOpenDate)->validate());
        QCOMPARE(form.txtEIOpenDate->text(), QStringLiteral("2023/05/15"));
        // The billing date was empty, so it takes the open date in its finished form, 2023/05/15,
        // and not the digits typed.
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("2023/05/15"));
        form.txtEIBillDate->setText(QStringLiteral("2023-05-15"));
        QVERIFY(!checkOf(form.txtEIBillDate)->validate());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("日期格式錯誤"));
        QCOMPARE(m_env->ui().count(QStringLiteral("beep")), 2);
        form.txtEIFee->setText(QStringLiteral("2.7"));
        QVERIFY(checkOf(form.txtEIFee)->validate());
        QCOMPARE(form.txtEIFee->text(), QStringLiteral("2"));
        form.txtFirstAmt->setText(QStringLiteral("abc"));
        QVERIFY(!checkOf(form.txtFirstAmt)->validate());
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("必需為整數"));
        // The remark is free text and has no check, so there is nothing that could refuse it.
        QVERIFY(!checkOf(form.txtEIRemark));
        // "離開" leaves a refused box without asking again.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.tabPage->setCurrentIndex(1);
        form.txtEIEndDate->setFocus();
        // The bad text must sit in the box that has the focus, because it is the move of the focus
        // to the button that would normally run the check and hold the clerk there.
        QTRY_COMPARE(QApplication::focusWidget(), form.txtEIEndDate);
        form.txtEIEndDate->setText(QStringLiteral("x"));
        // Earlier refusals have beeped already, so the count is noted first and the click on the
        // button must add nothing to it.
        const int beeps = m_env->ui().count(QStringLiteral("beep"));
        QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(m_env->ui().count(QStringLiteral("beep")), beeps);
        // The blank at the start is part of the tab's text.
        QCOMPARE(form.tabPage->tabText(1), QStringLiteral(" 電子發票"));
    }

    // Why a term's box was refused leaves the status line once the box
    // takes a mended value.
    void mendedBoxClearsItsRefusal_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("open date") << "txtEIOpenDate"
                                   << "2023-05-15"
                                   << "20230515"
                                   << "日期格式錯誤";
        QTest::newRow("end date") << "txtEIEndDate"
                                  << "2023/13/01"
                                  << "2023/12/01"
                                  << "日期格式錯誤";
        QTest::newRow("fee") << "txtEIFee"
                             << "abc"
                             << "300"
                             << "必需為整數";
    }
    // Types with real keys and leaves the box each time, as the message is set and removed by the
    // check that runs on leaving.
    void mendedBoxClearsItsRefusal()
    {
        QFETCH(QString, box);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QString, refusal);
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        fmMCset form(*f.conn);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* tabs = form.tabPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(form.tabPage->currentIndex(), 1);
        auto* b = form.findChild<QLineEdit*>(box);
        QVERIFY(b);
        b->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), b);
        // The refusal makes the helper return false; with the mended value it returns true and the
        // status line must be empty, not just different.
        QVERIFY(!TypeOverAndLeave(b, bad));
        QCOMPARE(form.elaMsg->caption(), refusal);
        QVERIFY(TypeOverAndLeave(b, good));
        QCOMPARE(form.elaMsg->caption(), QString());
        form.hide();
    }

    // The e-invoice page, turned to with a click on its tab, shows each of
    // its controls whole, its two buttons where the layout puts them and big
    // enough for their captions.
    void termsPageFits()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        fmMCset form(*f.conn);
        form.setLines({line(rno, QStringLiteral("甲"), QStringLiteral("一店"))});
        form.prepareShow();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* tabs = form.tabPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(form.tabPage->currentIndex(), 1);
        QWidget* page = form.tabPage->currentWidget();
        // The page's corner is mapped to the window, so this compares both rectangles in the
        // window's coordinates and catches a page that sticks out of it.
        QVERIFY(form.rect().contains(QRect(page->mapTo(&form, QPoint(0, 0)), page->size())));
        // Direct children alone are compared, because geometry() is relative to the parent; deeper
        // widgets would be measured against the wrong origin. Controls hidden on purpose are
        // passed over.
        for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isVisibleTo(page))
                QVERIFY2(page->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
        // Positions are given in twips and converted with TwipsToPx, as the layout does. The first
        // button ends at 5985 + 2340 = 8325, which leaves 90 twips before the second at 8415, so
        // they do not overlap.
        const struct {
            QPushButton* button;
            int left;
        } buttons[] = {{form.cmdCalcFirstFee, 5985}, {form.cmdSave, 8415}};
        for (const auto& b : buttons) {
            const QString name = b.button->objectName();
            QCOMPARE(b.button->geometry(), QRect(TwipsToPx(b.left), TwipsToPx(4710), TwipsToPx(2340), TwipsToPx(645)));
            QVERIFY2(page->rect().contains(b.button->geometry()), qPrintable(name));
            QVERIFY2(b.button->width() >= b.button->sizeHint().width(), qPrintable(name));
            QVERIFY2(b.button->height() >= b.button->sizeHint().height(), qPrintable(name));
            const QRect r = b.button->geometry();
            // Asks which control lies two pixels inside the right-hand corners. A neighbour drawn
            // over the button's edge would be found there, although the button's own geometry
            // looked right.
            for (const QPoint& p : {r.topRight() + QPoint(-2, 2), r.bottomRight() + QPoint(-2, -2)})
                QCOMPARE(page->childAt(p), b.button);
        }
        form.hide();
    }

    // The first-period button refuses what its arithmetic cannot hold with
    // the box's message, as the clerk types it.
    void firstPeriodRefusals()
    {
        Fixture f(*m_env, ScratchDb::SQLite);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        fmMCset form(*f.conn);
        form.setLines({line(rno, QStringLiteral("甲"), QStringLiteral("一店"))});
        form.prepareShow();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.tabPage->setCurrentIndex(1);
        auto type = [](QLineEdit* box, const QString& text) {
            // Waiting for the focus here also makes sure that the box typed in before has been
            // left and its check has run. Selecting everything lets the keys replace the text of
            // the previous round.
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            box->selectAll();
            QTest::keyClicks(box, text);
        };
        struct Case {
            QString period, fee, message;
            QLineEdit* focus;
        };
        // In the first case the period alone is out of range. In the second both values pass by
        // themselves, and it is their product that is too large; that is blamed on the fee, so the
        // focus goes to the fee's box.
        for (const Case& c : {Case{"1e30", "3000", "收款月數必需是大於零的整數", form.txtEIPeriod},
                              Case{"120000", "30000000000", "收款金額必需是大於零的整數", form.txtEIFee}}) {
            type(form.txtEIOpenDate, QStringLiteral("2023/05/15"));
            type(form.txtEIPeriod, c.period);
            type(form.txtEIFee, c.fee);
            // The 7 is a marker: if it is still there after the click, the refused calculation has
            // not written anything into the box.
            type(form.txtFirstAmt, QStringLiteral("7"));
            QTest::mouseClick(form.cmdCalcFirstFee, Qt::LeftButton);
            QCOMPARE(form.elaMsg->caption(), c.message);
            QCOMPARE(form.txtFirstAmt->text(), QStringLiteral("7"));
            QTRY_COMPARE(QApplication::focusWidget(), c.focus);
        }
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);
        form.hide();
    }

    // Under a Republic-of-China calendar a picked date is taken as shown and
    // stored as the day it names.
    void rocCalendar_data() { TestDb::addDatabaseRows(); }
    // In this calendar the year is the common one less 1911, so 2024 shows as 113 and 2025 as 114.
    // Showing, checking, calculating and saving must all read the boxes the same way, or the
    // stored date would be centuries off.
    void rocCalendar()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture f(*m_env, kind);
        QVERIFY2(f.ok, qPrintable(m_env->error()));
        // The calendar is a global that the other tests read too, so its value is kept here and
        // put back at the end.
        const QString saved = gCalendar;
        gCalendar = QStringLiteral("CC/MM/DD");
        const QString rno = f.store(QStringLiteral("甲"), QStringLiteral("一店"));
        fmMCset form(*f.conn);
        form.setLines({line(rno, QStringLiteral("甲"), QStringLiteral("一店"))});
        form.prepareShow();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.tabPage->setCurrentIndex(1);
        for (QLineEdit* box : {form.txtEIPeriod, form.txtEIFee})
            box->setText(QStringLiteral("3"));
        // The two answers are used up in the order given: the first picker opened gets 2024/05/01
        // for the open date, the second 2025/01/31 for the end date.
        m_env->ui().answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 5, 1)}});
        m_env->ui().answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2025, 1, 31)}});
        auto pick = [](QLineEdit* box) {
            // The double click opens the date picker, which the scripted answer closes. Tab then
            // has to get away from the box, which it can only do if the box's own check accepts
            // the text the picker put in.
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            QTest::mouseDClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != box);
        };
        pick(form.txtEIOpenDate);
        QCOMPARE(form.txtEIOpenDate->text(), QStringLiteral("113/05/01"));
        // The billing date was empty and was filled from the open date, in the same calendar.
        QCOMPARE(form.txtEIBillDate->text(), QStringLiteral("113/05/01"));
        pick(form.txtEIEndDate);
        QCOMPARE(form.txtEIEndDate->text(), QStringLiteral("114/01/31"));
        QCOMPARE(form.elaMsg->caption(), QString());
        QTest::mouseClick(form.cmdCalcFirstFee, Qt::LeftButton);
        // 113/05/01 is the first of a month, so the whole fee of 3 is due. Reading the text as a
        // date of the year 113 would still have to give this, so the stored dates below are the
        // stricter test.
        QCOMPARE(form.txtFirstAmt->text(), QStringLiteral("3"));
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        QCOMPARE(form.elaMsg->caption(), QStringLiteral("存檔完成"));
        const QString where = QStringLiteral(" FROM CustData WHERE RNo = ") + rno;
        // The database holds the common calendar's dates, whatever the boxes show.
        QCOMPARE(f.when(QStringLiteral("SELECT EIOpenDate") + where), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        QCOMPARE(f.when(QStringLiteral("SELECT EIBillDate") + where), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        QCOMPARE(f.when(QStringLiteral("SELECT EIEndDate") + where), QDateTime(QDate(2025, 1, 31), QTime(0, 0)));
        form.hide();
        gCalendar = saved;
    }

    void opener()
    {
        // The register of openers is shared by the program, so it is emptied first to make sure
        // that the entry found comes from registerOpeners, and emptied again so that nothing stays
        // behind for later tests.
        FormOpeners::clear();
        Contracts::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmMCset.ShowForm")));
        FormOpeners::clear();
    }
};

// Creates the QApplication the widgets and the focus checks need, and runs the class's slots. The
// moc file is included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestMCset)
#include "tst_mcset.moc"
