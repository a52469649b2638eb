/*
 * Drives GridModel, with GridRows as its bulk source, through public calls and compares texts,
 * colours, row data, the current cell and emitted signals with expected values. A slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name once per table row, which reads
 * its values with QFETCH. The tests build their own models, so no state passes between them. Two
 * row numberings meet here: the grid's own calls count the fixed rows on top, while QModelIndex
 * rows start below them, so grid row 1 is index row 0 under one header row.
 */
#include "core/GridModel.h"
#include "core/GridRows.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Qt Test finds the private slots through the meta-object, so a test runs only if it is declared
// here as a slot, and a table is used only if its name is the test's name plus _data.
class TstGridModel : public QObject {
    Q_OBJECT
private slots:
    void formatString_data();
    void formatString();
    void tabRows_data();
    void tabRows();
    void clipSeparators_data();
    void clipSeparators();
    void insertAndRemoveKeepCurrentAndStyles();
    void rowsInsertedAnywhereKeepTheirPlaces();
    void rowsCutBelowFixedRows();
    void commaTextSave();
    void rowData();
    void redrawOffSignalsOnce();
    void redrawOffThenRemovalResets();
    void qtSideSeesDataRowsOnly();
    void currentCellRules();
    void cellEditsKeepTheirNeighbours();
    void cellRunAsCellByCell_data();
    void cellRunAsCellByCell();
    void loadRowsSharesUntilEdited();
    void addRowsAsAddRowPerRow();
    void rowColoursUnderCellColours();
    void rowColoursInBulk();
};

// A "|" separates columns, and a leading <, ^ or > is taken off the heading and becomes the
// column's alignment. An alignment of -1 stands for a piece without a mark.
void TstGridModel::formatString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QList<int>>("aligns");
    QTest::newRow("plain") << "客戶名|排序|店名" << QStringList{"客戶名", "排序", "店名"}
                           << QList<int>{-1, -1, -1};
    QTest::newRow("marks") << "<代號|^名稱|>單價" << QStringList{"代號", "名稱", "單價"}
                           << QList<int>{GridModel::AlignLeft, GridModel::AlignCenter, GridModel::AlignRight};
    // "|^|x" splits into an empty piece, "^" and "x". The lone mark leaves an empty heading with
    // alignment 1, and the empty pieces still count, so the grid gets three columns.
    QTest::newRow("empty pieces") << "|^|x" << QStringList{"", "", "x"} << QList<int>{-1, 1, -1};
}

void TstGridModel::formatString()
{
    QFETCH(QString, format);
    QFETCH(QStringList, heads);
    QFETCH(QList<int>, aligns);
    GridModel g;
    // Both calls are needed to take away the header row a new grid starts with; otherwise the
    // check on fixedRows() below would not show that the format string creates one.
    g.setFixedRows(0);
    g.setRows(0);
    g.setFormatString(format);
    // size() can be wider than int depending on the Qt version, so it is cast to give QCOMPARE two
    // values of one type.
    QCOMPARE(g.cols(), int(heads.size()));
    QCOMPARE(g.fixedRows(), 1); // a grid without a header row gets one
    QCOMPARE(g.rowTexts(0), heads);
    for (int c = 0; c < g.cols(); ++c) {
        QCOMPARE(g.colAlignment(c), aligns.at(c));
        QCOMPARE(g.headerData(c, Qt::Horizontal).toString(), heads.at(c));
    }
    // Applied to a loaded grid it renames the headers and keeps the rows.
    g.addItem("a\tb");
    g.setFormatString("X|Y");
    QCOMPARE(g.cols(), 2);
    QCOMPARE(g.textMatrix(0, 1), QString("Y"));
    QCOMPARE(g.textMatrix(1, 0), QString("a"));
}

