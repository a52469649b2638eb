// The console's text rules: line cleaning, macro expansion, the update
// keyword and the script's statements and words.
#include "core/Err.h"
#include "sqlconsole/SqlText.h"

#include <QTest>

// Runs the console's text functions over tables of typed input and expected output, with no window
// or server. A slot ending in _data fills the rows, and the slot of the same name then runs once
// per row, fetches the columns and compares the result. Command text goes through CheckSQL, which
// cleans it in place, and scripts through SplitScript, which cuts them into statements cleaned by
// the same rules. Macro rows go through CheckMacro, whose failures also land in the shared Err()
// object, so the failing tests clear that first. The metatype declaration lets a whole SqlMacros
// list stand as a table column.
Q_DECLARE_METATYPE(SqlMacros)

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a test with its table by name alone: checkSql reads the rows of checkSql_data.
    // Renaming one of the two leaves the other without its partner, and QFETCH then finds no data.
    void checkSql_data();
    void checkSql();
    void lineComments_data();
    void lineComments();
    void checkMacro_data();
    void checkMacro();
    void checkMacroLongName_data();
    void checkMacroLongName();
    void checkMacroStopsOnSelfReference_data();
    void checkMacroStopsOnSelfReference();
    void checkMacroSaysWhichLimit_data();
    void checkMacroSaysWhichLimit();
    void updateKeyword();
    void splitScript_data();
    void splitScript();
    void goLines_data();
    void goLines();
    void batchWord_data();
    void batchWord();
};

// A kept line is trimmed and followed by one blank, which is why the expected texts end in a
// blank: "select *" and "from T" give "select * from T ".
void TestSqlText::checkSql_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("two lines") << "select *\r\nfrom T"
                               << "select * from T ";
    QTest::newRow("blanks trimmed") << "  select *  \r\n   from T   \r\n"
                                    << "select * from T ";
    QTest::newRow("comment lines dropped") << "-- all\r\nselect *\r\n  -- why\r\nfrom T"
                                           << "select * from T ";
    QTest::newRow("later -- ends at its line") << "select a -- note\r\nfrom T"
                                               << "select a from T ";
    QTest::newRow("GO lines dropped") << "select 1\r\nGO\r\nselect 2\r\n go \r\nGo"
                                      << "select 1 select 2 ";
    QTest::newRow("GOODS kept") << "update T set\r\nGOODS = 1\r\nGOTO x"
                                << "update T set GOODS = 1 GOTO x ";
    // After GO a separator may carry a whole number and nothing else; "5x" is no number, so the
    // line stays as text.
    QTest::newRow("GO with other text kept") << "GO on\r\nGO 5x"
                                             << "GO on GO 5x ";
    // Lines are cut at CR LF. A lone LF stays where it was inside one line, and a single blank is
    // added at the very end.
    QTest::newRow("lone LF does not split") << "select *\nfrom T"
                                            << "select *\nfrom T ";
    // With no line kept there is no trailing blank either, so callers can test the result for
    // being empty.
    QTest::newRow("only comments and GO") << "-- a\r\nGO\r\n\r\n   \r\ngo"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSqlText::checkSql()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // CheckSQL rewrites its argument, so from here on "in" holds the cleaned text.
    CheckSQL(in);
    QCOMPARE(in, out);
}

