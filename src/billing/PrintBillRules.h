#pragma once
// The one-off payment slip form's rules as functions of values: the checks
// on leaving a box and before saving, the amount read from its box, the
// default due date, the record filled from the boxes and the statement texts.
#include "records/fdBill.h"

#include <QDate>
#include <QString>

namespace PrintBillRules {

// What the form's boxes hold, as typed.
struct Entry {
    QString corpName, custName, custTitle, invFlag;
    QString billMonthB, billMonthE, payAmt, dueDate;
    QString contact, zip, billAddr1, billAddr2;
    QString detail[5];
    QString remark, billType, userID;
};

// Checks on leaving a box: "" when the text passes (an empty box always
// does), else the refusal shown on the status line.
QString checkMonth(const QString& text, bool endMonth);
QString checkPayAmt(const QString& text);
// A passing due date comes back with its date separators in *shown.
QString checkDueDate(const QString& text, const QDate& today, QString* shown);
QString checkZip(const QString& text);

// The amount of the amount box: thousands separators dropped, then the
// leading number ("1,000" is 1000, "" is 0).
Money amountOf(const QString& text);
// Digits with an optional sign, thousands separators and decimals.
bool isNumber(const QString& text);

// The record's fields from the boxes, each trimmed.
BillRec recordOf(const Entry& e);
// The checks before saving, in order; "" when the record may be saved.
QString saveCheck(const BillRec& r);

// The 15th of the next month, "YYYY/MM/15".
QString defaultDueDate(const QDate& today);

// Statement texts. The opening's read takes the store's key too where the
// store grid handed one (rno > 0).
QString storeSql(const QString& corp, const QString& cust, qint64 rno = 0);
QString addrSql(const QString& corp, const QString& cust);
QString corpPickSql();
QString custPickSql(const QString& corp);
QString userPickSql();
QString invFlagPickSql();

} // namespace PrintBillRules
