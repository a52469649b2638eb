// Files of the console: the daily command file, script files and Macro.csv.
#include "app/Cp950.h"
#include "sqlconsole/CommandFile.h"
#include "sqlconsole/MacroFile.h"
#include "sqlconsole/SqlText.h"
#include "sqlconsole/TextFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SqlMacros)

static QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

static void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void commandFilePath();
    void commandFileEntries();
    void commandFileFailures();
    void loadText_data();
    void loadText();
    void loadTextMissing();
    void saveText();
    void saveTextRoundTrip();
    void saveTextRoundTripChinese_data();
    void saveTextRoundTripChinese();
    void macroCsvRoundTrip_data();
    void macroCsvRoundTrip();
    void macroCsvReadsPlainLines();
    void macroCsvRefusesLinesItCannotTakeWhole_data();
    void macroCsvRefusesLinesItCannotTakeWhole();
    void macroCsvRefusedLinesStayApartAfterASave_data();
    void macroCsvRefusedLinesStayApartAfterASave();
    void macroCsvQuoteStopsAtAMacroLine_data();
    void macroCsvQuoteStopsAtAMacroLine();
    void macroCsvCaseTwinsAreRefused_data();
    void macroCsvCaseTwinsAreRefused();
    void macroCsvRefusesATextOverLines_data();
    void macroCsvRefusesATextOverLines();
    void macroFileMissingAndUnreadable();
};

void TestFiles::commandFilePath()
{
    const QDate day(2024, 1, 31);
    QCOMPARE(CommandFilePath("/data/sql", day), QString("/data/sql/20240131.txt"));
    QCOMPARE(CommandFilePath("/data/sql/", day), QString("/data/sql/20240131.txt"));
    QCOMPARE(CommandFilePath("", day), QString("20240131.txt"));
}

void TestFiles::commandFileEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDate day(2024, 1, 31);
    CommandFileOptions o;
    o.sqlFolder = dir.path();
    o.corpName = QStringLiteral("全家");
    o.custName = QStringLiteral("台北店");

    // Created on the first entry, appended after.
    QVERIFY(SaveSQLFile(QStringLiteral("select * from T "), o, day));
    o.saveCustName = true;
    QVERIFY(SaveSQLFile(QStringLiteral("update 客戶 set a = 1 "), o, day));

    const QByteArray expected = QByteArray("\r\n\r\nselect * from T \r\n")
        + "\r\n--" + Cp950::encode(QStringLiteral("全家台北店")) + "\r\n"
        + Cp950::encode(QStringLiteral("update 客戶 set a = 1 ")) + "\r\n";
    QCOMPARE(readAll(dir.filePath("20240131.txt")), expected);

    // The next day starts its own file.
    QVERIFY(SaveSQLFile(QStringLiteral("select 1 "), o, day.addDays(1)));
    QVERIFY(QFile::exists(dir.filePath("20240201.txt")));
    QCOMPARE(readAll(dir.filePath("20240131.txt")), expected);
}

void TestFiles::commandFileFailures()
{
    QTemporaryDir dir;
    CommandFileOptions o;
    o.sqlFolder = dir.path();
    QString failure;
    QVERIFY(!SaveSQLFile(QString(), o, QDate(2024, 1, 31), &failure));
    QVERIFY(failure.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("20240131.txt")));

    o.sqlFolder = dir.filePath("no/such/folder");
    QVERIFY(!SaveSQLFile(QStringLiteral("select 1 "), o, QDate(2024, 1, 31), &failure));
    QVERIFY(!failure.isEmpty());
}

