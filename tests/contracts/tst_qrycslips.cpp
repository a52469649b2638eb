// The monthly contract slips: bill month, due date, amount and addressee by
// tables; bills stored on SQLite and PostgreSQL with the store's and the
// back office's address; refused rows (no slip, no bill, the message) among
// others; and the window's press (month check, marked rows, the preview).
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "contracts/QryCLists.h"
#include "contracts/QryCSlips.h"
#include "contracts/fmQryC.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "ActingUi.h"
#include "GridClicks.h"
#include "QryCFixture.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using QryCSlips::SlipRow;

namespace {

const QDate kToday(2025, 1, 6);

struct Stored {
    QString billNo, custNo, contact, zip, addr1, month, detail1, flag, user, amount;
    QDate due;
};

QList<Stored> bills(DbConnection& c)
{
    QList<Stored> out;
    RecordSet rs = c.query(QStringLiteral("select BillNo, CustNo, Contact, Zip, BillAddr1, BillMonthB, Detail1, "
                                          "BillFlag, UserID, PayAmt, DueDate from Bill order by BillNo"));
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        Stored s{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4),
                 rs.text(5), rs.text(6), rs.text(7), rs.text(8), Money::fromText(rs.text(9)).plainText(),
                 {}};
        QDateTime at;
        if (ReadsAsDate(rs.value(10), &at))
            s.due = at.date();
        out << s;
    }
    return out;
}

StoreRow payer(const QString& cust, const QString& amt)
{
    StoreRow s;
    s.cust = cust;
    s.amt = amt;
    s.custNo = QStringLiteral("N-") + cust;
    s.zip = QStringLiteral("100");
    s.addr1 = QStringLiteral("台北市");
    s.mailReceiver = QStringLiteral("林");
    return s;
}

// The preview's page count goes to *pages when the slips are shown.
void countPreviewPages(ActingUi& ui, int* pages)
{
    ui.actions["frmVSPBlank"] = [pages](const UiRequest& r) {
        auto* f = qobject_cast<frmVSPBlank*>(r.args.value("form").value<QObject*>());
        *pages = f ? f->vsp->PageCount() : -1;
        return UiAnswer{true, {}};
    };
}

// The contract query window, loaded and shown in front as the clerk has it.
bool showWindow(fmQryC& f)
{
    f.Form_Load();
    f.applyDefaults(QDate(2026, 12, 13));
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        return false;
    f.activateWindow();
    return true;
}

QStringList notices(const ActingUi& ui)
{
    QStringList out;
    for (const UiRequest& r : ui.requests)
        if (r.dialog == QLatin1String("frmSure"))
            out << r.args.value("msg").toString();
    return out;
}

} // namespace

