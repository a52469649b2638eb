#pragma once
// "資料庫比較": the connected store's schema reply compared with a sample
// database. The store's side is a copy of the reply on the result grid and
// of the table list; the sample is read from its catalogue (sysobjects,
// syscolumns, systypes) over a connection of its own, which stays open
// while the form lives. The differences are listed in fgResult; "修正"
// hands a repair script back in mBufferSQL and hides the form, "列印"
// prints the list through the shared preview.
//
// One form for the program, made on first use; "離開" and the frame only
// hide it, and the connection text and the sample connection survive
// from one showing to the next.
#include "sqlconsole/CompDb.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DbConnection;
class ElasticPanel;
class FlexGrid;
class GridModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class fmCompDB : public QDialog {
    Q_OBJECT
public:
    static fmCompDB* instance();
    ~fmCompDB() override;

    // Copies the reply (pFG) and the store's table names (pfgTbl), takes
    // the caption and the system code, and shows the form modally (through
    // the UI seam, request "fmCompDB"). pvTableName empty: all tables.
    void ShowForm(const GridModel& pFG, const QString& pvTableName, const QStringList& pfgTbl,
                  const QString& pvFormCaption, const QString& pvAPID);

    // ---- public values ---------------------------------------------------------
    QString mBufferSQL; // the repair script; empty unless 修正 made one
    QString mvCompTable; // the table compared; empty for all tables
    QString mvCompAPID; // the store's system code (report heading)

    // ---- controls ------------------------------------------------------------------
    QLabel* lblHead1;
    QLabel* Label1;
    QPlainTextEdit* txtCntStr; // shows the text with its passwords masked
    QPushButton* cmdBuiltCntStr;
    QPushButton* cmdOK;
    QPushButton* cmdCompDB; // never visible; cmdOK_Click runs it
    QPushButton* cmdFixed;
    QPushButton* cmdPrint;
    QPushButton* cmdCancel;
    FlexGrid* fgResult;
    ElasticPanel* elaMsg;

    // The sample's connection text as the form keeps it (passwords in
    // clear); the box shows it masked.
    QString CntStr() const;
    void setCntStr(const QString& text);

    // ---- the working tables (read-only views for callers and tests) --------------
    const QList<CompDb::TableRow>& remoteTables() const { return m_remoteTbl; }
    const QList<CompDb::FieldRow>& remoteFields() const { return m_remoteDB; }
    const QList<CompDb::TableRow>& localTables() const { return m_localTbl; }
    const QList<CompDb::FieldRow>& localFields() const { return m_localDB; }
    const QList<CompDb::ResultRow>& result() const { return m_result; }
    // The connection of the sample the list compares with (null before the
    // first successful read).
    DbConnection* sampleConnection() const { return m_sample.get(); }

public slots:
    void cmdBuiltCntStr_Click();
    void cmdOK_Click();
    void cmdCompDB_Click();
    void cmdFixed_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    explicit fmCompDB(QWidget* parent = nullptr);
    void Form_Load();
    void showResult();

    QString m_cntStr; // the real text behind txtCntStr
    QList<CompDb::TableRow> m_remoteTbl;
    QList<CompDb::FieldRow> m_remoteDB;
    QList<CompDb::TableRow> m_localTbl;
    QList<CompDb::FieldRow> m_localDB;
    QList<CompDb::ResultRow> m_result;
    std::unique_ptr<DbConnection> m_sample;
    QString m_sampleText; // the text m_sample was opened with
};
