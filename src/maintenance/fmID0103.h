#pragma once
// "代碼檔維護": the code table xxCODE on the maintenance frame, with the
// code-type picker (F1) and the service logs that follow a renamed
// service-type or staff code.
#include "maintenance/MaintFrame.h"

struct xxCODERec;

class fmID0103 : public MaintFrame {
    Q_OBJECT
public:
    explicit fmID0103(DbConnection& conn, QWidget* parent = nullptr);
    ~fmID0103() override;

    // A new form on the central connection, loaded and shown modally.
    static bool Show();
    static MaintTable tableSettings();

    QLineEdit* txtRNo;
    QLineEdit* txtCodeType;
    QLineEdit* txtCode;
    QLineEdit* txtDscp;
    QLineEdit* txtRemark;
    QLineEdit* txtFileDate;
    QLineEdit* txtUpdDate;

    // F1 in the code-type box.
    void PickCodeType();

protected:
    bool DataCheck() override;
    bool ExecAddNew() override;
    Maint::Saved ExecUpdate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    xxCODERec record() const;
    // The record of the boxes; false when it could not be told whether the
    // row is a special price (reported under tag).
    bool record(xxCODERec* r, const QString& tag) const;
    bool stampCheck(QLineEdit* box);
};
