#include "console/StoreEdits.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "console/RegisterEdits.h"
#include "console/StoreList.h"
#include "console/StoreRegister.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "core/basADODB.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"

#include <functional>
#include <memory>

using namespace RegisterEdits;

namespace StoreEdits {

namespace {
const QString kSure = QStringLiteral("訊息視窗");

bool askRename()
{
    return SureMsg(QStringLiteral("是否要修改客戶名稱?"), kSure, QStringLiteral("Y"));
}

// The rename's statements in one transaction on conn. freeCheck, when
// given, runs first: a row of its last statement means the new name is
// taken, and nothing is renamed. Then hold takes the store (or company) the
// grid read, under the names it read: a row read before another console
// swapped two stores' names must not rename the store that has the names
// now. Gone, or the first statement (CustData) finding no row, means the
// old names are no longer that store's: the rest would move another
// store's rows, or rows that belong to no store.
Rename runRename(DbConnection& conn, const QStringList& statements, const QString& tag,
                 const std::function<StoreHeld()>& hold, const QStringList& freeCheck = {})
{
    // At READ COMMITTED a rename of the same store by another console is
    // waited for and then read as it committed.
    if (!conn.beginReadCommitted()) {
        ErrMsg(tag);
        return Rename::Failed;
    }
    if (!freeCheck.isEmpty()) {
        bool ran = true;
        for (qsizetype i = 0; ran && i + 1 < freeCheck.size(); ++i)
            ran = conn.execute(freeCheck[i]);
        RecordSet rs = ran ? conn.query(freeCheck.last()) : RecordSet();
        if (!rs.isOpen()) {
            conn.rollbackAfterFailure();
            ErrMsg(tag);
            return Rename::Failed;
        }
        const bool taken = !rs.eof();
        rs.close();
        if (taken) {
            conn.rollback();
            return Rename::NamesTaken;
        }
    }
    switch (hold()) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        conn.rollback();
        return Rename::NotFound;
    case StoreHeld::Failed:
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return Rename::Failed;
    }
    for (qsizetype i = 0; i < statements.size(); ++i) {
        int changed = 0;
        if (!conn.execute(statements[i], &changed)) {
            // The register holds one store per name: another console's store
            // took the new names after the check. The caller says so.
            const bool taken = Err().number == kErrStoreNamesTaken;
            if (taken)
                ErrLog(tag);
            else
                ErrMsg(tag);
            conn.rollback(); // a failing rollback changes nothing more
            return taken ? Rename::NamesTaken : Rename::Failed;
        }
        if (i == 0 && changed == 0) {
            conn.rollback();
            return Rename::NotFound;
        }
    }
    if (!conn.commit()) {
        ErrMsg(tag);
        conn.rollback();
        return Rename::Failed;
    }
    return Rename::Done;
}
}

namespace {
// A company named as a system code type is refused, with the message on the
// panel; a failed read refuses it too, reported.
bool refusedAsCodeType(DbConnection& conn, const QString& corpName, const char* tag, EditOutcome& out)
{
    const std::optional<bool> codeType = IsCodeTypeName(conn, corpName, QLatin1String(tag));
    if (codeType && !*codeType)
        return false;
    out.accepted = false;
    if (codeType)
        out.panelMsg = CodeTypeNameMsg(corpName);
    return true;
}
}

QString RenameNotFoundMsg()
{
    return RefusalText(kErrStoreNotInRegister);
}

std::optional<bool> IsCodeTypeName(DbConnection& conn, const QString& corpName, const QString& tag)
{
    RecordSet rs = conn.query(SQL_CodeTypeNamed(corpName));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return std::nullopt;
    }
    return !rs.eof();
}

