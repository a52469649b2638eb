// The bill query: its statement texts by tables; on SQLite and PostgreSQL
// the listing, hidden paid and void rows, the date boxes, the amount edit,
// the settlement moves and the invoice number, the reprint and the list
// report; the opener and the sales-slip button's request.
#include "ActingUi.h"
#include "GridClicks.h"
#include "QueuedClicks.h"
#include "TestEnv.h"
#include "TypedKeys.h"
#include "WindowSystemKeys.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "billing/BillingOpeners.h"
#include "billing/QueryBillData.h"
#include "billing/QueryBillRules.h"
#include "billing/fmQueryBill.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "shipping/ShippingOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace QueryBillRules;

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
        if (ok)
            form = std::make_unique<fmQueryBill>(conn());
    }
    ~Fixture()
    {
        if (form)
            form->setAttribute(Qt::WA_DeleteOnClose, false);
        // Whatever the test left of the program's own window goes with the
        // connection it was made on, however far the test got.
        if (m_shared) {
            delete fmQueryBill::instance();
            FormOpeners::clear();
        }
    }
    // The openers the main window reaches the program's own bill query
    // window by; they and the window go with the fixture.
    void useSharedWindow()
    {
        m_shared = true;
        FormOpeners::clear();
        Billing::registerOpeners();
    }
    DbConnection& conn() { return *env.central(); }
    void exec(const QString& sql) { QVERIFY2(conn().execute(sql), qPrintable(sql)); }
    // A bill with its barcodes, as issued, for a store of the register.
    qint64 bill(const QString& corp, const QString& cust, int amount, const QString& flag = QStringLiteral("未收"),
                const QString& type = QString(), const QDate& billDate = QDate(2024, 1, 5))
    {
        BillRec r;
        r.CorpName = corp;
        r.CustName = cust;
        r.PayAmt = Money(amount);
        r.BillFlag = flag;
        r.BillType = type;
        r.BillMonthB = QStringLiteral("202401");
        r.DueDate = QDate(2024, 2, 15);
        r.BillDate = billDate;
        r.UserID = QStringLiteral("amy");
        if (!TestDb::addStores(conn(), {{corp, cust}}) || BillSlip::IssueBill(conn(), r) != BillSlip::Issued::Stored)
            return 0;
        return r.RNo;
    }
    QString one(const QString& sql) { return TestDb::firstText(conn(), sql, QStringLiteral("<null>")); }
    GridModel& grid() { return form->list(); }
    int rowOf(qint64 rno)
    {
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, ColRNo) == QString::number(rno))
                return r;
        return -1;
    }
    QStringList visibleNames()
    {
        QStringList out;
        for (int r = 1; r < grid().rows(); ++r)
            if (!QueryBillData::rowHidden(grid(), r))
                out << grid().textMatrix(r, ColCustName);
        return out;
    }
    void pickDay(const QDate& d)
    {
        env.ui().answer(QStringLiteral("frmFgDate"), true,
                        {{"date", d}, {"text", d.toString(QStringLiteral("yyyy/MM/dd"))}});
    }
    int rowOfStore(const QString& cust)
    {
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, ColCustName) == cust)
                return r;
        return -1;
    }
    // The window shown in front on its bill list page (keys go to the
    // focused control of the active window), listed with a click on "查詢".
    bool showListed()
    {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            return false;
        auto* tabs = form->tagPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        if (form->tagPage->currentIndex() != 0)
            return false;
        QTest::mouseClick(form->cmdQuery, Qt::LeftButton);
        return form->elaMsg->caption() == QStringLiteral("查詢完成");
    }
    // A click on a row's store cell, with the keys held.
    void clickRow(int row, Qt::KeyboardModifiers keys = {}) { clickCell(row, ColCustName, keys); }
    void clickCell(int row, int col, Qt::KeyboardModifiers keys = {})
    {
        QTableView* g = form->fgList;
        const QModelIndex i = g->model()->index(grid().qtRow(row), col);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, keys, g->visualRect(i).center());
    }
    // An amount typed over a cell as the operator does: the first key opens
    // the editor, the rest go into it, Enter commits.
    void typeAmount(int row, const QString& text)
    {
        clickCell(row, ColPayAmt);
        FlexGrid* g = form->fgList;
        QTest::keyClick(g, text.at(0).toLatin1());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList selectedStores()
    {
        QStringList out;
        for (int r : form->selectedRows())
            out << grid().textMatrix(r, ColCustName);
        return out;
    }
    // The stores of the rows the last "轉入銷售單" asked to export.
    QStringList exported()
    {
        QStringList out;
        const QList<UiRequest> asked = env.ui().requestsOf(QStringLiteral("openForm"));
        if (asked.isEmpty())
            return {QStringLiteral("<none>")};
        for (const QVariant& v : asked.last().args.value(QStringLiteral("rows")).toList())
            out << v.toMap().value(QStringLiteral("custName")).toString();
        return out;
    }

private:
    bool m_shared = false;
};

} // namespace

