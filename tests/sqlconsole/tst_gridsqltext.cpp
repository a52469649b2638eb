// The texts of the result grid's tools: numbers, copy, sum, table script,
// record statements and column statements, byte for byte.
#include "sqlconsole/GridSqlText.h"

#include <QTest>

// Calls the free functions that turn grid text into numbers, amounts and SQL text, and compares
// what comes back with exact strings, down to blanks and line ends. A slot ending in _data fills a
// table of named rows, and QtTest runs the slot of the same name without that ending once per row,
// where QFETCH finds the columns by name and type. Slots without such a table hold their cases in
// their own bodies. No fixture or member is shared, so the slots can run in any order.
class TestGridSqlText : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void typedNumber_data();
    void typedNumber();
    void numericCheck_data();
    void numericCheck();
    void amount_data();
    void amount();
    void amountRange();
    void copyValue_data();
    void copyValue();
    void tableScript();
    void tableScriptOtherTags_data();
    void tableScriptOtherTags();
    void insertStatement();
    void insertEmptyValues_data();
    void insertEmptyValues();
    void insertWithoutFields();
    void updateStatement_data();
    void updateStatement();
    void splitTypeText_data();
    void splitTypeText();
    void columnStatement_data();
    void columnStatement();
};

// The number is read from the front of the text: blanks are dropped wherever they stand, reading
// ends at the first character that does not fit, and no digits at all gives "0". The result is
// also written plainly, without leading zeros, trailing decimal zeros or an exponent.
void TestGridSqlText::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("whole") << "12" << "12";
    QTest::newRow("blanks anywhere") << " 1 2 " << "12";
    QTest::newRow("decimal") << "2.5" << "2.5";
    QTest::newRow("trailing word") << "12abc" << "12";
    // The comma ends the number here, so "1,000" is 1. TypedNumberText drops the comma instead,
    // and the two must not be swapped.
    QTest::newRow("comma ends") << "1,000" << "1";
    QTest::newRow("word") << "abc" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("negative") << "-2.50" << "-2.5";
    QTest::newRow("point first") << ".05" << "0.05";
    QTest::newRow("leading zeros") << "007" << "7";
    // The point moves three places: 1.5E3 becomes 1500. An "e" with no digits after it is cut off,
    // as the next row shows.
    QTest::newRow("exponent") << "1.5E3" << "1500";
    QTest::newRow("exponent without digits") << "12e" << "12";
    QTest::newRow("second point ends") << "1.2.3" << "1.2";
    QTest::newRow("negative zero") << "-0" << "0";
    // Twenty digits are more than a qint64 (at most 9223372036854775807) or the precision of a
    // double can hold, so the digits cannot go through either of them.
    QTest::newRow("long digits kept") << "12345678901234567890" << "12345678901234567890";
}

void TestGridSqlText::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(LeadingNumberText(text), plain);
}

// Grouping commas are removed before the number is read: "1,234.5" gives 1234.5, where
// LeadingNumberText would stop at 1.
void TestGridSqlText::typedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("grouping dropped") << "1,234" << "1234";
    QTest::newRow("grouping and decimals") << "1,234.5" << "1234.5";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("negative") << "-5" << "-5";
}

void TestGridSqlText::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(TypedNumberText(text), plain);
}

// The whole text has to be a number, not just its front: "12a" fails although LeadingNumberText
// would read 12 from it. A comma is accepted after a digit but not in first place, and an empty
// text is not numeric.
void TestGridSqlText::numericCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("whole") << "50" << true;
    QTest::newRow("negative") << "-5" << true;
    QTest::newRow("decimals") << "2.5" << true;
    QTest::newRow("grouping") << "1,234" << true;
    QTest::newRow("blanks around") << " 12 " << true;
    QTest::newRow("exponent") << "1E3" << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("number then letters") << "12a" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("leading comma") << ",12" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGridSqlText::numericCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumericText(text), numeric);
}

