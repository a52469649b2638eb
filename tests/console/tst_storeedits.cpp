// The register maintenance on SQLite and PostgreSQL: the store search and
// the business-number lookup, the store grid's in-place edits, the company
// grid's rename, the renames across the store tables (all or nothing, the
// special prices and MQ accounts' stores with them, nothing for names the
// register no longer holds), the store deletion and the warranty remark.
#include "HeldTransaction.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/Globals.h"
#include "console/RegisterEdits.h"
#include "console/StoreEdits.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreList;

namespace {
// A fixed date for the GetCustList calls below, so what they load does not depend on the day the
// tests run.
const QDate kToday(2024, 5, 31);

// Prints the SQL that failed before returning false. A QVERIFY around the call would otherwise
// show only its own expression, not the statement built at run time.
bool exec(DbConnection& c, const QString& sql)
{
    if (!c.execute(sql)) {
        qWarning() << "failed:" << sql;
        return false;
    }
    return true;
}

QString one(DbConnection& c, const QString& sql)
{
    return TestDb::firstText(c, sql);
}

// Text that is not a number, empty text included, comes back as 0. The tests therefore check
// storeRow for > 0 to prove that a store exists.
int count(DbConnection& c, const QString& sql)
{
    return one(c, sql).toInt();
}

// Every row of a one-column query, in its order.
QStringList column(DbConnection& c, const QString& sql)
{
    // A query that fails to open ends the loop at once and gives an empty list, so comparing with
    // a non-empty list also catches the failure. The order is that of the query's own ORDER BY.
    QStringList out;
    for (RecordSet rs = c.query(sql); rs.isOpen() && !rs.eof(); rs.moveNext())
        out << rs.text(0);
    return out;
}

// The tables that file rows under CorpName and CustName. CustData must stay first, because
// deleteAndWarranty takes mid(1) to mean every table but the register itself.
const QStringList kTables = {"CustData", "WSINFO", "PM_H", "PM_I", "ServiceLog", "CustNote", "Bill"};
}

// Each test function runs once per database row. init builds the grids and the settings paths in a
// fresh temporary folder, open() then creates the scratch database for the row's kind, and cleanup
// drops it all, so no test sees rows another one left.
class TestStoreEdits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void search_data() { TestDb::addDatabaseRows(); }
    void search();
    void findByBNo_data() { TestDb::addDatabaseRows(); }
    void findByBNo();
    void storeGridEdits_data() { TestDb::addDatabaseRows(); }
    void storeGridEdits();
    void storeGridRenames_data() { TestDb::addDatabaseRows(); }
    void storeGridRenames();
    void companyGridRename_data() { TestDb::addDatabaseRows(); }
    void companyGridRename();
    void renamesAcrossTables_data() { TestDb::addDatabaseRows(); }
    void renamesAcrossTables();
    void renameFailureChangesNothing_data() { TestDb::addDatabaseRows(); }
    void renameFailureChangesNothing();
    void renamesCarryPricesAndGrants_data() { TestDb::addDatabaseRows(); }
    void renamesCarryPricesAndGrants();
    void renameOfNamesGone_data() { TestDb::addDatabaseRows(); }
    void renameOfNamesGone();
    void twoRenamesAtOnce_data();
    void twoRenamesAtOnce();
    void deleteAndWarranty_data() { TestDb::addDatabaseRows(); }
    void deleteAndWarranty();

private:
    bool open();
    void writeIni(const QString& gcnt);
    int storeRow(const QString& corp, const QString& store);
    QTemporaryDir* m_dir = nullptr;
    ScriptedUi* m_ui = nullptr;
    std::unique_ptr<ScratchDb> m_db;
    std::unique_ptr<ScratchDb> m_bo; // SQLite's back office; PostgreSQL keeps both in one
    // The connection text of the database that holds cust: m_bo's on SQLite, m_db's own on
    // PostgreSQL. FindByBNo is given this text and not a connection.
    QString m_boText;
    std::unique_ptr<DbConnection> m_conn;
    GridModel *m_corp = nullptr, *m_ip = nullptr, *m_list = nullptr;
    StoreRegister* m_reg = nullptr;
};

void TestStoreEdits::init()
{
    // The error, log and settings files all go into a folder of the test's own, so neither an
    // earlier test nor an installed program's settings can affect the result.
    m_dir = new QTemporaryDir;
    gErrFile = m_dir->filePath("TOV.ERR");
    gLogFile = m_dir->filePath("TOV.LOG");
    gIniFile = m_dir->filePath("TOV.INI");
    gUserID = QStringLiteral("tester");
    gWSName = QStringLiteral("PC-1");
    m_ui = new ScriptedUi;
    m_corp = new GridModel;
    m_ip = new GridModel;
    m_list = new GridModel;
    // The register works on these three grid models without owning them. They are created before
    // it and, in cleanup, deleted after it.
    m_reg = new StoreRegister(*m_corp, *m_ip, *m_list);
    m_reg->SetupGrids();
}

