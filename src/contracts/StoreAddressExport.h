#pragma once
// The store address export of the report page's panel "轉出IP.TXT ( For
// QJ62SQ)": one company's stores with their agent addresses and passwords
// written to IP.txt in a chosen folder, for the separate SQL tool that reads
// exactly this layout (code page 950, CR LF, no quoting).
//
// The file holds the agents' passwords in clear because the tool needs them
// so: it is made readable by its owner only, and its content is never logged
// or shown.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class ElasticPanel;
class QLineEdit;
class QWidget;

namespace StoreAddressExport {

QString companyListSql();
QString storesSql(const QString& corpName);
// The folder and "IP.txt", joined by one separator.
QString filePath(const QString& folder);
// The header line and one line per store (name, address, password), each
// ended by CR LF, in code page 950.
QByteArray fileBytes(const QList<QStringList>& stores);
// The stores whose line code page 950 cannot carry (堃峯店 would become
// "??店", a store the tool then never finds): each store's name with the
// fields that do not fit ("店名", "IP Address", "密碼"), never their values
// but the name's. Empty when every line fits.
QStringList unwritable(const QList<QStringList>& stores);

enum class Outcome { Written, NoCompany, NoFolder, FolderMissing, Declined, NoData, Failed };
// The status line's text of an outcome ("" for those that say nothing).
QString message(Outcome outcome);

// The export's steps: the checks, the question before an existing file is
// replaced, the stores, and the file written whole or not at all (an old
// file stays as it was until the new one is complete). Stores the file's
// code page cannot carry are named to the clerk, and nothing is written.
// folder is trimmed.
Outcome exportStores(DbConnection& conn, const QString& folder, const QString& corpName);

// The panel's handlers on its boxes; messages go to status with a flash.
void cmdExportIP_Click(DbConnection& conn, QLineEdit* txtExportDir, QLineEdit* txtCorpName, ElasticPanel* status);
void txtCorpName_DblClick(QLineEdit* txtCorpName);
void txtExportDir_DblClick(QWidget* owner, QLineEdit* txtExportDir);

} // namespace StoreAddressExport
