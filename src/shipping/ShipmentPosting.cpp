/*
 * Lists the open orders in a grid, takes the edits of the quantities to ship, and posts the
 * result. query fills the grid and, in step with it, m_marks, which tells header rows from item
 * rows and ties each item to its order. Edits go through setShipQuantity and clearShipment, which
 * keep the header amounts current, and post decides by those amounts what to ship. post returns
 * grid row numbers, which writeSlips, orderNos and deliveryPages then read from the same grid.
 * Rows must therefore not be added or removed until these are done; dropSettled comes last.
 */
#include "shipping/ShipmentPosting.h"

#include "core/Db.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/TypedNumber.h"
#include "shipping/SaleSlip.h"
#include "shipping/ShipmentRules.h"

using namespace ShipmentRules;

// One caption per Col value, in the same order. initGrid reads a caption for each column up to
// ColCount, so a new column needs its caption here too.
QString ShipmentPosting::header()
{
    return QStringLiteral("訂單編號|客戶|訂貨日期|耗材編號|耗材名稱|單價|金額|叫貨數量|出貨數量|RNO|備註");
}

// Keeps a reference to the grid, so the grid must outlive this object.
ShipmentPosting::ShipmentPosting(GridModel& grid) : m_grid(grid)
{
    initGrid();
}

void ShipmentPosting::initGrid()
{
    m_grid.setRedraw(false);
    m_grid.clearRows();
    m_grid.setFixedCols(0);
    m_grid.setCols(ColCount);
    m_grid.setFixedRows(1);
    m_grid.setRows(1);
    const QStringList captions = header().split(QLatin1Char('|'));
    for (int c = 0; c < ColCount; ++c) {
        m_grid.setTextMatrix(0, c, captions.at(c));
        m_grid.setFixedAlignment(c, GridModel::AlignCenter);
        // The right-aligned range runs from ColPrice to ColRNo, so it depends on the order of the
        // Col values.
        const int align = c == ColOrderDate  ? GridModel::AlignCenter
            : (c >= ColPrice && c <= ColRNo) ? GridModel::AlignRight
                                             : GridModel::AlignLeft;
        m_grid.setColAlignment(c, align);
    }
    // Hidden from the user but still needed: the posting reads the order number, article, price
    // and RNO back from these cells.
    for (int c : {ColOrderNo, ColStkNo, ColPrice, ColRNo, ColRemark})
        m_grid.setColHidden(c, true);
    // Fixes columns 0 to 7, up to the ordered quantity, which leaves ColShipQty as the first
    // column that is not fixed.
    m_grid.setFixedCols(8);
    m_grid.setRedraw(true);
    // One empty mark for the caption row, so that a mark's index equals its grid row.
    m_marks = QStringList{QString()};
}

void ShipmentPosting::clearRows()
{
    m_grid.setRows(1);
    m_marks = QStringList{QString()};
}

bool ShipmentPosting::hasDataRows() const
{
    return m_grid.rows() > 1;
}

// Fills any gap with empty marks first, so the index keeps matching the grid row.
void ShipmentPosting::setMark(int row, const QString& mark)
{
    while (m_marks.size() <= row)
        m_marks << QString();
    m_marks[row] = mark;
}

// Any row number may be asked for, -1 included; a row without a mark gives "".
QString ShipmentPosting::rowMark(int row) const
{
    return row >= 0 && row < m_marks.size() ? m_marks.at(row) : QString();
}

bool ShipmentPosting::isHeader(int row) const
{
    return rowMark(row) == headerMark();
}