void TestStoreEdits::cleanup()
{
    // Taken apart in order of dependence: the global pointer before the connection it points to,
    // the connection before its scratch database, the register before its grids, and the folder
    // last.
    gConn = nullptr;
    m_conn.reset();
    m_db.reset();
    m_bo.reset();
    delete m_reg;
    delete m_list;
    delete m_ip;
    delete m_corp;
    delete m_ui;
    delete m_dir;
}

void TestStoreEdits::writeIni(const QString& gcnt)
{
    // WriteOnly empties the file first, so a later call replaces the earlier setting. With an
    // empty gcnt the key stays in the file without a value. A QVERIFY that fails here marks the
    // test as failed but returns only from this helper.
    QFile ini(gIniFile);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[PARAM]\r\nGCNT=%1\r\n").arg(gcnt).toUtf8());
}

bool TestStoreEdits::open()
{
    QFETCH(int, kind);
    if (kind == ScratchDb::PostgreSQL) {
        // On PostgreSQL one database is built from both scripts, so the register tables and cust
        // share one connection text.
        m_db = std::make_unique<ScratchDb>(ScratchDb::PostgreSQL,
                                           QStringList{"db/postgresql/central.sql", "db/postgresql/backoffice.sql"});
        m_boText = m_db->connText();
    } else {
        m_db = std::make_unique<ScratchDb>(ScratchDb::SQLite, QStringList{"db/sqlite/central.sql"});
        // On SQLite the back office is a second scratch database with nothing in it but cust,
        // reduced to the columns made here.
        m_bo = std::make_unique<ScratchDb>(ScratchDb::SQLite);
        auto bo = m_bo->connect();
        if (!exec(*bo,
                  "CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno VARCHAR(20) NOT NULL, "
                  "csales VARCHAR(30) DEFAULT '', bno1 VARCHAR(20) DEFAULT '', BNO2 VARCHAR(20) DEFAULT '')"))
            return false;
        m_boText = m_bo->connText();
    }
    if (!m_db->ok()) {
        qWarning() << m_db->error();
        return false;
    }
    m_conn = m_db->connect();
    gConn = m_conn.get();
    SetDBType(nullptr);
    // GCNT names the same scratch database as m_conn. UpdateCustName is given the settings file
    // and opens a connection of its own, so without this line it could not reach the rows that the
    // tests insert through m_conn.
    writeIni(m_db->connText());
    return true;
}

// A macro because QFETCH, the skip and QVERIFY work by returning from the function they stand in.
// In a helper function they would leave only the helper, and the test would go on without a
// database. The do/while makes it one statement and keeps kind out of the test's own scope.
#define OPEN_OR_SKIP()                                                                                                 \
    do {                                                                                                               \
        QFETCH(int, kind);                                                                                             \
        TOV_SKIP_WITHOUT_PG(kind);                                                                                     \
        QVERIFY(open());                                                                                               \
    } while (false)

// The key of the store, or 0 when there is none. The names go into the SQL as they are, so they
// must not contain an apostrophe.
int TestStoreEdits::storeRow(const QString& corp, const QString& store)
{
    return count(*m_conn,
                 QStringLiteral("SELECT RNo FROM CustData WHERE CorpName = '%1' AND CustName = '%2'").arg(corp, store));
}