void TestFiles::loadText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("three CR LF lines") << QByteArray("a\r\nb\r\nc\r\n") << "a\r\nb\r\nc\r\n";
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\r\nb\r\n";
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << "a\r\nb\r\n";
    QTest::newRow("lone LF stays") << QByteArray("a\nb\r\n") << "a\nb\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("code page 950") << Cp950::encode(QStringLiteral("select 名稱 from 客戶\r\n"))
                                   << QStringLiteral("select 名稱 from 客戶\r\n");
    QTest::newRow("UTF-8") << QStringLiteral("select 名稱\r\n").toUtf8() << QStringLiteral("select 名稱\r\n");
    QTest::newRow("UTF-8 with BOM") << (QByteArray("\xEF\xBB\xBF") + QStringLiteral("客戶").toUtf8())
                                    << QStringLiteral("客戶\r\n");
    // Code page 950 bytes that also happen to be valid UTF-8 ('禮' is the
    // UTF-8 bytes of '§'): two-byte UTF-8 characters mean code page 950.
    QTest::newRow("code page 950 that is valid UTF-8") << Cp950::encode(QStringLiteral("select '禮' from t"))
                                                        << QStringLiteral("select '禮' from t\r\n");
    QTest::newRow("two-byte UTF-8 without BOM is code page 950") << QByteArray("\xC2\xA7")
                                                                  << QStringLiteral("禮\r\n");
    QTest::newRow("two-byte UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xC2\xA7") << QStringLiteral("§\r\n");
    QTest::newRow("a second BOM is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QString(QChar(0xFEFF)) + "x\r\n";
}

void TestFiles::loadText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.SQL");
    writeAll(path, bytes);
    QString got = QStringLiteral("old");
    QVERIFY(LoadText(path, got));
    QCOMPARE(got, text);
}

void TestFiles::loadTextMissing()
{
    QTemporaryDir dir;
    QString text = QStringLiteral("kept");
    QString failure;
    QVERIFY(!LoadText(dir.filePath("none.SQL"), text, &failure));
    QCOMPARE(text, QString("kept"));
    QVERIFY(failure.isEmpty());
    QVERIFY(!LoadText(dir.path(), text, &failure)); // a folder is no file
    QCOMPARE(text, QString("kept"));
}

void TestFiles::saveText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.SQL");
    QString failure;
    QVERIFY(!SaveText(path, QString(), &failure));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!SaveText(QString(), QStringLiteral("x"), &failure));
    QVERIFY(failure.isEmpty());

    QVERIFY(SaveText(path, QStringLiteral("select 名稱\r\nfrom 客戶")));
    QCOMPARE(readAll(path), Cp950::encode(QStringLiteral("select 名稱\r\nfrom 客戶\r\n")));

    // Characters code page 950 cannot hold are kept by writing UTF-8 with
    // its byte-order mark, and come back as typed.
    QVERIFY(SaveText(path, QStringLiteral("select '简体' ")));
    QCOMPARE(readAll(path), "\xEF\xBB\xBF" + QStringLiteral("select '简体' \r\n").toUtf8());
    QString back;
    QVERIFY(LoadText(path, back));
    QCOMPARE(back, QStringLiteral("select '简体' \r\n"));

    QVERIFY(!SaveText(dir.filePath("no/such/out.SQL"), QStringLiteral("x"), &failure));
    QVERIFY(!failure.isEmpty());
}

void TestFiles::saveTextRoundTripChinese_data()
{
    QTest::addColumn<QString>("text");
    // Code page 950 bytes of these pair into valid two-byte UTF-8.
    QTest::newRow("禮") << QStringLiteral("update T set A = '禮'");
    QTest::newRow("功") << QStringLiteral("select '功' ");
    QTest::newRow("許") << QStringLiteral("許");
    QTest::newRow("all three, two lines") << QStringLiteral("select '禮功許'\r\nfrom 客戶");
    QTest::newRow("simplified") << QStringLiteral("select '简体礼' from 客户");
    QTest::newRow("symbol") << QStringLiteral("select '§é'");
}

void TestFiles::saveTextRoundTripChinese()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("c.SQL");
    QVERIFY(SaveText(path, text));
    QString back;
    QVERIFY(LoadText(path, back));
    QCOMPARE(back, text + "\r\n");

    // A macro's text is one line.
    const QString oneLine = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    const SqlMacros macros{{"[M]", oneLine}};
    const QString macroPath = MacroFilePath(dir.path());
    QVERIFY(WriteMacroFile(macroPath, macros));
    SqlMacros read;
    QVERIFY(ReadMacroFile(macroPath, read));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.at(0).text, oneLine);
}