// The orders are read completely and their record set is closed before the lines of each order are
// queried on the same connection.
bool ShipmentPosting::query(DbConnection& central, const QString& plannedDate, bool* failed)
{
    *failed = false;
    clearRows();
    struct Order {
        QString rno, orderNo, corp, cust, orderDate, total, remark;
    };
    QList<Order> orders;
    {
        RecordSet rs = central.query(openOrdersSql(plannedDate, central.dialect()));
        if (!rs.isOpen()) {
            *failed = true;
            return false;
        }
        for (; !rs.eof(); rs.moveNext())
            orders << Order{rs.text(0), rs.text(1), rs.text(2), rs.text(3), DBDateDisp(rs.value(4)),
                            rs.text(5), rs.text(6)};
    }
    if (orders.isEmpty())
        return false;

    m_grid.setRedraw(false);
    for (const Order& o : orders) {
        RecordSet items = central.query(orderItemsSql(o.orderNo));
        if (!items.isOpen()) {
            m_grid.setRedraw(true);
            *failed = true;
            return false;
        }
        if (items.eof())
            continue; // an order without lines is never listed
        QStringList head(ColCount);
        head[ColOrderNo] = o.orderNo;
        head[ColCustomer] = customerText(o.corp, o.cust);
        head[ColOrderDate] = o.orderDate;
        head[ColAmount] = MoneyRules::shown(Money::fromText(o.total));
        // The key goes through cellWhole here and again when it is read back for a statement, so
        // the cell always holds a plain whole number.
        head[ColRNo] = QString::number(cellWhole(o.rno));
        head[ColRemark] = o.remark;
        setMark(m_grid.addRow(head), headerMark());
        for (; !items.eof(); items.moveNext()) {
            QStringList line(ColCount);
            // Both quantities start out equal. The ordered one stays as listed, for the later
            // comparison with the database, while the one to ship may be edited.
            const QString qty = QString::number(cellWhole(items.text(3)));
            line[ColStkNo] = items.text(1);
            line[ColStkName] = items.text(2);
            line[ColPrice] = Money::fromText(items.text(4)).plainText();
            line[ColAmount] = MoneyRules::shown(Money::fromText(items.text(5)));
            line[ColOrderedQty] = qty;
            line[ColShipQty] = qty;
            line[ColRNo] = QString::number(cellWhole(items.text(0)));
            setMark(m_grid.addRow(line), o.orderNo);
        }
    }
    m_grid.setRedraw(true);
    // Still false when orders were found but none had lines; *failed then stays false.
    return hasDataRows();
}

bool ShipmentPosting::mayEdit(int row, int col) const
{
    // A header row has no price: editing its quantity would zero the order.
    return col == ColShipQty && row >= 1 && row < m_grid.rows() && !isHeader(row);
}

// Everything is checked before the first cell is written, so a refusal leaves the grid as it was.
// With a price of 50, a quantity of 3 gives the row 150, and beside other lines of 100 and 200 the
// header then shows 450.
bool ShipmentPosting::setShipQuantity(int row, const QString& text, MoneyRules::ColumnFit* why)
{
    qint64 qty = 0;
    if (!mayEdit(row, ColShipQty) || !ReadQuantity(text, &qty))
        return false;
    // The header's amount is the order's total as the posting writes it.
    QList<Money> others;
    // The edited row is left out because its present amount is about to be replaced.
    for (int r = 1; r < m_grid.rows(); ++r)
        if (r != row && rowMark(r) == rowMark(row))
            others << cellMoney(m_grid.textMatrix(r, ColAmount));
    Money amount;
    const MoneyRules::ColumnFit fit
        = MoneyRules::lineInColumns(cellMoney(m_grid.textMatrix(row, ColPrice)), qty, others, &amount);
    // Set only once the quantity was readable and the cell editable. After an earlier refusal *why
    // keeps what the caller put there.
    if (why)
        *why = fit;
    if (fit != MoneyRules::ColumnFit::Fits)
        return false;
    m_grid.setTextMatrix(row, ColShipQty, QString::number(qty));
    m_grid.setTextMatrix(row, ColAmount, MoneyRules::shown(amount));
    // Must follow the two writes above, since the total is summed from the cells.
    CalTotalAmt(rowMark(row));
    return true;
}

// Only header rows carry the order number in ColOrderNo; item rows leave that cell empty and are
// found by their mark.
int ShipmentPosting::headerRowOf(const QString& orderNo) const
{
    for (int r = 1; r < m_grid.rows(); ++r)
        if (isHeader(r) && m_grid.textMatrix(r, ColOrderNo) == orderNo)
            return r;
    return -1;
}

// The header's own amount stays out of the sum, as its mark is not the order number.
bool ShipmentPosting::orderTotal(const QString& orderNo, Money* total) const
{
    QList<Money> amounts;
    for (int r = 1; r < m_grid.rows(); ++r)
        if (rowMark(r) == orderNo)
            amounts << cellMoney(m_grid.textMatrix(r, ColAmount));
    return MoneyRules::sumInRange(amounts, total);
}