void TestStoreEdits::search()
{
    OPEN_OR_SKIP();
    const char* rows[] = {
        "('甲', 'ABC店', '', '', '', '')",
        "('ABC Corp', '一店', '', '', '', '')",
        "('乙', '二店', '10.0.0.1', 'DEF here', '', '')",
        "('乙', '三店', '', 'abc lower', '', '')",
        "('丙', '四店', '', '', '02-ABC', 'DEF')",
        "('丁', 'O''NEIL', '', '', '', '')",
    };
    // Each row holds the search text in a different place: store name, company name, remark or
    // telephone. A column left out of the search therefore shows up as one particular store
    // missing from the list.
    for (const char* r : rows)
        QVERIFY(exec(*m_conn,
                     QStringLiteral("INSERT INTO CustData (CorpName, CustName, IPAddr, Remark, TEL1, TEL2) VALUES ")
                         + QString::fromUtf8(r)));
    // Takes the same path as a search: the typed text becomes a filter, GetCustList loads the
    // store grid with it, and the names are read back from the grid.
    const auto listed = [this](const QString& box) {
        const QString filter = RegisterEdits::QryCustFilter(box);
        const StoreRegister::LoadResult r = m_reg->GetCustList(*m_conn, QString(), filter, QString(), kToday);
        QStringList names;
        // Row 0 is the heading, so the stores start at row 1.
        for (int i = 1; i < m_ip->rows(); ++i)
            names << m_ip->textMatrix(i, ColCustName);
        // Sorted so that the comparison does not depend on the order in which the grid lists the
        // stores.
        names.sort();
        // A failed load gets a name of its own. As an empty list it would pass for a search that
        // finds nothing, which is what one of the cases below expects.
        return r.ok ? names : QStringList{"<failed>"};
    };
    // Lower-case data is found on every database.
    QCOMPARE(listed("abc"), QStringList({"ABC店", "一店", "三店", "四店"}));
    QCOMPARE(listed("Lower"), QStringList({"三店"}));
    QCOMPARE(m_ip->tag(), QString());
    // Both parts must be found, though not in the same column: 四店 has 02-ABC in TEL1 and DEF in
    // TEL2. 二店 has only DEF and 三店 only abc, so both stay out.
    QCOMPARE(listed("abc|def"), QStringList({"四店"}));
    // No row contains xyz, yet 四店 is still found: a third part does not narrow the search.
    QCOMPARE(listed("abc|def|xyz"), QStringList({"四店"}));
    // The blank before the bar belongs to the search text. 02-ABC has no blank after it, so 四店
    // drops out, and the rows that do contain "abc " have no def. With the blank trimmed off, this
    // would list 四店 again.
    QCOMPARE(listed("abc |def"), QStringList());
    // The apostrophe has to be doubled on its way into the SQL, otherwise it would end the literal
    // and the load would fail.
    QCOMPARE(listed("o'neil"), QStringList({"O'NEIL"}));
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreEdits::findByBNo()
{
    OPEN_OR_SKIP();
    {
        DbConnection bo;
        bo.setConnectionString(m_boText);
        QVERIFY(bo.open());
        // C2 is inserted first and holds the number in bno1, while C1 comes second and holds it in
        // bno2. That C1 is found below therefore comes from its lower customer number, not from
        // the insertion order or the column.
        QVERIFY(exec(bo, "INSERT INTO cust (custno, bno1, bno2) VALUES ('C2', '12345678', '')"));
        QVERIFY(exec(bo, "INSERT INTO cust (custno, bno1, bno2) VALUES ('C1', '', '12345678')"));
        QVERIFY(exec(bo, "INSERT INTO cust (custno, bno1, bno2) VALUES ('C3', '', '87654321')"));
    }
    using StoreEdits::FindByBNo;
    // An empty connection text is reported as a failed connection even though the number is well
    // formed.
    QCOMPARE(FindByBNo(QString(), "12345678").message, QStringLiteral("無法連上GAVO資料庫"));
    QCOMPARE(FindByBNo(m_boText, "  ").message, QStringLiteral("請輸入要查詢的客戶統編"));
    // Seven digits, nine digits, a letter among eight characters, and a sign. The last has eight
    // characters and would pass a plain conversion to a number, so the check has to look at each
    // character.
    for (const char* bad : {"1234567", "123456789", "1234567a", "+1234567"})
        QCOMPARE(FindByBNo(m_boText, bad).message, QStringLiteral("客戶統編必須為八碼數字"));
    QCOMPARE(FindByBNo(m_boText, "11112222").message, QStringLiteral("此統編在GAVO資料庫中找不到對應的客戶資料"));
    // The lowest customer number wins; bno2 counts as bno1 does.
    StoreEdits::BNoLookup r = FindByBNo(m_boText, " 12345678 ");
    // The blanks around the number are trimmed before its length is checked. An empty message is
    // the sign of success, and only then is the filter meaningful.
    QVERIFY(r.message.isEmpty());
    QCOMPARE(r.filter, QStringLiteral(" where custno = 'C1'"));
    QCOMPARE(FindByBNo(m_boText, "87654321").filter, QStringLiteral(" where custno = 'C3'"));
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreEdits::storeGridEdits()
{
    OPEN_OR_SKIP();
    QVERIFY(exec(*m_conn,
                 "INSERT INTO CustData (CorpName, CustName, ListNo, Contact, Remark, MCDateE) "
                 "VALUES ('甲', '店', 3, 'x', 'old remark', '2020/01/01 00:00:00')"));
    QVERIFY(m_reg->GetCustList(*m_conn, "甲", QString(), QString(), kToday).ok);
    // The key is kept apart from the grid, because one of the cases below overwrites the key cell
    // while value() must go on reading the same store.
    const QString key = m_ip->textMatrix(1, ColRNo);
    const auto value = [&](const QString& col) {
        return one(*m_conn, QStringLiteral("SELECT %1 FROM CustData WHERE RNo = %2").arg(col, key));
    };
    const auto logs = [&] { return count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"); };
    // typed is what the clerk enters, and cellAfter is the text StoreGridEdit hands back, compared
    // only for accepted edits. stored is what the column must hold afterwards, where <unchanged>
    // stands for its value just before the edit.
    struct Case {
        int col;
        QString typed, cellAfter, column, stored;
        bool accepted;
    };
    // ListNo starts at 3. "12abc" is refused rather than cut to 12, "2.5" is stored as 2, a number
    // too long for an integer is refused, and an emptied cell becomes 0. Typing over RNo is
    // accepted but leaves the column alone. That case comes last, because the grid row then
    // carries the key 999, which is not its store's.
    const QList<Case> cases = {
        {ColListNo, "12abc", "", "ListNo", "<unchanged>", false},
        {ColListNo, "x7", "", "ListNo", "<unchanged>", false},
        {ColListNo, "2.5", "2", "ListNo", "2", true},
        {ColListNo, "99999999999999999999", "", "ListNo", "<unchanged>", false},
        {ColListNo, "", "0", "ListNo", "0", true},
        {ColContact, " O'Neil ", "O'Neil", "Contact", "O'Neil", true},
        {ColRemark, "", "", "Remark", "", true},
        {ColMCDateE, "2024/13/01", "", "MCDateE", "<unchanged>", false},
        {ColRNo, "999", "999", "RNo", key, true},
    };
    for (const Case& c : cases) {
        // Read before the edit, since the value depends on the cases already run: after "2.5" the
        // order number is 2, no longer 3.
        const QString before = value(c.column);
        QString text = c.typed;
        const StoreEdits::EditOutcome o = StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, c.col, text);
        QVERIFY2(o.accepted == c.accepted, qPrintable(c.typed));
        if (c.accepted)
            QCOMPARE(text, c.cellAfter);
        QCOMPARE(value(c.column), c.stored == "<unchanged>" ? before : c.stored);
        // The edit only hands back the text, and putting it into the grid is the caller's part. It
        // has to be done, because the next edit of the cell is compared with what the grid shows.
        if (o.accepted)
            m_ip->setTextMatrix(1, c.col, text);
    }
    // An emptied remark must be stored as empty text. Reading the value back as text would not
    // tell that from NULL, so the NULLs are counted.
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM CustData WHERE Remark IS NULL"), 0);
    // None of the edits so far leaves a log row, the refused contract date included. This is also
    // the starting point for the count of 1 below.
    QCOMPARE(logs(), 0);
    // The RNo case left 999 in the key cell. The real key goes back so that the row stands for its
    // own store again.
    m_ip->setTextMatrix(1, ColRNo, key);
    // A valid date: written and logged once.
    QString date = "2024/05/01";
    QVERIFY(StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColMCDateE, date).accepted);
    // Only the year is compared, because the databases write a date back in different forms. It
    // was 2020 before, so 2024 proves the update.
    QVERIFY(value("MCDateE").startsWith("2024"));
    QCOMPARE(logs(), 1);
    QCOMPARE(one(*m_conn, "SELECT LogMsg FROM xxAPLOG"), QStringLiteral("修改合約日期:2024/05/01"));
    QCOMPARE(one(*m_conn, "SELECT ActionID FROM xxAPLOG"), QStringLiteral("合約日期"));
    // The same text with blanks around: nothing written.
    m_ip->setTextMatrix(1, ColIPAddr, "1.1.1.1");
    QString same = "  1.1.1.1 ";
    QVERIFY(StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColIPAddr, same).accepted);
    QCOMPARE(same, QStringLiteral("1.1.1.1"));
    QCOMPARE(value("IPAddr"), QString());
    QCOMPARE(m_ui->count("frmSure"), 0);
    QCOMPARE(m_ui->count("warning"), 0);
    // A failing UPDATE is reported and refuses the edit.
    QVERIFY(exec(*m_conn, "DROP TABLE CustData"));
    // This stands at the end because dropping CustData leaves nothing for further edits to work
    // on. The warning count was 0 just before, so the 1 belongs to this UPDATE.
    QString text = "new";
    QVERIFY(!StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColEMail, text).accepted);
    QCOMPARE(m_ui->count("warning"), 1);
}

