#pragma once
// The SMS dialog's texts: the numbers, the pieces and what the send log
// may show of a text.
#include <QString>
#include <QStringList>

namespace SmsText {
constexpr int kPieceLength = 66;
// The number box split at every ","; blanks and empty entries kept; an
// empty box gives no number.
QStringList numbers(const QString& box);
QStringList pieces(const QString& text);
// The text as the send log shows it: the password of a web-query login
// link ("MQLogin.php?u=...&p=<password>") as one "*" per character, so the
// pieces of the shown text line up with the pieces sent.
QString forLog(const QString& text);
// "Select dscp, Remark From xxcode  Where codetype = 'UserID'    Order by Code "
QString staffSql();
} // namespace SmsText
