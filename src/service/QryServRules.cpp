/*
 * Supplies the pick-list statements, date checks and column layout of a service query. Most lists
 * come straight from ServLogSql. checkDate() normalises a typed date, and pickedDateText() builds
 * on it to decide whether a box needs rewriting.
 */
#include "service/QryServRules.h"

#include "core/Dialect.h"
#include "core/SqlText.h"
#include "service/ServLogSql.h"

#include <QDateTime>

namespace QryServRules {

// The lists the service-log window offers too.
QString corpListSql()
{
    return ServLogSql::corpPickSql();
}

QString custListSql(const QString& corpName)
{
    return ServLogSql::storePickSql(corpName);
}

QString apidListSql()
{
    return ServLogSql::codePickSql(QLatin1String("APID"), QLatin1String(" Order by Code "));
}

QString servTypeListSql()
{
    return ServLogSql::codePickSql(QLatin1String("ServType"), QLatin1String(" Order by Code "));
}

QString processTypeListSql()
{
    return ServLogSql::processTypePickSql();
}

QString userListSql()
{
    return ServLogSql::staffPickSql();
}

QString remarkListSql()
{
    // The comparison with '' drops null remarks too, as SQL does not count a null as unequal.
    return QStringLiteral("Select distinct Remark From Servicelog  ") + QStringLiteral(" Where Remark <> '' ")
        + NullsFirstOrder(QStringLiteral(" Order by Remark "));
}

// A blank date is valid and comes back as typed. A refused one also comes back as typed, so the
// clerk's entry is not lost.
DateCheck checkDate(const QString& typed, bool strict)
{
    if (typed.trimmed().isEmpty())
        return {true, typed};
    QString t = dateAddSep(typed);
    if (strict) {
        // The stored form ("YYYY/MM/DD") that an earlier check left in the
        // box is kept when the field is left again: under a Calendar setting
        // that reads typed dates otherwise, DBDateSave would refuse it.
        const QString saved = DBDateSave(t);
        // With "2024/03/05" in the box and an empty result from DBDateSave(), the ten characters
        // that parse as a date are kept; any other refused text becomes empty and fails below.
        t = (saved.isEmpty() && t.size() == 10 && ParseDateText(t)) ? t : saved;
    }
    if (t.isEmpty() || !ReadsAsDate(t))
        return {false, typed};
    return {true, t};
}

// Keeps the box's own text when it already reads as the picked day, so picking the same day does
// not alter how it is written.
QString pickedDateText(const QString& shown, const QDate& day, bool strict)
{
    const DateCheck c = checkDate(shown, strict);
    QDateTime read;
    if (c.ok && ReadsAsDate(c.text, &read) && read.date() == day)
        return shown;
    return DBDateDisp(day, QStringLiteral("YYYY/MM/DD"));
}

bool presetChanges(bool firstOpening, const QString& corpName, const QString& custName, const QString& apid,
                   const QString& boxCorpName, const QString& boxCustName, const QString& boxApid)
{
    return firstOpening || corpName != boxCorpName || custName != boxCustName || apid != boxApid;
}

// The order fixes the column numbers that hiddenColumns() uses, so a heading inserted here shifts
// them.
QStringList listHeadings()
{
    return {QStringLiteral("RNO"),      QStringLiteral("客服單號"), QStringLiteral("客戶名"),
            QStringLiteral("分店名"),   QStringLiteral("系統"),     QStringLiteral("ServType"),
            QStringLiteral("問題類型"), QStringLiteral("處理"),     QStringLiteral("ProcessTypeDscp"),
            QStringLiteral("處理說明"), QStringLiteral("後續事項"), QString(),
            QStringLiteral("人員"),     QStringLiteral("備註"),     QStringLiteral("處理日期"),
            QStringLiteral("完成日期"), QStringLiteral("登錄日期"), QStringLiteral("連絡人"),
            QStringLiteral("業務"),     QStringLiteral("裝機日期")};
}

QList<int> hiddenColumns()
{
    // Counted from 0: 5 is ServType and 8 is ProcessTypeDscp.
    return {0, 1, 5, 8, 9, 10};
}

bool salesColumnShown(const QString& gavoConnStr)
{
    return !gavoConnStr.isEmpty();
}

} // namespace QryServRules