// On false the header keeps its former amount.
bool ShipmentPosting::CalTotalAmt(const QString& orderNo)
{
    if (!hasDataRows() || orderNo.isEmpty())
        return false;
    const int headerRow = headerRowOf(orderNo);
    if (headerRow < 0)
        return false;
    Money sum;
    if (!orderTotal(orderNo, &sum))
        return false;
    m_grid.setTextMatrix(headerRow, ColAmount, MoneyRules::shown(sum));
    return true;
}

// Header rows in the selection are passed over, so selecting just a header clears nothing. Once
// all lines of an order are cleared, its header amount is 0 and post leaves the order open.
void ShipmentPosting::clearShipment(const QList<int>& rows)
{
    if (!hasDataRows())
        return;
    for (int r = 1; r < m_grid.rows(); ++r) {
        if (isHeader(r) || !rows.contains(r))
            continue;
        m_grid.setTextMatrix(r, ColShipQty, QStringLiteral("0"));
        m_grid.setTextMatrix(r, ColAmount, QStringLiteral("0"));
        CalTotalAmt(rowMark(r));
    }
}

// Expects a header row. The rows come back in grid order.
QList<int> ShipmentPosting::itemRows(int headerRow) const
{
    QList<int> rows;
    const QString orderNo = m_grid.textMatrix(headerRow, ColOrderNo);
    for (int r = headerRow + 1; r < m_grid.rows() && !isHeader(r); ++r)
        if (rowMark(r) == orderNo)
            rows << r;
    return rows;
}

// Each order is committed by itself, so when a later one fails, the earlier ones stay shipped and
// are already in result.posted. An order that was shipped, changed or deleted elsewhere does not
// stop the run; a failed statement does.
ShipmentPosting::Posting ShipmentPosting::post(DbConnection& central, const QString& shipDate, const QString& handler)
{
    Posting result;
    const Dialect& d = central.dialect();
    for (int h = 1; h < m_grid.rows(); ++h) {
        if (!isHeader(h))
            continue;
        // The amount decides, not the quantities; the edits keep it equal to the sum of the lines.
        const Money total = cellMoney(m_grid.textMatrix(h, ColAmount));
        if (total == Money())
            continue; // ships nothing: the order stays open
        const QString orderNo = m_grid.textMatrix(h, ColOrderNo);
        // The header's update waits for another console's hold on the order;
        // at READ COMMITTED it and the check of the lines after it then read
        // what that console committed, whatever the server's default.
        if (!central.beginReadCommitted()) {
            result.ok = false;
            return result;
        }
        int changed = 0;
        if (!central.execute(postHeaderSql(shipDate, handler, total, cellWhole(m_grid.textMatrix(h, ColRNo)), d),
                             &changed)) {
            central.rollback();
            result.ok = false;
            return result;
        }
        // No single open row was updated. Looking the row up by its key tells why: still there
        // means already shipped, absent means deleted.
        if (changed != 1) {
            // Shipped by another press or console, or deleted.
            RecordSet still = central.query(pmhNamesSql(cellWhole(m_grid.textMatrix(h, ColRNo))));
            const bool open = still.isOpen();
            // The answer is taken and the record set closed before the rollback ends the
            // transaction it was read in.
            const bool gone = open && still.eof();
            still.close();
            central.rollback();
            if (!open) {
                result.ok = false;
                return result;
            }
            (gone ? result.deleted : result.alreadyShipped) << orderNo;
            continue;
        }
        // The header is held now: the order's lines must be the listed ones.
        const QList<int> items = itemRows(h);
        const LineCheck lines = linesAsListed(central, orderNo, items);
        if (lines == LineCheck::Failed) {
            central.rollback();
            result.ok = false;
            return result;
        }
        // When the lines differ, the loop below does not run and no line is written.
        bool listed = lines == LineCheck::Same;
        for (int i = 0; listed && i < items.size(); ++i) {
            const int r = items.at(i);
            const QString sql = postItemSql(
                shipDate, cellWhole(m_grid.textMatrix(r, ColShipQty)), cellMoney(m_grid.textMatrix(r, ColAmount)),
                cellWhole(m_grid.textMatrix(r, ColOrderedQty)), cellWhole(m_grid.textMatrix(r, ColRNo)), d);
            int lineChanged = 0;
            if (!central.execute(sql, &lineChanged)) {
                central.rollback();
                result.ok = false;
                return result;
            }
            // The update carries the listed ordered quantity and the key. A count other than 1
            // means the row is no longer as listed and ends the loop.
            listed = lineChanged == 1;
        }
        if (!listed) {
            // Undoes the header's update too, along with any lines of this order already written.
            central.rollback();
            result.changed << orderNo;
            continue;
        }
        if (!central.commit()) {
            central.rollback();
            result.ok = false;
            return result;
        }
        // Recorded only after the commit, so the slips are made for orders that are really
        // shipped.
        result.posted << h;
    }
    return result;
}

