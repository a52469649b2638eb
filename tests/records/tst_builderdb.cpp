// The record builders run against real databases: every insert reads its
// new key back on SQLite and on PostgreSQL, unset values land as '', NULL
// and 0, updates change exactly their row, and failures are reported the
// way each table's builder reports them.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "records/RecordSql.h"
#include "records/fdBill.h"
#include "records/fdCustData.h"
#include "records/fdCustNote.h"
#include "records/fdPM_H.h"
#include "records/fdPM_I.h"
#include "records/fdSALE.h"
#include "records/fdSALE_H.h"
#include "records/fdServiceLog.h"
#include "records/fdWSINFO.h"
#include "records/fdxxCODE.h"
#include "records/fdxxPARAM.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// The result is a list because ScratchDb takes its scripts that way, though one script is enough
// here. Any kind other than SQLite gets the PostgreSQL script.
QStringList centralSchema(ScratchDb::Kind kind)
{
    return {kind == ScratchDb::SQLite ? QStringLiteral("db/sqlite/central.sql")
                                      : QStringLiteral("db/postgresql/central.sql")};
}

QStringList backOfficeSchema(ScratchDb::Kind kind)
{
    // The back office is PostgreSQL; the SQLite form of its slip tables is
    // a fixture of these tests.
    return {kind == ScratchDb::SQLite ? QStringLiteral("tests/records/backoffice_sqlite.sql")
                                      : QStringLiteral("db/postgresql/backoffice.sql")};
}

// One table's builders, driven with a record that carries `mark` in one of
// its text columns (markColumn), so the stored row can be found again.
struct TableCase {
    // Spliced unquoted into the SQL, so its case does not matter there. It also names the data row
    // and is looked for after "UPD_" in the error file, where the spelling must match the
    // builder's own.
    QString table;
    // Picks the schema that open() loads, and keeps fileStores() away from a database that has
    // only the slip tables.
    bool backOffice = false;
    QString markColumn;
    // Returns the builder's own result and hands back the record's RNo whether or not the insert
    // succeeded.
    std::function<bool(DbConnection&, const QString& mark, qint64& rno)> add;
    // Rewrites row rno with the new mark; empty for tables without an update.
    std::function<bool(DbConnection&, const QString& mark, qint64 rno)> upd;
};