// Amounts are qint64 counts of ten-thousandths, so four decimal places are exact and anything
// finer is rounded, with an exact half going to the even neighbour.
void TestGridSqlText::amount_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("total");
    // A word and an empty cell count as 0 and do not fail the sum: 10 + 2.5 + 0 + 0 = 12.5.
    QTest::newRow("numbers, word, nothing") << QStringList{"10", "2.5", "abc", ""} << "12.5";
    QTest::newRow("grouping counts the first group") << QStringList{"1,000"} << "1";
    // 0.00005 is half a unit, between 0 and 1, and goes to the even 0. In the next row 0.00015 is
    // one and a half units and goes to the even 2, which reads 0.0002.
    QTest::newRow("half below the fourth place to even (down)") << QStringList{"0.00005"} << "0";
    QTest::newRow("half below the fourth place to even (up)") << QStringList{"0.00015"} << "0.0002";
    QTest::newRow("above half") << QStringList{"0.000051"} << "0.0001";
    QTest::newRow("negative") << QStringList{"-3", "1.25"} << "-1.75";
    // In units this is 1000 + 2000 = 3000, written as 0.3 with the trailing zeros dropped.
    QTest::newRow("no floating point drift") << QStringList{"0.1", "0.2"} << "0.3";
    // This is the largest qint64, 9223372036854775807, read as ten-thousandths.
    QTest::newRow("largest") << QStringList{"922337203685477.5807"} << "922337203685477.5807";
}

void TestGridSqlText::amount()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, total);
    qint64 sum = 0;
    for (const QString& c : cells) {
        // Reading and adding both report a value out of range through their result, so each step
        // is verified before the total is compared.
        qint64 a = 0;
        QVERIFY(AmountOf(c, &a));
        QVERIFY(AddAmount(sum, a));
    }
    QCOMPARE(AmountText(sum, QLatin1Char('.')), total);
    QCOMPARE(SumMessage(sum, QLatin1Char('.')), QStringLiteral("加總結果：") + total);
}

// Both ends of the amount range, and the decimal separator that the caller passes in.
void TestGridSqlText::amountRange()
{
    qint64 a = 0;
    // One ten-thousandth above the largest amount is refused. The negative side reaches one unit
    // further, so the same digits with a minus sign are accepted below.
    QVERIFY(!AmountOf(QStringLiteral("922337203685477.5808"), &a));
    QVERIFY(!AmountOf(QStringLiteral("1E20"), &a));
    QVERIFY(AmountOf(QStringLiteral("-922337203685477.5808"), &a));
    qint64 total = 0;
    QVERIFY(AmountOf(QStringLiteral("900000000000000"), &a));
    QVERIFY(AddAmount(total, a));
    // 900000000000000 is 9 * 10^18 units. Twice that passes the limit of about 9.22 * 10^18, so
    // the second addition is refused and the total must keep its value from before it.
    QVERIFY(!AddAmount(total, a));
    QCOMPARE(AmountText(total, QLatin1Char(',')), QStringLiteral("900000000000000"));
    QVERIFY(AmountOf(QStringLiteral("0.5"), &a));
    QCOMPARE(AmountText(a, QLatin1Char(',')), QStringLiteral("0,5"));
}

// The type letter decides how a cell is quoted, and for dates the login tag decides the delimiter.
// A tag of "SQL5.2" still counts as SQL here, unlike the dbType in insertEmptyValues.
void TestGridSqlText::copyValue_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("loginTag");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");
    QTest::newRow("date, SQL store") << "D" << "SQL5.2" << " 2024/05/01 " << "'2024/05/01'";
    // Between # signs the blanks of the cell stay, while the quoted form for SQL trims them.
    QTest::newRow("date, no login tag") << "D" << "" << " 2024/05/01 " << "# 2024/05/01 #";
    QTest::newRow("date, other store") << "D" << "MDB" << "2024/05/01" << "#2024/05/01#";
    // Trailing blanks go and the inner quote is doubled, so the literal does not end early at the
    // apostrophe.
    QTest::newRow("text") << "C" << "" << "O'Neil " << "'O''Neil'";
    QTest::newRow("number") << "N" << "SQL" << " 12 " << " 12 ";
    QTest::newRow("no letter") << "" << "SQL" << "O'Neil" << "O'Neil";
}

