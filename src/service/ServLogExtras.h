#pragma once
// What the service-log window does beside entering a log, without its
// widgets: the history list and the selected log's texts, the copy of a log
// under a number of its own, the notice to the handling staff member, the
// remote-desktop launch and the picture page.
#include "records/fdServiceLog.h"
#include "service/ServLogData.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class GridModel;

namespace ServLogHistory {

// History list columns.
enum Col { ColRNo = 0, ColType = 1, ColServiceUser = 2, ColUser = 3, ColRecDate = 4, ColCloseDate = 5 };

// The problem-type text a list by type starts from: the box trimmed; the
// first two characters of it for index 0 (by category).
QString typeFor(int index, const QString& servType);
// The list statement: the store's logs without a type, every log whose
// problem type begins with the type otherwise.
QString queryLogSql(const QString& type, const QString& corpName, const QString& custName);
// The texts of one log, by its key.
QString recDataSql(qint64 rno);
// The note box: the remark, then "  聯絡人:" and the contact when the
// contact is not blank.
QString noteText(const QString& remark, const QString& contact);
// Yellow (&H0000FFFF) for an open log (no completion date), white otherwise.
QColor rowColour(const QString& closeDateCell);
// Every data row coloured from its completion date, in one pass over the model.
void colourRows(GridModel& list);
// A row change that shows another log: a data row, not the one shown.
bool showsOtherRow(int rows, int oldRow, int newRow);

// Fills the list (cut to its heading first) and colours it; true when it
// holds at least one data row. The list statement runs on gConn.
bool queryLog(GridModel& list, const QString& type, const QString& corpName, const QString& custName);

struct RecData {
    bool found = false;
    QString processRmk;
    QString followRmk;
    QString remark;
    QString contact;
};
// One log's texts; found is false for a key that is no number or a log
// that is gone.
RecData getRecData(DbConnection& conn, const QString& rnoText);

} // namespace ServLogHistory

namespace ServLogCopy {

// The day key of the reservation: "YYMMDD".
QString dayKey(const QDate& day);
// The service number reserved for a day (TOV / <program name> / day key).
QString reservation(const QString& day);
bool setReservation(const QString& day, const QString& servNo);
void dropReservation(const QString& day);

enum class Result {
    Copied, // "成功複製此客服紀錄", reservation deleted
    InsertFailed, // "無法複製此客服紀錄", reservation kept
    DrawFailed, // "無法複製此客服紀錄": the series gave no number; reservation kept
    MoveFailed, // the window's own message stays; nothing inserted
    QueryFailed, // the existence check failed (reported); nothing inserted
    StoreGone, // "無法複製此客服紀錄": the store no longer has the names read; nothing inserted
};
struct Outcome {
    Result result = Result::QueryFailed;
    QString servNo;
    qint64 rno = 0;
};
// The status-line text of a result ("" when the window's own message stays).
QString resultText(Result result);

// Takes the day's reservation, or draws numbers until one no log carries,
// keeps it as the reservation, fills the record with moveData, makes it an
// open follow-up case taken by the handling staff member and inserts it
// for the store the window read (ServLogData::writeLog).
Outcome copyLog(DbConnection& conn, const std::function<bool(ServiceLogRec&)>& moveData, const QDate& day,
                const ServLogData::LogStore& store = {});

} // namespace ServLogCopy

namespace ServLogRemote {

// "[" + company + "-" + store + "-" + contact + "]" + " " + description +
// "<" + desk staff + "傳>", the boxes as shown.
QString noticeText(const QString& corpName, const QString& custName, const QString& contact, const QString& processRmk,
                   const QString& serviceUser);
QString staffNumberSql(const QString& userName);
// The Remark of the first staff row with that name; "" when there is none.
QString staffNumber(DbConnection& conn, const QString& userName);

// The picture page of a log; "" for a log without a number.
QString pictureLink(const QString& servNo);

// One viewer launch: the settings' command for the address and the typed
// port, and the password: the store's, else the port of this launch.
struct ViewerStart {
    QStringList command;
    QString password;
};
ViewerStart viewerStart(const QString& address, const QString& port, const QString& storePassword);

} // namespace ServLogRemote
