#pragma once
// The register's grids as data: the company list fgCorp, the store grid
// fgIP and the batch list fgCustList, with the loads, the existence test
// and the batch marks. The marks are kept by store key (RNo) here and the
// mark cell is painted from them, so a reload of the store grid shows the
// stores that are still marked. No widgets: the customer page shows the
// grids and calls these on the operator's clicks.
#include <QDate>
#include <QSet>
#include <QString>
#include <memory>

class DbConnection;
class GridModel;
enum class StoreHeld; // records/fdCustData.h

class StoreRegister {
public:
    StoreRegister(GridModel& fgCorp, GridModel& fgIP, GridModel& fgCustList);
    ~StoreRegister();

    // The start-up layouts of the three grids (format strings, widths,
    // hidden and frozen columns, alignment), each emptied to its header.
    void SetupGrids();

    // Reloads the company list; false when the query failed (reported).
    bool LoadCustDataFromDB(DbConnection& conn);

    struct LoadResult {
        bool ok = false;   // false: a failure was reported
        int count = 0;     // store rows listed
    };
    // Reloads the store grid (see StoreList::SQL_GetCustList). gavoConnText
    // "" leaves the back-office columns empty; a back-office link that does
    // not open leaves them empty too. today: the day the rules count from.
    // The back-office connection stays open for the next load while the
    // connection text stays the same.
    LoadResult GetCustList(DbConnection& conn, const QString& company, const QString& filter,
                           const QString& gavoConnText, const QDate& today);

    // Closes the back-office connection the loads keep (the settings changed).
    void CloseBackOffice();
    // Keeps a back-office connection opened elsewhere with this text (the
    // start-up's link test) for the next load.
    void KeepBackOffice(const QString& connText, std::unique_ptr<DbConnection> conn);
    bool hasBackOffice() const { return m_backOffice != nullptr; }

    // True when CustData has a row with this company and store (the tables
    // compare names in any letter case).
    static bool CheckCust(DbConnection& conn, const QString& company, const QString& store);

    // Whether a store-grid row read earlier still stands for its store: the
    // store of the row's key (RNo) has the names the row shows. Another
    // console may have swapped two stores' names since, or deleted the store
    // and filed another under its names; such a row stands for no store, and
    // whatever finds the store by the row's names would find another.
    // Held: it stands; Gone: it does not (or no such row); Failed: Err() says why.
    StoreHeld CheckRowStore(DbConnection& conn, int fgIPRow) const;

    // ---- batch marks ----------------------------------------------------------
    bool isMarked(int fgIPRow) const;
    bool isMarkedKey(qint64 rno) const { return m_marked.contains(rno); }
    int markCount() const { return int(m_marked.size()); }
    // Toggles rows first .. first+count-1 of fgIP: a marked store is
    // unmarked and leaves the batch list; an unmarked one is marked and
    // joins the list (or has only its address refreshed when listed).
    void ToggleMarks(int firstRow, int count);
    // Every mark gone and the batch list cut to its header.
    void ClearMarks();
    // The batch list's row (>= 1) leaves the list; the store keeps its mark.
    bool RemoveListRow(int row);
    // Column 5 ("狀態") of every batch-list row emptied.
    void ClearListStatus();
    // The batch list's row of a store key; -1 when absent.
    int listRowOf(qint64 rno) const;

    // A store whose name or remark holds "閉" is closed: clicks ignore it.
    static bool IsClosedStore(const QString& custName, const QString& remark);

    GridModel& fgCorp() { return m_corp; }
    GridModel& fgIP() { return m_ip; }
    GridModel& fgCustList() { return m_list; }

private:
    qint64 keyOf(int fgIPRow) const;
    void paintMark(int fgIPRow);

    GridModel& m_corp;
    GridModel& m_ip;
    GridModel& m_list;
    QSet<qint64> m_marked;
    std::unique_ptr<DbConnection> m_backOffice;
    QString m_backOfficeText;      // the connection text it was opened with
};
