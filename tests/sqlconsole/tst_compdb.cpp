// The schema comparison: which reply opens it, the sample's connection text,
// the catalogue queries on SQLite and PostgreSQL tables shaped like the
// catalogue, the comparison and the repair script as functions, and the
// form offscreen (connect, compare, 修正, 列印, the popup's hand-over).
#include "ActingUi.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "core/ConnText.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "sqlconsole/CompDb.h"
#include "sqlconsole/ResultGridMenu.h"
#include "sqlconsole/SqlCommandBox.h"
#include "sqlconsole/fmCompDB.h"
#include "sqlconsole/fmSampleConn.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>

using namespace CompDb;

namespace {

// "T|F|type|size" rows.
QList<FieldRow> fields(const QStringList& rows)
{
    // Missing pieces come back from value() as empty strings, so a row may be short or have gaps:
    // "T|A||4" is a field without a type. The key is built with SchemaKey from the same two names,
    // so a row cannot carry a key that disagrees with its table and field.
    QList<FieldRow> out;
    for (const QString& r : rows) {
        const QStringList c = r.split(QLatin1Char('|'));
        out.append({c.value(0), c.value(1), c.value(2), c.value(3), SchemaKey(c.value(0), c.value(1)), Mark::None});
    }
    return out;
}

QList<TableRow> tables(const QStringList& names)
{
    // Rows start unmarked, as Compare expects to set the marks itself.
    QList<TableRow> out;
    for (const QString& n : names)
        out.append({n, Mark::None});
    return out;
}

// A result row as "kind|Table|Field|R_Type|L_Type|R_Size|L_Size|KEY", with
// "|FIX" appended when marked.
QStringList texts(const QList<ResultRow>& rows)
{
    QStringList out;
    // Eight cells are joined with seven bars, so a separator row, whose cells are empty, reads
    // "|||||||". The FIX suffix shows whether the repair script will act on the row.
    for (const ResultRow& r : rows)
        out << r.cells.join(QLatin1Char('|')) + (r.fix ? QStringLiteral("|FIX") : QString());
    return out;
}

// The catalogue of a sample: sysobjects, syscolumns and systypes as SQL
// Server keeps them, with the columns the queries read.
bool makeCatalogue(DbConnection& c)
{
    // The data holds the cases the reader must sort out: tables inserted against name order,
    // dtproperties with status 0, a view, columns whose colid differs from their insertion order,
    // and the column Odd, whose type number 999 has no row in systypes.
    const QStringList sql{
        QStringLiteral("CREATE TABLE sysobjects (name varchar(128), id int, type varchar(2), status int)"),
        QStringLiteral("CREATE TABLE syscolumns (name varchar(128), id int, xprec int, xscale int, length int, "
                       "xusertype int, colid int)"),
        QStringLiteral("CREATE TABLE systypes (name varchar(128), xusertype int)"),
        QStringLiteral("INSERT INTO systypes VALUES ('int', 56)"),
        QStringLiteral("INSERT INTO systypes VALUES ('nvarchar', 231)"),
        QStringLiteral("INSERT INTO systypes VALUES ('numeric', 108)"),
        QStringLiteral("INSERT INTO systypes VALUES ('decimal', 106)"),
        QStringLiteral("INSERT INTO systypes VALUES ('nchar', 239)"),
        QStringLiteral("INSERT INTO systypes VALUES ('varchar', 167)"),
        QStringLiteral("INSERT INTO sysobjects VALUES ('Zeta', 7, 'U', 1)"),
        QStringLiteral("INSERT INTO sysobjects VALUES ('CustData', 5, 'U', 3)"),
        QStringLiteral("INSERT INTO sysobjects VALUES ('dtproperties', 9, 'U', 0)"),
        QStringLiteral("INSERT INTO sysobjects VALUES ('vCust', 11, 'V', 1)"),
        // CustData's columns, stored out of their order.
        QStringLiteral("INSERT INTO syscolumns VALUES ('Remark', 5, 0, 0, 100, 231, 2)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('RNo', 5, 10, 0, 4, 56, 1)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Amt', 5, 10, 0, 9, 108, 3)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Price', 5, 18, 2, 9, 106, 4)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Code', 5, 0, 0, 11, 239, 5)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Odd', 5, 0, 0, 8, 999, 6)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('RNo', 7, 10, 0, 4, 56, 1)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Name', 7, 0, 0, 20, 167, 2)"),
        QStringLiteral("INSERT INTO syscolumns VALUES ('Hid', 9, 0, 0, 4, 56, 1)"),
    };
    for (const QString& s : sql)
        if (!c.execute(s))
            return false;
    return true;
}

// The same two tables as a real SQLite sample, read in its own catalogue.
bool makeSampleTables(DbConnection& c)
{
    // Odd is declared without a type, which SQLite allows; it stands for a sample field whose type
    // is unknown. The rest of CustData matches the catalogue rows above in names, types and sizes.
    return c.execute(QStringLiteral("CREATE TABLE CustData (RNo int, Remark nvarchar(50), Amt numeric(10,0), "
                                    "Price decimal(18,2), Code nchar(5), Odd)"))
        && c.execute(QStringLiteral("CREATE TABLE Zeta (RNo int, Name varchar(20))"));
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// The first tests call the CompDb functions directly, the two readers run on scratch databases,
// and the form tests drive the buttons of the shared fmCompDB instance. Since that instance is
// used again between showings, those tests also check what one showing leaves for the next.
class TestCompDb : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void schemaMode_data();
    void schemaMode();
    void passwordPiece_data();
    void passwordPiece();
    void textToOpen_data();
    void textToOpen();
    void unmasked_data();
    void unmasked();
    void setupTexts();
    void catalogueQueries();
    void typeAndSize_data();
    void typeAndSize();
    void readSample_data();
    void readSample();
    void readOwnCatalogue_data();
    void readOwnCatalogue();
    void declaredTypes_data();
    void declaredTypes();
    void compare_data();
    void compare();
    void compareMarks();
    void fixScript();

    void formConnects();
    void formKeepsResultOnFailedConnect();
    void formSetupDialog();
    void formFixed();
    void formPrint();
    void popupHandsOver();

private:
    // A sample SQLite file with the catalogue; its connection text.
    QString sampleFile();
    // The form shown on a reply of the given rows (the caption row first).
    fmCompDB* showForm(const QStringList& replyRows, const QString& table, const QStringList& tableList);

    TestEnv* m_env = nullptr;
    ActingUi* m_ui = nullptr;
};

void TestCompDb::init()
{
    // Both helpers are made anew for each test function and each data row, so request counts and
    // scripted answers start empty. cleanup() deletes them in the reverse order, the UI before the
    // environment.
    m_env = new TestEnv;
    m_ui = new ActingUi;
}

void TestCompDb::cleanup()
{
    delete m_ui;
    m_ui = nullptr;
    delete m_env;
    m_env = nullptr;
}

// ---- pure parts ----------------------------------------------------------------------

void TestCompDb::schemaMode_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("schema");
    QTest::addColumn<QString>("table");
    // The word before the first underscore must be exactly SCHEMA, in capitals. What follows that
    // underscore is the table, further underscores included: SCHEMA_CUST_DATA gives CUST_DATA.
    QTest::newRow("all tables") << "SCHEMA" << true << "";
    QTest::newRow("one table") << "SCHEMA_CUSTDATA" << true << "CUSTDATA";
    QTest::newRow("table with _") << "SCHEMA_CUST_DATA" << true << "CUST_DATA";
    // The table name is given out even when the tag does not open the comparison, so callers must
    // test the returned flag and not the name.
    QTest::newRow("select") << "HAVETYPE_T" << false << "T";
    QTest::newRow("longer word") << "SCHEMAX_T" << false << "T";
    QTest::newRow("lower case") << "schema" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestCompDb::schemaMode()
{
    QFETCH(QString, tag);
    QFETCH(bool, schema);
    QFETCH(QString, table);
    // Starting from "x" shows that the function writes the name in each case, also when it has to
    // be empty.
    QString got = QStringLiteral("x");
    QCOMPARE(SchemaMode(tag, &got), schema);
    QCOMPARE(got, table);
}

void TestCompDb::passwordPiece_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Two steps are covered: a ";" is added unless the text already ends in one, then "Password=;"
    // unless the text contains "Password". An empty text does not end in ";", hence ";Password=;".
    QTest::newRow("empty box") << ""
                               << ";Password=;";
    QTest::newRow("no end") << "DRIVER={FreeTDS};SERVER=h"
                            << "DRIVER={FreeTDS};SERVER=h;Password=;";
    QTest::newRow("has Password") << "Data Source=h;Password=abc"
                                  << "Data Source=h;Password=abc;";
    QTest::newRow("has Password, ended") << "Data Source=h;Password=abc;"
                                         << "Data Source=h;Password=abc;";
    // The search for "Password" minds letter case, so a lower case password and a PWD both still
    // get the empty piece appended.
    QTest::newRow("other case") << "SERVER=h;password=abc;"
                                << "SERVER=h;password=abc;Password=;";
    QTest::newRow("PWD") << "SERVER=h;PWD=s"
                         << "SERVER=h;PWD=s;Password=;";
}