void TstGridModel::tabRows_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells");
    // Loaders end every value with a TAB: the text after the last one is dropped.
    QTest::newRow("loader row") << 3 << "1\t2\t3\t" << QStringList{"1", "2", "3"};
    QTest::newRow("short row") << 3 << "1" << QStringList{"1", "", ""};
    // Four pieces meet two columns: "c" and "d" are lost and the grid does not widen. The short
    // row above is the opposite case, where missing cells are filled with empty text.
    QTest::newRow("long row dropped") << 2 << "a\tb\tc\td" << QStringList{"a", "b"};
    QTest::newRow("empty cells kept") << 3 << "\tb\t" << QStringList{"", "b", ""};
    // Only the TAB splits here. The CR LF neither starts a second row nor is trimmed, which the
    // row count of 2 in the test also checks.
    QTest::newRow("line breaks stay in the cell") << 2 << "x\r\ny\tz" << QStringList{"x\r\ny", "z"};
}

void TstGridModel::tabRows()
{
    QFETCH(int, cols);
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    GridModel g;
    g.setCols(cols);
    // A new grid already holds its header as row 0, so the first added row is row 1 and rows()
    // becomes 2.
    QCOMPARE(g.addItem(text), 1);
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.rowTexts(1), cells);
}

// The two characters of seps are the column separator and then the row separator. Expected rows
// have three cells because the test fixes the grid at three columns, so "a|b" is padded with one
// empty cell.
void TstGridModel::clipSeparators_data()
{
    QTest::addColumn<QString>("seps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    // The closing ";" ends the row and does not open another, so "a|b;" and "a|b" give the same
    // single row.
    QTest::newRow("row sep ends the row") << "|;" << "a|b;" << QList<QStringList>{{"a", "b", ""}};
    QTest::newRow("no row sep") << "|;" << "a|b" << QList<QStringList>{{"a", "b", ""}};
    QTest::newRow("trailing col sep") << "|;" << "a|b|" << QList<QStringList>{{"a", "b", ""}};
    QTest::newRow("empty text one empty row") << "|;" << "" << QList<QStringList>{{"", "", ""}};
    QTest::newRow("title fills first cell") << "|;" << "客服記錄表" << QList<QStringList>{{"客服記錄表", "", ""}};
    // One addItem call can add several rows: "1#2;3#4;" becomes two, and the call returns the
    // number of the first of them, 0.
    QTest::newRow("several rows") << "#;" << "1#2;3#4;" << QList<QStringList>{{"1", "2", ""}, {"3", "4", ""}};
    QTest::newRow("hash is no separator under |;") << "|;" << "a#b" << QList<QStringList>{{"a#b", "", ""}};
    QTest::newRow("TAB is no separator under #;") << "#;" << "a\tb" << QList<QStringList>{{"a\tb", "", ""}};
}

void TstGridModel::clipSeparators()
{
    QFETCH(QString, seps);
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    GridModel g;
    // Without a header row the added rows start at 0, so the row numbers match the positions in
    // the expected list.
    g.setRows(0);
    g.setCols(3);
    g.setClipSeparators(seps.left(1), seps.mid(1, 1));
    QCOMPARE(g.addItem(text), 0);
    QCOMPARE(g.rows(), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(g.rowTexts(r), rows.at(r));
}

void TstGridModel::insertAndRemoveKeepCurrentAndStyles()
{
    GridModel g;
    g.setCols(2);
    for (int i = 1; i <= 4; ++i) g.addItem(QString("r%1").arg(i));
    // The last column is given as -1, which reaches to the grid's last one: column 1 of this row
    // is checked as red further down.
    g.setCellBackColor(3, 0, 3, -1, Qt::red);
    g.setRow(3);
    // Inserting above the current row keeps the same row current and coloured.
    QCOMPARE(g.addItem("new", 2), 2);
    QCOMPARE(g.row(), 4);
    QCOMPARE(g.textMatrix(4, 0), QString("r3"));
    QCOMPARE(g.cellBackColor(4, 1), QColor(Qt::red));
    QVERIFY(!g.cellBackColor(3, 1).isValid());
    // Removing it moves what follows up, styles included.
    QVERIFY(g.removeItem(2));
    // The current row number follows its row both ways: 3 became 4 when "new" went in above it and
    // is 3 again now, still naming "r3".
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.cellBackColor(3, 0), QColor(Qt::red));
    QVERIFY(!g.removeItem(0)); // a fixed row is not removed
    QVERIFY(!g.removeItem(99));
    // A position past the end is refused with -1 and nothing is appended. An extra row would show
    // below, where removing row 4 must leave row 3 as the last one.
    QCOMPARE(g.addItem("x", 99), -1);
    // Removing the current row keeps the position; the last row moves up.
    g.setRow(4);
    QVERIFY(g.removeItem(4));
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.textMatrix(3, 0), QString("r3"));
}

