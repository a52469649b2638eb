/*
 * Fetches message texts by key and fills values into them. InitMsgDB takes the catalogue's name
 * from the settings, MsgCatalogPath turns it into a path and OpenMsgDB opens that file. The open
 * connection is the one state shared here, held behind catalogue(). IDMSG and LocalMsg both go
 * through lookup, so opening must come first: until then a lookup logs an error and gives an empty
 * text.
 */
#include "core/MsgCatalog.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "core/Db.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
std::unique_ptr<DbConnection>& catalogue()
{
    // A local static is built at the first call, so the connection is there whichever function
    // asks first.
    static std::unique_ptr<DbConnection> conn;
    return conn;
}

QString lookup(const QString& tag, const QString& key, const QVariant& v1, const QVariant& v2, const QVariant& v3)
{
    auto& conn = catalogue();
    if (!conn || !conn->isOpen()) {
        Err().raise(3704, QStringLiteral("the message catalogue is not open"));
        ErrLog(tag);
        return QString();
    }
    RecordSet rs = conn->queryWithParam(QStringLiteral("Select * From Msg Where MsgID = ?"), key);
    if (!rs.isOpen()) {
        ErrLog(tag);
        return QString();
    }
    // A key without a row is its own text, and its values are not filled in.
    if (rs.eof())
        return key;
    return FillMsgPlaceholders(rs.text(QStringLiteral("MsgText")), v1, v2, v3);
}
}

QString MsgCatalogPath(const QString& settingName, const QString& appDir)
{
    QString name = settingName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("IDMSG.MDB");
    // The catalogue lives in an SQLite file; the settings keep the old name.
    if (name.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive))
        name = name.left(name.size() - 4) + QStringLiteral(".db");
    // Always behind the program's folder, even a name that looks absolute.
    QString dir = appDir;
    // Either slash counts as an ending, so "C:\app\" gains nothing, while "C:\app" becomes
    // "C:\app/" before the name.
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir + name;
}

bool OpenMsgDB(const QString& path)
{
    // The old catalogue goes first, so a failed open leaves none open rather than the previous
    // one.
    CloseMsgDB();
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        gMsg = QStringLiteral("Error Open MSGDB") + QStringLiteral(":") + path;
        Ui::instance().run({QStringLiteral("information"),
                            {{QStringLiteral("title"), gAppTitle}, {QStringLiteral("text"), gMsg}}});
        return false;
    }
    auto conn = std::make_unique<DbConnection>();
    // Opened read-only: nothing in the program writes the catalogue.
    conn->setConnectionString(QStringLiteral("Provider=SQLite3;Mode=Read;Data Source=") + path);
    conn->setCommandTimeout(5);
    if (!conn->open()) {
        ErrMsg(QStringLiteral("InitMsgDB"));
        return false;
    }
    // Reached only with an open connection; on a failed open the local conn destroys its own.
    catalogue() = std::move(conn);
    return true;
}

bool InitMsgDB()
{
    const QString name = GetIniString(gIniFile, QStringLiteral("PARAM"), QStringLiteral("IDMSG"));
    return OpenMsgDB(MsgCatalogPath(name, gAppPath));
}

void CloseMsgDB() { catalogue().reset(); }

bool MsgDBOpen() { return catalogue() && catalogue()->isOpen(); }

QString FillMsgPlaceholders(QString text, const QVariant& v1, const QVariant& v2, const QVariant& v3)
{
    // The values count from the left: with v1 not given the text returns untouched, even if v2
    // holds something.
    if (!v1.isValid())
        return text;
    text.replace(QStringLiteral("%%1"), v1.toString());
    if (!v2.isValid())
        return text;
    text.replace(QStringLiteral("%%2"), v2.toString());
    if (v3.isValid())
        text.replace(QStringLiteral("%%3"), v3.toString());
    return text;
}

QString IDMSG(const QString& key, const QVariant& v1, const QVariant& v2, const QVariant& v3)
{
    return lookup(QStringLiteral("IDMSG"), key, v1, v2, v3);
}

QString LocalMsg(const QString& key, const QVariant& v1, const QVariant& v2, const QVariant& v3)
{
    return lookup(QStringLiteral("LocalMsg"), key, v1, v2, v3);
}
