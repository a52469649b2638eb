#pragma once
// The register's maintenance as values: the search filters, the
// business-number lookup, the store grid's one-column updates, the renames
// across the store tables, the store deletion's texts, the warranty remark
// and the new store's checks and grid line. Every statement text the
// register maintenance sends is built here.
#include <QString>
#include <QStringList>
#include <optional>

struct Dialect;

namespace RegisterEdits {

// ---- store search ------------------------------------------------------------
// The where clause of the store search for the box's text (trimmed, upper
// case, "|" between two terms; a third term and on are ignored), matched
// against the upper-cased columns so that every database ignores case; ""
// when the text is blank.
QString QryCustFilter(const QString& boxText);

// ---- business-number lookup ------------------------------------------------------
// Exactly eight characters, each a digit 0-9.
bool IsBNo(const QString& text);
QString SQL_FindByBNo(const QString& number);
// The store grid's filter for one back-office customer number.
QString CustNoFilter(const QString& custNo);

// ---- store grid edits ------------------------------------------------------------
enum class EditKind {
    None,        // columns 15 to 18: nothing is written
    CorpRename,  // column 0
    CustRename,  // column 2
    Number,      // column 1
    Date,        // column 6
    Text,        // columns 3 to 5 and 7 to 14
};
EditKind StoreEditKind(int col);
// The CustData column an in-place edit of the store grid writes; "" for none.
QString StoreEditColumn(int col);
// " Where RNO = " and the number value of the key cell.
QString RowFilter(const QString& rnoText);
// The UPDATE of one edited cell; "" when nothing is written (the rename
// columns, columns 15 to 18, a date column whose text is no date, and a
// list order ListNoRefusal refuses). The list order is written as the
// whole number ListNoOf makes of the text.
QString SQL_StoreEdit(int col, const QString& newText, const QString& rnoText, const Dialect& dialect);
// The second question of a rename: "確定要把:" old CR LF "改為:" new.
QString RenameQuestion(const QString& oldName, const QString& newName);
// The company grid's duplicate check.
QString SQL_CorpExists(const QString& corpName);
// The same check as the first step of the rename's transaction, the register
// kept from new stores until the rename ends (PostgreSQL locks the table in a
// mode that lets the forms' holds in and another rename wait; SQL Server
// keeps an update lock on it), so no company another console makes under
// the name meanwhile takes the rows the rename brings. A row of the last
// statement says the name is taken.
QStringList SQL_CorpExistsHeld(const QString& corpName, const Dialect& dialect);
// A company may not be named as a code type of the system's own codes (the
// code-type list, in any letters): a special price is a code row whose code
// type is the company's name, so such a company's prices would join that
// code list. The check's statement and the message that refuses the name.
QString SQL_CodeTypeNamed(const QString& corpName);
QString CodeTypeNameMsg(const QString& corpName);

// ---- renames across tables -----------------------------------------------------
// The seven tables, in the order the renames update them.
QStringList RenameTables();
// One statement per table, in that order, then the special prices (xxCODE)
// and the MQ accounts' stores (MQRight), which hold the names too. The
// first statement (CustData) tells whether the store is there under the
// old names. store "" renames the company for all of its stores, with its
// company-wide prices; a store moved to another company takes only its own
// prices along.
QStringList SQL_UpdateCorpName(const QString& oldCorp, const QString& newCorp, const QString& store);
QStringList SQL_UpdateCustName(const QString& oldCust, const QString& newCust, const QString& corp);
QString CorpRenameLog(const QString& oldCorp, const QString& newCorp, const QString& store);
QString CustRenameLog(const QString& corp, const QString& oldCust, const QString& newCust);

// ---- delete store -----------------------------------------------------------------
QString DeleteStoreQuestion(const QString& corp, const QString& store);
QString DeleteStoreLog(const QString& corp, const QString& store);

// ---- warranty remark ---------------------------------------------------------------
// The key cell read as a whole number (blanks around allowed); nothing when
// it is not one.
std::optional<qint64> WarrantyKey(const QString& rnoText);
QString SQL_WarrantySelect(qint64 rno);
QString SQL_WarrantyUpdate(const QString& remark, qint64 rno);
// The remark to store for what was typed: nothing for a blank input, ""
// for "XXX", else the trimmed text.
std::optional<QString> NewWarranty(const QString& typed);

// ---- add store ----------------------------------------------------------------------
// The required-name check of the add-store dialog: the message, "" when both
// names hold more than blanks.
QString AddStoreCheck(const QString& corp, const QString& store);
// A rename's refusal of a new name that is no name (empty, or blanks only):
// the company's or the store's message of AddStoreCheck; "" for a name.
QString RenameCheck(bool company, const QString& newName);
QString SQL_StoreExists(const QString& corp, const QString& store);
// A 序號 text the dialog accepts: empty, or a number.
bool ListNoAccepted(const QString& text);
// What every writer of the list order (新增客戶's 序號, the store grid's
// 排序) says of a typed text: "" when it takes it, "序號只能為數字" when it
// is no number (letters, full-width digits, a number with text after it),
// ListNoRangeMsg when the column cannot hold it.
QString ListNoRefusal(const QString& text);
struct NewStoreLine {
    QString listNo, corp, store, ip, tel1, tel2, contact, hub, adsl, remark, pwd, vncPwd;
    qint64 rno = 0;
};
// The fifteen TAB-joined fields the dialog hands back.
QString AddStoreLine(const NewStoreLine& l);

} // namespace RegisterEdits