void TestStoreEdits::storeGridRenames()
{
    OPEN_OR_SKIP();
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('甲', '一店', 2)"));
    // 乙 has a store of the same name, so moving 甲's 一店 there would leave two stores with equal
    // names. The second attempt below is refused for that.
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName, ListNo) VALUES ('乙', '一店', 1)"));
    QVERIFY(m_reg->GetCustList(*m_conn, "甲", QString(), QString(), kToday).ok);
    QString text;
    // The first question declined: refused, nothing asked further.
    m_ui->answer("frmSure", false);
    text = "乙";
    QVERIFY(!StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColCorpName, text).accepted);
    // Exactly one question was put: after a no to the first, the second one, which names the old
    // and new company, is not reached.
    QCOMPARE(m_ui->count("frmSure"), 1);
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("是否要修改客戶名稱?"));
    // A company that already has a store of this name.
    m_ui->answer("frmSure", true);
    StoreEdits::EditOutcome o = StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColCorpName, text);
    QVERIFY(!o.accepted);
    QCOMPARE(o.panelMsg, QStringLiteral("該客戶已建檔..."));
    // Moved to a new company after both questions.
    m_ui->clear();
    // clear() drops the requests recorded so far, so the count below covers this edit alone. The
    // default then says yes to both questions.
    m_ui->setDefault("frmSure", true);
    text = "丙";
    QVERIFY(StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColCorpName, text).accepted);
    QCOMPARE(m_ui->count("frmSure"), 2);
    QCOMPARE(m_ui->requestsOf("frmSure")[1].args.value("msg").toString(), QStringLiteral("確定要把:甲\r\n改為:丙"));
    QVERIFY(storeRow("丙", "一店") > 0);
    // The grid has to show 丙 before the store is renamed, because the rename looks for the store
    // under the names in its row. The log text below, 丙.一店, shows that it did.
    m_ip->setTextMatrix(1, ColCorpName, text);
    // The store renamed through its own connection.
    text = "二店";
    QVERIFY(StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColCustName, text).accepted);
    QVERIFY(storeRow("丙", "二店") > 0);
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG WHERE LogMsg = '丙.一店改為->二店'"), 1);
    // A store rename that cannot open its connection.
    m_ip->setTextMatrix(1, ColCustName, text);
    // The folder does not exist, so the database cannot be opened or created there. Only the
    // settings file changes; m_conn stays connected and can still show that 二店 kept its name.
    writeIni("Provider=SQLite3;Data Source=/nonexistent/folder/x.db");
    text = "三店";
    o = StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, ColCustName, text);
    QVERIFY(!o.accepted);
    QCOMPARE(o.panelMsg, QStringLiteral("修改分店名稱失敗"));
    // The failed connection is reported in a frmSure box, so it is found among the requests of
    // that dialog and not among the warnings.
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("無法開啟DB"));
    QVERIFY(storeRow("丙", "二店") > 0);
}