void TestCompDb::passwordPiece()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WithPasswordPiece(text), expected);
}

void TestCompDb::textToOpen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The empty Password piece is dropped when the text has a PWD, so it cannot take the place of
    // the password given there. With no PWD, as in ";Password=;", the text stays as it is.
    QTest::newRow("PWD kept") << "SERVER=h;PWD=s;Password=;"
                              << "SERVER=h;PWD=s;";
    // The ";" inside the braces belongs to the password and must not be taken for the end of the
    // piece.
    QTest::newRow("braced PWD") << "SERVER=h;PWD={a;b};Password=;"
                                << "SERVER=h;PWD={a;b};";
    QTest::newRow("nothing given") << ";Password=;"
                                   << ";Password=;";
    QTest::newRow("Password given") << "Data Source=h;Password=abc;"
                                    << "Data Source=h;Password=abc;";
}

void TestCompDb::textToOpen()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextToOpen(text), expected);
    // Whatever is dropped, the password the driver gets is the one given.
    QCOMPARE(ConnTextValue(TextToOpen(text), QStringLiteral("PWD")), ConnTextValue(text, QStringLiteral("PWD")));
}

void TestCompDb::unmasked_data()
{
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    // UnmaskedText takes the text as edited in the box and the real one behind it. Where the
    // edited text still shows ****, the real password goes back in; a password typed over the
    // stars is kept.
    const QString real = QStringLiteral("SERVER=h;UID=u;PWD=s3cret;Password=;");
    QTest::newRow("as shown") << real << MaskConnText(real) << real;
    QTest::newRow("server edited") << real << "SERVER=k;UID=u;PWD=****;Password=;"
                                   << "SERVER=k;UID=u;PWD=s3cret;Password=;";
    QTest::newRow("password typed") << real << "SERVER=h;UID=u;PWD=new;Password=;"
                                    << "SERVER=h;UID=u;PWD=new;Password=;";
    // The braces come back along with the password, since without them its ";" would cut the piece
    // in two.
    QTest::newRow("braced") << "A=1;PWD={x;y}"
                            << "A=2;PWD=****"
                            << "A=2;PWD={x;y}";
    // A text with no masked password gets nothing from the old one, so the old password does not
    // travel into a different connection.
    QTest::newRow("new text") << real << "Data Source=f.db"
                              << "Data Source=f.db";
}

void TestCompDb::unmasked()
{
    QFETCH(QString, real);
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(UnmaskedText(shown, real), expected);
}

void TestCompDb::setupTexts()
{
    SampleConn c;
    c.kind = SampleKind::SqlServer;
    c.server = QStringLiteral("srv");
    c.port = QStringLiteral("1433");
    c.database = QStringLiteral("Sample");
    c.user = QStringLiteral("sa");
    // The ";" in the password forces the braces in the expected text: PWD={p;w}.
    c.password = QStringLiteral("p;w");
    const QString ms = SampleConnText(c);
    QCOMPARE(
        ms,
        QStringLiteral("DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=Sample;UID=sa;PWD={p;w};ClientCharset=UTF-8"));
    ConnTextInfo info;
    QString error;
    // The built text is fed back to the parser, which ties the two together: what the setup writes
    // must be readable by the code that opens the connection.
    QVERIFY(ParseConnText(ms, &info, &error));
    QCOMPARE(info.driver, QStringLiteral("QODBC"));
    QCOMPARE(DataSourceOf(ms), QStringLiteral("srv"));
    QCOMPARE(DatabaseOf(ms), QStringLiteral("Sample"));

    c.kind = SampleKind::PostgreSql;
    // An empty port and an empty password leave out their whole pieces instead of writing PORT= or
    // PWD= with nothing behind it.
    c.port.clear();
    c.password.clear();
    QCOMPARE(SampleConnText(c), QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=srv;DATABASE=Sample;UID=sa"));

    c.kind = SampleKind::SqliteFile;
    // For a file the database field holds the path. The server and user set further up are still
    // in c and must not show in the text.
    c.database = QStringLiteral("/tmp/a.db");
    const QString lite = SampleConnText(c);
    QCOMPARE(lite, QStringLiteral("Provider=SQLite3;Data Source=/tmp/a.db"));
    QVERIFY(ParseConnText(lite, &info, &error));
    QCOMPARE(info.driver, QStringLiteral("QSQLITE"));
    QCOMPARE(DataSourceOf(lite), QStringLiteral("/tmp/a.db"));
}

void TestCompDb::catalogueQueries()
{
    QCOMPARE(
        SampleTablesSql(QString()),
        QStringLiteral("SELECT name, id FROM sysobjects WHERE sysobjects.type = 'U' And Status > 0  order by Name "));
    // The blanks around the name are trimmed and its quote is doubled, so the name stays inside
    // the SQL literal.
    QCOMPARE(SampleTablesSql(QStringLiteral(" O'Brien ")),
             QStringLiteral("SELECT name, id FROM sysobjects WHERE sysobjects.type = 'U' And Status > 0  And name = "
                            "'O''Brien' order by Name "));
    // The left join keeps a column whose type number has no row in systypes; it arrives without a
    // type name instead of vanishing from the list.
    QCOMPARE(SampleColumnsSql(QStringLiteral("12")),
             QStringLiteral("SELECT  syscolumns.name as columnName,syscolumns.xprec , syscolumns.xscale, "
                            "syscolumns.length,systypes.name AS DataType  FROM syscolumns left join systypes   on "
                            "syscolumns.xusertype = systypes.xusertype   WHERE syscolumns.id = 12 order by colid"));
    // The id goes in as a number, whatever the text around it.
    QCOMPARE(SampleColumnsSql(QStringLiteral("12; DROP TABLE x")).right(26),
             QStringLiteral(" WHERE syscolumns.id = 12 order by colid").right(26));
}

void TestCompDb::typeAndSize_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("prec");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("size");
    // The catalogue counts bytes, and nvarchar and nchar take two for each character, so their
    // length is halved: 100 gives 50.
    QTest::newRow("nvarchar") << "nvarchar"
                              << "0"
                              << "0"
                              << "100"
                              << "nvarchar"
                              << "50";
    // An odd length is rounded down, 11 to 5, and the type is recognised in capitals but returned
    // as written.
    QTest::newRow("NCHAR odd") << "NCHAR"
                               << "0"
                               << "0"
                               << "11"
                               << "NCHAR"
                               << "5";
    QTest::newRow("varchar") << "varchar"
                             << "0"
                             << "0"
                             << "20"
                             << "varchar"
                             << "20";
    // Precision and scale go into the type text for numeric and decimal only; int further down
    // also has precision 10 and stays plain int. The size remains the byte length, 9.
    QTest::newRow("numeric") << "numeric"
                             << "10"
                             << "0"
                             << "9"
                             << "numeric(10,0)"
                             << "9";
    QTest::newRow("Decimal") << "Decimal"
                             << "18"
                             << "2"
                             << "9"
                             << "Decimal(18,2)"
                             << "9";
    QTest::newRow("int") << "int"
                         << "10"
                         << "0"
                         << "4"
                         << "int"
                         << "4";
    // This is what a column looks like after the left join found no type: the type text stays
    // empty and the length passes through.
    QTest::newRow("no type") << ""
                             << ""
                             << ""
                             << "8"
                             << ""
                             << "8";
    QTest::newRow("nchar odd") << "nchar"
                               << "0"
                               << "0"
                               << "21"
                               << "nchar"
                               << "10";
    // Half of 9.5 is 4.75, and the fraction is dropped.
    QTest::newRow("nvarchar half a decimal") << "nvarchar"
                                             << "0"
                                             << "0"
                                             << "9.5"
                                             << "nvarchar"
                                             << "4";
    // A number of 31 digits fits no 64-bit integer, so the text is handed back unchanged instead
    // of being halved.
    QTest::newRow("nvarchar past whole numbers") << "nvarchar"
                                                 << "0"
                                                 << "0"
                                                 << "1" + QString(30, '0') << "nvarchar"
                                                 << "1" + QString(30, '0');
    // A negative length is not halved either; -1 stays -1.
    QTest::newRow("nvarchar max") << "nvarchar"
                                  << "0"
                                  << "0"
                                  << "-1"
                                  << "nvarchar"
                                  << "-1";
}