void TestGridSqlText::copyValue()
{
    QFETCH(QString, letter);
    QFETCH(QString, loginTag);
    QFETCH(QString, cell);
    QFETCH(QString, value);
    QCOMPARE(CopyValue(letter, loginTag, cell), value);
    // The condition takes a value that is already quoted and puts only the column in front. Its
    // leading blank lets it follow a word such as WHERE directly.
    QCOMPARE(CopyCondition(QStringLiteral("Qty"), value), QStringLiteral(" Qty = ") + value);
}

// The key column is written by the script itself, so the listed "rno" must not appear a second
// time, whatever its case. Character types get their length, with 0 for an empty one; the length 4
// of an int is left out.
void TestGridSqlText::tableScript()
{
    const QList<SchemaColumn> cols{{"rno", "int", "4"}, {"Name", "nvarchar", "50"}, {"Code", "CHAR", ""},
                                   {"Qty", "int", "4"}};
    const QString expected = QStringLiteral("CREATE TABLE T ( RNo int IDENTITY (1, 1) NOT NULL , \r\n"
                                            " Name nvarchar (50)  Null , \r\n"
                                            " Code CHAR (0)  Null , \r\n"
                                            " Qty int Null , \r\n"
                                            " CONSTRAINT [T_PK] PRIMARY KEY ([RNo]))\r\n"
                                            "GO\r\n"
                                            "\r\n");
    QCOMPARE(TableScript(QStringLiteral("SCHEMA_T"), cols), expected);
    // With no columns listed, the key column and its constraint still make a full statement.
    QCOMPARE(TableScript(QStringLiteral("SCHEMA_T"), {}),
             QStringLiteral("CREATE TABLE T ( RNo int IDENTITY (1, 1) NOT NULL , \r\n"
                            " CONSTRAINT [T_PK] PRIMARY KEY ([RNo]))\r\nGO\r\n\r\n"));
}

// A script needs the tag "SCHEMA_" followed by a table name. "SCHEMA" has no name and "SCHEMAX_T"
// lacks the underscore in its place, so both give an empty text.
void TestGridSqlText::tableScriptOtherTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("plain SCHEMA") << "SCHEMA";
    QTest::newRow("select reply") << "HAVETYPE_T";
    QTest::newRow("select without types") << "_T";
    QTest::newRow("empty") << "";
    QTest::newRow("longer word") << "SCHEMAX_T";
}

void TestGridSqlText::tableScriptOtherTags()
{
    QFETCH(QString, tag);
    QCOMPARE(TableScript(tag, {{"Name", "int", ""}}), QString());
}

// FILEDATE is written as GetDate() whatever value it carries, and UPDDATE is left out of an
// insert.
void TestGridSqlText::insertStatement()
{
    const QList<RecordField> fields{{"CustName", "ABC", "C", ""},
                                    {"Qty", "5", "N", ""},
                                    {"FILEDATE", "2024/01/01", "D", "2024/01/01"},
                                    {"UPDDATE", "2024/01/02", "D", "2024/01/02"}};
    QCOMPARE(InsertStatement(QStringLiteral("T"), fields, QStringLiteral("SQL")),
             QStringLiteral("Insert into T (CustName ,Qty ,FILEDATE  ) Values ( 'ABC' ,5 ,GetDate()   ) \r\n"));
}

