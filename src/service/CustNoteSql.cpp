/*
 * Builds the SQL for customer notes by type, checks an edited note and writes it on behalf of its
 * store. A type index selects caption, code and filter clause from one table, so the three stay in
 * step. Additions and changes both go through heldWrite(), which holds the store before the write
 * and turns the outcome into an Added value; findStore() supplies the key that identifies that
 * store.
 */
#include "service/CustNoteSql.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/basADODB.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"
#include "records/fdCustNote.h"
#include "service/TextPieces.h"

#include <functional>

namespace CustNoteSql {

namespace {
struct NoteType {
    const char* caption;
    const char* code;
    const char* clause;
};
// The position in this table is the type index. Each clause starts with And because it is appended
// to a Where; the first one accepts empty and null types alike, and its brackets keep the Or from
// reaching past the store condition.
const NoteType kTypes[kTypeCount] = {
    {"其它", "", "   And ( NoteType = ''or notetype is null )  "},
    {"ZEV", "ZEV", "   And NoteType = 'ZEV' "},
    {"專案/參數設定", "PARAM", "   And NoteType = 'PARAM' "},
    {"保固範圍", "NOTE", "   And NoteType = 'NOTE' "},
    {"設備", "EQUIT", "   And NoteType = 'EQUIT' "},
};
// An index outside 0 to 4 falls back to entry 0, so -1 and 5 both mean 其它.
const NoteType& typeOf(int index)
{
    return kTypes[(index >= 0 && index < kTypeCount) ? index : 0];
}
} // namespace

QString caption(int index) { return QString::fromUtf8(typeOf(index).caption); }
QString typeCode(int index) { return QString::fromLatin1(typeOf(index).code); }
QString typeClause(int index) { return QString::fromLatin1(typeOf(index).clause); }

QString loadSql(const QString& corp, const QString& store, int index)
{
    return QStringLiteral("Select RNo , RecDate , UserID , Note From CustNote ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corp) + QStringLiteral("   And CustName = ") + QuotName(store) + typeClause(index)
        + NullsFirstOrder(QStringLiteral(" Order by RecDate , UserID ,RNo "));
}

QString updateSql(const QString& note, qint64 key)
{
    return QStringLiteral("Update CustNote set Note = ") + Quot(note) + QStringLiteral(" Where RNo = ")
        + QString::number(key);
}

QString deleteSql(qint64 key)
{
    return QStringLiteral("Delete from CustNote ") + QStringLiteral(" Where RNo = ") + QString::number(key);
}

// An empty type moves the note to 其它, whose clause looks for '' as well as null.
QString moveSql(const QString& type, qint64 key)
{
    return QStringLiteral("update CustNote set notetype = ") + Quot(type) + QStringLiteral(" Where RNo = ")
        + QString::number(key);
}

QString recorderSql()
{
    return SQL_StaffNames();
}

// Only the recorder is trimmed here. A text of blanks would pass as not empty, so the caller has
// to trim it first.
Check checkNote(const QString& recorder, const QString& text)
{
    if (recorder.trimmed().isEmpty())
        return Check::NoRecorder;
    if (text.isEmpty())
        return Check::Empty;
    // A note of exactly kMaxNoteLength characters passes, so 50 is accepted and 51 refused.
    if (CharCount(text) > kMaxNoteLength)
        return Check::TooLong;
    return Check::Ok;
}

QString message(Check c)
{
    switch (c) {
    case Check::NoRecorder: return QStringLiteral("請先指定記錄人");
    case Check::Empty: return QStringLiteral("客戶備註不可以是空值");
    // The 50 is written into the text, so it must be changed together with kMaxNoteLength.
    case Check::TooLong: return QStringLiteral("客戶備註長度不可以超過50個字元");
    case Check::Ok: break;
    }
    return QString();
}

namespace {
// write reports its own failure when writeReports; else a failed write is
// reported here under tag, as a failed hold or commit is.
Added heldWrite(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno,
                const std::function<bool()>& write, bool writeReports, const QString& tag)
{
    // The first function holds the store, the second writes. Only WriteFailed can already have
    // been reported by the write itself; Failed is always reported here.
    switch (WriteForHeldStore(
        conn, [&] { return HoldFormStore(conn, corp, cust, rno); }, write)) {
    case HeldWrite::Written:
        return Added::Saved;
    case HeldWrite::StoreGone:
        return Added::StoreGone;
    case HeldWrite::WriteFailed:
        if (!writeReports)
            ErrMsg(tag);
        return Added::Failed;
    case HeldWrite::Failed:
        break;
    }
    ErrMsg(tag);
    return Added::Failed;
}
} // namespace

// With a key the names are checked against that key; without one the store now bearing the names
// is looked up and its key stored in s.
Found findStore(DbConnection& conn, NoteStore* s)
{
    if (s->rno > 0) {
        switch (HoldStore(conn, s->corp, s->cust, s->rno)) {
        case StoreHeld::Held:
            return Found::Found;
        case StoreHeld::Gone:
            return Found::Gone;
        case StoreHeld::Failed:
            break;
        }
        return Found::Failed;
    }
    // Cleared so that, when no key comes back, an error number can only stem from this look-up: a
    // number means Failed, none means Gone.
    Err().clear();
    s->rno = StoreKey(conn, s->corp, s->cust);
    if (s->rno > 0)
        return Found::Found;
    return Err().number != 0 ? Found::Failed : Found::Gone;
}

Added addNote(DbConnection& conn, CustNoteRec& r, qint64 storeRNo)
{
    return heldWrite(
        conn, r.CorpName, r.CustName, storeRNo, [&] { return ADD_CustNote(r, conn); }, true,
        QStringLiteral("fmCustNote_fgNote_ValidateEdit"));
}

// Runs one prepared statement for a held store. The write can only answer true or false, so its
// real outcome is kept in written beside it.
Added changeNote(DbConnection& conn, const NoteStore& s, const QString& sql, const QString& tag)
{
    // The hold keeps the store, not the note: another console may have
    // deleted the note since it was listed.
    RowOutcome written = RowOutcome::Failed;
    const Added done = heldWrite(
        conn, s.corp, s.cust, s.rno,
        [&] {
            written = WriteByKey(conn, sql, tag);
            return written == RowOutcome::Done;
        },
        true, tag);
    // A missing note makes the write return false, which heldWrite() gives back as Failed;
    // RowOutcome::Gone then turns that into NoteGone. StoreGone passes through unchanged.
    return done == Added::Failed && written == RowOutcome::Gone ? Added::NoteGone : done;
}

QString storeGoneMessage()
{
    return QStringLiteral("找不到此客戶(名稱可能已被他人修改或已刪除),備註未存檔,請重新開啟客戶備註");
}

QString noteGoneMessage()
{
    return QStringLiteral("找不到此筆備註(可能已被他人刪除),未寫入任何資料");
}

} // namespace CustNoteSql