void TestStoreEdits::companyGridRename()
{
    OPEN_OR_SKIP();
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('Mixed Co', 'S1')"));
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('Mixed Co', 'S2')"));
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('OTHER', 'S1')"));
    QVERIFY(exec(*m_conn, "INSERT INTO Bill (CorpName, CustName) VALUES ('Mixed Co', 'S2')"));
    m_ui->setDefault("frmSure", true);
    // Letter case alone: nothing asked, nothing written, not refused.
    QString text = " MIXED CO ";
    StoreEdits::EditOutcome o = StoreEdits::CorpGridEdit(*m_conn, "Mixed Co", text);
    QVERIFY(o.accepted);
    QCOMPARE(text, QStringLiteral("Mixed Co")); // the cell keeps the name as stored
    QCOMPARE(m_ui->count("frmSure"), 0);
    // Another existing company.
    text = "other";
    o = StoreEdits::CorpGridEdit(*m_conn, "Mixed Co", text);
    QVERIFY(!o.accepted);
    QCOMPARE(o.panelMsg, QStringLiteral("客戶名稱重復"));
    // The rows are found by the stored name; the new name goes in upper case.
    text = "new co";
    o = StoreEdits::CorpGridEdit(*m_conn, "Mixed Co", text);
    QVERIFY(o.accepted);
    // Set on a successful rename only, to tell the caller that the loaded stores still carry the
    // old company name. A refused rename leaves it false, as renameOfNamesGone checks.
    QVERIFY(o.reloadStores);
    QCOMPARE(text, QStringLiteral("NEW CO"));
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM CustData WHERE CorpName = 'NEW CO'"), 2);
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM Bill WHERE CorpName = 'NEW CO'"), 1);
    // The log names the old company as it was stored and the new one in upper case, as written to
    // the tables.
    QCOMPARE(one(*m_conn, "SELECT LogMsg FROM xxAPLOG"), QStringLiteral("Mixed Co改為->NEW CO"));
}

