/*
 * Turns the criteria and the chosen products into a Report: a script of print steps with grand
 * totals and flags. build hands the one-table kind to oneTable and takes the other kinds product
 * by product, where a totals query decides whether there is anything to list and addLines then
 * adds the grouped rows. opening has to run before the first table, because it sets the cell and
 * row separators that the row texts use. When a query fails, the error is shown here and the
 * Report comes back with show false, so a caller need not report it again.
 */
#include "shipping/ShipmentReports.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"

using namespace ShipmentReportRules;

namespace ShipmentReports {

namespace {
constexpr long kTitleShade = 65535; // yellow
constexpr int kLeft = 6;
constexpr int kCentre = 7;

QString qtyText(const QString& field)
{
    return Money::fromText(field).plainText();
}

struct Layout {
    QString format, title;
};

// Detail is the default case, here as in addLines and tagOf, so a new Kind without its own case
// would be laid out as the detail report.
Layout layoutOf(Kind kind)
{
    switch (kind) {
    case Kind::ByDate:
        return {byDateFormat(), byDateTitle()};
    case Kind::ByCustomer:
        return {byCustomerFormat(), byCustomerTitle()};
    case Kind::OneTable:
        return {oneTableFormat(), oneTableTitle()};
    default:
        return {detailFormat(), detailTitle()};
    }
}

// One product's rows of its grouped query.
bool addLines(DbConnection& conn, Kind kind, const QString& filter, const QString& code, ReportScript& s,
              const Layout& l)
{
    // The three statements share the filter and differ in their leading columns, which the rows
    // below read by position. The sums are read by name because their position changes with the
    // kind.
    const QString sql = kind == Kind::ByDate ? byDateLinesSql(filter, code)
        : kind == Kind::ByCustomer           ? byCustomerLinesSql(filter, code)
                                             : detailLinesSql(filter, code);
    RecordSet rs = conn.query(sql);
    // Nothing is reported here; build shows the error and drops what was composed so far.
    if (!rs.isOpen())
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        const QString qty = qtyText(rs.text(QStringLiteral("TQty")));
        const QString amt = MoneyRules::shown(Money::fromText(rs.text(QStringLiteral("TAmt"))));
        QString row;
        if (kind == Kind::ByDate)
            row = DBDateDisp(rs.value(0)) + QLatin1Char('|') + qty + QLatin1Char('|') + amt + QLatin1Char(';');
        else if (kind == Kind::ByCustomer)
            row = rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + qty + QLatin1Char('|') + amt
                + QLatin1Char(';');
        else
            row = rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + DBDateDisp(rs.value(2))
                + QLatin1Char('|') + qty + QLatin1Char('|') + amt + QLatin1Char(';');
        // Each row is a table call of its own that passes the format and title again. build has
        // already laid the title once as a row, with the text and the shade in the opposite
        // argument positions.
        s.table(l.format, l.title, row, kTitleShade, 0, true);
    }
    return true;
}

void opening(Report& r, Kind kind, const Criteria& c)
{
    ReportScript& s = r.script;
    // These two kinds have no header text in the Report, so their title is printed in the body.
    // Their tables are narrow enough for two columns: 4000 wide by date and 5200 by customer,
    // against 8300 for the detail.
    if (kind == Kind::ByDate || kind == Kind::ByCustomer) {
        s.columns(2);
        s.fontSize(16);
        s.bold(true);
        s.align(kCentre);
        s.paragraph(QStringLiteral("耗材出貨彙總表"));
        s.bold(false);
        s.fontSize(12);
        s.align(kLeft);
        s.paragraph(kind == Kind::ByDate ? QStringLiteral("依日期彙總") : QStringLiteral("依客戶彙總"));
        s.moveDown(150);
    }
    s.fontSize(12);
    s.align(kLeft);
    for (const QString& line : headingLines(c))
        s.paragraph(line);
    s.moveDown(200);
    // Matches the row texts, where '|' parts the cells and ';' ends the row.
    s.tableSep(QStringLiteral("|;"));
    s.align(kCentre);
}

// Runs one grouped statement for all the chosen products, where build queries product by product.
// No products, no rows and a failed query all return with show false, and only the failure gives a
// message.
Report oneTable(DbConnection& conn, const Criteria& c, const QList<Product>& products)
{
    Report r;
    if (products.isEmpty())
        return r;
    QStringList codes;
    for (const Product& p : products)
        codes << p.code;
    gSQL = oneTableSql(filterSql(c, conn.dialect(), true), codes);
    RecordSet rs = conn.query(gSQL);
    if (!rs.isOpen()) {
        ErrMsg(tagOf(Kind::OneTable));
        return r;
    }
    // Tested before the script is started, so an empty result gives no report at all instead of a
    // heading above an empty table.
    if (rs.eof())
        return r;
    r.header = QStringLiteral("耗材出貨彙總表");
    opening(r, Kind::OneTable, c);
    ReportScript& s = r.script;
    const Layout l = layoutOf(Kind::OneTable);
    s.table(l.format, QString(), l.title, 0, kTitleShade, true);
    for (; !rs.eof(); rs.moveNext()) {
        const Money qty = Money::fromText(rs.text(QStringLiteral("TQty")));
        const Money amt = Money::fromText(rs.text(QStringLiteral("TAmt")));
        s.table(l.format, l.title,
                rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + qty.plainText() + QLatin1Char('|')
                    + MoneyRules::shown(amt) + QLatin1Char(';'),
                kTitleShade, 0, true);
        // The grand totals are added up from the rows as they are laid, so they must be complete
        // before the total row below is written.
        r.totalQty += qty;
        r.totalAmt += amt;
    }
    s.table(totalRowFormat(), l.title,
            QStringLiteral("合計|") + r.totalQty.plainText() + QLatin1Char('|') + MoneyRules::shown(r.totalAmt)
                + QLatin1Char(';'),
            kTitleShade, 0, true);
    r.show = true;
    return r;
}
} // namespace