void TestCompDb::typeAndSize()
{
    QFETCH(QString, type);
    QFETCH(QString, prec);
    QFETCH(QString, scale);
    QFETCH(QString, length);
    QFETCH(QString, typeText);
    QFETCH(QString, size);
    QCOMPARE(SampleTypeText(type, prec, scale), typeText);
    QCOMPARE(SampleSize(type, length), size);
}

// ---- the catalogue on both databases ------------------------------------------------

void TestCompDb::readSample_data()
{
    TestDb::addDatabaseRows();
}

void TestCompDb::readSample()
{
    QFETCH(int, kind);
    TOV_SKIP_WITHOUT_PG(kind);
    ScratchDb db{ScratchDb::Kind(kind)};
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // The connection is declared after the scratch database, so it is released first when the
    // function ends.
    auto conn = db.connect();
    QVERIFY(conn);
    QVERIFY(makeCatalogue(*conn));

    Sample s;
    // The dialect is given explicitly, so the SQL Server queries run against the imitation tables
    // whichever database holds them. Without it the reader would turn to the database's own
    // catalogue.
    QCOMPARE(ReadSample(*conn, QString(), &s, SampleDialect::SqlServer), ReadResult::Read);
    QStringList names;
    for (const TableRow& t : s.tables)
        names << t.name;
    // User tables of status above 0, in name order.
    QCOMPARE(names, QStringList({QStringLiteral("CustData"), QStringLiteral("Zeta")}));
    QStringList rows;
    for (const FieldRow& f : s.fields)
        rows << QStringList{f.table, f.field, f.type, f.size, f.key}.join(QLatin1Char('|'));
    // The columns follow colid, not the order they were inserted in, and the tables follow their
    // names. Remark's 100 bytes appear as 50 and Code's 11 as 5. Neither dtproperties nor the view
    // leaves a field here.
    QCOMPARE(rows,
             QStringList({
                 QStringLiteral("CustData|RNo|int|4|CUSTDATA-RNO"),
                 QStringLiteral("CustData|Remark|nvarchar|50|CUSTDATA-REMARK"),
                 QStringLiteral("CustData|Amt|numeric(10,0)|9|CUSTDATA-AMT"),
                 QStringLiteral("CustData|Price|decimal(18,2)|9|CUSTDATA-PRICE"),
                 QStringLiteral("CustData|Code|nchar|5|CUSTDATA-CODE"),
                 QStringLiteral("CustData|Odd||8|CUSTDATA-ODD"),
                 QStringLiteral("Zeta|RNo|int|4|ZETA-RNO"),
                 QStringLiteral("Zeta|Name|varchar|20|ZETA-NAME"),
             }));

    // One table: no table list, that table's columns.
    QCOMPARE(ReadSample(*conn, QStringLiteral("Zeta"), &s, SampleDialect::SqlServer), ReadResult::Read);
    // The same Sample was filled by the read above, so the empty list also shows that a new read
    // discards the earlier tables.
    QVERIFY(s.tables.isEmpty());
    QCOMPARE(s.fields.size(), 2);
    // A table of status 0 is not a user table.
    QCOMPARE(ReadSample(*conn, QStringLiteral("dtproperties"), &s, SampleDialect::SqlServer), ReadResult::NoTable);
    QCOMPARE(NoTableMessage(QStringLiteral("dtproperties")), QStringLiteral("樣本資料庫內沒有dtproperties"));
    // A catalogue that answers with no rows is NoTable, while a query that cannot run is Failed.
    // The form shows different messages for the two, so they must stay apart.
    QVERIFY(conn->execute(QStringLiteral("DELETE FROM sysobjects")));
    QCOMPARE(ReadSample(*conn, QString(), &s, SampleDialect::SqlServer), ReadResult::NoTable);
    QCOMPARE(NoTableMessage(QString()), QStringLiteral("樣本資料庫內沒有Table"));
    // A database without the catalogue fails.
    QVERIFY(conn->execute(QStringLiteral("DROP TABLE sysobjects")));
    QCOMPARE(ReadSample(*conn, QString(), &s, SampleDialect::SqlServer), ReadResult::Failed);
}

// A PostgreSQL or SQLite sample is read in its own catalogue, by the
// connection's dialect.
void TestCompDb::readOwnCatalogue_data()
{
    TestDb::addDatabaseRows();
}

