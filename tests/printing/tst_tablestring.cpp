// Report table strings and the table layout built from them.
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"

#include <QTest>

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
};

using Cols = QList<QList<QVariant>>; // width, align, noWrap, hidden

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
    QTest::newRow("two marks: the last counts") << "<^1200|>1000" << "|;"
        << Cols{{1200, C, false, false}, {1000, R, false, false}};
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
    QTest::newRow("empty cells kept") << "|x|;" << QList<QStringList>{{"", "x", ""}};
    QTest::newRow("crlf stays in the cell") << "問題|第一行\r\n第二行;"
                                            << QList<QStringList>{{"問題", "第一行\r\n第二行"}};
    QTest::newRow("empty text, no row") << "" << QList<QStringList>{};
    QTest::newRow("row end alone, one empty row") << ";" << QList<QStringList>{{""}};
}

void TstTableString::rows()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, expected);
    QCOMPARE(TableString::parseRows(text, '|', ';'), expected);
}

void TstTableString::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("row end dropped") << "a|b;" << QStringList{"a", "b"};
    QTest::newRow("without row end") << "a|b" << QStringList{"a", "b"};
    QTest::newRow("trailing separator, empty cell") << "a|b|" << QStringList{"a", "b", ""};
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("title alone") << "客服記錄表" << QStringList{"客服記錄表"};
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
    QStringList out;
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Text && it.rect.left() >= x1 - 1 && it.rect.right() <= x2 + 1)
            out.append(it.text);
    return out;
}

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
    QCOMPARE(second.join(QString()), longText);
    for (const PrintItem& it : p.page(1).items)
        if (it.kind == PrintItem::Text && it.text.startsWith(QChar(0x6E2C)))
            QVERIFY(it.rect.right() <= 5500 + 1);
}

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
    QVERIFY(a && b);
    QCOMPARE(a->rect.left(), b->rect.left());
    QVERIFY(b->rect.top() > a->rect.top());
    QVERIFY(!p.findText(1, "處理過程|第一行"));
}

void TstTableString::separatorInsideListCellStays()
{
    ReportPrinter p;
    p.StartDoc();
    p.AddTable("<1500|<3000|<1000;", TableRows{}, TableRows{{"A01", "備註 #1 | 已處理;完成", "OK"}});
    p.EndDoc();
    QVERIFY(p.findText(1, "備註 #1 | 已處理;完成"));
    const PrintItem* ok = p.findText(1, "OK");
    QVERIFY(ok);
    QVERIFY(ok->rect.left() >= p.MarginLeft() + 4500);

    // The string form splits at the separator, as report texts expect.
    ReportPrinter s;
    s.StartDoc();
    s.AddTable("<1500|<3000|<1000;", "", "A01|x|y|z;");
    s.EndDoc();
    QVERIFY(s.findText(1, "y"));
    QVERIFY(!s.findText(1, "z")); // beyond the format's columns
}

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
    p.AddTable("<1000|<1000;", "", "客戶|金額;", 0, 65535, true);
    const double afterTitle = p.CurrentY();
    p.AddTable("<1000|<1000;", "客戶|金額;", "A|1;", 65535, 0, true);
    p.EndDoc();
    // With append the heading is not drawn again at the start.
    QCOMPARE(p.pageTexts(1).count("客戶"), 1);
    const PrintItem* a = p.findText(1, "A");
    QVERIFY(a);
    QVERIFY(a->rect.top() >= afterTitle);
    QVERIFY(a->rect.top() < afterTitle + 100);
}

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

QTEST_MAIN(TstTableString)
#include "tst_tablestring.moc"
