// The register's loads and batch marks on SQLite and PostgreSQL: the
// company list with its pseudo entry, the store grid's columns, order and
// colours, the back-office columns fetched in bulk, the stores added within
// a month, and the marks that survive a reload.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/Globals.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/VbColor.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreList;

namespace {
// A fixed day for the loads, so the colours do not depend on when the test runs. Counted from it,
// 2024/05/01 is 30 days back, 2024/04/30 is 31 and 2019/05/31 is 1827.
const QDate kToday(2024, 5, 31);

// Members are destroyed from the last to the first, so conn is closed before the scratch databases
// it reads go; keep it below them.
struct Fixture {
    std::unique_ptr<ScratchDb> central;
    std::unique_ptr<ScratchDb> backOffice; // SQLite only; PostgreSQL has both in one
    std::unique_ptr<DbConnection> conn;
    QString boConnText;
};

bool exec(DbConnection& c, const QString& sql)
{
    if (!c.execute(sql)) {
        qWarning() << "failed:" << sql;
        return false;
    }
    return true;
}

QString store(const QString& corp, const QString& cust, int listNo, const QString& custNo, const QString& mcDateE,
              const QString& mcAmt, const QString& fileDate, const QString& remark = QString())
{
    const auto lit = [](const QString& v) { return v.isNull() ? QStringLiteral("NULL") : "'" + v + "'"; };
    return QStringLiteral("INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, PWD, TEL1, Contact, "
                          "MCDateE, MCAmt, EMail, ADSL, Remark, VNCPWD, AP7CID, FileDate) VALUES ('%1', '%2', %3, '%4', "
                          "'10.0.0.%3', 'pw%3', '02-%3', '王%3', %5, '%6', 'a%3@x', 'adsl%3', '%7', 'v%3', 'AP%3', %8)")
        .arg(corp, cust, QString::number(listNo), custNo, lit(mcDateE), mcAmt, remark, lit(fileDate));
}
}

// QtTest runs init and cleanup around every data row, not once per test, so each row starts with
// new grids, no marks and its own error file. Tests with a kind column go through open(), which
// fetches it; those that use SQLite alone make their ScratchDb themselves, as they have no such
// column.
class TestRegister : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void companies_data() { kinds(); }
    void companies();
    void storesAndColumns_data() { kinds(); }
    void storesAndColumns();
    void backOfficeMatchesTheNumbers_data() { kinds(); }
    void backOfficeMatchesTheNumbers();
    void recentStores_data() { kinds(); }
    void recentStores();
    void badFileDateDoesNotStopTheLoad();
    void unreachableBackOffice();
    void backOfficeConnectionKept();
    void backOfficeFailsOnSecondChunk();
    void marksSurviveReload_data() { kinds(); }
    void marksSurviveReload();
    void checkCust_data() { kinds(); }
    void checkCust();

private:
    void kinds();
    bool open(Fixture& f);
    QTemporaryDir* m_dir = nullptr;
    ScriptedUi* m_ui = nullptr;
    GridModel *m_corp = nullptr, *m_ip = nullptr, *m_list = nullptr;
    StoreRegister* m_reg = nullptr;
};

void TestRegister::kinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("SQLite") << int(ScratchDb::SQLite);
    QTest::newRow("PostgreSQL") << int(ScratchDb::PostgreSQL);
}

// The error file is placed in a fresh directory before a test can write to it;
// unreachableBackOffice reads it back. The grids are made before the register, which is handed
// references to them.
void TestRegister::init()
{
    m_dir = new QTemporaryDir;
    gErrFile = m_dir->filePath("TOV.ERR");
    gLogFile = m_dir->filePath("TOV.LOG");
    m_ui = new ScriptedUi;
    m_corp = new GridModel;
    m_ip = new GridModel;
    m_list = new GridModel;
    m_reg = new StoreRegister(*m_corp, *m_ip, *m_list);
    m_reg->SetupGrids();
}

