#pragma once
// The per-user settings store: values kept per operator, by application,
// section and key (the back-office connection text, folders, the operator
// name, fonts, check-box states, ...). Every per-user setting of the program
// goes through this facade.
//
// Application, section and key names are compared without regard to case
// ("DUNMERE" and "DUnMere" are one store). The file lives in the user's
// configuration folder and is readable by its owner only, since it holds
// connection texts and codes. Tests point it elsewhere with
// UserSettings::setBaseFolder() or the environment variable
// TOV_USER_SETTINGS_DIR.
#include <QString>
#include <QVariant>

namespace UserSettings {

// The folder holding the store: setBaseFolder() if called with a non-empty
// path, else $TOV_USER_SETTINGS_DIR, else <user config folder>/TOV.
QString baseFolder();
void setBaseFolder(const QString& folder); // "" goes back to the default
QString filePath();                        // the store's file
// A number that changes whenever a setting is written or removed through
// this facade or the store is moved: a reader that keeps a value reads it
// again only when this has changed.
quint64 generation();

QVariant value(const QString& application, const QString& section, const QString& key,
               const QVariant& defaultValue = QVariant());
QString text(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue = QString());
bool setValue(const QString& application, const QString& section, const QString& key,
              const QVariant& value);
bool contains(const QString& application, const QString& section, const QString& key);
void remove(const QString& application, const QString& section, const QString& key);

// A well-known setting: where it lives and its default, declared once.
struct Key {
    const char* application;
    const char* section;
    const char* key;
    const char* defaultValue;
};
QString text(const Key& key);
bool setText(const Key& key, const QString& value);
// The operator's message for a setting an office has not filled in: what
// is missing, the setting's name, and what is therefore not done.
QString MissingText(const Key& key, const QString& what, const QString& notDone);

// The well-known settings.
extern const Key kAccessCode;      // TOV / Settings / AccessCode, "7249"
extern const Key kScramblerKey;    // TOV / Settings / ScramblerKey, the store-user password key
extern const Key kTeamViewerPath;  // TOV / Settings / TeamViewerPath, "/usr/bin/teamviewer"
extern const Key kGAVODB;          // DUNMERE / TOV / GAVODB, the back-office connection text
extern const Key kPartnerTestHost; // TOV / KDUTest / Host, the partner test host first offered ("")
extern const Key kPartnerAppCode;  // TOV / KDUTest / PartnerCode, the partner's code in the app test line, "8053"

} // namespace UserSettings

// The one fixed access code of the office: the remote-desktop password
// offered when a note names none, the code that confirms deleting a store,
// a new store's agent password and the password of the stored back-office
// connection text.
QString AccessCode();
// The key with which store-user passwords are scrambled (Crypt.h).
QString ScramblerKey();
// The remote-desktop program.
QString TeamViewerPath();
// The section a form keeps its per-user values under: the program's name.
QString ProgramSection();
// The handler of the order form and the shipment posting (DUnMere /
// <program name> / UserName): the two forms share it, and it is not the
// operator's name below.
QString HandlerName();
bool SetHandlerName(const QString& name);
// The operator's name (TOV / <program name> / UserName): the recorder of
// customer notes and the name in SMS signatures.
QString OperatorName();
bool SetOperatorName(const QString& name);