// A "--" comment after a statement's text ends at its line, on the command
// path and in the batches alike: the line after it is still sent. What
// looks like a comment inside a quoted text or name, or inside a /* */
// comment, is text and goes as it was written.
void TestSqlText::lineComments_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("comment after the SET")
        << QString::fromUtf8("UPDATE Product SET Price=99 -- 只改一筆\r\nWHERE ProdNo='A001'")
        << "UPDATE Product SET Price=99 WHERE ProdNo='A001' ";
    QTest::newRow("comment with no blank before it") << "select a--x\r\nfrom T"
                                                     << "select a from T ";
    QTest::newRow("-- inside a text") << "update T set a = 'x--y'\r\nwhere k = 1"
                                      << "update T set a = 'x--y' where k = 1 ";
    // At the "--" the text is still open: the doubled quote stands for one quote inside it and
    // does not close it.
    QTest::newRow("doubled quote inside a text") << "update T set a = 'it''s -- no'\r\nwhere k = 1"
                                                 << "update T set a = 'it''s -- no' where k = 1 ";
    QTest::newRow("comment after a text with a doubled quote") << "update T set a = 'it''s' -- yes\r\nwhere k = 1"
                                                               << "update T set a = 'it''s' where k = 1 ";
    // If the quote in "don't" opened a text, the second line would count as quoted and its "--
    // end" would be sent.
    QTest::newRow("a comment's quote opens no text") << "update T set a = 1 -- don't\r\nwhere k = 1 -- end"
                                                     << "update T set a = 1 where k = 1 ";
    // The open quote carries over the CR LF, so "-- three" is still text while "-- four", after
    // the closing quote, is dropped. The line end inside the text becomes a blank like other line
    // ends.
    QTest::newRow("text over two lines") << "update T set a = 'one\r\ntwo -- three' -- four\r\nwhere k = 1"
                                         << "update T set a = 'one two -- three' where k = 1 ";
    // In [e]]--f] the doubled bracket is part of the name. Closing the name at the first ] would
    // turn "--f]" into a comment and lose the rest of the line.
    QTest::newRow("-- inside a quoted name") << "select \"a--b\", [c--d], [e]]--f]\r\nfrom T"
                                             << "select \"a--b\", [c--d], [e]]--f] from T ";
    QTest::newRow("-- inside a block comment") << "update T set a = 1 /* x -- y */\r\nwhere k = 1"
                                               << "update T set a = 1 /* x -- y */ where k = 1 ";
    // Two rules meet here. The middle line starts with "--" and is dropped whole, although it
    // stands inside the block comment; "z -- w" has its dashes later in the line, so there the
    // open block comment protects them.
    QTest::newRow("block comment over lines") << "update T set a = 1 /* x\r\n-- y\r\nz -- w */ where k = 1"
                                              << "update T set a = 1 /* x z -- w */ where k = 1 ";
    QTest::newRow("comment after a block comment") << "update T set a = 1 /* x */ -- y\r\nwhere k = 1"
                                                   << "update T set a = 1 /* x */ where k = 1 ";
    QTest::newRow("comment ends at a lone LF") << "update T set a = 1 -- x\nwhere k = 1"
                                               << "update T set a = 1 \nwhere k = 1 ";
    // Taking out "-- x" would bring the lone CR and the lone LF together as a CR LF that was not
    // in the input. The expected text has a blank in the LF's place.
    QTest::newRow("comment between a lone CR and a lone LF") << "update T set a = 1\r-- x\nwhere k = 1"
                                                             << "update T set a = 1\r where k = 1 ";
    // Block comments nest, as the stores' SQL nests them: the first */ does
    // not end the outer comment, whose quote is no text's start.
    QTest::newRow("comment after a nested block comment") << "UPDATE t SET a=1 /* x /* y */ Amy's */ -- c\r\nWHERE k=1"
                                                          << "UPDATE t SET a=1 /* x /* y */ Amy's */ WHERE k=1 ";
    QTest::newRow("nested block comment over lines") << "update T set a = 1 /* x /* y\r\n*/ -- z */ -- w\r\nwhere k = 1"
                                                     << "update T set a = 1 /* x /* y */ -- z */ where k = 1 ";
}

void TestSqlText::lineComments()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // A copy is cleaned because the script checks below need the input as it was typed.
    QString command = in;
    CheckSQL(command);
    QCOMPARE(command, out);
    // The same input twice must give the same statement twice: no open quote or comment depth may
    // leak from one statement into the next.
    QCOMPARE(SplitScript(in + "\r\nGO\r\n" + in + "\r\nGO"), (QStringList{out, out}));
    QCOMPARE(SplitScript(in + "\r\nGO", true), QStringList{out});
}

