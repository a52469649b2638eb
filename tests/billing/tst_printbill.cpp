// The one-off payment slip form: its checks and defaults by tables; on
// SQLite and PostgreSQL the opening from the register and the back office,
// the save with its refusals and notices, and offscreen from the opening to
// the slip in the preview.
#include "TestEnv.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/BillingOpeners.h"
#include "billing/PrintBillRules.h"
#include "billing/fmPrintBill.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Opens a scratch central database of the given kind and sets the globals the form works with. A
// test declares its form after the Fixture, so the form is destroyed while the connection it was
// given still exists. Keep that order in new tests.
struct Fixture {
    TestEnv env;
    bool ok = false;
    explicit Fixture(int kind)
    {
        // When the database does not open, ok stays false and the constructor still finishes, so a
        // test checks ok, with env.error() as its message, before it uses conn().
        ok = env.openCentral(ScratchDb::Kind(kind));
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
    }
    DbConnection& conn() { return *env.central(); }
    // QVERIFY2 returns from this helper alone. A failing statement marks the test failed, but the
    // calling test runs on with its next line.
    void exec(const QString& sql) { QVERIFY2(conn().execute(sql), qPrintable(sql)); }
    void store(const QString& corp, const QString& cust, const QString& receiver, const QString& custNo)
    {
        // The address here is 台北市, while backOffice() stores 新北市, so a test can tell from the
        // address box which of the two was read. The four values go through one arg() call, which
        // replaces all markers in a single pass, so a percent sign inside a value is not taken for
        // a marker.
        exec(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, MailReceiver, Zip, BillAddr1, "
                            "BillAddr2, CustTitle, CustNo) VALUES (%1, %2, 1, %3, '104', '台北市', '民生東路1號', "
                            "'抬頭', %4)")
                 .arg(Quot(corp), Quot(cust), Quot(receiver), Quot(custNo)));
    }
    // The back office: the central database itself, with a customer table.
    void backOffice(const QString& custNo)
    {
        exec(QStringLiteral("CREATE TABLE cust (custno varchar(20), BillAddr1 varchar(100), BillAddr2 "
                            "varchar(100), Zip varchar(10))"));
        exec(QStringLiteral("INSERT INTO cust VALUES (%1, '新北市', '中正路9號', '220')").arg(Quot(custNo)));
        // The setting names the central database's own connection text, so the form finds the cust
        // table made above without a second database. It outlives the Fixture; cleanup() takes it
        // back.
        UserSettings::setText(UserSettings::kGAVODB, env.centralConnText());
    }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql); }
};

