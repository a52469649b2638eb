// The out-of-warranty customer list and service record sheet: the missing
// back office, the stores each selects on SQLite and PostgreSQL, the
// salesperson groups (pages, export lines, order), the amounts and the log
// texts, and the laid-out sheet of a two-salesperson fixture against a
// checked-in golden file.
#include "app/Globals.h"
#include "contracts/QryCWarranty.h"
#include "contracts/fmQryC.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "ActingUi.h"
#include "QryCFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

using QryCWarranty::WorkRow;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Builds a store whose warranty ends on dateE. The customer number falls back to the store name,
// so fx.cust("A1", "amy") is enough to give store A1 its salesperson. Pass a custNo such as "N9"
// to break that link.
StoreRow ended(const QString& cust, const QString& dateE, const QString& custNo = QString(),
               const QString& corp = QStringLiteral("C1"))
{
    StoreRow s;
    s.corp = corp;
    s.cust = cust;
    s.dateE = dateE;
    // An empty custNo counts as not given, which lets callers write {} there when they only want
    // to set corp.
    s.custNo = custNo.isEmpty() ? cust : custNo;
    s.contact = QStringLiteral("陳");
    s.tel = QStringLiteral("02-1");
    // A plain number, so it prints unchanged. Tests of other amounts overwrite it.
    s.amt = QStringLiteral("3000");
    return s;
}

// Reduces rows to their store names in the same order, so one comparison checks both which rows
// were selected and how they were sorted.
QStringList custNames(const QList<WorkRow>& rows)
{
    QStringList names;
    for (const WorkRow& w : rows)
        names << w.custName;
    return names;
}

// The laid-out document as text: each page's texts in drawing order (the
// print time left out), then the export rows.
QString documentText(const frmPrint& f)
{
    QString out;
    // Pages count from 1, and the last one is PageCount() itself.
    for (int p = 1; p <= f.vsp->PageCount(); ++p) {
        out += QStringLiteral("== page %1\n").arg(p);
        // t is a copy because the print time is replaced in it below.
        for (QString t : f.vsp->pageTexts(p)) {
            // The print time differs on each run, so a fixed marker takes its place. Without it
            // the golden file could never match twice.
            if (t.startsWith(QStringLiteral("列印時間: ")))
                t = QStringLiteral("列印時間: <time>");
            out += t + QLatin1Char('\n');
        }
    }
    out += QStringLiteral("== export\n");
    // Cells are joined with a bar and an empty export row becomes an empty line, so blank
    // separator rows stay visible in the golden file.
    for (const QStringList& r : mirrorRows(f))
        out += r.join(QLatin1Char('|')) + QLatin1Char('\n');
    return out;
}

} // namespace

