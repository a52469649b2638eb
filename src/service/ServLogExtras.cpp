/*
 * Supports the service-log window's side tasks with functions that keep no state of their own
 * between calls. For the history, a type or a store's names become a list statement, the filled
 * list is coloured by completion date, and the key in a selected row leads to that log's texts.
 * Copying reserves a number, lets the caller fill a record, inserts it through ServLogData and
 * then drops the reservation, in that order. The rest builds the staff notice, the picture address
 * and the viewer's start values from the texts it is given and the stored settings.
 */
#include "service/ServLogExtras.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/ExtProgram.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "core/ViewerLaunch.h"
#include "core/basADODB.h"
#include "service/ServLogData.h"
#include "service/ServLogSql.h"

namespace ServLogHistory {

QString typeFor(int index, const QString& servType)
{
    const QString t = servType.trimmed();
    // With "AB12" in the box, index 0 gives "AB" and any other index gives "AB12"; queryLogSql
    // then matches on as many characters as it receives.
    return index == 0 ? t.left(2) : t;
}

QString queryLogSql(const QString& type, const QString& corpName, const QString& custName)
{
    // The condition that is true for every row lets either branch begin with "And".
    QString where = QStringLiteral(" Where 1 = 1 ");
    if (type.isEmpty())
        where += QStringLiteral(" And CorpName = ") + QuotName(corpName) + QStringLiteral(" And CustName = ")
            + QuotName(custName);
    else
        where += QStringLiteral(" And left(ServType,") + QString::number(type.size()) + QStringLiteral(") = ")
            + Quot(type);
    // The column order must match the Col enum, because the list's cells are read by position. The
    // left join keeps logs whose problem type has no entry in the code list.
    return QStringLiteral("Select s.RNo  , c.Dscp ,s.ServiceUser , s.UserID , s.RecDate , s.CloseDate ")
        + QStringLiteral(" From ServiceLog s Left Join xxCode c On s.ServType = c.Code and c.CodeType = 'ServType' ")
        + where + NullsFirstOrder(QStringLiteral(" Order by s.recdate desc "));
}

QString recDataSql(qint64 rno)
{
    return QStringLiteral("Select  ProcessRmk , FollowRmk , Remark , contact From ServiceLog")
        + QStringLiteral(" Where Rno = ") + QString::number(rno);
}

QString noteText(const QString& remark, const QString& contact)
{
    // Trimming only decides whether there is a contact; the text is appended as it was given.
    if (contact.trimmed().isEmpty())
        return remark;
    return remark + QStringLiteral("  聯絡人:") + contact;
}

QColor rowColour(const QString& closeDateCell)
{
    // Red is the low byte, so 0x0000FFFF is red plus green, which is yellow.
    return VbColor(closeDateCell.isEmpty() ? 0x0000FFFF : 0x00FFFFFF);
}

void colourRows(GridModel& list)
{
    const QColor open = rowColour(QString());
    // Any non-empty text stands for a completion date here, as rowColour only asks whether the
    // cell is empty.
    const QColor closed = rowColour(QStringLiteral("x"));
    for (int r = list.fixedRows(); r < list.rows(); ++r)
        list.setRowBackColor(r, list.textMatrix(r, ColCloseDate).isEmpty() ? open : closed);
}

// Row 0 is the heading. With 5 rows and row 2 shown, moving to row 3 gives true, while rows 0, 2
// and 5 give false.
bool showsOtherRow(int rows, int oldRow, int newRow)
{
    return rows > 1 && newRow >= 1 && newRow < rows && newRow != oldRow;
}

bool queryLog(GridModel& list, const QString& type, const QString& corpName, const QString& custName)
{
    // Cutting the list to its heading comes first, so that old rows are gone before the load;
    // colouring has to follow the load because it reads the completion-date cells.
    list.setRows(list.fixedRows());
    LoadFG(list, queryLogSql(type, corpName, custName));
    colourRows(list);
    return list.rows() > list.fixedRows();
}

RecData getRecData(DbConnection& conn, const QString& rnoText)
{
    RecData d;
    // The key comes from the list's hidden column; only a number goes into the statement.
    bool isNumber = false;
    const qint64 rno = rnoText.trimmed().toLongLong(&isNumber);
    // Text such as "" or "12a" returns with found false before any statement is sent.
    if (!isNumber)
        return d;
    RecordSet rs = conn.query(recDataSql(rno));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmServLog_GetRecData"));
        return d;
    }
    if (!rs.eof()) {
        d.found = true;
        d.processRmk = rs.text(QStringLiteral("ProcessRmk"));
        d.followRmk = rs.text(QStringLiteral("FollowRmk"));
        d.remark = rs.text(QStringLiteral("Remark"));
        d.contact = rs.text(QStringLiteral("Contact"));
    }
    rs.close();
    return d;
}

} // namespace ServLogHistory

