/*
 * Turns edits of the store register into values: where clauses, statement lists, questions, log
 * texts and refusal messages, with no database call of its own. SQL_StoreEdit checks its input
 * itself and answers "" when there is nothing to write, so its result must be tested before it is
 * sent. The rename statements carry no such check; RenameCheck, SQL_CorpExists and
 * SQL_CodeTypeNamed supply the tests to make first. Typed values enter a statement as quoted
 * literals or as numbers. A rename list belongs together, because the same names are held in
 * several tables.
 */
#include "console/RegisterEdits.h"

#include "console/StoreList.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"

#include <QRegularExpression>

namespace RegisterEdits {

namespace {
// Both forms of the search loop over this list, so a column added here is sought by one-term and
// two-term searches alike. It must be a column of custdata, which the two-term subselect reads.
const char* const kSearchCols[] = {"CustName", "CorpName", "IPAddr", "Remark", "Tel1", "Tel2"};

// A searched column holding a pattern, in any letter case.
QString holds(const char* col, const QString& pattern)
{
    return CaselessMatch(QLatin1String(col), QStringLiteral(" Like "), pattern);
}

// The store's number values (list order, key) as the statements write them.
QString numberValue(const QString& text)
{
    // The text becomes a number before it reaches the statement, so a key is compared as a number
    // and not as quoted text.
    return SqlNum(Val(text));
}
}

// ---- store search ------------------------------------------------------------

QString QryCustFilter(const QString& boxText)
{
    const QString text = boxText.trimmed().toUpper();
    // Blank text gives no where clause at all, so the search is not narrowed.
    if (text.isEmpty())
        return QString();
    // The terms keep the blanks next to the bar: they are part of what is sought.
    const QStringList terms = text.split(QLatin1Char('|'));
    const auto pattern = [](const QString& term) { return Quot(QLatin1Char('%') + term + QLatin1Char('%')); };
    if (terms.size() == 1) {
        const QString p = pattern(terms[0]);
        QString s = QStringLiteral("Where ");
        bool first = true;
        for (const char* col : kSearchCols) {
            s += (first ? QStringLiteral(" ") : QStringLiteral("OR ")) + holds(col, p);
            first = false;
        }
        return s;
    }
    // Two terms must both be found, but not in the same column: "north|pos" gives pa '%NORTH%' and
    // pb '%POS%', and a store with NORTH in its name and POS in its remark matches. Empty terms
    // are kept by the split, so "north|" makes pb '%%'.
    const QString pa = pattern(terms[0]);
    const QString pb = pattern(terms[1]);
    const auto anyOf = [](const QString& p) {
        QString s;
        bool first = true;
        for (const char* col : kSearchCols) {
            s += (first ? QStringLiteral(" ") : QStringLiteral(" OR ")) + holds(col, p);
            first = false;
        }
        return s;
    };
    // The brackets around the OR chain are needed because AND binds tighter; without them the
    // second condition would apply to the last column alone. The outer statement must offer an rno
    // column for the subselect to be compared with.
    return QStringLiteral(" where ") + QStringLiteral(" (") + anyOf(pb) + QStringLiteral(" ) and  ")
         + QStringLiteral(" rno in (  ") + QStringLiteral(" select rno from custdata where ") + anyOf(pa)
         + QStringLiteral(" ) ");
}

// ---- business-number lookup ------------------------------------------------------

bool IsBNo(const QString& text)
{
    // Nothing is trimmed here, so a number with a blank before it is not taken as a business
    // number.
    static const QRegularExpression eight(QStringLiteral("^[0-9]{8}$"));
    return eight.match(text).hasMatch();
}

// A customer matches by either of its two numbers. The number is compared as text, which keeps
// leading zeros: "00123456" stays eight characters long.
QString SQL_FindByBNo(const QString& number)
{
    return QStringLiteral("select * from cust ") + QStringLiteral(" where bno1 = ") + Quot(number)
         + QStringLiteral(" or bno2 = ") + Quot(number) + QStringLiteral(" order by custno ");
}

// Starts with its own where, so it goes after a select that has none yet.
QString CustNoFilter(const QString& custNo)
{
    return QStringLiteral(" where custno = ") + Quot(custNo);
}

// ---- store grid edits ------------------------------------------------------------

EditKind StoreEditKind(int col)
{
    using namespace StoreList;
    // Must agree with StoreEditColumn: a column classed as Number, Date or Text here needs a name
    // there, or SQL_StoreEdit would build a set clause without a column.
    switch (col) {
    case ColCorpName: return EditKind::CorpRename;
    case ColCustName: return EditKind::CustRename;
    case ColListNo: return EditKind::Number;
    case ColMCDateE: return EditKind::Date;
    case ColIPAddr: case ColTel1: case ColContact: case ColMCAmt: case ColCustNo: case ColEMail:
    case ColAP7CID: case ColADSL: case ColRemark: case ColPWD: case ColVNCPWD:
        return EditKind::Text;
    default:
        return EditKind::None;
    }
}

// The two rename columns have no entry because their names live in several tables;
// SQL_UpdateCorpName and SQL_UpdateCustName write those.
QString StoreEditColumn(int col)
{
    using namespace StoreList;
    switch (col) {
    case ColListNo: return QStringLiteral("ListNo");
    case ColIPAddr: return QStringLiteral("IPAddr");
    case ColTel1: return QStringLiteral("TEL1");
    case ColContact: return QStringLiteral("Contact");
    case ColMCDateE: return QStringLiteral("MCDateE");
    case ColMCAmt: return QStringLiteral("MCAmt");
    case ColCustNo: return QStringLiteral("CustNo");
    case ColEMail: return QStringLiteral("EMail");
    case ColAP7CID: return QStringLiteral("AP7CID");
    case ColADSL: return QStringLiteral("ADSL");
    case ColRemark: return QStringLiteral("Remark");
    case ColPWD: return QStringLiteral("PWD");
    case ColVNCPWD: return QStringLiteral("VNCPWD");
    default: return QString();
    }
}

QString RowFilter(const QString& rnoText)
{
    return QStringLiteral(" Where RNO = ") + numberValue(rnoText);
}

QString SQL_StoreEdit(int col, const QString& newText, const QString& rnoText, const Dialect& dialect)
{
    // Built before the kind is known. For a column without a name the head is malformed, but the
    // switch below then returns "" and never uses it.
    const QString head = QStringLiteral("Update CustData set ") + StoreEditColumn(col) + QStringLiteral(" = ");
    switch (StoreEditKind(col)) {
    case EditKind::Number: {
        // ListNoRefusal passes a text when ListNoOf finds a value for it, so value_or(0) below
        // does not turn a refused text into a stored 0.
        if (!ListNoRefusal(newText).isEmpty())
            return QString();
        return head + QString::number(ListNoOf(newText).value_or(0)) + RowFilter(rnoText);
    }
    case EditKind::Date: {
        const QString lit = QuotDate(newText, dialect);
        // QuotDate answers NULL for a text it cannot read as a date. Stopping here keeps the
        // stored date, which would otherwise be wiped by a typing error.
        if (lit == QLatin1String("NULL"))
            return QString();
        return head + lit + RowFilter(rnoText);
    }
    case EditKind::Text:
        return head + Quot(newText) + RowFilter(rnoText);
    default:
        return QString();
    }
}

QString RenameQuestion(const QString& oldName, const QString& newName)
{
    return QStringLiteral("確定要把:") + oldName + QStringLiteral("\r\n") + QStringLiteral("改為:") + newName;
}

// A returned row means the name is taken; distinct folds a company's many stores together.
QString SQL_CorpExists(const QString& corpName)
{
    return QStringLiteral("Select distinct CorpName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corpName);
}

QStringList SQL_CorpExistsHeld(const QString& corpName, const Dialect& dialect)
{
    // The order matters: a check made before the lock would leave a gap for another console to add
    // the name. Both statements need the rename's own transaction, as PostgreSQL holds a table
    // lock until the transaction ends.
    if (dialect.dbType == QLatin1String("PG_SQL"))
        return {QStringLiteral("Lock Table CustData In Share Row Exclusive Mode"), SQL_CorpExists(corpName)};
    // One statement is enough here, because the hints take the lock while the select reads, and
    // HoldLock keeps it to the end of the transaction.
    if (dialect.dbType == QLatin1String("MS_SQL"))
        return {QStringLiteral("Select distinct CorpName From CustData With (UpdLock, TabLock, HoldLock) ")
                + QStringLiteral(" Where CorpName = ") + Quot(corpName)};
    // Any other database type gets the plain check, with no lock requested.
    return {SQL_CorpExists(corpName)};
}

// A returned row means the name must be refused. The comparison is the one notSystemCode makes,
// and the two should stay alike, or a name accepted here could have its prices skipped by a later
// rename.
QString SQL_CodeTypeNamed(const QString& corpName)
{
    return QStringLiteral("Select CodeType From xxCODETYPE Where UPPER(CodeType) = UPPER(") + QuotName(corpName)
        + QStringLiteral(")");
}

QString CodeTypeNameMsg(const QString& corpName)
{
    return QStringLiteral("客戶名稱(") + TrimName(corpName) + QStringLiteral(")與系統代碼類別相同,請使用其他名稱");
}

// ---- renames across tables -----------------------------------------------------

QStringList RenameTables()
{
    // CustData has to stay first, since the result of the first statement shows whether the store
    // was found. A table added here joins both renames and therefore needs a CorpName and a
    // CustName column.
    return {QStringLiteral("CustData"), QStringLiteral("WSINFO"), QStringLiteral("PM_H"), QStringLiteral("PM_I"),
            QStringLiteral("ServiceLog"), QStringLiteral("CustNote"), QStringLiteral("Bill")};
}

namespace {
// A special price is an xxCODE row whose code type is the company's name.
// The code types of the system's own codes (the code-type list) are never
// a company's, whatever a company is called. The name goes in as a literal:
// SQL Server refuses to compare two columns of different collations.
QString notSystemCode(const QString& corpLiteral)
{
    // The literal arrives already quoted and is pasted as it is. The condition does not depend on
    // the row being updated: when the old name is a system code type, the whole price update
    // changes nothing. It begins with And, so a where clause must precede it.
    return QStringLiteral(" And Not Exists (Select CodeType From xxCODETYPE Where UPPER(CodeType) = UPPER(")
        + corpLiteral + QStringLiteral("))");
}
}

// An empty store and a store of blanks are different cases. Empty means the whole company: seven
// tables, the company's prices and MQRight, nine statements in all. Store "S1" also gives nine,
// each narrowed to that store. A store of blanks gives eight, as its price statement is left out.
QStringList SQL_UpdateCorpName(const QString& oldCorp, const QString& newCorp, const QString& store)
{
    const QString oldName = QuotName(oldCorp);
    QString filter = QStringLiteral(" Where CorpName = ") + oldName;
    if (!store.isEmpty())
        filter += QStringLiteral(" And CustName = ") + QuotName(store);
    QStringList out;
    for (const QString& table : RenameTables())
        out << QStringLiteral("Update ") + table + QStringLiteral(" Set CorpName = ") + QuotName(newCorp) + filter;
    // A store moved to another company takes its own prices; the company's
    // stay with the company. A store without a name would take those.
    if (store.isEmpty())
        out << QStringLiteral("Update xxCODE Set CodeType = ") + QuotName(newCorp)
                + QStringLiteral(" Where CodeType = ") + oldName + notSystemCode(oldName);
    else if (!TrimName(store).isEmpty())
        out << QStringLiteral("Update xxCODE Set CodeType = ") + QuotName(newCorp)
                + QStringLiteral(" Where CodeType = ") + oldName + QStringLiteral(" And Remark = ") + QuotName(store)
                + notSystemCode(oldName);
    // Kept out of RenameTables because it comes after the prices; it uses the same filter on the
    // old names.
    out << QStringLiteral("Update MQRight Set CorpName = ") + QuotName(newCorp) + filter;
    return out;
}

// Both names are in the filter, so a store of the same name under another company keeps its name.
// The list has nine statements, or eight when the old store name is blank and the prices are left
// alone.
QStringList SQL_UpdateCustName(const QString& oldCust, const QString& newCust, const QString& corp)
{
    const QString filter = QStringLiteral(" Where CorpName = ") + QuotName(corp) + QStringLiteral(" And CustName = ")
        + QuotName(oldCust);
    QStringList out;
    for (const QString& table : RenameTables()) {
        // The bills' statement has always been written in lower case.
        const QString name = table == QLatin1String("Bill") ? QStringLiteral("bill") : table;
        out << QStringLiteral("Update ") + name + QStringLiteral(" Set CustName = ") + QuotName(newCust) + filter;
    }
    // A store without a name would take the company-wide prices (Remark
    // empty) as its own.
    const QString corpName = QuotName(corp);
    if (!TrimName(oldCust).isEmpty())
        out << QStringLiteral("Update xxCODE Set Remark = ") + QuotName(newCust) + QStringLiteral(" Where CodeType = ")
                + corpName + QStringLiteral(" And Remark = ") + QuotName(oldCust) + notSystemCode(corpName);
    out << QStringLiteral("Update MQRight Set CustName = ") + QuotName(newCust) + filter;
    return out;
}

QString CorpRenameLog(const QString& oldCorp, const QString& newCorp, const QString& store)
{
    // The store part appears only for a single store's move, so a log line without it records a
    // rename of the whole company.
    QString s = oldCorp + QStringLiteral("改為->") + newCorp;
    if (!store.isEmpty())
        s += QStringLiteral(", 店別:") + store;
    return s;
}

QString CustRenameLog(const QString& corp, const QString& oldCust, const QString& newCust)
{
    return corp + QStringLiteral(".") + oldCust + QStringLiteral("改為->") + newCust;
}

// ---- delete store -----------------------------------------------------------------

QString DeleteStoreQuestion(const QString& corp, const QString& store)
{
    return QStringLiteral("你確定要刪除客戶(") + corp + QStringLiteral("-") + store + QStringLiteral(")嗎？");
}

QString DeleteStoreLog(const QString& corp, const QString& store)
{
    return QStringLiteral("刪除客戶:") + corp + QStringLiteral(".") + store;
}

// ---- warranty remark ---------------------------------------------------------------

std::optional<qint64> WarrantyKey(const QString& rnoText)
{
    // Eighteen digits always fit a qint64, whose largest value has nineteen, so toLongLong below
    // cannot overflow. A sign, a decimal point or an empty cell gives no key; " 007 " gives 7.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = rnoText.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

QString SQL_WarrantySelect(qint64 rno)
{
    return QStringLiteral("Select warrantyrmk from custdata where rno = ") + QString::number(rno);
}

QString SQL_WarrantyUpdate(const QString& remark, qint64 rno)
{
    return QStringLiteral("update custdata set warrantyrmk  = ") + Quot(remark) + QStringLiteral(" where rno =  ")
         + QString::number(rno);
}

// The two empty-looking results differ: nullopt means leave the stored remark alone, while a
// present but empty string means clear it through SQL_WarrantyUpdate.
std::optional<QString> NewWarranty(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Compared after trimming and by exact case, so " XXX " clears the remark while "xxx" is
    // stored as text.
    if (t == QLatin1String("XXX"))
        return QString();
    return t;
}

// ---- add store ----------------------------------------------------------------------

QString AddStoreCheck(const QString& corp, const QString& store)
{
    // A name of blanks would make a nameless store: the name as written counts.
    if (TrimName(corp).isEmpty())
        return QStringLiteral("客戶名稱必需輸入");
    // The company is tested first, so when both names are blank the operator is told about the
    // company.
    if (TrimName(store).isEmpty())
        return QStringLiteral("分店名稱必需輸入");
    return QString();
}

QString RenameCheck(bool company, const QString& newName)
{
    if (!TrimName(newName).isEmpty())
        return QString();
    return company ? QStringLiteral("客戶名稱必需輸入") : QStringLiteral("分店名稱必需輸入");
}

// Looks for the pair of names, so a store name already used by another company does not count as
// taken.
QString SQL_StoreExists(const QString& corp, const QString& store)
{
    return QStringLiteral("Select * from CustData") + QStringLiteral(" Where CorpName = ") + QuotName(corp)
        + QStringLiteral("   And CustName = ") + QuotName(store);
}

bool ListNoAccepted(const QString& text)
{
    // Takes "12", "-3.", ".5" and "1d3", the D being an exponent letter like E. Refuses ".",
    // "1,000" and blanks alone, since a digit is required. Without the Unicode option \d matches
    // 0-9 only, which keeps full-width digits out.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
    return text.isEmpty() || number.match(text).hasMatch();
}

QString ListNoRefusal(const QString& text)
{
    if (!ListNoAccepted(text))
        return QStringLiteral("序號只能為數字");
    // Tests whether ListNoOf has a value, not whether that value is non-zero, so a list order of 0
    // counts as valid.
    return ListNoOf(text) ? QString() : ListNoRangeMsg();
}

QString AddStoreLine(const NewStoreLine& l)
{
    // The fields are read by position: the first is empty, the sixth is a fixed "0" and the key
    // comes last. Their order must stay, and a field must hold no TAB, which would shift those
    // after it.
    return QStringList{QString(), l.listNo, l.corp, l.store, l.ip, QStringLiteral("0"), l.tel1, l.tel2, l.contact,
                       l.hub, l.adsl, l.remark, l.pwd, l.vncPwd, QString::number(l.rno)}
        .join(QLatin1Char('\t'));
}

} // namespace RegisterEdits
