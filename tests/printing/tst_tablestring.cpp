// Report table strings and the table layout built from them.
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"

#include <QTest>

// Checks the path from a separator-joined table string to the boxes and texts on a report page.
// Some tests call the TableString functions directly; the others hand formats and cells to a
// ReportPrinter and read back the PrintItem list of its pages. QtTest runs a slot once for each
// row that its _data partner adds. The page tests set margins, alignment or separators first, then
// call StartDoc, AddTable and EndDoc, and look at the pages after that. Printers are local to a
// test, so no layout state carries over.
class TstTableString : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void rows_data();
    void rows();
    void splitLine_data();
    void splitLine();
    void cellsWrapWithinTheirColumn();
    void noWrapColumnStaysOneLine();
    void hiddenColumnPrintsNothing();
    void crlfInCellIsAFurtherLine();
    void separatorInsideListCellStays();
    void shadesAndBorders();
    void headerRepeatsAfterPageBreak();
    void appendContinuesTheTable();
    void tablePlacedByAlignment();
    void fitToWidth_data();
    void fitToWidth();
    void tallRowGoesOnFromPageToPage_data();
    void tallRowGoesOnFromPageToPage();
    void wideTableStaysOnThePaper_data();
    void wideTableStaysOnThePaper();
};

using Cols = QList<QList<QVariant>>; // width, align, noWrap, hidden

// The rows fix the column grammar: an alignment mark (< left, ^ centre, > right) may stand before
// or after the width, ~ turns wrapping off, and the row end after the last column may be left out.
void TstTableString::format_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("seps");
    QTest::addColumn<Cols>("expected");
    const int L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    QTest::newRow("service log list") << "<1200|<1300|<2500|<600|<2200|^1200|<800;" << "|;"
        << Cols{{1200, L, false, false}, {1300, L, false, false}, {2500, L, false, false}, {600, L, false, false},
                {2200, L, false, false}, {1200, C, false, false}, {800, L, false, false}};
    QTest::newRow("marks after width, form separators") << "1500<#1500<#2000<#2000<#3000<;" << "#;"
        << Cols{{1500, L, false, false}, {1500, L, false, false}, {2000, L, false, false}, {2000, L, false, false},
                {3000, L, false, false}};
    QTest::newRow("no wrap") << "<1200|<4200|<1100~|<2600~|<1000|<1000;" << "|;"
        << Cols{{1200, L, false, false}, {4200, L, false, false}, {1100, L, true, false}, {2600, L, true, false},
                {1000, L, false, false}, {1000, L, false, false}};
    // Marks are not combined: in <^1200 the later ^ replaces the <, so the column is centred.
    QTest::newRow("two marks: the last counts") << "<^1200|>1000" << "|;"
        << Cols{{1200, C, false, false}, {1000, R, false, false}};
    // Width 1 marks a column as hidden, yet it stays in the parsed list, so the cells after it
    // keep their positions: cell 2 still belongs to the 2000 column.
    QTest::newRow("width 1 hides") << "<1|<2000|>1500;" << "|;"
        << Cols{{1, L, false, true}, {2000, L, false, false}, {1500, R, false, false}};
    QTest::newRow("right after width") << "1500>|800^;" << "|;"
        << Cols{{1500, R, false, false}, {800, C, false, false}};
}

void TstTableString::format()
{
    QFETCH(QString, format);
    QFETCH(QString, seps);
    QFETCH(Cols, expected);
    const TableFormat f = TableString::parseFormat(format, seps.at(0), seps.at(1));
    // The size is compared first because a failed QCOMPARE leaves the function; the loop can then
    // index both lists without running past the shorter one.
    QCOMPARE(f.size(), expected.size());
    for (int i = 0; i < f.size(); ++i) {
        QCOMPARE(f.at(i).width, expected.at(i).at(0).toInt());
        QCOMPARE(int(f.at(i).align), expected.at(i).at(1).toInt());
        QCOMPARE(f.at(i).noWrap, expected.at(i).at(2).toBool());
        QCOMPARE(f.at(i).hidden, expected.at(i).at(3).toBool());
    }
}