// Names are stored in capitals with their brackets. [W] names [K] to test nesting, [E] has an
// empty text, and [UPD] stands for the update keyword that updateKeyword() checks.
static SqlMacros sample()
{
    return {{"[T1]", "SELECT * FROM CUSTDATA"}, {"[W]", "WHERE [K]"}, {"[K]", "RNO = 1"}, {"[LONGNAME]", "X"},
            {"[UPD]", "UPDQJTCPSRV"},           {"[E]", ""}};
}

void TestSqlText::checkMacro_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("name any case") << "[t1] where 1=1"
                                   << "SELECT * FROM CUSTDATA where 1=1";
    QTest::newRow("every occurrence") << "[T1] union [t1]"
                                      << "SELECT * FROM CUSTDATA union SELECT * FROM CUSTDATA";
    QTest::newRow("unknown name unchanged") << "select * from [NOSUCH]"
                                            << "select * from [NOSUCH]";
    QTest::newRow("server names unchanged") << "select [a].[b] from [dbo].[T]"
                                            << "select [a].[b] from [dbo].[T]";
    QTest::newRow("unclosed [ unchanged") << "select [T1 from x"
                                          << "select [T1 from x";
    QTest::newRow("unclosed after a macro") << "[T1] [oops"
                                            << "SELECT * FROM CUSTDATA [oops";
    // The inserted text is itself expanded: [W] gives "WHERE [K]", and [K] then gives "RNO = 1".
    QTest::newRow("macro inside macro") << "[T1] [W]"
                                        << "SELECT * FROM CUSTDATA WHERE RNO = 1";
    // Ten characters are replaced by one. A scan that moved on by the length of the name instead
    // of the inserted text would jump over [T1].
    QTest::newRow("shorter insert skips nothing") << "[LONGNAME][T1]"
                                                  << "XSELECT * FROM CUSTDATA";
    // "[x[T1]" as a whole is no macro name, so the search must try again at the inner bracket and
    // not skip to after the ].
    QTest::newRow("name inside a bracket run") << "[x[T1]"
                                               << "[xSELECT * FROM CUSTDATA";
    // Expansion takes no notice of comments and leaves CR LF alone; dropping comments is
    // CheckSQL's work.
    QTest::newRow("in a comment line too") << "-- [T1]\r\nx"
                                           << "-- SELECT * FROM CUSTDATA\r\nx";
    QTest::newRow("empty macro text") << "[E]select 1"
                                      << "select 1";
    QTest::newRow("no macros") << "select 1"
                               << "select 1";
    QTest::newRow("all blanks") << "   "
                                << "";
    // 80,000 brackets that start no macro surround one that does. The row holds the result exact
    // at a size where repeated work per bracket would show as a slow run.
    QTest::newRow("long bracket run") << QString(40000, '[') + "[T1]" + QString(40000, '[') + "]"
                                      << QString(40000, '[') + "SELECT * FROM CUSTDATA" + QString(40000, '[') + "]";
}

void TestSqlText::checkMacro()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QString error;
    QCOMPARE(CheckMacro(in, sample(), &error), out);
    // Unknown names and unclosed brackets are ordinary text, so they must not set an error.
    QVERIFY(error.isEmpty());
}

// One macro whose name is as long as a line of "[": every "[" is a place a
// name could start, and the one that does start it is found.
void TestSqlText::checkMacroLongName_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    for (int n : {5000, 40000}) {
        const QString run(n, QLatin1Char('['));
        // With its two brackets the macro's name is n characters long. For n = 5000 it holds 4998
        // letters.
        const QString inner(n - 2, QLatin1Char('n'));
        QTest::addRow("%d, no name", n) << n << run + "]" << run + "]";
        // The last bracket of the run opens the name, so n - 1 brackets are left in front: 4999 of
        // them, then LONG.
        QTest::addRow("%d, name after the run", n) << n << run + inner + "]" << QString(n - 1, '[') + "LONG";
        // One letter is missing, so the candidate is n - 1 characters long and the text must come
        // back unchanged.
        QTest::addRow("%d, name one short", n) << n << run + inner.left(n - 3) + "]" << run + inner.left(n - 3) + "]";
    }
}

