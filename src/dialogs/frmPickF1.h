#pragma once
// A one-column list picker at the bottom-right corner of the screen.
//
// Program code calls the static operations, which ask the UI seam: request
// "frmPickF1", args "rows" (the list's rows, one cell each) and, for
// PickList only when given, "heading"; the answer is ok when a row was
// clicked, with its text in "item".
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;
class QPushButton;
class RecordSet;

class frmPickF1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 4140;
    static constexpr int kHeight = 7185;

    // Picks from the rows the caller put into list(); the heading goes into
    // the first cell. *pvItem receives the picked text only on true.
    static bool PickList(QString* pvItem, const QVariant& pvHeading = QVariant());
    // Lists the first field of every record; shows nothing when there is none.
    static bool PickItem(RecordSet& pRST, QString* pvItem);

    static GridModel& list(); // one column, no header row
    static frmPickF1* instance();

    explicit frmPickF1(QWidget* parent = nullptr);
    ~frmPickF1() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;

    FlexGrid* fgCode() const { return m_grid; }
    QPushButton* cmdCancel() const { return m_cancel; }

private:
    FlexGrid* m_grid = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_picked = false;
    QString m_item;
};
