/*
 * Runs the order queries and turns their rows into grid rows or report steps. QryPMRules supplies
 * the SQL, headings and column formats, while the code here reads results by column position, so a
 * changed select list there needs a matching change here. runQuery fills the order list, loadItems
 * shows the lines of one order, and sortOrders rebuilds the list from copies of its rows. The two
 * report functions start from an outcome of Failed and set another one when they reach a known
 * end, so an early return after an error needs no extra step.
 */
#include "orders/QryPMData.h"

#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"
#include "core/basADODB.h"

#include <algorithm>

using namespace QryPMRules;

namespace QryPMData {

namespace {
constexpr quint32 kShippedColor = 0x000000FF; // red
// The low byte is red and the next one green: 65535 is 255 in both, which makes yellow.
constexpr long kCaptionShade = 65535; // yellow
constexpr int kLeft = 6;
constexpr int kCentre = 7;

Dialect dialectOf(DbConnection& conn)
{
    return conn.dialect();
}
} // namespace

// Cells are placed by position, so orderFormat, the OCol indexes and the cell list in runQuery
// must keep the same order. The order number and the mark are hidden but stay readable from the
// row.
void layoutOrders(GridModel& orders)
{
    orders.setFixedRows(1);
    orders.setRows(1);
    orders.setFormatString(orderFormat());
    orders.setFixedCols(0);
    orders.setFrozenCols(2);
    for (int c = 0; c < OColCount; ++c) {
        const bool amount = c == OColNet || c == OColTax || c == OColGross;
        orders.setColAlignment(c, amount ? GridModel::AlignRight : GridModel::AlignLeft);
        orders.setFixedAlignment(c, GridModel::AlignCenter);
    }
    orders.setColHidden(OColNo, true);
    orders.setColHidden(OColMark, true);
}

void layoutItems(GridModel& items)
{
    items.setFixedRows(1);
    items.setRows(1);
    items.setFormatString(itemFormat());
    items.setFixedCols(0);
    items.setFrozenCols(2);
    for (int c = 0; c < IColCount; ++c) {
        items.setColAlignment(c, c >= IColPrice ? GridModel::AlignRight : GridModel::AlignLeft);
        items.setFixedAlignment(c, GridModel::AlignCenter);
    }
    items.setColHidden(IColCode, true);
}

// The list is emptied before the query runs, so after a failure just the heading row is left.
Totals runQuery(DbConnection& conn, GridModel& orders, const Criteria& c)
{
    Totals t;
    orders.setRows(orders.fixedRows());
    RecordSet rs = conn.query(querySql(c, dialectOf(conn)));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmQryPM_cmdQry_Click"));
        t.ok = false;
        return t;
    }
    const QColor red = VbColor(kShippedColor);
    orders.setRedraw(false);
    for (; !rs.eof(); rs.moveNext()) {
        const Money net = Money::fromText(rs.text(6));
        const Money tax = MoneyRules::tax(net);
        // The gavomark column takes precedence; the order's remark is used when that mark is
        // empty.
        const QString mark = rs.text(8).isEmpty() ? rs.text(7) : rs.text(8);
        const QString sendDate = DBDateDisp(rs.value(5));
        const int row = orders.addRow({rs.text(0), rs.text(1), rs.text(2), DBDateDisp(rs.value(4)), sendDate,
                                       MoneyRules::shown(net), MoneyRules::shown(tax), MoneyRules::shown(net + tax),
                                       DBDateDisp(rs.value(3)), mark},
                                      9);
        // A send date that displays as empty counts as not shipped, so the test uses the display
        // text and not the raw value.
        if (!sendDate.isEmpty())
            orders.setRowForeColor(row, red);
        // The tax total adds up each order's own tax and is not worked out from the net total, so
        // it agrees with the tax column of the list.
        t.net = addNet(t.net, net);
        t.tax += tax;
        ++t.rows;
    }
    orders.setRedraw(true);
    return t;
}