void TestCompDb::readOwnCatalogue()
{
    QFETCH(int, kind);
    TOV_SKIP_WITHOUT_PG(kind);
    ScratchDb db{ScratchDb::Kind(kind)};
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto conn = db.connect();
    QVERIFY(conn);
    SetDBType(conn.get());
    const bool pg = kind == ScratchDb::PostgreSQL;
    QCOMPARE(SampleDialectOf(conn->dialect().dbType), pg ? SampleDialect::PostgreSql : SampleDialect::Sqlite);
    Sample s;
    // A database that has just been made opens well but holds no user table, which counts as
    // NoTable and not as a failure.
    QCOMPARE(ReadSample(*conn, QString(), &s), ReadResult::NoTable);
    // The view is there to be left out: it may appear neither in the table list nor, further down,
    // as a single table.
    for (const char* sql : {"CREATE TABLE Zeta (RNo int, Name varchar(20))",
                            "CREATE TABLE CustData (RNo integer, Remark varchar(50), Amt numeric(10,2), Code char(5))",
                            "CREATE VIEW vCust AS SELECT RNo FROM CustData"})
        QVERIFY2(conn->execute(QString::fromLatin1(sql)), sql);
    // Dropping a column and adding it again matters on PostgreSQL, which keeps an entry for the
    // dropped column in its catalogue. The reader must skip that entry and still list the new Code
    // last.
    QVERIFY(conn->execute(QStringLiteral("ALTER TABLE CustData DROP COLUMN Code")));
    QVERIFY(conn->execute(QStringLiteral("ALTER TABLE CustData ADD COLUMN Code char(5)")));

    QCOMPARE(ReadSample(*conn, QString(), &s), ReadResult::Read);
    QStringList names;
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written; upper case
    // makes one expected list serve both.
    for (const TableRow& t : s.tables)
        names << t.name.toUpper();
    QCOMPARE(names, QStringList({QStringLiteral("CUSTDATA"), QStringLiteral("ZETA")}));
    QStringList rows;
    for (const FieldRow& f : s.fields)
        rows << QStringList{f.key, f.type, f.size}.join(QLatin1Char('|'));
    // PostgreSQL reports its internal type names, int4 for int and bpchar for char. SQLite reports
    // the declared words, so integer and int stay different there. Sizes agree on both sides:
    // characters for text, bytes for numbers.
    const QStringList expected = pg ? QStringList{"CUSTDATA-RNO|int4|4",
                                                  "CUSTDATA-REMARK|varchar|50",
                                                  "CUSTDATA-AMT|numeric(10,2)|9",
                                                  "CUSTDATA-CODE|bpchar|5",
                                                  "ZETA-RNO|int4|4",
                                                  "ZETA-NAME|varchar|20"}
                                    : QStringList{"CUSTDATA-RNO|integer|4",
                                                  "CUSTDATA-REMARK|varchar|50",
                                                  "CUSTDATA-AMT|numeric(10,2)|9",
                                                  "CUSTDATA-CODE|char|5",
                                                  "ZETA-RNO|int|4",
                                                  "ZETA-NAME|varchar|20"};
    QCOMPARE(rows, expected);

    // One table, named in any letter case; a table that is not there.
    QCOMPARE(ReadSample(*conn, QStringLiteral("zeta"), &s), ReadResult::Read);
    QVERIFY(s.tables.isEmpty());
    QCOMPARE(s.fields.size(), 2);
    QCOMPARE(ReadSample(*conn, QStringLiteral("vCust"), &s), ReadResult::NoTable);
    // The quote in the name must reach the query escaped; otherwise the result would be a failed
    // query instead of NoTable.
    QCOMPARE(ReadSample(*conn, QStringLiteral("O'Brien"), &s), ReadResult::NoTable);
}

void TestCompDb::declaredTypes_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QStringList>("parts"); // type, precision, scale, length
    // The type comes back in lower case, and a type of fixed size gets its byte length although
    // none was declared.
    QTest::newRow("fixed size") << "INTEGER" << QStringList{"integer", "", "", "4"};
    QTest::newRow("datetime") << "datetime" << QStringList{"datetime", "", "", "8"};
    QTest::newRow("length") << "varchar(20)" << QStringList{"varchar", "", "", "20"};
    // Blanks around the word, the parenthesis and the number are ignored.
    QTest::newRow("blanks") << " nvarchar ( 40 ) " << QStringList{"nvarchar", "", "", "40"};
    QTest::newRow("no length known") << "text" << QStringList{"text", "", "", ""};
    // For numeric and decimal the length is the storage size, not the digits: 10 digits take 9
    // bytes, and the 8 digits of the next case take 5.
    QTest::newRow("numeric") << "NUMERIC(10,2)" << QStringList{"numeric", "10", "2", "9"};
    QTest::newRow("decimal without scale") << "decimal(8)" << QStringList{"decimal", "8", "0", "5"};
    // Without parentheses precision 18 and scale 0 are assumed, which again means 9 bytes.
    QTest::newRow("numeric alone") << "numeric" << QStringList{"numeric", "18", "0", "9"};
    QTest::newRow("none declared") << "" << QStringList{"", "", "", ""};
    // The blank inside the name is kept, and a type with no known size leaves the length empty
    // instead of guessing.
    QTest::newRow("two words") << "double precision" << QStringList{"double precision", "", "", ""};
}

void TestCompDb::declaredTypes()
{
    QFETCH(QString, declared);
    QFETCH(QStringList, parts);
    QString type, precision, scale, length;
    SplitDeclaredType(declared, &type, &precision, &scale, &length);
    QCOMPARE((QStringList{type, precision, scale, length}), parts);
}

// ---- the comparison -------------------------------------------------------------------