void TstTableString::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("titles without row end") << "客服單號|客戶名|分店名"
                                            << QList<QStringList>{{"客服單號", "客戶名", "分店名"}};
    QTest::newRow("two rows") << "a|b;c|d;" << QList<QStringList>{{"a", "b"}, {"c", "d"}};
    // Empty cells at either end count, so |x| gives three cells. Dropping them would move x into
    // the first column.
    QTest::newRow("empty cells kept") << "|x|;" << QList<QStringList>{{"", "x", ""}};
    QTest::newRow("crlf stays in the cell") << "問題|第一行\r\n第二行;"
                                            << QList<QStringList>{{"問題", "第一行\r\n第二行"}};
    // Empty text and a lone row end differ: the first gives no row at all, the second one row
    // holding one empty cell.
    QTest::newRow("empty text, no row") << "" << QList<QStringList>{};
    QTest::newRow("row end alone, one empty row") << ";" << QList<QStringList>{{""}};
}

void TstTableString::rows()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, expected);
    QCOMPARE(TableString::parseRows(text, '|', ';'), expected);
}

// A single line is handled differently from a block of rows: an empty line still yields one empty
// cell, where parseRows() yields no row.
void TstTableString::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("row end dropped") << "a|b;" << QStringList{"a", "b"};
    QTest::newRow("without row end") << "a|b" << QStringList{"a", "b"};
    QTest::newRow("trailing separator, empty cell") << "a|b|" << QStringList{"a", "b", ""};
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("title alone") << "客服記錄表" << QStringList{"客服記錄表"};
    // Just the last row end is removed and the line is not split at the others, so a;; becomes the
    // single cell a; with its semicolon kept.
    QTest::newRow("only one row end dropped") << "a;;" << QStringList{"a;"};
}

void TstTableString::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(TableString::splitLine(line, '|', ';'), cells);
}

// Texts of one page that lie within a horizontal band (a column).
static QStringList textsIn(const ReportPrinter& p, double x1, double x2)
{
    // An item counts when its whole rectangle lies in the band, with one unit of tolerance for
    // rounding at both edges. Text that spills out of its column is therefore missing from the
    // result, and the caller's comparison fails. Page 1 alone is searched.
    QStringList out;
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Text && it.rect.left() >= x1 - 1 && it.rect.right() <= x2 + 1)
            out.append(it.text);
    return out;
}

// The second column starts at margin 1000 plus 1500, so it spans 2500 to 2500 + 3000 = 5500. Left
// alignment (6) is set so that the table begins at the margin and these numbers hold.
void TstTableString::cellsWrapWithinTheirColumn()
{
    ReportPrinter p;
    p.setMarginLeft(1000);
    p.setTextAlign(6);
    p.StartDoc();
    const QString longText = QString(40, QChar(0x6E2C)); // 40 × 測
    p.AddTable("<1500|<3000;", "", "短|" + longText + ";");
    p.EndDoc();
    const QStringList second = textsIn(p, 2500, 5500);
    QVERIFY2(second.size() > 1, "a long cell wraps into several lines");
    // Joining the pieces without a separator must give back the 40 characters, which proves that
    // wrapping neither loses, repeats nor reorders text.
    QCOMPARE(second.join(QString()), longText);
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Text && it.text.startsWith(QChar(0x6E2C)))
            QVERIFY(it.rect.right() <= 5500 + 1);
}

// A ~ column keeps the full text in one item, but the item's rectangle ends at the column edge,
// 1000 + 1500 = 2500, and its clip flag is set. Without the clip the long text would run over the
// next column.
void TstTableString::noWrapColumnStaysOneLine()
{
    ReportPrinter p;
    p.setMarginLeft(1000);
    p.StartDoc();
    const QString longText = QString(40, QChar(0x6E2C));
    p.AddTable("<1500~|<1500;", "", longText + "|x;");
    p.EndDoc();
    int lines = 0;
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Text && it.text == longText) {
            ++lines;
            QVERIFY(it.clip);
            QVERIFY(it.rect.right() <= 2500);
        }
    QCOMPARE(lines, 1);
}