// What an empty value becomes depends on its letter: 0 for a number, '' for text or no letter. An
// empty date is '' for SQL and ## otherwise.
void TestGridSqlText::insertEmptyValues_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("dbType");
    QTest::addColumn<QString>("literal");
    QTest::newRow("number") << "N" << "SQL" << "0";
    QTest::newRow("text") << "C" << "SQL" << "''";
    QTest::newRow("no letter") << "" << "MDB" << "''";
    QTest::newRow("date, SQL") << "D" << "SQL" << "''";
    QTest::newRow("date, other") << "D" << "MDB" << "##";
    // The type is compared as a whole here, so "SQL5" takes the # form.
    QTest::newRow("date, SQL with version is not SQL") << "D" << "SQL5" << "##";
}

void TestGridSqlText::insertEmptyValues()
{
    QFETCH(QString, letter);
    QFETCH(QString, dbType);
    QFETCH(QString, literal);
    QCOMPARE(InsertStatement(QStringLiteral("T"), {{"F", "", letter, ""}}, dbType),
             QStringLiteral("Insert into T (F  ) Values ( ") + literal + QStringLiteral("  ) \r\n"));
}

void TestGridSqlText::insertWithoutFields()
{
    QCOMPARE(InsertStatement(QStringLiteral("T"), {}, QStringLiteral("SQL")), QString());
    // The update stamp is skipped in any spelling of its case. With no other field nothing is left
    // to insert, and the result is empty instead of a statement with empty lists.
    QCOMPARE(InsertStatement(QStringLiteral("T"), {{"UpdDate", "", "D", ""}}, QStringLiteral("SQL")), QString());
}

// A field is written when its value differs from the earlier one, the fourth member of
// RecordField. UPDDATE is written even when both are equal, and FILEDATE is left out even when
// they differ.
void TestGridSqlText::updateStatement_data()
{
    QTest::addColumn<QList<RecordField>>("fields");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("statement");
    const RecordField changed{"CustName", "XYZ", "C", "ABC"};
    const RecordField same{"Qty", "5", "N", "5"};
    const RecordField stamp{"FILEDATE", "x", "D", "y"};
    const RecordField upd{"UPDDATE", "", "D", ""};
    QTest::newRow("changed field and stamp")
        << QList<RecordField>{changed, same, stamp, upd} << "12"
        << "Update T Set CustName = 'XYZ' ,UPDDATE = GetDate()  Where RNO =  12\r\n";
    QTest::newRow("only the stamp") << QList<RecordField>{same, upd} << "12"
                                    << "Update T Set UPDDATE = GetDate()  Where RNO =  12\r\n";
    QTest::newRow("nothing changed, no stamp") << QList<RecordField>{same, stamp} << "12" << "";
    // A key of 0 leaves the place after "RNO =" empty, and so does "x1", which has no leading
    // number. The Where itself is still written, so the statement never turns into one without a
    // condition.
    QTest::newRow("key 0") << QList<RecordField>{changed} << "0" << "Update T Set CustName = 'XYZ'  Where RNO =  \r\n";
    QTest::newRow("key not a number") << QList<RecordField>{changed} << "x1"
                                      << "Update T Set CustName = 'XYZ'  Where RNO =  \r\n";
    // The values are compared before trimming: "A " differs from "A" and is written, although the
    // literal is then trimmed to 'A'.
    QTest::newRow("blank counts as a change")
        << QList<RecordField>{{"Name", "A ", "C", "A"}} << "3" << "Update T Set Name = 'A'  Where RNO =  3\r\n";
    // The comma has to go, since inside a Set list it would separate two assignments.
    QTest::newRow("grouped number") << QList<RecordField>{{"Qty", "1,234", "N", "5"}} << "3"
                                    << "Update T Set Qty = 1234  Where RNO =  3\r\n";
    QTest::newRow("stamp named as it stands")
        << QList<RecordField>{{"UpdDate", "", "D", ""}} << "3" << "Update T Set UpdDate = GetDate()  Where RNO =  3\r\n";
}

