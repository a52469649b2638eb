// Company and store names typed in another letter case than the register
// keeps them, on SQLite and PostgreSQL, as the clerk meets them: the one-off
// slip finds the store's customer number and the bill query lists the slip
// under every spelling; the e-invoice run lists and bills the company typed
// in small letters; a sort by company or store keeps one name's rows together.
#include "GridClicks.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/EInvRules.h"
#include "billing/QueryBillRules.h"
#include "billing/fmPrintBill.h"
#include "billing/fmQueryBill.h"
#include "core/Db.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The register as the clerks keep it: the company ALPHA in capitals with
// two stores due for the e-invoice fee on 2024/05/01, BETA with one store,
// and a bill of ALPHA's Shop A.
struct Fixture {
    TestEnv env;
    bool ok = false;
    explicit Fixture(int kind)
    {
        ok = env.openCentral(ScratchDb::Kind(kind));
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
        if (!ok)
            return;
        store("ALPHA", "Taipei", "C002", true);
        store("ALPHA", "Shop A", "C003", true);
        store("BETA", "One", "C001", false);
        ok = bill("ALPHA", "Shop A") > 0;
    }
    DbConnection& conn() { return *env.central(); }
    void exec(const QString& sql) { QVERIFY2(conn().execute(sql), qPrintable(sql)); }
    void store(const char* corp, const char* cust, const char* custNo, bool einvoice)
    {
        const QString terms = einvoice ? QuotDate(QStringLiteral("2024/01/01")) + QStringLiteral(", ")
                + QuotDate(QStringLiteral("2024/05/01")) + QStringLiteral(", 3, 3000, 500")
                                       : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        exec(QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, MailReceiver, Zip, BillAddr1, "
                            "BillAddr2, CustTitle, EIOpenDate, EIBillDate, EIPeriod, EIFee, EIFirstFee) VALUES (%1, "
                            "%2, 1, %3, '', '104', '台北市', '一段', '抬頭', %4)")
                 .arg(Quot(QString::fromLatin1(corp)), Quot(QString::fromLatin1(cust)),
                      Quot(QString::fromLatin1(custNo)), terms));
    }
    // A bill as issued, its number the next of the series.
    qint64 bill(const QString& corp, const QString& cust)
    {
        BillRec r;
        r.CorpName = corp;
        r.CustName = cust;
        r.PayAmt = Money(1500);
        r.BillFlag = QStringLiteral("未收");
        r.BillMonthB = QStringLiteral("202401");
        r.DueDate = QDate(2024, 2, 15);
        r.BillDate = QDate(2024, 1, 5);
        r.UserID = QStringLiteral("amy");
        return BillSlip::IssueBill(conn(), r) == BillSlip::Issued::Stored ? r.RNo : 0;
    }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql, QStringLiteral("<null>")); }
};

bool shown(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void turnTo(fmQueryBill& f, int page)
{
    auto* tabs = f.tagPage->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

// A box typed over with the clerk's keys and left with Tab.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QVERIFY2(TypeOverAndLeave(box, text), qPrintable(box->objectName()));
}

// The company and store of the bill grid's rows, top to bottom.
QStringList listed(fmQueryBill& f)
{
    QStringList out;
    GridModel& g = f.list();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, QueryBillRules::ColCorpName) + QLatin1Char('/')
                + g.textMatrix(r, QueryBillRules::ColCustName);
    return out;
}

QStringList listedNumbers(fmQueryBill& f)
{
    QStringList out;
    GridModel& g = f.list();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, QueryBillRules::ColBillNo);
    return out;
}

// "查詢" on the bill list page with the company and store typed.
void queryBills(fmQueryBill& f, const QString& corp, const QString& cust)
{
    turnTo(f, 0);
    QCOMPARE(f.tagPage->currentIndex(), 0);
    type(f.txtCorpName, corp);
    type(f.txtCustName, cust);
    QTest::mouseClick(f.cmdQuery, Qt::LeftButton);
    QCOMPARE(f.elaMsg->caption(), QStringLiteral("查詢完成"));
}

} // namespace

