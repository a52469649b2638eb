// The statements of the query forms on the embedded database and on the
// shared PostgreSQL server, over the same rows: both list the same rows in
// the same order. Typed values match in any letter case, and a sort puts the
// rows without a value (a store without a contract end, a log without a
// processing date) first going up and last going down, as the office's SQL
// Server does.
#include "app/Globals.h"
#include "billing/QueryBillRules.h"
#include "console/RegisterEdits.h"
#include "console/StoreList.h"
#include "contracts/EICustList.h"
#include "contracts/QryCLists.h"
#include "contracts/QryCWarranty.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/SqlText.h"
#include "orders/QryPMRules.h"
#include "service/CustNoteSql.h"
#include "service/ServLogExtras.h"
#include "service/ServLogSql.h"
#include "service/ServQuery.h"
#include "service/ServReport.h"
#include "TestDb.h"

#include <QDateTime>
#include <QTest>
#include <functional>

namespace {

using Build = std::function<QString(const Dialect&)>;
} // namespace
// The macro specializes a Qt template and so must stand at global scope, which is why the unnamed
// namespace closes before it and opens again after. Without it Build could not be a column type of
// the test table.
Q_DECLARE_METATYPE(Build)
namespace {

// The same rows on either database: stores with and without a contract end
// and remark markers in other letters, logs with and without dates, orders
// and bills of one operator written in other letters.
const char* const kRows[] = {
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Alpha', 'A1', 1, 'C2', '10.0.0.1', 'hq#總部', NULL, 'am100', 'x', '2024/01/01 00:00:00')",
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Alpha', 'A2', 2, NULL, '10.0.0.2', '', '2024/05/31 00:00:00', 'AM200', 'x', '2024/01/01 00:00:00')",
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Beta', 'B1', 3, 'C1', '10.0.1.1', 'Vip Ärger', '2023/12/31 00:00:00', '1000', '', "
    "'2024/01/01 00:00:00')",
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Beta', 'B2', 4, '', '10.0.1.2', 'vip ärger', NULL, 'Am300', 'x', '2024/01/01 00:00:00')",
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Gamma', 'G1', 5, 'C3', '10.0.2.1', 'a 保外#', '2024/02/29 00:00:00', 'AM400', '', NULL)",
    "INSERT INTO CustData (CorpName, CustName, ListNo, CustNo, IPAddr, Remark, MCDateE, MCAmt, M03, EIOpenDate) "
    "VALUES ('Delta', 'D1', 6, 'C0', '10.0.3.1', 'Hq# branch', NULL, '500', 'x', NULL)",
    "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '101', 'Repair')",
    "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '10a', 'Parts')",
    "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '601', 'Install')",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N1', 'Alpha', 'A1', 'POS', '101', 'TE', "
    "'Printer ABC jam', '', 'Y', 'Amy', 'VIP', '2024/01/10 00:00:00', NULL, '2024/01/10 09:00:00')",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N2', 'Alpha', 'A1', 'pos', '10a', 'te', "
    "'abc', '', 'Y', 'AMY', 'vip', NULL, NULL, '2024/01/11 09:00:00')",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N3', 'Beta', 'B1', 'Pos', '601', 'On', "
    "'xyz', 'follow Abc', 'Y', 'bob', '', '2024/01/05 00:00:00', '2024/01/06 00:00:00', '2024/01/05 09:00:00')",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N4', 'Beta', 'B1', 'ERP', '601', 'on', "
    "'Äpfel', '', 'Y', '全員', NULL, NULL, NULL, NULL)",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N5', 'Gamma', 'G1', 'POS', '10A', 'TE', "
    "'äpfel', '', 'N', 'amy', 'x', NULL, NULL, '2024/01/12 09:00:00')",
    "INSERT INTO ServiceLog (ServNo, CorpName, CustName, APID, ServType, ProcessType, ProcessRmk, FollowRmk, "
    "FollowFlag, UserID, Remark, RecDate, CloseDate, FileDate) VALUES ('N6', 'Alpha', 'A1', 'POS', '101', 'TE', "
    "'', '', 'Y', 'bob', '', '2024/01/03 00:00:00', NULL, NULL)",
    "INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID) VALUES ('Alpha', 'A1', '2024/01/02', 'n1', "
    "'amy')",
    "INSERT INTO CustNote (CorpName, CustName, RecDate, Note, UserID) VALUES ('Alpha', 'A1', NULL, 'n2', 'bob')",
    "INSERT INTO PM_H (OrderNo, CorpName, CustName, UserID, OrderDate, SendDate, TotalAmt) VALUES ('O1', 'Alpha', "
    "'A1', 'Amy', '2024/02/01 00:00:00', NULL, 100)",
    "INSERT INTO PM_H (OrderNo, CorpName, CustName, UserID, OrderDate, SendDate, TotalAmt) VALUES ('O2', 'Beta', "
    "'B1', 'amy', '2024/02/02 00:00:00', '2024/02/03 00:00:00', 200)",
    "INSERT INTO PM_H (OrderNo, CorpName, CustName, UserID, OrderDate, SendDate, TotalAmt) VALUES ('O3', 'Beta', "
    "'B2', 'bob', '2024/02/02 00:00:00', NULL, 300)",
    "INSERT INTO Bill (BillNo, CorpName, CustName, UserID, BillDate, DueDate, BillMonthB, BillType, PayAmt) "
    "VALUES ('B2', 'Alpha', 'A1', 'Amy', '2024/03/01 00:00:00', '2024/03/31 00:00:00', '202403', 'EV', 10)",
    "INSERT INTO Bill (BillNo, CorpName, CustName, UserID, BillDate, DueDate, BillMonthB, BillType, PayAmt) "
    "VALUES ('B1', 'Beta', 'B1', 'AMY', '2024/03/01 00:00:00', NULL, '202403', 'EV', 20)",
    "INSERT INTO Bill (BillNo, CorpName, CustName, UserID, BillDate, DueDate, BillMonthB, BillType, PayAmt) "
    "VALUES (NULL, 'Beta', 'B2', 'amy', '2024/03/01 00:00:00', NULL, NULL, 'EV', 30)",
    "INSERT INTO Bill (BillNo, CorpName, CustName, UserID, BillDate, DueDate, BillMonthB, BillType, PayAmt) "
    "VALUES ('B3', 'Beta', 'B2', 'bob', '2024/03/01 00:00:00', NULL, NULL, 'EV', 40)",
};

// A value as both databases agree to write it: dates in the stored layout,
// numbers without trailing zeros, Null marked.
QString cellText(const RecordSet& rs, int i)
{
    // Null is tested before the value is read, so that it stays apart from an empty string: the
    // 電子發票客戶表 row expects A2 (CustNo NULL) as "<null>" and B2 (CustNo '') as "".
    if (rs.isNull(i))
        return QStringLiteral("<null>");
    const QVariant v = rs.value(i);
    QDateTime at;
    // A string that reads as a date is written in the same layout as a date column, since one
    // database may hand over as text what the other hands over as a date.
    if ((IsDateType(rs.fieldType(i)) || v.typeId() == QMetaType::QString) && ReadsAsDate(v, &at))
        return at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // Text is tried as a number too, so 100, 100.0 and "100.00" all become "100"; 15 digits is
    // what a double holds reliably. A code with leading zeros would lose them here, on both sides
    // alike. An empty string does not parse and is returned as it is.
    bool number = false;
    const double n = v.toString().toDouble(&number);
    if (number)
        return QString::number(n, 'g', 15);
    return v.toString();
}

// Lets a data row name just the fields it tests; the others keep the defaults of Filter.
ServQuery::Filter filter(const std::function<void(ServQuery::Filter&)>& set)
{
    ServQuery::Filter f;
    set(f);
    return f;
}

// A fixed day keeps the expected lists independent of the clock. It lies after the contract ends
// of B1 (2023/12/31) and G1 (2024/02/29) and before that of A2 (2024/05/31); moving it can change
// which stores count as expired.
const QDate kToday(2024, 3, 15);

} // namespace

