// The register maintenance's statement texts and checks as values: the
// search filters, the business-number check, the store grid's updates,
// the renames across the seven tables, the deletion, the warranty remark
// and the new store's checks and grid line.
#include "app/Globals.h"
#include "console/RegisterEdits.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "records/fdCustData.h"

#include <QTest>

using namespace RegisterEdits;

// Checks the statement texts, messages and input rules of the register's edits as plain values,
// without opening a database. Qt Test runs each private slot, and a slot with a _data partner runs
// once per row, reading that row's columns by name with QFETCH. Expected SQL is spelled out to the
// last blank and letter case, so a harmless-looking respacing in the builders fails here too. The
// only shared state touched is gConn and gDBType, both set by the search filter test; the other
// slots pass everything as arguments.
class TestRegisterEdits : public QObject {
    Q_OBJECT
private slots:
    void searchFilter_data();
    void searchFilter();
    void businessNumber_data();
    void businessNumber();
    void storeEdit_data();
    void storeEdit();
    void renames();
    void deleteAndWarranty();
    void addStore();
};

// Builds the expected filter from small lambdas and adds the same eight boxes for three database
// types, 24 rows in all.
void TestRegisterEdits::searchFilter_data()
{
    QTest::addColumn<QString>("dbType");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("filter");
    // Each column holds the pattern in any letter case: folded where the
    // database tells the cases apart, as written where its collation does not.
    const auto holds = [](const QString& fold, const char* col, const QString& p) {
        const QString c = QLatin1String(col);
        // With no fold this gives CustName Like '%ABC%'; with lower it gives lower(CustName) Like
        // lower('%ABC%'). Column and pattern must be folded together, or upper-case patterns would
        // miss folded text.
        return fold.isEmpty() ? c + QStringLiteral(" Like ") + p
                              : fold + '(' + c + QStringLiteral(") Like ") + fold + '(' + p + ')';
    };
    const auto one = [&](const QString& fold, const QString& p) {
        // One term has no blank before OR, giving '%ABC%'OR CorpName, unlike the two-term form
        // below. All six values go into a single arg call, so percent signs inside a pattern are
        // not taken for place markers of a later call.
        return QStringLiteral("Where  %1OR %2OR %3OR %4OR %5OR %6")
            .arg(holds(fold, "CustName", p), holds(fold, "CorpName", p), holds(fold, "IPAddr", p),
                 holds(fold, "Remark", p), holds(fold, "Tel1", p), holds(fold, "Tel2", p));
    };
    const auto any = [&](const QString& fold, const QString& p) {
        return QStringLiteral(" %1 OR %2 OR %3 OR %4 OR %5 OR %6")
            .arg(holds(fold, "CustName", p), holds(fold, "CorpName", p), holds(fold, "IPAddr", p),
                 holds(fold, "Remark", p), holds(fold, "Tel1", p), holds(fold, "Tel2", p));
    };
    // The second term stands in the outer condition and the first in the subselect. For abc|def a
    // row must match both, but each may match in a different column.
    const auto two = [&](const QString& fold, const QString& pa, const QString& pb) {
        return QStringLiteral(" where  (") + any(fold, pb)
            + QStringLiteral(" ) and   rno in (   select rno from custdata where ") + any(fold, pa)
            + QStringLiteral(" ) ");
    };
    // The last member is the function wrapped around column and pattern; an empty one means no
    // wrapping.
    const struct {
        const char *name, *dbType, *fold;
    } dialects[] = {{"SQL Server", "MS_SQL", ""}, {"PostgreSQL", "PG_SQL", "lower"}, {"SQLite", "SQLITE", "tov_lower"}};
    for (const auto& d : dialects) {
        const QString fold = QLatin1String(d.fold);
        const auto row = [&](const char* name, const char* box, const QString& filter) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(d.name), QLatin1String(name))))
                << QString::fromLatin1(d.dbType) << QString::fromLatin1(box) << filter;
        };
        row("one term", "abc", one(fold, "'%ABC%'"));
        row("blanks around", "  abc  ", one(fold, "'%ABC%'"));
        // A box of blanks yields no condition at all, not even the word Where.
        row("blank", "   ", QString());
        row("two terms", "abc|def", two(fold, "'%ABC%'", "'%DEF%'"));
        row("third term ignored", "abc|def|xyz", two(fold, "'%ABC%'", "'%DEF%'"));
        // Only the outer ends of the box are trimmed; blanks beside the bar remain part of the
        // patterns.
        row("blanks next to the bar stay", "abc | def", two(fold, "'%ABC %'", "'% DEF%'"));
        // The bar alone selects the two-term form, so the empty second term becomes '%%', which
        // matches any text that is not null.
        row("empty second term", "abc|", two(fold, "'%ABC%'", "'%%'"));
        row("quote doubled", "o'neil", one(fold, "'%O''NEIL%'"));
    }
}