class TstQueryBill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queryText()
    {
        gDateQuote = QStringLiteral("'");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        Filters f;
        QCOMPARE(querySql(f),
                 QStringLiteral("select * from bill  where  1 = 1  order by BillNo, corpname , custname , "
                                "billmonthb , duedate "));
        f.corpName = QStringLiteral("O'Neil ");
        f.custName = QStringLiteral("一店");
        f.userID = QStringLiteral("amy");
        f.dueDateB = QStringLiteral("2024/01/01");
        f.dueDateE = QStringLiteral("2024/01/31");
        f.billDateB = QStringLiteral("2024/02/01");
        f.billDateE = QStringLiteral("2024/02/29");
        f.evOnly = true;
        QCOMPARE(querySql(f),
                 QStringLiteral("select * from bill  where  1 = 1  and corpname = 'O''Neil' and custname = "
                                "'一店' and userid = 'amy' and duedate >= '2024/01/01 00:00:00' and "
                                "duedate <= '2024/01/31 00:00:00' and billdate >= '2024/02/01 "
                                "00:00:00' and billdate <= '2024/02/29 00:00:00' and billtype = 'EV'  "
                                "order by BillNo, corpname , custname , billmonthb , duedate "));
    }

    void amountTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("grouped") << "1,600" << true << qint64(160000);
        QTest::newRow("plain") << "1500" << true << qint64(150000);
        QTest::newRow("negative") << "-50" << true << qint64(-5000);
        QTest::newRow("decimals") << "12.5" << true << qint64(1250);
        QTest::newRow("exponent") << "1e3" << true << qint64(100000);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("dot") << "." << false << qint64(0);
    }
    void amountTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(qint64, cents);
        QCOMPARE(isAmountText(text), number);
        if (number)
            QCOMPARE(amountValue(text).cents(), cents);
    }

    // A bill's amount has no fraction; the value decides, not how it is written.
    void wholeAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("grouped") << "1,600" << true;
        QTest::newRow("negative") << "-50" << true;
        QTest::newRow("signed") << "+20" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("trailing point") << "1050." << true;
        QTest::newRow("zero decimals") << "1200.00" << true;
        QTest::newRow("zero fraction") << "0.0" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("point moved past the fraction") << "1.5e3" << true;
        QTest::newRow("negative exponent, whole") << "150e-1" << true;
        QTest::newRow("blanks around") << " 12 " << true;
        QTest::newRow("huge exponent") << "1e99999999999999999999" << true;
        QTest::newRow("zero, tiny exponent") << "0e-99999999999999999999" << true;
        QTest::newRow("thousandths") << "12.001" << false;
        QTest::newRow("half") << "1200.5" << false;
        QTest::newRow("leading point") << ".5" << false;
        QTest::newRow("negative fraction") << "-0.5" << false;
        QTest::newRow("negative exponent, fraction") << "15e-1" << false;
        QTest::newRow("fraction past the point") << "1.2345e3" << false;
        QTest::newRow("tiny exponent") << "1e-99999999999999999999" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wholeAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QCOMPARE(isWholeAmount(text), whole);
    }

    // What the amount edit stores, and what undoing a void reads back from
    // the remark that kept the cell's text.
    void amountsInRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("grouped") << "1,600" << true << qint64(160000);
        QTest::newRow("trailing point") << "1050." << true << qint64(105000);
        QTest::newRow("leading point") << ".5" << true << qint64(50);
        QTest::newRow("exponent") << "1e3" << true << qint64(100000);
        QTest::newRow("signed") << "+20" << true << qint64(2000);
        QTest::newRow("negative") << "-50" << true << qint64(-5000);
        QTest::newRow("largest") << "2147483647" << true << qint64(214748364700);
        QTest::newRow("one beyond") << "2147483648" << false << qint64(0);
        QTest::newRow("huge exponent") << "1e17" << false << qint64(0);
        QTest::newRow("eighteen digits") << "123456789012345678" << false << qint64(0);
        QTest::newRow("infinite") << "1e999" << false << qint64(0);
        QTest::newRow("exponent without digits") << ".e5" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
    }
    void amountsInRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(qint64, cents);
        const std::optional<Money> read = readAmount(text);
        QCOMPARE(read.has_value(), taken);
        QCOMPARE(amountValue(text).cents(), cents);
        const std::optional<Money> kept = keptAmount(QStringLiteral("原金額:") + text);
        QCOMPARE(kept.has_value(), taken);
        if (taken)
            QCOMPARE(kept->cents(), cents);
    }

    void questionsAndRemarks()
    {
        QCOMPARE(settleQuestion("B1", "大同", "一店", "1,050", false),
                 QStringLiteral("交費單號:B1\r\n客戶:大同-一店\r\n金額:1,050\r\n您是否要將此交費單設為已付款?"));
        QVERIFY(settleQuestion("B1", "a", "b", "1", true).endsWith(QStringLiteral("您是否要作廢此交費單?")));
        QCOMPARE(invoiceQuestion(QString(), QStringLiteral("AB123")), QString());
        QCOMPARE(invoiceQuestion(QStringLiteral("AB1"), QStringLiteral("AB1")), QString());
        QCOMPARE(invoiceQuestion(QStringLiteral("AB1"), QStringLiteral("AB2")),
                 QStringLiteral("原本的發票號碼為:AB1\r\n你是否要開新發票-AB2"));
        QCOMPARE(invoiceQuestion(QStringLiteral("AB1"), QString()),
                 QStringLiteral("原本的發票號碼為:AB1\r\n你是否要取消此發票?"));
        QCOMPARE(keptAmount(QStringLiteral("原金額:1,050")), std::optional<Money>(Money(1050)));
        QCOMPARE(keptAmountText(QStringLiteral("原金額:1,050")), QStringLiteral("1,050"));
        QVERIFY(!keptAmount(QStringLiteral("原金額:")).has_value());
        QVERIFY(!keptAmount(QStringLiteral("2024/04/01(下次收款日)")).has_value());
        QVERIFY(!keptAmount(QStringLiteral("1;drop")).has_value());
    }

    void reportLines_data()
    {
        QTest::addColumn<QString>("dueB");
        QTest::addColumn<QString>("dueE");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("ev");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "  " << false << QStringList();
        QTest::newRow("end only") << ""
                                  << "2024/02/01"
                                  << "" << false << QStringList{"繳費期限: - 2024/02/01"};
        QTest::newRow("start only") << "2024/01/01"
                                    << ""
                                    << "" << false << QStringList{"繳費期限:2024/01/01"};
        QTest::newRow("all") << "2024/01/01"
                             << "2024/02/01"
                             << " amy " << true
                             << QStringList{"作業人員:amy", "繳費期限:2024/01/01 - 2024/02/01",
                                            "帳單類別:電子發票交費單"};
    }
    void reportLines()
    {
        QFETCH(QString, dueB);
        QFETCH(QString, dueE);
        QFETCH(QString, user);
        QFETCH(bool, ev);
        QFETCH(QStringList, lines);
        ReportFilters f;
        f.dueDateB = dueB;
        f.dueDateE = dueE;
        f.userID = user;
        f.evOnly = ev;
        QCOMPARE(reportFilterLines(f), lines);
    }

    void listing_data() { TestDb::addDatabaseRows(); }
    void listing()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        QCOMPARE(f.tagPage->currentIndex(), 1); // opens on the e-invoice page
        fx.bill("O'Neil", "一店", 1000);
        fx.bill("O'Neil", "二店", 2000, "OK");
        fx.bill("O'Neil", "三店", 3000, "作廢");
        fx.bill("O'Neil", "四店", 4000, "未收", "EV", QDate(2024, 1, 31));
        fx.bill("大同", "一店", 5000);

        f.txtCorpName->setText("O'Neil");
        f.cmdQuery_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("查詢完成"));
        QCOMPARE(fx.grid().rows(), 5);
        QCOMPARE(fx.grid().cols(), int(ColCount));
        QCOMPARE(fx.grid().textMatrix(0, ColFlag), QStringLiteral("入帳"));
        QCOMPARE(fx.visibleNames(), QStringList({"一店", "四店"}));
        const int paid = fx.rowOf(fx.one("select rno from bill where custname = '二店'").toLongLong());
        QCOMPARE(fx.grid().rowBackColor(paid), paidColor());
        QVERIFY(f.fgList->gridRowHidden(paid));
        QCOMPARE(fx.grid().textMatrix(paid, ColPayAmt), QStringLiteral("2,000"));
        QCOMPARE(fx.grid().textMatrix(paid, ColDueDate), QStringLiteral("2024/02/15"));

        // The switches show and hide without a query.
        f.chkPaid->setChecked(true);
        f.chkPaid_Click();
        QCOMPARE(fx.visibleNames(), QStringList({"一店", "二店", "四店"}));
        QVERIFY(!f.fgList->gridRowHidden(paid));
        f.chkVoid->setChecked(true);
        f.chkVoid_Click();
        f.chkPaid->setChecked(false);
        f.chkPaid_Click();
        QCOMPARE(fx.visibleNames(), QStringList({"一店", "三店", "四店"}));

        // A bill dated on the end day is listed; e-invoice bills alone.
        f.txtBillDateE[1]->setText("2024/01/31");
        f.txtBillDateB[1]->setText("2024/01/31");
        f.cmdQuery_Click();
        QCOMPARE(fx.visibleNames(), QStringList({"四店"}));
        f.txtBillDateB[1]->clear();
        f.txtBillDateE[1]->clear();
        f.optBillType[1]->setChecked(true);
        f.cmdQuery_Click();
        QCOMPARE(fx.grid().rows(), 2);
        f.optBillType[0]->setChecked(true);
        QVERIFY(!f.optBillType[1]->isChecked());
        f.cmdQuery_Click();
        QCOMPARE(fx.grid().rows(), 5);

        // Sorting by amount, down then up, keeps each row's colour and hidden flag.
        f.sortBy(ColPayAmt);
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,000"));
        f.sortBy(ColPayAmt);
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("4,000"));
        for (int r = 1; r < fx.grid().rows(); ++r)
            QCOMPARE(fx.grid().rowBackColor(r), stateColor(fx.grid().textMatrix(r, ColFlag)));
        QCOMPARE(fx.visibleNames().size(), 3);

        // ShowByCust empties the filters, keeps the switches, lists the store.
        f.txtUserID->setText("bob");
        QVERIFY(!f.loadByCust("大同", QString()));
        QVERIFY(f.loadByCust("大同", "一店"));
        QVERIFY(f.txtUserID->text().isEmpty());
        QVERIFY(f.chkVoid->isChecked());
        QCOMPARE(fx.grid().rows(), 2);
    }

    // The operator's font, which the main window applies to every window it
    // owns, reaching the listed bills: every column shows its texts whole
    // without a new query.
    void columnsFitANewFont_data() { TestDb::addDatabaseRows(); }
    void columnsFitANewFont()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("O'Neil", "一店", 1000);
        fx.bill("O'Neil", "四店", 123456, "未收", "EV", QDate(2024, 1, 31));
        f.txtCorpName->setText("O'Neil");
        QVERIFY(fx.showListed());
        ApplyFontValues(&f, false, QString(), QStringLiteral("14"));
        QCOMPARE(f.fgList->font().pointSizeF(), 14.0);
        const QFontMetrics cells(f.fgList->font());
        const QFontMetrics head(f.fgList->horizontalHeader()->font());
        int checked = 0;
        for (int c = 0; c < fx.grid().cols(); ++c) {
            if (f.fgList->isColumnHidden(c) || f.fgList->columnWidth(c) == 0)
                continue;
            for (int r = 0; r < fx.grid().rows(); ++r) {
                const QString t = fx.grid().textMatrix(r, c);
                const int need = (r == 0 ? head : cells).horizontalAdvance(t);
                QVERIFY2(f.fgList->columnWidth(c) >= need, qPrintable(QStringLiteral("%1 in column %2").arg(t).arg(c)));
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // The bill a button acts on is the one the operator sees highlighted:
    // nothing after a query or a sort, a click picks one row alone, Ctrl and
    // Shift extend.
    void pickingRows_data() { TestDb::addDatabaseRows(); }
    void pickingRows()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        for (const char* store : {"店0", "店1", "店2"})
            QVERIFY(fx.bill("大同", QString::fromUtf8(store), 1000));
        QVERIFY(fx.showListed());
        ScriptedUi& ui = fx.env.ui();
        const int r0 = fx.rowOfStore("店0"), r1 = fx.rowOfStore("店1"), r2 = fx.rowOfStore("店2");

        // The list comes with its first bill chosen, the one 收款 takes.
        QCOMPARE(fx.selectedStores(), QStringList{"店0"});
        QCOMPARE(f.currentBillRow(), r0);
        QTest::mouseClick(f.cmdPaid, Qt::LeftButton);
        QCOMPARE(ui.count("frmFgDate"), 1);

        fx.clickRow(r1);
        fx.clickRow(r2);
        QCOMPARE(fx.selectedStores(), QStringList{"店2"});
        QCOMPARE(f.currentBillRow(), r2);
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);
        QCOMPARE(fx.exported(), QStringList{"店2"});

        fx.clickRow(r0);
        fx.clickRow(r2, Qt::ShiftModifier);
        QCOMPARE(fx.selectedStores(), QStringList({"店0", "店1", "店2"}));
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);
        QCOMPARE(fx.exported(), QStringList({"店0", "店1", "店2"}));
        // Ctrl+click drops the clicked row: it is current but not highlighted,
        // so there is no bill to void.
        fx.clickRow(r1, Qt::ControlModifier);
        QCOMPARE(fx.selectedStores(), QStringList({"店0", "店2"}));
        QCOMPARE(f.currentBillRow(), -1);
        QTest::mouseClick(f.cmdVoid, Qt::LeftButton);
        QCOMPARE(ui.count("frmFgDate"), 1);
        fx.clickRow(r1, Qt::ControlModifier);
        QCOMPARE(fx.selectedStores(), QStringList({"店0", "店1", "店2"}));
        QCOMPARE(f.currentBillRow(), r1);

        // 店2, then 店0: the invoice goes to 店0, the one highlighted, and the
        // payment question names that bill.
        fx.clickRow(r2);
        fx.clickRow(r0);
        QCOMPARE(fx.selectedStores(), QStringList{"店0"});
        ui.answer("frmANumKey", true, {{"text", "AB123"}});
        QTest::mouseClick(f.cmdInvoice, Qt::LeftButton);
        QCOMPARE(fx.one("select count(*) from bill where invno = 'AB123'"), QStringLiteral("1"));
        QCOMPARE(fx.one("select custname from bill where invno = 'AB123'"), QStringLiteral("店0"));
        QCOMPARE(fx.grid().textMatrix(r0, ColInvNo), QStringLiteral("AB123"));
        fx.pickDay(QDate(2024, 3, 1));
        ui.answer("frmSure", false);
        QTest::mouseClick(f.cmdPaid, Qt::LeftButton);
        QCOMPARE(
            ui.requestsOf("frmSure").last().args.value("msg").toString(),
            settleQuestion(fx.one("select billno from bill where custname = '店0'"), "大同", "店0", "1,000", false));

        // A click on a column heading sorts, and the list comes with its
        // first bill chosen, as after a query.
        ClickGridHeading(f.fgList, ColCustName);
        QCOMPARE(fx.grid().textMatrix(1, ColCustName), QStringLiteral("店0"));
        QCOMPARE(fx.selectedStores(), QStringList{"店0"});
        QCOMPARE(f.currentBillRow(), 1);
    }

    // A list just loaded (a query, a heading clicked) draws its first bill
    // chosen, and 收款 takes that bill, with no key pressed first.
    void loadedListTakesItsFirstShownBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("bills"); // store/state, in bill order
        QTest::addColumn<bool>("sorted"); // a click on the 分店名稱 heading after the query
        QTest::addColumn<QString>("paid"); // the store whose bill 收款 pays
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: one bill", db) << kind << QStringList{"一店/未收"} << false << "一店";
            QTest::addRow("%s: sorted", db) << kind << QStringList{"B店/未收", "A店/未收"} << true << "A店";
            // Paid and void bills are hidden while their boxes are unticked.
            QTest::addRow("%s: a paid bill first", db)
                << kind << QStringList{"一店/OK", "二店/未收"} << false << "二店";
            QTest::addRow("%s: a void and a paid bill first", db)
                << kind << QStringList{"一店/作廢", "二店/OK", "三店/未收", "四店/未收"} << false << "三店";
            QTest::addRow("%s: sorted, a paid bill first", db)
                << kind << QStringList{"B店/未收", "A店/OK"} << true << "B店";
        }
    }
    void loadedListTakesItsFirstShownBill()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, bills);
        QFETCH(bool, sorted);
        QFETCH(QString, paid);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        for (const QString& b : bills)
            QVERIFY(fx.bill("大同", b.section('/', 0, 0), 1000, b.section('/', 1)));
        QVERIFY(fx.showListed());
        if (sorted)
            ClickGridHeading(f.fgList, ColCustName);
        const int row = fx.rowOfStore(paid);
        QCOMPARE(f.fgList->selectedRows(), QList<int>{row});
        QCOMPARE(f.currentBillRow(), row);
        ScriptedUi& ui = fx.env.ui();
        fx.pickDay(QDate(2024, 3, 1));
        ui.answer("frmSure", true);
        QTest::mouseClick(f.cmdPaid, Qt::LeftButton);
        QCOMPARE(ui.count("frmFgDate"), 1);
        QCOMPARE(fx.one(QStringLiteral("select custname from bill where paydate = %1")
                            .arg(QuotDate(QStringLiteral("2024/03/01"), fx.conn().dialect()))),
                 paid);
        QCOMPARE(fx.grid().textMatrix(row, ColFlag), QStringLiteral("OK"));
    }

    // 收款, 作廢, 開立發票 and 補印 with no bill chosen (the one chosen
    // Ctrl+clicked off, or every bill listed hidden) tell the clerk to
    // choose one, and nothing is asked, written or printed.
    void noBillChosenIsTold_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("allHidden");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            for (const char* button : {"cmdPaid", "cmdVoid", "cmdInvoice", "cmdPrint"}) {
                QTest::addRow("%s: %s, the bill clicked off", db, button) << kind << button << false;
                QTest::addRow("%s: %s, every bill hidden", db, button) << kind << button << true;
            }
        }
    }
    void noBillChosenIsTold()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(bool, allHidden);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        QVERIFY(fx.bill("大同", "一店", 1000, "OK"));
        if (!allHidden)
            QVERIFY(fx.bill("大同", "二店", 2000));
        QVERIFY(fx.showListed());
        if (!allHidden) {
            const int row = fx.rowOfStore("二店");
            QCOMPARE(f.currentBillRow(), row);
            fx.clickRow(row, Qt::ControlModifier);
        }
        QCOMPARE(f.fgList->selectedRows(), QList<int>{});
        QCOMPARE(f.currentBillRow(), -1);
        ScriptedUi& ui = fx.env.ui();
        ui.answer("frmFgDate", true, {{"date", QDate(2024, 3, 1)}, {"text", "2024/03/01"}});
        ui.answer("frmANumKey", true, {{"text", "AB123"}});
        ui.setDefault("frmSure", true);
        const QString before = fx.one("select count(*) from bill where upddate is not null or invno <> ''");
        auto* pressed = f.findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("請先選擇一張繳費單"));
        QCOMPARE(ui.count("frmFgDate") + ui.count("frmANumKey") + ui.count("frmSure"), 0);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(fx.one("select count(*) from bill where upddate is not null or invno <> ''"), before);
        QCOMPARE(fx.one("select billflag from bill where custname = '一店'"), QStringLiteral("OK"));
    }

    // A store's bills opened from the store grid: the one bill listed is
    // the one 收款 takes, with no key pressed first.
    void oneBillOfAStoreIsChosen()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.useSharedWindow();
        fx.bill("大同", "一店", 1000);
        fx.bill("大同", "二店", 2000);
        UiRequest req{QStringLiteral("openForm"),
                      {{"form", "fmQueryBill.ShowByCust"}, {"corpName", "大同"}, {"custName", "一店"}}};
        QVERIFY(FormOpeners::serve(req).ok);
        fmQueryBill* shown = fmQueryBill::instance();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        auto* tabs = shown->tagPage->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(shown->list().rows(), 2);
        QCOMPARE(shown->fgList->selectedRows(), QList<int>{1});
        ScriptedUi& ui = fx.env.ui();
        fx.pickDay(QDate(2024, 3, 1));
        ui.answer("frmSure", true);
        QTest::mouseClick(shown->cmdPaid, Qt::LeftButton);
        QCOMPARE(fx.one(QStringLiteral("select custname from bill where billflag = 'OK'")), QStringLiteral("一店"));
    }

    // "轉入銷售單" takes the selected rows the operator can see, and never a
    // void bill.
    void exportTakesShownRows()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1000, "未收", "EV");
        fx.bill("大同", "二店", 2000, "OK", "EV");
        fx.bill("大同", "三店", 3000, "作廢", "EV");
        fx.bill("大同", "四店", 4000, "未收", "EV");
        QVERIFY(fx.showListed());
        QCOMPARE(fx.visibleNames(), QStringList({"一店", "四店"}));
        fx.clickRow(fx.rowOfStore("一店"));
        QTest::keyClick(f.fgList, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);
        QCOMPARE(fx.exported(), QStringList({"一店", "四店"}));

        QTest::mouseClick(f.chkPaid, Qt::LeftButton);
        QTest::mouseClick(f.chkVoid, Qt::LeftButton);
        QCOMPARE(fx.visibleNames().size(), 4);
        QTest::keyClick(f.fgList, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);
        QCOMPARE(fx.exported(), QStringList({"一店", "二店", "四店"}));
        // Rows hidden after they were selected are left out again.
        QTest::mouseClick(f.chkPaid, Qt::LeftButton);
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);
        QCOMPARE(fx.exported(), QStringList({"一店", "四店"}));
    }

    void dateBoxes_data()
    {
        QTest::addColumn<bool>("dueBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // the box after leaving, or the refusal
        QTest::newRow("bill eight digits") << false << "20240105"
                                           << "2024/01/05";
        QTest::newRow("bill seven") << false << "2024015"
                                    << "日期格式錯誤";
        QTest::newRow("bill leading blank") << false << " 20240105"
                                            << "2024/01/05";
        QTest::newRow("due leading blank") << true << " 20240105"
                                           << "繳費期限格式錯誤";
        QTest::newRow("due eight digits") << true << "20240105"
                                          << "2024/01/05";
        QTest::newRow("due blank") << true << "   "
                                   << "   ";
    }
    void dateBoxes()
    {
        QFETCH(bool, dueBox);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Fixture fx(ScratchDb::SQLite);
        QLineEdit* box = dueBox ? fx.form->txtDueDateB : fx.form->txtBillDateB[1];
        box->setText(typed);
        const bool passed = box->findChild<FieldCheck*>()->validate();
        if (result.endsWith(QStringLiteral("錯誤"))) {
            QVERIFY(!passed);
            QCOMPARE(fx.form->elaMsg->caption(), result);
        } else {
            QVERIFY(passed);
            QCOMPARE(box->text(), result);
        }
    }

    void amountEdit_data() { TestDb::addDatabaseRows(); }
    void amountEdit()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 1200);
        const QString oldCode = fx.one("select barcode3 from bill");
        f.txtCorpName->setText("大同");
        f.cmdQuery_Click();
        const int row = fx.rowOf(rno);

        bool cancel = false;
        f.fgList_BeforeEdit(row, ColDueDate, cancel);
        QVERIFY(cancel);
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("此欄位不可以變更"));
        cancel = false;
        f.fgList_BeforeEdit(row, ColPayAmt, cancel);
        QVERIFY(!cancel);

        struct Case {
            QString typed;
            bool refused;
            QString stored;
            bool newCodes;
        };
        const QList<Case> cases = {{"abc", true, "1200", false},
                                   {"", true, "1200", false},
                                   {"0", false, "0", false},
                                   {"-50", false, "-50", false},
                                   {"1,600", false, "1600", true}};
        for (const Case& c : cases) {
            QString text = c.typed;
            cancel = false;
            f.fgList_ValidateEdit(row, ColPayAmt, text, cancel);
            QCOMPARE(cancel, c.refused);
            if (c.refused)
                QCOMPARE(f.elaMsg->caption(), QStringLiteral("金額必須為數字"));
            QCOMPARE(fx.one("select payamt from bill"), c.stored);
            QCOMPARE(fx.one("select barcode3 from bill") != oldCode, c.newCodes);
            // The edit taken, the cell holds the text as the grid commits it:
            // the next edit is typed over that amount.
            if (!c.refused)
                fx.grid().setTextMatrix(row, ColPayAmt, text);
        }
        // The reprint collects the new amount.
        QCOMPARE(fx.one("select barcode3 from bill").right(9), QStringLiteral("000001600"));
        fx.grid().setRow(row);
        frmVSPBlank* preview = f.reprint();
        QVERIFY(preview);
        QVERIFY(preview->vsp->findText(1, QStringLiteral("應繳金額:1,600元整")));
        QVERIFY(preview->vsp->findText(1, fx.one("select barcode3 from bill") + QStringLiteral("(條碼三)")));
        delete preview;
        // A key gone meanwhile: the refusal, no preview.
        fx.exec("delete from bill");
        QVERIFY(!f.reprint());
        QCOMPARE(fx.env.ui().requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("找不到你要補印的繳費單"));
    }

    // Amounts typed over the grid's cell. Beyond what a bill holds they are
    // refused and the cell shows the bill's amount again; what is taken, a
    // void keeps in a form its undo reads.
    void amountTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("undone"); // the amount after a void and its undo; "" refused
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s exponent beyond", name) << int(kind) << "1e17"
                                                      << "";
            QTest::addRow("%s eighteen digits", name) << int(kind) << "123456789012345678"
                                                      << "";
            QTest::addRow("%s trailing point", name) << int(kind) << "1050."
                                                     << "1050";
            QTest::addRow("%s exponent", name) << int(kind) << "1e3"
                                               << "1000";
        }
    }
    void amountTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, undone);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1200);
        QVERIFY(fx.showListed());
        fx.typeAmount(1, typed);
        QVERIFY(!f.fgList->isEditing());
        QCOMPARE(fx.env.ui().count("warning"), 0);
        if (undone.isEmpty()) {
            // The refusal ends the edit: no editor opens again with the text.
            QTest::qWait(20);
            QVERIFY(!f.fgList->isEditing());
            QCOMPARE(f.elaMsg->caption(), QStringLiteral("金額超出範圍"));
            QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,200"));
            QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1200"));
            return;
        }
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), typed);
        QCOMPARE(f.currentBillRow(), 1);
        ScriptedUi& ui = fx.env.ui();
        fx.pickDay(QDate(2024, 3, 2));
        ui.answer("frmSure", true);
        QTest::mouseClick(f.cmdVoid, Qt::LeftButton);
        QCOMPARE(fx.one("select billflag from bill"), QStringLiteral("作廢"));
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("0"));
        ui.answer("frmSure", true);
        QTest::mouseClick(f.cmdVoid, Qt::LeftButton);
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單已作廢,是否要取消作廢狀態?"));
        QVERIFY(f.elaMsg->caption() != QStringLiteral("作業失敗"));
        QCOMPARE(fx.one("select billflag from bill"), QString());
        QCOMPARE(fx.one("select payamt from bill"), undone);
        QCOMPARE(fx.one("select remark from bill"), QString());
    }

    // A bill's amount is whole currency units. Typed over the cell and
    // committed with Enter, a fraction is refused as text that is no number
    // is: the message on the status line, the cell still in edit with the
    // text until Esc gives the bill's amount back, nothing stored; whole
    // amounts, with separators, signs, zero decimals or an exponent, are
    // stored and shown as typed.
    void amountWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "" when refused
        QTest::addColumn<QString>("message");
        const QString fraction = QStringLiteral("金額必須為整數");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            const char* const db = name;
            const int k = int(kind);
            auto add = [db, k](const char* row, const char* typed, const char* stored, const QString& message) {
                QTest::addRow("%s %s", db, row)
                    << k << QString::fromLatin1(typed) << QString::fromLatin1(stored) << message;
            };
            add("thousandths", "12.001", "", fraction);
            add("half", "1200.5", "", fraction);
            add("leading point", ".5", "", fraction);
            add("negative fraction", "-0.5", "", fraction);
            add("fraction by exponent", "1.2345e3", "", fraction);
            add("letters", "abc", "", QStringLiteral("金額必須為數字"));
            add("grouped", "1,200", "1200", QString());
            add("negative", "-5", "-5", QString());
            add("signed", "+20", "20", QString());
            add("zero decimals", "1200.00", "1200", QString());
            add("whole by exponent", "1.5e3", "1500", QString());
        }
    }
    void amountWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1000);
        QVERIFY(fx.showListed());
        fx.typeAmount(1, typed);
        QCOMPARE(fx.env.ui().count("warning"), 0);
        if (stored.isEmpty()) {
            QCOMPARE(f.elaMsg->caption(), message);
            // The grid opens the cell again with the text once the refused
            // editor has closed.
            QTRY_VERIFY(f.fgList->isEditing());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor && f.fgList->isAncestorOf(editor));
            QCOMPARE(editor->text(), typed);
            QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1000"));
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(!f.fgList->isEditing());
            QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,000"));
            QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1000"));
            return;
        }
        QVERIFY(!f.fgList->isEditing());
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("查詢完成"));
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), typed);
        QCOMPARE(fx.one("select payamt from bill"), stored);
    }

    // An amount refused, and clicks that come while the refusal is said:
    // a double click on another bill's amount (its first press ends the
    // edit), or Enter and a click on another bill or on 查詢. The refusal is
    // said, then the clicks come, on a sound window: the refused amount
    // stands in its editor again and no amount changed (查詢 checks the cell
    // left, so its click is held back while the amount stands refused, as a
    // box's refused value holds the focus).
    void clicksQueuedDuringARefusal_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("click");
        QTest::newRow("double click on another bill") << false << "double";
        QTest::newRow("Enter, a click on another bill") << true << "cell";
        QTest::newRow("Enter, 查詢") << true << "query";
    }
    void clicksQueuedDuringARefusal()
    {
        QFETCH(bool, enter);
        QFETCH(QString, click);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot filter events")));
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1000);
        fx.bill("大同", "二店", 2000);
        QVERIFY(fx.showListed());
        fx.clickCell(1, ColPayAmt);
        FlexGrid* g = f.fgList;
        QTest::keyClick(g, '9');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Within a fifth of a second, while the refusal is said.
        const int soon = enter ? 50 : 0;
        if (click == "double")
            CellDoubleClickIn(soon, g, 2, ColPayAmt);
        else if (click == "cell")
            CellClickIn(soon, g, 2, ColPayAmt);
        else
            ClickIn(soon, f.cmdQuery);
        QVERIFY(AwaitClicks());
        QVERIFY(f.isVisible());
        QVERIFY(g->hasRefusedEdit());
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("金額必須為數字"));
        QCOMPARE(g->row(), 1);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("9x"));
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,000"));
        QCOMPARE(fx.grid().textMatrix(2, ColPayAmt), QStringLiteral("2,000"));
        QCOMPARE(fx.one("select sum(payamt) from bill"), QStringLiteral("3000"));
    }

    // "7y" refused in 繳費金額, and a quick click on a button that acts on
    // the listed bills, within a fifth of a second or half a second later
    // (its press and release both arrived when the window turns to them).
    // The refused amount keeps the keys as a box's refused value does: the
    // button does nothing (no calendar, keypad, question, preview or export
    // is asked for, the bill is as it was), and the amount stands in its
    // editor with the focus until it is mended or given up.
    void buttonsWaitWhileAnAmountIsRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("ms");
        for (const char* button : {"cmdPaid", "cmdVoid", "cmdInvoice", "cmdPrint", "cmdPrintRpt", "cmdExportSale"})
            for (int ms : {40, 500})
                QTest::addRow("%s %d ms later", button, ms) << QString::fromLatin1(button) << ms;
    }
    void buttonsWaitWhileAnAmountIsRefused()
    {
        QFETCH(QString, button);
        QFETCH(int, ms);
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1050);
        QVERIFY(fx.showListed());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Every question answered yes, so a button that acted would finish.
        ScriptedUi& ui = fx.env.ui();
        ui.setDefault("frmFgDate", true, {{"date", QDate(2024, 3, 1)}, {"text", "2024/03/01"}});
        ui.setDefault("frmSure", true);
        ui.setDefault("frmANumKey", true, {{"text", "AB123"}});
        fx.typeAmount(1, QStringLiteral("7y"));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("金額必須為數字"));
        const auto asked = [&ui] {
            QStringList names;
            for (const UiRequest& r : ui.requests)
                if (r.dialog != QLatin1String("beep"))
                    names << r.dialog;
            return names;
        };
        const QStringList before = asked();
        auto* target = f.findChild<QPushButton*>(button);
        QVERIFY(target);
        QuickClickIn(ms, target);
        QVERIFY(AwaitClicks());
        QCoreApplication::processEvents();
        QCOMPARE(asked(), before);
        QCOMPARE(fx.one("select billflag || '/' || payamt || '/' || coalesce(invno, '') from bill"),
                 QStringLiteral("未收/1050/"));
        QVERIFY(f.fgList->hasRefusedEdit());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && f.fgList->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("7y"));
        // Given up with Esc, the bill shows its amount again.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!f.fgList->isEditing());
        QVERIFY(!f.fgList->hasRefusedEdit());
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,050"));
    }

    // Why an amount was refused leaves the status line once an amount is
    // stored or the refused one is given up with Esc.
    void amountRefusalLeaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("then"); // typed over the cell next; "" for Esc in the refused editor
        QTest::addColumn<QString>("stored");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s fraction, then whole", name)
                << int(kind) << "1200.5" << QStringLiteral("金額必須為整數") << "1200"
                << "1200";
            QTest::addRow("%s letters, then whole", name)
                << int(kind) << "abc" << QStringLiteral("金額必須為數字") << "1200"
                << "1200";
            QTest::addRow("%s fraction, then Esc", name)
                << int(kind) << "1200.5" << QStringLiteral("金額必須為整數") << ""
                << "1000";
            QTest::addRow("%s past the range, then whole", name)
                << int(kind) << "1e17" << QStringLiteral("金額超出範圍") << "1200"
                << "1200";
        }
    }
    void amountRefusalLeaves()
    {
        QFETCH(int, kind);
        QFETCH(QString, refused);
        QFETCH(QString, message);
        QFETCH(QString, then);
        QFETCH(QString, stored);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1000);
        QVERIFY(fx.showListed());
        fx.typeAmount(1, refused);
        QCOMPARE(f.elaMsg->caption(), message);
        RunQueuedSteps(); // a refused editor opens again
        if (f.fgList->isEditing()) {
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor && f.fgList->isAncestorOf(editor));
            TypeOverOrGiveUp(editor, then);
            QCoreApplication::processEvents();
        } else {
            QVERIFY(!then.isEmpty());
            fx.typeAmount(1, then);
        }
        QVERIFY(!f.fgList->isEditing());
        QCOMPARE(fx.one("select payamt from bill"), stored);
        QCOMPARE(f.elaMsg->caption(), QString());
        QCOMPARE(fx.env.ui().count("warning"), 0);
    }

    // An amount the database does not take: its error is reported and the
    // cell shows the bill's amount again.
    void amountNotStored_data() { TestDb::addDatabaseRows(); }
    void amountNotStored()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.bill("大同", "一店", 1200);
        QVERIFY(fx.showListed());
        fx.exec("ALTER TABLE bill RENAME TO bill_gone");
        fx.typeAmount(1, "1500");
        QVERIFY(!fx.form->fgList->isEditing());
        QCOMPARE(fx.env.ui().count("warning"), 1);
        QCOMPARE(fx.grid().textMatrix(1, ColPayAmt), QStringLiteral("1,200"));
        fx.exec("ALTER TABLE bill_gone RENAME TO bill");
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1200"));
    }

    // 繳費金額 typed over with its editor open while the list moves (the
    // wheel, the window made smaller): the next key brings the bill's line
    // back into view before it is typed, the clerk sees the amount as it is
    // typed, and Enter stores it for that bill.
    void amountEditorMovedAway_data()
    {
        TestDb::addDatabaseCases("moved", {{"wheel down", "wheel down"}, {"smaller window", "smaller window"}});
    }
    void amountEditorMovedAway()
    {
        QFETCH(int, kind);
        QFETCH(QString, moved);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        for (int i = 1; i <= 30; ++i)
            QVERIFY(fx.bill("大同", QStringLiteral("%1店").arg(i, 2, 10, QLatin1Char('0')), 1000 + i) > 0);
        f.resize(900, 560);
        QVERIFY(fx.showListed());
        FlexGrid* g = f.fgList;
        const auto cellAt = [&](int row) { return g->visualRect(g->model()->index(fx.grid().qtRow(row), ColPayAmt)); };
        // The first bill, or the one on the list's last line in view.
        int row = 1;
        if (moved == QStringLiteral("smaller window"))
            for (int r = fx.grid().rows() - 1; r > 1 && row == 1; --r)
                if (!QueryBillData::rowHidden(fx.grid(), r) && g->viewport()->rect().contains(cellAt(r)))
                    row = r;
        const QString rno = fx.grid().textMatrix(row, ColRNo);
        fx.clickCell(row, ColPayAmt);
        WindowKeyClick(&f, Qt::Key_4, {}, QStringLiteral("4"));
        QTRY_VERIFY(g->isEditing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && g->isAncestorOf(editor));
        const auto seen = [&] { return EditorInView(g, editor); };
        QVERIFY(seen());
        QVERIFY(MoveEditorOutOfView(g, &f, editor, moved));
        WindowKeyClick(&f, Qt::Key_4, {}, QStringLiteral("4"));
        QVERIFY(seen());
        QCOMPARE(editor->text(), QStringLiteral("44"));
        WindowKeyClick(&f, Qt::Key_4, {}, QStringLiteral("4"));
        WindowKeyClick(&f, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!g->isEditing(), 10000);
        QCOMPARE(fx.grid().textMatrix(row, ColPayAmt), QStringLiteral("444"));
        QCOMPARE(fx.one(QStringLiteral("select payamt from bill where rno = ") + rno), QStringLiteral("444"));
        QCOMPARE(fx.one(QStringLiteral("select count(*) from bill where payamt = 444")), QStringLiteral("1"));
    }

    // An amount typed over a bill another console deleted since the list
    // was read: nothing is stored, the status line says the bill is gone,
    // and the editor keeps the amount until Esc gives it up. With nothing
    // done meanwhile the bill takes it.
    void amountOfADeletedBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            // A whole amount renews the barcodes from the bill it reads; a
            // negative one is written alone.
            for (const char* typed : {"1500", "-5"}) {
                QTest::addRow("%s %s: nothing meanwhile", name, typed) << int(kind) << typed << false;
                QTest::addRow("%s %s: deleted", name, typed) << int(kind) << typed << true;
            }
        }
    }
    void amountOfADeletedBill()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 1200);
        QVERIFY(fx.bill("大同", "二店", 800) > 0);
        QVERIFY(fx.showListed());
        const int row = fx.rowOf(rno);
        if (deleted)
            QCOMPARE(fx.env.otherConsole({QStringLiteral("delete from bill where rno = ") + QString::number(rno)}),
                     QString());
        const auto amounts = [&] {
            QStringList out;
            RecordSet rs = fx.conn().query(QStringLiteral("select rno, payamt, barcode3 from bill order by rno"));
            for (; rs.isOpen() && !rs.eof(); rs.moveNext())
                out << rs.text(0) + QLatin1Char('=') + rs.text(1) + QLatin1Char('/') + rs.text(2);
            return out;
        };
        const QStringList before = amounts();
        fx.typeAmount(row, typed);
        QCOMPARE(fx.env.ui().count("warning"), 0);
        if (!deleted) {
            QTRY_VERIFY_WITH_TIMEOUT(!f.fgList->isEditing(), 10000);
            QCOMPARE(fx.grid().textMatrix(row, ColPayAmt), typed);
            QCOMPARE(fx.one(QStringLiteral("select payamt from bill where rno = ") + QString::number(rno)), typed);
            return;
        }
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("找不到此繳費單(可能已被他人刪除),資料未存檔,請重新查詢"));
        QTRY_VERIFY_WITH_TIMEOUT(f.fgList->isEditing(), 10000);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && f.fgList->isAncestorOf(editor));
        QCOMPARE(editor->text(), typed);
        QCOMPARE(amounts(), before);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!f.fgList->isEditing(), 10000);
        QCOMPARE(fx.grid().textMatrix(row, ColPayAmt), QStringLiteral("1,200"));
        QCOMPARE(amounts(), before);
    }

    void moves_data() { TestDb::addDatabaseRows(); }
    void moves()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 1050);
        f.txtCorpName->setText("大同");
        f.chkPaid->setChecked(false);
        f.cmdQuery_Click();
        const int row = fx.rowOf(rno);
        fx.grid().setRow(row);
        ScriptedUi& ui = fx.env.ui();
        auto flag = [&] { return fx.one("select billflag from bill"); };

        // Pay: calendar, question, row painted and kept in view.
        fx.pickDay(QDate(2024, 3, 1));
        ui.answer("frmSure", true);
        f.cmdPaid_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單號:%1\r\n客戶:大同-一店\r\n金額:1,050\r\n您是否要將此交費單設為已付款?")
                     .arg(fx.grid().textMatrix(row, ColBillNo)));
        QCOMPARE(flag(), QStringLiteral("OK"));
        QCOMPARE(fx.grid().textMatrix(row, ColFlag), QStringLiteral("OK"));
        QCOMPARE(fx.grid().textMatrix(row, ColPayDate), QStringLiteral("2024/03/01"));
        QCOMPARE(fx.grid().rowBackColor(row), paidColor());
        QVERIFY(!QueryBillData::rowHidden(fx.grid(), row)); // until the next click
        QVERIFY(f.isEnabled());
        // A paid bill cannot be voided.
        f.cmdVoid_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單已收款,不能作廢此交費單"));
        QCOMPARE(flag(), QStringLiteral("OK"));
        // Back to open.
        ui.answer("frmSure", true);
        f.cmdPaid_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單已收款,是否要改為未收款的狀態?"));
        QCOMPARE(flag(), QString());
        QCOMPARE(fx.one("select paydate from bill"), QStringLiteral("<null>"));
        QVERIFY(!fx.grid().rowBackColor(row).isValid());

        // Void, keeping the amount shown.
        fx.pickDay(QDate(2024, 3, 2));
        ui.answer("frmSure", true);
        f.cmdVoid_Click();
        QCOMPARE(flag(), QStringLiteral("作廢"));
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("0"));
        QCOMPARE(fx.one("select remark from bill"), QStringLiteral("原金額:1,050"));
        QCOMPARE(fx.grid().textMatrix(row, ColPayAmt), QStringLiteral("1,050"));
        QCOMPARE(fx.grid().rowBackColor(row), voidColor());
        // A void bill cannot be paid.
        f.cmdPaid_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單已作廢,不能設定為收款狀態了"));
        // Undone: the amount back from the remark.
        ui.answer("frmSure", true);
        f.cmdVoid_Click();
        QCOMPARE(flag(), QString());
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1050"));
        QCOMPARE(fx.one("select remark from bill"), QString());
        QCOMPARE(fx.grid().textMatrix(row, ColRemark), QString());

        // A cancelled calendar or question changes nothing.
        ui.answer("frmFgDate", false);
        f.cmdPaid_Click();
        fx.pickDay(QDate(2024, 3, 3));
        ui.answer("frmSure", false);
        f.cmdPaid_Click();
        QCOMPARE(flag(), QString());

        // Paid on another console after the query: voiding here is refused
        // as for a bill listed paid, and the row shows it paid.
        fx.exec("update bill set billflag = 'OK'");
        ui.answer("frmSure", true);
        f.cmdVoid_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("交費單已收款,不能作廢此交費單"));
        QCOMPARE(flag(), QStringLiteral("OK"));
        QCOMPARE(fx.grid().textMatrix(row, ColFlag), QStringLiteral("OK"));
        QCOMPARE(fx.grid().rowBackColor(row), paidColor());
        // A reversal that finds the bill in another state writes nothing and
        // shows the bill as it is.
        fx.exec("update bill set billflag = '未收'");
        ui.answer("frmSure", true);
        f.cmdPaid_Click();
        QVERIFY(ui.requestsOf("frmSure").last().args.value("msg").toString().startsWith(
            QStringLiteral("交費單已被他人修改,資料未存檔")));
        QCOMPARE(flag(), QStringLiteral("未收"));
        QCOMPARE(fx.grid().textMatrix(row, ColFlag), QStringLiteral("未收"));
        // Undoing a void whose remark holds no amount writes nothing.
        fx.exec("update bill set billflag = '作廢', remark = '2024/04/01(下次收款日)', payamt = 0");
        fx.grid().setTextMatrix(row, ColFlag, QStringLiteral("作廢"));
        fx.grid().setTextMatrix(row, ColRemark, QStringLiteral("2024/04/01(下次收款日)"));
        f.showMessage(QString());
        ui.answer("frmSure", true);
        f.cmdVoid_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("作業失敗"));
        QCOMPARE(flag(), QStringLiteral("作廢"));
    }

    // A void bill's slip is reprinted without barcodes: nothing on it can be
    // collected.
    void voidReprint()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        fx.bill("大同", "一店", 1200);
        fx.exec("update bill set billflag = '作廢', payamt = 0, remark = '原金額:1,200'");
        QVERIFY(fx.showListed());
        QTest::mouseClick(f.chkVoid, Qt::LeftButton);
        fx.clickRow(1);
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        QCOMPARE(fx.env.ui().count("frmVSPBlank"), 1);
        auto* preview = qobject_cast<frmVSPBlank*>(
            fx.env.ui().requestsOf("frmVSPBlank").last().args.value("form").value<QObject*>());
        QVERIFY(preview);
        const ReportPrinter& vsp = *preview->vsp;
        QVERIFY(vsp.findText(1, QStringLiteral("應繳金額:0元整")));
        QVERIFY(vsp.findText(1, QStringLiteral("(條碼三)")));
        QVERIFY(vsp.findText(1, QStringLiteral("第二聯：超商收執聯  ")));
        for (const PrintItem& it : vsp.page(1).items)
            QVERIFY(!(it.kind == PrintItem::Box && !it.frame));
        QVERIFY(f.isEnabled());
        delete preview;
    }

    void invoice_data() { TestDb::addDatabaseRows(); }
    void invoice()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 100);
        f.cmdQuery_Click();
        fx.grid().setRow(fx.rowOf(rno));
        const int row = fx.rowOf(rno);
        ScriptedUi& ui = fx.env.ui();
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));

        ui.answer("frmANumKey", true, {{"text", ""}});
        f.cmdInvoice_Click();
        QCOMPARE(ui.count("frmSure"), 0);
        QCOMPARE(fx.one("select invno from bill"), QString());
        QCOMPARE(fx.one("select invdate from bill"), QStringLiteral("<null>"));

        ui.answer("frmANumKey", true, {{"text", "AB123"}});
        f.cmdInvoice_Click();
        QCOMPARE(ui.count("frmSure"), 0);
        QCOMPARE(fx.one("select invno from bill"), QStringLiteral("AB123"));
        QCOMPARE(fx.grid().textMatrix(row, ColInvDate), today);
        ui.answer("frmANumKey", true, {{"text", "AB123"}});
        f.cmdInvoice_Click();
        QCOMPARE(ui.count("frmSure"), 0);

        ui.answer("frmANumKey", true, {{"text", "CD9'"}});
        ui.answer("frmSure", false);
        f.cmdInvoice_Click();
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("原本的發票號碼為:AB123\r\n你是否要開新發票-CD9'"));
        QCOMPARE(fx.one("select invno from bill"), QStringLiteral("AB123"));
        ui.answer("frmANumKey", true, {{"text", "CD9'"}});
        ui.answer("frmSure", true);
        f.cmdInvoice_Click();
        QCOMPARE(fx.one("select invno from bill"), QStringLiteral("CD9'"));
        QCOMPARE(fx.grid().textMatrix(row, ColInvNo), QStringLiteral("CD9'"));
        QCOMPARE(fx.one("select billflag from bill"), QStringLiteral("未收"));

        // The number cancelled: the keypad cleared (its clear key leaves no
        // text at all) and the question answered 確定 store an empty number,
        // not NULL, and no date.
        ui.answer("frmANumKey", true, {{"text", QString()}});
        ui.answer("frmSure", true);
        QTest::mouseClick(f.cmdInvoice, Qt::LeftButton);
        QCOMPARE(ui.requestsOf("frmSure").last().args.value("msg").toString(),
                 QStringLiteral("原本的發票號碼為:CD9'\r\n你是否要取消此發票?"));
        QCOMPARE(fx.one("select invno from bill"), QString());
        QCOMPARE(fx.one("select count(*) from bill where invno = ''"), QStringLiteral("1"));
        QCOMPARE(fx.one("select invdate from bill"), QStringLiteral("<null>"));
        QCOMPARE(fx.grid().textMatrix(row, ColInvNo), QString());
        QCOMPARE(fx.grid().textMatrix(row, ColInvDate), QString());
        // Listed again, the bill without a number takes one.
        f.cmdQuery_Click();
        fx.grid().setRow(fx.rowOf(rno));
        ui.answer("frmANumKey", true, {{"text", "EF1"}});
        QTest::mouseClick(f.cmdInvoice, Qt::LeftButton);
        QCOMPARE(fx.one("select invno from bill"), QStringLiteral("EF1"));
    }

    // Both consoles give one bill, listed without a number, an invoice
    // number; the other console's is stored first. This clerk is asked with
    // the stored number named, and the row shows what is stored whichever
    // way he answers; a bill deleted meanwhile is told gone, not issued.
    void invoiceFromTwoConsoles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleted"); // the other console deletes the bill instead
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("stored"); // the bill's number at the end
        for (const auto& [name, kind] :
             {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}}) {
            const QString db = QLatin1String(name);
            QTest::newRow(qPrintable(db + ", replaced")) << kind << false << true << "B2";
            QTest::newRow(qPrintable(db + ", kept")) << kind << false << false << "A1";
            QTest::newRow(qPrintable(db + ", deleted")) << kind << true << true << "<none>";
        }
    }
    void invoiceFromTwoConsoles()
    {
        QFETCH(int, kind);
        QFETCH(bool, deleted);
        QFETCH(bool, confirm);
        QFETCH(QString, stored);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        ScriptedUi& ui = fx.env.ui();
        const qint64 rno = fx.bill("大同", "一店", 100);
        QVERIFY(fx.showListed());
        const int row = fx.rowOf(rno);
        fx.clickRow(row);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));

        // The other console, on its own connection, after this one listed.
        std::unique_ptr<DbConnection> conn = fx.env.centralDb()->connect();
        QVERIFY(conn);
        SetDBType(conn.get());
        if (deleted) {
            QVERIFY(conn->execute(QStringLiteral("delete from bill where rno = ") + QString::number(rno)));
        } else {
            fmQueryBill other(*conn);
            other.setAttribute(Qt::WA_DeleteOnClose, false);
            other.cmdQuery_Click();
            other.list().setRow(1);
            ui.answer("frmANumKey", true, {{"text", "A1"}});
            other.cmdInvoice_Click();
            QCOMPARE(fx.one("select invno from bill"), QStringLiteral("A1"));
            ui.answer("frmSure", confirm);
        }
        ui.clear();

        ui.answer("frmANumKey", true, {{"text", "B2"}});
        QTest::mouseClick(f.cmdInvoice, Qt::LeftButton);
        QCOMPARE(fx.one("select invno from bill"), stored);
        if (deleted) {
            QCOMPARE(ui.count("frmSure"), 0);
            QCOMPARE(f.elaMsg->caption(), QStringLiteral("找不到此繳費單(可能已被他人刪除),資料未存檔,請重新查詢"));
            QCOMPARE(fx.grid().textMatrix(row, ColInvNo), QString());
            QCOMPARE(fx.grid().textMatrix(row, ColInvDate), QString());
            return;
        }
        QCOMPARE(ui.requestsOf("frmSure").value(0).args.value("msg").toString(),
                 QStringLiteral("原本的發票號碼為:A1\r\n你是否要開新發票-B2"));
        QCOMPARE(ui.count("frmSure"), 1);
        QCOMPARE(fx.grid().textMatrix(row, ColInvNo), stored);
        QCOMPARE(fx.grid().textMatrix(row, ColInvDate), today);
        QCOMPARE(fx.one("select billflag from bill"), QStringLiteral("未收"));
    }

    // 收款 and 作廢 (and their reversals) on a bill another console changed
    // after the list was read, before the click or while the clerk was
    // asked: nothing is written, the clerk is told in the refusal its state
    // has or with the bill as it is now, and the row shows it as stored. An
    // unchanged bill moves as before.
    void settleOverAnotherConsole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start"); // the bill as listed: open, paid or void
        QTest::addColumn<QString>("button"); // cmdPaid, cmdVoid
        QTest::addColumn<QStringList>("meanwhile"); // before the click
        QTest::addColumn<QStringList>("whileAsked"); // while the question is up
        QTest::addColumn<QString>("box"); // the last box ("%1" the bill number)
        QTest::addColumn<QString>("stored"); // billflag|payamt|remark afterwards
        QTest::addColumn<QString>("row"); // 入帳|繳費金額|備註 of the grid row afterwards
        const QString changed = QStringLiteral("交費單已被他人修改,資料未存檔,請確認目前的資料後再操作:\r\n"
                                               "交費單號:%1\r\n金額:%2\r\n入帳:%3\r\n備註:%4");
        const QString payAsk = QStringLiteral("交費單號:%1\r\n客戶:大同-一店\r\n金額:1,720\r\n"
                                              "您是否要將此交費單設為已付款?");
        const QString voidAsk = QStringLiteral("交費單號:%1\r\n客戶:大同-一店\r\n金額:1,720\r\n您是否要作廢此交費單?");
        const QString amount1800 = QStringLiteral("update bill set payamt = 1800 where custname = '一店'");
        const QString paid = QStringLiteral("update bill set billflag = 'OK' where custname = '一店'");
        const QString voided = QStringLiteral(
            "update bill set billflag = '作廢', payamt = 0, remark = '原金額:1,720' where custname = '一店'");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            auto row = [&](const char* name, const char* start, const char* button, const QStringList& meanwhile,
                           const QStringList& whileAsked, const QString& box, const char* stored, const char* shown) {
                QTest::addRow("%s: %s", db, name)
                    << kind << start << button << meanwhile << whileAsked << box << stored << shown;
            };
            // Unchanged: as before.
            row("作廢, unchanged", "open", "cmdVoid", {}, {}, voidAsk, "作廢|0|原金額:1,720",
                "作廢|1,720|原金額:1,720");
            row("取消作廢, unchanged", "void", "cmdVoid", {}, {}, "交費單已作廢,是否要取消作廢狀態?", "|1720|",
                "|1,720|");
            row("收款, unchanged", "open", "cmdPaid", {}, {}, payAsk, "OK|1720|", "OK|1,720|");
            row("收款 undone, unchanged", "paid", "cmdPaid", {}, {}, "交費單已收款,是否要改為未收款的狀態?", "|1720|",
                "|1,720|");
            // The amount corrected meanwhile.
            row("作廢, the amount corrected", "open", "cmdVoid", {amount1800}, {},
                changed.arg("%1", "1,800", "未收", ""), "未收|1800|", "未收|1,800|");
            row("收款, the amount corrected", "open", "cmdPaid", {amount1800}, {},
                changed.arg("%1", "1,800", "未收", ""), "未收|1800|", "未收|1,800|");
            row("收款, the amount corrected while asked", "open", "cmdPaid", {}, {amount1800},
                changed.arg("%1", "1,800", "未收", ""), "未收|1800|", "未收|1,800|");
            row("作廢, the amount corrected while asked", "open", "cmdVoid", {}, {amount1800},
                changed.arg("%1", "1,800", "未收", ""), "未收|1800|", "未收|1,800|");
            // Restored, corrected to 3,000 and voided again meanwhile: the
            // remark keeps another amount.
            const QStringList revoided{
                QStringLiteral("update bill set billflag = '', payamt = 1720, remark = '' where custname = '一店'"),
                QStringLiteral("update bill set payamt = 3000 where custname = '一店'"),
                QStringLiteral("update bill set billflag = '作廢', payamt = 0, remark = '原金額:3,000' "
                               "where custname = '一店'")};
            row("取消作廢, voided again at another amount", "void", "cmdVoid", revoided, {},
                changed.arg("%1", "0", "作廢", "原金額:3,000"), "作廢|0|原金額:3,000", "作廢|0|原金額:3,000");
            row("取消作廢, voided again while asked", "void", "cmdVoid", {}, revoided,
                changed.arg("%1", "0", "作廢", "原金額:3,000"), "作廢|0|原金額:3,000", "作廢|0|原金額:3,000");
            // Another state meanwhile.
            row("作廢, paid meanwhile", "open", "cmdVoid", {paid}, {}, "交費單已收款,不能作廢此交費單", "OK|1720|",
                "OK|1,720|");
            row("作廢, paid while asked", "open", "cmdVoid", {}, {paid}, "交費單已收款,不能作廢此交費單", "OK|1720|",
                "OK|1,720|");
            row("收款, voided meanwhile", "open", "cmdPaid", {voided}, {}, "交費單已作廢,不能設定為收款狀態了",
                "作廢|0|原金額:1,720", "作廢|0|原金額:1,720");
            row("收款 undone, opened meanwhile", "paid", "cmdPaid",
                {QStringLiteral("update bill set billflag = '' where custname = '一店'")}, {},
                changed.arg("%1", "1,720", "未收", ""), "|1720|", "|1,720|");
            row("收款 undone, corrected while asked", "paid", "cmdPaid", {}, {amount1800},
                changed.arg("%1", "1,800", "OK", ""), "OK|1800|", "OK|1,800|");
            row("作廢, deleted meanwhile", "open", "cmdVoid",
                {QStringLiteral("delete from bill where custname = '一店'")}, {},
                "找不到此繳費單(可能已被他人刪除),資料未存檔,請重新查詢", "<none>", "未收|1,720|");
        }
    }
    void settleOverAnotherConsole()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QStringList, meanwhile);
        QFETCH(QStringList, whileAsked);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(QString, row);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 1720);
        QVERIFY(rno > 0);
        if (start == QLatin1String("paid"))
            fx.exec("update bill set billflag = 'OK'");
        else if (start == QLatin1String("void"))
            fx.exec("update bill set billflag = '作廢', payamt = 0, remark = '原金額:1,720'");
        QVERIFY(fx.showListed());
        QTest::mouseClick(f.chkPaid, Qt::LeftButton);
        QTest::mouseClick(f.chkVoid, Qt::LeftButton);
        const int at = fx.rowOf(rno);
        fx.clickRow(at);
        QCOMPARE(f.currentBillRow(), at);
        const QString billNo = fx.grid().textMatrix(at, ColBillNo);
        QCOMPARE(fx.env.otherConsole(meanwhile), QString());

        // The clerk picks 2024/03/01 and answers 確定; the other console's
        // statements run while the question is up.
        ActingUi ui;
        QStringList boxes;
        ui.actions.insert("frmFgDate", [](const UiRequest&) {
            return UiAnswer{true, {{"date", QDate(2024, 3, 1)}, {"text", "2024/03/01"}}};
        });
        ui.actions.insert("frmSure", [&](const UiRequest& r) {
            boxes << r.args.value("msg").toString();
            if (boxes.size() == 1 && !whileAsked.isEmpty())
                [&] { QCOMPARE(fx.env.otherConsole(whileAsked), QString()); }();
            return UiAnswer{true, {}};
        });
        QTest::mouseClick(f.findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.last(), box.arg(billNo));
        QStringList now;
        RecordSet rs = fx.conn().query("select billflag, payamt, remark from bill");
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            now << rs.text(0) + '|' + rs.text(1) + '|' + rs.text(2);
        QCOMPARE(now.isEmpty() ? QStringLiteral("<none>") : now.join(';'), stored);
        QCOMPARE(fx.grid().textMatrix(at, ColFlag) + '|' + fx.grid().textMatrix(at, ColPayAmt) + '|'
                     + fx.grid().textMatrix(at, ColRemark),
                 row);
        QCOMPARE(fx.grid().rowBackColor(at), stateColor(fx.grid().textMatrix(at, ColFlag)));
        QVERIFY(f.isEnabled());
    }

    // An amount typed over one another console corrected after the list was
    // read is not stored over it: the status line tells the bill's amount,
    // the editor keeps what was typed, and a second Enter writes it over
    // the amount told.
    void amountOverAnotherConsole_data() { TestDb::addDatabaseRows(); }
    void amountOverAnotherConsole()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        const qint64 rno = fx.bill("大同", "一店", 1720);
        QVERIFY(fx.showListed());
        const int row = fx.rowOf(rno);
        QCOMPARE(fx.env.otherConsole({QStringLiteral("update bill set payamt = 1800")}), QString());
        fx.typeAmount(row, "1750");
        QCOMPARE(f.elaMsg->caption(),
                 QStringLiteral(
                     "此繳費單已被他人修改(金額:1,800,入帳:未收),資料未存檔;再按Enter以輸入的金額存檔,按Esc放棄"));
        QTRY_VERIFY_WITH_TIMEOUT(f.fgList->isEditing(), 10000);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && f.fgList->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("1750"));
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1800"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f.fgList->isEditing(), 10000);
        QCOMPARE(fx.one("select payamt from bill"), QStringLiteral("1750"));
        QCOMPARE(fx.grid().textMatrix(row, ColPayAmt), QStringLiteral("1750"));
    }

    // 轉入銷售單 of a bill listed with no slip number that another console
    // exported meanwhile (or changed, or deleted: that stops the run): the
    // clerk is asked with that console's number, and a slip goes to the
    // back office only when he answers 確定; the bill keeps the number of
    // the slip it was last exported to. A second export while the clerk is
    // asked makes him be asked again.
    void exportOverAnotherConsole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("listed"); // the bill's SaleNo when listed, with its slip
        QTest::addColumn<QStringList>("meanwhile"); // another console's, before the click
        QTest::addColumn<QString>("otherSlip"); // the slip it wrote to the back office meanwhile
        QTest::addColumn<QStringList>("whileAsked"); // another console's, at the first question
        QTest::addColumn<QString>("askedSlip"); // the slip it wrote then
        QTest::addColumn<QString>("answers"); // the clerk's answers to the questions: y/n
        QTest::addColumn<QStringList>("asked"); // the slip numbers the questions named
        QTest::addColumn<QString>("saleNo"); // the bill's SaleNo afterwards
        QTest::addColumn<QStringList>("slips"); // the back office's slips afterwards
        QTest::addColumn<QString>("closing"); // "%1" the bill number
        const QString one = QStringLiteral("001R240305-001"), two = QStringLiteral("001R240305-002"),
                      three = QStringLiteral("001R240305-003"), nine = QStringLiteral("001R240305-009");
        const QString exported = QStringLiteral("update bill set SaleNo = '%1'");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: nothing meanwhile", db)
                << kind << "" << QStringList() << "" << QStringList() << ""
                << "" << QStringList() << one << QStringList{one} << "已轉入銷貨單,共1筆";
            QTest::addRow("%s: exported meanwhile, 取消", db)
                << kind << "" << QStringList{exported.arg(one)} << one << QStringList() << ""
                << "n" << QStringList{one} << one << QStringList{one} << "已轉入銷貨單,共0筆";
            QTest::addRow("%s: exported meanwhile, 確定", db)
                << kind << "" << QStringList{exported.arg(one)} << one << QStringList() << ""
                << "y" << QStringList{one} << two << QStringList{one, two} << "已轉入銷貨單,共1筆";
            QTest::addRow("%s: exported again while asked", db)
                << kind << one << QStringList() << "" << QStringList{exported.arg(nine)} << nine << "yn"
                << QStringList{one, nine} << nine << QStringList{one, nine} << "已轉入銷貨單,共0筆";
            // The slip written at the first 確定 went nowhere; its number is
            // used up in the series.
            QTest::addRow("%s: exported again while asked, 確定 twice", db)
                << kind << one << QStringList() << "" << QStringList{exported.arg(nine)} << nine << "yy"
                << QStringList{one, nine} << three << QStringList{one, three, nine} << "已轉入銷貨單,共1筆";
            QTest::addRow("%s: corrected meanwhile", db)
                << kind << "" << QStringList{"update bill set payamt = 1100"} << "" << QStringList() << ""
                << "" << QStringList() << "" << QStringList()
                << "已轉入銷貨單,共0筆\r\n下列帳單已被他人修改,未轉入,請重新查詢:\r\n%1 金額:1,100 入帳:未收";
            QTest::addRow("%s: voided meanwhile", db)
                << kind << "" << QStringList{"update bill set billflag = '作廢', payamt = 0, remark = '原金額:1,010'"}
                << "" << QStringList() << ""
                << "" << QStringList() << "" << QStringList()
                << "已轉入銷貨單,共0筆\r\n下列帳單已被他人修改,未轉入,請重新查詢:\r\n%1 金額:0 入帳:作廢";
            QTest::addRow("%s: deleted meanwhile", db)
                << kind << "" << QStringList{"delete from bill"} << "" << QStringList() << ""
                << "" << QStringList() << "<none>" << QStringList() << "找不到此帳單(可能已被他人刪除),未轉入銷貨單:%1";
        }
    }
    void exportOverAnotherConsole()
    {
        QFETCH(int, kind);
        QFETCH(QString, listed);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, otherSlip);
        QFETCH(QStringList, whileAsked);
        QFETCH(QString, askedSlip);
        QFETCH(QString, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, saleNo);
        QFETCH(QStringList, slips);
        QFETCH(QString, closing);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        // The back office of the operator's GAVODB setting, the sales slips
        // the program's own export opener writes.
        ScratchDb bo(
            ScratchDb::Kind(kind),
            {kind == ScratchDb::SQLite ? "tests/records/backoffice_sqlite.sql" : "db/postgresql/backoffice.sql"});
        QVERIFY2(bo.ok(), qPrintable(bo.error()));
        std::unique_ptr<DbConnection> boConn = bo.connect();
        QVERIFY(boConn);
        UserSettings::setText(UserSettings::kGAVODB, bo.connText());
        FormOpeners::clear();
        Shipping::registerOpeners();
        const auto cleanup = qScopeGuard([] {
            FormOpeners::clear();
            UserSettings::setText(UserSettings::kGAVODB, QString());
        });
        // Another console's slip in the back office.
        const auto slipOf = [&](const QString& sinNo) {
            for (const QString& sql :
                 {QStringLiteral("INSERT INTO SALE_H (SINNO, DeptNo, SlipType) VALUES ('%1', '001', '9')").arg(sinNo),
                  QStringLiteral("INSERT INTO SALE (SinNo, ItemNo, STKNo) VALUES ('%1', 1, 'A63')").arg(sinNo)})
                QVERIFY2(boConn->execute(sql), qPrintable(sql));
        };

        const qint64 rno = fx.bill("大同", "一店", 1010, "未收", "EV", QDate(2024, 3, 5));
        QVERIFY(rno > 0);
        if (!listed.isEmpty()) {
            fx.exec(QStringLiteral("update bill set SaleNo = '%1'").arg(listed));
            slipOf(listed);
        }
        QVERIFY(fx.showListed());
        const int at = fx.rowOf(rno);
        fx.clickRow(at);
        const QString billNo = fx.grid().textMatrix(at, ColBillNo);
        QCOMPARE(fx.grid().textMatrix(at, ColSaleNo), listed);
        QCOMPARE(fx.env.otherConsole(meanwhile), QString());
        if (!otherSlip.isEmpty())
            slipOf(otherSlip);

        ActingUi ui;
        ui.actions.insert("openForm", [](const UiRequest& r) { return FormOpeners::serve(r); });
        QStringList questions;
        QString last;
        // A bill deleted meanwhile stops the run with a warning box.
        ui.actions.insert("warning", [&](const UiRequest& r) {
            last = r.args.value("text").toString();
            return UiAnswer{true, {}};
        });
        ui.actions.insert("frmSure", [&](const UiRequest& r) {
            last = r.args.value("msg").toString();
            if (r.args.value("return").toString() == QLatin1String("N"))
                return UiAnswer{true, {}};
            questions << last;
            if (questions.size() == 1 && !whileAsked.isEmpty()) {
                [&] { QCOMPARE(fx.env.otherConsole(whileAsked), QString()); }();
                slipOf(askedSlip);
            }
            return UiAnswer{answers.mid(questions.size() - 1, 1) == QLatin1String("y"), {}};
        });
        QTest::mouseClick(f.cmdExportSale, Qt::LeftButton);

        QStringList askedWith;
        for (const QString& sinNo : asked)
            askedWith
                << QStringLiteral("交費單號:%1\r\n銷貨單號:%2\r\n已轉過銷貨單，是否要再轉一次？").arg(billNo, sinNo);
        QCOMPARE(questions, askedWith);
        QCOMPARE(last, closing.contains(QLatin1String("%1")) ? closing.arg(billNo) : closing);
        QCOMPARE(fx.one("select SaleNo from bill"), saleNo);
        QStringList written;
        RecordSet rs = boConn->query("select SINNO from SALE_H order by SINNO");
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            written << rs.text(0);
        QCOMPARE(written, slips);
        // Each slip has its lines, and no line is any other slip's.
        QCOMPARE(TestDb::firstText(*boConn, "select count(distinct SinNo) from SALE"), QString::number(slips.size()));
        if (saleNo != QLatin1String("<none>"))
            QCOMPARE(fx.grid().textMatrix(at, ColSaleNo), saleNo);
        QVERIFY(f.isEnabled());
    }

    // The two bill-type options: neither at load, then always one.
    void billTypeOptions()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        QVERIFY(fx.showListed());
        QRadioButton* all = f.optBillType[0];
        QRadioButton* ev = f.optBillType[1];
        QVERIFY(!all->isChecked() && !ev->isChecked());
        QTest::mouseClick(ev, Qt::LeftButton);
        QTest::mouseClick(ev, Qt::LeftButton);
        QVERIFY(ev->isChecked() && !all->isChecked());
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(all->isChecked() && !ev->isChecked());
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(all->isChecked() && !ev->isChecked());
    }

    // "列帳日期" in the program's date display, whatever the database hands back.
    void billDateShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("shown");
        for (const auto& [name, kind] :
             {std::pair{"sqlite", ScratchDb::SQLite}, {"postgresql", ScratchDb::PostgreSQL}}) {
            QTest::addRow("%s western", name) << int(kind) << "YYYY/MM/DD"
                                              << "2024/01/05";
            QTest::addRow("%s republic", name) << int(kind) << "CC/MM/DD"
                                               << "113/01/05";
        }
    }
    void billDateShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, calendar);
        QFETCH(QString, shown);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.bill("大同", "一店", 1000);
        gCalendar = calendar;
        fx.form->cmdQuery_Click();
        gCalendar = QStringLiteral("YYYY/MM/DD");
        QCOMPARE(fx.grid().textMatrix(1, ColBillDate), shown);
    }

    void report()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fmQueryBill& f = *fx.form;
        QVERIFY(!f.buildReport()); // an empty grid prints nothing
        fx.bill("大同", "一店", 1000);
        fx.bill("大同", "二店", 2000, "OK");
        f.txtDueDateE->setText("2024/12/31");
        f.cmdQuery_Click();
        QString typed = QStringLiteral("1500");
        bool cancel = false;
        f.fgList_ValidateEdit(1, ColPayAmt, typed, cancel);
        f.list().setTextMatrix(1, ColPayAmt, typed);
        frmVSPBlank* preview = f.buildReport();
        QVERIFY(preview);
        const QStringList texts = preview->vsp->pageTexts(1);
        QCOMPARE(texts.value(0), QStringLiteral("繳費明細表"));
        QCOMPARE(texts.value(1), QStringLiteral("繳費期限: - 2024/12/31"));
        QVERIFY(texts.contains(QStringLiteral("狀態")));
        QVERIFY(texts.contains(QStringLiteral("1500"))); // as typed
        QVERIFY(!texts.contains(QStringLiteral("二店"))); // hidden
        QVERIFY(preview->fvHeader.isEmpty());
        delete preview;
    }

    // Opened without a store the window is modal; "離開" hides it, and the
    // next opening finds it as it was left. Its close box unloads it.
    void leaveKeepsWindow()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.useSharedWindow();
        QPointer<fmQueryBill> f = fmQueryBill::instance();
        QVERIFY(f);
        f->txtEICorpName->setText(QStringLiteral("大同"));
        QTimer::singleShot(0, f.data(), [f] { QTest::mouseClick(f->cmdCancel, Qt::LeftButton); });
        // A modal show still up after 5 s ends: no test waits on a window.
        QTimer::singleShot(5000, f.data(), [f] {
            if (f->isVisible())
                f->done(0);
        });
        const UiRequest req{QStringLiteral("openForm"), {{"form", "fmQueryBill.ShowByCust"}}};
        QVERIFY(FormOpeners::serve(req).ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(fmQueryBill::instance(), f.data());
        QCOMPARE(f->txtEICorpName->text(), QStringLiteral("大同"));

        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.data()));
        QVERIFY(f->close());
        QTRY_VERIFY(!f);
        QVERIFY(fmQueryBill::instance()->txtEICorpName->text().isEmpty());
    }

    void openerAndExport()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY2(fx.ok, qPrintable(fx.env.error()));
        fx.useSharedWindow();
        QVERIFY(FormOpeners::has(QStringLiteral("fmQueryBill.ShowByCust")));
        fx.bill("大同", "一店", 1000);
        fx.bill("大同", "一店", 2000);
        UiRequest req{QStringLiteral("openForm"),
                      {{"form", "fmQueryBill.ShowByCust"}, {"corpName", "大同"}, {"custName", "一店"}}};
        QVERIFY(FormOpeners::serve(req).ok);
        fmQueryBill* shown = fmQueryBill::instance();
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->list().rows(), 3);
        // "轉入銷售單" asks for the export with the selected rows: one
        // clicked, one more with Ctrl.
        shown->tagPage->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (int row : {1, 2}) {
            const QModelIndex i = shown->fgList->model()->index(shown->list().qtRow(row), ColCustName);
            QTest::mouseClick(shown->fgList->viewport(), Qt::LeftButton,
                              row == 1 ? Qt::NoModifier : Qt::ControlModifier, shown->fgList->visualRect(i).center());
        }
        QCOMPARE(shown->selectedRows(), QList<int>({1, 2}));
        // A click on the empty space below the bills leaves them selected.
        ClickBelowGridRows(shown->fgList);
        QCOMPARE(shown->selectedRows(), QList<int>({1, 2}));
        shown->cmdExportSale_Click();
        const UiRequest asked = fx.env.ui().requestsOf("openForm").last();
        QCOMPARE(asked.args.value("form").toString(), QStringLiteral("fmQueryBill.cmdExportSale"));
        QCOMPARE(asked.args.value("rows").toList().size(), 2);
        const QVariantMap second = asked.args.value("rows").toList().at(1).toMap();
        QCOMPARE(second.value("amount").toString(), QStringLiteral("2,000"));
        QCOMPARE(second.value("gridRow").toInt(), 2);
        QCOMPARE(second.value("custName").toString(), QStringLiteral("一店"));
        QCOMPARE(asked.args.value("saleNoCol").toInt(), int(ColSaleNo));
        QCOMPARE(asked.args.value("fgList").value<QObject*>(), static_cast<QObject*>(&shown->list()));
        QCOMPARE(shown->elaMsg->caption(), QStringLiteral("not available yet"));
    }
};

QTEST_MAIN(TstQueryBill)
#include "tst_querybill.moc"
