#pragma once
// The special-price window's outline without widgets: companies at level 0
// with their stores after them at level 1, collapsed or expanded, or a flat
// list filtered by a search; which rows are selected and which hidden; the
// chosen product's prices; and the update of the selected rows. The view
// shows the rows the outline does not hide and marks the selected ones.
//
// Row data tells the kinds apart: 1 on a store row, 0 on a company row; a
// store row's company is in its column 3.
#include <QList>
#include <QString>

class DbConnection;
class GridModel;

class PriceOutline {
public:
    explicit PriceOutline(GridModel& grid);

    // Heading row alone, the format and the hidden columns; Tag "VIEW".
    void layoutGrid();
    // Companies and their stores in two reads; collapsed to the companies.
    // False after a report under "Form1_InitForm".
    bool load(DbConnection& conn);

    int dataRows() const;
    bool isStore(int row) const;
    QString companyOf(int row) const;
    // The store's name on a store row, "" on a company row.
    QString storeOf(int row) const;
    QString tag() const;

    bool hidden(int row) const;
    bool collapsed(int companyRow) const;
    // A click on a company row in the outline: its stores shown or hidden.
    void toggle(int companyRow);
    // A flat list of the rows whose company or store holds the text.
    void find(const QString& text);
    // Back to the outline, collapsed to the companies, every row a node or a leaf again.
    void viewAll();

    bool selected(int row) const;
    void setSelected(int row, bool on);
    void toggleSelected(int row);
    QList<int> selectedRows() const;

    // Column 1 emptied, then the product's special prices (none for "").
    void showPrices(DbConnection& conn, const QString& stkNo);
    void clearPrices();

    struct Updated {
        bool ok = true; // false: a delete failed (reported), an insert failed or a store was gone
        bool insertFailed = false;
        QString goneCorp; // set when the row's store (or company) is no longer in the register
        QString goneCust;
        int count = 0;
        int notReached = 0; // chosen rows after the one that stopped the update
    };
    // Every selected row in grid order, hidden ones included: its old price
    // removed and, for a price above 0, the new one written, both in one
    // transaction per row, while the row's store (by the key read with the
    // outline; a company row: the company) is still in the register under
    // the names the outline shows.
    // Stops at the first failure.
    Updated update(DbConnection& conn, const QString& stkNo, const QString& priceText);

private:
    GridModel& m_grid;
    QList<bool> m_hidden; // per data row
    QList<bool> m_collapsed; // per data row (companies)
    QList<bool> m_selected; // per data row
    QList<qint64> m_keys; // per data row: a store's register key, 0 on a company row
    QString m_tag = QStringLiteral("VIEW");
    int index(int row) const; // data row index, -1 outside
};
