#pragma once
// "客戶叫貨記錄": what one store has ordered: the latest order's lines with
// its date, every product ever ordered, and the lines of the last year.
// It only reads. A new window at every opening (FormShow); load() is the
// opening's steps before the modal show, which tests call alone.
#include <QDialog>
#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class fmCustRecQry : public QDialog {
    Q_OBJECT
public:
    explicit fmCustRecQry(QWidget* parent = nullptr);
    ~fmCustRecQry() override;

    static void FormShow(const QString& pvCorpName, const QString& pvCustName);
    // True when the window is to be shown: the store has orders and they
    // were read. Nothing for two empty names; the timed notice "該客戶沒有
    // 叫過耗材" for a store without orders.
    bool load(const QString& corpName, const QString& custName);

    QLabel* lblCustName;
    QLineEdit* txtLastDate;
    FlexGrid* fgList;
    FlexGrid* fgSTKList;
    FlexGrid* fgYearList;
    QPushButton* cmdExit;

private:
    void InitForm();
};
