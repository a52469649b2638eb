/*
 * Inserts store rows and lets other writers pin a store by its names while they write rows that
 * carry those names. The filter helpers make the condition, holdSql adds the dialect's lock words,
 * and held turns the answer into Held, Gone or Failed. WriteForHeldStore puts the transaction
 * around a hold and a write; a hold run outside a transaction protects nothing after its own
 * statement. The plain look-ups take no lock, so their answer is true only for the moment of
 * reading.
 */
#include "records/fdCustData.h"

#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"

#include <cmath>
#include <limits>

std::optional<int> ListNoOf(const QString& typed)
{
    // The fraction goes before the range test, so "2147483647.9" is accepted as 2147483647 while
    // "2147483648" gives nothing, and "-3.7" gives -3. The test is made on the double because
    // converting one that does not fit an int is undefined in C++.
    const double whole = std::trunc(Val(typed));
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<int>::min())
        || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

// Takes its bounds from the same int limits ListNoOf tests, so the message and the check agree.
QString ListNoRangeMsg()
{
    return QStringLiteral("序號只能為%1到%2之間的數字")
        .arg(std::numeric_limits<int>::min())
        .arg(std::numeric_limits<int>::max());
}

// The names go through QuotName, as they do in the filters below, so that a stored name and a
// later search for it are encoded alike.
QString SQL_ADD_CustData(const CustDataRec& r, const Dialect& d)
{
    return InsertSQL(QStringLiteral("CustData"),
                     {
                         {QStringLiteral(" CorpName, "), QuotName(r.CorpName)},
                         {QStringLiteral(" CustName, "), QuotName(r.CustName)},
                         {QStringLiteral(" ListNo, "), QString::number(r.ListNo)},
                         {QStringLiteral(" IPAddr, "), Quot(r.IPAddr)},
                         {QStringLiteral(" PWD, "), Quot(r.PWD)},
                         {QStringLiteral(" TEL1, "), Quot(r.TEL1)},
                         {QStringLiteral(" TEL2, "), Quot(r.TEL2)},
                         {QStringLiteral(" Contact, "), Quot(r.Contact)},
                         {QStringLiteral(" ADSL, "), Quot(r.ADSL)},
                         {QStringLiteral(" HubLocation, "), Quot(r.HubLocation)},
                         {QStringLiteral(" VNCPWD, "), Quot(r.VNCPWD)},
                         {QStringLiteral(" Remark, "), Quot(r.Remark)},
                     },
                     d);
}

bool ADD_CustData(CustDataRec& r, DbConnection& conn)
{
    return RunInsert(conn, SQL_ADD_CustData(r, BuilderDialect(conn)), KeyQuery::FixedIdentity, r.RNo,
                     QStringLiteral("ADD_CustData"), Report::Box);
}

namespace {
// toWrite: the row is held for the transaction's own update of it.
QString holdSql(const QString& filter, const Dialect& d, bool toWrite = false)
{
    // SQL Server wants its lock hint right after the table name and PostgreSQL its clause at the
    // very end, hence the two dialect tests around the Where. For PG_SQL without toWrite the
    // result is "Select RNo From CustData Where ... For Share"; any other dialect gets the bare
    // select.
    QString sql = QStringLiteral("Select RNo From CustData");
    if (d.dbType == QLatin1String("MS_SQL"))
        sql += toWrite ? QStringLiteral(" With (RowLock, XLock, HoldLock)") : QStringLiteral(" With (HoldLock)");
    sql += QStringLiteral(" Where ") + filter;
    if (d.dbType == QLatin1String("PG_SQL"))
        sql += toWrite ? QStringLiteral(" For Update") : QStringLiteral(" For Share");
    return sql;
}

QString storeFilter(const QString& corp, const QString& cust, qint64 rno)
{
    QString filter
        = QStringLiteral("CorpName = ") + QuotName(corp) + QStringLiteral(" And CustName = ") + QuotName(cust);
    // With a key, names and key must both match one row, so a store renamed since it was read is
    // not found. A key of 0 or less drops this test.
    if (rno > 0)
        filter += QStringLiteral(" And RNo = ") + QString::number(rno);
    return filter;
}

// The names in the words of the statement that reads them, then the key.
QString namesAndKey(const QString& corpWords, const QString& corp, const QString& custWords, const QString& cust,
                    qint64 rno)
{
    // Nothing is put between the pieces, so corpWords must bring its own "where" and custWords its
    // own "and", blanks included.
    QString where = corpWords + QuotName(corp) + custWords + QuotName(cust);
    if (rno > 0)
        where += QStringLiteral("   and RNo = ") + QString::number(rno);
    return where;
}

StoreHeld held(DbConnection& conn, const QString& sql)
{
    RecordSet rs = conn.query(sql);
    // A query that failed must not pass for one that found no row: Gone makes callers say the
    // store has vanished.
    if (!rs.isOpen())
        return StoreHeld::Failed;
    return rs.eof() ? StoreHeld::Gone : StoreHeld::Held;
}
}

QString SQL_HoldStore(const QString& corp, const QString& cust, qint64 rno, const Dialect& d)
{
    return holdSql(storeFilter(corp, cust, rno), d);
}