// Both the title and the body cell of a width 1 column must stay off the page, while the column
// beside it prints as usual.
void TstTableString::hiddenColumnPrintsNothing()
{
    ReportPrinter p;
    p.StartDoc();
    p.AddTable("<1|<2000;", "KEY|標題;", "42|內容;");
    p.EndDoc();
    const QStringList texts = p.pageTexts(1);
    QVERIFY(!texts.contains("KEY"));
    QVERIFY(!texts.contains("42"));
    QVERIFY(texts.contains("標題"));
    QVERIFY(texts.contains("內容"));
}

void TstTableString::crlfInCellIsAFurtherLine()
{
    ReportPrinter p;
    p.StartDoc();
    p.AddTable("<1500|<4000;", "", "處理過程|第一行\r\n第二行;");
    p.EndDoc();
    const PrintItem* a = p.findText(1, "第一行");
    const PrintItem* b = p.findText(1, "第二行");
    // Both pointers are checked before use, since findText() gives null when no item has the text.
    // The two lines must be separate items with the same left edge, the second one lower.
    QVERIFY(a && b);
    QCOMPARE(a->rect.left(), b->rect.left());
    QVERIFY(b->rect.top() > a->rect.top());
    QVERIFY(!p.findText(1, "處理過程|第一行"));
}

void TstTableString::separatorInsideListCellStays()
{
    ReportPrinter p;
    p.StartDoc();
    // Cells passed as TableRows are not parsed, so | and ; inside a cell are plain text. A caller
    // whose data may hold separators needs this form.
    p.AddTable("<1500|<3000|<1000;", TableRows{}, TableRows{{"A01", "備註 #1 | 已處理;完成", "OK"}});
    p.EndDoc();
    QVERIFY(p.findText(1, "備註 #1 | 已處理;完成"));
    const PrintItem* ok = p.findText(1, "OK");
    QVERIFY(ok);
    // The third column begins 1500 + 3000 = 4500 right of the margin. Had the second cell been
    // split at its |, OK would have moved out of the third column.
    QVERIFY(ok->rect.left() >= p.MarginLeft() + 4500);

    // The string form splits at the separator, as report texts expect.
    ReportPrinter s;
    s.StartDoc();
    // The string has four cells for a format of three columns: y lands in the third, and z has no
    // column and is dropped without an error.
    s.AddTable("<1500|<3000|<1000;", "", "A01|x|y|z;");
    s.EndDoc();
    QVERIFY(s.findText(1, "y"));
    QVERIFY(!s.findText(1, "z")); // beyond the format's columns
}

// Shades carry red in the lowest byte: 65535 is 0x00FFFF, so red and green are 255 and blue is 0,
// which is yellow. One row of two cells takes that shade, giving two yellow boxes, while border 7
// frames all four cells.
void TstTableString::shadesAndBorders()
{
    ReportPrinter p;
    p.setTableBorder(7);
    p.StartDoc();
    p.AddTable("<1000|<1000;", "a|b;", "1|2;", 65535, 0, false);
    p.EndDoc();
    int yellow = 0, framed = 0;
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Box) {
            if (it.fill == QColor(255, 255, 0))
                ++yellow;
            if (it.frame)
                ++framed;
        }
    QCOMPARE(yellow, 2);
    QCOMPARE(framed, 4);
    QCOMPARE(ReportPrinter::shadeColor(0x0000FF), QColor(255, 0, 0)); // &H000000FF is red
}

// The 200 rows must fill at least three pages, so the titles are checked on a middle page as well
// as on the first and last. Boxes count as items too, so neither text nor frames may cross the
// bottom margin.
void TstTableString::headerRepeatsAfterPageBreak()
{
    ReportPrinter p;
    p.StartDoc();
    TableRows body;
    for (int i = 0; i < 200; ++i)
        body.append({QString::number(i), "x"});
    p.AddTable("<1000|<1000;", TableRows{{"編號", "內容"}}, body, 65535, 0, false);
    p.EndDoc();
    QVERIFY(p.PageCount() >= 3);
    for (int n = 1; n <= p.PageCount(); ++n) {
        QCOMPARE(p.pageTexts(n).first(), QString("編號"));
        for (const PrintItem& it : p.page(n).items)
            QVERIFY(it.rect.bottom() <= p.PageHeight() - p.MarginBottom() + 1);
    }
}