// Qt Test runs the private slots in turn, feeding those with a matching _data slot once per data
// row. The database tests share no rows: each builds its own QryCFixture for the database kind it
// is given.
class TestQryCWarranty : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. The globals set here are process-wide, so setting
    // them again keeps one test's values from reaching the next.
    void init()
    {
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
        gCustName = QStringLiteral("測試公司");
    }

    void texts_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("follow");
        QTest::addColumn<QString>("text");
        // Every line break at the end goes, not just the last one.
        QTest::newRow("trailing blank lines cut") << "換機\r\n\r\n"
                                                  << ""
                                                  << "換機";
        // The handling text follows its own heading line. The break inside the first text stays,
        // while the one ending the second is cut.
        QTest::newRow("inner lines kept") << "a\r\nb"
                                          << "c\r\n"
                                          << "a\r\nb" + kCrLf + "處理過程:" + kCrLf + "c";
        // With no first text the result still begins with a line break before the heading.
        QTest::newRow("handling alone") << ""
                                        << "再訪" << kCrLf + "處理過程:" + kCrLf + "再訪";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        // Only line breaks are trimmed: the space after x must survive.
        QTest::newRow("last line whole") << "x \r\n"
                                         << ""
                                         << "x ";
    }
    void texts()
    {
        QFETCH(QString, process);
        QFETCH(QString, follow);
        QTEST(QryCWarranty::logText(process, follow), "text");
    }

    // An amount is the number at the start of the text. "1500元" gives 1500, while "AM1200" starts
    // with letters and gives 0, as does an empty text.
    void amounts()
    {
        QCOMPARE(QryCWarranty::amountText("AM1200"), QStringLiteral("0"));
        QCOMPARE(QryCWarranty::amountText("3000"), QStringLiteral("3000"));
        QCOMPARE(QryCWarranty::amountText(""), QStringLiteral("0"));
        QCOMPARE(QryCWarranty::amountText("1500元"), QStringLiteral("1500"));
    }

    void sortIsStable()
    {
        QList<WorkRow> rows;
        // Each entry is salesperson:position, so the names after sorting show where each row came
        // from.
        for (const char* s : {"bob:1", "amy:2", "Bob:3", "bob:4", "amy:5"}) {
            const QStringList p = QString::fromLatin1(s).split(':');
            WorkRow w;
            w.sales = p.at(0);
            w.custName = p.at(1);
            rows << w;
        }
        QryCWarranty::sortBySales(rows);
        // The order is case-sensitive, with "Bob" before "amy" before "bob". Rows of equal
        // salespeople keep their input order: 2 then 5, 1 then 4.
        QCOMPARE(custNames(rows), QStringList({"3", "2", "5", "1", "4"}));
    }

    // Without a back office nothing is read or printed; the box says why.
    void opening()
    {
        TestEnv env;
        ActingUi ui;
        fmQryC f;
        f.Form_Load();
        f.applyDefaults(QDate(2026, 1, 15));
        gConn = nullptr; // the central database is not to be read
        f.cmdPrintA_Click();
        // The folder does not exist either, so SQLite cannot create the file and the open has to
        // fail.
        UserSettings::setText(UserSettings::kGAVODB, TestDb::sqliteConnText("/nonexistent/folder/bo.db"));
        f.cmdPrintB_Click();
        // One box per click: request 0 belongs to the list button with no connection text, request
        // 1 to the sheet button with an unreachable database.
        QCOMPARE(ui.count("frmSure"), 2);
        QCOMPARE(ui.requests.at(0).args.value("msg").toString(), QStringLiteral("未設定GAVO連線字串,無法作業"));
        QCOMPARE(ui.requests.at(0).args.value("return").toString(), QStringLiteral("N"));
        QCOMPARE(ui.requests.at(0).args.value("title").toString(), QStringLiteral("訊息視窗"));
        QCOMPARE(ui.requests.at(1).args.value("msg").toString(), QStringLiteral("不能連上GAVO資料庫,無法作業"));
        QCOMPARE(ui.count("frmPrint"), 0);
        QCOMPARE(ui.count("warning"), 0);

        // A back office named by a file that is not there, in a folder that
        // is: no database is made there, and the box says so.
        const QString missing = env.filePath(QStringLiteral("bo.db"));
        // SQLite by default creates a missing file on opening when the folder exists, so this case
        // needs its own check, ending with the test that no file was left behind.
        UserSettings::setText(UserSettings::kGAVODB, TestDb::sqliteConnText(missing));
        // Emptied so that index 0 below is the box from the next click.
        ui.requests.clear();
        QTest::mouseClick(f.cmdPrintB, Qt::LeftButton);
        QCOMPARE(ui.count("frmSure"), 1);
        QCOMPARE(ui.requests.at(0).args.value("msg").toString(), QStringLiteral("不能連上GAVO資料庫,無法作業"));
        QCOMPARE(ui.count("warning"), 0);
        QVERIFY(!QFileInfo::exists(missing));
    }

    void listStores_data() { TestDb::addDatabaseRows(); }
    void listStores()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        QVERIFY2(fx.openBackOffice(), qPrintable(fx.error()));
        // The remark decides for these three. 閉# in the middle drops a store and 保外# at the end
        // does too, but 保外# at the start does not, so outStart is expected in the result.
        StoreRow closed = ended("closed", "2026/01/10");
        closed.remark = QStringLiteral("x閉#y");
        StoreRow outEnd = ended("outEnd", "2026/01/10");
        outEnd.remark = QStringLiteral("x保外#");
        StoreRow outStart = ended("outStart", "2026/01/10");
        outStart.remark = QStringLiteral("保外#x");
        StoreRow monthly = ended("monthly", "2026/01/11");
        monthly.amt = QStringLiteral("AM1200");
        // noSales gets a customer record with an empty salesperson, and unknown points to number
        // N9, which has no record. Both must be left out.
        StoreRow noSales = ended("noSales", "2026/01/12");
        StoreRow unknown = ended("unknown", "2026/01/12", QStringLiteral("N9"));
        // The start day counts and the end day does not: startDay on 2026/01/01 is listed, endDay
        // on 2026/02/01 is not. The others test a name ending in 保外 and the two excluded
        // companies.
        for (const StoreRow& s :
             {ended("startDay", "2026/01/01"), ended("endDay", "2026/02/01"), closed, outEnd, outStart,
              ended("店保外", "2026/01/10"), ended("own", "2026/01/10", {}, QStringLiteral("00.澄岳")),
              ended("shut", "2026/01/10", {}, QStringLiteral("閉店")), monthly, noSales, unknown,
              ended("z", "2026/01/20", {}, QStringLiteral("C0"))})
            QVERIFY(fx.store(s));
        // The stores meant to be dropped have a salesperson too, so a missing one can only be due
        // to its own date, remark, name or company.
        for (const char* no :
             {"startDay", "endDay", "closed", "outEnd", "outStart", "店保外", "own", "shut", "monthly"})
            QVERIFY(fx.cust(QString::fromUtf8(no), QStringLiteral("bob")));
        // z has the latest end date but comes first, because the salesperson is the leading sort
        // key.
        QVERIFY(fx.cust("z", "amy"));
        QVERIFY(fx.cust("noSales", ""));

        QList<WorkRow> rows;
        QVERIFY(QryCWarranty::collectList(fx.conn(), *fx.backOffice(), "2026/01/01", "2026/02/01", rows));
        // amy's group first; bob's rows in company and store order.
        QCOMPARE(custNames(rows), QStringList({"z", "monthly", "outStart", "startDay"}));
        QCOMPARE(rows.at(1).amount, QStringLiteral("0"));
        QCOMPARE(rows.at(3).printed(), QStringList({"C1", "startDay", "陳", "02-1", "2026/01/01", "3000"}));

        frmPrint form;
        QryCWarranty::printList(form, rows, "2026/01/01", "2026/02/01");
        // Each salesperson starts a new page, even with a single store.
        QCOMPARE(form.vsp->PageCount(), 2);
        QVERIFY(form.vsp->findText(1, "業務:amy"));
        QVERIFY(form.vsp->findText(2, "業務:bob"));
        QVERIFY(form.vsp->findText(2, "過保日期:2026/01/01 - 2026/02/01"));
        const QList<QStringList> exported = mirrorRows(form);
        QCOMPARE(exported.at(0), QStringList({"過保日期:2026/01/01 - 2026/02/01"}));
        QCOMPARE(exported.at(2).size(), 6);
        QCOMPARE(exported.at(4), QStringList());
        // Four lines for amy (three head lines and one store), the blank line at index 4, then
        // bob's three head lines and three stores: 11.
        QCOMPARE(exported.size(), 4 + 1 + 3 + 3);
    }

    void sheet_data() { TestDb::addDatabaseRows(); }
    void sheet()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QryCFixture fx(kind);
        QVERIFY2(fx.ok(), qPrintable(fx.error()));
        QVERIFY2(fx.openBackOffice(), qPrintable(fx.error()));
        QVERIFY(fx.code("ServType", "101", "當機"));
        // A store must have ended before the period begins: B1 on 2026/02/28 qualifies, while
        // current ends on the first day, 2026/03/01, and does not. An empty end date does not
        // qualify either.
        for (const StoreRow& s : {ended("A1", "2025/12/31"), ended("A2", "2026/01/15"), ended("B1", "2026/02/28"),
                                  ended("noSales", "2025/06/30"), ended("noLogs", "2025/06/30"),
                                  ended("current", "2026/03/01"), ended("open", "")})
            QVERIFY(fx.store(s));
        // noSales has no customer record here, so its log N6 must not bring it in. noLogs has a
        // salesperson but no log, and is left out for that.
        QVERIFY(fx.cust("A1", "amy"));
        QVERIFY(fx.cust("A2", "amy"));
        QVERIFY(fx.cust("B1", "bob"));
        QVERIFY(fx.cust("noLogs", "bob"));
        QVERIFY(fx.cust("current", "bob"));
        auto log = [&](const char* no, const char* cust, const char* at, const char* type, const char* process,
                       const char* follow, const char* closeDate = "") {
            LogRow l;
            l.servNo = QString::fromUtf8(no);
            l.cust = QString::fromUtf8(cust);
            l.fileDate = QString::fromUtf8(at);
            l.user = QStringLiteral("王");
            l.type = QString::fromUtf8(type);
            l.processRmk = QString::fromUtf8(process);
            l.followRmk = QString::fromUtf8(follow);
            l.closeDate = QString::fromUtf8(closeDate);
            QVERIFY(fx.log(l));
        };
        // The last day counts in full, unlike in the list: N1 in its final second is printed, N2
        // one second later is not.
        log("N1", "A1", "2026/03/31 23:59:59", "101", "換機\r\n\r\n", "", "2026/04/02");
        log("N2", "A1", "2026/04/01 00:00:00", "101", "too late", "");
        // Lies on the first moment of the period. Type 999 has no code entry, and the text holds a
        // bar and a semicolon to show that such characters print unchanged.
        log("N3", "A2", "2026/03/01 00:00:00", "999", "a|b;c", "再訪\r\n");
        log("N4", "A2", "2026/03/05 08:30:00", "101", "", "");
        log("N5", "B1", "2026/03/10 10:00:00", "101", "", "電話處理");
        log("N6", "noSales", "2026/03/10 10:00:00", "101", "x", "");
        log("N7", "current", "2026/03/10 10:00:00", "101", "x", "");
        log("N8", "open", "2026/03/10 10:00:00", "101", "x", "");

        QList<WorkRow> rows;
        QVERIFY(QryCWarranty::collectSheet(fx.conn(), *fx.backOffice(), "2026/03/01", "2026/03/31", rows));
        // One row per store, not per log: A2 has two logs and appears once.
        QCOMPARE(custNames(rows), QStringList({"A1", "A2", "B1"}));

        frmPrint form;
        QVERIFY(QryCWarranty::printSheet(form, fx.conn(), rows, "2026/03/01", "2026/03/31"));
        const QString laid = documentText(form);
        const QString golden = TestDb::sourceDir() + QStringLiteral("/tests/contracts/data/qryc_sheet.txt");
        // With this variable set the golden file is rewritten from the current layout, so the
        // comparison below then passes by itself. Read the file's changes before keeping them.
        if (qEnvironmentVariableIsSet("TOV_WRITE_GOLDEN")) {
            // The file must be closed before it is read back, which happens when out leaves this
            // block.
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(laid.toUtf8());
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
        QCOMPARE(laid, QString::fromUtf8(in.readAll()));

        // What the golden file holds, said plainly.
        QCOMPARE(form.vsp->PageCount(), 2);
        QVERIFY(form.vsp->findText(1, "23:59:59"));
        QVERIFY(!laid.contains("too late"));
        QVERIFY(form.vsp->findText(1, "a|b;c"));
        QVERIFY(form.vsp->findText(2, "處理過程:"));
        const QList<QStringList> exported = mirrorRows(form);
        // The column headings repeat for each store, hence three for A1, A2 and B1.
        QCOMPARE(exported.count(QStringList({"客服單號", "登錄時間", "登錄人員", "系統", "問題類型", "完成日期"})), 3);
        QCOMPARE(exported.at(5), QStringList({"N1", "2026/03/31 23:59:59", "王", "POS", "當機", "2026/04/02"}));
        // An unknown problem type is empty; text rows are not exported.
        QCOMPARE(exported.at(9), QStringList({"N3", "2026/03/01 00:00:00", "王", "POS"}));
        // A blank row closes amy's part, after the rows of N3 and N4.
        QCOMPARE(exported.at(11), QStringList());
    }
};

// Supplies main() with an application object, which the form and the button click need. The moc
// include follows because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestQryCWarranty)
#include "tst_qrycwarranty.moc"
