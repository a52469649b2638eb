#pragma once
// The parameter form's settings and its "設定" value.
#include <QString>

namespace ParamTableSql {
QString baseSql(); // "SELECT * FROM xxPARAM "
QString orderClause(); // " Order By ParamID "
QString header();
// "EPSON" for the cash drawer's parameter (any case, not trimmed), "Y" for
// every other.
QString defaultValue(const QString& paramID);
} // namespace ParamTableSql
