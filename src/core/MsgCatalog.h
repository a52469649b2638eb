#pragma once
// The message catalogue: texts by key from the table Msg (MsgID, MsgText) of
// an SQLite file beside the program. The settings key IDMSG names it
// (default "IDMSG.MDB"); a name ending ".MDB" means the same name with
// ".db", and the name is always taken relative to the program's folder.
#include <QString>
#include <QVariant>

// The catalogue file for a settings name (empty = "IDMSG.MDB") in appDir.
QString MsgCatalogPath(const QString& settingName, const QString& appDir);

// Opens the catalogue named by IDMSG in the settings file; true when open.
// A missing file shows "Error Open MSGDB:<path>" once and gives false.
bool InitMsgDB();
// The same for a given catalogue file (used by InitMsgDB and by tests).
bool OpenMsgDB(const QString& path);
void CloseMsgDB();
bool MsgDBOpen();

// The text of key with "%%1".."%%3" replaced (every occurrence, case
// sensitive): v2 only when v1 is given, v3 only when v1 and v2 are given.
// An invalid QVariant means "not given". A key not in the catalogue comes
// back unchanged; with no catalogue open the result is "" (ErrLog record).
QString IDMSG(const QString& key, const QVariant& v1 = QVariant(), const QVariant& v2 = QVariant(),
              const QVariant& v3 = QVariant());
// Exactly IDMSG; failures are recorded under the tag "LocalMsg".
QString LocalMsg(const QString& key, const QVariant& v1 = QVariant(), const QVariant& v2 = QVariant(),
                 const QVariant& v3 = QVariant());

// The placeholder rule alone, on a given text.
QString FillMsgPlaceholders(QString text, const QVariant& v1, const QVariant& v2, const QVariant& v3);
