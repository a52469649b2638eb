#pragma once
// "資料庫更新(SQL指令產生工具)": one record's fields, one per row, whose
// values the operator edits before asking for the INSERT of a new record
// ("新增Record") or the UPDATE of the changed fields ("更新Record"). The
// form runs no SQL: the statement comes back in gvSQL.
//
// One instance for the program, made on first use; its buttons only hide
// it. Closed by its frame it is made afresh at the next use.
//
// An opener follows the contract: instance(), gvSQL emptied, the table
// name, the grid emptied to its caption row, mvDBType and the update
// button (Prepare), one AddField per field, the key in txtRNo, ShowModal(),
// then gvSQL read.
#include "sqlconsole/GridSqlText.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class ElasticPanel;
class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class fmUpdateDB : public QDialog {
    Q_OBJECT
public:
    // The one form, loaded when missing (or after its frame closed it).
    static fmUpdateDB* instance();
    ~fmUpdateDB() override;

    // ---- public values ----------------------------------------------------------
    QString gvSQL;     // the statement with its CR LF; empty when cancelled
    QString mvDBType;  // "SQL" writes dates quoted, anything else between "#"

    // ---- controls -----------------------------------------------------------------
    QLabel* lblHead;
    QLineEdit* txtRNo;
    QLineEdit* txtTableName;
    FlexGrid* fgList;
    QPushButton* cmdCancel;
    QPushButton* cmdUpdate;
    QPushButton* cmdAddNew;
    ElasticPanel* elaMsg;

    // ---- the opener's side ----------------------------------------------------
    // gvSQL, the table box, the grid (caption row only), mvDBType, the key box
    // emptied, "更新Record" shown only with a record.
    void Prepare(const QString& tableName, const QString& dbType, bool withRecord);
    // One field row; its starting value is the value. FILEDATE and UPDDATE
    // rows are hidden.
    void AddField(const QString& name, const QString& value, const QString& typeLetter);
    // Shows the form modally (through the UI seam, request "fmUpdateDB");
    // returns when a button hid it or its frame closed it.
    void ShowModal();

    // The field rows as they stand now, hidden ones included.
    QList<RecordField> fields() const;
    // True while the form's frame has closed it (it is made afresh).
    bool unloaded() const { return m_unloaded; }

    // The check of an edited value: true when taken. A refused value says
    // why on the status panel.
    bool fgList_ValidateEdit(int row, int col, const QString& text);

public slots:
    void cmdAddNew_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit fmUpdateDB(QWidget* parent = nullptr);
    void Form_Load();
    void fgList_KeyDown(int& keyCode, int shift);
    QStringList m_originals;   // per field row (grid row - 1): its starting value
    bool m_unloaded = false;
};

// The check of a field value by its type letter: an empty text when taken,
// else the message ("日期格式錯誤", "必需為數字").
QString CheckFieldValue(const QString& typeLetter, const QString& text);
