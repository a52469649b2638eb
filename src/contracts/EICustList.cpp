/*
 * Builds the customer list in one pass over the central store rows, asking the back office once
 * for each row that has a number. collect ties the parts together: selectionSql picks and orders
 * the stores, customerSql fetches the title and business number, and each store becomes six texts
 * in the column order of titles and tableFormat. The first failure ends the pass.
 */
#include "contracts/EICustList.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"

#include <QDateTime>

namespace EICustList {

QString selectionSql(bool stopUse, const Dialect& d)
{
    // A store with 閉 anywhere in its name is left out even when stopUse is set; stopUse only lifts
    // the condition on the end date.
    return QStringLiteral("select custno , corpname, custname , eiEnddate from custdata ") + QStringLiteral(" where ")
        + NotEmptyDateTest(QStringLiteral("EIOpenDate"), d) + QStringLiteral(" ") + QStringLiteral("   and not( ")
        + CaselessMatch(QStringLiteral("custname"), QStringLiteral(" like "), QStringLiteral("'%閉%'"), d)
        + QStringLiteral("  ) ") + (stopUse ? QString() : QStringLiteral(" and eienddate is null "))
        + NullsFirstOrder(QStringLiteral(" order by custno , corpname , custname "), d);
}

QString customerSql(const QString& custNo)
{
    return QStringLiteral("select CustName , bno2  from cust where custno = ") + Quot(custNo);
}

QString tableFormat()
{
    // Six columns, which must keep the number and order of titles() and of the rows collect
    // appends.
    return QStringLiteral("<1200|<4200|<1100~|<2600~|<1000|<1000;");
}

QStringList titles()
{
    return {QStringLiteral("客戶代號"), QStringLiteral("抬頭"), QStringLiteral("客戶"),
            QStringLiteral("分店"),     QStringLiteral("統編"), QStringLiteral("停用")};
}

bool collect(DbConnection& central, DbConnection* backOffice, bool stopUse, QList<QStringList>* rows)
{
    const QString tag = QStringLiteral("fmTOV_cmdPrintEICust_Click");
    // After a failure the list holds the rows gathered so far, so it is complete only when the
    // answer is true.
    rows->clear();
    RecordSet rs = central.query(selectionSql(stopUse, central.dialect()));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QString custNo = rs.text(QStringLiteral("custno"));
        // Each row starts with empty back-office values, whatever the row
        // before it found.
        QString title, bno;
        if (!custNo.isEmpty() && backOffice) {
            RecordSet c = backOffice->query(customerSql(custNo));
            if (!c.isOpen()) {
                ErrMsg(tag);
                return false;
            }
            // A number the back office does not know is no failure: the row stays, with both texts
            // empty.
            if (!c.eof()) {
                title = c.text(QStringLiteral("CustName"));
                bno = c.text(QStringLiteral("bno2"));
            }
        }
        QString ended;
        const QVariant end = rs.value(QStringLiteral("eiEnddate"));
        // Null and empty text both mean that the service still runs, and leave the last column
        // empty.
        if (!end.isNull() && !end.toString().isEmpty()) {
            QDateTime at;
            if (!ReadsAsDate(end, &at)) {
                Err().raise(13, QStringLiteral("停用日期格式錯誤:") + end.toString());
                ErrMsg(tag);
                return false;
            }
            ended = at.toString(QStringLiteral("yyyy/MM/dd"));
        }
        rows->append(
            {custNo, title, rs.text(QStringLiteral("corpname")), rs.text(QStringLiteral("custname")), bno, ended});
    }
    return true;
}

} // namespace EICustList