void TestStoreEdits::renamesAcrossTables()
{
    OPEN_OR_SKIP();
    for (const QString& t : kTables)
        for (const char* store : {"S1", "S2"})
            QVERIFY(
                exec(*m_conn, QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES ('A', '%2')").arg(t, store)));
    // With a store given, only that store moves: S1 goes to B and S2 stays with A in each table.
    // Mind the argument order: this takes old company, new company, store, while UpdateCustName
    // takes old store, new store, company, settings file.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "A", "B", "S1"), StoreEdits::Rename::Done);
    for (const QString& t : kTables) {
        QCOMPARE(one(*m_conn, QStringLiteral("SELECT CorpName FROM %1 WHERE CustName = 'S1'").arg(t)),
                 QStringLiteral("B"));
        QCOMPARE(one(*m_conn, QStringLiteral("SELECT CorpName FROM %1 WHERE CustName = 'S2'").arg(t)),
                 QStringLiteral("A"));
    }
    QCOMPARE(one(*m_conn, "SELECT LogMsg FROM xxAPLOG WHERE ActionID = 'UpdateCorpName'"),
             QStringLiteral("A改為->B, 店別:S1"));
    QCOMPARE(StoreEdits::UpdateCustName("S2", "S3", "A", gIniFile), StoreEdits::Rename::Done);
    for (const QString& t : kTables)
        QCOMPARE(
            count(*m_conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CorpName = 'A' AND CustName = 'S3'").arg(t)),
            1);
    QCOMPARE(one(*m_conn, "SELECT LogMsg FROM xxAPLOG WHERE ActionID = 'UpdateCustName'"),
             QStringLiteral("A.S2改為->S3"));
    // A company with stores in CustData only.
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('Solo', 'x')"));
    // An empty store name means the whole company. The other tables have no row for Solo, and
    // updating nothing there is no failure; only CustData has to contain the company.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "Solo", "Solo2", QString()), StoreEdits::Rename::Done);
    QVERIFY(storeRow("Solo2", "x") > 0);
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreEdits::renameFailureChangesNothing()
{
    OPEN_OR_SKIP();
    for (const QString& t : kTables)
        QVERIFY(exec(*m_conn, QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES ('A', 'S1')").arg(t)));
    // The fifth table is gone: the renames fail there and undo the first four.
    QVERIFY(exec(*m_conn, "DROP TABLE ServiceLog"));
    // Each failed rename must show exactly one warning, hence 1 after this one and 2 after the
    // next.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "A", "B", QString()), StoreEdits::Rename::Failed);
    QCOMPARE(m_ui->count("warning"), 1);
    QCOMPARE(StoreEdits::UpdateCustName("S1", "S2", "A", gIniFile), StoreEdits::Rename::Failed);
    QCOMPARE(m_ui->count("warning"), 2);
    for (const QString& t : kTables) {
        if (t == "ServiceLog")
            continue;
        // Both names are read together because the two renames change different halves: a remnant
        // of the first would read B.S1, one of the second A.S2.
        QCOMPARE(one(*m_conn, QStringLiteral("SELECT CorpName || '.' || CustName FROM %1").arg(t)),
                 QStringLiteral("A.S1"));
    }
    // Rolled back, neither leaves a log row.
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0);
    // A settings file without a usable GCNT: no log row, nothing written.
    writeIni(QString());
    QCOMPARE(StoreEdits::UpdateCustName("S1", "S2", "A", gIniFile), StoreEdits::Rename::Failed);
    QCOMPARE(m_ui->requests.last().dialog, QStringLiteral("frmSure"));
    QCOMPARE(m_ui->requests.last().args.value("msg").toString(), QStringLiteral("無法開啟DB"));
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0);
}

// A rename takes the store's special prices (xxCODE rows of the company's
// name, the store's name in Remark or none for the whole company) and its
// MQ grants along; the system's own codes never move.
void TestStoreEdits::renamesCarryPricesAndGrants()
{
    OPEN_OR_SKIP();
    // The company prodlist differs from the code type ProdList only in letter case. Names are
    // compared without regard to case, so renaming this company could also catch the catalogue
    // row.
    for (const char* store : {"('A', 'S1')", "('A', 'S2')", "('prodlist', 'X1')"})
        QVERIFY(exec(*m_conn, QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ") + store));
    QVERIFY(exec(*m_conn, "INSERT INTO xxCODETYPE (CodeType, CodeDscp) VALUES ('ProdList', '耗材品項')"));
    const char* codes[] = {
        "('ProdList', 'P1', 'Toner', '')", // the catalogue
        "('A', 'P1', '90', '')", // the company's price
        "('A', 'P1', '80', 'S1')",         "('A', 'P1', '85', 'S2')",
        "('a', 'P2', '60', 's1')", // names in other letters are the same names
    };
    for (const char* c : codes)
        QVERIFY(exec(*m_conn, QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES ") + c));
    for (const char* g : {"('u1', 'A', 'S1')", "('u2', 'A', 'S1')", "('u1', 'A', 'S2')"})
        QVERIFY(exec(*m_conn, QStringLiteral("INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ") + g));
    // Each price reads as Dscp:CodeType/Remark, for example 80:A/S1. The Dscp values are all
    // different and no rename touches them, so each price keeps its place in the list.
    const auto prices = [this] {
        return column(*m_conn, "SELECT Dscp || ':' || CodeType || '/' || Remark FROM xxCODE ORDER BY Dscp");
    };
    // Ordered by key, the grants stay in the order of insertion, because a rename updates rows in
    // place.
    const auto grants = [this] {
        return column(*m_conn, "SELECT UserID || ':' || CorpName || '/' || CustName FROM MQRight ORDER BY RNo");
    };

    QCOMPARE(StoreEdits::UpdateCustName("S1", "S3", "A", gIniFile), StoreEdits::Rename::Done);
    // The price 60 was filed under a and s1 and is found all the same. Its Remark becomes S3 while
    // its code type stays a, since only the store's name changes. S2's price and the company-wide
    // 90 are untouched.
    QCOMPARE(prices(), QStringList({"60:a/S3", "80:A/S3", "85:A/S2", "90:A/", "Toner:ProdList/"}));
    QCOMPARE(grants(), QStringList({"u1:A/S3", "u2:A/S3", "u1:A/S2"}));
    // One store moved to another company: its own prices, not the company's.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "A", "B", "S3"), StoreEdits::Rename::Done);
    // Prices 60 and 80 follow S3 to B. The price 90 has no store in Remark and belongs to all of
    // A, so it stays for S2.
    QCOMPARE(prices(), QStringList({"60:B/S3", "80:B/S3", "85:A/S2", "90:A/", "Toner:ProdList/"}));
    QCOMPARE(grants(), QStringList({"u1:B/S3", "u2:B/S3", "u1:A/S2"}));
    // The whole company: every price of it.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "A", "C", QString()), StoreEdits::Rename::Done);
    // Now 90 moves along with S2's 85, since the whole company is renamed. The store that went to
    // B earlier is no longer part of A and keeps its rows.
    QCOMPARE(prices(), QStringList({"60:B/S3", "80:B/S3", "85:C/S2", "90:C/", "Toner:ProdList/"}));
    QCOMPARE(grants(), QStringList({"u1:B/S3", "u2:B/S3", "u1:C/S2"}));
    // A company called like a code type: the catalogue stays the catalogue.
    QCOMPARE(StoreEdits::UpdateCorpName(*m_conn, "prodlist", "Q", QString()), StoreEdits::Rename::Done);
    QVERIFY(storeRow("Q", "X1") > 0);
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxCODE WHERE CodeType = 'ProdList' AND Dscp = 'Toner'"), 1);
    QCOMPARE(m_ui->count("warning"), 0);
}

// Another console renamed the store (or its company) after this grid was
// read: the grid's rename finds no store under the names it shows, changes
// nothing, logs nothing and says so; the cell's editor keeps what was typed.
void TestStoreEdits::renameOfNamesGone()
{
    OPEN_OR_SKIP();
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S1')"));
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S5')"));
    // Loaded before the other console's rename, so row 1 goes on showing S1 after the database has
    // S9. Loading later would remove the case under test.
    QVERIFY(m_reg->GetCustList(*m_conn, "A", QString(), QString(), kToday).ok);
    QCOMPARE(m_ip->textMatrix(1, ColCustName), QStringLiteral("S1"));
    // A note left under the old names, belonging to no store.
    QVERIFY(exec(*m_conn, "INSERT INTO CustNote (CorpName, CustName, Note) VALUES ('A', 'S1', 'left')"));
    {
        // A second connection plays the other console. It closes at the end of the block, before
        // the grid's own rename starts.
        auto other = m_db->connect();
        QVERIFY(exec(*other, "UPDATE CustData SET CustName = 'S9' WHERE CorpName = 'A' AND CustName = 'S1'"));
    }
    m_ui->setDefault("frmSure", true);
    // The note under A/S1 must not move: with no store of that name in CustData, a row left in
    // another table does not count as something to rename. A QCOMPARE that fails in here leaves
    // only the lambda, but the test is still marked as failed.
    const auto unchanged = [this] {
        QCOMPARE(column(*m_conn, "SELECT CorpName || '/' || CustName FROM CustData ORDER BY RNo"),
                 QStringList({"A/S9", "A/S5"}));
        QCOMPARE(one(*m_conn, "SELECT CorpName || '/' || CustName FROM CustNote"), QStringLiteral("A/S1"));
        QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0);
    };
    // Both renames that the store grid offers are tried on the same stale row: the store's name
    // and the move to another company.
    for (const int col : {int(ColCustName), int(ColCorpName)}) {
        QString text = col == ColCustName ? QStringLiteral("S2") : QStringLiteral("Z");
        const StoreEdits::EditOutcome o = StoreEdits::StoreGridEdit(*m_conn, *m_ip, 1, col, text);
        QVERIFY(!o.accepted);
        QVERIFY(o.keepTyped);
        QCOMPARE(o.panelMsg, StoreEdits::RenameNotFoundMsg());
        unchanged();
    }
    // The company grid, after the other console renamed the company.
    {
        auto other = m_db->connect();
        // Both stores, S9 and S5, move to B, so no store of A is left. The note still says A,
        // which makes a rename of A that looked beyond CustData visible.
        QVERIFY(exec(*other, "UPDATE CustData SET CorpName = 'B' WHERE CorpName = 'A'"));
    }
    QString text = "NEW";
    const StoreEdits::EditOutcome o = StoreEdits::CorpGridEdit(*m_conn, "A", text);
    QVERIFY(!o.accepted);
    QVERIFY(!o.reloadStores);
    QVERIFY(o.keepTyped);
    QCOMPARE(o.panelMsg, StoreEdits::RenameNotFoundMsg());
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM CustData WHERE CorpName = 'B'"), 2);
    QCOMPARE(one(*m_conn, "SELECT CorpName FROM CustNote"), QStringLiteral("A"));
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0);
    // Names no longer in the register are told through panelMsg and not in a warning box, which is
    // for database errors.
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreEdits::twoRenamesAtOnce_data()
{
    // PostgreSQL alone, because this is about two writers meeting on one row, where the second
    // waits for the first to end. SQLite locks the whole database for a writer. The column must be
    // called kind, as open() fetches it by that name.
    QTest::addColumn<int>("kind");
    QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL);
}

// Two consoles rename one store at once: the second waits for the first and
// then finds the old names gone.
void TestStoreEdits::twoRenamesAtOnce()
{
    OPEN_OR_SKIP();
    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName) VALUES ('A', 'S1')"));
    QVERIFY(exec(*m_conn, "INSERT INTO MQRight (UserID, CorpName, CustName) VALUES ('u1', 'A', 'S1')"));
    // The first console's rename, run on a connection of its own and kept uncommitted, so that the
    // row is locked when the second rename arrives.
    HeldTransaction first(
        m_db->connText(),
        {QStringLiteral("UPDATE CustData SET CustName = 'S8' WHERE CorpName = 'A' AND CustName = 'S1'"),
         QStringLiteral("UPDATE MQRight SET CustName = 'S8' WHERE CorpName = 'A' AND CustName = 'S1'")});
    // Waiting for done() as well ends the wait early when the first transaction fails. The next
    // line then reports its error instead of a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(first.held() || first.done(), 30000);
    QVERIFY2(first.held(), qPrintable(first.error()));
    // This call blocks on the locked row, and finish() comes only after it, so the first
    // transaction has to commit by itself meanwhile. The waiting update then checks the row again,
    // finds S8 in place of S1 and matches nothing.
    QCOMPARE(StoreEdits::UpdateCustName("S1", "S2", "A", gIniFile), StoreEdits::Rename::NotFound);
    QVERIFY2(first.finish(), qPrintable(first.error()));
    QCOMPARE(column(*m_conn, "SELECT CustName FROM CustData"), QStringList({"S8"}));
    // The grant must read S8 as well. S2 here would mean that the second rename went on to the
    // other tables after missing the store.
    QCOMPARE(column(*m_conn, "SELECT CustName FROM MQRight"), QStringList({"S8"}));
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0);
    QCOMPARE(m_ui->count("warning"), 0);
}

void TestStoreEdits::deleteAndWarranty()
{
    OPEN_OR_SKIP();
    for (const QString& t : kTables)
        QVERIFY(exec(*m_conn, QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES ('A', 'S1')").arg(t)));
    const QString key = QString::number(storeRow("A", "S1"));
    // No store has the key 0, so the names alone are not enough to delete one, although A and S1
    // do match.
    QCOMPARE(StoreEdits::DeleteStore("A", "S1", "0"), StoreEdits::RowOutcome::Failed);
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM xxAPLOG"), 0); // nothing deleted, nothing logged
    QCOMPARE(StoreEdits::DeleteStore("A", "S1", key), StoreEdits::RowOutcome::Done);
    QCOMPARE(count(*m_conn, "SELECT COUNT(*) FROM CustData"), 0);
    // Only the register row goes. What the other tables hold under the store's names stays, one
    // row in each.
    for (const QString& t : kTables.mid(1))
        QCOMPARE(count(*m_conn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 1);
    QCOMPARE(one(*m_conn, "SELECT LogMsg FROM xxAPLOG WHERE RNo = (SELECT MAX(RNo) FROM xxAPLOG)"),
             QStringLiteral("刪除客戶:A.S1"));
    QCOMPARE(one(*m_conn, "SELECT ActionID FROM xxAPLOG WHERE RNo = (SELECT MAX(RNo) FROM xxAPLOG)"),
             QStringLiteral("DeleteStore"));

    QVERIFY(exec(*m_conn, "INSERT INTO CustData (CorpName, CustName, warrantyrmk) VALUES ('A', 'S2', NULL)"));
    const qint64 rno = storeRow("A", "S2");
    // Filled beforehand so that the empty text read next can only come from ReadWarranty, which
    // turns the NULL in the column into an empty remark.
    QString remark = "<unread>";
    QCOMPARE(StoreEdits::ReadWarranty(*m_conn, "A", "S2", rno, &remark), StoreEdits::RowOutcome::Done);
    QCOMPARE(remark, QString());
    QCOMPARE(StoreEdits::WriteWarranty(*m_conn, "it's fine", rno), StoreEdits::RowOutcome::Done);
    QCOMPARE(StoreEdits::ReadWarranty(*m_conn, "A", "S2", rno, &remark), StoreEdits::RowOutcome::Done);
    QCOMPARE(remark, QStringLiteral("it's fine"));
    // The names still match, but no store has this key. That is reported as Gone, which lets a
    // caller tell a deleted store from a database error.
    QCOMPARE(StoreEdits::ReadWarranty(*m_conn, "A", "S2", rno + 100, &remark), StoreEdits::RowOutcome::Gone);
    QCOMPARE(StoreEdits::WriteWarranty(*m_conn, "lost", rno + 100), StoreEdits::RowOutcome::Gone);
    QCOMPARE(m_ui->count("warning"), 0);
}

// Runs without a GUI application. The code under test works on grid models and its questions are
// answered by ScriptedUi, so no window is needed.
QTEST_GUILESS_MAIN(TestStoreEdits)
#include "tst_storeedits.moc"
