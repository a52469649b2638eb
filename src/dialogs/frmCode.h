#pragma once
// The code picker: the rows of a query (code, description) in a small list
// centred on the screen; a click, Enter or Space on a row writes the code
// and the description into the caller's boxes.
//
// Program code calls frmCode::ShowPick. The query runs first, on gConn; a
// query with no row opens nothing. Otherwise it asks the UI seam: request
// "frmCode", args "rows" (the data rows, cell lists) and, only when given,
// "label1", "label2", "height" (twips); the answer is ok when a row was
// picked, with "code" and "dscp".
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;

class frmCode : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 4500;
    static constexpr int kHeight = 5040;

    // Code of the row last picked; emptied by every ShowPick.
    static QString fvCode;

    // True only when the operator picked a row: then ptxt1 holds the code
    // and ptxt2 (when given) the description. False, boxes untouched, when
    // the query gave no row, failed, or the operator closed the window.
    static bool ShowPick(const QString& pvSQL, QWidget* ptxt1, QWidget* ptxt2 = nullptr,
                         const QVariant& pvLabel1 = QVariant(), const QVariant& pvLabel2 = QVariant(),
                         const QVariant& pvHeight = QVariant());
    static bool FGLoad_NoRedraw(GridModel& pFG, const QString& pvSQL, int* pvRecCount = nullptr);

    // The picker's list, for the whole run (header "代碼", "說明", three columns).
    static GridModel& list();
    static frmCode* instance();

    explicit frmCode(QWidget* parent = nullptr);
    ~frmCode() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;

    FlexGrid* fgCode() const { return m_grid; }
    int heightTwips() const { return m_heightTwips; }

public Q_SLOTS:
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pick();
    void applyHeight(int twips);

    FlexGrid* m_grid = nullptr;
    int m_heightTwips = kHeight;
    bool m_picked = false;
    QString m_code, m_dscp;
};