// Rows put in under the header (as a log adds its newest), near the top, in
// the middle and at the end, with their cells and row data, against a plain
// list of what the rows must be.
void TstGridModel::rowsInsertedAnywhereKeepTheirPlaces()
{
    GridModel g;
    g.setCols(3);
    g.setFixedRows(1);
    g.setRows(1);
    for (int c = 0; c < 3; ++c)
        g.setTextMatrix(0, c, QString("h%1").arg(c));
    // These two lists are the reference. They get the same insertions as the grid, starting with
    // the header and its row data of 0, so row r of the grid must equal entry r of both at the
    // end.
    QList<QStringList> expected{{"h0", "h1", "h2"}};
    QList<int> data{0};
    // A fixed seed gives the same positions on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition in C++.
    quint32 seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int rows = g.rows();
        // The three cases in turn are directly under the header, anywhere, and at the end. With 5
        // rows, seed % 5 is 0 to 4, so the middle case gives 1 to 5, where 5 means append; 0
        // cannot occur and the header stays on top.
        const int at = i % 3 == 0 ? 1 : i % 3 == 1 ? 1 + int(seed % quint32(rows)) : rows;
        // Four of five rows have an empty middle cell and the fifth a longer text, so rows of
        // different lengths lie side by side and a misplaced row or cell boundary shows up.
        const QStringList cells{QString("r%1").arg(i), i % 5 ? QString() : QString("長的內容%1").arg(i), "z"};
        QCOMPARE(g.addItem(cells.join('\t'), at), at);
        // Row data starts at 1 because 0 is what a row without data reads as; a lost value can
        // then be told from a stored one.
        g.setRowData(at, i + 1);
        expected.insert(at, cells);
        data.insert(at, i + 1);
    }
    QCOMPARE(g.rows(), int(expected.size()));
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(g.textMatrix(r, c), expected.at(r).at(c));
        QCOMPARE(g.rowData(r), data.at(r));
    }
}

void TstGridModel::rowsCutBelowFixedRows()
{
    GridModel g;
    g.setFormatString("A|B");
    g.addItem("1\t2");
    g.setRows(g.fixedRows());
    QCOMPARE(g.rows(), 1);
    QCOMPARE(g.row(), -1); // only the header left: no current row
    QCOMPARE(g.textMatrix(0, 1), QString("B"));
    // Rows below the fixed rows take the fixed rows with them.
    g.setRows(0);
    QCOMPARE(g.fixedRows(), 0);
    // With no columns left there is no current column either. Writing to a cell outside the grid
    // returns false, and reading one gives an empty text instead of failing.
    g.setCols(0);
    QCOMPARE(g.col(), -1);
    QVERIFY(!g.setTextMatrix(0, 0, "x"));
    QCOMPARE(g.textMatrix(5, 5), QString());
}