void TestRegisterEdits::searchFilter()
{
    QFETCH(QString, dbType);
    QFETCH(QString, box);
    QFETCH(QString, filter);
    // The search builds for the central database.
    gConn = nullptr;
    const QString before = gDBType;
    gDBType = dbType;
    const QString built = QryCustFilter(box);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // this row's database type set for later tests.
    gDBType = before;
    QCOMPARE(built, filter);
}

void TestRegisterEdits::businessNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("eight digits") << "12345678" << true;
    QTest::newRow("seven") << "1234567" << false;
    QTest::newRow("nine") << "123456789" << false;
    // This row and the three after it are also eight characters long, so a length check alone
    // cannot refuse them.
    QTest::newRow("a letter") << "1234567a" << false;
    QTest::newRow("a sign") << "+1234567" << false;
    QTest::newRow("a point") << "1234.567" << false;
    QTest::newRow("a blank inside") << "1234 567" << false;
    // Unicode classes these as digits, so a check built on QChar::isDigit would accept them; only
    // ASCII digits count.
    QTest::newRow("full-width digits") << "１２３４５６７８" << false;
}

void TestRegisterEdits::businessNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(IsBNo(text), ok);
    // This and the next comparison do not use the row's data and simply repeat for each row. The
    // number is looked for in both bno1 and bno2.
    QCOMPARE(SQL_FindByBNo("12345678"),
             QStringLiteral("select * from cust  where bno1 = '12345678' or bno2 = '12345678' order by custno "));
    QCOMPARE(CustNoFilter("C001"), QStringLiteral(" where custno = 'C001'"));
}

// An empty sql column means the edit must produce no statement. The key is given as text and has
// to appear in the statement as a number.
void TestRegisterEdits::storeEdit_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sql");
    // Digits followed by letters are refused whole, not read as 12.
    QTest::newRow("list order 12abc") << 1 << "12abc"
                                      << "7"
                                      << "";
    QTest::newRow("list order x7") << 1 << "x7"
                                   << "7"
                                   << "";
    QTest::newRow("list order full-width 12") << 1 << "１２"
                                              << "7"
                                              << "";
    QTest::newRow("list order 12") << 1 << " 12 "
                                   << "7"
                                   << "Update CustData set ListNo = 12 Where RNO = 7";
    // An emptied list order is stored as 0, not refused.
    QTest::newRow("list order empty") << 1 << "" << "7" << "Update CustData set ListNo = 0 Where RNO = 7";
    QTest::newRow("list order 1.5") << 1 << "1.5"
                                    << "7"
                                    << "Update CustData set ListNo = 1 Where RNO = 7";
    // The fraction is cut towards zero: -2.7 becomes -2, where rounding down would give -3.
    QTest::newRow("list order -2.7") << 1 << "-2.7"
                                     << "7"
                                     << "Update CustData set ListNo = -2 Where RNO = 7";
    QTest::newRow("list order 1e3") << 1 << "1e3"
                                    << "7"
                                    << "Update CustData set ListNo = 1000 Where RNO = 7";
    QTest::newRow("list order twenty 9s") << 1 << "99999999999999999999"
                                          << "7"
                                          << "";
    // One past the largest signed 32-bit number, so it is refused although it is a valid number.
    QTest::newRow("list order 2147483648") << 1 << "2147483648"
                                           << "7"
                                           << "";
    QTest::newRow("contact with a quote") << 5 << "O'Neil" << "7"
                                          << "Update CustData set Contact = 'O''Neil' Where RNO = 7";
    QTest::newRow("empty text") << 12 << "" << "7" << "Update CustData set Remark = '' Where RNO = 7";
    // An empty key becomes 0 instead of leaving the Where clause incomplete.
    QTest::newRow("empty key") << 3 << "1.2.3.4" << "" << "Update CustData set IPAddr = '1.2.3.4' Where RNO = 0";
    // A key, unlike a list order, keeps its leading digits: 9; drop becomes 9 and the rest never
    // reaches the statement.
    QTest::newRow("key with junk") << 13 << "pw" << "9; drop" << "Update CustData set PWD = 'pw' Where RNO = 9";
    // A day typed without a time is written with midnight added.
    QTest::newRow("date") << 6 << "2024/05/01" << "7"
                          << "Update CustData set MCDateE = '2024/05/01 00:00:00' Where RNO = 7";
    QTest::newRow("month 13") << 6 << "2024/13/01" << "7" << "";
    QTest::newRow("amount") << 7 << "[B]300" << "7" << "Update CustData set MCAmt = '[B]300' Where RNO = 7";
    QTest::newRow("AP7CID") << 10 << "X" << "7" << "Update CustData set AP7CID = 'X' Where RNO = 7";
    QTest::newRow("VNC password") << 14 << "v" << "7" << "Update CustData set VNCPWD = 'v' Where RNO = 7";
    // Columns 0 and 2 give no single update here, since a name has to change in several tables;
    // the rename statements are checked in renames.
    QTest::newRow("company: a rename") << 0 << "A" << "7" << "";
    QTest::newRow("store: a rename") << 2 << "S" << "7" << "";
    QTest::newRow("key column") << 15 << "8" << "7" << "";
    QTest::newRow("back office") << 18 << "x" << "7" << "";
}