void TestSqlText::checkMacroLongName()
{
    QFETCH(int, n);
    QFETCH(QString, in);
    QFETCH(QString, out);
    const SqlMacros macros{{"[" + QString(n - 2, QLatin1Char('N')) + "]", "LONG"}, {"[T1]", "T"}};
    QString error;
    QCOMPARE(CheckMacro(in, macros, &error), out);
    QVERIFY(error.isEmpty());
}

void TestSqlText::checkMacroStopsOnSelfReference_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("in");
    QTest::addColumn<SqlMacros>("macros");
    QTest::newRow("names itself") << "[A]"
                                  << "select [a]" << SqlMacros{{"[A]", "X [A]"}};
    QTest::newRow("names itself at the end") << "[A]"
                                             << "[A]" << SqlMacros{{"[A]", "[A]Y"}};
    QTest::newRow("through another") << "[A]"
                                     << "[A]" << SqlMacros{{"[A]", "[B]"}, {"[B]", "1 [A]"}};
    // The number of names doubles with each full round (2, 4, 8), so growth has to be stopped as
    // well as endless repetition.
    QTest::newRow("doubling") << "[A]"
                              << "[A]" << SqlMacros{{"[A]", "[A][A]"}};
}

void TestSqlText::checkMacroStopsOnSelfReference()
{
    QFETCH(QString, name);
    QFETCH(QString, in);
    QFETCH(SqlMacros, macros);
    QString error;
    // An error number left by an earlier row would satisfy the last check by itself.
    Err().clear();
    QCOMPARE(CheckMacro(in, macros, &error), QString());
    QVERIFY2(error.contains(QStringLiteral("巨集")), qPrintable(error));
    // In a loop of two macros the message may name either one, depending on where the expansion
    // stopped; hence [B] is accepted besides the row's own name.
    QVERIFY(error.endsWith(name) || error.endsWith(QStringLiteral("[B]")));
    QVERIFY(Err().number != 0);
}

// An expansion stopped at its length limit says what the limit is, unless a
// macro named in the text names itself: a 1 MB macro used to be blamed on
// self-reference, which it has none of.
void TestSqlText::checkMacroSaysWhichLimit_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<SqlMacros>("macros");
    QTest::addColumn<QString>("message");
    const QString tooLong = QStringLiteral("巨集展開後超過指令長度上限1000000個字元：");
    const QString loop = QStringLiteral("巨集展開超過上限，請檢查巨集是否引用自己：");
    // 1 << 20 is 1,048,576 characters, above the 1,000,000 the message states, so one insertion is
    // enough to fail.
    const QString mb(1 << 20, QLatin1Char('X'));
    // One such text fits and two do not: with a limit of 1,000,000 it is 500,001 characters, and
    // twice that is 1,000,002.
    const QString half(kMaxMacroExpandedLength / 2 + 1, QLatin1Char('Y'));
    QTest::newRow("a 1 MB macro") << "select [big]" << SqlMacros{{"[BIG]", mb}} << tooLong + "[BIG]";
    QTest::newRow("twice through another") << "[a]" << SqlMacros{{"[A]", "[B][B]"}, {"[B]", half}} << tooLong + "[B]";
    // [L] names itself, but the typed text does not lead to it, so the length is what gets
    // reported.
    QTest::newRow("a loop besides, not named")
        << "[big]" << SqlMacros{{"[BIG]", mb}, {"[L]", "[L]"}} << tooLong + "[BIG]";
    // The second insertion passes the length limit, yet [A] names itself, and the loop message
    // takes precedence.
    QTest::newRow("a long macro that names itself") << "[a]" << SqlMacros{{"[A]", half + "[A]"}} << loop + "[A]";
    // [B] is named because its insertion is the one that passes the limit, on the second time
    // round. The lower-case [a] closes the loop just as [A] would.
    QTest::newRow("a loop through a long one")
        << "[a]" << SqlMacros{{"[A]", "[B]"}, {"[B]", half + "[a]"}} << loop + "[B]";
}