// The cells hold the three things that force quotes: a comma, a quote and a line break. A quote
// inside a cell is doubled, the header row is written too, and each row ends in CR LF, so a row
// with two empty last cells ends in ",,".
void TstGridModel::commaTextSave()
{
    GridModel g;
    g.setFormatString("名稱|備註|金額");
    g.addItem("甲,乙\t他說\"好\"\t1500");
    g.addItem("兩行\r\n文字\t\t");
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QString err;
    QVERIFY2(g.saveCommaText(path, &err), qPrintable(err));
    QFile f(path);
    // Opened without the Text flag, so that CR LF reaches the comparison unchanged on each
    // platform.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark at the start is allowed but not required; the comparison covers what
    // follows it.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QCOMPARE(QString::fromUtf8(bytes),
             QString("名稱,備註,金額\r\n\"甲,乙\",\"他說\"\"好\"\"\",1500\r\n\"兩行\r\n文字\",,\r\n"));
    // The folder "missing" does not exist, so the file cannot be opened. The save must return
    // false and put a message in err.
    QVERIFY(!g.saveCommaText(dir.filePath("missing/out.csv"), &err));
    QVERIFY(!err.isEmpty());
}

void TstGridModel::rowData()
{
    GridModel g;
    g.setCols(1);
    // The second argument is the row's data and the result is the new row's number, here 1.
    // Inserting "top" at row 1 later moves the values 9 and 7 on to rows 2 and 3.
    const int r = g.addRow({"a"}, 9);
    g.addItem("b");
    QCOMPARE(g.rowData(r), 9);
    QCOMPARE(g.rowData(r + 1), 0);
    g.setRowData(r + 1, 7);
    g.addItem("top", 1);
    QCOMPARE(g.rowData(2), 9);
    QCOMPARE(g.rowData(3), 7);
    QCOMPARE(g.rowData(-1), 0);
    QCOMPARE(g.findRow("b", 0), 3);
    // With both flags off, "T" finds "top": letter case is ignored and a part of the cell's text
    // is enough.
    QCOMPARE(g.findRow("T", 0, -1, false, false), 1);
    QCOMPARE(g.findRow("zz", 0), -1);
}

void TstGridModel::redrawOffSignalsOnce()
{
    GridModel g;
    g.setCols(3);
    QSignalSpy inserted(&g, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&g, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&g, &QAbstractItemModel::dataChanged);
    // From here on Qt is told nothing: the grid's own calls see the new rows at once, while
    // rowCount() and the signals stand still until redraw is on again.
    g.setRedraw(false);
    for (int i = 0; i < 500; ++i) g.addItem(QString("%1\tx\ty\t").arg(i));
    g.setTextMatrix(1, 1, "changed");
    QCOMPARE(g.rowCount(), 0); // Qt still sees what it saw
    QCOMPARE(inserted.count(), 0);
    g.setRedraw(true);
    QCOMPARE(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row in Qt's numbering, so 0 to
    // 499 reports all 500 rows in one signal. No reset is needed for rows that were only appended,
    // and a view would lose its selection in one.
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 499);
    QCOMPARE(reset.count(), 0);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(g.rowCount(), 500);
    QCOMPARE(g.data(g.index(0, 1)).toString(), QString("changed"));
    // With redraw on, each add signals its own row.
    g.addItem("z");
    QCOMPARE(inserted.count(), 2);
}

// Rows cut and then added while redraw is off cannot be told to Qt as one insertion. Five data
// rows are replaced by one, and switching redraw on must answer with one model reset and no
// rowsRemoved.
void TstGridModel::redrawOffThenRemovalResets()
{
    GridModel g;
    g.setCols(1);
    for (int i = 0; i < 5; ++i) g.addItem("a");
    QSignalSpy reset(&g, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&g, &QAbstractItemModel::rowsRemoved);
    g.setRedraw(false);
    g.setRows(g.fixedRows());
    g.addItem("b");
    // Qt still counts five rows here, so a view may ask for row 3 although the grid has one data
    // row left. data() has to check against the real rows.
    QCOMPARE(g.data(g.index(3, 0)), QVariant()); // a row gone meanwhile reads as nothing
    g.setRedraw(true);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(g.rowCount(), 1);
}

