// A data file of 100,000 rows of 10 columns (texts with Chinese, numbers,
// dates and a row stamp): the result grid saved through SaveDataToFile and
// the file loaded into the data page's grid. Prints rows per second each way.
#include "ScriptedUi.h"

#include "core/Db.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "remote/DataFile.h"
#include "sqlconsole/DataPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ScriptedUi ui;
    ui.setDefault(QStringLiteral("frmSure"), true);
    QTemporaryDir dir;
    const int rows = 100000;
    const int cols = 10;

    GridModel g;
    g.setCols(cols);
    g.setRows(1);
    g.setFixedRows(1);
    // Holds one entry per column, in the order of the addRow list below; adding a column means
    // changing cols, this array and that list together.
    const int types[cols] = {adInteger, adVarChar, adVarChar, adNumeric, adDate, adVarChar, adNumeric, 0, adVarChar, 0};
    for (int c = 0; c < cols; ++c) {
        // Columns 0 to 8 are headed Col0 to Col8, and the last one FileDate.
        g.setTextMatrix(0, c, c == cols - 1 ? QStringLiteral("FileDate") : QStringLiteral("Col%1").arg(c));
        g.setColDataType(c, types[c]);
    }
    g.setRedraw(false);
    for (int r = 1; r <= rows; ++r) {
        const QString n = QString::number(r);
        // Row 1 starts "1", "台北總店1", "O'Brien", "1.5". The apostrophe and the comma in 測試,資料 put a
        // quote and a separator inside the values being saved.
        g.addRow({n, QStringLiteral("台北總店") + n, QStringLiteral("O'Brien"), n + QStringLiteral(".5"),
                  QStringLiteral("2023/05/30"), QStringLiteral("測試,資料"), QStringLiteral("12"),
                  QStringLiteral("bare") + n, QString(), QStringLiteral("2023/05/30 14:05:09")});
    }
    g.setRedraw(true);

    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    QElapsedTimer t;
    t.start();
    if (!SaveDataToFile(g, path)) {
        std::printf("save failed\n");
        return 1;
    }
    // At least 1 ms is counted, since the rates printed below divide by this number.
    const double saveMs = std::max<qint64>(1, t.elapsed());

    QWidget owner;
    DataPage::Controls c;
    c.fgSQL = new FlexGrid(&owner);
    c.txtDataFile = new QLineEdit(&owner);
    c.txtTblName = new QLineEdit(&owner);
    c.chkCancelUPD = new QCheckBox(&owner);
    c.chkClearData = new QCheckBox(&owner);
    c.cmdFixBCX = new QPushButton(&owner);
    c.fgData = new FlexGrid(&owner);
    c.fgTK = new FlexGrid(&owner);
    DataPage page(c);
    // Restarted only here, so that building the widgets and the page stays out of the load time.
    t.restart();
    // The loaded grid must hold the heading row and the data, 100,001 rows, so a short load ends
    // the run instead of looking fast.
    if (!page.LoadDataFile(path) || c.fgData->grid()->rows() != rows + 1) {
        std::printf("load failed\n");
        return 1;
    }
    const double loadMs = std::max<qint64>(1, t.elapsed());

    std::printf("data file %d rows x %d columns, %lld bytes\n", rows, cols,
                static_cast<long long>(QFileInfo(path).size()));
    // The factor 1000.0 turns milliseconds into seconds and keeps the division in floating point:
    // 500 ms for 100,000 rows prints 200000 rows/s.
    std::printf("save: %.0f ms, %.0f rows/s\n", saveMs, rows * 1000.0 / saveMs);
    std::printf("load: %.0f ms, %.0f rows/s\n", loadMs, rows * 1000.0 / loadMs);
    return 0;
}