void TestSqlText::checkMacroSaysWhichLimit()
{
    QFETCH(QString, in);
    QFETCH(SqlMacros, macros);
    QFETCH(QString, message);
    QString error;
    Err().clear();
    QCOMPARE(CheckMacro(in, macros, &error), QString());
    QCOMPARE(error, message);
    // The message is given twice, through the error pointer and in Err(), and both must agree.
    QCOMPARE(Err().description, message);
}

void TestSqlText::updateKeyword()
{
    QVERIFY(IsUpdateKeyword("updqjtcpsrv"));
    QVERIFY(IsUpdateKeyword("  UPDQJTCPSRV  "));
    QVERIFY(!IsUpdateKeyword("UPDQJTCPSRV now"));
    // Blanks around the word are ignored, but a further line, even one holding just a semicolon,
    // makes it a different command.
    QVERIFY(!IsUpdateKeyword("UPDQJTCPSRV\r\n;"));
    // A macro standing for the keyword is the keyword once expanded.
    QVERIFY(IsUpdateKeyword(CheckMacro("[upd]", sample())));
}

void TestSqlText::splitScript_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QStringList>("out");
    const QStringList three{"select * from A ", "update B set x = 1 ", "delete from C "};
    QTest::newRow("three, final GO") << "select * from A\r\nGO\r\nupdate B set x = 1\r\ngo\r\ndelete from C\r\nGO\r\n"
                                     << three;
    // Only a GO line ends a statement: what stands after the last one is
    // never sent, a whole script without any GO line included.
    QTest::newRow("three, no final GO") << "select * from A\r\nGO\r\nupdate B set x = 1\r\ngo\r\ndelete from C"
                                        << three.mid(0, 2);
    QTest::newRow("a statement kept under the last GO")
        << "select * from A\r\nGO\r\nDELETE FROM PRODUCT WHERE PRODNO='A003' -- not finished\r\n"
        << QStringList{"select * from A "};
    QTest::newRow("no GO at all") << "select *\r\nfrom T" << QStringList{};
    // The last line is a comment that contains GO, not a GO line, so the DELETE above it stays
    // unsent.
    QTest::newRow("no GO, a comment after the statement") << "DELETE FROM PRODUCT\r\n-- GO" << QStringList{};
    // Nothing stands between the two GO lines, and an empty statement is left out of the list
    // instead of being returned as "".
    QTest::newRow("two GO in a row") << "select 1\r\nGO\r\nGO\r\nselect 2\r\nGO"
                                     << QStringList{"select 1 ", "select 2 "};
    QTest::newRow("GOODS stays in its statement")
        << "update T set\r\nGOODS = 1\r\nGO" << QStringList{"update T set GOODS = 1 "};
    QTest::newRow("comment inside a statement")
        << "-- head\r\nselect a\r\n-- mid\r\nfrom T\r\nGO" << QStringList{"select a from T "};
    QTest::newRow("only comments") << "-- x\r\nGO\r\n\r\n" << QStringList{};
}

void TestSqlText::splitScript()
{
    QFETCH(QString, in);
    QFETCH(QStringList, out);
    QCOMPARE(SplitScript(in), out);
}

