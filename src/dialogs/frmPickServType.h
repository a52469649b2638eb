#pragma once
// The button-grid picker: up to 63 large coloured buttons a page, one per
// (key, text) row of a query or record set; the operator presses one,
// turns pages, or leaves.
//
// Program code calls Pick or PickRST, which build the item list and ask the
// UI seam: request "frmPickServType", args "items" (a list of [text, key]
// pairs, in order); the answer is ok when an item button was pressed, with
// "item" and "key" (both trimmed).
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/Ui.h"

class DbConnection;
class ElasticPanel;
class GridModel;
class QPushButton;
class RecordSet;

class frmPickServType : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 11385;
    static constexpr int kHeight = 8010;
    static constexpr int kButtons = 63; // 7 columns x 9 rows
    static constexpr quint32 kButtonFace = 0x8000000F;

    static QString fvItem;    // text of the pressed button
    static QString fvItemKey; // key of the pressed button
    static bool mbOK;         // the last showing ended by pressing an item

    // Runs pvSQL on pCnt (gConn when none); a query with no row, or one
    // that fails (reported), returns false without a window.
    static bool Pick(const QString& pvSQL, DbConnection* pCnt = nullptr);
    // Reads the set from its current row: two or more fields give (key,
    // text) = (field 0, field 1); one field gives the text and an empty key.
    static bool PickRST(RecordSet& pRST);
    static void Clear();
    static void AddItem(const QString& pvItem, const QString& pvItemKey = QString());

    // The item list (column 0 text, column 1 key) and the current page.
    static GridModel& list();
    static int currentPage();

    // Page arithmetic and the colour rule, for the layout and its tests.
    static int PageCount(int items, int perPage = kButtons);
    static int ClampPage(int page, int pages);
    static quint32 KeyColour(const QString& key); // &H00BBGGRR or kButtonFace

    static frmPickServType* instance();

    explicit frmPickServType(QWidget* parent = nullptr);
    ~frmPickServType() override;

    void prepare(const QVariantMap& args);
    UiAnswer run(const QVariantMap& args);
    UiAnswer answer() const;

    void DisplayItem();
    QPushButton* cmdItem(int k) const { return m_items.value(k); }
    QString itemKey(int k) const;
    int visibleItems() const;
    QPushButton* cmdPagePrev() const { return m_prev; }
    QPushButton* cmdPageNext() const { return m_next; }
    QPushButton* cmdExit() const { return m_exit; }
    ElasticPanel* elaSBar() const { return m_bar; }

private:
    void press(int k);

    QList<QPushButton*> m_items;
    ElasticPanel* m_bar = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_ok = false;
    QString m_item, m_key;
};