void TestCompDb::compare_data()
{
    // In the expected texts the store (remote) value stands before the sample (local) value, for
    // types and then for sizes. The lists are "T|F|type|size" rows as fields() reads them.
    QTest::addColumn<QStringList>("remoteTbl");
    QTest::addColumn<QStringList>("remoteDB");
    QTest::addColumn<QStringList>("localTbl");
    QTest::addColumn<QStringList>("localDB");
    QTest::addColumn<bool>("allTables");
    QTest::addColumn<QStringList>("expected");

    // Table and field names pair up in any letter case, so equal types and sizes leave no result
    // row.
    QTest::newRow("field case") << QStringList() << QStringList{"CustData|remark|nvarchar|50"} << QStringList()
                                << QStringList{"CUSTDATA|Remark|nvarchar|50"} << false << QStringList();
    // Types, unlike names, are compared with their letter case: INT against int is reported.
    QTest::newRow("type case") << QStringList() << QStringList{"T|A|INT|4"} << QStringList() << QStringList{"T|A|int|4"}
                               << false << QStringList{"資料類型不同|T|A|INT|int|4|4|T-A|FIX"};
    // Sizes are compared as numbers, so 50.0 equals 50 for field A, while 40 against 50 for field
    // B is a difference.
    QTest::newRow("50 and 50.0") << QStringList() << QStringList{"T|A|nvarchar|50.0", "T|B|nvarchar|40"}
                                 << QStringList() << QStringList{"T|A|nvarchar|50", "T|B|nvarchar|50"} << false
                                 << QStringList{"資料長度不同|T|B|nvarchar|nvarchar|40|50|T-B|FIX"};
    // With no sample type there is nothing to write into an ALTER statement, so A and B are
    // reported without FIX. C, missing in the same way as B but with a type, is marked.
    QTest::newRow("empty sample type") << QStringList() << QStringList{"T|A|int|4"} << QStringList()
                                       << QStringList{"T|A||4", "T|B||8", "T|C|bit|1"} << false
                                       << QStringList{"資料類型不同|T|A|int||4|4|T-A", "遠端無此Field|T|B||||8|T-B",
                                                      "遠端無此Field|T|C||bit||1|T-C|FIX"};
    // A field only the store has is reported but not marked, so the script does not touch it. The
    // size "10 " is shown without its blank.
    QTest::newRow("store only field") << QStringList() << QStringList{"T|Z|varchar|10 "} << QStringList()
                                      << QStringList() << false << QStringList{"樣本無此Field|T|Z|varchar||10||T-Z"};
    // Tables are judged by the table lists alone. With the store's list empty, T counts as missing
    // although the reply holds its field. U's field B gets no row of its own, as the row for table
    // U covers it; X is in neither list and shows up as a field.
    QTest::newRow("empty store table list")
        << QStringList() << QStringList{"T|A|int|4", "X|C|int|4"} << QStringList{"T", "U"}
        << QStringList{"T|A|int|4", "U|B|int|4"} << true
        << QStringList{"遠端無此Table|T||||||", "遠端無此Table|U||||||", "|||||||", "樣本無此Field|X|C|int||4||X-C"};
    // Y is missing from the store's table list but has a field in the reply. It gets the table
    // row, and its field is still compared.
    QTest::newRow("reply table not listed")
        << QStringList{"T"} << QStringList{"T|A|int|4", "Y|B|int|4"} << QStringList{"T", "Y"}
        << QStringList{"T|A|int|4", "Y|B|bigint|8"} << true
        << QStringList{"遠端無此Table|Y||||||", "|||||||", "資料類型不同|Y|B|int|bigint|4|8|Y-B|FIX"};
    // When one table was asked for, an empty reply means each sample field is missing and can be
    // added.
    QTest::newRow("captions only, one table")
        << QStringList() << QStringList() << QStringList() << QStringList{"T|A|int|4", "T|B|varchar|9"} << false
        << QStringList{"遠端無此Field|T|A||int||4|T-A|FIX", "遠端無此Field|T|B||varchar||9|T-B|FIX"};
    // In a comparison of all tables, a table listed by the store but with no field in the reply is
    // passed over: U's field C is not reported. T has one field in the reply, so its missing B is.
    // The table names u and U pair up.
    QTest::newRow("one table's reply under SCHEMA")
        << QStringList{"T", "u"} << QStringList{"T|A|int|4"} << QStringList{"T", "U"}
        << QStringList{"T|A|int|4", "T|B|int|4", "U|C|int|4"} << true
        << QStringList{"遠端無此Field|T|B||int||4|T-B|FIX"};
    // Rows are sorted by the KEY cell with letter case: "CustData-y" comes before "custdata-x"
    // because capitals sort first. Ignoring case would swap the two.
    QTest::newRow("key order") << QStringList() << QStringList{"custdata|x|int|4", "CustData|y|int|4", "Amt|a|int|1"}
                               << QStringList() << QStringList() << false
                               << QStringList{"樣本無此Field|Amt|a|int||1||Amt-a",
                                              "樣本無此Field|CustData|y|int||4||CustData-y",
                                              "樣本無此Field|custdata|x|int||4||custdata-x"};
    // A blank row closes each of the two table sections when that section has rows. B's field G is
    // covered by the row for table B, and T matches, so nothing follows the last separator.
    QTest::newRow("separators") << QStringList{"A", "T"} << QStringList{"T|F|int|4"} << QStringList{"B", "T"}
                                << QStringList{"B|G|int|4", "T|F|int|4"} << true
                                << QStringList{"樣本無此Table|A||||||", "|||||||", "遠端無此Table|B||||||", "|||||||"};
    // Same joined text, different table and field: no pair, each side shown
    // with the key text as joined.
    QTest::newRow("keys joined alike") << QStringList() << QStringList{"SALE-H|AMT|int|4"} << QStringList()
                                       << QStringList{"SALE|H-AMT|money|8"} << false
                                       << QStringList{"樣本無此Field|SALE-H|AMT|int||4||SALE-H-AMT",
                                                      "遠端無此Field|SALE|H-AMT||money||8|SALE-H-AMT|FIX"};
    // Table lists are ignored when one table is compared, so neither A nor B is reported.
    QTest::newRow("one table, no table rows") << QStringList{"A"} << QStringList{"T|F|int|4"} << QStringList{"B"}
                                              << QStringList{"T|F|int|4"} << false << QStringList();
}

void TestCompDb::compare()
{
    QFETCH(QStringList, remoteTbl);
    QFETCH(QStringList, remoteDB);
    QFETCH(QStringList, localTbl);
    QFETCH(QStringList, localDB);
    QFETCH(bool, allTables);
    QFETCH(QStringList, expected);
    // Named variables and not temporaries, because Compare writes its marks into these lists.
    QList<TableRow> rt = tables(remoteTbl), lt = tables(localTbl);
    QList<FieldRow> rd = fields(remoteDB), ld = fields(localDB);
    QCOMPARE(texts(Compare(rt, rd, lt, ld, allTables)), expected);
}

void TestCompDb::compareMarks()
{
    // T pairs with t, while S exists only on the store and L only in the sample. The fields cover
    // a match (A), a type difference (B), a size difference (C) and one field in each unpaired
    // table.
    QList<TableRow> rt = tables({"T", "S"}), lt = tables({"t", "L"});
    QList<FieldRow> rd = fields({"T|A|int|4", "T|B|int|4", "T|C|int|4", "S|X|int|4"});
    QList<FieldRow> ld = fields({"t|a|int|4", "t|b|bigint|8", "t|c|int|9", "L|Y|int|4"});
    rd[0].mark = Mark::DiffT; // an earlier run's mark goes
    // The returned rows are not needed here; the marks left in the four lists are the result, and
    // FixScript later works from the sample's lists.
    Compare(rt, rd, lt, ld, true);
    // A table with a partner is marked Find on both sides, and one without stays at None.
    QCOMPARE(rt[0].mark, Mark::Find);
    QCOMPARE(rt[1].mark, Mark::None);
    QCOMPARE(lt[0].mark, Mark::Find);
    QCOMPARE(lt[1].mark, Mark::None);
    QCOMPARE(rd[0].mark, Mark::Ok);
    QCOMPARE(rd[1].mark, Mark::DiffT);
    QCOMPARE(rd[2].mark, Mark::DiffS);
    // A field whose whole table is absent on the other side gets its own mark, not that of a
    // missing field, which keeps it from being listed one by one under its table.
    QCOMPARE(rd[3].mark, Mark::TableNotExists);
    // B is int/4 against bigint/8: the type difference is the one recorded, and both halves of the
    // pair carry the same mark.
    QCOMPARE(ld[1].mark, Mark::DiffT);
    QCOMPARE(ld[3].mark, Mark::TableNotExists);
}

