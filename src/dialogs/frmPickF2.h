#pragma once
// The corner picker: a code list at the bottom-right corner of the screen,
// filled by the caller (PickList), from a record set (PickRST) or from a
// query (ShowPick); the picked row comes back in PickCode and PickDscp.
//
// Program code calls the static operations, which ask the UI seam: request
// "frmPickF2", args "op" ("PickList", "PickRST" or "ShowPick"), "rows" (the
// list's data rows) and, only when given, "head1", "head2"; the answer is
// ok when a row was picked, with "code" (column 0) and "dscp" (column 1).
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;
class QPushButton;
class RecordSet;

class frmPickF2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 4725;
    static constexpr int kHeight = 5715;

    // Column 0 and 1 of the row last picked.
    static QString PickCode;
    static QString PickDscp;

    // Picks from the rows the caller put into list(). Empties both values first.
    static bool PickList(const QVariant& pvColHead1 = QVariant(), const QVariant& pvColHead2 = QVariant());
    // Picks from the record set; an empty set keeps the previous rows.
    // Empties PickCode first (PickDscp keeps its value until a pick).
    static bool PickRST(RecordSet& pRST, const QVariant& pvColHead1 = QVariant(),
                        const QVariant& pvColHead2 = QVariant());
    // As frmCode::ShowPick, shown also when the query gave no row.
    static bool ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2 = nullptr,
                         const QVariant& pvLabel1 = QVariant(), const QVariant& pvLabel2 = QVariant());
    static bool FGLoad_NoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount = nullptr);

    static GridModel& list();
    static frmPickF2* instance();

    explicit frmPickF2(QWidget* parent = nullptr);
    ~frmPickF2() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;
    bool cancelled() const { return m_cancelled; }

    FlexGrid* fgCode() const { return m_grid; }
    QPushButton* cmdCancel() const { return m_cancel; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void pick();

    FlexGrid* m_grid = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = true;
    QString m_code, m_dscp;
};
