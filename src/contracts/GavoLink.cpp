/*
 * Loads a store's mailing link, fills it from the back office and saves it without writing over a
 * change made elsewhere. loadStore gives the link and key a window starts from, lookUp alters a
 * Mailing in memory only, and save compares the stored row with the link as loaded before it
 * writes the edited one. All store reads go through storeSql, so loading, comparing and reading
 * back pick the row by the same names and key.
 */
#include "contracts/GavoLink.h"

#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"

namespace GavoLink {

QString storeSql(const QString& corpName, const QString& custName, qint64 rno)
{
    return SQL_StoreRow(corpName, custName, rno);
}

QString lookupSql(const QString& custNo)
{
    return QStringLiteral("select * from cust where custno =  ") + Quot(custNo);
}

QString saveSql(const QString& corpName, const QString& custName, const Mailing& m, qint64 rno)
{
    // All six fields are written each time, so m must be complete: an empty one overwrites what is
    // stored. With rno 57 the statement ends in "and RNo = 57"; with 0 the two names alone pick
    // the row.
    return QStringLiteral("update custdata set ") + QStringLiteral(" custno = ") + Quot(m.custNo) + QStringLiteral(",")
        + QStringLiteral(" mailreceiver = ") + Quot(m.receiver) + QStringLiteral(",") + QStringLiteral(" zip = ")
        + Quot(m.zip) + QStringLiteral(",") + QStringLiteral(" billaddr1 = ") + Quot(m.addr1) + QStringLiteral(",")
        + QStringLiteral(" BillAddr2 =") + Quot(m.addr2) + QStringLiteral(",") + QStringLiteral(" CustTitle =")
        + Quot(m.title) + QStringLiteral(" where corpname = ") + QuotName(corpName)
        + QStringLiteral("  and custname = ") + QuotName(custName)
        + (rno > 0 ? QStringLiteral("  and RNo = ") + QString::number(rno) : QString());
}

QString notFoundText(const QString& corpName, const QString& custName)
{
    return QStringLiteral("無法找到此客戶的資料:") + corpName + QStringLiteral("-") + custName;
}

namespace {
// Both sides of the comparison in save come from this one mapping, so an unchanged row compares
// equal.
Mailing mailingOf(const RecordSet& rs)
{
    Mailing m;
    m.receiver = rs.text(QStringLiteral("MailReceiver"));
    m.zip = rs.text(QStringLiteral("ZIP"));
    m.addr1 = rs.text(QStringLiteral("BillAddr1"));
    m.addr2 = rs.text(QStringLiteral("BillAddr2"));
    m.custNo = rs.text(QStringLiteral("CustNo"));
    m.title = rs.text(QStringLiteral("CustTitle"));
    return m;
}

// Compares exactly the six fields saveSql writes; a field added to one must be added to the other,
// or a change to it would be overwritten unnoticed.
bool sameLink(const Mailing& a, const Mailing& b)
{
    return a.custNo == b.custNo && a.receiver == b.receiver && a.zip == b.zip && a.addr1 == b.addr1
        && a.addr2 == b.addr2 && a.title == b.title;
}
} // namespace

Found loadStore(DbConnection& conn, const QString& corpName, const QString& custName, qint64 rno, Mailing* m,
                qint64* key)
{
    RecordSet rs = conn.query(storeSql(corpName, custName, rno));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmGAVOInput_ShowForm"));
        return Found::Failed;
    }
    // On No and Failed neither *m nor *key is touched.
    if (rs.eof())
        return Found::No;
    *m = mailingOf(rs);
    *key = rs.text(QStringLiteral("RNo")).toLongLong();
    return Found::Yes;
}

bool lookUp(DbConnection& backOffice, const QString& custNo, Mailing* m)
{
    // A number of blanks only counts as no number; any other is looked up as given, without
    // trimming.
    if (custNo.trimmed().isEmpty())
        return false;
    RecordSet rs = backOffice.query(lookupSql(custNo));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmGAVOInput_txtCustNo_Validate"));
        return false;
    }
    if (rs.eof())
        return false;
    // The customer's number is not copied from the row, so m->custNo stays whatever the caller put
    // there.
    m->zip = rs.text(QStringLiteral("Zip"));
    m->addr1 = rs.text(QStringLiteral("BillAddr1"));
    m->addr2 = rs.text(QStringLiteral("BillAddr2"));
    m->receiver = rs.text(QStringLiteral("Title"));
    return true;
}

Saved save(DbConnection& conn, const QString& corpName, const QString& custName, qint64 rno, const Mailing& m,
           Mailing* read)
{
    const QString tag = QStringLiteral("fmGAVOInput_cmdSave_Click");
    Mailing now;
    // write can only answer true or false, so this flag carries out of it the reason that tells
    // Changed from Failed.
    bool changed = false;
    // The link is written over only as the window showed it: the save
    // rewrites all of it, and another console's change since would be lost.
    const auto write = [&] {
        RecordSet rs = conn.query(storeSql(corpName, custName, rno));
        if (!rs.isOpen()) {
            ErrMsg(tag);
            return false;
        }
        if (rs.eof()) {
            ReportStaleRow(StaleRow::Gone, tag);
            return false;
        }
        if (!sameLink(mailingOf(rs), *read)) {
            changed = true;
            ReportStaleRow(StaleRow::Changed, tag);
            return false;
        }
        // The reading is finished before the update goes out on the same connection.
        rs.close();
        int rows = 0;
        if (!conn.execute(saveSql(corpName, custName, m, rno), &rows)) {
            ErrMsg(tag);
            return false;
        }
        // Read back because a column may store a text differently from what was sent. If *read
        // held the sent text, the next save from the same window could take its own earlier write
        // for another console's change.
        RecordSet stored = conn.query(storeSql(corpName, custName, rno));
        if (!stored.isOpen() || stored.eof()) {
            ErrMsg(tag);
            return false;
        }
        now = mailingOf(stored);
        return true;
    };
    switch (WriteForHeldStore(
        conn, [&] { return HoldStoreToWrite(conn, corpName, custName, rno); }, write)) {
    // *read moves on only once the whole write has gone through; after any other outcome it still
    // holds the link as loaded, so a second try compares with the right one.
    case HeldWrite::Written:
        *read = now;
        return Saved::Done;
    case HeldWrite::StoreGone:
        return Saved::StoreGone;
    case HeldWrite::WriteFailed:
        // write has already reported its failure, so nothing more is said here; HeldWrite::Failed
        // is reported below instead.
        return changed ? Saved::Changed : Saved::Failed;
    case HeldWrite::Failed:
        break;
    }
    ErrMsg(tag);
    return Saved::Failed;
}

} // namespace GavoLink