// One line between two statements, on the command path (CheckSQL) and in
// the script batch (SplitScript).
void TestSqlText::goLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("separates");
    QTest::newRow("GO 5") << "GO 5" << true;
    QTest::newRow("go") << "go" << true;
    QTest::newRow(" GO ") << " GO " << true;
    QTest::newRow("go  12 with blanks") << "\tgo  12  " << true;
    QTest::newRow("GOODS = 1") << "GOODS = 1" << false;
    QTest::newRow("GO5") << "GO5" << false;
    // The count is digits alone; a sign makes the line ordinary text.
    QTest::newRow("GO -1") << "GO -1" << false;
    QTest::newRow("GO TO") << "GO TO" << false;
    // A comment after the separator leaves it a separator; its quote opens
    // no text.
    QTest::newRow("GO -- end") << "GO -- end" << true;
    QTest::newRow("go--x") << "go--x" << true;
    QTest::newRow("GO 5 -- five times") << "GO 5 -- five times" << true;
    QTest::newRow("GO -- it's the end") << "GO -- it's the end" << true;
    // One dash starts no comment, so "-x" is other text after GO and the line is kept.
    QTest::newRow("GO -x") << "GO -x" << false;
}

void TestSqlText::goLines()
{
    QFETCH(QString, line);
    QFETCH(bool, separates);
    QCOMPARE(IsGoLine(line), separates);
    // The closing GO is needed for SplitScript, which drops whatever follows the last GO line;
    // CheckSQL simply removes it.
    const QString script = QStringLiteral("select 1\r\n") + line + QStringLiteral("\r\nselect 2\r\nGO");
    QString command = script;
    CheckSQL(command);
    // What a line that does not separate must look like in the result: "GO5" becomes "GO5 " and
    // joins its neighbours as "select 1 GO5 select 2 ".
    const QString kept = line.trimmed() + QLatin1Char(' ');
    QCOMPARE(command,
             separates ? QStringLiteral("select 1 select 2 ")
                       : QStringLiteral("select 1 ") + kept + QStringLiteral("select 2 "));
    const QStringList statements = separates
        ? QStringList{"select 1 ", "select 2 "}
        : QStringList{QStringLiteral("select 1 ") + kept + QStringLiteral("select 2 ")};
    QCOMPARE(SplitScript(script), statements);
}

void TestSqlText::batchWord_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("db");
    QTest::addColumn<int>("count");
    // The enum values travel as int because the count column is declared as int.
    const int keep = int(BatchWord::Count::Keep), on = int(BatchWord::Count::On), off = int(BatchWord::Count::Off);
    QTest::newRow("select") << "select * from T "
                            << "Select"
                            << "01" << keep;
    // The first word ends at the star even without a blank, so this is still a select.
    QTest::newRow("select*") << "SELECT* FROM T "
                             << "Select"
                             << "01" << keep;
    QTest::newRow("update") << "update T set a = 1 "
                            << "SERVER"
                            << "00" << on;
    QTest::newRow("insert") << "Insert into T values (1) "
                            << "SERVER"
                            << "00" << on;
    QTest::newRow("delete") << "DELETE FROM T "
                            << "SERVER"
                            << "00" << on;
    QTest::newRow("create") << "create table T (a int) "
                            << "SERVER"
                            << "00" << off;
    QTest::newRow("alter") << "alter table T add b int "
                           << "SERVER"
                           << "00" << off;
    // CREATE and ALTER are sent but DROP is not: it gets an empty word and an empty database code.
    QTest::newRow("drop not sent") << "DROP TABLE T "
                                   << ""
                                   << "" << keep;
    QTest::newRow("console word not sent") << "LSFILE c:\\ "
                                           << ""
                                           << "" << keep;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << keep;
}

void TestSqlText::batchWord()
{
    QFETCH(QString, statement);
    QFETCH(QString, word);
    QFETCH(QString, db);
    QFETCH(int, count);
    const BatchWord w = BatchWordOf(statement);
    QCOMPARE(w.word, word);
    QCOMPARE(w.dbCode, db);
    // An empty word is the sign of a statement that must not be sent, so the two have to agree in
    // both directions.
    QCOMPARE(w.sendable(), !word.isEmpty());
    // The count is compared for sendable statements only; the Keep in the other rows fills the
    // column and is not checked.
    if (w.sendable())
        QCOMPARE(int(w.count), count);
}

// Makes a main() with a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