class TestQryCSlips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("billMonth");
        QTest::newRow("January") << "2025"
                                 << "1" << true << "202501";
        QTest::newRow("typed 3") << "2025"
                                 << "3" << true << "202503";
        QTest::newRow("typed 03") << "2025"
                                  << "03" << true << "202503";
        QTest::newRow("13") << "2024"
                            << "13" << false << "";
        QTest::newRow("0") << "2024"
                           << "0" << false << "";
        // The year is four digits as typed, nothing else.
        QTest::newRow("three-digit year") << "202"
                                          << "1" << false << "";
        QTest::newRow("five-digit year") << "02025"
                                         << "1" << false << "";
        QTest::newRow("blank before the year") << " 2025"
                                               << "1" << false << "";
        QTest::newRow("blank after the year") << "2025 "
                                              << "1" << false << "";
        QTest::newRow("blank inside the year") << "20 25"
                                               << "1" << false << "";
        QTest::newRow("full-width digits") << "２０２５"
                                           << "1" << false << "";
        QTest::newRow("empty year") << ""
                                    << "1" << false << "";
    }
    void values()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QString out;
        QTEST(QryCSlips::billMonth(year, month, &out), "ok");
        QTEST(out, "billMonth");
    }

    void dueDates()
    {
        QCOMPARE(QryCSlips::dueDate(2025, 1), QDate(2024, 12, 25));
        QCOMPARE(QryCSlips::dueDate(2025, 3), QDate(2025, 2, 25));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<qint64>("units");
        QTest::newRow("AM2000") << "AM2000" << true << qint64(2000);
        QTest::newRow("AM alone") << "AM" << true << qint64(0);
        QTest::newRow("lower case") << "am150" << true << qint64(150);
        QTest::newRow("thousands separator") << "AM2,000" << true << qint64(2000);
        QTest::newRow("separators and cents") << "AM1,234,567.5" << true << qint64(1234568);
        QTest::newRow("yearly amount") << "3650" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
    }
    void amounts()
    {
        QFETCH(QString, text);
        Money m;
        QTEST(QryCSlips::amountOf(text, &m), "monthly");
        QTEST(m.roundedUnits(), "units");
    }

    void contacts()
    {
        QCOMPARE(QryCSlips::contactOf(""), QStringLiteral("店長"));
        QCOMPARE(QryCSlips::contactOf("   "), QStringLiteral("店長"));
        QCOMPARE(QryCSlips::contactOf("林"), QStringLiteral("林"));
    }

    void press_data() { TestDb::addDatabaseRows(); }
    void press()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        StoreRow blank = payer("S3", "AM1500");
        blank.mailReceiver = QStringLiteral("  ");
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "3650"), blank})
            QVERIFY(fx.store(s));
        QVERIFY2(fx.openBackOffice(), qPrintable(fx.error()));
        QVERIFY(fx.cust("N-S3", "amy", QString(), "200", "高雄市"));
        ActingUi ui;
        QryCSlips::SlipRun run(fx.conn(), "2025", "1");
        run.operatorName = QStringLiteral("zoe");
        run.wsid = QStringLiteral("PC1");
        run.today = kToday;
        int messages = 0;
        run.beforeMessage = [&messages] { ++messages; };

        frmVSPBlank form;
        const int slips = run.printSlips(
            form, {{"C1", "S1", "AM2000"}, {"C1", "S2", "3650"}, {"C1", "S3", "AM1500"}, {"C1", "gone", "AM"}});
        QCOMPARE(slips, 2);
        QCOMPARE(form.vsp->PageCount(), 2);
        // The last store is not in the register: refused before its amount is looked at.
        QCOMPARE(notices(ui),
                 QStringList({"產生超商條碼錯誤\r\n客戶:C1-S2", BillSlip::StoreGoneMessage("C1", "gone")}));
        QCOMPARE(messages, 2);
        QCOMPARE(ui.requests.first().args.value("return").toString(), QStringLiteral("N"));

        const QList<Stored> b = bills(fx.conn());
        QCOMPARE(b.size(), 2);
        // The refused yearly amount drew no number: the second bill is 0002.
        QCOMPARE(b.at(0).billNo, QStringLiteral("20250106") + b.at(0).billNo.mid(8, 2) + "0001");
        QCOMPARE(b.at(1).billNo.right(4), QStringLiteral("0002"));
        const Stored& s1 = b.at(0);
        QCOMPARE(s1.amount, QStringLiteral("2000"));
        QCOMPARE(s1.month, QStringLiteral("202501"));
        QCOMPARE(s1.due, QDate(2024, 12, 25));
        QCOMPARE(s1.detail1, QStringLiteral("POS系統維修費用"));
        QCOMPARE(s1.flag, QStringLiteral("未收"));
        QCOMPARE(s1.user, QStringLiteral("zoe"));
        QCOMPARE(s1.custNo, QStringLiteral("N-S1"));
        QCOMPARE(s1.contact, QStringLiteral("林"));
        QCOMPARE(s1.addr1, QStringLiteral("台北市"));
        // A blank receiver is the manager; the back office's address wins.
        const Stored& s3 = b.at(1);
        QCOMPARE(s3.contact, QStringLiteral("店長"));
        QCOMPARE(s3.addr1, QStringLiteral("高雄市"));
        QCOMPARE(s3.zip, QStringLiteral("200"));
    }

    void window_data() { TestDb::addDatabaseRows(); }
    void window()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "AM"), payer("S3", "AM1500")})
            QVERIFY(fx.store(s));
        ActingUi ui;
        int pages = -1;
        qsizetype texts = -1;
        ui.actions["frmVSPBlank"] = [&](const UiRequest& r) {
            auto* f = qobject_cast<frmVSPBlank*>(r.args.value("form").value<QObject*>());
            pages = f ? f->vsp->PageCount() : -1;
            texts = f && pages > 0 ? f->vsp->pageTexts(1).size() : -1;
            return UiAnswer{true, {}};
        };
        fmQryC f;
        f.Form_Load();
        f.applyDefaults(QDate(2026, 12, 13));

        // A list with its header only: nothing happens.
        f.cmdPrintAM_Click();
        QCOMPARE(ui.requests.size(), 0);

        f.cmdAMList_Click();
        QCOMPARE(f.fgList->grid()->rows(), 4);
        // No row marked: "列印完成" and an empty document.
        f.cmdPrintAM_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成"));
        QCOMPARE(pages, 1);
        QCOMPARE(texts, 0);
        QCOMPARE(bills(fx.conn()).size(), 0);

        // A month outside the year: stopped before any slip.
        pages = -1;
        f.txtMonth->setText(QStringLiteral("13"));
        f.cmdPrintAM_Click();
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("帳單年月(起)格式錯誤"));
        QCOMPARE(pages, -1);

        // Three marked rows, the second refused: two slips on two pages.
        f.txtMonth->setText(QStringLiteral("1"));
        QItemSelectionModel* sel = f.fgList->selectionModel();
        for (int qtRow = 0; qtRow < 3; ++qtRow)
            sel->select(f.fgList->model()->index(qtRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(f.markedRows(), QList<int>({1, 2, 3}));
        f.cmdPrintAM_Click();
        QCOMPARE(pages, 2);
        QCOMPARE(notices(ui), QStringList({"產生超商條碼錯誤\r\n客戶:C1-S2"}));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成:已開立2張繳費單,未開立1家:C1-S2"));
        const QList<Stored> b = bills(fx.conn());
        QCOMPARE(b.size(), 2);
        QCOMPARE(b.at(0).month, QStringLiteral("202701"));
        QVERIFY(f.isEnabled());
    }

    // The window as the clerk uses it: a list run leaves nothing marked, so
    // only the row marked with the mouse is billed, however often lists
    // ran before; a year the bill month cannot hold bills nothing.
    void marking_data() { TestDb::addDatabaseRows(); }
    void marking()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "AM1,500"), payer("S3", "AM900")})
            QVERIFY(fx.store(s));
        ActingUi ui;
        int pages = -1;
        countPreviewPages(ui, &pages);
        fmQryC f;
        QVERIFY(showWindow(f));

        // The AM list twice, another list, and the AM list again: no row marked.
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        QCOMPARE(f.markedRows(), QList<int>());
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        QCOMPARE(f.markedRows(), QList<int>());
        QTest::mouseClick(f.cmdAllCustQry, Qt::LeftButton);
        QCOMPARE(f.markedRows(), QList<int>());
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        QCOMPARE(f.fgList->grid()->rows(), 4);
        QCOMPARE(f.markedRows(), QList<int>());

        // One store marked with the mouse: one bill, its amount read with the separator.
        ClickGridCell(f.fgList, 2, 0);
        QCOMPARE(f.markedRows(), QList<int>({2}));
        QTest::mouseClick(f.cmdPrintAM, Qt::LeftButton);
        QCOMPARE(pages, 1);
        QList<Stored> b = bills(fx.conn());
        QCOMPARE(b.size(), 1);
        QCOMPARE(b.at(0).custNo, QStringLiteral("N-S2"));
        QCOMPARE(b.at(0).amount, QStringLiteral("1500"));

        // A year of three digits: refused before any bill, whatever is marked.
        pages = -1;
        f.txtYear->setText(QStringLiteral("202"));
        QTest::mouseClick(f.cmdPrintAM, Qt::LeftButton);
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("帳單年月(起)格式錯誤"));
        QCOMPARE(pages, -1);
        QCOMPARE(bills(fx.conn()).size(), 1);
        f.hide();
    }

    // The list read before another console renamed one store and deleted
    // another: their slips are refused with the store named, no bill number
    // is drawn for them, and the other store is billed.
    void storesGoneAfterListing_data() { TestDb::addDatabaseRows(); }
    void storesGoneAfterListing()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "AM1500"), payer("S3", "AM900")})
            QVERIFY(fx.store(s));
        ActingUi ui;
        int pages = -1;
        countPreviewPages(ui, &pages);
        fmQryC f;
        QVERIFY(showWindow(f));
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        QCOMPARE(f.fgList->grid()->rows(), 4);
        // The other console's rename and deletion, committed.
        QVERIFY(fx.conn().execute("UPDATE CustData SET CustName = 'S1X' WHERE CustName = 'S1'"));
        QVERIFY(fx.conn().execute("DELETE FROM CustData WHERE CustName = 'S3'"));
        QItemSelectionModel* sel = f.fgList->selectionModel();
        for (int qtRow = 0; qtRow < 3; ++qtRow)
            sel->select(f.fgList->model()->index(qtRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(f.markedRows(), QList<int>({1, 2, 3}));
        QTest::mouseClick(f.cmdPrintAM, Qt::LeftButton);
        QCOMPARE(notices(ui),
                 QStringList({BillSlip::StoreGoneMessage("C1", "S1"), BillSlip::StoreGoneMessage("C1", "S3")}));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成:已開立1張繳費單,未開立2家:C1-S1, C1-S3"));
        QCOMPARE(pages, 1);
        const QList<Stored> b = bills(fx.conn());
        QCOMPARE(b.size(), 1);
        QCOMPARE(b.at(0).custNo, QStringLiteral("N-S2"));
        QCOMPARE(b.at(0).billNo.right(4), QStringLiteral("0001"));
        f.hide();
    }

    // A bill the central database refuses for one store: the box names the
    // store, the others are billed, and the closing status line says which
    // store got none.
    void refusedBillNamesItsStore_data() { TestDb::addDatabaseRows(); }
    void refusedBillNamesItsStore()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "AM1500"), payer("S3", "AM900")})
            QVERIFY(fx.store(s));
        QVERIFY(TestDb::refuseRows(fx.conn(), kind, QStringLiteral("Bill"), QStringLiteral("CustName"),
                                   QStringLiteral("S2")));
        ActingUi ui;
        int pages = -1;
        countPreviewPages(ui, &pages);
        fmQryC f;
        QVERIFY(showWindow(f));
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        QCOMPARE(f.fgList->grid()->rows(), 4);
        QItemSelectionModel* sel = f.fgList->selectionModel();
        for (int qtRow = 0; qtRow < 3; ++qtRow)
            sel->select(f.fgList->model()->index(qtRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(f.cmdPrintAM, Qt::LeftButton);
        QCOMPARE(notices(ui), QStringList({"儲存帳單發生錯誤\r\n客戶:C1-S2"}));
        QCOMPARE(f.elaMsg->caption(), QStringLiteral("列印完成:已開立2張繳費單,未開立1家:C1-S2"));
        QCOMPARE(pages, 2);
        QStringList custNos;
        for (const Stored& b : bills(fx.conn()))
            custNos << b.custNo;
        custNos.sort();
        QCOMPARE(custNos, QStringList({"N-S1", "N-S3"}));
        f.hide();
    }

    void slipsOnlyForStoresListed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<QStringList>("refused"); // the stores named in the notices
        QTest::addColumn<QStringList>("billed"); // the bills' customer numbers
        // The other console's change comes as the list's rows arrive, before
        // the window has done anything else with them; else after the list.
        QTest::addColumn<bool>("asListed");
        const QStringList swap{QStringLiteral("UPDATE CustData SET CustName = 'S1X' WHERE CustName = 'S1'"),
                               QStringLiteral("UPDATE CustData SET CustName = 'S1' WHERE CustName = 'S2'")};
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: two names swapped", db)
                << kind << swap << QStringList{QStringLiteral("S1"), QStringLiteral("S2")}
                << QStringList{QStringLiteral("N-S3")} << false;
            QTest::addRow("%s: two names swapped as the list is read", db)
                << kind << swap << QStringList{QStringLiteral("S1"), QStringLiteral("S2")}
                << QStringList{QStringLiteral("N-S3")} << true;
            QTest::addRow("%s: a new store under the old name", db)
                << kind
                << QStringList{QStringLiteral("UPDATE CustData SET CustName = 'S1X' WHERE CustName = 'S1'"),
                               QStringLiteral("UPDATE CustData SET CustName = 'S1', CustNo = 'N-NEW' "
                                              "WHERE CustName = 'S4'")}
                << QStringList{QStringLiteral("S1")} << QStringList{QStringLiteral("N-S2"), QStringLiteral("N-S3")}
                << false;
        }
    }
    // The list read before another console renamed a store and gave its
    // name to another store: no slip goes to the store that took the name,
    // the clerk is told for each listed store gone, the others are billed.
    void slipsOnlyForStoresListed()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, meanwhile);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, billed);
        QFETCH(bool, asListed);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        for (const StoreRow& s : {payer("S1", "AM2000"), payer("S2", "AM1500"), payer("S3", "AM900")})
            QVERIFY(fx.store(s));
        // A store the list did not show (no monthly amount), there to take a name.
        StoreRow spare = payer("S4", "");
        QVERIFY(fx.store(spare));
        ActingUi ui;
        int pages = -1;
        countPreviewPages(ui, &pages);
        fmQryC f;
        QVERIFY(showWindow(f));
        GridModel& list = *f.fgList->grid();
        bool changed = false;
        QStringList failed;
        const auto change = [&] {
            changed = true;
            for (const QString& sql : meanwhile)
                if (!fx.conn().execute(sql))
                    failed << sql;
        };
        // The grid shows the list's rows once the statement has run and
        // closed: the other console's change falls between that and the
        // window's next step.
        const QMetaObject::Connection listed = connect(&list, &QAbstractItemModel::modelReset, this, [&] {
            if (asListed && !changed && list.rows() > list.fixedRows())
                change();
        });
        QTest::mouseClick(f.cmdAMList, Qt::LeftButton);
        disconnect(listed);
        QCOMPARE(list.rows(), 4);
        QCOMPARE(changed, asListed);
        if (!asListed)
            change();
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        QItemSelectionModel* sel = f.fgList->selectionModel();
        for (int qtRow = 0; qtRow < 3; ++qtRow)
            sel->select(f.fgList->model()->index(qtRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(f.cmdPrintAM, Qt::LeftButton);
        QStringList expected;
        for (const QString& cust : refused)
            expected << BillSlip::StoreGoneMessage("C1", cust);
        QCOMPARE(notices(ui), expected);
        QStringList custNos;
        for (const Stored& b : bills(fx.conn()))
            custNos << b.custNo;
        custNos.sort();
        QCOMPARE(custNos, billed);
        QCOMPARE(pages, int(billed.size()));
        f.hide();
    }
};

QTEST_MAIN(TestQryCSlips)
#include "tst_qrycslips.moc"
