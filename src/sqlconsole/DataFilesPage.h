#pragma once
// Page 2 "資料檔" of the main window: the data file's path with 載入 and
// 更新客戶端資料, the table name with its two boxes, 檢視, 修正 and 修正票號檔,
// and the data grid fgData with the lookup grid fgTK over its right while a
// ticket check runs. Its handlers are the data page's (DataPage), which the
// window also gives the console's save button.
#include <QWidget>

class DataPage;
class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

class DataFilesPage : public QWidget {
    Q_OBJECT
public:
    // fgSQL is the console's result grid (saved to data files), txtCSVPath
    // the data folder setting.
    DataFilesPage(FlexGrid* fgSQL, QLineEdit* txtCSVPath, QWidget* parent = nullptr);

    QLineEdit* txtDataFile;
    QPushButton* cmdLoadDataFile;
    QPushButton* cmdUpLoadData;
    QLineEdit* txtTblName;
    QCheckBox* chkCancelUPD;
    QCheckBox* chkClearData;
    QPushButton* cmdViewFile;
    QPushButton* Command1;
    QPushButton* cmdFixBCX;
    FlexGrid* fgData;
    FlexGrid* fgTK;
    DataPage* dataPage; // the page's handlers
};
