/*
 * Gathers what one reconciliation needs and feeds it to a Reconciler in a fixed order: the month's
 * stores from the central database first, then the receipt lines, since a receipt is matched
 * against rows already there. The Reconciler reaches back through three look-ups, two on the
 * back-office connection and one on the central one, which share firstRow. The helpers leave an
 * error in Err() and answer Failed or false; run is where it is reported, under kTag.
 */
#include "contracts/EICheckData.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/Money.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"

#include <QFile>

using namespace EICheck;

namespace EICheckData {

namespace {
const QString kTag = QStringLiteral("fmTOV_cmdPrintEICheck_Click");

// The first row of a query, or a failure in hand (Err() set).
Found firstRow(DbConnection* conn, const QString& sql, RecordSet* rs)
{
    // A null connection is a failure only once a statement needs it, so run may be started without
    // a back office. The text tells a connection string that was never set from one that did not
    // connect.
    if (!conn) {
        // Said as the out-of-warranty reports say it.
        Err().raise(3704,
                    UserSettings::text(UserSettings::kGAVODB).isEmpty()
                        ? QStringLiteral("未設定GAVO連線字串,無法作業")
                        : QStringLiteral("不能連上GAVO資料庫,無法作業"));
        return Found::Failed;
    }
    *rs = conn->query(sql);
    // No must stay apart from Failed: an unknown customer is a result to reconcile with, while a
    // failed statement ends the run. On Yes *rs stands at the row to read.
    if (!rs->isOpen())
        return Found::Failed;
    return rs->eof() ? Found::No : Found::Yes;
}
} // namespace

QString selectionSql(const Period& period)
{
    // For March 2024 a store opened on 03/31 is taken and one opened on 04/01 is not; an end date
    // of 03/01 or none keeps it, 02/29 drops it. A null EIBillDate fails its comparison, so such a
    // store stays out.
    return QStringLiteral("select * from custdata ") + QStringLiteral(" where EIOPenDate <= ") + QuotDate(period.last)
        + QStringLiteral(" and not( EIOPenDate is null ) ") + QStringLiteral("   and ( EIendDate >= ")
        + QuotDate(period.first) + QStringLiteral("    or eienddate is null ) ")
        + QStringLiteral("   and EIBillDate >= ") + QuotDate(period.first);
}

QString termsSql(const QString& custNo)
{
    return QStringLiteral("Select * from custdata where custno =  ") + Quot(custNo);
}

QString customerSql(const QString& custNo)
{
    return QStringLiteral("Select * from cust where custno = ") + Quot(custNo);
}

QString numberSql(const QString& bno)
{
    return QStringLiteral("Select * from cust where bno1 = ") + Quot(bno) + QStringLiteral(" or bno2 =  ") + Quot(bno);
}

QString cellText(const RecordSet& rs, const QString& field)
{
    const QVariant v = rs.value(field);
    if (v.isNull())
        return QString();
    QDateTime at;
    bool hasTime = false;
    // The column's type decides, so a text field that merely looks like a date keeps its text.
    // Midnight counts as no time of day: 2024/03/05 00:00 gives "2024/03/05", 08:30 gives
    // "2024/03/05 08:30:00".
    if (IsDateType(FieldTypeOf(rs, rs.fieldIndex(field))) && ReadsAsDate(v, &at, &hasTime))
        return at.toString(hasTime && at.time() != QTime(0, 0) ? QStringLiteral("yyyy/MM/dd HH:mm:ss")
                                                               : QStringLiteral("yyyy/MM/dd"));
    return rs.text(field);
}

bool readTerms(const RecordSet& rs, Terms* t)
{
    t->openDate = cellText(rs, QStringLiteral("EIOpenDate"));
    t->billDate = cellText(rs, QStringLiteral("EIBillDate"));
    t->endDate = cellText(rs, QStringLiteral("EIEndDate"));
    t->fee = Money::fromText(rs.text(QStringLiteral("EIFee"))).plainText();
    // Cleared before the early return, so a Terms used before does not keep an old end date for a
    // service that still runs.
    t->endAt = QDateTime();
    if (t->endDate.isEmpty())
        return true;
    if (!ReadsAsDate(t->endDate, &t->endAt)) {
        Err().raise(13, QStringLiteral("停用日期格式錯誤:") + t->endDate);
        return false;
    }
    return true;
}

// *pages is assigned only after both passes succeed; on false it is as the caller left it.
bool run(DbConnection& central, DbConnection* backOffice, const Period& period, const QString& path, bool stopUse,
         QList<Page>* pages)
{
    Reconciler::CustomerOfStore customerOfStore = [backOffice](const QString& custNo, Customer* c) {
        RecordSet rs;
        const Found f = firstRow(backOffice, customerSql(custNo), &rs);
        // The number asked for is kept as custNo here; the look-up by business number has to take
        // it from the row instead. On No or Failed *c is not touched.
        if (f == Found::Yes)
            *c = {custNo, rs.text(QStringLiteral("CustSName")), rs.text(QStringLiteral("BNO2")),
                  rs.text(QStringLiteral("csales"))};
        return f;
    };
    Reconciler::CustomerOfNumber customerOfNumber = [backOffice](const QString& bno, Customer* c) {
        RecordSet rs;
        const Found f = firstRow(backOffice, numberSql(bno), &rs);
        if (f == Found::Yes)
            *c = {rs.text(QStringLiteral("CustNo")), rs.text(QStringLiteral("CustSName")),
                  rs.text(QStringLiteral("BNO2")), rs.text(QStringLiteral("csales"))};
        return f;
    };
    Reconciler::TermsOfCustomer termsOfCustomer = [&central](const QString& custNo, Terms* t) {
        RecordSet rs;
        Found f = firstRow(&central, termsSql(custNo), &rs);
        // A row that was found but has an unreadable end date becomes Failed, with Err() already
        // set by readTerms.
        if (f == Found::Yes && !readTerms(rs, t))
            f = Found::Failed;
        return f;
    };
    Reconciler rec(period, customerOfStore, customerOfNumber, termsOfCustomer);

    {
        // The braces let the store record set go before the receipts, whose reconciling may query
        // the central connection again.
        RecordSet rs = central.query(selectionSql(period));
        if (!rs.isOpen()) {
            ErrMsg(kTag);
            return false;
        }
        for (; !rs.eof(); rs.moveNext()) {
            Store s;
            s.custNo = rs.text(QStringLiteral("CustNo"));
            s.corpName = rs.text(QStringLiteral("CorpName"));
            s.custName = rs.text(QStringLiteral("CustName"));
            if (!readTerms(rs, &s.terms) || !rec.addStore(s)) {
                ErrMsg(kTag);
                return false;
            }
        }
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrMsg(kTag, 53, QStringLiteral("無法開啟收款檔:") + path);
        return false;
    }
    // Each receipt is reconciled as its line is read: the file is never
    // held whole.
    int lineNo = 0;
    const ReadStop stop = readReceipts(
        file, [&rec](const Receipt& r) { return rec.addReceipt(r); }, &lineNo);
    switch (stop) {
    case ReadStop::Done:
        break;
    case ReadStop::ShortLine:
        ErrMsg(kTag, 9, QStringLiteral("收款檔第%1行不足6個欄位:%2").arg(lineNo).arg(path));
        return false;
    case ReadStop::LongLine:
        ErrMsg(kTag, 9, QStringLiteral("收款檔第%1行過長:%2").arg(lineNo).arg(path));
        return false;
    // The look-up that made addReceipt answer false has left its error in Err(), so no text is
    // given here, unlike the two cases above.
    case ReadStop::Refused:
        ErrMsg(kTag);
        return false;
    }
    *pages = rec.takePages(stopUse);
    return true;
}

} // namespace EICheckData
