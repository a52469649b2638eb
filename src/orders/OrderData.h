#pragma once
// The order form's grid and database work, without widgets: the catalogue
// with its list prices and pack sizes, special prices, quantities, line
// amounts and the net amount, reading an order, and saving, updating and
// deleting one. Every save, update and delete is one transaction: on a
// failure nothing of it stays and the grid keeps no key of a row that was
// rolled back. Failures of single statements are reported by the record
// builders and the error reporter; the form says what the operator sees.
#include "core/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;
struct PM_HRec;

class OrderData {
public:
    OrderData(DbConnection& conn, GridModel& grid);

    // The grid's columns, headings, widths and fixed columns; no data rows.
    void layoutGrid();
    // The catalogue at list prices, then the pack sizes; false after a
    // report under "fmOrder_InitForm" (the grid keeps what was loaded).
    bool loadCatalogue();
    // The order-amount limit (parameter OrderAmtLimit, 1000 without one).
    static Money readLimit();

    int dataRows() const;
    // Columns RNO, amount and quantity of every data row emptied.
    void clearLines();
    // Every row back to its list price in plain colour.
    void restoreListPrices();
    // The company's and the store's special prices on top, in red; a
    // store's price beats the company-wide one. False after a report.
    bool applySpecialPrices(const QString& corpName, const QString& custName);
    // Each row with a quantity gets price x quantity again.
    void recomputeAmounts();
    // The row's quantity and its amount; false, with the row unchanged,
    // when the row's price is finer than the hundredth (and the quantity not
    // 0) or when the quantity, the line's amount or the order's net amount
    // would not fit its column (*why, when given, says which).
    bool setQuantity(int row, qint64 quantity, MoneyRules::ColumnFit* why = nullptr);
    // The row's price has more decimals than hundredths: no line is priced
    // from it.
    bool priceTooFine(int row) const;
    // A double click on the quantity: rounded up to the next pack; false
    // when the row has no pack size or, as setQuantity, the next pack does
    // not fit (*why says which figure).
    bool packClick(int row, MoneyRules::ColumnFit* why = nullptr);
    // The sum of the shown amounts of the lines that are saved (quantity
    // above 0), so the header never disagrees with its lines.
    Money net() const;

    // The order's header into h and its lines into the grid (keys, amounts,
    // quantities and stored prices); false when there is no such order or
    // the query failed (reported under "fmOrder_DispOrder"). The ship date
    // and handler of the header read and the lines read are kept, as read,
    // for updateOrder.
    bool readOrder(const QString& orderNo, PM_HRec* h);

    // The store the form read: the names with the store's key (rno 0: looked
    // up by the names now). A new order's store is held by the names when the
    // register had none of them; a loaded order's (readOrder takes its store)
    // is held only while it was a store's when read, so the rows of a store
    // deleted earlier stay editable. An empty store name is the company's.
    void takeStore(const QString& corpName, const QString& custName, qint64 rno = 0);
    // A new order's form opened for a store: takeStore, and that store is the
    // one whose back-office customer number and mark the console handed with
    // it (the form's h.GAVONo and h.GAVOMark).
    void openFor(const QString& corpName, const QString& custName, qint64 rno = 0);

    // A new order: the header (its key into h.RNo) and one line per row with
    // a quantity above 0, numbered 1.. in grid order. A number some order
    // carries by the time of the save is passed over for the next free one
    // of the day's series (dayKey), which becomes h.OrderNo and the
    // reservation. Written, Failed or StoreGone (nothing written: the store
    // the form read no longer has its names). The back-office number and mark
    // go with the store the form was opened for (openFor); the order of
    // another store, picked since, carries that store's own number, read
    // under the hold, and no mark ("[]"), which the form does not know, into
    // h.GAVONo and h.GAVOMark.
    enum class Update { Written, Failed, Changed, Deleted, StoreGone };
    Update insertOrder(PM_HRec& h, const QString& dayKey);
    // A loaded order: header, then the rows in grid order (a line at 0 or
    // below deleted, the others updated or inserted), each line shipped
    // with the header. Changed, with nothing written, when the order's ship
    // date, handler or lines are no longer what readOrder read (another
    // operator shipped or changed it meanwhile); Deleted, with nothing
    // written, when its header is gone; StoreGone as for a new order. The
    // store is held before the order, as a rename takes them.
    Update updateOrder(PM_HRec& h);
    // Header and lines under the number: Written; Deleted, with nothing
    // deleted, when no header has the number any more (another operator
    // deleted the order meanwhile); Failed after a report under
    // "fmOrder_cmdDelete_Click".
    Update deleteOrder(const QString& orderNo);

    // The day's reserved order number (per-user TOV / Order / day key): the
    // one kept, else a new one from the series, kept again either way. A
    // number some order already carries (a save that ended before it let
    // the reservation go, or another console of the same operator) is
    // passed over for the next one of the series. False when the series
    // gave none (its failure text is in gMsg) or the look-up failed
    // (reported under "fmOrder_cmdAddNew_Click").
    static bool reserveNumber(DbConnection& conn, const QString& dayKey, QString* number);
    static QString reservation(const QString& dayKey);
    static void releaseReservation(const QString& dayKey);

private:
    struct Line;
    Line lineOf(int row) const;
    // The ship date, handler and lines of the order as they stand.
    bool snapshot(qint64 headerRNo, const QString& orderNo, QString* state);
    DbConnection& m_conn;
    GridModel& m_grid;
    QStringList m_listPrices; // per data row, as loaded
    QHash<QString, int> m_rowOfCode; // first row of each product code
    QString m_readState; // snapshot() of the order readOrder read
    // First in a save's transaction: the store the form read held (Written),
    // else StoreGone or Failed (reported).
    Update holdStore(const PM_HRec& h, const char* tag);
    // The key the save holds the form's store by (0: by the names alone).
    qint64 heldKey(const PM_HRec& h) const;
    // The form's store is the one it was opened for.
    bool isOpenedStore(const PM_HRec& h) const;
    QString m_storeCorp, m_storeCust;
    qint64 m_storeRNo = 0;
    bool m_holdStore = true;
    bool m_opened = false;
    QString m_openedCorp, m_openedCust;
    qint64 m_openedRNo = 0;
};