void TestCompDb::fixScript()
{
    // All tables: T is missing on the store, U has a new and a changed field.
    QList<TableRow> rt = tables({"U"}), lt = tables({"T", "U"});
    // Amt differs in type and Pic in size; F and Note are missing on the store, and Old exists
    // only there.
    QList<FieldRow> rd = fields({"U|Amt|int|4", "U|Pic|varbinary|50", "U|Old|int|4"});
    QList<FieldRow> ld = fields({"T|RNo|int|4", "T|Name|nvarchar|10", "T|Qty|int|4", "U|Amt|decimal(18,2)|9",
                                 "U|F|nvarchar|50", "U|Pic|varbinary|100", "U|Note|varbinary|16"});
    // Compare must run first and on the same lists: FixScript recognises table T as missing by the
    // mark that Compare left in lt.
    const QList<ResultRow> result = Compare(rt, rd, lt, ld, true);
    const QString script = FixScript(result, lt, ld, true);
    // CREATE statements come first, then the ALTERs in the key order of the result: Amt, F, Note,
    // Pic. Old gets no statement. RNo becomes the identity column and primary key, nvarchar is
    // followed by its size, decimal(18,2) already carries its own, and varbinary is written
    // without one.
    QCOMPARE(script,
             QStringLiteral("CREATE TABLE T ( RNo int IDENTITY (1, 1) NOT NULL , ") + kCrLf
                 + QStringLiteral("Name nvarchar (10)  Null , ") + kCrLf + QStringLiteral("Qty int Null , ") + kCrLf
                 + QStringLiteral(" CONSTRAINT [T_PK] PRIMARY KEY ([RNo]))") + kCrLf + QStringLiteral("GO") + kCrLf
                 + kCrLf + QStringLiteral("ALTER table U Alter Column  [Amt] decimal(18,2) null ") + kCrLf
                 + QStringLiteral("GO") + kCrLf + QStringLiteral("ALTER table U Add  [F] nvarchar(50) null ") + kCrLf
                 + QStringLiteral("GO") + kCrLf + QStringLiteral("ALTER table U Add  [Note] varbinary null ") + kCrLf
                 + QStringLiteral("GO") + kCrLf + QStringLiteral("ALTER table U Alter Column  [Pic] varbinary null ")
                 + kCrLf + QStringLiteral("GO") + kCrLf);

    // One table: no CREATE, even for an unmarked sample table.
    QVERIFY(!FixScript(result, lt, ld, false).contains(QLatin1String("CREATE")));
    // A table whose only column is RNo.
    QList<TableRow> onlyT = tables({"R"});
    // One blank, unmarked result row is passed because an empty result gives no script at all. The
    // column rno is recognised in lower case and written as RNo; being the only column, it is
    // followed directly by the constraint.
    QCOMPARE(FixScript({ResultRow{QStringList(ResultCols, QString()), false}}, onlyT, fields({"R|rno|int|4"}), true),
             QStringLiteral("CREATE TABLE R ( RNo int IDENTITY (1, 1) NOT NULL , ") + kCrLf
                 + QStringLiteral(" CONSTRAINT [R_PK] PRIMARY KEY ([RNo]))") + kCrLf + QStringLiteral("GO") + kCrLf
                 + kCrLf);
    // An empty list gives nothing.
    QCOMPARE(FixScript({}, onlyT, fields({"R|rno|int|4"}), true), QString());
}

// ---- the form ---------------------------------------------------------------------------

QString TestCompDb::sampleFile()
{
    // Returns the connection text, or an empty string when the file could not be opened or filled;
    // callers check for that before using it.
    const QString text = TestDb::sqliteConnText(m_env->filePath(QStringLiteral("sample.db")));
    DbConnection c;
    c.setConnectionString(text);
    if (!c.open() || !makeSampleTables(c))
        return QString();
    // Closed here so that the form opens the finished file through a connection of its own.
    c.close();
    return text;
}

fmCompDB* TestCompDb::showForm(const QStringList& replyRows, const QString& table, const QStringList& tableList)
{
    // The reply grid lives only during this call, so ShowForm has to take over the fields it needs
    // before it returns.
    GridModel reply;
    // Five columns leave room for one more than the form reads; rows with four pieces fill only
    // the first four.
    reply.setCols(5);
    reply.setFixedRows(1);
    reply.setRows(0);
    for (const QString& r : replyRows)
        reply.addRow(r.split(QLatin1Char('|')));
    // The shared instance is shown again each time, so a second call within a test replaces the
    // reply but keeps the connection text typed before.
    fmCompDB* form = fmCompDB::instance();
    form->ShowForm(reply, table, tableList, QStringLiteral("Corp-Store"), QStringLiteral("0001"));
    return form;
}

void TestCompDb::formConnects()
{
    const QString sample = sampleFile();
    QVERIFY(!sample.isEmpty());
    // The reply differs from the sample on purpose: RNO only in letter case, remark in size (40
    // against 50), and Other is a table the sample lacks. CustData's remaining sample columns are
    // missing from it.
    fmCompDB* form = showForm(
        {"Table|Field|Type|Size|Extra", "CustData|RNO|int|4|x", "CustData|remark|nvarchar|40|x", "Other|X|int|4|x"},
        QString(), {"CustData", "Other"});
    QCOMPARE(m_ui->count("fmCompDB"), 1);
    QCOMPARE(form->windowTitle(), QStringLiteral("Corp-Store"));
    // Three fields from four rows: the caption row is not taken for a field.
    QCOMPARE(form->remoteFields().size(), 3);
    QCOMPARE(form->remoteFields().at(1).key, QStringLiteral("CUSTDATA-REMARK"));
    QCOMPARE(form->remoteTables().size(), 2);

    // A text of blanks only is treated like an empty one: the form asks for a text and does not
    // try to connect.
    form->setCntStr(QStringLiteral("  "));
    form->cmdOK->click();
    QCOMPARE(form->elaMsg->caption(), QStringLiteral("請指定連線字串"));

    form->setCntStr(sample);
    form->cmdOK->click();
    QCOMPARE(form->elaMsg->caption(), QStringLiteral("完成比對"));
    QVERIFY(form->sampleConnection() && form->sampleConnection()->isOpen());
    // Odd has neither a type nor a known length, so it shows size 0 and no FIX. RNO matches RNo
    // and leaves no row. Each row shows the names as its own side spells them: remark comes from
    // the store, Amt from the sample.
    QCOMPARE(texts(form->result()),
             QStringList({
                 "樣本無此Table|Other||||||",
                 "|||||||",
                 "遠端無此Table|Zeta||||||",
                 "|||||||",
                 "遠端無此Field|CustData|Amt||numeric(10,0)||9|CustData-Amt|FIX",
                 "遠端無此Field|CustData|Code||nchar||5|CustData-Code|FIX",
                 "遠端無此Field|CustData|Odd||||0|CustData-Odd",
                 "遠端無此Field|CustData|Price||decimal(18,2)||9|CustData-Price|FIX",
                 "資料長度不同|CustData|remark|nvarchar|nvarchar|40|50|CustData-remark|FIX",
             }));
    const GridModel& g = *form->fgResult->grid();
    // One caption row and the nine result rows above, so result row n stands in grid row n when
    // counted from 1.
    QCOMPARE(g.rows(), 10);
    QCOMPARE(g.cols(), 8);
    QCOMPARE(g.fixedCols(), 3);
    QCOMPARE(g.textMatrix(0, 0), QStringLiteral("差異類型"));
    QCOMPARE(g.textMatrix(0, 7), QStringLiteral("KEY"));
    QVERIFY(g.colHidden(ColKey));
    QCOMPARE(g.fixedAlignment(0), int(GridModel::AlignCenter));
    QCOMPARE(g.colAlignment(ColTable), int(GridModel::AlignLeft));
    QCOMPARE(g.colAlignment(ColRSize), int(GridModel::AlignRight));
    QCOMPARE(g.colAlignment(ColLSize), int(GridModel::AlignRight));
    QCOMPARE(g.textMatrix(9, ColField), QStringLiteral("remark"));
    QCOMPARE(g.textMatrix(1, ColField), QString()); // empty cells stay empty
    // The row data carries the script mark: grid row 9 is the size difference of remark, marked,
    // and row 7 is Odd, which is not.
    QCOMPARE(g.rowData(9), 1);
    QCOMPARE(g.rowData(7), 0);
    QCOMPARE(g.row(), 0);

    // One table the sample lacks: the timed message, no comparison.
    m_ui->requests.clear();
    form = showForm({"Table|Field|Type|Size", "NOPE|A|int|4"}, QStringLiteral("NOPE"), {"NOPE"});
    // No connection text is set again, so this click uses the one left in the box from the showing
    // before.
    form->cmdOK->click();
    QCOMPARE(m_ui->notices(), QStringList({QStringLiteral("樣本資料庫內沒有NOPE")}));
    // The new showing has dropped the first comparison; a sample without the table must not leave
    // those old rows on view.
    QVERIFY(form->result().isEmpty());
    // One table it has, named in another letter case: matched without
    // regard to case, as SQL Server's catalogue does.
    form = showForm({"Table|Field|Type|Size", "ZETA|rno|int|4"}, QStringLiteral("zeta"), {"Zeta", "CustData"});
    form->cmdOK->click();
    // Only the sample's Name is missing, as rno pairs with RNo. No table rows appear for CustData,
    // because one table was asked for.
    QCOMPARE(texts(form->result()), QStringList({"遠端無此Field|Zeta|Name||varchar||20|Zeta-Name|FIX"}));
}