// Builds the list afresh on each call. newKeyReadBack_data() turns each entry into two rows, one
// per database, so the eleven tables here give 22 rows. A table added here is tested without
// further code, provided it has the columns RNo and FileDate, and UpdDate if it has an update.
QList<TableCase> tableCases()
{
    QList<TableCase> cases;
    cases.append({QStringLiteral("CustData"), false, QStringLiteral("CustName"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      CustDataRec r;
                      r.CorpName = QStringLiteral("Corp");
                      r.CustName = m;
                      r.ListNo = 1;
                      const bool ok = ADD_CustData(r, c);
                      // Copied without looking at ok. A builder that reported success but never
                      // read its key back would hand out the record's initial value, which the key
                      // checks in newKeyReadBack() catch.
                      rno = r.RNo;
                      return ok;
                  },
                  {}});
    cases.append({QStringLiteral("xxCODE"), false, QStringLiteral("Code"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      xxCODERec r;
                      r.CodeType = QStringLiteral("ServType");
                      r.Code = m;
                      const bool ok = ADD_xxCODE(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      xxCODERec r;
                      // The update starts from a new record, so the key is the only link to the
                      // stored row. Fields not set here go to the builder with their initial
                      // values.
                      r.RNo = rno;
                      r.CodeType = QStringLiteral("ServType");
                      r.Code = m;
                      // Any outcome but Done counts as failure, so the lambda also returns false
                      // when the key names no row.
                      return UPD_xxCODE(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("xxPARAM"), false, QStringLiteral("ParamID"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      xxPARAMRec r;
                      r.ParamID = m;
                      r.ParamValue = QStringLiteral("1000");
                      const bool ok = ADD_xxPARAM(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      xxPARAMRec r;
                      r.RNo = rno;
                      r.ParamID = m;
                      return UPD_xxPARAM(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("ServiceLog"), false, QStringLiteral("ServNo"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      ServiceLogRec r;
                      r.ServNo = m;
                      r.RecDate = QDate(2024, 5, 1);
                      r.FollowFlag = QStringLiteral("N");
                      r.CaseFlag = QStringLiteral("N");
                      const bool ok = ADD_ServiceLog(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      ServiceLogRec r;
                      r.RNo = rno;
                      r.ServNo = m;
                      // ServiceLogRec takes RecDate as a QDate but CloseDate as text, written here
                      // as year/month/day with slashes.
                      r.CloseDate = QStringLiteral("2024/05/02");
                      return UPD_ServiceLog(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("CustNote"), false, QStringLiteral("Note"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      CustNoteRec r;
                      r.CorpName = QStringLiteral("Corp");
                      r.RecDate = QStringLiteral("2024/05/01");
                      r.Note = m;
                      r.NoteType = QStringLiteral("1");
                      const bool ok = ADD_CustNote(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  {}});
    cases.append({QStringLiteral("WSINFO"), false, QStringLiteral("ComputerName"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      WSINFORec r;
                      r.ComputerName = m;
                      r.VNCPort = QStringLiteral("5901");
                      const bool ok = ADD_WSINFO(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      WSINFORec r;
                      r.RNo = rno;
                      r.ComputerName = m;
                      return UPD_WSINFO(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("PM_H"), false, QStringLiteral("OrderNo"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      PM_HRec r;
                      r.OrderNo = m;
                      r.RecDate = QDate(2024, 5, 1);
                      r.TotalAmt = 1500;
                      r.GAVONo = QStringLiteral("C001");
                      const bool ok = ADD_PM_H(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      PM_HRec r;
                      r.RNo = rno;
                      r.OrderNo = m;
                      r.TotalAmt = 2500;
                      // This test does not look at GAVONo after the update. That it keeps its
                      // inserted value is checked in updateKeepsFileDateAndGavoNo().
                      r.GAVONo = QStringLiteral("CHANGED");
                      return UPD_PM_H(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("PM_I"), false, QStringLiteral("OrderNo"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      PM_IRec r;
                      r.OrderNo = m;
                      r.ListNo = 1;
                      r.Qty = 2;
                      r.Price = 50;
                      // Agrees with Qty times Price, 2 x 50 = 100. Nothing in these tests reads it
                      // back.
                      r.Amt = 100;
                      const bool ok = ADD_PM_I(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  [](DbConnection& c, const QString& m, qint64 rno) {
                      PM_IRec r;
                      r.RNo = rno;
                      r.OrderNo = m;
                      r.Qty = 3;
                      return UPD_PM_I(r, c) == RowOutcome::Done;
                  }});
    cases.append({QStringLiteral("BILL"), false, QStringLiteral("BillNo"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      BillRec r;
                      r.BillNo = m;
                      r.BillDate = QDate(2024, 5, 1);
                      r.BillFlag = QStringLiteral("未收");
                      r.PayAmt = 1500;
                      const bool ok = ADD_BILL(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  {}});
    cases.append({QStringLiteral("SALE_H"), true, QStringLiteral("SINNO"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      SALE_HRec r;
                      // The member is SinDate here but SInDate in SALERec, and the slip number is
                      // SINNO here but SinNo there. SQL ignores the case of unquoted names, C++
                      // does not.
                      r.SinDate = QDate(2024, 5, 1);
                      r.SINNO = m;
                      r.DeptNo = QStringLiteral("001");
                      r.SlipType = QStringLiteral("9");
                      r.TaxRate = 0.05;
                      const bool ok = ADD_SALE_H(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  {}});
    cases.append({QStringLiteral("SALE"), true, QStringLiteral("SinNo"),
                  [](DbConnection& c, const QString& m, qint64& rno) {
                      SALERec r;
                      r.SInDate = QDate(2024, 5, 1);
                      r.SinNo = m;
                      r.DeptNo = QStringLiteral("001");
                      r.SlipType = QStringLiteral("9");
                      r.TaxRate = 0.05;
                      r.ItemNo = 1;
                      r.STKNo = QStringLiteral("P1");
                      r.InQty = 2;
                      r.InPrice = 50;
                      r.InAmt = 100;
                      const bool ok = ADD_SALE(r, c);
                      rno = r.RNo;
                      return ok;
                  },
                  {}});
    return cases;
}

// Files the stores the builders' rows belong to: the rows name no store, a
// company alone, or the bill's company alone.
bool fileStores(DbConnection& c)
{
    // These names must stay in step with the records: "Corp" is used by the CustData and CustNote
    // cases and by the kept row in failures(), "O'Neil" by the bill in unsetValues().
    return TestDb::addStores(
        c, {{QStringLiteral("Corp"), QStringLiteral("S1")}, {QStringLiteral("O'Neil"), QStringLiteral("S1")}});
}

TableCase caseOf(const QString& table)
{
    // The temporary list lives until the loop ends, and the match is returned as a copy, so
    // nothing points into the list afterwards.
    for (const TableCase& c : tableCases())
        if (c.table == table)
            return c;
    // An unknown name gives a case whose add is empty, and calling that would throw. The names
    // come from the same list, so the lookup succeeds for the rows generated here.
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that is missing and one that is empty both read as empty. Since init() removes both
    // files, a check for some text then fails plainly when a builder wrote nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

// Each test runs once per database kind, and newKeyReadBack() also once per table, with a new
// scratch database for each row. What the builders report is seen in three places: the warnings
// collected by ScriptedUi, the global Err(), and the two files named by gErrFile and gLogFile.
// Err() and the files are shared by all tests, so init() resets them before each row; the warning
// count starts anew with each test's own ScriptedUi.
class TestBuilderDb : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;


    // A scratch database for one table, its connection in its own dialect.
    std::unique_ptr<ScratchDb> open(int kind, bool backOffice, std::unique_ptr<DbConnection>& conn)
    {
        // The kind travels through the test data as an int and becomes the enum again here.
        const auto k = ScratchDb::Kind(kind);
        auto db = std::make_unique<ScratchDb>(k, backOffice ? backOfficeSchema(k) : centralSchema(k));
        // conn is still null on this path. Callers must check db->ok() before they use the
        // connection; the returned object carries the error text for the message.
        if (!db->ok())
            return db;
        conn = db->connect();
        // Done before any builder runs, because the builders form their SQL by the connection's
        // dialect.
        if (conn && conn->isOpen())
            SetDBType(conn.get());
        return db;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The builders write to whatever paths these globals hold, so they are pointed into the
        // temporary directory before the first test. The directory and the files go away with the
        // test object.
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
        gLogFile = m_dir.filePath(QStringLiteral("TOV.LOG"));
    }
    void init()
    {
        // Qt Test calls init() before every data row, not just once per test function. Without
        // this, text left by an earlier row could satisfy a contains() check in a later one.
        QFile::remove(gErrFile);
        QFile::remove(gLogFile);
        // The failure messages print Err().description, which must not come from an earlier row.
        Err().clear();
    }

    void newKeyReadBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (const TableCase& c : tableCases()) {
            // The tag, such as "PM_H/sqlite", allows one table to be run alone on one database.
            QTest::addRow("%s/sqlite", qPrintable(c.table)) << int(ScratchDb::SQLite) << c.table;
            QTest::addRow("%s/postgresql", qPrintable(c.table)) << int(ScratchDb::PostgreSQL) << c.table;
        }
    }
    void newKeyReadBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        TOV_SKIP_WITHOUT_PG(kind);
        const TableCase tc = caseOf(table);
        std::unique_ptr<DbConnection> conn;
        auto db = open(kind, tc.backOffice, conn);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // The short circuit matters: back office cases never call fileStores(), as their schema is
        // not the central one.
        QVERIFY(tc.backOffice || fileStores(*conn));
        ScriptedUi ui;

        // The start value does not survive, since add assigns the record's RNo in any case.
        qint64 first = 777, second = 777;
        QVERIFY2(tc.add(*conn, QStringLiteral("M1"), first), qPrintable(Err().description));
        QVERIFY2(tc.add(*conn, QStringLiteral("M2"), second), qPrintable(Err().description));
        QVERIFY(first > 0);
        // If a builder left RNo untouched, both records would show the same initial value and this
        // would fail, whatever that value is.
        QVERIFY(second > first);
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);

        // Read only after both inserts, so a key that belongs to the other row shows up as the
        // wrong mark: the first key must still find M1 although M2 was stored later.
        for (auto [rno, mark] : {std::pair{first, QStringLiteral("M1")}, std::pair{second, QStringLiteral("M2")}}) {
            RecordSet rs = conn->query(QStringLiteral("SELECT %1, FileDate FROM %2 WHERE RNo = %3")
                                           .arg(tc.markColumn, tc.table)
                                           .arg(rno));
            QVERIFY(rs.isOpen() && !rs.eof());
            QCOMPARE(rs.text(0), mark);
            QVERIFY2(!rs.isNull(1), "FileDate takes the database's clock");
        }

        // CustData, CustNote, BILL, SALE_H and SALE end here; the six tables with an update go on.
        if (!tc.upd)
            return;
        // The second row is changed so that the first can serve as witness. An update without its
        // WHERE would turn M1 into U2 as well.
        QVERIFY2(tc.upd(*conn, QStringLiteral("U2"), second), qPrintable(Err().description));
        // Ordering by key fixes the sequence, because second > first was checked above: M1's row
        // comes first, then the updated one.
        RecordSet rs = conn->query(QStringLiteral("SELECT RNo, %1, UpdDate FROM %2 ORDER BY RNo")
                                       .arg(tc.markColumn, tc.table));
        QVERIFY(rs.isOpen() && !rs.eof());
        QCOMPARE(rs.text(1), QStringLiteral("M1")); // the other row untouched
        rs.moveNext();
        QCOMPARE(rs.text(1), QStringLiteral("U2"));
        QVERIFY2(!rs.isNull(2), "UpdDate set on update");
        rs.close();

        // A key that names no row (another console deleted it since it was
        // read) changes nothing, and the clerk is told so in the program's
        // words, not with the database's; the error file keeps the record.
        QVERIFY(!tc.upd(*conn, QStringLiteral("U3"), second + 1000));
        // An UPDATE that matches no row is no error to the database. The builder has to notice it
        // by itself and set its own number.
        QCOMPARE(Err().number, kErrRowGone);
        QVERIFY(readAll(gErrFile).contains(QByteArray("UPD_") + table.toLatin1()));
        // No warning had been counted before the updates, so this one belongs to the failed
        // update, and the successful one stayed silent.
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // The text says that the record was not found, may have been deleted by someone else, was
        // not saved, and should be queried again. It is compared whole, so a change of wording
        // must be made here too.
        QCOMPARE(ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString(),
                 QStringLiteral("找不到此筆資料(可能已被他人刪除),資料未存檔,請重新查詢"));
        // Shows that the failed update neither hit another row nor turned into an insert.
        RecordSet n = conn->query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'U3'").arg(tc.table, tc.markColumn));
        QCOMPARE(n.text(0).toInt(), 0);
    }

    // Names held with white space at either end (a full-width space typed
    // by a Chinese input method, a tab pasted, a no-break space) are written
    // without it by every builder of a table that carries a store by its
    // names, inserts and updates alike, so the rows are the store's.
    void namesWrittenWithoutBlanks_data() { TestDb::addDatabaseRows(); }
    // The store and every other row are written with the same padded names, then each table is
    // read back and must hold the bare ones.
    void namesWrittenWithoutBlanks()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        std::unique_ptr<DbConnection> c;
        auto db = open(kind, false, c);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        ScriptedUi ui;
        // The full-width space, the tab and the no-break space are not plain spaces, and SQL's
        // TRIM strips only those by default. Trimming in the database alone would therefore leave
        // these names as they are.
        const QString corp = QStringLiteral("\u3000大同\u3000"), cust = QStringLiteral("\tS01\u00A0");
        CustDataRec store;
        store.CorpName = corp;
        store.CustName = cust;
        // The store is filed first, through its own builder, so that the rows written below have a
        // store to belong to.
        QVERIFY2(ADD_CustData(store, *c), qPrintable(Err().description));
        // The lambdas capture the names and the connection by reference and run in this order in
        // the loop below.
        const std::function<bool()> writers[] = {
            [&] {
                CustNoteRec r;
                r.CorpName = corp;
                r.CustName = cust;
                return ADD_CustNote(r, *c);
            },
            [&] {
                ServiceLogRec r;
                r.CorpName = corp;
                r.CustName = cust;
                // The same record serves both calls: the RNo set by the insert tells the update
                // which row to change. If the insert fails, && skips the update and the error left
                // in Err() is the insert's.
                return ADD_ServiceLog(r, *c) && UPD_ServiceLog(r, *c) == RowOutcome::Done;
            },
            [&] {
                WSINFORec r;
                r.CorpName = corp;
                r.CustName = cust;
                return ADD_WSINFO(r, *c) && UPD_WSINFO(r, *c) == RowOutcome::Done;
            },
            [&] {
                PM_HRec r;
                r.OrderNo = QStringLiteral("O1");
                r.CorpName = corp;
                r.CustName = cust;
                return ADD_PM_H(r, *c) && UPD_PM_H(r, *c) == RowOutcome::Done;
            },
            [&] {
                PM_IRec r;
                r.OrderNo = QStringLiteral("O1");
                r.CorpName = corp;
                r.CustName = cust;
                return ADD_PM_I(r, *c) && UPD_PM_I(r, *c) == RowOutcome::Done;
            },
            [&] {
                BillRec r;
                r.BillNo = QStringLiteral("B1");
                r.CorpName = corp;
                r.CustName = cust;
                return ADD_BILL(r, *c);
            },
        };
        for (const auto& write : writers)
            QVERIFY2(write(), qPrintable(Err().description));
        QCOMPARE(ui.count(QStringLiteral("warning")), 0);
        // Each table holds a single row at this point, so the first text is the one just written.
        // The slash shows where a blank was left, and a NULL in either name makes the whole
        // expression NULL, which fails too.
        for (const char* table : {"CustData", "CustNote", "ServiceLog", "WSINFO", "PM_H", "PM_I", "Bill"})
            QCOMPARE(TestDb::firstText(
                         *c, QStringLiteral("SELECT CorpName || '/' || CustName FROM %1").arg(QLatin1String(table))),
                     QStringLiteral("大同/S01"));
    }

    void unsetValues_data() { TestDb::addDatabaseRows(); }
    void unsetValues()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        std::unique_ptr<DbConnection> conn;
        auto db = open(kind, false, conn);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(fileStores(*conn));
        ScriptedUi ui;

        // Nothing is set, so each column read below shows what the builder writes for an untouched
        // field.
        PM_HRec h;
        QVERIFY2(ADD_PM_H(h, *conn), qPrintable(Err().description));
        RecordSet rs = conn->query(
            QStringLiteral("SELECT UPDUserID, GAVOTerm, SendDate, RecDate, TotalAmt FROM PM_H WHERE RNo = %1").arg(h.RNo));
        QVERIFY(rs.isOpen() && !rs.eof());
        // The null test is the one that tells '' from NULL. The comparison after it cannot, since
        // Qt treats a null QString and an empty one as equal.
        QVERIFY(!rs.isNull(0));
        QCOMPARE(rs.text(0), QString());
        QVERIFY(!rs.isNull(1));
        // Unset dates must be NULL, not '', both for SendDate and for RecDate.
        QVERIFY(rs.isNull(2));
        QVERIFY(rs.isNull(3));
        QCOMPARE(rs.value(4).toDouble(), 0.0);
        rs.close();

        BillRec b;
        // Covers two rules at once: the blanks are removed, and the apostrophe must be escaped in
        // the statement or the insert would fail. What remains, O'Neil, is the name filed by
        // fileStores().
        b.CorpName = QStringLiteral("  O'Neil  ");
        b.PayAmt = 1500;
        QVERIFY2(ADD_BILL(b, *conn), qPrintable(Err().description));
        rs = conn->query(QStringLiteral("SELECT PayDate, DSdate, InvDate, DSchain, DSstore, InvNo, PayAmt, CorpName "
                                        "FROM BILL WHERE RNo = %1").arg(b.RNo));
        QVERIFY(rs.isOpen() && !rs.eof());
        // The same split as for PM_H: the three dates are NULL, while the texts after them are
        // empty but not NULL.
        QVERIFY(rs.isNull(0) && rs.isNull(1) && rs.isNull(2));
        QVERIFY(!rs.isNull(3) && !rs.isNull(4) && !rs.isNull(5));
        QCOMPARE(rs.text(3), QString());
        QCOMPARE(rs.value(6).toDouble(), 1500.0);
        QCOMPARE(rs.text(7), QStringLiteral("O'Neil"));
    }

    void updateKeepsFileDateAndGavoNo_data() { TestDb::addDatabaseRows(); }
    void updateKeepsFileDateAndGavoNo()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        std::unique_ptr<DbConnection> conn;
        auto db = open(kind, false, conn);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(fileStores(*conn));
        ScriptedUi ui;

        PM_HRec h;
        h.OrderNo = QStringLiteral("O1");
        h.GAVONo = QStringLiteral("C001");
        QVERIFY(ADD_PM_H(h, *conn));
        // Written past the builder to replace the time of the insert with one far back. Otherwise
        // an update that wrongly renewed FileDate within the same second could go unnoticed. Each
        // database gets the literal in its own date form.
        QVERIFY(conn->execute(QStringLiteral("UPDATE PM_H SET FileDate = %1 WHERE RNo = %2")
                                  .arg(kind == ScratchDb::SQLite ? QStringLiteral("'2001/02/03 04:05:06'")
                                                                 : QStringLiteral("'2001-02-03 04:05:06'"))
                                  .arg(h.RNo)));
        h.GAVONo = QStringLiteral("OTHER");
        // Changed along with GAVONo to prove that the update reached the row: 2500 must arrive
        // while C001 stays. Without it, an update that did nothing would also seem to keep GAVONo.
        h.TotalAmt = 2500;
        QVERIFY2(UPD_PM_H(h, *conn) == RowOutcome::Done, qPrintable(Err().description));
        RecordSet rs = conn->query(QStringLiteral("SELECT GAVONo, TotalAmt, FileDate, UpdDate FROM PM_H WHERE RNo = %1")
                                       .arg(h.RNo));
        QVERIFY(rs.isOpen() && !rs.eof());
        QCOMPARE(rs.text(0), QStringLiteral("C001"));
        QCOMPARE(rs.value(1).toDouble(), 2500.0);
        // Only the year is looked for, as the two databases may give the date back in different
        // text forms.
        QVERIFY2(rs.text(2).contains(QStringLiteral("2001")), qPrintable(rs.text(2)));
        QVERIFY(!rs.isNull(3));
    }

    // A rejected insert leaves nothing, keeps RNo and reports by the table's rule.
    void failures_data() { TestDb::addDatabaseRows(); }
    // One ScriptedUi serves the whole test, so the warning counts add up: 1 after CustData, still
    // 1 after the two quiet builders and the bill, 2 after the failed key read, 3 after the closed
    // connection. A step added in between shifts the later numbers.
    void failures()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        // Made without open(), which would load a schema. The connection works, but every insert
        // fails for want of its table.
        ScratchDb db{ScratchDb::Kind(kind)}; // no tables at all
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto conn = db.connect();
        SetDBType(conn.get());
        ScriptedUi ui;

        CustDataRec c;
        // A recognisable value, so that a builder which cleared or overwrote the key on failure
        // would be caught.
        c.RNo = 42;
        QVERIFY(!ADD_CustData(c, *conn));
        QCOMPARE(c.RNo, qint64(42));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(ui.requestsOf(QStringLiteral("warning")).first().args.value(QStringLiteral("text")).toString()
                    .contains(QStringLiteral("ADD_CustData")));

        // Quiet builders: error file only.
        xxCODERec x;
        QVERIFY(!ADD_xxCODE(x, *conn));
        xxPARAMRec p;
        QVERIFY(!ADD_xxPARAM(p, *conn));
        // Unchanged from the CustData failure, so neither of the two calls above opened a box.
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        // Read once after three failures: all three names must be there, so each report has to be
        // appended rather than replace the one before.
        const QByteArray err = readAll(gErrFile);
        QVERIFY(err.contains("ADD_CustData"));
        QVERIFY(err.contains("ADD_xxCODE"));
        QVERIFY(err.contains("ADD_xxPARAM"));

        // The bill: error file and its statement in the log file, no box.
        BillRec b;
        b.BillNo = QStringLiteral("B0001");
        QVERIFY(!ADD_BILL(b, *conn));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(readAll(gErrFile).contains("ADD_BILL"));
        // Matches the statement letter for letter, including the two blanks after the bracket.
        // Changing the layout of the builder's SQL breaks this check even if the insert still
        // works.
        QVERIFY(readAll(gLogFile).contains("INSERT INTO BILL (  BillNo,"));
        QVERIFY(readAll(gLogFile).contains("'B0001'"));

        // SQL Server's identity literal where the database does not know it:
        // the row stays, RNo keeps its value, and the failure is reported.
        ScratchDb central{ScratchDb::Kind(kind), centralSchema(ScratchDb::Kind(kind))};
        QVERIFY2(central.ok(), qPrintable(central.error()));
        auto cc = central.connect();
        SetDBType(cc.get());
        // Set after SetDBType(), so that it replaces the type chosen there. The driver and the
        // tables stay real; just the way of asking for the new key no longer fits the database.
        cc->dialect().dbType = QStringLiteral("MS_SQL");
        CustDataRec kept;
        kept.CorpName = QStringLiteral("Corp");
        kept.CustName = QStringLiteral("Kept");
        kept.RNo = 42;
        // Here false does not mean that nothing was stored. The insert went through and only the
        // key is unknown, so a caller that simply tried again would add the row a second time; the
        // count below shows the one row.
        QVERIFY(!ADD_CustData(kept, *cc));
        QCOMPARE(kept.RNo, qint64(42));
        QCOMPARE(cc->query(QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CustName = 'Kept'")).text(0).toInt(), 1);
        QCOMPARE(ui.count(QStringLiteral("warning")), 2);

        // A closed connection fails the same way, before any statement.
        conn->close();
        WSINFORec w;
        QVERIFY(!ADD_WSINFO(w, *conn));
        // The L suffix is needed because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(Err().number, 3704L);
        QCOMPARE(ui.count(QStringLiteral("warning")), 3);
    }
};

// Runs without a GUI application, so no real message box can appear. Warnings have to go through
// ScriptedUi, which each test that calls a builder sets up beforehand.
QTEST_GUILESS_MAIN(TestBuilderDb)
#include "tst_builderdb.moc"
