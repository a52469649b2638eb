// The two e-invoice reports against scratch central and back-office
// databases on SQLite and PostgreSQL: the reconciliation's statements and
// run, the customer list's rows, and the buttons' runs through the UI seam
// (the file dialog, the status texts, the preview).
#include "app/Cp950.h"
#include "app/Globals.h"
#include "contracts/ContractOpeners.h"
#include "contracts/EICheckData.h"
#include "contracts/EICustList.h"
#include "contracts/EIReports.h"
#include "core/Db.h"
#include "core/FormOpeners.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "printing/ReportPrinter.h"
#include "printing/frmVSPBlank.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {

// Checks two kinds of output: the rows that EICheckData::run and EICustList::collect return, and
// what the operator sees after pressing a button. A Fixture pairs a central database, which holds
// the stores in CustData, with a back office, which holds the customers in cust. Tests seed both
// sides, then call the report code directly or through EIReports. Scripted answers stand in for
// the file dialog, and warnings, panel captions and preview pages are read back afterwards.
// Fixture::ok has to be checked first, since the helpers use both connections unconditionally.
const char* const kSqliteCust = "CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno VARCHAR(20), "
                                "CustName VARCHAR(100) DEFAULT '', CustSName VARCHAR(50) DEFAULT '', bno1 VARCHAR(20) "
                                "DEFAULT '', BNO2 VARCHAR(20) DEFAULT '', csales VARCHAR(30) DEFAULT '')";

// The central database as gConn, a back office of the same kind named by
// the per-user setting, and a receipt file writer.
struct Fixture {
    // Members are destroyed in reverse order, so backConn closes before its scratch database goes,
    // and env goes last. Keep back declared above backConn.
    TestEnv env;
    std::unique_ptr<ScratchDb> back;
    std::unique_ptr<DbConnection> backConn;
    // Stays false on each early return of the constructor, when backConn may still be null.
    bool ok = false;
    explicit Fixture(int kind)
    {
        if (!env.openCentral(ScratchDb::Kind(kind)))
            return;
        // PostgreSQL gets its tables from the schema script. The SQLite back office starts empty
        // and receives only the cust table, from kSqliteCust below.
        if (kind == ScratchDb::PostgreSQL) {
            back = std::make_unique<ScratchDb>(ScratchDb::PostgreSQL, QStringList{"db/postgresql/backoffice.sql"});
        } else {
            back = std::make_unique<ScratchDb>(ScratchDb::SQLite);
        }
        if (!back->ok())
            return;
        backConn = back->connect();
        if (kind == ScratchDb::SQLite && !backConn->execute(QString::fromLatin1(kSqliteCust)))
            return;
        // Names this back office to code that is not handed a connection. failureTexts clears the
        // setting again to get the "not set" message instead of the "cannot connect" one.
        UserSettings::setText(UserSettings::kGAVODB, back->connText());
        ok = true;
    }
    DbConnection& central() { return *env.central(); }
    // A failing statement marks the test as failed but returns only from exec, so the calling test
    // runs on.
    void exec(DbConnection& c, const QString& sql) { QVERIFY2(c.execute(sql), qPrintable(sql)); }
    // Adds one store row. Texts are spliced between quotes without escaping, so the arguments must
    // contain no single quote.
    void store(const QString& corp, const QString& cust, const QString& custNo, const QString& open,
               const QString& bill, const QString& end, int fee = 100)
    {
        // An empty string becomes a bare NULL and anything else a quoted midnight: "2024/02/01"
        // gives '2024/02/01 00:00:00'. Reports must therefore cut the time off again to show days.
        auto date = [](const QString& d) { return d.isEmpty() ? QStringLiteral("NULL") : "'" + d + " 00:00:00'"; };
        exec(central(),
             QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo, EIOpenDate, EIBillDate, "
                            "EIEndDate, EIFee) VALUES ('%1', '%2', '%3', %4, %5, %6, %7)")
                 .arg(corp, cust, custNo, date(open), date(bill), date(end))
                 .arg(fee));
    }
    // Fills BNO2 and leaves bno1 at its default, so a receipt's number finds these customers
    // through the bno2 half of numberSql.
    void customer(const QString& no, const QString& name, const QString& shortName, const QString& bno,
                  const QString& sales)
    {
        exec(*backConn,
             QStringLiteral("INSERT INTO cust (custno, CustName, CustSName, BNO2, csales) VALUES ('%1', "
                            "'%2', '%3', '%4', '%5')")
                 .arg(no, name, shortName, bno, sales));
    }
    QString receiptFile(const QString& name, const QString& lines)
    {
        const QString path = env.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        // The receipts are encoded as code page 950, not UTF-8, so the Chinese names in them go
        // through the same decoding as the names the report prints.
        f.write(Cp950::encode(QStringLiteral("head\r\nhead\r\nhead\r\n") + lines));
        return path;
    }
};

} // namespace

class TestEIReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts()
    {
        // The quote in C'1 has to come out doubled, or it would end the literal early.
        QCOMPARE(EICheckData::termsSql(QStringLiteral("C'1")),
                 QStringLiteral("Select * from custdata where custno =  'C''1'"));
        QCOMPARE(EICheckData::numberSql(QStringLiteral("01234567")),
                 QStringLiteral("Select * from cust where bno1 = '01234567' or bno2 =  '01234567'"));
        QCOMPARE(EICustList::customerSql(QStringLiteral("C1")),
                 QStringLiteral("select CustName , bno2  from cust where custno = 'C1'"));
        // For SQLite the open date is tested against '' as well as NULL, because a date column
        // there can hold empty text. The first argument, false, is what adds "eienddate is null";
        // custList passes true to get the ended stores too.
        Dialect sqlite;
        sqlite.dbType = QStringLiteral("SQLITE");
        QCOMPARE(
            EICustList::selectionSql(false, sqlite),
            QStringLiteral("select custno , corpname, custname , eiEnddate from custdata  where (EIOpenDate IS "
                           "NOT NULL AND EIOpenDate <> '')    and not( tov_lower(custname) like tov_lower('%閉%')  )  "
                           "and eienddate is null "
                           " order by custno , corpname , custname "));
    }

    // The month's stores and the receipts on the databases: selection by the
    // period's dates, the three look-ups, dates shown as days.
    void reconcile_data() { TestDb::addDatabaseRows(); }
    void reconcile()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        // C1 is billed 100 in the month and 100 is received, so it must not appear on any page. C2
        // is billed 120 and has no receipt.
        fx.store("Corp", "paid", "C1", "2023/05/01", "2024/02/01", "");
        fx.store("Corp", "unpaid", "C2", "2023/05/01", "2024/02/10", "", 120);
        fx.store("Corp", "later", "C3", "2024/03/01", "2024/03/01", ""); // opens after the month
        fx.store("Corp", "gone", "C4", "2023/01/01", "2024/02/01", "2024/01/31"); // ended before it
        fx.store("Corp", "old bill", "C5", "2023/01/01", "2024/01/01", ""); // billed before it
        // Ended and last billed before the month, so only the receipt for number 9 brings this
        // store into the report.
        fx.store("Corp", "ended", "C9", "2023/01/01", "2023/12/01", "2024/01/15");
        fx.customer("C1", "one", "one", "01234567", "amy");
        fx.customer("C2", "two", "two", "00000002", "amy");
        fx.customer("C9", "nine", "nine", "00000009", "bob");
        // The third field is the customer's number without its leading zeros: 1234567 is matched
        // as 01234567 and 9 as 00000009. The sixth field is the amount received.
        const QString path
            = fx.receiptFile(QStringLiteral("收款11302.csv"),
                             QStringLiteral("1,壹,1234567,x,y,100\r\n2,玖,9,x,y,90\r\n3,無名,5555,x,y,5\r\n"));
        std::unique_ptr<DbConnection> back = fx.back->connect();
        EICheck::Period period;
        // The month comes from the digits in the file name: 11302 is year 113 of the Republic
        // calendar, 113 + 1911 = 2024, and month 02.
        QVERIFY(EICheck::periodOf(path, &period));
        QList<EICheck::Page> pages;
        QVERIFY(EICheckData::run(fx.central(), back.get(), period, path, false, &pages));
        // One page for each salesperson with something to report, amy and bob, then the page for
        // receipts that belong to nobody. C3, C4 and C5 fall outside the month and have no
        // receipt, so they add no row.
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].sales, QStringLiteral("amy"));
        QCOMPARE(pages[0].rows.size(), 1);
        // The last two fields are fee/received and the remarks. Nothing came in for C2, so the
        // part after the slash is empty: "120/".
        QCOMPARE(EICheck::reportLine(pages[0].rows[0]),
                 QStringLiteral("00000002|C2|two|2023/05/01|2024/02/10||120/|雲帆未收。;"));
        QCOMPARE(pages[1].sales, QStringLiteral("bob"));
        // The receipt of 90 led to customer C9 by number and then to its store by custno, whose
        // fee is 100, hence "100/90". The end date adds the second remark.
        QCOMPARE(EICheck::reportLine(pages[1].rows[0]),
                 QStringLiteral("00000009|C9|nine|2023/01/01|2023/12/01|2024/01/15|100/90|澄岳未收。已停用;"));
        QVERIFY(pages[2].unassigned);
        // No customer has number 00005555, so the name is taken from the receipt and the store
        // fields stay empty.
        QCOMPARE(EICheck::reportLine(pages[2].rows[0]), QStringLiteral("00005555||無名||||/5|澄岳未收,GAVO未登錄。;"));

        // A back-office look-up without the back office stops the run.
        QVERIFY(!EICheckData::run(fx.central(), nullptr, period, path, false, &pages));
        // The warning carries the button handler's name even though run was called directly, so
        // the text is built below the button.
        QVERIFY(fx.env.ui()
                    .requestsOf(QStringLiteral("warning"))
                    .last()
                    .args.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("fmTOV_cmdPrintEICheck_Click")));
    }

    // The failures the operator meets are told in Chinese: no back office
    // (set up or reachable), a receipt file that cannot be opened, a short
    // line, an end date that is no date.
    void failureTexts()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        ScriptedUi& ui = fx.env.ui();
        // Reads the newest warning at the moment of the call, so each check has to follow its own
        // run directly.
        auto lastWarning = [&ui] {
            return ui.requestsOf(QStringLiteral("warning")).last().args.value(QStringLiteral("text")).toString();
        };
        // The receipt file below has no data lines, which leaves this billed store as the only
        // thing to look up.
        fx.store("Corp", "known", "C1", "2023/05/01", "2024/02/10", "");
        const QString path = fx.receiptFile(QStringLiteral("11302.csv"), QString());
        EICheck::Period period;
        QVERIFY(EICheck::periodOf(path, &period));
        QList<EICheck::Page> pages;

        QVERIFY(!EICheckData::run(fx.central(), nullptr, period, path, false, &pages));
        QVERIFY2(lastWarning().contains(QStringLiteral("不能連上GAVO資料庫,無法作業")), qPrintable(lastWarning()));
        // Only the setting changes between the two runs; the connection is null in both. From here
        // on the setting stays empty, so the later runs are given an open connection.
        UserSettings::setText(UserSettings::kGAVODB, QString());
        QVERIFY(!EICheckData::run(fx.central(), nullptr, period, path, false, &pages));
        QVERIFY2(lastWarning().contains(QStringLiteral("未設定GAVO連線字串,無法作業")), qPrintable(lastWarning()));

        std::unique_ptr<DbConnection> back = fx.back->connect();
        // The folder "none" does not exist, so opening fails. The period is passed in separately,
        // so the path's name plays no part.
        QVERIFY(!EICheckData::run(fx.central(), back.get(), period, fx.env.filePath(QStringLiteral("none/11302.csv")),
                                  false, &pages));
        QVERIFY2(lastWarning().contains(QStringLiteral("無法開啟收款檔:")), qPrintable(lastWarning()));

        const QString shortLine = fx.receiptFile(QStringLiteral("x11302.csv"), QStringLiteral("1,a,1,2,3\r\n"));
        QVERIFY(!EICheckData::run(fx.central(), back.get(), period, shortLine, false, &pages));
        QVERIFY2(lastWarning().contains(QStringLiteral("收款檔第4行不足6個欄位")), qPrintable(lastWarning()));

        // SQLite keeps any text in a date column, which is why this test runs there only. The
        // customer list is asked for ended stores (true), since with false its statement would
        // skip every row whose end date is set.
        fx.exec(fx.central(), QStringLiteral("UPDATE CustData SET EIEndDate = 'soon'"));
        QVERIFY(!EICheckData::run(fx.central(), back.get(), period, path, true, &pages));
        QVERIFY2(lastWarning().contains(QStringLiteral("停用日期格式錯誤:soon")), qPrintable(lastWarning()));
        QList<QStringList> rows;
        QVERIFY(!EICustList::collect(fx.central(), back.get(), true, &rows));
        QVERIFY2(lastWarning().contains(QStringLiteral("停用日期格式錯誤:soon")), qPrintable(lastWarning()));

        // Goes through all warnings of the test, not just the last, so that no raw English runtime
        // text reaches the operator.
        for (const UiRequest& r : ui.requestsOf(QStringLiteral("warning"))) {
            const QString text = r.args.value(QStringLiteral("text")).toString();
            for (const char* english : {"not connected", "Subscript", "Type mismatch", "No such file"})
                QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
        }
    }

    // The button's run: no file, a name without a month, a short line; then
    // a whole run with its preview and "列印完成".
    void checkButton()
    {
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        ScriptedUi& ui = fx.env.ui();
        ElasticPanel panel;
        // The openers are registered globally, so they are cleared before registering and again at
        // the end, to leave none behind for the next test.
        FormOpeners::clear();
        Contracts::registerOpeners();
        const QVariantMap extra{{"stopUse", false}, {"statusPanel", QVariant::fromValue<QObject*>(&panel)}};

        // The operator cancels the dialog. The opener still answers ok, so the outcome shows only
        // in the panel's caption.
        ui.answer(QStringLiteral("openFile"), false);
        QVERIFY(FormOpeners::serve({QStringLiteral("openForm"),
                                    [&] {
                                        QVariantMap a = extra;
                                        a.insert(QStringLiteral("form"), QStringLiteral("fmTOV.cmdPrintEICheck_Click"));
                                        return a;
                                    }()})
                    .ok);
        const UiRequest asked = ui.requestsOf(QStringLiteral("openFile")).last();
        QCOMPARE(asked.args.value(QStringLiteral("title")).toString(), QStringLiteral("雲帆收款檔"));
        QCOMPARE(asked.args.value(QStringLiteral("filter")).toString(), QStringLiteral("收款檔|*.csv"));
        QCOMPARE(panel.caption(), QStringLiteral("未指定檔名"));

        // No month can be read from "receipt.csv", so the run ends with a caption before the
        // file's contents matter.
        ui.answer(QStringLiteral("openFile"), true, {{"path", fx.receiptFile("receipt.csv", "")}});
        QVERIFY(!EIReports::cmdPrintEICheck_Click(false, &panel));
        QCOMPARE(panel.caption(), QStringLiteral("收款檔檔名格式錯誤"));

        // The name passes this time and the five-field line fails, which is told as a warning
        // instead of a caption.
        ui.answer(QStringLiteral("openFile"), true, {{"path", fx.receiptFile("11302.csv", "1,a,1,2,3\r\n")}});
        QVERIFY(!EIReports::cmdPrintEICheck_Click(false, &panel));
        QVERIFY(ui.requestsOf(QStringLiteral("warning"))
                    .last()
                    .args.value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("fmTOV_cmdPrintEICheck_Click")));
        // Covers all three attempts so far: none of them opened a preview.
        QCOMPARE(ui.count(QStringLiteral("frmVSPBlank")), 0);

        // A store without a customer number cannot be traced to a salesperson, so it is printed
        // under 異常. The receipt file is rewritten without the short line.
        fx.store("Corp", "unpaid", "", "2023/05/01", "2024/02/10", "");
        ui.answer(QStringLiteral("openFile"), true, {{"path", fx.receiptFile("11302.csv", "")}});
        QVERIFY(EIReports::cmdPrintEICheck_Click(false, &panel));
        QCOMPARE(panel.caption(), QStringLiteral("列印完成"));
        // The form travels as a QObject pointer inside the request, and the cast gives null for
        // any other class.
        auto* form = qobject_cast<frmVSPBlank*>(
            ui.requestsOf(QStringLiteral("frmVSPBlank")).last().args.value(QStringLiteral("form")).value<QObject*>());
        QVERIFY(form);
        QCOMPARE(form->vsp->MarginLeft(), 350.0);
        QCOMPARE(form->vsp->MarginTop(), 700.0);
        QVERIFY(form->vsp->pageTexts(1).contains(QStringLiteral("Corp-unpaid")));
        QVERIFY(form->vsp->pageTexts(1).contains(QStringLiteral("業務:異常")));
        FormOpeners::clear();
    }

    void custList_data() { TestDb::addDatabaseRows(); }
    void custList()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Fixture fx(kind);
        QVERIFY(fx.ok);
        std::unique_ptr<DbConnection> back = fx.back->connect();
        QList<QStringList> rows;
        // No store: no row, and the run still prints its titles.
        QVERIFY(EICustList::collect(fx.central(), back.get(), false, &rows));
        QVERIFY(rows.isEmpty());
        fx.store("Corp", "a", "C1", "2023/05/01", "2024/02/10", "");
        // An empty custno is stored as '', not NULL, which puts this store before C1 in the order
        // by custno.
        fx.store("Corp", "b", "", "2023/05/01", "2024/02/10", ""); // after C1? no: '' sorts first
        fx.store("Corp", "c 閉店", "C3", "2023/05/01", "2024/02/10", ""); // closed
        fx.store("Corp", "d", "C4", "", "2024/02/10", ""); // never opened
        fx.store("Corp", "e", "C5", "2023/05/01", "2024/02/10", "2024/01/31"); // ended
        fx.store("Corp", "f", "C6", "2023/05/01", "2024/02/10", ""); // unknown to the back office
        // On SQLite the open date of store d becomes empty text, to exercise the "<> ''" half of
        // the selection. On PostgreSQL it stays NULL.
        if (kind == ScratchDb::SQLite)
            fx.exec(fx.central(), QStringLiteral("UPDATE CustData SET EIOpenDate = '' WHERE CustName = 'd'"));
        fx.customer("C1", "一號公司", "一", "11111111", "amy");
        fx.customer("C5", "五號公司", "五", "55555555", "amy");
        QVERIFY(EICustList::collect(fx.central(), back.get(), false, &rows));
        // C6 has no customer in the back office and is still listed, with its title and number
        // empty. Stores c, d and e are each dropped by a different condition of the selection.
        QCOMPARE(rows,
                 (QList<QStringList>{{"", "", "Corp", "b", "", ""},
                                     {"C1", "一號公司", "Corp", "a", "11111111", ""},
                                     {"C6", "", "Corp", "f", "", ""}}));
        QVERIFY(EICustList::collect(fx.central(), back.get(), true, &rows));
        // The same list is passed again and holds 4 rows, not 3 + 4, so collect replaces what was
        // in it.
        QCOMPARE(rows.size(), 4);
        // C5 sorts between C1 and C6, and its end date is shown without the time.
        QCOMPARE(rows[2], (QStringList{"C5", "五號公司", "Corp", "e", "55555555", "2024/01/31"}));
        // Without a back office: every 抬頭 and 統編 empty, no message.
        QVERIFY(EICustList::collect(fx.central(), nullptr, false, &rows));
        QCOMPARE(rows[1], (QStringList{"C1", "", "Corp", "a", "", ""}));
    }

    void custButton()
    {
        // No store is seeded, so the texts on the page can only be the title and the column
        // headings.
        Fixture fx(ScratchDb::SQLite);
        QVERIFY(fx.ok);
        ElasticPanel panel;
        QVERIFY(EIReports::cmdPrintEICust_Click(false, &panel));
        QCOMPARE(panel.caption(), QStringLiteral("列印完成"));
        auto* form = qobject_cast<frmVSPBlank*>(fx.env.ui()
                                                    .requestsOf(QStringLiteral("frmVSPBlank"))
                                                    .last()
                                                    .args.value(QStringLiteral("form"))
                                                    .value<QObject*>());
        QVERIFY(form);
        const QStringList texts = form->vsp->pageTexts(1);
        QVERIFY(texts.contains(QStringLiteral("電子發票服務客戶表")));
        QVERIFY(texts.contains(QStringLiteral("客戶代號")));
        QVERIFY(texts.contains(QStringLiteral("停用")));
    }
};

QTEST_MAIN(TestEIReports)
#include "tst_eireports.moc"