// The register goes first: it works on the grids and may still hold a back-office connection to a
// file in m_dir. The directory goes last, as its destructor deletes the files in it.
void TestRegister::cleanup()
{
    delete m_reg;
    delete m_list;
    delete m_ip;
    delete m_corp;
    delete m_ui;
    delete m_dir;
}

// Fills f and leaves it connected. False stands for two things, no PostgreSQL server or a failed
// set-up, and OPEN_OR_SKIP asks pgAvailable again to tell them apart. The kind is read with
// QFETCH, so the calling test must have that column.
bool TestRegister::open(Fixture& f)
{
    QFETCH(int, kind);
    if (kind == ScratchDb::PostgreSQL) {
        if (!TestDb::pgAvailable()) {
            qInfo("no PostgreSQL cluster");
            return false;
        }
        // One scratch database gets both sets of tables here, so the back office is reached by the
        // same connection text as the register. With SQLite they are two databases, and the cust
        // table is made by hand.
        f.central = std::make_unique<ScratchDb>(
            ScratchDb::PostgreSQL,
            QStringList{QStringLiteral("db/postgresql/central.sql"), QStringLiteral("db/postgresql/backoffice.sql")});
        f.boConnText = f.central->connText();
    } else {
        f.central = std::make_unique<ScratchDb>(ScratchDb::SQLite, QStringList{QStringLiteral("db/sqlite/central.sql")});
        f.backOffice = std::make_unique<ScratchDb>(ScratchDb::SQLite);
        auto bo = f.backOffice->connect();
        if (!bo || !exec(*bo, "CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno VARCHAR(20) NOT NULL, "
                              "csales VARCHAR(30) DEFAULT '', bno1 VARCHAR(20) DEFAULT '', BNO2 VARCHAR(20) DEFAULT '')"))
            return false;
        f.boConnText = f.backOffice->connText();
    }
    if (!f.central->ok()) {
        qWarning() << f.central->error();
        return false;
    }
    f.conn = f.central->connect();
    if (!f.conn)
        return false;
    SetDBType(f.conn.get());
    return true;
}

// A macro and not a function because QSKIP and QFAIL return from the function they stand in: in a
// helper they would leave only the helper, and the test would run on. It also declares f in the
// test. The inner QFETCH sits in a block of its own, so the name kind stays free for the test.
#define OPEN_OR_SKIP(f)                                                                                       \
    Fixture f;                                                                                                \
    if (!open(f)) {                                                                                           \
        QFETCH(int, kind);                                                                                    \
        if (kind == ScratchDb::PostgreSQL && !TestDb::pgAvailable())                                          \
            QSKIP("no PostgreSQL");                                                                           \
        QFAIL("database not ready");                                                                          \
    }

