/*
 * Builds the SQL text for a store's operators, groups and program rights, and holds the password
 * and flag rules that go with it. A new operator's password is checked in plain form by
 * CheckNewUser and must go through StoredPassword before it enters a statement; ShownPassword is
 * the way back. For rights, the row number read by QueryRightSQL lets SetRightSQL choose between
 * insert and update. The functions share no changing state, so they can be called in any order.
 */
#include "remote/StoreUsers.h"

#include "core/Crypt.h"
#include "core/SqlText.h"
#include "remote/AgentProtocol.h"

namespace StoreUsers {

// The titles stand in the column order of QueryUserSQL and QueryRightSQL and of the column enums;
// a change to one needs the same change in the others.
const char* const kUserHeader = "序號|組別|組別名稱|人員代碼|人員名稱|登入密碼";
const char* const kRightHeader = "序號|系統別|程式代號|程式名稱|執行|新增|刪除|修改|查詢|列印|審核";

namespace {
const QString kY = QStringLiteral("Y");
const QString kComma = QStringLiteral(", ");
const QString kSpaceComma = QStringLiteral(" ,");
}

QString StoreNowFunc(const QString& storeDB)
{
    // Only the start of the type counts, whatever its case: " Oracle" becomes "ORACLE" and gives
    // SYSDATE, "postgres" gives now(). The result is an SQL expression, so the statements below
    // insert it without Quot; quoted, it would be plain text instead of the time.
    const QString t = storeDB.trimmed().toUpper();
    if (t.startsWith(QLatin1String("ORA")))
        return QStringLiteral("SYSDATE");
    if (t.startsWith(QLatin1String("PG")) || t.startsWith(QLatin1String("POS")) || t.startsWith(QLatin1String("ACC")))
        return QStringLiteral("now()");
    return QStringLiteral("getDate()");
}

// ---- operators ------------------------------------------------------------------

QString QueryUserSQL()
{
    // The left join keeps operators whose group has no ID_Grp row; their group columns come back
    // null. UserPwd is in its stored form here.
    return QStringLiteral("SELECT U.RNo, G.GrpID , G.GrpName , UserID , UserName , UserPwd From ID_User  U ")
        + QStringLiteral(" Left Join ID_Grp G on u.GrpID = G.GrpID ")
        + QStringLiteral(" Order By U.GrpID ,  U.UserID  ");
}

QString AddGroupSQL(const QString& group, const QString& groupName, const QString& nowFunc)
{
    return QStringLiteral("Insert into id_grp ( GrpID, GrpName, Remark, FileDate ) values ( ") + Quot(group)
        + kSpaceComma + Quot(groupName) + kSpaceComma + Quot(QString()) + kSpaceComma + nowFunc + QStringLiteral(" )");
}

QString AddUserSQL(const QString& group, const QString& userID, const QString& userName, const QString& storedPassword,
                   const QString& nowFunc)
{
    return QStringLiteral("Insert into id_user ( GrpID ,UserID ,UserName , UserPWD , FileDate ) values ( ")
        + Quot(group) + kSpaceComma + Quot(userID) + kSpaceComma + Quot(userName) + kSpaceComma + Quot(storedPassword)
        + kSpaceComma + nowFunc + QStringLiteral(" )");
}

QString UpdateUserSQL(const QString& group, const QString& userID, const QString& userName,
                      const QString& storedPassword, bool passwordChanged, const QString& nowFunc, long key)
{
    // UserPwd is written on every update, changed or not, so storedPassword must hold the complete
    // stored form even when passwordChanged is false. Passing "" would clear the operator's
    // password.
    QString s = QStringLiteral("Update id_user set  ") + QStringLiteral(" UserID = ") + Quot(userID)
        + QStringLiteral(" , UserName = ") + Quot(userName) + QStringLiteral(" , GrpID = ") + Quot(group)
        + QStringLiteral(" , UserPwd = ") + Quot(storedPassword);
    if (passwordChanged)
        s += QStringLiteral(" , PwdUpdDate = ") + nowFunc;
    s += QStringLiteral(" , UpdDate =  ") + nowFunc + QStringLiteral(" Where RNO = ") + QString::number(key);
    return s;
}

QString DeleteUserSQL(long key)
{
    return QStringLiteral("Delete from  id_user ") + QStringLiteral(" Where Rno = ") + QString::number(key);
}

QString CheckNewUser(const QString& group, const QString& userID, const QString& userName, const QString& password)
{
    if (group.isEmpty())
        return QStringLiteral("沒有設定組別");
    if (userID.isEmpty())
        return QStringLiteral("沒有設定使用者代號");
    if (userName.isEmpty())
        return QStringLiteral("沒有設定使用者名稱");
    // The limit is for the plain password, before encryption: 10 characters pass, 11 do not. An
    // empty password passes this test and the next, and StoredPassword keeps it empty.
    if (password.size() > 10)
        return QStringLiteral("密碼長度不可超過10個字元");
    if (!PasswordStorable(password))
        return PasswordNotStorableText();
    return QString();
}

bool PasswordStorable(const QString& password)
{
    for (const QChar c : password)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

QString PasswordNotStorableText()
{
    return QStringLiteral("密碼只可以使用英文字母、數字及半形符號");
}

QString StoredPassword(const QString& password)
{
    // Empty bypasses the encryption, so an operator without a password has an empty UserPwd.
    // ShownPassword makes the same exception; the two must stay in step.
    return password.isEmpty() ? QString() : CryptPassword(password);
}

QString ShownPassword(const QString& stored)
{
    return stored.isEmpty() ? QString() : UnCryptPassword(stored);
}

long KeyOf(const QString& text)
{
    return Agent::ReadWholeNumber(text);
}

// ---- rights ------------------------------------------------------------------------

RightFlags PresetFlags(RightSetting setting)
{
    switch (setting) {
    case RightSetting::Run:
        // By position this grants R, A and P. Edit below grants the first six flags, and neither
        // grants C.
        return {kY, kY, QString(), QString(), QString(), kY, QString()};
    case RightSetting::Edit:
        return {kY, kY, kY, kY, kY, kY, QString()};
    case RightSetting::Free:
        break;
    }
    return {};
}

QString QueryRightSQL(const QString& group)
{
    // The group test belongs to the join condition. In a WHERE clause it would drop programs that
    // have rights rows for other groups only; here they stay in the list with a null RNo and null
    // flags, ready for a first setting.
    return QStringLiteral("SELECT R.RNo , P.APID , P.ProgID,P.ProgName , R.RFlag, R.AFlag, R.DFlag, R.UFlag,")
        + QStringLiteral(" R.QFlag, R.PFlag , R.CFlag From ID_Prog P ")
        + QStringLiteral(" Left Join ID_Right R on ( P.ProgID = R.ProgID and P.APID = R.APID ) ")
        + QStringLiteral("  and ( R.GrpID = ") + Quot(group) + QStringLiteral("    or R.GrpID is null ) ")
        + QStringLiteral(" Order By P.APID , P.ProgID  ");
}

QString SetRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                    const RightFlags& flags, long key)
{
    return key == 0 ? InsertRightSQL(setting, group, apid, progID, flags)
                    : UpdateRightSQL(setting, group, apid, progID, flags, key);
}

QString InsertRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                       const RightFlags& flags)
{
    const bool free = setting == RightSetting::Free;
    // The column list must follow the RightFlags order, since the values below are added by index.
    // The blanks differ between the free and preset forms, and tests that compare the text byte
    // for byte depend on them.
    QString s = QStringLiteral("INSERT INTO ID_RIGHT ( ") + QStringLiteral(" GrpID, ") + QStringLiteral(" APID,  ")
        + QStringLiteral(" ProgID,") + QStringLiteral(" RFlag, ") + QStringLiteral(" AFlag, ")
        + QStringLiteral(" DFlag, ") + QStringLiteral(" UFlag, ") + QStringLiteral(" QFlag, ")
        + (free ? QStringLiteral(" PFlag, ") : QStringLiteral(" PFlag,  ")) + QStringLiteral(" CFlag  ")
        + QStringLiteral(" ) VALUES ( ") + Quot(group) + kComma + Quot(apid) + kComma + Quot(progID) + kComma;
    // For a preset the caller's flags are ignored. Run, for example, gives 'Y', 'Y', '', '', '',
    // 'Y', '' for indexes 0 to 6, the last one closing the bracket instead of adding a comma.
    const RightFlags values = free ? flags : PresetFlags(setting);
    const int last = int(values.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (free) {
            s += Quot(values[i]) + (i < last ? kComma : QStringLiteral(") "));
        } else if (i < last) {
            s += values[i] == kY ? QStringLiteral(" 'Y', ") : QStringLiteral(" '', ");
        } else {
            // The presets never grant the last flag.
            s += QStringLiteral(" '') ");
        }
    }
    return s;
}

