// The data page's rules over values: reading data and ticket files, the
// quoting cycle, the literal and name checks, and the statements sent.
#include "app/Cp950.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "remote/DataFile.h"
#include "sqlconsole/DataRows.h"

#include <QTest>

using namespace DataRows;

namespace {
// Checks the functions of DataRows directly, without a window, a store or a network. Most tests
// are pairs: a slot ending in _data fills a table of named columns, and Qt Test runs its partner
// once per row, which fetches the columns by name. The statement test chains functions as an
// upload needs them: a login tag decides how dates are quoted, CellsForStore rewrites the cells,
// and the insert and update builders join them. One test crosses modules: it fills a GridModel,
// lets DataFile turn it into bytes, and feeds those through Cp950 to ParseDataFile, so writer and
// reader are held to the same format.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
}

// Qt Test finds the private slots by name, so a table and its test must keep the same name apart
// from the _data ending. The class has no members, so no test depends on what another left behind.
class TestDataRows : public QObject {
    Q_OBJECT
private slots:
    void splitDataLine_data();
    void splitDataLine();
    void parseDataFile_data();
    void parseDataFile();
    void writtenFileReadsBackWhole_data();
    void writtenFileReadsBackWhole();
    void readLines();
    void ticketFileName_data();
    void ticketFileName();
    void cycleQuote_data();
    void cycleQuote();
    void threeClicksRoundTrip_data();
    void threeClicksRoundTrip();
    void literals_data();
    void literals();
    void names_data();
    void names();
    void statements_data();
    void statements();
    void ticketStatements();
    void ticketErrorRow_data();
    void ticketErrorRow();
};

// Cells keep their quotes as written; splitting only decides which commas separate. In 'it''s,
// ok',3 the doubled quote does not end the text, so the first comma belongs to it and two cells
// come out.
void TestDataRows::splitDataLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("bare") << "1,x,#2023/05/30#" << QStringList{"1", "x", "#2023/05/30#"};
    QTest::newRow("comma in text") << "1,'a,b',2" << QStringList{"1", "'a,b'", "2"};
    QTest::newRow("doubled quote") << "'it''s, ok',3" << QStringList{"'it''s, ok'", "3"};
    // A quote opens a text only as the first character of a cell. Here it stands inside a bare
    // value, so the comma after it still splits.
    QTest::newRow("quote inside bare value") << "O'Brien,5" << QStringList{"O'Brien", "5"};
    QTest::newRow("empty cells") << ",," << QStringList{"", "", ""};
    // An empty line is one empty cell and not an empty list, just as two commas make three cells.
    QTest::newRow("empty line") << "" << QStringList{""};
    // A text that is never closed takes the rest of the line, commas included. Such a line
    // therefore comes out with too few cells.
    QTest::newRow("unclosed text") << "'a,b" << QStringList{"'a,b"};
    // After the closing quote the cell runs on to the next comma, so the b stays with its text
    // instead of being lost or starting a new cell.
    QTest::newRow("text then rest") << "'a'b,c" << QStringList{"'a'b", "c"};
}

void TestDataRows::splitDataLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(SplitDataLine(line), cells);
}