void TestRegister::companies()
{
    OPEN_OR_SKIP(f);
    // No company: header only, no pseudo entry.
    QVERIFY(m_reg->LoadCustDataFromDB(*f.conn));
    QCOMPARE(m_corp->rows(), 1);
    QVERIFY(exec(*f.conn, store("乙公司", "一店", 1, "", QString(), "", QString())));
    QVERIFY(exec(*f.conn, store("乙公司", "二店", 2, "", QString(), "", QString())));
    QVERIFY(exec(*f.conn, store("Alpha", "A1", 1, "", QString(), "", QString())));
    QVERIFY(m_reg->LoadCustDataFromDB(*f.conn));
    // Three stores but two companies: the heading, Alpha, 乙公司 once and the pseudo entry make 4.
    // The second load replaces the first and does not add to it.
    QCOMPARE(m_corp->rows(), 4);
    QCOMPARE(m_corp->textMatrix(0, 0), QStringLiteral("客戶列表"));
    QCOMPARE(m_corp->textMatrix(1, 0), QStringLiteral("Alpha"));
    QCOMPARE(m_corp->textMatrix(2, 0), QStringLiteral("乙公司"));
    QCOMPARE(m_corp->textMatrix(3, 0), RecentCorp());
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestRegister::storesAndColumns()
{
    OPEN_OR_SKIP(f);
    // The end dates lie on both sides of a limit seen from kToday: 31 days back is coloured, 30
    // days back is not. The amount of this first store begins with [B], which makes its colour
    // purple instead of light red.
    QVERIFY(exec(*f.conn, store("甲", "舊店", 1, "C001", "2024/04/30", "[B]3000", "2019/05/30 09:00:00")));
    QVERIFY(exec(*f.conn, store("甲", "新店", 5, "C002", "2024/05/01", "3000", "2019/05/31 09:00:00")));
    QVERIFY(exec(*f.conn, store("甲", "無後台", 3, "C404", "2024/04/30", "100", "2024/01/01 00:00:00")));
    // A store of another company that shares the customer number of the first: it must not turn up
    // under 甲, but the filter on C001 further down has to find both.
    QVERIFY(exec(*f.conn, store("乙", "別家", 9, "C001", QString(), "", "2024/01/01 00:00:00")));
    // Held in a pointer so that reset() can close it once the rows are in; GetCustList is given
    // the connection text, not this connection.
    auto bo = std::make_unique<DbConnection>();
    bo->setConnectionString(f.boConnText);
    QVERIFY(bo->open());
    QVERIFY(exec(*bo, "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('C001', '業務A', '12345678', '87654321')"));
    QVERIFY(exec(*bo, "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('C002', 'S2', '', '22')"));
    bo.reset();

    const StoreRegister::LoadResult r = m_reg->GetCustList(*f.conn, "甲", QString(), f.boConnText, kToday);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 3);
    QCOMPARE(m_ip->tag(), QStringLiteral("甲"));
    QCOMPARE(m_ip->rows(), 4);
    QCOMPARE(m_ip->cols(), 19);
    // Ordered by list number, highest first.
    QCOMPARE(m_ip->textMatrix(1, ColCustName), QStringLiteral("新店"));
    QCOMPARE(m_ip->textMatrix(2, ColCustName), QStringLiteral("無後台"));
    QCOMPARE(m_ip->textMatrix(3, ColCustName), QStringLiteral("舊店"));
    const QStringList row3 = m_ip->rowTexts(3);
    const QStringList expected = {"甲", "1", "舊店", "10.0.0.1", "02-1", "王1", "2024/04/30", "[B]3000", "C001",
                                  "a1@x", "AP1", "adsl1", "", "pw1", "v1", row3[ColRNo], "業務A", "12345678", "87654321"};
    QCOMPARE(row3, expected);
    QVERIFY(row3[ColRNo].toInt() > 0);
    QCOMPARE(m_ip->rowTexts(2).mid(ColSales), QStringList({"", "", ""})); // no back-office row
    QCOMPARE(m_ip->rowTexts(1).mid(ColSales), QStringList({"S2", "", "22"}));
    // Colours: purple + blue text, none (30 days, 1826 days? no: 1827), light red.
    QCOMPARE(VbColorValue(m_ip->cellBackColor(3, 0)), 0x00C000C0u);
    // Columns 0 and 18 are the first and the last, so the colour reaches both ends of the row. VB
    // colour values hold red in the lowest byte and blue in the third: 0x00FF0000 is blue and
    // 0x00C0C0FF a light red.
    QCOMPARE(VbColorValue(m_ip->cellBackColor(3, 18)), 0x00C000C0u);
    QCOMPARE(VbColorValue(m_ip->cellForeColor(3, 5)), 0x00FF0000u);
    QVERIFY(!m_ip->cellBackColor(1, 0).isValid());          // ended 30 days ago
    QCOMPARE(VbColorValue(m_ip->cellForeColor(1, 0)), 0x00FF0000u); // 1826 days old
    QCOMPARE(VbColorValue(m_ip->cellBackColor(2, 7)), 0x00C0C0FFu);
    QVERIFY(!m_ip->cellForeColor(2, 0).isValid());

    // Without a back-office text the three columns stay empty.
    QVERIFY(m_reg->GetCustList(*f.conn, "甲", QString(), QString(), kToday).ok);
    QCOMPARE(m_ip->rowTexts(3).mid(ColSales), QStringList({"", "", ""}));
    // A filter lists across companies; the tag is empty.
    QVERIFY(m_reg->GetCustList(*f.conn, QString(), " where CustNo = 'C001'", f.boConnText, kToday).ok);
    QCOMPARE(m_ip->rows(), 3);
    QCOMPARE(m_ip->tag(), QString());
    QCOMPARE(m_ip->textMatrix(1, ColCustName), QStringLiteral("別家"));
    QCOMPARE(m_ip->textMatrix(1, ColSales), QStringLiteral("業務A"));
    // A company with no store: header only.
    const StoreRegister::LoadResult none = m_reg->GetCustList(*f.conn, "丙", QString(), QString(), kToday);
    QVERIFY(none.ok);
    QCOMPARE(none.count, 0);
    QCOMPARE(m_ip->rows(), 1);
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestRegister::backOfficeMatchesTheNumbers()
{
    OPEN_OR_SKIP(f);
    // Listed by list number, highest first: the store's customer number,
    // then the back office's three columns it is shown with.
    struct Case {
        const char* custNo; // as the SQL literal writes it
        QStringList shown;
    };
    const Case cases[] = {
        {" C1 ", {"S1", "B1", ""}}, // blanks around the number
        {"C1", {"S1", "B1", ""}}, // a second store of one customer
        {"客戶''3", {"業務三", "", "三"}}, // a quote, and no plain ASCII
        {"", {"", "", ""}}, // no number, nothing asked
        {"C404", {"", "", ""}}, // not in the back office
        {"C6", {"", "", ""}}, // answered with Nulls
        {"C7", {"很長的業務名稱很長的業務名稱", "12345678", "87654321"}},
    };
    // Case i gets list number n - i and the grid lists the highest first, so it lands on row i +
    // 1. With seven cases the first has number 7 and stands on row 1, the last has number 1 and
    // stands on row 7.
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i)
        QVERIFY(exec(*f.conn,
                     store("甲", QStringLiteral("店%1").arg(i), n - i, QString::fromUtf8(cases[i].custNo), QString(),
                           "", "2024/01/01 00:00:00")));
    auto bo = std::make_unique<DbConnection>();
    bo->setConnectionString(f.boConnText);
    QVERIFY(bo->open());
    QVERIFY(exec(*bo, "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('C1', 'S1', 'B1', '')"));
    QVERIFY(exec(*bo, "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('客戶''3', '業務三', '', '三')"));
    QVERIFY(exec(*bo, "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('C6', NULL, NULL, NULL)"));
    QVERIFY(exec(*bo,
                 "INSERT INTO cust (custno, csales, bno1, bno2) VALUES ('C7', '很長的業務名稱很長的業務名稱', "
                 "'12345678', '87654321')"));
    bo.reset();

    const StoreRegister::LoadResult r = m_reg->GetCustList(*f.conn, "甲", QString(), f.boConnText, kToday);
    QVERIFY(r.ok);
    QCOMPARE(r.count, n);
    for (int i = 0; i < n; ++i) {
        const QStringList row = m_ip->rowTexts(i + 1);
        QCOMPARE(row.at(ColCustName), QStringLiteral("店%1").arg(i));
        // The cell keeps the number as stored, with the blanks of the first case, although the
        // back office was matched by the bare C1. The replace undoes the doubled quote of the SQL
        // literal.
        QCOMPARE(row.at(ColCustNo), QString::fromUtf8(cases[i].custNo).replace("''", "'"));
        QCOMPARE(row.mid(ColSales), cases[i].shown);
        QCOMPARE(row.at(ColListNo), QString::number(n - i)); // the cells before stay in place
    }
    QCOMPARE(m_ui->count("warning"), 0);
}

