// The statement texts of the record builders, character for character, and
// the value encodings they share. Nothing here touches a database.
#include "app/Globals.h"
#include "core/Db.h"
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

#include <QDate>
#include <QTest>

namespace {
// Compares the SQL text that the record builders return with literal expected strings, so a
// changed blank, column order or quote fails a test. Most cases fill a few fields of a record,
// pass it with one of the dialect constants to an insert or update builder, and look at the whole
// text or at its values part. The later tests cover what the builders rely on: dates per dialect,
// the choice of dialect for a connection, text-to-number and number-to-text conversion, and the
// query for a new row's key. No connection is opened; only the program-wide dialect globals are
// shared state, and one test sets them.
const Dialect kMsSql{QStringLiteral("MS_SQL"), QStringLiteral("getDate()"), QStringLiteral("'"),
                     QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ")};
const Dialect kPg{QStringLiteral("PG_SQL"), QStringLiteral("now()"), QStringLiteral("'"),
                  QStringLiteral(" SELECT lastval() AS NewRNo ")};
const Dialect kSqlite{QStringLiteral("SQLITE"), QStringLiteral("strftime('%Y/%m/%d %H:%M:%S' , 'now', 'localtime')"),
                      QStringLiteral("'"), QStringLiteral(" SELECT last_insert_rowid() AS NewRNo ")};
// Access encloses dates in # where the dialects above use a single quote; its clock function is
// spelled like PostgreSQL's.
const Dialect kAccess{QStringLiteral("ACCESS"), QStringLiteral("now()"), QStringLiteral("#"),
                      QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ")};
// The third member is no quote character here but a function name: the date encoding then writes a
// TO_DATE call with a format mask, as the "oracle" row of datesFollowTheDialect shows.
const Dialect kOracle{QStringLiteral("ORACLE"), QStringLiteral("SYSDATE"), QStringLiteral("TO_DATE"),
                      QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ")};

// The part after " ) VALUES ( " of an insert.
QString valuesPart(const QString& sql)
{
    // The blanks and brackets belong to the mark and must match the builders' text exactly. The
    // closing bracket and the blank after it stay in the result, which is why expected values end
    // in ") ".
    const QString mark = QStringLiteral(" ) VALUES ( ");
    const int at = sql.indexOf(mark);
    // An insert without the mark gives an empty string, so the comparison in the calling test
    // fails instead of reading from a wrong position.
    return at < 0 ? QString() : sql.mid(at + mark.size());
}
}

// Qt Test runs the private slots as tests in the order of their declaration. A slot named like
// another with _data added is not a test itself: it fills the table, and its partner then runs
// once per row.
class TestBuilderText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void custDataInsert()
    {
        CustDataRec r;
        r.CorpName = QStringLiteral("ABC");
        r.CustName = QStringLiteral("Main");
        r.ListNo = 3;
        r.RNo = 99; // ignored by the text
        // Fields left unset still appear, as '' for texts, so the column list is the same however
        // little the record holds. The clock function stands without quotes because the database
        // has to evaluate it; in quotes it would be plain text.
        QCOMPARE(SQL_ADD_CustData(r, kMsSql),
                 QStringLiteral("INSERT INTO CustData (  CorpName,  CustName,  ListNo,  IPAddr,  PWD,  TEL1,  TEL2,  "
                                "Contact,  ADSL,  HubLocation,  VNCPWD,  Remark,  FileDate  ) VALUES ( 'ABC', 'Main', "
                                "3, '', '', '', '', '', '', '', '', '', getDate()) "));
        // This form has no leading blank, unlike the newIDSQL text of the same dialect.
        // newKeyQuery checks the two forms side by side.
        QCOMPARE(NewKeySQL(KeyQuery::FixedIdentity, kMsSql), QStringLiteral("SELECT @@IDENTITY AS 'NewRNo' "));
    }

    // The store check's read: PostgreSQL and SQL Server hold the row to the
    // end of the writer's transaction, the others only read it.
    void holdStore_data()
    {
        QTest::addColumn<QString>("db");
        // QTest wants each cell to have exactly the column's type, hence the LL suffix in the
        // rows. A key of 0 means no key: the text then has no RNo condition, while 7 adds " And
        // RNo = 7".
        QTest::addColumn<qlonglong>("rno");
        QTest::addColumn<QString>("sql");
        QTest::newRow("PostgreSQL") << "PG_SQL" << 0LL
                                    << "Select RNo From CustData Where CorpName = 'O''K' And CustName = 'S1' For Share";
        QTest::newRow("SQL Server, one key")
            << "MS_SQL" << 7LL
            << "Select RNo From CustData With (HoldLock) Where CorpName = 'O''K' And CustName = 'S1' And RNo = 7";
        QTest::newRow("SQLite") << "SQLITE" << 0LL
                                << "Select RNo From CustData Where CorpName = 'O''K' And CustName = 'S1'";
    }
    void holdStore()
    {
        QFETCH(QString, db);
        QFETCH(qlonglong, rno);
        QFETCH(QString, sql);
        // Any name other than the two tested here falls through to SQLite, so a row for a further
        // database needs its own branch.
        const Dialect d = db == "PG_SQL" ? kPg : db == "MS_SQL" ? kMsSql : kSqlite;
        // The name goes in with blanks around it and one quote inside. The expected 'O''K' shows
        // that the condition uses the same trimming and doubling as the inserts, without which the
        // lookup would miss the stored name.
        QCOMPARE(SQL_HoldStore(QStringLiteral(" O'K "), QStringLiteral("S1"), rno, d), sql);
    }

    void textsAreQuotedTrimmedAndDoubled()
    {
        CustDataRec r;
        r.CorpName = QStringLiteral(" O'Neil ");
        // Two quotes are doubled to four, and the enclosing pair makes six, which is the second
        // value expected below.
        r.CustName = QStringLiteral("''");
        // Semicolons and comment dashes have no meaning inside a quoted literal, so they are
        // expected unchanged; only the quote character needs doubling.
        r.Remark = QStringLiteral("a;b -- c");
        const QString v = valuesPart(SQL_ADD_CustData(r, kPg));
        QVERIFY2(v.startsWith(QStringLiteral("'O''Neil', '''''', 0, ")), qPrintable(v));
        QVERIFY2(v.endsWith(QStringLiteral("'a;b -- c', now()) ")), qPrintable(v));
    }

    void xxCodeUpdate()
    {
        xxCODERec r;
        r.RNo = 12;
        r.CodeType = QStringLiteral("ServType");
        r.Code = QStringLiteral("601");
        r.Dscp = QStringLiteral("Install");
        r.FileDate = QStringLiteral("2001/01/01"); // the form's stamp boxes have no effect
        // FileDate is assigned to itself, which keeps the stamp of the insert, while UpdDate takes
        // the database clock. The key appears only in the WHERE clause, as a bare number.
        QCOMPARE(SQL_UPD_xxCODE(r, kMsSql),
                 QStringLiteral("UPDATE xxCODE SET  CodeType = 'ServType',  Code = '601',  Dscp = 'Install',  "
                                "ProgCode = '',  DscpE = '',  Remark = '',  FileDate =  FileDate ,  UpdDate =  "
                                "getDate() WHERE RNo = 12"));
        // The same record serves for the insert: RNo 12 and the 2001 stamp are both absent from
        // the text, and FileDate comes from the clock function.
        QCOMPARE(SQL_ADD_xxCODE(r, kMsSql),
                 QStringLiteral("INSERT INTO xxCODE (  CodeType,  Code,  Dscp,  ProgCode,  DscpE,  Remark,  "
                                "FileDate  ) VALUES ( 'ServType', '601', 'Install', '', '', '', getDate()) "));
    }

    void xxParamInsertOnPostgreSql()
    {
        xxPARAMRec r;
        r.ParamID = QStringLiteral("OrderAmtLimit");
        r.ParamValue = QStringLiteral("1000");
        QCOMPARE(SQL_ADD_xxPARAM(r, kPg),
                 QStringLiteral("INSERT INTO xxPARAM (  ParamID,  ParamName,  ParamValue,  Remark,  FileDate  ) "
                                "VALUES ( 'OrderAmtLimit', '', '1000', '', now()) "));
        QCOMPARE(NewKeySQL(KeyQuery::DialectQuery, kPg), QStringLiteral(" SELECT lastval() AS NewRNo "));
        // The key is needed only from here on, since the update's WHERE clause is built from it
        // and the insert above does not mention it.
        r.RNo = 4;
        QCOMPARE(SQL_UPD_xxPARAM(r, kPg),
                 QStringLiteral("UPDATE xxPARAM SET  ParamID = 'OrderAmtLimit',  ParamName = '',  ParamValue = "
                                "'1000',  Remark = '',  FileDate =  FileDate ,  UpdDate =  now() WHERE RNo = 4"));
    }

    void serviceLogColumns()
    {
        ServiceLogRec r;
        const QString ins = SQL_ADD_ServiceLog(r, kMsSql);
        // The uneven blanks before some commas, as in "UserID ,", are part of the expected text.
        // Tidying them in the builder alone would fail this check.
        QVERIFY2(ins.startsWith(QStringLiteral(
                     "INSERT INTO ServiceLog (  ServNo,  CorpName,  CustName,  APID,  ServType,  ProcessType,  "
                     "ProcessRmk,  FollowRmk,  FollowFlag,  Remark,  UserID ,  ServiceUser ,  RecDate ,  CloseDate ,  "
                     "RecTime , Contact , CaseFlag , FileDate  ) VALUES ( ")),
                 qPrintable(ins));
        // Unset: texts '', the two dates NULL.
        QCOMPARE(valuesPart(ins),
                 QStringLiteral("'', '', '', '', '', '', '', '', '', '', '', '', NULL, NULL, '', '', '', getDate()) "));

        r.RNo = 7;
        r.RecDate = QStringLiteral("2024/05/01");
        // Text that cannot be read as a date becomes NULL, not an error and not the raw text. In
        // an update this means that such a value clears the stored CloseDate.
        r.CloseDate = QStringLiteral("not a date");
        r.FollowFlag = QStringLiteral("Y");
        r.CaseFlag = QStringLiteral("N");
        QCOMPARE(SQL_UPD_ServiceLog(r, kMsSql),
                 QStringLiteral("UPDATE ServiceLog SET  ServNo = '',  CorpName = '',  CustName = '',  APID = '',  "
                                "ServType = '',  ProcessType = '',  ProcessRmk = '',  FollowRmk = '',  FollowFlag = "
                                "'Y',  Remark = '',  UserID = '',  ServiceUser = '',  RecDate = '2024/05/01 "
                                "00:00:00',  CloseDate = NULL,  RecTime = '',  Contact = '',  CaseFlag = 'N',  "
                                "FileDate =  FileDate ,  UpdDate =  getDate() WHERE RNo = 7"));
    }

    void custNoteKeepsDateAsText()
    {
        CustNoteRec r;
        r.CorpName = QStringLiteral("C");
        // RecDate is a plain text column in this record: the value is trimmed and quoted but not
        // parsed. The date encoding used for ServiceLog would add a time or turn unreadable text
        // into NULL.
        r.RecDate = QStringLiteral(" 113/05/01 ");
        r.Note = QStringLiteral("it's");
        r.NoteType = QStringLiteral("1");
        QCOMPARE(SQL_ADD_CustNote(r, kSqlite),
                 QStringLiteral("INSERT INTO CustNote (  CorpName,  CustName,  RecDate ,  Note,  Remark,  UserID,  "
                                "NoteType,  FileDate  ) VALUES ( 'C', '', '113/05/01', 'it''s', '', '', '1', "
                                "strftime('%Y/%m/%d %H:%M:%S' , 'now', 'localtime')) "));
    }

    void wsinfoAllTexts()
    {
        WSINFORec r;
        // The port is a text field, so it is written as '5901' in quotes, unlike number fields
        // such as ListNo.
        r.VNCPort = QStringLiteral("5901");
        r.RNo = 3;
        const QString ins = SQL_ADD_WSINFO(r, kMsSql);
        QCOMPARE(ins, QStringLiteral("INSERT INTO WSINFO (  CorpName,  CustName,  ComputerName,  POSID,  WSIP,  "
                                     "VNCPort,  VNCPWD,  QJTCPSrv,  QMATCPSrv,  GAVOTCPSrv,  WNETCPSrv,  RJPTCPSrv,  "
                                     "FTPServer,  DBServer,  Remark,  FileDate  ) VALUES ( '', '', '', '', '', "
                                     "'5901', '', '', '', '', '', '', '', '', '', getDate()) "));
        const QString upd = SQL_UPD_WSINFO(r, kMsSql);
        // The update is checked in pieces: its start, one assignment in the middle, and its end
        // with the stamps and the key. The columns between those pieces are pinned by the insert's
        // full comparison only.
        QVERIFY(upd.startsWith(QStringLiteral("UPDATE WSINFO SET  CorpName = '',  CustName = '',")));
        QVERIFY(upd.contains(QStringLiteral(" VNCPort = '5901', ")));
        QVERIFY(upd.endsWith(QStringLiteral("Remark = '',  FileDate =  FileDate ,  UpdDate =  getDate() WHERE RNo = 3")));
    }

    void pmHeader()
    {
        PM_HRec r;
        r.RNo = 5;
        r.OrderNo = QStringLiteral("O240501001");
        r.RecDate = QDate(2024, 5, 1);
        r.TotalAmt = 1500;
        r.GAVONo = QStringLiteral("C001");
        r.GAVOMark = QStringLiteral("[]");
        const QString ins = SQL_ADD_PM_H(r, kMsSql);
        // RecDate, given as a QDate, is written with a midnight time, and the unset OrderDate and
        // SendDate become NULL. TotalAmt is a number and so has no quotes.
        QCOMPARE(ins, QStringLiteral("INSERT INTO PM_H (  OrderNo,  CorpName,  CustName,  RecDate,  RecTime,  "
                                     "OrderDate,  SendDate,  CloseFlag,  UserID,  UPDUserID,  Remark,  TotalAmt,  "
                                     "GAVONo ,  GAVOTerm ,  GAVOMark ,  FileDate  ) VALUES ( 'O240501001', '', '', "
                                     "'2024/05/01 00:00:00', '', NULL, NULL, '', '', '', '', 1500, 'C001', '', "
                                     "'[]', getDate()) "));
        const QString upd = SQL_UPD_PM_H(r, kMsSql);
        // In the update TotalAmt comes after both stamps, not between Remark and GAVOTerm as in
        // the insert, so the two column lists cannot be shared.
        QVERIFY2(upd.endsWith(QStringLiteral(" Remark = '',  GAVOTerm = '',  GAVOMark = '[]',  FileDate =  "
                                             "FileDate ,  UpdDate =  getDate(),  TotalAmt = 1500 WHERE RNo = 5")),
                 qPrintable(upd));
        // GAVONo is written by the insert only. Looking for both the column name and its value
        // makes sure that an update leaves the stored number alone, even when the record carries
        // one.
        QVERIFY(!upd.contains(QStringLiteral("GAVONo")));
        QVERIFY(!upd.contains(QStringLiteral("C001")));
    }

    void pmLine()
    {
        PM_IRec r;
        r.RNo = 8;
        r.ListNo = 2;
        r.Qty = 3;
        // Amounts are made from whole cents: 1250 is written as 12.5 and 3750 as 37.5, without
        // trailing zeros. The line amount matches 3 pieces at 12.50.
        r.Price = Money::fromCents(1250);
        r.Amt = Money::fromCents(3750);
        // The list ends in ", " and the part added after it starts with a blank, which gives the
        // two blanks the builder puts between assignments.
        const QString cols = QStringLiteral(" OrderNo = '',  CorpName = '',  CustName = '',  SendDate = NULL,  "
                                            "ListNo = 2,  STKNo = '',  STKName = '',  Qty = 3,  Price = 12.5,  Amt = "
                                            "37.5,  Remark = '', ");
        QCOMPARE(SQL_UPD_PM_I(r, kPg), QStringLiteral("UPDATE PM_I SET ") + cols
                                           + QStringLiteral(" FileDate =  FileDate ,  UpdDate =  now() WHERE RNo = 8"));
        QCOMPARE(SQL_ADD_PM_I(r, kPg),
                 QStringLiteral("INSERT INTO PM_I (  OrderNo,  CorpName,  CustName,  SendDate,  ListNo,  STKNo,  "
                                "STKName,  Qty,  Price,  Amt,  Remark,  FileDate  ) VALUES ( '', '', '', NULL, 2, "
                                "'', '', 3, 12.5, 37.5, '', now()) "));
    }

    void billColumnOrder()
    {
        BillRec r;
        // Neighbouring text columns get different marks, so a value under the wrong column shows
        // up. Left empty, custTitle, Remark and UserID would all be '' and could change places
        // unnoticed.
        r.custTitle = QStringLiteral("TITLE");
        r.Remark = QStringLiteral("REM");
        r.UserID = QStringLiteral("USR");
        r.BillFlag = QStringLiteral("未收");
        r.PayAmt = 1500;
        // A date with dashes is accepted as well and is written with slashes, as '2024/05/01
        // 00:00:00'.
        r.BillDate = QStringLiteral("2024-05-01");
        const QString sql = SQL_ADD_BILL(r, kMsSql);
        // Column list and values are compared separately, which makes it easier to see which half
        // differs. BillDate is ninth in both; the other four dates, DueDate, PayDate, DSdate and
        // InvDate, are unset and appear as NULL.
        QCOMPARE(sql.left(sql.indexOf(QStringLiteral(" ) VALUES ( "))),
                 QStringLiteral("INSERT INTO BILL (  BillNo,  CustNo,  CorpName ,  CustName,  Contact,  Zip,  "
                                "BillAddr1,  BillAddr2,  BillDate,  BillMonthB,  BillMonthE,  DueDate,  PayDate,  "
                                "Detail1,  Detail2,  Detail3,  Detail4,  Detail5,  BillType,  PayAmt,  BarCode1,  "
                                "BarCode2,  BarCode3,  DSchain,  DSstore,  DSdate,  BillFlag,  custTitle,  Remark,  "
                                "UserID,  WSID,  InvFlag,  InvNo,  InvDate,  FileDate "));
        QCOMPARE(valuesPart(sql),
                 QStringLiteral("'', '', '', '', '', '', '', '', '2024/05/01 00:00:00', '', '', NULL, NULL, '', '', "
                                "'', '', '', '', 1500, '', '', '', '', '', NULL, '未收', 'TITLE', 'REM', 'USR', '', "
                                "'', '', NULL, getDate()) "));
    }

    void saleHeaderAndLine()
    {
        SALE_HRec h;
        h.SinDate = QDate(2024, 5, 1);
        h.SINNO = QStringLiteral("001R240501001");
        h.DeptNo = QStringLiteral("001");
        h.SuppNO = QStringLiteral("C001");
        h.SlipType = QStringLiteral("9");
        // Val turns the text into a number, so the rate is written as 0.05 without quotes.
        h.TaxRate = Val(QStringLiteral("0.05"));
        h.Remark = QStringLiteral("O240501001");
        h.UserID = QStringLiteral("TOV");
        QCOMPARE(SQL_ADD_SALE_H(h, kPg),
                 QStringLiteral("INSERT INTO SALE_H (  SPODate,  SinDate,  SlipDate,  SendDate,  PayDate,  SINNO,  "
                                "DeptNo,  SuppNO,  SlipType,  TaxRate,  Paid,  InvNO,  UpdUserID,  Remark,  UserID,  "
                                "SlipNo , FileDate  ) VALUES ( NULL, '2024/05/01 00:00:00', NULL, NULL, NULL, "
                                "'001R240501001', '001', 'C001', '9', 0.05, '', '', '', 'O240501001', 'TOV', '', "
                                "now()) "));

        // The line repeats the header's date, number, department, supplier, slip type and rate.
        // Field spellings differ between the two records (SINNO and SinNo, SuppNO and SuppNo), and
        // so does the column order: SlipDate is third in the header but near the end in the line.
        SALERec s;
        s.SInDate = h.SinDate;
        s.SinNo = h.SINNO;
        s.DeptNo = h.DeptNo;
        s.SuppNo = h.SuppNO;
        s.SlipType = h.SlipType;
        s.TaxRate = h.TaxRate;
        s.ItemNo = 2;
        s.STKNo = QStringLiteral("TAX");
        s.InQty = 1;
        s.InPrice = 75;
        s.InAmt = 75;
        s.UserID = h.UserID;
        // Unset number fields, such as UQty and COST, are written as 0, while unset texts are ''
        // and unset dates NULL.
        QCOMPARE(SQL_ADD_SALE(s, kPg),
                 QStringLiteral("INSERT INTO SALE (  SPODate,  SInDate,  SinNo,  DeptNo,  SuppNo,  SlipType,  "
                                "TaxRate,  Paid,  ItemNo,  STKNo,  InQty,  Unit,  DUnit,  DSpec,  InPrice,  InAmt,  "
                                "InvNo,  UQty,  UUnit,  STKFlag,  LType,  COST,  COSTAMT,  QryQty,  RcvQty,  Remark,  "
                                "UserID,  UpdUserID,  SlipDate,  SendDate,  FileDate  ) VALUES ( NULL, '2024/05/01 "
                                "00:00:00', '001R240501001', '001', 'C001', '9', 0.05, '', 2, 'TAX', 1, '', '', '', "
                                "75, 75, '', 0, '', '', '', 0, 0, 0, 0, '', 'TOV', '', NULL, NULL, now()) "));
    }

    void datesFollowTheDialect_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text, quote") << QVariant(QStringLiteral("2024/05/01")) << 0 << "'2024/05/01 00:00:00'";
        QTest::newRow("datetime") << QVariant(QDateTime(QDate(2024, 5, 1), QTime(13, 4, 5))) << 0
                                  << "'2024/05/01 13:04:05'";
        QTest::newRow("access") << QVariant(QDate(2024, 5, 1)) << 1 << "#2024/05/01 00:00:00#";
        QTest::newRow("oracle") << QVariant(QDate(2024, 5, 1)) << 2
                                << "TO_DATE('2024/05/01 00:00:00','YYYY/MM/DD HH24:MI:SS')";
        // An invalid QVariant, an empty string and a text with month 13 all end as NULL, so
        // callers need not check a date before they build the statement.
        QTest::newRow("unset") << QVariant() << 0 << "NULL";
        QTest::newRow("empty") << QVariant(QString()) << 0 << "NULL";
        QTest::newRow("no date") << QVariant(QStringLiteral("2024/13/01")) << 0 << "NULL";
    }
    void datesFollowTheDialect()
    {
        QFETCH(QVariant, value);
        QFETCH(int, dialect);
        QFETCH(QString, expected);
        // The numbers belong to this table only: 1 is Access here, but PostgreSQL in newKeyQuery.
        const Dialect& d = dialect == 0 ? kMsSql : dialect == 1 ? kAccess : kOracle;
        PM_IRec r;
        r.SendDate = value;
        // SendDate is the fourth value, index 3, after three empty texts. The split is at comma
        // plus blank; Oracle's TO_DATE call has a comma with no blank after it, so it stays in one
        // piece.
        QCOMPARE(valuesPart(SQL_ADD_PM_I(r, d)).section(QStringLiteral(", "), 3, 3), expected);
    }

    // A connection nobody set a dialect on speaks the program-wide one.
    void dialectOfConnection()
    {
        DbConnection conn;
        // The globals are set before the connection is first asked, as it has no dialect of its
        // own yet. They keep these values afterwards, which does not affect the other tests here
        // because they pass their dialect explicitly.
        gDBType = kPg.dbType;
        gNowFunc = kPg.nowFunc;
        gDateQuote = kPg.dateQuote;
        gNewIDSQL = kPg.newIDSQL;
        QCOMPARE(BuilderDialect(conn).nowFunc, QStringLiteral("now()"));
        // The globals still hold PostgreSQL at this point, so getDate() below can only come from
        // the connection's own dialect.
        conn.dialect() = kMsSql;
        QCOMPARE(BuilderDialect(conn).nowFunc, QStringLiteral("getDate()"));
        QCOMPARE(BuilderDialect(conn).newIDSQL, kMsSql.newIDSQL);
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("digits then letters") << "12abc" << 12.0;
        QTest::newRow("letters") << "abc" << 0.0;
        // Blanks are skipped even between digits, but any other character that cannot continue the
        // number ends it, so "1,234" gives 1. Text with no number at its start gives 0 instead of
        // an error.
        QTest::newRow("blanks anywhere") << " 1 2 3 " << 123.0;
        QTest::newRow("thousands comma ends it") << "1,234" << 1.0;
        QTest::newRow("decimal") << "0.05" << 0.05;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("negative") << "-3.5kg" << -3.5;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("D exponent") << "2D2" << 200.0;
        // An exponent letter with no digits after it is dropped, and the 12 before it still
        // counts.
        QTest::newRow("bare exponent letter") << "12e" << 12.0;
        QTest::newRow("nine-digit amount") << "000001500" << 1500.0;
        QTest::newRow("full-width digits are no digits") << "１２" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Val(text), expected);
    }

