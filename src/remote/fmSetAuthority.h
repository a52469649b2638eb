#pragma once
// The rights-flag dialog: the seven flags of one program for one operator
// group, each "Y" or empty. The caller sets the public values, calls
// ShowForm and, when it returns true, reads them back (trimmed). A new
// instance serves each use.
//
// Program code asks for it through the UI seam (request "fmSetAuthority",
// see AskRightFlags), so tests answer it without a window.
#include "remote/StoreUsers.h"

#include <QDialog>
#include <QString>

class ElasticPanel;
class QLabel;
class QLineEdit;
class QPushButton;

class fmSetAuthority : public QDialog {
    Q_OBJECT
public:
    explicit fmSetAuthority(QWidget* parent = nullptr);
    ~fmSetAuthority() override;

    QString fvRFlag;
    QString fvAFlag;
    QString fvDFlag;
    QString fvUFlag;
    QString fvQFlag;
    QString fvPFlag;
    QString fvCFlag;

    // True when the operator closed the dialog with OK; the values then hold
    // the boxes' texts, trimmed.
    bool ShowForm();

    // ShowForm's steps before and after the modal show (the result cleared
    // and the boxes filled; the values read back on OK), for a caller that
    // shows the dialog its own way.
    void prepareShow();
    bool finishShow();
    bool result() const { return m_result; }

    // The public values in flag order (R, A, D, U, Q, P, C).
    StoreUsers::RightFlags flags() const;
    void setFlags(const StoreUsers::RightFlags& flags);

    QLabel* lblHead = nullptr;
    QPushButton* cmdFlag[7] = {};
    QLineEdit* txtFlag[7] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    ElasticPanel* elaMsg = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdFlag_Click(int index);
    QString* value(int index);

    bool m_result = false;
};

// The dialog through the UI seam: flags in and, on true, the flags the
// operator set. Request "fmSetAuthority", arguments and answer values
// "fvRFlag" .. "fvCFlag".
bool AskRightFlags(StoreUsers::RightFlags& flags);
// Adds the "fmSetAuthority" handler to the real UI seam (once is enough).
void RegisterSetAuthorityUi();
