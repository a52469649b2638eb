#include "contracts/CustListReport.h"

#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"

namespace CustListReport {

namespace {
const long kYellow = 65535;
}

QString listSql()
{
    return QStringLiteral("select CorpName , custname , Tel1 ,Tel2, contact from custdata ")
        + NullsFirstOrder(QStringLiteral(" Order by corpname , listno "));
}

QString tableFormat()
{
    return QStringLiteral("1500<#1500<#2000<#2000<#3000<;");
}

QStringList titles()
{
    return {QStringLiteral("客戶名"), QStringLiteral("分店名"), QStringLiteral("電話1"), QStringLiteral("電話2"),
            QStringLiteral("連絡人")};
}

bool print(frmPrint& form, DbConnection& conn)
{
    RecordSet rs = conn.query(listSql());
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_cmdPrintCust_Click"));
        return false;
    }
    if (rs.eof())
        return false;
    form.ResetPage();
    form.fvHeader = QStringLiteral("TOV客戶資料表");
    form.ResetPage(10);
    ReportPrinter& vsp = *form.vsp;
    vsp.StartDoc();
    const TableRows head{titles()};
    vsp.AddTable(tableFormat(), head, TableRows(), kYellow);
    form.AddFGLine(titles());
    // Cells go to the page and the export grid as lists, so a "#" or ";" in a
    // name or a telephone stays in its own cell.
    // The database sorts a company's spellings in another letter case as one
    // company, their stores mixed: the company is named once, as its first
    // row spells it.
    bool first = true;
    QString previous;
    for (; !rs.eof(); rs.moveNext()) {
        const QString corp = rs.text(0);
        QStringList cells{corp, rs.text(1), rs.text(2), rs.text(3), rs.text(4)};
        if (!first && SameName(corp, previous))
            cells[0].clear();
        else
            previous = corp;
        first = false;
        vsp.AddTable(tableFormat(), head, TableRows{cells}, kYellow, 0, true);
        form.AddFGLine(cells);
    }
    vsp.EndDoc();
    return true;
}

} // namespace CustListReport
