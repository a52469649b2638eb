#pragma once
// The connection setup of the schema comparison ("設定精靈"): the kind of
// the sample database (SQL Server, PostgreSQL, an SQLite file), its server,
// port, database, user and password, made into a connection text the
// database layer opens. The password box is masked.
//
// Callers use Ask(), which goes through the UI seam (request
// "fmSampleConn", answer value "text"), so tests script the answer.
#include "sqlconsole/CompDb.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class fmSampleConn : public QDialog {
    Q_OBJECT
public:
    explicit fmSampleConn(QWidget* parent = nullptr);

    // The setup, modal; true with *text set when confirmed, false (text
    // untouched) when cancelled.
    static bool Ask(QString* text);

    CompDb::SampleConn values() const;
    QString connText() const { return CompDb::SampleConnText(values()); }

    QComboBox* cboKind;
    QLineEdit* txtServer;
    QLineEdit* txtPort;
    QLineEdit* txtDatabase;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QPushButton* cmdFile;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cboKind_Click();
    void cmdFile_Click();
};