// The numbers in the refused column count from 1 over the whole file, with the marker and the
// header included. A refused row is still expected among the rows, cut or padded to the header's
// width.
void TestDataRows::parseDataFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QList<QStringList>>("rows");
    // The file's lines of the rows refused: for their count of cells, or as
    // lines the reader could not take whole.
    QTest::addColumn<QList<int>>("refused");
    QTest::newRow("plain") << QStringList{"A,B", "1,'x'"} << true << "A,B" << QList<QStringList>{{"1", "'x'"}}
                           << QList<int>{};
    QTest::newRow("marker capitals") << QStringList{"TABLECSV_Cust", "A,B", "1,2"} << true << "A,B"
                                     << QList<QStringList>{{"1", "2"}} << QList<int>{};
    QTest::newRow("marker any case") << QStringList{"tableCsv_x", "A", "1"} << true << "A" << QList<QStringList>{{"1"}}
                                     << QList<int>{};
    QTest::newRow("short line padded") << QStringList{"A,B,C", "1"} << true << "A,B,C"
                                       << QList<QStringList>{{"1", "", ""}} << QList<int>{2};
    QTest::newRow("long line cut") << QStringList{"A", "1,2"} << true << "A" << QList<QStringList>{{"1"}}
                                   << QList<int>{2};
    QTest::newRow("marker counted") << QStringList{"TABLECSV_T", "A,B", "1,2", "3,4,5"} << true << "A,B"
                                    << QList<QStringList>{{"1", "2"}, {"3", "4"}} << QList<int>{4};
    QTest::newRow("comma in text keeps columns") << QStringList{"A,B,C", "'a,b',2,3"} << true << "A,B,C"
                                                 << QList<QStringList>{{"'a,b'", "2", "3"}} << QList<int>{};
    // The writer's mark: a text over lines is one value, whatever its lines
    // hold; any case, blanks around it.
    QTest::newRow("text over two lines") << QStringList{"TABLECSV_;QUOTED", "A,B", "'x", "y',2", "3,'z'"} << true
                                         << "A,B" << QList<QStringList>{{"'x\ny'", "2"}, {"3", "'z'"}} << QList<int>{};
    QTest::newRow("text over lines, a comma on each")
        << QStringList{"tablecsv_;quoted ", "ID,Addr,Qty", u("1,'台北市,中正區"), u("忠孝東路,1號',5"),
                       u("2,'高雄市',6")}
        << true << "ID,Addr,Qty"
        << QList<QStringList>{{"1", u("'台北市,中正區\n忠孝東路,1號'"), "5"}, {"2", u("'高雄市'"), "6"}}
        << QList<int>{};
    QTest::newRow("one column") << QStringList{"TABLECSV_;QUOTED", "A", "'x", "y'", "'z'"} << true << "A"
                                << QList<QStringList>{{"'x\ny'"}, {"'z'"}} << QList<int>{};
    // Without it (or with another marker) no line is joined to another.
    QTest::newRow("no mark: text over two lines")
        << QStringList{"A,B", "'x", "y',2", "3,'z'"} << true << "A,B"
        << QList<QStringList>{{"'x", ""}, {"y'", "2"}, {"3", "'z'"}} << QList<int>{2, 3};
    QTest::newRow("another marker: one column") << QStringList{"TABLECSV_T", "A", "'x", "y'", "'z'"} << true << "A"
                                                << QList<QStringList>{{"'x"}, {"y'"}, {"'z'"}} << QList<int>{3, 4};
    QTest::newRow("no mark: bare values, lines too short to be rows")
        << QStringList{"ID,Note,Qty", "1,'x,5", "2,m", "n,6", "3,y',7", "4,5,8"} << true << "ID,Note,Qty"
        << QList<QStringList>{{"1", "'x,5", ""}, {"2", "m", ""}, {"n", "6", ""}, {"3", "y'", "7"}, {"4", "5", "8"}}
        << QList<int>{2, 3, 4, 5};
    // An earlier version wrote a column without a type bare: a value that
    // starts with a quote and a later one that ends with one hold whole rows
    // between them. Every line is shown, those lines refused.
    QTest::newRow("bare quotes around rows")
        << QStringList{"A,B", "'x,1", "7,8", "y',2", "9,10"} << true << "A,B"
        << QList<QStringList>{{"'x,1", ""}, {"7", "8"}, {"y'", "2"}, {"9", "10"}} << QList<int>{2, 3, 4};
    // The open quote swallows the comma of 'x,1, so that line is a single cell padded to two. A
    // marker without the quoted mark changes the line numbers but still joins nothing.
    QTest::newRow("bare quotes on two rows")
        << QStringList{"TABLECSV_T", "A,B", "'x,1", "y',2", "3,4"} << true << "A,B"
        << QList<QStringList>{{"'x,1", ""}, {"y'", "2"}, {"3", "4"}} << QList<int>{3, 4};
    QTest::newRow("text over lines with a comma") << QStringList{"TABLECSV_;QUOTED", "A,B", "'x", "y,z',2"} << true
                                                  << "A,B" << QList<QStringList>{{"'x\ny,z'", "2"}} << QList<int>{};
    // A header without rows is a valid file with nothing to send, while a file that is empty or
    // has only a marker has no header and fails.
    QTest::newRow("header only") << QStringList{"A,B"} << true << "A,B" << QList<QStringList>{} << QList<int>{};
    QTest::newRow("empty") << QStringList{} << false << "" << QList<QStringList>{} << QList<int>{};
    QTest::newRow("marker only") << QStringList{"TABLECSV_T"} << false << "" << QList<QStringList>{} << QList<int>{};
}