// As in runQuery, the old rows go first, so a failed read does not leave another order's lines on
// show.
bool loadItems(DbConnection& conn, GridModel& items, const QString& orderNo)
{
    items.setRows(items.fixedRows());
    RecordSet rs = conn.query(itemsSql(orderNo));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmQryPM_fgOrder_AfterRowColChange"));
        return false;
    }
    items.setRedraw(false);
    // The cells are in grid order and not in select order: price is column 5 of the query but
    // third in the grid. shownQty receives both the delivered column Qty and OrderQty and picks
    // one.
    for (; !rs.eof(); rs.moveNext())
        items.addRow({rs.text(0), rs.text(1), Money::fromText(rs.text(5)).plainText(), shownQty(rs.text(2), rs.text(3)),
                      MoneyRules::shown(Money::fromText(rs.text(4)))},
                     9);
    items.setRedraw(true);
    return true;
}

// The rows are copied out, sorted and added again, so anything a row carries has to be saved in
// Row. The texts and the text colour are copied, and the row data is set again to the 9 that
// runQuery uses.
void sortOrders(GridModel& orders, int col, bool ascending)
{
    struct Row {
        QStringList cells;
        QColor fore;
        QString key;
    };
    const bool amount = col == OColNet || col == OColTax || col == OColGross;
    // A company or store spelled in another letter case is the same one: its
    // orders stay together, in the order they had.
    const bool names = col == OColCorp || col == OColCust;
    QList<Row> rows;
    for (int r = orders.fixedRows(); r < orders.rows(); ++r) {
        Row row{orders.rowTexts(r), orders.rowForeColor(r), QString()};
        row.key = names ? NameKey(row.cells.value(col)) : row.cells.value(col);
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const QString& x = a.key;
        const QString& y = b.key;
        // Amounts are compared as numbers, because as text "1,200" would come before "900".
        const bool less = amount ? MoneyRules::parseShown(x) < MoneyRules::parseShown(y) : x < y;
        const bool more = amount ? MoneyRules::parseShown(y) < MoneyRules::parseShown(x) : y < x;
        // Descending order swaps the operands instead of negating less. Equal rows then compare
        // false both ways, as stable_sort requires, and keep their earlier order in both
        // directions.
        return ascending ? less : more;
    });
    orders.setRedraw(false);
    orders.setRows(orders.fixedRows());
    for (const Row& r : rows) {
        const int row = orders.addRow(r.cells, 9);
        // An invalid colour means none was set on the row, so the new row keeps the grid's
        // default.
        if (r.fore.isValid())
            orders.setRowForeColor(row, r.fore);
    }
    orders.setRedraw(true);
}

// The lines are read with one query per order. If one of those fails, the script is already partly
// filled, so callers must look at outcome before using it.
Report detailReport(DbConnection& conn, const Criteria& c)
{
    Report out;
    const QString tag = QStringLiteral("fmQryPM_cmdPrint_Click");
    RecordSet orders = conn.query(detailOrdersSql(c, dialectOf(conn)));
    if (!orders.isOpen()) {
        ErrMsg(tag);
        return out;
    }
    if (orders.eof()) {
        out.outcome = Outcome::NoData;
        return out;
    }
    ReportScript& s = out.script;
    s.fontSize(12);
    s.align(kLeft);
    if (c.noSend)
        s.paragraph(QStringLiteral("類型：未送貨"));
    s.moveDown(200);
    s.tableSep(QStringLiteral("|;"));
    s.align(kCentre);
    for (; !orders.eof(); orders.moveNext()) {
        RecordSet lines = conn.query(detailLinesSql(orders.text(0)));
        if (!lines.isOpen()) {
            ErrMsg(tag);
            return out;
        }
        // An order without lines is left out; the orders after it still print.
        if (lines.eof())
            continue;
        s.align(kLeft);
        // detailHeading expects the order date before the send date, the reverse of their order in
        // the query, hence column 5 ahead of column 4.
        for (const QString& line :
             detailHeading(orders.text(1), orders.text(2), DBDateDisp(orders.value(5)), DBDateDisp(orders.value(4)),
                           Money::fromText(orders.text(3)), orders.text(7)))
            s.paragraph(line);
        s.align(kCentre);
        // The caption is sent once for each order, ahead of its lines; each line is then sent as a
        // table of one row.
        s.table(detailFormat(), QString(), detailCaption(), 0, kCaptionShade, false);
        for (; !lines.eof(); lines.moveNext()) {
            const Money amount = Money::fromText(lines.text(4));
            // Cells are joined with a bar and the row is closed with a semicolon, the two
            // separators given to tableSep above.
            const QString row = lines.text(0) + QLatin1Char('|') + lines.text(1) + QLatin1Char('|')
                + Money::fromText(lines.text(2)).plainText() + QLatin1Char('|')
                + Money::fromText(lines.text(3)).plainText() + QLatin1Char('|') + MoneyRules::shown(amount)
                + QLatin1Char(';');
            s.table(detailFormat(), detailCaption(), row, kCaptionShade, 0, true);
            // The grand total is summed from the line amounts, while each heading shows the amount
            // stored on the order, so the two come from different tables.
            out.total += amount;
        }
        s.moveDown(200);
    }
    s.moveDown(200);
    s.paragraph(QStringLiteral("總金額：") + MoneyRules::shown(out.total));
    out.outcome = Outcome::Ok;
    return out;
}

