/*
 * Turns the contract grid into a printed table and fills the form's export grid beside it. print
 * drives the work: formatString, headerCells and rowCells each follow the grid's shown columns,
 * and the three must agree on number and order, since a cell meets its column by position alone.
 * The same layout kind therefore has to reach all of them.
 */
#include "contracts/QryCPrint.h"

#include "contracts/QryCLists.h"
#include "core/GridModel.h"
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"
#include "printing/frmPrint.h"

namespace QryCPrint {

const char* const kTitle = "合約明細表";

namespace {

bool layoutL(const QString& kind)
{
    return kind == QLatin1String("L");
}

bool layoutM(const QString& kind)
{
    return kind == QLatin1String("M");
}

QList<int> shownMonths(const GridModel& grid)
{
    // Month m sits m columns to the right of the amount, so month 3 is read at kColAmt + 3.
    QList<int> months;
    for (int m = 1; m <= 12; ++m)
        if (!grid.colHidden(QryCLists::kColAmt + m))
            months << m;
    return months;
}

} // namespace

QString formatString(const GridModel& grid, const QString& kind)
{
    // With months 1 and 2 shown and kind "M" this gives 4 + 2 + 1 + 1 = 8 columns, the count
    // headerCells returns for the same grid.
    QString f = QStringLiteral("<1200#<1800#^1200#>1000");
    for (int i = 0, n = int(shownMonths(grid).size()); i < n; ++i)
        f += QStringLiteral("#^700");
    f += layoutL(kind) ? QStringLiteral("#<1600") : QStringLiteral("#<2000");
    if (layoutM(kind))
        f += QStringLiteral("#<2200");
    return f + QLatin1Char(';');
}

QStringList headerCells(const GridModel& grid, const QString& kind)
{
    QStringList h{QStringLiteral("客戶名"), QStringLiteral("分店名"), QStringLiteral("合約到期"),
                  QStringLiteral("總金額")};
    for (int m : shownMonths(grid))
        h << QString::number(m);
    h << QStringLiteral("備註說明");
    if (layoutM(kind))
        h << QStringLiteral("註記");
    return h;
}

QStringList rowCells(const GridModel& grid, int row, const QString& kind)
{
    // Takes every shown column in grid order; a further shown column would need its own entry in
    // formatString and headerCells.
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c)
        if (!grid.colHidden(c))
            cells << grid.textMatrix(row, c);
    if (layoutM(kind))
        cells << QString();
    return cells;
}

bool isNewSigning(const GridModel& grid, int row)
{
    // Without an end date a row is never a new signing, even when its amount is empty too.
    if (grid.textMatrix(row, QryCLists::kColDateE).isEmpty())
        return false;
    return grid.textMatrix(row, QryCLists::kColAmt).isEmpty()
        || grid.textMatrix(row, grid.cols() - 1).contains(QStringLiteral("年簽"));
}

void print(frmPrint& form, const GridModel& grid, const QString& kind, bool newSigningsOnly)
{
    form.ResetPage(20);
    form.fvHeader = QString::fromUtf8(kTitle);
    ReportPrinter& vsp = *form.vsp;
    vsp.setOrientation(layoutL(kind) ? 1 : 0);
    vsp.StartDoc();
    const QString format = formatString(grid, kind);
    const TableRows header{headerCells(grid, kind)};
    vsp.AddTable(format, header, TableRows{}, 65535);
    form.AddFGLine(header.first());
    // Cells go over as lists, so a "#" in a remark stays in its cell.
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        const QStringList cells = rowCells(grid, r, kind);
        if (!newSigningsOnly || isNewSigning(grid, r))
            vsp.AddTable(format, header, TableRows{cells}, 0, 0, true);
        form.AddFGLine(cells);
    }
    vsp.EndDoc();
}

} // namespace QryCPrint