void TestFiles::saveTextRoundTrip()
{
    // Three lines loaded and saved gain one empty line at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath("r.SQL");
    writeAll(path, "a\r\nb\r\nc\r\n");
    QString text;
    QVERIFY(LoadText(path, text));
    QVERIFY(SaveText(path, text));
    QCOMPARE(readAll(path), QByteArray("a\r\nb\r\nc\r\n\r\n"));
}

void TestFiles::macroCsvRoundTrip_data()
{
    QTest::addColumn<SqlMacros>("macros");
    QTest::newRow("plain") << SqlMacros{{"[T1]", "SELECT * FROM CUSTDATA"}, {"[K]", "RNO = 1"}};
    QTest::newRow("commas") << SqlMacros{{"[ABC]", "A,B,C"}};
    QTest::newRow("quotes") << SqlMacros{{"[Q]", "WHERE NAME = 'A\"B' AND X = \"\""}};
    QTest::newRow("outer blanks, empty text") << SqlMacros{{"[B]", "  X  "}, {"[E]", ""}};
    QTest::newRow("chinese") << SqlMacros{{"[客戶]", "SELECT 名稱 FROM 客戶"}};
    QTest::newRow("none") << SqlMacros{};
}

void TestFiles::macroCsvRoundTrip()
{
    QFETCH(SqlMacros, macros);
    QTemporaryDir dir;
    const QString path = MacroFilePath(dir.path());
    QVERIFY(WriteMacroFile(path, macros));
    SqlMacros back{{"[OLD]", "x"}};
    QVERIFY(ReadMacroFile(path, back));
    QCOMPARE(back.size(), macros.size());
    for (int i = 0; i < macros.size(); ++i) {
        QCOMPARE(back.at(i).name, macros.at(i).name);
        QCOMPARE(back.at(i).text, macros.at(i).text);
    }
}

void TestFiles::macroCsvReadsPlainLines()
{
    // Lines as a hand or an older writer leaves them: no quotes, LF ends,
    // a caption line, a blank line.
    const SqlMacros m = ParseMacroCsv(QStringLiteral(
        "巨集名稱,巨集內容\n[T1],SELECT * FROM CUSTDATA\n\n[ABC],A,B\r\n\"[Q]\",\"x,\"\"y\"\"\"\r\n"));
    QCOMPARE(m.size(), 3);
    QCOMPARE(m.at(0).name, QString("[T1]"));
    QCOMPARE(m.at(0).text, QString("SELECT * FROM CUSTDATA"));
    QCOMPARE(m.at(1).text, QString("A,B"));
    QCOMPARE(m.at(2).name, QString("[Q]"));
    QCOMPARE(m.at(2).text, QString("x,\"y\""));
}

// A hand-edited line the reader cannot take whole gives no macro at all
// (never a part of it), is named by its number, and takes no other line
// with it; a save writes it back as the quoted text of a record without a
// name, which the reader refuses again as that line.
void TestFiles::macroCsvRefusesLinesItCannotTakeWhole_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::addColumn<QString>("text");
    const std::pair<const char*, const char*> refused[] = {
        {"text after the closing quote", "[DELA],\"DELETE FROM PRODUCT\" WHERE PRODNO='A001'"},
        {"quote not closed", "[Q],\"SELECT 'x'"},
        {"name quote not closed", "\"[Q],SELECT 1"},
        {"text after a quoted name", "\"[Q]\" x,SELECT 1"},
        {"no comma", "[Q] SELECT 1"},
        {"name without brackets", "Q,SELECT 1"},
        {"empty name", ",SELECT 1"},
    };
    for (const auto& [tag, line] : refused)
        QTest::newRow(tag) << QString::fromUtf8(line) << QString() << QString();
    QTest::newRow("quoted, doubled quotes") << "\"[Q]\",\"A \"\"B\"\", C\""
                                            << "[Q]"
                                            << "A \"B\", C";
    QTest::newRow("quoted, blanks after") << "[Q] , \"SELECT 1\"  "
                                          << "[Q]"
                                          << "SELECT 1";
    QTest::newRow("plain, commas in the text") << "[Q],SELECT A, B FROM T"
                                               << "[Q]"
                                               << "SELECT A, B FROM T";
    QTest::newRow("plain, empty text") << "[Q],"
                                       << "[Q]"
                                       << "";
}

