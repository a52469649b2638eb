#include "contracts/MCsetData.h"

#include "core/Db.h"
#include "core/ErrorLog.h"
#include "records/RecordSql.h"

namespace {
// A stored number as the boxes show it (NULL and empty as 0).
QString numberText(const RecordSet& rs, const QString& field)
{
    return SqlNum(Val(rs.text(field)));
}

QString dayOf(const RecordSet& rs, const QString& field)
{
    const QString t = rs.text(field);
    if (t.isEmpty())
        return QString();
    const int i = rs.fieldIndex(field);
    QDate date;
    QTime time;
    if (i >= 0 && rs.dateTime(i, &date, &time))
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    return MCsetRules::dayText(t);
}
}

bool MCsetData::updateCell(int col, const QString& value, const QString& keyText)
{
    const QString sql = MCsetRules::cellUpdateSql(col, value, keyText, BuilderDialect(m_conn));
    if (!m_conn.execute(sql)) {
        ErrMsg(QStringLiteral("fmMCset_fgList_ValidateEdit"));
        return false;
    }
    return true;
}

MCsetData::Loaded MCsetData::loadTerms(const QString& keyText)
{
    Loaded out;
    RecordSet rs = m_conn.query(QStringLiteral("select * from custdata where rno = ") + MCsetRules::keyNumber(keyText));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmMCset_QueryEIData"));
        return out;
    }
    out.ok = true;
    if (rs.eof())
        return out;
    out.found = true;
    MCsetRules::EITerms& t = out.terms;
    t.fee = numberText(rs, QStringLiteral("eifee"));
    t.billDate = dayOf(rs, QStringLiteral("eibilldate"));
    t.openDate = dayOf(rs, QStringLiteral("EIOpendate"));
    t.endDate = dayOf(rs, QStringLiteral("EIEndDate"));
    t.period = numberText(rs, QStringLiteral("EIPeriod"));
    t.remark = rs.text(QStringLiteral("eiremark"));
    t.firstAmt = numberText(rs, QStringLiteral("EIFirstFee"));
    return out;
}

int MCsetData::saveTerms(const MCsetRules::EITerms& terms, const QString& readBillDate)
{
    int rows = 0;
    if (!m_conn.execute(MCsetRules::saveSql(terms, BuilderDialect(m_conn), readBillDate), &rows)) {
        ErrMsg(QStringLiteral("fmMCset_cmdSave_Click"));
        return -1;
    }
    return rows;
}