void TestDataRows::parseDataFile()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, ok);
    QFETCH(QString, header);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, refused);
    DataFileRows f;
    // The fields are compared after a failed parse as well, so a false result must leave the
    // header and the rows empty.
    QCOMPARE(ParseDataFile(lines, &f), ok);
    QCOMPARE(f.headerLine, header);
    QCOMPARE(f.rows, rows);
    // The lists rows, lines and problems run in parallel, one entry per row. An empty problem
    // means the row is accepted, so the lists must not be shortened to the refused rows.
    QCOMPARE(f.lines.size(), rows.size());
    QCOMPARE(f.problems.size(), rows.size());
    QList<int> refusedLines;
    for (const QString& why : std::as_const(f.problems)) {
        if (why.isEmpty())
            continue;
        // The message starts with one character, then the line number, then 行. For 第4行 the sign is
        // found at 2, so mid(1, 1) gives 4. Changing the opening words of the message breaks this
        // reading.
        const qsizetype at = why.indexOf(u("行"));
        refusedLines << why.mid(1, at - 1).toInt();
    }
    QCOMPARE(refusedLines, refused);
}

void TestDataRows::writtenFileReadsBackWhole_data()
{
    // The grid's captions; a type per column: "N" number, "C" text, "-" none.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("types");
    QTest::addColumn<QList<QStringList>>("rows");
    // A comma on both sides of a line end: read line by line, the address would yield extra cells
    // on two separate lines, so it comes back only if the quotes are respected across lines.
    const QString addr = u("台北市,中正區\r\n忠孝東路,1號");
    QTest::newRow("text first") << "Addr|ID|Qty"
                                << "CNN" << QList<QStringList>{{addr, "1", "5"}, {u("高雄市"), "2", "6"}};
    QTest::newRow("text in the middle") << "ID|Addr|Qty"
                                        << "NCN" << QList<QStringList>{{"1", addr, "5"}, {"2", u("高雄市"), "6"}};
    QTest::newRow("text last") << "ID|Qty|Addr"
                               << "NNC" << QList<QStringList>{{"1", "5", addr}, {"2", "6", u("高雄市")}};
    QTest::newRow("one column") << "Addr"
                                << "C" << QList<QStringList>{{addr}, {u("甲\r\n乙")}, {"x"}};
    // Nothing tells the writer that this column is text. Written bare, a,b and c,d would be read
    // as two lines of two cells, so the value itself has to bring about the quoting.
    QTest::newRow("one column without a type") << "Note"
                                               << "-" << QList<QStringList>{{"a,b\r\nc,d"}, {"e"}};
    // A note that reads as rows of bare values, in a column without a type.
    QTest::newRow("rows inside a note") << "ID|Note|Qty"
                                        << "N-N"
                                        << QList<QStringList>{{"1", "x,5\r\n2,m\r\nn,6\r\n3,y", "7"}, {"4", "5", "8"}};
    // The line ends inside a value are part of the value: a lone line feed, a lone carriage
    // return, a CR LF pair, a blank line between two others and a cell made of nothing but CR LF
    // must come back unchanged.
    QTest::newRow("line ends") << "A|B"
                               << "C-" << QList<QStringList>{{"a\nb", "c\r\nd"}, {"e\r\n\r\nf", "\r\n"}, {"g\rh", "i"}};
    QTest::newRow("commas") << "A|B|C"
                            << "C--" << QList<QStringList>{{"a,b,c", ",", "1,234"}, {",x,", "y,", ",z"}};
    // Quotes at the start, the end and the middle, a lone quote, and a text that already holds a
    // doubled one. The writer must double both of those again, since it''s left as it is would be
    // read back as it's.
    QTest::newRow("quotes") << "A|B"
                            << "C-"
                            << QList<QStringList>{{"O'Brien,\r\n'q'", "'open"},
                                                  {"it''s", "'x,\r\ny'"},
                                                  {"'", "'a''\r\nb'"},
                                                  {"a'\r\n'b", "'"}};
    // In code page 950 the characters 許, 功 and 蓋 end in the byte of the backslash, which breaks
    // code that works on bytes. The simplified 简 is not in that code page at all, yet it has to
    // survive too.
    QTest::newRow("Chinese") << u("店名|備註") << "C-"
                             << QList<QStringList>{{u("許功蓋\r\n'成功',店"), u("許,\r\n功'")},
                                                   {u("簡體简体"), u("中文")}};
}

