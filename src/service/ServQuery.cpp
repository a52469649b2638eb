/*
 * Turns the filter values into one statement over the service log, loads the list with it and then
 * fills in each row's installation date and salesperson. run starts the work and hands the loaded
 * list to completeRows, which reduces the rows to distinct stores, has the answers fetched in
 * chunked IN statements and spreads them back over the rows. The salesperson takes two steps: the
 * register row gives the store's customer number, and the back office gives the name for that
 * number. StoreKey ties the answers to the stores, so its comparison and its hash must agree.
 */
#include "service/ServQuery.h"

#include "app/Globals.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/VbColor.h"

#include <QDateTime>
#include <QSet>
#include <memory>

namespace ServQuery {

namespace {

const char* const kQryTag = "fmQryServ_cmdQry_Click";

// Only blanks are trimmed, so a box holding a single tab still counts as filled and adds its
// condition.
bool filled(const QString& box)
{
    return !trimBlanks(box).isEmpty();
}

// " a , b , c" of the literals, for an IN list.
QString literals(const QStringList& values)
{
    // An empty list would end up as "in ()", which is not valid SQL; the chunk loops avoid it
    // because each chunk they cut holds at least one entry.
    QString out;
    for (const QString& v : values) {
        if (!out.isEmpty())
            out += QStringLiteral(" , ");
        AppendQuotText(out, v);
    }
    return out;
}

// The distinct companies and stores of a chunk, for the two IN lists.
void namesOf(const QList<StoreKey>& stores, qsizetype from, qsizetype to, QStringList& corps, QStringList& custs)
{
    QSet<QString> seenCorp, seenCust;
    for (qsizetype i = from; i < to; ++i) {
        const StoreKey& k = stores.at(i);
        if (!seenCorp.contains(k.corpName)) {
            seenCorp.insert(k.corpName);
            corps << k.corpName;
        }
        if (!seenCust.contains(k.custName)) {
            seenCust.insert(k.custName);
            custs << k.custName;
        }
    }
}

// Cuts the stores into statements of at most chunk stores, so 450 stores at 200 give 200, 200 and
// 50. The two IN lists are independent: asking for A/1 and B/2 also finds A/2 and B/1, which is
// why the fetch functions check each row against the stores they want.
QStringList storeChunks(const QList<StoreKey>& stores, int chunk, const QString& head, const QString& tail)
{
    QStringList out;
    // With 0 the loop below would never advance.
    if (chunk < 1)
        chunk = 1;
    for (qsizetype i = 0; i < stores.size(); i += chunk) {
        QStringList corps, custs;
        namesOf(stores, i, qMin(i + chunk, stores.size()), corps, custs);
        out << head + QStringLiteral(" CorpName in (") + literals(corps) + QStringLiteral(") and CustName in (")
                + literals(custs) + QStringLiteral(")") + tail;
    }
    return out;
}

// A stored name as a per-store literal compares it: the literal is
// trimmed, the stored value is not.
StoreKey keyOfRow(const RecordSet& rs)
{
    // Relies on CorpName and CustName being the first two columns, as installDateSql and
    // registerSql select them.
    return StoreKey{rs.text(0), rs.text(1)};
}

} // namespace

namespace {
QStringView blanksTrimmed(QStringView text)
{
    // A text of blanks only ends with b equal to e, so the second loop stops at once and the view
    // is empty. For two blanks, "AB" and one blank, b is 2 and e is 4.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.sliced(b, e - b);
}

// A store as a row names it, read in place (valid while the rows' texts stay).
struct StoreView {
    QStringView corpName;
    QStringView custName;
    friend bool operator==(const StoreView& a, const StoreView& b)
    {
        return a.corpName == b.corpName && a.custName == b.custName;
    }
};
size_t qHash(const StoreView& k, size_t seed = 0)
{
    // The factor keeps the two parts apart: with a plain exclusive or, each store named like its
    // company would hash to 0, and swapped names would collide.
    return ::qHash(k.corpName, seed) ^ (::qHash(k.custName, seed) * 31u);
}
}

QString trimBlanks(const QString& text)
{
    const QStringView t = blanksTrimmed(text);
    return t.size() == text.size() ? text : t.toString();
}

QString condition(const Filter& f, const QDate& today, const Dialect& d)
{
    // Wildcards go on before the literal trims the whole, so blanks typed
    // inside a pattern stay in it. Typed values match in any letter case.
    QString w = QStringLiteral(" where substring(CorpName,1, 1) <> '1' ");
    // The first test is present in every statement, so each later piece can simply begin with And,
    // whichever filters are filled.
    if (filled(f.corpName))
        w += QStringLiteral(" And ")
            + CaselessMatch(QStringLiteral("CorpName"), QStringLiteral(" like  "), Quot(f.corpName + QLatin1Char('%')),
                            d);
    if (filled(f.custName))
        w += QStringLiteral(" And CustName = ") + QuotName(f.custName);
    if (filled(f.text)) {
        const QString pattern = Quot(QLatin1Char('%') + f.text + QLatin1Char('%'));
        w += QStringLiteral(" And  ( ")
            + CaselessMatch(QStringLiteral("s.ProcessRmk"), QStringLiteral(" like "), pattern, d)
            + QStringLiteral(" or ")
            + CaselessMatch(QStringLiteral("s.FollowRmk"), QStringLiteral(" like "), pattern, d) + QStringLiteral(")");
    }
    if (filled(f.apid))
        w += QStringLiteral(" And ") + CaselessMatch(QStringLiteral("APID"), QStringLiteral(" = "), Quot(f.apid), d);
    // Added even for an empty box: the pattern is then the wildcard alone, which matches every
    // ServType except null.
    w += QStringLiteral(" And ")
        + CaselessMatch(QStringLiteral("ServType"), QStringLiteral(" Like "), Quot(f.servType + QLatin1Char('%')), d);
    // A log stores the first two characters of the picked kind's
    // description, while the box shows all of it.
    if (filled(f.processTypeD))
        w += QStringLiteral(" And ")
            + CaselessMatch(QStringLiteral("ProcessType"), QStringLiteral(" = "),
                            Quot(trimBlanks(f.processTypeD).left(2)), d);
    if (filled(f.user))
        w += QStringLiteral(" And ( ")
            + CaselessMatch(QStringLiteral("UserID"), QStringLiteral(" like "),
                            Quot(QLatin1Char('%') + f.user + QLatin1Char('%')), d)
            + QStringLiteral(" or UserID = '全員' ) ");
    if (f.followFlag)
        w += QStringLiteral(" And FollowFlag = 'Y'");
    if (f.caseFlag)
        w += QStringLiteral(" And CaseFlag = 'Y'");
    if (filled(f.recDateB))
        w += QStringLiteral(" And RecDate >= ") + QuotDate(f.recDateB, d);
    if (filled(f.recDateE))
        w += QStringLiteral(" And RecDate <= ") + QuotDate(f.recDateE, d);
    // An empty completion date and a range of completion dates exclude each other, so the range is
    // used only in the other branch.
    if (f.notClosed) {
        w += QStringLiteral(" And ") + EmptyDateTest(QStringLiteral("CloseDate"), d) + QLatin1Char(' ');
    } else {
        if (filled(f.closeDateB))
            w += QStringLiteral(" And CloseDate >= ") + QuotDate(f.closeDateB, d);
        if (filled(f.closeDateE))
            w += QStringLiteral(" And CloseDate <= ") + QuotDate(f.closeDateE, d);
    }
    if (filled(f.remark))
        w += QStringLiteral(" And ")
            + CaselessMatch(QStringLiteral("s.Remark"), QStringLiteral(" Like "),
                            Quot(QLatin1Char('%') + f.remark + QLatin1Char('%')), d);
    // Drops the types whose code begins with 0; together with a servType filter of 0 nothing is
    // left to list.
    if (f.noQry1)
        w += QStringLiteral(" And Left(ServType ,1) <> '0' ");
    // The parentheses hold the or inside this piece. Without them a log dated today would be
    // listed whatever the other filters say.
    if (f.today)
        w += QStringLiteral(" And ( RecDate Is Null or RecDate = ")
            + QuotDate(today.toString(QStringLiteral("yyyy/MM/dd")), d) + QStringLiteral(" ) ");
    return w;
}

// Both sorts use the same seven columns; they differ in whether company and store or the user
// follow the date.
QString orderBy(bool byCustomer, const Dialect& d)
{
    if (byCustomer)
        return NullsFirstOrder(
            QStringLiteral(
                " Order by s.RecDate  , s.CorpName , s.custName, s.CloseDate ,  ProcessType , s.UserID , s.remark  "),
            d);
    return NullsFirstOrder(
        QStringLiteral(
            " Order by s.RecDate  , s.UserID, s.CloseDate   , s.CorpName , s.custName, s.remark ,  ProcessType "),
        d);
}

QString selectSql(const Filter& f, const QDate& today, const Dialect& d)
{
    // The columns must stay in the order of Col, since the list is read by position. The empty
    // ones at 18 and 19 hold the places of ColSales and ColInstallDate for completeRows. The
    // CodeType test belongs to the join: in the where part it would drop the logs whose type has
    // no entry in xxCode.
    return QStringLiteral("Select s.RNo , s.ServNo , s.CorpName , s.CustName , s.APID , ")
        + QStringLiteral("s.ServType  , c.Dscp, s.ProcessType , '' , s.ProcessRmk , s.FollowRmk , s.FollowFlag , ")
        + QStringLiteral("s.UserID , s.Remark , s.RecDate  , s.CloseDate , s.FileDate , s.Contact ")
        + QStringLiteral(
               " , '',''  From ServiceLog s Left Join xxCode c On s.ServType = c.Code and c.CodeType = 'ServType' ")
        + condition(f, today, d) + orderBy(f.order, d);
}

StoreKey storeOf(const GridModel& list, int row)
{
    return StoreKey{NameIn(list, row, ColCorpName), NameIn(list, row, ColCustName)};
}

QList<StoreKey> listedStores(const GridModel& list)
{
    QList<StoreKey> out;
    QSet<StoreKey> seen;
    for (int r = list.fixedRows(); r < list.rows(); ++r) {
        const StoreKey k = storeOf(list, r);
        // The first spelling met is kept; a later one that differs only in letter case equals it
        // under StoreKey and is skipped.
        if (seen.contains(k))
            continue;
        seen.insert(k);
        out << k;
    }
    return out;
}

QStringList installDateSql(const QList<StoreKey>& stores, const Dialect& d, int chunk)
{
    // The sort by filedate carries the rule that the earliest log counts, because
    // fetchInstallDates simply takes the first row of each store. The type test is part of the
    // tail and so applies to every chunk.
    return storeChunks(stores, chunk, QStringLiteral("Select CorpName , CustName , RecDate From ServiceLog  where"),
                       NullsFirstOrder(QStringLiteral(" and ServType = '601'  order by filedate "), d));
}

QStringList registerSql(const QList<StoreKey>& stores, int chunk)
{
    return storeChunks(stores, chunk,
                       QStringLiteral("Select CorpName , CustName , CustNo , Tel1 , Contact From CustData  where"),
                       QString());
}

QStringList salesSql(const QStringList& custNos, int chunk)
{
    QStringList out;
    if (chunk < 1)
        chunk = 1;
    // mid stops at the end of the list by itself: 1200 numbers at 500 give 500, 500 and 200.
    for (qsizetype i = 0; i < custNos.size(); i += chunk)
        out << QStringLiteral("Select custno , csales from cust where custno in (") + literals(custNos.mid(i, chunk))
                + QStringLiteral(")");
    return out;
}

bool fetchInstallDates(DbConnection& central, const QList<StoreKey>& stores, QHash<StoreKey, QString>& out)
{
    const QSet<StoreKey> wanted(stores.cbegin(), stores.cend());
    // Kept apart from out, because a first log without a readable date must still settle its
    // store. If that log has no date and the second has 2020/01/02, the store gets no date at all.
    QSet<StoreKey> decided;
    for (const QString& sql : installDateSql(stores, central.dialect())) {
        RecordSet rs = central.query(sql);
        if (!rs.isOpen())
            return false;
        for (; !rs.eof(); rs.moveNext()) {
            const StoreKey k = keyOfRow(rs);
            // Only the earliest registered installation log counts, dated or not.
            if (!wanted.contains(k) || decided.contains(k))
                continue;
            decided.insert(k);
            // The server's text where it reads so, else the driver's value.
            QString text;
            QDateTime day;
            if (rs.appendStoredDate(2, text, RecordSet::DateLayout::Day))
                out.insert(k, text);
            else if (!rs.isNull(2) && ReadsAsDate(rs.value(2), &day))
                out.insert(k, day.date().toString(QStringLiteral("yyyy/MM/dd")));
        }
    }
    return true;
}

// The first row of a store wins, and since registerSql asks for no order, the database decides
// which that is. An entry already in out is kept too, so callers start with an empty one. After a
// failed statement out still holds the earlier chunks.
bool fetchRegister(DbConnection& central, const QList<StoreKey>& stores, QHash<StoreKey, RegisterEntry>& out)
{
    const QSet<StoreKey> wanted(stores.cbegin(), stores.cend());
    for (const QString& sql : registerSql(stores)) {
        RecordSet rs = central.query(sql);
        if (!rs.isOpen())
            return false;
        for (; !rs.eof(); rs.moveNext()) {
            const StoreKey k = keyOfRow(rs);
            if (!wanted.contains(k) || out.contains(k))
                continue;
            out.insert(k, RegisterEntry{rs.text(2), rs.text(3), rs.text(4)});
        }
    }
    return true;
}

bool fetchSales(DbConnection& backOffice, const QStringList& custNos, QHash<QString, QString>& out)
{
    // Trimming comes before the duplicate check, so a number with and without blanks is asked for
    // once. With no numbers at all no statement runs and the result is true.
    QStringList keys;
    QSet<QString> seen;
    for (const QString& n : custNos) {
        const QString k = trimBlanks(n);
        if (seen.contains(k))
            continue;
        seen.insert(k);
        keys << k;
    }
    for (const QString& sql : salesSql(keys)) {
        RecordSet rs = backOffice.query(sql);
        if (!rs.isOpen())
            return false;
        for (; !rs.eof(); rs.moveNext()) {
            const QString k = rs.text(0);
            if (seen.contains(k) && !out.contains(k))
                out.insert(k, rs.text(1));
        }
    }
    return true;
}

bool completeRows(GridModel& list, DbConnection& central, DbConnection* backOffice)
{
    const int first = list.fixedRows();
    const int rows = list.rows();
    if (rows <= first)
        return true;
    const QColor closed = VbColor(0x00FF0000);
    // Both returns below this point must switch the redraw on again, or the list would stay
    // frozen.
    list.setRedraw(false);
    // Each row's store as its place in the list of distinct stores, found
    // once: the answers are per store, the rows many.
    // The cells are read in place: no text changes in this pass. A store the
    // rows spell in two ways takes two places; the answers go by its name
    // (StoreKey), so both get the same ones.
    QList<StoreKey> stores;
    QHash<StoreView, int> placeOf;
    QList<int> storeOfRow(rows - first);
    QList<int> closedRows;
    // Rows of one store often follow each other: such a row takes the
    // previous row's place without a look-up.
    StoreView previous;
    int previousPlace = -1;
    for (int r = first; r < rows; ++r) {
        if (list.textLength(r, ColCloseDate) > 0)
            closedRows << r;
        const StoreView k{blanksTrimmed(list.cellView(r, ColCorpName)), blanksTrimmed(list.cellView(r, ColCustName))};
        // The test for a negative place covers the first row: with empty names it would equal the
        // still empty previous and take -1 as its place.
        if (previousPlace < 0 || !(k == previous)) {
            auto it = placeOf.constFind(k);
            if (it == placeOf.cend()) {
                // The place is read off before the store is appended, so it is the index the store
                // is about to get.
                it = placeOf.insert(k, int(stores.size()));
                stores << StoreKey{k.corpName.toString(), k.custName.toString()};
            }
            previous = k;
            previousPlace = *it;
        }
        storeOfRow[r - first] = previousPlace;
    }
    list.setRowsForeColor(closedRows, closed);
    // Each store's two cells side by side in its place (salesperson,
    // installation date), so a row's are written together.
    static_assert(ColInstallDate == ColSales + 1);
    // Store i has its salesperson at 2 * i and its date at 2 * i + 1, so a row whose store has
    // place 3 reads cells 6 and 7.
    QList<QString> cells(2 * stores.size());
    QHash<StoreKey, QString> installs;
    if (!fetchInstallDates(central, stores, installs)) {
        list.setRedraw(true);
        ErrMsg(QString::fromLatin1(kQryTag));
        return false;
    }
    for (qsizetype i = 0; i < stores.size(); ++i)
        cells[2 * i + 1] = installs.value(stores.at(i));

    bool ok = true;
    QHash<StoreKey, QString> sales;
    // Without a back office ok stays true and sales stays empty, so the rows still get their
    // dates, next to an empty salesperson.
    if (backOffice) {
        QHash<StoreKey, RegisterEntry> reg;
        QHash<QString, QString> byCustNo;
        QStringList custNos;
        ok = fetchRegister(central, stores, reg);
        if (ok) {
            for (const RegisterEntry& e : std::as_const(reg))
                if (!e.custNo.isEmpty())
                    custNos << e.custNo;
            ok = fetchSales(*backOffice, custNos, byCustNo);
        }
        if (ok) {
            for (auto it = reg.cbegin(); it != reg.cend(); ++it) {
                if (it->custNo.isEmpty())
                    continue;
                // fetchSales keys its answers by the trimmed number, so the register's number has
                // to be trimmed the same way to be found.
                const auto s = byCustNo.constFind(trimBlanks(it->custNo));
                if (s != byCustNo.cend())
                    sales.insert(it.key(), *s);
            }
        }
    }
    if (ok) {
        for (qsizetype i = 0; i < stores.size(); ++i)
            cells[2 * i] = sales.value(stores.at(i));
        // Writes two neighbouring cells from the pair, which the static_assert on the column order
        // makes possible.
        for (int r = first; r < rows; ++r)
            list.setTextMatrix(r, ColSales, cells.constData() + 2 * storeOfRow.at(r - first), 2);
    } else {
        // The dates were fetched before the failure, so they are still written; the salesperson
        // column is left as it was.
        for (int r = first; r < rows; ++r)
            list.setTextMatrix(r, ColInstallDate, cells.at(2 * storeOfRow.at(r - first) + 1));
    }
    list.setRedraw(true);
    if (!ok)
        ErrMsg(QString::fromLatin1(kQryTag));
    return ok;
}

int run(GridModel& list, const Filter& f, const QString& backOfficeText, const QDate& today)
{
    if (!gConn)
        return -1;
    std::unique_ptr<DbConnection> backOffice;
    bool boOpen = false;
    if (!backOfficeText.isEmpty()) {
        // A back office that does not answer would otherwise hold the window.
        boOpen = ConnectADO(backOfficeText, backOffice, 30);
    }
    // A failing statement is reported by the loader; the list then keeps
    // its rows, which are completed and counted all the same.
    LoadFG(list, selectSql(f, today, gConn->dialect()));
    if (list.rows() <= list.fixedRows())
        return 0;
    // The pointer is only lent: backOffice owns the connection until run returns. It is passed on
    // only after a successful connect.
    if (!completeRows(list, *gConn, boOpen ? backOffice.get() : nullptr))
        return -1;
    return list.rows() - list.fixedRows();
}

} // namespace ServQuery
