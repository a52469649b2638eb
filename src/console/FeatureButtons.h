#pragma once
// What the main window's feature buttons hand to the forms they open
// beyond the store: the SMS signature, the notification link, the picture
// page and the store's back-office customer mark. No widgets here.
#include "core/ExtProgram.h"
#include "core/UserSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordSet;

namespace FeatureButtons {

// The picture server and the notification service (per-user settings).
using ::kPictureHost; // TOV / Settings / PictureHost
extern const UserSettings::Key kNotifyHost; // TOV / Settings / NotifyHost

// "<" + the operator's name + "傳>" ("<傳>" without a name).
QString smsSignature(const QString& userName);
// "http://" + host + ":3000/images/" + key.
inline QString pictureAddress(const QString& host, const QString& key)
{
    return PictureAddress(host, key);
}
// "https://" + host + "?s=" + trimmed company and store joined, the value
// encoded as below.
QString notificationLink(const QString& host, const QString& corpName, const QString& custName);
// A query value as typed, but for the characters that would cut or change
// the link, percent-encoded as UTF-8: white space of any kind (a blank, a
// TAB, a line break, a full-width blank), control and format characters,
// the ones an address may not hold (quotes, "<>\^`{|}[]") and "&", "+",
// "#", "?" and "%". Chinese and other text stays one character each, so the
// link keeps within an SMS; the link stays one unbroken run of text wherever
// it is read back (the SMS send log masks its password).
QString encodeQueryValue(const QString& value);

// "Select * From Cust Where CustNo = " + the literal.
QString custMarkSql(const QString& custNo);
// The back office's CustMark of a customer number: "N/A" without a
// back-office text, when it cannot be reached or when it does not know the
// number; "" for a NULL mark. The connection is closed on every path.
QString getGAVO_CustMark(const QString& gavoConnText, const QString& custNo);

// The contract hand-off: the store's CustData row, and the 18-field line the
// contract form's list takes (RNo, company, store, MCDateE, MCAmt, M01..M12,
// Remark, TAB-separated; company and store as the store grid shows them).
// The row is read by the names and, where the grid read the store's key
// (rno > 0), by that key too (SQL_StoreRow): a row read before another
// console swapped two stores' names opens no other store's terms.
QString contractStoreSql(const QString& corpName, const QString& custName, qint64 rno = 0);
QString contractLine(const RecordSet& row, const QString& corpName, const QString& custName);
// Every selected store's line in grid order; a store no longer in CustData
// under the names and key its row shows gives "Error???" + company + "-" +
// store in an OK-only box and no line.
struct StoreName {
    QString corpName;
    QString custName;
    qint64 rNo = 0; // the store's register key as the grid read it; 0: not known
};
QStringList contractLines(const QList<StoreName>& stores);

} // namespace FeatureButtons