// Every file the writer writes, read back by the data page's reader: each
// row whole, no line refused, each value in its own column and meaning the
// cell (a text trimmed, as the writer quotes it).
void TestDataRows::writtenFileReadsBackWhole()
{
    QFETCH(QString, format);
    QFETCH(QString, types);
    QFETCH(QList<QStringList>, rows);
    GridModel g;
    g.setFormatString(format);
    // A column marked "-" is left without a data type, so the writer can go only by the values
    // there.
    for (int c = 0; c < types.size(); ++c) {
        if (types.at(c) == QLatin1Char('N'))
            g.setColDataType(c, adNumeric);
        else if (types.at(c) == QLatin1Char('C'))
            g.setColDataType(c, adVarWChar);
    }
    for (const QStringList& r : rows)
        g.addRow(r);
    // Going through bytes and not through a list of lines puts the encoding and the line ends
    // under test as well.
    const QByteArray bytes = DataFile::Bytes(DataFile::Lines(g, QStringLiteral("#")));

    DataFileRows f;
    QVERIFY(ParseDataFile(Cp950::decodeFile(bytes), &f));
    QCOMPARE(f.header, format.split(QLatin1Char('|')));
    // One empty problem per row: this checks the count of rows and that none was refused in a
    // single comparison.
    QCOMPARE(f.problems, QStringList(rows.size(), QString()));
    QCOMPARE(f.rows.size(), rows.size());
    // Turns a literal back into the cell it stands for: 'it''s' gives it's, and a bare value is
    // returned as it is. The size check keeps a lone quote, which both starts and ends with one,
    // from being taken for an empty text.
    const auto value = [](const QString& literal) {
        if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')) || !literal.endsWith(QLatin1Char('\'')))
            return literal;
        return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& back = f.rows.at(r);
        // Checked before the inner loop, which takes its bounds from the row read back and would
        // otherwise miss lost cells or index past the original ones.
        QCOMPARE(back.size(), rows.at(r).size());
        for (qsizetype c = 0; c < back.size(); ++c) {
            const QString cell = rows.at(r).at(c);
            const QString& read = back.at(c);
            // A column without a type keeps a value as it is, or quotes one
            // that would not come back bare.
            if (types.at(c) == QLatin1Char('C'))
                QCOMPARE(value(read), cell.trimmed());
            else if (types.at(c) == QLatin1Char('-') && read != cell)
                QCOMPARE(value(read), cell);
            else
                QCOMPARE(read, cell);
        }
    }
}

void TestDataRows::readLines()
{
    // Code page 950 and UTF-8 alike; CR LF ends lines; no empty last line.
    QCOMPARE(ReadLines(Cp950::encode(u("A,B\r\n'測試',1\r\n"))), (QStringList{"A,B", u("'測試',1")}));
    QCOMPARE(ReadLines(u("A\r\n'測試'\r\n").toUtf8()), (QStringList{"A", u("'測試'")}));
    // The blank line stays as an empty entry. Dropping it would shift the numbers by which later
    // lines are reported.
    QCOMPARE(ReadLines("A\r\n\r\n1\r\n"), (QStringList{"A", "", "1"}));
    // A lone line feed ends a line too, and a last line without an end is still read.
    QCOMPARE(ReadLines("A\n1"), (QStringList{"A", "1"}));
    // No bytes give no lines, not one empty line; ParseDataFile then fails for want of a header.
    QVERIFY(ReadLines(QByteArray()).isEmpty());
}

