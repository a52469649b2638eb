/*
 * Turns service-log data into two documents on the shared print form. For the list, printList
 * walks the grid's shown rows, fetches the contacts of their stores in one go, and writes a head
 * line per log plus a detail line when there is text; each line drawn is also given to the form
 * through AddFGLine. For the statistics, periodOf fixes the date range, the SQL builders put it
 * into statements, statRows runs them into StatRow values, and printStats only lays those out.
 * Column formats, titles and cell lists are separate functions that must keep the same number and
 * order of columns.
 */
#include "service/ServReport.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "service/ServQuery.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace ServReport {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const long kYellow = 0x0000FFFF;
// Handed to ErrMsg when a statement fails, so the report that was running can be told from the
// other.
const char* const kPrintTag = "fmQryServ_cmdPrint_Click";
const char* const kRptTag = "fmQryServ_cmdRpt_Click";
} // namespace

const char* const kListTitle = "客服記錄表";
const char* const kStatTitle = "客服次數統計表";

QString listHeadFormat()
{
    // One entry per title and per cell of headCells, in that order. The widths add up to 9800, as
    // do the 1200 + 8600 of the detail format, so head and detail lines end at the same right
    // edge.
    return QStringLiteral("<1200|<1300|<2500|<600|<2200|^1200|<800;");
}

QString listDetailFormat()
{
    return QStringLiteral("<1200|<8600;");
}

QStringList listTitles()
{
    return QStringLiteral("客服單號|客戶名|分店名|系統|問題類型|完成日期|人員").split(QLatin1Char('|'));
}

QString cutLineEnds(const QString& text)
{
    // Only the end is cut; breaks inside the text stay. "a\r\nb\r\n" becomes "a\r\nb", and a text
    // of nothing but line ends becomes empty.
    qsizetype e = text.size();
    while (e > 0 && (text.at(e - 1) == QLatin1Char('\r') || text.at(e - 1) == QLatin1Char('\n')))
        --e;
    return text.left(e);
}

QString storeContact(const QString& contact, const QString& tel1)
{
    // The two blanks are there even when both parts are empty, so the result is never empty;
    // detailText therefore tests it after trimBlanks.
    return contact + QStringLiteral("  ") + tel1;
}

QString detailText(const QString& processRmk, const QString& followRmk, const QString& storeContactText,
                   const QString& logContact)
{
    // A part without text adds neither its label nor its line break. When all four are blank the
    // result is empty, which printList takes as "no detail line".
    QString t = cutLineEnds(ServQuery::trimBlanks(processRmk));
    const QString follow = cutLineEnds(ServQuery::trimBlanks(followRmk));
    if (!follow.isEmpty())
        t += kCrLf + QStringLiteral("處理過程:") + kCrLf + follow;
    // The trimmed text only decides whether the brackets appear; what goes into them is untrimmed,
    // so contact "Lin" without a telephone prints as "(Lin  )".
    if (!ServQuery::trimBlanks(storeContactText).isEmpty())
        t += QLatin1Char('(') + storeContactText + QLatin1Char(')');
    const QString contact = ServQuery::trimBlanks(logContact);
    if (!contact.isEmpty())
        t += kCrLf + QStringLiteral("連絡人：") + contact;
    return t;
}

QStringList headCells(const GridModel& list, int row)
{
    using namespace ServQuery;
    QStringList cells;
    // The order here is the order of listTitles and listHeadFormat; a column added or moved in one
    // must be changed in all three.
    for (int c : {ColServNo, ColCorpName, ColCustName, ColAPID, ColServTypeDscp, ColCloseDate, ColUserID})
        cells << list.textMatrix(row, c);
    return cells;
}

