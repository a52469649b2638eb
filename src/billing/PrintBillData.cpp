#include "billing/PrintBillData.h"

#include "app/basBase.h"
#include "billing/BillSlip.h"
#include "core/BackOffice.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "records/fdCustData.h"

#include <memory>

namespace PrintBillData {

bool readStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno, Store* s)
{
    RecordSet rs = conn.query(PrintBillRules::storeSql(corp, cust, rno));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmPrintBill_ShowByCust"));
        return false;
    }
    if (rs.eof())
        return false;
    s->contact = rs.text(QStringLiteral("mailreceiver"));
    s->zip = rs.text(QStringLiteral("Zip"));
    s->addr1 = rs.text(QStringLiteral("BillAddr1"));
    s->addr2 = rs.text(QStringLiteral("BillAddr2"));
    s->custTitle = rs.text(QStringLiteral("CustTitle"));
    s->custNo = rs.text(QStringLiteral("CustNo"));
    s->rNo = rs.text(QStringLiteral("RNo")).toLongLong();
    return true;
}

bool readAddr(DbConnection& conn, const QString& corp, const QString& cust, Store* s)
{
    RecordSet rs = conn.query(PrintBillRules::addrSql(corp, cust));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("frmPrintBill_GetAddr"));
        return false;
    }
    if (rs.eof())
        return false;
    s->zip = rs.text(QStringLiteral("Zip"));
    s->addr1 = rs.text(QStringLiteral("BillAddr1"));
    s->addr2 = rs.text(QStringLiteral("BillAddr2"));
    s->contact = rs.text(QStringLiteral("mailreceiver"));
    s->custTitle = rs.text(QStringLiteral("CustTitle"));
    return true;
}

bool backOfficeAddr(const QString& corp, const QString& cust, QString& addr1, QString& addr2, QString& zip)
{
    std::unique_ptr<DbConnection> gavo;
    if (!ConnectGAVO(gavo))
        return false;
    const bool found = QueryCustAddr(corp, cust, addr1, addr2, zip, gavo.get());
    gavo->close();
    return found;
}

Saved saveBill(DbConnection& conn, const PrintBillRules::Entry& e, const QString& custNo, qint64 storeRNo, BillRec& r,
               const QDate& today)
{
    const QString tag = QStringLiteral("fmPrintBill_SaveBill");
    r = PrintBillRules::recordOf(e);
    r.WSID = GetPCName();
    const QString refusal = PrintBillRules::saveCheck(r);
    if (!refusal.isEmpty())
        return {Saved::Refused, refusal};
    const Saved gone{
        Saved::NotStored,
        BillSlip::StoreGoneMessage(r.CorpName, r.CustName, QStringLiteral("請確認客戶名稱或重新開啟此視窗"))};
    const Saved failed{Saved::NotStored, QStringLiteral("儲存帳單發生錯誤")};
    // A first look before a number is drawn, so that a store gone since the
    // form read it costs no bill number; the hold that counts comes with the
    // insert below.
    switch (HoldStore(conn, r.CorpName, r.CustName, storeRNo)) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        return gone;
    case StoreHeld::Failed:
        ErrMsg(tag);
        return failed;
    }
    r.CustNo = custNo;
    r.BillDate = today;
    r.BillFlag = QStringLiteral("未收");
    // The due date is stored as a date, whatever calendar the box shows.
    const QDate due = BillSlip::ReadSlipDate(r.DueDate);
    if (due.isValid())
        r.DueDate = due;
    r.PayDate = QVariant();
    r.DSchain.clear();
    r.DSstore.clear();
    r.DSdate = QVariant();
    r.BillNo = BillSlip::GetBillNo(conn, r.UserID, today);
    if (!BillSlip::GetBarCode(r))
        return {Saved::NoBarcode, QStringLiteral("產生超商條碼錯誤")};
    backOfficeAddr(r.CorpName, r.CustName, r.BillAddr1, r.BillAddr2, r.Zip);
    // The store is held first in the insert's transaction, so the customer
    // number read with it, or under the hold for names other than the
    // form's own, is that store's alone.
    bool custNoFailed = false;
    const auto readCustNo = [&] {
        custNoFailed = !ReadStoreCustNo(conn, r.CorpName, r.CustName, 0, &r.CustNo);
        return !custNoFailed;
    };
    switch (ADD_BILL_ForStore(r, storeRNo, conn, custNo.isEmpty() ? std::function<bool()>(readCustNo) : nullptr)) {
    case BillFiled::Stored:
        break;
    case BillFiled::StoreGone:
        return gone;
    case BillFiled::InsertFailed:
        if (custNoFailed)
            ErrMsg(tag);
        return failed;
    case BillFiled::Failed:
        ErrMsg(tag);
        return failed;
    }
    return {Saved::Stored, QString()};
}

} // namespace PrintBillData