// Sets just the amount and the operator. The other fields SaveBill needs, such as the store, the
// month and the due date, must already be in the boxes from loadByCust.
void fill(fmPrintBill& f, const QString& amount)
{
    f.txtPayAmt->setText(amount);
    f.txtUserID->setText(QStringLiteral("amy"));
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot of the same name ending
// in _data where there is one. Each test builds its own Fixture, so no bill or store carries over
// from one to the next.
class TstPrintBill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one. Without it a later test
    // such as printToPreview, which expects the register's address, would still be sent to the
    // database of an earlier one.
    void cleanup() { UserSettings::setText(UserSettings::kGAVODB, QString()); }

    void leaveChecks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // The limit itself is allowed: 20000 passes, with or without the separator, and 20001 is
        // the first whole amount refused.
        QTest::newRow("amount 20000") << "amount"
                                      << "20000"
                                      << "";
        QTest::newRow("amount 20,000") << "amount"
                                       << "20,000"
                                       << "";
        QTest::newRow("amount 20001") << "amount"
                                      << "20001"
                                      << "繳費金額不可超過2萬元";
        QTest::newRow("amount 12.001") << "amount"
                                       << "12.001"
                                       << "繳費金額不有含有小數";
        // The fraction is looked for before the limit and before any rounding. Rounded to
        // hundredths, 20000.004 would become 20000.00 and pass, and 12.001 would become 12.00;
        // both must be refused. The next row shows that decimals which are all zero are no
        // fraction.
        QTest::newRow("amount 20000.004") << "amount"
                                          << "20000.004"
                                          << "繳費金額不有含有小數";
        QTest::newRow("amount 20000.000") << "amount"
                                          << "20000.000"
                                          << "";
        // Counted in hundredths this amount is about 1.23e19, past the signed 64-bit limit of
        // about 9.22e18. It must get the refusal for the limit and not wrap round to some small or
        // negative value.
        QTest::newRow("amount eighteen digits") << "amount"
                                                << "123456789012345678"
                                                << "繳費金額不可超過2萬元";
        // 0.5 is above zero but not whole, so it gets the message about fractions. -0 has no
        // fraction and gets the one about being greater than zero, like 0 and -5.
        QTest::newRow("amount 0.5") << "amount"
                                    << "0.5"
                                    << "繳費金額不有含有小數";
        QTest::newRow("amount -0") << "amount"
                                   << "-0"
                                   << "繳費金額必需大於零";
        QTest::newRow("amount 12.5") << "amount"
                                     << "12.5"
                                     << "繳費金額不有含有小數";
        QTest::newRow("amount 0") << "amount"
                                  << "0"
                                  << "繳費金額必需大於零";
        QTest::newRow("amount -5") << "amount"
                                   << "-5"
                                   << "繳費金額必需大於零";
        QTest::newRow("amount letters") << "amount"
                                        << "abc"
                                        << "繳費金額必需為數字";
        // An empty box may be left. A missing amount is refused only at the save, as the amount
        // row of saveChecks shows.
        QTest::newRow("amount empty") << "amount"
                                      << ""
                                      << "";
        // The month is checked in three steps, each with its own message: six characters first
        // (20241 fails), then digits only (2024AB fails), then a month from 01 to 12 (202413 and
        // 202400 fail).
        QTest::newRow("month 202413") << "monthB"
                                      << "202413"
                                      << "帳單年月(起)格式錯誤";
        QTest::newRow("month five digits") << "monthB"
                                           << "20241"
                                           << "帳單年月(起)應為6碼(YYYYMM)";
        QTest::newRow("month letters") << "monthB"
                                       << "2024AB"
                                       << "帳單年月(起)應為6碼數字(YYYYMM)";
        QTest::newRow("month ok") << "monthB"
                                  << "202412"
                                  << "";
        // The first and the last month share one check. Its second argument picks the word in the
        // message, 起 or 迄, so this row also proves that the flag is passed on.
        QTest::newRow("end month 202400") << "monthE"
                                          << "202400"
                                          << "帳單年月(迄)格式錯誤";
        QTest::newRow("zip six digits") << "zip"
                                        << "123456"
                                        << "郵遞區號不得超過5碼";
        QTest::newRow("zip letter") << "zip"
                                    << "10A"
                                    << "郵遞區號必需為數字";
        QTest::newRow("zip ok") << "zip"
                                << "10491"
                                << "";
        // The day compared with is 2025/03/10, given by leaveChecks(), so these rows do not age.
        // The day itself is still allowed; the day before is the first one refused.
        QTest::newRow("due today") << "due"
                                   << "2025/03/10"
                                   << "";
        QTest::newRow("due yesterday") << "due"
                                       << "2025/03/09"
                                       << "繳費期限不得早於今天";
        QTest::newRow("due five digits") << "due"
                                         << "20250"
                                         << "繳費期限格式錯誤";
        // Eight digits without slashes are a valid way to write the date. amountsAndDefaults
        // checks the form with slashes that comes back for the box.
        QTest::newRow("due eight digits") << "due"
                                          << "20250410"
                                          << "";
    }
    void leaveChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QString got;
        // The box column picks the rule to call. A row with a name not listed here falls through
        // to the due date check, so a new kind of box needs its own branch.
        if (box == "amount")
            got = PrintBillRules::checkPayAmt(text);
        else if (box == "monthB" || box == "monthE")
            got = PrintBillRules::checkMonth(text, box == "monthE");
        else if (box == "zip")
            got = PrintBillRules::checkZip(text);
        else
            got = PrintBillRules::checkDueDate(text, QDate(2025, 3, 10), nullptr);
        // An empty text means the value is accepted; anything else is the exact message for the
        // clerk.
        QCOMPARE(got, refusal);
    }

    void amountsAndDefaults()
    {
        QCOMPARE(PrintBillRules::amountOf(QStringLiteral("1,000")), Money(1000));
        QCOMPARE(PrintBillRules::amountOf(QString()), Money(0));
        QString shown;
        // With an accepted date the last argument receives the text to show, here 20250410 turned
        // into 2025/04/10. leaveChecks() passes nullptr there, so the argument is optional.
        QCOMPARE(PrintBillRules::checkDueDate(QStringLiteral("20250410"), QDate(2025, 3, 10), &shown), QString());
        QCOMPARE(shown, QStringLiteral("2025/04/10"));
        // The default is the 15th of the following month, whatever today's day is. January 31
        // gives February 15, although February has no 31st, and a day in December moves on into
        // the next year.
        QCOMPARE(PrintBillRules::defaultDueDate(QDate(2025, 1, 31)), QStringLiteral("2025/02/15"));
        QCOMPARE(PrintBillRules::defaultDueDate(QDate(2024, 12, 5)), QStringLiteral("2025/01/15"));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("company") << "corp"
                                 << "請輸入客戶名稱";
        QTest::newRow("month") << "month"
                               << "請輸入帳單年月(起)";
        QTest::newRow("amount") << "amount"
                                << "請輸入繳費金額";
        QTest::newRow("due date") << "due"
                                  << "請輸入繳費期限";
        QTest::newRow("operator") << "user"
                                  << "請輸入開單人員";
        QTest::newRow("store may be empty") << "cust"
                                            << "";
    }
    void saveChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        // The entry starts out complete, and the branches below spoil one field for each row. The
        // refusal can then come only from that field, and no row depends on the order in which the
        // fields are checked.
        PrintBillRules::Entry e;
        e.corpName = "大同";
        e.custName = "中山店";
        e.billMonthB = "202503";
        e.payAmt = "1,200";
        e.dueDate = "2025/04/15";
        e.userID = " amy ";
        if (field == "corp")
            e.corpName = "  ";
        else if (field == "month")
            e.billMonthB.clear();
        else if (field == "amount")
            e.payAmt.clear();
        else if (field == "due")
            e.dueDate.clear();
        else if (field == "user")
            e.userID.clear();
        else
            e.custName.clear();
        const BillRec r = PrintBillRules::recordOf(e);
        QCOMPARE(PrintBillRules::saveCheck(r), refusal);
        // Only the row without a refusal goes on to the values: recordOf must have read 1,200 as
        // 1200 and cut the blanks from " amy ".
        if (refusal.isEmpty()) {
            QCOMPARE(r.PayAmt, Money(1200));
            QCOMPARE(r.UserID, QStringLiteral("amy"));
        }
    }

    // Opened again after 離開 pressed with Enter, the form starts on its
    // first field: the keys typed go into the company box, and Enter moves
    // on instead of closing the form.
    void openedAgainStartsOnItsFirstField()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.store("大同", "中山店", "王小姐", "C001");
        fmPrintBill f(fx.conn());
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        // Opened from the console's window, which is in front again after.
        QWidget console;
        console.show();
        QVERIFY(QTest::qWaitForWindowActive(&console));
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The window system delivers focus through events, so it may arrive after show() has
        // returned. The QTRY form keeps the event loop running until it does or the time is up.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtCorpName));
        // The 40 steps are a bound: if Tab never reaches the button, the loop ends and the
        // comparison below fails, where an open loop would hang the run.
        for (int i = 0; i < 40 && QApplication::focusWidget() != f.cmdCancel; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cmdCancel));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.isHidden());
        // Another window has to be active in between, or the second opening would not be a fresh
        // activation of the form.
        console.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&console));

        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtCorpName));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        // The box held 大同 after the load. That it now reads X alone, and not 大同X, shows that the
        // old text was selected when the focus came, so the first key replaced it.
        QCOMPARE(f.txtCorpName->text(), QStringLiteral("X"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtCustName));
        QVERIFY(f.isVisible());
    }

    void openAndSave_data() { TestDb::addDatabaseRows(); }
    void openAndSave()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        // The receiver is blanks alone, which must count as no receiver: the contact box then
        // shows 店長 further down. The second store has a real name, so the two cases can be told
        // apart.
        fx.store("大同", "中山店", "  ", "C001");
        fx.store("大同", "信義店", "王小姐", "C002");
        fx.backOffice("C001");
        SetOperatorName(QStringLiteral("amy"));

        fmPrintBill f(fx.conn());
        // A fixed today makes the values derived from it checkable: month 202501, due date
        // 2025/02/15, and a bill number that starts with 20250131.
        f.setToday(QDate(2025, 1, 31));
        QVERIFY(!f.loadByCust(QStringLiteral("大同"), QString()));
        QVERIFY(!f.loadByCust(QStringLiteral("大同"), QStringLiteral("無此店")));
        // Two loads have failed, but there is one notice. An empty store name fails silently; a
        // name that is not in the register is reported.
        QCOMPARE(fx.env.ui().count("frmSure"), 1);
        QCOMPARE(fx.env.ui().requestsOf("frmSure").first().args.value("msg").toString(),
                 QStringLiteral("無法找到此客戶的資料:大同-無此店"));

        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        QCOMPARE(f.txtContact->text(), QStringLiteral("店長"));
        QCOMPARE(f.txtBillAddr1->text(), QStringLiteral("新北市")); // the back office first
        QCOMPARE(f.txtZIP->text(), QStringLiteral("220"));
        QCOMPARE(f.txtCustTitle->text(), QStringLiteral("抬頭"));
        QCOMPARE(f.txtBillMonthB->text(), QStringLiteral("202501"));
        QCOMPARE(f.txtDueDate->text(), QStringLiteral("2025/02/15"));
        QCOMPARE(f.txtUserID->text(), QStringLiteral("amy"));
        QCOMPARE(f.txtPayDetail[0]->text(), QStringLiteral("POS系統維修費用"));
        QCOMPARE(f.mvCustNo, QStringLiteral("C001"));

        // The operator's edits of the address do not reach the slip: the back office's do.
        f.txtBillAddr1->setText(QStringLiteral("改過"));
        f.txtPayAmt->setText(QStringLiteral("1,000"));
        // SaveBill fills this record, barcodes and bill number included, so the stored row can be
        // compared with what the caller was given.
        BillRec r;
        QVERIFY(f.SaveBill(r));
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("1"));
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1000"));
        QCOMPARE(fx.one("select billflag from bill"), QStringLiteral("未收"));
        QCOMPARE(fx.one("select billaddr1 from bill"), QStringLiteral("新北市"));
        QCOMPARE(fx.one("select custno from bill"), QStringLiteral("C001"));
        QCOMPARE(fx.one("select barcode3 from bill"), r.BarCode3);
        QVERIFY(r.BillNo.startsWith(QStringLiteral("20250131A0")));
        // The customer number is emptied by a save. The form holds a number only between a load
        // and the save that uses it, so each further bill here starts with another loadByCust.
        QVERIFY(f.mvCustNo.isEmpty());

        // After a pick of another store the number follows the boxes.
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        // The answer has to be queued before the double click, because the handler asks for the
        // pick and uses it within the same call.
        fx.env.ui().answer("frmCombo", true, {{"item", "信義店"}});
        f.txtCustName_DblClick();
        QCOMPARE(f.txtCustName->text(), QStringLiteral("信義店"));
        QCOMPARE(f.txtContact->text(), QStringLiteral("王小姐"));
        fill(f, QStringLiteral("500"));
        QVERIFY(f.SaveBill(r));
        // The amount of 500 singles out the second bill; the first one was stored with 1000.
        QCOMPARE(fx.one("select custno from bill where payamt = 500"), QStringLiteral("C002"));

        // Refusals: the status line, and nothing stored.
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        f.txtUserID->clear();
        f.txtPayAmt->setText(QStringLiteral("800"));
        QVERIFY(!f.SaveBill(r));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("請輸入開單人員"));
        // A barcode refusal is a notice; the entries stay for correction.
        fill(f, QStringLiteral("1000000000"));
        // Drops the requests recorded so far, so that value(0) below is the notice of this save
        // and not the one about the store that was not found.
        fx.env.ui().clear();
        QVERIFY(!f.SaveBill(r));
        QCOMPARE(fx.env.ui().requestsOf("frmSure").value(0).args.value("msg").toString(),
                 QStringLiteral("產生超商條碼錯誤"));
        QCOMPARE(f.txtPayAmt->text(), QStringLiteral("1000000000"));
        // Still the two bills stored above: neither of the refused saves left a row behind.
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("2"));
    }

    // The form read the store's names when it opened; another console
    // renamed or deleted the store before 列印, or the clerk typed a company
    // no store has: no bill is stored under those names, the notice names
    // them, and the form keeps what was typed.
    void storeGoneBeforePrint_data()
    {
        QTest::addColumn<int>("kind");
        // A row holds SQL or a company name, and the test tells them apart by a blank. A company
        // name used here must therefore contain none, and a statement must have no semicolon
        // inside a value, since the text is split there.
        QTest::addColumn<QString>("meanwhile"); // the other console's statement, or the company typed
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: renamed", db)
                << kind << QStringLiteral("UPDATE CustData SET CustName = '中山二店' WHERE CustName = '中山店'");
            QTest::addRow("%s: deleted", db)
                << kind << QStringLiteral("DELETE FROM CustData WHERE CustName = '中山店'");
            QTest::addRow("%s: a company no store has, typed", db) << kind << QStringLiteral("大同二");
            // In this row and the next the name 中山店 exists again at print time but belongs to
            // another store, C002 or C777 instead of C001. Looking the name up again would find a
            // store, so the bill must be refused on more than a missing name.
            QTest::addRow("%s: its name given to another store", db)
                << kind
                << QStringLiteral("UPDATE CustData SET CustName = '中山二店' WHERE CustName = '中山店';"
                                  "UPDATE CustData SET CustName = '中山店' WHERE CustName = '民生店'");
            QTest::addRow("%s: a new store under its name", db)
                << kind
                << QStringLiteral("UPDATE CustData SET CustName = '中山二店' WHERE CustName = '中山店';"
                                  "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo) "
                                  "VALUES ('大同', '中山店', 3, 'C777')");
        }
    }
    void storeGoneBeforePrint()
    {
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.store("大同", "中山店", "陳先生", "C001");
        fx.store("大同", "民生店", "林小姐", "C002");
        fmPrintBill f(fx.conn());
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QString corp = QStringLiteral("大同");
        if (meanwhile.contains(QLatin1Char(' '))) {
            for (const QString& sql : meanwhile.split(QLatin1Char(';')))
                fx.exec(sql);
        } else {
            // The notice has to name the company as typed, so the expected text follows the box.
            corp = meanwhile;
            f.txtCorpName->setText(corp);
        }
        fill(f, QStringLiteral("1200"));
        fx.env.ui().clear();
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(fx.env.ui().requestsOf("frmSure").value(0).args.value("msg").toString(),
                 BillSlip::StoreGoneMessage(corp, QStringLiteral("中山店"),
                                            QStringLiteral("請確認客戶名稱或重新開啟此視窗")));
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("0"));
        QVERIFY(f.isVisible());
        // Printing must hand the form back enabled after a refusal too, or the clerk could not
        // correct the names and try again.
        QVERIFY(f.isEnabled());
        QCOMPARE(f.txtPayAmt->text(), QStringLiteral("1200"));
        QCOMPARE(f.txtCorpName->text(), corp);
        f.hide();
    }

    // The clerk typed the name of another store than the form's own, and
    // another console swapped that name with a third store's while 列印 ran
    // (here as the back office is asked for the address, between the first
    // look and the insert): the bill carries the customer number of the
    // store it is filed for, read under the hold, never the number the name
    // had before.
    void typedStoreTakesItsNumberUnderTheHold()
    {
        // The swap is driven by a PL/pgSQL function inside a view, which SQLite does not have.
        TOV_REQUIRE_PG();
        Fixture fx(ScratchDb::PostgreSQL);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.store("大同", "中山店", "陳先生", "C001");
        fx.store("大同", "S2", "王小姐", "C002");
        fx.store("大同", "S3", "林小姐", "C003");
        // The back office's customer table, read through a view whose first
        // read commits the other console's swap.
        fx.exec(QStringLiteral("CREATE TABLE cust_rows (custno varchar(20), BillAddr1 varchar(100), BillAddr2 "
                               "varchar(100), Zip varchar(10))"));
        // The back office knows C002 alone, the number S2 has when the print begins, so the lookup
        // before the swap finds a row.
        fx.exec(QStringLiteral("INSERT INTO cust_rows VALUES ('C002', '新北市', '中正路9號', '220')"));
        // A row in this table marks the swap as done. Without it a second read of the view would
        // swap the names again and put them back.
        fx.exec(QStringLiteral("CREATE TABLE swapped (n int)"));
        // The swap goes through the spare name x so that the two stores never share a name: S2
        // becomes x, S3 becomes S2, x becomes S3. Afterwards S2 is the store numbered C003 and S3
        // the one numbered C002.
        fx.exec(QStringLiteral("CREATE FUNCTION swap_once() RETURNS int LANGUAGE plpgsql AS $$ BEGIN "
                               "IF NOT EXISTS (SELECT 1 FROM swapped) THEN INSERT INTO swapped VALUES (1); "
                               "UPDATE CustData SET CustName = 'x' WHERE CustName = 'S2'; "
                               "UPDATE CustData SET CustName = 'S2' WHERE CustName = 'S3'; "
                               "UPDATE CustData SET CustName = 'S3' WHERE CustName = 'x'; END IF; RETURN 1; END $$"));
        fx.exec(QStringLiteral("CREATE VIEW cust AS SELECT c.* FROM cust_rows c, (SELECT swap_once() AS s) w"));
        // The form reaches the back office through this text, over a connection other than the one
        // it was given, which is how the swap can commit while the print is under way.
        UserSettings::setText(UserSettings::kGAVODB, fx.env.centralConnText());
        SetOperatorName(QStringLiteral("amy"));

        fmPrintBill f(fx.conn());
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.txtCustName, Qt::LeftButton);
        // Selects the whole name, so the keys that follow replace 中山店 and are not added to it.
        QTest::keyClick(f.txtCustName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.txtCustName, QStringLiteral("S2"));
        fill(f, QStringLiteral("1200"));
        frmVSPBlank* preview = f.printSlip();
        QVERIFY(preview);
        delete preview;
        // Proves that the swap took place. If the view were never read, the next check would fail
        // as well, but for a reason that has nothing to do with the hold.
        QCOMPARE(fx.one("select count(*) from swapped"), QStringLiteral("1"));
        // S2/C002 here would mean that the number from the first look was kept; C001 would mean
        // that the number of the store the form was opened with was used.
        QCOMPARE(fx.one("select custname || '/' || custno from bill"), QStringLiteral("S2/C003"));
        // The number is the store's that holds the bill's names.
        QCOMPARE(fx.one("select count(*) from bill b, custdata d where d.corpname = b.corpname "
                        "and d.custname = b.custname and d.custno = b.custno"),
                 QStringLiteral("1"));
        f.hide();
    }

    void printToPreview()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        // This store has no customer number and no back office is set, so the slip must come out
        // from the register's data alone.
        fx.store("大同", "中山店", "陳先生", "");
        fmPrintBill f(fx.conn());
        QVERIFY(f.loadByCust(QStringLiteral("大同"), QStringLiteral("中山店")));
        QCOMPARE(f.txtContact->text(), QStringLiteral("陳先生"));
        QCOMPARE(f.txtBillAddr1->text(), QStringLiteral("台北市")); // no back office
        fill(f, QStringLiteral("1200"));
        // A successful print returns the preview window, which the test deletes itself; a refused
        // one returns null, as the end of this test shows.
        frmVSPBlank* preview = f.printSlip();
        QVERIFY(preview);
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成"));
        QVERIFY(f.isEnabled());
        QCOMPARE(preview->vsp->PageCount(), 1);
        const QString billNo = fx.one("select billno from bill");
        QVERIFY(preview->vsp->findText(1, QStringLiteral("繳費單號:") + billNo));
        QVERIFY(preview->vsp->findText(1, QStringLiteral("應繳金額:1,200元整")));
        QCOMPARE(fx.env.ui().count("frmSure"), 0); // the bars need no font
        delete preview;

        // A refused save prints nothing and leaves the form usable.
        f.txtPayAmt->clear();
        QVERIFY(!f.printSlip());
        QVERIFY(f.isEnabled());
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("請輸入繳費金額"));
    }

    void fieldChecksKeepTheBox()
    {
        Fixture fx(ScratchDb::SQLite);
        fmPrintBill f(fx.conn());
        f.setToday(QDate::currentDate());
        // Each checked box carries its FieldCheck as a child object. Calling validate() on it runs
        // the leave check directly, so the form need not be shown and no focus has to move.
        auto check = [](QLineEdit* b) { return b->findChild<FieldCheck*>(); };
        f.txtPayAmt->setText(QStringLiteral("20001"));
        QVERIFY(!check(f.txtPayAmt)->validate());
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("繳費金額不可超過2萬元"));
        f.txtDueDate->setText(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        // An accepted date is also rewritten in the box: eight digits go in and the form with
        // slashes comes out. Today's date is the earliest one the check takes.
        QVERIFY(check(f.txtDueDate)->validate());
        QCOMPARE(f.txtDueDate->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    }

    // Why a box's value was refused leaves the status line once the box
    // takes a mended value.
    void mendedBoxClearsItsRefusal_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("refusal");
        // The good due date has to be today or later on whatever day the test runs, so it is
        // worked out here and not written as a fixed text.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QTest::newRow("amount") << "txtPayAmt"
                                << "20001"
                                << "200"
                                << "繳費金額不可超過2萬元";
        QTest::newRow("first month") << "txtBillMonthB"
                                     << "202413"
                                     << "202412"
                                     << "帳單年月(起)格式錯誤";
        QTest::newRow("zip") << "txtZIP"
                             << "10A"
                             << "10491"
                             << "郵遞區號必需為數字";
        QTest::newRow("due date") << "txtDueDate"
                                  << "20250" << today << "繳費期限格式錯誤";
    }
    void mendedBoxClearsItsRefusal()
    {
        QFETCH(QString, box);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QString, refusal);
        Fixture fx(ScratchDb::SQLite);
        fmPrintBill f(fx.conn());
        f.setToday(QDate::currentDate());
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The box column holds the object name of the widget, so renaming a box in the form makes
        // this lookup fail.
        auto* b = f.findChild<QLineEdit*>(box);
        QVERIFY(b);
        b->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), b);
        // The refused value holds the focus in the box, so the good value below is typed into that
        // same box without focusing it again.
        QVERIFY(!TypeOverAndLeave(b, bad));
        QCOMPARE(f.elaMsg->caption(), refusal);
        QVERIFY(TypeOverAndLeave(b, good));
        QCOMPARE(f.elaMsg->caption(), QString());
    }

    void opener()
    {
        Fixture fx(ScratchDb::SQLite);
        gConn = &fx.conn();
        // The table of openers is shared by the whole process. It is emptied before and after, so
        // that has() proves this registration and nothing is left for other code.
        FormOpeners::clear();
        Billing::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmPrintBill.ShowByCust")));
        // An empty store shows nothing and says nothing, and the form is there.
        UiRequest req{QStringLiteral("openForm"), {{"form", "fmPrintBill.ShowByCust"}}};
        QVERIFY(FormOpeners::serve(req).ok);
        QCOMPARE(fx.env.ui().count("frmSure"), 0);
        // The opener made the shared window on the Fixture's connection, so it has to go before fx
        // does at the end of this function.
        delete fmPrintBill::instance();
        FormOpeners::clear();
    }
};

// Supplies main() with a QApplication. The moc file is included below it because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPrintBill)
#include "tst_printbill.moc"