void TestGridSqlText::updateStatement()
{
    QFETCH(QList<RecordField>, fields);
    QFETCH(QString, key);
    QFETCH(QString, statement);
    QCOMPARE(UpdateStatement(QStringLiteral("T"), fields, key, QStringLiteral("SQL")), statement);
}

// The name ends at the opening parenthesis, and the parts inside are split at the comma and
// trimmed. A parenthesis in first place leaves no name before it, so the text stays whole.
void TestGridSqlText::splitTypeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("scale");
    QTest::newRow("plain") << "int" << "int" << "" << "";
    QTest::newRow("decimal") << "decimal(18,2)" << "decimal" << "18" << "2";
    QTest::newRow("blanks inside") << "decimal( 18 , 2 )" << "decimal" << "18" << "2";
    QTest::newRow("no comma") << "varchar(50)" << "varchar" << "50" << "";
    QTest::newRow("parenthesis first") << "(x)" << "(x)" << "" << "";
    QTest::newRow("open only") << "decimal(" << "decimal" << "" << "";
}

void TestGridSqlText::splitTypeText()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, precision);
    QFETCH(QString, scale);
    const TypeText t = SplitTypeText(text);
    QCOMPARE(t.name, name);
    QCOMPARE(t.precision, precision);
    QCOMPARE(t.scale, scale);
}

// The type picks which numbers are used: length for the character types, precision and scale for
// Decimal, none for Int or an empty type.
void TestGridSqlText::columnStatement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("allowNull");
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("statement");
    QTest::newRow("int") << "Int" << "" << "" << "" << true << true << "ALTER Table T Add  [F] Int Null \r\nGO\r\n";
    QTest::newRow("decimal") << "Decimal" << "" << "18" << "2" << true << false
                             << "ALTER Table T Alter Column  [F] Decimal(18,2) Null \r\nGO\r\n";
    QTest::newRow("nvarchar") << "NVarChar" << "50" << "" << "" << true << true
                              << "ALTER Table T Add  [F] NVarChar(50) Null \r\nGO\r\n";
    QTest::newRow("empty length") << "VarChar" << "" << "" << "" << true << true
                                  << "ALTER Table T Add  [F] VarChar(0) Null \r\nGO\r\n";
    // Without allowNull the word Null is simply absent, together with the blank before the line
    // end; NOT NULL is not written.
    QTest::newRow("not nullable") << "VarChar" << "10" << "" << "" << false << true
                                  << "ALTER Table T Add  [F] VarChar(10)\r\nGO\r\n";
    QTest::newRow("no type") << "" << "10" << "" << "" << false << true << "ALTER Table T Add  [F] \r\nGO\r\n";
    // The numbers are written as they were typed, sign and decimals included; no range is checked
    // at this level.
    QTest::newRow("negative and decimals") << "Decimal" << "" << "-5" << "2.5" << true << true
                                           << "ALTER Table T Add  [F] Decimal(-5,2.5) Null \r\nGO\r\n";
    QTest::newRow("grouped length") << "NVarChar" << "1,000" << "" << "" << true << true
                                    << "ALTER Table T Add  [F] NVarChar(1000) Null \r\nGO\r\n";
}

void TestGridSqlText::columnStatement()
{
    QFETCH(QString, type);
    QFETCH(QString, size);
    QFETCH(QString, precision);
    QFETCH(QString, scale);
    QFETCH(bool, allowNull);
    QFETCH(bool, add);
    QFETCH(QString, statement);
    QCOMPARE(ColumnStatement(QStringLiteral("T"), QStringLiteral("F"), type, size, precision, scale, allowNull, add),
             statement);
}

// This main creates no QApplication, so a slot that needs a widget or the clipboard cannot live in
// this program.
QTEST_GUILESS_MAIN(TestGridSqlText)
#include "tst_gridsqltext.moc"