// Runs each statement on two databases loaded with the same kRows. The data function stores
// builders instead of SQL text; rowsOf makes the text for one side, runs it and turns the result
// into strings, and sameRows compares the two sides with each other and then with the expected
// keys. Both sides are filled once and shared by all the data rows, so a statement added here must
// only read.
class TestQueryForms : public QObject {
    Q_OBJECT
    struct Side {
        std::unique_ptr<ScratchDb> db;
        std::unique_ptr<DbConnection> conn;
    };
    Side m_sqlite, m_pg;

    // Creates the scratch database, connects and inserts kRows, stopping at the first failure. The
    // caller gets just false, so the statement that failed goes to the warning output.
    static bool open(Side& side, ScratchDb::Kind kind)
    {
        side.db = std::make_unique<ScratchDb>(kind, TestDb::centralSchema(kind));
        if (!side.db->ok())
            return false;
        side.conn = side.db->connect();
        if (!side.conn)
            return false;
        SetDBType(side.conn.get());
        // The array order matters: the log and bill lists show a number as first cell that follows
        // it (N1 is 1, N6 is 6; bill B2 is 1, B1 is 2). A row inserted in the middle would shift
        // the expected keys. The texts hold Chinese and umlauts, hence fromUtf8.
        for (const char* sql : kRows)
            if (!side.conn->execute(QString::fromUtf8(sql))) {
                qWarning("%s: %s", sql, qPrintable(Err().description));
                return false;
            }
        return true;
    }