void TestCompDb::formKeepsResultOnFailedConnect()
{
    const QString sample = sampleFile();
    QVERIFY(!sample.isEmpty());
    fmCompDB* form = showForm({"Table|Field|Type|Size", "CustData|RNo|int|4"}, QString(), {"CustData"});
    form->setCntStr(sample);
    form->cmdOK->click();
    const QStringList before = texts(form->result());
    QVERIFY(!before.isEmpty());
    // Remembered to check at the end that the form still holds this very connection and not a
    // reopened one.
    DbConnection* compared = form->sampleConnection();

    // Samples that cannot be opened: a file in a folder that is not there,
    // a file that is not there (by path or by URI) and an empty file, which
    // holds no database. Nothing is made or written, and the sample read
    // before stays.
    const QString missing = m_env->filePath(QStringLiteral("x.db"));
    const QString emptyFile = m_env->filePath(QStringLiteral("zero.db"));
    {
        // The block closes the file, which leaves it on disk with a length of 0 bytes before the
        // form tries it.
        QFile zero(emptyFile);
        QVERIFY(zero.open(QIODevice::WriteOnly));
    }
    for (const QString& cannot :
         {QStringLiteral("Provider=SQLite3;Data Source=") + m_env->filePath(QStringLiteral("missing/folder/x.db")),
          TestDb::sqliteConnText(missing), QStringLiteral("Provider=SQLite3;Data Source=file:") + missing,
          TestDb::sqliteConnText(emptyFile)}) {
        form->setCntStr(cannot);
        // The caption is cleared before each attempt, so a 連線失敗 left by the previous text cannot
        // pass for this one.
        form->elaMsg->setCaption(QString());
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        QVERIFY2(form->elaMsg->caption() == QStringLiteral("連線失敗"), qPrintable(cannot));
    }
    // A failed connect speaks through the panel alone, without a timed message.
    QCOMPARE(m_ui->notices(), QStringList());
    // SQLite by default creates a missing file when it opens one, so the form has to prevent that;
    // a mistyped path must leave no new file behind.
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(QFileInfo(emptyFile).size(), 0);
    const QString empty = TestDb::sqliteConnText(m_env->filePath(QStringLiteral("empty.db")));
    {
        // A view makes the file a real database that still has no table. This sample opens and is
        // then turned down for its content, unlike the four above that do not open.
        DbConnection c;
        c.setConnectionString(empty);
        QVERIFY(c.open());
        QVERIFY(c.execute(QStringLiteral("CREATE VIEW v AS SELECT 1 AS one")));
    }
    form->setCntStr(empty);
    form->cmdOK->click();
    QCOMPARE(m_ui->notices(), QStringList({QStringLiteral("樣本資料庫內沒有Table")}));

    QCOMPARE(texts(form->result()), before);
    // CustData and Zeta, the tables of the first sample, are still held.
    QCOMPARE(form->localTables().size(), 2);
    QCOMPARE(form->sampleConnection(), compared);
    // The script is built from the kept result and the kept sample lists, so it must start with
    // the table Zeta that only the first sample has.
    form->cmdFixed->click();
    QVERIFY(form->mBufferSQL.startsWith(QLatin1String("CREATE TABLE Zeta ( RNo int IDENTITY (1, 1) NOT NULL , ")));
}

