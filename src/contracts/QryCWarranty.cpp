/*
 * Selects stores from the central database, adds each one's salesperson from the back office and
 * prints them grouped by that name. The back office is opened first, then collectList or
 * collectSheet gathers the rows that printList or printSheet takes. Both collectors run through
 * collect, which drops stores without a salesperson and sorts the rest; the printers depend on
 * both, as they see a new group only by comparing neighbouring rows. Each statement built here is
 * put in the global gSQL before it runs, so after a failing query gSQL holds the statement that
 * failed.
 */
#include "contracts/QryCWarranty.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/Money.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "core/basADODB.h"
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"
#include "printing/frmPrint.h"

#include <QDateTime>
#include <algorithm>
#include <functional>

namespace QryCWarranty {

const char* const kListTitle = "保外客戶表";
const char* const kSheetTitle = "保外客戶服務記錄表";

namespace {

// collect reads these columns by position, 0 to 6, so this order and the indexes there have to
// change together.
const char* const kStoreColumns = " Select CorpName, CustName, MCDateE, Contact, TEL1 , custno , MCAmt from Custdata";
// Opens the WHERE clause, so both store statements go on with " and ". A store whose CorpName is
// null fails these comparisons in SQL and is left out as well.
const char* const kGroups = " Where CorpName <> '00.澄岳' and CorpName <> '閉店' ";
const char* const kByName = " order by CorpName, CustName ";

// Six columns in the order of listHeader and WorkRow::printed, matched by position.
const char* const kListFormat = "<1500|<2600|<2000|<1700|<^1200|>1200;";
const char* const kLogFormat = "<1200|<1700|<2500|<800|<2200|^1400;";
// One column as wide as the log table above it: 1200 + 1700 + 2500 + 800 + 2200 + 1400 = 9800.
const char* const kTextFormat = "<9800;";

QStringList listHeader()
{
    return {QStringLiteral("客戶名"),   QStringLiteral("分店名"),   QStringLiteral("連絡人"),
            QStringLiteral("連絡電話"), QStringLiteral("合約到期"), QStringLiteral("金額")};
}

QStringList logHeader()
{
    return {QStringLiteral("客服單號"), QStringLiteral("登錄時間"), QStringLiteral("登錄人員"),
            QStringLiteral("系統"),     QStringLiteral("問題類型"), QStringLiteral("完成日期")};
}

QString cutLineEnds(QString text)
{
    // Strips any mix of trailing CR and LF, so "ab\r\n\r\n" becomes "ab"; line ends inside the
    // text stay, and a trailing blank stops the loop.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The selected stores' work rows: the salesperson from the back office;
// `keep` decides beforehand (the sheet asks for logs in the range).
bool collect(DbConnection& central, DbConnection& backOffice, const QString& sql,
             const std::function<bool(const QString& corp, const QString& cust, bool* keep)>& keep,
             QList<WorkRow>& rows)
{
    // After a false return the list holds the stores gathered so far, unsorted, and is not fit for
    // printing.
    rows.clear();
    gSQL = sql;
    RecordSet rs = central.query(sql);
    if (!rs.isOpen())
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        WorkRow w;
        w.corpName = rs.text(0);
        w.custName = rs.text(1);
        w.dateE = dayText(rs, 2);
        w.contact = rs.text(3);
        w.tel1 = rs.text(4);
        w.custNo = rs.text(5);
        w.amount = amountText(rs.text(6));
        bool wanted = true;
        // The return value tells whether the test could be made, and wanted carries its verdict.
        // An empty function, as collectList passes, keeps every store. The sheet's test queries
        // the central connection while rs is still open on it.
        if (keep && !keep(w.corpName, w.custName, &wanted))
            return false;
        if (!wanted)
            continue;
        // One back office query per store, made after the test above so that stores already ruled
        // out cost none.
        gSQL = salesSql(w.custNo);
        RecordSet s = backOffice.query(gSQL);
        if (!s.isOpen())
            return false;
        w.sales = s.eof() ? QString() : s.text(0);
        // No customer record and a blank salesperson both drop the store. The printers need this:
        // they take an empty previous name to mean that no group has started.
        if (!w.sales.isEmpty())
            rows.append(w);
    }
    // Being stable, the sort keeps the statement's order by company and store name within each
    // salesperson.
    sortBySales(rows);
    return true;
}

// A group's start: a new page after the first, the two heading lines, and
// the space before the table.
void startGroup(frmPrint& form, const QString& previous, const QString& sales, const QString& rangeHead, double gap)
{
    ReportPrinter& vsp = *form.vsp;
    // An empty previous name marks the first group, which stays on the page StartDoc opened; later
    // groups also put an empty line in the export grid.
    if (!previous.isEmpty()) {
        vsp.NewPage();
        form.AddFGLine(QString());
    }
    vsp.setFontSize(12);
    vsp.setTextAlign(6);
    vsp.Paragraph(rangeHead);
    form.AddFGLine(QStringList{rangeHead});
    const QString salesLine = QStringLiteral("業務:") + sales;
    vsp.Paragraph(salesLine);
    form.AddFGLine(QStringList{salesLine});
    vsp.setCurrentY(vsp.CurrentY() + gap);
}

void startReport(frmPrint& form, const char* title)
{
    form.ResetPage(20);
    form.fvHeader = QString::fromUtf8(title);
    form.vsp->setOrientation(0);
    // The formats in this file divide columns with "|" and end with ";", so the separators have to
    // be set before the first AddTable.
    form.vsp->setTableSep(QStringLiteral("|;"));
    form.vsp->StartDoc();
}

} // namespace

QStringList WorkRow::printed() const
{
    // The order is that of the list's headings, not of the fields above; the salesperson is left
    // out because the group heading shows it.
    return {corpName, custName, contact, tel1, dateE, amount};
}

Opening openBackOffice(std::unique_ptr<DbConnection>& conn)
{
    const QString text = UserSettings::text(UserSettings::kGAVODB);
    if (text.isEmpty())
        return Opening::NoSetting;
    if (!ConnectADO(text, conn, 0)) {
        // After a failed connection the caller is left with a null pointer, not a connection that
        // did not open.
        conn.reset();
        return Opening::NoConnection;
    }
    return Opening::Open;
}

QString openingMessage(Opening o)
{
    switch (o) {
    case Opening::NoSetting:
        return QStringLiteral("未設定GAVO連線字串,無法作業");
    case Opening::NoConnection:
        return QStringLiteral("不能連上GAVO資料庫,無法作業");
    case Opening::Open:
        break;
    }
    // Open has no message, so an empty text means there is nothing to show.
    return QString();
}

// ---- texts -------------------------------------------------------------------

QString amountText(const QString& mcAmt)
{
    return Money::fromText(mcAmt).plainText();
}

QString dayText(const RecordSet& rs, int field)
{
    // A value that does not read as a date is shown as stored, so odd text stays visible on the
    // report.
    QDateTime at;
    if (ReadsAsDate(rs.value(field), &at))
        return at.date().toString(QStringLiteral("yyyy/MM/dd"));
    return rs.text(field);
}

QString listStoresSql(const QString& dateB, const QString& dateE, const Dialect& d)
{
    // From 2024/01/01 to 2024/02/01 this takes contracts ending on January 1 through January 31.
    // The remark is searched for "閉#" anywhere but for "保外#" only at its end, and the store name
    // for "保外" anywhere.
    return QString::fromUtf8(kStoreColumns) + QString::fromUtf8(kGroups) + QStringLiteral(" and MCDateE < ")
        + QuotDate(dateE, d) + QStringLiteral(" and MCDateE >= ") + QuotDate(dateB, d) + QStringLiteral(" and not (")
        + CaselessMatch(QStringLiteral("remark"), QStringLiteral(" like "), QStringLiteral("'%閉#%'"), d)
        + QStringLiteral(" or ")
        + CaselessMatch(QStringLiteral("remark"), QStringLiteral(" like "), QStringLiteral("'%保外#'"), d)
        + QStringLiteral(" or ")
        + CaselessMatch(QStringLiteral("custname"), QStringLiteral(" like "), QStringLiteral("'%保外%'"), d)
        + QStringLiteral(")  ") + NullsFirstOrder(QString::fromUtf8(kByName), d);
}

QString sheetStoresSql(const QString& dateB, const Dialect& d)
{
    // A date column holds '' only where the database keeps dates as text;
    // the test of an empty date is the connection's own.
    return QString::fromUtf8(kStoreColumns) + QString::fromUtf8(kGroups) + QStringLiteral(" and MCDateE < ")
        + QuotDate(dateB, d) + QStringLiteral(" and not (")
        + CaselessMatch(QStringLiteral("remark"), QStringLiteral(" like "), QStringLiteral("'%閉#%'"), d)
        + QStringLiteral(")  ") + QStringLiteral(" and not ") + EmptyDateTest(QStringLiteral("MCDateE"), d)
        + QStringLiteral("    ") + NullsFirstOrder(QString::fromUtf8(kByName), d);
}

QString salesSql(const QString& custNo)
{
    return QStringLiteral("Select csales from cust where custno = ") + Quot(custNo);
}

QString logsSql(const QString& dateB, const QString& dateE, const QString& corpName, const QString& custName,
                const Dialect& d)
{
    // Both collectSheet's test and printSheet use this statement, which keeps their ranges the
    // same. Since it selects every column, printSheet finds its fields by name.
    return QStringLiteral("Select * from ServiceLog ") + QStringLiteral(" where filedate >= ") + QuotDate(dateB, d)
        + QStringLiteral("   and filedate <= ") + QuotDate(dateE + QStringLiteral(" 23:59:59"), d)
        + QStringLiteral("   and corpname =  ") + QuotName(corpName) + QStringLiteral("   and custname =  ")
        + QuotName(custName) + NullsFirstOrder(QStringLiteral(" order by filedate "), d);
}

QString logText(const QString& processRmk, const QString& followRmk)
{
    // "a\r\n" and "b\n" give "a", the heading line and "b". A follow-up made only of line ends
    // counts as empty and adds no heading.
    const QString problem = cutLineEnds(processRmk);
    const QString follow = cutLineEnds(followRmk);
    if (follow.isEmpty())
        return problem;
    return problem + QStringLiteral("\r\n處理過程:\r\n") + follow;
}

void sortBySales(QList<WorkRow>& rows)
{
    // Names that differ only in case sort apart, which matches the printers' own comparison: each
    // becomes a group.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorkRow& a, const WorkRow& b) { return a.sales.compare(b.sales) < 0; });
}

// ---- collecting and printing ----------------------------------------------------------

bool collectList(DbConnection& central, DbConnection& backOffice, const QString& dateB, const QString& dateE,
                 QList<WorkRow>& rows)
{
    return collect(central, backOffice, listStoresSql(dateB, dateE, central.dialect()), {}, rows);
}

bool collectSheet(DbConnection& central, DbConnection& backOffice, const QString& dateB, const QString& dateE,
                  QList<WorkRow>& rows)
{
    auto hasLogs = [&](const QString& corp, const QString& cust, bool* keep) {
        // A store lacking either name is ruled out without a query; this is a verdict, not a
        // failure, so the result is still true.
        if (corp.isEmpty() || cust.isEmpty()) {
            *keep = false;
            return true;
        }
        gSQL = logsSql(dateB, dateE, corp, cust, central.dialect());
        RecordSet logs = central.query(gSQL);
        if (!logs.isOpen())
            return false;
        *keep = !logs.eof();
        return true;
    };
    return collect(central, backOffice, sheetStoresSql(dateB, central.dialect()), hasLogs, rows);
}

void printList(frmPrint& form, const QList<WorkRow>& rows, const QString& dateB, const QString& dateE)
{
    startReport(form, kListTitle);
    ReportPrinter& vsp = *form.vsp;
    const QString format = QString::fromUtf8(kListFormat);
    const TableRows header{listHeader()};
    QString previous;
    for (const WorkRow& w : rows) {
        // The second test opens the first group; after that previous is never empty for rows from
        // collect, and only a change of name starts a group.
        if (w.sales != previous || previous.isEmpty()) {
            startGroup(form, previous, w.sales, QStringLiteral("過保日期:") + dateB + QStringLiteral(" - ") + dateE,
                       500);
            previous = w.sales;
            // Each store is added as a table of its own, so the headings are drawn here once per
            // group, as a body row.
            vsp.AddTable(format, TableRows{}, header, 0, 0, true);
            form.AddFGLine(header.first());
        }
        // Cells go over as lists, so a "|" in a name stays in its cell.
        vsp.AddTable(format, header, TableRows{w.printed()}, 0, 0, true);
        form.AddFGLine(w.printed());
    }
    vsp.EndDoc();
}

bool printSheet(frmPrint& form, DbConnection& central, const QList<WorkRow>& rows, const QString& dateB,
                const QString& dateE)
{
    startReport(form, kSheetTitle);
    ReportPrinter& vsp = *form.vsp;
    const QString logFormat = QString::fromUtf8(kLogFormat);
    const QString textFormat = QString::fromUtf8(kTextFormat);
    const TableRows header{logHeader()};
    QString previous;
    for (const WorkRow& w : rows) {
        if (w.sales != previous || previous.isEmpty()) {
            startGroup(form, previous, w.sales, QStringLiteral("登錄日期:") + dateB + QStringLiteral(" - ") + dateE,
                       300);
            previous = w.sales;
        }
        vsp.setFontSize(12);
        gSQL = logsSql(dateB, dateE, w.corpName, w.custName, central.dialect());
        RecordSet logs = central.query(gSQL);
        if (!logs.isOpen())
            return false;
        // The logs are read again here, so a store whose logs have gone since collectSheet ran
        // gets no heading lines.
        if (!logs.eof()) {
            vsp.setCurrentY(vsp.CurrentY() + 300);
            const QString store = QStringLiteral("客戶名:") + w.corpName + QStringLiteral("  -  ") + w.custName;
            const QString end = QStringLiteral("合約到期:") + w.dateE;
            vsp.Paragraph(store);
            vsp.Paragraph(end);
            form.AddFGLine(QStringList{store});
            form.AddFGLine(QStringList{end});
            vsp.setCurrentY(vsp.CurrentY() + 200);
        }
        // The positions hold for the whole record set, so they are looked up once, before the
        // loop.
        const int fServNo = logs.fieldIndex(QStringLiteral("ServNo"));
        const int fFileDate = logs.fieldIndex(QStringLiteral("FileDate"));
        const int fUser = logs.fieldIndex(QStringLiteral("ServiceUser"));
        const int fApid = logs.fieldIndex(QStringLiteral("APID"));
        const int fType = logs.fieldIndex(QStringLiteral("ServType"));
        const int fClose = logs.fieldIndex(QStringLiteral("CloseDate"));
        const int fProcess = logs.fieldIndex(QStringLiteral("ProcessRmk"));
        const int fFollow = logs.fieldIndex(QStringLiteral("FollowRmk"));
        for (bool first = true; !logs.eof(); logs.moveNext(), first = false) {
            vsp.setCurrentY(vsp.CurrentY() + 200);
            // On paper the headings come back for each log, as the text row of the log before
            // would separate them from this line; the export grid gets them once per store.
            vsp.AddTable(logFormat, TableRows{}, header, 0, 0, true);
            if (first)
                form.AddFGLine(header.first());
            QString type;
            // A type without a description prints as a blank cell, not as its code.
            if (!getCodeDscp(QStringLiteral("ServType"), logs.text(fType), type))
                type.clear();
            QDateTime at;
            const QString time = ReadsAsDate(logs.value(fFileDate), &at)
                ? at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                : logs.text(fFileDate);
            const QStringList line{logs.text(fServNo), time, logs.text(fUser),
                                   logs.text(fApid),   type, dayText(logs, fClose)};
            vsp.AddTable(logFormat, TableRows{}, TableRows{line}, 0, 0, true);
            form.AddFGLine(line);
            // The text row goes to paper only; the export grid receives just the line above.
            vsp.AddTable(textFormat, TableRows{}, TableRows{{logText(logs.text(fProcess), logs.text(fFollow))}}, 0, 0,
                         true);
        }
    }
    vsp.EndDoc();
    return true;
}

} // namespace QryCWarranty
