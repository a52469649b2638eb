/*
 * Holds the main window's fixed tables and small decisions, worked out from the arguments alone. A
 * setting or a state comes in as a plain value, and a text, a flag or an enum value goes out for
 * the caller to act on. Two pairs work in sequence: the verdict of CheckPageSwitch is worded by
 * PageGuardText, and ContractEditors turns the setting into the list that MayEditContract
 * searches. Nothing is remembered between calls.
 */
#include "console/MainWindowRules.h"

#include <QRegularExpression>

namespace MainWindow {

// The captions stand in the order of the Page enum, so the fourth belongs to PageBatch = 3; a page
// added or moved must change in both places.
QString TabCaptions()
{
    return QStringLiteral("連線|資料庫維護|資料檔案上傳|客戶批次維護|其它作業|指令說明|作業記錄|連線IDMENU|設定");
}

const char* const kFgCorpFormat = "客戶列表";
const char* const kFgIPFormat =
    "客戶名|排序|店名|IP Address|連絡電話(Key)|連絡人|合約到期|合約..|GAVO編號|AR01_EMail|AP7CID|更新IP|備註|密碼|VNC密碼|RNO|業務|統編一|統編二";
// One width for each of the 19 captions of kFgIPFormat, matched by position. RNO, the sixteenth,
// gets 14 twips, less than a pixel at 96 dpi, so the column is there but practically unseen.
const int kFgIPWidths[19]
    = {1365, 555, 2160, 1875, 1770, 1300, 1350, 900, 1200, 2000, 1000, 2400, 1170, 810, 500, 14, 1000, 1200, 1200};
const char* const kFgCustListFormat = "key|客戶|分店|IP|密碼|狀態";
const char* const kFgMacroFormat = "巨集名稱|巨集內容";

PageGuard CheckPageSwitch(int newPage, bool loggedIn, const QString& menuDB)
{
    // Login is tested first: page 7 with neither a login nor a menu database answers NeedLogin.
    if ((newPage == PageSQL || newPage == PageIDMenu) && !loggedIn)
        return PageGuard::NeedLogin;
    if (newPage == PageIDMenu && menuDB.isEmpty())
        return PageGuard::NeedMenuDB;
    return PageGuard::Allow;
}

QString PageGuardText(PageGuard guard)
{
    switch (guard) {
    case PageGuard::NeedLogin:
        return QStringLiteral("請先與分店連線..");
    case PageGuard::NeedMenuDB:
        return QStringLiteral("客戶端的TCPSRV無法連到MENU資料庫");
    case PageGuard::Allow:
        break;
    }
    return QString();
}

QString BackOfficeLinkText(BackOfficeLink link)
{
    switch (link) {
    case BackOfficeLink::Ok:
        return QStringLiteral("GAVO連線OK");
    case BackOfficeLink::Failed:
        return QStringLiteral("GAVO未連線");
    case BackOfficeLink::NotSet:
        break;
    }
    return QStringLiteral("未設定GAVO連線");
}

QString VersionTooltip(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    QStringList out;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int n = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        out << QString::number(ok ? n : 0);
    }
    return QStringLiteral("V") + out.join(QLatin1Char('.'));
}

bool IsOfficeConnection(const QString& connText, const QString& netPrefix, const QString& hostWord)
{
    // A marker at the very start does not count: the text always begins
    // with a keyword, never with an address.
    for (const QString& marker : {netPrefix, hostWord}) {
        // An empty marker would be found at position 1 of any non-empty text and make every
        // connection an office one.
        if (marker.isEmpty())
            continue;
        if (connText.indexOf(marker, 1, Qt::CaseInsensitive) >= 1)
            return true;
    }
    return false;
}

bool SelfUpdateWanted(const QString& updateKey)
{
    // Case is levelled but blanks are not trimmed, so "y" counts as yes and " Y" as no.
    const QString v = updateKey.toUpper();
    return v.isEmpty() || v == QLatin1String("Y");
}

