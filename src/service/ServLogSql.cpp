/*
 * Builds the SQL texts around the service log and turns what the entry boxes hold into values a
 * record can store; no statement is run here. Names passed in by callers go into a statement
 * through the quoting helpers, numeric keys as plain digits. Date texts pass through readBoxDate,
 * which storableDate and acceptsDate share, so the check on a box and the stored value agree on
 * what names a day. The reading of dates depends on the global gCalendar, so the same text can
 * give another day once the display format changes.
 */
#include "service/ServLogSql.h"

#include "app/Globals.h"
#include "core/Dialect.h"
#include "core/basADODB.h"
#include "core/SqlText.h"
#include "records/fdServiceLog.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace ServLogSql {

// Sorts on RNo, not on a date, so a log with an old RecDate but the highest RNo still comes first.
QString newestLogSql(const QString& corp, const QString& cust)
{
    return QStringLiteral("Select * From ServiceLog ") + QStringLiteral(" Where  CorpName = ") + QuotName(corp)
        + QStringLiteral("   And CustName = ") + QuotName(cust)
        + NullsFirstOrder(QStringLiteral(" Order By RNo Desc "));
}

QString custDataSql(const QString& corp, const QString& cust, qint64 rno)
{
    QString sql = QStringLiteral("Select Tel1 , Tel2 , Remark , Contact , IPAddr , VNCPWD from Custdata")
        + QStringLiteral(" where CorpName = ") + QuotName(corp) + QStringLiteral("   And CustName =  ")
        + QuotName(cust);
    // A key of 0, the declared default, adds nothing and the two names alone select the row; 57
    // adds "And RNo = 57".
    if (rno > 0)
        sql += QStringLiteral("   And RNo = ") + QString::number(rno);
    return sql;
}

// Within one RecDate the notes are grouped by UserID; RNo decides only between notes of the same
// user on the same day.
QString custNoteSql(const QString& corp, const QString& cust)
{
    return QStringLiteral("Select Note From CustNote ") + QStringLiteral(" Where CorpName = ") + QuotName(corp)
        + QStringLiteral("   And CustName = ") + QuotName(cust)
        + NullsFirstOrder(QStringLiteral(" Order by RecDate , UserID ,RNo "));
}

QString headStoreSql(const QString& corp)
{
    return QStringLiteral("Select CustName from Custdata") + QStringLiteral(" where CorpName = ") + QuotName(corp)
        + QStringLiteral("   And ListNo = 0 ");
}

QString servTypeCodeSql(const QString& code)
{
    return QStringLiteral("Select * from xxcode ") + QStringLiteral(" Where CodeType = 'ServType' ")
        + QStringLiteral("   And Code = ") + QuotVar(code).toString();
}

QString logSelect()
{
    return QStringLiteral("Select RNo , ServNo , CorpName , CustName , APID , RecDate , RecTime , ServType , "
                          "ProcessType , ProcessRmk , FollowRmk , FollowFlag , Remark , UserID , FileDate , "
                          "CloseDate , Contact , ServiceUser , CaseFlag From ServiceLog ");
}

QString logSql(qint64 rno)
{
    return logSelect() + QStringLiteral(" Where RNo =") + QString::number(rno);
}

QString corpPickSql()
{
    // CustData has a row per store, so without Distinct a company would come up once for each of
    // its stores.
    return QStringLiteral(" Select Distinct CorpName From CustData ");
}