void TestRegisterEdits::storeEdit()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, sql);
    // The dialect is passed in, so the date text expected does not depend on gDBType.
    QCOMPARE(SQL_StoreEdit(col, text, key, DialectForKey("SQLITE3")), sql);
}

void TestRegisterEdits::renames()
{
    QCOMPARE(RenameQuestion("A", "B"), QStringLiteral("確定要把:A\r\n改為:B"));
    QCOMPARE(SQL_CorpExists("ABC"), QStringLiteral("Select distinct CorpName From CustData  Where CorpName = 'ABC'"));
    const QStringList corp = SQL_UpdateCorpName("O'K", "NEW", "S1");
    QCOMPARE(corp.size(), 9);
    // The Where clause names the old company and the store, with the quote in the old name
    // doubled.
    QCOMPARE(corp[0], QStringLiteral("Update CustData Set CorpName = 'NEW' Where CorpName = 'O''K' And CustName = 'S1'"));
    QCOMPARE(corp[6], QStringLiteral("Update Bill Set CorpName = 'NEW' Where CorpName = 'O''K' And CustName = 'S1'"));
    // An empty store name drops the CustName condition, so the rename covers the whole company.
    QCOMPARE(SQL_UpdateCorpName("A", "B", "")[4], QStringLiteral("Update ServiceLog Set CorpName = 'B' Where CorpName = 'A'"));
    // Beside the seven tables the special prices and the MQ accounts' stores
    // move: a store moved to another company takes only its own prices.
    const auto notSystem = [](const char* corpLiteral) {
        // The guard stops the update when the old company name is itself a listed code type,
        // compared in any letter case; those xxCODE rows would then be a code list, not prices.
        return QStringLiteral(" And Not Exists (Select CodeType From xxCODETYPE Where UPPER(CodeType) = UPPER(%1))")
            .arg(QLatin1String(corpLiteral));
    };
    QCOMPARE(corp[7],
             QStringLiteral("Update xxCODE Set CodeType = 'NEW' Where CodeType = 'O''K' And Remark = 'S1'")
                 + notSystem("'O''K'"));
    QCOMPARE(corp[8],
             QStringLiteral("Update MQRight Set CorpName = 'NEW' Where CorpName = 'O''K' And CustName = 'S1'"));
    const QStringList whole = SQL_UpdateCorpName("A", "B", "");
    QCOMPARE(whole.size(), 9);
    // Without a Remark condition, the company's own prices and its stores' prices move together.
    QCOMPARE(whole[7], QStringLiteral("Update xxCODE Set CodeType = 'B' Where CodeType = 'A'") + notSystem("'A'"));
    QCOMPARE(whole[8], QStringLiteral("Update MQRight Set CorpName = 'B' Where CorpName = 'A'"));
    const QStringList cust = SQL_UpdateCustName("S1", "S2", "C");
    QCOMPARE(cust.size(), 9);
    QCOMPARE(cust[7],
             QStringLiteral("Update xxCODE Set Remark = 'S2' Where CodeType = 'C' And Remark = 'S1'")
                 + notSystem("'C'"));
    QCOMPARE(cust[8], QStringLiteral("Update MQRight Set CustName = 'S2' Where CorpName = 'C' And CustName = 'S1'"));
    // A store without a name never takes the company-wide prices.
    QCOMPARE(SQL_UpdateCustName(" ", "S2", "C").filter("xxCODE"), QStringList());
    // A blank store name differs from the empty one above: empty means the whole company and keeps
    // the xxCODE statement, blank leaves it out.
    QCOMPARE(SQL_UpdateCorpName("A", "B", " ").filter("xxCODE"), QStringList());
    QCOMPARE(cust[1], QStringLiteral("Update WSINFO Set CustName = 'S2' Where CorpName = 'C' And CustName = 'S1'"));
    QCOMPARE(cust[6], QStringLiteral("Update bill Set CustName = 'S2' Where CorpName = 'C' And CustName = 'S1'"));
    QStringList tables;
    // The second word of each statement is its table: Update CustData Set gives CustData. The
    // comparison below therefore fixes the order as well as the set.
    for (const QString& s : cust)
        tables << s.section(' ', 1, 1);
    QCOMPARE(
        tables,
        QStringList({"CustData", "WSINFO", "PM_H", "PM_I", "ServiceLog", "CustNote", "bill", "xxCODE", "MQRight"}));
    QCOMPARE(CorpRenameLog("A", "B", "S"), QStringLiteral("A改為->B, 店別:S"));
    QCOMPARE(CorpRenameLog("A", "B", ""), QStringLiteral("A改為->B"));
    QCOMPARE(CustRenameLog("C", "S1", "S2"), QStringLiteral("C.S1改為->S2"));
}

