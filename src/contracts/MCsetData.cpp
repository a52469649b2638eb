/*
 * Runs the statements built by MCsetRules on the held connection and turns their results into
 * small outcome structs. Terms travel in a circle: loadTerms reads a row into display text, and
 * saveTerms later takes that text back along with the billing date as it was read. That date lets
 * the save statement detect a row that has moved on since.
 */
#include "contracts/MCsetData.h"

#include "core/Db.h"
#include "core/ErrorLog.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"

namespace {
// A stored number as the boxes show it (NULL and empty as 0).
QString numberText(const RecordSet& rs, const QString& field)
{
    return SqlNum(Val(rs.text(field)));
}

// The typed field value is tried first, and the text is parsed when that yields nothing. Empty
// means no date, which saveSql turns into an "is null" test when the billing date changes.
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

RowOutcome MCsetData::updateCell(int col, const QString& value, const QString& keyText)
{
    return WriteByKey(m_conn, MCsetRules::cellUpdateSql(col, value, keyText, BuilderDialect(m_conn)),
                      QStringLiteral("fmMCset_fgList_ValidateEdit"));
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
    // No matching row is a successful read: ok is already true and found stays false.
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

MCsetData::Saved MCsetData::saveTerms(const MCsetRules::EITerms& terms, const QString& readBillDate,
                                      const QString& corpName, const QString& custName)
{
    Saved out;
    int rows = 0;
    const auto key = static_cast<qint64>(Val(terms.rno));
    // The save writes the store's own row: held as a rename takes it.
    const HeldWrite written = WriteForHeldStore(
        m_conn, [&] { return HoldStoreToWrite(m_conn, corpName, custName, key); },
        [&] {
            if (m_conn.execute(MCsetRules::saveSql(terms, BuilderDialect(m_conn), readBillDate), &rows))
                return true;
            ErrMsg(QStringLiteral("fmMCset_cmdSave_Click"));
            return false;
        });
    switch (written) {
    case HeldWrite::Written:
        out.rows = rows;
        break;
    case HeldWrite::StoreGone:
        // Set to 0 explicitly, because the default of -1 would tell the caller that the save
        // failed.
        out.rows = 0;
        out.storeGone = true;
        break;
    // The write step has reported its own error, so nothing is reported twice; rows keeps its -1.
    case HeldWrite::WriteFailed:
        break;
    case HeldWrite::Failed:
        ErrMsg(QStringLiteral("fmMCset_cmdSave_Click"));
        break;
    }
    return out;
}