void TestCompDb::formSetupDialog()
{
    fmCompDB* form = showForm({"Table|Field|Type|Size"}, QString(), {});
    // Cancelled on an empty box: the pieces alone, and the connect fails.
    form->setCntStr(QString());
    // No action is set for fmSampleConn yet, so the dialog counts as cancelled. The form still
    // completes the text in the box and tries to connect with it.
    form->cmdBuiltCntStr->click();
    QCOMPARE(m_ui->count("fmSampleConn"), 1);
    QCOMPARE(form->CntStr(), QStringLiteral(";Password=;"));
    QCOMPARE(form->elaMsg->caption(), QStringLiteral("連線失敗"));
    // A text with a password gets at most ";"; the box never shows the password.
    form->setCntStr(QStringLiteral("Data Source=nowhere;Password=s3cret"));
    form->cmdBuiltCntStr->click();
    // The text already names a Password, so only the closing ";" is added.
    QCOMPARE(form->CntStr(), QStringLiteral("Data Source=nowhere;Password=s3cret;"));
    QVERIFY(!form->txtCntStr->toPlainText().contains(QLatin1String("s3cret")));
    QCOMPARE(form->txtCntStr->toPlainText(), MaskConnText(form->CntStr()));
    // An edit of the box keeps the password it does not show.
    form->txtCntStr->setPlainText(
        form->txtCntStr->toPlainText().replace(QLatin1String("nowhere"), QLatin1String("here")));
    // The box held the masked text, and CntStr() put the real password back after the server name
    // was edited.
    QCOMPARE(form->CntStr(), QStringLiteral("Data Source=here;Password=s3cret;"));

    // The setup's text replaces the box's, and the connect follows.
    const QString sample = sampleFile();
    // From here on the setup answers as confirmed and hands back the sample's text under the key
    // "text", which the form reads from the answer.
    m_ui->actions.insert(QStringLiteral("fmSampleConn"), [sample](const UiRequest&) {
        return UiAnswer{true, {{QStringLiteral("text"), sample}}};
    });
    form->cmdBuiltCntStr->click();
    // The empty Password piece is added to the setup's text as well, and the comparison that
    // follows shows that the sample opens in spite of it.
    QCOMPARE(form->CntStr(), sample + QStringLiteral(";Password=;"));
    QCOMPARE(form->elaMsg->caption(), QStringLiteral("完成比對"));

    // The setup dialog itself, offscreen.
    fmSampleConn dialog;
    QCOMPARE(dialog.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.txtPort->text(), QStringLiteral("1433"));
    // The combo index is the SampleKind value, so the order of the entries must follow the enum.
    // Changing the kind also replaces the default port, 1433 by 5432.
    dialog.cboKind->setCurrentIndex(int(SampleKind::PostgreSql));
    QCOMPARE(dialog.txtPort->text(), QStringLiteral("5432"));
    dialog.txtServer->setText(QStringLiteral("db1"));
    dialog.txtDatabase->setText(QStringLiteral("sample"));
    dialog.txtUser->setText(QStringLiteral("u"));
    dialog.txtPassword->setText(QStringLiteral("p"));
    QCOMPARE(dialog.connText(),
             QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=db1;PORT=5432;DATABASE=sample;UID=u;PWD=p"));
    // For a file only the database box counts: the server, port, user and password entered above
    // stay out of the text.
    dialog.cboKind->setCurrentIndex(int(SampleKind::SqliteFile));
    QVERIFY(!dialog.txtServer->isEnabled());
    QCOMPARE(dialog.connText(), QStringLiteral("Provider=SQLite3;Data Source=sample"));
}

void TestCompDb::formFixed()
{
    fmCompDB* form = showForm({"Table|Field|Type|Size"}, QString(), {});
    // Without a comparison there is no result, and the button leaves the script empty.
    form->cmdFixed->click();
    QCOMPARE(form->mBufferSQL, QString());

    const QString sample = sampleFile();
    // Remark agrees with the sample at 50, and Amt is int against numeric(10,0). Code, Odd, Price,
    // RNo and the table Zeta are missing on the store.
    form = showForm({"Table|Field|Type|Size", "CustData|Amt|int|4", "CustData|Remark|nvarchar|50"}, QString(),
                    {"CustData"});
    form->setCntStr(sample);
    form->cmdOK->click();
    form->cmdFixed->click();
    // Zeta is created first, then CustData is altered in key order. Odd is left out for want of a
    // type. RNo becomes an identity column only in a CREATE; added to an existing table it is a
    // plain int null.
    QCOMPARE(form->mBufferSQL,
             QStringLiteral("CREATE TABLE Zeta ( RNo int IDENTITY (1, 1) NOT NULL , \r\nName varchar (20)  Null , \r\n"
                            " CONSTRAINT [Zeta_PK] PRIMARY KEY ([RNo]))\r\nGO\r\n\r\n"
                            "ALTER table CustData Alter Column  [Amt] numeric(10,0) null \r\nGO\r\n"
                            "ALTER table CustData Add  [Code] nchar(5) null \r\nGO\r\n"
                            "ALTER table CustData Add  [Price] decimal(18,2) null \r\nGO\r\n"
                            "ALTER table CustData Add  [RNo] int null \r\nGO\r\n"));
    // The next showing starts without a script.
    form = showForm({"Table|Field|Type|Size"}, QString(), {});
    // The script must be cleared on each showing, because whoever opened the form takes a filled
    // mBufferSQL as text to insert.
    QCOMPARE(form->mBufferSQL, QString());
}

void TestCompDb::formPrint()
{
    frmPrint* preview = frmPrint::instance();
    // The shared preview is filled with another report first, so that leftovers in it would show
    // up in the checks below.
    preview->ResetPage(2);
    preview->AddFGLine(QStringLiteral("an earlier#report;"));
    fmCompDB* form = showForm({"Table|Field|Type|Size"}, QString(), {});
    // With no result rows the button does not bring up the preview.
    form->cmdPrint->click();
    QCOMPARE(m_ui->count("frmPrint"), 0);

    const QString sample = sampleFile();
    // Gone is listed by the store only and Zeta by the sample only, Amt differs in type and Remark
    // in size, so both table sections and both kinds of field difference are printed.
    form = showForm({"Table|Field|Type|Size", "CustData|Remark|nvarchar|40", "CustData|Amt|int|4"}, QString(),
                    {"CustData", "Gone"});
    form->setCntStr(sample);
    form->cmdOK->click();
    form->cmdPrint->click();
    QCOMPARE(m_ui->count("frmPrint"), 1);
    QCOMPARE(form->elaMsg->caption(), QStringLiteral("列印完成"));
    QCOMPARE(preview->fvHeader, QStringLiteral("資料庫差異比較表"));
    QCOMPARE(preview->fvProgID, gAppName + QStringLiteral("(B)"));
    // The two-column line of the earlier report is gone.
    QCOMPARE(preview->mirror()->rows(), 0);
    QVERIFY(!preview->cmdSaveDoc->isVisibleTo(preview));

    const QStringList page = preview->vsp->pageTexts(1);
    const QString all = page.join(QLatin1Char('\n'));
    QVERIFY2(page.contains(QStringLiteral("比較對象：Corp-Store(0001)")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("樣本來源：")));
    for (const QString& title : ReportTitles())
        QVERIFY2(page.contains(title), qPrintable(title));
    for (const char* cell : {"樣本無此Table", "Gone", "遠端無此Table", "Zeta", "資料類型不同", "資料長度不同", "Remark",
                             "numeric(10,0)", "40", "50"})
        QVERIFY2(page.contains(QString::fromUtf8(cell)), cell);
    for (const ResultRow& r : form->result())
        if (!r.cells.at(ColKey).isEmpty())
            QVERIFY2(!all.contains(r.cells.at(ColKey)), qPrintable(r.cells.at(ColKey)));
}

void TestCompDb::popupHandsOver()
{
    QWidget window;
    auto* grid = new FlexGrid(&window);
    auto* box = new SqlCommandBox(&window);
    ResultGridMenu menu(grid, box, &window);
    // The menu asks for table names, caption and system code through these callbacks when the
    // comparison is opened, so it needs no knowledge of the window around it.
    menu.tableNames = [] { return QStringList{QStringLiteral("T")}; };
    menu.formCaption = [] { return QStringLiteral("Corp-Store"); };
    menu.systemCode = [] { return QStringLiteral("AB  "); };
    GridModel& g = *grid->grid();
    g.setCols(4);
    g.setRows(2);
    g.setFixedRows(1);
    g.setTextMatrix(1, 0, QStringLiteral("T"));
    g.setTextMatrix(1, 1, QStringLiteral("F"));
    box->setText(QStringLiteral("old"));

    // The grid's tag tells which query filled it. A select's result does not open the comparison,
    // even though a table name can be read from the tag.
    g.setTag(QStringLiteral("HAVETYPE_T"));
    menu.pupCompDB->trigger();
    QCOMPARE(m_ui->count("fmCompDB"), 0);

    const QString script = QStringLiteral("ALTER table T Add  [F] int null \r\nGO\r\n");
    QStringList seen;
    // Runs in place of the user while the form is shown: it notes what the form was given, then
    // leaves a script in mBufferSQL as the 修正 button would. seen is captured by reference and
    // outlives both triggers.
    m_ui->actions.insert(QStringLiteral("fmCompDB"), [script, &seen](const UiRequest&) {
        fmCompDB* form = fmCompDB::instance();
        // What the form holds while it is shown.
        seen << form->mvCompTable << form->mvCompAPID << form->windowTitle()
             << QString::number(form->remoteFields().size());
        form->mBufferSQL = script;
        return UiAnswer{true, {}};
    });
    g.setTag(QStringLiteral("SCHEMA_T"));
    menu.pupCompDB->trigger();
    QCOMPARE(m_ui->count("fmCompDB"), 1);
    // The table comes from the tag SCHEMA_T, the system code keeps its trailing blanks, and the
    // grid's one data row arrives as one field.
    QCOMPARE(seen, QStringList({"T", "AB  ", "Corp-Store", "1"}));
    // The script goes in front of the text already in the box, with nothing selected and the
    // cursor at the very start.
    QCOMPARE(box->text(), script + QStringLiteral("old"));
    QVERIFY(!box->textCursor().hasSelection());
    QCOMPARE(box->textCursor().position(), 0);

    // Left with 離開: nothing changes.
    m_ui->actions.remove(QStringLiteral("fmCompDB"));
    g.setTag(QStringLiteral("SCHEMA"));
    menu.pupCompDB->trigger();
    QCOMPARE(m_ui->count("fmCompDB"), 2);
    // A bare SCHEMA tag means all tables, so no table name is left over from the previous showing.
    QCOMPARE(fmCompDB::instance()->mvCompTable, QString());
    // Had the old script stayed in mBufferSQL, it would now stand in the box twice.
    QCOMPARE(box->text(), script + QStringLiteral("old"));
}

QTEST_MAIN(TestCompDb)
#include "tst_compdb.moc"
