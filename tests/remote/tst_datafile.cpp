// The data-file writer: the bytes it writes for each kind of column, the
// date-quote question, and what it does to an existing file.
#include "ScriptedUi.h"

#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "remote/DataFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// RNo, Name (text), Qty (number), Since (date), FileDate (no type), Note (no type).
void fillSample(GridModel& g, const QList<QStringList>& rows)
{
    g.setFormatString(QStringLiteral("RNo|Name|Qty|Since|FileDate|Note"));
    g.setColDataType(1, adVarWChar);
    g.setColDataType(2, adNumeric);
    g.setColDataType(3, adDate);
    for (const QStringList& r : rows)
        g.addRow(r);
}

// The first line of every file the writer writes.
const QByteArray kMark("TABLECSV_;QUOTED\r\n");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void values_data();
    void values();
    void onlyRNo();
    void noRowsAsksNothing();
    void replacesAndAsksOnce();
    void failedWriteKeepsOldFile();
    void records_data();
    void records();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
};

void TestDataFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    gErrFile = m_dir->filePath("TOV.ERR");
    m_ui = std::make_unique<ScriptedUi>();
}

void TestDataFile::cleanup()
{
    m_ui.reset();
    m_dir.reset();
}

void TestDataFile::values_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<bool>("hashQuote");
    QTest::addColumn<QByteArray>("line");

    const QStringList example{"1", "a'b", "12", "2023/05/30", "2023/05/30 14:05:09", "x"};
    QTest::newRow("example, #") << example << true << QByteArray("'a''b',12,#2023/05/30#,#2023/05/30 14:05:09#,x");
    QTest::newRow("example, '") << example << false << QByteArray("'a''b',12,'2023/05/30','2023/05/30 14:05:09',x");
    // Empty cells: text '', number 0, date Null, stamp two quotes, untyped nothing.
    const QStringList empty{"2", "", "", "", "", ""};
    QTest::newRow("empty, #") << empty << true << QByteArray("'',0,Null,##,");
    QTest::newRow("empty, '") << empty << false << QByteArray("'',0,Null,'',");
    QTest::newRow("blank number") << QStringList{"3", "  b ", "  ", " ", "2023-5-3", " y "} << true
                                  << QByteArray("'b',0,Null,#2023/05/03 00:00:00#, y ");
    // The stamp is re-formatted; a date column's text is kept as it is.
    QTest::newRow("stamp formatted") << QStringList{"4", "c", "-1.5", "2023/5/3", "2023-05-03T07:08:09", ""} << true
                                     << QByteArray("'c',-1.5,#2023/5/3#,#2023/05/03 07:08:09#,");
    // A value that would not come back as its own cell bare is written as a
    // text literal: a comma, a line end, an opening quote with no close.
    QTest::newRow("comma in a bare value")
        << QStringList{"5", "a,b", "1", "", "", "p,q"} << true << QByteArray("'a,b',1,Null,##,'p,q'");
    QTest::newRow("number with grouping")
        << QStringList{"6", "a", "1,234", "", "", ""} << true << QByteArray("'a','1,234',Null,##,");
    QTest::newRow("line end") << QStringList{"7", "l1\r\nl2 ", "1", "", "", "n1\nn2"} << true
                              << QByteArray("'l1\r\nl2',1,Null,##,'n1\nn2'");
    QTest::newRow("unclosed quote") << QStringList{"8", "a", "1", "", "", "'open"} << true
                                    << QByteArray("'a',1,Null,##,'''open'");
    // Quotes that read back whole stay as they are.
    QTest::newRow("quotes that close") << QStringList{"9", "a", "1", "", "", "O'Brien"} << true
                                       << QByteArray("'a',1,Null,##,O'Brien");
    QTest::newRow("a literal") << QStringList{"10", "a", "1", "", "", "'x, y'"} << true
                               << QByteArray("'a',1,Null,##,'x, y'");
}