void TstGridModel::qtSideSeesDataRowsOnly()
{
    GridModel g;
    g.setFormatString("A|>B");
    g.addItem("1\t2");
    // Unlike fixed rows, a fixed column stays visible to Qt: index column 0 is the fixed one,
    // drawn in the fixed colour and read-only even in an editable grid, and column 1 holds data.
    g.setFixedCols(1);
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.data(g.index(0, 1)).toString(), QString("2"));
    QCOMPARE(g.data(g.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(g.data(g.index(0, 0), Qt::BackgroundRole).value<QColor>(), g.fixedBackColor());
    QVERIFY(!(g.flags(g.index(0, 1)) & Qt::ItemIsEditable));
    g.setEditable(true);
    QVERIFY(g.flags(g.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(g.flags(g.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(g.setData(g.index(0, 1), "3"));
    QCOMPARE(g.textMatrix(1, 1), QString("3"));
    // The header row has no QModelIndex, so a change of its text is reported by headerDataChanged
    // and not by dataChanged.
    QSignalSpy head(&g, &QAbstractItemModel::headerDataChanged);
    g.setTextMatrix(0, 0, "AA");
    QCOMPARE(head.count(), 1);
    QCOMPARE(g.headerData(0, Qt::Horizontal).toString(), QString("AA"));
}

void TstGridModel::currentCellRules()
{
    GridModel g;
    g.setFormatString("A|B");
    QCOMPARE(g.row(), -1);
    QSignalSpy moved(&g, &GridModel::currentChanged);
    g.addItem("1\t2"); // the first data row becomes current
    QCOMPARE(g.row(), 1);
    QCOMPARE(g.col(), 0);
    QCOMPARE(moved.count(), 1);
    g.addItem("3\t4");
    g.setRow(2);
    // The repeated call changes nothing and must not signal: the count of 2 comes from the first
    // added row and the first setRow(2). A row out of range, such as 50, is ignored and leaves row
    // 2 current.
    g.setRow(2);
    QCOMPARE(moved.count(), 2);
    g.setRow(50);
    QCOMPARE(g.row(), 2);
    g.setRow(-1);
    QCOMPARE(g.row(), -1);
    g.addItem("5\t6");
    QCOMPARE(g.row(), -1); // an explicit "no row" stays
    g.setCurrentCell(1, 1);
    // Arguments 2 and 3 of currentChanged carry the cell moved to, here row 1 and column 1.
    QCOMPARE(moved.last().at(2).toInt(), 1);
    QCOMPARE(moved.last().at(3).toInt(), 1);
}

void TstGridModel::cellEditsKeepTheirNeighbours()
{
    // Rows keep their cells in one text: edits of any length, cells holding
    // TABs, columns added and cut must leave every other cell as it was.
    GridModel g;
    g.setCols(3);
    g.addRow({"a", "bb", "ccc"});
    g.addRow({"", "", ""});
    // A TAB written through setTextMatrix stays in its cell; addItem would split the same text in
    // two.
    QVERIFY(g.setTextMatrix(1, 1, "x\ty"));
    QVERIFY(g.setTextMatrix(1, 0, ""));
    QVERIFY(g.setTextMatrix(2, 2, "長一點的文字"));
    QCOMPARE(g.rowTexts(1), (QStringList{"", "x\ty", "ccc"}));
    QCOMPARE(g.rowTexts(2), (QStringList{"", "", "長一點的文字"}));
    g.setCols(5);
    QCOMPARE(g.rowTexts(1), (QStringList{"", "x\ty", "ccc", "", ""}));
    QVERIFY(g.setTextMatrix(1, 4, "e"));
    g.setCols(2);
    QCOMPARE(g.rowTexts(1), (QStringList{"", "x\ty"}));
    // Cutting all columns discards the texts for good: the columns added afterwards are empty,
    // although the rows themselves remain.
    g.setCols(0);
    g.setCols(2);
    QCOMPARE(g.rowTexts(1), (QStringList{"", ""}));
    QCOMPARE(g.addItem("p\tq", 1), 1);
    QCOMPARE(g.rowTexts(1), (QStringList{"p", "q"}));
    QVERIFY(g.removeItem(1));
    QCOMPARE(g.findRow("", 1, 1), 1);
    QVERIFY(g.setTextMatrix(2, 1, "z"));
    QCOMPARE(g.findRow("z", 1, 1), 2);
}

// Each table row names a start cell, the texts to write from there to the right, and whether the
// run is accepted. Lengths vary because a row keeps its cells in one text: "S12" and "2024/01/05"
// put 13 characters where "ccc" and "dddd" had 7.
void TstGridModel::cellRunAsCellByCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("written");
    // Rows of four cells: row 1 "a|bb|ccc|dddd", row 2 all empty.
    QTest::newRow("longer, the row grows") << 1 << 2 << QStringList{"S12", "2024/01/05"} << true;
    QTest::newRow("shorter") << 1 << 1 << QStringList{"", "c"} << true;
    QTest::newRow("as long") << 1 << 0 << QStringList{"x", "yy"} << true;
    QTest::newRow("same texts") << 1 << 1 << QStringList{"bb", "ccc"} << true;
    QTest::newRow("whole row") << 1 << 0 << QStringList{"長", "", "x\ty", "末"} << true;
    QTest::newRow("empty row filled") << 2 << 2 << QStringList{"業務", "2023/12/31"} << true;
    QTest::newRow("one cell") << 2 << 3 << QStringList{"z"} << true;
    QTest::newRow("header") << 0 << 0 << QStringList{"H1", "H2"} << true;
    // Column 3 plus two texts would need a column 4. The run is refused as a whole, so "p" is not
    // written either, though it would fit.
    QTest::newRow("past the last column") << 1 << 3 << QStringList{"p", "q"} << false;
    QTest::newRow("no such row") << 3 << 0 << QStringList{"p"} << false;
    QTest::newRow("negative column") << 1 << -1 << QStringList{"p", "q"} << false;
}

void TstGridModel::cellRunAsCellByCell()
{
    // Cells written side by side in one change of the row leave the grid
    // as writing them one by one does; a run that does not fit is refused.
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, texts);
    QFETCH(bool, written);
    GridRows rows(4);
    rows.append({"h", "h", "h", "h"});
    rows.append({"a", "bb", "ccc", "dddd"});
    rows.append({"", "", "", ""});
    GridModel run, single;
    run.loadRows(rows); // shared with rows until written
    single.loadRows(rows);
    // loadRows leaves the grid without fixed rows, so the header is declared afterwards; only then
    // does row 0 count as a header for the signals.
    run.setFixedRows(1);
    single.setFixedRows(1);
    QSignalSpy changed(&run, &QAbstractItemModel::dataChanged);
    QCOMPARE(run.setTextMatrix(row, col, texts.constData(), int(texts.size())), written);
    if (written) {
        // After a refused run this grid stays as loaded, so the comparison below also proves that
        // the refusal wrote nothing.
        for (int k = 0; k < texts.size(); ++k)
            QVERIFY(single.setTextMatrix(row, col + k, texts.at(k)));
    }
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(run.rowTexts(r), single.rowTexts(r));
        int lengths[4];
        // The last column is included, so columns 0 to 3 fill four entries.
        run.textLengths(r, 0, 3, lengths);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(lengths[c], int(single.textMatrix(r, c).size()));
    }
    // The source must still hold its old texts: the grid shares them after loading and has to take
    // its own copy before the first write.
    QCOMPARE(rows.at(1), (QStringList{"a", "bb", "ccc", "dddd"}));
    // One signal for the run, covering its cells, when a data cell changed.
    const bool changes = written && row > 0 && run.rowTexts(row) != rows.at(row);
    QCOMPARE(changed.count(), changes ? 1 : 0);
    if (changes) {
        // The index row is one less because of the header. Two texts written at row 1, column 2
        // are reported as index (0, 2) to (0, 3).
        QCOMPARE(changed.at(0).at(0).toModelIndex(), run.index(row - 1, col));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), run.index(row - 1, col + int(texts.size()) - 1));
    }
    // Left uninitialised on purpose of the check: for a row that is not in the grid the call
    // itself must write the zeros.
    int outside[3];
    run.textLengths(5, 0, 2, outside);
    QCOMPARE(outside[0] + outside[1] + outside[2], 0);
}

