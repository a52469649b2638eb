#include "maintenance/CodeTableSql.h"

#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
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
    return QStringLiteral(" Order By CodeType, Code ");
}

QString header()
{
    return QStringLiteral("記錄序號|代碼類別|代碼|代碼說明|說明|建檔日期|修改日期");
}

QString codeTypePickSql()
{
    return QStringLiteral("Select CodeType, CodeDscp From xxCODETYPE") + QStringLiteral(" Order By CodeType");
}

QString formerCodeSql(qint64 rno)
{
    return QStringLiteral("select Code From xxCode ") + QStringLiteral(" Where rno = ") + QString::number(rno);
}

QStringList renameSql(const QString& codeType, const QString& newCode, const QString& formerCode)
{
    QStringList out;
    if (formerCode.isEmpty())
        return out;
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
    return !DBDateSave(*shown).isEmpty();
}

} // namespace CodeTableSql

namespace CodeTableData {

bool update(DbConnection& conn, xxCODERec& rec)
{
    const QString tag = QStringLiteral("ExecUpdate");
    QString former;
    {
        RecordSet rs = conn.query(CodeTableSql::formerCodeSql(rec.RNo));
        if (!rs.isOpen()) {
            ErrMsg(tag);
            return false;
        }
        if (!rs.eof())
            former = rs.text(0);
    }
    // The row and the logs that follow it go together: a log left on the
    // former code could never be renamed again, since a retry would read
    // the new code as the former one.
    if (!conn.beginTransaction()) {
        ErrMsg(tag);
        return false;
    }
    bool ok = UPD_xxCODE(rec, conn);
    if (ok) {
        for (const QString& sql : CodeTableSql::renameSql(rec.CodeType, rec.Code, former)) {
            if (!conn.execute(sql)) {
                ErrMsg(tag);
                ok = false;
                break;
            }
        }
    }
    if (ok && conn.commit())
        return true;
    if (ok)
        ErrMsg(tag); // the commit failed
    conn.rollback();
    return false;
}

} // namespace CodeTableData