    // The rows a statement lists on one side, built in that side's dialect
    // with that side as the central database.
    static QStringList rowsOf(Side& side, const Build& build, bool ordered)
    {
        // The globals are set before build runs, because some builders, such as
        // ServLogSql::custNoteSql, take no Dialect and can learn the side from nowhere else.
        gConn = side.conn.get();
        SetDBType(nullptr);
        const QString sql = build(side.conn->dialect());
        QStringList rows;
        RecordSet rs = side.conn->query(sql);
        // A failed statement becomes a single row with the error and the SQL, so the comparison
        // prints them. Should both sides fail with the same text, the check against the keys still
        // catches it.
        if (!rs.isOpen())
            return {QStringLiteral("failed: ") + Err().description + QStringLiteral(" in ") + sql};
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << cellText(rs, i);
            // sameRows cuts the row again at the first '|', so the first column of a listed
            // statement must not contain that character.
            rows << cells.join(QLatin1Char('|'));
        }
        // For a statement that promises no order, sorting leaves a comparison of content alone;
        // duplicates still count.
        if (!ordered)
            rows.sort();
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TOV_REQUIRE_PG();
        QVERIFY(open(m_sqlite, ScratchDb::SQLite));
        QVERIFY(open(m_pg, ScratchDb::PostgreSQL));
    }
    // Runs after each data row. rowsOf leaves gConn pointing at a connection that the fixture
    // owns.
    void cleanup() { gConn = nullptr; }
    void cleanupTestCase()
    {
        // gConn does not own its connection, so it is cleared before the sides give theirs up.
        gConn = nullptr;
        m_sqlite = {};
        m_pg = {};
    }

    void sameRows_data()
    {
        // The column holds a function because the same statement has to be built twice, once in
        // each dialect.
        QTest::addColumn<Build>("build");
        QTest::addColumn<bool>("ordered");
        // The first cell of each listed row, in order.
        QTest::addColumn<QStringList>("keys");
        using F = ServQuery::Filter;
        const auto logs = [](const std::function<void(F&)>& set) {
            // The filter is made now and captured by value: set refers to a temporary that is gone
            // by the time sameRows calls the builder.
            const F f = filter(set);
            return Build([f](const Dialect& d) { return ServQuery::selectSql(f, kToday, d); });
        };
        // N1 and N2 match in ProcessRmk, N3 in FollowRmk ("follow Abc"). N2 has no RecDate and
        // leads, then come 01/05 (N3) and 01/10 (N1).
        QTest::newRow("客服記錄查詢: 內容")
            << logs([](F& f) { f.text = QStringLiteral("ABC"); }) << true << QStringList({"2", "3", "1"});
        // Ä and ä must match as well, which SQLite's built-in case folding, limited to ASCII, does
        // not do. N5 and N4 both lack a RecDate, so the staff decides: amy before 全員.
        QTest::newRow("客服記錄查詢: 內容, other scripts")
            << logs([](F& f) { f.text = QString::fromUtf8("äPFEL"); }) << true << QStringList({"5", "4"});
        // N4 belongs to 全員, not to Amy, and is still expected: logs for that name are listed with
        // those of the person asked for.
        QTest::newRow("客服記錄查詢: 客服人員")
            << logs([](F& f) { f.user = QStringLiteral("aMy"); }) << true << QStringList({"2", "5", "4", "1"});
        // Both conditions must hold: N3 is "Pos" but has ProcessType "On", and N4 is "ERP".
        QTest::newRow("客服記錄查詢: 系統, 處理方式") << logs([](F& f) {
            f.apid = QStringLiteral("POS");
            f.processTypeD = QStringLiteral("te");
        }) << true << QStringList({"2", "5", "6", "1"});
        // N2 has type 10a too, but its company is Alpha and its remark "vip" holds no x, which
        // leaves N5.
        QTest::newRow("客服記錄查詢: 問題類型, 備註, 客戶名稱") << logs([](F& f) {
            f.servType = QStringLiteral("10A");
            f.remark = QStringLiteral("X");
            f.corpName = QStringLiteral("gam");
        }) << true << QStringList({"5"});
        // An empty filter lists all six logs, N5 with FollowFlag 'N' included. N2, N5 and N4 have
        // no RecDate and follow the staff; the others follow their dates.
        QTest::newRow("客服記錄查詢: by date and staff")
            << logs([](F&) {}) << true << QStringList({"2", "5", "4", "6", "3", "1"});
        // Only the undated logs change places against the row above: by company they run Alpha
        // (2), Beta (4), Gamma (5).
        QTest::newRow("客服記錄查詢: by date and company")
            << logs([](F& f) { f.order = true; }) << true << QStringList({"2", "4", "5", "6", "3", "1"});
        // installDateSql returns a list of statements, of which the first is run. The store is
        // given in small letters and must still find N3 and N4, both of type 601.
        QTest::newRow("客服記錄查詢: installation logs") << Build([](const Dialect& d) {
            return ServQuery::installDateSql({{QStringLiteral("beta"), QStringLiteral("b1")}}, d).value(0);
        }) << true << QStringList({"Beta", "Beta"});
        // Going down, 01/10 (N1) and 01/03 (N6) come before N2, which has no RecDate.
        QTest::newRow("客服記錄: a store's earlier logs, newest first") << Build([](const Dialect&) {
            return ServLogHistory::queryLogSql(QString(), QStringLiteral("Alpha"), QStringLiteral("A1"));
        }) << true << QStringList({"1", "6", "2"});
        QTest::newRow("客服記錄: a store's notes") << Build([](const Dialect&) {
            return ServLogSql::custNoteSql(QStringLiteral("Alpha"), QStringLiteral("A1"));
        }) << true << QStringList({"n2", "n1"});
        // Of Alpha's logs only N2 ("10a") fits the type; N5 has "10A" but belongs to Gamma.
        QTest::newRow("客服次數統計表: 問題類型") << Build([](const Dialect& d) {
            return ServReport::monthCountSql(ServReport::periodOf(QStringLiteral("2024/01/01")),
                                             QStringLiteral("Alpha"), QString(), QStringLiteral("10A"), d);
        }) << false << QStringList({"1"});
        // N4 is of the same store but carries no dates, so it is not expected within the period.
        QTest::newRow("保外客戶服務記錄表: the logs, first registered first") << Build([](const Dialect& d) {
            return QryCWarranty::logsSql(QStringLiteral("2024/01/01"), QStringLiteral("2024/12/31"),
                                         QStringLiteral("Beta"), QStringLiteral("B1"), d);
        }) << true << QStringList({"3"});

        // One input serves all the contract lists; it is captured by value because it ends with
        // this lambda. Year and month agree with kToday.
        const auto contracts = [](QryCLists::List list) {
            QryCLists::Input in;
            in.year = QStringLiteral("2024");
            in.month = QStringLiteral("3");
            in.dateB = QStringLiteral("2024/01/01");
            in.dateE = QStringLiteral("2024/12/31");
            in.today = kToday;
            return Build([list, in](const Dialect& d) { return QryCLists::listSql(list, in, d); });
        };
        // The order follows the contract end: B2 (none), B1, G1, A2. A1 and D1, whose remarks hold
        // "hq#" in different letters, are not listed.
        QTest::newRow("會計用客戶表") << contracts(QryCLists::List::AccountUse) << true
                                      << QStringList({"Beta", "Beta", "Gamma", "Alpha"});
        QTest::newRow("所有客戶合約 一覽表") << contracts(QryCLists::List::AllCust) << true
                                             << QStringList({"Alpha", "Alpha", "Beta", "Beta", "Delta", "Gamma"});
        QTest::newRow("AM客戶查詢") << contracts(QryCLists::List::AM) << true << QStringList({"Alpha", "Beta"});
        // These are the four stores whose M03 is 'x': A1, A2, B2 and D1.
        QTest::newRow("客戶合約到期查詢")
            << contracts(QryCLists::List::CustQry) << true << QStringList({"Alpha", "Alpha", "Beta", "Delta"});
        QTest::newRow("當月應收客戶資料") << contracts(QryCLists::List::Month) << true << QStringList({"Alpha"});
        // Contract ends before kToday: B1 and G1. Stores without an end do not count as expired.
        QTest::newRow("合約過期客戶查詢")
            << contracts(QryCLists::List::NewCust) << true << QStringList({"Beta", "Gamma"});
        // G1's contract end, 2024/02/29, lies in the range as well, but its remark holds 保外# and
        // this list leaves it out; the sheet list below expects it.
        QTest::newRow("保外客戶表") << Build([](const Dialect& d) {
            return QryCWarranty::listStoresSql(QStringLiteral("2023/01/01"), QStringLiteral("2024/12/31"), d);
        }) << true << QStringList({"Alpha", "Beta"});
        QTest::newRow("保外客戶服務記錄表: the stores")
            << Build([](const Dialect& d) { return QryCWarranty::sheetStoresSql(QStringLiteral("2024/12/31"), d); })
            << true << QStringList({"Alpha", "Beta", "Gamma"});
        // Sorted by CustNo, NULL (A2) comes before the empty string (B2), then C1 and C2. G1 and
        // D1 have no EIOpenDate and are absent.
        QTest::newRow("電子發票客戶表") << Build([](const Dialect& d) { return EICustList::selectionSql(false, d); })
                                        << true << QStringList({"<null>", "", "C1", "C2"});

        QTest::newRow("耗材訂貨查詢: 人員") << Build([](const Dialect& d) {
            QryPMRules::Criteria c;
            c.user = QStringLiteral("AMY");
            return QryPMRules::querySql(c, d);
        }) << true << QStringList({"O1", "O2"});
        // All three bills have the same BillDate, so the order comes from BillNo: none (3), B1
        // (2), B2 (1).
        QTest::newRow("帳單查詢: 作業人員") << Build([](const Dialect&) {
            QueryBillRules::Filters f;
            f.userID = QStringLiteral("amY");
            return QueryBillRules::querySql(f);
        }) << true << QStringList({"3", "2", "1"});
        QTest::newRow("尋找客戶") << Build([](const Dialect& d) {
            return StoreList::SQL_GetCustList(QString(), RegisterEdits::QryCustFilter(QString::fromUtf8("vip ä")),
                                              kToday, d);
        }) << true << QStringList({"Beta", "Beta"});
        // The terms must both match: every store's address contains "10.0", so matching either one
        // would list all six instead of D1 and A1.
        QTest::newRow("尋找客戶: two terms") << Build([](const Dialect& d) {
            return StoreList::SQL_GetCustList(QString(), RegisterEdits::QryCustFilter(QStringLiteral("hq#|10.0")),
                                              kToday, d);
        }) << true << QStringList({"Delta", "Alpha"});
    }
    void sameRows()
    {
        QFETCH(Build, build);
        QFETCH(bool, ordered);
        QFETCH(QStringList, keys);
        // The sides run one after the other, since rowsOf switches the global connection and
        // database type.
        const QStringList embedded = rowsOf(m_sqlite, build, ordered);
        const QStringList shared = rowsOf(m_pg, build, ordered);
        // Whole rows are compared between the databases first. After that, checking the first
        // cells of one side against the keys holds for both.
        QCOMPARE(shared, embedded);
        QStringList first;
        for (const QString& row : embedded)
            first << row.section(QLatin1Char('|'), 0, 0);
        // rowsOf has sorted the rows in this case, so the keys are brought into sorted order too.
        if (!ordered)
            keys.sort();
        QCOMPARE(first, keys);
    }
};

// The statements need no window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestQueryForms)
#include "tst_queryforms.moc"
