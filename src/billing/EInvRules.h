#pragma once
// The e-invoice service fee as functions of values: the stores due in a
// range, the next billing date, the amount and its proration, the bill of a
// listed store, and the two collection lists' rows.
#include "core/Money.h"
#include "records/fdBill.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace EInvRules {

// The listing grid's columns.
enum Col {
    ColCorpName,
    ColCustName,
    ColBillDate,
    ColAmount,
    ColNextDate,
    ColEndDate,
    ColContact,
    ColCustTitle,
    ColZip,
    ColAddr1,
    ColAddr2,
    ColOpenDate,
    ColRemark,
    ColRNo,
    ColCustNo,
    ColPeriod,
    ColBillRNo,
    ColCount
};
QString formatString();

// "YYYY/MM/DD" of a date.
QString dayText(const QDate& d);
// A date box's text (display calendar or "YYYY/MM/DD") as a day.
QDate boxDate(const QString& text);

// The range check of the boxes, compared as days: "" when it passes, else
// emptyMessage or orderMessage.
QString rangeCheck(const QString& from, const QString& to, const QString& emptyMessage, const QString& orderMessage);

// The billing date plus the period in months (the last day of a shorter
// month); under 12 months the first of that month.
QDate nextBillDate(const QDate& billDate, int months);
// The fee billed: the first-period fee when billing on the opening day.
Money amountOf(const QDate& billDate, const QDate& openDate, Money fee, Money firstFee);
// The share of a period up to a stop date: prorated when the stop date lies
// after the billing date and not after the next billing date.
Money prorate(Money amount, const QDate& billDate, const QDate& nextDate, const QDate& stopDate);

// The listing's statements.
QString listingSql(const QDate& from, const QDate& to, const QString& corpName);
QString existingBillSql(const QString& corp, const QString& cust, const QDate& billDate);

// The bill of a listed row (cells in the grid's order), without its number,
// barcodes and back-office address; "" in *refusal when it may be issued.
BillRec billOf(const QStringList& row, const QString& userID, const QDate& dueDate, QString* refusal);
// The run's due date: today plus one month.
QDate runDueDate(const QDate& today);

// The collection lists.
QString billsSql(const QDate& from, const QDate& to, const QString& corpName);
QString storeSql(const QString& corp, const QString& cust);
QString regionStoreSql(const QString& corp, const QString& cust);
// The next billing date at the front of a run's remark: trimmed, its first
// ten characters, cut before a "("; "" when that is no date.
QString nextDateOf(const QString& remark);

struct ListRow {
    QString period; // bill date " - " period end
    Money amount;
    QString note;
};
// The store's terms as the register holds them when a list is made; all
// empty for a store without a register row.
struct StoreTerms {
    QString openDate;
    QString stopDate;
    Money fee;
    Money firstFee;
};
// A collection list row: the stop rule over the period ending the day
// before the next billing date. A stop on or before the bill date lists 0
// as "已停用"; a stop inside the period ends it there as "停用" and lists the
// amount billed times the days to the stop over the days of the period,
// unless the amount already is the run's own share for that stop of what
// the store's terms bill for the period. A remark without a date gives an
// empty period end and no stop rule.
ListRow collectionRow(const QString& billDate, const QString& remark, Money amount, const StoreTerms& store);
// The regional list's period: bill date " - " period end.
QString regionPeriod(const QString& billDate, const QString& remark);
// Whether a store's region prints under the chosen region caption.
bool regionPrints(const QString& chosen, const QString& region);

QString collectionFormat(bool companyGiven);
QString collectionHeading();
QString regionFormat();
QString regionHeading();

} // namespace EInvRules