// Compares the order's lines in the grid with those stored now, read by the same statement query
// uses. The quantity to ship is left out, because the user may have changed it.
ShipmentPosting::LineCheck ShipmentPosting::linesAsListed(DbConnection& central, const QString& orderNo,
                                                          const QList<int>& items) const
{
    // The price too: the amounts, the order's total and its slips are
    // worked from the listed one.
    const auto line
        = [](const QString& rno, const QString& code, const QString& name, const QString& qty, const QString& price) {
              // Numbers are brought to one form first, so 5 and 5.00 count as the same price. The
              // separator keeps neighbouring fields apart: "AB" and "C" would otherwise equal "A"
              // and "BC".
              return QStringList{QString::number(cellWhole(rno)), code, name, QString::number(cellWhole(qty)),
                                 Money::fromText(price).plainText()}
                  .join(QChar(0x1f));
          };
    QStringList listed, stored;
    for (int r : items)
        listed << line(m_grid.textMatrix(r, ColRNo), m_grid.textMatrix(r, ColStkNo), m_grid.textMatrix(r, ColStkName),
                       m_grid.textMatrix(r, ColOrderedQty), m_grid.textMatrix(r, ColPrice));
    RecordSet rs = central.query(orderItemsSql(orderNo));
    if (!rs.isOpen())
        return LineCheck::Failed;
    for (; !rs.eof(); rs.moveNext())
        stored << line(rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4));
    // Sorting makes the row order irrelevant, while an added, missing or repeated line still shows
    // as a difference.
    listed.sort();
    stored.sort();
    return listed == stored ? LineCheck::Same : LineCheck::Changed;
}

// Runs after post has committed, so a failure here does not undo the shipment; the order is listed
// in missing instead.
ShipmentPosting::Slips ShipmentPosting::writeSlips(DbConnection& central, DbConnection& backOffice,
                                                   const QList<int>& headerRows, const QDate& shipDate,
                                                   const QString& handler)
{
    Slips result;
    for (int h : headerRows) {
        QString corp, cust;
        {
            RecordSet rs = central.query(pmhNamesSql(cellWhole(m_grid.textMatrix(h, ColRNo))));
            if (rs.isOpen() && !rs.eof()) {
                // The query returns the store name first and the company second; swapped, the slip
                // would look up the wrong store.
                cust = rs.text(0);
                corp = rs.text(1);
            }
        }
        // Lines with a quantity of 0 go along here, whereas deliveryPages leaves them out.
        QList<SaleSlip::Line> lines;
        for (int r : itemRows(h))
            lines << SaleSlip::Line{m_grid.textMatrix(r, ColStkNo), cellWhole(m_grid.textMatrix(r, ColShipQty)),
                                    cellMoney(m_grid.textMatrix(r, ColPrice)),
                                    cellMoney(m_grid.textMatrix(r, ColAmount))};
        const SaleSlip::Slip slip
            = SaleSlip::consumablesSlip(shipDate, corp, cust, m_grid.textMatrix(h, ColOrderNo), handler, lines);
        // The builders' failures go into the one closing report, not a box each.
        const SaleSlip::Result written = SaleSlip::write(slip, central, backOffice, Report::FileOnly);
        if (written.ok)
            result.numbers << written.sinNo;
        else
            result.missing << Unslipped{m_grid.textMatrix(h, ColOrderNo), written.sinNo, written.error};
    }
    return result;
}

// Reads the grid, so call it before dropSettled shifts the rows.
QStringList ShipmentPosting::orderNos(const QList<int>& headerRows) const
{
    QStringList out;
    for (int h : headerRows)
        out << m_grid.textMatrix(h, ColOrderNo);
    return out;
}