QString GavoConnectionString(const QString& server, const QString& login, const QString& password)
{
    // One arg() call fills all three places at once, so a "%3" inside the login stays as typed;
    // chained calls would replace it.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};DATABASE=GAVO;SERVER=%1;PORT=5432;UID=%2;PWD=%3;")
        .arg(server, login, password);
}

QStringList ContractEditors(const QString& setting)
{
    QStringList out;
    // Blank entries are dropped: "pc1, ;PC2" gives PC1 and PC2, and an empty setting gives an
    // empty list.
    for (const QString& name : setting.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString n = name.trimmed().toUpper();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

bool MayEditContract(const QString& wsName, const QStringList& editors)
{
    // The list is searched with case, so it must come upper-cased from ContractEditors. A computer
    // without a name is refused, and an empty list lets nobody edit.
    const QString ws = wsName.trimmed().toUpper();
    return !ws.isEmpty() && editors.contains(ws);
}

const UserSettings::Key kGavoServer = {"TOV", "Settings", "GAVOServer", "localhost"};
const UserSettings::Key kGavoLogin = {"TOV", "Settings", "GAVOLogin", "gavo"};
const UserSettings::Key kContractEditors = {"TOV", "Settings", "ContractEditors", ""};
const char* const kIniOfficeNet = "OfficeNet";
const char* const kIniOfficeHost = "OfficeHost";

QString NotAvailableText()
{
    return QStringLiteral("not available yet");
}

const QList<FormButton>& FormButtons()
{
    // Built at the first call and shared after that. Rows without a fourth value take
    // RowCheck::None.
    static const QList<FormButton> table = {
        {"cmdServInput", "fmServLog.ShowForm", StoreNeed::Nothing, RowCheck::Form},
        {"cmdQryServLog", "fmQryServ.ShowForm", StoreNeed::Nothing, RowCheck::Window},
        {"cmdUpdOrder", "fmQryPM.ShowQryCust", StoreNeed::StoreOrCompany, RowCheck::Window},
        {"cmdOrder", "fmOrder.ShowForm_ADD", StoreNeed::StoreOrCompany, RowCheck::Window},
        {"cmdMC", "fmMCset.ShowForm", StoreNeed::Nothing, RowCheck::Form},
        {"cmdPrintBill", "fmPrintBill.ShowByCust", StoreNeed::StoreRow, RowCheck::Form},
        {"cmdReprintBilll", "fmQueryBill.ShowByCust", StoreNeed::Nothing, RowCheck::Window},
        {"cmdSMS", "fmSMS.ShowSMS", StoreNeed::Nothing},
        {"cmdSMS2", "fmSMS.ShowSMS", StoreNeed::StoreRow, RowCheck::Window},
        {"cmdCustNote", "fmCustNote.ShowForm", StoreNeed::StoreRow, RowCheck::Window},
        {"cmdQryPM", "fmQryPM.ShowForm", StoreNeed::Nothing},
        {"cmdOutPM", "fmPMOut.ShowForm", StoreNeed::Nothing},
        {"cmdProdQry", "fmQryPM2.ShowForm", StoreNeed::Nothing},
        {"cmdSetPrice", "fmSetPrice.ShowForm", StoreNeed::Nothing},
        {"cmdCQuery", "fmQryC.ShowForm", StoreNeed::Nothing},
        {"cmdTestKDU", "fmKDUTest.ShowForm", StoreNeed::Nothing},
        {"cmdSystemCode", "fmID0103.Show", StoreNeed::Nothing},
        {"cmdParam", "fmID0101.Show", StoreNeed::Nothing},
        {"cmdPrintCust", "fmTOV.cmdPrintCust", StoreNeed::Nothing},
        {"cmdExportIP", "fmTOV.cmdExportIP", StoreNeed::Nothing},
    };
    return table;
}

} // namespace MainWindow
