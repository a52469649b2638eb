#pragma once
// The paged list picker: single-column lists (companies, stores, staff) in
// large type with tall rows; a picture button pages down ten rows at a
// time. The chosen text goes into the caller's box or variable.
//
// Program code calls the static operations, which fill the list and ask
// the UI seam: request "frmCombo", args "op" ("ShowPick", "PickItem" or
// "PickRST") and "rows" (the list's data rows); the answer is ok when a row
// was taken, with "item" (column 0) and "item2" (column 1, "" when none).
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;
class QPushButton;
class RecordSet;

class frmCombo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 4425;
    static constexpr int kHeight = 8895;
    static constexpr int kPageRows = 10;

    // On a pick ptxt1's text becomes column 0 of the row (ptxt2's column 1);
    // otherwise the boxes stay as they were. An empty pvSQL shows the list
    // of the previous call.
    static bool ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2 = nullptr,
                         const QVariant& pvLabel1 = QVariant(), const QVariant& pvLabel2 = QVariant());
    static bool PickItem(const QString& pvSQL, QString* pvItem);
    // One row per record: the first field, and a TAB and the second field
    // when there are more (kept only when the list has a second column).
    static bool PickRST(RecordSet& pRST, QString* pvItem, QString* pvF2 = nullptr,
                        const QVariant& pvLabel1 = QVariant(), const QVariant& pvLabel2 = QVariant());

    // The paging step: the next top row from the top row t and the row
    // count (header counted).
    static int NextTopRow(int t, int rows);

    static GridModel& list();
    static frmCombo* instance();

    explicit frmCombo(QWidget* parent = nullptr);
    ~frmCombo() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;

    // The top row of the list as paging sees it.
    int topRow() const;
    // The grid rows of the page that starts at topRow(): at most ten.
    QList<int> pageRows() const;
    void pageDown();   // cmdBottom

    FlexGrid* fgCode() const { return m_grid; }
    QPushButton* cmdBottom() const { return m_bottom; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void take();

    FlexGrid* m_grid = nullptr;
    QPushButton* m_bottom = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_picked = false;
    QString m_item, m_item2;
    int m_setTop = -1;     // the top row paging asked for
    int m_shownTop = -1;   // where the grid could put it
};