class TstNameCase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UserSettings::setText(UserSettings::kGAVODB, QString()); }

    // The slip form opened for BETA's store; the clerk types another store
    // over it and prints. The slip carries that store's customer number, and
    // the bill query lists it, beside the store's earlier bills, under the
    // register's spelling and the typed ones alike.
    void slipAndQuery_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("slipCorp");
        QTest::addColumn<QString>("slipCust");
        QTest::addColumn<QString>("custNo");
        QTest::addColumn<QString>("queryCorp");
        QTest::addColumn<QString>("queryCust");
        QTest::addColumn<int>("bills");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: company in small letters", db) << kind << "alpha"
                                                              << "Taipei"
                                                              << "C002"
                                                              << "ALPHA"
                                                              << "Taipei" << 1;
            QTest::addRow("%s: store in another case", db) << kind << "ALPHA"
                                                           << "shop a"
                                                           << "C003"
                                                           << "Alpha"
                                                           << "Shop A" << 2;
            QTest::addRow("%s: both in capitals, asked in small letters", db) << kind << "ALPHA"
                                                                              << "SHOP A"
                                                                              << "C003"
                                                                              << "alpha"
                                                                              << "shop a" << 2;
        }
    }
    void slipAndQuery()
    {
        QFETCH(int, kind);
        QFETCH(QString, slipCorp);
        QFETCH(QString, slipCust);
        QFETCH(QString, custNo);
        QFETCH(QString, queryCorp);
        QFETCH(QString, queryCust);
        QFETCH(int, bills);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        SetOperatorName(QStringLiteral("amy"));

        fmPrintBill slip(fx.conn());
        QVERIFY(slip.loadByCust(QStringLiteral("BETA"), QStringLiteral("One")));
        QVERIFY(shown(&slip));
        type(slip.txtCorpName, slipCorp);
        type(slip.txtCustName, slipCust);
        type(slip.txtPayAmt, QStringLiteral("800"));
        QTest::mouseClick(slip.cmdPrint, Qt::LeftButton);
        const QList<UiRequest> previews = fx.env.ui().requestsOf(QStringLiteral("frmVSPBlank"));
        QCOMPARE(previews.size(), 1);
        delete previews.first().args.value(QStringLiteral("form")).value<QObject*>();
        const QString where = QStringLiteral(" from bill where payamt = 800");
        QCOMPARE(fx.one("select corpname" + where), slipCorp);
        QCOMPARE(fx.one("select custno" + where), custNo);
        const QString billNo = fx.one("select billno" + where);

        fmQueryBill query(fx.conn());
        query.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(shown(&query));
        for (const auto& [corp, cust] : {std::pair{queryCorp, queryCust}, std::pair{slipCorp, slipCust}}) {
            queryBills(query, corp, cust);
            const QStringList numbers = listedNumbers(query);
            QVERIFY2(numbers.contains(billNo), qPrintable(corp + '/' + cust + ": " + numbers.join(',')));
            QCOMPARE(numbers.size(), bills);
        }
    }

    // The company typed in small letters on the e-invoice page: its two due
    // stores are listed, the list run bills them under their register
    // names and numbers, and the collection list prints both.
    void einvoiceRun_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("company");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: small letters", db) << kind << "alpha";
            QTest::addRow("%s: mixed", db) << kind << "Alpha";
        }
    }
    void einvoiceRun()
    {
        QFETCH(int, kind);
        QFETCH(QString, company);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill f(fx.conn());
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.setToday(QDate(2024, 5, 20));
        QVERIFY(shown(&f));
        turnTo(f, 1);
        QCOMPARE(f.tagPage->currentIndex(), 1);
        type(f.txtBillDateB[0], QStringLiteral("2024/05/01"));
        type(f.txtBillDateE[0], QStringLiteral("2024/05/31"));
        type(f.txtEICorpName, company);
        QTest::mouseClick(f.txtQueryEI, Qt::LeftButton);
        QStringList due;
        for (int r = 1; r < f.einv().rows(); ++r)
            due << f.einv().textMatrix(r, EInvRules::ColCorpName) + '/'
                    + f.einv().textMatrix(r, EInvRules::ColCustName);
        QCOMPARE(due, QStringList({"ALPHA/Shop A", "ALPHA/Taipei"}));

        type(f.txtEIUserID, QStringLiteral("amy"));
        QTest::mouseClick(f.cmdPrintList, Qt::LeftButton);
        const QString ev = QStringLiteral(" from bill where billtype = 'EV'");
        QCOMPARE(fx.one("select count(*)" + ev), QStringLiteral("2"));
        QCOMPARE(fx.one("select custno" + ev + " and custname = 'Taipei'"), QStringLiteral("C002"));
        QCOMPARE(fx.one("select corpname" + ev + " and custname = 'Shop A'"), QStringLiteral("ALPHA"));
        QCOMPARE(fx.one("select count(*) from custdata where eibilldate = " + QuotDate(QStringLiteral("2024/08/01"))),
                 QStringLiteral("2"));

        const QList<UiRequest> shownLists = fx.env.ui().requestsOf(QStringLiteral("frmVSPBlank"));
        QCOMPARE(shownLists.size(), 1);
        std::unique_ptr<frmVSPBlank> list(
            qobject_cast<frmVSPBlank*>(shownLists.first().args.value("form").value<QObject*>()));
        QVERIFY(list);
        QVERIFY(list->vsp->findText(1, QStringLiteral("客戶名稱:") + company));
        QVERIFY(list->vsp->findText(1, QStringLiteral("Taipei")));
        QVERIFY(list->vsp->findText(1, QStringLiteral("Shop A")));
        QVERIFY(list->vsp->findText(1, QStringLiteral("總收費金額:6,000")));
    }

    // A click on the company or store heading: the rows of one name, in
    // whatever letter case, stay together in the order the query gave them;
    // a second click turns the names round and keeps that order.
    void sortKeepsANameTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<QStringList>("down");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: company", db)
                << kind << int(QueryBillRules::ColCorpName)
                << QStringList({"ALPHA/Shop A", "alpha/Taipei", "ALPHA/shop a", "BETA/One"})
                << QStringList({"BETA/One", "ALPHA/Shop A", "alpha/Taipei", "ALPHA/shop a"});
            QTest::addRow("%s: store", db) << kind << int(QueryBillRules::ColCustName)
                                           << QStringList({"BETA/One", "ALPHA/Shop A", "ALPHA/shop a", "alpha/Taipei"})
                                           << QStringList({"alpha/Taipei", "ALPHA/Shop A", "ALPHA/shop a", "BETA/One"});
        }
    }
    void sortKeepsANameTogether()
    {
        QFETCH(int, kind);
        QFETCH(int, col);
        QFETCH(QStringList, up);
        QFETCH(QStringList, down);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        QVERIFY(fx.bill(QStringLiteral("BETA"), QStringLiteral("One")));
        QVERIFY(fx.bill(QStringLiteral("alpha"), QStringLiteral("Taipei")));
        QVERIFY(fx.bill(QStringLiteral("ALPHA"), QStringLiteral("shop a")));
        fmQueryBill f(fx.conn());
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(shown(&f));
        turnTo(f, 0);
        QTest::mouseClick(f.cmdQuery, Qt::LeftButton);
        QCOMPARE(listed(f), QStringList({"ALPHA/Shop A", "BETA/One", "alpha/Taipei", "ALPHA/shop a"}));
        ClickGridHeading(f.fgList, col);
        QCOMPARE(listed(f), up);
        ClickGridHeading(f.fgList, col);
        QCOMPARE(listed(f), down);
    }
};

QTEST_MAIN(TstNameCase)
#include "tst_namecase.moc"