// A name counts as a ticket file when .csv, in any case, occurs somewhere after its first
// character. It need not be the ending, so report.CSV.txt counts, and .csv.csv counts because of
// its second one.
void TestDataRows::ticketFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ticket");
    QTest::newRow("csv") << "C:/x/tickets.csv" << true;
    QTest::newRow("capitals") << "T.CSV" << true;
    QTest::newRow("in the middle") << "report.CSV.txt" << true;
    QTest::newRow("txt") << "data.txt" << false;
    QTest::newRow("only at the start") << ".csv" << false;
    QTest::newRow("at the start, a txt") << ".csvdata.txt" << false;
    QTest::newRow("at the start and later") << ".csv.csv" << true;
}

void TestDataRows::ticketFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, ticket);
    QCOMPARE(IsTicketFileName(name), ticket);
}

// The step goes from bare to date to text and back to bare, and the first character tells where a
// cell stands. An empty cell takes the same road, by ## and ''.
void TestDataRows::cycleQuote_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("next");
    QTest::newRow("bare") << "2023/05/30"
                          << "#2023/05/30#";
    QTest::newRow("date") << "#2023/05/30#"
                          << "'2023/05/30'";
    QTest::newRow("text") << "'2023/05/30'"
                          << "2023/05/30";
    QTest::newRow("empty") << ""
                           << "##";
    QTest::newRow("empty date") << "##"
                                << "''";
    QTest::newRow("empty text") << "''"
                                << "";
    // The first character alone makes this a date, and the last one is dropped without being a
    // hash: #abc becomes 'ab'. A single # has nothing left between its ends and becomes an empty
    // text.
    QTest::newRow("open date") << "#abc"
                               << "'ab'";
    QTest::newRow("one hash") << "#"
                              << "''";
    QTest::newRow("one quote") << "'"
                               << "";
}

void TestDataRows::cycleQuote()
{
    QFETCH(QString, cell);
    QFETCH(QString, next);
    QCOMPARE(CycleQuote(cell), next);
}

void TestDataRows::threeClicksRoundTrip_data()
{
    QTest::addColumn<QString>("cell");
    QTest::newRow("bare") << "abc";
    QTest::newRow("date") << "#2023/05/30#";
    QTest::newRow("text") << "'x'";
    QTest::newRow("empty") << "";
}

// For example abc becomes #abc#, then 'abc', then abc again. This holds for cells with both quotes
// in place; #abc would come out as #ab#.
void TestDataRows::threeClicksRoundTrip()
{
    QFETCH(QString, cell);
    QCOMPARE(CycleQuote(CycleQuote(CycleQuote(cell))), cell);
}

// Cells are put into statements as they are written, so a cell must be one complete number, text,
// date or Null, with nothing after it.
void TestDataRows::literals_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("ok");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("negative decimal") << "-1.50" << true;
    QTest::newRow("exponent") << "1e5" << true;
    QTest::newRow("signed fraction and exponent") << "-1.5E-3" << true;
    QTest::newRow("fraction only") << "+.5" << true;
    QTest::newRow("point last") << "5." << true;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("sign alone") << "+" << false;
    QTest::newRow("exponent without digits") << "1e+" << false;
    QTest::newRow("exponent alone") << "e5" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    // These characters count as digits in Unicode, and QChar::isDigit accepts them, so the number
    // check has to compare with 0 to 9 itself.
    QTest::newRow("fullwidth digits") << u("１２") << false;
    QTest::newRow("arabic-indic digits") << u("١٢") << false;
    QTest::newRow("fullwidth after ascii") << u("1２") << false;
    QTest::newRow("text") << "'a''b'" << true;
    QTest::newRow("empty text") << "''" << true;
    QTest::newRow("text with hash") << "'A#1'" << true;
    QTest::newRow("date") << "#2023/05/30 14:05:09#" << true;
    QTest::newRow("empty date") << "##" << true;
    QTest::newRow("null") << "Null" << true;
    QTest::newRow("null lower") << "null" << true;
    QTest::newRow("blanks around") << " 5 " << true;
    // An empty cell is no literal and would leave a gap between two commas of the statement. A
    // missing value has to be spelled Null or ''.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("bare word") << "abc" << false;
    // An inner quote must be doubled. A single one ends the text early, and what follows would be
    // read as part of the statement.
    QTest::newRow("lone quote inside") << "'a'b'" << false;
    QTest::newRow("text then injection") << "'x'); drop table T; --'" << false;
    QTest::newRow("expression") << "1+1" << false;
    QTest::newRow("subquery") << "(select 1)" << false;
    QTest::newRow("function") << "getDate()" << false;
    QTest::newRow("quote in date") << "#2023'#" << false;
    QTest::newRow("two dates") << "#1#,#2#" << false;
    // A month's name is refused between hashes, whereas the PM after a time of day passes.
    QTest::newRow("spelled date") << "#May 30, 2023#" << false;
    QTest::newRow("date with time of day") << "#5/30/2023 2:05:09 PM#" << true;
    QTest::newRow("statement in date") << "#1); delete from T --#" << false;
}