void TestDataFile::values()
{
    QFETCH(QStringList, row);
    QFETCH(bool, hashQuote);
    QFETCH(QByteArray, line);
    GridModel g;
    fillSample(g, {row});
    m_ui->answer("frmSure", hashQuote);
    const QString path = m_dir->filePath("out.txt");
    QVERIFY(SaveDataToFile(g, path));
    QCOMPARE(readFile(path), kMark + "Name,Qty,Since,FileDate,Note\r\n" + line + "\r\n");

    const QList<UiRequest> asked = m_ui->requestsOf("frmSure");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].args.value("msg").toString(), u("是否用#做為日期資料的引號?"));
    QCOMPARE(asked[0].args.value("okTitle").toString(), u("是"));
    QCOMPARE(asked[0].args.value("cancelTitle").toString(), u("否"));
}

void TestDataFile::onlyRNo()
{
    GridModel g;
    g.setFormatString(QStringLiteral("rno"));
    g.addRow({"1"});
    g.addRow({"2"});
    const QString path = m_dir->filePath("rno.txt");
    QVERIFY(SaveDataToFile(g, path));
    QCOMPARE(readFile(path), kMark + "\r\n\r\n\r\n");

    // Only the caption row: the header line alone; names in code page 950.
    GridModel h;
    h.setFormatString(u("店名|RNo|金額"));
    QVERIFY(SaveDataToFile(h, path));
    QCOMPARE(readFile(path), kMark + Cp950::encode(u("店名,金額\r\n")));
}

void TestDataFile::noRowsAsksNothing()
{
    GridModel g;
    g.setFixedRows(0);
    g.setRows(0);
    const QString path = m_dir->filePath("none.txt");
    QVERIFY(!SaveDataToFile(g, path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_ui->requests.isEmpty());
}

void TestDataFile::replacesAndAsksOnce()
{
    const QString path = m_dir->filePath("again.txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content that is longer than the new one\r\n");
    }
    GridModel g;
    fillSample(g, {{"1", u("台北"), "1", "", "", ""}, {"2", "b", "2", "", "", ""}});
    m_ui->answer("frmSure", false);
    QVERIFY(SaveDataToFile(g, path));
    QCOMPARE(m_ui->count("frmSure"), 1);
    QCOMPARE(readFile(path),
             kMark + Cp950::encode(u("Name,Qty,Since,FileDate,Note\r\n'台北',1,Null,'',\r\n'b',2,Null,'',\r\n")));
    // A text code page 950 cannot hold: the file is UTF-8 with the mark, nothing becomes "?".
    g.setTextMatrix(1, 1, u("简体"));
    QVERIFY(SaveDataToFile(g, path));
    QCOMPARE(readFile(path),
             "\xEF\xBB\xBF" + kMark
                 + u("Name,Qty,Since,FileDate,Note\r\n'简体',1,Null,'',\r\n'b',2,Null,'',\r\n").toUtf8());
}

