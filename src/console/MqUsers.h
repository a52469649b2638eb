#pragma once
// Web-query (MQ) accounts and their store grants in the central tables
// MQUser and MQRight: statement texts, the head-office rule, the login link
// and the run behind "MQ設定". No widgets; the questions come through the
// UI seam.
#include "console/FeatureButtons.h"

#include <QList>
#include <QString>

class DbConnection;

namespace MqUsers {

extern const UserSettings::Key kMqHost; // TOV / Settings / MQHost, the web-query server

QString userSql(const QString& account);
QString insertUserSql(const QString& account, const QString& password, const QString& nowFunc);
QString rightSql(const QString& account, const QString& corpName, const QString& custName);
QString insertRightSql(const QString& account, const QString& corpName, const QString& custName, const QString& remark,
                       const QString& nowFunc);
// A store whose name holds "總部", "總公司" or "HQ" (case counts).
bool isHeadOffice(const QString& custName);
// "查詢網址: http://" + host + ":3580/MQ/MQLogin.php?u=" + account + "&p=" +
// password, the values with "&", "#", "+", "%" and blanks percent-encoded.
QString loginLink(const QString& host, const QString& account, const QString& password);
// The closing question: "更新MQ資料完成!!" (or an empty line), account,
// password and "是否傳送簡訊通知?", CR LF between.
QString closingMessage(bool written, const QString& account, const QString& password);
// What the clerk is told of the stores that got no grant: each as company
// "-" store on a line of its own, and whether the other stores were granted.
QString goneMessage(const QList<FeatureButtons::StoreName>& gone, bool written);

struct Outcome {
    // An account was found or made and, where stores were chosen, one of
    // them held (the closing question and the SMS offer follow).
    bool done = false;
    QString account;
    QString password;
    bool written = false; // a grant was added
    // The stores granted nothing because the register no longer holds them
    // under the names the grid showed (renamed or deleted by another console
    // since, or their names given to another store).
    QList<FeatureButtons::StoreName> gone;
};
// The run after the account was typed: the chosen stores read by the keys
// and names the grid read, and where stores were chosen and none is left,
// nothing more (no account made, none offered); else the account looked up
// or added (asking for its password), then every store granted that has no
// grant yet (asking for head-office stores). An account is one row: the
// write that would add it looks it up again under a lock on its name, and
// one another console made meanwhile is taken with its stored password
// (Outcome::password), nothing added. Each grant is written for the
// store the grid read, held by its key and names in the grant's own
// transaction, a new account made in the first such transaction; a store
// gone since is skipped into Outcome::gone and the others are still
// granted. False in done when cancelled, when no chosen store was left to
// hold, or a statement failed (reported with the button's tag); the grants
// written before stay.
Outcome Run(DbConnection& conn, const QString& account, const QList<FeatureButtons::StoreName>& stores);

} // namespace MqUsers
