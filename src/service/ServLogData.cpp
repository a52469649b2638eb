/*
 * Reads and writes service logs and the records around them: the store's register row and notes,
 * the problem-type code, the day's number and the change trail. The store's key and the row's text
 * state, taken when a log is opened, come back with the write, which uses them to detect that
 * either has changed since. Plain reads run on the shared gConn and leave their statement in gSQL,
 * while reserving a number and writing a log use the connection the caller passes. A new log's
 * number is reserved before the insert, and the reservation is released separately once the insert
 * has succeeded.
 */
#include "service/ServLogData.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "core/Err.h"
#include "core/Ui.h"
#include "core/basADODB.h"
#include "records/fdCustData.h"
#include "records/fdServiceLog.h"
#include "records/fdxxCODE.h"
#include "service/ServLogSql.h"

#include <QDate>

namespace ServLogData {
namespace {
// The bytes run blue, green, red from high to low, so 0x00FFFF00 is full blue and green without
// red.
constexpr quint32 kHeadNoteColor = 0x00FFFF00; // cyan

// A statement that fails is reported under the procedure's tag.
RecordSet run(const QString& sql, const char* tag)
{
    gSQL = sql;
    // Without a connection the result is an unopened record set and nothing is reported, so
    // callers test isOpen() before eof().
    RecordSet rs = gConn ? gConn->query(gSQL) : RecordSet();
    if (gConn && !rs.isOpen())
        ErrMsg(QLatin1String(tag));
    return rs;
}
} // namespace

CustInfo readCust(const QString& corp, const QString& cust, qint64 rno)
{
    CustInfo c;
    RecordSet rs = run(ServLogSql::custDataSql(corp, cust, rno), "fmServLog_GetCustData");
    // A failed query and a store without a row both return found as false; only the failure has
    // been reported, by run().
    if (!rs.isOpen() || rs.eof())
        return c;
    c.found = true;
    c.tel1 = rs.text(QStringLiteral("Tel1"));
    c.tel2 = rs.text(QStringLiteral("Tel2"));
    c.remark = rs.text(QStringLiteral("Remark"));
    c.contact = rs.text(QStringLiteral("Contact"));
    c.ipAddr = rs.text(QStringLiteral("IPAddr"));
    c.vncPwd = rs.text(QStringLiteral("VNCPWD"));
    return c;
}

// contact is written only on success, so the caller's text survives a false return, which also
// covers a failed query.
bool newestContact(const QString& corp, const QString& cust, QString* contact)
{
    RecordSet rs = run(ServLogSql::newestLogSql(corp, cust), "Form1_ShowForm");
    if (!rs.isOpen() || rs.eof())
        return false;
    *contact = rs.text(QStringLiteral("Contact"));
    return true;
}

int loadNotes(GridModel& notes, const QString& corp, const QString& cust)
{
    notes.setRows(0);
    gSQL = ServLogSql::custNoteSql(corp, cust);
    LoadFG(notes, gSQL);
    QString head;
    {
        RecordSet rs = run(ServLogSql::headStoreSql(corp), "fmServLog_GetCustData");
        if (rs.isOpen() && !rs.eof())
            head = rs.text(0);
    }
    // The row count after the first load marks where the head store's notes begin. If the first
    // load leaves 3 rows and the second brings the grid to 5, rows 3 and 4 turn cyan and 3 is
    // returned.
    const int n = notes.rows();
    // The head store's notes are the shown store's own when both name one
    // store, whatever the letter case: they were found above already.
    if (SameName(cust, head))
        return -1;
    gSQL = ServLogSql::custNoteSql(corp, head);
    LoadFG(notes, gSQL, true);
    if (notes.rows() <= n)
        return -1;
    for (int r = n; r < notes.rows(); ++r)
        notes.setRowBackColor(r, VbColor(kHeadNoteColor));
    return n;
}

// A blank code or a missing connection returns true without looking anything up. When the look-up
// itself fails, the result is false and nothing is added, since the code may already be in the
// list.
bool ensureServType(const QString& code, const QString& dscp)
{
    if (code.trimmed().isEmpty() || !gConn)
        return true;
    RecordSet rs = run(ServLogSql::servTypeCodeSql(code), "fmServLog_MoveData");
    if (rs.isOpen() && !rs.eof())
        return true;
    if (!rs.isOpen())
        return false;
    xxCODERec c;
    c.CodeType = QStringLiteral("ServType");
    c.Code = code;
    c.Dscp = dscp;
    c.Remark = QString();
    return ADD_xxCODE(c, *gConn);
}

QString reservation(const QString& dayKey)
{
    return UserSettings::text(QStringLiteral("TOV"), ProgramSection(), dayKey);
}

// Tests a candidate against the stored logs until one is free, then stores it under the day key.
// If the stored reservation and the first draw are both taken, the second draw is tested, and if
// free it replaces the reservation. On either failure number and the stored reservation stay as
// they were; only a failed existence check is reported here.
Reserve reserveNumber(DbConnection& conn, const QString& dayKey, const char* tag, QString* number)
{
    QString candidate = reservation(dayKey);
    // Each pass draws a fresh number, so the passes end while the series
    // gives numbers; a failed draw, or one without a number text, ends the
    // search, since the candidate would then never change.
    bool first = true;
    for (;;) {
        // The first pass tests the stored reservation as it is; a draw happens at once only when
        // there is none.
        if (!first || candidate.isEmpty()) {
            long n = 0;
            QString text;
            if (!getXXNo(QString(), dayKey, n, text) || text.isEmpty())
                return Reserve::DrawFailed;
            candidate = text;
        }
        first = false;
        RecordSet rs = conn.query(ServLogSql::existsSql(candidate));
        if (!rs.isOpen()) {
            ErrMsg(QLatin1String(tag));
            return Reserve::QueryFailed;
        }
        const bool taken = !rs.eof();
        rs.close();
        if (!taken)
            break;
    }
    UserSettings::setValue(QStringLiteral("TOV"), ProgramSection(), dayKey, candidate);
    *number = candidate;
    return Reserve::Reserved;
}

void releaseReservation(const QString& dayKey)
{
    UserSettings::remove(QStringLiteral("TOV"), ProgramSection(), dayKey);
}

namespace {
// The log's columns as text, each exactly as the driver gives it: two reads
// of an unchanged log give the same text, whatever a date's precision.
QString stateOf(const RecordSet& rs)
{
    return RowText(rs, false);
}
} // namespace

// r and state are left untouched when the result is false. The state comes from the same stateOf()
// that writeLog applies to the row at update time, so the two texts can be compared directly.
bool readLog(qint64 rno, ServiceLogRec* r, QString* state)
{
    RecordSet rs = run(ServLogSql::logSql(rno), "fmServLog_GetData");
    if (!rs.isOpen() || rs.eof())
        return false;
    if (state)
        *state = stateOf(rs);
    r->RNo = rs.value(QStringLiteral("RNo")).toLongLong();
    r->ServNo = rs.text(QStringLiteral("ServNo"));
    r->CorpName = rs.text(QStringLiteral("CorpName"));
    r->CustName = rs.text(QStringLiteral("CustName"));
    r->APID = rs.text(QStringLiteral("APID"));
    // The three dates keep the driver's value instead of becoming text.
    r->RecDate = rs.value(QStringLiteral("RecDate"));
    r->RecTime = rs.text(QStringLiteral("RecTime"));
    r->ServType = rs.text(QStringLiteral("ServType"));
    r->ProcessType = rs.text(QStringLiteral("ProcessType"));
    r->ProcessRmk = rs.text(QStringLiteral("ProcessRmk"));
    r->FollowRmk = rs.text(QStringLiteral("FollowRmk"));
    r->FollowFlag = rs.text(QStringLiteral("FollowFlag"));
    r->Remark = rs.text(QStringLiteral("Remark"));
    r->UserID = rs.text(QStringLiteral("UserID"));
    r->FileDate = rs.value(QStringLiteral("FileDate"));
    r->CloseDate = rs.value(QStringLiteral("CloseDate"));
    r->Contact = rs.text(QStringLiteral("Contact"));
    r->ServiceUser = rs.text(QStringLiteral("ServiceUser"));
    r->CaseFlag = rs.text(QStringLiteral("CaseFlag"));
    return true;
}

LogStore readStore(const QString& corp, const QString& cust, qint64 rno, bool hold)
{
    LogStore s;
    s.corp = corp;
    s.cust = cust;
    s.rno = rno;
    if (s.rno <= 0 && gConn && !TrimName(corp).isEmpty() && !TrimName(cust).isEmpty())
        s.rno = StoreKey(*gConn, corp, cust);
    // A key found by the look-up overrides a false hold. With hold false and no key given, finding
    // key 42 makes the store one to be held; finding none leaves it unheld, so the log's old names
    // can still be written back.
    s.hold = hold || s.rno > 0;
    return s;
}

Written writeLog(DbConnection& conn, ServiceLogRec& r, bool isNew, const LogStore& store, const char* tag,
                 const QString& readState)
{
    // The log is written for the store the window read, and for no other
    // store that has taken its names since. The window's names are the
    // log's unless the boxes were changed past the pickers.
    const bool same = SameStoreNames(r.CorpName, r.CustName, store.corp, store.cust);
    const auto hold = [&] {
        // Only a log whose names are unchanged may skip the hold. Once the names differ, the new
        // store must be held even if the old one was gone, and the old key is replaced by 0
        // because it belongs to the other store.
        if (!store.hold && same)
            return StoreHeld::Held;
        return HoldFormStore(conn, r.CorpName, r.CustName, same ? store.rno : 0);
    };
    // The log after its store, in the order a rename takes them.
    const auto update = [&] {
        // The row is held and compared before UPD_ServiceLog runs, so that the update cannot
        // overwrite a change made after the log was read. A changed or deleted row is reported as
        // stale and a failed hold under the tag; all three make the update return false.
        switch (HoldRowAsRead(conn, ServLogSql::logSelect(), r.RNo,
                              [&](RecordSet& now) { return stateOf(now) == readState; })) {
        case RowNow::AsRead:
            return UPD_ServiceLog(r, conn) == RowOutcome::Done;
        case RowNow::Gone:
            ReportStaleRow(StaleRow::Gone, QLatin1String(tag));
            return false;
        case RowNow::Changed:
            ReportStaleRow(StaleRow::Changed, QLatin1String(tag));
            return false;
        case RowNow::Failed:
            break;
        }
        ErrMsg(QLatin1String(tag));
        return false;
    };
    // An insert has no earlier row to compare with, so readState plays a part only in updates.
    switch (WriteForHeldStore(conn, hold, [&] { return isNew ? ADD_ServiceLog(r, conn) : update(); })) {
    case HeldWrite::Written:
        return Written::Written;
    case HeldWrite::StoreGone:
        return Written::StoreGone;
    // No message here: the record builder or the update step has already reported this failure,
    // and a second ErrMsg would repeat it.
    case HeldWrite::WriteFailed:
        return Written::Failed;
    case HeldWrite::Failed:
        break;
    }
    ErrMsg(QLatin1String(tag));
    return Written::Failed;
}

void tellStoreGone()
{
    WarningBox(gAppTitle, RefusalText(kErrStoreNotInRegister));
}

void writeTrail(const QStringList& messages, const QString& corp, const QString& cust)
{
    // The day is taken once before the loop, so the rows of one update share it even if midnight
    // passes between them.
    const QString day = ServLogSql::trailDay(QDate::currentDate());
    for (const QString& m : messages)
        WriteAPLog(QString::fromUtf8(ServLogSql::kTrailProgID), day, m, ServLogSql::trailRemark(corp, cust));
}

} // namespace ServLogData
