/*
 * Turns the window's typed period and dates into one SELECT per list and fills the grid from it.
 * load drives the sequence: it empties the grid, builds the statement with listSql, runs it on
 * gConn, sets column visibility and, for the month list, replaces remarks with back-office company
 * codes. The statements and the grid code share fixed column positions, so a change to a select
 * list must be matched in the column constants. The global gSQL holds the statement most recently
 * built by load or fillCompanyCodes.
 */
#include "contracts/QryCLists.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"
#include "core/SqlText.h"

#include <QStringList>
#include <cmath>

namespace QryCLists {

namespace {

// The two heads give 14 fields (4 plus M01 to M10) and a tail adds 5, which makes the 19 of kCols.
// The empty literals hold the places of fields a list does not read, so dropping one would shift
// the columns after it.
const char* const kHead1 = " Select CorpName, CustName, MCDateE, MCAmt, M01, M02, M03, ";
const char* const kHead2 = " M04, M05, M06, M07, M08, M09, M10, ";
const char* const kTailA = " M11, M12, Remark ,'','' from Custdata";
const char* const kTailB = " M11, M12, Remark,'','' from Custdata";
// The AM list carries the register key of each store it names, read with its
// names, for the slips written from it.
const char* const kTailAM = " M11, M12, Remark,'','', RNo from Custdata";
// CustNo sits in the last place here, column 18, where fillCompanyCodes looks for it; the other
// tails leave that place blank.
const char* const kTailM = " M11, M12, Remark , '' , CustNo from Custdata";
const char* const kGroups = " Where CorpName <> '00.澄岳' and CorpName <> '閉店' ";
const char* const kByName = " order by CorpName, CustName ";

// Nothing is put between the parts, so each literal must carry its own blanks at the joins.
QString pieces(std::initializer_list<const char*> parts)
{
    QString s;
    for (const char* p : parts)
        s += QString::fromUtf8(p);
    return s;
}

// The numeric value of a typed field, as the fields' checks read it.
bool numericValue(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

QString gridHeader()
{
    QStringList h{QStringLiteral("客戶名稱"), QStringLiteral("客戶名稱"), QStringLiteral("合約到期日"),
                  QStringLiteral("總金額")};
    // Month captions are padded to three characters: "  1" up to " 12".
    for (int m = 1; m <= 12; ++m)
        h << QString::number(m).rightJustified(3, QLatin1Char(' '));
    h << QStringLiteral("備註說明") << QStringLiteral("Sales") << QStringLiteral("CustNo");
    return h.join(QLatin1Char('|'));
}

QString kindOf(List list)
{
    return list == List::Month ? QStringLiteral("M") : QStringLiteral("L");
}

QString handlerOf(List list)
{
    switch (list) {
    case List::AccountUse:
        return QStringLiteral("cmdAccountUse_Click");
    case List::AllCust:
        return QStringLiteral("cmdAllCustQry_Click");
    case List::AM:
        return QStringLiteral("cmdAMList_Click");
    case List::CustQry:
        return QStringLiteral("cmdCustQry_Click");
    case List::Month:
        return QStringLiteral("cmdMonthQry_Click");
    case List::NewCust:
        return QStringLiteral("cmdNewCustQry_Click");
    }
    return QString();
}

// ---- the window's fields ------------------------------------------------------

bool periodNumber(const QString& text, int* value)
{
    // The bound keeps the rounded result inside an int. Fractions are rounded here, so "6.5" gives
    // 7, while monthOf refuses it.
    double v = 0;
    if (!numericValue(text, &v) || std::fabs(v) > 1e9)
        return false;
    *value = int(std::lround(v));
    return true;
}

bool monthOf(const QString& text, int* month)
{
    // "3" and "3.0" name March; "3.5", "0" and "13" are refused and leave *month untouched.
    // listSql and showColumns both rely on this test, so the month filtered on is the month shown.
    double v = 0;
    if (!numericValue(text, &v) || v != std::floor(v) || v < 1 || v > 12)
        return false;
    *month = int(v);
    return true;
}

Period defaults(const QDate& today)
{
    // addMonths shortens the day where needed and carries the year: 2023/01/31 gives 2023/02/28,
    // and a day in December gives January of the next year. Just its year and month are used.
    const QDate next = today.addMonths(1);
    Period p;
    p.year = QString::number(next.year());
    p.month = QString::number(next.month());
    p.dateB = dayText(QDate(today.year(), today.month(), 1));
    p.dateE = dayText(QDate(next.year(), next.month(), 1));
    return p;
}

bool monthRange(int year, int month, QString* dateB, QString* dateE)
{
    if (month < 1 || month > 12)
        return false;
    // The last day is found by stepping back from the next month's first, so February 2024 ends on
    // 2024/02/29. A year the calendar lacks, such as 0, fails before either output is written.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return false;
    *dateB = dayText(first);
    *dateE = dayText(first.addMonths(1).addDays(-1));
    return true;
}

bool checkDate(const QString& typed, QString* shown)
{
    if (typed.trimmed().isEmpty()) {
        *shown = typed;
        return true;
    }
    const QString withSep = dateAddSep(typed);
    // A date in the display calendar (a Republic-of-China year as the
    // calendar picker writes it) reads back through DBDateSave.
    if (withSep.isEmpty() || (!ReadsAsDate(withSep) && DBDateSave(withSep).isEmpty()))
        return false;
    *shown = withSep;
    return true;
}

QDate amCutOff(const QString& year, const QString& month)
{
    int y = 0, m = 0;
    if (!periodNumber(year, &y) || !periodNumber(month, &m))
        return QDate();
    const QDate jan(y, 1, 1);
    if (!jan.isValid())
        return QDate();
    // Counting from 1 January lets any month number roll over: 2024 with month 12 gives
    // 2025/01/01, and month 0 gives 2024/01/01.
    return jan.addMonths(m - 1).addMonths(1);
}

// ---- statements -----------------------------------------------------------------

QString listSql(List list, const Input& in, const Dialect& d)
{
    const QString head = pieces({kHead1, kHead2});
    // The markers a clerk types into a remark, found in any letter case.
    const auto like = [&d](const char* column, const char* pattern) {
        return CaselessMatch(QLatin1String(column), QStringLiteral(" like "), QString::fromUtf8(pattern), d);
    };
    const auto order = [&d](const char* clause) { return NullsFirstOrder(QString::fromUtf8(clause), d); };
    // Closed ("閉#" anywhere) or out of warranty (remark ending "保外#").
    const QString closedOrOut = QStringLiteral(" and (not (") + like("remark", "'%閉#%'") + QStringLiteral(" or ")
        + like("remark", "'%保外#'") + QStringLiteral(")  ");
    switch (list) {
    case List::AccountUse:
        // These markers count when they open the remark, unlike closedOrOut, which finds its first
        // marker anywhere in the text.
        return head + pieces({kTailA, " where (CorpName <> '00.澄岳' ", " and CorpName <> '閉店' "})
            + QStringLiteral(" and not (") + like("ReMark", "'閉#%'") + QStringLiteral(") ")
            + QStringLiteral(" and not (") + like("ReMark", "'保外#%'") + QStringLiteral(") ")
            + QStringLiteral(" and not (") + like("ReMark", "'HQ#%'") + QStringLiteral(") ")
            + QStringLiteral(" and not (") + like("ReMark", "'不#%'") + QStringLiteral(")) ")
            + order(" order by MCDateE, CorpName, CustName ");
    case List::AllCust:
        return head + pieces({kTailA, " where (CorpName <> '00.澄岳' ", " and CorpName <> '閉店' "})
            + QStringLiteral(" and not (") + like("ReMark", "'閉#%'") + QStringLiteral(")) ") + order(kByName);
    case List::AM: {
        const QDate cut = amCutOff(in.year, in.month);
        // The cut-off is exclusive: for 2024 and month 5 it is 2024/06/01, so ends through 31 May
        // qualify, along with stores that have no end date. closedOrOut leaves one parenthesis
        // open, which the "or remark is null" part must close. That part is needed because NOT
        // over a comparison with NULL is not true in SQL and would drop stores without a remark.
        return head + pieces({kTailAM, kGroups}) + QStringLiteral(" and ") + like("MCAmt", "'AM%'")
            + QStringLiteral("  ") + QStringLiteral(" and ((MCDateE < ")
            + QuotDate(cut.isValid() ? QVariant(cut) : QVariant(), d) + pieces({" ) ", " or MCDateE is null ) "})
            + closedOrOut + QStringLiteral(" or remark is  null) ") + order(kByName);
    }
    case List::CustQry:
        // Both ends of the range are included, and stores without an end date are listed whatever
        // the range.
        return head + pieces({kTailA, kGroups, " and ((MCDateE <= "}) + QuotDate(in.dateE, d)
            + QStringLiteral(" and MCDateE >= ") + QuotDate(in.dateB, d) + pieces({" ) ", " or MCDateE is null ) "})
            + closedOrOut + QStringLiteral(" or remark is  null) ") + order(kByName);
    case List::Month: {
        // A date column holds '' only where the database keeps dates as
        // text; the test of an empty date is the connection's own.
        QString sql = head + pieces({kTailM, " where CorpName <> '00.澄岳' and CorpName <> '閉店' "})
            + QStringLiteral(" and not ") + EmptyDateTest(QStringLiteral("MCDateE"), d) + QStringLiteral(" ")
            + QStringLiteral(" and not (") + like("remark", "'%閉#%'") + QStringLiteral(" or ")
            + like("remark", "'%保外#%'") + QStringLiteral(") ");
        int m = 0;
        // Month 3 adds a test on M03, keeping stores with an entry for it. Without a usable month
        // the filter is left out and the list covers all months.
        if (monthOf(in.month, &m))
            sql += QStringLiteral(" and M%1 <> ''  ").arg(m, 2, 10, QLatin1Char('0'));
        return sql + order(kByName);
    }
    case List::NewCust:
        // Contracts ending before today; today itself is excluded, and a NULL end date fails the
        // comparison, so those stores do not appear.
        return head + pieces({kTailB, kGroups, " and MCDateE < "}) + QuotDate(dayText(in.today), d)
            + QStringLiteral(" and  (not (") + like("remark", "'%閉#%'") + QStringLiteral(" )")
            + QStringLiteral(" or  remark is  null) ") + order(kByName);
    }
    return QString();
}

QString companyCodeSql(const QString& custNo)
{
    return QStringLiteral("select fmcomid from cust where custno = ") + Quot(custNo);
}

// ---- loading --------------------------------------------------------------------

void showColumns(List list, const Input& in, GridModel& grid)
{
    const bool month = list == List::Month;
    // For the other lists this loop shows the twelve months again, undoing what an earlier month
    // list hid.
    for (int c = kColMonth1; c < kColMonth1 + 12; ++c)
        grid.setColHidden(c, month);
    int m = 0;
    // Month 5 reveals column 3 + 5 = 8. With no usable month all twelve stay hidden.
    if (month && monthOf(in.month, &m))
        grid.setColHidden(kColAmt + m, false);
    grid.setColHidden(kColSales, true);
    // Column 19 may not exist, as the AM select is the one that returns a twentieth field.
    if (grid.cols() > kColRNo)
        grid.setColHidden(kColRNo, true);
}

bool fillCompanyCodes(GridModel& grid, DbConnection& backOffice)
{
    // Runs one query per row that has a customer number, writing the code over the remark. Rows
    // without a number keep their remark, and codes written before a failure stay.
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        const QString custNo = grid.textMatrix(r, kColCustNo);
        if (custNo.isEmpty())
            continue;
        gSQL = companyCodeSql(custNo);
        RecordSet rs = backOffice.query(gSQL);
        if (!rs.isOpen()) {
            ErrMsg(QStringLiteral("fmQryC_cmdMonthQry_Click"));
            return false;
        }
        grid.setTextMatrix(r, kColRemark, rs.eof() ? QString() : rs.text(0));
    }
    return true;
}

Outcome load(List list, const Input& in, GridModel& grid, DbConnection* backOffice)
{
    // Emptied before anything can fail, so a failed or empty run does not leave the previous list
    // on screen.
    grid.setRows(grid.fixedRows());
    // Set ahead of the load because showColumns, which handles the other columns, runs just for a
    // list that found rows.
    grid.setColHidden(kColCustNo, list != List::Month);
    if (!gConn) {
        ErrMsg(QStringLiteral("fmQryC_") + handlerOf(list), 91, QStringLiteral("Object variable not set"));
        return Outcome::Failed;
    }
    gSQL = listSql(list, in, gConn->dialect());
    const QString sql = gSQL;
    // LoadFG returns false both for no rows and for an error, and the error number tells them
    // apart. A number left from earlier work would make an empty list count as Failed.
    Err().clear();
    // One run of the statement both tells whether there is anything and fills
    // the grid; a failing one the loader reports itself.
    if (!LoadFG(grid, sql))
        return Err().number != 0 ? Outcome::Failed : Outcome::Empty;
    showColumns(list, in, grid);
    // Must follow the load, since it reads customer numbers from the filled grid. A failure here
    // returns Failed with the rows still in the grid; without a back-office connection the remarks
    // stay as read.
    if (list == List::Month && backOffice && !fillCompanyCodes(grid, *backOffice))
        return Outcome::Failed;
    return Outcome::Listed;
}

} // namespace QryCLists
