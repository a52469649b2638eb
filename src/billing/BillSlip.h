#pragma once
// The payment slip module: the bill number, the three convenience-store
// barcodes with their check characters, the stored bill read back, and the
// slip page. Every feature that issues or reprints slips goes through it:
// the one-off slip form, the bill query, the e-invoice fee run and the
// contract slips.
//
// Issuing a slip: fill a BillRec, then IssueBill (number, barcodes, insert)
// or the three steps one by one; print it with StartSlipDoc, PrintBill per
// slip (a new page before every slip but the first) and EndDoc.
#include "records/fdBill.h"

#include <QDate>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;
class RecordSet;
class ReportPrinter;

namespace BillSlip {

// The six operator names that get their own bill-number prefix, in the
// order they are compared: settings file, section PARAM, keys BillPrefixA1,
// BillPrefixA2, BillPrefixB0, BillPrefixC0, BillPrefixD0 and BillPrefixG0,
// each holding one name (empty by default).
QString BillPrefix(const QString& userID);

// A new bill number "YYYYMMDD" + prefix + the month's sequence "0000" from
// the number series "BILL" (period "YYYYMM"); a number already stored is
// skipped with an application-log row. "" (after an error report) when the
// series fails, the look-up fails or no free number turns up in 100 draws.
// The series is drawn on the central connection, the look-up runs on conn.
QString GetBillNo(DbConnection& conn, const QString& userID);
QString GetBillNo(DbConnection& conn, const QString& userID, const QDate& today);

// A slip date: a date value, a date text, or a display text of the
// Republic-of-China calendar; an invalid date when it is none of these.
QDate ReadSlipDate(const QVariant& value);

// The check value of one barcode character (lower case counts as upper
// case); -1 for a character outside the table (logged) or a text that is
// not one character long (not logged).
int GetBarCodeValue(const QString& ch);

// The three barcodes of a slip. Refusals are written to the log file and
// give false; on success payAmt holds the amount as nine digits. The due
// date is a date or a date text in the display format.
bool GetBarCode(const QVariant& dueDate, const QString& billNo, QString& payAmt, const QString& billMonthB,
                QString& barCode1, QString& barCode2, QString& barCode3);
bool GetBarCode2(const QVariant& dueDate, const QString& billNo, QString& payAmt, const QString& billMonthB,
                 QString& barCode1, QString& barCode2, QString& barCode3);
// The same on a record's fields (PayAmt keeps its value).
bool GetBarCode(BillRec& r);

// Number, barcodes and insert on conn, in that order; the first step that
// fails decides. The caller shows "產生超商條碼錯誤" for NoBarcode and
// "儲存帳單發生錯誤" for NotStored.
enum class Issued { Stored, NoBarcode, NotStored };
Issued IssueBill(DbConnection& conn, BillRec& r);

// A bill is written only under the names of a store in the register; when
// another console renamed or deleted the store after its names were read,
// no bill is made and the clerk is told so, then what to do.
QString StoreGoneMessage(const QString& corp, const QString& cust,
                         const QString& whatNext = QStringLiteral("請重新查詢"));

// A run over listed stores (the e-invoice fee run, the contract slips) names
// each store it leaves without a bill: the refusal's message, then the
// store, then why where there is more to say than the message.
QString SkippedMessage(const QString& message, const QString& corp, const QString& cust,
                       const QString& why = QString());
// Such a run's closing status line: "列印完成" when every store got its
// bill, else how many bills were made and which stores got none.
QString RunDoneMessage(int billed, const QStringList& skipped);

// A stored bill by its number; false when there is none (or the read failed,
// after an error report under tag).
bool ReadBill(DbConnection& conn, const QString& billNo, BillRec* r, const QString& tag = QString());
// A bill row of a record set into the record.
void FillBill(const RecordSet& rs, BillRec* r);

// The slips' document frame: portrait, the printer's own paper when the
// slip fits on it (else A4: printing it on a smaller paper tells the clerk
// it is made smaller), all margins 0, table separators "|;", and the
// document started.
void StartSlipDoc(ReportPrinter& vsp);
// Whether a paper (twips) has room for the slip's fixed places.
bool PaperFitsSlip(const QSizeF& twips);
// One slip on the current page.
void PrintBill(ReportPrinter& vsp, const BillRec& r);
// The frame of a rectangle as four lines: top, left, right, bottom.
void DrawBox(ReportPrinter& vsp, double x1, double y1, double x2, double y2);

} // namespace BillSlip