QString tagOf(Kind kind)
{
    switch (kind) {
    case Kind::ByDate:
        return QStringLiteral("fmQryPM_cmdPrintSum_Click");
    case Kind::OneTable:
        return QStringLiteral("fmQryPM2_cmdPrintSum2_Click");
    case Kind::ByCustomer:
        return QStringLiteral("fmQryPM2_cmdPrintSum3_Click");
    default:
        return QStringLiteral("fmQryPM_cmdPrint_Click");
    }
}

Report build(DbConnection& conn, Kind kind, const Criteria& c, const QList<Product>& products)
{
    if (kind == Kind::OneTable)
        return oneTable(conn, c, products);
    Report r;
    // The two summaries go to the blank preview and leave the header empty, while the detail
    // report uses the header for its title.
    r.blankPreview = kind != Kind::Detail;
    if (kind == Kind::Detail)
        r.header = QStringLiteral("耗材出貨明細表");
    const QString filter = filterSql(c, conn.dialect());
    opening(r, kind, c);
    ReportScript& s = r.script;
    const Layout l = layoutOf(kind);
    for (const Product& p : products) {
        Money qty, amt;
        {
            // The inner block ends this record set before addLines opens its own on the same
            // connection.
            RecordSet rs = conn.query(productTotalsSql(filter, p.code));
            if (!rs.isOpen()) {
                ErrMsg(tagOf(kind));
                return Report();
            }
            // A sum without Group by gives one row even when no shipment matches, with null sums.
            // Having a row therefore does not prove that the product was shipped, and the figures
            // are tested below.
            if (!rs.eof()) {
                qty = Money::fromText(rs.text(QStringLiteral("TQty")));
                amt = Money::fromText(rs.text(QStringLiteral("TAmt")));
            }
        }
        // Both figures must be zero: 5 pieces shipped at no charge still count as a shipment. A
        // product with nothing is left out of the detail report but keeps its heading, with zero
        // figures and no table, in the summaries.
        const bool nothing = qty == Money(0) && amt == Money(0);
        if (nothing && kind == Kind::Detail)
            continue;
        // Set again for each product, because the previous product's table left the script centred
        // and at size 11.
        s.align(kLeft);
        s.fontSize(12);
        s.bold(kind != Kind::ByCustomer);
        s.paragraph(QStringLiteral("耗材編號：") + p.code);
        s.paragraph(QStringLiteral("耗材名稱：") + p.name);
        s.paragraph(QStringLiteral("出貨金額：") + MoneyRules::shown(amt));
        s.paragraph(QStringLiteral("出貨數量：") + qty.plainText());
        if (nothing) {
            s.bold(false);
            s.moveDown(200);
            continue;
        }
        s.bold(false);
        s.fontSize(11);
        s.align(kCentre);
        r.totalAmt += amt;
        r.totalQty += qty;
        s.moveDown(100);
        s.table(l.format, QString(), l.title, 0, kTitleShade, true);
        if (!addLines(conn, kind, filter, p.code, s, l)) {
            ErrMsg(tagOf(kind));
            // A fresh Report discards the products already laid, so a partial report with totals
            // that are too low is not shown.
            return Report();
        }
        s.moveDown(200);
    }
    s.fontSize(16);
    s.bold(true);
    s.align(kLeft);
    s.paragraph(QStringLiteral("總金額：") + MoneyRules::shown(r.totalAmt));
    s.paragraph(QStringLiteral("總數量：") + r.totalQty.plainText());
    s.bold(false);
    // Set even when no product had anything to list; the report then shows its heading and zero
    // totals, unlike the one-table report.
    r.show = true;
    return r;
}

} // namespace ShipmentReports
