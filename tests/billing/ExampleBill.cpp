/*
 * Builds the bill afresh on each call, so a test may change its copy freely; fields not set here
 * stay as BillRec's own construction leaves them.
 */
#include "ExampleBill.h"

BillRec ExampleBill()
{
    BillRec r;
    r.BillNo = QStringLiteral("20250310A00007");
    r.DueDate = QStringLiteral("2025/04/15");
    r.PayAmt = Money(1200);
    r.BillMonthB = QStringLiteral("202503");
    r.CorpName = QStringLiteral("大同");
    r.CustName = QStringLiteral("中山店");
    r.Contact = QStringLiteral("店長");
    r.Zip = QStringLiteral("104");
    r.BillAddr1 = QStringLiteral("台北市中山區");
    r.BillAddr2 = QStringLiteral("民生東路1號");
    r.Detail1 = QStringLiteral("POS系統維修費用");
    return r;
}