QString UpdateRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                       const RightFlags& flags, long key)
{
    // Same order as RightFlags, because names[i] is paired with flags[i] or values[i].
    static const char* const names[7]
        = {" RFlag =  ", " AFlag =  ", " DFlag =  ", " UFlag =  ", " QFlag =  ", " PFlag =  ", " CFlag =  "};
    QString s = QStringLiteral("UPDATE ID_RIGHT SET ") + QStringLiteral(" GrpID = ") + Quot(group) + kComma
        + QStringLiteral(" APID = ") + Quot(apid) + kComma + QStringLiteral(" ProgID = ") + Quot(progID) + kComma;
    if (setting == RightSetting::Free) {
        for (int i = 0; i < 7; ++i)
            s += QString::fromLatin1(names[i]) + Quot(flags[i]) + (i < 6 ? kComma : QStringLiteral(" "));
    } else {
        const RightFlags values = PresetFlags(setting);
        for (int i = 0; i < 6; ++i) {
            s += QString::fromLatin1(names[i]) + (values[i] == kY ? QStringLiteral("'Y'") : QStringLiteral("''"));
            // The print flag's piece carries one blank more.
            s += i == 5 ? QStringLiteral(",  ") : QStringLiteral(", ");
        }
        // The loop stops after six flags, and C is written as empty rather than left out, so
        // applying a preset takes away a C granted earlier by a free setting.
        s += QStringLiteral(" CFlag =  ''  ");
    }
    s += QStringLiteral(" WHERE RNo = ") + QString::number(key);
    return s;
}

QString RemoveRightSQL(long key)
{
    // With the row gone, QueryRightSQL returns a null RNo for this program unless another row
    // matches, so the next setting has to be an insert with key 0.
    return QStringLiteral("Delete from ID_Right ") + QStringLiteral(" Where rno = ") + QString::number(key);
}

// ---- the rights-flag dialog ------------------------------------------------------------

QString CheckFlagText(const QString& text)
{
    // Blanks are tested before the length, so "   " is accepted. After that the text is taken
    // untrimmed and by case: " Y" fails as too long, and "y" fails as not being Y.
    if (text.trimmed().isEmpty())
        return QString();
    if (text.size() > 1)
        return QStringLiteral("只可以輸入一碼字母");
    if (text != kY)
        return QStringLiteral("權限只能輸入Y或空白");
    return QString();
}

QString ToggledFlag(const QString& text)
{
    return text.trimmed().isEmpty() ? kY : QString();
}

} // namespace StoreUsers
