// The slip module: barcodes and check characters by tables, bill numbers on
// SQLite and PostgreSQL, and the slip page as laid out, its barcodes read
// back from a rendered page.
#include "Code39Reader.h"
#include "ExampleBill.h"
#include "TestEnv.h"
#include "app/Cp950.h"
#include "app/Globals.h"
#include "billing/BillSlip.h"
#include "core/Db.h"
#include "core/SqlText.h"
#include "printing/ReportPrinter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

namespace {

QString logText()
{
    QFile f(gLogFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return Cp950::decode(f.readAll());
}

void writeIni(const QString& body)
{
    QFile f(gIniFile);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body.toUtf8());
}

struct Db {
    TestEnv env;
    bool ok;
    explicit Db(int kind) { ok = env.openCentral(ScratchDb::Kind(kind)); }
    DbConnection& conn() { return *env.central(); }
    int count(const QString& sql)
    {
        RecordSet rs = conn().query(sql);
        return rs.isOpen() && !rs.eof() ? rs.text(0).toInt() : -1;
    }
};

// Items of a page by kind.
QList<PrintItem> itemsOf(const ReportPrinter& p, PrintItem::Kind kind)
{
    QList<PrintItem> out;
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == kind)
            out.append(it);
    return out;
}

bool hasLine(const ReportPrinter& p, double x1, double y1, double x2, double y2)
{
    for (const PrintItem& it : itemsOf(p, PrintItem::Line))
        if (qAbs(it.rect.left() - x1) < 0.5 && qAbs(it.rect.top() - y1) < 0.5 && qAbs(it.rect.right() - x2) < 0.5
            && qAbs(it.rect.bottom() - y2) < 0.5)
            return true;
    return false;
}

// Another console's write, made while a statement of this console's
// connection hands out a row of a look-up of the bills (SQLite's row trace):
// it lands between the look-up's read and whatever this console writes next.
struct WriteMeanwhile {
    DbConnection* other = nullptr;
    QString sql;
    bool written = false;

    static int onRow(unsigned type, void* self, void* statement, void*)
    {
        auto* w = static_cast<WriteMeanwhile*>(self);
        if (type == SQLITE_TRACE_ROW && !w->written
            && QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).startsWith("select * from bill"))
            w->written = w->other->execute(w->sql);
        return 0;
    }
    // Watches conn's statements from now on; false when conn is no SQLite connection.
    bool watch(DbConnection& conn)
    {
        const QVariant h = conn.database().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            return false;
        return sqlite3_trace_v2(*static_cast<sqlite3* const*>(h.data()), SQLITE_TRACE_ROW, &onRow, this) == SQLITE_OK;
    }
};

} // namespace

