#pragma once
// The register's maintenance on the central database, without widgets:
// the in-place edits of the store and company grids (with their questions
// through the UI seam), the renames across the seven store tables, the
// business-number lookup in the back office, the store deletion and the
// warranty remark. Statement texts come from RegisterEdits. The
// application log goes to gConn, as WriteAPLog always writes; callers pass
// gConn as the connection.
#include "records/RecordSql.h"

#include <QString>
#include <optional>

class DbConnection;
class GridModel;

namespace StoreEdits {

// What an in-place edit ends in: accepted or refused, and a message for
// the window's message panel ("" for none).
struct EditOutcome {
    bool accepted = true;
    QString panelMsg;
    bool reloadStores = false; // company grid: the store grid shows the renamed company
    // Refused, and the cell's editor keeps the text typed for the clerk to
    // mend or take elsewhere (a list order that is no number, or one the
    // column cannot hold; a rename whose store or company no longer has the
    // names the grid read); other refusals show the cell's value again.
    bool keepTyped = false;
};

// The store grid's edit of cell (row, col) to text. text comes back
// trimmed: the text the cell takes when the edit is accepted (of a list
// order, the whole number the table holds).
EditOutcome StoreGridEdit(DbConnection& conn, const GridModel& fgIP, int row, int col, QString& text);
// The company grid's edit of a company cell (its text before the edit) to
// text. text comes back as the tables hold the name: upper case after a
// rename, the cell's text when only the letter case differs.
EditOutcome CorpGridEdit(DbConnection& conn, const QString& cellText, QString& text);

// What a rename came to. NotFound: the store the grid read (its key, where
// given, with the old names) no longer has those names, or no company has
// the old name (another console renamed or deleted it since the grid was
// read, perhaps giving the names to another store), so nothing changed and
// nothing was logged. NamesTaken: another
// store holds the new names (another console got there first since the
// check), so nothing changed and nothing was logged. Failed: reported, and
// no table changed.
enum class Rename { Done, NotFound, NamesTaken, Failed };
// The message panel's text when the old names are gone: the store-gone
// message every form says (RefusalText).
QString RenameNotFoundMsg();
// Whether a company name is that of a system code type (RegisterEdits::
// SQL_CodeTypeNamed); nothing when the read failed (reported under tag).
std::optional<bool> IsCodeTypeName(DbConnection& conn, const QString& corpName, const QString& tag);
// Renames a company in the store tables (the seven, the special prices and
// the MQ accounts' stores), for one store or (store "") for all of them, in
// one transaction on conn; logged once committed. A whole company is
// renamed only to a name no company has, looked for in that transaction
// (NamesTaken otherwise). The transaction then holds what is renamed: the
// company under its old name, or the store under its names and, with rno >
// 0, by its key (HoldStoreToWrite).
Rename UpdateCorpName(DbConnection& conn, const QString& oldCorp, const QString& newCorp, const QString& store,
                      qint64 rno = 0);
// Renames one store in the same tables, in one transaction on a
// connection of its own opened from GCNT of the settings file, that first
// holds the store under its names and, with rno > 0, by its key.
Rename UpdateCustName(const QString& oldCust, const QString& newCust, const QString& corp, const QString& iniFile,
                      qint64 rno = 0);

// The business-number lookup: either a message for the operator or the
// store grid's filter.
struct BNoLookup {
    QString message;
    QString filter;
    bool failed = false; // the back-office query failed (reported)
};
BNoLookup FindByBNo(const QString& gavoConnText, const QString& boxText);

// What a read or a write of the store's own register row (found by the
// key the grid read) came to (records' RowOutcome, whose WriteByKey every
// write of the store's own row by its key goes through: the store grid's
// cells, 注意事項). Gone: the register no longer holds that store
// (another console deleted it since the grid was read, perhaps filing
// another store under its names), or no longer under the names the row
// shows where those count: nothing was read or written, and the clerk is
// told RenameNotFoundMsg. Failed: reported.
using ::RowOutcome;

// Deletes the store the row shows, the one the clerk was asked about: in a
// transaction of its own on gConn that first holds the store by the row's
// key under those names (HoldStoreToWrite), then deletes it by its key and,
// once committed, logs it. Gone: that store no longer has those names, and
// nothing is deleted or logged. Failed: nothing deleted (a database failure
// reported), and no log.
RowOutcome DeleteStore(const QString& corp, const QString& store, const QString& rnoText);

// The store's warranty remark ("" for none or Null), read by its key once
// the store of that key is found under the names the row shows (another
// store may carry them since, or none).
RowOutcome ReadWarranty(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, QString* remark);
RowOutcome WriteWarranty(DbConnection& conn, const QString& remark, qint64 rno);

} // namespace StoreEdits
