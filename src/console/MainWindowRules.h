#pragma once
// The main window's rules as plain values: the page captions and grid
// layouts set at start-up, the page-switch guard, the back-office link
// texts, the exit's self-update trigger and the settings the office keeps
// for this window. No widgets here, so the rules are tested without a screen.
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

#include "core/UserSettings.h"

namespace MainWindow {

// Pages of tabPage, in the order the page switch numbers them.
enum Page { PageConnect = 0, PageSQL = 1, PageUpload = 2, PageBatch = 3, PageOther = 4,
            PageHelp = 5, PageLog = 6, PageIDMenu = 7, PageSettings = 8, PageCount = 9 };
QString TabCaptions(); // "連線|資料庫維護|..."

// ---- grid layouts (format strings and widths in twips) -------------------
extern const char* const kFgCorpFormat;
extern const char* const kFgIPFormat;
extern const int kFgIPWidths[19];
extern const char* const kFgCustListFormat;
extern const char* const kFgMacroFormat;

// ---- page switch ------------------------------------------------------------
enum class PageGuard {
    Allow,       // the page may open
    NeedLogin,   // pages 1 and 7 need a store logged in ("請先與分店連線..")
    NeedMenuDB,  // page 7 needs the agent's main-menu database
};
// loggedIn: the green lamp shpGo is visible; menuDB: mvMenuDB.
PageGuard CheckPageSwitch(int newPage, bool loggedIn, const QString& menuDB);
// The status-line text of a refusal ("" for Allow).
QString PageGuardText(PageGuard guard);

// ---- start-up ---------------------------------------------------------------
// The back-office link test's three outcomes, as lblStatus shows them.
enum class BackOfficeLink { NotSet, Ok, Failed };
QString BackOfficeLinkText(BackOfficeLink link);
// "V<major>.<minor>.<revision>" of a version text such as "1.2.3".
QString VersionTooltip(const QString& version);

// ---- exit -------------------------------------------------------------------
// True when the central connection text holds one of the office markers
// (compared without case) at its second character or later; empty markers
// never match.
bool IsOfficeConnection(const QString& connText, const QString& netPrefix, const QString& hostWord);
// The settings file's Update key: empty counts as "Y".
bool SelfUpdateWanted(const QString& updateKey);

// ---- the settings page's back-office link ---------------------------------------
// The fixed ODBC text of the back-office database, from its server, login
// and password.
QString GavoConnectionString(const QString& server, const QString& login, const QString& password);

// ---- the contract column ----------------------------------------------------
// The office computers that may edit the contract remark (column 7), from
// their comma- or semicolon-separated setting; compared upper-cased.
QStringList ContractEditors(const QString& setting);
bool MayEditContract(const QString& wsName, const QStringList& editors);

// Per-user settings of the main window that are site values.
extern const UserSettings::Key kGavoServer;      // TOV / Settings / GAVOServer
extern const UserSettings::Key kGavoLogin;       // TOV / Settings / GAVOLogin
extern const UserSettings::Key kContractEditors; // TOV / Settings / ContractEditors
// Settings-file keys (section PARAM) of the office markers.
extern const char* const kIniOfficeNet;          // "OfficeNet"
extern const char* const kIniOfficeHost;         // "OfficeHost"

// The status-line text of a button whose feature is not in this program yet.
QString NotAvailableText();

// ---- the buttons that open feature forms ---------------------------------------
// What a button needs before it asks for its form.
enum class StoreNeed {
    Nothing,        // opens anyway; company and store are empty without a store row
    StoreRow,       // nothing happens without a store row
    StoreOrCompany, // without a store row: the selected company and an empty store
};
// Who makes sure that the store a stale store row hands on is the store it
// names. A row read before another console swapped two stores' names, or
// deleted the store and filed another under its names, names a store its
// key no longer has.
enum class RowCheck {
    // The form takes nothing of the store.
    None,
    // The form finds the store by the names: the window refuses such a row first.
    Window,
    // The row's store is read by its key and names on the way, with a word of
    // its own (the form's, or the contract hand-off's "Error???" per row).
    Form,
};
struct FormButton {
    const char* button;  // the control's name
    const char* opener;  // the form operation registered with FormOpeners
    StoreNeed need;
    RowCheck check = RowCheck::None;
};
// The one table from a button (strip, page 0, page 4, status band) to the
// opener it calls with the selected store.
const QList<FormButton>& FormButtons();

} // namespace MainWindow