void TstTableString::appendContinuesTheTable()
{
    ReportPrinter p;
    p.StartDoc();
    // The titles are printed here as a body row with append on. The second call names the same
    // titles as its heading and also appends, so it must add its body row without drawing them
    // again.
    p.AddTable("<1000|<1000;", "", "客戶|金額;", 0, 65535, true);
    const double afterTitle = p.CurrentY();
    p.AddTable("<1000|<1000;", "客戶|金額;", "A|1;", 65535, 0, true);
    p.EndDoc();
    // With append the heading is not drawn again at the start.
    QCOMPARE(p.pageTexts(1).count("客戶"), 1);
    const PrintItem* a = p.findText(1, "A");
    QVERIFY(a);
    QVERIFY(a->rect.top() >= afterTitle);
    // The first body text has to start less than 100 units below the point where the title row
    // ended, so appending leaves no large gap between the two calls.
    QVERIFY(a->rect.top() < afterTitle + 100);
}

// With margins of 1000 and a table 2000 wide, codes 6, 7 and 8 place it left, centred and right.
// On a page 11906 wide the left edges are 1000, (11906 - 2000) / 2 = 4953 and 11906 - 3000 = 8906.
void TstTableString::tablePlacedByAlignment()
{
    for (int align : {6, 7, 8}) {
        ReportPrinter p;
        p.setMarginLeft(1000);
        p.setMarginRight(1000);
        p.setTextAlign(align);
        p.StartDoc();
        p.AddTable("<2000;", "", "x;");
        p.EndDoc();
        const PrintItem* box = nullptr;
        for (const PrintItem& it : p.page(1).items)
            if (it.kind == PrintItem::Box)
                box = &it;
        QVERIFY(box);
        const double expected = align == 6 ? 1000 : align == 7 ? (p.PageWidth() - 2000) / 2 : p.PageWidth() - 3000;
        QVERIFY2(qAbs(box->rect.left() - expected) < 1, qPrintable(QString::number(align)));
    }
}

void TstTableString::fitToWidth_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits: as it is") << "<1200|^3000|>1000" << 9000 << "<1200|^3000|>1000";
    // Short columns keep their width and the long one takes the rest: 6000 - 1200 - 1500 = 3300.
    QTest::newRow("the long column alone is cut") << "<1200|<6000|>1500" << 6000 << "<1200|<3300|>1500";
    // The wide columns are cut to a common width, not in proportion: 8000 less the two 1000
    // columns leaves 6000, so 5000 and 4000 both become 3000.
    QTest::newRow("two long columns share what is left")
        << "<1000|<5000|^4000|>1000" << 8000 << "<1000|<3000|^3000|>1000";
    // The cut column becomes 5000 - 1200 - 1000 = 2800 and loses its ~, because text that no
    // longer fits on one line must be able to wrap. Columns that were not cut keep theirs.
    QTest::newRow("a cut column wraps, the others keep their mark")
        << "<1200~|<6000~|>1000~" << 5000 << "<1200~|<2800|>1000~";
    // The hidden column's 1 is part of the total: 4001 - 1 leaves 4000, so the 6000 column is cut
    // to 2000 to match its neighbour.
    QTest::newRow("a hidden column keeps its twip") << "<1|<6000|<2000" << 4001 << "<1|<2000|<2000";
    // An equal share would be 600 / 3 = 200, but the minimum of 320 wins. The result is 960 wide,
    // so a fitted table can still exceed the width asked for.
    QTest::newRow("never narrower than a character") << "<3000|<3000|<3000" << 600 << "<320|<320|<320";
}

void TstTableString::fitToWidth()
{
    QFETCH(QString, format);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const TableFormat fitted = TableString::fitToWidth(TableString::parseFormat(format, '|', ';'), width, 320);
    const TableFormat want = TableString::parseFormat(expected, '|', ';');
    QCOMPARE(fitted.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        QCOMPARE(fitted.at(i).width, want.at(i).width);
        QCOMPARE(fitted.at(i).align, want.at(i).align);
        QCOMPARE(fitted.at(i).noWrap, want.at(i).noWrap);
        QCOMPARE(fitted.at(i).hidden, want.at(i).hidden);
    }
}