bool printList(frmPrint& form, const GridModel& list, const RowHidden& hidden, DbConnection& central)
{
    using namespace ServQuery;
    // Leaves before ResetPage, so the form keeps whatever it held.
    if (list.rows() <= list.fixedRows())
        return true;
    form.ResetPage(7);
    form.fvHeader = QString::fromUtf8(kListTitle);
    form.fvProgID = gAppName + QStringLiteral("(A)");
    form.AddFGLine(QStringList{form.fvHeader});

    // Every shown store's register row in a few statements, not one per log.
    QList<StoreKey> stores;
    {
        // The set tells repeats apart while the list keeps the order of first appearance: rows of
        // stores A, B, A ask the register for A and B.
        QSet<StoreKey> seen;
        for (int r = list.fixedRows(); r < list.rows(); ++r) {
            if (hidden && hidden(r))
                continue;
            const StoreKey k = storeOf(list, r);
            if (!seen.contains(k)) {
                seen.insert(k);
                stores << k;
            }
        }
    }
    QHash<StoreKey, RegisterEntry> reg;
    // Asked before StartDoc: on failure the form is already reset and holds the title line, but no
    // page has been begun.
    if (!fetchRegister(central, stores, reg)) {
        ErrMsg(QString::fromLatin1(kPrintTag));
        return false;
    }

    ReportPrinter& vsp = *form.vsp;
    vsp.setOrientation(0);
    vsp.StartDoc();
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.setCurrentY(vsp.CurrentY() + 300);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setTextAlign(7);

    const QString headFmt = listHeadFormat();
    const QString detailFmt = listDetailFormat();
    const TableRows titles{listTitles()};
    // The titles go in as a body row here, with no heading rows, so that they are printed once at
    // the start. In the calls below they are the heading argument instead.
    vsp.AddTable(headFmt, TableRows(), titles, 0, kYellow, false);
    form.AddFGLine(listTitles());

    for (int r = list.fixedRows(); r < list.rows(); ++r) {
        if (hidden && hidden(r))
            continue;
        const QStringList head = headCells(list, r);
        // The titles come back, shaded, atop a page on which the list goes on.
        vsp.AddTable(headFmt, titles, TableRows{head}, kYellow, 0, true);
        form.AddFGLine(head);

        // A store that the register did not return yields a default entry; its blank contact then
        // leaves the brackets out of the detail text.
        const RegisterEntry e = reg.value(storeOf(list, r));
        const QString detail = detailText(list.textMatrix(r, ColProcessRmk), list.textMatrix(r, ColFollowRmk),
                                          storeContact(e.contact, e.tel1), list.textMatrix(r, ColContact));
        // The head line is already out at this point, so a log without texts still appears in the
        // list.
        if (detail.isEmpty())
            continue;
        const QStringList line{list.textMatrix(r, ColRecDate), detail};
        vsp.AddTable(detailFmt, TableRows(), TableRows{line}, kYellow, 0, true);
        form.AddFGLine(line);
    }
    vsp.EndDoc();
    return true;
}

// ---- count statistics ---------------------------------------------------------

QString statFormat()
{
    // Fourteen columns as in statTitles and StatRow::cells: the name, twelve months of 850 and the
    // total.
    return QStringLiteral("<3500|>850|>850|>850|>850|>850|>850|>850|>850|>850|>850|>850|>850|>1000;");
}

QStringList statTitles()
{
    return QStringLiteral("客戶|一月|二月|三月|四月|五月|六月|七月|八月|九月|十月|十一月|十二月|合計")
        .split(QLatin1Char('|'));
}

Period periodOf(const QString& recDateB)
{
    // A start that does not read as a date returns with ok false and both dates null, so ok has to
    // be checked before the period goes into a statement. "2023/05/10" gives an end of 2023/12/31;
    // the start text itself is kept as it was given.
    Period p;
    p.startText = recDateB.isEmpty() ? QStringLiteral("2018/01/01") : recDateB;
    QDateTime start;
    if (!ReadsAsDate(p.startText, &start))
        return p;
    p.start = start.date();
    p.end = QDate(p.start.year(), 12, 31);
    p.ok = true;
    return p;
}

QString endText(const Period& p)
{
    return p.end.toString(QStringLiteral("yyyy/MM/dd"));
}

namespace {
QString periodPieces(const Period& p, const QString& company, const Dialect& d)
{
    // The time 23:59:59 brings in logs made during the last day, which a bare date would cut off
    // at midnight. The piece opens the where clause, so whatever follows it has to begin with
    // "and".
    return QStringLiteral(" where filedate >=  ") + QuotDate(p.startText, d) + QStringLiteral("   and filedate <=  ")
        + QuotDate(endText(p) + QStringLiteral(" 23:59:59"), d) + QStringLiteral("  and corpname =  ")
        + QuotName(company);
}

QString typePiece(const QString& type, const Dialect& d)
{
    // A given type is the sole type condition, so asking for 789 does count those logs; they are
    // left out only when no type is given.
    if (!type.isEmpty())
        return QStringLiteral(" and ")
            + CaselessMatch(QStringLiteral("ServType"), QStringLiteral(" = "), Quot(type), d);
    return QStringLiteral(" and ServType <> '789' ");
}
} // namespace