void TestDataRows::literals()
{
    QFETCH(QString, cell);
    QFETCH(bool, ok);
    // An empty problem means accepted. The wording of the messages is left open here.
    QCOMPARE(LiteralProblem(cell).isEmpty(), ok);
}

void TestDataRows::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "TKNo" << true;
    QTest::newRow("underscore") << "_a1" << true;
    QTest::newRow("chinese") << u("品名") << true;
    // Brackets allow a blank inside a name, which is refused without them. Empty brackets and a
    // closing bracket within the name are refused, even a doubled one.
    QTest::newRow("bracketed") << "[Unit Price]" << true;
    QTest::newRow("blanks around") << " A " << true;
    QTest::newRow("digit first") << "1A" << false;
    QTest::newRow("blank inside") << "A B" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("empty brackets") << "[]" << false;
    QTest::newRow("injection") << "A) values (1); drop table T; --" << false;
    QTest::newRow("bracket break") << "[a]]b]" << false;
}

void TestDataRows::names()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QCOMPARE(NameProblem(name).isEmpty(), ok);
    // The name is placed second, so a good first name must not end the check. An empty name turns
    // the header into "A,", which has to fail for its empty second column.
    QCOMPARE(HeaderProblem("A," + name).isEmpty(), ok);
}

void TestDataRows::statements_data()
{
    QTest::addColumn<QString>("loginTag");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");
    const QStringList cells{"1", "'x'", "#2023/05/30#"};
    // With the ACC tag dates keep their hashes; with the SQL tag, or none, they become quoted
    // texts. The expected statements are compared to the last blank, so even spacing changes show
    // up here.
    QTest::newRow("access store") << "ACC5.2" << cells << "insert into T (A,B,C ) values ( 1 ,'x' ,#2023/05/30#  )"
                                  << "Update T Set B = 'x' ,C = #2023/05/30#  Where A = 1";
    QTest::newRow("SQL store") << "SQL5.2" << cells << "insert into T (A,B,C ) values ( 1 ,'x' ,'2023/05/30'  )"
                               << "Update T Set B = 'x' ,C = '2023/05/30'  Where A = 1";
    QTest::newRow("no login tag") << "" << cells << "insert into T (A,B,C ) values ( 1 ,'x' ,'2023/05/30'  )"
                                  << "Update T Set B = 'x' ,C = '2023/05/30'  Where A = 1";
    // A hash inside a text is data. Only a cell that is a date as a whole is rewritten, so 'A#1'
    // goes out untouched.
    QTest::newRow("hash inside text") << "SQL" << QStringList{"'K#1'", "'A#1'", "Null"}
                                      << "insert into T (A,B,C ) values ( 'K#1' ,'A#1' ,Null  )"
                                      << "Update T Set B = 'A#1' ,C = Null  Where A = 'K#1'";
    // The blanks around a date vanish when it is rewritten, while those around a text stay, since
    // that cell is passed on as it is.
    QTest::newRow("blanks around a date") << "SQL" << QStringList{"1", " #2023/05/30 14:05# ", " 'x' "}
                                          << "insert into T (A,B,C ) values ( 1 ,'2023/05/30 14:05' , 'x'   )"
                                          << "Update T Set B = '2023/05/30 14:05' ,C =  'x'   Where A = 1";
    QTest::newRow("empty date") << "SQL" << QStringList{"1", "##", "2"} << "insert into T (A,B,C ) values ( 1 ,'' ,2  )"
                                << "Update T Set B = '' ,C = 2  Where A = 1";
    // The same first cell differs by statement: the insert turns it into a text, but in the update
    // it is the key after Where and keeps its hashes.
    QTest::newRow("date key stays") << "SQL" << QStringList{"#2023/01/01#", "#2023/05/30#", "2"}
                                    << "insert into T (A,B,C ) values ( '2023/01/01' ,'2023/05/30' ,2  )"
                                    << "Update T Set B = '2023/05/30' ,C = 2  Where A = #2023/01/01#";
}

