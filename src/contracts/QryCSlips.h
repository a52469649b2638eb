#pragma once
// The monthly contract payment slips of the contract query window: for
// each marked monthly payer of the AM list, a bill of the reference month
// in state "未收" with its number and store-payment barcodes (the billing
// folder's slip module), stored, then its slip drawn on a page of its own.
#include "records/fdBill.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class frmVSPBlank;

namespace QryCSlips {

// ---- values ----------------------------------------------------------------------

// The bill month: the year as typed and the month in two digits; false for a
// year that is not four digits (no blanks) or a month that is not a whole
// number from 1 to 12.
bool billMonth(const QString& year, const QString& month, QString* out);
// The 25th of the month before the chosen one.
QDate dueDate(int year, int month);
// The monthly amount of a monthly payer's contract amount ("AM" and the
// amount, thousands separators allowed); false for any other text.
bool amountOf(const QString& mcAmt, Money* amount);
// The slip's addressee: the mailing receiver, or "店長" when it is blank.
QString contactOf(const QString& mailReceiver);
QString storeSql(const QString& corpName, const QString& custName);

// ---- the press ---------------------------------------------------------------------

// One marked row: grid columns 0, 1 and 3, with the register key of the
// store the list named (0: not known; whatever store has the names then).
struct SlipRow {
    QString corpName;
    QString custName;
    QString amount;
    qint64 rNo = 0;
};

class SlipRun {
public:
    SlipRun(DbConnection& central, const QString& year, const QString& month);

    QString operatorName; // the bills' UserID
    QString wsid; // this computer
    QDate today;
    // Called before each message box (the window puts its pointer back).
    std::function<void()> beforeMessage;
    // The stores printSlips left without a slip ("company-store"), each
    // named in its box as it was left out.
    QStringList skipped;

    // Fills the record for the row and stores it; false with the message
    // (naming the store) shown when the row is refused or the bill cannot be
    // stored. The bill
    // goes only to the store of the row's key under the row's names, held
    // in the insert's transaction; a store renamed since, its names perhaps
    // given to another store, gets none.
    bool SaveBill(BillRec& r, const SlipRow& row);
    // Starts the slip document, stores and draws each row's bill (a page
    // each) and ends it; the number of slips drawn.
    int printSlips(frmVSPBlank& form, const QList<SlipRow>& rows);

private:
    void notice(const QString& text);
    DbConnection& m_central;
    QString m_year;
    QString m_month;
};

} // namespace QryCSlips
