/*
 * Builds the SQL texts that list companies and stores, and turns the values read back into cell
 * texts and row colours. Nothing here runs a statement or keeps state: StoreRegister runs the
 * texts, then passes each row's days and amount to ContractBackColor and IsOldStore. The current
 * day always comes in as an argument, so one load judges its rows by one day.
 */
#include "console/StoreList.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"
#include "core/VbColor.h"

namespace StoreList {

// The label in the company list is also the value SQL_GetCustList compares with, so both sides
// must take it from here.
QString RecentCorp()
{
    return QStringLiteral("最近一個月內新增客戶");
}

QString SQL_LoadCustData()
{
    return QStringLiteral("Select distinct CorpName from CustData ")
        + NullsFirstOrder(QStringLiteral(" Order by CorpName "));
}

QDate OneMonthBack(const QDate& today)
{
    return today.addMonths(-1); // clamps to the month's last day
}

QString SQL_GetCustList(const QString& company, const QString& filter, const QDate& today,
                        const Dialect& dialect)
{
    // StoreRegister::GetCustList looks the fields up by name, so their order is free, but the
    // names it asks for must stay.
    QString sql = QStringLiteral("Select CorpName , ListNo , CustNo,  CustName , IPAddr , PWD , TEL1 ,")
                + QStringLiteral("Contact, MCDateE, MCAmt, EMail , ADSL , Remark , RNo , HubLocation , vncpwd ,FileDate ,AP7CID From CustData ");
    if (company.isEmpty()) {
        // The filter follows the table name directly, so it must bring its own "where"; an empty
        // one lists every store. The other branches ignore it.
        sql += filter + NullsFirstOrder(QStringLiteral(" Order by ListNo Desc "), dialect);
    } else if (company == RecentCorp()) {
        const QString d = OneMonthBack(today).toString(QStringLiteral("yyyy/MM/dd"));
        sql += QStringLiteral(" where filedate >= ") + QuotDate(d, dialect)
            + NullsFirstOrder(QStringLiteral(" Order by CorpName , ListNo Desc "), dialect);
    } else {
        sql += QStringLiteral(" Where CorpName = ") + QuotName(company)
            + NullsFirstOrder(QStringLiteral(" Order by ListNo Desc "), dialect);
    }
    return sql;
}

QString SQL_CheckCust(const QString& company, const QString& store)
{
    return QStringLiteral("Select * from CustData ") + QStringLiteral(" Where CorpName = ") + QuotName(company)
        + QStringLiteral("   And CustName = ") + QuotName(store);
}

QString SQL_WarrantyRemark(const QString& rnoText)
{
    // The key comes from the grid's own RNO column; only a whole number goes in.
    return QStringLiteral("select warrantyrmk from custdata where rno =  ") + NumberText(rnoText);
}

// The result is a view into the caller's text, which must outlive it.
QStringView BackOfficeKey(QStringView custNo)
{
    return custNo.trimmed();
}

// 1200 numbers at 500 a chunk give three statements, of 500, 500 and 200; an empty list gives
// none.
QStringList SQL_BackOfficeCols(const QList<QStringView>& custNos, int chunkSize)
{
    QStringList out;
    // A step of 0 would keep the loop below from ever advancing.
    if (chunkSize < 1)
        chunkSize = 1;
    for (int i = 0; i < custNos.size(); i += chunkSize) {
        QString sql = QStringLiteral("Select custno , csales , bno1 , bno2 from cust where custno in (");
        const int end = qMin(i + chunkSize, int(custNos.size()));
        sql.reserve(sql.size() + (end - i) * 16);
        for (int j = i; j < end; ++j) {
            if (j > i)
                sql += QStringLiteral(" , ");
            AppendQuotText(sql, custNos.at(j));
        }
        sql += QLatin1Char(')');
        out << sql;
    }
    return out;
}

// The literals are in VB's blue-green-red order, so 0x00FF0000 is blue, not red.
QColor ExpiredBColor() { return VbColor(0x00C000C0); }
QColor ExpiredColor() { return VbColor(0x00C0C0FF); }
QColor OldStoreColor() { return VbColor(0x00FF0000); }
QColor MarkBackColor() { return VbColor(0x00FF0000); }
QColor MarkForeColor() { return VbColor(0x00FFFFFF); }
QColor UnmarkBackColor() { return VbColor(0x00FFFFFF); }
QColor UnmarkForeColor() { return VbColor(0x00000000); }

QColor ContractBackColor(const QDate& mcEnd, QStringView mcAmt, const QDate& today)
{
    // An end day of 2024/01/01 still has no colour on 2024/01/31 and gets one from 2024/02/01.
    if (!mcEnd.isValid() || !(today > mcEnd.addDays(30)))
        return QColor();
    return mcAmt.startsWith(QLatin1String("[B]")) ? ExpiredBColor() : ExpiredColor();
}

bool IsOldStore(const QDate& fileDay, const QDate& today)
{
    // Exactly 1825 days is not yet old, 1826 is; a file day in the future counts negative and is
    // not old.
    return fileDay.isValid() && fileDay.daysTo(today) > 1825;
}

QString CellText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const int type = value.metaType().id();
    if (type == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    return value.toString();
}

QString DateTimeCellText(const QDate& date, const QTime& time)
{
    // Years outside 1 to 9999 take the Qt formatting in CellText, so StoredDateText only gets
    // four-digit years; an invalid date ends as empty text.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return CellText(time == QTime(0, 0) ? QVariant(date) : QVariant(QDateTime(date, time)));
    // "yyyy/MM/dd", with " HH:mm:ss" unless it is midnight.
    return StoredDateText(date, time, time.isValid() && time != QTime(0, 0));
}

// " -12abc" gives "-12", "+007" gives "7" and "3.9" gives "3". SQL_WarrantyRemark puts the result
// into its statement unquoted, so it must stay a plain number.
QString NumberText(const QString& text)
{
    // The leading whole number of the text, as the grid shows list orders
    // and keys; anything else reads as 0.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int start = i;
    // isDigit also accepts digits of other scripts; the bound keeps to ASCII.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    if (i == start)
        return QStringLiteral("0");
    bool ok = false;
    const qlonglong n = t.left(i).toLongLong(&ok);
    // Digits too many for 64 bits fail the conversion and read as 0.
    return QString::number(ok ? n : 0);
}

} // namespace StoreList
