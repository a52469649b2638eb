// The service-log query: the condition and statement texts by a table of
// filter sets, the logs listed on SQLite and PostgreSQL, and the completion
// of the listed rows (installation date, salesperson from a second
// database) compared with what one statement per row gives.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"
#include "service/ServQuery.h"
#include "TestEnv.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using ServQuery::Filter;
// Lets QtTest carry a Filter inside a QVariant, which addColumn<Filter>() and QFETCH need. It has
// to stand outside any namespace and ahead of its first use as a column type.
Q_DECLARE_METATYPE(ServQuery::Filter)

namespace {

// Passed as the current day to the condition and to every run, so the "today" cases don't depend
// on the clock. L08 in seed() has this same RecDate; move both together.
const QDate kToday(2024, 5, 20);

// Gives a dialect from its key alone, so the text tests can compare SQL Server and PostgreSQL
// wording without a connection to either.
Dialect dialectOf(const char* key)
{
    return DialectForKey(QString::fromLatin1(key));
}

// One ServiceLog row before it is written. The defaults describe an open log of type 101 by amy
// with no RecDate, so a test sets just the fields its case depends on. The text NULL in type or in
// recDate and closeDate stands for SQL NULL, while an empty date is left to Fixture::date().
struct Log {
    QString servNo, corp, cust, type = QStringLiteral("101");
    QString recDate, closeDate, fileDate = QStringLiteral("2024/01/01 09:00:00");
    QString user = QStringLiteral("amy"), processType, processRmk, followRmk, followFlag = QStringLiteral("N");
    QString caseFlag = QStringLiteral("N"), remark, contact;
    Log(const char* no, const char* c, const char* s)
        : servNo(QString::fromUtf8(no)), corp(QString::fromUtf8(c)), cust(QString::fromUtf8(s))
    {
    }
    // Sets the field picked by a member pointer and returns the same object, so calls chain on a
    // temporary. That temporary lives until the end of the full expression, long enough for log()
    // to read it.
    Log& with(QString Log::*field, const char* value)
    {
        this->*field = QString::fromUtf8(value);
        return *this;
    }
};

// Two scratch databases with a connection to each: one for the logs and stores, one for the back
// office. The databases are declared before the connections, so destruction in reverse order
// closes each connection before its database goes.
struct Fixture {
    ScratchDb db;
    ScratchDb office;
    std::unique_ptr<DbConnection> conn;
    std::unique_ptr<DbConnection> bo;
    int kind;
    // If either database could not be set up, the constructor returns early and leaves both
    // connections null. A test must therefore check ok() before it calls seed() or uses a
    // connection.
    explicit Fixture(int k)
        : db(ScratchDb::Kind(k), TestDb::centralSchema(k)),
          office(ScratchDb::Kind(k),
                 k == ScratchDb::PostgreSQL ? QStringList{QStringLiteral("db/postgresql/backoffice.sql")}
                                            : QStringList{}),
          kind(k)
    {
        if (!db.ok() || !office.ok())
            return;
        conn = db.connect();
        // ServQuery::run() is handed a connection text for the back office but no connection for
        // the logs, so the global one is set here, before any test can call run().
        gConn = conn.get();
        SetDBType(conn.get());
        bo = office.connect();
        // The SQLite office database is built without a script, so the customer table is created
        // here with the two columns the lookups read. On PostgreSQL the script given to the
        // constructor does this.
        if (k == ScratchDb::SQLite)
            bo->execute(QStringLiteral("CREATE TABLE cust (RNo INTEGER PRIMARY KEY AUTOINCREMENT, custno VARCHAR(20) "
                                       "NOT NULL, csales VARCHAR(30) DEFAULT '')"));
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while conn still exists and is not left dangling for the next data row.
    ~Fixture() { gConn = nullptr; }
    bool ok() const { return db.ok() && office.ok() && conn && bo; }

    // An empty date is '' where a date column can hold text, Null elsewhere.
    QString date(const QString& text) const
    {
        // The marker goes into the statement unquoted and becomes a real NULL on both databases,
        // as L03 and L09 need for their RecDate.
        if (text == QLatin1String("NULL"))
            return text;
        // SQLite thus holds '' for an open log's CloseDate where PostgreSQL holds NULL. The
        // open-log condition has to find both forms, which is why its text differs by dialect.
        if (text.isEmpty())
            return kind == ScratchDb::SQLite ? QStringLiteral("''") : QStringLiteral("NULL");
        return QuotDate(text);
    }
    void log(const Log& l)
    {
        // A quoted 'NULL' would be an ordinary type text. L07 needs the real NULL, because a LIKE
        // test on NULL is not true even for the pattern '%'.
        const QString type = l.type == QLatin1String("NULL") ? l.type : Quot(l.type);
        // The arg() overload for several strings takes nine at most, so fifteen values need two
        // calls. The first fills %1 to %9, the second %10 to %15. The second call also scans the
        // text already inserted, so a value from the first group must not contain a percent sign
        // followed by a digit.
        const QString sql
            = QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName, ServType, RecDate, CloseDate, "
                             "UserID, FileDate, ProcessType, ProcessRmk, FollowRmk, FollowFlag, CaseFlag, "
                             "Remark, Contact, APID) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, "
                             "%12, %13, %14, %15, 'POS')")
                  .arg(Quot(l.servNo), Quot(l.corp), Quot(l.cust), type, date(l.recDate), date(l.closeDate),
                       Quot(l.user), QuotDate(l.fileDate), Quot(l.processType))
                  .arg(Quot(l.processRmk), Quot(l.followRmk), Quot(l.followFlag), Quot(l.caseFlag), Quot(l.remark),
                       Quot(l.contact));
        // A failed insert marks the test as failed but returns from this helper alone; seed() goes
        // on with the next row. The statement is printed as the message.
        QVERIFY2(conn->execute(sql), qPrintable(sql));
    }
    void store(const QString& corp, const QString& cust, const QString& custNo, const QString& tel = QString(),
               const QString& contact = QString())
    {
        // The customer number is put between quotes by hand instead of through Quot, so "C3 " is
        // written with its trailing blank. A null QString gives '', a store without a number.
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo, TEL1, Contact) "
                                             "VALUES (%1, %2, %3, %4, %5)")
                                  .arg(Quot(corp), Quot(cust), QLatin1Char('\'') + custNo + QLatin1Char('\''),
                                       Quot(tel), Quot(contact))));
    }
    void sales(const QString& custNo, const QString& name)
    {
        QVERIFY(bo->execute(
            QStringLiteral("INSERT INTO cust (custno, csales) VALUES (%1, %2)").arg(Quot(custNo), Quot(name))));
    }

    // The shared fixture of the listing tests.
    void seed()
    {
        // S1 has a plain number, S2 an empty one and X a number with a trailing blank. They cover
        // a name found, no lookup possible, and a number that must lose its blank before it
        // matches C3 in the back office.
        store(QStringLiteral("A公司"), QStringLiteral("S1"), QStringLiteral("C1"), QStringLiteral("02-1"),
              QStringLiteral("陳"));
        store(QStringLiteral("A公司"), QStringLiteral("S2"), QString());
        store(QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("C3 "));
        // Stores without a customer number.
        QVERIFY(TestDb::addStores(
            *conn, {{QStringLiteral("1公司"), QStringLiteral("S")}, {QStringLiteral("B"), QStringLiteral("Y")}}));
        // L01 and L02 are both 601 logs of store S1. L01 was filed first, on 2024/01/05 against
        // 2024/02/01, so its RecDate 2024/01/10 is the installation date for every listed log of
        // that store.
        log(Log("L01", "A公司", "S1")
                .with(&Log::type, "601")
                .with(&Log::recDate, "2024/01/10")
                .with(&Log::closeDate, "2024/01/11")
                .with(&Log::fileDate, "2024/01/05 10:00:00")
                .with(&Log::user, "王小明")
                .with(&Log::processType, "AB")
                .with(&Log::processRmk, "換機"));
        log(Log("L02", "A公司", "S1")
                .with(&Log::type, "601")
                .with(&Log::recDate, "2024/02/01")
                .with(&Log::fileDate, "2024/02/01 10:00:00"));
        // L03 was filed before L04 for the same store but has no RecDate. The first filed log
        // decides, so S2 shows no installation date although L04 has one; skipping empty dates
        // would wrongly give 2024/03/01.
        log(Log("L03", "A公司", "S2")
                .with(&Log::type, "601")
                .with(&Log::recDate, "NULL")
                .with(&Log::fileDate, "2024/01/01 08:00:00"));
        log(Log("L04", "A公司", "S2")
                .with(&Log::type, "601")
                .with(&Log::recDate, "2024/03/01")
                .with(&Log::fileDate, "2024/03/01 10:00:00"));
        // The user 全員 makes L05 match whatever staff name is asked for. Its remark "X Y" pairs
        // with "XY" in L09: the search for "X " must find the first and miss the second.
        log(Log("L05", "AB", "X")
                .with(&Log::recDate, "2024/03/15")
                .with(&Log::user, "全員")
                .with(&Log::followFlag, "Y")
                .with(&Log::remark, "X Y"));
        // L06 and L07 must stay out of every list: L06 because its company begins with 1, L07
        // because its type is NULL. That leaves seven of the nine logs for an empty filter.
        log(Log("L06", "1公司", "S").with(&Log::recDate, "2024/03/15"));
        log(Log("L07", "A公司", "S1").with(&Log::type, "NULL").with(&Log::recDate, "2024/03/15"));
        // L08 is the one listed log whose type begins with 0, whose RecDate is kToday, and which
        // has a follow-up remark and the case flag, so several filter rows rest on it alone.
        log(Log("L08", "B", "Y")
                .with(&Log::type, "0AA")
                .with(&Log::recDate, "2024/05/20")
                .with(&Log::closeDate, "2024/05/20")
                .with(&Log::followRmk, "再訪")
                .with(&Log::caseFlag, "Y"));
        log(Log("L09", "B", "Y").with(&Log::recDate, "NULL").with(&Log::processType, "AB").with(&Log::remark, "XY"));
        sales(QStringLiteral("C1"), QStringLiteral("業務一"));
        // Filed without the blank that the store's number carries, so L05 gets its salesperson
        // only if the blank is dropped on the way.
        sales(QStringLiteral("C3"), QStringLiteral("業務三"));
    }
};