// The day given is 2024/03/31, and a month back there is no 31st: the limit falls on 2024/02/29.
// Midnight of that day still counts, one second earlier does not, which leaves three of the four
// stores.
void TestRegister::recentStores()
{
    OPEN_OR_SKIP(f);
    QVERIFY(exec(*f.conn, store("B", "on the day", 1, "", QString(), "", "2024/02/29 00:00:00")));
    QVERIFY(exec(*f.conn, store("B", "later", 7, "", QString(), "", "2024/03/30 12:00:00")));
    QVERIFY(exec(*f.conn, store("A", "a store", 1, "", QString(), "", "2024/03/01 00:00:00")));
    QVERIFY(exec(*f.conn, store("A", "the day before", 2, "", QString(), "", "2024/02/28 23:59:59")));
    const StoreRegister::LoadResult r = m_reg->GetCustList(*f.conn, RecentCorp(), QString(), QString(), QDate(2024, 3, 31));
    QVERIFY(r.ok);
    QCOMPARE(r.count, 3);
    QCOMPARE(m_ip->tag(), RecentCorp());
    // By list number alone the store named later, with 7, would be on top. The company comes
    // first, and within B the higher number goes before the lower.
    QCOMPARE(m_ip->textMatrix(1, ColCustName), QStringLiteral("a store"));
    QCOMPARE(m_ip->textMatrix(2, ColCustName), QStringLiteral("later"));
    QCOMPARE(m_ip->textMatrix(3, ColCustName), QStringLiteral("on the day"));
}