// The order numbers are collected first and put into one list condition that both the total and
// the product query use, so the two cover the same orders. No script step is added until all the
// queries have succeeded.
Report summaryReport(DbConnection& conn, const Criteria& c)
{
    Report out;
    const QString tag = QStringLiteral("fmQryPM_cmdPrintSum_Click");
    QStringList numbers;
    {
        RecordSet orders = conn.query(summaryOrdersSql(c, dialectOf(conn)));
        if (!orders.isOpen()) {
            ErrMsg(tag);
            return out;
        }
        for (; !orders.eof(); orders.moveNext())
            numbers << orders.text(0);
    }
    // Leaving here also keeps an empty list out of orderListSql.
    if (numbers.isEmpty()) {
        out.outcome = Outcome::NoData;
        return out;
    }
    const QString list = orderListSql(numbers);
    {
        RecordSet total = conn.query(summaryTotalSql(list));
        if (!total.isOpen()) {
            ErrMsg(tag);
            return out;
        }
        // The total is needed before the first product row, since each row prints its share of it.
        out.total = total.eof() ? Money() : Money::fromText(total.text(QStringLiteral("TAmt")));
    }
    RecordSet products = conn.query(summaryProductsSql(list));
    if (!products.isOpen()) {
        ErrMsg(tag);
        return out;
    }
    // Orders were found but none of them has a line, which is reported apart from finding no
    // orders.
    if (products.eof()) {
        out.outcome = Outcome::NoLines;
        return out;
    }
    ReportScript& s = out.script;
    s.fontSize(12);
    s.align(kLeft);
    for (const QString& line : summaryHeading(c))
        s.paragraph(line);
    s.moveDown(200);
    s.tableSep(QStringLiteral("|;"));
    s.align(kCentre);
    s.table(summaryFormat(), summaryCaption(), QString(), kCaptionShade, 0, false);
    for (; !products.eof(); products.moveNext()) {
        const QString code = products.text(0);
        QString name;
        // A product missing from the code table still prints, with a blank name.
        if (!getCodeDscp(QStringLiteral("ProdList"), code, name))
            name.clear();
        const Money qty = Money::fromText(products.text(1));
        const Money amount = Money::fromText(products.text(2));
        const QString row = code + QLatin1Char('|') + name + QLatin1Char('|') + qty.plainText() + QLatin1Char('|')
            + amount.plainText() + QLatin1Char('|') + MoneyRules::share(amount, out.total) + QLatin1Char(';');
        s.table(summaryFormat(), summaryCaption(), row, kCaptionShade, 0, true);
    }
    s.moveDown(200);
    s.paragraph(QStringLiteral("總金額：") + MoneyRules::shown(out.total));
    out.outcome = Outcome::Ok;
    return out;
}

} // namespace QryPMData
