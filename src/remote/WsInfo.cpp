/*
 * Builds the statements for the WSINFO register, reads the answers into the grid and writes rows
 * back under a hold on their store. A list is opened by reading the store keys first with
 * readStoreKeys and then running qryDataSql. When a row is written, keyFor turns the names it was
 * read with into a store key, and saveRow or deleteRow passes that key to holdRowStore inside
 * WriteForHeldStore. Column numbers tie the select list, the headings and the comparison in
 * saveRow together.
 */
#include "remote/WsInfo.h"

#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/SqlText.h"
#include "records/RecordSql.h"
#include "records/fdCustData.h"
#include "records/fdWSINFO.h"

namespace WsInfo {

namespace {
// The order is that of the boxes and of the grid columns from ColQJTCPSrv on, not that of the
// ports: box 3 has 3505 and box 4 has 3504.
const Service kServices[kServiceCount] = {
    {"QJTCPSrv", "3501"}, {"QMATCPSrv", "3502"}, {"RJPTCPSrv", "3503"},
    {"GAVOTCPSrv", "3505"}, {"WNETCPSrv", "3504"},
};
}

const Service& service(int box)
{
    // An index out of range is clamped: -1 gives the first service and 9 the last, so the table is
    // not read past its ends.
    return kServices[qBound(0, box, kServiceCount - 1)];
}

QString formatString()
{
    // Sixteen headings, one for each Column value in the same order.
    return QStringLiteral("^RNO|^客戶名稱|^分店名稱|^電腦名稱|^工作站|^IP|^VNC連接埠|^VNC密碼|^QJTCPSrv|"
                          "^QMATCPSrv|^RJPTCPSrv|^GAVOTCPSrv|^WNETCPSrv|^備註|^FTP伺服器|^資料庫主機");
}

QString selectList()
{
    // A field's position here is its Column value. refreshRow copies by that position and saveRow
    // compares by it, so a field moved here must move in the enum and in formatString too.
    return QStringLiteral("Select RNo , CorpName , CustName , ComputerName , POSID , ")
        + QStringLiteral("WSIP , VNCPort , VNCPWD , QJTCPSrv , QMATCPSrv , RJPTCPSrv , ")
        + QStringLiteral("GAVOTCPSrv , WNETCPSrv , Remark , FTPServer , DBServer  From WSINFO");
}

QString qryDataSql(const QString& corp, const QString& store)
{
    QString sql = selectList() + QStringLiteral(" Where CorpName = ") + QuotName(corp);
    // An empty store leaves this condition out, which lists the whole company.
    if (!store.isEmpty())
        sql += QStringLiteral("   And CustName = ") + QuotName(store);
    return sql + NullsFirstOrder(QStringLiteral(" order by CorpName , CustName "));
}

QString refreshSql(qint64 key)
{
    return selectList() + QStringLiteral(" Where RNo = ") + QString::number(key);
}

QString addressSql(const QString& corp, const QString& store)
{
    return QStringLiteral("Select ipaddr from CustData ") + QStringLiteral(" Where CorpName = ") + QuotName(corp)
        + QStringLiteral("   And CustName = ") + QuotName(store);
}

QString addressSql(const QString& corp, const QString& store, qint64 rno)
{
    QString sql = addressSql(corp, store);
    // With a key of 0 the statement stays the one by names alone.
    if (rno > 0)
        sql += QStringLiteral("   And RNo = ") + QString::number(rno);
    return sql;
}

QString storePickSql(const QString& corp)
{
    return QStringLiteral("Select Distinct CustName From CustData ") + QStringLiteral(" Where CorpName = ")
        + QuotName(corp);
}

QString headCaption(const QString& corp, const QString& store)
{
    if (SameName(store, corp))
        return corp + QStringLiteral("-工作站資訊");
    return corp + store + QStringLiteral("-工作站資訊");
}

bool flagTicked(const QString& cell)
{
    return cell.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

ServiceChoice chooseService(const QStringList& boxTexts)
{
    ServiceChoice c;
    // The loop runs on after a hit, so a later box overwrites an earlier one: texts "", "a", "",
    // "b", "" give port 3505 and password "b". A list shorter than five is read as far as it goes.
    for (int i = 0; i < kServiceCount && i < boxTexts.size(); ++i) {
        if (!boxTexts.at(i).isEmpty()) {
            c.port = QString::fromLatin1(kServices[i].port);
            c.password = boxTexts.at(i);
        }
    }
    return c;
}

bool keyOf(const QString& cell, qint64* key)
{
    // An empty cell or "12a" fails the conversion and leaves *key as it was. A null key just tests
    // the cell.
    bool ok = false;
    const qint64 k = cell.trimmed().toLongLong(&ok);
    if (ok && key)
        *key = k;
    return ok;
}

Found storeAddress(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, QString* address)
{
    // Cleared first, so no earlier address survives a failure or a missing store.
    address->clear();
    RecordSet rs = conn.query(addressSql(corp, store, rno));
    if (!rs.isOpen())
        return Found::Failed;
    // No row means two things: with a key, that store no longer has these names; without one, the
    // names are not registered, which counts as Found with an empty address.
    if (rs.eof())
        return rno > 0 ? Found::StoreGone : Found::Found;
    *address = rs.text(0);
    return Found::Found;
}

int refreshRow(GridModel& grid, DbConnection& conn, qint64 key)
{
    RecordSet rs = conn.query(refreshSql(key));
    if (!rs.isOpen())
        return -1;
    int row = grid.findRow(QString::number(key), ColRNo, grid.fixedRows());
    // The row is gone from the table. Its old cells stay in the grid, and the result is negative
    // if the grid did not have it either.
    if (rs.eof())
        return row;
    if (row < 0)
        row = grid.addItem(QString());
    for (int c = 0; c < ColumnCount && c < rs.fieldCount(); ++c)
        grid.setTextMatrix(row, c, rs.text(c));
    return row;
}

QString storeKeysSql(const QString& corp)
{
    return QStringLiteral("Select RNo , CustName From CustData Where CorpName = ") + QuotName(corp);
}

Found readStoreKeys(DbConnection& conn, const QString& corp, const QString& store, qint64 rno, StoreKeys* keys)
{
    keys->clear();
    // Without a company there is nothing to look up: no statement runs and the keys stay empty.
    if (TrimName(corp).isEmpty())
        return Found::Found;
    if (!store.isEmpty() && rno > 0) {
        switch (HoldStore(conn, corp, store, rno)) {
        case StoreHeld::Held:
            keys->insert(NameKey(store), rno);
            return Found::Found;
        case StoreHeld::Gone:
            return Found::StoreGone;
        case StoreHeld::Failed:
            break;
        }
        return Found::Failed;
    }
    if (!store.isEmpty()) {
        // StoreKey gives no positive key both for an unknown store and for a failed look-up, and
        // Err() tells them apart. It is cleared first so that an older error is not taken for a
        // failure of this call.
        Err().clear();
        const qint64 key = StoreKey(conn, corp, store);
        if (key > 0)
            keys->insert(NameKey(store), key);
        return key > 0 || Err().number == 0 ? Found::Found : Found::Failed;
    }
    RecordSet rs = conn.query(storeKeysSql(corp));
    if (!rs.isOpen())
        return Found::Failed;
    // Where two rows share a NameKey, the one read last stays.
    for (; !rs.eof(); rs.moveNext())
        keys->insert(NameKey(rs.text(1)), rs.value(0).toLongLong());
    return Found::Found;
}

qint64 keyFor(const StoreKeys& keys, const QString& listCorp, const QString& readCorp, const QString& readStore,
              const WSINFORec& r)
{
    // Names changed in the form or belonging to another company give 0, as does a name that
    // readStoreKeys did not find.
    if (!SameStoreNames(r.CorpName, r.CustName, readCorp, readStore) || !SameName(readCorp, listCorp))
        return 0;
    return keys.value(NameKey(readStore), 0);
}

namespace {
// The listed store held for a write of its row. A row of a store deleted
// before or since stays editable: names no store has can take it to no
// other store, and the database still refuses a change that moves it under
// such names. Names another store has taken since are that store's, not the
// row's. A new row needs its store.
StoreHeld holdRowStore(DbConnection& conn, const QString& corp, const QString& store, qint64 storeRNo, bool isNew)
{
    const StoreHeld held = HoldFormStore(conn, corp, store, storeRNo);
    if (held != StoreHeld::Gone || isNew)
        return held;
    // The row was listed without a store key and its names still have no store, so the edit may go
    // on.
    if (storeRNo <= 0)
        return StoreHeld::Held;
    // Asked again with key 0, by the names alone. Gone means no store has them, so the row may be
    // written; Held means another store took them, so the answer is turned into Gone.
    switch (HoldFormStore(conn, corp, store, 0)) {
    case StoreHeld::Gone:
        return StoreHeld::Held;
    case StoreHeld::Held:
        return StoreHeld::Gone;
    case StoreHeld::Failed:
        break;
    }
    return StoreHeld::Failed;
}

// Just HeldWrite::Failed is reported here. WriteFailed passes without a message, since the write
// step does its own reporting and the clerk would be told twice.
Saved savedOf(HeldWrite w, const QString& tag)
{
    switch (w) {
    case HeldWrite::Written:
        return Saved::Written;
    case HeldWrite::StoreGone:
        return Saved::StoreGone;
    case HeldWrite::WriteFailed:
        return Saved::Failed;
    case HeldWrite::Failed:
        break;
    }
    ErrMsg(tag);
    return Saved::Failed;
}
} // namespace

Saved saveRow(DbConnection& conn, WSINFORec& r, bool isNew, qint64 storeRNo, const QStringList& shown)
{
    const QString tag = isNew ? QStringLiteral("ADD_WSINFO") : QStringLiteral("UPD_WSINFO");
    // The row after its store, in the order a rename takes them.
    bool storeMoved = false;
    const auto update = [&] {
        // Without the shown cells there is nothing to compare, and the row is overwritten whatever
        // it holds now.
        if (shown.isEmpty())
            return UPD_WSINFO(r, conn) == RowOutcome::Done;
        const RowNow now = HoldRowAsRead(conn, selectList() + QLatin1Char(' '), r.RNo, [&](RecordSet& rs) {
            // Under other names: its store was renamed since (the rename
            // takes the store's workstations along), which the caller tells.
            storeMoved
                = rs.text(ColCorpName) != shown.value(ColCorpName) || rs.text(ColCustName) != shown.value(ColCustName);
            // Starts after the key and the two names: the key chose the row, and the names were
            // compared just above.
            for (int c = ColComputerName; c < ColumnCount && c < rs.fieldCount(); ++c)
                if (rs.text(c) != shown.value(c))
                    return false;
            return !storeMoved;
        });
        switch (now) {
        case RowNow::AsRead:
            return UPD_WSINFO(r, conn) == RowOutcome::Done;
        case RowNow::Gone:
            ReportStaleRow(StaleRow::Gone, tag);
            return false;
        case RowNow::Changed:
            // A moved row gets no message here, because saveRow returns StoreGone for it and the
            // caller does the telling.
            if (!storeMoved)
                ReportStaleRow(StaleRow::Changed, tag);
            return false;
        case RowNow::Failed:
            break;
        }
        ErrMsg(tag);
        return false;
    };
    const HeldWrite written = WriteForHeldStore(
        conn, [&] { return holdRowStore(conn, r.CorpName, r.CustName, storeRNo, isNew); },
        [&] { return isNew ? ADD_WSINFO(r, conn) : update(); });
    // The write step can return just true or false, so storeMoved carries the reason out. Without
    // this test a renamed store would come back as Failed, as if it had been reported.
    return storeMoved ? Saved::StoreGone : savedOf(written, tag);
}

// Passing false for isNew lets a row be deleted after its store is gone, as long as no other store
// has taken the names.
Saved deleteRow(DbConnection& conn, qint64 key, const QString& corp, const QString& store, qint64 storeRNo)
{
    // DelByRNo reports a failed statement itself, and is false too when no
    // row went (the row another console deleted meanwhile).
    return savedOf(WriteForHeldStore(
                       conn, [&] { return holdRowStore(conn, corp, store, storeRNo, false); },
                       [&] { return DelByRNo(QStringLiteral("WSINFO"), key); }),
                   QStringLiteral("fmWSINFO_cmdDelete_Click"));
}

} // namespace WsInfo
