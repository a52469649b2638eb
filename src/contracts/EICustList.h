#pragma once
// "電子發票服務客戶表": the stores that use the e-invoice service, with the
// back-office title and business number of each, and with the ended ones
// when asked. Statements and rows without widgets.
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
struct Dialect;

namespace EICustList {
// The stores of the list on the central connection; without stopUse only
// those whose service still runs.
QString selectionSql(bool stopUse, const Dialect& d);
// The back-office title and business number of a customer.
QString customerSql(const QString& custNo);
QString tableFormat(); // "<1200|<4200|<1100~|<2600~|<1000|<1000;"
QStringList titles(); // 客戶代號, 抬頭, 客戶, 分店, 統編, 停用

// Every row of the list: 客戶代號, 抬頭, 客戶, 分店, 統編, 停用. Without a
// back-office connection 抬頭 and 統編 stay empty. A failed statement or an
// end date that is no date is reported under "fmTOV_cmdPrintEICust_Click"
// and gives false.
bool collect(DbConnection& central, DbConnection* backOffice, bool stopUse, QList<QStringList>* rows);
} // namespace EICustList
