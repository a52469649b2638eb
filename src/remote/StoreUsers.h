#pragma once
// The store-side operators, groups and program rights kept in a store's
// main-menu database (ID_User, ID_Grp, ID_Prog, ID_Right), as plain
// functions over values: every statement the page sends, the checks of the
// operator panel, the password's stored form and the rights flags. Nothing
// here sends or shows anything, so each text is tested byte for byte.
//
// Values go into the statements as Quot literals (trimmed, quotes doubled);
// keys as whole numbers.
#include <QString>

#include <array>

namespace StoreUsers {

// ---- grids ------------------------------------------------------------------
// The operator grid fgUser and the rights grid fgRight.
extern const char* const kUserHeader; // "序號|組別|組別名稱|人員代碼|人員名稱|登入密碼"
extern const char* const kRightHeader; // "序號|系統別|程式代號|程式名稱|執行|新增|刪除|修改|查詢|列印|審核"
enum UserCol {
    UserColRNo = 0,
    UserColGrpID = 1,
    UserColGrpName = 2,
    UserColUserID = 3,
    UserColUserName = 4,
    UserColPassword = 5
};
enum RightCol { RightColRNo = 0, RightColAPID = 1, RightColProgID = 2, RightColProgName = 3, RightColFirstFlag = 4 };

// ---- the store's own current-time expression ----------------------------------
// The statements run on the store's database, not on the central one: the
// time stamps take the store's expression, chosen by the database type the
// agent reported at login. "SQL" (and any type without a form of its own,
// which is what stores have always received) gives "getDate()".
QString StoreNowFunc(const QString& storeDB);

// ---- operators ---------------------------------------------------------------
QString QueryUserSQL();
QString AddGroupSQL(const QString& group, const QString& groupName, const QString& nowFunc);
QString AddUserSQL(const QString& group, const QString& userID, const QString& userName, const QString& storedPassword,
                   const QString& nowFunc);
// passwordChanged: the password box differs from the password loaded by the
// row click; only then is PwdUpdDate written.
QString UpdateUserSQL(const QString& group, const QString& userID, const QString& userName,
                      const QString& storedPassword, bool passwordChanged, const QString& nowFunc, long key);
QString DeleteUserSQL(long key);

// The add's checks on the trimmed boxes, in order; "" when all pass.
QString CheckNewUser(const QString& group, const QString& userID, const QString& userName, const QString& password);
// The stored form keeps one byte per character: only ASCII comes back.
bool PasswordStorable(const QString& password);
QString PasswordNotStorableText();
// CryptPassword of a password that is not empty, else "".
QString StoredPassword(const QString& password);
// The plain password of a stored UserPwd ("" stays "").
QString ShownPassword(const QString& stored);

// A key cell or box read as a number (0 when empty or no number).
long KeyOf(const QString& text);

// ---- rights --------------------------------------------------------------------
// The seven flags R, A, D, U, Q, P, C in this order, each "Y" or "".
using RightFlags = std::array<QString, 7>;
enum class RightSetting { Run, Edit, Free };
// The flags a preset writes (Free has none of its own: empty flags).
RightFlags PresetFlags(RightSetting setting);

QString QueryRightSQL(const QString& group);
// key 0: the group has no row for the program, an insert; else an update of
// that row. flags are read for the free setting only.
QString SetRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                    const RightFlags& flags, long key);
QString InsertRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                       const RightFlags& flags);
QString UpdateRightSQL(RightSetting setting, const QString& group, const QString& apid, const QString& progID,
                       const RightFlags& flags, long key);
QString RemoveRightSQL(long key);

// ---- the rights-flag dialog's rules ------------------------------------------------
// What leaving a flag box says of its text: "" accepted (empty after
// trimming, or exactly "Y"), else the refusal's message.
QString CheckFlagText(const QString& text);
// A toggle: an empty (or blank) box becomes "Y", anything else "".
QString ToggledFlag(const QString& text);

} // namespace StoreUsers