EditOutcome StoreGridEdit(DbConnection& conn, const GridModel& fgIP, int row, int col, QString& text)
{
    using namespace StoreList;
    EditOutcome out;
    const EditKind kind = StoreEditKind(col);
    // The names go in as typed: the tables compare them in any letter case,
    // so a company typed in small letters is the company of that name. Only
    // a cell left exactly as it was writes nothing. Every cell drops the
    // white space at either end, as a name does (TrimName).
    text = text.trimmed();
    const QString oldText = fgIP.textMatrix(row, col).trimmed();
    if (text == oldText)
        return out;
    if (kind == EditKind::CorpRename || kind == EditKind::CustRename) {
        // A store under no name would be no store of the register: its
        // company listed as an empty entry, its rows under no names.
        out.panelMsg = RenameCheck(kind == EditKind::CorpRename, text);
        if (!out.panelMsg.isEmpty()) {
            out.accepted = false;
            return out;
        }
        if (!askRename()) {
            out.accepted = false;
            return out;
        }
        const QString corp = kind == EditKind::CorpRename ? text : NameIn(fgIP, row, ColCorpName);
        const QString store = kind == EditKind::CustRename ? text : NameIn(fgIP, row, ColCustName);
        if (StoreRegister::CheckCust(conn, corp, store)) {
            out.accepted = false;
            out.panelMsg = QStringLiteral("該客戶已建檔...");
            return out;
        }
        if (kind == EditKind::CorpRename && refusedAsCodeType(conn, text, "fmTOV_fgIP_ValidateEdit", out))
            return out;
        if (!SureMsg(RenameQuestion(oldText, text), kSure, QStringLiteral("Y"))) {
            out.accepted = false;
            return out;
        }
        // The row's store by its key, under the names the row shows.
        const qint64 rno = fgIP.textMatrix(row, ColRNo).trimmed().toLongLong();
        const Rename done = kind == EditKind::CorpRename ? UpdateCorpName(conn, oldText, text, store, rno)
                                                         : UpdateCustName(oldText, text, corp, gIniFile, rno);
        if (done == Rename::NotFound) {
            out.accepted = false;
            out.keepTyped = true;
            out.panelMsg = RenameNotFoundMsg();
        } else if (done == Rename::NamesTaken) {
            out.accepted = false;
            out.panelMsg = QStringLiteral("該客戶已建檔...");
        } else if (done != Rename::Done) {
            out.accepted = false;
            out.panelMsg = kind == EditKind::CorpRename ? QStringLiteral("修改客戶名稱失敗")
                                                        : QStringLiteral("修改分店名稱失敗");
        }
        return out;
    }
    if (kind == EditKind::None)
        return out;
    if (kind == EditKind::Number) {
        // The list order takes what 新增客戶's 序號 takes: a text that is no
        // number would be stored as the number in front of it, or as 0.
        const QString refused = ListNoRefusal(text);
        if (!refused.isEmpty()) {
            out.accepted = false;
            out.keepTyped = true;
            out.panelMsg = refused;
            return out;
        }
        // The cell shows what the table holds, as a reload shows it.
        text = QString::number(ListNoOf(text).value_or(0));
    }
    const QString sql = SQL_StoreEdit(col, text, fgIP.textMatrix(row, ColRNo), conn.dialect());
    if (sql.isEmpty()) { // a date column with no date in it
        out.accepted = false;
        return out;
    }
    switch (WriteByKey(conn, sql, QStringLiteral("fmTOV_fgIP_ValidateEdit"))) {
    case RowOutcome::Done:
        break;
    case RowOutcome::Gone:
        // The store of the row's key was deleted since the grid was read:
        // the value is nowhere, and the clerk keeps it to take elsewhere.
        out.accepted = false;
        out.keepTyped = true;
        out.panelMsg = RenameNotFoundMsg();
        return out;
    case RowOutcome::Failed:
        // Reported, and the cell keeps what the table still holds.
        out.accepted = false;
        return out;
    }
    if (kind == EditKind::Date)
        WriteAPLog(QStringLiteral("TOV"), QStringLiteral("合約日期"), QStringLiteral("修改合約日期:") + text,
                   QStringLiteral(""));
    return out;
}

EditOutcome CorpGridEdit(DbConnection& conn, const QString& cellText, QString& text)
{
    EditOutcome out;
    text = TrimName(text);
    // The new name goes in upper case, and the cell shows it as stored.
    const QString oldStored = TrimName(cellText);
    const QString newName = text.toUpper();
    // The same company in other letters is no rename: the cell keeps the
    // name as the tables hold it.
    if (SameName(oldStored, newName)) {
        text = cellText;
        return out;
    }
    out.panelMsg = RenameCheck(true, newName);
    if (!out.panelMsg.isEmpty()) {
        out.accepted = false;
        return out;
    }
    if (!askRename()) {
        out.accepted = false;
        return out;
    }
    // A first look; the check that counts runs again in the rename's
    // transaction (UpdateCorpName), so a company another console makes
    // meanwhile is seen there.
    RecordSet rs = conn.query(SQL_CorpExists(newName));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_fgCorp_ValidateEdit"));
        out.accepted = false;
        return out;
    }
    const bool exists = !rs.eof();
    rs.close();
    if (exists) {
        out.accepted = false;
        out.panelMsg = QStringLiteral("客戶名稱重復");
        return out;
    }
    if (refusedAsCodeType(conn, newName, "fmTOV_fgCorp_ValidateEdit", out))
        return out;
    const Rename done = UpdateCorpName(conn, oldStored, newName, QString());
    if (done != Rename::Done) {
        out.accepted = false;
        out.keepTyped = done == Rename::NotFound;
        out.panelMsg = done == Rename::NotFound ? RenameNotFoundMsg()
            : done == Rename::NamesTaken        ? QStringLiteral("客戶名稱重復")
                                                : QStringLiteral("更新客戶名稱失敗");
        return out;
    }
    text = newName;
    out.reloadStores = true;
    return out;
}