class TstBillSlip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { gCalendar = QStringLiteral("YYYY/MM/DD"); }

    void workedExample()
    {
        TestEnv env;
        BillRec r = ExampleBill();
        QString amount = QStringLiteral("1200");
        QVERIFY(BillSlip::GetBarCode(r.DueDate, r.BillNo, amount, r.BillMonthB, r.BarCode1, r.BarCode2, r.BarCode3));
        QCOMPARE(amount, QStringLiteral("000001200"));
        QCOMPARE(r.BarCode1, QStringLiteral("1404153KR"));
        QCOMPARE(r.BarCode2, QStringLiteral("T382250310A00007"));
        QCOMPARE(r.BarCode3, QStringLiteral("1404BX000001200"));
        // Again on the rewritten fields: the same.
        QVERIFY(BillSlip::GetBarCode(r.DueDate, r.BillNo, amount, r.BillMonthB, r.BarCode1, r.BarCode2, r.BarCode3));
        QCOMPARE(amount, QStringLiteral("000001200"));
        QCOMPARE(r.BarCode3, QStringLiteral("1404BX000001200"));
        // The record form keeps the amount's value; a date value reads as the text does.
        BillRec byRecord = ExampleBill();
        byRecord.DueDate = QDate(2025, 4, 15);
        QVERIFY(BillSlip::GetBarCode(byRecord));
        QCOMPARE(byRecord.PayAmt, Money(1200));
        QCOMPARE(byRecord.BarCode3, QStringLiteral("1404BX000001200"));
        // Under the Republic-of-China calendar the due date's display text reads as the same day.
        gCalendar = QStringLiteral("CC/MM/DD");
        BillRec roc = ExampleBill();
        roc.DueDate = QStringLiteral("114/04/15");
        QVERIFY(BillSlip::GetBarCode(roc));
        QCOMPARE(roc.BarCode1, QStringLiteral("1404153KR"));
        QVERIFY(logText().isEmpty());
    }

    void values()
    {
        TestEnv env;
        const QString digits = QStringLiteral("0123456789");
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const QList<int> letterValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(BillSlip::GetBarCodeValue(digits.mid(i, 1)), i);
        for (int i = 0; i < 26; ++i) {
            QCOMPARE(BillSlip::GetBarCodeValue(letters.mid(i, 1)), letterValues.at(i));
            QCOMPARE(BillSlip::GetBarCodeValue(letters.mid(i, 1).toLower()), letterValues.at(i));
        }
        const QList<QPair<QString, int>> symbols
            = {{"+", 1}, {"%", 2}, {"-", 6}, {".", 7}, {" ", 9}, {"$", 9}, {"/", 0}};
        for (const auto& s : symbols)
            QCOMPARE(BillSlip::GetBarCodeValue(s.first), s.second);
        QCOMPARE(BillSlip::GetBarCodeValue(QString()), -1);
        QCOMPARE(BillSlip::GetBarCodeValue(QStringLiteral("AB")), -1);
        QVERIFY(logText().isEmpty());
        QCOMPARE(BillSlip::GetBarCodeValue(QStringLiteral("#")), -1);
        QVERIFY(logText().contains(QStringLiteral("未知的字元(條碼檢查):#")));
    }

    void yearDigits_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("barCode1");
        QTest::newRow("2011") << "2011/01/05"
                              << "000105" + QStringLiteral("3KR");
        QTest::newRow("2010") << "2010/12/31"
                              << "991231" + QStringLiteral("3KR");
    }
    void yearDigits()
    {
        QFETCH(QString, due);
        QFETCH(QString, barCode1);
        TestEnv env;
        BillRec r = ExampleBill();
        r.DueDate = due;
        QVERIFY(BillSlip::GetBarCode(r));
        QCOMPARE(r.BarCode1, barCode1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("logged");
        const QString no = QStringLiteral("20250310A00007");
        QTest::newRow("due and number empty") << ""
                                              << ""
                                              << "1200"
                                              << "202503"
                                              << "繳費期限為空值";
        QTest::newRow("number empty") << "2025/04/15"
                                      << ""
                                      << "1200"
                                      << "202503"
                                      << "繳費單編號為空值";
        QTest::newRow("15 characters") << "2025/04/15"
                                       << "20250310A010000"
                                       << "1200"
                                       << "202503"
                                       << "繳費單編號不足14碼";
        QTest::newRow("13 characters") << "2025/04/15"
                                       << "20250310A0007"
                                       << "1200"
                                       << "202503"
                                       << "繳費單編號不足14碼";
        QTest::newRow("zero") << "2025/04/15" << no << "0"
                              << "202503"
                              << "繳費金額小於或等於零";
        QTest::newRow("negative") << "2025/04/15" << no << "-5"
                                  << "202503"
                                  << "繳費金額小於或等於零";
        QTest::newRow("ten digits") << "2025/04/15" << no << "1000000000"
                                    << "202503"
                                    << "繳費金額超過9位數";
        QTest::newRow("month empty") << "2025/04/15" << no << "1200"
                                     << ""
                                     << "帳單年月為空值";
    }
    void refusals()
    {
        QFETCH(QString, due);
        QFETCH(QString, billNo);
        QFETCH(QString, amount);
        QFETCH(QString, month);
        QFETCH(QString, logged);
        TestEnv env;
        QString amt = amount, b1 = "x", b2 = "y", b3 = "z";
        QVERIFY(!BillSlip::GetBarCode(due, billNo, amt, month, b1, b2, b3));
        const QStringList lines = logText().split(QStringLiteral("\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(logged) || lines.first().trimmed().endsWith(logged), qPrintable(lines.first()));
        QCOMPARE(amt, amount);
        QCOMPARE(b1 + b2 + b3, QStringLiteral("xyz"));
        QCOMPARE(env.ui().count(QStringLiteral("warning")), 0);
    }

    void nineDigitsPass()
    {
        TestEnv env;
        BillRec r = ExampleBill();
        r.PayAmt = Money(qint64(999999999));
        QVERIFY(BillSlip::GetBarCode(r));
        QCOMPARE(r.BarCode3.size(), 15);
    }

    void unknownCharacterLeavesRewrittenFields()
    {
        TestEnv env;
        QString amt = QStringLiteral("1200"), b1, b2, b3;
        QVERIFY(!BillSlip::GetBarCode(QStringLiteral("2025/04/15"), QStringLiteral("2025031#A00007"), amt,
                                      QStringLiteral("202503"), b1, b2, b3));
        QCOMPARE(amt, QStringLiteral("000001200"));
        QCOMPARE(b1, QStringLiteral("1404153KR"));
        QCOMPARE(b2, QStringLiteral("T38225031#A00007"));
        QCOMPARE(b3, QStringLiteral("1404000001200"));
        QVERIFY(logText().contains(QStringLiteral("未知的字元(條碼檢查):#")));
    }

    void billNumbers_data() { TestDb::addDatabaseRows(); }
    void billNumbers()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Db db(kind);
        QVERIFY2(db.ok, qPrintable(db.env.error()));
        writeIni(QStringLiteral("[PARAM]\r\nBillPrefixA1=amy\r\nBillPrefixA2=amy\r\nBillPrefixB0=bob\r\n"
                                "BillPrefixG0=gil\r\n"));
        QCOMPARE(BillSlip::BillPrefix(QStringLiteral("amy")), QStringLiteral("A1")); // first match wins
        QCOMPARE(BillSlip::BillPrefix(QStringLiteral("gil")), QStringLiteral("G0"));
        QCOMPARE(BillSlip::BillPrefix(QStringLiteral("Bob")), QStringLiteral("A0"));
        QCOMPARE(BillSlip::BillPrefix(QString()), QStringLiteral("A0"));
        QCOMPARE(BillSlip::BillPrefix(QStringLiteral("zoe")), QStringLiteral("A0"));

        const QDate day(2025, 3, 10);
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("zoe"), day),
                     QStringLiteral("20250310A0000") + QString::number(i));
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("zoe"), day), QStringLiteral("20250310A00007"));
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("bob"), day.addDays(1)),
                 QStringLiteral("20250311B00008"));
        QCOMPARE(db.count("select count(*) from xxAPLOG"), 0);

        // Numbers already stored are skipped, one log row each, with the day and prefix kept.
        QVERIFY(TestDb::addStores(db.conn(), {{QStringLiteral("大同"), QStringLiteral("中山店")}}));
        QVERIFY(db.conn().execute("insert into bill (billno, corpname, custname) values ('20250312A00009', '大同', "
                                  "'中山店')"));
        QVERIFY(db.conn().execute("insert into bill (billno, corpname, custname) values ('20250312A00010', '大同', "
                                  "'中山店')"));
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("zoe"), QDate(2025, 3, 12)),
                 QStringLiteral("20250312A00011"));
        QCOMPARE(db.count("select count(*) from xxAPLOG where ProgID = 'BILL' and ActionID = 'GetBillNo'"), 2);
        QCOMPARE(db.count("select count(*) from xxAPLOG where LogMsg = '單號編碼重覆:20250312A00010'"), 1);

        // A month of its own.
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QString(), QDate(2025, 4, 1)), QStringLiteral("20250401A00001"));

        // A series that fails gives no number (and a report).
        QVERIFY(db.conn().execute(QStringLiteral("DROP TABLE xxNO")));
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("zoe"), day), QString());
        QVERIFY(db.env.ui().count(QStringLiteral("warning")) >= 1);
    }

    // SQLite in WAL mode: another console stores something while the draw
    // looks its first candidate up and finds it taken. The taken number is
    // logged all the same, and the next one is handed out.
    void takenNumberLoggedWhileAnotherConsoleWrites()
    {
        Db db(ScratchDb::SQLite);
        QVERIFY2(db.ok, qPrintable(db.env.error()));
        QCOMPARE(TestDb::firstText(db.conn(), QStringLiteral("PRAGMA journal_mode = wal")), QStringLiteral("wal"));
        QVERIFY(TestDb::addStores(db.conn(), {{QStringLiteral("大同"), QStringLiteral("中山店")}}));
        QVERIFY(db.conn().execute("insert into bill (billno, corpname, custname) values ('20250310A00001', '大同', "
                                  "'中山店')"));
        std::unique_ptr<DbConnection> other = db.env.centralDb()->connect();
        QVERIFY(other);
        WriteMeanwhile meanwhile{other.get(),
                                 QStringLiteral("insert into xxAPLOG (UserID, ProgID, ActionID, LogMsg) values "
                                                "('ann', 'TOV', 'other', 'another console')")};
        QVERIFY(meanwhile.watch(db.conn()));
        QCOMPARE(BillSlip::GetBillNo(db.conn(), QStringLiteral("zoe"), QDate(2025, 3, 10)),
                 QStringLiteral("20250310A00002"));
        QVERIFY(meanwhile.written);
        QCOMPARE(db.count("select count(*) from xxAPLOG where ProgID = 'BILL' and ActionID = 'GetBillNo' "
                          "and LogMsg = '單號編碼重覆:20250310A00001'"),
                 1);
        QFile errors(gErrFile);
        QVERIFY(!errors.exists() || (errors.open(QIODevice::ReadOnly) && !errors.readAll().contains("locked")));
    }

    void issueAndReadBack_data() { TestDb::addDatabaseRows(); }
    void issueAndReadBack()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        Db db(kind);
        QVERIFY2(db.ok, qPrintable(db.env.error()));
        BillRec r = ExampleBill();
        QVERIFY(TestDb::addStores(db.conn(), {{r.CorpName, r.CustName}}));
        r.BillFlag = QStringLiteral("未收");
        r.DueDate = QDate(2025, 4, 15);
        QCOMPARE(BillSlip::IssueBill(db.conn(), r), BillSlip::Issued::Stored);
        QVERIFY(r.RNo > 0);
        BillRec back;
        QVERIFY(BillSlip::ReadBill(db.conn(), r.BillNo, &back));
        QCOMPARE(back.BarCode3, r.BarCode3);
        QCOMPARE(back.PayAmt, Money(1200));
        QCOMPARE(back.BillFlag, QStringLiteral("未收"));
        QVERIFY(!BillSlip::ReadBill(db.conn(), QStringLiteral("none"), &back));

        BillRec refused = ExampleBill();
        refused.PayAmt = Money(0);
        QCOMPARE(BillSlip::IssueBill(db.conn(), refused), BillSlip::Issued::NoBarcode);
        QCOMPARE(db.count("select count(*) from bill"), 1);
    }

    void slipPage()
    {
        TestEnv env;
        BillRec r = ExampleBill();
        QVERIFY(BillSlip::GetBarCode(r));
        ReportPrinter p;
        BillSlip::StartSlipDoc(p);
        BillSlip::PrintBill(p, r);
        p.EndDoc();
        QCOMPARE(p.PageCount(), 1);
        const double W = p.PageWidth(), H = p.PageHeight();

        QVERIFY(hasLine(p, 750, 3850, W - 750, 3850));
        QVERIFY(hasLine(p, 750, 3850, 750, 5650));
        QVERIFY(hasLine(p, W - 750, 3850, W - 750, 5650));
        QVERIFY(hasLine(p, 750, 5650, W - 750, 5650));
        QVERIFY(hasLine(p, 750, 6288, W - 750, 6288));
        QVERIFY(hasLine(p, W - 3000, H - 2800, W - 3000, H - 800));

        const PrintItem* cut = p.findText(1, QString(139, QLatin1Char('-')));
        QVERIFY(cut);
        QCOMPARE(cut->rect.top(), 11430.0);
        QVERIFY(cut->rect.left() >= 750 && cut->rect.right() <= W - 750 + 0.5);
        const PrintItem* title = p.findText(1, QStringLiteral(" 繳  費  單 "));
        QVERIFY(title && title->font.bold());
        QCOMPARE(title->rect.top(), 450.0);
        QVERIFY(p.findText(1, QStringLiteral("本期應繳金額：1,200")));
        QVERIFY(p.findText(1, QStringLiteral("應繳金額:1,200元整")));
        QVERIFY(p.findText(1, QStringLiteral("2025/03")));
        QVERIFY(p.findText(1, QStringLiteral("大同-中山店")));
        QVERIFY(p.findText(1, QStringLiteral("客戶名稱: 大同-中山店")));
        QVERIFY(p.findText(1, QStringLiteral("104 台北市中山區")));
        QVERIFY(p.findText(1, QStringLiteral("店長   收")));
        QVERIFY(p.findText(1, QStringLiteral("1404BX000001200(條碼三)")));
        const PrintItem* due = p.findText(1, QStringLiteral("2025/04/15"));
        QVERIFY2(due, qPrintable(p.pageTexts(1).join(QLatin1Char('|'))));
        QVERIFY(due->font.bold());
        const PrintItem* footer = p.findText(1, QStringLiteral("第二聯：超商收執聯  "));
        QVERIFY(footer);
        QCOMPARE(footer->rect.top(), H - 600);
        QVERIFY(qAbs(footer->rect.right() - (W - 750)) < 1);
        QVERIFY(itemsOf(p, PrintItem::Picture).isEmpty());

        // The three barcodes read back from the rendered page.
        QList<PrintItem> bars = itemsOf(p, PrintItem::Box);
        QVERIFY(!bars.isEmpty());
        QList<double> rows;
        for (const PrintItem& b : bars)
            if (!b.frame && !rows.contains(b.rect.center().y()))
                rows.append(b.rect.center().y());
        QCOMPARE(rows.size(), 2);
        std::sort(rows.begin(), rows.end());
        const double scale = 0.1; // two pixels to a module
        QImage image(int(W * scale) + 1, int(H * scale) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            p.renderPage(&painter, 1, scale);
        }
        QCOMPARE(Code39Reader::readRow(image, int(rows[0] * scale)),
                 QStringList({QStringLiteral("1404153KR"), QStringLiteral("1404BX000001200")}));
        // The second row also crosses the store's stamp box on the right.
        QCOMPARE(Code39Reader::readRow(image.copy(0, 0, image.width() / 2, image.height()), int(rows[1] * scale)),
                 QStringList{QStringLiteral("T382250310A00007")});
        // Every bar inside the page between the margins.
        for (const PrintItem& b : bars)
            QVERIFY(b.rect.left() >= 750 && b.rect.right() <= W - 750);
    }

    // A slip whose row carries no barcodes, or whose bill is void, prints
    // its whole page with the barcode texts empty and no bars.
    void slipWithoutBars_data()
    {
        QTest::addColumn<bool>("stored"); // barcodes stored with the bill
        QTest::addColumn<QString>("flag");
        QTest::newRow("stored without barcodes") << false << "未收";
        QTest::newRow("void") << true << "作廢";
    }
    void slipWithoutBars()
    {
        QFETCH(bool, stored);
        QFETCH(QString, flag);
        TestEnv env;
        BillRec r = ExampleBill();
        if (stored)
            QVERIFY(BillSlip::GetBarCode(r));
        r.BillFlag = flag;
        ReportPrinter p;
        BillSlip::StartSlipDoc(p);
        BillSlip::PrintBill(p, r);
        p.EndDoc();
        QCOMPARE(env.ui().count("warning"), 0);
        for (const char* text : {"(條碼一)", "(條碼三)", "(條碼二)", "超商蓋章處", "第二聯：超商收執聯  "})
            QVERIFY2(p.findText(1, QString::fromUtf8(text)), text);
        for (const PrintItem& b : itemsOf(p, PrintItem::Box))
            QVERIFY(b.frame);
        const double W = p.PageWidth(), H = p.PageHeight();
        QVERIFY(hasLine(p, W - 3000, H - 2800, W - 750, H - 2800));
    }

    // The payer's part: nothing but its own caption lies inside the stamp
    // box, and everything ends above the part's label.
    void payerPartLayout()
    {
        TestEnv env;
        BillRec r = ExampleBill();
        QVERIFY(BillSlip::GetBarCode(r));
        r.Remark = QStringLiteral("備註");
        ReportPrinter p;
        BillSlip::StartSlipDoc(p);
        BillSlip::PrintBill(p, r);
        p.EndDoc();
        const double W = p.PageWidth();
        const QRectF stamp(QPointF(W - 3000, 6688), QPointF(W - 750, 6688 + 2000));
        const PrintItem* label = p.findText(1, QStringLiteral("第一聯：繳款人收執聯"));
        QVERIFY(label);
        QCOMPARE(label->rect.top(), 11200.0);
        bool notes = false;
        for (const PrintItem& it : p.page(1).items) {
            notes = notes || it.text.contains(QStringLiteral("手績費"));
            const QRectF a = it.rect.normalized();
            const bool inside = a.left() < stamp.right() && a.right() > stamp.left() && a.top() < stamp.bottom()
                && a.bottom() > stamp.top();
            if (inside && !(it.kind == PrintItem::Text && it.text == QStringLiteral("超商蓋章處")))
                QFAIL(qPrintable(QStringLiteral("%1 crosses the stamp box at %2,%3 - %4,%5")
                                     .arg(it.text)
                                     .arg(a.left())
                                     .arg(a.top())
                                     .arg(a.right())
                                     .arg(a.bottom())));
            if (a.top() < label->rect.top() && &it != label)
                QVERIFY2(a.bottom() <= label->rect.top() + 0.5, qPrintable(it.text));
        }
        QVERIFY(notes);
    }

    void slipPageVariants()
    {
        TestEnv env;
        BillRec r = ExampleBill();
        QVERIFY(BillSlip::GetBarCode(r));
        r.custTitle = QStringLiteral("大同股份有限公司");
        r.BillMonthE = QStringLiteral("202505");
        r.BillType = QStringLiteral("EV");
        r.PayAmt = Money::fromText(QStringLiteral("000001200"));
        QImage logo(10, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(env.filePath(QStringLiteral("Logo.jpg"))));
        ReportPrinter p;
        BillSlip::StartSlipDoc(p);
        BillSlip::PrintBill(p, r);
        p.NewPage();
        BillSlip::PrintBill(p, r);
        p.EndDoc();
        QCOMPARE(p.PageCount(), 2);
        QVERIFY(p.findText(1, QStringLiteral("2025/03 - 2025/05")));
        QVERIFY(p.findText(1, QStringLiteral("客戶名稱: 大同股份有限公司")));
        QVERIFY(p.findText(1, QStringLiteral("大同-中山店"))); // the payer's table keeps company and store
        QVERIFY(p.findText(1, QStringLiteral("EV繳費單-超商收執聯")));
        QVERIFY(p.findText(2, QStringLiteral("EV繳費單-超商收執聯")));
        const QList<PrintItem> pics = itemsOf(p, PrintItem::Picture);
        QCOMPARE(pics.size(), 1);
        QCOMPARE(pics.first().rect, QRectF(QPointF(p.PageWidth() - 2900, 350), QPointF(p.PageWidth() - 700, 850)));
    }
};

QTEST_MAIN(TstBillSlip)
#include "tst_billslip.moc"
