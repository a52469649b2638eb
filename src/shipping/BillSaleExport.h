#pragma once
// "轉入銷售單" of the bill query: each selected e-invoice service-fee bill
// becomes a back-office sales slip, and the bill keeps the slip's number.
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class DbConnection;

namespace BillSaleExport {

struct BillRow {
    int gridRow = -1; // where the caller shows the result
    qint64 rno = 0;
    QString corpName;
    QString custName;
    QString billMonth; // 帳單月份
    Money amount; // 繳費金額, tax included
    QString billType; // 類別: only "EV" bills are exported
    QDate billDate; // 列帳日期
    QString saleNo; // 銷貨單號 of an earlier export
};

struct Result {
    int count = 0;
    bool ok = true;
    QString error; // why the run stopped ("" when a builder reported it)
    // It stopped at a bill deleted since the list was read (error names the
    // slip written for it): no failure to report, the clerk is told.
    bool billGone = false;
};

// Exports the rows in order. askAgain is asked for a bill exported before
// (false skips it). done is told each bill's new slip number once the slip
// is committed and the bill updated.
Result run(DbConnection& central, DbConnection& backOffice, const QList<BillRow>& rows,
           const std::function<bool(const BillRow&)>& askAgain,
           const std::function<void(const BillRow&, const QString& saleNo)>& done);

} // namespace BillSaleExport
