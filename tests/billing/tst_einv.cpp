// The e-invoice service fee: the next billing date, proration and list rows
// by tables; on SQLite and PostgreSQL the listing of due stores, the runs
// (bill and advance in one transaction, a second console billing nothing
// twice, no bill for a store renamed since the listing) and the collection
// lists.
#include "HeldTransaction.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/EInvData.h"
#include "billing/EInvRules.h"
#include "billing/fmQueryBill.h"
#include "console/RegisterEdits.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace EInvRules;

namespace {

struct Fixture {
    TestEnv env;
    bool ok = false;
    std::unique_ptr<fmQueryBill> form;
    explicit Fixture(int kind)
    {
        ok = env.openCentral(ScratchDb::Kind(kind));
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        if (ok) {
            form = std::make_unique<fmQueryBill>(conn());
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            form->setToday(QDate(2024, 5, 20));
        }
    }
    DbConnection& conn() { return *env.central(); }
    void exec(const QString& sql) { QVERIFY2(conn().execute(sql), qPrintable(sql)); }
    // A subscribing store; an empty date is NULL.
    void store(const QString& corp, const QString& cust, const QString& open, const QString& bill, int period, int fee,
               const QString& firstFee, const QString& end = QString(), const QString& custNo = QString())
    {
        auto date = [](const QString& d) { return d.isEmpty() ? QStringLiteral("NULL") : QuotDate(d); };
        exec(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, EIOpenDate, EIBillDate, EIPeriod, "
                            "EIFee, EIFirstFee, EIEndDate, CustTitle, Zip, BillAddr1, BillAddr2, CustNo) VALUES (%1, "
                            "%2, 1, %3, %4, %5, %6, %7, %8, '抬頭', '104', '台北市', '一段', %9)")
                 .arg(Quot(corp), Quot(cust), date(open), date(bill))
                 .arg(period)
                 .arg(fee)
                 .arg(firstFee.isEmpty() ? QStringLiteral("NULL") : firstFee, date(end), Quot(custNo)));
    }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql, QStringLiteral("<null>")); }
    QString day(const QString& sql)
    {
        RecordSet rs = conn().query(sql);
        QDateTime dt;
        return rs.isOpen() && !rs.eof() && ReadsAsDate(rs.value(0), &dt) ? dayText(dt.date()) : QStringLiteral("-");
    }
    void range(const QString& from, const QString& to)
    {
        form->txtBillDateB[0]->setText(from);
        form->txtBillDateE[0]->setText(to);
    }
    // The form shown, its e-invoice page turned to by a click on its tab,
    // the stores due from..to listed with " 查詢".
    void listOnEInvoicePage(const QString& from, const QString& to)
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* tabs = form->tagPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(form->tagPage->currentIndex(), 1);
        range(from, to);
        QTest::mouseClick(form->txtQueryEI, Qt::LeftButton);
    }
    QStringList listed()
    {
        QStringList out;
        for (int r = 1; r < form->einv().rows(); ++r)
            out << form->einv().textMatrix(r, ColCustName);
        return out;
    }
};

// The sessions of the connection's database that wait for a lock (pg_locks);
// -1 when that cannot be read.
int sessionsWaiting(DbConnection& watcher)
{
    bool number = false;
    const int n = TestDb::firstText(watcher,
                                    QStringLiteral("SELECT COUNT(DISTINCT l.pid) FROM pg_locks l JOIN "
                                                   "pg_stat_activity a ON a.pid = l.pid WHERE NOT l.granted "
                                                   "AND a.datname = current_database()"))
                      .toInt(&number);
    return number ? n : -1;
}

// Waits until a session of the database waits for a lock, or until the cap,
// far above any stall of a loaded machine, has passed; false then.
bool untilASessionWaits(DbConnection& watcher)
{
    for (QDeadlineTimer cap(120000); !cap.hasExpired(); QThread::msleep(20))
        if (sessionsWaiting(watcher) > 0)
            return true;
    return false;
}

// Another console renaming a company for all of its stores (PostgreSQL), on
// a thread and connections of its own, with the statements the console's
// rename sends, in one transaction: the company table's lock and the check
// of the new name, then the renames. It starts once a session of the
// database waits for a lock (startWhenASessionWaits), or at once; in the
// latter case it stops after the lock and the check (held()) until a
// session waits for a lock, as a rename caught between its statements.
class OtherRename {
public:
    OtherRename(const QString& connText, const QString& oldCorp, const QString& newCorp, bool startWhenASessionWaits)
        : m_thread([=, this] { run(connText, oldCorp, newCorp, startWhenASessionWaits); })
    {
    }
    ~OtherRename() { finish(); }
    bool held() const { return m_held; }
    bool done() const { return m_done; }
    // Waits for the thread; true when the rename committed, else error() says why.
    bool finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_committed;
    }
    QString error() const { return m_error; }

