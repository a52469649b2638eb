#pragma once
// The shipment posting without widgets: the shipment grid (order header rows
// each followed by their item rows), the edits of the quantity to ship, the
// posting of PM_H and PM_I on the central database, the back-office sales
// slips and the delivery slips' pages.
#include "core/Money.h"
#include "shipping/DeliverySlip.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class GridModel;

class ShipmentPosting {
public:
    // The shipment grid's columns.
    enum Col {
        ColOrderNo = 0,
        ColCustomer,
        ColOrderDate,
        ColStkNo,
        ColStkName,
        ColPrice,
        ColAmount,
        ColOrderedQty,
        ColShipQty,
        ColRNo,
        ColRemark,
        ColCount
    };
    static QString header();
    // The mark of a header row; an item row's mark is its order number.
    static QString headerMark() { return QStringLiteral("H"); }

    explicit ShipmentPosting(GridModel& grid);

    // The grid's layout: the captions, alignments, hidden and fixed columns.
    void initGrid();
    // Every row but the caption row gone.
    void clearRows();
    bool hasDataRows() const;

    // The open orders into the grid; false with nothing listed when none was
    // found or the query failed (*failed tells which).
    bool query(DbConnection& central, const QString& plannedDate, bool* failed);

    QString rowMark(int row) const;
    bool isHeader(int row) const;

    // "本欄位不能修改編輯.." for any cell but an item row's quantity to ship.
    bool mayEdit(int row, int col) const;
    // An accepted quantity sets the row's amount and its order's total; a
    // text that is no quantity, or a quantity whose amount or order total
    // would not fit the columns that keep them (*why, when given, says
    // which), is refused and changes nothing.
    bool setShipQuantity(int row, const QString& text, MoneyRules::ColumnFit* why = nullptr);
    // The order's header amount from its item rows; false without the order.
    bool CalTotalAmt(const QString& orderNo);
    // "取消出貨" over the given grid rows: item rows ship nothing.
    void clearShipment(const QList<int>& rows);

    // ---- the posting ----
    struct Posting {
        bool ok = true; // false: a statement failed (Err() set), the run stopped
        QList<int> posted; // header rows posted
        QStringList alreadyShipped; // orders another press or console posted first
        QStringList changed; // orders whose lines differ from the listing
        QStringList deleted; // orders deleted since the listing
    };
    // Posts every order whose header amount is not 0, each in one central
    // transaction that requires the order to be still open and its lines
    // to be the listed ones; an order that is not is rolled back and named.
    Posting post(DbConnection& central, const QString& shipDate, const QString& handler);

    // An order posted without its sales slip: the slip number drawn for it
    // ("" when none was) and why ("" when its slip was never tried).
    struct Unslipped {
        QString orderNo;
        QString sinNo;
        QString why;
    };
    struct Slips {
        QStringList numbers; // the slips written
        QList<Unslipped> missing; // the orders left without one, in grid order
    };
    // One back-office sales slip per posted order, each in one back-office
    // transaction; an order whose slip fails keeps nothing of it and is
    // named, and the run goes on with the next order.
    Slips writeSlips(DbConnection& central, DbConnection& backOffice, const QList<int>& headerRows,
                     const QDate& shipDate, const QString& handler);
    // The order numbers of header rows.
    QStringList orderNos(const QList<int>& headerRows) const;
    // The closing box's text, one line per kind: the orders not posted, by
    // why, then those posted without their sales slip and those posted
    // without their delivery slip, one line each, so the office can make
    // those slips afterwards. "" when nothing is to be said.
    static QString closingReport(const Posting& posted, const QList<Unslipped>& unslipped,
                                 const QStringList& undelivered);
    // After a run that stopped: the orders it settled (posted, or named as
    // shipped, changed or deleted) leave the grid, since their rows no
    // longer show what a press of 確認 would do; the others stay as they
    // were, quantities included, to be posted once the cause is mended.
    void dropSettled(const Posting& posted);

    // The delivery slips of the posted orders, each naming the store of its
    // order's row (read by the order's key); false when a PM_H row could
    // not be read (Err() set).
    bool deliveryPages(DbConnection& central, const QList<int>& headerRows, const QString& shipDateText,
                       QList<DeliverySlip::Page>* pages);

private:
    // The item rows of a header row, down to the next header row.
    QList<int> itemRows(int headerRow) const;
    void setMark(int row, const QString& mark);
    int headerRowOf(const QString& orderNo) const;
    // The sum of the order's item amounts as shown; false past the range of amounts.
    bool orderTotal(const QString& orderNo, Money* total) const;
    enum class LineCheck { Same, Changed, Failed };
    LineCheck linesAsListed(DbConnection& central, const QString& orderNo, const QList<int>& items) const;

    GridModel& m_grid;
    QStringList m_marks; // per grid row; row 0 is the caption row
};
