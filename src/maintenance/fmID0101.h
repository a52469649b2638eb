#pragma once
// "作業參數檔維護": the parameter table xxPARAM on the maintenance frame.
#include "maintenance/MaintFrame.h"

struct xxPARAMRec;

class fmID0101 : public MaintFrame {
    Q_OBJECT
public:
    explicit fmID0101(DbConnection& conn, QWidget* parent = nullptr);
    ~fmID0101() override;

    // A new form on the central connection, loaded and shown modally.
    static bool Show();
    static MaintTable tableSettings();

    QLineEdit* txtRNo;
    QLineEdit* txtParamID;
    QLineEdit* txtParamName;
    QLineEdit* txtParamValue;
    QLineEdit* txtRemark;
    QLineEdit* txtFileDate;
    QLineEdit* txtUpdDate;
    QPushButton* cmdClear;
    QPushButton* cmdSetDefault;

public Q_SLOTS:
    void cmdClear_Click();
    void cmdSetDefault_Click();

protected:
    bool ExecAddNew() override;
    Maint::Saved ExecUpdate() override;

private:
    xxPARAMRec record() const;
};
