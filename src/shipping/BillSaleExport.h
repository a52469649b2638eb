#pragma once
// "轉入銷售單" of the bill query: each selected e-invoice service-fee bill
// becomes a back-office sales slip, and the bill keeps the slip's number.
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

namespace BillSaleExport {

struct BillRow {
    int gridRow = -1; // where the caller shows the result
    qint64 rno = 0;
    QString billNo; // 帳單號碼, to name the bill to the clerk
    QString corpName;
    QString custName;
    QString billMonth; // 帳單月份
    Money amount; // 繳費金額, tax included
    QString billType; // 類別: only "EV" bills are exported
    QDate billDate; // 列帳日期
    QString saleNo; // 銷貨單號 of an earlier export, as the list showed it
};

struct Result {
    int count = 0;
    bool ok = true;
    QString error; // why the run stopped ("" when a builder reported it)
    // It stopped at a bill deleted since the list was read (error names
    // it): no failure to report, the clerk is told.
    bool billGone = false;
    // Bills left out as another console changed them since the list was
    // read, each named with what it holds now. Nothing was written for
    // them, and the run went on.
    QStringList changed;
};

// The question for a bill the back office already has a slip of: that
// slip's number, as the bill holds it now.
QString againQuestion(const QString& billNo, const QString& saleNo);
// The closing box: the count, then the bills left out, by why.
QString closingMessage(const Result& result);

// Exports the rows in order. Each bill is read again first: its stored
// slip number, not the list's, decides whether askAgain is asked (with that
// number; false skips the bill), and a bill whose amount is no longer the
// listed one, or that is void by now, is left out and named, and one
// deleted by now stops the run (billGone). The
// slip is committed only once the bill took its number over the one it
// held when asked (a second console exporting the bill at the same time
// makes this one ask again, with that console's number). shown is told the
// bill's slip number whenever it is not what the row shows: the new one,
// or the one another console wrote.
Result run(DbConnection& central, DbConnection& backOffice, const QList<BillRow>& rows,
           const std::function<bool(const BillRow&, const QString& saleNo)>& askAgain,
           const std::function<void(const BillRow&, const QString& saleNo)>& shown);

} // namespace BillSaleExport