QString storePickSql(const QString& corp)
{
    return QStringLiteral("Select Distinct CustName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corp);
}

QString codePickSql(QLatin1String codeType, QLatin1String order)
{
    return QStringLiteral("Select Code , dscp From xxcode ") + QStringLiteral(" Where codetype = '") + codeType
        + QStringLiteral("' ") + NullsFirstOrder(QString(order));
}

QString apidPickSql(bool ordered)
{
    return codePickSql(QLatin1String("APID"), ordered ? QLatin1String(" order by code ") : QLatin1String());
}

QString servTypePickSql()
{
    return codePickSql(QLatin1String("ServType"), QLatin1String(" order by code "));
}

QString processTypePickSql()
{
    return codePickSql(QLatin1String("ProcessType"), QLatin1String(" order by code "));
}

QString staffPickSql()
{
    return SQL_StaffNames();
}

QString remarkPickSql()
{
    return QStringLiteral("Select dscp From xxCode  ") + QStringLiteral(" Where codetype = 'ServRemark' ")
        + QStringLiteral("   And dscp <> '' ") + NullsFirstOrder(QStringLiteral(" Order by Code "));
}

QString trailListSql(const QDate& regDay)
{
    return QStringLiteral("SELECT LoginWS, ProgID,")
        + QStringLiteral(" ActionID , Remark, LogMsg, FileDate, RNo, UserID") + QStringLiteral(" From xxAPLOG")
        + QStringLiteral(" where filedate >= ") + Quot(regDay.toString(QStringLiteral("yyyy/MM/dd")))
        + QStringLiteral("   And ProgID = '記錄修改' ") + NullsFirstOrder(QStringLiteral(" order by filedate"));
}

namespace {

// The day a date box names: its display form first (what DBDateSave takes),
// then any day the system's date reader takes. Under a Republic-of-China
// display a year of two or three digits counts that calendar's years, so
// "99/3/5" is 2010/03/05, not 2099.
bool readBoxDate(const QString& text, QDate* day)
{
    QDateTime read;
    if (ReadsAsDate(DBDateSave(text), &read)) {
        *day = read.date();
        return true;
    }
    const QString t = text.trimmed();
    if (gCalendar.startsWith(QLatin1Char('C'))) {
        // The back reference wants the same separator twice: 112/1/31 and 112-1-31 both give
        // 2023/01/31, while 112/1-31 does not match and goes on to the general reader.
        static const QRegularExpression roc(QStringLiteral("^(\\d{2,3})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
        const QRegularExpressionMatch m = roc.match(t);
        if (m.hasMatch()) {
            const QDate d(m.captured(1).toInt() + 1911, m.captured(3).toInt(), m.captured(4).toInt());
            // A text in this form with an impossible day, such as 99/2/30, ends here; the general
            // reader might otherwise take 99 for a year of another calendar.
            if (!d.isValid())
                return false;
            *day = d;
            return true;
        }
    }
    if (!ParseDateText(t, &read))
        return false;
    *day = read.date();
    return true;
}

} // namespace

QString storableDate(const QString& text)
{
    QDate day;
    return readBoxDate(text, &day) ? day.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QVariant closeDateValue(const QString& text)
{
    // An unset format counts as the default one. The text is handed on unparsed, so whether it
    // names a day must have been settled by acceptsDate before.
    if (gCalendar.isEmpty() || gCalendar == QLatin1String("YYYY/MM/DD"))
        return text;
    return storableDate(text);
}

bool acceptsDate(const QString& text)
{
    QDate day;
    return text.trimmed().isEmpty() || readBoxDate(text, &day);
}

QString toggledDate(const QString& text, const QDate& today)
{
    return text.trimmed().isEmpty() ? today.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

void fillRecord(ServiceLogRec& r, const Entry& e)
{
    r.RecDate = storableDate(e.processDate);
    r.ServiceUser = e.serviceUser;
    // Cleared at each fill, so a time already in the record does not survive.
    r.RecTime = QString();
    r.CorpName = e.corpName;
    r.CustName = e.custName;
    r.APID = e.apid;
    r.ServType = e.servType;
    r.ProcessType = e.processType;
    r.ProcessRmk = e.processRmk;
    r.FollowRmk = e.followRmk;
    r.CloseDate = closeDateValue(e.closeDate);
    r.Contact = e.contact;
    // The condition of the log query compares both flags with 'Y', so the letter has to stay the
    // same in both places.
    r.FollowFlag = e.followFlag ? QStringLiteral("Y") : QStringLiteral("N");
    r.CaseFlag = e.caseFlag ? QStringLiteral("Y") : QStringLiteral("N");
    r.Remark = e.remark;
    r.UserID = e.user;
}

// Compares the texts as they are given, so 2024/3/5 against 2024/03/05 yields a message although
// both name the same day.
QStringList trailMessages(const QString& userBase, const QString& user, const QString& dateBase, const QString& date)
{
    QStringList out;
    if (user != userBase)
        out << QStringLiteral("修改處理人員:") + userBase + QStringLiteral("=>") + user;
    if (date != dateBase)
        out << QStringLiteral("修改處理日期:") + dateBase + QStringLiteral("=>") + date;
    return out;
}

QString trailRemark(const QString& corp, const QString& cust)
{
    return corp + QStringLiteral("-") + cust;
}

QString trailDay(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

int browseRow(int row, int step, int rows)
{
    if (rows <= 1)
        return -1;
    // Row 0 is the heading. With rows = 4 the logs are rows 1 to 3: stepping on from 3 gives 4,
    // which wraps to 1, and stepping back from 1 gives 0, which wraps to 3.
    int r = row + step;
    if (r < 1)
        r = rows - 1;
    if (r > rows - 1)
        r = 1;
    return r;
}

QString dayKey(const QDate& day)
{
    return day.toString(QStringLiteral("yyMMdd"));
}

QString existsSql(const QString& servNo)
{
    return QStringLiteral("Select * from servicelog") + QStringLiteral(" Where ServNo = ") + Quot(servNo);
}

} // namespace ServLogSql