StoreHeld HoldStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno)
{
    return held(conn, SQL_HoldStore(corp, cust, rno, BuilderDialect(conn)));
}

// The statements are in the order they must run, and the last is the select whose row tells
// whether the store is there. HoldStoreToWrite relies on that.
QStringList SQL_HoldStoreToWrite(const QString& corp, const QString& cust, qint64 rno, const Dialect& d)
{
    QStringList out;
    if (d.dbType == QLatin1String("PG_SQL"))
        out << QStringLiteral("Lock Table CustData In Row Exclusive Mode");
    out << holdSql(storeFilter(corp, cust, rno), d, true);
    return out;
}

StoreHeld HoldStoreToWrite(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno)
{
    const QStringList steps = SQL_HoldStoreToWrite(corp, cust, rno, BuilderDialect(conn));
    // Stops one short of the end, as the last step has to be queried for its row. PostgreSQL
    // executes the table lock here; the other dialects have a single step and skip the loop.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        if (!conn.execute(steps[i]))
            return StoreHeld::Failed;
    return held(conn, steps.last());
}

QString SQL_HoldCompany(const QString& corp, const Dialect& d)
{
    return holdSql(QStringLiteral("CorpName = ") + QuotName(corp), d);
}

StoreHeld HoldCompany(DbConnection& conn, const QString& corp)
{
    return held(conn, SQL_HoldCompany(corp, BuilderDialect(conn)));
}

QString SQL_StoreKey(const QString& corp, const QString& cust)
{
    return QStringLiteral("Select RNo From CustData Where CorpName = ") + QuotName(corp)
        + QStringLiteral(" And CustName = ") + QuotName(cust);
}

qint64 StoreKey(DbConnection& conn, const QString& corp, const QString& cust)
{
    RecordSet rs = conn.query(SQL_StoreKey(corp, cust));
    // A 0 returned here and later passed on as rno makes a hold go by the names alone.
    if (!rs.isOpen() || rs.eof())
        return 0;
    return rs.value(0).toLongLong();
}

QString SQL_StoreRow(const QString& corp, const QString& cust, qint64 rno)
{
    return QStringLiteral("select * from custdata ")
        + namesAndKey(QStringLiteral(" where corpname = "), corp, QStringLiteral("   and custname = "), cust, rno);
}

// Shares held only for its three answers. The select has no lock words, so a write that follows
// still needs a hold in its own transaction.
StoreHeld FindStoreRow(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno)
{
    return held(conn, SQL_StoreRow(corp, cust, rno));
}

QString SQL_StoreCustNo(const QString& corp, const QString& cust, qint64 rno)
{
    return QStringLiteral("Select CustNo From CustData ")
        + namesAndKey(QStringLiteral(" Where CorpName = "), corp, QStringLiteral("   and CustName = "), cust, rno);
}

bool ReadStoreCustNo(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno, QString* custNo)
{
    RecordSet rs = conn.query(SQL_StoreCustNo(corp, cust, rno));
    // On failure custNo keeps its old value; when no row is found it is overwritten with an empty
    // text.
    if (!rs.isOpen())
        return false;
    *custNo = rs.eof() ? QString() : rs.text(0);
    return true;
}

StoreHeld HoldFormStore(DbConnection& conn, const QString& corp, const QString& cust, qint64 rno, bool wholeCompany)
{
    if (TrimName(corp).isEmpty())
        return StoreHeld::Held;
    if (!wholeCompany && !TrimName(cust).isEmpty())
        return HoldStore(conn, corp, cust, rno);
    const StoreHeld company = HoldCompany(conn, corp);
    // The company's answer is final when it is not Held or when there is no particular store to
    // check. Otherwise, for company "A", store "B" and key 7, row 7 must still carry both names:
    // if it was renamed the result is Gone, even though "A" has other stores.
    if (company != StoreHeld::Held || rno <= 0 || TrimName(cust).isEmpty())
        return company;
    return HoldStore(conn, corp, cust, rno);
}

// The write must not commit or roll back by itself, since that would release the hold before the
// commit below.
HeldWrite WriteForHeldStore(DbConnection& conn, const std::function<StoreHeld()>& hold,
                            const std::function<bool()>& write)
{
    if (!conn.beginReadCommitted())
        return HeldWrite::Failed;
    switch (hold()) {
    case StoreHeld::Held:
        break;
    case StoreHeld::Gone:
        // No statement failed here, so a plain rollback is enough; the failure paths use
        // rollbackAfterFailure, and their callers look at Err() afterwards.
        conn.rollback();
        return HeldWrite::StoreGone;
    case StoreHeld::Failed:
        conn.rollbackAfterFailure();
        return HeldWrite::Failed;
    }
    if (!write()) {
        conn.rollbackAfterFailure();
        return HeldWrite::WriteFailed;
    }
    // The write had succeeded by now, so whatever it changed in memory, such as a record's new
    // key, stays changed although the row is rolled back.
    if (!conn.commit()) {
        conn.rollbackAfterFailure();
        return HeldWrite::Failed;
    }
    return HeldWrite::Written;
}
