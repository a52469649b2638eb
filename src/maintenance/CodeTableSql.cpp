/*
 * Builds the SQL and the input checks for editing xxCODE rows, and carries out the save. update
 * first reads the row's present code and looks up whether its type is missing from xxCODETYPE,
 * which makes the row a special price. Then, in one transaction, it holds the store of a special
 * price, rewrites the row and carries a changed code into ServiceLog.
 */
#include "maintenance/CodeTableSql.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "maintenance/MaintData.h"
#include "records/fdCustData.h"
#include "records/fdxxCODE.h"

#include <QDateTime>

namespace CodeTableSql {

QString baseSql()
{
    return QStringLiteral("SELECT RNo, CodeType, Code, Dscp") + QStringLiteral(" ,Remark, FileDate, UpdDate  ")
        + QStringLiteral(" FROM xxCODE ");
}

QString orderClause()
{
    return NullsFirstOrder(QStringLiteral(" Order By CodeType, Code "));
}

QString header()
{
    // The seven headings stand in the order of baseSql's seven columns. update relies on the same
    // order when it takes the code type from shown at 1 and the remark at 4.
    return QStringLiteral("記錄序號|代碼類別|代碼|代碼說明|說明|建檔日期|修改日期");
}

QString codeTypePickSql()
{
    return QStringLiteral("Select CodeType, CodeDscp From xxCODETYPE")
        + NullsFirstOrder(QStringLiteral(" Order By CodeType"));
}

QString formerCodeSql(qint64 rno)
{
    return QStringLiteral("select Code From xxCode ") + QStringLiteral(" Where rno = ") + QString::number(rno);
}

QString systemTypeSql(const QString& codeType)
{
    return QStringLiteral("Select CodeType From xxCODETYPE Where UPPER(CodeType) = UPPER(") + Quot(codeType)
        + QStringLiteral(")");
}

QString heldNamesSql(qint64 rno, const QString& dbType)
{
    // SQL Server takes its lock as a hint after the table name, PostgreSQL as a clause at the end
    // of the statement. Any other dbType gets a plain read without a lock.
    QString sql = QStringLiteral("Select CodeType, Remark From xxCODE");
    if (dbType == QLatin1String("MS_SQL"))
        sql += QStringLiteral(" With (UpdLock, HoldLock)");
    sql += QStringLiteral(" Where RNo = ") + QString::number(rno);
    if (dbType == QLatin1String("PG_SQL"))
        sql += QStringLiteral(" For Update");
    return sql;
}

QStringList renameSql(const QString& codeType, const QString& newCode, const QString& formerCode)
{
    QStringList out;
    if (formerCode.isEmpty())
        return out;
    // For SERVTYPE with former code A1 and new code B2, logs holding A1 are set to B2. A code that
    // did not change still yields its statement, which writes back the same value.
    const QString type = codeType.toUpper();
    if (type == QLatin1String("SERVTYPE"))
        out << QStringLiteral("Update ServiceLog Set ServType = ") + Quot(newCode)
                + QStringLiteral(" Where ServType = ") + Quot(formerCode);
    if (type == QLatin1String("USERID"))
        out << QStringLiteral("Update ServiceLog Set UserID = ") + Quot(newCode) + QStringLiteral(" Where UserID = ")
                + Quot(formerCode);
    return out;
}

Missing missingField(const QString& codeType, const QString& code)
{
    if (codeType.trimmed().isEmpty())
        return {QStringLiteral("txtCodeType"), QStringLiteral("需輸入代碼類別")};
    if (code.trimmed().isEmpty())
        return {QStringLiteral("txtCode"), QStringLiteral("需輸入代碼")};
    return {};
}

bool stampAccepted(const QString& text, QString* shown)
{
    *shown = text;
    if (text.trimmed().isEmpty())
        return true;
    // A stamp holds the time of day as well; the typed-date path below
    // knows dates alone.
    bool hasTime = false;
    if (ParseDateText(text, nullptr, &hasTime) && hasTime)
        return true;
    *shown = dateAddSep(text);
    // The text from dateAddSep stays in *shown even when the date is refused, which an empty
    // result from DBDateSave signals.
    return !DBDateSave(*shown).isEmpty();
}

} // namespace CodeTableSql

namespace CodeTableData {

bool isSpecialPrice(DbConnection& conn, const QString& codeType, const QString& tag, bool* special)
{
    *special = false;
    // A blank type succeeds with *special false and no query; the return value tells only whether
    // the look-up worked.
    if (TrimName(codeType).isEmpty())
        return true;
    RecordSet rs = conn.query(CodeTableSql::systemTypeSql(TrimName(codeType)));
    if (!rs.isOpen()) {
        ErrMsg(tag);
        return false;
    }
    *special = rs.eof();
    return true;
}

Maint::Saved update(DbConnection& conn, xxCODERec& rec, const QString& typedType, const QStringList& shown)
{
    const QString tag = QStringLiteral("ExecUpdate");
    const QString readType = shown.value(1);
    const QString readRemark = shown.value(4);
    QString former;
    bool specialPrice = false;
    {
        // The former code is read now because the rewrite replaces it. If the row is gone, former
        // stays empty and no rename follows.
        RecordSet rs = conn.query(CodeTableSql::formerCodeSql(rec.RNo));
        if (!rs.isOpen()) {
            ErrMsg(tag);
            return {};
        }
        if (!rs.eof())
            former = rs.text(0);
    }
    if (!isSpecialPrice(conn, readType, tag, &specialPrice))
        return {};
    // The row and the logs that follow it go together: a log left on the
    // former code could never be renamed again, since a retry would read
    // the new code as the former one. READ COMMITTED: a rename in progress
    // is waited for and then read as it committed.
    if (!conn.beginReadCommitted()) {
        ErrMsg(tag);
        return {};
    }
    auto fail = [&]() {
        conn.rollbackAfterFailure();
        ErrMsg(tag);
        return Maint::Saved();
    };
    if (specialPrice) {
        // The store first, as a rename takes it, then the row.
        const StoreHeld held
            = readRemark.isEmpty() ? HoldCompany(conn, readType) : HoldStore(conn, readType, readRemark);
        // Only a failed hold stops here. Any other result goes on to the name check, which is what
        // lets the price of a deleted store still be saved.
        if (held == StoreHeld::Failed)
            return fail();
        RecordSet rs = conn.query(CodeTableSql::heldNamesSql(rec.RNo, conn.dialect().dbType));
        if (!rs.isOpen())
            return fail();
        // A row read with remark North that now holds South is refused. A row that is gone skips
        // this test and is left to holdAndRewrite.
        if (!rs.eof() && (rs.text(0) != readType || rs.text(1) != readRemark)) {
            rs.close();
            conn.rollback();
            const QString refusal = RefusalText(kErrStoreNotInRegister);
            WarningBox(gAppTitle, refusal);
            return {Maint::Saved::Refused, refusal};
        }
    }
    const Maint::Saved written = MaintData::holdAndRewrite(
        conn, CodeTableSql::baseSql(), rec.RNo, shown, [&] { return UPD_xxCODE(rec, conn); }, tag);
    if (written.kind != Maint::Saved::Done)
        return written;
    // These run before the commit, so one failing rename also undoes the rewritten row.
    for (const QString& sql : CodeTableSql::renameSql(typedType, rec.Code, former)) {
        if (!conn.execute(sql))
            return fail();
    }
    if (!conn.commit())
        return fail();
    return {Maint::Saved::Done, QString()};
}

} // namespace CodeTableData