// A row taller than the room left goes on at the top of the next page (and
// the next), under the titles again, as a word processor breaks a tall
// table row: every line of every cell is printed once, in order, and
// nothing is drawn past the margins. A row that a page holds whole still
// moves whole to the next page.
void TstTableString::tallRowGoesOnFromPageToPage_data()
{
    QTest::addColumn<QString>("where"); // where the row starts
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("titles");
    QTest::addColumn<int>("columns"); // text columns on a page
    QTest::addColumn<int>("firstPage"); // the page of its first line
    QTest::newRow("120 lines from the top, titles repeated") << "top" << 120 << true << 1 << 1;
    QTest::newRow("120 lines from the middle") << "middle" << 120 << true << 1 << 1;
    QTest::newRow("120 lines without titles") << "middle" << 120 << false << 1 << 1;
    // The room left is 0.9 of a line, so the row has to begin on page 2.
    QTest::newRow("no room for a line left") << "one line short" << 120 << true << 1 << 2;
    QTest::newRow("two text columns a page") << "middle" << 200 << true << 2 << 1;
    // Ten lines do not fit in the 3.5 lines left but do fit on an empty page, so the row is not
    // split and starts on page 2.
    QTest::newRow("a row a page holds moves whole") << "three lines left" << 10 << true << 1 << 2;
}

void TstTableString::tallRowGoesOnFromPageToPage()
{
    QFETCH(QString, where);
    QFETCH(int, lines);
    QFETCH(bool, titles);
    QFETCH(int, columns);
    QFETCH(int, firstPage);
    ReportPrinter p;
    p.setMarginTop(1200);
    p.setMarginBottom(1000);
    p.setColumns(columns);
    p.setTextAlign(7);
    p.StartDoc();
    // Lowest y that content may reach. The start positions are measured up from it, and the item
    // checks below use the same value.
    const double bottom = p.PageHeight() - p.MarginBottom();
    if (where == QLatin1String("middle"))
        p.setCurrentY((p.MarginTop() + bottom) / 2);
    else if (where == QLatin1String("one line short"))
        p.setCurrentY(bottom - p.lineHeight() * 0.9);
    else if (where == QLatin1String("three lines left"))
        p.setCurrentY(bottom - p.lineHeight() * 3.5);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("第%1行").arg(i);
    const TableRows head = titles ? TableRows{{"處理日期", "處理說明"}} : TableRows{};
    p.AddTable("<1200|<4000;", head, TableRows{{"2024/03/10", text.join("\r\n")}}, 65535, 0, false);
    p.Paragraph("後續事項");
    p.EndDoc();

    // Lines are collected in item order over all pages, so one comparison with the input shows a
    // lost, repeated or misplaced line. The other values note where the row starts and ends and
    // where the following paragraph lands.
    QStringList printed;
    int linePage = 0, datePage = 0, dates = 0, lastLinePage = 0, afterPage = 0;
    double lastLineY = 0, afterY = 0;
    for (int n = 1; n <= p.PageCount(); ++n) {
        bool linesHere = false;
        for (const PrintItem& it : p.page(n).items) {
            QVERIFY2(it.rect.top() >= p.MarginTop() - 0.5 && it.rect.bottom() <= bottom + 0.5,
                     qPrintable(QStringLiteral("page %1: %2 at %3..%4")
                                    .arg(n)
                                    .arg(it.text)
                                    .arg(it.rect.top())
                                    .arg(it.rect.bottom())));
            if (it.kind != PrintItem::Text)
                continue;
            if (it.text.startsWith(QStringLiteral("第"))) {
                printed << it.text;
                if (!linePage)
                    linePage = n;
                // Marks a page that really holds part of the row. A page with nothing but the
                // following paragraph is not required to begin with the titles.
                linesHere = true;
                lastLinePage = n;
                lastLineY = it.rect.top();
            } else if (it.text == QLatin1String("2024/03/10")) {
                ++dates;
                datePage = n;
            } else if (it.text == QStringLiteral("後續事項")) {
                afterPage = n;
                afterY = it.rect.top();
            }
        }
        // Every page the row goes on to starts with the titles.
        if (titles && linesHere && n > linePage && columns == 1)
            QCOMPARE(p.pageTexts(n).first(), QStringLiteral("處理日期"));
    }
    QCOMPARE(printed, text);
    QCOMPARE(linePage, firstPage);
    // The short date cell is printed once, beside the first line of the long cell, and is not
    // repeated on the pages the row goes on to.
    QCOMPARE(dates, 1);
    QCOMPARE(datePage, linePage);
    // A row higher than a whole page's room must end on a later page than it began; a lower one
    // must stay on a single page.
    if (lines * p.lineHeight() > bottom - p.MarginTop())
        QVERIFY(lastLinePage > linePage);
    else
        QCOMPARE(lastLinePage, linePage);
    // What follows the row comes after its last line.
    QVERIFY(afterPage > lastLinePage || (afterPage == lastLinePage && afterY > lastLineY));
}