void TstGridModel::addRowsAsAddRowPerRow()
{
    // Rows of three, one and four cells make both grids pad the short row and drop what does not
    // fit.
    const QList<QStringList> cells = {{"1", "a", "x"}, {"2"}, {"3", "c", "z", "dropped"}};
    GridModel one, many;
    for (GridModel* g : {&one, &many}) {
        g->setFormatString("<A|<B|<C");
        g->setRows(1);
    }
    QSignalSpy currentOne(&one, &GridModel::currentChanged), currentMany(&many, &GridModel::currentChanged);
    for (const QStringList& row : cells)
        one.addRow(row);
    // Rows of fewer columns are padded to the grid's.
    GridRows rows(2);
    for (const QStringList& row : cells)
        rows.append(row);
    // The result is the number of the first row added. A set without rows adds nothing and gives
    // -1.
    QCOMPARE(many.addRows(rows), 1);
    QCOMPARE(many.addRows(GridRows(3)), -1);
    QCOMPARE(many.rows(), one.rows());
    // The set has two columns, so "x" and "z" were already dropped when it was filled. Column 2 of
    // the data rows is therefore empty in the one grid and filled in the other, while the headers
    // agree.
    for (int r = 0; r < one.rows(); ++r)
        for (int c = 0; c < one.cols(); ++c)
            QCOMPARE(many.textMatrix(r, c), r > 0 && c == 2 ? QString() : one.textMatrix(r, c));
    QCOMPARE(many.row(), one.row());
    QCOMPARE(currentMany.count(), currentOne.count());
}