QString monthCountSql(const Period& p, const QString& company, const QString& store, const QString& type,
                      const Dialect& d)
{
    // Grouping by month number alone is enough because a period never leaves its start year.
    // Months without logs return no row, and fillRow reads the two columns by their aliases.
    QString sql
        = QStringLiteral(" select month(filedate) as m , count(*) as tt from servicelog") + periodPieces(p, company, d);
    if (!store.isEmpty())
        sql += QStringLiteral("  and custname =  ") + QuotName(store);
    return sql + typePiece(type, d) + QStringLiteral(" group by month(filedate)");
}

QString storesSql(const Period& p, const QString& company, const QString& type, const Dialect& d)
{
    return QStringLiteral(" select distinct custname from servicelog") + periodPieces(p, company, d)
        + typePiece(type, d);
}

QStringList StatRow::cells() const
{
    QStringList c{name};
    for (qint64 m : months)
        c << QString::number(m);
    c << QString::number(total);
    return c;
}

namespace {
// One row's counts from its grouped query; counts are read full width.
bool fillRow(DbConnection& central, const QString& sql, StatRow& row)
{
    RecordSet rs = central.query(sql);
    if (!rs.isOpen())
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        bool okM = false, okT = false;
        const int m = rs.value(QStringLiteral("M")).toInt(&okM);
        const qint64 n = rs.value(QStringLiteral("TT")).toLongLong(&okT);
        // Rows whose month or count is not a number are passed over, and the range test keeps the
        // array index within 0 to 11: month 3 goes to months[2].
        if (!okM || !okT || m < 1 || m > 12)
            continue;
        // The grouped query gives a month once, so assigning the count and adding it to the total
        // keep the total equal to the sum of the months.
        row.months[size_t(m - 1)] = n;
        row.total += n;
    }
    return true;
}
} // namespace

bool statRows(DbConnection& central, const Period& p, const QString& company, const QString& store, const QString& type,
              QList<StatRow>& out)
{
    const Dialect& d = central.dialect();
    StatRow corpRow;
    // With a store given, this first row already is the store's row and the function ends after
    // it.
    corpRow.name = store.isEmpty() ? company : store;
    if (!fillRow(central, monthCountSql(p, company, store, type, d), corpRow)) {
        ErrMsg(QString::fromLatin1(kRptTag));
        return false;
    }
    // Rows are appended without clearing the list, and those added before a later failure stay in
    // it; only a true result means the list is complete.
    out << corpRow;
    if (!store.isEmpty())
        return true;
    // The names are read out first and the record set ends with its block, so the count queries
    // below do not run while it is still being walked.
    QStringList names;
    {
        RecordSet rs = central.query(storesSql(p, company, type, d));
        if (!rs.isOpen()) {
            ErrMsg(QString::fromLatin1(kRptTag));
            return false;
        }
        for (; !rs.eof(); rs.moveNext())
            names << rs.text(0);
    }
    for (const QString& name : std::as_const(names)) {
        StatRow row;
        row.name = name;
        if (!fillRow(central, monthCountSql(p, company, name, type, d), row)) {
            ErrMsg(QString::fromLatin1(kRptTag));
            return false;
        }
        out << row;
    }
    return true;
}

void printStats(frmPrint& form, const Period& p, const QString& company, const QString& storeText,
                const QList<StatRow>& rows)
{
    // No earlier report's program id or rows ride along in the footer and
    // the CSV save.
    form.ResetPage();
    form.fvHeader = QString::fromUtf8(kStatTitle);
    form.fvProgID = gAppName;
    ReportPrinter& vsp = *form.vsp;
    vsp.setOrientation(1);
    vsp.StartDoc();
    vsp.setFontSize(12);
    vsp.setTextAlign(6);
    vsp.Paragraph(QStringLiteral("客戶：") + company + QStringLiteral(" - ") + storeText);
    // The offices' short date, whatever the computer's locale says.
    vsp.Paragraph(QStringLiteral("客服日期：") + p.startText + QStringLiteral(" - ") + endText(p));
    vsp.setCurrentY(vsp.CurrentY() + 200);
    vsp.setTableSep(QStringLiteral("|;"));
    vsp.setTextAlign(7);
    const QString fmt = statFormat();
    const TableRows titles{statTitles()};
    vsp.AddTable(fmt, TableRows(), titles, 0, 0, true);
    // Each row is a table of its own with the titles as its heading rows, as in printList.
    for (const StatRow& row : rows)
        vsp.AddTable(fmt, titles, TableRows{row.cells()}, 0, 0, true);
    vsp.EndDoc();
}

} // namespace ServReport