// Leaves the grid with its caption row and no data, the state run() is first called in. Row 0 is
// fixed, so logs start at row 1.
void initList(GridModel& g)
{
    g.setCols(ServQuery::ColCount);
    g.setFixedRows(1);
    g.setRows(1);
}

// Reads one column from row 1 on, leaving out the caption row; a grid with no logs gives an empty
// list.
QStringList column(const GridModel& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

// Works on its own copy of the list, so a test can compare which logs are listed without depending
// on the statement's Order by.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// What the per-row statements give for one listed row.
QString installByRow(DbConnection& c, const GridModel& g, int r)
{
    // Grid columns 2 and 3 hold company and store, the third and fourth columns of the select.
    // Ordering by filedate makes the first row the installation log, and just that row is read, so
    // a later log cannot stand in for an undated one.
    RecordSet rs = c.query(QStringLiteral("Select RecDate  From ServiceLog ") + QStringLiteral(" where corpname = ")
                           + Quot(g.textMatrix(r, 2)) + QStringLiteral(" and custname = ") + Quot(g.textMatrix(r, 3))
                           + QStringLiteral(" and ServType = '601' ") + QStringLiteral(" order by filedate "));
    // The empty-text test covers a NULL date as well as the '' that SQLite may hold; both give no
    // date.
    if (!rs.isOpen() || rs.eof() || rs.text(0).isEmpty())
        return QString();
    QDateTime d;
    // The value is read as a date and written out again, because the two databases may return it
    // in different forms while the grid is expected to show yyyy/MM/dd.
    return ReadsAsDate(rs.value(0), &d) ? d.date().toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString salesByRow(DbConnection& c, DbConnection& bo, const GridModel& g, int r)
{
    // The number and the name lie in different databases, so no join is possible: the number is
    // read from the stores first, then looked up in the back office. A missing store, an empty
    // number or an unknown customer each gives an empty name.
    RecordSet rs = c.query(QStringLiteral("Select CustNo From CustData ") + QStringLiteral(" where corpname = ")
                           + Quot(g.textMatrix(r, 2)) + QStringLiteral(" and custname = ") + Quot(g.textMatrix(r, 3)));
    if (!rs.isOpen() || rs.eof() || rs.text(0).isEmpty())
        return QString();
    RecordSet b = bo.query(QStringLiteral("Select csales from cust where custno = ") + Quot(rs.text(0)));
    return b.isOpen() && !b.eof() ? b.text(0) : QString();
}

} // namespace

// condition, statement and batchTexts compare SQL texts and run nothing. The other tests build a
// new Fixture for each data row, so what one row changes, such as the dropped table in failures,
// cannot reach the next.
class TestServQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function and every data row, so each starts with the
    // year-first format in which the filters' dates are typed.
    void init() { gCalendar = QStringLiteral("YYYY/MM/DD"); }

    void condition_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("text");
        // This piece opens the condition with "where" even for an empty filter, so each later
        // piece can begin with And without checking whether it is the first.
        const QString base = QStringLiteral(" where substring(CorpName,1, 1) <> '1' ");
        // An empty type still yields a Like '%' piece. It lets any text through but drops logs
        // whose type is NULL, so leaving it out for an empty filter would change the list.
        const QString type = QStringLiteral(" And tov_lower(ServType) Like tov_lower('%')");
        Filter f;
        QTest::newRow("all empty") << f << "SQLITE3" << base + type;
        f = {};
        f.corpName = QStringLiteral("A");
        QTest::newRow("company") << f << "SQLITE3" << base + " And tov_lower(CorpName) like  tov_lower('A%')" + type;
        f.corpName = QStringLiteral(" O'B  ");
        QTest::newRow("company trailing blanks kept, quote doubled")
            << f << "SQLITE3" << base + " And tov_lower(CorpName) like  tov_lower('O''B  %')" + type;
        f = {};
        // The store is compared for equality, so blanks on both sides are removed; company and
        // type become prefixes with a closing %.
        f.custName = QStringLiteral(" S1 ");
        f.apid = QStringLiteral("POS");
        f.servType = QStringLiteral("60");
        QTest::newRow("store, system, type") << f << "SQLITE3"
                                             << base
                + " And CustName = 'S1' And tov_lower(APID) = tov_lower('POS') And tov_lower(ServType) Like "
                  "tov_lower('60%')";
        f = {};
        f.user = QStringLiteral("王");
        QTest::newRow("staff") << f << "SQLITE3"
                               << base + type + " And ( tov_lower(UserID) like tov_lower('%王%') or UserID = '全員' ) ";
        f.user = QStringLiteral(" 王 ");
        QTest::newRow("staff blanks inside the pattern")
            << f << "SQLITE3"
            << base + type + " And ( tov_lower(UserID) like tov_lower('% 王 %') or UserID = '全員' ) ";
        // The content text is searched in two columns, so the pair needs its own brackets; without
        // them the "or" would let rows past the other conditions.
        f = {};
        f.text = QStringLiteral(" 換 ");
        f.remark = QStringLiteral("X ");
        QTest::newRow("content and remark") << f << "SQLITE3"
                                            << base
                + " And  ( tov_lower(s.ProcessRmk) like tov_lower('% 換 %') or tov_lower(s.FollowRmk) like "
                  "tov_lower('% "
                  "換 %'))"
                + type + " And tov_lower(s.Remark) Like tov_lower('%X %')";
        f = {};
        f.processTypeD = QStringLiteral("AB 換機");
        QTest::newRow("picked kind: its first two characters")
            << f << "SQLITE3" << base + type + " And tov_lower(ProcessType) = tov_lower('AB')";
        // Blanks go before the two characters are taken: " AB " gives AB, whereas cutting first
        // would give a blank and A.
        f.processTypeD = QStringLiteral(" AB ");
        QTest::newRow("typed two characters")
            << f << "SQLITE3" << base + type + " And tov_lower(ProcessType) = tov_lower('AB')";
        f = {};
        f.followFlag = f.caseFlag = f.noQry1 = true;
        QTest::newRow("flags") << f << "SQLITE3"
                               << base + type
                + " And FollowFlag = 'Y' And CaseFlag = 'Y' And Left(ServType ,1) <> '0' ";
        // Two-digit years and single-digit months and days are completed: 24/03/15 becomes
        // 2024/03/15 and 2024/4/5 becomes 2024/04/05. Both ends are set to midnight, so the last
        // day matches logs stored without a time of day.
        f = {};
        f.recDateB = QStringLiteral("2024/03/01");
        f.recDateE = QStringLiteral("24/03/15");
        f.closeDateB = QStringLiteral("2024/04/01");
        f.closeDateE = QStringLiteral("2024/4/5");
        QTest::newRow("dates") << f << "SQLITE3"
                               << base + type
                + " And RecDate >= '2024/03/01 00:00:00' And RecDate <= '2024/03/15 00:00:00'"
                  " And CloseDate >= '2024/04/01 00:00:00' And CloseDate <= '2024/04/05 00:00:00'";
        // The filter still holds the four dates from the row above. notClosed replaces the two
        // CloseDate pieces and leaves the RecDate pieces in place.
        f.notClosed = true;
        QTest::newRow("open logs override the completion dates, text dates") << f << "SQLITE3"
                                                                             << base + type
                + " And RecDate >= '2024/03/01 00:00:00' And RecDate <= '2024/03/15 00:00:00'"
                  " And (CloseDate IS NULL OR CloseDate = '') ";
        QTest::newRow("open logs, PostgreSQL") << f << "POSTGRE"
                                               << base + " And lower(ServType) Like lower('%')"
                + " And RecDate >= '2024/03/01 00:00:00' And RecDate <= '2024/03/15 00:00:00'"
                  " And (CloseDate IS NULL) ";
        // SQL Server's collation ignores case: the pieces as the window writes them.
        f = {};
        f.corpName = QStringLiteral("A");
        f.text = QStringLiteral("abc");
        f.apid = QStringLiteral("pos");
        f.processTypeD = QStringLiteral("AB");
        f.user = QStringLiteral("Amy");
        f.remark = QStringLiteral("vip");
        // With this many fields set, the row also fixes the order of the pieces: company, content,
        // system, type, processing kind, staff, remark. The texts are compared exactly, so a
        // reordering fails here even though the result set would be the same.
        QTest::newRow("SQL Server as written") << f << "SQLOLED"
                                               << base
                + " And CorpName like  'A%' And  ( s.ProcessRmk like '%abc%' or s.FollowRmk like '%abc%')"
                  " And APID = 'pos' And ServType Like '%' And ProcessType = 'AB'"
                  " And ( UserID like '%Amy%' or UserID = '全員' )  And s.Remark Like '%vip%'";
        QTest::newRow("PostgreSQL folds both sides") << f << "POSTGRE"
                                                     << base
                + " And lower(CorpName) like  lower('A%') And  ( lower(s.ProcessRmk) like lower('%abc%') or "
                  "lower(s.FollowRmk) like lower('%abc%')) And lower(APID) = lower('pos') And lower(ServType) Like "
                  "lower('%') And lower(ProcessType) = lower('AB') And ( lower(UserID) like lower('%Amy%') or "
                  "UserID = '全員' )  And lower(s.Remark) Like lower('%vip%')";
        f = {};
        f.today = true;
        QTest::newRow("today or unscheduled")
            << f << "SQLITE3" << base + type + " And ( RecDate Is Null or RecDate = '2024/05/20 00:00:00' ) ";
        // f keeps today from the row above, and the expected text is unchanged: order acts on the
        // Order by clause alone.
        f.order = true;
        QTest::newRow("order has no piece")
            << f << "SQLITE3" << base + type + " And ( RecDate Is Null or RecDate = '2024/05/20 00:00:00' ) ";
    }
    void condition()
    {
        QFETCH(Filter, filter);
        QFETCH(QString, dialect);
        QFETCH(QString, text);
        QCOMPARE(ServQuery::condition(filter, kToday, dialectOf(qPrintable(dialect))), text);
    }

    void statement()
    {
        Filter f;
        // The select has twenty columns, as many as the grid in completion(), and the three ''
        // hold places for values this statement does not fetch. Adding or moving a column shifts
        // the grid positions behind it. The left join keeps logs whose type has no code entry.
        const QString select = QStringLiteral(
            "Select s.RNo , s.ServNo , s.CorpName , s.CustName , s.APID , s.ServType  , c.Dscp, s.ProcessType , '' , "
            "s.ProcessRmk , s.FollowRmk , s.FollowFlag , s.UserID , s.Remark , s.RecDate  , s.CloseDate , s.FileDate , "
            "s.Contact  , '',''  From ServiceLog s Left Join xxCode c On s.ServType = c.Code and c.CodeType = "
            "'ServType' ");
        const QString cond
            = QStringLiteral(" where substring(CorpName,1, 1) <> '1'  And tov_lower(ServType) Like tov_lower('%')");
        QCOMPARE(
            ServQuery::selectSql(f, kToday, dialectOf("SQLITE3")),
            select + cond
                + " Order by s.RecDate  , s.UserID, s.CloseDate   , s.CorpName , s.custName, s.remark ,  ProcessType ");
        f.order = true;
        QCOMPARE(
            ServQuery::selectSql(f, kToday, dialectOf("SQLITE3")),
            select + cond
                + " Order by s.RecDate  , s.CorpName , s.custName, s.CloseDate ,  ProcessType , s.UserID , s.remark  ");
        // PostgreSQL puts the logs without a date first, as the others do.
        QCOMPARE(
            ServQuery::orderBy(true, dialectOf("POSTGRE")),
            " Order by s.RecDate NULLS FIRST  , s.CorpName NULLS FIRST , s.custName NULLS FIRST, s.CloseDate NULLS "
            "FIRST ,  ProcessType NULLS FIRST , s.UserID NULLS FIRST , s.remark NULLS FIRST  ");
        QCOMPARE(ServQuery::orderBy(false, dialectOf("SQLOLED")),
                 " Order by s.RecDate  , s.UserID, s.CloseDate   , s.CorpName , s.custName, s.remark ,  ProcessType ");
    }

    void batchTexts()
    {
        // The last argument, 2, caps the names in one statement. Stores are grouped by company
        // first: a single statement for companies A and O'B with stores S1 and S2 would also match
        // O'B with S2, a pair nobody asked for.
        const QList<ServQuery::StoreKey> stores{{"A", "S1"}, {"A", "S2"}, {"O'B", "S1"}};
        QCOMPARE(ServQuery::installDateSql(stores, dialectOf("SQLITE3"), 2),
                 QStringList(
                     {"Select CorpName , CustName , RecDate From ServiceLog  where CorpName in ('A') and CustName "
                      "in ('S1' , 'S2') and ServType = '601'  order by filedate ",
                      "Select CorpName , CustName , RecDate From ServiceLog  where CorpName in ('O''B') and CustName "
                      "in ('S1') and ServType = '601'  order by filedate "}));
        // Three numbers with a cap of two make two statements, the last holding the remainder.
        QCOMPARE(ServQuery::salesSql({"C1", "C2", "C3"}, 2),
                 QStringList({"Select custno , csales from cust where custno in ('C1' , 'C2')",
                              "Select custno , csales from cust where custno in ('C3')"}));
        // An empty key list must give no statement, since "in ()" is not valid SQL on most
        // databases.
        QVERIFY(ServQuery::registerSql({}).isEmpty());
    }

    void listing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QStringList>("listed");
        for (int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* db = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            // Puts the database name before the row name, so the two passes of the loop give
            // distinct names. The filter is copied into the row, so f can be changed afterwards.
            auto row = [&](const char* name, const Filter& f, const QStringList& listed) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(db), QString::fromUtf8(name))))
                    << kind << f << listed;
            };
            Filter f;
            row("all: no company 1, no NULL type", f, {"L01", "L02", "L03", "L04", "L05", "L08", "L09"});
            f.corpName = QStringLiteral("A");
            row("company prefix", f, {"L01", "L02", "L03", "L04", "L05"});
            // corpName is still set from the row above, so company and store apply together until
            // f is reset.
            f.custName = QStringLiteral("S1");
            row("store exact", f, {"L01", "L02"});
            f.custName = QStringLiteral("S");
            row("store not a prefix", f, {});
            f = {};
            f.user = QStringLiteral("王");
            row("staff and 全員", f, {"L01", "L05"});
            f = {};
            f.recDateE = QStringLiteral("2024/01/10");
            row("to-date lists its own day", f, {"L01"});
            f = {};
            f.today = true;
            row("today or unscheduled", f, {"L03", "L08", "L09"});
            f = {};
            f.notClosed = true;
            // These dates would select L01. With notClosed they must be ignored, and clearing the
            // flag below with the same dates does give L01.
            f.closeDateB = QStringLiteral("2024/01/11");
            f.closeDateE = QStringLiteral("2024/01/11");
            row("open logs, dates ignored", f, {"L02", "L03", "L04", "L05", "L09"});
            f.notClosed = false;
            row("completion dates", f, {"L01"});
            f = {};
            f.servType = QStringLiteral("60");
            row("type prefix", f, {"L01", "L02", "L03", "L04"});
            f = {};
            f.noQry1 = true;
            row("no type beginning 0", f, {"L01", "L02", "L03", "L04", "L05", "L09"});
            f = {};
            f.processTypeD = QStringLiteral("AB 換機");
            row("picked processing kind", f, {"L01", "L09"});
            f = {};
            f.remark = QStringLiteral("X ");
            row("remark with a blank inside", f, {"L05"});
            f = {};
            f.text = QStringLiteral("再");
            row("content in the follow-up remark", f, {"L08"});
            f = {};
            f.followFlag = true;
            row("follow-up", f, {"L05"});
            f = {};
            f.caseFlag = true;
            row("important", f, {"L08"});
        }
    }
    void listing()
    {
        QFETCH(int, kind);
        QFETCH(Filter, filter);
        QFETCH(QStringList, listed);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        ScriptedUi& ui = env.ui();
        Fixture fx(kind);
        QVERIFY(fx.ok());
        fx.seed();
        GridModel g;
        initList(g);
        const int n = ServQuery::run(g, filter, QString(), kToday);
        QCOMPARE(n, int(listed.size()));
        // The expected lists are written in ServNo order, so the listed numbers are sorted before
        // comparing; a missing, extra or doubled log still shows.
        QCOMPARE(sorted(column(g, ServQuery::ColServNo)), listed);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    }

    void completion_data() { TestDb::addDatabaseRows(); }
    void completion()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        ScriptedUi& ui = env.ui();
        Fixture fx(kind);
        QVERIFY(fx.ok());
        fx.seed();
        GridModel g;
        initList(g);
        Filter f;
        f.order = true;
        // An empty filter lists seven logs, and the office connection text lets run() look up the
        // salespeople as well.
        QCOMPARE(ServQuery::run(g, f, fx.office.connText(), kToday), 7);
        QCOMPARE(g.cols(), 20);
        for (int r = 1; r < g.rows(); ++r) {
            const QString no = g.textMatrix(r, ServQuery::ColServNo);
            // The batched completion must equal the single statements for each row. The fixed
            // values below guard against both ways being wrong alike.
            QCOMPARE(installByRow(*fx.conn, g, r), g.textMatrix(r, ServQuery::ColInstallDate));
            QCOMPARE(salesByRow(*fx.conn, *fx.bo, g, r), g.textMatrix(r, ServQuery::ColSales));
            // Closed logs are blue, open ones keep the grid's colour.
            QCOMPARE(g.rowForeColor(r) == VbColor(0x00FF0000), !g.textMatrix(r, ServQuery::ColCloseDate).isEmpty());
            if (no == QLatin1String("L01") || no == QLatin1String("L02")) {
                QCOMPARE(g.textMatrix(r, ServQuery::ColInstallDate), QStringLiteral("2024/01/10"));
                QCOMPARE(g.textMatrix(r, ServQuery::ColSales), QStringLiteral("業務一"));
            } else if (no == QLatin1String("L03") || no == QLatin1String("L04")) {
                // The first registered installation log has no date: none shown.
                QCOMPARE(g.textMatrix(r, ServQuery::ColInstallDate), QString());
                QCOMPARE(g.textMatrix(r, ServQuery::ColSales), QString());
            } else if (no == QLatin1String("L05")) {
                QCOMPARE(g.textMatrix(r, ServQuery::ColSales), QStringLiteral("業務三"));
            } else {
                // Here are L08 and L09, whose store B/Y has no customer number and so no
                // salesperson.
                QCOMPARE(g.textMatrix(r, ServQuery::ColSales), QString());
            }
        }
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);

        // Without the back office the salesperson stays empty.
        QCOMPARE(ServQuery::run(g, f, QString(), kToday), 7);
        // The same grid is filled again, so this also shows that no names from the first run
        // remain.
        QCOMPARE(column(g, ServQuery::ColSales), QStringList(7, QString()));
    }

    void failures_data() { TestDb::addDatabaseRows(); }
    void failures()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        TestEnv env;
        ScriptedUi& ui = env.ui();
        Fixture fx(kind);
        QVERIFY(fx.ok());
        fx.seed();
        GridModel g;
        initList(g);
        Filter f;
        f.corpName = QStringLiteral("A公司");
        // Five logs belong to this company, but L07 has a NULL type, which leaves four.
        QCOMPARE(ServQuery::run(g, f, QString(), kToday), 4);
        // A back office without the customer table: reported once, the
        // installation dates are in, the count is not given.
        QVERIFY(fx.bo->execute(QStringLiteral("DROP TABLE cust")));
        // The salesperson lookup fails after the logs are listed, so -1 marks the failure while
        // the grid keeps its rows and installation dates. Callers cannot take the result as a row
        // count without checking for it.
        QCOMPARE(ServQuery::run(g, f, fx.office.connText(), kToday), -1);
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(column(g, ServQuery::ColInstallDate).contains(QStringLiteral("2024/01/10")));
        // No match: only the caption row is left.
        f.custName = QStringLiteral("none");
        // The grid still holds rows from the run before, so this also checks that an empty result
        // clears them.
        QCOMPARE(ServQuery::run(g, f, QString(), kToday), 0);
        QCOMPARE(g.rows(), 1);
    }
};

// The tests use the grid as a model without widgets, so an application object without a GUI is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestServQuery)
#include "tst_servquery.moc"