// Works from its arguments alone. Orders not posted share one line per reason, while each order
// without a sales slip gets its own line with the drawn number and the cause, where known.
QString ShipmentPosting::closingReport(const Posting& posted, const QList<Unslipped>& unslipped,
                                       const QStringList& undelivered)
{
    const QString sep = QStringLiteral(", ");
    QStringList lines;
    if (!posted.alreadyShipped.isEmpty())
        lines << QStringLiteral("下列訂單已出貨,未再處理:") + posted.alreadyShipped.join(sep);
    if (!posted.changed.isEmpty())
        lines << QStringLiteral("下列訂單已被其他人員修改,未出貨:") + posted.changed.join(sep);
    if (!posted.deleted.isEmpty())
        lines << QStringLiteral("下列訂單已被刪除,未出貨:") + posted.deleted.join(sep);
    if (!unslipped.isEmpty())
        lines << QStringLiteral("下列訂單已出貨,但銷貨單未產生,請在GAVO補開:");
    for (const Unslipped& u : unslipped) {
        QString line = u.orderNo;
        if (!u.sinNo.isEmpty())
            line += QStringLiteral(" 已取銷貨單號:") + u.sinNo;
        // A database's text may run over several lines; the order keeps one.
        if (!u.why.trimmed().isEmpty())
            line += QStringLiteral(" 原因:") + u.why.simplified();
        lines << line;
    }
    // Appending the list adds one line per order below the heading.
    if (!undelivered.isEmpty())
        lines << QStringLiteral("下列訂單已出貨,但未印出貨單,請在耗材訂貨單查詢按簽收單補印:") << undelivered;
    return lines.join(QLatin1Char('\n'));
}

void ShipmentPosting::dropSettled(const Posting& posted)
{
    // Collected before any row goes, because posted holds row numbers that are wrong after the
    // first removal.
    const QStringList settled = orderNos(posted.posted) + posted.alreadyShipped + posted.changed + posted.deleted;
    // From the bottom up, so a removal does not move the rows still to be visited.
    for (int r = m_grid.rows() - 1; r >= 1; --r) {
        const QString orderNo = isHeader(r) ? m_grid.textMatrix(r, ColOrderNo) : rowMark(r);
        if (!settled.contains(orderNo))
            continue;
        // Row and mark go together; otherwise the rows below would take on the marks of their
        // neighbours.
        m_grid.removeItem(r);
        if (r < m_marks.size())
            m_marks.removeAt(r);
    }
}

// Appends to *pages without clearing it. On false, the pages of the orders before the failing one
// are already in the list.
bool ShipmentPosting::deliveryPages(DbConnection& central, const QList<int>& headerRows, const QString& shipDateText,
                                    QList<DeliverySlip::Page>* pages)
{
    for (int h : headerRows) {
        RecordSet rs = central.query(QStringLiteral("select * from PM_H where rno = ")
                                     + QString::number(cellWhole(m_grid.textMatrix(h, ColRNo))));
        if (!rs.isOpen() || rs.eof())
            return false;
        const QString remark
            = DeliverySlip::postingRemark(rs.text(QStringLiteral("Remark")), rs.text(QStringLiteral("GAVOMark")));
        QList<DeliverySlip::Item> items;
        for (int r : itemRows(h)) {
            const qint64 qty = cellWhole(m_grid.textMatrix(r, ColShipQty));
            // A line that ships nothing is not printed, and as the slip numbers its items itself,
            // no gap appears.
            if (qty == 0)
                continue;
            items << DeliverySlip::Item{m_grid.textMatrix(r, ColStkName),
                                        cellMoney(m_grid.textMatrix(r, ColPrice)).plainText(), QString::number(qty),
                                        cellMoney(m_grid.textMatrix(r, ColAmount))};
        }
        // The names of the store the order was posted for, as its row holds
        // them now: the list's may have gone to another store since.
        const QString customer = customerText(rs.text(QStringLiteral("CorpName")), rs.text(QStringLiteral("CustName")));
        *pages << DeliverySlip::postingPage(customer, rs.text(QStringLiteral("GAVONo")), shipDateText, remark,
                                            m_grid.textMatrix(h, ColAmount), items);
    }
    return true;
}
