#include "console/MqUsers.h"

#include "app/Globals.h"
#include "core/AskInput.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "core/Ui.h"
#include "records/fdCustData.h"

namespace MqUsers {

const UserSettings::Key kMqHost{"TOV", "Settings", "MQHost", ""};

namespace {
const QString kTag = QStringLiteral("fmTOV_cmdSetMQ_Click");
}

QString userSql(const QString& account)
{
    return QStringLiteral(" select * From MQUser ") + QStringLiteral(" where userID = ") + Quot(account);
}

QString insertUserSql(const QString& account, const QString& password, const QString& nowFunc)
{
    return QStringLiteral("insert into MQUser ( UserID, LoginPWD, Remark,FileDate") + QStringLiteral(" ) values ( ")
        + Quot(account) + QStringLiteral(",") + Quot(password) + QStringLiteral(" ,  '' , ") + nowFunc
        + QStringLiteral(")");
}

QString rightSql(const QString& account, const QString& corpName, const QString& custName)
{
    return QStringLiteral("select * from MQRight ") + QStringLiteral(" where UserID = ") + Quot(account)
        + QStringLiteral("   and CorpName = ") + QuotName(corpName) + QStringLiteral("   and CustName = ")
        + QuotName(custName);
}

QString insertRightSql(const QString& account, const QString& corpName, const QString& custName, const QString& remark,
                       const QString& nowFunc)
{
    return QStringLiteral("insert into MQRight ( UserID, CorpName, CustName , Remark,FileDate")
        + QStringLiteral(" ) values ( ") + Quot(account) + QStringLiteral(",") + QuotName(corpName)
        + QStringLiteral(",") + QuotName(custName) + QStringLiteral(",") + Quot(remark) + QStringLiteral(" , ")
        + nowFunc + QStringLiteral(")");
}

bool isHeadOffice(const QString& custName)
{
    return custName.contains(QStringLiteral("總部")) || custName.contains(QStringLiteral("總公司"))
        || custName.contains(QStringLiteral("HQ"));
}

QString loginLink(const QString& host, const QString& account, const QString& password)
{
    return QStringLiteral("查詢網址: http://") + host + QStringLiteral(":3580/MQ/MQLogin.php?u=")
        + FeatureButtons::encodeQueryValue(account) + QStringLiteral("&p=")
        + FeatureButtons::encodeQueryValue(password);
}

QString closingMessage(bool written, const QString& account, const QString& password)
{
    return (written ? QStringLiteral("更新MQ資料完成!!") : QString()) + QStringLiteral("\r\n帳號:") + account
        + QStringLiteral("\r\n密碼:") + password + QStringLiteral("\r\n是否傳送簡訊通知?");
}

QString goneMessage(const QList<FeatureButtons::StoreName>& gone, bool written)
{
    QString text = QStringLiteral("下列分店找不到(名稱可能已被他人修改或已刪除),未設定MQ權限,請重新查詢分店後再設定:");
    for (const FeatureButtons::StoreName& s : gone)
        text += QStringLiteral("\r\n") + s.corpName + QLatin1Char('-') + s.custName;
    if (written)
        text += QStringLiteral("\r\n其他選取的分店已設定完成");
    return text;
}

Outcome Run(DbConnection& conn, const QString& account, const QList<FeatureButtons::StoreName>& stores)
{
    Outcome out;
    out.account = account;
    const QString now = conn.dialect().nowFunc;
    // The chosen stores the register still holds by the keys and names the
    // grid read. Where none is left, nothing is made for the clerk to send:
    // an account of no store's, its password offered by SMS.
    QList<FeatureButtons::StoreName> left;
    for (const FeatureButtons::StoreName& s : stores) {
        switch (FindStoreRow(conn, s.corpName, s.custName, s.rNo)) {
        case StoreHeld::Held:
            left.append(s);
            break;
        case StoreHeld::Gone:
            out.gone.append(s);
            break;
        case StoreHeld::Failed:
            ErrMsg(kTag);
            return out;
        }
    }
    if (!stores.isEmpty() && left.isEmpty())
        return out;
    RecordSet user = conn.query(userSql(account));
    if (!user.isOpen()) {
        ErrMsg(kTag);
        return out;
    }
    bool accountThere = !user.eof();
    if (accountThere) {
        out.password = user.text(QStringLiteral("LoginPWD"));
    } else {
        QString typed;
        if (!AskInput(&typed, QStringLiteral("請輸入使用者密碼(新增)"), QString(), QStringLiteral("新增使用者"))
            || typed.trimmed().isEmpty())
            return out;
        out.password = typed.trimmed();
    }
    user.close();
    // Inside a write's transaction, after a lock on the account's name that
    // another console making the same account waits for: the account looked
    // up again, so that one made meanwhile (while the password was asked,
    // or by a save at the same moment) is taken with its stored password,
    // which the clerk is then shown, and no second row is made for it.
    enum class Made { Made, Found, Failed };
    const auto makeAccount = [&]() -> Made {
        const QString lock
            = KeyLockSQL(conn.dialect(), QStringLiteral("MQUser"), QStringLiteral("UserID"), Quot(account));
        if (!lock.isEmpty() && !conn.execute(lock))
            return Made::Failed;
        RecordSet again = conn.query(userSql(account));
        if (!again.isOpen())
            return Made::Failed;
        if (!again.eof()) {
            out.password = again.text(QStringLiteral("LoginPWD"));
            return Made::Found;
        }
        again.close();
        return conn.execute(insertUserSql(account, out.password, now)) ? Made::Made : Made::Failed;
    };
    // With no store chosen the account is made alone; else with the first
    // store held, so that a store lost meanwhile leaves no account behind.
    if (!accountThere && left.isEmpty()) {
        if (!conn.beginReadCommitted()) {
            ErrMsg(kTag);
            return out;
        }
        const Made made = makeAccount();
        if (made == Made::Failed || !conn.commit()) {
            conn.rollbackAfterFailure();
            ErrMsg(kTag);
            return out;
        }
        accountThere = true;
    }
    bool anyHeld = false;
    for (const FeatureButtons::StoreName& s : left) {
        QString remark;
        if (isHeadOffice(s.custName) && SureMsg(QStringLiteral("是否設定MQ可查詢總部?"), QStringLiteral("訊息視窗")))
            remark = QStringLiteral("WNE");
        // The grant goes to the store the grid listed and to no other: the
        // store is held by its key and names before the grant is looked up,
        // so a rename by another console waits for this grant, and a store
        // renamed since (its names perhaps given to another store) gets none.
        if (!conn.beginReadCommitted()) {
            ErrMsg(kTag);
            return out;
        }
        const StoreHeld held = HoldStore(conn, s.corpName, s.custName, s.rNo);
        if (held == StoreHeld::Failed) {
            conn.rollbackAfterFailure();
            ErrMsg(kTag);
            return out;
        }
        if (held == StoreHeld::Gone) {
            conn.rollback();
            out.gone.append(s);
            continue;
        }
        bool writes = false;
        if (!accountThere) {
            const Made made = makeAccount();
            if (made == Made::Failed) {
                conn.rollbackAfterFailure();
                ErrMsg(kTag);
                return out;
            }
            writes = made == Made::Made;
        }
        RecordSet grant = conn.query(rightSql(account, s.corpName, s.custName));
        if (!grant.isOpen()) {
            conn.rollbackAfterFailure();
            ErrMsg(kTag);
            return out;
        }
        const bool granted = !grant.eof();
        grant.close();
        if (!granted) {
            if (!conn.execute(insertRightSql(account, s.corpName, s.custName, remark, now))) {
                conn.rollbackAfterFailure();
                // SQLite lets the rename in after the hold; the database then
                // refuses the grant as it refuses one under a store's old names.
                if (Err().number == kErrStoreNotInRegister) {
                    out.gone.append(s);
                    continue;
                }
                ErrMsg(kTag);
                return out;
            }
            writes = true;
        }
        if (!writes) {
            conn.rollback();
        } else if (!conn.commit()) {
            conn.rollbackAfterFailure();
            ErrMsg(kTag);
            return out;
        }
        anyHeld = true;
        accountThere = true;
        out.written = out.written || !granted;
    }
    out.done = left.isEmpty() || anyHeld;
    return out;
}

} // namespace MqUsers
