#pragma once
// "名單列印": the whole store register as a telephone list ("TOV客戶資料表"),
// grouped by company, on the shared report form.
#include <QString>
#include <QStringList>

class DbConnection;
class frmPrint;

namespace CustListReport {

QString listSql();
QString tableFormat(); // width before the mark
QStringList titles();

// Draws the list on form (reset first) and mirrors every row into its export
// grid; false when the register is empty (nothing drawn, nothing to show) or
// after a failure was reported ("fmTOV_cmdPrintCust_Click").
bool print(frmPrint& form, DbConnection& conn);

} // namespace CustListReport