namespace ServLogCopy {


QString dayKey(const QDate& day)
{
    return ServLogSql::dayKey(day);
}

QString reservation(const QString& day)
{
    return ServLogData::reservation(day);
}

// Writes the same setting that ServLogData::reserveNumber reads, so the number stored here is the
// first one it tests for that day.
bool setReservation(const QString& day, const QString& servNo)
{
    return UserSettings::setValue(QStringLiteral("TOV"), ProgramSection(), day, servNo);
}

void dropReservation(const QString& day)
{
    ServLogData::releaseReservation(day);
}

QString resultText(Result result)
{
    switch (result) {
    case Result::Copied:
        return QStringLiteral("成功複製此客服紀錄");
    case Result::InsertFailed:
    case Result::DrawFailed:
    case Result::StoreGone:
        return QStringLiteral("無法複製此客服紀錄");
    case Result::MoveFailed:
    case Result::QueryFailed:
        break;
    }
    return QString();
}

// Each early return after the number is reserved leaves the reservation in place, so the next copy
// that day tries the same number first. The result's servNo is filled from then on, but rno only
// after a successful insert.
Outcome copyLog(DbConnection& conn, const std::function<bool(ServiceLogRec&)>& moveData, const QDate& day,
                const ServLogData::LogStore& store)
{
    Outcome out;
    const QString d = dayKey(day);
    QString candidate;
    switch (ServLogData::reserveNumber(conn, d, "fmServLog_cmdCopy_Click", &candidate)) {
    case ServLogData::Reserve::Reserved:
        break;
    case ServLogData::Reserve::DrawFailed:
        out.result = Result::DrawFailed;
        return out;
    case ServLogData::Reserve::QueryFailed:
        out.result = Result::QueryFailed;
        return out;
    }
    out.servNo = candidate;

    ServiceLogRec rec;
    rec.ServNo = candidate;
    if (!moveData(rec)) {
        out.result = Result::MoveFailed;
        return out;
    }
    // These three fields are set after moveData so that they replace whatever it filled in: the
    // copy is a follow-up case, has no completion date, and its service user is the record's
    // UserID.
    rec.FollowFlag = QStringLiteral("Y");
    rec.ServiceUser = rec.UserID;
    rec.CloseDate = QString();
    switch (ServLogData::writeLog(conn, rec, true, store, "fmServLog_cmdCopy_Click")) {
    case ServLogData::Written::Written:
        break;
    case ServLogData::Written::StoreGone:
        ServLogData::tellStoreGone();
        out.result = Result::StoreGone;
        return out;
    case ServLogData::Written::Failed:
        out.result = Result::InsertFailed;
        return out;
    }
    // Dropped only once the log is written; dropping it earlier would lose the number if the
    // insert failed.
    dropReservation(d);
    out.result = Result::Copied;
    out.rno = rec.RNo;
    return out;
}

} // namespace ServLogCopy

namespace ServLogRemote {

QString noticeText(const QString& corpName, const QString& custName, const QString& contact, const QString& processRmk,
                   const QString& serviceUser)
{
    return QStringLiteral("[") + corpName + QStringLiteral("-") + custName + QStringLiteral("-") + contact
        + QStringLiteral("]") + QStringLiteral(" ") + processRmk + QStringLiteral("<") + serviceUser
        + QStringLiteral("傳>");
}

QString staffNumberSql(const QString& userName)
{
    // Staff members are rows of the code table: the name is matched against Dscp, and staffNumber
    // reads the number from Remark.
    return QStringLiteral("Select * From xxCode ") + QStringLiteral(" Where CodeType = 'UserID' ")
        + QStringLiteral("   And Dscp = ") + Quot(userName);
}

// An empty result means either no such name or a failed query; only the failure is reported.
QString staffNumber(DbConnection& conn, const QString& userName)
{
    RecordSet rs = conn.query(staffNumberSql(userName));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmServLog_cmdSMS_Click"));
        return QString();
    }
    const QString number = rs.eof() ? QString() : rs.text(QStringLiteral("Remark"));
    rs.close();
    return number;
}

QString pictureLink(const QString& servNo)
{
    const QString s = servNo.trimmed();
    // A blank number returns before the picture host is read from the settings.
    if (s.isEmpty())
        return QString();
    return PictureAddress(UserSettings::text(kPictureHost), s);
}

ViewerStart viewerStart(const QString& address, const QString& port, const QString& storePassword)
{
    // The same port goes into both calls, so the command and the password belong to one launch.
    return {ViewerLaunch::ViewerCommand(address, port), ViewerLaunch::ViewerPassword(storePassword, port)};
}

} // namespace ServLogRemote