Rename UpdateCorpName(DbConnection& conn, const QString& oldCorp, const QString& newCorp, const QString& store,
                      qint64 rno)
{
    // Logged once done: a rename that was rolled back leaves no trace. A whole
    // company goes only to a name no company has, as the rows of its deleted
    // stores go with it and would belong to a store of that company.
    const auto hold
        = [&]() { return store.isEmpty() ? HoldCompany(conn, oldCorp) : HoldStoreToWrite(conn, oldCorp, store, rno); };
    const Rename done
        = runRename(conn, SQL_UpdateCorpName(oldCorp, newCorp, store), QStringLiteral("fmTOV_UpdateCorpName"), hold,
                    store.isEmpty() ? SQL_CorpExistsHeld(newCorp, conn.dialect()) : QStringList());
    if (done == Rename::Done)
        WriteAPLog(QStringLiteral("TOV"), QStringLiteral("UpdateCorpName"), CorpRenameLog(oldCorp, newCorp, store));
    return done;
}

Rename UpdateCustName(const QString& oldCust, const QString& newCust, const QString& corp, const QString& iniFile,
                      qint64 rno)
{
    const QString connText = GetIniString(iniFile, QStringLiteral("PARAM"), QStringLiteral("GCNT"));
    std::unique_ptr<DbConnection> own;
    if (!ConnectADO(connText, own)) {
        SureMsg(QStringLiteral("無法開啟DB"), QString(), QStringLiteral("N"));
        return Rename::Failed;
    }
    DbConnection& c = *own;
    const Rename done = runRename(c, SQL_UpdateCustName(oldCust, newCust, corp), QStringLiteral("fmTOV_UpdateCustName"),
                                  [&]() { return HoldStoreToWrite(c, corp, oldCust, rno); });
    if (done == Rename::Done)
        WriteAPLog(QStringLiteral("TOV"), QStringLiteral("UpdateCustName"), CustRenameLog(corp, oldCust, newCust));
    return done;
}

BNoLookup FindByBNo(const QString& gavoConnText, const QString& boxText)
{
    BNoLookup out;
    std::unique_ptr<DbConnection> bo;
    if (gavoConnText.isEmpty() || !ConnectADO(gavoConnText, bo)) {
        out.message = QStringLiteral("無法連上GAVO資料庫");
        return out;
    }
    const QString number = boxText.trimmed();
    if (number.isEmpty()) {
        out.message = QStringLiteral("請輸入要查詢的客戶統編");
        return out;
    }
    if (!IsBNo(number)) {
        out.message = QStringLiteral("客戶統編必須為八碼數字");
        return out;
    }
    RecordSet rs = bo->query(SQL_FindByBNo(number));
    if (!rs.isOpen()) {
        ErrMsg(QStringLiteral("fmTOV_cmdFindByBNo_Click"));
        out.failed = true;
        return out;
    }
    if (rs.eof()) {
        out.message = QStringLiteral("此統編在GAVO資料庫中找不到對應的客戶資料");
        return out;
    }
    out.filter = CustNoFilter(rs.text(QStringLiteral("custno")));
    return out;
}

RowOutcome DeleteStore(const QString& corp, const QString& store, const QString& rnoText)
{
    const QString tag = QStringLiteral("fmTOV_cmdDelStore_Click");
    const qint64 rno = qint64(Val(rnoText));
    // A row without a key is no store to delete (DelByRNo would run nothing).
    if (rno < 1 || !gConn)
        return RowOutcome::Failed;
    DbConnection& conn = *gConn;
    // The question named the row's names: on a row read before another
    // console swapped two stores' names, or deleted the store and filed
    // another under them, neither the store of the key (named otherwise now)
    // nor the one that has the names now is the store the clerk confirmed.
    if (!conn.beginReadCommitted()) {
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    switch (HoldStoreToWrite(conn, corp, store, rno)) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        conn.rollback();
        return RowOutcome::Gone;
    case StoreHeld::Failed:
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    if (!DelByRNo(QStringLiteral("CustData"), QString::number(rno))) {
        conn.rollbackAfterFailure(); // DelByRNo reported a failing statement
        return RowOutcome::Failed;
    }
    if (!conn.commit()) {
        ErrMsg(tag);
        conn.rollback();
        return RowOutcome::Failed;
    }
    WriteAPLog(QStringLiteral("TOV"), QStringLiteral("DeleteStore"), DeleteStoreLog(corp, store));
    return RowOutcome::Done;
}

RowOutcome ReadWarranty(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, QString* remark)
{
    const QString tag = QStringLiteral("fmTOV_cmdWarranty_Click");
    switch (FindStoreRow(conn, corp, store, rno)) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        return RowOutcome::Gone;
    case StoreHeld::Failed:
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    RecordSet rs = conn.query(SQL_WarrantySelect(rno));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return RowOutcome::Failed;
    }
    *remark = rs.eof() ? QString() : rs.text(0);
    return RowOutcome::Done;
}

RowOutcome WriteWarranty(DbConnection& conn, const QString& remark, qint64 rno)
{
    return WriteByKey(conn, SQL_WarrantyUpdate(remark, rno), QStringLiteral("fmTOV_cmdWarranty_Click"));
}

} // namespace StoreEdits