void TestFiles::macroCsvRefusesLinesItCannotTakeWhole()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QString file = "[T1],SELECT 1\r\n\r\n" + line + "\r\n[T2],SELECT 2\r\n";
    MacroFileLines refused;
    const SqlMacros m = ParseMacroCsv(file, &refused);
    QStringList names;
    for (const SqlMacro& one : m)
        names << one.name;
    if (name.isEmpty()) {
        QCOMPARE(names, (QStringList{"[T1]", "[T2]"}));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused[0].number, 3);
        QCOMPARE(refused[0].text, line);
        QCOMPARE(RefusedMacroLinesText(refused), QStringLiteral("巨集檔Macro.csv第3行格式錯誤，未載入"));
        QString quoted = line;
        quoted.replace("\"", "\"\"");
        const QString saved = DecodeTextFile(FormatMacroCsv(m, refused));
        QCOMPARE(saved, "[T1],SELECT 1\r\n[T2],SELECT 2\r\n,\"" + quoted + "\"\r\n");
        MacroFileLines again;
        QCOMPARE(ParseMacroCsv(saved, &again), m);
        QCOMPARE(again.size(), 1);
        QCOMPARE(again[0].number, 3);
        QCOMPARE(again[0].text, line);
    } else {
        QCOMPARE(names, (QStringList{"[T1]", name, "[T2]"}));
        QCOMPARE(m[1].text, text);
        QVERIFY(refused.isEmpty());
    }
}

static QStringList namesOf(const SqlMacros& macros)
{
    QStringList names;
    for (const SqlMacro& m : macros)
        names << m.name;
    return names;
}

static QList<int> numbersOf(const MacroFileLines& lines)
{
    QList<int> numbers;
    for (const MacroFileLine& line : lines)
        numbers << line.number;
    return numbers;
}

static QStringList textsOf(const MacroFileLines& lines)
{
    QStringList texts;
    for (const MacroFileLine& line : lines)
        texts << line.text;
    return texts;
}

// Two lines the reader refused, kept apart in the file by a macro line,
// come side by side after the macros when a save writes them back. There
// they must not join into a macro (an unclosed quote and a later line's
// closing quote used to give [DELA] the text DELETE FROM PRODUCT): each
// stays refused, with its text, save after save.
void TestFiles::macroCsvRefusedLinesStayApartAfterASave_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("later");
    QTest::newRow("unclosed text, a lone quote") << "[DELA],\"DELETE FROM PRODUCT"
                                                 << "\"";
    QTest::newRow("unclosed text, a line ending in a quote") << "[DELA],\"DELETE FROM PRODUCT"
                                                             << "ALL ROWS\"";
    QTest::newRow("unclosed name, its closing quote") << "\"[DELA]"
                                                      << "\",DELETE FROM PRODUCT";
}