void TestDataRows::statements()
{
    QFETCH(QString, loginTag);
    QFETCH(QStringList, cells);
    QFETCH(QString, insert);
    QFETCH(QString, update);
    const bool asText = QuotesDatesAsText(loginTag);
    // The last argument of CellsForStore tells whether the first cell is a key to be left alone.
    // It is false for an insert, where the first cell is a value like the others.
    QCOMPARE(InsertStatement("T", "A,B,C", CellsForStore(cells, asText, false)), insert);
    QCOMPARE(UpdateStatement("T", {"A", "B", "C"}, CellsForStore(cells, asText, true)), update);
}

void TestDataRows::ticketStatements()
{
    QCOMPARE(DeleteStatement("T"), QString("Delete From T"));
    QCOMPARE(UpdateStatement("T", {"A"}, {"1"}), QString("Update T Set   Where A = 1"));
    QCOMPARE(TicketLookup(" T1 "), QString("Select TKNo, TKDateU   From TK_I  Where TKNo = 'T1'"));
    // The ticket number comes from a file and not from a checked literal, so the lookup adds the
    // quotes itself and doubles those inside.
    QCOMPARE(TicketLookup("O'K"), QString("Select TKNo, TKDateU   From TK_I  Where TKNo = 'O''K'"));
    // The third argument is an expression of the store's own language and goes in without quotes;
    // quoted, it would be stored as the words now().
    QCOMPARE(TicketFix("2024/05/01", "T1", "now()"),
             QString("Update TK_I set   TKDateU = '2024/05/01' , UpdDate =  now() Where TKNo = 'T1'"));
    // Ticket lines follow simpler rules than data lines: at most five cells are kept, and quotes
    // do not protect a comma, so 'b,c' is cut in two.
    QCOMPARE(SplitTicketLine("a,b,c,d,e,f,g"), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(SplitTicketLine("a,'b,c'"), (QStringList{"a", "'b", "c'"}));
}

// A row is in error when the mark equals the ticket exactly and the date of use is empty. Neither
// blanks nor case are evened out, so " T1" and t1 do not match T1.
void TestDataRows::ticketErrorRow_data()
{
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("useDate");
    QTest::addColumn<bool>("error");
    QTest::newRow("held, no date") << "T1"
                                   << "T1"
                                   << "" << true;
    QTest::newRow("held, used") << "T1"
                                << "T1"
                                << "2024/01/01" << false;
    QTest::newRow("not held") << "T1"
                              << "X"
                              << "" << false;
    QTest::newRow("blanks around") << " T1"
                                   << "T1"
                                   << "" << false;
    QTest::newRow("other case") << "t1"
                                << "T1"
                                << "" << false;
}

void TestDataRows::ticketErrorRow()
{
    QFETCH(QString, ticket);
    QFETCH(QString, mark);
    QFETCH(QString, useDate);
    QFETCH(bool, error);
    QCOMPARE(IsTicketErrorRow(ticket, mark, useDate), error);
}

// No widget is created here, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestDataRows)
#include "tst_datarows.moc"