private:
    void run(const QString& connText, const QString& oldCorp, const QString& newCorp, bool startWhenASessionWaits)
    {
        {
            DbConnection renamer, watcher;
            renamer.setConnectionString(connText);
            watcher.setConnectionString(connText);
            renamer.dialect().dbType = QStringLiteral("PG_SQL");
            if (!renamer.open() || !watcher.open())
                m_error = Err().description;
            else if (startWhenASessionWaits && !untilASessionWaits(watcher))
                m_error = QStringLiteral("no session came to wait for a lock");
            else
                rename(renamer, watcher, oldCorp, newCorp, !startWhenASessionWaits);
        }
        m_done = true;
    }
    void rename(DbConnection& renamer, DbConnection& watcher, const QString& oldCorp, const QString& newCorp,
                bool stopAfterTheLock)
    {
        const auto failed = [&](const QString& sql) {
            m_error = sql + QStringLiteral(": ") + Err().description;
            renamer.rollback();
        };
        if (!renamer.beginTransaction())
            return failed(QStringLiteral("BEGIN"));
        const QStringList check = RegisterEdits::SQL_CorpExistsHeld(newCorp, renamer.dialect());
        for (qsizetype i = 0; i + 1 < check.size(); ++i)
            if (!renamer.execute(check[i]))
                return failed(check[i]);
        RecordSet taken = renamer.query(check.last());
        if (!taken.isOpen() || !taken.eof())
            return failed(check.last());
        taken.close();
        m_held = true;
        if (stopAfterTheLock && !untilASessionWaits(watcher))
            return failed(QStringLiteral("no session came to wait for the rename's lock"));
        for (const QString& sql : RegisterEdits::SQL_UpdateCorpName(oldCorp, newCorp, QString()))
            if (!renamer.execute(sql))
                return failed(sql);
        m_committed = renamer.commit();
        if (!m_committed)
            m_error = Err().description;
    }
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_done{false};
    bool m_committed = false;
    QString m_error;
    std::thread m_thread;
};

} // namespace