void TestRegisterEdits::deleteAndWarranty()
{
    QCOMPARE(DeleteStoreQuestion("全家", "台北店"), QStringLiteral("你確定要刪除客戶(全家-台北店)嗎？"));
    QCOMPARE(DeleteStoreLog("全家", "台北店"), QStringLiteral("刪除客戶:全家.台北店"));
    QCOMPARE(WarrantyKey(" 12 "), std::optional<qint64>(12));
    QCOMPARE(WarrantyKey(""), std::nullopt);
    // The whole text must be a number; here no leading digits are salvaged, unlike the store
    // edit's key.
    QCOMPARE(WarrantyKey("1 or 1=1"), std::nullopt);
    QCOMPARE(WarrantyKey("-3"), std::nullopt);
    QCOMPARE(SQL_WarrantySelect(5), QStringLiteral("Select warrantyrmk from custdata where rno = 5"));
    QCOMPARE(SQL_WarrantyUpdate("it's", 5), QStringLiteral("update custdata set warrantyrmk  = 'it''s' where rno =  5"));
    QCOMPARE(NewWarranty("   "), std::nullopt);
    // A value holding empty text is not the same as no value: XXX in capitals gives an empty
    // remark, while blanks give none. Small xxx is ordinary text and is only trimmed.
    QCOMPARE(NewWarranty("XXX"), std::optional<QString>(QString()));
    QCOMPARE(NewWarranty(" xxx "), std::optional<QString>(QStringLiteral("xxx")));
}

void TestRegisterEdits::addStore()
{
    QCOMPARE(AddStoreCheck("", "S"), QStringLiteral("客戶名稱必需輸入"));
    QCOMPARE(AddStoreCheck("   ", "S"), QStringLiteral("客戶名稱必需輸入"));
    QCOMPARE(AddStoreCheck("C", " "), QStringLiteral("分店名稱必需輸入"));
    // An empty result means the names are accepted.
    QCOMPARE(AddStoreCheck("C", "S"), QString());
    QCOMPARE(SQL_StoreExists("a'b", "s"),
             QStringLiteral("Select * from CustData Where CorpName = 'a''b'   And CustName = 's'"));
    for (const char* ok : {"", "12", " 3 ", "-1", "1.5", "1e3"})
        QVERIFY2(ListNoAccepted(ok), ok);
    // A single blank is refused here although empty text is accepted above. The text is also the
    // failure message, so the failing entry can be seen.
    for (const char* bad : {"abc", "12abc", "1.2.3", " "})
        QVERIFY2(!ListNoAccepted(bad), bad);
    QCOMPARE(ListNoRefusal("1.5"), QString());
    QCOMPARE(ListNoRefusal("-2147483648"), QString());
    QCOMPARE(ListNoRefusal("12abc"), QStringLiteral("序號只能為數字"));
    QCOMPARE(ListNoRefusal("2147483648"), QStringLiteral("序號只能為-2147483648到2147483647之間的數字"));
    // 1e20 reads as a number, so it gets the range message and not the one for text that is no
    // number.
    QCOMPARE(ListNoRefusal("1e20"), ListNoRangeMsg());
    NewStoreLine l{"5", "c", "s", "ip", "t1", "t2", "ct", "hub", "adsl", "rm", "7249", "v", 42};
    const QStringList f = AddStoreLine(l).split('\t');
    // Thirteen values become fifteen cells: the line starts with a tab, giving an empty first
    // cell, and a fixed 0 follows the address. The order must match the grid's columns, with the
    // key 42 last.
    QCOMPARE(f, QStringList({"", "5", "c", "s", "ip", "0", "t1", "t2", "ct", "hub", "adsl", "rm", "7249", "v", "42"}));
}

// No widget is created here, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TestRegisterEdits)
#include "tst_registeredits.moc"
