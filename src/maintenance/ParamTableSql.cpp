/*
 * Supplies the parameter form's SQL pieces, grid header and preset value; the header's seven
 * columns must stay in the order of the form's field list.
 */
#include "maintenance/ParamTableSql.h"

#include "core/Dialect.h"

namespace ParamTableSql {

QString baseSql()
{
    return QStringLiteral("SELECT * FROM xxPARAM ");
}

QString orderClause()
{
    return NullsFirstOrder(QStringLiteral(" Order By ParamID "));
}

QString header()
{
    return QStringLiteral("序號|參數代號|參數名稱|參數設定|備註說明|建檔日期|修改時間");
}

QString defaultValue(const QString& paramID)
{
    return paramID.toUpper() == QLatin1String("CASHDRAWERTYPE") ? QStringLiteral("EPSON") : QStringLiteral("Y");
}

} // namespace ParamTableSql