void TestDataFile::failedWriteKeepsOldFile()
{
    // A name as long as a file name may be: the file itself exists, but the
    // temporary file beside it (a longer name) cannot be made.
    const QString path = m_dir->filePath(QString(250, QLatin1Char('d')) + ".txt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    GridModel g;
    fillSample(g, {{"1", "a", "1", "", "", ""}});
    QVERIFY(!SaveDataToFile(g, path));
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
    QCOMPARE(m_ui->count("frmSure"), 1);
    QCOMPARE(m_ui->count("warning"), 1);
    QFile err(gErrFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    QVERIFY(Cp950::decode(err.readAll()).contains("SaveDataToFile"));
}

void TestDataFile::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked"); // the writer's mark heads the file
    // Each row as "line: cell|cell", "?from-to" after it when it lies in a
    // possible text over lines of a file without the mark.
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("plain") << "1,'a,b'\r\n2,x\r\n" << true << QStringList{"1: 1|'a,b'", "2: 2|x"};
    QTest::newRow("no last line end") << "1\r\n2" << true << QStringList{"1: 1", "2: 2"};
    QTest::newRow("empty line") << "1\r\n\r\n2\r\n" << true << QStringList{"1: 1", "2: ", "3: 2"};
    QTest::newRow("text over lines") << "'a\r\nb\r\nc',1\r\n2,3\r\n"
                                     << true << QStringList{"1: 'a\r\nb\r\nc'|1", "4: 2|3"};
    QTest::newRow("text over lines, last cell") << "1,'a\nb'\n2,'c'" << true << QStringList{"1: 1|'a\nb'", "3: 2|'c'"};
    QTest::newRow("doubled quote at a line end") << "'a''\r\nb',1" << true << QStringList{"1: 'a''\r\nb'|1"};
    // Every line a text spans, split at its commas, as many cells as a row:
    // in the writer's file it is still one text.
    QTest::newRow("text over lines, a comma on each line") << "1,'a,b\r\nc,d',5\r\n2,'e',6\r\n"
                                                           << true << QStringList{"1: 1|'a,b\r\nc,d'|5", "3: 2|'e'|6"};
    QTest::newRow("one column") << "'a\r\nb'\r\n'c'\r\n" << true << QStringList{"1: 'a\r\nb'", "3: 'c'"};
    // A quote that never closes, or closes before other text, is no text
    // over lines: it runs to its own line's end.
    QTest::newRow("never closes") << "'a,b\r\nc,d\r\n" << true << QStringList{"1: 'a,b", "2: c|d"};
    QTest::newRow("closes before text") << "'a,b\r\n'x',1\r\n" << true << QStringList{"1: 'a,b", "2: 'x'|1"};
    QTest::newRow("closes inside a bare value") << "'a\r\nO'Brien,1\r\n"
                                                << true << QStringList{"1: 'a", "2: O'Brien|1"};
    // Without the mark each line is a row: bare values of an earlier file,
    // one starting and one ending with a quote, join no lines, and the lines
    // between them are marked with the span.
    QTest::newRow("earlier file, rows between two quotes")
        << "'x,1\r\n7,8\r\ny',2\r\n9,10\r\n"
        << false << QStringList{"1: 'x,1 ?1-3", "2: 7|8 ?1-3", "3: y'|2 ?1-3", "4: 9|10"};
    QTest::newRow("earlier file, two rows pairing") << "5,6\r\n'x,1\r\ny',2\r\n"
                                                    << false << QStringList{"1: 5|6", "2: 'x,1 ?2-3", "3: y'|2 ?2-3"};
    QTest::newRow("earlier file, lines too short to be rows")
        << "1,'x,5\r\n2,m\r\nn,6\r\n3,y',7\r\n4,5,8\r\n"
        << false << QStringList{"1: 1|'x,5 ?1-4", "2: 2|m ?1-4", "3: n|6 ?1-4", "4: 3|y'|7 ?1-4", "5: 4|5|8"};
    QTest::newRow("earlier file, an empty line between")
        << "1,'x,5\r\n\r\n3,y',7\r\n"
        << false << QStringList{"1: 1|'x,5 ?1-3", "2:  ?1-3", "3: 3|y'|7 ?1-3"};
    QTest::newRow("earlier file, a text on one line") << "1,'a,b',2\r\n" << false << QStringList{"1: 1|'a,b'|2"};
    QTest::newRow("earlier file, never closes") << "'a,b\r\nc,d\r\n" << false << QStringList{"1: 'a,b", "2: c|d"};
}

void TestDataFile::records()
{
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const DataFile::Record& r :
         DataFile::Records(text, 1, marked ? DataFile::Form::Marked : DataFile::Form::Earlier)) {
        got << QString::number(r.line) + QStringLiteral(": ") + r.cells.join(QLatin1Char('|'));
        if (r.doubtFrom > 0)
            got.last() += QStringLiteral(" ?%1-%2").arg(r.doubtFrom).arg(r.doubtTo);
    }
    QCOMPARE(got, rows);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
