/*
 * Builds one page of widgets and leaves all its behaviour to a DataPage object. The constructor
 * creates the named controls, arranges them in nested layouts, passes their pointers to DataPage
 * in a Controls struct, and then connects button clicks and the data grid's double click to
 * DataPage's slots. The order matters: the controls must exist before the struct is filled, and
 * DataPage before the signals are connected.
 */
#include "sqlconsole/DataFilesPage.h"

#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/Twips.h"
#include "sqlconsole/DataPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
}

// fgSQL and txtCSVPath come from outside the page: they are only passed on to DataPage and never
// placed in a layout here.
DataFilesPage::DataFilesPage(FlexGrid* fgSQL, QLineEdit* txtCSVPath, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page2"));
    txtDataFile = NamedBox(this, "txtDataFile");
    cmdLoadDataFile = NamedButton(this, "cmdLoadDataFile", QStringLiteral("載入"));
    cmdUpLoadData = NamedButton(this, "cmdUpLoadData", QStringLiteral("更新客戶端資料"));
    txtTblName = NamedBox(this, "txtTblName");
    chkCancelUPD = NamedCheck(this, "chkCancelUPD", QStringLiteral("當資料上傳發生錯誤時，即中止更新作業"));
    chkClearData = NamedCheck(this, "chkClearData", QStringLiteral("更新前清除所有的記錄"));
    cmdViewFile = NamedButton(this, "cmdViewFile", QStringLiteral("檢視"));
    Command1 = NamedButton(this, "Command1", QStringLiteral("修正"));
    cmdFixBCX = NamedButton(this, "cmdFixBCX", QStringLiteral("修正票號檔"));
    // An explicit hide() keeps the button hidden when the page is shown; its layout cell takes no
    // room until something shows it.
    cmdFixBCX->hide();
    fgData = NamedGrid(this, "fgData");
    fgTK = NamedGrid(this, "fgTK");
    fgTK->hide();
    for (QCheckBox* b : {chkCancelUPD, chkClearData}) {
        b->setAutoFillBackground(true);
        // VB colours keep blue in the high byte, so 0x00C0E0FF means red FF, green E0, blue C0.
        b->setStyleSheet(QStringLiteral("background: %1;").arg(VbColor(0x00C0E0FF).name()));
    }

    // The file row; the table name with the two boxes beside it, 檢視 and
    // 修正 at the right; 修正票號檔 after the second box.
    auto* g = new QGridLayout;
    g->addWidget(label(this, "lblFile", QStringLiteral("選擇資料檔")), 0, 0);
    g->addWidget(txtDataFile, 0, 1, 1, 3);
    g->addWidget(cmdLoadDataFile, 0, 4);
    // Spans columns 5 and 6, so it sits above cmdViewFile and Command1 in the next row.
    g->addWidget(cmdUpLoadData, 0, 5, 1, 2);
    g->addWidget(label(this, "lblTblName", QStringLiteral("Table Name")), 1, 0);
    g->addWidget(txtTblName, 1, 1);
    g->addWidget(chkCancelUPD, 1, 2, 1, 2);
    g->addWidget(cmdViewFile, 1, 5);
    g->addWidget(Command1, 1, 6);
    g->addWidget(chkClearData, 2, 2);
    g->addWidget(cmdFixBCX, 2, 3);
    txtDataFile->setMinimumWidth(TwipsToPx(5760));
    // The controls use columns 0 to 6; the empty column 7 takes the spare width.
    g->setColumnStretch(7, 1); // the controls keep to the left as placed
    // The lookup grid lies over the right of the data grid while a check runs.
    fgTK->setFixedSize(TwipsToPx(2610), TwipsToPx(4005));
    auto* grids = new QGridLayout;
    grids->addWidget(fgData, 0, 0);
    // Sharing cell 0,0 makes the grids overlap, and the alignment pins fgTK to the top right
    // corner.
    grids->addWidget(fgTK, 0, 0, Qt::AlignRight | Qt::AlignTop);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(grids, 1);

    DataPage::Controls c;
    c.fgSQL = fgSQL;
    c.txtCSVPath = txtCSVPath;
    c.txtDataFile = txtDataFile;
    c.txtTblName = txtTblName;
    c.chkCancelUPD = chkCancelUPD;
    c.chkClearData = chkClearData;
    c.cmdFixBCX = cmdFixBCX;
    c.fgData = fgData;
    c.fgTK = fgTK;
    dataPage = new DataPage(c, this);
    connect(cmdLoadDataFile, &QPushButton::clicked, dataPage, &DataPage::cmdLoadDataFile_Click);
    connect(cmdUpLoadData, &QPushButton::clicked, dataPage, &DataPage::cmdUpLoadData_Click);
    connect(cmdViewFile, &QPushButton::clicked, dataPage, &DataPage::cmdViewFile_Click);
    connect(Command1, &QPushButton::clicked, dataPage, &DataPage::Command1_Click);
    connect(cmdFixBCX, &QPushButton::clicked, dataPage, &DataPage::cmdFixBCX_Click);
    connect(fgData, &FlexGrid::dblClick, dataPage, &DataPage::fgData_DblClick);
}
