#pragma once
// The selection list: a large, resizable list of a record set's rows (any
// number of columns); "確定" confirms the current row, "取消" leaves. In
// single-button mode only "取消" shows and the list is for reading.
//
// Program code calls the static operations, which fill the list and ask
// the UI seam: request "frmSelect", args "op" ("PickRST" or "PickList"),
// "rows" (the list's data rows), "fields" (the header texts) and, for
// PickRST, "title" and "singleButton"; the answer is ok when a row was
// confirmed and always carries "PickCode" and "PickDscp" as the window
// left them (a scripted answer may leave them out).
#include <QDialog>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class FlexGrid;
class GridModel;
class QPushButton;
class RecordSet;

class frmSelect : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 10140;
    static constexpr int kHeight = 7740;
    static const QString kNoRowMsg; // "請選擇一筆資料, 或按[取消]"

    static QString PickCode; // column 0 of the confirmed row
    static QString PickDscp; // column 1 of the confirmed row

    // False without a window when the record set is closed or empty.
    static bool PickRST(RecordSet& pRST, const QVariant& pvHead = QVariant(), const QVariant& pvTitle = QVariant(),
                        bool pbSingleButton = false);
    static bool PickList(const QVariant& pvHead = QVariant());
    static void AddLine(const QString& pvLine);

    static GridModel& list();
    static frmSelect* instance();

    explicit frmSelect(QWidget* parent = nullptr);
    ~frmSelect() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;
    bool cancelled() const { return m_cancelled; }

    FlexGrid* fgCode() const { return m_grid; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

    void okAction(); // "確定", a double click, Enter or Space in the list

public Q_SLOTS:
    void reject() override; // Escape and the close box

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void layoutControls();
    void load();

    FlexGrid* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = true;
};