void TstGridModel::loadRowsSharesUntilEdited()
{
    GridRows rows(2);
    rows.append({"h1", "h2"});
    rows.append({"1", "2"});
    rows.append({"3"});
    GridModel g;
    // Set to 1 first so that the later check for 0 shows that loading replaces the fixed rows as
    // well.
    g.setFixedRows(1);
    g.setRow(-1);
    QSignalSpy reset(&g, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&g, &QAbstractItemModel::rowsInserted);
    g.loadRows(rows);
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.cols(), 2);
    QCOMPARE(g.fixedRows(), 0);
    QCOMPARE(g.textMatrix(2, 1), QString());
    QCOMPARE(g.rowData(2), 0);
    // Either signal will do; what counts is that Qt hears of the new rows at all.
    QVERIFY(reset.count() + inserted.count() > 0);
    // What the grid changes is its own.
    g.setTextMatrix(1, 0, "changed");
    QCOMPARE(rows.cellText(1, 0), QString("1"));
    QCOMPARE(g.textMatrix(1, 0), QString("changed"));
}

void TstGridModel::rowColoursUnderCellColours()
{
    GridModel g;
    g.setCols(3);
    for (int i = 0; i < 4; ++i)
        g.addRow({QString::number(i)});
    g.setRowBackColor(2, Qt::red);
    g.setRowForeColor(2, Qt::blue);
    // The cell's own colour wins over the row's. Cell (2, 0) shows green while the other cells of
    // row 2 stay red, and its text still takes the row's blue.
    g.setCellBackColor(2, 0, 2, 0, Qt::green);
    QCOMPARE(g.cellBackColor(2, 0), QColor(Qt::green));
    QCOMPARE(g.cellBackColor(2, 2), QColor(Qt::red));
    QCOMPARE(g.cellForeColor(2, 0), QColor(Qt::blue));
    QCOMPARE(g.data(g.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!g.cellBackColor(1, 1).isValid());
    // The colour moves with its row and goes with it.
    g.addItem("new", 1);
    QCOMPARE(g.cellBackColor(3, 1), QColor(Qt::red));
    QVERIFY(!g.cellBackColor(2, 1).isValid());
    QVERIFY(g.removeItem(3));
    QVERIFY(!g.cellBackColor(3, 1).isValid());
    // A row cut off takes its colour along: row 4 is cut and added anew, and the new one must not
    // come up yellow.
    g.setRowBackColor(4, Qt::yellow);
    g.setRows(4);
    g.setRows(5);
    QVERIFY(!g.rowBackColor(4).isValid());
    g.setRowBackColor(1, Qt::red);
    // An invalid QColor takes the colour away instead of setting one.
    g.setRowBackColor(1, QColor());
    QVERIFY(!g.cellBackColor(1, 0).isValid());
}

void TstGridModel::rowColoursInBulk()
{
    GridModel g;
    g.setCols(2);
    for (int i = 0; i < 4; ++i)
        g.addRow({QString::number(i)});
    // Colours set beforehand give the bulk call something to clear in row 2 and something to
    // replace in row 3.
    g.setRowBackColor(2, Qt::yellow);
    g.setRowForeColor(3, Qt::yellow);
    QSignalSpy changed(&g, &QAbstractItemModel::dataChanged);
    // Rows 2 .. 4 of a grid of 5: the lists' extra entries fall off the end.
    g.setRowColors(2, {QColor(), QColor(Qt::red), Qt::green, Qt::blue}, {QColor(), Qt::white, QColor(), Qt::blue});
    QVERIFY(!g.rowBackColor(2).isValid()); // both invalid: the row's colours go
    QVERIFY(!g.rowForeColor(2).isValid());
    QCOMPARE(g.rowBackColor(3), QColor(Qt::red));
    QCOMPARE(g.rowForeColor(3), QColor(Qt::white));
    QCOMPARE(g.rowBackColor(4), QColor(Qt::green));
    QVERIFY(!g.rowForeColor(4).isValid()); // as setRowForeColor(row, QColor()) leaves it
    QVERIFY(!g.rowBackColor(1).isValid());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 2 - g.fixedRows());
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 4 - g.fixedRows());
    // Outside the grid nothing changes.
    g.setRowColors(-1, {Qt::red}, {Qt::red});
    g.setRowColors(5, {Qt::red}, {Qt::red});
    QCOMPARE(changed.count(), 1);
    QVERIFY(!g.rowBackColor(0).isValid());

    // One fore colour for listed rows keeps each row's back colour, as
    // setRowForeColor per row does; one signal spans the rows it reached.
    changed.clear();
    // The list is unsorted and names two rows outside the grid, which are skipped. The signal runs
    // from the lowest to the highest row reached, so it spans row 2 as well, though that row keeps
    // its state.
    g.setRowsForeColor({3, 1, -1, 9}, Qt::magenta);
    QCOMPARE(g.rowForeColor(1), QColor(Qt::magenta));
    QCOMPARE(g.rowForeColor(3), QColor(Qt::magenta));
    QCOMPARE(g.rowBackColor(3), QColor(Qt::red));
    QVERIFY(!g.rowForeColor(2).isValid());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1 - g.fixedRows());
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 3 - g.fixedRows());
    g.setRowsForeColor({1, 3, 2}, QColor());
    QVERIFY(!g.rowForeColor(1).isValid());
    QVERIFY(!g.cellBackColor(1, 0).isValid());
    QCOMPARE(g.rowBackColor(3), QColor(Qt::red)); // the back colour stays
    QVERIFY(!g.rowForeColor(3).isValid());
    QVERIFY(!g.rowBackColor(2).isValid());
    g.setRowsForeColor({-1, 5}, Qt::red);
    // The two signals since clear() come from the calls that reached rows; a list with only
    // outside rows sends none.
    QCOMPARE(changed.count(), 2);
}

// Runs under a QCoreApplication, which is enough for a model and QColor values. The moc output is
// included below because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstGridModel)
#include "tst_gridmodel.moc"