class TstEInv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UserSettings::setText(UserSettings::kGAVODB, QString()); }

    void nextDates_data()
    {
        QTest::addColumn<QDate>("bill");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("next");
        QTest::newRow("3 months") << QDate(2024, 5, 15) << 3 << QDate(2024, 8, 1);
        QTest::newRow("short month") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 1);
        QTest::newRow("12 months") << QDate(2024, 5, 15) << 12 << QDate(2025, 5, 15);
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
        QTest::newRow("none") << QDate(2024, 5, 15) << 0 << QDate(2024, 5, 1);
    }
    void nextDates()
    {
        QFETCH(QDate, bill);
        QFETCH(int, months);
        QFETCH(QDate, next);
        QCOMPARE(nextBillDate(bill, months), next);
    }

    void proration_data()
    {
        QTest::addColumn<QDate>("stop");
        QTest::addColumn<int>("amount");
        QTest::newRow("mid period") << QDate(2024, 6, 15) << 1467;
        QTest::newRow("on the next date") << QDate(2024, 8, 1) << 3000;
        QTest::newRow("after it") << QDate(2024, 9, 1) << 3000;
        QTest::newRow("on the billing date") << QDate(2024, 5, 1) << 3000;
        QTest::newRow("none") << QDate() << 3000;
    }
    void proration()
    {
        QFETCH(QDate, stop);
        QFETCH(int, amount);
        QCOMPARE(prorate(Money(3000), QDate(2024, 5, 1), QDate(2024, 8, 1), stop), Money(amount));
    }

    // The stop rule of the collection list. A stop the run knew of is in the
    // amount billed already; one set after the bill was written is cut here,
    // once, over the days to the period end.
    void collectionRows_data()
    {
        QTest::addColumn<QString>("billDate");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("billed");
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("fee");
        QTest::addColumn<int>("firstFee");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("note");
        const QString r = QStringLiteral("2024/04/01(下次收款日)");
        const QString jan = QStringLiteral("2024/01/01");
        const QString old = QStringLiteral("2023/01/01");
        const QString may = QStringLiteral("2024/05/01");
        const QString aug = QStringLiteral("2024/08/01(下次收款日)");
        // Stopped after billing: 3000 x 45 / 70.
        QTest::newRow("stop set after billing") << "2026/12/20" << QStringLiteral("2027/03/01(下次收款日)") << 3000
                                                << "2026/01/05" << 3000 << 500 << "2027/02/03"
                                                << "2026/12/20 - 2027/02/03" << 1929 << "停用";
        QTest::newRow("stop mid period") << jan << r << 3000 << old << 3000 << 0 << "2024/02/15"
                                         << "2024/01/01 - 2024/02/15" << 1500 << "停用";
        // The run billed 3000 x 45 / 92 for this stop: listed as billed.
        QTest::newRow("run prorated") << may << aug << 1467 << jan << 3000 << 0 << "2024/06/15"
                                      << "2024/05/01 - 2024/06/15" << 1467 << "停用";
        // Billed on the opening day: the first-period fee is the whole amount.
        QTest::newRow("first fee, stop set after") << may << aug << 2000 << "2024/05/01" << 3000 << 2000 << "2024/06/15"
                                                   << "2024/05/01 - 2024/06/15" << 989 << "停用";
        // The run's share of the first fee, 2000 x 45 / 92.
        QTest::newRow("first fee prorated by the run")
            << may << aug << 978 << "2024/05/01" << 3000 << 2000 << "2024/06/15"
            << "2024/05/01 - 2024/06/15" << 978 << "停用";
        // A fee changed since the bill no longer explains the amount: 1467 x 45 / 91.
        QTest::newRow("fee changed since") << may << aug << 1467 << jan << 3600 << 0 << "2024/06/15"
                                           << "2024/05/01 - 2024/06/15" << 725 << "停用";
        QTest::newRow("stop at period end") << jan << r << 3000 << old << 3000 << 0 << "2024/03/31"
                                            << "2024/01/01 - 2024/03/31" << 3000 << "停用";
        // The run's share for a stop on the period end, 3000 x 90 / 91.
        QTest::newRow("stop at period end, run prorated") << jan << r << 2967 << old << 3000 << 0 << "2024/03/31"
                                                          << "2024/01/01 - 2024/03/31" << 2967 << "停用";
        QTest::newRow("stop at next date") << jan << r << 3000 << old << 3000 << 0 << "2024/04/01"
                                           << "2024/01/01 - 2024/03/31" << 3000 << "2024/04/01";
        QTest::newRow("stop after period") << jan << r << 3000 << old << 3000 << 0 << "2024/05/01"
                                           << "2024/01/01 - 2024/03/31" << 3000 << "2024/04/01";
        QTest::newRow("stop on bill date") << jan << r << 3000 << old << 3000 << 0 << "2024/01/01"
                                           << "2024/01/01 - 2024/03/31" << 0 << "已停用";
        QTest::newRow("stop before bill date") << jan << r << 1467 << old << 3000 << 0 << "2023/12/31"
                                               << "2024/01/01 - 2024/03/31" << 0 << "已停用";
        // No register row: no terms, no stop rule.
        QTest::newRow("no register row") << jan << r << 3000 << "" << 0 << 0 << ""
                                         << "2024/01/01 - 2024/03/31" << 3000 << "2024/04/01";
        QTest::newRow("no leading zeros") << jan << "2024/4/1(下次收款日)" << 3000 << old << 3000 << 0 << ""
                                          << "2024/01/01 - 2024/03/31" << 3000 << "2024/4/1";
        QTest::newRow("void remark") << jan << "原金額:3,000" << 3000 << old << 3000 << 0 << "2024/02/15"
                                     << "2024/01/01 - " << 3000 << "";
        QTest::newRow("empty remark") << jan << "" << 3000 << old << 3000 << 0 << ""
                                      << "2024/01/01 - " << 3000 << "";
    }
    void collectionRows()
    {
        QFETCH(QString, billDate);
        QFETCH(QString, remark);
        QFETCH(int, billed);
        QFETCH(QString, open);
        QFETCH(int, fee);
        QFETCH(int, firstFee);
        QFETCH(QString, stop);
        QFETCH(QString, period);
        QFETCH(int, amount);
        QFETCH(QString, note);
        const ListRow row = collectionRow(billDate, remark, Money(billed), {open, stop, Money(fee), Money(firstFee)});
        QCOMPARE(row.period, period);
        QCOMPARE(row.amount, Money(amount));
        QCOMPARE(row.note, note);
    }

    void regions()
    {
        QVERIFY(regionPrints("台北", ""));
        QVERIFY(regionPrints("台北", "其他"));
        QVERIFY(!regionPrints("台北", "澄岳新竹"));
        QVERIFY(regionPrints("澄岳新竹", "澄岳新竹"));
        QVERIFY(!regionPrints("澄岳新竹", ""));
        // Ranges compare as days: a short year before a long one.
        gCalendar = QStringLiteral("YYYY/MM/DD");
        QCOMPARE(rangeCheck("24/01/05", "2024/02/01", "e", "o"), QString());
        QCOMPARE(rangeCheck("2024/02/02", "2024/02/01", "e", "o"), QStringLiteral("o"));
        QCOMPARE(rangeCheck("2024/02/01", " ", "e", "o"), QStringLiteral("e"));
    }

    void listing_data() { TestDb::addDatabaseRows(); }
    void listing()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.store("O'Neil", "A店", "2024/01/10", "2024/05/10", 3, 3000, "500");
        fx.store("O'Neil", "B店", "2024/05/10", "2024/05/10", 3, 3000, "500"); // opening day: first fee
        fx.store("O'Neil", "C店", "2023/01/10", "2024/05/10", 12, 3000, "0", "2024/05/01"); // stopped before
        fx.store("O'Neil", "D店", "2023/01/10", "2024/05/10", 12, 3000, "0", "2024/05/11");
        fx.store("大同", "E店", "2023/01/10", "2024/05/11", 1, 100, "0");
        fx.exec("INSERT INTO Bill (CorpName, CustName, BillDate, BillType) VALUES ('O''Neil', 'A店', "
                + QuotDate(QStringLiteral("2024/05/10")) + ", 'EV')");

        fx.range("", "2024/05/10");
        f.txtQueryEI_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("收款日期起迄必需輸入"));
        fx.range("2024/05/11", "2024/05/10");
        f.txtQueryEI_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("收款日期-迄必需大於收款日期-起"));

        fx.range("2024/05/10", "2024/05/10");
        f.txtEICorpName->setText("O'Neil");
        f.txtQueryEI_Click();
        QCOMPARE(fx.listed(), QStringList({"A店", "B店", "D店"}));
        const QStringList a = f.einv().rowTexts(1);
        QCOMPARE(a.value(ColBillDate), QStringLiteral("2024/05/10"));
        QCOMPARE(a.value(ColAmount), QStringLiteral("3000"));
        QCOMPARE(a.value(ColNextDate), QStringLiteral("2024/08/01"));
        QCOMPARE(a.value(ColContact), QStringLiteral("店長"));
        QCOMPARE(a.value(ColOpenDate), QStringLiteral("2024/01/10"));
        QCOMPARE(a.value(ColBillRNo), fx.one("select rno from bill"));
        QCOMPARE(f.einv().textMatrix(2, ColAmount), QStringLiteral("500"));
        QCOMPARE(f.einv().textMatrix(3, ColNextDate), QStringLiteral("2025/05/10"));
        QCOMPARE(f.einv().textMatrix(3, ColEndDate), QStringLiteral("2024/05/11"));

        // Edits only in the addressee, title and address columns.
        bool cancel = false;
        f.fgEInv_BeforeEdit(1, ColAmount, cancel);
        QVERIFY(cancel);
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("此欄位不可編輯"));
        cancel = false;
        f.fgEInv_BeforeEdit(1, ColAddr2, cancel);
        QVERIFY(!cancel);
    }

    void runs_data() { TestDb::addDatabaseRows(); }
    void runs()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.store("大同", "A店", "2024/05/01", "2024/05/01", 3, 3000, "2000", "", "C1");
        fx.store("大同", "B店", "2024/01/01", "2024/05/01", 3, 3000, "0", "2024/06/15");
        fx.store("大同", "C店", "2024/05/01", "2024/05/01", 3, 3000, ""); // no first fee
        fx.store("大同", "D店", "2024/01/01", "2024/05/01", 0, 3000, "0"); // no period
        // The back office knows A店's customer.
        fx.exec("CREATE TABLE cust (custno varchar(20), BillAddr1 varchar(100), BillAddr2 varchar(100), Zip "
                "varchar(10), csales varchar(20))");
        fx.exec("INSERT INTO cust VALUES ('C1', '新北市', '中正路9號', '220', '澄岳新竹')");
        UserSettings::setText(UserSettings::kGAVODB, fx.env.centralConnText());
        fx.range("2024/05/01", "2024/05/01");
        f.txtQueryEI_Click();
        QCOMPARE(fx.listed(), QStringList({"A店", "B店", "C店", "D店"}));

        QVERIFY(!f.runEI(true));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("請輸入開單人員"));
        f.txtEIUserID->setText(" amy ");
        // A second console bills A店 from the same listing first.
        fmQueryBill other(fx.conn());
        other.setAttribute(Qt::WA_DeleteOnClose, false);
        other.setToday(QDate(2024, 5, 20));
        other.txtBillDateB[0]->setText("2024/05/01");
        other.txtBillDateE[0]->setText("2024/05/01");
        other.txtQueryEI_Click();
        const QStringList aRow = other.einv().rowTexts(1);
        other.einv().setRows(1);
        other.einv().addRow(aRow);

        f.einv().setTextMatrix(1, ColContact, QStringLiteral("王小姐")); // a grid correction
        frmVSPBlank* preview = f.runEI(true);
        QVERIFY(preview);
        QCOMPARE(preview->vsp->PageCount(), 2);
        QCOMPARE(f.einv().rows(), 1); // cut back
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成:已開立2張繳費單,未開立2家:大同-C店, 大同-D店"));
        const QList<UiRequest> boxes = fx.env.ui().requestsOf("frmSure");
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0).args.value("msg").toString(), QStringLiteral("產生超商條碼錯誤\r\n客戶:大同-C店"));
        QCOMPARE(boxes.at(1).args.value("msg").toString(),
                 QStringLiteral("收款月數必需是大於零的整數\r\n客戶:大同-D店"));
        delete preview;

        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("2"));
        const QString a = QStringLiteral(" from bill where custname = 'A店'");
        QCOMPARE(fx.one("select payamt" + a), QStringLiteral("2000")); // first fee on the opening day
        QCOMPARE(fx.one("select remark" + a), QStringLiteral("2024/08/01(下次收款日)"));
        QCOMPARE(fx.one("select billmonthb" + a), QStringLiteral("202405"));
        QCOMPARE(fx.one("select billmonthe" + a), QStringLiteral("202407"));
        QCOMPARE(fx.one("select billflag" + a), QStringLiteral("未收"));
        QCOMPARE(fx.one("select billtype" + a), QStringLiteral("EV"));
        QCOMPARE(fx.one("select detail1" + a), QStringLiteral("電子發票維護費"));
        QCOMPARE(fx.one("select contact" + a), QStringLiteral("王小姐"));
        QCOMPARE(fx.one("select billaddr1" + a), QStringLiteral("新北市"));
        QCOMPARE(fx.one("select userid" + a), QStringLiteral("amy"));
        QCOMPARE(fx.day("select duedate" + a), QStringLiteral("2024/06/20"));
        QCOMPARE(fx.one("select payamt from bill where custname = 'B店'"), QStringLiteral("1467"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A店'"), QStringLiteral("2024/08/01"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'C店'"), QStringLiteral("2024/05/01"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'D店'"), QStringLiteral("2024/05/01"));

        // The other console's listing is stale: no second bill, the store stays.
        other.txtEIUserID->setText("bob");
        fx.env.ui().clear();
        frmVSPBlank* second = other.runEI(false);
        QCOMPARE(fx.env.ui().requestsOf("frmSure").value(0).args.value("msg").toString(),
                 QStringLiteral("儲存帳單發生錯誤\r\n客戶:大同-A店\r\n收款日期已不是2024/05/01,目前為2024/08/01"
                                "(可能已被他人開立帳單或修改),未開立帳單,請重新查詢"));
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("2"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A店'"), QStringLiteral("2024/08/01"));
        // The list run ends with the collection list of the range: B店's
        // period ends at its stop date, and the run's share of it is not cut
        // a second time.
        QVERIFY(second);
        QVERIFY(second->vsp->findText(1, QStringLiteral("2024/05/01 - 2024/06/15")));
        QVERIFY(second->vsp->findText(1, QStringLiteral("1,467")));
        QVERIFY(second->vsp->findText(1, QStringLiteral("總收費金額:3,467")));
        delete second;

        // A grid whose rows are all billed stores nothing.
        f.txtQueryEI_Click();
        for (int r = 1; r < f.einv().rows(); ++r)
            f.einv().setRowData(r, EInvData::kBilledRow);
        delete f.runEI(true);
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("2"));
    }

    void lists_data() { TestDb::addDatabaseRows(); }
    void lists()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.store("大同", "A店", "2023/01/01", "2024/04/01", 3, 3000, "0", "2024/02/15", "C1");
        auto bill = [&](const QString& cust, const QString& remark, int amount) {
            fx.exec(QStringLiteral("INSERT INTO Bill (CorpName, CustName, BillDate, BillType, PayAmt, Remark) VALUES "
                                   "('大同', %1, %2, 'EV', %3, %4)")
                        .arg(Quot(cust), QuotDate(QStringLiteral("2024/01/01")))
                        .arg(amount)
                        .arg(Quot(remark)));
        };
        // Z店 and V店 left the register after their bills were written.
        QVERIFY(TestDb::addStores(fx.conn(), {{"大同", "Z店"}, {"大同", "V店"}}));
        bill("A店", "2024/04/01(下次收款日)", 3000);
        bill("Z店", "2024/04/01(下次收款日)", 2000); // no register row
        bill("V店", "原金額:1,000", 0); // void
        fx.exec("DELETE FROM CustData WHERE CustName IN ('Z店', 'V店')");

        fx.range("", "2024/01/31");
        QVERIFY(!f.PrintEIList());
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("請輸入帳單日期"));
        fx.range("2024/01/01", "2024/01/31");
        frmVSPBlank* list = f.PrintEIList();
        QVERIFY(list);
        ReportPrinter& vsp = *list->vsp;
        QVERIFY(vsp.findText(1, QStringLiteral("電子發票維護費-收款清單")));
        QVERIFY(vsp.findText(1, QStringLiteral("收費日期:2024/01/01 - 2024/01/31")));
        QVERIFY(vsp.findText(1, QStringLiteral("2024/01/01 - 2024/02/15")));
        QVERIFY(vsp.findText(1, QStringLiteral("1,500")));
        QVERIFY(vsp.findText(1, QStringLiteral("停用")));
        QVERIFY(vsp.findText(1, QStringLiteral("總收費金額:3,500")));
        QVERIFY(!vsp.findText(1, QStringLiteral("客戶名稱:大同")));
        delete list;

        // The regional list needs the back office.
        QVERIFY(!f.buildRegionList());
        QCOMPARE(fx.env.ui().requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("無法連線到GAVO系統,不能列印此表"));
        fx.exec("CREATE TABLE cust (custno varchar(20), csales varchar(20))");
        fx.exec("INSERT INTO cust VALUES ('C1', '澄岳新竹')");
        UserSettings::setText(UserSettings::kGAVODB, fx.env.centralConnText());
        f.txtEICorpName->setText("大同");
        frmVSPBlank* north = f.buildRegionList(); // 台北: the stores outside the named regions
        QVERIFY(north);
        QVERIFY(north->vsp->findText(1, QStringLiteral("區別:台北")));
        QVERIFY(north->vsp->findText(1, QStringLiteral("Z店")));
        QVERIFY(!north->vsp->findText(1, QStringLiteral("A店")));
        QCOMPARE(f.temp().rows(), 4);
        delete north;
        f.optSales[2]->setChecked(true);
        frmVSPBlank* hsinchu = f.buildRegionList();
        QVERIFY(hsinchu);
        QVERIFY(hsinchu->vsp->findText(1, QStringLiteral("2024/01/01 - 2024/03/31")));
        QVERIFY(hsinchu->vsp->findText(1, QStringLiteral("3,000")));
        QVERIFY(hsinchu->vsp->findText(1, QStringLiteral("2024/04/01")));
        QVERIFY(hsinchu->vsp->findText(1, QStringLiteral("總收費金額:3,000")));
        // The export grid holds the printed lines in order.
        GridModel* out = hsinchu->mirror();
        QCOMPARE(out->textMatrix(out->rows() - 1, 0), QStringLiteral("總收費金額:3,000"));
        QCOMPARE(out->textMatrix(out->rows() - 2, 2), QStringLiteral("A店"));
        delete hsinchu;
    }

    // A store billed the whole period whose stop date is set afterwards is
    // collected for the days up to its stop; a store whose stop the run
    // knew of is listed as billed. The clerk bills with the list run and
    // reprints the list once the stop date is in the register.
    void stopSetAfterBilling_data() { TestDb::addDatabaseRows(); }
    void stopSetAfterBilling()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        f.setToday(QDate(2026, 12, 21));
        fx.store("大同", "A店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C1");
        fx.store("大同", "B店", "2026/01/05", "2026/12/20", 3, 3000, "500", "2027/02/03", "C2");
        fx.listOnEInvoicePage("2026/12/20", "2026/12/20");
        QCOMPARE(fx.listed(), QStringList({"A店", "B店"}));
        f.txtEIUserID->setFocus();
        QTest::keyClicks(f.txtEIUserID, QStringLiteral("amy"));

        // The run bills A店 the whole period and B店 its share to the stop
        // (3000 x 45 / 71), and lists both as billed.
        QTest::mouseClick(f.cmdPrintList, Qt::LeftButton);
        QCOMPARE(fx.one("select payamt from bill where custname = 'A店'"), QStringLiteral("3000"));
        QCOMPARE(fx.one("select payamt from bill where custname = 'B店'"), QStringLiteral("1901"));
        std::unique_ptr<frmVSPBlank> billed(shownList(fx));
        QVERIFY(billed);
        QCOMPARE(lineOf(*billed->vsp, "A店"),
                 QStringList({"大同", "A店", "C1", "2026/12/20 - 2027/02/28", "3,000", "2027/03/01"}));
        QCOMPARE(lineOf(*billed->vsp, "B店"),
                 QStringList({"大同", "B店", "C2", "2026/12/20 - 2027/02/03", "1,901", "停用"}));
        QVERIFY(billed->vsp->findText(1, QStringLiteral("總收費金額:4,901")));

        // A店 stops after its bill was written: 3000 x 45 / 70.
        fx.exec("update custdata set EIEndDate = " + QuotDate(QStringLiteral("2027/02/03"))
                + " where custname = 'A店'");
        fx.env.ui().clear();
        QTest::mouseClick(f.cmdPrintEIList, Qt::LeftButton);
        std::unique_ptr<frmVSPBlank> reprint(shownList(fx));
        QVERIFY(reprint);
        QCOMPARE(lineOf(*reprint->vsp, "A店"),
                 QStringList({"大同", "A店", "C1", "2026/12/20 - 2027/02/03", "1,929", "停用"}));
        QCOMPARE(lineOf(*reprint->vsp, "B店"),
                 QStringList({"大同", "B店", "C2", "2026/12/20 - 2027/02/03", "1,901", "停用"}));
        QVERIFY(reprint->vsp->findText(1, QStringLiteral("總收費金額:3,830")));
        QVERIFY(f.isEnabled());
    }

    // Another console billed a listed store, or moved its billing date,
    // after the listing: the run writes it no second bill and names it, with
    // the date it waits for now, bills the rest, and its closing status line
    // says how many bills it made and which store it left out.
    void runOverStoresChangedMeanwhile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("billed"); // else its billing date moved
        QTest::addColumn<QString>("waits"); // A店's billing date afterwards
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            for (const char* button : {"cmdPrintEI", "cmdPrintList"}) {
                QTest::addRow("%s %s: billed meanwhile", db, button) << kind << button << true << "2027/03/01";
                QTest::addRow("%s %s: date moved meanwhile", db, button) << kind << button << false << "2026/12/25";
            }
        }
    }
    void runOverStoresChangedMeanwhile()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(bool, billed);
        QFETCH(QString, waits);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        f.setToday(QDate(2026, 12, 21));
        fx.store("大同", "A店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C1");
        fx.store("大同", "B店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C2");
        fx.listOnEInvoicePage("2026/12/20", "2026/12/20");
        QCOMPARE(fx.listed(), QStringList({"A店", "B店"}));
        QStringList meanwhile{
            QStringLiteral("update custdata set eibilldate = %1 where custname = 'A店'").arg(QuotDate(waits))};
        if (billed)
            meanwhile << QStringLiteral("insert into bill (CorpName, CustName, BillDate, BillType, PayAmt, BillFlag) "
                                        "values ('大同', 'A店', %1, 'EV', 3000, '未收')")
                             .arg(QuotDate(QStringLiteral("2026/12/20")));
        QCOMPARE(fx.env.otherConsole(meanwhile), QString());
        const QString aBills = fx.one("select count(*) from bill where custname = 'A店'");
        f.txtEIUserID->setFocus();
        QTest::keyClicks(f.txtEIUserID, QStringLiteral("amy"));
        QTest::mouseClick(f.findChild<QPushButton*>(button), Qt::LeftButton);

        const QList<UiRequest> boxes = fx.env.ui().requestsOf("frmSure");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().args.value("msg").toString(),
                 QStringLiteral("儲存帳單發生錯誤\r\n客戶:大同-A店\r\n收款日期已不是2026/12/20,目前為%1"
                                "(可能已被他人開立帳單或修改),未開立帳單,請重新查詢")
                     .arg(waits));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成:已開立1張繳費單,未開立1家:大同-A店"));
        QCOMPARE(fx.one("select count(*) from bill where custname = 'A店'"), aBills);
        QCOMPARE(fx.one("select count(*) from bill where custname = 'B店'"), QStringLiteral("1"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A店'"), waits);
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'B店'"), QStringLiteral("2027/03/01"));
        std::unique_ptr<frmVSPBlank> shown(shownList(fx));
        QVERIFY(shown);
        QVERIFY(f.isEnabled());
    }

    // Another console renamed a listed store before the clerk pressed
    // 列印繳費清單: that store gets no bill under the old names and keeps its
    // billing date; the others are billed.
    void storeRenamedAfterListing_data() { TestDb::addDatabaseRows(); }
    void storeRenamedAfterListing()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        f.setToday(QDate(2026, 12, 21));
        fx.store("大同", "A店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C1");
        fx.store("大同", "B店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C2");
        fx.listOnEInvoicePage("2026/12/20", "2026/12/20");
        QCOMPARE(fx.listed(), QStringList({"A店", "B店"}));
        {
            DbConnection other;
            other.setConnectionString(fx.env.centralConnText());
            QVERIFY(other.open());
            QVERIFY(other.execute(QStringLiteral("update custdata set custname = 'A二店' where custname = 'A店'")));
        }
        f.txtEIUserID->setFocus();
        QTest::keyClicks(f.txtEIUserID, QStringLiteral("amy"));
        QTest::mouseClick(f.cmdPrintList, Qt::LeftButton);
        QCOMPARE(fx.env.ui().requestsOf("frmSure").value(0).args.value("msg").toString(),
                 BillSlip::StoreGoneMessage(QStringLiteral("大同"), QStringLiteral("A店")));
        QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("1"));
        QCOMPARE(fx.one("select custname from bill"), QStringLiteral("B店"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A二店'"), QStringLiteral("2026/12/20"));
        QCOMPARE(fx.day("select eibilldate from custdata where custname = 'B店'"), QStringLiteral("2027/03/01"));
        std::unique_ptr<frmVSPBlank> list(shownList(fx));
        QVERIFY(list);
        QVERIFY(!list->vsp->findText(1, QStringLiteral("A店")));
        QCOMPARE(lineOf(*list->vsp, "B店").value(2), QStringLiteral("C2"));
    }

    // Another console renames the company of a store that a run bills, on
    // PostgreSQL, each caught between its statements by the other: the run
    // holds the store and is about to store the bill when the rename begins,
    // or the rename holds the register when the run begins. Neither is ended
    // by a deadlock: the later waits for the earlier. A bill stored first is
    // renamed with its company; a rename first leaves the listed names to no
    // store, and the run bills nothing for it.
    void runAndCompanyRename_data()
    {
        QTest::addColumn<bool>("runFirst");
        QTest::newRow("the run first") << true;
        QTest::newRow("the rename first") << false;
    }
    void runAndCompanyRename()
    {
        QFETCH(bool, runFirst);
        TOV_REQUIRE_PG();
        Fixture fx(ScratchDb::PostgreSQL);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        f.setToday(QDate(2026, 12, 21));
        fx.store("大同", "A店", "2026/01/05", "2026/12/20", 3, 3000, "500", "", "C1");
        fx.store("大同", "B店", "2026/01/05", "2027/01/20", 3, 3000, "500", "", "C2");
        // The run stops as it stores the bill, at a gate the test holds.
        fx.exec("CREATE FUNCTION bill_gate() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "PERFORM pg_advisory_xact_lock_shared(4711); RETURN NEW; END $$");
        fx.exec("CREATE TRIGGER bill_gate BEFORE INSERT ON Bill FOR EACH ROW EXECUTE FUNCTION bill_gate()");
        fx.listOnEInvoicePage("2026/12/20", "2026/12/20");
        QCOMPARE(fx.listed(), QStringList({"A店"}));
        f.txtEIUserID->setFocus();
        QTest::keyClicks(f.txtEIUserID, QStringLiteral("amy"));

        // The run first: the gate is let go once the rename waits too (two
        // sessions wait), and the rename begins once the run waits at it.
        // The rename first: it holds the register until the run waits.
        std::unique_ptr<HeldTransaction> gate;
        if (runFirst) {
            gate = std::make_unique<HeldTransaction>(
                fx.env.centralConnText(), QStringList{QStringLiteral("SELECT pg_advisory_xact_lock(4711)")}, 2);
            QTRY_VERIFY_WITH_TIMEOUT(gate->held() || gate->done(), 30000);
            QVERIFY2(gate->held(), qPrintable(gate->error()));
        }
        OtherRename rename(fx.env.centralConnText(), QStringLiteral("大同"), QStringLiteral("大同二"), runFirst);
        if (!runFirst) {
            QTRY_VERIFY_WITH_TIMEOUT(rename.held() || rename.done(), 30000);
            QVERIFY2(rename.held(), qPrintable(rename.error()));
        }
        fx.env.ui().clear();
        QTest::mouseClick(f.cmdPrintList, Qt::LeftButton);
        QVERIFY2(rename.finish(), qPrintable(rename.error()));
        if (gate)
            QVERIFY2(gate->finish(), qPrintable(gate->error()));

        QCOMPARE(fx.one("select count(*) from custdata where corpname = '大同二'"), QStringLiteral("2"));
        const QStringList notices = [&] {
            QStringList out;
            for (const UiRequest& r : fx.env.ui().requestsOf("frmSure"))
                out << r.args.value("msg").toString();
            return out;
        }();
        QCOMPARE(fx.env.ui().count("warning"), 0);
        if (runFirst) {
            QCOMPARE(notices, QStringList());
            QCOMPARE(fx.one("select corpname || '/' || custname || '/' || custno from bill"),
                     QStringLiteral("大同二/A店/C1"));
            QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A店'"), QStringLiteral("2027/03/01"));
        } else {
            QCOMPARE(notices, QStringList{BillSlip::StoreGoneMessage(QStringLiteral("大同"), QStringLiteral("A店"))});
            QCOMPARE(fx.one("select count(*) from bill"), QStringLiteral("0"));
            QCOMPARE(fx.day("select eibilldate from custdata where custname = 'A店'"), QStringLiteral("2026/12/20"));
        }
    }

private:
    // The collection list the last click handed to the preview.
    static frmVSPBlank* shownList(Fixture& fx)
    {
        const QList<UiRequest> shown = fx.env.ui().requestsOf("frmVSPBlank");
        if (shown.isEmpty())
            return nullptr;
        return qobject_cast<frmVSPBlank*>(shown.last().args.value("form").value<QObject*>());
    }
    // The cells printed on the first page's line that holds the text, left to right.
    static QStringList lineOf(const ReportPrinter& vsp, const QString& text)
    {
        const PrintItem* found = vsp.findText(1, text);
        if (!found)
            return {};
        QList<const PrintItem*> cells;
        for (const PrintItem& it : vsp.page(1).items)
            if (it.kind == PrintItem::Text && !it.text.isEmpty() && it.rect.center().y() >= found->rect.top()
                && it.rect.center().y() <= found->rect.bottom())
                cells << &it;
        std::sort(cells.begin(), cells.end(),
                  [](const PrintItem* a, const PrintItem* b) { return a->rect.left() < b->rect.left(); });
        QStringList out;
        for (const PrintItem* it : cells)
            out << it->text;
        return out;
    }
};

QTEST_MAIN(TstEInv)
#include "tst_einv.moc"