void TestRegister::badFileDateDoesNotStopTheLoad()
{
    // SQLite keeps what it is given; a hand-edited row may hold anything.
    ScratchDb db(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql")});
    QVERIFY(db.ok());
    auto conn = db.connect();
    SetDBType(conn.get());
    // List numbers 3 to 0 put the stores on rows 1 to 4 in this order. Only the first has an old
    // file date that can be read, so only its text turns blue; empty, someday and NULL leave the
    // text colour unset.
    QVERIFY(exec(*conn, store("甲", "first", 3, "", "2020/01/01", "", "2000/01/01 00:00:00")));
    QVERIFY(exec(*conn, store("甲", "empty", 2, "", "2020/01/01", "", "")));
    QVERIFY(exec(*conn, store("甲", "garbage", 1, "", "not a date", "", "someday")));
    QVERIFY(exec(*conn, store("甲", "null", 0, "", QString(), "", QString())));
    const StoreRegister::LoadResult r = m_reg->GetCustList(*conn, "甲", QString(), QString(), kToday);
    QVERIFY(r.ok);
    QCOMPARE(r.count, 4);
    QCOMPARE(VbColorValue(m_ip->cellForeColor(1, 0)), 0x00FF0000u);
    for (int row = 2; row <= 4; ++row)
        QVERIFY2(!m_ip->cellForeColor(row, 0).isValid(), qPrintable(m_ip->textMatrix(row, ColCustName)));
    QCOMPARE(VbColorValue(m_ip->cellBackColor(2, 0)), 0x00C0C0FFu);
    QVERIFY(!m_ip->cellBackColor(3, 0).isValid()); // "not a date"
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestRegister::unreachableBackOffice()
{
    ScratchDb db(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql")});
    QVERIFY(db.ok());
    auto conn = db.connect();
    SetDBType(conn.get());
    QVERIFY(exec(*conn, store("甲", "s", 1, "C001", QString(), "", "2024/01/01 00:00:00")));
    const QString bad = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=secret;");
    const StoreRegister::LoadResult r = m_reg->GetCustList(*conn, "甲", QString(), bad, kToday);
    // The back office is an extra: when it cannot be reached, the load still counts as ok, the
    // register row is there and its three back-office columns are empty.
    QVERIFY(r.ok);
    QCOMPARE(r.count, 1);
    QCOMPARE(m_ip->rowTexts(1).mid(ColSales), QStringList({"", "", ""}));
    QCOMPARE(m_ui->count("warning"), 0); // the error file only
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    QVERIFY(err.readAll().contains("ConnectADO"));
}

void TestRegister::backOfficeFailsOnSecondChunk()
{
    ScratchDb db(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql")});
    QVERIFY(db.ok());
    auto conn = db.connect();
    SetDBType(conn.get());
    // The back office's cust answers like a table except for the row of
    // C0001, whose value cannot be computed. The stores are listed by list
    // number, highest first, so C0001 falls in the second chunk of customer
    // numbers (C0020 .. C0001), whose statement fails.
    ScratchDb boDb(ScratchDb::SQLite);
    auto bo = boDb.connect();
    QVERIFY(bo);
    QVERIFY(exec(*bo, "CREATE TABLE cust_t (custno VARCHAR(20), csales VARCHAR(30), bno1 VARCHAR(20), bno2 VARCHAR(20), "
                      "poison INTEGER DEFAULT 0)"));
    // In SQLite abs() of the smallest 64-bit integer raises an overflow error, as its positive
    // value does not fit. The poisoned row thus fails when it is read through the view, not when
    // it is stored; for the 0 of the other rows the condition holds and csales comes through.
    QVERIFY(exec(*bo, "CREATE VIEW cust AS SELECT custno, CASE WHEN abs(poison) >= 0 THEN csales END AS csales, bno1, "
                      "bno2 FROM cust_t"));
    QVERIFY(conn->beginTransaction());
    QVERIFY(bo->beginTransaction());
    const int stores = 520;
    for (int i = 1; i <= stores; ++i) {
        const QString no = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(exec(*conn, store("甲", QStringLiteral("店%1").arg(i), i, no, QString(), "", "2024/01/01 00:00:00")));
        QVERIFY(exec(*bo, QStringLiteral("INSERT INTO cust_t (custno, csales, bno1, bno2, poison) VALUES ('%1', 'S%2', "
                                         "'B%2', '', %3)")
                              .arg(no, QString::number(i), i == 1 ? "-9223372036854775808" : "0")));
    }
    QVERIFY(conn->commit());
    QVERIFY(bo->commit());
    bo.reset();

    const StoreRegister::LoadResult r = m_reg->GetCustList(*conn, "甲", QString(), boDb.connText(), kToday);
    QVERIFY(!r.ok); // reported
    QCOMPARE(m_ui->count("warning"), 1);
    QVERIFY(m_ui->requestsOf("warning").first().args.value("text").toString().contains("fmTOV_GetCustList"));
    // Every register row is there; the first chunk's stores have their
    // back-office columns, the failed chunk's stores none.
    QCOMPARE(r.count, stores);
    QCOMPARE(m_ip->rows(), stores + 1);
    QCOMPARE(m_ip->rowTexts(1).mid(ColCustNo, 1), QStringList{"C0520"});
    QCOMPARE(m_ip->rowTexts(1).mid(ColSales), QStringList({"S520", "B520", ""}));
    // Row r shows list number 521 - r: row 500 has C0021, the last of the first 500 customer
    // numbers, and row 501 has C0020, the first of the failed chunk.
    QCOMPARE(m_ip->rowTexts(500).mid(ColCustNo, 1), QStringList{"C0021"});
    QCOMPARE(m_ip->rowTexts(500).mid(ColSales), QStringList({"S21", "B21", ""}));
    QCOMPARE(m_ip->rowTexts(501).mid(ColCustNo, 1), QStringList{"C0020"});
    // C0020 could be computed by itself, but it shares its statement with C0001 and so gets
    // nothing either.
    QCOMPARE(m_ip->rowTexts(501).mid(ColSales), QStringList({"", "", ""}));
    QCOMPARE(m_ip->rowTexts(stores).mid(ColSales), QStringList({"", "", ""}));
    QCOMPARE(m_ip->textMatrix(stores, ColCustName), QStringLiteral("店1"));
}

void TestRegister::backOfficeConnectionKept()
{
    // A SQLite back office moved away after the first load: the kept
    // connection still reads it, a new one would not find it.
    ScratchDb db(ScratchDb::SQLite, {QStringLiteral("db/sqlite/central.sql")});
    QVERIFY(db.ok());
    auto conn = db.connect();
    SetDBType(conn.get());
    QVERIFY(exec(*conn, store("甲", "s", 1, "C001", QString(), "", "2024/01/01 00:00:00")));
    auto makeBackOffice = [](const QString& file, const QString& sales) {
        DbConnection bo;
        bo.setConnectionString(TestDb::sqliteConnText(file));
        return bo.open() && exec(bo, "CREATE TABLE cust (custno VARCHAR(20), csales VARCHAR(30), bno1 VARCHAR(20), bno2 VARCHAR(20))")
            && exec(bo, "INSERT INTO cust VALUES ('C001', '" + sales + "', '1', '2')");
    };
    const QString first = m_dir->filePath("bo1.db"), second = m_dir->filePath("bo2.db");
    QVERIFY(makeBackOffice(first, "S1"));
    QVERIFY(makeBackOffice(second, "S2"));
    const QString firstText = TestDb::sqliteConnText(first);
    QVERIFY(m_reg->GetCustList(*conn, "甲", QString(), firstText, kToday).ok);
    QCOMPARE(m_ip->textMatrix(1, ColSales), QStringLiteral("S1"));
    QVERIFY(QFile::rename(first, first + ".moved"));
    QVERIFY(m_reg->GetCustList(*conn, "甲", QString(), firstText, kToday).ok);
    QCOMPARE(m_ip->textMatrix(1, ColSales), QStringLiteral("S1"));
    // Another text opens its own connection.
    QVERIFY(m_reg->GetCustList(*conn, "甲", QString(), TestDb::sqliteConnText(second), kToday).ok);
    // The kept connection belongs to its text: had it been used for this other text too, S1 would
    // still be shown.
    QCOMPARE(m_ip->textMatrix(1, ColSales), QStringLiteral("S2"));
    // Closed (the settings changed): the next load opens afresh.
    QVERIFY(QFile::rename(first + ".moved", first));
    m_reg->CloseBackOffice();
    QVERIFY(m_reg->GetCustList(*conn, "甲", QString(), firstText, kToday).ok);
    QCOMPARE(m_ip->textMatrix(1, ColSales), QStringLiteral("S1"));
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestRegister::marksSurviveReload()
{
    OPEN_OR_SKIP(f);
    for (int i = 1; i <= 4; ++i)
        QVERIFY(exec(*f.conn, store("甲", QStringLiteral("店%1").arg(i), i, "", "2020/01/01", "", "2024/01/01 00:00:00")));
    QVERIFY(m_reg->GetCustList(*f.conn, "甲", QString(), QString(), kToday).ok);
    // Rows 1..4 are 店4..店1. Mark rows 2 and 3 (店3, 店2) as one selection.
    m_reg->ToggleMarks(2, 2);
    // ToggleMarks takes the first row and the number of rows, so 2, 2 reaches rows 2 and 3. The
    // list then has its heading and one row for each mark.
    QCOMPARE(m_reg->markCount(), 2);
    QCOMPARE(m_list->rows(), 3);
    QCOMPARE(m_list->rowTexts(1).mid(1), QStringList({"甲", "店3", "10.0.0.3", "pw3", ""}));
    QCOMPARE(m_list->textMatrix(1, 0), m_ip->textMatrix(2, ColRNo));
    QCOMPARE(VbColorValue(m_ip->cellBackColor(2, 0)), 0x00FF0000u);
    QCOMPARE(VbColorValue(m_ip->cellForeColor(2, 0)), 0x00FFFFFFu);
    QCOMPARE(VbColorValue(m_ip->cellBackColor(2, 1)), 0x00C0C0FFu); // the rest of the row keeps its contract colour

    // A reload keeps the marks on the stores, wherever they come.
    QVERIFY(exec(*f.conn, "UPDATE CustData SET ListNo = 10 WHERE CustName = '店2'"));
    QVERIFY(exec(*f.conn, "UPDATE CustData SET IPAddr = '10.9.9.9' WHERE CustName = '店3'"));
    QVERIFY(m_reg->GetCustList(*f.conn, "甲", QString(), QString(), kToday).ok);
    // With list number 10, 店2 moves from row 3 to the top, and the rows are now 店2, 店4, 店3, 店1.
    // Marks kept by row number would sit on 店4 and 店3.
    QCOMPARE(m_ip->textMatrix(1, ColCustName), QStringLiteral("店2"));
    QVERIFY(m_reg->isMarked(1));
    QCOMPARE(VbColorValue(m_ip->cellBackColor(1, 0)), 0x00FF0000u);
    QVERIFY(!m_reg->isMarked(2)); // 店4
    QVERIFY(m_reg->isMarked(3));  // 店3
    QVERIFY(!m_reg->isMarked(4));
    QCOMPARE(VbColorValue(m_ip->cellBackColor(4, 0)), 0x00C0C0FFu);

    // Toggling three rows turns each around: 店2 off, 店4 on, 店3 off.
    m_reg->ToggleMarks(1, 3);
    QVERIFY(!m_reg->isMarked(1));
    QVERIFY(m_reg->isMarked(2));
    QVERIFY(!m_reg->isMarked(3));
    // Unmarking sets the first cell to white with black text, while row 4, which had no mark,
    // shows its contract colour there.
    QCOMPARE(VbColorValue(m_ip->cellBackColor(1, 0)), 0x00FFFFFFu);
    QCOMPARE(VbColorValue(m_ip->cellForeColor(1, 0)), 0x00000000u);
    QCOMPARE(m_list->rows(), 2);
    QCOMPARE(m_list->textMatrix(1, 2), QStringLiteral("店4"));

    // Leaving the list keeps the mark; marking again refreshes the address only.
    QVERIFY(m_reg->RemoveListRow(1));
    // List and marks are two things: taking the row off the list leaves 店4 marked in the store
    // grid.
    QCOMPARE(m_list->rows(), 1);
    QVERIFY(m_reg->isMarked(2));
    m_reg->ToggleMarks(3, 1); // 店3 again
    m_list->setTextMatrix(1, 3, QStringLiteral("old"));
    // The first of these two calls unmarks 店3 and drops its list row; the second marks it again
    // and makes the row anew, with the address from the store grid in place of old.
    m_reg->ToggleMarks(3, 1);
    m_reg->ToggleMarks(3, 1);
    QCOMPARE(m_list->rows(), 2);
    QCOMPARE(m_list->textMatrix(1, 3), QStringLiteral("10.9.9.9"));

    m_list->setTextMatrix(1, 5, QStringLiteral("OK"));
    m_reg->ClearListStatus();
    QCOMPARE(m_list->textMatrix(1, 5), QString());
    m_reg->ClearMarks();
    QCOMPARE(m_reg->markCount(), 0);
    QCOMPARE(m_list->rows(), 1);
    QCOMPARE(VbColorValue(m_ip->cellBackColor(2, 0)), 0x00FFFFFFu);
    // A reload puts the marks back on marked stores, so one more load shows that they were really
    // forgotten and not just painted over.
    QVERIFY(m_reg->GetCustList(*f.conn, "甲", QString(), QString(), kToday).ok);
    QVERIFY(!m_reg->isMarked(2));
}

void TestRegister::checkCust()
{
    OPEN_OR_SKIP(f);
    // The literal holds the quote doubled, so the table has O'Brien. CheckCust is given the plain
    // name and has to quote it for SQL itself, or the name would end the literal early.
    QVERIFY(exec(*f.conn, store("O''Brien", "店", 1, "", QString(), "", QString())));
    QVERIFY(StoreRegister::CheckCust(*f.conn, "O'Brien", "店"));
    QVERIFY(!StoreRegister::CheckCust(*f.conn, "O'Brien", "店2"));
    // A store counts as closed by a mark in its name or by the second text; either is enough.
    // These calls need no database.
    QVERIFY(!StoreRegister::IsClosedStore("店", ""));
    QVERIFY(StoreRegister::IsClosedStore("店(閉)", ""));
    QVERIFY(StoreRegister::IsClosedStore("店", "已關閉"));
}

// The grids are checked as bare models without a window, so the QCoreApplication made here is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestRegister)
#include "tst_register.moc"