void TestFiles::macroCsvRefusedLinesStayApartAfterASave()
{
    QFETCH(QString, first);
    QFETCH(QString, later);
    const QString file = "[T1],SELECT 1\r\n" + first + "\r\n[T2],SELECT \"2\"\r\n" + later + "\r\n";
    MacroFileLines refused;
    const SqlMacros macros = ParseMacroCsv(file, &refused);
    QCOMPARE(namesOf(macros), (QStringList{"[T1]", "[T2]"}));
    QCOMPARE(numbersOf(refused), (QList<int>{2, 4}));

    QString saved = DecodeTextFile(FormatMacroCsv(macros, refused));
    for (int save = 1; save <= 2; ++save) {
        MacroFileLines again;
        const SqlMacros back = ParseMacroCsv(saved, &again);
        QCOMPARE(back, macros);
        QCOMPARE(numbersOf(again), (QList<int>{3, 4}));
        QCOMPARE(textsOf(again), (QStringList{first, later}));
        QCOMPARE(CheckMacro("[DELA]", back), QString("[DELA]"));
        QCOMPARE(RefusedMacroLinesText(again), QStringLiteral("巨集檔Macro.csv第3、4行格式錯誤，未載入"));
        const QString next = DecodeTextFile(FormatMacroCsv(back, again));
        QCOMPARE(next, saved);
        saved = next;
    }
}

// A quoted text never runs over a line that begins a macro of its own: the
// quote is refused and named by its line, the macro below it is read on
// its own (it used to vanish into the quoted text without a word). A text
// over lines that begin no macro is refused with all its lines.
void TestFiles::macroCsvQuoteStopsAtAMacroLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QList<int>>("refused");
    QTest::newRow("over a macro line") << "[A],\"DELETE FROM PRODUCT\r\n[B],SELECT 2\r\nWHERE 1=0\"\r\n"
                                       << QStringList{"[B]"} << "SELECT 2" << QList<int>{1, 3};
    QTest::newRow("over a macro line with an empty text") << "[A],\"SELECT 1\r\n[B],\r\n\"\r\n"
                                                          << QStringList{"[B]"} << "" << QList<int>{1, 3};
    QTest::newRow("over a blank line, then a macro line") << "[A],\"SELECT 1\r\n\r\n[B],SELECT 2\r\nX\"\r\n"
                                                          << QStringList{"[B]"} << "SELECT 2" << QList<int>{1, 4};
    QTest::newRow("over a macro line with blanks and LF ends")
        << "[A],\"SELECT 1\n  [b] ,SELECT 2\nX\"" << QStringList{"[b]"} << "SELECT 2" << QList<int>{1, 3};
    QTest::newRow("over lines that begin no macro") << "[A],\"SELECT 1\r\nFROM T\"\r\n[B],SELECT 2\r\n"
                                                    << QStringList{"[B]"} << "SELECT 2" << QList<int>{1, 2};
}

void TestFiles::macroCsvQuoteStopsAtAMacroLine()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QString, firstText);
    QFETCH(QList<int>, refused);
    MacroFileLines lines;
    const SqlMacros macros = ParseMacroCsv(file, &lines);
    QCOMPARE(namesOf(macros), names);
    QCOMPARE(macros.first().text, firstText);
    QCOMPARE(numbersOf(lines), refused);
}

// Names compare without regard to letter case, so a file that holds one
// name on more than one line ([x] a DELETE, [X] a SELECT) does not say
// which text it means: every line of such a name is refused and named, and
// nothing is sent from any of them, before and after a save.
void TestFiles::macroCsvCaseTwinsAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("refused");
    QTest::newRow("[x] and [X]") << "[x],DELETE FROM PRODUCT\r\n[T1],SELECT 1\r\n[X],SELECT * FROM PRODUCT\r\n"
                                 << QStringList{"[T1]"} << QList<int>{1, 3};
    QTest::newRow("one name twice") << "[X],DELETE FROM PRODUCT\r\n[X],SELECT 2\r\n"
                                    << QStringList{} << QList<int>{1, 2};
    QTest::newRow("three writings, one quoted") << "[x],DELETE FROM PRODUCT\r\n\"[X]\",Y\r\n [X] ,Z\r\n[C],W\r\n"
                                                << QStringList{"[C]"} << QList<int>{1, 2, 3};
    QTest::newRow("one of them over two lines") << "[X],\"DELETE\r\nFROM PRODUCT\"\r\n[x],SELECT 2\r\n"
                                                << QStringList{} << QList<int>{1, 2, 3};
    QTest::newRow("chinese names") << QString::fromUtf8("[客戶x],DELETE FROM PRODUCT\r\n[客戶X],SELECT 1\r\n")
                                   << QStringList{} << QList<int>{1, 2};
}

void TestFiles::macroCsvCaseTwinsAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, refused);
    MacroFileLines lines;
    const SqlMacros macros = ParseMacroCsv(file, &lines);
    QCOMPARE(namesOf(macros), names);
    QCOMPARE(numbersOf(lines), refused);
    for (const char* typed : {"[x]", "[X]"})
        QCOMPARE(CheckMacro(typed, macros), QString(typed));

    // Saved and read again: the same macros, the same lines refused.
    MacroFileLines again;
    QCOMPARE(ParseMacroCsv(DecodeTextFile(FormatMacroCsv(macros, lines)), &again), macros);
    QCOMPARE(textsOf(again), textsOf(lines));
}

// A macro's text is one line. A record whose quoted text runs over lines
// (CR LF, a lone LF or CR, a blank line inside) gives no macro: all its
// lines are refused and named, the macros around it load, and a save
// writes its lines back, refused again, save after save. Its name in a
// comment then stays a comment: the DELETE of its second line was sent.
void TestFiles::macroCsvRefusesATextOverLines_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QList<int>>("refused");
    const QString del = QStringLiteral("DELETE FROM PRODUCT WHERE PRODNO='A003'");
    QTest::newRow("CR LF") << QString::fromUtf8("[MC],\"-- 停用的清除\r\n") + del + "\"" << QList<int>{2, 3};
    QTest::newRow("lone LF") << "[MC],\"-- OFF\n" + del + "\"" << QList<int>{2, 3};
    QTest::newRow("lone CR") << "[MC],\"-- OFF\r" + del + "\"" << QList<int>{2, 3};
    QTest::newRow("blank line inside") << "[MC],\"-- OFF\r\n\r\n" + del + "\"" << QList<int>{2, 3, 4};
    QTest::newRow("quoted name, three lines") << "\"[MC]\",\"SELECT 1\r\n-- X\r\n" + del + "\"" << QList<int>{2, 3, 4};
}

void TestFiles::macroCsvRefusesATextOverLines()
{
    QFETCH(QString, record);
    QFETCH(QList<int>, refused);
    const QString file = "[T1],SELECT 1\r\n" + record + "\r\n[T2],SELECT 2\r\n";
    MacroFileLines lines;
    const SqlMacros macros = ParseMacroCsv(file, &lines);
    QCOMPARE(namesOf(macros), (QStringList{"[T1]", "[T2]"}));
    QCOMPARE(numbersOf(lines), refused);
    QStringList numbers;
    for (int n : refused)
        numbers << QString::number(n);
    QCOMPARE(RefusedMacroLinesText(lines),
             QStringLiteral("巨集檔Macro.csv第") + numbers.join(QStringLiteral("、"))
                 + QStringLiteral("行格式錯誤，未載入"));
    for (const char* typed : {"-- [MC]", "SELECT 1 -- [MC]"}) {
        QString sent = CheckMacro(typed, macros);
        CheckSQL(sent);
        QCOMPARE(sent, typed[0] == '-' ? QString() : QString("SELECT 1 "));
    }

    // Saved twice: the same macros, the same lines refused, the same bytes.
    QByteArray saved = FormatMacroCsv(macros, lines);
    MacroFileLines again;
    QCOMPARE(ParseMacroCsv(DecodeTextFile(saved), &again), macros);
    QCOMPARE(again.size(), lines.size());
    QCOMPARE(FormatMacroCsv(macros, again), saved);
}

void TestFiles::macroFileMissingAndUnreadable()
{
    QTemporaryDir dir;
    SqlMacros m{{"[OLD]", "x"}};
    QVERIFY(ReadMacroFile(dir.filePath("Macro.csv"), m));
    QVERIFY(m.isEmpty());
    QString failure;
    QVERIFY(!WriteMacroFile(dir.filePath("no/such/Macro.csv"), {{"[A]", "1"}}, &failure));
    QVERIFY(!failure.isEmpty());
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
