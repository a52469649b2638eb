#pragma once
// What the main window's feature buttons hand to the forms they open
// beyond the store: the SMS signature, the notification link, the picture
// page and the store's back-office customer mark. No widgets here.
#include "core/UserSettings.h"

#include <QString>

namespace FeatureButtons {

// The picture server and the notification service (per-user settings).
extern const UserSettings::Key kPictureHost;   // TOV / Settings / PictureHost
extern const UserSettings::Key kNotifyHost;    // TOV / Settings / NotifyHost

// "<" + the operator's name + "傳>" ("<傳>" without a name).
QString smsSignature(const QString& userName);
// The operator name of SMS signatures: per-user TOV / <program> / UserName.
QString operatorName();
// "http://" + host + ":3000/images/" + key.
QString pictureAddress(const QString& host, const QString& key);
// "https://" + host + "?s=" + trimmed company and store joined, with the
// characters that would cut or change the link ("&", "#", "+", "%", blanks)
// percent-encoded; every other character stays as typed.
QString notificationLink(const QString& host, const QString& corpName, const QString& custName);
// A query value with those characters percent-encoded.
QString encodeQueryValue(const QString& value);

// "Select * From Cust Where CustNo = " + the literal.
QString custMarkSql(const QString& custNo);
// The back office's CustMark of a customer number: "N/A" without a
// back-office text, when it cannot be reached or when it does not know the
// number; "" for a NULL mark. The connection is closed on every path.
QString getGAVO_CustMark(const QString& gavoConnText, const QString& custNo);

} // namespace FeatureButtons