    void sqlNum_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        // The sign of a negative zero must not reach the statement text.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 1500.0 << "1500";
        QTest::newRow("rate") << 0.05 << "0.05";
        QTest::newRow("negative") << -2.5 << "-2.5";
        // Large and small values are written out in full digits: 1e15 as 1 with fifteen zeros,
        // 1e-7 as 0.0000001.
        QTest::newRow("large, no exponent") << 1e15 << "1000000000000000";
        QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
        // A NaN has no form as a plain SQL number, so 0 is written and the statement stays well
        // formed.
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void sqlNum()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(SqlNum(value), expected);
    }

    void newKeyQuery_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("own");
        // Only SQL Server has two different texts, and they differ just in the leading blank. For
        // the other dialects the fixed query is the dialect's own one.
        QTest::newRow("sql server") << 0 << "SELECT @@IDENTITY AS 'NewRNo' " << " SELECT @@IDENTITY AS 'NewRNo' ";
        QTest::newRow("postgresql") << 1 << " SELECT lastval() AS NewRNo " << " SELECT lastval() AS NewRNo ";
        QTest::newRow("sqlite") << 2 << " SELECT last_insert_rowid() AS NewRNo "
                                << " SELECT last_insert_rowid() AS NewRNo ";
        QTest::newRow("access") << 3 << " SELECT @@IDENTITY AS 'NewRNo' " << " SELECT @@IDENTITY AS 'NewRNo' ";
    }
    void newKeyQuery()
    {
        QFETCH(int, dialect);
        QFETCH(QString, fixed);
        QFETCH(QString, own);
        // The order must match the numbers in the data rows: 0 SQL Server, 1 PostgreSQL, 2 SQLite,
        // 3 Access.
        const Dialect ds[] = {kMsSql, kPg, kSqlite, kAccess};
        QCOMPARE(NewKeySQL(KeyQuery::FixedIdentity, ds[dialect]), fixed);
        QCOMPARE(NewKeySQL(KeyQuery::DialectQuery, ds[dialect]), own);
    }
};

// The guiless main starts a core application without a window system, which is enough for
// comparing texts. The moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestBuilderText)
#include "tst_buildertext.moc"