// A table the paper cannot hold is narrowed to the room between the margins,
// every column kept; a table the paper holds keeps its format's widths, also
// where it reaches past the margins.
void TstTableString::wideTableStaysOnThePaper_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("narrowed");
    QString months = "<1200#<1800#^1200#>1000";
    for (int m = 1; m <= 12; ++m)
        months += "#^700";
    // The widths add up to 5200 for the first four columns, 12 × 700 = 8400 for the months and
    // 2000 for the last: 15600, more than the 11906 of upright A4.
    months += "#<2000;";
    QTest::newRow("twelve months upright") << months << 6 << 0 << true;
    // With 1600 in the last column the total is 15200, which the 16838 of A4 on its side can hold,
    // so the widths must stay as written.
    QTest::newRow("twelve months on its side") << QString(months).replace("#<2000;", "#<1600;") << 6 << 1 << false;
    QTest::newRow("a year's counts centred upright")
        << "<3500#>850#>850#>850#>850#>850#>850#>850#>850#>850#>850#>850#>850#>1000;" << 7 << 0 << true;
    // The widths total 9800, below 11906, so nothing is narrowed.
    QTest::newRow("the service list centred") << "<1200#<1300#<2500#<600#<2200#^1200#<800;" << 7 << 0 << false;
}

void TstTableString::wideTableStaysOnThePaper()
{
    QFETCH(QString, format);
    QFETCH(int, align);
    QFETCH(int, orientation);
    QFETCH(bool, narrowed);
    ReportPrinter p;
    p.setOrientation(orientation);
    p.setTextAlign(align);
    p.setTableSep("#;");
    p.StartDoc();
    // The format is parsed here with the separators given to setTableSep(), so that the number of
    // cells and the expected widths match the columns AddTable() sees.
    const TableFormat cols = TableString::parseFormat(format, '#', ';');
    QStringList titles, cells;
    for (qsizetype c = 0; c < cols.size(); ++c) {
        titles << QStringLiteral("欄%1").arg(c + 1);
        cells << QStringLiteral("值%1").arg(c + 1);
    }
    p.AddTable(format, TableRows{titles}, TableRows{cells}, 65535, 0, false);
    p.EndDoc();
    // The labels are looked up whole, so a narrowed column must still hold a text such as 欄17 on
    // one line; a label broken in two would not be found.
    const QStringList texts = p.pageTexts(1);
    for (const QString& t : titles + cells)
        QVERIFY2(texts.contains(t), qPrintable(t));
    QList<double> widths;
    for (const PrintItem& it : p.page(1).items) {
        QVERIFY(it.rect.left() >= -0.5 && it.rect.right() <= p.PageWidth() + 0.5);
        if (narrowed)
            QVERIFY2(it.rect.left() >= p.MarginLeft() - 0.5 && it.rect.right() <= p.PageWidth() - p.MarginRight() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(it.text).arg(it.rect.left()).arg(it.rect.right())));
        // The boxes are taken in drawing order and collection stops after one for each column, so
        // the widths come from the first row drawn.
        if (it.kind == PrintItem::Box && widths.size() < cols.size())
            widths << it.rect.width();
    }
    if (!narrowed)
        for (qsizetype c = 0; c < cols.size(); ++c)
            QCOMPARE(widths.at(c), double(cols.at(c).width));
}

QTEST_MAIN(TstTableString)
#include "tst_tablestring.moc"
