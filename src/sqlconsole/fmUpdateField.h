#pragma once
// "更改欄位定義(SQL指令產生工具)": one column of a schema reply (table,
// column, type, size) whose type, length, precision and decimals and
// nullability the operator sets before asking for the statement that adds
// the column ("新增") or changes it ("更新"). The form runs no SQL.
//
// One instance for the program, made on first use and only hidden
// afterwards; every ShowForm refills it except "允許Null", which keeps the
// operator's last setting (ticked at first).
#include <QDialog>
#include <QString>

class ElasticPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class fmUpdateField : public QDialog {
    Q_OBJECT
public:
    static fmUpdateField* instance();
    ~fmUpdateField() override;

    // Fills the form, shows it modally (through the UI seam, request
    // "fmUpdateField") and returns true when a statement was made; pvSQL
    // then holds it, else pvSQL is unchanged.
    bool ShowForm(const QString& pvTableName, const QString& pvFieldName, const QString& pvDataType,
                  const QString& pvSize, QString& pvSQL);
    // ShowForm's filling alone (what is done before the modal show).
    void Prepare(const QString& pvTableName, const QString& pvFieldName, const QString& pvDataType,
                 const QString& pvSize);

    QString mvSQL;        // the statement; empty until a button makes it
    bool mbReady = false; // false while ShowForm fills the form

    QLabel* lblHead;
    QLineEdit* txtTableName;
    QLineEdit* txtFieldName;
    QComboBox* cboDataType;
    QLabel* lblSize;
    QLineEdit* txtSize;
    QLabel* lblPrec;
    QLineEdit* txtPrec;
    QLabel* lblDecimal;
    QLineEdit* txtDecimal;
    QCheckBox* chkAllowNull;
    QPushButton* cmdUpdate;
    QPushButton* cmdAddNew;
    QPushButton* cmdCancel;
    ElasticPanel* elaMsg;

    // The numeric check of the length, precision and decimals boxes: true
    // when the box may be left.
    bool NumericCheck(QLineEdit* box);

public slots:
    void cboDataType_Click();
    void cmdAddNew_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit fmUpdateField(QWidget* parent = nullptr);
    void makeStatement(bool add);
};
